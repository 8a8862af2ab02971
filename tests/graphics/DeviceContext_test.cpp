/*
 * Checks device-context drawing pixel by pixel on small surfaces prefilled with the sentinel. Each
 * test draws through a TDeviceContext and renders the surface with Picture, using Legend's
 * letters, where '.' marks untouched pixels. It covers which edge pixels fills, frames, rectangles
 * and lines include. It also covers pattern, monochrome and hatch brushes against the context and
 * brush origins, clipping with saved states, viewport and window origins, handle bookkeeping and
 * dotted pens.
 */
#include <gtest/gtest.h>

#include "Picture.h"
#include "graphics/DeviceContext.h"

using namespace vcl;
using gfxtest::Lines;
using gfxtest::Picture;
using gfxtest::Sentinel;

namespace {

// Surface pixels are 0xRRGGBB, so RGB(255, 0, 0) drawn through the context reads back as Red.
constexpr uint32_t Red = 0xFF0000, Blue = 0x0000FF, Green = 0x00FF00;
const std::map<uint32_t, char> Legend = {{Red, 'R'}, {Blue, 'B'}, {Green, 'G'}, {0x000000, 'k'}, {0xFFFFFF, 'w'}};

// A surface filled with the sentinel and a context over all of it.
struct Canvas {
    TSurface Surface;
    TDeviceContext Dc;
    // The clip region is in surface coordinates, while origin places logical (0,0) on the surface.
    Canvas(int w, int h, TPoint origin = {0, 0})
        : Surface(w, h, Sentinel), Dc(&Surface, origin, TRegion(Rect(0, 0, w, h))) {}
    std::string Pic() const { return Picture(Surface, Legend); }
};

// Owns a brush handle and deletes it at scope end, after drawing has finished with it.
struct Brush {
    HBRUSH H;
    explicit Brush(COLORREF c) : H(CreateSolidBrush(c)) {}
    explicit Brush(HBRUSH h) : H(h) {}
    ~Brush() { DeleteObject(H); }
};

// Fill (1,1,4,3) covers columns 1–3 of rows 1–2. The frame (2,2,6,6) is a one-pixel ring over
// columns 2–5 and rows 2–5, painted over the red at row 2.
TEST(PixelRules, FillAndFrameExcludeRightAndBottom) {
    Canvas c(7, 6);
    Brush red(RGB(255, 0, 0)), blue(RGB(0, 0, 255));
    FillRect(&c.Dc, Rect(1, 1, 4, 3), red.H);
    FrameRect(&c.Dc, Rect(2, 2, 6, 6), blue.H);
    FillRect(&c.Dc, Rect(5, 0, 5, 3), red.H); // empty: nothing
    EXPECT_EQ(c.Pic(), Lines(".......",
                             ".RRR...",
                             ".RBBBB.",
                             "..B..B.",
                             "..B..B.",
                             "..BBBB."));
}

TEST(PixelRules, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    Canvas c(7, 6);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    Brush blue(RGB(0, 0, 255));
    // The returned handles are kept so the originals can be selected back before anything is
    // deleted.
    HGDIOBJ oldPen = SelectObject(&c.Dc, pen);
    HGDIOBJ oldBrush = SelectObject(&c.Dc, blue.H);
    Rectangle(&c.Dc, 1, 1, 6, 5);
    SelectObject(&c.Dc, GetStockObject(NULL_PEN));
    SelectObject(&c.Dc, GetStockObject(WHITE_BRUSH));
    // The context started with a stock brush, which DeleteObject refuses.
    EXPECT_FALSE(DeleteObject(oldBrush)); // a stock object
    // The pen outlines columns 1–5 and rows 1–4, and the brush fills the inside 3 x 2.
    EXPECT_EQ(c.Pic(), Lines(".......",
                             ".RRRRR.",
                             ".RBBBR.",
                             ".RBBBR.",
                             ".RRRRR.",
                             "......."));
    // Without a pen the brush covers [l, r-1) x [t, b-1).
    Rectangle(&c.Dc, 0, 0, 3, 3);
    // The white brush covers only columns 0–1 of rows 0–1; the rest is the earlier picture.
    EXPECT_EQ(Picture(c.Surface, Legend, Rect(0, 0, 4, 4)), Lines("ww..", "wwRR", ".RBB", ".RBB"));
    // Deleting succeeds only after the pen is no longer selected.
    SelectObject(&c.Dc, oldPen);
    EXPECT_TRUE(DeleteObject(pen));
}

// From (4,4), three steps in each direction paint k = 0, 1, 2, never the end point. The current
// position still moves to that end point.
TEST(PixelRules, LineToLeavesOutItsEndPointInAllDirections) {
    struct Row {
        const char* Name;
        int Dx, Dy;
    } rows[] = {{"east", 1, 0},  {"south-east", 1, 1}, {"south", 0, 1}, {"south-west", -1, 1},
                {"west", -1, 0}, {"north-west", -1, -1}, {"north", 0, -1}, {"north-east", 1, -1}};
    for (const Row& r : rows) {
        Canvas c(9, 9);
        SelectObject(&c.Dc, GetStockObject(WHITE_PEN));
        MoveToEx(&c.Dc, 4, 4, nullptr);
        LineTo(&c.Dc, 4 + 3 * r.Dx, 4 + 3 * r.Dy);
        TSurface expected(9, 9, Sentinel);
        for (int k = 0; k < 3; ++k) expected.Set(4 + k * r.Dx, 4 + k * r.Dy, 0xFFFFFF);
        EXPECT_EQ(c.Pic(), Picture(expected, Legend)) << r.Name;
        TPoint pos;
        GetCurrentPositionEx(&c.Dc, &pos);
        EXPECT_EQ(pos, Point(4 + 3 * r.Dx, 4 + 3 * r.Dy)) << r.Name;
    }
}

TEST(PixelRules, LineToStepsAlongTheMajorAxis) {
    Canvas c(7, 5);
    SelectObject(&c.Dc, GetStockObject(WHITE_PEN));
    MoveToEx(&c.Dc, 0, 0, nullptr);
    // Along x, five pixels are plotted with y rising every second column: (0,0) (1,0) (2,1) (3,1)
    // (4,2).
    LineTo(&c.Dc, 5, 2);
    MoveToEx(&c.Dc, 6, 0, nullptr);
    // Along y, the line covers (6,0) (6,1) (6,2) (5,3), and (5,4) is left out.
    LineTo(&c.Dc, 5, 4);
    EXPECT_EQ(c.Pic(), Lines("ww....w",
                             "..ww..w",
                             "....w.w",
                             ".....w.",
                             "......."));
}

// The 3 x 2 pattern is anchored at logical (0,0). At each context origin the same five columns
// therefore start with red, and the row below the fill stays untouched.
TEST(PixelRules, PatternBrushTilesFromTheContextOrigin) {
    TSurface pattern(3, 2);
    pattern.Set(0, 0, Red);
    pattern.Set(1, 0, Green);
    pattern.Set(2, 0, Blue);
    pattern.Set(0, 1, 0xFFFFFF);
    pattern.Set(1, 1, 0xFFFFFF);
    pattern.Set(2, 1, 0xFFFFFF);
    // The brush is made directly and released with DeleteObject at the end.
    HBRUSH brush = new TGdiBrush(pattern);
    const std::string expected = Lines("RGBRG", "wwwww", "RGBRG");
    for (TPoint origin : {Point(0, 0), Point(2, 1), Point(4, 3)}) {
        Canvas c(10, 8, origin);
        FillRect(&c.Dc, Rect(0, 0, 5, 3), brush);
        EXPECT_EQ(Picture(c.Surface, Legend, Bounds(origin.X, origin.Y, 5, 3)), expected) << origin.X;
        EXPECT_EQ(Picture(c.Surface, Legend, Bounds(origin.X, origin.Y + 3, 5, 1)), ".....\n");
    }
    // The brush origin shifts the tiling (device units, modulo the pattern size).
    Canvas c(5, 1, Point(0, 0));
    // With the brush origin at 4, column x reads pattern column (x - 4) mod 3. So x = 0 takes
    // column 2 (blue), giving BRGBR.
    SetBrushOrgEx(&c.Dc, 4, 0, nullptr);
    FillRect(&c.Dc, Rect(0, 0, 5, 1), brush);
    EXPECT_EQ(c.Pic(), "BRGBR\n");
    // A monochrome pattern paints 0 bits in the text colour and 1 bits in the background colour.
    TSurface mono(2, 1);
    mono.SetMonochrome(true);
    mono.Set(1, 0, 0xFFFFFF);
    HBRUSH monoBrush = new TGdiBrush(mono);
    SetTextColor(&c.Dc, RGB(255, 0, 0));
    SetBkColor(&c.Dc, RGB(0, 0, 255));
    SetBrushOrgEx(&c.Dc, 0, 0, nullptr);
    FillRect(&c.Dc, Rect(0, 0, 5, 1), monoBrush);
    EXPECT_EQ(c.Pic(), "RBRBR\n");
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(monoBrush));
}

