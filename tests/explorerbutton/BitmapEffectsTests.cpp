/*
 * Checks the explorer button's bitmap helpers by building small bitmaps pixel by pixel, running
 * one routine on them and reading the pixels back: the grey conversion with its three shadings,
 * glyph drawing at the three size presets, the embossed disabled drawing and the 8 x 8 checker
 * pattern. A TDistinctScheme alive in a test makes the system tones come out as the
 * HighlightPixel, ShadowPixel and FacePixel values the expectations use, and the third grey test
 * shows that these tones are looked up when the routine runs. Canvases filled with Sentinel let
 * DrawnArea and Picture tell drawn pixels from untouched ones.
 */
#include <gtest/gtest.h>

#include "Kivexplbtn.h"
#include "Pictures.h"

using namespace vcl;
using namespace kiv;
using namespace explbtntest;

namespace {

// Pixel values in 0xRRGGBB order, the layout that Grey builds and Image().At returns.
constexpr uint32_t Key = 0xFF00FF, Red = 0xFF0000, Blue = 0x0000FF, White = 0xFFFFFF, Black = 0x000000;

// The grey tone a single pixel of the given channel sum gets, through the real routine: a 2 x 1
// glyph whose key pixel (0, 0) is fuchsia.
uint32_t GreyOf(uint32_t pixel, TKIVExplorerButtonShadingType shading) {
    // The 2 x 1 source keeps the key in (0, 0), so the routine has a key to copy, and holds the
    // pixel under test in (1, 0).
    TBitmap source(2, 1), dest;
    source.Image().Set(0, 0, Key);
    source.Image().Set(1, 0, pixel);
    CreateGrayscaleBitmap(&dest, &source, shading);
    // The key pixel must come out unchanged whatever the shading; this is checked on every GreyOf
    // call.
    EXPECT_EQ(dest.Image().At(0, 0), Key);
    return dest.Image().At(1, 0);
}

// Packs the channels as 0xRRGGBB: for example, Grey(255, 80, 0) is 0xFF5000, with a channel sum of
// 335.
uint32_t Grey(int r, int g, int b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }

} // namespace

// The tone depends only on the channel sum, so the rows spread the sum over different channels.
// Each shading has three cut points, and a sum equal to a cut point falls to the darker side.
// Light gives white above 205, highlight above 127 and shadow above 68; medium uses 553, 231 and
// 57; dark uses 335, 274 and 175. Pure red, with sum 255, therefore becomes white, highlight or
// shadow.
TEST(GreyImage, ThresholdsPerShadingIncludingEqualValues) {
    TDistinctScheme scheme;
    struct Row {
        const char* name;
        TKIVExplorerButtonShadingType shading;
        uint32_t pixel;
        uint32_t expected;
    } rows[] = {
        {"light 206 white", stLight, Grey(206, 0, 0), White},
        {"light 205 equal -> highlight", stLight, Grey(205, 0, 0), HighlightPixel},
        {"light 128 highlight", stLight, Grey(128, 0, 0), HighlightPixel},
        {"light 127 equal -> shadow", stLight, Grey(0, 127, 0), ShadowPixel},
        {"light 69 shadow", stLight, Grey(0, 0, 69), ShadowPixel},
        {"light 68 equal -> black", stLight, Grey(68, 0, 0), Black},
        {"light pure red", stLight, Red, White},
        {"medium 554 white", stMedium, Grey(255, 255, 44), White},
        {"medium 553 equal -> highlight", stMedium, Grey(255, 255, 43), HighlightPixel},
        {"medium 232 highlight", stMedium, Grey(232, 0, 0), HighlightPixel},
        {"medium 231 equal -> shadow", stMedium, Grey(77, 77, 77), ShadowPixel},
        {"medium 58 shadow", stMedium, Grey(58, 0, 0), ShadowPixel},
        {"medium 57 equal -> black", stMedium, Grey(19, 19, 19), Black},
        {"medium pure red", stMedium, Red, HighlightPixel},
        {"dark 336 white", stDark, Grey(112, 112, 112), White},
        {"dark 335 equal -> highlight", stDark, Grey(255, 80, 0), HighlightPixel},
        {"dark 275 highlight", stDark, Grey(275 - 255, 255, 0), HighlightPixel},
        {"dark 274 equal -> shadow", stDark, Grey(255, 19, 0), ShadowPixel},
        {"dark 176 shadow", stDark, Grey(176, 0, 0), ShadowPixel},
        {"dark 175 equal -> black", stDark, Grey(175, 0, 0), Black},
        {"dark pure red", stDark, Red, ShadowPixel},
    };
    for (const Row& r : rows) EXPECT_EQ(GreyOf(r.pixel, r.shading), r.expected) << r.name;
    // Sums of 0 and 765 lie beyond every cut point, so black and white keep their values in all
    // three shadings.
    for (auto shading : {stLight, stMedium, stDark}) {
        EXPECT_EQ(GreyOf(Black, shading), Black) << "black stays black, shading " << shading;
        EXPECT_EQ(GreyOf(White, shading), White) << "white stays white, shading " << shading;
    }
}

