// TCheckBox and TRadioButton: what clicks, Space, accelerators and arrows do to their state and
// OnClick, the radio group of a parent, and their looks (box, mark, disabled, focus rectangle).
#include "InputKit.h"

namespace stdtest {
namespace {

using CheckBoxTest = StdCtrlsTest;

// Drives check boxes and radio buttons with simulated pointer and key input and checks their State
// or Checked, OnClick counts, focus and painted pixels. CheckForm puts one check box with the
// accelerator &Wrap beside a button on a shown form and gives it focus, so Space and accelerators
// reach it; each table row builds its own form, so nothing carries over. RadioForm places three
// radio buttons and a check box on a panel and a fourth radio button on the form itself, showing
// that buttons of one parent form a group the arrow keys move through. The look tests read single
// pixels of the box, mark, well and focus rectangle, placed from a 13 x 13 box vertically centred
// at the left.
struct CheckForm : ShownForm {
    TCheckBox* box = Add<TCheckBox>(10, 10, 120, 17);
    // A second control to take focus away from the box.
    TButton* other = Add<TButton>(10, 60, 75, 25);
    int clicks = 0;
    CheckForm() {
        box->SetCaption("&Wrap");
        box->OnClick = [this](TObject*) { ++clicks; };
        Show();
        // Focus is set after Show, so Space and letter keys go to the box.
        box->SetFocus();
    }
};

TEST_F(CheckBoxTest, InputTogglesTheState) {
    enum Action { ClickBox, ClickCaption, Space, AltAccel, PlainAccelFromButton, DragOut, Disabled, BmClick };
    const struct Row {
        const char* name;
        bool allowGrayed;
        TCheckBoxState start;
        std::vector<Action> actions;
        TCheckBoxState end;
        int clicks;
    } rows[] = {
        {"clickOnTheBoxChecks", false, cbUnchecked, {ClickBox}, cbChecked, 1},
        {"clickOnTheCaptionChecks", false, cbUnchecked, {ClickCaption}, cbChecked, 1},
        {"secondClickUnchecks", false, cbUnchecked, {ClickBox, ClickBox}, cbUnchecked, 2},
        {"spaceToggles", false, cbChecked, {Space}, cbUnchecked, 1},
        {"altAcceleratorToggles", false, cbUnchecked, {AltAccel}, cbChecked, 1},
        {"letterAloneFromAButtonToggles", false, cbUnchecked, {PlainAccelFromButton}, cbChecked, 1},
        {"allowGrayedCyclesThroughGrayed", true, cbUnchecked, {Space, Space}, cbGrayed, 2},
        {"grayedGoesBackToUnchecked", true, cbGrayed, {ClickBox}, cbUnchecked, 1},
        {"pressThenLeaveDoesNothing", false, cbUnchecked, {DragOut}, cbUnchecked, 0},
        {"disabledIgnoresInput", false, cbUnchecked, {Disabled, ClickBox, Space, AltAccel}, cbUnchecked, 0},
        {"bmClickToggles", false, cbUnchecked, {BmClick}, cbChecked, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CheckForm f;
        // AllowGrayed is set before the start state, since cbGrayed needs it.
        f.box->SetAllowGrayed(r.allowGrayed);
        f.box->SetState(r.start);
        // SetState from code fires OnClick, so the count is reset before the row's actions.
        f.clicks = 0;
        // With AllowGrayed each toggle steps unchecked, checked, grayed, then back to unchecked,
        // one click per step.
        for (Action a : r.actions) switch (a) {
            // (6, 8) lies on the box, (40, 8) on the caption of the 120 x 17 control.
            case ClickBox: ClickAt(f.box, 6, 8); break;
            case ClickCaption: ClickAt(f.box, 40, 8); break;
            case Space: Tap(VK_SPACE); break;
            case AltAccel: Tap('W', {ssAlt}); break;
            case PlainAccelFromButton:
                f.other->SetFocus();
                // With a button focused, W alone acts as the box's accelerator.
                Tap('W');
                break;
            // Released at x 200, outside the 120-pixel control, so neither toggle nor click.
            case DragOut: DragFromTo(f.box, {6, 8}, {200, 8}); break;
            case Disabled: f.box->SetEnabled(false); break;
            case BmClick: f.box->Perform(BM_CLICK, 0, 0); break;
            }
        EXPECT_EQ(f.box->State(), r.end);
        EXPECT_EQ(f.box->Checked(), r.end == cbChecked);
        EXPECT_EQ(f.clicks, r.clicks);
        // Whatever the input, the box must not be left in its pressed look.
        EXPECT_FALSE(f.box->Pressed());
    }
}

TEST_F(CheckBoxTest, StateFromCodeClicksButGrayedNeedsAllowGrayed) {
    TCheckBox box(nullptr);
    std::vector<TCheckBoxState> seen;
    // Each OnClick records the state at that moment, so the list shows both the order and the
    // number of clicks.
    box.OnClick = [&](TObject*) { seen.push_back(box.State()); };
    box.SetChecked(true);
    box.SetChecked(true); // no change: no click
    box.SetState(cbGrayed); // refused without AllowGrayed
    box.SetAllowGrayed(true);
    box.SetState(cbGrayed);
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbChecked, cbUnchecked, cbGrayed}));
    // BM_GETCHECK answers with the value of cbGrayed, and BM_SETCHECK with cbChecked checks the
    // box, so for these cases the message values and the state enum line up.
    EXPECT_EQ(box.Perform(BM_GETCHECK, 0, 0), cbGrayed);
    box.Perform(BM_SETCHECK, cbChecked, 0);
    EXPECT_TRUE(box.Checked());
}

