#include "graphics/BmpCodec.h"

#include <string>

#include "graphics/Bitmap.h"

namespace vcl::bmp {

namespace {

constexpr size_t FileHeaderSize = 14;
constexpr int MaxDimension = 32768;

[[noreturn]] void Fail(const std::string& why) { throw EInvalidGraphic("Invalid bitmap: " + why); }

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

TDecoded Decode(const uint8_t* data, size_t size) {
    if (!data || size < FileHeaderSize + 4) Fail("the data is too short for the headers");
    if (data[0] != 'B' || data[1] != 'M') Fail("wrong signature");
    const uint32_t fileSize = U32(data + 2);
    const uint32_t offBits = U32(data + 10);
    const uint32_t infoSize = U32(data + 14);
    if (infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        Fail("unsupported info header size " + std::to_string(infoSize));
    if (FileHeaderSize + infoSize > size) Fail("the info header is truncated");
    const uint8_t* info = data + FileHeaderSize;
    const int32_t width = I32(info + 4);
    const int32_t rawHeight = I32(info + 8);
    const uint16_t planes = U16(info + 12);
    const uint16_t bpp = U16(info + 14);
    const uint32_t compression = U32(info + 16);
    const uint32_t sizeImage = U32(info + 20);
    const uint32_t clrUsed = U32(info + 32);

    if (width <= 0) Fail(width == 0 ? "zero width" : "negative width");
    if (rawHeight == 0) Fail("zero height");
    if (rawHeight == INT32_MIN) Fail("height out of range");
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    if (width > MaxDimension || height > MaxDimension) Fail("dimensions larger than 32768");
    if (planes != 1) Fail("plane count is not 1");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        Fail("unsupported depth of " + std::to_string(bpp) + " bits per pixel");

    size_t masksSize = 0;
    if (compression == 3) { // bit fields: only the plain 8-8-8 layout of 32-bit pixels
        if (bpp != 32) Fail("bit fields on a depth other than 32");
        if (infoSize == 40) masksSize = 12;
        if (FileHeaderSize + infoSize + masksSize > size) Fail("the colour masks are truncated");
        const uint8_t* masks = info + 40;
        if (U32(masks) != 0xFF0000 || U32(masks + 4) != 0xFF00 || U32(masks + 8) != 0xFF)
            Fail("unsupported colour masks");
    } else if (compression != 0) {
        Fail("compressed bitmaps are not supported");
    }

    uint64_t paletteCount = 0;
    if (bpp <= 8) {
        const uint64_t maxColors = uint64_t{1} << bpp;
        if (clrUsed > maxColors) Fail("palette larger than the depth allows");
        paletteCount = clrUsed ? clrUsed : maxColors;
    } else if (clrUsed > 256) {
        Fail("palette larger than 256 entries");
    }
    const uint64_t paletteStart = FileHeaderSize + infoSize + masksSize;
    const uint64_t paletteBytes = paletteCount * 4;
    if (paletteStart + paletteBytes > size) Fail("the palette is truncated");
    if (offBits < paletteStart + paletteBytes) Fail("pixel offset overlaps the headers");
    const uint64_t stride = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
    const uint64_t pixelBytes = stride * static_cast<uint64_t>(height);
    if (offBits > size) Fail("pixel offset beyond the end of the data");
    if (offBits + pixelBytes > size) Fail("truncated pixel rows");
    if (sizeImage != 0 && sizeImage < pixelBytes) Fail("image size smaller than the pixel rows");
    if (fileSize != 0 && (fileSize > size || fileSize < offBits + pixelBytes))
        Fail("file size disagrees with the data");

    std::vector<uint32_t> palette(static_cast<size_t>(paletteCount));
    for (size_t i = 0; i < palette.size(); ++i) {
        const uint8_t* q = data + paletteStart + i * 4;
        palette[i] = (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[1]) << 8) | q[0];
    }
    const bool mono = bpp == 1 && palette.size() == 2 && palette[0] == 0x000000 && palette[1] == 0xFFFFFF;

    TDecoded out;
    out.BitsPerPixel = bpp;
    out.Image.Resize(width, height);
    out.Image.SetMonochrome(mono);
    const uint8_t* pixels = data + offBits;
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* src = pixels + stride * static_cast<uint64_t>(row);
        uint32_t* dst = out.Image.Row(topDown ? row : height - 1 - row);
        for (int32_t x = 0; x < width; ++x) {
            uint32_t index = 0;
            switch (bpp) {
            case 1: index = (src[x >> 3] >> (7 - (x & 7))) & 1; break;
            case 4: index = (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F; break;
            case 8: index = src[x]; break;
            case 24: {
                const uint8_t* p = src + static_cast<size_t>(x) * 3;
                dst[x] = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
                continue;
            }
            default: {
                const uint8_t* p = src + static_cast<size_t>(x) * 4;
                dst[x] = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
                continue;
            }
            }
            if (index >= palette.size()) Fail("pixel refers past the end of the palette");
            dst[x] = palette[index];
        }
    }
    return out;
}

std::vector<uint8_t> Encode(const TSurface& image, int bitsPerPixel) {
    if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)
        throw EInvalidGraphicOperation("Bitmaps are written with 1, 24 or 32 bits per pixel");
    const int width = image.Width(), height = image.Height();
    const uint32_t paletteBytes = bitsPerPixel == 1 ? 8 : 0;
    const uint32_t stride = ((static_cast<uint32_t>(width) * bitsPerPixel + 31) / 32) * 4;
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(height);
    const uint32_t offBits = 14 + 40 + paletteBytes;
    std::vector<uint8_t> out;
    out.reserve(offBits + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offBits + pixelBytes);
    Put32(out, 0);
    Put32(out, offBits);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bitsPerPixel));
    Put32(out, 0);
    Put32(out, pixelBytes);
    Put32(out, 3780); // 96 dots per inch
    Put32(out, 3780);
    Put32(out, bitsPerPixel == 1 ? 2 : 0);
    Put32(out, 0);
    if (bitsPerPixel == 1) {
        Put32(out, 0x000000);
        Put32(out, 0xFFFFFF);
    }
    for (int row = height - 1; row >= 0; --row) {
        const uint32_t* src = image.Row(row);
        const size_t start = out.size();
        out.resize(start + stride, 0);
        uint8_t* dst = out.data() + start;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = src[x];
            if (bitsPerPixel == 1) {
                if (p) dst[x >> 3] = static_cast<uint8_t>(dst[x >> 3] | (0x80 >> (x & 7)));
            } else {
                uint8_t* q = dst + static_cast<size_t>(x) * (bitsPerPixel / 8);
                q[0] = static_cast<uint8_t>(p & 0xFF);
                q[1] = static_cast<uint8_t>((p >> 8) & 0xFF);
                q[2] = static_cast<uint8_t>((p >> 16) & 0xFF);
            }
        }
    }
    return out;
}

} // namespace vcl::bmp
