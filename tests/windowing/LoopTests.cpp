/*
 * Exercises the simulated message queue and the loops built on it. Each test makes windows with
 * log.Make, narrows what is recorded with log.Only, hooks handlers with log.On, and drives input
 * through Desktop() or direct posts. It then compares the recorded lines that log.Take() returns.
 * The cases cover a modal loop inside a handler, posted against sent ordering, a quit crossing
 * nested loops, PeekMessage filters, paint that stays queued, waits that throw EWouldBlock instead
 * of blocking, and the queue of a destroyed window.
 */
#include "WinTestKit.h"

using namespace vcl;
using namespace wintest;

namespace {
class Loops : public WindowTest {};
} // namespace

TEST_F(Loops, ModalLoopPeeksAPressOutsideEndsAndThePressIsStillDispatched) {
    HWND btn = log.Make("Btn", WS_POPUP | WS_VISIBLE, Bounds(0, 0, 50, 20));
    log.Make("Other", WS_POPUP | WS_VISIBLE, Bounds(300, 300, 100, 100));
    Application->ProcessMessages();
    log.Only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_USER});
    log.Take();
    const TRect panelRect = Bounds(0, 20, 100, 80);
    log.On("Btn", [&](HWND h, TMessage& m) {
        // The expected log puts Btn:USER before Btn:LUP, so the loop opened under WM_USER is the
        // one that dispatches the button's release and every later click.
        if (m.Msg == WM_LBUTTONDOWN) PostMessage(h, WM_USER, 0, 0); // never opened from the handler itself
        if (m.Msg != WM_USER) return false;
        HWND panel = log.Make("Panel", WS_POPUP | WS_VISIBLE, panelRect, nullptr, WS_EX_TOPMOST);
        bool done = false;
        while (!done) {
            TMsg msg;
            // Peeking without removal leaves the press queued for the HandleMessage below, which
            // is why Other:LDOWN falls between the loop's note and its return.
            if (PeekMessage(msg, nullptr, 0, 0, PM_NOREMOVE)) {
                if (msg.message == WM_QUIT) done = true;
                if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN) {
                    TPoint c;
                    GetCursorPos(c);
                    // panelRect spans x 0 to 100 and y 20 to 100. So (50,50) stays inside and
                    // reaches the panel as client point (50,30), while (350,350) ends the loop and
                    // reaches Other as (50,50).
                    if (c.X < panelRect.Left || c.X > panelRect.Right || c.Y < panelRect.Top || c.Y > panelRect.Bottom) {
                        log.Note("loop sees press outside");
                        done = true;
                    }
                }
            }
            // Runs on every pass, including the one that set done, so the peeked press is still
            // dispatched; with nothing queued it throws EWouldBlock rather than spinning.
            Application->HandleMessage();
        }
        // The release at (350,350) is still queued here, so the outer ProcessMessages delivers
        // Other:LUP after "loop returns".
        DestroyWindow(panel);
        log.Note("loop returns");
        return true;
    });
    Desktop().Click(10, 10);   // opens
    Desktop().Click(50, 50);   // inside the panel: stays open
    Desktop().Click(350, 350); // outside: closes, and Other still gets its press
    Application->ProcessMessages();
    EXPECT_EQ(log.Take(), (Lines{"Btn:LDOWN(10,10)", "Btn:USER", "Btn:LUP(10,10)", "Panel:LDOWN(50,30)",
                                 "Panel:LUP(50,30)", "loop sees press outside", "Other:LDOWN(50,50)", "loop returns",
                                 "Other:LUP(50,50)"}));
    EXPECT_TRUE(IsWindow(btn));
}

TEST_F(Loops, PostedMessageRunsAfterTheCurrentHandlerReturns) {
    HWND w = log.Make("W", WS_POPUP, Bounds(0, 0, 10, 10));
    log.Only({WM_USER, WM_USER + 1, WM_USER + 2});
    log.On("W", [&](HWND h, TMessage& m) {
        if (m.Msg == WM_USER + 1) {
            // Posted before the send, yet USER2 comes last: a post waits for a loop pass after
            // this handler returns, while the send nests inside it.
            PostMessage(h, WM_USER + 2, 0, 0);
            SendMessage(h, WM_USER, 0, 0); // sent: runs at once
            log.Note("handler returns");
        }
        return false;
    });
    PostMessage(w, WM_USER + 1, 0, 0);
    Application->ProcessMessages();
    EXPECT_EQ(log.Take(), (Lines{"W:USER1", "W:USER", "handler returns", "W:USER2"}));
}

