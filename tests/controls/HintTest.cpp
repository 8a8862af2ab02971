// Hints: the lifecycle as a table of pointer, key and clock steps, the short and long parts of a
// hint, Application->OnHint and OnShowHint. The clock is the headless desktop's: nothing sleeps.
#include <sstream>

#include "ControlsSupport.h"
#include "controls/Hints.h"

using namespace vcl;
using namespace ctltest;

namespace {

// Builds a shown form with panels A, B and C in a column and panel P holding a label, each control
// created with the form as owner.
struct HintForm {
    std::unique_ptr<TForm> form = ShownForm(100, 100, 300, 240);
    // ShowHint is turned on only when asked, so C's hint never shows, which the
    // ShowHintOffShowsNothing row relies on.
    TPanel* Panel(const std::string& name, TWinControl* parent, TRect r, const std::string& hint, bool show) {
        auto* p = new TPanel(form.get());
        p->SetName(name);
        p->SetParent(parent);
        p->SetBoundsRect(r);
        p->SetHint(hint);
        if (show) p->SetShowHint(true);
        return p;
    }
    HintForm() {
        // A's hint has both parts: the window shows the short part "Short A", while OnHint sees
        // the long part "Long A".
        Panel("A", form.get(), Bounds(10, 10, 100, 40), "Short A|Long A", true);
        Panel("B", form.get(), Bounds(10, 60, 100, 40), "B", true);
        Panel("C", form.get(), Bounds(10, 110, 100, 40), "C", false);
        // P spans 150..270 by 10..110 in the client area, so the label at 10,10 inside it covers
        // screen 260..310 by 120..140.
        TPanel* p = Panel("P", form.get(), Bounds(150, 10, 120, 100), "P", true);
        auto* inner = new TLabel(form.get()); // no hint of its own, ParentShowHint on
        inner->SetParent(p);
        inner->SetBounds(10, 10, 50, 20);
        // Lets the new controls get their windows and layout before any pointer step runs.
        Application->ProcessMessages();
    }
};

// Screen points inside each control (the form's client area starts at 100, 100).
TPoint Where(const std::string& what) {
    // A covers screen 110..210 by 110..150, so A and A2 are two points in the same control, at
    // 20,20 and 60,30 in its client area.
    if (what == "A") return {130, 130};
    if (what == "A2") return {170, 140};
    if (what == "B") return {130, 180};
    if (what == "C") return {130, 230};
    if (what == "label") return {265, 125};
    // At client point 130,200 this lies outside every panel, so the pointer rests on the form
    // itself.
    if (what == "form") return {230, 300};
    // Outside the form, so the pointer leaves the application's windows altogether.
    if (what == "desktop") return {900, 700};
    // An unknown name gives -1,-1, which the ASSERT_GE in RunSteps rejects.
    return {-1, -1};
}

// Moves the desktop clock at most 10 ms at a time and processes messages after each step, so
// timers fire close to when they are due rather than all at once after one long jump; Wait(25)
// goes 10, 10, 5.
void Wait(int ms) {
    while (ms > 0) {
        const int step = ms < 10 ? ms : 10;
        Desktop().AdvanceClock(static_cast<unsigned>(step));
        Application->ProcessMessages();
        ms -= step;
    }
}

// Runs steps such as "over A; wait 500; press; key; appoff" separated by ';'.
void RunSteps(const std::string& steps) {
    std::istringstream in(steps);
    std::string step;
    // Each step is a verb and an optional argument, and >> skips the spaces around them.
    while (std::getline(in, step, ';')) {
        std::istringstream words(step);
        std::string verb, arg;
        words >> verb >> arg;
        if (verb == "over") {
            const TPoint p = Where(arg);
            // A failed fatal assertion returns from RunSteps only, so the remaining steps do not
            // run, but the test is still marked failed.
            ASSERT_GE(p.X, 0) << arg;
            Desktop().MoveMouse(p.X, p.Y);
        } else if (verb == "wait") {
            Wait(std::stoi(arg));
        } else if (verb == "press") {
            // A full click, press then release, at wherever the last over step left the pointer.
            Desktop().PressMouse();
            Desktop().ReleaseMouse();
        } else if (verb == "key") {
            // Shift is pressed and released here; the KeyHides row expects this alone to hide a
            // shown hint.
            Desktop().PressKey(VK_SHIFT);
            Desktop().ReleaseKey(VK_SHIFT);
        } else if (verb == "appoff") {
            Application->SetShowHint(false);
        } else {
            FAIL() << "unknown step " << step;
        }
        // Processing after every step lets each pointer or key message be handled before the clock
        // moves again.
        Application->ProcessMessages();
    }
}

// The text of the hint on the screen, "" when none shows.
std::string ShownHint() {
    THintWindow* w = ApplicationHintWindow();
    // Caption is read only while HintShowing is true, so a hint window that exists but is hidden
    // gives "".
    return w && w->HintShowing() ? w->Caption() : std::string();
}

// name becomes the test's suffix, steps is the RunSteps script, and shown is the ShownHint
// expected once the steps have run.
struct HintRow {
    const char* name;
    const char* steps;
    const char* shown;
};

class HintLifecycle : public ControlsTest, public ::testing::WithParamInterface<HintRow> {};

} // namespace

