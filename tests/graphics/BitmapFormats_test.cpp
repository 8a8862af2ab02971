// Every header size, depth and compression of the bitmap file format, built here byte by byte and
// read pixel-exact against the plain per-pixel model of BmpReference.h; run-length streams with
// every escape; malformed streams, masks and headers refused with the reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BmpReference.h"
#include "core/Stream.h"
#include "graphics/Bitmap.h"
#include "graphics/BmpCodec.h"

using namespace vcl;

namespace {

// Values of the header's compression field. The tests below use these six.
constexpr uint32_t BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitFields = 3, BiJpeg = 4, BiAlphaBitFields = 6;

// Appends the low `bytes` bytes of x, least significant first, and drops the higher ones; Put(v,
// 0x1234, 2) pushes 0x34 then 0x12.
void Put(std::vector<uint8_t>& v, uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// One way of storing a bitmap.
struct Variant {
    // Only used to name the variant in failure messages.
    const char* Name;
    // Header size: 12 is the core header, and 40, 52, 56, 108 or 124 are the larger ones. Build
    // uses it to decide where the masks go and how wide the palette entries are.
    uint32_t InfoSize;
    int Bpp;
    uint32_t Compression = BiRgb;
    // Written as a negative height when the header has a 32-bit height field.
    bool TopDown = false;
    uint32_t Masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha as written (bit fields)
    uint32_t ColoursUsed = 0;         // palette length written in the header (0: the depth's)
};

// The masks a pixel of the variant is read with.
void EffectiveMasks(const Variant& v, uint32_t m[4]) {
    // Explicit masks come from the variant. Without bit fields, 16 bits read as 5-5-5 and 32 bits
    // as 8-8-8 with the top byte as alpha.
    if (v.Compression == BiBitFields || v.Compression == BiAlphaBitFields) {
        for (int i = 0; i < 4; ++i) m[i] = v.Masks[i];
        // A 40 or 52-byte header with plain bit fields carries no alpha mask.
        if (v.Compression == BiBitFields && v.InfoSize < 56) m[3] = 0;
    } else if (v.Bpp == 16) {
        m[0] = 0x7C00, m[1] = 0x03E0, m[2] = 0x001F, m[3] = 0;
    } else {
        m[0] = 0xFF0000, m[1] = 0xFF00, m[2] = 0xFF, m[3] = 0xFF000000u;
    }
}

// Seven pixels fill no row exactly, so every depth needs row padding; at 24 bits a row holds 21
// bytes of pixels padded to 24.
constexpr int W = 7, H = 3;

// A written count of 0 means the full palette of the depth: 2 entries at 1 bit, 16 at 4 and 256 at
// 8.
int PaletteLength(const Variant& v) { return v.ColoursUsed ? static_cast<int>(v.ColoursUsed) : 1 << v.Bpp; }
// A fixed 24-bit colour for each index, so a read pixel can be traced back to the index it was
// stored with.
uint32_t PaletteColour(int i) { return (static_cast<uint32_t>(i) * 0x3B1F29u + 0x102030u) & 0xFFFFFFu; }

// The stored value of pixel (x, y), y counted from the top: an index for palette depths, the
// pixel word otherwise.
uint32_t Raw(const Variant& v, int x, int y) {
    // The mixed word feeds only depths above 8 bits and is cut to the pixel's width. Palette
    // depths use a simple index below the palette length instead; for 11 colours, pixel (0, 0)
    // gets (0 + 0 + 1) % 11 = 1.
    const uint32_t h = (static_cast<uint32_t>(x) * 2654435761u) ^ (static_cast<uint32_t>(y + 1) * 40503u * 97u);
    const uint32_t mixed = h ^ (h >> 13) ^ (h << 7);
    if (v.Bpp <= 8) return static_cast<uint32_t>(x * 3 + y * 5 + 1) % static_cast<uint32_t>(PaletteLength(v));
    if (v.Bpp == 16) return mixed & 0xFFFF;
    if (v.Bpp == 24) return mixed & 0xFFFFFF;
    return mixed;
}

std::vector<uint8_t> Build(const Variant& v, const std::vector<uint8_t>* compressed = nullptr, int width = W,
                           int height = H) {
    // A core header has 3-byte palette entries and 16-bit width and height fields.
    const bool core = v.InfoSize == 12;
    const size_t entry = core ? 3 : 4;
    const int paletteLength = v.Bpp <= 8 ? PaletteLength(v) : 0;
    size_t masksAfter = 0;
    // Only a 40-byte header needs its masks after it: three with plain bit fields, four with alpha
    // bit fields. Headers of 52 bytes and more carry the masks inside.
    if (v.InfoSize == 40 && v.Compression == BiBitFields) masksAfter = 12;
    if (v.InfoSize == 40 && v.Compression == BiAlphaBitFields) masksAfter = 16;

    std::vector<uint8_t> pixels;
    // Given RLE data is copied as it is, and the loop that packs rows is skipped.
    if (compressed) {
        pixels = *compressed;
    } else {
        // Rows are padded to a multiple of four bytes; 7 pixels at 1 bit give (7 + 31) / 32 * 4 =
        // 4 bytes.
        const size_t stride = ((static_cast<size_t>(width) * v.Bpp + 31) / 32) * 4;
        for (int row = 0; row < height; ++row) {
            // A bottom-up file stores its last image row first, so file row 0 holds y = height -
            // 1.
            const int y = v.TopDown ? row : height - 1 - row;
            std::vector<uint8_t> line(stride, 0);
            for (int x = 0; x < width; ++x) {
                const uint32_t raw = Raw(v, x, y);
                switch (v.Bpp) {
                // At 1 bit the leftmost pixel takes the highest bit of its byte, and at 4 bits an
                // even x takes the high nibble.
                case 1: line[x / 8] |= static_cast<uint8_t>(raw << (7 - x % 8)); break;
                case 4: line[x / 2] |= static_cast<uint8_t>(raw << (x % 2 ? 0 : 4)); break;
                case 8: line[x] = static_cast<uint8_t>(raw); break;
                default:
                    // Wider pixels are stored least significant byte first.
                    for (int b = 0; b < v.Bpp / 8; ++b) line[x * (v.Bpp / 8) + b] = static_cast<uint8_t>(raw >> (8 * b));
                }
            }
            pixels.insert(pixels.end(), line.begin(), line.end());
        }
    }
    // The pixels start after the file header, the info header, any masks that follow it, and the
    // palette; for "8 bits, 37 colours" that is 14 + 40 + 0 + 37 * 4 = 202.
    const uint32_t offBits = static_cast<uint32_t>(14 + v.InfoSize + masksAfter + paletteLength * entry);
    std::vector<uint8_t> f{'B', 'M'};
    Put(f, static_cast<uint32_t>(offBits + pixels.size()), 4);
    Put(f, 0, 4);
    Put(f, offBits, 4);
    Put(f, v.InfoSize, 4);
    if (core) {
        Put(f, static_cast<uint32_t>(width), 2);
        Put(f, static_cast<uint32_t>(height), 2);
        Put(f, 1, 2);
        Put(f, static_cast<uint32_t>(v.Bpp), 2);
    } else {
        Put(f, static_cast<uint32_t>(width), 4);
        // A negative height marks top-down rows; -3 is written as its 32-bit two's complement.
        Put(f, static_cast<uint32_t>(v.TopDown ? -height : height), 4);
        Put(f, 1, 2);
        Put(f, static_cast<uint32_t>(v.Bpp), 2);
        Put(f, v.Compression, 4);
        // The image size is given only for compressed data, as the length of the RLE stream; for
        // plain rows 0 is written.
        Put(f, compressed ? static_cast<uint32_t>(pixels.size()) : 0, 4);
        Put(f, 3780, 4);
        Put(f, 3780, 4);
        Put(f, v.ColoursUsed, 4);
        Put(f, 0, 4);
        // A 52-byte header ends with the red, green and blue masks, and from 56 bytes on it also
        // holds the alpha mask.
        if (v.InfoSize >= 52)
            for (int i = 0; i < (v.InfoSize >= 56 ? 4 : 3); ++i) Put(f, v.Masks[i], 4);
        // Fills the rest of a 108 or 124-byte header with zeros up to InfoSize. For 40, 52 and 56
        // bytes this adds nothing.
        f.resize(14 + v.InfoSize, 0);
        for (size_t i = 0; i < masksAfter / 4; ++i) Put(f, v.Masks[i], 4);
    }
    // Entries are 3 bytes in a core file and 4 otherwise. Because the colour is cut to 24 bits,
    // the fourth byte is always 0.
    for (int i = 0; i < paletteLength; ++i) Put(f, PaletteColour(i), static_cast<int>(entry));
    f.insert(f.end(), pixels.begin(), pixels.end());
    return f;
}

void Load(TBitmap& b, const std::vector<uint8_t>& bytes) {
    TMemoryStream s(bytes);
    b.LoadFromStream(s);
}



// The depths, header sizes, bit orders and mask layouts read by EveryVariantReadsPixelExact.
const Variant Variants[] = {
    {"core 1 bit", 12, 1},
    {"core 4 bits", 12, 4},
    {"core 8 bits", 12, 8},
    {"core 24 bits", 12, 24},
    {"1 bit", 40, 1},
    {"4 bits, 11 colours", 40, 4, BiRgb, false, {}, 11},
    {"8 bits, 37 colours", 40, 8, BiRgb, false, {}, 37},
    {"8 bits top-down", 40, 8, BiRgb, true, {}, 200},
    {"16 bits 5-5-5", 40, 16},
    {"16 bits 5-5-5 top-down", 40, 16, BiRgb, true},
    {"16 bits 5-6-5", 40, 16, BiBitFields, false, {0xF800, 0x07E0, 0x001F, 0}},
    {"16 bits 5-6-5 top-down", 40, 16, BiBitFields, true, {0xF800, 0x07E0, 0x001F, 0}},
    {"16 bits 1-5-5-5 alpha", 40, 16, BiAlphaBitFields, false, {0x7C00, 0x03E0, 0x001F, 0x8000}},
    {"16 bits 4-4-4-4 in a V4 header", 108, 16, BiBitFields, false, {0x0F00, 0x00F0, 0x000F, 0xF000}},
    {"16 bits 5-6-5 in a V5 header", 124, 16, BiBitFields, false, {0xF800, 0x07E0, 0x001F, 0}},
    {"16 bits 3-3-2 odd masks in a 52-byte header", 52, 16, BiBitFields, false, {0x01C0, 0x0038, 0x0007, 0}},
    {"16 bits 1-5-5-5 in a 56-byte header", 56, 16, BiBitFields, false, {0x7C00, 0x03E0, 0x001F, 0x8000}},
    {"24 bits", 40, 24},
    {"24 bits top-down", 40, 24, BiRgb, true},
    {"32 bits with alpha byte", 40, 32},
    {"32 bits 10-10-10", 40, 32, BiBitFields, false, {0x3FF00000, 0x000FFC00, 0x000003FF, 0}},
    {"32 bits A8R8G8B8 in a V5 header, top-down", 124, 32, BiBitFields, true,
     {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000u}},
    {"32 bits B8G8R8 masks in a V4 header", 108, 32, BiBitFields, false, {0x0000FF00, 0x00FF0000, 0xFF000000u, 0}},
    {"32 bits in a V5 header without bit fields", 124, 32},
};

TEST(BitmapFormats, EveryVariantReadsPixelExact) {
    for (const Variant& v : Variants) {
        SCOPED_TRACE(v.Name);
        TBitmap b;
        ASSERT_NO_THROW(Load(b, Build(v))) << v.Name;
        ASSERT_EQ(b.Width(), W);
        ASSERT_EQ(b.Height(), H);
        uint32_t masks[4];
        EffectiveMasks(v, masks);
        bool anyAlpha = false;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (v.Bpp > 8 && v.Bpp != 24) anyAlpha |= bmpref::ChannelValue(Raw(v, x, y), masks[3]) != 0;
        EXPECT_EQ(b.HasAlpha(), anyAlpha);
        int wrong = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const uint32_t raw = Raw(v, x, y);
                uint32_t expected = 0;
                // Pixels of an image without alpha are expected to read fully opaque.
                uint32_t alpha = 0xFF;
                if (v.Bpp <= 8) expected = PaletteColour(static_cast<int>(raw));
                else if (v.Bpp == 24) expected = raw;
                else {
                    expected = bmpref::MaskedColour(raw, masks[0], masks[1], masks[2]);
                    if (anyAlpha) alpha = bmpref::ChannelValue(raw, masks[3]);
                }
                if (b.Image().At(x, y) != expected || b.Alpha(x, y) != alpha) {
                    // Reports only the first three wrong pixels of a variant, to keep the output
                    // short.
                    if (++wrong <= 3)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") of raw value " << std::hex << raw << " reads "
                                      << b.Image().At(x, y) << "/" << int(b.Alpha(x, y)) << ", expected " << expected
                                      << "/" << alpha;
                }
            }
        }
        // What was read writes and reads back the same, alpha included.
        TMemoryStream saved;
        // The bitmap just read is saved to memory and read again, to check that its image and
        // alpha are kept.
        b.SaveToStream(saved);
        saved.SetPosition(0);
        TBitmap again;
        again.LoadFromStream(saved);
        EXPECT_EQ(again.Image(), b.Image());
        EXPECT_EQ(again.HasAlpha(), b.HasAlpha());
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) EXPECT_EQ(again.Alpha(x, y), b.Alpha(x, y));
    }
}