TEST_F(CheckBoxTest, PressedLookFollowsThePointerWhileHeld) {
    CheckForm f;
    // in lies on the box, out 200 pixels from its left, beyond its 120-pixel width.
    const TPoint in = ScreenPoint(f.box, 6, 8), out = ScreenPoint(f.box, 200, 8);
    Desktop().MoveMouse(in.X, in.Y);
    // After each pointer change ProcessMessages delivers it before Pressed is read.
    Desktop().PressMouse(mbLeft);
    Application->ProcessMessages();
    EXPECT_TRUE(f.box->Pressed());
    Desktop().MoveMouse(out.X, out.Y);
    Application->ProcessMessages();
    EXPECT_FALSE(f.box->Pressed());
    Desktop().MoveMouse(in.X, in.Y);
    Application->ProcessMessages();
    EXPECT_TRUE(f.box->Pressed());
    // Released back inside the box, so the press completes as a click and checks it.
    Desktop().ReleaseMouse(mbLeft);
    Application->ProcessMessages();
    EXPECT_FALSE(f.box->Pressed());
    EXPECT_TRUE(f.box->Checked());
}

// The box of each look: the well, the mark's pixels, and that each look differs from the others.
TEST_F(CheckBoxTest, BoxLooks) {
    ASSERT_TRUE(InstallBlockFont());
    // well is the colour expected at (2, 3), clNone meaning dithered; mark is the check mark's
    // colour, clNone meaning no mark.
    struct Look {
        const char* name;
        TCheckBoxState state;
        bool enabled;
        TColor well, mark;
    };
    const Look looks[] = {
        {"unchecked", cbUnchecked, true, clWindow, clNone},
        {"checked", cbChecked, true, clWindow, clWindowText},
        {"grayed", cbGrayed, true, clNone, clBtnShadow}, // a dithered well
        {"disabledChecked", cbChecked, false, clBtnFace, clBtnShadow},
    };
    std::vector<std::unique_ptr<TBitmap>> pictures;
    for (const Look& l : looks) {
        SCOPED_TRACE(l.name);
        TCheckBox box(nullptr);
        UseBlockFont(box.Font());
        box.SetBounds(0, 0, 40, 15);
        // AllowGrayed is set so the cbGrayed look can be reached.
        box.SetAllowGrayed(true);
        box.SetState(l.state);
        box.SetEnabled(l.enabled);
        auto image = PaintControl(&box, 0);
        // The box is 13 x 13, vertically centred at the left: its well starts 2 pixels in.
        if (l.well != clNone) {
            EXPECT_EQ(PixelAt(*image, 2, 3), ColorToRGB(l.well));
        } else {
            // Dithered: horizontal neighbours differ while the diagonal neighbour matches, a
            // checkerboard.
            EXPECT_NE(PixelAt(*image, 2, 3), PixelAt(*image, 3, 3));
            EXPECT_EQ(PixelAt(*image, 2, 3), PixelAt(*image, 3, 4));
        }
        EXPECT_EQ(PixelAt(*image, 0, 1), ColorToRGB(clBtnShadow)); // the sunken edge's outer top-left
        if (l.mark != clNone) {
            // Mark pixels are measured from the box's top at y 1: (3, 6) on the left arm, (9, 4)
            // at the right tip.
            EXPECT_EQ(PixelAt(*image, 3, 1 + 5), ColorToRGB(l.mark)); // the mark's left arm
            EXPECT_EQ(PixelAt(*image, 9, 1 + 3), ColorToRGB(l.mark)); // its right tip
        } else {
            // Unchecked, the left arm's pixel is plain well colour.
            EXPECT_EQ(PixelAt(*image, 3, 1 + 5), ColorToRGB(clWindow));
        }
        pictures.push_back(std::move(image));
    }
    // Each pair of the four pictures, six comparisons in all, must differ.
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_TRUE(Differ(*pictures[i], *pictures[j])) << looks[i].name << " vs " << looks[j].name;
}

