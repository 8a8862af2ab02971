// The shortcuts of the pixel layer (row and block copies, tiled rows, ROPs folded for a solid
// pattern, two-valued sources across formats, straight pen lines) against the same rules evaluated
// pixel by pixel: every case must come out identical, pixel for pixel.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Picture.h"
#include "graphics/Bitmap.h"
#include "graphics/DeviceContext.h"
#include "graphics/Pixels.h"

using namespace vcl;
using gfxtest::Sentinel;

namespace {

// Random pixels; a monochrome surface gets random black and white. A few pixels take `common`
// so that key and background comparisons meet equal values too.
TSurface Noise(int w, int h, bool mono, uint32_t seed, uint32_t common = 0xC0C0C0) {
    std::mt19937 rng(seed);
    TSurface s(w, h);
    s.SetMonochrome(mono);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t r = rng();
            const uint32_t v = mono ? ((r & 1) ? pixel::White : pixel::Black) : (r % 3 == 0 ? common : r & 0xFFFFFF);
            s.Set(x, y, v);
        }
    return s;
}

struct Geometry {
    const char* Name;
    int Dx, Dy, W, H, Sx, Sy;
    std::vector<TRect> Clip;
};

// Destination 13 x 9, source 11 x 7.
const Geometry Geometries[] = {
    {"inside", 1, 1, 9, 6, 1, 0, {{0, 0, 13, 9}}},
    {"full rows of equal width", 0, 0, 11, 7, 0, 0, {{0, 0, 13, 9}}},
    {"odd width, two clip pieces", 2, 1, 7, 7, 0, 0, {{0, 0, 5, 9}, {6, 2, 13, 5}}},
    {"off the top-left edge", -3, -2, 9, 6, 0, 0, {{0, 0, 13, 9}}},
    {"off the bottom-right edge", 8, 5, 9, 6, 1, 1, {{0, 0, 13, 9}}},
    {"source partly outside", 1, 1, 11, 7, -2, 3, {{0, 0, 13, 9}}},
    {"clip outside the surface", 0, 0, 11, 7, 0, 0, {{-4, -4, 20, 3}, {10, 3, 30, 30}}},
};

struct RopCase {
    const char* Name;
    DWORD Rop;
};
const RopCase Rops[] = {
    {"SRCCOPY", SRCCOPY},   {"SRCAND", SRCAND},       {"SRCPAINT", SRCPAINT},       {"SRCINVERT", SRCINVERT},
    {"PSDPxax", 0xB8074A},  {"DSPDxax", DSPDxax},     {"MERGECOPY", MERGECOPY},     {"NOTSRCERASE", NOTSRCERASE},
    {"SRCERASE", SRCERASE}, {"MERGEPAINT", MERGEPAINT}, {"NOTSRCCOPY", NOTSRCCOPY},
};

TEST(FastPaths, UnstretchedBlitsMatchThePixelRules) {
    pixel::TConversion conv;
    conv.TextColor = 0x8040C0;
    conv.BkColor = 0x10E020;
    conv.SourceBk = 0xC0C0C0;
    const TSurface tile = Noise(3, 5, false, 7);
    pixel::TPattern solid = pixel::TPattern::SolidColor(0xC0E0F0); // white when realised in monochrome
    pixel::TPattern tiled{&tile, 0, -1, 2};
    struct Format {
        const char* Name;
        bool SrcMono, DstMono;
    } formats[] = {{"colour to colour", false, false},
                   {"monochrome to colour", true, false},
                   {"colour to monochrome", false, true},
                   {"monochrome to monochrome", true, true}};
    int seed = 1, cases = 0, changed = 0;
    for (const Format& f : formats)
        for (const RopCase& rop : Rops)
            for (const pixel::TPattern* pat : {&solid, &tiled})
                for (const Geometry& g : Geometries) {
                    SCOPED_TRACE(::testing::Message() << f.Name << ", " << rop.Name << ", "
                                                      << (pat == &solid ? "solid" : "tiled") << ", " << g.Name);
                    const TSurface src = Noise(11, 7, f.SrcMono, static_cast<uint32_t>(seed++));
                    const TSurface before = Noise(13, 9, f.DstMono, static_cast<uint32_t>(seed++));
                    TSurface fast = before, slow = before;
                    const uint8_t index = pixel::RopIndex(rop.Rop);
                    pixel::Blit(fast, g.Clip, g.Dx, g.Dy, g.W, g.H, &src, g.Sx, g.Sy, g.W, g.H, pat, index, conv);
                    pixel::BlitPerPixel(slow, g.Clip, g.Dx, g.Dy, g.W, g.H, &src, g.Sx, g.Sy, g.W, g.H, pat, index,
                                        conv);
                    EXPECT_EQ(fast, slow);
                    ++cases;
                    changed += fast != before;
                }
    // Some combinations leave everything as it was (an OR with white); nearly all draw.
    EXPECT_GT(changed, cases * 9 / 10);
}

