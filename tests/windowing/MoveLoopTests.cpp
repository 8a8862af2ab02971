/*
 * Tests the system move and size loop that WM_SYSCOMMAND starts. The fixture's tool window F
 * answers a client-area press by sending SC_MOVE | HTCAPTION. That runs a nested loop bracketed by
 * WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE, which sends WM_MOVING for each pointer move and returns on
 * release, cancel or quit, after which "loop returned" is noted. The onMoving hook lets a test
 * inspect or rewrite each proposed rectangle.
 */
#include "WinTestKit.h"

using namespace vcl;
using namespace wintest;

namespace {

std::string R(const TRect& r) {
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom) + ")";
}

// A tool window that starts the system move loop when its client area is pressed, as a torn-off
// panel does.
class MoveLoop : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        f = log.Make("F", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, Bounds(100, 100, 200, 150), nullptr,
                     WS_EX_TOOLWINDOW);
        Application->ProcessMessages();
        log.Only({WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, WM_LBUTTONUP});
        log.On("F", [this](HWND h, TMessage& m) {
            // Logged by hand because log.Only leaves WM_MOVING out. onMoving may edit the drag
            // rectangle in place, and the window lands where that edit says.
            if (m.Msg == WM_MOVING) {
                TWMMoving mv(m);
                log.Note("MOVING" + R(*mv.DragRect));
                if (onMoving) onMoving(h, *mv.DragRect);
                m.Result = 1;
                return true;
            }
            if (m.Msg == WM_LBUTTONDOWN) {
                SendMessage(h, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0); // 0xF012
                log.Note("loop returned");
                return true;
            }
            return false;
        });
        log.Take();
    }
    TRect Where() {
        TRect r;
        GetWindowRect(f, r);
        return r;
    }
    HWND f = nullptr;
    std::function<void(HWND, TRect&)> onMoving;
};

} // namespace

TEST_F(MoveLoop, WindowFollowsTheDragUntilRelease) {
    Desktop().MoveMouse(150, 150);
    Desktop().PressMouse();
    Desktop().MoveMouse(160, 155);
    Desktop().MoveMouse(180, 170);
    Desktop().ReleaseMouse();
    Desktop().MoveMouse(400, 400);
    Application->ProcessMessages();
    // Each rectangle is the start (100,100,300,250) shifted by the pointer's offset from the
    // press, so (160,155) gives +10,+5. No LUP appears because the loop consumes the release, and
    // the later move to (400,400) leaves the window alone.
    EXPECT_EQ(log.Take(), (Lines{"F:ENTERSIZEMOVE", "MOVING(110,105,310,255)", "MOVING(130,120,330,270)",
                                 "F:EXITSIZEMOVE", "loop returned"}));
    EXPECT_EQ(Where(), Bounds(130, 120, 200, 150));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(WindowFromPoint({135, 125}), f);
}

TEST_F(MoveLoop, HandlerOfWMMovingDecidesWhereTheWindowGoes) {
    onMoving = [](HWND, TRect& r) { // snap to a 50-pixel grid
        // Dragging to (180,170) proposes left 130, top 120, which rounds to 150 and 100.
        int left = (r.Left + 25) / 50 * 50, top = (r.Top + 25) / 50 * 50;
        r = Bounds(left, top, r.Width(), r.Height());
    };
    Desktop().MoveMouse(150, 150);
    Desktop().PressMouse();
    Desktop().MoveMouse(180, 170);
    Desktop().ReleaseMouse();
    Application->ProcessMessages();
    EXPECT_EQ(Where(), Bounds(150, 100, 200, 150));
}