TEST_F(CheckBoxTest, CaptionSideFocusRectangleAndEtchedDisabledCaption) {
    ASSERT_TRUE(InstallBlockFont());
    CheckForm f;
    UseBlockFont(f.box->Font());
    f.box->SetCaption("AB");
    f.box->SetBounds(10, 10, 40, 15);
    const TColor ink = clWindowText;
    // The well's inner area is x 2-10, y 3-11; the caption area runs from x 17 to the control's
    // 40-pixel edge.
    const TRect well{2, 3, 11, 12}, caption{17, 0, 40, 15};
    // Right-justified (the default): the box at the left, the caption 17 pixels in.
    auto focused = PaintControl(f.box, 0);
    // Counting clWindowText inside each rectangle keeps the mark apart from the caption text.
    EXPECT_EQ(CountOf(*focused, ink, well), 0); // unchecked: no mark
    EXPECT_GT(CountOf(*focused, ink, caption), 0);
    f.box->SetChecked(true);
    auto checked = PaintControl(f.box, 0);
    EXPECT_GT(CountOf(*checked, ink, well), 0);
    // The focus rectangle's dots lie one pixel around the caption, left of x = 17.
    EXPECT_TRUE(f.box->Focused());
    bool dotBeforeText = false;
    // Column 16 is just left of the caption start, where the focus rectangle's left side falls.
    for (int y = 0; y < checked->Height(); ++y)
        dotBeforeText |= PixelAt(*checked, 16, y) != ColorToRGB(clBtnFace);
    EXPECT_TRUE(dotBeforeText);
    // Moving focus to the button removes the focus rectangle, leaving column 16 all face colour.
    f.other->SetFocus();
    auto unfocused = PaintControl(f.box, 0);
    for (int y = 0; y < unfocused->Height(); ++y) EXPECT_EQ(PixelAt(*unfocused, 16, y), ColorToRGB(clBtnFace));

    // Left-justified: the box moves to the right edge.
    f.box->SetAlignment(taLeftJustify);
    auto left = PaintControl(f.box, 0);
    // The box's outer shadow edge is now at x 40 - 13 = 27, and x 0 is plain face.
    EXPECT_EQ(PixelAt(*left, 40 - 13, 1), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelAt(*left, 0, 1), ColorToRGB(clBtnFace));

    // Disabled: the caption in clBtnShadow with a clBtnHighlight copy one pixel right and down.
    f.box->SetAlignment(taRightJustify);
    f.box->SetEnabled(false);
    auto disabled = PaintControl(f.box, 0);
    // The shadow text must reach at least x 19, two pixels past the caption start.
    const TRect shadow = BoundsOf(*disabled, clBtnShadow);
    EXPECT_GE(shadow.Right, 17 + 2);
    bool etched = false;
    // Searches from the caption start for a shadow pixel whose down-right neighbour is highlight,
    // the etched pattern.
    for (int y = 0; y + 1 < disabled->Height(); ++y)
        for (int x = 17; x + 1 < disabled->Width(); ++x)
            etched |= PixelAt(*disabled, x, y) == ColorToRGB(clBtnShadow) &&
                      PixelAt(*disabled, x + 1, y + 1) == ColorToRGB(clBtnHighlight);
    EXPECT_TRUE(etched);
}