// Each row builds a fresh form, so no hint state carries over from one row to the next.
TEST_P(HintLifecycle, ShowsAndHides) {
    HintForm f;
    RunSteps(GetParam().steps);
    EXPECT_EQ(ShownHint(), GetParam().shown);
}

// The rows pin the timing: 500 ms before a hint shows (499 shows nothing), 2500 ms until it hides,
// and 50 ms to move to the next control's hint while one is shown (40 is too soon). After the hide
// pause, A shows again only once the pointer has left it and come back. The lambda turns each
// row's name into the test name, so names must stay unique and be valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Table, HintLifecycle,
    ::testing::Values(HintRow{"NotBeforeThePause", "over A; wait 499", ""},
                      HintRow{"AfterThePauseTheShortPart", "over A; wait 500", "Short A"},
                      HintRow{"MovingInsideKeepsIt", "over A; wait 500; over A2; wait 100", "Short A"},
                      HintRow{"LeavingToTheFormHides", "over A; wait 500; over form; wait 1000", ""},
                      HintRow{"LeavingTheApplicationHides", "over A; wait 500; over desktop; wait 1000", ""},
                      HintRow{"PressHidesForGood", "over A; wait 500; press; wait 3000", ""},
                      HintRow{"PressBeforeThePauseStopsIt", "over A; wait 300; press; wait 1000", ""},
                      HintRow{"KeyHides", "over A; wait 500; key", ""},
                      HintRow{"StaysUntilTheHidePause", "over A; wait 500; wait 2499", "Short A"},
                      HintRow{"GoesAfterTheHidePause", "over A; wait 500; wait 2500", ""},
                      HintRow{"ComesBackOnlyAfterLeaving", "over A; wait 3000; over B; over A; wait 500", "Short A"},
                      HintRow{"NextControlAfterTheShortPause", "over A; wait 500; over B; wait 50", "B"},
                      HintRow{"NextControlNotAtOnce", "over A; wait 500; over B; wait 40", ""},
                      HintRow{"ShowHintOffShowsNothing", "over C; wait 1000", ""},
                      HintRow{"ParentShowHintBorrowsTheParentsHint", "over label; wait 500", "P"},
                      HintRow{"ApplicationShowHintOff", "appoff; over A; wait 1000", ""}),
    [](const ::testing::TestParamInfo<HintRow>& info) { return std::string(info.param.name); });

// A hint with no bar gives the whole text as both parts. Otherwise it splits at the first bar
// only, so "a|b|c" gives short "a" and long "b|c", and an empty side stays empty.
TEST(HintText, ShortAndLongPartsSplitAtTheFirstBar) {
    struct Row {
        std::string hint, shortPart, longPart;
    };
    for (const Row& r : {Row{"", "", ""}, Row{"Open", "Open", "Open"}, Row{"Open|Opens a file", "Open", "Opens a file"},
                         Row{"|Only long", "", "Only long"}, Row{"Only short|", "Only short", ""},
                         Row{"a|b|c", "a", "b|c"}}) {
        EXPECT_EQ(GetShortHint(r.hint), r.shortPart) << r.hint;
        EXPECT_EQ(GetLongHint(r.hint), r.longPart) << r.hint;
    }
}