TEST(PixelRules, ClippingByRegionRectanglesAndSavedStates) {
    TSurface s(8, 4, Sentinel);
    TRegion clip(Rect(0, 0, 3, 4));
    clip.Union(Rect(5, 1, 8, 3));
    TDeviceContext dc(&s, {1, 0}, clip); // logical (0,0) is surface (1,0)
    Brush red(RGB(255, 0, 0)), blue(RGB(0, 0, 255));
    // Logical -1..7 maps to surface 0..8, so only the clip's pieces turn red.
    FillRect(&dc, Rect(-1, 0, 7, 4), red.H);
    EXPECT_EQ(Picture(s, Legend), Lines("RRR.....",
                                        "RRR..RRR",
                                        "RRR..RRR",
                                        "RRR....."));
    const int level = SaveDC(&dc);
    // Excluding logical column 0 (surface column 1) splits the clip into several rectangles.
    EXPECT_EQ(ExcludeClipRect(&dc, 0, 0, 1, 4), COMPLEXREGION);
    // Only logical row 1 remains, so blue lands at surface columns 0, 2 and 5–7 of row 1.
    IntersectClipRect(&dc, -1, 1, 7, 2);
    FillRect(&dc, Rect(-1, 0, 7, 4), blue.H);
    EXPECT_EQ(Picture(s, Legend), Lines("RRR.....",
                                        "BRB..BBB",
                                        "RRR..RRR",
                                        "RRR....."));
    TRect box;
    GetClipBox(&dc, &box);
    // The box is reported in logical coordinates: surface columns 0..8 become -1..7.
    EXPECT_EQ(box, Rect(-1, 1, 7, 2));
    // The clip saved before the exclusion comes back, so row 3 is blue again at surface column 1.
    ASSERT_TRUE(RestoreDC(&dc, level));
    FillRect(&dc, Rect(-1, 3, 7, 4), blue.H);
    EXPECT_EQ(Picture(s, Legend, Rect(0, 3, 8, 4)), "BBB.....\n");
    // Logical (3,0) is surface (4,0), which is outside the clip.
    EXPECT_EQ(GetPixel(&dc, 3, 0), CLR_INVALID); // outside the clip
    EXPECT_EQ(GetPixel(&dc, 0, 0), RGB(255, 0, 0));
}