TEST(GreyImage, KeepsKeyPixelsAndSizeAndLeavesSourceDormant) {
    TDistinctScheme scheme;
    TBitmap source, dest;
    // White is the key: white pixels are kept as copied; the near-white pixel n is not the key
    // and gets the white tone.
    Paint(source,
          Lines("WWWR",
                "WKnW",
                "gWWW"),
          {{'W', White}, {'R', Red}, {'K', Black}, {'n', Grey(250, 250, 250)}, {'g', Grey(50, 50, 50)}});
    source.Canvas->Handle(); // give the source a device handle
    ASSERT_TRUE(source.HandleAllocated());
    CreateGrayscaleBitmap(&dest, &source, stMedium);
    // The conversion leaves the source without a device handle, although it had one before the
    // call.
    EXPECT_FALSE(source.HandleAllocated());
    // Under medium shading, R (sum 255) becomes highlight, n (sum 750) becomes white and g (sum
    // 150) becomes shadow. The key colour is white, sitting in (0, 0) as in GreyOf, so the W
    // pixels stay.
    EXPECT_EQ(Picture(dest, {{White, 'W'}, {HighlightPixel, 'h'}, {ShadowPixel, 's'}, {Black, 'K'}}),
              Lines("WWWh",
                    "WKWW",
                    "sWWW"));
    // A second image into the same destination replaces the first one whole.
    TBitmap small(1, 1);
    // The 1 x 1 source replaces the 4 x 3 result entirely, and an empty source then leaves an
    // empty destination.
    CreateGrayscaleBitmap(&dest, &small, stDark);
    EXPECT_EQ(dest.Width(), 1);
    EXPECT_EQ(dest.Height(), 1);
    TBitmap empty;
    CreateGrayscaleBitmap(&dest, &empty, stLight);
    EXPECT_TRUE(dest.Empty());
}

TEST(GreyImage, ResolvesSystemTonesOfTheSchemeCurrentWhenItRuns) {
    TBitmap source(2, 1), dest;
    source.Image().Set(0, 0, Key);
    source.Image().Set(1, 0, Red);
    {
        TDistinctScheme scheme;
        // The conversion runs while the scheme is alive. Red under medium shading gives the
        // highlight tone, since 255 is above 231.
        CreateGrayscaleBitmap(&dest, &source, stMedium);
    }
    EXPECT_EQ(dest.Image().At(1, 0), HighlightPixel) << "the pixel keeps the tone it was written with";
    // Run again after the scheme has gone, the same pixel takes the highlight colour that is
    // current now.
    CreateGrayscaleBitmap(&dest, &source, stMedium);
    EXPECT_EQ(dest.Image().At(1, 0), Px(clBtnHighlight));
}

namespace {

// A 20 x 20 glyph: key at (0, 0), red elsewhere, blue at (15, 15) and at (19, 19).
void MakeGlyph20(TBitmap& glyph) {
    // The blue at (19, 19) lies outside the top-left 16 x 16 area and the blue at (15, 15) inside
    // it, so the draws show which part of the glyph each preset uses.
    glyph.SetSize(20, 20);
    glyph.Image().Fill(Red);
    glyph.Image().Set(0, 0, Key);
    glyph.Image().Set(15, 15, Blue);
    glyph.Image().Set(19, 19, Blue);
    glyph.Modified();
}

// The smallest rectangle around the pixels that are not the sentinel.
TRect DrawnArea(const TBitmap& b) {
    // Starts inverted, with Left and Top at the far edges and Right and Bottom at 0, so the first
    // non-sentinel pixel sets all four. An all-sentinel bitmap returns this inverted rectangle.
    TRect r{b.Width(), b.Height(), 0, 0};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Image().At(x, y) != Sentinel) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                // Right and Bottom are exclusive: one past the last drawn pixel.
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r;
}

} // namespace

