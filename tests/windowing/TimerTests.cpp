// Timers: deadlines, coalescing, priority below input, killing from a handler, timers of a
// destroyed window, timer procedures, and how long an idle loop sleeps. Time moves only by the
// headless desktop's clock, so nothing here sleeps.
#include "WinTestKit.h"
#include "windowing/Timers.h"

using namespace vcl;
using namespace wintest;

namespace {

class Timers : public WindowTest {
protected:
    // A window that notes "name:TIMER id" for each WM_TIMER and runs `onTimer` after noting it.
    HWND TimerWindow(const std::string& name, std::function<void(HWND, UINT_PTR)> onTimer = {}) {
        HWND h = log.Make(name, WS_POPUP, Bounds(0, 0, 10, 10));
        log.On(name, [this, name, onTimer](HWND hwnd, TMessage& m) {
            if (m.Msg != WM_TIMER) return false;
            log.Note(name + ":TIMER " + std::to_string(m.WParam));
            if (onTimer) onTimer(hwnd, m.WParam);
            return true;
        });
        return h;
    }
    void Advance(unsigned ms) {
        Desktop().AdvanceClock(ms);
        Application->ProcessMessages();
    }
};

std::vector<std::string> gProcCalls;
void NoteProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time) {
    gProcCalls.push_back(std::string(hwnd ? "window" : "thread") + " " + std::to_string(msg) + " " +
                         std::to_string(id) + " @" + std::to_string(time));
}

} // namespace

TEST_F(Timers, DueTimersComeInDeadlineOrderAndOneMessageEachHoweverLate) {
    HWND a = TimerWindow("A");
    HWND b = TimerWindow("B");
    SetTimer(a, 1, 300);
    SetTimer(b, 2, 100);
    SetTimer(a, 3, 200);
    Advance(99);
    EXPECT_TRUE(log.Take().empty());
    Advance(1000); // every timer expired many times over: one message each, earliest deadline first
    EXPECT_EQ(log.Take(), (Lines{"B:TIMER 2", "A:TIMER 3", "A:TIMER 1"}));
    // Each counts again from the moment its message was taken.
    Advance(100);
    EXPECT_EQ(log.Take(), (Lines{"B:TIMER 2"}));
    Advance(100);
    EXPECT_EQ(log.Take(), (Lines{"B:TIMER 2", "A:TIMER 3"}));
}

TEST_F(Timers, SetTimerOnAnExistingIdRestartsItsCountWithTheNewInterval) {
    HWND a = TimerWindow("A");
    EXPECT_EQ(SetTimer(a, 7, 100), 7u);
    Desktop().AdvanceClock(80);
    EXPECT_EQ(SetTimer(a, 7, 50), 7u);
    EXPECT_EQ(TimerCount(), 1);
    Advance(49);
    EXPECT_TRUE(log.Take().empty());
    Advance(1);
    EXPECT_EQ(log.Take(), (Lines{"A:TIMER 7"}));
    // Below the minimum the interval is the minimum.
    SetTimer(a, 8, 0);
    Advance(USER_TIMER_MINIMUM - 1);
    EXPECT_TRUE(log.Take().empty());
    Advance(1);
    EXPECT_EQ(log.Take(), (Lines{"A:TIMER 8"}));
}

TEST_F(Timers, TimerMessagesComeAfterPostedInputAndPaint) {
    HWND a = TimerWindow("A");
    ShowWindow(a, SW_SHOW);
    SetActiveWindow(a);
    Application->ProcessMessages();
    log.Take();
    log.Only({WM_USER, WM_KEYDOWN, WM_PAINT});
    SetTimer(a, 1, 10);
    Desktop().AdvanceClock(10);
    Desktop().PressKey('K');
    InvalidateRect(a, nullptr, 1);
    PostMessage(a, WM_USER, 0, 0);
    Application->ProcessMessages();
    EXPECT_EQ(log.Take(), (Lines{"A:USER", "A:KEYDOWN 75", "A:PAINT", "A:TIMER 1"}));
}

TEST_F(Timers, ATimerAlwaysDueNeverStarvesInput) {
    // The handler is slower than the interval: the timer is due again every time it returns.
    HWND a = TimerWindow("A", [](HWND, UINT_PTR) { Desktop().AdvanceClock(50); });
    ShowWindow(a, SW_SHOW);
    SetActiveWindow(a);
    Application->ProcessMessages();
    log.Only({WM_KEYDOWN, WM_CHAR});
    log.Take();
    SetTimer(a, 1, 10);
    Desktop().AdvanceClock(10);
    TMsg msg;
    ASSERT_TRUE(Application->ProcessMessage(msg)); // the first timer message
    Desktop().PressKey('A');
    Desktop().PressKey('B');
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Application->ProcessMessage(msg));
    EXPECT_EQ(log.Take(), (Lines{"A:TIMER 1", "A:KEYDOWN 65", "A:CHAR 97", "A:KEYDOWN 66", "A:CHAR 98", "A:TIMER 1"}));
}