// ---- Radio buttons ----

struct RadioForm : ShownForm {
    // a, the check box, b and c share the panel as parent; elsewhere sits directly on the form,
    // outside that group.
    TPanel* panel = Add<TPanel>(0, 0, 300, 100);
    TRadioButton* a = Add<TRadioButton>(10, 10, 80, 17, panel);
    TCheckBox* box = Add<TCheckBox>(10, 30, 80, 17, panel);
    TRadioButton* b = Add<TRadioButton>(10, 50, 80, 17, panel);
    TRadioButton* c = Add<TRadioButton>(10, 70, 80, 17, panel);
    TRadioButton* elsewhere = Add<TRadioButton>(10, 120, 80, 17);
    std::vector<std::string> clicked;
    RadioForm() {
        int i = 0;
        for (TRadioButton* r : {a, b, c, elsewhere}) {
            // Captions &A to &D; each OnClick logs its own button's caption.
            r->SetCaption(std::string("&") + "ABCD"[i++]);
            r->OnClick = [this, r](TObject*) { clicked.push_back(r->Caption()); };
        }
        // elsewhere is checked before Show and the log cleared after, so rows see only their own
        // clicks, and elsewhere, in another group, must stay checked through every row.
        elsewhere->SetChecked(true);
        Show();
        clicked.clear();
    }
    std::vector<bool> Checks() const { return {a->Checked(), b->Checked(), c->Checked(), elsewhere->Checked()}; }
};