// Custom draws the whole 20 x 20 glyph at (3, 4), ending at (23, 24). Small draws its top-left 16
// x 16, ending at (19, 20). Large doubles that 16 x 16 to 32 x 32, ending at (35, 36), so glyph
// pixel (15, 15) ends at (34, 35). Transparent draws ignore the preset and leave the canvas
// untouched at the key pixel; opaque draws paint it in the parent colour.
TEST(GlyphDrawing, SizeTableForA20By20Glyph) {
    constexpr uint32_t Parent = 0x336699;
    struct Row {
        const char* name;
        TKIVExplorerButtonButtonSize size;
        bool transparent;
        TRect area;          // drawn at (3, 4) on a 40 x 40 sentinel canvas
        uint32_t keyShows;   // what the canvas shows at the key pixel's place
        TPoint blue;         // where glyph pixel (15, 15) lands (bottom-right pixel of its copy)
    } rows[] = {
        {"custom: whole glyph", bsCustom, false, {3, 4, 23, 24}, Parent, {18, 19}},
        {"small: top-left 16 x 16", bsSmall, false, {3, 4, 19, 20}, Parent, {18, 19}},
        {"large: 16 x 16 doubled", bsLarge, false, {3, 4, 35, 36}, Parent, {34, 35}},
        {"transparent custom", bsCustom, true, {3, 4, 23, 24}, Sentinel, {18, 19}},
        {"transparent small: whole glyph", bsSmall, true, {3, 4, 23, 24}, Sentinel, {18, 19}},
        {"transparent large: whole glyph, own size", bsLarge, true, {3, 4, 23, 24}, Sentinel, {18, 19}},
    };
    TBitmap glyph;
    MakeGlyph20(glyph);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TBitmap canvas(40, 40);
        canvas.Image().Fill(Sentinel);
        DrawTransparentBitmap(canvas.Canvas, &glyph, 3, 4, r.transparent, r.size,
                              static_cast<TColor>(PixelToColorRef(Parent)));
        EXPECT_EQ(DrawnArea(canvas), r.area);
        EXPECT_EQ(canvas.Image().At(3, 4), r.keyShows);
        EXPECT_EQ(canvas.Image().At(r.blue.X, r.blue.Y), Blue);
        // Canvas (4, 5) is glyph pixel (1, 1), which is red, except in the opaque large draw,
        // where it is the second copy of the doubled key pixel (0, 0).
        EXPECT_EQ(canvas.Image().At(4, 5), r.size == bsLarge && !r.transparent ? Parent : Red)
            << "the key pixel is doubled only by the large preset";
    }
}

TEST(GlyphDrawing, EmbossDrawsBlackPixelsAsShadowOverAHighlightCopy) {
    TDistinctScheme scheme;
    TBitmap glyph;
    Paint(glyph,
          Lines("WKWW",
                "KKRW",
                "WWKW"),
          {{'W', White}, {'K', Black}, {'R', Red}});
    TBitmap canvas(6, 6);
    canvas.Image().Fill(Sentinel);
    canvas.Canvas->Brush->SetStyle(bsClear); // as a caller that drew text leaves it
    DrawDisabledBitmap(canvas.Canvas, 1, 1, &glyph, bsCustom);
    // The black glyph pixels (1,0), (0,1), (1,1) and (2,2), drawn at (1, 1), give shadows at
    // (2,1), (1,2), (2,2) and (3,3). The highlight copy, one pixel lower and to the right, shows
    // only where no shadow covers it: (3,2), (2,3) and (4,4). White and red draw nothing.
    EXPECT_EQ(Picture(canvas, {{HighlightPixel, 'h'}, {ShadowPixel, 's'}}),
              Lines("......",
                    "..s...",
                    ".ssh..",
                    "..hs..",
                    "....h.",
                    "......"));
}

