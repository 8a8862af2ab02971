// The menu window on the screen: frame, highlight, separator, glyphs and disabled text in the
// system colours; and where menus and submenus go near the screen's edges.
#include "MenuTestKit.h"

namespace {

using namespace vcl;
using menutest::MenuFixture;

using MenuPaintTest = MenuFixture;

// ColorToRGB turns a system colour constant such as clMenu into the RGB value the captured pixels
// hold, so test colours and pixels can be compared directly.
COLORREF RGBOf(TColor c) { return ColorToRGB(c); }

// How many pixels of a colour a rectangle of the picture holds.
int CountColour(const TBitmap& shot, const TRect& r, TColor colour) {
    // Counts over the half-open rectangle: Right and Bottom are excluded, so an empty rectangle
    // gives 0.
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (static_cast<COLORREF>(shot.Pixels(x, y)) == RGBOf(colour)) ++n;
    return n;
}

// Each menu line kind appears once: a checked line, a separator, a disabled line, a checked radio
// line and a line with a submenu. The menu is drawn with the first line highlighted and compared
// with the screen from before it opened.
TEST_F(MenuPaintTest, TheOpenMenuInTheSystemColours) {
    TMenuItem* open = Add("&Open");
    open->SetChecked(true);
    Add("-");
    Add("&Disabled")->SetEnabled(false);
    TMenuItem* small = Add("&Small");
    small->SetRadioItem(true);
    small->SetChecked(true);
    TMenuItem* more = Add("&More");
    Add("Inside", more);

    const TPoint at{200, 150};
    const TMenuLayout layout = LayoutMenu(menu->Items());
    // Five lines, not six: "Inside" belongs to the submenu of "More", not to this menu.
    ASSERT_EQ(layout.Lines.size(), 5u);
    // Taken before the menu opens, so pixels just outside the menu window can be checked as
    // unchanged.
    std::unique_ptr<TBitmap> before = CaptureScreen();
    std::unique_ptr<TBitmap> shot;
    // The first step highlights the first line. The second runs only after that key has been
    // handled; it finishes the painting and captures the screen, then closes the menu.
    RunInsideMenu({[&] { PostKey(VK_DOWN); }, [&] {
                       OpenMenuRect(0);
                       shot = CaptureScreen();
                       PostKey(VK_ESCAPE);
                   }});
    // Blocks until the Escape posted by the last step closes the menu; only then is shot filled.
    menu->Popup(at.X, at.Y);
    ASSERT_TRUE(shot);
    // Offsets from the menu window's top-left corner. At (200, 150) the menu fits on the 800x600
    // screen, so the window starts exactly there.
    auto px = [&](int x, int y) { return static_cast<COLORREF>(shot->Pixels(at.X + x, at.Y + y)); };
    const int w = layout.Size.cx, h = layout.Size.cy;

    // The raised frame, the menu colour inside it, and nothing changed around it.
    EXPECT_EQ(px(0, 0), RGBOf(cl3DLight));
    EXPECT_EQ(px(1, 1), RGBOf(clBtnHighlight));
    EXPECT_EQ(px(w - 1, h - 1), RGBOf(cl3DDkShadow));
    EXPECT_EQ(px(w - 2, h - 2), RGBOf(clBtnShadow));
    EXPECT_EQ(px(2, 2), RGBOf(clMenu));
    // One pixel beyond the left, right and bottom edges, including the corner beyond both.
    // Matching the earlier capture means nothing is drawn outside the window.
    for (TPoint outside : {TPoint{-1, 0}, TPoint{w, 0}, TPoint{0, h}, TPoint{w, h}})
        EXPECT_EQ(px(outside.X, outside.Y),
                  static_cast<COLORREF>(before->Pixels(at.X + outside.X, at.Y + outside.Y)))
            << outside.X << "," << outside.Y;

    // The highlighted first line: highlight across, its check mark and text in highlight text.
    const TRect hot = layout.Lines[0].Rect;
    // The highlight fills the line's rectangle up to its last pixel, Right - 1 and Bottom - 1, and
    // stops there: the pixel left of it keeps the menu colour.
    EXPECT_EQ(px(hot.Left, hot.Top), RGBOf(clHighlight));
    EXPECT_EQ(px(hot.Right - 1, hot.Bottom - 1), RGBOf(clHighlight));
    EXPECT_EQ(px(hot.Left - 1, hot.Top), RGBOf(clMenu));
    // The 7x7 check glyph is centred in the column before the text. With a MenuTextLeft of 21, for
    // example, it would start 7 pixels in, with its top 3 pixels above the line's vertical middle.
    const int checkX = hot.Left + (MenuTextLeft - 7) / 2, checkY = hot.Top + hot.Height() / 2 - 3;
    EXPECT_EQ(px(checkX + 6, checkY), RGBOf(clHighlightText)); // ......X
    EXPECT_EQ(px(checkX, checkY), RGBOf(clHighlight));
    EXPECT_EQ(px(checkX + 2, checkY + 6), RGBOf(clHighlightText)); // ..X....
    const TRect hotScreen = Rect(at.X + hot.Left, at.Y + hot.Top, at.X + hot.Right, at.Y + hot.Bottom);
    // Check mark and caption together give more than 20 pixels of highlight text. None are in the
    // normal text colour.
    EXPECT_GT(CountColour(*shot, hotScreen, clHighlightText), 20);
    EXPECT_EQ(CountColour(*shot, hotScreen, clMenuText), 0);

    // The separator: an etched line (shadow over highlight) in the middle of its band.
    const TRect sep = layout.Lines[1].Rect;
    // The etched line sits on rows 3 and 4 of the separator band, with menu colour on the rows
    // above and below it.
    const int midX = (sep.Left + sep.Right) / 2;
    EXPECT_EQ(px(midX, sep.Top + 2), RGBOf(clMenu));
    EXPECT_EQ(px(midX, sep.Top + 3), RGBOf(clBtnShadow));
    EXPECT_EQ(px(midX, sep.Top + 4), RGBOf(clBtnHighlight));
    EXPECT_EQ(px(midX, sep.Top + 5), RGBOf(clMenu));

    // The disabled line: grey text over a white copy, no normal text.
    const TRect dis = layout.Lines[2].Rect;
    const TRect disScreen = Rect(at.X + dis.Left, at.Y + dis.Top, at.X + dis.Right, at.Y + dis.Bottom);
    // A disabled line is drawn as grey text over a highlight-coloured offset copy. Both colours
    // must appear and the normal text colour must not.
    EXPECT_GT(CountColour(*shot, disScreen, clGrayText), 10);
    EXPECT_GT(CountColour(*shot, disScreen, clBtnHighlight), 10);
    EXPECT_EQ(CountColour(*shot, disScreen, clMenuText), 0);

    // The checked radio item: a bullet.
    const TRect radio = layout.Lines[3].Rect;
    // The 5x5 bullet is centred like the check glyph. Its top row leaves the corners in menu
    // colour, while its middle row is full.
    const int bulletX = radio.Left + (MenuTextLeft - 5) / 2, bulletY = radio.Top + radio.Height() / 2 - 2;
    EXPECT_EQ(px(bulletX, bulletY), RGBOf(clMenu)); // .XXX.
    EXPECT_EQ(px(bulletX + 2, bulletY), RGBOf(clMenuText));
    EXPECT_EQ(px(bulletX, bulletY + 2), RGBOf(clMenuText)); // XXXXX

    // The line with a submenu: the arrow at its right.
    const TRect sub = layout.Lines[4].Rect;
    // The right-pointing arrow starts 6 pixels into the arrow column and is 7 rows high. Row 0 has
    // only its first pixel set, row 3 four pixels and row 4 three.
    const int arrowX = sub.Right - MenuArrowColumn + 6, arrowY = sub.Top + sub.Height() / 2 - 3;
    EXPECT_EQ(px(arrowX, arrowY), RGBOf(clMenuText));         // X...
    EXPECT_EQ(px(arrowX + 1, arrowY), RGBOf(clMenu));
    EXPECT_EQ(px(arrowX + 3, arrowY + 3), RGBOf(clMenuText)); // XXXX
    EXPECT_EQ(px(arrowX + 3, arrowY + 4), RGBOf(clMenu));     // XXX.
}

// Stage 0 moves the pointer onto the disabled line. Each later idle call first captures what the
// previous stage caused: the hover, then the pointer over the form. The last stage closes the
// menu. So the two shots are taken over the line and then off the menu.
TEST_F(MenuPaintTest, TheHighlightFollowsThePointerAndLeavesWithIt) {
    Add("&Open");
    Add("&Disabled")->SetEnabled(false);
    const TPoint at{200, 150};
    const TMenuLayout layout = LayoutMenu(menu->Items());
    const TRect line = layout.Lines[1].Rect;
    const TRect lineScreen = Rect(at.X + line.Left, at.Y + line.Top, at.X + line.Right, at.Y + line.Bottom);
    const TPoint centre = LineCentre(menu->Items(), 1, at);
    std::vector<std::unique_ptr<TBitmap>> shots;
    int stage = 0;
    Application->OnIdle = [&](TObject*, bool&) {
        if (stage > 0) {
            OpenMenuRect(0);
            shots.push_back(CaptureScreen());
        }
        switch (stage++) {
        case 0: Desktop().MoveMouse(centre.X, centre.Y); break;
        case 1: Desktop().MoveMouse(100, 300); break; // onto the form
        default: Key(VK_ESCAPE); break;
        }
    };
    menu->Popup(at.X, at.Y);
    // Cleared so the handler, which refers to this test's locals, is not called after the test
    // returns.
    Application->OnIdle.Clear();
    ASSERT_EQ(shots.size(), 2u);
    // Over the disabled line: highlighted, its text grey, not embossed.
    EXPECT_EQ(static_cast<COLORREF>(shots[0]->Pixels(lineScreen.Left, lineScreen.Top)), RGBOf(clHighlight));
    EXPECT_GT(CountColour(*shots[0], lineScreen, clGrayText), 10);
    EXPECT_EQ(CountColour(*shots[0], lineScreen, clBtnHighlight), 0);
    // Off the menu: no line is highlighted.
    EXPECT_EQ(static_cast<COLORREF>(shots[1]->Pixels(lineScreen.Left, lineScreen.Top)), RGBOf(clMenu));
    EXPECT_EQ(CountColour(*shots[1], Rect(at.X, at.Y, at.X + layout.Size.cx, at.Y + layout.Size.cy), clHighlight), 0);
    // No line was chosen on the way out.
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuPaintTest, TheDefaultItemIsBoldAndTheMenuWiderForIt) {
    TMenuItem* item = Add("&Properties");
    // Measured before SetDefault, so the comparison isolates the wider bold text.
    const int plain = LayoutMenu(menu->Items()).Size.cx;
    item->SetDefault(true);
    EXPECT_GT(LayoutMenu(menu->Items()).Size.cx, plain);
}

TEST_F(MenuPaintTest, LayoutMeasuresTextAndShortCutColumn) {
    Add("&Open");
    TMenuItem* hidden = Add("A very long hidden caption that must not count");
    hidden->SetVisible(false);
    Add("-");
    const TMenuLayout noKeys = LayoutMenu(menu->Items());
    // Only "&Open" and the separator get lines; the long hidden caption affects neither count nor
    // width.
    ASSERT_EQ(noKeys.Lines.size(), 2u) << "hidden items take no line";
    EXPECT_EQ(noKeys.Lines[1].Rect.Height(), MenuSeparatorHeight);
    EXPECT_GE(noKeys.Lines[0].Rect.Height(), MenuMinLineHeight);
    // Lines start inside the border and stack with no gap. The height is the last line's bottom
    // plus the border again.
    EXPECT_EQ(noKeys.Lines[0].Rect.Top, MenuBorder);
    EXPECT_EQ(noKeys.Lines[1].Rect.Top, noKeys.Lines[0].Rect.Bottom);
    EXPECT_EQ(noKeys.Size.cy, noKeys.Lines[1].Rect.Bottom + MenuBorder);
    // The accelerator mark takes no room: "&Open" is as wide as "Open".
    TMenuItem* open = menu->Items()->Items(0);
    open->SetCaption("Open");
    EXPECT_EQ(LayoutMenu(menu->Items()).Size.cx, noKeys.Size.cx);

    open->SetShortCut(ShortCut('O', TShiftState{ssCtrl}));
    const TMenuLayout keys = LayoutMenu(menu->Items());
    // A shortcut adds a column after the text that is wider than the gap before it, so the menu
    // grows by more than MenuShortCutGap.
    EXPECT_GT(keys.Size.cx, noKeys.Size.cx + MenuShortCutGap);
    EXPECT_GT(keys.ShortCutLeft, keys.Lines[0].Rect.Left + MenuTextLeft);
}

// A menu size, the requested top-left corner and the top-left corner PlacePopup must return on an
// 800x600 screen.
struct PlaceRow {
    const char* name;
    TSize size;
    TPoint at;
    TPoint expected;
};

class PopupPlacement : public ::testing::TestWithParam<PlaceRow> {};

TEST_P(PopupPlacement, StaysOnTheScreen) {
    const PlaceRow& r = GetParam();
    // The menu flips to end at the requested point when it would pass the right or bottom edge.
    // For example, 701 + 100 = 801 > 800 gives 701 - 100 = 601. If the flipped position is still
    // off the screen, it is moved back to 0: 400 - 500 = -100 becomes 0.
    const TPoint p = PlacePopup(r.size, r.at, {800, 600});
    EXPECT_EQ(p.X, r.expected.X);
    EXPECT_EQ(p.Y, r.expected.Y);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, PopupPlacement,
    ::testing::Values(PlaceRow{"Fits", {100, 50}, {10, 20}, {10, 20}},
                      PlaceRow{"ExactlyFitsAtTheRight", {100, 50}, {700, 20}, {700, 20}},
                      PlaceRow{"FlipsLeftAtTheRightEdge", {100, 50}, {701, 20}, {601, 20}},
                      PlaceRow{"FlipsUpAtTheBottom", {100, 50}, {10, 560}, {10, 510}},
                      PlaceRow{"FlipsBothInTheCorner", {100, 50}, {790, 590}, {690, 540}},
                      PlaceRow{"WideMenuFlipsLeft", {300, 50}, {750, 20}, {450, 20}},
                      PlaceRow{"WiderThanTheRoomEitherSide", {500, 50}, {400, 20}, {0, 20}},
                      PlaceRow{"OffTheScreenComesBack", {100, 50}, {-30, -30}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A parent menu rectangle, the top of the line opening the submenu, and where the 100x80 submenu
// must open.
struct SubmenuRow {
    const char* name;
    TRect parent;
    int lineTop;
    TPoint expected;
};

class SubmenuPlacement : public ::testing::TestWithParam<SubmenuRow> {};

TEST_P(SubmenuPlacement, BesideItsLine) {
    const SubmenuRow& r = GetParam();
    // The line is inset 3 pixels from the parent's sides and is 17 high. In the first row the
    // submenu starts at 200 - 3 = 197 and at 120 - 3 = 117. With no room at 747 + 100 > 800 it
    // opens at 650 + 3 - 100 = 553. At the bottom it ends at 600: 600 - 80 = 520.
    const TRect line = Rect(r.parent.Left + 3, r.lineTop, r.parent.Right - 3, r.lineTop + 17);
    const TPoint p = PlaceSubmenu({100, 80}, r.parent, line, {800, 600});
    EXPECT_EQ(p.X, r.expected.X);
    EXPECT_EQ(p.Y, r.expected.Y);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SubmenuPlacement,
    ::testing::Values(SubmenuRow{"RightOfTheParent", Rect(100, 100, 200, 200), 120, {197, 117}},
                      SubmenuRow{"LeftWhenNoRoomOnTheRight", Rect(650, 100, 750, 200), 120, {553, 117}},
                      SubmenuRow{"MovedUpAtTheBottom", Rect(100, 500, 200, 600), 580, {197, 520}}),
    [](const auto& info) { return std::string(info.param.name); });

// Opened 5 pixels from the bottom-right corner, so both the menu and its submenu must flip. Up
// highlights the last line, "More", and Right opens its submenu. Two Escapes close the submenu,
// then the menu.
TEST_F(MenuPaintTest, AMenuOpenedNearTheCornerFlipsOnTheRealScreen) {
    Add("&Open");
    TMenuItem* more = Add("&More");
    Add("&Inside", more);
    TRect first, second;
    RunInsideMenu({[&] { PostKey(VK_UP); }, [&] { PostKey(VK_RIGHT); }, [&] {
                       first = OpenMenuRect(0);
                       second = OpenMenuRect(1);
                       PostKey(VK_ESCAPE);
                       PostKey(VK_ESCAPE);
                   }});
    menu->Popup(795, 595);
    const TSize size = LayoutMenu(menu->Items()).Size;
    EXPECT_EQ(first, Rect(795 - size.cx, 595 - size.cy, 795, 595));
    // The submenu has no room on the right: it opens to the left of the first menu.
    EXPECT_EQ(second.Right, first.Left + MenuBorder);
    EXPECT_LE(second.Bottom, 600);
}

} // namespace