TEST(BitmapFormats, FiveBitChannelsScaleToTheFullRange) {
    Variant v{"16 bits 5-6-5", 40, 16, BiBitFields, false, {0xF800, 0x07E0, 0x001F, 0}};
    std::vector<uint8_t> rows;
    Put(rows, 0xFFFF, 2); // white
    Put(rows, 0x8410, 2); // 16/31, 32/63, 16/31
    Put(rows, 0x0000, 2);
    Put(rows, 0, 2); // padding
    // Three 16-bit pixels make a 6-byte row padded to (3 * 16 + 31) / 32 * 4 = 8 bytes. The built
    // pixels are cut off and replaced by the hand-written ones.
    std::vector<uint8_t> f = Build(v, nullptr, 3, 1);
    f.resize(f.size() - 8);
    f.insert(f.end(), rows.begin(), rows.end());
    TBitmap b;
    Load(b, f);
    EXPECT_EQ(b.Image().At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(b.Image().At(1, 0), 0x848284u); // 16 * 255 / 31 = 131.6, 32 * 255 / 63 = 129.52
    EXPECT_EQ(b.Image().At(2, 0), 0x000000u);
}

TEST(BitmapFormats, AnAllZeroAlphaChannelReadsOpaque) {
    Variant v{"32 bits", 40, 32};
    // Two 32-bit pixels take the last 8 bytes. The last byte is pixel 1's alpha and the byte at
    // size - 5 is pixel 0's alpha.
    std::vector<uint8_t> f = Build(v, nullptr, 2, 1);
    f[f.size() - 1] = 0;
    f[f.size() - 5] = 0;
    TBitmap b;
    Load(b, f);
    EXPECT_FALSE(b.HasAlpha());
    EXPECT_EQ(b.Alpha(0, 0), 0xFF);
    // Once one pixel has a nonzero alpha, the zero of the other is read as real transparency.
    f[f.size() - 1] = 0x40;
    TBitmap c;
    Load(c, f);
    ASSERT_TRUE(c.HasAlpha());
    EXPECT_EQ(c.Alpha(0, 0), 0);
    EXPECT_EQ(c.Alpha(1, 0), 0x40);
    // A format without alpha drops it; a size change keeps it for the kept pixels.
    TBitmap d;
    d.Assign(&c);
    d.SetSize(3, 1);
    EXPECT_EQ(d.Alpha(1, 0), 0x40);
    EXPECT_EQ(d.Alpha(2, 0), 0xFF);
    d.SetPixelFormat(pf24bit);
    EXPECT_FALSE(d.HasAlpha());
}

// ---- Run-length encoding ---------------------------------------------------------------------------

const Variant Rle8{"RLE8", 40, 8, BiRle8, false, {}, 11};
// With 16 colours every nibble an RLE4 stream can hold is a valid palette index.
const Variant Rle4{"RLE4", 40, 4, BiRle4, false, {}, 16};

// Maps each read pixel back to its palette index, or '?' when no entry matches. One line of text
// per row.
std::string Indexes(const std::vector<uint8_t>& file, int paletteLength) {
    TBitmap b;
    Load(b, file);
    std::string out;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            char c = '?';
            for (int i = 0; i < paletteLength; ++i)
                if (PaletteColour(i) == b.Image().At(x, y)) c = "0123456789ABCDEF"[i];
            out += c;
        }
        out += '\n';
    }
    return out;
}