TEST(GlyphDrawing, EmbossOfAGlyphWithoutPureBlackDrawsNothing) {
    TDistinctScheme scheme;
    TBitmap glyph;
    Paint(glyph, Lines("WRW", "nBn"), {{'W', White}, {'R', Red}, {'B', Blue}, {'n', 0x010101}});
    TBitmap canvas(5, 4), empty;
    canvas.Image().Fill(Sentinel);
    // Only exact black is embossed, so the n pixels draw nothing, and an empty glyph draws nothing
    // at any size.
    DrawDisabledBitmap(canvas.Canvas, 1, 1, &glyph, bsCustom);
    DrawDisabledBitmap(canvas.Canvas, 0, 0, &empty, bsLarge);
    EXPECT_EQ(Picture(canvas, {}), Lines(".....", ".....", ".....", "....."));
}

TEST(GlyphDrawing, EmbossSizesSmallClipsAndLargeDoubles) {
    TDistinctScheme scheme;
    // 18 x 18 glyph, white, with black at (0, 0) and at (17, 17) (outside the 16 x 16 area).
    TBitmap glyph(18, 18);
    glyph.Image().Fill(White);
    glyph.Image().Set(0, 0, Black);
    glyph.Image().Set(17, 17, Black);
    glyph.Modified();
    struct Row {
        const char* name;
        TKIVExplorerButtonButtonSize size;
        std::string topLeft; // the canvas's 4 x 4 top-left corner
        bool farCorner;      // whether glyph pixel (17, 17) is drawn
    } rows[] = {
        {"custom", bsCustom, Lines("s...", ".h..", "....", "...."), true},
        {"small", bsSmall, Lines("s...", ".h..", "....", "...."), false},
        {"large", bsLarge, Lines("ss..", "ssh.", ".hh.", "...."), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TBitmap canvas(40, 40);
        canvas.Image().Fill(Sentinel);
        DrawDisabledBitmap(canvas.Canvas, 0, 0, &glyph, r.size);
        TBitmap corner(4, 4);
        // Copying the 4 x 4 corner into its own bitmap lets Picture compare just that corner.
        corner.Canvas->CopyRect({0, 0, 4, 4}, canvas.Canvas, {0, 0, 4, 4});
        // Custom draws (0,0) as a shadow with a highlight at (1,1), and does the same for (17,17):
        // 4 pixels. Small clips to 16 x 16 and keeps 2. Large doubles (0,0) into a 2 x 2 shadow,
        // and its highlight copy, still one pixel lower right, shows at 3 pixels: 7 in all.
        EXPECT_EQ(Picture(corner, {{HighlightPixel, 'h'}, {ShadowPixel, 's'}}), r.topLeft);
        EXPECT_EQ(canvas.Image().At(17, 17) == ShadowPixel, r.farCorner);
        int drawn = 0;
        for (uint32_t p : canvas.Image().Pixels()) drawn += p != Sentinel;
        EXPECT_EQ(drawn, r.size == bsLarge ? 7 : r.farCorner ? 4 : 2);
    }
}

TEST(Pattern, CheckerOfFaceAndHighlightStartingWithHighlight) {
    TDistinctScheme scheme;
    std::unique_ptr<TBitmap> p(MakeCheckerPattern());
    EXPECT_FALSE(p->HandleAllocated());
    // Face and highlight alternate, with highlight at (0, 0), and the pattern is built without
    // allocating a device handle.
    EXPECT_EQ(Picture(*p, {{FacePixel, 'f'}, {HighlightPixel, 'h'}}),
              Lines("hfhfhfhf", "fhfhfhfh", "hfhfhfhf", "fhfhfhfh", "hfhfhfhf", "fhfhfhfh", "hfhfhfhf",
                    "fhfhfhfh"));
}

TEST(Pattern, CreatePatternReplacesTheSharedBitmap) {
    CreatePattern();
    // CreatePattern sets the shared pattern to an 8 x 8 bitmap.
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->Width(), 8);
    EXPECT_EQ(pattern->Height(), 8);
    CreatePattern(); // the previous one is freed, not leaked (checked by the sanitizer build)
    ASSERT_NE(pattern, nullptr);
    // The test frees the shared bitmap and nulls it, so the next test starts with none.
    delete pattern;
    pattern = nullptr;
}