TEST(PixelRules, ViewportOriginMovesLogicalCoordinates) {
    Canvas c(4, 3);
    SetViewportOrgEx(&c.Dc, 1, 1, nullptr);
    // The viewport origin (1,1) puts logical (0,0) at surface (1,1).
    SetPixel(&c.Dc, 0, 0, RGB(255, 0, 0));
    SetWindowOrgEx(&c.Dc, 1, 0, nullptr);
    // With window origin (1,0), logical (3,1) maps to (3 - 1 + 1, 1 - 0 + 1) = (3,2).
    SetPixel(&c.Dc, 3, 1, RGB(0, 255, 0));
    EXPECT_EQ(c.Pic(), Lines("....", ".R..", "...G"));
}

// The live counters must return to their starting values once every handle created here is
// released.
TEST(DeviceContexts, ObjectsAndContextsAreCounted) {
    const int dcs = LiveDeviceContextCount(), objects = LiveGdiObjectCount(), bitmaps = LiveBitmapHandleCount();
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(mem, 4, 4);
    EXPECT_TRUE(bmp->Surface().Monochrome()); // a fresh memory context holds a monochrome bitmap
    HBITMAP colour = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(mem, colour);
    EXPECT_EQ(LiveDeviceContextCount(), dcs + 1);
    EXPECT_EQ(LiveBitmapHandleCount(), bitmaps + 2);
    HDC other = CreateCompatibleDC(nullptr);
    // A bitmap can be selected into one context at a time, and deleting it fails while it stays
    // selected.
    EXPECT_EQ(SelectObject(other, colour), nullptr); // already selected elsewhere
    EXPECT_FALSE(DeleteObject(colour));              // still selected
    SelectObject(mem, old);
    EXPECT_TRUE(DeleteObject(colour));
    EXPECT_TRUE(DeleteObject(bmp));
    DeleteDC(other);
    DeleteDC(mem);
    EXPECT_EQ(LiveDeviceContextCount(), dcs);
    EXPECT_EQ(LiveGdiObjectCount(), objects);
    EXPECT_EQ(LiveBitmapHandleCount(), bitmaps);
}