TEST(FastPaths, BlitsReadingTheirOwnSurfaceOrMirroredMatchThePixelRules) {
    // Overlapping copies within one surface, and negative extents (which must not take the
    // forward-only shortcuts: a double negative is not a mirror, a single one is).
    struct Row {
        const char* Name;
        int Dx, Dy, Dw, Dh, Sx, Sy, Sw, Sh;
    } rows[] = {
        {"overlapping move down-right", 2, 1, 8, 6, 0, 0, 8, 6},
        {"overlapping move up-left", 0, 0, 8, 6, 3, 2, 8, 6},
        {"both heights negative", 1, 7, 9, -6, 0, 6, 9, -6},
        {"source height negative", 1, 1, 9, 6, 0, 6, 9, -6},
        {"both widths negative", 10, 1, -9, 6, 9, 0, -9, 6},
        {"destination width negative", 10, 1, -9, 6, 0, 0, 9, 6},
    };
    const std::vector<TRect> clip{{0, 0, 13, 9}};
    pixel::TConversion conv;
    pixel::TPattern solid = pixel::TPattern::SolidColor(0x00FF00);
    for (const Row& r : rows)
        for (const RopCase& rop : {Rops[0], Rops[3], Rops[5]}) {
            SCOPED_TRACE(::testing::Message() << r.Name << ", " << rop.Name);
            const TSurface before = Noise(13, 9, false, 99);
            TSurface fast = before, slow = before;
            const uint8_t index = pixel::RopIndex(rop.Rop);
            pixel::Blit(fast, clip, r.Dx, r.Dy, r.Dw, r.Dh, &fast, r.Sx, r.Sy, r.Sw, r.Sh, &solid, index, conv);
            pixel::BlitPerPixel(slow, clip, r.Dx, r.Dy, r.Dw, r.Dh, &slow, r.Sx, r.Sy, r.Sw, r.Sh, &solid, index, conv);
            EXPECT_EQ(fast, slow);
            EXPECT_NE(fast, before);
        }
}

TEST(FastPaths, StretchedCopiesMatchThePixelRules) {
    // Plain stretched copies take the row-sampling shortcut when one source pixel is read per
    // destination pixel; shrinking with a combining mode, a source reaching outside its surface,
    // mirrors and other ROPs take the general path. All must agree with the pixel rules.
    struct Row {
        const char* Name;
        int Dx, Dy, Dw, Dh, Sx, Sy, Sw, Sh;
        std::vector<TRect> Clip;
    } rows[] = {
        {"one row repeated down", 1, 0, 11, 9, 0, 3, 11, 1, {{0, 0, 13, 9}}},
        {"one row, clipped in two pieces", 1, 1, 11, 8, 0, 0, 11, 1, {{0, 0, 5, 9}, {6, 2, 13, 5}}},
        {"enlarged both ways", -2, 1, 17, 7, 1, 1, 5, 3, {{0, 0, 13, 9}}},
        {"taller only", 2, 0, 7, 9, 2, 2, 7, 4, {{0, 0, 13, 9}}},
        {"wider, shorter", 0, 2, 13, 3, 0, 0, 6, 5, {{1, 1, 12, 8}}},
        {"shrunk", 0, 0, 5, 3, 0, 0, 11, 7, {{0, 0, 13, 9}}},
        {"source reaching outside", 0, 0, 13, 9, 8, 5, 6, 3, {{0, 0, 13, 9}}},
        {"mirrored rows", 0, 8, 13, -9, 0, 0, 11, 3, {{0, 0, 13, 9}}},
    };
    pixel::TConversion conv;
    conv.SourceBk = 0xC0C0C0;
    pixel::TPattern solid = pixel::TPattern::SolidColor(0x00FF00);
    for (const Row& r : rows)
        for (const RopCase& rop : {Rops[0], Rops[3]})
            for (pixel::TStretchMode mode : {pixel::TStretchMode::BlackOnWhite, pixel::TStretchMode::ColorOnColor})
                for (bool mono : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << r.Name << ", " << rop.Name << ", mode "
                                                      << static_cast<int>(mode) << (mono ? ", monochrome" : ""));
                    const TSurface src = Noise(11, 7, mono, 17);
                    const TSurface before = Noise(13, 9, mono, 18);
                    TSurface fast = before, slow = before;
                    const uint8_t index = pixel::RopIndex(rop.Rop);
                    pixel::Blit(fast, r.Clip, r.Dx, r.Dy, r.Dw, r.Dh, &src, r.Sx, r.Sy, r.Sw, r.Sh, &solid, index,
                                conv, mode);
                    pixel::BlitPerPixel(slow, r.Clip, r.Dx, r.Dy, r.Dw, r.Dh, &src, r.Sx, r.Sy, r.Sw, r.Sh, &solid,
                                        index, conv, mode);
                    EXPECT_EQ(fast, slow);
                    EXPECT_NE(fast, before);
                }
}

