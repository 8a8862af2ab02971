/*
 * Checks ComputeLayout, which places a button's glyph and caption from a TLayoutInput, and
 * ForEachPopupMarkPixel, which visits the pixels of a drop-down mark. Most tests start from
 * GlyphAndCaption's 60 x 40 button, change a few input fields and compare the returned
 * TButtonLayout positions, sizes and flags with hand-worked table rows. The tables cover every
 * layout with every alignment, caption-only buttons with and without a menu, glyph slot sizes,
 * captions too wide for the face, and the two mark shapes drawn as a small text picture.
 */
#include <gtest/gtest.h>

#include "ButtonLayout.h"

using namespace kiv;
using vcl::taCenter;
using vcl::taLeftJustify;
using vcl::taRightJustify;

namespace {
// A 60 x 40 button with a 16 x 16 glyph and a caption measured 20 x 13.
TLayoutInput GlyphAndCaption(TKIVExplorerButtonLayout layout, vcl::TAlignment alignment) {
    // Fields not set here keep TLayoutInput's defaults, so HasMenu, HasPopup, WordWrap, ButtonSize
    // and DropDownStyle come from there in every test that starts from this input.
    TLayoutInput in;
    in.Width = 60;
    in.Height = 40;
    in.Layout = layout;
    in.Alignment = alignment;
    in.BitmapWidth = in.BitmapHeight = 16;
    in.HasCaption = true;
    in.MeasuredW = 20;
    in.MeasuredH = 13;
    return in;
}
} // namespace

TEST(Layout, GlyphAndCaptionForEveryLayoutAndAlignment) {
    // Each row holds the expected glyph and caption origins, which fit a 3-pixel margin and
    // 2-pixel spacing; for blBitmapTop with taRightJustify the glyph is at 60 - 3 - 16 = 41 and
    // the caption at 60 - 3 - 20 = 37, and the 16 + 2 + 13 = 31 high stack starts at (40 - 31) / 2
    // = 4 with the caption at 4 + 16 + 2 = 22.
    struct Row {
        TKIVExplorerButtonLayout layout;
        vcl::TAlignment alignment;
        int glyphX, glyphY, textX, textY;
    } rows[] = {
        {blBitmapTop, taLeftJustify, 3, 4, 3, 22},      {blBitmapTop, taRightJustify, 41, 4, 37, 22},
        {blBitmapTop, taCenter, 22, 4, 20, 22},         {blBitmapBottom, taLeftJustify, 3, 19, 3, 4},
        {blBitmapBottom, taRightJustify, 41, 19, 37, 4}, {blBitmapBottom, taCenter, 22, 19, 20, 4},
        {blBitmapLeft, taLeftJustify, 3, 12, 21, 13},   {blBitmapLeft, taRightJustify, 19, 12, 37, 13},
        {blBitmapLeft, taCenter, 11, 12, 29, 13},       {blBitmapRight, taLeftJustify, 25, 12, 3, 13},
        {blBitmapRight, taRightJustify, 41, 12, 19, 13}, {blBitmapRight, taCenter, 33, 12, 11, 13},
    };
    for (const Row& r : rows) {
        // In side layouts glyph and caption are centred vertically on their own, (40 - 16) / 2 =
        // 12 and (40 - 13) / 2 = 13, while the 16 + 2 + 20 = 38 wide block is aligned as a whole,
        // so when centred it starts at (60 - 38) / 2 = 11 and the caption follows at 29.
        TButtonLayout L = ComputeLayout(GlyphAndCaption(r.layout, r.alignment));
        // All rows run inside one test, so the trace names the row behind any failed expectation.
        SCOPED_TRACE(testing::Message() << "layout " << r.layout << " alignment " << r.alignment);
        EXPECT_EQ(L.GlyphX, r.glyphX);
        EXPECT_EQ(L.GlyphY, r.glyphY);
        EXPECT_EQ(L.TextX, r.textX);
        EXPECT_EQ(L.TextY, r.textY);
        // None of these captions is clamped, so the text rectangle is the origin plus the full
        // measured 20 x 13.
        EXPECT_EQ(L.TextRect, (vcl::TRect{r.textX, r.textY, r.textX + 20, r.textY + 13}));
        EXPECT_EQ(L.Spacing, 2);
    }
}

