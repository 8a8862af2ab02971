/*
 * Checks raster operations at two levels. The first is the per-pixel functions that evaluate a
 * ternary or binary raster code. The second is BitBlt, StretchBlt and PatBlt running through
 * device contexts over small surfaces. Surface pixels are 0xRRGGBB, so RGB(0, 0, 255) lands as
 * 0x0000FF. Destinations are filled with the sentinel first, so any pixel an operation should not
 * reach shows as '.' in the pictures.
 */
#include <gtest/gtest.h>

#include <random>

#include "Picture.h"
#include "graphics/DeviceContext.h"
#include "graphics/Pixels.h"

using namespace vcl;
using gfxtest::Lines;
using gfxtest::Picture;
using gfxtest::Sentinel;

namespace {

// The expected value repeats the index in all three channels because each 8-bit channel goes
// through the same function. For index 0xC0 (P AND S), 0xF0 & 0xCC gives 0xC0.
TEST(RasterOps, EveryIndexIsItsOwnTruthTable) {
    // Evaluating with P = 0xF0, S = 0xCC, D = 0xAA gives the index back for all 256 functions.
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(pixel::Rop3(static_cast<uint8_t>(i), 0xF0F0F0, 0xCCCCCC, 0xAAAAAA),
                  static_cast<uint32_t>(i) * 0x010101u)
            << i;
    // With pen 0x0C and destination 0x0A, each of the four low bits is one pen/destination
    // pairing. So R2_BLACK (1) yields 0 and R2_WHITE (16) yields 0xF, which is the code minus one.
    for (int r2 = R2_BLACK; r2 <= R2_WHITE; ++r2)
        EXPECT_EQ(pixel::Rop2(r2, 0x0C, 0x0A) & 0x0F, static_cast<uint32_t>(r2 - 1)) << r2;
}

TEST(RasterOps, NamedCodesMatchTheirDefinitions) {
    struct Row {
        const char* Name;
        DWORD Rop;
        uint32_t (*Def)(uint32_t p, uint32_t s, uint32_t d);
    } rows[] = {
        {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
        {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
        {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
        {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
        {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
        {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
        {"DSPDxax", DSPDxax, [](uint32_t p, uint32_t s, uint32_t d) { return d ^ (s & (p ^ d)); }},
        {"DPSDxax", DPSDxax, [](uint32_t p, uint32_t s, uint32_t d) { return d ^ (p & (s ^ d)); }},
        {"MERGECOPY", MERGECOPY, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
        {"NOTSRCERASE", NOTSRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }},
    };
    // A fixed seed keeps the 50 random triples per code the same on every run.
    std::mt19937 rng(42);
    for (const Row& r : rows)
        for (int n = 0; n < 50; ++n) {
            uint32_t p = rng() & 0xFFFFFF, s = rng() & 0xFFFFFF, d = rng() & 0xFFFFFF;
            // RopIndex takes the 8-bit function index out of the full raster code. The definition
            // is masked to 24 bits because complements such as ~d also set the top byte.
            EXPECT_EQ(pixel::Rop3(pixel::RopIndex(r.Rop), p, s, d), r.Def(p, s, d) & 0xFFFFFF) << r.Name;
        }
}

struct Surfaces {
    TSurface Dst{4, 1, Sentinel};
    TSurface Src{4, 1};
    // The surfaces are declared before the contexts that point to them, so they exist when the
    // contexts are built.
    TDeviceContext DstDc{&Dst, {0, 0}, TRegion(Dst.BoundsRect())};
    TDeviceContext SrcDc{&Src, {0, 0}, TRegion(Src.BoundsRect())};
};

TEST(RasterOps, BitBltThroughContexts) {
    Surfaces t;
    const uint32_t dst[] = {0x00FF00, 0xFF00FF, 0x123456, 0xFFFFFF};
    const uint32_t src[] = {0x0F0F0F, 0xF0F0F0, 0x000000, 0x808080};
    struct Row {
        const char* Name;
        DWORD Rop;
        uint32_t Expected[4];
    } rows[] = {
        {"SRCCOPY", SRCCOPY, {0x0F0F0F, 0xF0F0F0, 0x000000, 0x808080}},
        {"SRCAND", SRCAND, {0x000F00, 0xF000F0, 0x000000, 0x808080}},
        {"SRCPAINT", SRCPAINT, {0x0FFF0F, 0xFFF0FF, 0x123456, 0xFFFFFF}},
        {"PATCOPY", PATCOPY, {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}},
        {"DSTINVERT", DSTINVERT, {0xFF00FF, 0x00FF00, 0xEDCBA9, 0x000000}},
    };
    // The blue brush is the pattern, so PATCOPY fills all four pixels with 0x0000FF whatever the
    // source holds.
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(&t.DstDc, blue);
    for (const Row& r : rows) {
        for (int x = 0; x < 4; ++x) {
            // Both rows are reset before each code because every blit overwrites the destination.
            t.Dst.Set(x, 0, dst[x]);
            t.Src.Set(x, 0, src[x]);
        }
        ASSERT_TRUE(BitBlt(&t.DstDc, 0, 0, 4, 1, &t.SrcDc, 0, 0, r.Rop)) << r.Name;
        for (int x = 0; x < 4; ++x) EXPECT_EQ(t.Dst.At(x, 0), r.Expected[x]) << r.Name << " x=" << x;
    }
    // The stock brush is selected back in before the blue one is deleted, so the context never
    // holds a deleted brush.
    SelectObject(&t.DstDc, GetStockObject(WHITE_BRUSH));
    DeleteObject(blue);
}

TEST(RasterOps, MonochromeConversionsBothWays) {
    // Colour to monochrome: pixels equal to the source context's background colour become white.
    TSurface colour(4, 1);
    const uint32_t px[] = {0xC0C0C0, 0x000000, 0xC0C0C1, 0xC0C0C0};
    for (int x = 0; x < 4; ++x) colour.Set(x, 0, px[x]);
    TSurface mono(4, 1, 0x000000);
    mono.SetMonochrome(true);
    TDeviceContext colourDc(&colour, {0, 0}, TRegion(colour.BoundsRect()));
    TDeviceContext monoDc(&mono, {0, 0}, TRegion(mono.BoundsRect()));
    SetBkColor(&colourDc, RGB(192, 192, 192));
    // Only exact matches with 0xC0C0C0 count: 0xC0C0C1 differs in one bit, so it becomes black.
    BitBlt(&monoDc, 0, 0, 4, 1, &colourDc, 0, 0, SRCCOPY);
    EXPECT_EQ(Picture(mono, {{0, '0'}, {0xFFFFFF, '1'}}), "1001\n");
    // Monochrome to colour: 0 bits take the destination's text colour, 1 bits its background.
    TSurface out(4, 1, Sentinel);
    TDeviceContext outDc(&out, {0, 0}, TRegion(out.BoundsRect()));
    SetTextColor(&outDc, RGB(255, 0, 0));
    SetBkColor(&outDc, RGB(0, 0, 255));
    // The mono bits 1, 0, 0, 1 map to blue, red, red, blue.
    BitBlt(&outDc, 0, 0, 4, 1, &monoDc, 0, 0, SRCCOPY);
    EXPECT_EQ(Picture(out, {{0xFF0000, 'R'}, {0x0000FF, 'B'}}), "BRRB\n");
}

TEST(RasterOps, DSPDxaxPaintsTheBrushThroughAMonochromeMask) {
    TSurface mask(3, 2, 0x000000);
    mask.SetMonochrome(true);
    mask.Set(1, 0, 0xFFFFFF);
    mask.Set(0, 1, 0xFFFFFF);
    TDeviceContext maskDc(&mask, {0, 0}, TRegion(mask.BoundsRect()));
    TSurface face(5, 4, Sentinel);
    TDeviceContext dc(&face, {0, 0}, TRegion(face.BoundsRect()));
    HBRUSH highlight = CreateSolidBrush(RGB(255, 255, 255));
    SelectObject(&dc, highlight);
    SetTextColor(&dc, 0);
    SetBkColor(&dc, RGB(255, 255, 255));
    // The mono source converts to black for 0 bits and white for 1 bits. So d ^ (s & (p ^ d))
    // gives the brush where the mask is set and keeps the destination elsewhere. Mask pixels (1,0)
    // and (0,1) land at (2,1) and (1,2).
    BitBlt(&dc, 1, 1, 3, 2, &maskDc, 0, 0, DSPDxax);
    SelectObject(&dc, GetStockObject(BLACK_BRUSH));
    DeleteObject(highlight);
    EXPECT_EQ(Picture(face, {{0xFFFFFF, 'H'}}), Lines(".....", "..H..", ".H...", "....."));
}

TEST(RasterOps, StretchBltReplicatesDropsAndMirrors) {
    TSurface src(2, 2);
    src.Set(0, 0, 0xFF0000);
    src.Set(1, 0, 0x00FF00);
    src.Set(0, 1, 0x0000FF);
    src.Set(1, 1, 0xFFFFFF);
    TDeviceContext srcDc(&src, {0, 0}, TRegion(src.BoundsRect()));
    TSurface dst(6, 4, Sentinel);
    TDeviceContext dc(&dst, {0, 0}, TRegion(dst.BoundsRect()));
    const std::map<uint32_t, char> legend = {{0xFF0000, 'R'}, {0x00FF00, 'G'}, {0x0000FF, 'B'}, {0xFFFFFF, 'w'}};
    StretchBlt(&dc, 0, 0, 4, 4, &srcDc, 0, 0, 2, 2, SRCCOPY);
    // A negative width flips the row. Source R, G, drawn from x = 5 going left, puts R at 5 and G
    // at 4.
    StretchBlt(&dc, 5, 0, -2, 1, &srcDc, 0, 0, 2, 1, SRCCOPY); // mirrored into x = 4..5
    EXPECT_EQ(Picture(dst, legend), Lines("RRGGGR", "RRGG..", "BBww..", "BBww.."));
    TSurface small(1, 1, Sentinel);
    TDeviceContext smallDc(&small, {0, 0}, TRegion(small.BoundsRect()));
    SetStretchBltMode(&smallDc, COLORONCOLOR);
    // Shrinking 2x2 to 1x1 in COLORONCOLOR mode keeps a single source pixel, here the top-left red
    // one.
    StretchBlt(&smallDc, 0, 0, 1, 1, &srcDc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(small.At(0, 0), 0xFF0000u); // dropped, not blended
    SetStretchBltMode(&smallDc, BLACKONWHITE);
    // BLACKONWHITE ANDs the four pixels together, and red & green alone is already 0.
    StretchBlt(&smallDc, 0, 0, 1, 1, &srcDc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(small.At(0, 0), 0x000000u); // the dropped pixels ANDed in
}

TEST(RasterOps, PatBltInvertsAndClips) {
    TSurface s(4, 2, 0x00FF00);
    TRegion clip(Rect(0, 0, 3, 2));
    TDeviceContext dc(&s, {0, 0}, clip);
    // The clip ends at x = 3, so this call inverts only x = 1 and 2, turning green into magenta.
    // The next call blackens only x = 0 to 2 of row 1.
    PatBlt(&dc, 1, 0, 3, 1, DSTINVERT);
    PatBlt(&dc, 0, 1, 4, 1, BLACKNESS);
    EXPECT_EQ(Picture(s, {{0x00FF00, 'G'}, {0xFF00FF, 'M'}, {0, 'k'}}), Lines("GMMG", "kkkG"));
    EXPECT_FALSE(PatBlt(&dc, 0, 0, 1, 1, SRCCOPY)); // needs a source
}

} // namespace
