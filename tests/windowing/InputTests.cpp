/*
 * Tests how the desktop delivers mouse and keyboard input to windows: routing of moves and
 * presses, capture, double clicks, non-client hit testing, key translation, activation, focus and
 * disabled windows. Each test drives the desktop with input, pumps messages with
 * Application->ProcessMessages, then compares log.Take() with the expected lines: window name,
 * message, and client coordinates or key code. The Input fixture places two adjoining 100 x 100
 * popups, A at screen x 100..199 and B at 200..299, both from y 100, so a screen point minus
 * (100,100) or (200,100) gives the client coordinates in the lines.
 */
#include "WinTestKit.h"

using namespace vcl;
using namespace wintest;

namespace {

class Input : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        a = log.Make("A", WS_POPUP | WS_VISIBLE, Bounds(100, 100, 100, 100));
        b = log.Make("B", WS_POPUP | WS_VISIBLE, Bounds(200, 100, 100, 100));
        Application->ProcessMessages();
        // Limits the log to pointer, enter/leave and capture messages; tests that need other
        // messages narrow or replace this filter with their own Only call.
        log.Only({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, CM_MOUSEENTER, CM_MOUSELEAVE, WM_CAPTURECHANGED});
        // Drops whatever the creation of A and B logged, so a test's first Take holds only what
        // its own input caused.
        log.Take();
    }
    HWND a = nullptr, b = nullptr;
};

} // namespace

// Without capture each mouse message goes to the window under the pointer, so the release at
// (250,160) reaches B as (50,60); A's LEAVE is logged after B's move, ahead of B's ENTER.
TEST_F(Input, PressMoveReleaseAcrossTwoWindowsWithoutCapture) {
    Desktop().MoveMouse(150, 150);
    Desktop().PressMouse();
    Desktop().MoveMouse(250, 160);
    Desktop().ReleaseMouse();
    Application->ProcessMessages();
    EXPECT_EQ(log.Take(), (Lines{"A:MOVE(50,50)", "A:ENTER", "A:LDOWN(50,50)", "B:MOVE(50,60)", "A:LEAVE", "B:ENTER",
                                 "B:LUP(50,60)"}));
}