TEST(FastPaths, FillsMatchThePixelRules) {
    const TSurface colourTile = Noise(8, 8, false, 3), oddTile = Noise(3, 5, false, 4), monoTile = Noise(5, 3, true, 5);
    struct PatternCase {
        const char* Name;
        pixel::TPattern Pattern;
    } patterns[] = {
        {"solid", pixel::TPattern::SolidColor(0xC0E0F0)},
        {"8 x 8 tile", {&colourTile, 0, 0, 0}},
        {"odd tile, negative origin", {&oddTile, 0, -7, -4}},
        {"monochrome tile", {&monoTile, 0, 2, 1, 0xFF0000, 0x0000FF}},
    };
    struct Area {
        const char* Name;
        TRect R;
        std::vector<TRect> Clip;
    } areas[] = {
        {"whole surface", {0, 0, 13, 9}, {{0, 0, 13, 9}}},
        {"odd width inside", {2, 1, 9, 8}, {{0, 0, 13, 9}}},
        {"off every edge", {-5, -3, 20, 12}, {{0, 0, 13, 9}}},
        {"narrow band", {4, 0, 7, 9}, {{0, 0, 13, 9}}},
        {"two clip pieces", {0, 0, 13, 9}, {{0, 0, 13, 4}, {3, 5, 9, 9}}},
        {"taller than two tiles", {1, 0, 12, 9}, {{-2, -2, 40, 40}}},
    };
    int cases = 0, changed = 0;
    for (bool mono : {false, true})
        for (uint8_t rop : {uint8_t{0xF0}, pixel::RopIndex(PATINVERT), pixel::RopIndex(DSTINVERT), uint8_t{0xA0}})
            for (const PatternCase& p : patterns)
                for (const Area& a : areas) {
                    SCOPED_TRACE(::testing::Message() << (mono ? "monochrome, " : "colour, ") << int(rop) << ", "
                                                      << p.Name << ", " << a.Name);
                    const TSurface before = Noise(13, 9, mono, 11);
                    TSurface fast = before, slow = before;
                    pixel::FillRect(fast, a.Clip, a.R, p.Pattern, rop);
                    pixel::FillRectPerPixel(slow, a.Clip, a.R, p.Pattern, rop);
                    EXPECT_EQ(fast, slow);
                    ++cases;
                    changed += fast != before;
                }
    // An AND with a white pattern on a monochrome surface changes nothing; nearly all others do.
    EXPECT_GT(changed, cases * 9 / 10);

    // Areas beyond the first-level cache take another way of filling.
    for (const std::vector<TRect>& clip : {std::vector<TRect>{{0, 0, 200, 100}}, std::vector<TRect>{{3, 0, 197, 99}}})
        for (const PatternCase& p : patterns) {
            SCOPED_TRACE(::testing::Message() << "200 x 100, " << p.Name);
            const TSurface before = Noise(200, 100, false, 12);
            TSurface fast = before, slow = before;
            pixel::FillRect(fast, clip, {-1, -1, 201, 101}, p.Pattern);
            pixel::FillRectPerPixel(slow, clip, {-1, -1, 201, 101}, p.Pattern);
            EXPECT_EQ(fast, slow);
        }
}