TEST_F(Loops, QuitEndsEveryNestedLoop) {
    HWND w = log.Make("W", WS_POPUP, Bounds(0, 0, 10, 10));
    log.Only({WM_USER, WM_USER + 1, WM_USER + 2});
    log.On("W", [&](HWND h, TMessage& m) {
        if (m.Msg == WM_USER) {
            // Starts a chain: WM_USER runs an application-style loop, WM_USER+1 inside it runs a
            // raw GetMessage loop, and WM_USER+2 inside that calls Terminate.
            PostMessage(h, WM_USER + 1, 0, 0);
            while (!Application->Terminated()) Application->HandleMessage(); // the application's kind of loop
            log.Note("application loop ends");
        } else if (m.Msg == WM_USER + 1) {
            PostMessage(h, WM_USER + 2, 0, 0);
            TMsg msg;
            int r;
            while ((r = GetMessage(msg, nullptr, 0, 0)) > 0) { // a raw loop passes the request on
                TranslateMessage(msg);
                DispatchMessage(msg);
            }
            // r is 0 only when WM_QUIT was taken and -1 on error. Reposting just the real quit,
            // with its exit code, is what leaves the quit that the final GetMessage below still
            // finds.
            if (r == 0) PostQuitMessage(static_cast<int>(msg.wParam));
            log.Note("raw loop ends");
        } else if (m.Msg == WM_USER + 2) {
            Application->Terminate();
        }
        return false;
    });
    PostMessage(w, WM_USER, 0, 0);
    Application->Run();
    EXPECT_EQ(log.Take(), (Lines{"W:USER", "W:USER1", "W:USER2", "raw loop ends", "application loop ends"}));
    EXPECT_TRUE(Application->Terminated());
    TMsg msg;
    EXPECT_EQ(GetMessage(msg, nullptr, 0, 0), 0); // still there for any loop further out
}

TEST_F(Loops, QuitComesAfterEarlierPostsOnceAndPeekingLeavesIt) {
    HWND w = log.Make("W", WS_POPUP, Bounds(0, 0, 10, 10));
    PostMessage(w, WM_USER, 0, 0);
    // The two quits collapse into one carrying the later code, 4, and it is delivered after every
    // ordinary post, even WM_USER+1 posted after it.
    PostQuitMessage(3);
    PostQuitMessage(4);
    PostMessage(w, WM_USER + 1, 0, 0);
    TMsg m;
    std::vector<UINT> order;
    ASSERT_TRUE(PeekMessage(m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)); // passes any filter
    EXPECT_EQ(m.message, WM_QUIT);
    while (PeekMessage(m, nullptr, 0, 0, PM_REMOVE)) order.push_back(m.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_USER + 1, WM_QUIT}));
    EXPECT_EQ(m.wParam, 4u);
    EXPECT_FALSE(QuitPending());
}

TEST_F(Loops, PeekFiltersByWindowTreeAndRange) {
    HWND a = log.Make("A", WS_POPUP, Bounds(0, 0, 10, 10));
    HWND child = log.Make("AC", WS_CHILD, Bounds(0, 0, 5, 5), a);
    HWND b = log.Make("B", WS_POPUP, Bounds(0, 0, 10, 10));
    // The wParam values 1 to 4 tag each post, so each peek below shows which message came out.
    PostMessage(b, WM_USER, 1, 0);
    PostMessage(child, WM_USER + 1, 2, 0);
    PostMessage(nullptr, WM_USER + 2, 3, 0);
    PostMessage(a, WM_USER + 2, 4, 0);
    TMsg m;
    ASSERT_TRUE(PeekMessage(m, a, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, 2u); // the child's message belongs to A's tree
    // Only the post to no window (3) matches the thread-only filter. It is removed, then 4,
    // leaving 1 and 2.
    ASSERT_TRUE(PeekMessage(m, HWND_THREADONLY, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 3u);
    ASSERT_TRUE(PeekMessage(m, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(m.wParam, 4u);
    // A's tree now holds only the child's WM_USER+1, outside this range.
    EXPECT_FALSE(PeekMessage(m, a, WM_USER, WM_USER, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 1u);
    EXPECT_FALSE(PeekMessage(m, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(PostedMessageCount(), 1);
}

TEST_F(Loops, PaintStaysQueuedUntilTheWindowIsValidated) {
    HWND w = log.Make("W", WS_POPUP | WS_VISIBLE, Bounds(0, 0, 10, 10));
    Application->ProcessMessages();
    InvalidateRect(w, nullptr, 1);
    TMsg m;
    // PM_REMOVE returns the paint message but does not take it off the queue; it keeps coming
    // back, unfiltered too, until the window is validated.
    ASSERT_TRUE(PeekMessage(m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_EQ(m.hwnd, w);
    ASSERT_TRUE(PeekMessage(m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    ValidateRect(w, nullptr);
    EXPECT_FALSE(PeekMessage(m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Loops, WaitingWithNothingToComeThrowsInsteadOfHanging) {
    HWND a = log.Make("A", WS_POPUP, Bounds(0, 0, 10, 10));
    HWND b = log.Make("B", WS_POPUP, Bounds(0, 0, 10, 10));
    TMsg m;
    EXPECT_THROW(GetMessage(m, nullptr, 0, 0), EWouldBlock);
    EXPECT_THROW(WaitMessage(), EWouldBlock);
    EXPECT_THROW(Application->HandleMessage(), EWouldBlock);
    // Something is queued, but not for the window asked about.
    PostMessage(b, WM_USER, 0, 0);
    EXPECT_THROW(GetMessage(m, a, 0, 0), EWouldBlock);
    EXPECT_EQ(GetMessage(m, b, 0, 0), 1);
    // A window that has gone is an error of its own.
    DestroyWindow(a);
    EXPECT_EQ(GetMessage(m, a, 0, 0), -1);
}

TEST_F(Loops, QueuedMessagesOfADestroyedWindowAreDropped) {
    HWND w = log.Make("W", WS_POPUP, Bounds(0, 0, 10, 10));
    PostMessage(w, WM_USER, 0, 0);
    // Destroying the window drops its queued WM_USER. Afterwards, posting to the dead handle fails
    // and sending returns 0.
    DestroyWindow(w);
    TMsg m;
    EXPECT_FALSE(PeekMessage(m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
}
