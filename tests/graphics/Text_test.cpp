/*
 * Tests text output at the pixel level: DrawText measuring, wrapping, ellipsis, prefix, tab and
 * opaque handling, TFont properties and streaming flags, text metrics, and TCanvas text calls.
 * Many tests draw the same text two ways, through DrawText and through TextOut or ExtTextOut, and
 * compare whole surfaces. Any change in layout or glyph placement therefore shows up as a pixel
 * difference. Black counts as ink on white paper, and the sentinel fill marks pixels nothing
 * should touch.
 */
#include <gtest/gtest.h>

#include "Picture.h"
#include "core/Properties.h"
#include "graphics/Canvas.h"
#include "graphics/DeviceContext.h"
#include "graphics/text/TextEngine.h"

using namespace vcl;
using gfxtest::Sentinel;

namespace {

constexpr uint32_t Ink = 0x000000, Paper = 0xFFFFFF;

// A white surface with a context drawing black text transparently in the default font.
struct TextSurface {
    // Surface is declared before Dc, so it is built first and the context's pointer to it is
    // valid.
    TSurface Surface;
    TDeviceContext Dc;
    TextSurface(int w, int h, uint32_t fill = Paper) : Surface(w, h, fill), Dc(&Surface, {0, 0}, TRegion(Rect(0, 0, w, h))) {
        // Transparent mode leaves the background unpainted, so only glyph pixels change.
        SetBkMode(&Dc, TRANSPARENT);
        SetTextColor(&Dc, 0);
    }
    int Ink() const {
        int n = 0;
        for (uint32_t p : Surface.Pixels()) n += p == 0;
        return n;
    }
};

TEXTMETRIC Metrics(HDC dc) {
    // If GetTextMetrics fails, the failure is recorded and tm is returned anyway.
    TEXTMETRIC tm;
    EXPECT_TRUE(GetTextMetrics(dc, &tm));
    return tm;
}

TEST(DrawText, CalcRectOfOneLineBoundsTheText) {
    TextSurface t(10, 10);
    TSize size;
    GetTextExtentPoint32(&t.Dc, "Explorer", &size);
    // Only the top-left corner of r survives. The right edge shrinks from 500 to the text extent,
    // and the bottom grows from 8 to one line height.
    TRect r = Rect(5, 7, 500, 8);
    const int h = DrawText(&t.Dc, "Explorer", &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r, Rect(5, 7, 5 + size.cx, 7 + Metrics(&t.Dc).tmHeight));
    EXPECT_EQ(h, Metrics(&t.Dc).tmHeight);
    EXPECT_EQ(t.Ink(), 0); // measuring draws nothing
}

TEST(DrawText, CalcRectWrapsAtSpacesAndKeepsTheTrailingSpace) {
    TextSurface t(10, 10);
    TSize word;
    GetTextExtentPoint32(&t.Dc, "Explorer", &word);
    const int lineHeight = Metrics(&t.Dc).tmHeight;
    // Four pixels beyond one word leave no room for two words on a line, so the three words take
    // three lines.
    TRect r = Rect(0, 0, word.cx + 4, 0);
    DrawText(&t.Dc, "Explorer Button Explorer", &r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(r.Bottom, 3 * lineHeight);
    EXPECT_LE(r.Right, word.cx + 4);
    TRect plain = Rect(0, 0, 1000, 0), spaced = plain;
    DrawText(&t.Dc, "ab", &plain, DT_CALCRECT | DT_WORDBREAK);
    DrawText(&t.Dc, "ab ", &spaced, DT_CALCRECT | DT_WORDBREAK);
    // A trailing space is measured as part of the line, so "ab " comes out wider than "ab".
    EXPECT_GT(spaced.Right, plain.Right);
}

TEST(DrawText, EndEllipsisDrawsTheShortenedLineInsideTheRectangle) {
    TextSurface t(200, 20, Sentinel);
    TRect r = Rect(10, 2, 60, 18);
    DrawText(&t.Dc, "Explorer button caption", &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The layout the engine computes for the same text and rectangle is drawn directly, clipped to
    // r, to serve as the reference picture.
    text::TextLayout layout = text::LayoutText(static_cast<HFONT>(GetCurrentObject(&t.Dc, OBJ_FONT))->Face(),
                                               "Explorer button caption", r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    ASSERT_EQ(layout.Lines.size(), 1u);
    EXPECT_EQ(layout.Lines[0].Text.substr(layout.Lines[0].Text.size() - 3), "...");
    TextSurface expected(200, 20, Sentinel);
    TRect clip = r;
    ExtTextOut(&expected.Dc, layout.Lines[0].X, layout.Lines[0].Y, ETO_CLIPPED, &clip, layout.Lines[0].Text);
    EXPECT_EQ(t.Surface, expected.Surface);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x) {
            if (!PtInRect(r, Point(x, y))) {
                EXPECT_EQ(t.Surface.At(x, y), Sentinel) << x << "," << y;
            }
        }
}

TEST(DrawText, PrefixUnderlinesTheNextCharacterAndDoubleAmpersandShowsOne) {
    TextSurface withPrefix(80, 20), literal(80, 20), plain(80, 20), doubled(80, 20);
    TRect r = Rect(0, 0, 80, 20);
    TRect r1 = r, r2 = r, r3 = r, r4 = r;
    DrawText(&withPrefix.Dc, "&File", &r1, DT_SINGLELINE);
    DrawText(&plain.Dc, "File", &r2, DT_SINGLELINE);
    DrawText(&literal.Dc, "a&b", &r3, DT_SINGLELINE | DT_NOPREFIX);
    DrawText(&doubled.Dc, "a&&b", &r4, DT_SINGLELINE);
    // With prefixes on, "&&" draws one ampersand, giving the same pixels as "a&b" with
    // DT_NOPREFIX.
    EXPECT_EQ(doubled.Surface, literal.Surface);
    // The prefixed text adds ink (the underline) only below the glyphs, under the 'F'.
    TSize f;
    GetTextExtentPoint32(&plain.Dc, "F", &f);
    const int ascent = Metrics(&plain.Dc).tmAscent;
    int added = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x) {
            const uint32_t a = withPrefix.Surface.At(x, y), b = plain.Surface.At(x, y);
            if (a == b) continue;
            EXPECT_EQ(a, Ink) << x << "," << y;
            // Rows from the ascent down lie at or below the baseline, which is where the underline
            // goes.
            EXPECT_GE(y, ascent) << x;
            // The underline may not reach past the width of the 'F' plus one pixel.
            EXPECT_LT(x, f.cx + 1) << y;
            ++added;
        }
    EXPECT_GT(added, 0);
}

TEST(DrawText, TabsExpandToEightAverageCharacters) {
    TextSurface tabbed(200, 20), pieces(200, 20);
    TRect r = Rect(3, 0, 200, 20);
    DrawText(&tabbed.Dc, "a\tb", &r, DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX);
    const int ave = Metrics(&pieces.Dc).tmAveCharWidth;
    TextOut(&pieces.Dc, 3, 0, "a");
    // The tab stop is measured from the rectangle's left edge at 3, eight average character widths
    // further on.
    TextOut(&pieces.Dc, 3 + 8 * ave, 0, "b");
    EXPECT_EQ(tabbed.Surface, pieces.Surface);
}

TEST(DrawText, OpaqueModeFillsTheLineWithTheBackgroundColour) {
    TextSurface t(100, 30, Sentinel);
    SetBkMode(&t.Dc, OPAQUE);
    SetBkColor(&t.Dc, RGB(0, 0, 255));
    TRect r = Rect(0, 0, 100, 30);
    DrawText(&t.Dc, "Hi", &r, DT_SINGLELINE | DT_CENTER);
    TSize size;
    GetTextExtentPoint32(&t.Dc, "Hi", &size);
    // DT_CENTER without DT_VCENTER centres only horizontally, so the line starts at y = 0.
    const int left = (100 - size.cx) / 2;
    int blue = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = left; x < left + size.cx; ++x) {
            const uint32_t p = t.Surface.At(x, y);
            EXPECT_TRUE(p == 0x0000FF || p == Ink) << x << "," << y;
            blue += p == 0x0000FF;
        }
    EXPECT_GT(blue, 0);
    // The pixels one step left, right and below the text cell stay untouched, so the fill covers
    // only the cell.
    EXPECT_EQ(t.Surface.At(left - 1, 0), Sentinel);
    EXPECT_EQ(t.Surface.At(left + size.cx, 0), Sentinel);
    EXPECT_EQ(t.Surface.At(left, size.cy), Sentinel);
}

TEST(Fonts, SizeHeightAndPublishedProperties) {
    TFont font;
    // A negative height gives the character height: the default size 8 maps to -11, and size 10
    // maps to -13.
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Size(), 8);
    font.SetSize(10);
    EXPECT_EQ(font.Height(), -13);
    int changes = 0;
    font.OnChange = [&](TObject*) { ++changes; };
    font.SetStyle({fsBold, fsUnderline});
    font.SetStyle({fsBold, fsUnderline});
    // Setting the same style again is not a change, so OnChange fires only once.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(font.LogFont().lfWeight, FW_BOLD);
    EXPECT_EQ(GetOrdProp(&font, "Height"), -13);
    EXPECT_EQ(GetSetProp(&font, "Style"), "[fsBold,fsUnderline]");
    // Only Height is stored, not Size, so a stream carries just one of the two linked values.
    EXPECT_FALSE(IsStoredProp(&font, *GetPropInfo(&font, "Size")));
    EXPECT_TRUE(IsStoredProp(&font, *GetPropInfo(&font, "Height")));
    std::string charset;
    ASSERT_TRUE(GetPropInfo(&font, "Charset")->PropType->IntToIdent(DEFAULT_CHARSET, charset));
    EXPECT_EQ(charset, "DEFAULT_CHARSET");
    SetOrdProp(&font, "Color", clBtnText);
    EXPECT_EQ(font.Color(), clBtnText);
    TFont copy;
    copy.Assign(&font);
    EXPECT_EQ(copy.Height(), -13);
    EXPECT_EQ(copy.Style(), (TFontStyles{fsBold, fsUnderline}));
}