TEST(FastPaths, KeyedCopiesMatchThePixelRules) {
    // A glyph at its own size with its key colour replaced by a solid brush or left out, in each
    // geometry, against the per-pixel rule.
    const uint32_t key = 0xC0C0C0; // a third of the noise pixels
    pixel::TPattern brush = pixel::TPattern::SolidColor(0x00FF00);
    pixel::TConversion conv;
    int cases = 0, changed = 0;
    const pixel::TPattern* const brushes[] = {&brush, nullptr};
    for (const pixel::TPattern* pat : brushes)
        for (const Geometry& g : Geometries) {
            SCOPED_TRACE(::testing::Message() << (pat ? "brush, " : "left out, ") << g.Name);
            const TSurface src = Noise(11, 7, false, 21);
            const TSurface before = Noise(13, 9, false, 22);
            TSurface fast = before, slow = before;
            pixel::KeyedBlit(fast, g.Clip, g.Dx, g.Dy, g.W, g.H, src, g.Sx, g.Sy, g.W, g.H, key, pat, conv);
            pixel::KeyedBlitPerPixel(slow, g.Clip, g.Dx, g.Dy, g.W, g.H, src, g.Sx, g.Sy, g.W, g.H, key, pat, conv);
            EXPECT_EQ(fast, slow);
            ++cases;
            changed += fast != before;
        }
    EXPECT_EQ(changed, cases);
}

TEST(FastPaths, StraightPenLinesMatchPlottedLines) {
    // Horizontal and vertical lines in both directions, through a clip with a hole, against the
    // line rule plotted pixel by pixel; the end point is never drawn.
    struct Row {
        const char* Name;
        TPoint From, To;
    } rows[] = {
        {"rightwards", {-2, 3}, {11, 3}}, {"leftwards", {11, 5}, {1, 5}},   {"downwards", {4, -1}, {4, 8}},
        {"upwards", {9, 8}, {9, 0}},      {"single pixel", {6, 6}, {7, 6}}, {"empty", {3, 3}, {3, 3}},
    };
    TRegion clip(TRect{0, 0, 12, 9});
    clip.Subtract(TRect{5, 2, 7, 7});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        TSurface drawn(12, 9, Sentinel), plotted(12, 9, Sentinel);
        TDeviceContext dc(&drawn, {0, 0}, clip);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
        HGDIOBJ old = SelectObject(&dc, pen);
        MoveToEx(&dc, r.From.X, r.From.Y, nullptr);
        LineTo(&dc, r.To.X, r.To.Y);
        SelectObject(&dc, old);
        DeleteObject(pen);
        pixel::LinePoints(r.From.X, r.From.Y, r.To.X, r.To.Y,
                          [&](int x, int y) { pixel::Plot(plotted, dc.Clip(), x, y, 0x0000FF); });
        EXPECT_EQ(drawn, plotted);
    }
}

TEST(FastPaths, PensAndBrushesChangedBackPaintTheirColoursOfNow) {
    // A pen or brush keeps its last device objects to take them again when it changes back; what
    // it paints must still be what it says now, also after the colour scheme has changed, and
    // nothing may outlive it.
    const int objects = LiveGdiObjectCount();
    {
        TBitmap b(6, 1);
        TCanvas* c = b.Canvas;
        struct Step {
            TBrushStyle Style;
            TColor Color;
        } steps[] = {{bsSolid, clRed}, {bsClear, clRed}, {bsSolid, clBtnFace}, {bsSolid, clRed}, {bsSolid, clBtnFace}};
        for (int i = 0; i < 5; ++i) {
            c->Brush->SetStyle(steps[i].Style);
            c->Brush->SetColor(steps[i].Color);
            if (i == 4) {
                const int index[] = {COLOR_BTNFACE};
                const COLORREF value[] = {RGB(1, 2, 3)};
                SetSysColors(1, index, value);
            }
            c->FillRect(Rect(i, 0, i + 1, 1));
        }
        ResetSysColors();
        // The pen: light, dark, light again along one row.
        c->Pen->SetColor(clBlue);
        c->MoveTo(5, 0);
        c->Pen->SetColor(clLime);
        c->Pen->SetColor(clBlue);
        c->LineTo(6, 0);
        b.Dormant();
        EXPECT_EQ(gfxtest::Picture(b.Image(), {{0xFF0000, 'R'}, {0xFFFFFF, 'w'}, {0xC0C0C0, 'f'}, {0x010203, 'n'},
                                               {0x0000FF, 'B'}}),
                  "RwfRnB\n");
    }
    EXPECT_EQ(LiveGdiObjectCount(), objects);
}

} // namespace