// A2 lies inside A, so moving there adds no second "Long A". C's hint has no bar, so its long part
// is "C". Over the form the hint becomes "".
TEST_F(ControlsTest, OnHintGetsTheLongPartOfEachControlThePointerEnters) {
    HintForm f;
    std::vector<std::string> seen;
    // The handler reads Application->Hint itself, so the log holds the hint as it stands when
    // OnHint fires.
    Application->OnHint = [&](TObject*) { seen.push_back(Application->Hint()); };
    RunSteps("over A; over A2; over C; over form");
    // C's hint is not shown (ShowHint off) but is still the application's hint, as a status line wants.
    EXPECT_EQ(seen, (std::vector<std::string>{"Long A", "C", ""}));
}

TEST_F(ControlsTest, OnShowHintMayChangeTheTextAndPlaceOrRefuse) {
    HintForm f;
    TControl* asked = nullptr;
    // Setting canShow to false refuses the hint; the changed text and position only matter for the
    // hint that goes on to show, which is A's.
    Application->OnShowHint = [&](std::string& text, bool& canShow, THintInfo& info) {
        asked = info.HintControl;
        // A's client area starts at screen 110,110, so the pointer's 130,130 is 20,20 there.
        EXPECT_EQ(info.CursorPos, TPoint(20, 20)); // (130, 130) in A's client area
        if (text == "B") canShow = false;
        text = "[" + text + "]";
        info.HintPos = {400, 400};
    };
    RunSteps("over A; wait 500");
    EXPECT_EQ(ShownHint(), "[Short A]");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->Name(), "A");
    TRect r;
    GetWindowRect(ApplicationHintWindow()->Handle(), r);
    EXPECT_EQ(r.TopLeft(), TPoint(400, 400));
    // The handler refuses B's hint, so nothing shows even long after the pause.
    RunSteps("over B; wait 1000");
    EXPECT_EQ(ShownHint(), "");
}

TEST_F(ControlsTest, TheHintWindowSitsBelowThePointerAndTakesNeitherFocusNorThePointer) {
    HintForm f;
    f.form->SetFocus();
    Application->ProcessMessages();
    // Remembered so the test can check that showing the hint does not take activation away.
    HWND active = GetActiveWindow();
    RunSteps("over A; wait 500");
    ASSERT_EQ(ShownHint(), "Short A");
    HWND hint = ApplicationHintWindow()->Handle();
    TRect r;
    GetWindowRect(hint, r);
    // The pointer is at 130,130, so the window sits at the same x and 20 below it.
    EXPECT_EQ(r.TopLeft(), TPoint(130, 150));
    EXPECT_EQ(GetActiveWindow(), active);
    // A point inside the hint window resolves to some other window, so the hint takes no mouse
    // input.
    EXPECT_NE(WindowFromPoint({r.Left + 2, r.Top + 2}), hint);
    // Its background is the info colour.
    auto shot = CaptureScreen();
    // The pixel is just inside the bottom-left corner; ColorToRGB turns clInfoBk into the RGB
    // value the capture reports.
    EXPECT_EQ(shot->Canvas->Pixels(r.Left + 2, r.Bottom - 2), ColorToRGB(clInfoBk));
}

TEST_F(ControlsTest, AControlDestroyedUnderItsHintTakesTheHintAlong) {
    HintForm f;
    RunSteps("over A; wait 500");
    ASSERT_EQ(ShownHint(), "Short A");
    // A is found by name through its owner and deleted directly; the hint control must be cleared
    // and the window hidden at once.
    delete f.form->FindComponent("A");
    EXPECT_EQ(ApplicationHintControl(), nullptr);
    EXPECT_EQ(ShownHint(), "");
    // Waits past the hide pause, so any timer still aimed at the deleted control would have had
    // its chance to fire.
    Wait(3000); // no timer left pointing at it
    EXPECT_EQ(ShownHint(), "");
}
