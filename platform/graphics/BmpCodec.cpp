/*
 * Turns bitmap-file bytes into a TSurface plus an optional alpha byte per pixel, and writes a
 * surface back as an uncompressed file. Decode checks the file header, and ReadHeader parses and
 * cross-checks the core or info header into a THeader carrying the channel masks. Decode then
 * bounds the palette, pixel offset and pixel data by the buffer size before allocating. Pixels
 * come either from DecodeRle or from row unpacking by depth. Every rejection goes through Fail,
 * which throws EInvalidGraphic. Encode always writes a 40-byte info header at 1, 24 or 32 bits,
 * with rows bottom-up.
 */
#include "graphics/BmpCodec.h"

#include <string>

#include "graphics/Bitmap.h"

namespace vcl::bmp {

namespace {

// The 'BM' file header; the info header starts right after it.
constexpr size_t FileHeaderSize = 14;
// The size of the older core header, whose dimensions are 16 bits.
constexpr size_t CoreHeaderSize = 12;

// Compression values of the info header.
constexpr uint32_t BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitFields = 3, BiJpeg = 4, BiPng = 5, BiAlphaBitFields = 6;

// Never returns, so callers can use it as the last statement of a branch.
[[noreturn]] void Fail(const std::string& why) { throw EInvalidGraphic("Invalid bitmap: " + why); }

// The helpers read little-endian values from unchecked pointers; callers must have bounds-checked
// the bytes.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
// Reinterprets the bits, so 0xFFFFFFFF reads as -1; heights use the sign for top-down rows.
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// One channel of a bit-field pixel: where its bits are and how to widen them to 8 bits.
class TChannel {
public:
    TChannel() = default;
    // A zero mask means the channel is absent and reads as 0. Otherwise the mask must fit the
    // pixel and be one contiguous run of bits.
    TChannel(uint32_t mask, const char* name, int bitsPerPixel) : mask_(mask) {
        if (!mask) return;
        // For example, a mask of 0x10000 on a 16-bit pixel fails, because shifting it right by 16
        // leaves a bit.
        if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0)
            Fail(std::string("the ") + name + " mask has bits outside a " + std::to_string(bitsPerPixel) + "-bit pixel");
        while (!((mask >> shift_) & 1)) ++shift_;
        const uint32_t bits = mask >> shift_;
        // A contiguous run plus one is a power of two: 0x1F & 0x20 is 0, but 0x5 & 0x6 is 4, so
        // 101 is rejected.
        if (bits & (bits + 1)) Fail(std::string("the ") + name + " mask is not one run of bits");
        max_ = bits;
    }
    uint32_t Mask() const { return mask_; }
    bool Present() const { return mask_ != 0; }
    uint32_t operator()(uint32_t pixel) const {
        if (!mask_) return 0;
        const uint32_t v = (pixel & mask_) >> shift_;
        // An 8-bit channel already has the 0–255 range.
        if (max_ == 0xFF) return v;
        // Rounds the value to the 0–255 range: with 5 bits (max 31), 16 gives (4080 + 15) / 31 =
        // 132 and 31 gives 255.
        return static_cast<uint32_t>((static_cast<uint64_t>(v) * 255 + max_ / 2) / max_);
    }

private:
    uint32_t mask_ = 0;
    int shift_ = 0;
    uint32_t max_ = 0;
};

struct TMasks {
    TChannel Red, Green, Blue, Alpha;
};

TMasks MakeMasks(uint32_t r, uint32_t g, uint32_t b, uint32_t a, int bitsPerPixel) {
    // Any bit claimed by two channels fails before the channels are built.
    if ((r & g) || (r & b) || (g & b) || (a & (r | g | b))) Fail("the colour masks overlap");
    return {TChannel(r, "red", bitsPerPixel), TChannel(g, "green", bitsPerPixel), TChannel(b, "blue", bitsPerPixel),
            TChannel(a, "alpha", bitsPerPixel)};
}

// What the headers say, checked against each other.
struct THeader {
    bool Core = false;
    uint32_t InfoSize = 0;
    int32_t Width = 0, Height = 0;
    bool TopDown = false;
    int Bpp = 0;
    uint32_t Compression = BiRgb;
    uint32_t SizeImage = 0;
    uint32_t ClrUsed = 0;
    TMasks Masks;
    size_t MasksAfterHeader = 0; // bytes of masks between the header and the palette
};

// Expects at least 18 bytes, so that the info header size at offset 14 can be read; Decode checks
// this first.
THeader ReadHeader(const uint8_t* data, size_t size) {
    THeader h;
    h.InfoSize = U32(data + 14);
    const uint32_t s = h.InfoSize;
    // Only the listed info header sizes are accepted.
    if (s != CoreHeaderSize && s != 40 && s != 52 && s != 56 && s != 108 && s != 124)
        Fail("unsupported info header size " + std::to_string(s));
    if (FileHeaderSize + s > size) Fail("the info header is truncated");
    const uint8_t* info = data + FileHeaderSize;
    uint16_t planes = 0;
    if (s == CoreHeaderSize) {
        // The older header: unsigned 16-bit dimensions (always bottom-up), no compression.
        h.Core = true;
        h.Width = U16(info + 4);
        h.Height = U16(info + 6);
        planes = U16(info + 8);
        h.Bpp = U16(info + 10);
        if (h.Bpp != 1 && h.Bpp != 4 && h.Bpp != 8 && h.Bpp != 24)
            Fail("unsupported depth of " + std::to_string(h.Bpp) + " bits per pixel in a core header");
    } else {
        h.Width = I32(info + 4);
        const int32_t rawHeight = I32(info + 8);
        planes = U16(info + 12);
        h.Bpp = U16(info + 14);
        h.Compression = U32(info + 16);
        h.SizeImage = U32(info + 20);
        h.ClrUsed = U32(info + 32);
        // Negating INT32_MIN overflows, so that height is refused before the sign is taken.
        if (rawHeight == INT32_MIN) Fail("height out of range");
        h.TopDown = rawHeight < 0;
        h.Height = h.TopDown ? -rawHeight : rawHeight;
        if (h.Bpp != 1 && h.Bpp != 4 && h.Bpp != 8 && h.Bpp != 16 && h.Bpp != 24 && h.Bpp != 32)
            Fail("unsupported depth of " + std::to_string(h.Bpp) + " bits per pixel");
    }
    // Width must be positive. Height is already non-negative here, so only 0 needs a separate
    // check.
    if (h.Width <= 0) Fail(h.Width == 0 ? "zero width" : "negative width");
    if (h.Height == 0) Fail("zero height");
    if (h.Width > MaxDimension || h.Height > MaxDimension) Fail("dimensions larger than 32768");
    // The product is computed in 64 bits, so two large dimensions cannot wrap.
    if (static_cast<uint64_t>(h.Width) * static_cast<uint64_t>(h.Height) > MaxPixels)
        Fail("more than " + std::to_string(MaxPixels) + " pixels");
    if (planes != 1) Fail("plane count is not 1");

    switch (h.Compression) {
    case BiRgb:
        // Uncompressed 16-bit pixels use 5 bits each for red, green and blue.
        if (h.Bpp == 16) h.Masks = MakeMasks(0x7C00, 0x03E0, 0x001F, 0, 16);
        // Uncompressed 32-bit pixels treat the top byte as alpha; Decode drops it again if every
        // pixel has 0 there.
        if (h.Bpp == 32) h.Masks = MakeMasks(0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 32);
        break;
    case BiRle8:
    case BiRle4:
        if (h.Bpp != (h.Compression == BiRle8 ? 8 : 4))
            Fail(std::string(h.Compression == BiRle8 ? "RLE8" : "RLE4") + " compression on a depth of " +
                 std::to_string(h.Bpp) + " bits");
        // Run-length rows are always bottom-up, so a negative height with RLE is refused.
        if (h.TopDown) Fail("a compressed bitmap cannot be top-down");
        break;
    case BiBitFields:
    case BiAlphaBitFields: {
        if (h.Bpp != 16 && h.Bpp != 32) Fail("bit fields on a depth of " + std::to_string(h.Bpp) + " bits");
        // After a 40-byte header the masks follow it; the larger headers hold them.
        const bool withAlpha = h.Compression == BiAlphaBitFields || s >= 56;
        if (s == 40) h.MasksAfterHeader = withAlpha ? 16 : 12;
        if (FileHeaderSize + s + h.MasksAfterHeader > size) Fail("the colour masks are truncated");
        // Offset 40 within the info header works for both cases: just past a 40-byte header, or
        // inside a larger one.
        const uint8_t* m = info + 40;
        h.Masks = MakeMasks(U32(m), U32(m + 4), U32(m + 8), withAlpha ? U32(m + 12) : 0, h.Bpp);
        break;
    }
    case BiJpeg:
    // Fail does not return, so neither case falls through.
    case BiPng: Fail(std::string("embedded ") + (h.Compression == BiJpeg ? "JPEG" : "PNG") + " images are not supported");
    default: Fail("unknown compression " + std::to_string(h.Compression));
    }
    return h;
}

// Run-length data (RLE8 or RLE4) into the image, rows counted from the bottom.
void DecodeRle(const uint8_t* p, size_t n, const THeader& h, const std::vector<uint32_t>& palette, TSurface& image) {
    // Decodes the run pairs until the end-of-bitmap marker. Row y counts up from the bottom and is
    // flipped into the surface. Any pixel the data skips, through a delta or an early end of line,
    // keeps palette entry 0.
    const int width = h.Width, height = h.Height;
    const bool four = h.Bpp == 4;
    image.Fill(palette.empty() ? 0 : palette[0]);
    size_t i = 0;
    int x = 0, y = 0;
    auto where = [&] { return " at column " + std::to_string(x) + " of row " + std::to_string(y) + " from the bottom"; };
    auto put = [&](uint32_t index) {
        // Each index is checked against the palette, so a short palette cannot be read past.
        if (index >= palette.size()) Fail("pixel refers past the end of the palette" + where());
        image.Row(height - 1 - y)[x++] = palette[index];
    };
    auto needRoomFor = [&](unsigned count) {
        if (y >= height) Fail("a run below the last row");
        // Computed as an unsigned difference, so a run cannot write past the row end. For example,
        // at x = 6 of an 8-pixel row, a run of 3 fails.
        if (count > static_cast<unsigned>(width - x)) Fail("a run of " + std::to_string(count) + " pixels passes the end of the row" + where());
    };
    for (;;) {
        // Every command is at least two bytes; i never exceeds n because of the clamp in the
        // absolute-run case.
        if (n - i < 2) Fail("the compressed data ends without an end-of-bitmap marker");
        const uint8_t first = p[i], second = p[i + 1];
        i += 2;
        if (first > 0) { // a run: `first` pixels of one index (RLE8) or two alternating ones (RLE4)
            needRoomFor(first);
            // RLE4 runs alternate the high and low nibble: a run of 3 with 0x5A gives 5, A, 5.
            for (unsigned k = 0; k < first; ++k) put(four ? ((k & 1) ? second & 0x0F : second >> 4) : second);
            continue;
        }
        switch (second) {
        case 0: // end of line
            // One end of line is allowed on the last row, moving y to height; any run after that
            // fails.
            if (y >= height) Fail("an end of line below the last row");
            x = 0;
            ++y;
            break;
        case 1: return; // end of bitmap
        case 2: {       // delta: move right and up (down the file's rows)
            if (n - i < 2) Fail("the compressed data ends inside a delta");
            const int dx = p[i], dy = p[i + 1];
            i += 2;
            // A delta may reach the row end but must stay above row height, so the next command
            // still has a row to write in.
            if (dx > width - x || dy >= height - y)
                Fail("a delta of (" + std::to_string(dx) + ", " + std::to_string(dy) + ") moves past the bitmap" + where());
            x += dx;
            y += dy;
            break;
        }
        default: { // an absolute run: `second` indexes follow, padded to an even byte count
            const unsigned count = second;
            const size_t bytes = four ? (count + 1) / 2 : count;
            if (n - i < bytes) Fail("the compressed data ends inside an absolute run");
            needRoomFor(count);
            for (unsigned k = 0; k < count; ++k) put(four ? ((k & 1) ? p[i + k / 2] & 0x0F : p[i + k / 2] >> 4) : p[i + k]);
            // Absolute data is padded to an even byte count: an RLE4 run of 5 uses 3 bytes and
            // advances 4.
            i += bytes + (bytes & 1);
            if (i > n) i = n; // a missing last padding byte is the missing end marker's business
            break;
        }
        }
    }
}

} // namespace

