// TGroupBox, TRadioGroup and TStaticText: the frame and caption, the accelerator, the radio group's
// buttons made from Items, ItemIndex both ways, Columns, and the static text's size and focus.
#include "InputKit.h"

namespace stdtest {
namespace {

using GroupBoxTest = StdCtrlsTest;

// Each row gives the group's width, height and text height, an item count and a column count, with
// the expected button rectangles. With two columns, three items fill the first column top to
// bottom (y 14 to 37 and 37 to 60) before the third starts the second column at x 58. With 99
// columns, the count is held to 16, so the one button is 1 pixel wide (x 8 to 9). No items give no
// rectangles.
TEST_F(GroupBoxTest, RadioGroupButtonPlaces) {
    const struct Row {
        const char* name;
        int width, height, textHeight, count, columns;
        std::vector<TRect> rects;
    } rows[] = {
        {"oneColumn", 110, 65, 13, 3, 1, {{8, 15, 108, 30}, {8, 30, 108, 45}, {8, 45, 108, 60}}},
        {"twoColumnsFillTopToBottom", 110, 65, 13, 3, 2, {{8, 14, 58, 37}, {8, 37, 58, 60}, {58, 14, 108, 37}}},
        {"columnsLimitedTo16", 26, 40, 10, 1, 99, {{8, 11, 9, 36}}},
        {"noItemsNoButtons", 110, 65, 13, 0, 1, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(RadioGroupButtonRects(r.width, r.height, r.textHeight, r.count, r.columns), r.rects);
    }
}

// The fixture is a shown form holding a radio group with three items. Every OnClick is counted in
// clicks.
struct GroupForm : ShownForm {
    TRadioGroup* group = Add<TRadioGroup>(10, 10, 200, 100);
    int clicks = 0;
    GroupForm() {
        group->SetCaption("&Size");
        group->Items()->SetText("Small\nMedium\nLarge");
        group->OnClick = [this](TObject*) { ++clicks; };
        // The form is shown in the constructor, so clicks and key taps reach it straight away.
        Show();
    }
    TRadioButton* Button(int i) const { return group->Buttons(i); }
};

TEST_F(GroupBoxTest, RadioGroupMakesOneButtonPerItem) {
    GroupForm f;
    ASSERT_EQ(f.group->ButtonCount(), 3);
    EXPECT_EQ(f.Button(1)->Caption(), "Medium");
    EXPECT_EQ(f.Button(1)->Parent(), f.group);
    // An index of -1 means no button is checked.
    EXPECT_EQ(f.group->ItemIndex(), -1);
    // The buttons belong to the group, not the form: the form never stores them.
    EXPECT_EQ(f.Button(0)->Owner(), f.group);
    // Nothing checked: the first button is the group's tab stop.
    EXPECT_TRUE(f.Button(0)->TabStop());

    // Adding to Items makes the new button at once.
    f.group->Items()->Add("Huge");
    ASSERT_EQ(f.group->ButtonCount(), 4);
    EXPECT_EQ(f.Button(3)->Caption(), "Huge");
    f.group->SetItemIndex(3);
    f.group->Items()->Delete(3); // the checked item goes: nothing is checked
    EXPECT_EQ(f.group->ButtonCount(), 3);
    EXPECT_EQ(f.group->ItemIndex(), -1);
    // Put renames the existing button in place.
    f.group->Items()->Put(0, "Tiny");
    EXPECT_EQ(f.Button(0)->Caption(), "Tiny");
}

TEST_F(GroupBoxTest, ItemIndexAndTheButtonsAgree) {
    enum Action { ClickMedium, ClickLarge, IndexSmall, IndexNone, IndexOutOfRange, Down, AltS };
    const struct Row {
        const char* name;
        std::vector<Action> actions;
        int index;
        int clicks;
    } rows[] = {
        {"clickSetsTheIndex", {ClickMedium}, 1, 1},
        {"secondButtonMovesIt", {ClickMedium, ClickLarge}, 2, 2},
        {"indexFromCodeChecksItsButton", {IndexSmall}, 0, 1},
        {"minusOneUnchecksAll", {ClickMedium, IndexNone}, -1, 1},
        {"outOfRangeIsIgnored", {ClickLarge, IndexOutOfRange}, 2, 1},
        {"arrowMovesWithinTheGroup", {ClickMedium, Down}, 2, 2},
        {"acceleratorFocusesTheTabStopButton", {AltS}, -1, 0},
    };
    // Each row builds a fresh form. The rows show that setting the index from code fires OnClick,
    // while -1 and the out-of-range 7 do not. An arrow key from Medium checks Large and counts as
    // a click. Alt+S only focuses the tab-stop button and checks nothing.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GroupForm f;
        for (Action a : r.actions) switch (a) {
            // The click lands 5 pixels in from the button's left edge, at half its height.
            case ClickMedium: ClickAt(f.Button(1), 5, f.Button(1)->Height() / 2); break;
            case ClickLarge: ClickAt(f.Button(2), 5, f.Button(2)->Height() / 2); break;
            case IndexSmall: f.group->SetItemIndex(0); break;
            case IndexNone: f.group->SetItemIndex(-1); break;
            case IndexOutOfRange: f.group->SetItemIndex(7); break;
            case Down: Tap(VK_DOWN); break;
            case AltS: Tap('S', {ssAlt}); break;
            }
        EXPECT_EQ(f.group->ItemIndex(), r.index);
        EXPECT_EQ(f.clicks, r.clicks);
        // Exactly the button at the expected index is checked, and none when the index is -1.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(f.Button(i)->Checked(), i == r.index) << i;
        // Only the accelerator row checks where the focus went.
        if (r.actions.back() == AltS) {
            EXPECT_EQ(f.form->ActiveControl(), f.Button(0));
        }
    }
}

TEST_F(GroupBoxTest, ColumnsAndDisablingReachTheButtons) {
    GroupForm f;
    const int x0 = f.Button(0)->Left();
    f.group->SetColumns(3);
    // With three columns the first button keeps its place, and the second moves beside it on the
    // same row.
    EXPECT_EQ(f.Button(0)->Left(), x0);
    EXPECT_GT(f.Button(1)->Left(), x0);
    EXPECT_EQ(f.Button(1)->Top(), f.Button(0)->Top());
    f.group->SetColumns(0);
    // A column count of 0 is stored as 1.
    EXPECT_EQ(f.group->Columns(), 1);
    f.group->SetEnabled(false);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.Button(i)->Enabled());
    // Clicking a disabled button leaves the index unchanged.
    ClickAt(f.Button(1), 5, 5);
    EXPECT_EQ(f.group->ItemIndex(), -1);
}

TEST_F(GroupBoxTest, GroupBoxFrameCaptionAndAccelerator) {
    ASSERT_TRUE(InstallBlockFont());
    ShownForm f;
    auto* box = f.Add<TGroupBox>(10, 10, 60, 30);
    // The edit's parent is the box, so Alt+W should move focus from the outside button into the
    // box's first control.
    auto* edit = f.Add<TEdit>(10, 10, 40, 15, box);
    auto* outside = f.Add<TButton>(10, 100, 75, 25);
    UseBlockFont(box->Font());
    box->SetCaption("&W");
    f.Show();
    outside->SetFocus();
    Tap('W', {ssAlt});
    EXPECT_EQ(f.form->ActiveControl(), edit);
    // Children sit below the caption line and inside the frame.
    EXPECT_GE(edit->Parent()->ClientToScreen({0, 0}).Y, box->ClientToScreen({0, 0}).Y);
    TRect inside = box->ClientRect();
    TRect aligned = inside;
    edit->SetAlign(alClient);
    // Even with alClient the edit starts below the box's client top, so it is shorter than
    // ClientRect.
    EXPECT_GT(edit->Top(), 0);
    EXPECT_LT(edit->Height(), aligned.Height());

    // The etched frame: its top line at half the caption's height minus one (5 / 2 - 1 = 1),
    // a shadow line over a highlight line, cut by the caption from x = 8.
    auto image = PaintWindowed(box, 0);
    // At x 2 the frame's top edge is a shadow row at y 1 over a highlight row at y 2. At y 10 the
    // left edge is a shadow column at x 0 beside a highlight column at x 1.
    EXPECT_EQ(PixelAt(*image, 2, 1), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelAt(*image, 2, 2), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(PixelAt(*image, 0, 10), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelAt(*image, 1, 10), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(PixelAt(*image, 8, 1), ColorToRGB(clWindowText)); // the caption "W" (a bar)
    EXPECT_EQ(PixelAt(*image, 9, 1), ColorToRGB(clBtnFace));    // its background cuts the line
    // Without Ctl3D the frame is a single window-frame line, with the face colour showing where
    // the highlight was.
    box->SetCtl3D(false);
    auto flat = PaintWindowed(box, 0);
    EXPECT_EQ(PixelAt(*flat, 2, 1), ColorToRGB(clWindowFrame));
    EXPECT_EQ(PixelAt(*flat, 2, 2), ColorToRGB(clBtnFace));
}

TEST_F(GroupBoxTest, StaticTextSizesToItsTextAndFocusesItsControl) {
    ASSERT_TRUE(InstallBlockFont());
    ShownForm f;
    auto* text = f.Add<TStaticText>(10, 10, 100, 40);
    auto* edit = f.Add<TEdit>(10, 50, 60, 21);
    auto* other = f.Add<TButton>(10, 80, 75, 25);
    UseBlockFont(text->Font());
    text->SetCaption("&AB"); // "A" advance 3, "B" advance 2: 5 pixels
    EXPECT_EQ(text->Width(), 5);
    // The block font's line height gives the height of 5.
    EXPECT_EQ(text->Height(), 5);
    text->SetBorderStyle(sbsSunken);
    // The sunken border adds one pixel on each side (5 + 2 = 7), and the client width stays 5.
    EXPECT_EQ(text->Width(), 7);
    EXPECT_EQ(text->ClientWidth(), 5);
    text->SetFocusControl(edit);
    f.Show();
    other->SetFocus();
    Tap('A', {ssAlt});
    EXPECT_EQ(f.form->ActiveControl(), edit);
    delete edit; // the reference is cleared when the control goes
    EXPECT_EQ(text->FocusControl(), nullptr);
    // With the reference cleared the accelerator has nothing to focus. The tap only has to return.
    Tap('A', {ssAlt});

    // Removing the border leaves only the text in the painted pictures.
    text->SetBorderStyle(sbsNone);
    auto enabled = PaintWindowed(text, 0);
    text->SetEnabled(false);
    auto disabled = PaintWindowed(text, 0);
    EXPECT_GT(CountOf(*enabled, clWindowText), 0);
    EXPECT_EQ(CountOf(*disabled, clWindowText), 0);
    // A disabled static text is drawn with no window-text pixels and some shadow pixels.
    EXPECT_GT(CountOf(*disabled, clBtnShadow), 0);
}

} // namespace
} // namespace stdtest