TEST_F(Timers, KillTimerInsideTheHandlerStopsItAndAnotherDueTimer) {
    HWND a = TimerWindow("A", [](HWND h, UINT_PTR id) {
        if (id == 1) {
            EXPECT_TRUE(KillTimer(h, 1));
            EXPECT_TRUE(KillTimer(h, 2)); // due too, but its message never comes
        }
    });
    SetTimer(a, 1, 100);
    SetTimer(a, 2, 150);
    Advance(200);
    EXPECT_EQ(log.Take(), (Lines{"A:TIMER 1"}));
    EXPECT_EQ(TimerCount(), 0);
    Advance(1000);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_FALSE(KillTimer(a, 1)); // already gone
}

TEST_F(Timers, ADestroyedWindowsTimersAreDropped) {
    HWND a = TimerWindow("A");
    HWND b = TimerWindow("B", [&](HWND, UINT_PTR) { DestroyWindow(a); }); // a's timer was due as well
    SetTimer(b, 1, 100);
    SetTimer(a, 1, 200);
    SetTimer(a, 2, 300);
    EXPECT_EQ(TimerCount(), 3);
    Advance(300);
    EXPECT_EQ(log.Take(), (Lines{"B:TIMER 1", "A:DESTROY", "A:NCDESTROY"}));
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(TimerCount(), 1);
    EXPECT_EQ(SetTimer(a, 5, 100), 0u); // no timers for a window that is gone
    EXPECT_FALSE(KillTimer(a, 1));
}

TEST_F(Timers, TimerProceduresRunInsteadOfTheWindowProcedureAndForgedOnesNever) {
    gProcCalls.clear();
    HWND a = TimerWindow("A");
    SetTimer(a, 4, 100, NoteProc);
    UINT_PTR thread = SetTimer(nullptr, 0, 100, NoteProc);
    UINT_PTR other = SetTimer(nullptr, 0, 500, NoteProc);
    EXPECT_NE(thread, 0u);
    EXPECT_NE(thread, other);
    Desktop().AdvanceClock(100);
    const DWORD now = GetTickCount();
    Application->ProcessMessages();
    EXPECT_EQ(gProcCalls, (Lines{"window 275 4 @" + std::to_string(now), "thread 275 " + std::to_string(thread) + " @" +
                                                                            std::to_string(now)}));
    EXPECT_TRUE(log.Take().empty()); // the window procedure did not see them
    // A thread timer id given again replaces that timer.
    EXPECT_EQ(SetTimer(nullptr, thread, 1000, NoteProc), thread);
    EXPECT_EQ(TimerCount(), 3);
    // A WM_TIMER posted with an lParam that is no live timer's procedure calls nothing.
    gProcCalls.clear();
    PostMessage(a, WM_TIMER, 99, reinterpret_cast<LPARAM>(&NoteProc));
    Application->ProcessMessages();
    EXPECT_TRUE(gProcCalls.empty());
}

TEST_F(Timers, AnIdleLoopWaitsInPollForTheNearestTimer) {
    // The headless backend has nothing to wait for and says so (EWouldBlock) instead of
    // blocking; the timeout the loop computed for its poll is what a real backend sleeps.
    HWND a = TimerWindow("A");
    EXPECT_THROW(Application->HandleMessage(), EWouldBlock);
    EXPECT_EQ(LastMessageWaitTimeout(), -1); // no timer: no timeout
    SetTimer(a, 1, 400);
    SetTimer(a, 2, 250);
    Desktop().AdvanceClock(100);
    const int waits = MessageWaitCount();
    EXPECT_THROW(Application->HandleMessage(), EWouldBlock); // idle: one wait of at most 150 ms
    EXPECT_EQ(MessageWaitCount(), waits + 1);
    EXPECT_EQ(LastMessageWaitTimeout(), 150);
    // A due timer is a message: no wait at all.
    Desktop().AdvanceClock(150);
    Application->HandleMessage();
    EXPECT_EQ(MessageWaitCount(), waits + 1);
    EXPECT_EQ(log.Take(), (Lines{"A:TIMER 2"}));
}

TEST_F(Timers, TheHeadlessDesktopNeverBlocksOnATimerItsClockCannotReach) {
    HWND a = TimerWindow("A");
    SetTimer(a, 1, 100);
    EXPECT_THROW(WaitMessage(), EWouldBlock);
}