TEST(Layout, CaptionOnlyAndTheWorkedExamples) {
    // Alignment and Layout keep their defaults; the expected 18 = (50 - 14) / 2 and 13 = (40 - 13)
    // / 2 show that the default alignment centres the caption.
    TLayoutInput go;
    go.Width = 50;
    go.Height = 40;
    go.HasCaption = true;
    go.MeasuredW = 14;
    go.MeasuredH = 13;
    TButtonLayout L = ComputeLayout(go);
    EXPECT_EQ(L.TextX, 18);
    EXPECT_EQ(L.TextY, 13);
    EXPECT_FALSE(L.MarkBeside);

    // With a menu and the mark option the caption and mark form a block of 14 + 10 = 24, centred
    // at (50 - 24) / 2 = 13.
    TLayoutInput menu = go;
    menu.HasMenu = true;
    menu.PopupMark = true;
    L = ComputeLayout(menu);
    EXPECT_EQ(L.Block, 24);
    EXPECT_EQ(L.TextX, 13);
    EXPECT_TRUE(L.MarkBeside);

    // Worked rows: right-justified the caption ends 3 pixels in, 50 - 3 - 14 = 33, or 50 - 3 - 24
    // = 23 with the mark; ddsOffice leaves a 39-wide face, so (39 - 14) / 2 = 12, or (39 - 24) / 2
    // = 7 with the menu; a popup panel with the mark makes no room, so TextX stays 18.
    struct Row {
        const char* name;
        TLayoutInput in;
        int textX, textW, faceWidth;
    } rows[] = {
        {"left", [&] { auto i = go; i.Alignment = taLeftJustify; return i; }(), 3, 14, 50},
        {"right", [&] { auto i = go; i.Alignment = taRightJustify; return i; }(), 33, 14, 50},
        {"right with menu", [&] { auto i = menu; i.Alignment = taRightJustify; return i; }(), 23, 14, 50},
        {"office: face 11 narrower", [&] { auto i = go; i.DropDownStyle = ddsOffice; return i; }(), 12, 14, 39},
        {"menu counts in any drop-down style",
         [&] { auto i = menu; i.DropDownStyle = ddsOffice; return i; }(), 7, 14, 39},
        {"panel instead of menu: no room made",
         [&] { auto i = go; i.HasPopup = true; i.PopupMark = true; return i; }(), 18, 14, 50},
        {"too wide: clamped to face - 4", [&] { auto i = go; i.MeasuredW = 80; return i; }(), 2, 46, 50},
        {"too wide with menu: negative position, clamped to face - 14",
         [&] { auto i = menu; i.Width = 20; i.MeasuredW = 30; return i; }(), -3, 6, 20},
        {"icon only: nothing measured", [&] { auto i = go; i.HasCaption = false; return i; }(), 25, 0, 50},
    };
    // The clamped rows: an 80-wide caption is held to 50 - 4 = 46 and centred at 2; with a menu on
    // a 20-wide button the expected -3 fits (20 - (16 + 10)) / 2, and TextW ends at 20 - 14 = 6;
    // without a caption TextX is the face centre 25 and TextW is 0.
    for (const Row& r : rows) {
        L = ComputeLayout(r.in);
        EXPECT_EQ(L.TextX, r.textX) << r.name;
        EXPECT_EQ(L.TextW, r.textW) << r.name;
        EXPECT_EQ(L.FaceWidth, r.faceWidth) << r.name;
    }
}