std::string ReferenceIndexes(const std::vector<uint8_t>& rle, int w, int h, bool four) {
    const auto grid = bmpref::DecodeRle(rle.data(), rle.size(), w, h, four);
    if (!grid) return "refused";
    std::string out;
    for (int y = 0; y < h; ++y) {
        // Entries below 0 print as '0', matching the palette entry 0 the component keeps in pixels
        // that no code sets.
        for (int x = 0; x < w; ++x) out += "0123456789ABCDEF"[std::max((*grid)[static_cast<size_t>(y) * w + x], 0)];
        out += '\n';
    }
    return out;
}

TEST(BitmapFormats, RunLengthEncodingWithEveryEscape) {
    // RLE8, 6 x 4: a run, an odd absolute run (padded), end of line, an even absolute run, a run,
    // end of line, a delta over a whole row, a run, end of bitmap before the last pixels.
    const std::vector<uint8_t> rle8 = {0x03, 0x01, 0x00, 0x03, 0x02, 0x03, 0x04, 0x00, 0x00, 0x00,
                                       0x00, 0x04, 0x05, 0x06, 0x07, 0x08, 0x02, 0x09, 0x00, 0x00,
                                       0x00, 0x02, 0x02, 0x01, 0x02, 0x0A, 0x00, 0x01};
    const std::string expected8 = "00AA00\n"
                                  "000000\n"
                                  "567899\n"
                                  "111234\n";
    EXPECT_EQ(ReferenceIndexes(rle8, 6, 4, false), expected8);
    // The same stream must give the same indexes from the reference model and from TBitmap.
    EXPECT_EQ(Indexes(Build(Rle8, &rle8, 6, 4), 11), expected8);

    // RLE4, 7 x 3: a run of alternating indexes, an absolute run of three bytes (padded), end of
    // line, an absolute run of two bytes, a delta within the row, a run, end of line, a one-pixel
    // run, end of bitmap.
    const std::vector<uint8_t> rle4 = {0x02, 0x12, 0x00, 0x05, 0x34, 0x56, 0x70, 0x00, 0x00, 0x00, 0x00, 0x03, 0x56, 0x70,
                                       0x00, 0x02, 0x01, 0x00, 0x03, 0x89, 0x00, 0x00, 0x01, 0xA0, 0x00, 0x01};
    const std::string expected4 = "A000000\n"
                                  "5670898\n"
                                  "1234567\n";
    EXPECT_EQ(ReferenceIndexes(rle4, 7, 3, true), expected4);
    EXPECT_EQ(Indexes(Build(Rle4, &rle4, 7, 3), 16), expected4);

    // A longer stream of every kind of run against the reference, both depths.
    for (const Variant* v : {&Rle8, &Rle4}) {
        const bool four = v->Bpp == 4;
        const int w = 37, h = 9;
        std::vector<uint8_t> rle;
        for (int row = 0; row < h; ++row) {
            int x = 0;
            while (x < w) {
                const int left = w - x;
                // Runs of 3 to 8 pixels, cut at the end of the row; the kind cycles with the
                // position and the row, so every row mixes all three kinds.
                const int n = std::min(left, 3 + (x + row) % 6);
                int kind = (x + row * 3) % 3;
                // A zero byte followed by a count of 0, 1 or 2 is an escape (end of line, end of
                // bitmap or delta), so a shorter absolute run cannot be written.
                if (kind == 1 && n < 3) kind = 0; // an absolute run holds at least 3 pixels
                if (kind == 0) {
                    // For RLE8 the index is taken modulo 11 so that it stays inside the palette of
                    // Rle8.
                    rle.insert(rle.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(four ? 0x5A : (x + row) % 11)});
                } else if (kind == 1) {
                    rle.insert(rle.end(), {0x00, static_cast<uint8_t>(n)});
                    const int bytes = four ? (n + 1) / 2 : n;
                    for (int i = 0; i < bytes; ++i) rle.push_back(static_cast<uint8_t>(four ? 0x9C + i : (i + row) % 11));
                    // Absolute data is padded to an even number of bytes.
                    if (bytes % 2) rle.push_back(0);
                } else {
                    // The delta skips n pixels to the right within the row, leaving them unset.
                    rle.insert(rle.end(), {0x00, 0x02, static_cast<uint8_t>(std::min(n, left)), 0x00});
                }
                x += n;
            }
            rle.insert(rle.end(), {0x00, 0x00});
        }
        rle.back() = 0x01; // the last end of line becomes the end of bitmap
        const std::string reference = ReferenceIndexes(rle, w, h, four);
        ASSERT_NE(reference, "refused");
        EXPECT_EQ(Indexes(Build(*v, &rle, w, h), PaletteLength(*v)), reference) << v->Name;
    }
}

