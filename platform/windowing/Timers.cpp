// The timer table and the queue's share of it: which timer is due, the WM_TIMER it gives, and
// how long a loop may sleep before the next one.
#include "windowing/Timers.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "windowing/Backend.h"
#include "windowing/WindowManagerInternal.h"

namespace vcl {

namespace {

struct Timer {
    uintptr_t Window = 0; // 0 for a thread timer
    UINT_PTR Id = 0;
    UINT Elapse = 0;
    TIMERPROC Proc = nullptr;
    DWORD Due = 0;
    uint64_t Order = 0; // creation order, to break ties between equal deadlines
};

struct TimerTable {
    std::vector<Timer> Timers;
    uint64_t NextOrder = 0;
    UINT_PTR NextThreadId = 0x7FF0;
    int LastWaitTimeout = -1;
    int WaitCount = 0;
};

TimerTable& Table() {
    static TimerTable table;
    return table;
}

// Milliseconds from now until `due`, negative when it has passed (the clock may wrap).
int32_t Remaining(DWORD due, DWORD now) { return static_cast<int32_t>(due - now); }

std::vector<Timer>::iterator FindTimer(uintptr_t window, UINT_PTR id) {
    auto& timers = Table().Timers;
    return std::find_if(timers.begin(), timers.end(),
                        [&](const Timer& t) { return t.Window == window && t.Id == id; });
}

} // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    uintptr_t window = 0;
    if (hwnd) {
        wm::Wnd* w = wm::Find(hwnd);
        if (!w || w->Destroying) return 0;
        window = w->Handle;
    }
    elapse = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    TimerTable& table = Table();
    auto it = FindTimer(window, id);
    if (!window && (id == 0 || it == table.Timers.end())) {
        // A new thread timer gets an id of its own.
        do {
            id = ++table.NextThreadId;
        } while (FindTimer(0, id) != table.Timers.end() || id == 0);
        it = table.Timers.end();
    }
    const DWORD due = Backend().Now() + elapse;
    if (it != table.Timers.end()) {
        it->Elapse = elapse;
        it->Proc = proc;
        it->Due = due;
    } else {
        table.Timers.push_back({window, id, elapse, proc, due, table.NextOrder++});
    }
    return window && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    uintptr_t window = 0;
    if (hwnd) {
        wm::Wnd* w = wm::Find(hwnd);
        if (!w) return 0;
        window = w->Handle;
    }
    auto it = FindTimer(window, id);
    if (it == Table().Timers.end()) return 0;
    Table().Timers.erase(it);
    return 1;
}

int TimerCount() { return static_cast<int>(Table().Timers.size()); }
int LastMessageWaitTimeout() { return Table().LastWaitTimeout; }
int MessageWaitCount() { return Table().WaitCount; }

namespace wm {

bool TakeDueTimer(const std::function<bool(const TMsg&)>& matches, bool remove, TMsg& out) {
    auto& timers = Table().Timers;
    const DWORD now = Backend().Now();
    Timer* best = nullptr;
    TMsg candidate;
    for (Timer& t : timers) {
        if (Remaining(t.Due, now) > 0) continue;
        TMsg m;
        m.hwnd = HwndFromValue(t.Window);
        m.message = WM_TIMER;
        m.wParam = t.Id;
        m.lParam = reinterpret_cast<LPARAM>(t.Proc);
        m.time = now;
        m.pt = S().Cursor;
        if (!matches(m)) continue;
        // Earliest deadline first; equal deadlines in the order the timers were made.
        if (best && (Remaining(t.Due, best->Due) > 0 || (t.Due == best->Due && t.Order > best->Order))) continue;
        best = &t;
        candidate = m;
    }
    if (!best) return false;
    // The timer counts again from the moment its message is taken (one message however late).
    if (remove) best->Due = now + best->Elapse;
    out = candidate;
    return true;
}

bool AnyTimerDue() {
    const DWORD now = Backend().Now();
    for (const Timer& t : Table().Timers)
        if (Remaining(t.Due, now) <= 0) return true;
    return false;
}

int TimerWaitTimeout() {
    const auto& timers = Table().Timers;
    if (timers.empty()) return -1;
    const DWORD now = Backend().Now();
    int32_t nearest = INT32_MAX;
    for (const Timer& t : timers) nearest = std::min(nearest, Remaining(t.Due, now));
    return nearest < 0 ? 0 : static_cast<int>(nearest);
}

void NoteMessageWait(int timeout) {
    Table().LastWaitTimeout = timeout;
    ++Table().WaitCount;
}

bool IsTimerProc(HWND hwnd, UINT_PTR id, LPARAM proc) {
    auto it = FindTimer(HwndValue(hwnd), id);
    return proc && it != Table().Timers.end() && reinterpret_cast<LPARAM>(it->Proc) == proc;
}

void DropWindowTimers(uintptr_t handle) {
    auto& timers = Table().Timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [handle](const Timer& t) { return t.Window == handle; }),
                 timers.end());
}

void ResetTimers() {
    Table().Timers.clear();
    Table().LastWaitTimeout = -1;
}

} // namespace wm

} // namespace vcl
