// A fixture for the drop-down panel's tests on the headless desktop: a form with an anchor button
// and a panel holding two buttons, and a script of steps that run each time the panel's modal loop
// has handled all queued input (each step looks at the screen and queues what the user does next).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

#include "DesktopTest.h"
#include "Kivexplbtn.h"
#include "controls/StdCtrls.h"

namespace popuptest {

using namespace vcl;
using namespace kiv;

struct PopupTest : testsupport::DesktopTest {
    void SetUp() override {
        DesktopTest::SetUp();
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 400, 300);
        form->SetCaption("Host form");
        anchor = new TButton(form);
        anchor->SetParent(form);
        anchor->SetBounds(20, 30, 75, 25);
        popup = new TKIVExplorerPopup(form);
        popup->SetParent(form);
        popup->SetBounds(150, 150, 120, 60);
        popup->SetCaption("Tools");
        first = new TButton(form);
        first->SetParent(popup);
        first->SetBounds(10, 5, 60, 20);
        second = new TButton(form);
        second->SetParent(popup);
        second->SetBounds(10, 30, 60, 20);
        popup->BeginLoading();
        popup->Loaded();
        opened = closed = undocks = 0;
        popup->OnOpen = [this](TObject*) { ++opened; };
        popup->OnClose = [this](TObject*) { ++closed; };
        popup->OnUndock = [this](TObject*) { ++undocks; };
        form->Show();
        Application->ProcessMessages();
    }
    void TearDown() override {
        Application->OnIdle.Clear();
        delete form;
        DesktopTest::TearDown();
    }

    // Steps that run, one each time the modal loop runs out of input. With none left, the loop
    // waits for input that cannot come and the headless desktop throws EWouldBlock.
    void Script(std::vector<std::function<void()>> steps) {
        auto queue = std::make_shared<std::deque<std::function<void()>>>(steps.begin(), steps.end());
        Application->OnIdle = [queue](TObject*, bool& done) {
            if (queue->empty()) return;
            auto step = queue->front();
            queue->pop_front();
            Desktop().AdvanceClock(1000); // a person's pace: no press makes a double click
            step();
            done = false; // look at the queue again before waiting
        };
    }

    // Screen positions.
    TPoint FormClient(int x, int y) const { return form->ClientToScreen({x, y}); }
    TPoint PanelPoint(int x, int y) const { return popup->ClientToScreen({x, y}); }
    static TRect WindowRect(TWinControl* c) {
        TRect r;
        GetWindowRect(c->Handle(), r);
        return r;
    }

    // A left click on the form's client area, far from the panel.
    void ClickOutside() {
        TPoint p = FormClient(380, 250);
        Desktop().Click(p.X, p.Y);
    }
    // Presses the grip in its middle and drags it by (dx, dy) in one step; keeps the button down.
    void PressGripAndDrag(int dx, int dy) {
        TPoint p = PanelPoint(popup->Width() / 2, 5);
        Desktop().MoveMouse(p.X, p.Y);
        Desktop().PressMouse();
        Desktop().MoveMouse(p.X + dx, p.Y + dy);
    }
    // The pointer position that makes the tear-off window's move loop propose (left, top): the
    // window keeps the offset it was created with under the pointer (half the width, 5 down).
    TPoint PointerForWindowAt(int left, int top) const { return {left + popup->Width() / 2, top + 5}; }
    // The screen point of a window's frame that answers the hit-test code.
    static TPoint FindHit(HWND h, int code) {
        TRect r;
        GetWindowRect(h, r);
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (SendMessage(h, WM_NCHITTEST, 0, MakeLParam(x, y)) == code) return {x, y};
        ADD_FAILURE() << "no point answers hit-test code " << code;
        return {r.Left, r.Top};
    }
    // Tears the panel off (drag of (7, 8) past the threshold), moves the window by (mx, my) from
    // where it appeared and releases: the panel floats and Open returns.
    void OpenAndTearOff(int mx = 150, int my = 150) {
        Script({[=, this] {
            PressGripAndDrag(7, 8);
            TPoint p = Desktop().MousePos();
            Desktop().MoveMouse(p.X + mx, p.Y + my);
            Desktop().ReleaseMouse();
        }});
        popup->Open(anchor);
        ASSERT_TRUE(popup->Undocked());
        Application->OnIdle.Clear();
    }

    TForm* form = nullptr;
    TButton* anchor = nullptr;
    TKIVExplorerPopup* popup = nullptr;
    TButton* first = nullptr;
    TButton* second = nullptr;
    int opened = 0, closed = 0, undocks = 0;
};

} // namespace popuptest