TEST_F(Input, CaptureKeepsEveryMouseMessageInTheCapturingWindow) {
    // A takes the capture on its press and releases it on the release, so every message between
    // them is addressed to A whatever lies under the pointer.
    log.On("A", [](HWND h, TMessage& m) {
        if (m.Msg == WM_LBUTTONDOWN) SetCapture(h);
        if (m.Msg == WM_LBUTTONUP) ReleaseCapture();
        return false;
    });
    Desktop().MoveMouse(150, 150);
    Desktop().PressMouse();
    Desktop().MoveMouse(250, 160); // over B, but A holds the capture
    Desktop().MoveMouse(160, 150); // back into A
    // (90,40) minus A's origin (100,100) gives (-10,-60), which A still receives because it holds
    // the capture.
    Desktop().MoveMouse(90, 40);   // out onto the desktop: negative client coordinates
    Desktop().ReleaseMouse();
    Application->ProcessMessages();
    EXPECT_EQ(log.Take(), (Lines{"A:MOVE(50,50)", "A:ENTER", "A:LDOWN(50,50)", "A:MOVE(150,60)", "A:LEAVE",
                                 "A:MOVE(60,50)", "A:ENTER", "A:MOVE(-10,-60)", "A:LEAVE", "A:LUP(-10,-60)",
                                 "A:CAPTURECHANGED"}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, MessageCarriesTimeAndScreenPositionOfItsInput) {
    Desktop().AdvanceClock(1234);
    Desktop().Click(120, 130);
    TMsg msg;
    // No ProcessMessages has run, so the press is still queued; PeekMessage with PM_REMOVE takes
    // it out and exposes the fields it carries.
    ASSERT_TRUE(PeekMessage(msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_EQ(msg.pt, (TPoint{120, 130}));
    EXPECT_EQ(msg.time, Desktop().Now());
    EXPECT_EQ(msg.wParam, MK_LBUTTON);
    // The screen point (120,130) lies in A, giving the client point (20,30).
    EXPECT_EQ(msg.lParam, MakeLParam(20, 30));
}

// One row per case: gapMs is how far the clock advances between the two clicks, dx and dy offset
// the second click from the first, and secondPress is the message name expected for the second
// press.
struct DoubleClickRow {
    const char* name;
    bool classWantsDoubleClicks;
    int dx, dy;
    unsigned gapMs;
    const char* secondPress;
};
// Lets gtest print a row by its name.
void PrintTo(const DoubleClickRow& row, std::ostream* os) { *os << row.name; }


class DoubleClick : public WindowTest, public ::testing::WithParamInterface<DoubleClickRow> {};

TEST_P(DoubleClick, SecondPress) {
    const DoubleClickRow& row = GetParam();
    // The NoDbl class is used only by the row whose class does not want double clicks; the other
    // rows use the class log.Make picks by default.
    RegisterColourClass("NoDbl", clWhite, 0);
    HWND w = row.classWantsDoubleClicks ? log.Make("W", WS_POPUP | WS_VISIBLE, Bounds(10, 10, 50, 50))
                                        : log.Make("W", WS_POPUP | WS_VISIBLE, Bounds(10, 10, 50, 50), nullptr, 0,
                                                   "NoDbl");
    ASSERT_TRUE(w);
    Application->ProcessMessages();
    log.Only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
    log.Take();
    Desktop().Click(30, 30);
    Desktop().AdvanceClock(row.gapMs);
    Desktop().Click(30 + row.dx, 30 + row.dy);
    Application->ProcessMessages();
    // W sits at screen (10,10), so the first click at (30,30) is client (20,20) and the second is
    // (20 + dx, 20 + dy).
    std::string second = std::string("W:") + row.secondPress + "(" + std::to_string(20 + row.dx) + "," +
                         std::to_string(20 + row.dy) + ")";
    std::string up2 = "W:LUP(" + std::to_string(20 + row.dx) + "," + std::to_string(20 + row.dy) + ")";
    EXPECT_EQ(log.Take(), (Lines{"W:LDOWN(20,20)", "W:LUP(20,20)", second, up2}));
}

// Taken together the rows pin the limits: a 500 ms gap still makes a double click and 501 ms does
// not; an offset of 2 pixels on each axis still counts and 3 pixels on one axis does not.
INSTANTIATE_TEST_SUITE_P(
    Window, DoubleClick,
    ::testing::Values(DoubleClickRow{"Quick", true, 0, 0, 100, "LDBL"},
                      DoubleClickRow{"AtTheTimeLimit", true, 0, 0, 500, "LDBL"},
                      DoubleClickRow{"TooSlow", true, 0, 0, 501, "LDOWN"},
                      DoubleClickRow{"MovedTwoPixels", true, 2, -2, 10, "LDBL"},
                      DoubleClickRow{"MovedThreePixels", true, 3, 0, 10, "LDOWN"},
                      DoubleClickRow{"ClassWithoutDblClks", false, 0, 0, 10, "LDOWN"}),
    [](const auto& info) { return std::string(info.param.name); });

// Four presses at one point, 50 ms apart: a press that follows a double click starts over as a
// plain press, so LDOWN and LDBL alternate.
TEST_F(Input, ThirdQuickPressStartsANewSequence) {
    log.Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    for (int i = 0; i < 4; ++i) {
        Desktop().Click(150, 150);
        Desktop().AdvanceClock(50);
    }
    Application->ProcessMessages();
    EXPECT_EQ(log.Take(), (Lines{"A:LDOWN(50,50)", "A:LDBL(50,50)", "A:LDOWN(50,50)", "A:LDBL(50,50)"}));
}

// (199,150) is A's last column and (200,150) is B's first, adjacent and back to back, yet a second
// press on another window stays a plain press.
TEST_F(Input, PressesOnTwoWindowsAreNoDoubleClick) {
    log.Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    Desktop().Click(199, 150);
    Desktop().Click(200, 150);
    Application->ProcessMessages();
    EXPECT_EQ(log.Take(), (Lines{"A:LDOWN(99,50)", "B:LDOWN(0,50)"}));
}

TEST_F(Input, PressOnTitleBarIsNonClientAndStartsTheMoveLoop) {
    HWND f = log.Make("F", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(400, 300, 200, 150));
    Application->ProcessMessages();
    log.Only({WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_LBUTTONDOWN, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE});
    WPARAM hit = 0;
    log.On("F", [&](HWND, TMessage& m) {
        if (m.Msg == WM_NCLBUTTONDOWN) hit = m.WParam;
        return false;
    });
    // The press is 10 pixels below the top of the frame at (400,300), past the 4-pixel sizing
    // frame, so the hit test reports the caption.
    Desktop().Click(450, 310); // 4-pixel sizing frame, then the caption
    Application->ProcessMessages();
    EXPECT_EQ(hit, static_cast<WPARAM>(HTCAPTION));
    // The release ends the move loop inside DefWindowProc; the window never sees it.
    EXPECT_EQ(log.Take(), (Lines{"F:NCLDOWN(450,310)", "F:ENTERSIZEMOVE", "F:EXITSIZEMOVE"}));
    TRect r;
    GetWindowRect(f, r);
    // The press and release came at one point, so the move loop leaves the window where it was.
    EXPECT_EQ(r, Bounds(400, 300, 200, 150));
    // A press in the client area is a client message in client coordinates.
    Desktop().Click(410, 340);
    Application->ProcessMessages();
    // The client point is the offset into the window, (10,40), less the left and top non-client
    // insets of the style.
    TRect in = NonClientInsets(WS_OVERLAPPEDWINDOW, 0);
    EXPECT_EQ(log.Take(),
              (Lines{"F:LDOWN(" + std::to_string(10 - in.Left) + "," + std::to_string(40 - in.Top) + ")"}));
}

TEST_F(Input, HitTestCodesOfAFrame) {
    HWND f = log.Make("F", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(400, 300, 200, 150));
    struct Row {
        TPoint pt;
        int code;
    } rows[] = {{{401, 380}, HTLEFT},     {{598, 380}, HTRIGHT},      {{500, 300}, HTTOP},
                {{500, 449}, HTBOTTOM},   {{400, 300}, HTTOPLEFT},    {{599, 449}, HTBOTTOMRIGHT},
                {{500, 310}, HTCAPTION},  {{500, 380}, HTCLIENT},     {{590, 310}, HTCLOSE},
                {{406, 310}, HTSYSMENU},  {{399, 380}, HTNOWHERE}};
    for (const Row& r : rows) {
        EXPECT_EQ(SendMessage(f, WM_NCHITTEST, 0, PointToLParam(r.pt)), r.code) << r.pt.X << "," << r.pt.Y;
    }
}

TEST_F(Input, KeysGoToTheFocusedWindowAndTranslateToCharacters) {
    log.Only({WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSCHAR});
    SetFocus(b);
    Desktop().PressKey('A');
    Desktop().ReleaseKey('A');
    Desktop().PressKey('A', {ssShift});
    Desktop().ReleaseKey('A');
    Application->ProcessMessages();
    EXPECT_EQ(log.Take(), (Lines{"B:KEYDOWN 65", "B:CHAR 97", "B:KEYUP 65", "B:KEYDOWN 16", "B:KEYDOWN 65",
                                 "B:CHAR 65", "B:KEYUP 65", "B:KEYUP 16"}));
    // GetKeyState is negative only while the key is down; a non-negative value shows that Shift
    // went up with the release.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    Desktop().TypeText("h\xC3\xA9!");
    Application->ProcessMessages();
    Lines chars;
    for (const std::string& l : log.Take()) {
        if (l.rfind("B:CHAR", 0) == 0) chars.push_back(l);
    }
    EXPECT_EQ(chars, (Lines{"B:CHAR 104", "B:CHAR 233", "B:CHAR 33"}));

    Desktop().PressKey('F', {ssAlt});
    Application->ProcessMessages();
    // Pressing with Alt yields SYSKEYDOWN for Alt (18) and for F, and SYSCHAR 102 in place of
    // CHAR; F is released only after the check, so its release messages stay out of these lines.
    EXPECT_EQ(log.Take(), (Lines{"B:SYSKEYDOWN 18", "B:SYSKEYDOWN 70", "B:SYSCHAR 102"}));
    Desktop().ReleaseKey('F');
    Application->ProcessMessages();
}

TEST_F(Input, ClickOnAnInactiveWindowActivatesAndRaisesIt) {
    // C is created last and becomes the active window, covering part of A and B; (120,130) lies
    // inside A but outside C.
    HWND c = log.Make("C", WS_POPUP | WS_VISIBLE, Bounds(150, 120, 100, 50)); // over A and B, active
    Application->ProcessMessages();
    EXPECT_EQ(GetActiveWindow(), c);
    EXPECT_EQ(WindowFromPoint({160, 130}), c);
    log.Only({WM_ACTIVATE, WM_LBUTTONDOWN});
    Desktop().Click(120, 130); // A, beside C
    Application->ProcessMessages();
    // The press first deactivates C and then activates A, and A gets the press only after that; A
    // is then drawn above C at (160,130).
    EXPECT_EQ(log.Take(), (Lines{"C:ACTIVATE", "A:ACTIVATE", "A:LDOWN(20,30)"}));
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(WindowFromPoint({160, 130}), a);
}

TEST_F(Input, FocusMessagesNameTheOtherWindow) {
    HWND child1 = log.Make("C1", WS_CHILD | WS_VISIBLE, Bounds(0, 0, 10, 10), a);
    HWND child2 = log.Make("C2", WS_CHILD | WS_VISIBLE, Bounds(20, 0, 10, 10), a);
    SetFocus(child1);
    std::vector<std::pair<std::string, WPARAM>> seen;
    auto rec = [&](const std::string& n) {
        return [&seen, n](HWND, TMessage& m) {
            if (m.Msg == WM_SETFOCUS || m.Msg == WM_KILLFOCUS)
                seen.push_back({n + (m.Msg == WM_SETFOCUS ? ":SET" : ":KILL"), m.WParam});
            return false;
        };
    };
    log.On("C1", rec("C1"));
    log.On("C2", rec("C2"));
    // SetFocus returns the window that lost focus; each WM_KILLFOCUS carries the window gaining
    // focus and each WM_SETFOCUS the one losing it.
    EXPECT_EQ(SetFocus(child2), child1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("C1:KILL"), reinterpret_cast<WPARAM>(child2)));
    EXPECT_EQ(seen[1], std::make_pair(std::string("C2:SET"), reinterpret_cast<WPARAM>(child1)));
    EXPECT_EQ(GetFocus(), child2);
    // Focus inside another top-level window activates that window.
    SetFocus(b);
    EXPECT_EQ(GetActiveWindow(), b);
    // A disabled window cannot take the focus; disabling the focused one drops it.
    EnableWindow(a, 0);
    EXPECT_EQ(SetFocus(child1), nullptr);
    EXPECT_EQ(GetFocus(), b);
    EnableWindow(b, 0);
    // Disabling b, which holds the focus, leaves no window focused.
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(Input, ApplicationActivationReachesEveryTopLevelWindow) {
    log.Only({WM_ACTIVATEAPP});
    SetActiveWindow(a);
    log.Take();
    // Deactivating the application sends WM_ACTIVATEAPP to A and then B and clears the active
    // window; reactivating restores A as the active window.
    Desktop().ActivateApp(false);
    Application->ProcessMessages();
    EXPECT_FALSE(IsAppActive());
    EXPECT_EQ(GetActiveWindow(), nullptr);
    Lines off = log.Take();
    EXPECT_EQ(off, (Lines{"A:ACTIVATEAPP", "B:ACTIVATEAPP"}));
    Desktop().ActivateApp(true);
    Application->ProcessMessages();
    EXPECT_TRUE(IsAppActive());
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(Input, CaptureChangesAreAnnounced) {
    std::vector<std::pair<std::string, LPARAM>> seen;
    auto rec = [&](const std::string& n) {
        return [&seen, n](HWND, TMessage& m) {
            if (m.Msg == WM_CAPTURECHANGED) seen.push_back({n, m.LParam});
            return false;
        };
    };
    log.On("A", rec("A"));
    log.On("B", rec("B"));
    // SetCapture returns the previous holder; A's WM_CAPTURECHANGED names B as the new holder, and
    // the release gives B an LParam of 0.
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_TRUE(ReleaseCapture());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("A"), reinterpret_cast<LPARAM>(b)));
    EXPECT_EQ(seen[1], std::make_pair(std::string("B"), LPARAM{0}));
}

TEST_F(Input, EnterAndLeaveCanBeTrackedByAReplacementHook) {
    std::vector<TPoint> points;
    // While the hook is set it receives each move's screen point and the log shows no ENTER or
    // LEAVE; once it is cleared, moving back into A produces A's ENTER again, and B gets no LEAVE
    // because it never had an ENTER.
    SetMouseTrackHook([&](TPoint p) { points.push_back(p); });
    Desktop().MoveMouse(150, 150);
    Desktop().MoveMouse(250, 150);
    Application->ProcessMessages();
    EXPECT_EQ(points, (std::vector<TPoint>{{150, 150}, {250, 150}}));
    Lines lines = log.Take();
    EXPECT_EQ(lines, (Lines{"A:MOVE(50,50)", "B:MOVE(50,50)"})); // no CM_MOUSEENTER/LEAVE of its own
    SetMouseTrackHook(nullptr);
    Desktop().MoveMouse(150, 150);
    Application->ProcessMessages();
    EXPECT_EQ(log.Take(), (Lines{"A:MOVE(50,50)", "A:ENTER"}));
}

TEST_F(Input, DisabledWindowsTakeNoInputAndLetNothingThrough) {
    HWND child = log.Make("AC", WS_CHILD | WS_VISIBLE | WS_DISABLED, Bounds(10, 10, 20, 20), a);
    HWND cover = log.Make("Cover", WS_POPUP | WS_VISIBLE | WS_DISABLED, Bounds(150, 150, 100, 100));
    Application->ProcessMessages();
    log.Only({WM_LBUTTONDOWN});
    log.Take();
    // (220,160) lies over both B and the disabled Cover, yet no window is logged receiving the
    // press.
    Desktop().Click(220, 160); // on the disabled top-level window over B: nobody gets the press
    // The disabled child spans screen 110..129, so this press reaches its parent A as (15,15).
    Desktop().Click(115, 115); // on the disabled child: its parent does
    Application->ProcessMessages();
    EXPECT_EQ(log.Take(), (Lines{"A:LDOWN(15,15)"}));
    (void)child;
    (void)cover;
}
