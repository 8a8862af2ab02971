// The press shared by the push button and the check box: the pressed look after every step of
// mouse and Space input, and the clicks a sequence makes (where the two differ: Space under a held
// mouse button).
#include "InputKit.h"

namespace stdtest {
namespace {

using PressTest = StdCtrlsTest;

enum Action { PressIn, MoveOut, MoveIn, Release, SpaceDown, SpaceUp, FocusAway, CancelMode, Disable };

struct Step {
    Action action;
    bool pressed; // the look after the step
};

struct PressForm : ShownForm {
    TButtonControl* box = nullptr;
    TButton* button = nullptr;
    TWinControl* control = nullptr;
    TEdit* other = Add<TEdit>(10, 100, 80, 21);
    int clicks = 0;
    explicit PressForm(bool pushButton) {
        if (pushButton) {
            button = Add<TButton>(10, 10, 75, 25);
            button->OnClick = [this](TObject*) { ++clicks; };
            control = button;
        } else {
            box = Add<TCheckBox>(10, 10, 120, 17);
            box->OnClick = [this](TObject*) { ++clicks; };
            control = box;
        }
        Show();
        control->SetFocus();
    }
    bool Pressed() const { return button ? button->Pressed() : box->Pressed(); }
    void Do(Action a) {
        const TPoint in = ScreenPoint(control, 6, 8), out = ScreenPoint(control, 200, 8);
        switch (a) {
        case PressIn:
            Desktop().MoveMouse(in.X, in.Y);
            Desktop().PressMouse(mbLeft);
            break;
        case MoveOut: Desktop().MoveMouse(out.X, out.Y); break;
        case MoveIn: Desktop().MoveMouse(in.X, in.Y); break;
        case Release: Desktop().ReleaseMouse(mbLeft); break;
        case SpaceDown: Desktop().PressKey(VK_SPACE); break;
        case SpaceUp: Desktop().ReleaseKey(VK_SPACE); break;
        case FocusAway: other->SetFocus(); break;
        case CancelMode: control->Perform(WM_CANCELMODE, 0, 0); break;
        case Disable: control->SetEnabled(false); break;
        }
        Application->ProcessMessages();
    }
};

TEST_F(PressTest, LookAndClicksFollowTheInput) {
    const struct Row {
        const char* name;
        std::vector<Step> steps;
        int pushClicks, boxClicks;
    } rows[] = {
        {"clickInside", {{PressIn, true}, {Release, false}}, 1, 1},
        {"dragOutAndRelease", {{PressIn, true}, {MoveOut, false}, {Release, false}}, 0, 0},
        {"dragOutAndBack", {{PressIn, true}, {MoveOut, false}, {MoveIn, true}, {Release, false}}, 1, 1},
        {"space", {{SpaceDown, true}, {SpaceUp, false}}, 1, 1},
        {"focusLostUnderSpace", {{SpaceDown, true}, {FocusAway, false}, {SpaceUp, false}}, 0, 0},
        // The mouse button held when the focus goes keeps the press.
        {"focusLostUnderMouse", {{PressIn, true}, {FocusAway, true}, {MoveOut, false}, {Release, false}}, 0, 0},
        {"disabledWhileHeld", {{PressIn, true}, {Disable, false}, {Release, false}}, 0, 0},
        {"disabledUnderSpace", {{SpaceDown, true}, {Disable, false}, {SpaceUp, false}}, 0, 0},
        // A cancelled press completes on no release, over the control or not.
        {"cancelModeWhileHeld", {{PressIn, true}, {CancelMode, false}, {Release, false}}, 0, 0},
        {"cancelModeUnderSpace", {{SpaceDown, true}, {CancelMode, false}, {SpaceUp, false}}, 0, 0},
        // Pressing the mouse on the control cancels the focused control's mode first: the press is
        // the mouse's from then on.
        {"mouseTakesOverFromSpace", {{SpaceDown, true}, {PressIn, true}, {MoveOut, false}, {Release, false}, {SpaceUp, false}},
         0, 0},
        // Space while the mouse button is held: a press of its own for the push button, nothing for
        // the check box, whose mouse press goes on.
        {"spaceUnderMouse", {{PressIn, true}, {SpaceDown, true}, {SpaceUp, true}, {Release, false}}, 2, 1},
    };
    for (const Row& r : rows) {
        for (bool push : {true, false}) {
            SCOPED_TRACE(std::string(r.name) + (push ? " (push button)" : " (check box)"));
            PressForm f(push);
            for (size_t i = 0; i < r.steps.size(); ++i) {
                f.Do(r.steps[i].action);
                EXPECT_EQ(f.Pressed(), r.steps[i].pressed) << "after step " << i;
            }
            EXPECT_EQ(f.clicks, push ? r.pushClicks : r.boxClicks);
        }
    }
}

} // namespace
} // namespace stdtest