// Decode relies on ReadHeader for the dimensions and masks. Every offset it computes is checked
// against size before any byte there is read.
TDecoded Decode(const uint8_t* data, size_t size) {
    // 14 + 4 bytes is enough to read the info header size.
    if (!data || size < FileHeaderSize + 4) Fail("the data is too short for the headers");
    if (data[0] != 'B' || data[1] != 'M') Fail("wrong signature");
    const uint32_t fileSize = U32(data + 2);
    const uint32_t offBits = U32(data + 10);
    const THeader h = ReadHeader(data, size);
    const bool rle = h.Compression == BiRle8 || h.Compression == BiRle4;

    // The palette: 4-byte entries (3 after a core header). Its length is the header's colour count,
    // or the depth's full count when that is 0 (when the pixel offset leaves room for fewer, the
    // entries up to the pixels: files with a short palette and no count exist).
    const size_t entrySize = h.Core ? 3 : 4;
    uint64_t paletteCount = 0;
    const uint64_t paletteStart = FileHeaderSize + h.InfoSize + h.MasksAfterHeader;
    if (h.Bpp <= 8) {
        // For depths of 8 or less, the palette holds at most 2^Bpp entries.
        const uint64_t maxColors = uint64_t{1} << h.Bpp;
        if (h.ClrUsed > maxColors) Fail("palette larger than the depth allows");
        paletteCount = h.ClrUsed ? h.ClrUsed : maxColors;
        // Example: at 8 bits with a 40-byte header, the palette starts at 54. With ClrUsed 0 and
        // an offset of 118, it is cut to (118 − 54) / 4 = 16 entries instead of 256.
        if (!h.ClrUsed && offBits >= paletteStart && offBits < paletteStart + paletteCount * entrySize)
            paletteCount = (offBits - paletteStart) / entrySize;
    } else if (h.ClrUsed > 256) {
        Fail("palette larger than 256 entries");
    }
    const uint64_t paletteBytes = paletteCount * entrySize;
    // The palette must fit in the data, and the pixels must start at or after its end.
    if (paletteStart + paletteBytes > size) Fail("the palette is truncated");
    if (offBits < paletteStart + paletteBytes) Fail("pixel offset overlaps the headers");
    if (offBits > size) Fail("pixel offset beyond the end of the data");

    // Rows are padded to 4 bytes: 3 pixels at 24 bits is 72 bits, rounded up to 96 bits, or 12
    // bytes.
    const uint64_t stride = ((static_cast<uint64_t>(h.Width) * h.Bpp + 31) / 32) * 4;
    uint64_t pixelBytes = stride * static_cast<uint64_t>(h.Height);
    if (rle) {
        // The compressed size; without one, the rest of the data.
        pixelBytes = h.SizeImage ? h.SizeImage : size - offBits;
        if (offBits + pixelBytes > size) Fail("truncated compressed data");
        // A few bytes of run-length data can claim a huge bitmap; past 16 million pixels the data
        // must hold at least one byte per 4096 of them before a surface that size is made.
        const uint64_t area = static_cast<uint64_t>(h.Width) * static_cast<uint64_t>(h.Height);
        if (area > MaxRlePixelsUnchecked && area / RlePixelsPerByte > pixelBytes)
            Fail("a compressed bitmap of " + std::to_string(area) + " pixels has only " + std::to_string(pixelBytes) +
                 " bytes of data");
    } else {
        if (offBits + pixelBytes > size) Fail("truncated pixel rows");
        // A nonzero SizeImage must cover the padded rows.
        if (h.SizeImage != 0 && h.SizeImage < pixelBytes) Fail("image size smaller than the pixel rows");
    }
    // A file size of 0 is accepted; otherwise it must lie between the end of the pixels and the
    // end of the buffer.
    if (fileSize != 0 && (fileSize > size || fileSize < offBits + pixelBytes)) Fail("file size disagrees with the data");

    std::vector<uint32_t> palette(static_cast<size_t>(paletteCount));
    for (size_t i = 0; i < palette.size(); ++i) {
        const uint8_t* q = data + paletteStart + i * entrySize;
        // Entries are stored blue, green, red, which becomes 0x00RRGGBB.
        palette[i] = (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[1]) << 8) | q[0];
    }

    TDecoded out;
    out.BitsPerPixel = h.Bpp;
    out.Image.Resize(h.Width, h.Height);
    // Only a 2-entry palette of exactly black then white marks the image as monochrome.
    out.Image.SetMonochrome(h.Bpp == 1 && palette.size() == 2 && palette[0] == 0x000000 && palette[1] == 0xFFFFFF);
    const uint8_t* pixels = data + offBits;
    if (rle) {
        DecodeRle(pixels, static_cast<size_t>(pixelBytes), h, palette, out.Image);
        return out;
    }

    const int32_t width = h.Width, height = h.Height;
    const TMasks& m = h.Masks;
    const bool alpha = m.Alpha.Present();
    // Alpha starts at 0 and is filled only on the bit-field path, which is the only path with an
    // alpha mask.
    if (alpha) out.Alpha.assign(static_cast<size_t>(width) * height, 0);
    bool anyAlpha = false;
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* src = pixels + stride * static_cast<uint64_t>(row);
        // Bottom-up files store the last image row first.
        const int32_t y = h.TopDown ? row : height - 1 - row;
        uint32_t* dst = out.Image.Row(y);
        for (int32_t x = 0; x < width; ++x) {
            uint32_t index = 0;
            switch (h.Bpp) {
            // One bit per pixel, with the leftmost pixel in the most significant bit.
            case 1: index = (src[x >> 3] >> (7 - (x & 7))) & 1; break;
            // Four bits per pixel, with the high nibble first.
            case 4: index = (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F; break;
            case 8: index = src[x]; break;
            case 24: {
                const uint8_t* p = src + static_cast<size_t>(x) * 3;
                // 24-bit pixels are stored blue, green, red and need no palette.
                dst[x] = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
                continue;
            }
            default: {
                const uint32_t v = h.Bpp == 16 ? U16(src + static_cast<size_t>(x) * 2) : U32(src + static_cast<size_t>(x) * 4);
                // 16- and 32-bit pixels go through the channel masks, each widened to 8 bits.
                dst[x] = (m.Red(v) << 16) | (m.Green(v) << 8) | m.Blue(v);
                if (alpha) {
                    const uint32_t a = m.Alpha(v);
                    anyAlpha |= a != 0;
                    out.Alpha[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(a);
                }
                continue;
            }
            }
            if (index >= palette.size()) Fail("pixel refers past the end of the palette");
            dst[x] = palette[index];
        }
    }
    // If every alpha value was 0, for example a 32-bit file whose spare byte is always 0, the
    // channel is dropped and the pixels read as opaque.
    if (!anyAlpha) out.Alpha.clear(); // an unused alpha channel: opaque
    return out;
}