TEST(Fonts, MetricsReportTrueTypeAndPitch) {
    TextSurface t(4, 4);
    TEXTMETRIC tm = Metrics(&t.Dc);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE); // the default face is a TrueType file here
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH); // set means variable pitch
    LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfFaceName = "DejaVu Sans Mono";
    HFONT mono = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(&t.Dc, mono);
    tm = Metrics(&t.Dc);
    EXPECT_FALSE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH);
    // The family sits in the upper four bits, so it is masked with 0xF0.
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_MODERN);
    // The old font is selected back in before DeleteObject, so the font being deleted is not
    // selected.
    SelectObject(&t.Dc, old);
    EXPECT_TRUE(DeleteObject(mono));
}

TEST(Canvas, TextOutAndTextRectUseFontColourAndBrush) {
    TSurface s(60, 20, Sentinel);
    TDeviceContext dc(&s, {0, 0}, TRegion(s.BoundsRect()));
    TCanvas canvas(&dc);
    canvas.Font->SetColor(clRed);
    canvas.Brush->SetColor(clYellow);
    canvas.TextRect(Rect(2, 2, 20, 15), 2, 2, "WWWWWW");
    // Rect(2, 2, 20, 15) covers x 2 to 19 and y 2 to 14. So (2, 14) is in its last row, and (20,
    // 5) is the first column past it.
    EXPECT_EQ(s.At(2, 14), 0xFFFF00u);  // filled with the brush
    EXPECT_EQ(s.At(20, 5), Sentinel);   // clipped to the rectangle
    int red = 0;
    for (uint32_t p : s.Pixels()) red += p == 0xFF0000;
    EXPECT_GT(red, 0);
    // With bsClear, TextOut paints no background, so every pixel in the text cell is either
    // sentinel or red.
    canvas.Brush->SetStyle(bsClear);
    canvas.TextOut(30, 2, "W");
    int ink = 0;
    for (int y = 2; y < 2 + canvas.TextHeight("W"); ++y)
        for (int x = 30; x < 30 + canvas.TextWidth("W"); ++x) {
            EXPECT_TRUE(s.At(x, y) == Sentinel || s.At(x, y) == 0xFF0000u) << x << "," << y; // no background
            ink += s.At(x, y) == 0xFF0000u;
        }
    EXPECT_GT(ink, 0);
    // TextOut moves the pen to the end of the text, at the same y.
    EXPECT_EQ(canvas.PenPos(), Point(30 + canvas.TextWidth("W"), 2));
    canvas.SetHandle(nullptr);
}

} // namespace