TEST(DeviceContexts, FillRectTakesSystemColourIndexPlusOne) {
    Canvas c(2, 1);
    // A brush value of a system colour index plus one paints that scheme colour.
    FillRect(&c.Dc, Rect(0, 0, 1, 1), reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1)));
    FillRect(&c.Dc, Rect(1, 0, 2, 1), GetSysColorBrush(COLOR_3DDKSHADOW));
    EXPECT_EQ(c.Pic(), "wk\n");
}

TEST(DeviceContexts, DottedPenAndFocusRectangle) {
    Canvas c(8, 3);
    HPEN dot = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
    SelectObject(&c.Dc, dot);
    SetBkMode(&c.Dc, TRANSPARENT);
    MoveToEx(&c.Dc, 0, 0, nullptr);
    LineTo(&c.Dc, 8, 0);
    SetBkMode(&c.Dc, OPAQUE);
    SetBkColor(&c.Dc, RGB(0, 0, 255));
    MoveToEx(&c.Dc, 0, 1, nullptr);
    LineTo(&c.Dc, 8, 1);
    SelectObject(&c.Dc, GetStockObject(BLACK_PEN));
    DeleteObject(dot);
    // The dot pattern paints three pixels and skips three. Transparent mode leaves the gaps
    // untouched, while opaque mode fills them with the background colour.
    EXPECT_EQ(c.Pic(), Lines("RRR...RR", "RRRBBBRR", "........"));

    TSurface s(5, 4, 0x000000);
    TDeviceContext dc(&s, {0, 0}, TRegion(s.BoundsRect()));
    TRect r = Rect(0, 0, 5, 4);
    DrawFocusRect(&dc, &r);
    // On the black surface, frame pixels with x + y even are inverted to white.
    EXPECT_EQ(Picture(s, Legend), Lines("wkwkw", "kkkkk", "wkkkw", "kwkwk"));
    DrawFocusRect(&dc, &r); // drawing it again removes it
    EXPECT_EQ(Picture(s, Legend), Lines("kkkkk", "kkkkk", "kkkkk", "kkkkk"));
}

// The red cross hatch paints its lines in both modes. Only opaque mode fills the gaps, in blue.
// With brush origin (3,1), the lines move to column 3 and row 1.
TEST(DeviceContexts, HatchBrushPaintsGapsOnlyWhenOpaque) {
    Canvas c(4, 3);
    HBRUSH cross = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
    SetBkColor(&c.Dc, RGB(0, 0, 255));
    SetBkMode(&c.Dc, TRANSPARENT);
    FillRect(&c.Dc, Rect(0, 0, 2, 3), cross);
    SetBkMode(&c.Dc, OPAQUE);
    SetBrushOrgEx(&c.Dc, 3, 1, nullptr);
    FillRect(&c.Dc, Rect(2, 0, 4, 3), cross);
    EXPECT_EQ(c.Pic(), Lines("RRBR", "R.RR", "R.BR"));
    EXPECT_TRUE(DeleteObject(cross));
}

} // namespace