// Throws EInvalidGraphicOperation for any depth other than 1, 24 or 32.
std::vector<uint8_t> Encode(const TSurface& image, int bitsPerPixel, const std::vector<uint8_t>* alpha) {
    if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)
        throw EInvalidGraphicOperation("Bitmaps are written with 1, 24 or 32 bits per pixel");
    const int width = image.Width(), height = image.Height();
    // Alpha is written only at 32 bits with exactly one byte per pixel; otherwise it is ignored.
    if (alpha && (bitsPerPixel != 32 || alpha->size() != static_cast<size_t>(width) * height)) alpha = nullptr;
    const uint32_t paletteBytes = bitsPerPixel == 1 ? 8 : 0;
    // 1-bit rows are also padded to 4 bytes: 5 pixels take (5 + 31) / 32 × 4 = 4 bytes.
    const uint32_t stride = ((static_cast<uint32_t>(width) * bitsPerPixel + 31) / 32) * 4;
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(height);
    const uint32_t offBits = 14 + 40 + paletteBytes;
    std::vector<uint8_t> out;
    out.reserve(offBits + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    // File size, two reserved 16-bit fields as one zero, then the pixel offset.
    Put32(out, offBits + pixelBytes);
    Put32(out, 0);
    Put32(out, offBits);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    // Height is written positive, so rows are stored bottom-up.
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bitsPerPixel));
    // Compression 0: uncompressed.
    Put32(out, 0);
    Put32(out, pixelBytes);
    Put32(out, 3780); // 96 dots per inch
    Put32(out, 3780);
    // The colour count is 2 for the black-and-white palette, and 0 otherwise.
    Put32(out, bitsPerPixel == 1 ? 2 : 0);
    Put32(out, 0);
    if (bitsPerPixel == 1) {
        Put32(out, 0x000000);
        Put32(out, 0xFFFFFF);
    }
    // The last surface row is written first.
    for (int row = height - 1; row >= 0; --row) {
        const uint32_t* src = image.Row(row);
        const size_t start = out.size();
        // Each row starts zeroed, which leaves clear bits, padding and an unwritten alpha byte at
        // 0.
        out.resize(start + stride, 0);
        uint8_t* dst = out.data() + start;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = src[x];
            if (bitsPerPixel == 1) {
                // Any nonzero pixel sets its bit, which selects palette entry 1 (white).
                if (p) dst[x >> 3] = static_cast<uint8_t>(dst[x >> 3] | (0x80 >> (x & 7)));
            } else {
                uint8_t* q = dst + static_cast<size_t>(x) * (bitsPerPixel / 8);
                q[0] = static_cast<uint8_t>(p & 0xFF);
                q[1] = static_cast<uint8_t>((p >> 8) & 0xFF);
                q[2] = static_cast<uint8_t>((p >> 16) & 0xFF);
                // Without alpha, the fourth byte stays 0, which Decode reads back as opaque.
                if (alpha) q[3] = (*alpha)[static_cast<size_t>(row) * width + x];
            }
        }
    }
    return out;
}

} // namespace vcl::bmp
