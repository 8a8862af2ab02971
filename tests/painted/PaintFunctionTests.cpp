// The painting functions the gradient panel and the shadowed label hand their state to: the band
// fill against a literal one-rectangle-per-band fill, and the two DrawText passes with a block
// font whose pixels are exact.
#include "GradientBands.h"
#include "LabelText.h"
#include "ProgressGeometry.h"
#include "PaintedTestKit.h"

namespace kiv {
namespace {

using namespace paintedtest;

// The gradient as the plain algorithm states it: one FillRect per band over the full height.
std::unique_ptr<TBitmap> LiteralBands(const TGradientColors& colors, int width, int height) {
    // Band i runs from GradientBandEdge(i) to GradientBandEdge(i + 1), so neighbouring bands share
    // an edge and the whole height is filled. When two edges coincide, as happens whenever the
    // width is smaller than the band count, FillRect gets an empty rectangle and paints nothing
    // for that band.
    auto image = std::make_unique<TBitmap>(width, height);
    for (int i = 0; i < GradientColorCount; ++i) {
        image->Canvas->Brush->SetColor(static_cast<TColor>(colors[i]));
        image->Canvas->FillRect(Rect(GradientBandEdge(i, width), 0, GradientBandEdge(i + 1, width), height));
    }
    return image;
}

// The whole bitmap is filled with Sentinel first, so any pixel the band fill leaves alone can be
// told apart. The viewport origin moves the gradient's (0, 0) to (margin, margin), which lets
// PaintGradientBands draw in its own coordinates.
std::unique_ptr<TBitmap> PaintedBands(const TGradientColors& colors, int width, int height, int margin = 0) {
    auto image = std::make_unique<TBitmap>(width + 2 * margin, height + 2 * margin);
    image->Canvas->Brush->SetColor(Sentinel);
    image->Canvas->FillRect(Rect(0, 0, image->Width(), image->Height()));
    HDC dc = image->Canvas->Handle();
    SetViewportOrgEx(dc, margin, margin, nullptr);
    PaintGradientBands(image->Canvas, colors, width, height);
    // The origin is reset so later drawing on this canvas, such as the caption test's TextOut,
    // uses bitmap coordinates again.
    SetViewportOrgEx(dc, 0, 0, nullptr);
    return image;
}

TEST_F(PaintedTest, GradientBandsMatchOneFillPerBand) {
    const TGradientColors colors = GradientColorTable(RGB(0, 0, 0), RGB(255, 255, 255));
    // The widths sit around one, two and three times the column count of the 255-wide row below
    // (254, 255, 256, 510), plus odd widths, so each band-to-column ratio is covered. Heights 1
    // and 3 test the thinnest panels.
    for (int width : {1, 37, 100, 254, 255, 256, 377, 510, 777}) {
        for (int height : {1, 3, 121}) {
            auto expected = LiteralBands(colors, width, height);
            auto actual = PaintedBands(colors, width, height);
            // ASSERT stops at the first mismatching size, so the report names the smallest width
            // that failed.
            ASSERT_TRUE(expected->Image() == actual->Image()) << width << " x " << height;
        }
    }
}

TEST_F(PaintedTest, GradientColumnsAndSentinelFrame) {
    const TGradientColors colors = GradientColorTable(RGB(0, 0, 0), RGB(255, 255, 255));
    struct Row {
        int width, column, band;
    };
    // Worked columns: at width 255, column c lies in band c. At width 510 two columns share a
    // band, so column 300 gives band 150 and column 509 gives band 254. At width 100, column 50
    // lands in band 128.
    const Row rows[] = {{100, 0, 1}, {100, 50, 128}, {100, 99, 253}, {255, 0, 0},   {255, 200, 200},
                        {255, 254, 254}, {510, 0, 0}, {510, 1, 0},    {510, 509, 254}, {510, 300, 150}};
    for (const Row& r : rows) {
        // A margin of 1 and a height of 4 put the gradient on bitmap rows 1 to 4 and columns 1 to
        // width. This is why the column checks add 1 and the frame checks look at column 0, column
        // width + 1, row 0 and row 5.
        auto image = PaintedBands(colors, r.width, 4, 1);
        for (int y = 1; y <= 4; ++y)
            EXPECT_EQ(PixelAt(*image, r.column + 1, y), colors[r.band]) << r.width << " column " << r.column;
        // nothing outside the gradient's rectangle
        EXPECT_EQ(PixelAt(*image, 0, 2), ColorToRGB(Sentinel)) << r.width;
        // The column just right of the last gradient column must still be sentinel, so the last
        // band must not spill past the width.
        EXPECT_EQ(PixelAt(*image, r.width + 1, 2), ColorToRGB(Sentinel)) << r.width;
        EXPECT_EQ(PixelAt(*image, r.column + 1, 0), ColorToRGB(Sentinel)) << r.width;
        EXPECT_EQ(PixelAt(*image, r.column + 1, 5), ColorToRGB(Sentinel)) << r.width;
    }
}

// The tall font's "A" sits on cell rows 7 to 9. The test shows that a 10-pixel panel puts the
// caption wholly outside the bitmap, while a 13-pixel panel puts the glyph inside it.
TEST_F(PaintedTest, CaptionOfAPanelLowerThanItsTextIsNotDrawn) {
    ASSERT_TRUE(InstallBlockFont());
    const TGradientColors colors = GradientColorTable(RGB(0, 0, 0), RGB(255, 255, 255));
    for (int height : {10, 13}) {
        auto image = PaintedBands(colors, 40, height);
        // The bands are saved before any text is drawn, so the height-10 check can prove that
        // TextOut changed no pixel.
        const TSurface bands = image->Image();
        UseTallBlockFont(image->Canvas->Font);
        image->Canvas->Font->SetColor(clRed);
        const int th = image->Canvas->TextHeight("W");
        // A text height of 13 confirms that the tall family was actually matched rather than some
        // fallback font, which would make the pixel check meaningless.
        ASSERT_EQ(th, 13);
        // A clear brush keeps TextOut from filling the text cell's background over the bands.
        image->Canvas->Brush->SetStyle(bsClear);
        image->Canvas->TextOut(GradientCaptionX, GradientCaptionY(height, th), "AAAA");
        if (height == 10) EXPECT_TRUE(image->Image() == bands) << "the caption lies far below the panel";
        else EXPECT_EQ(PixelAt(*image, 4, 7), ColorToRGB(clRed)) << "a 13-pixel panel shows it from y 0";
    }
}

// The bar as the plain algorithm states it on a canvas: Frame3D, background fill, one FillRect
// per filled box.
std::unique_ptr<TBitmap> LiteralBar(int w, int h, TBevelStyle bevel, int boxWidth, int filled) {
    auto image = std::make_unique<TBitmap>(w, h);
    TCanvas* c = image->Canvas;
    TRect r = Rect(0, 0, w, h);
    // Lowered puts the shadow on the top and left and the highlight on the bottom and right;
    // raised swaps the two. FillRect and the boxes then use r as it stands after Frame3D, which
    // the geometry test gives as (1, 1, 242, 23) for a 243 x 24 bar.
    if (bevel == bsLowered) Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
    if (bevel == bsRaised) Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
    c->Brush->SetColor(clYellow);
    c->FillRect(r);
    c->Brush->SetColor(clNavy);
    // Boxes past the bar's width are still requested; only the bitmap's edge clips them, which the
    // 100-wide row with 20 boxes checks.
    for (int i = 0; i < filled; ++i) c->FillRect(ProgressBoxRect(r, boxWidth, h, bevel, i));
    return image;
}

TEST_F(PaintedTest, BarImageMatchesTheCanvasDrawing) {
    struct Row {
        int w, h;
        TBevelStyle bevel;
        int boxWidth, filled;
    };
    // The rows include the smallest sizes (1 x 1, 2 x 2), zero filled boxes, more filled boxes
    // than fit, and heights below a box's usual minimum.
    const Row rows[] = {
        {243, 24, bsLowered, 12, 10}, {243, 24, bsRaised, 12, 20}, {241, 22, bsNone, 12, 7},
        {15, 8, bsLowered, 4, 3},     {6, 7, bsLowered, 3, 1},     {4, 5, bsNone, 3, 1},
        {100, 24, bsLowered, 12, 20}, // more boxes than fit: clipped at the image's edge only
        {1, 1, bsLowered, 12, 1},     {2, 2, bsRaised, 3, 5},      {1, 9, bsLowered, 3, 0},
        {9, 1, bsNone, 3, 2},         {30, 3, bsLowered, 12, 2},   {50, 30, bsRaised, 3, 0},
    };
    for (const Row& r : rows) {
        auto expected = LiteralBar(r.w, r.h, r.bevel, r.boxWidth, r.filled);
        // The surface starts at an odd colour, so any pixel PaintProgressImage skips would differ
        // from LiteralBar's fully painted bitmap.
        TSurface actual(r.w, r.h, 0x123456);
        TProgressLook look;
        look.Bevel = r.bevel;
        look.BoxWidth = r.boxWidth;
        look.Filled = r.filled;
        const bool lowered = r.bevel == bsLowered;
        // ColorToRGB resolves the system colour constants through the current colour scheme before
        // they become surface pixels. The TopLeft and BottomRight choice mirrors LiteralBar's
        // Frame3D order.
        look.TopLeft = ColorRefToPixel(ColorToRGB(lowered ? clBtnShadow : clBtnHighlight));
        look.BottomRight = ColorRefToPixel(ColorToRGB(lowered ? clBtnHighlight : clBtnShadow));
        look.Background = ColorRefToPixel(ColorToRGB(clYellow));
        look.Box = ColorRefToPixel(ColorToRGB(clNavy));
        PaintProgressImage(actual, look);
        EXPECT_TRUE(expected->Image() == actual) << r.w << " x " << r.h << " bevel " << int(r.bevel) << " filled " << r.filled;
    }
}

class ShadowedTextTest : public PaintedTest {
protected:
    void SetUp() override {
        PaintedTest::SetUp();
        // The block font is installed once per process. An assertion here fails every
        // shadowed-text test when the font could not be added, instead of letting them compare
        // pixels drawn with some other font.
        ASSERT_TRUE(InstallBlockFont());
    }
    // Draws `text` into a w x h rectangle at (1, 1) of a white bitmap whose frame is the sentinel,
    // clipped to the rectangle as a control's paint is.
    std::unique_ptr<TBitmap> Draw(std::string_view text, unsigned flags, int w = 9, int h = 6) {
        // The bitmap is two pixels larger than the text rectangle, which leaves a one-pixel
        // sentinel frame around it.
        auto image = std::make_unique<TBitmap>(w + 2, h + 2);
        image->Canvas->Brush->SetColor(Sentinel);
        image->Canvas->FillRect(Rect(0, 0, w + 2, h + 2));
        image->Canvas->Brush->SetColor(clWhite);
        image->Canvas->FillRect(Rect(1, 1, w + 1, h + 1));
        UseBlockFont(image->Canvas->Font);
        HDC dc = image->Canvas->Handle();
        SetViewportOrgEx(dc, 1, 1, nullptr);
        // The clip is set after the origin shift, so its (0, 0, w, h) is the text rectangle. Any
        // pixel drawn beyond it would show up as a changed 'x'.
        IntersectClipRect(dc, 0, 0, w, h);
        // In the pictures, red ('T') is the text and blue ('s') is the copy, one pixel right and
        // one pixel down, with red covering blue where they overlap.
        DrawShadowedText(image->Canvas, Rect(0, 0, w, h), text, flags, clBlue, clRed);
        return image;
    }
    const std::map<char, TColor> legend = {{'T', clRed}, {'s', clBlue}, {'.', clWhite}, {'x', Sentinel}};
};

TEST_F(ShadowedTextTest, OffsetCopyBehindTheText) {
    // "A" fills bitmap columns 1 and 2 on rows 2 to 4 (frame row plus glyph rows 1 to 3), and "B"
    // is at column 4 after A's advance of 3. The blue copy at +1, +1 shows only where red does not
    // cover it: column 3 and row 5 for A, column 5 for B.
    EXPECT_EQ(Picture(*Draw("AB", LabelTextFlags(vcl::taLeftJustify, true)), legend),
              (std::vector<std::string>{
                  "xxxxxxxxxxx",
                  "x.........x",
                  "xTT.T.....x",
                  "xTTsTs....x",
                  "xTTsTs....x",
                  "x.ss.s....x",
                  "x.........x",
                  "xxxxxxxxxxx",
              }));
}

TEST_F(ShadowedTextTest, RightAlignedCopyStaysOnePixelRightAndIsClipped) {
    // With right alignment, B's cell ends at the rectangle's right edge (column 9), so B's bar is
    // at column 8. Its blue copy at column 9 is the last pixel inside the clip; column 10 stays
    // sentinel.
    EXPECT_EQ(Picture(*Draw("AB", LabelTextFlags(vcl::taRightJustify, true)), legend),
              (std::vector<std::string>{
                  "xxxxxxxxxxx",
                  "x.........x",
                  "x....TT.T.x",
                  "x....TTsTsx",
                  "x....TTsTsx",
                  "x.....ss.sx",
                  "x.........x",
                  "xxxxxxxxxxx",
              }));
}

TEST_F(ShadowedTextTest, AmpersandIsAnAcceleratorUnlessNoPrefix) {
    // Literal: the dot of "&" (top row of the glyphs), then A and B.
    EXPECT_EQ(Picture(*Draw("&AB", LabelTextFlags(vcl::taLeftJustify, false)), legend),
              (std::vector<std::string>{
                  "xxxxxxxxxxx",
                  "x.........x",
                  "xT.TT.T...x",
                  "x.sTTsTs..x",
                  "x..TTsTs..x",
                  "x...ss.s..x",
                  "x.........x",
                  "xxxxxxxxxxx",
              }));
    // Accelerator: no ampersand drawn; A (advance 3) is underlined in both passes, B is not.
    const auto accel = Picture(*Draw("&AB", LabelTextFlags(vcl::taLeftJustify, true)), legend);
    // Same text without the ampersand: with the prefix flags the ampersand takes no space, so the
    // two pictures can be compared pixel by pixel.
    const auto plain = Picture(*Draw("AB", LabelTextFlags(vcl::taLeftJustify, true)), legend);
    // Rows 0 to 4 (the frame row and glyph rows 1 to 3) must match exactly, so any underline
    // appears only below the glyphs.
    EXPECT_EQ(std::vector<std::string>(accel.begin(), accel.begin() + 5),
              std::vector<std::string>(plain.begin(), plain.begin() + 5));
    int underlineText = 0, underlineShadow = 0;
    for (int y = 5; y < 7; ++y) {
        for (int x = 1; x < 10; ++x) {
            if (accel[y][x] == plain[y][x]) continue;
            // A's cell covers columns 1 to 3 and its copy is shifted one to the right, so x ≤ 4
            // bounds both underlines. A difference further right would mean B or its copy was
            // underlined.
            ASSERT_LE(x, 4) << "only under A and its copy:\n" << ::testing::PrintToString(accel);
            underlineText += accel[y][x] == 'T';
            underlineShadow += accel[y][x] == 's';
        }
    }
    EXPECT_GT(underlineText, 0) << ::testing::PrintToString(accel);
    // A positive count in both colours shows the underline was drawn in the text pass and in the
    // copy pass.
    EXPECT_GT(underlineShadow, 0) << ::testing::PrintToString(accel);
}

TEST_F(ShadowedTextTest, TabsAreExpanded) {
    TBitmap probe(1, 1);
    UseBlockFont(probe.Canvas->Font);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(probe.Canvas->Handle(), &tm));
    // DrawText's tab expansion places stops every eight average character widths, so the stop is
    // computed from the block font's own metrics rather than assumed.
    const int tabStop = 8 * tm.tmAveCharWidth;
    // A stop above 3 keeps tabStop - 3 non-negative and puts B clear of A and A's copy.
    ASSERT_GT(tabStop, 3);
    // The width tabStop + 4 leaves room for B at the stop, its copy, and two blank columns.
    auto image = Draw("A\tB", LabelTextFlags(vcl::taLeftJustify, true), tabStop + 4, 6);
    const auto rows = Picture(*image, legend);
    EXPECT_EQ(rows[2].substr(1), "TT" + std::string(tabStop - 2, '.') + "T...x") << tabStop;
    EXPECT_EQ(rows[3].substr(1), "TTs" + std::string(tabStop - 3, '.') + "Ts..x") << tabStop;
}

TEST_F(ShadowedTextTest, LongCaptionIsPaintedToItsCut) {
    // 255 characters fit exactly: "B" 254 times then "A" (the 255th) in a row wide enough.
    const std::string caption = std::string(254, 'B') + "A" + "BBBBB";
    // The 254 "B"s advance 2 each, so A starts at column 508 of the text, and the five trailing
    // "B"s fall past the 255-character cut.
    const std::string cut = LabelPaintText(caption);
    // Clearing DT_WORDBREAK keeps the cut caption on one line; the flags from LabelTextFlags are
    // otherwise unchanged.
    auto image = Draw(cut, LabelTextFlags(vcl::taLeftJustify, true) & ~DT_WORDBREAK, 2 * 254 + 3 + 12, 6);
    const auto rows = Picture(*image, legend);
    // Bitmap column 509 is text column 508: A's two columns, A's blank advance column, then no
    // further B bar. Row 2 holds no blue, because the copy starts one row lower.
    EXPECT_EQ(rows[2].substr(1 + 2 * 254, 4), "TT..") << "the A ends the drawn text";
    // Everything after A, 12 columns, stays white up to the sentinel frame.
    EXPECT_EQ(rows[2].substr(1 + 2 * 254 + 3), std::string(12, '.') + "x");
}

} // namespace
} // namespace kiv