TEST(BitmapFormats, MalformedRunLengthDataIsRefusedWithTheReason) {
    struct Case {
        const char* Name;
        const Variant* Kind;
        std::vector<uint8_t> Data;
        const char* Reason;
    } cases[] = {
        {"run past the row", &Rle8, {0x07, 0x01, 0x00, 0x01}, "passes the end of the row"},
        {"run past the row after pixels", &Rle8, {0x04, 0x01, 0x03, 0x01, 0x00, 0x01}, "passes the end of the row"},
        {"absolute run past the row", &Rle8, {0x00, 0x07, 1, 2, 3, 4, 5, 6, 7, 0, 0x00, 0x01}, "passes the end"},
        {"delta past the right edge", &Rle8, {0x03, 0x01, 0x00, 0x02, 0x04, 0x00, 0x00, 0x01}, "moves past the bitmap"},
        {"delta past the top", &Rle8, {0x00, 0x02, 0x00, 0x04, 0x00, 0x01}, "moves past the bitmap"},
        {"end of line past the last row", &Rle8, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "below the last row"},
        {"run after the last row", &Rle8, {0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x01, 0, 1}, "below the last row"},
        {"missing end", &Rle8, {0x06, 0x01, 0x00, 0x00}, "end-of-bitmap"},
        {"stray byte at the end", &Rle8, {0x06, 0x01, 0x00}, "end-of-bitmap"},
        {"truncated absolute run", &Rle8, {0x00, 0x05, 0x01, 0x02}, "inside an absolute run"},
        {"truncated delta", &Rle8, {0x00, 0x02, 0x01}, "inside a delta"},
        {"empty", &Rle8, {}, "end-of-bitmap"},
        {"index past the palette", &Rle8, {0x01, 0x0B, 0x00, 0x01}, "past the end of the palette"},
        {"RLE4 run past the row", &Rle4, {0x08, 0x12, 0x00, 0x01}, "passes the end of the row"},
        {"RLE4 absolute run past the row", &Rle4, {0x00, 0x08, 0x12, 0x34, 0x56, 0x78, 0x00, 0x01}, "passes the end"},
        {"RLE4 truncated absolute run", &Rle4, {0x00, 0x05, 0x12, 0x34}, "inside an absolute run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const bool four = c.Kind->Bpp == 4;
        const int w = four ? 7 : 6, h = four ? 3 : 4;
        // The reference model is not given the palette length, so it cannot refuse an index past
        // the palette.
        if (std::string(c.Name) != "index past the palette") {
            EXPECT_EQ(ReferenceIndexes(c.Data, w, h, four), "refused");
        }
        TMemoryStream s(Build(*c.Kind, &c.Data, w, h));
        TBitmap b(2, 2);
        try {
            b.LoadFromStream(s);
            ADD_FAILURE() << "read";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(e.Message().find(c.Reason), std::string::npos) << e.Message();
        }
        EXPECT_EQ(b.Width(), 2); // left as it was
    }
}

TEST(BitmapFormats, BrokenHeadersAndMasksAreRefusedWithTheReason) {
    const std::vector<uint8_t> end = {0x00, 0x01};
    struct Case {
        const char* Name;
        std::vector<uint8_t> File;
        const char* Reason;
    } cases[] = {
        {"top-down RLE", Build({"", 40, 8, BiRle8, true, {}, 11}, &end), "cannot be top-down"},
        {"RLE8 on 4 bits", Build({"", 40, 4, BiRle8, false, {}, 11}, &end), "RLE8 compression on a depth of 4"},
        {"RLE4 on 8 bits", Build({"", 40, 8, BiRle4, false, {}, 11}, &end), "RLE4 compression on a depth of 8"},
        {"overlapping masks", Build({"", 40, 16, BiBitFields, false, {0xF800, 0xFFE0, 0x1F, 0}}), "overlap"},
        {"alpha over a colour", Build({"", 56, 32, BiBitFields, false, {0xFF0000, 0xFF00, 0xFF, 0x1FF}}), "overlap"},
        {"mask with a gap", Build({"", 40, 16, BiBitFields, false, {0xF00F, 0x0FC0, 0x0030, 0}}), "not one run"},
        {"mask wider than the pixel", Build({"", 40, 16, BiBitFields, false, {0x1F0000, 0x7E0, 0x1F, 0}}),
         "outside a 16-bit pixel"},
        {"bit fields on 24 bits", Build({"", 40, 24, BiBitFields, false, {0xFF0000, 0xFF00, 0xFF, 0}}), "bit fields on"},
        {"core header with 16 bits", Build({"", 12, 16}), "in a core header"},
        {"embedded JPEG", Build({"", 40, 24, BiJpeg}), "JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            (void)bmp::Decode(c.File.data(), c.File.size());
            ADD_FAILURE() << "read";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(e.Message().find(c.Reason), std::string::npos) << e.Message();
        }
    }
    // The compressed size may not reach past the data.
    std::vector<uint8_t> f = Build(Rle8, &end, 6, 4);
    // Offset 34 is 14 bytes of file header plus width, height, planes, depth and compression (4 +
    // 4 + 4 + 2 + 2 + 4). There, 40 bytes are claimed where the stream holds 2.
    f[34] = 40; // biSizeImage
    EXPECT_THROW((void)bmp::Decode(f.data(), f.size()), EInvalidGraphic);
}

TEST(BitmapFormats, HugeDimensionsOfACompressedBitmapAreBounded) {
    // A few bytes of RLE may describe a large image: past the pixel limits it is refused before any
    // allocation; a small one ended early keeps palette entry 0 in the pixels never set.
    const std::vector<uint8_t> end = {0x00, 0x01};
    // Both large sizes carry only the 2-byte end-of-bitmap stream and must be refused all the
    // same.
    std::vector<uint8_t> f = Build(Rle8, &end, 32768, 32768);
    EXPECT_THROW((void)bmp::Decode(f.data(), f.size()), EInvalidGraphic);
    f = Build(Rle8, &end, 5000, 5000); // 25 million pixels from 2 bytes
    EXPECT_THROW((void)bmp::Decode(f.data(), f.size()), EInvalidGraphic);
    f = Build(Rle8, &end, 300, 200);
    const bmp::TDecoded d = bmp::Decode(f.data(), f.size());
    EXPECT_EQ(d.Image.Width(), 300);
    // The stream ends the bitmap at once, so even the last pixel was never set and reads as
    // palette entry 0.
    EXPECT_EQ(d.Image.At(299, 199), PaletteColour(0));
}

} // namespace