// The slot is the glyph's own 16 x 16 for bsCustom and bsSmall and 32 x 32 for bsLarge; a beside
// mark widens it by 10 (42, 26), and a popup panel widens it even without the mark option, while
// ddsOffice keeps the mark out of the slot.
TEST(Layout, GlyphSlotBySizeAndMark) {
    struct Row {
        const char* name;
        TKIVExplorerButtonButtonSize size;
        bool menu, popup, popupMark;
        TKIVExplorerButtonDropDownStyle style;
        int glyphW, glyphH;
        bool markBeside;
    } rows[] = {
        {"custom: the glyph's size", bsCustom, false, false, true, ddsIExplorer, 16, 16, false},
        {"small", bsSmall, false, false, true, ddsIExplorer, 16, 16, false},
        {"large", bsLarge, false, false, true, ddsIExplorer, 32, 32, false},
        {"large with menu and mark", bsLarge, true, false, true, ddsIExplorer, 42, 32, true},
        {"menu without the mark option", bsCustom, true, false, false, ddsIExplorer, 16, 16, false},
        {"panel without the mark option: slot grows, no mark", bsCustom, false, true, false, ddsIExplorer, 26, 16,
         false},
        {"panel with the mark option", bsCustom, false, true, true, ddsIExplorer, 26, 16, true},
        {"office: the arrow part instead", bsCustom, true, true, true, ddsOffice, 16, 16, false},
    };
    for (const Row& r : rows) {
        // Each row starts from a top-centred glyph and caption, so only the slot size and mark
        // flag vary.
        TLayoutInput in = GlyphAndCaption(blBitmapTop, taCenter);
        in.ButtonSize = r.size;
        in.HasMenu = r.menu;
        in.HasPopup = r.popup;
        in.PopupMark = r.popupMark;
        in.DropDownStyle = r.style;
        TButtonLayout L = ComputeLayout(in);
        EXPECT_EQ(L.GlyphW, r.glyphW) << r.name;
        EXPECT_EQ(L.GlyphH, r.glyphH) << r.name;
        EXPECT_EQ(L.MarkBeside, r.markBeside) << r.name;
    }
}

TEST(Layout, SideLayoutsAndWordWrapClampTheCaption) {
    TLayoutInput in = GlyphAndCaption(blBitmapLeft, taLeftJustify);
    in.MeasuredW = 50; // 56 < 16 + 46 + 2: the caption gives way to the glyph
    TButtonLayout L = ComputeLayout(in);
    // The caption gives up the face margins, the spacing and the glyph width: 60 - 4 - 2 - 16 =
    // 38.
    EXPECT_EQ(L.TextW, 60 - 4 - 2 - 16);
    // The caption still starts after the glyph and spacing, 3 + 16 + 2 = 21.
    EXPECT_EQ(L.TextX, 21);

    TLayoutInput wrap = GlyphAndCaption(blBitmapTop, taRightJustify);
    wrap.WordWrap = true;
    wrap.MeasuredW = 56;
    L = ComputeLayout(wrap);
    // The origin 1 fits a right-justified 56-wide caption, 60 - 3 - 56, while the width is trimmed
    // to 54 so that the right edge falls at 55.
    EXPECT_EQ(L.TextX, 1);
    EXPECT_EQ(L.TextW, 54) << "right edge kept 5 pixels inside the face";
    EXPECT_EQ(L.TextRect, (vcl::TRect{1, 22, 55, 35}));
}

TEST(Layout, PopupMarkShapes) {
    // Draws the mark at origin (0, 1) into an 8 x 5 grid of dots; both styles share the 5, 3 and 1
    // pixel rows from y = 1 down, and only ddsIExplorer adds the 7-pixel bar on the row above the
    // origin.
    auto picture = [](TKIVExplorerButtonDropDownStyle style) {
        std::string rows[5] = {"........", "........", "........", "........", "........"};
        ForEachPopupMarkPixel(0, 1, style, [&](int x, int y) { rows[y][x] = '#'; });
        std::string out;
        for (auto& r : rows) out += r + "\n";
        return out;
    };
    EXPECT_EQ(picture(ddsIExplorer), "#######.\n"
                                     ".#####..\n"
                                     "..###...\n"
                                     "...#....\n"
                                     "........\n");
    EXPECT_EQ(picture(ddsOffice), "........\n"
                                  ".#####..\n"
                                  "..###...\n"
                                  "...#....\n"
                                  "........\n");
}