TEST_F(CheckBoxTest, RadioButtonsOfOneParentFormAGroup) {
    enum Action { ClickA, ClickB, ClickC, ClickCAgain, Down, Up, Right, AltB, CheckCFromCode, DisableB };
    const struct Row {
        const char* name;
        std::vector<Action> actions;
        std::vector<bool> checks;
        std::vector<std::string> clicked;
        const char* focused;
    } rows[] = {
        {"clickChecksAndUnchecksTheOthers", {ClickA, ClickB}, {false, true, false, true}, {"&A", "&B"}, "&B"},
        {"clickOnTheCheckedOneChangesNothing", {ClickC, ClickCAgain}, {false, false, true, true}, {"&C"}, "&C"},
        {"downSkipsTheCheckBoxAndChecks", {ClickA, Down}, {false, true, false, true}, {"&A", "&B"}, "&B"},
        {"downWrapsToTheFirst", {ClickC, Down}, {true, false, false, true}, {"&C", "&A"}, "&A"},
        {"upWrapsToTheLast", {ClickA, Up}, {false, false, true, true}, {"&A", "&C"}, "&C"},
        {"rightMovesLikeDown", {ClickB, Right}, {false, false, true, true}, {"&B", "&C"}, "&C"},
        {"acceleratorFocusesAndChecks", {ClickA, AltB}, {false, true, false, true}, {"&A", "&B"}, "&B"},
        {"checkedFromCodeClicksToo", {CheckCFromCode}, {false, false, true, true}, {"&C"}, ""},
        {"arrowsSkipADisabledButton", {DisableB, ClickA, Down}, {false, false, true, true}, {"&A", "&C"}, "&C"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        RadioForm f;
        for (Action act : r.actions) switch (act) {
            case ClickA: ClickAt(f.a, 5, 8); break;
            case ClickB: ClickAt(f.b, 5, 8); break;
            // ClickCAgain clicks c a second time; on an already checked button the row expects no
            // new click.
            case ClickC:
            case ClickCAgain: ClickAt(f.c, 5, 8); break;
            // Arrows move among the panel's enabled radio buttons in creation order, passing over
            // the check box and wrapping at either end, and the newly focused one becomes checked.
            case Down: Tap(VK_DOWN); break;
            case Up: Tap(VK_UP); break;
            case Right: Tap(VK_RIGHT); break;
            case AltB: Tap('B', {ssAlt}); break;
            case CheckCFromCode: f.c->SetChecked(true); break;
            case DisableB: f.b->SetEnabled(false); break;
            }
        EXPECT_EQ(f.Checks(), r.checks);
        EXPECT_EQ(f.clicked, r.clicked);
        TWinControl* active = f.form->ActiveControl();
        // The active control's caption, or an empty string when there is none, as in the row where
        // c is checked from code without focus.
        EXPECT_EQ(active ? active->Caption() : std::string(), std::string(r.focused));
    }
}

TEST_F(CheckBoxTest, OnlyTheCheckedRadioButtonIsATabStop) {
    RadioForm f;
    // None in the panel is checked yet, so a is not a tab stop.
    EXPECT_FALSE(f.a->TabStop());
    f.b->SetChecked(true);
    EXPECT_EQ((std::vector<bool>{f.a->TabStop(), f.b->TabStop(), f.c->TabStop()}), (std::vector<bool>{false, true, false}));
    f.c->SetChecked(true);
    EXPECT_EQ((std::vector<bool>{f.a->TabStop(), f.b->TabStop(), f.c->TabStop()}), (std::vector<bool>{false, false, true}));
    // Tab from the check box lands on the checked radio button, not on the first.
    f.box->SetFocus();
    Tap(VK_TAB);
    EXPECT_EQ(f.form->ActiveControl(), f.c);
}

TEST_F(CheckBoxTest, RadioButtonLooks) {
    TRadioButton radio(nullptr);
    radio.SetBounds(0, 0, 30, 12);
    auto off = PaintControl(&radio, 0);
    radio.SetChecked(true);
    auto on = PaintControl(&radio, 0);
    radio.SetEnabled(false);
    auto disabled = PaintControl(&radio, 0);
    // The dot fills the middle of the well: black when checked, shadow when disabled.
    EXPECT_EQ(PixelAt(*off, 5, 5), ColorToRGB(clWindow));
    EXPECT_EQ(PixelAt(*on, 5, 5), ColorToRGB(clWindowText));
    EXPECT_EQ(PixelAt(*disabled, 5, 5), ColorToRGB(clBtnShadow));
    // Disabled, the well beside the dot at (3, 5) is face colour rather than clWindow.
    EXPECT_EQ(PixelAt(*disabled, 3, 5), ColorToRGB(clBtnFace));
    // Round: the corners stay the face colour.
    EXPECT_EQ(PixelAt(*on, 0, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(PixelAt(*on, 11, 11), ColorToRGB(clBtnFace));
    // (4, 0) is on the circle's top edge, drawn in shadow, while the corners outside it stay face.
    EXPECT_EQ(PixelAt(*on, 4, 0), ColorToRGB(clBtnShadow));
}

} // namespace
} // namespace stdtest