TEST_F(MoveLoop, CancelModeFromWMMovingEndsTheLoopEarly) {
    onMoving = [](HWND h, TRect& r) {
        if (r.Left >= 130) SendMessage(h, WM_CANCELMODE, 0, 0);
    };
    log.Only({WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, WM_LBUTTONUP, WM_MOUSEMOVE});
    Desktop().MoveMouse(150, 150);
    Desktop().PressMouse();
    Desktop().MoveMouse(160, 150);
    Desktop().MoveMouse(185, 150); // proposes 135: cancels
    Desktop().MoveMouse(200, 150); // an ordinary move again
    Desktop().ReleaseMouse();
    Application->ProcessMessages();
    // Client points sit 3 right and 19 below the window corner, so (150,150) logs MOVE(47,31).
    // After the cancel the window keeps 135, and (200,150) logs MOVE(62,31) with an ordinary LUP.
    EXPECT_EQ(log.Take(), (Lines{"F:MOVE(47,31)", "F:ENTERSIZEMOVE", "MOVING(110,100,310,250)", "MOVING(135,100,335,250)",
                                 "F:EXITSIZEMOVE", "loop returned", "F:MOVE(62,31)", "F:LUP(62,31)"}));
    EXPECT_EQ(Where(), Bounds(135, 100, 200, 150));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MoveLoop, QuitEndsTheLoopAndStaysQueued) {
    onMoving = [](HWND, TRect&) { PostQuitMessage(5); };
    Desktop().MoveMouse(150, 150);
    Desktop().PressMouse();
    Desktop().MoveMouse(160, 150);
    Desktop().MoveMouse(170, 150);
    // The quit from the first WM_MOVING ends the loop before the second move is handled, and the
    // quit stays queued afterwards.
    Application->ProcessMessages();
    EXPECT_EQ(log.Take(), (Lines{"F:ENTERSIZEMOVE", "MOVING(110,100,310,250)", "F:EXITSIZEMOVE", "loop returned"}));
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(QuitPending());
}

TEST_F(MoveLoop, ButtonAlreadyUpMeansNoLoop) {
    // No button is down, so the loop returns at once and nothing is logged.
    SendMessage(f, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    EXPECT_EQ(log.Take(), Lines{});
}

TEST_F(MoveLoop, NoReleaseQueuedIsAnErrorNotAHang) {
    Desktop().MoveMouse(150, 150);
    Desktop().PressMouse();
    Desktop().MoveMouse(160, 150);
    // The loop would wait for a release that never comes, so EWouldBlock escapes, and capture is
    // still released.
    EXPECT_THROW(Application->ProcessMessages(), EWouldBlock);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MoveLoop, KeyboardMoveWithArrowsEnterAndEscape) {
    SetFocus(f);
    // The loop reads keys queued beforehand: each arrow moves 8 pixels, Enter keeps the result,
    // and Esc restores the position from before that loop.
    Desktop().PressKey(VK_RIGHT);
    Desktop().PressKey(VK_DOWN);
    Desktop().PressKey(VK_RETURN);
    SendMessage(f, WM_SYSCOMMAND, SC_MOVE, 0);
    EXPECT_EQ(Where(), Bounds(108, 108, 200, 150));
    Desktop().PressKey(VK_LEFT);
    Desktop().PressKey(VK_ESCAPE);
    SendMessage(f, WM_SYSCOMMAND, SC_MOVE, 0);
    EXPECT_EQ(Where(), Bounds(108, 108, 200, 150)); // Esc puts it back
}

TEST_F(MoveLoop, SizingFrameDragResizes) {
    HWND s = log.Make("S", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(400, 300, 200, 150));
    Application->ProcessMessages();
    // Column 599 is the last of the 200-wide window at 400, on its right border. Dragging 20 right
    // widens it to 220, and the vertical move changes nothing.
    Desktop().MoveMouse(599, 380); // right sizing border
    Desktop().PressMouse();
    Desktop().MoveMouse(619, 390);
    Desktop().ReleaseMouse();
    Application->ProcessMessages();
    TRect r;
    GetWindowRect(s, r);
    EXPECT_EQ(r, Bounds(400, 300, 220, 150));
}
