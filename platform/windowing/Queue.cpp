// The message queue, input translation (raw input to window messages), dispatch and the mouse
// tracking that produces CM_MOUSEENTER / CM_MOUSELEAVE.
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "windowing/Queue.h"
#include "windowing/Timers.h"
#include "windowing/WindowManagerInternal.h"

namespace vcl {

using namespace wm;

namespace {

// Covers presses and double-clicks of all three buttons, in both the client and the non-client
// form. DispatchMessage uses it to decide whether WM_MOUSEACTIVATE must be sent before the message
// itself.
bool IsButtonDown(UINT msg) {
    return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN || msg == WM_LBUTTONDBLCLK ||
           msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK || msg == WM_NCLBUTTONDOWN ||
           msg == WM_NCRBUTTONDOWN || msg == WM_NCMBUTTONDOWN || msg == WM_NCLBUTTONDBLCLK ||
           msg == WM_NCRBUTTONDBLCLK || msg == WM_NCMBUTTONDBLCLK;
}

// Takes in the client mouse range and the non-client range. DispatchMessage runs mouse tracking
// after any message that passes.
bool IsMouseMessage(UINT msg) {
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

// CookMouse subtracts this from a client message number to get its non-client form, so both
// families must keep the same order.
constexpr UINT NonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE; // WM_NCxxx = WM_xxx - offset

// Every button other than left and right maps to VK_MBUTTON.
WORD ButtonKey(TMouseButton b) { return b == mbLeft ? VK_LBUTTON : b == mbRight ? VK_RBUTTON : VK_MBUTTON; }

// Reads the cooked key table rather than the async one, so the flags match the input being cooked.
// During CookMouse a just-pressed button is already included, because its bit is set before the
// message is built.
WPARAM MouseKeys() {
    const auto& k = S().Keys;
    WPARAM keys = 0;
    if (k[VK_LBUTTON] & 0x80) keys |= MK_LBUTTON;
    if (k[VK_RBUTTON] & 0x80) keys |= MK_RBUTTON;
    if (k[VK_MBUTTON] & 0x80) keys |= MK_MBUTTON;
    if (k[VK_SHIFT] & 0x80) keys |= MK_SHIFT;
    if (k[VK_CONTROL] & 0x80) keys |= MK_CONTROL;
    return keys;
}

void CookMouse(const TRawInput& in) {
    State& s = S();
    s.Cursor = in.Pt;
    // The button bits change before the target is chosen, so MouseKeys on a press already shows
    // that button.
    if (in.Kind == TRawInputKind::ButtonDown) s.Keys[ButtonKey(in.Button)] |= 0x80;
    if (in.Kind == TRawInputKind::ButtonUp) s.Keys[ButtonKey(in.Button)] &= 0x7F;
    int hit = HTCLIENT;
    uintptr_t target = 0;
    // A capture window that still exists takes every mouse input. In that case hit stays HTCLIENT,
    // so the message always goes out in client form.
    if (s.Capture && Find(s.Capture))
        target = s.Capture;
    else
        target = HitWindow(in.Pt, &hit, true);
    Wnd* w = Find(target);
    if (!w) {
        // Over the bare desktop: no message, but the window the pointer left hears of it.
        if (in.Kind == TRawInputKind::MouseMove) RunMouseTracking(in.Pt);
        if (in.Kind == TRawInputKind::ButtonDown) {
            // A press on the bare desktop breaks any pending double-click.
            s.Click.Valid = false;
            if (s.DesktopPressHook) {
                // The hook is called through a local copy, so it may reset or replace the field
                // while it runs.
                auto hook = s.DesktopPressHook;
                hook(in.Pt);
            }
        }
        return;
    }
    bool client = hit == HTCLIENT;
    UINT msg = WM_MOUSEMOVE;
    if (in.Kind == TRawInputKind::ButtonDown) {
        UINT down = in.Button == mbLeft ? WM_LBUTTONDOWN : in.Button == mbRight ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
        msg = down;
        const LastClick& c = s.Click;
        // Every listed condition must hold: same button, window and area, within DoubleClickTime,
        // and within half the double-click box on each axis. For example, with a box 4 pixels
        // wide, the second press may land at most 2 pixels from the first horizontally.
        bool dbl = c.Valid && c.Button == in.Button && c.Window == target && c.NonClient == !client &&
                   in.Time - c.Time <= s.DoubleClickTime &&
                   std::abs(in.Pt.X - c.Pt.X) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                   std::abs(in.Pt.Y - c.Pt.Y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // The non-client area always gets double-clicks, but a client area gets them only when its
        // class has CS_DBLCLKS. Otherwise this press is recorded as a new first click.
        if (dbl && (!client || (w->ClassStyle & CS_DBLCLKS))) {
            // This relies on each button's double-click message being the same distance from its
            // down message. For example, the right-button down plus this distance gives
            // WM_RBUTTONDBLCLK.
            msg = down + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
            s.Click.Valid = false; // a third press starts again
        } else {
            s.Click = {true, in.Button, target, !client, in.Time, in.Pt};
        }
    } else if (in.Kind == TRawInputKind::ButtonUp) {
        msg = in.Button == mbLeft ? WM_LBUTTONUP : in.Button == mbRight ? WM_RBUTTONUP : WM_MBUTTONUP;
    }
    TMsg m;
    m.hwnd = w->h();
    m.time = in.Time;
    m.pt = in.Pt;
    // A client message carries client coordinates and the key flags. A non-client message carries
    // screen coordinates and the hit-test code in wParam.
    if (client) {
        TPoint p = in.Pt;
        ScreenToClient(m.hwnd, p);
        m.message = msg;
        m.wParam = MouseKeys();
        m.lParam = PointToLParam(p);
    } else {
        m.message = msg - NonClientOffset;
        m.wParam = static_cast<WPARAM>(hit);
        m.lParam = PointToLParam(in.Pt);
    }
    // Cooked messages wait in Input. PeekMessage looks there only after the posted messages.
    s.Input.push_back(m);
}

// The low word holds a repeat count of 1, bits 16 to 23 hold the low byte of vk, bit 30 holds the
// previous state and bit 31 marks a release. For a first press of 'A' the value is 0x00410001,
// plus AltMask when Alt is down.
LPARAM KeyData(WORD vk, bool up, bool wasDown) {
    uint32_t data = 1u | (static_cast<uint32_t>(vk & 0xFF) << 16);
    if (S().Keys[VK_MENU] & 0x80) data |= static_cast<uint32_t>(AltMask);
    // Bit 30 is always set on a release; on a press it is set only for auto-repeat.
    if (wasDown || up) data |= 1u << 30;
    if (up) data |= 1u << 31;
    // Going through int32_t makes a release with bit 31 set come out as a negative LPARAM.
    return static_cast<LPARAM>(static_cast<int32_t>(data));
}

void CookKey(const TRawInput& in) {
    State& s = S();
    bool up = in.Kind == TRawInputKind::KeyUp;
    WORD vk = in.Key;
    bool wasDown = (s.Keys[vk] & 0x80) != 0;
    // The key state changes before the message so that a handler sees it (Alt on its own key
    // message included).
    if (up)
        s.Keys[vk] &= 0x7F;
    else {
        s.Keys[vk] |= 0x80;
        // The toggle bit flips only on the first press, not on auto-repeat. GetKeyState reports it
        // in bit 0.
        if (!wasDown) s.Keys[vk] ^= 0x01; // toggle
    }
    // Focus wins over the active window. When neither exists, the input is dropped, but the key
    // state above has already changed.
    uintptr_t target = Find(s.Focus) ? s.Focus : (Find(s.Active) ? s.Active : 0);
    if (!target) return;
    // On the release of Alt its down bit is already clear, so the release itself is counted
    // separately.
    bool alt = (s.Keys[VK_MENU] & 0x80) || (up && vk == VK_MENU);
    bool ctrl = (s.Keys[VK_CONTROL] & 0x80) != 0;
    // Alt without Ctrl, or F10, makes a system key message. Ctrl+Alt gives a plain WM_KEYDOWN or
    // WM_KEYUP.
    bool sys = (alt && !ctrl) || vk == VK_F10;
    TMsg m;
    m.hwnd = HwndFromValue(target);
    m.message = up ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
    m.wParam = vk;
    m.lParam = KeyData(vk, up, wasDown);
    // KeyData read the Alt bit after it was cleared, so an Alt release gets AltMask added here.
    if (alt && !(m.lParam & AltMask)) m.lParam |= AltMask;
    m.time = in.Time;
    m.pt = s.Cursor;
    // Only presses carry a character. TranslateMessage turns it into WM_CHAR or WM_SYSCHAR.
    m.Char = up ? 0 : in.Char;
    s.Input.push_back(m);
}

// The wheel turns for the window with the focus (else the active one), as WM_MOUSEWHEEL with the
// delta in the high word of wParam and the pointer's screen position; DefWindowProc hands it on to
// the parent when a window does not use it.
void CookWheel(const TRawInput& in) {
    State& s = S();
    s.Cursor = in.Pt;
    uintptr_t target = Find(s.Focus) ? s.Focus : (Find(s.Active) ? s.Active : 0);
    if (!target) return;
    TMsg m;
    m.hwnd = HwndFromValue(target);
    m.message = WM_MOUSEWHEEL;
    // The low word holds the mouse key flags and the high word holds the delta.
    m.wParam = MakeWParam(static_cast<int>(MouseKeys()), in.WheelDelta);
    m.lParam = PointToLParam(in.Pt);
    m.time = in.Time;
    m.pt = in.Pt;
    s.Input.push_back(m);
}

// The top-level handles are copied first, and each one is checked again with Find before use,
// because handlers run inside SendMessage may create or destroy windows. On deactivation the state
// is cleared before any message is sent. The messages then go out in order: WM_NCACTIVATE,
// WM_ACTIVATE, WM_ACTIVATEAPP to each top-level window, and WM_KILLFOCUS. Reactivation restores
// the last active window only if it still exists and is shown.
void CookActivateApp(bool active) {
    State& s = S();
    // A repeat of the current state does nothing.
    if (s.AppActive == active) return;
    std::vector<uintptr_t> tops;
    for (Wnd* t : s.Desktop->Children) tops.push_back(t->Handle);
    if (!active) {
        uintptr_t old = s.Active;
        s.LastActive = old;
        s.Active = 0;
        s.AppActive = false;
        if (Find(old)) {
            SendMessage(HwndFromValue(old), WM_NCACTIVATE, 0, 0);
            if (Find(old)) SendMessage(HwndFromValue(old), WM_ACTIVATE, WA_INACTIVE, 0);
        }
        for (uintptr_t t : tops) {
            if (Find(t)) SendMessage(HwndFromValue(t), WM_ACTIVATEAPP, 0, 0);
        }
        if (s.Focus) {
            uintptr_t f = s.Focus;
            s.Focus = 0;
            if (Find(f)) SendMessage(HwndFromValue(f), WM_KILLFOCUS, 0, 0);
        }
    } else {
        s.AppActive = true;
        for (uintptr_t t : tops) {
            if (Find(t)) SendMessage(HwndFromValue(t), WM_ACTIVATEAPP, 1, 0);
        }
        Wnd* last = Find(s.LastActive);
        if (last && Shown(last)) SetActiveWindow(last->h());
    }
}

// A range of 0 to 0 means no filter, so paint messages are allowed.
bool PaintInRange(UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (WM_PAINT >= lo && WM_PAINT <= hi); }

// Hidden or minimized windows are skipped together with all their descendants. The parentless root
// is never returned itself. Children are searched from the last in the list to the first, and a
// dirty window is accepted only if it is the filter window or a descendant of it.
Wnd* FirstDirtyMatching(Wnd* w, uintptr_t filter) {
    if (!(w->Style & WS_VISIBLE) || (w->Style & WS_MINIMIZE)) return nullptr;
    if (w->Parent && IsDirty(w)) {
        bool ok = !filter || w->Handle == filter || IsChild(HwndFromValue(filter), w->h());
        if (ok) return w;
    }
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) {
        if (Wnd* d = FirstDirtyMatching(*it, filter)) return d;
    }
    return nullptr;
}

// Saves the outer message and restores it on destruction. After a nested dispatch, GetMessageTime
// and GetMessagePos again describe the message of the outer dispatch.
struct CurrentMessage {
    TMsg saved;
    explicit CurrentMessage(const TMsg& m) : saved(S().Current) { S().Current = m; }
    ~CurrentMessage() { S().Current = saved; }
};

} // namespace

namespace wm {

// The backend is polled only when the raw queue is empty. The result is false only when the queue
// is still empty after that. Cooking one input may queue no message at all, for example over the
// desktop or with no focus, and still counts as true.
bool CookOneInput() {
    State& s = S();
    if (s.Raw.empty()) Backend().PollInput();
    if (s.Raw.empty()) return false;
    TRawInput in = s.Raw.front();
    s.Raw.pop_front();
    switch (in.Kind) {
    case TRawInputKind::MouseMove:
    case TRawInputKind::ButtonDown:
    case TRawInputKind::ButtonUp:
        CookMouse(in);
        break;
    case TRawInputKind::KeyDown:
    case TRawInputKind::KeyUp:
        CookKey(in);
        break;
    case TRawInputKind::ActivateApp:
        CookActivateApp(in.Active);
        break;
    case TRawInputKind::Wheel:
        CookWheel(in);
        break;
    }
    return true;
}

void RunMouseTracking(TPoint pt) {
    State& s = S();
    // An installed hook replaces the default tracking entirely. It is called through a copy so it
    // may change the field while it runs.
    if (s.TrackHook) {
        auto hook = s.TrackHook;
        hook(pt);
    } else {
        DefaultMouseTrack(pt);
    }
}

} // namespace wm

// Enter and leave go out only when the window under the pointer changes. While a capture is held,
// only the capture window hears them, but MouseWindow is still updated. For example, with capture
// on A, a move from A to B sends A a leave and B nothing; moving back then sends A an enter.
void DefaultMouseTrack(TPoint pt) {
    State& s = S();
    uintptr_t target = HitWindow(pt, nullptr, true);
    uintptr_t old = s.MouseWindow;
    if (target == old) return;
    uintptr_t capture = Find(s.Capture) ? s.Capture : 0;
    s.MouseWindow = target;
    if (old && Find(old) && (!capture || capture == old)) SendMessage(HwndFromValue(old), CM_MOUSELEAVE, 0, 0);
    if (target && Find(target) && (!capture || capture == target))
        SendMessage(HwndFromValue(target), CM_MOUSEENTER, 0, 0);
}

// ---- Posting and sending ----

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A null hwnd is accepted as a thread message, but a handle that no longer names a window is
    // refused. Time and position are stamped at posting.
    if (hwnd && !Find(hwnd)) return 0;
    TMsg m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = Backend().Now();
    m.pt = S().Cursor;
    S().Posted.push_back(m);
    return 1;
}

// Calls the window's procedure chain at once, without going through any queue. An unknown window
// sets Result to 0.
LRESULT SendMessage(HWND hwnd, TMessage& message) {
    Wnd* w = Find(hwnd);
    if (!w) return message.Result = 0;
    TWndProcChain* chain = w->Proc.get();
    (*chain)(message);
    return message.Result;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage m{msg, wParam, lParam, 0};
    return SendMessage(hwnd, m);
}

namespace {
bool CheckWaitSources();
} // namespace

// Messages are taken in this order: posted, quit, cooked input (cooking raw input as needed),
// paint, timers. A window filter also accepts its descendants. HWND_THREADONLY accepts only
// messages with no window.
BOOL PeekMessage(TMsg& out, HWND hwnd, UINT minMsg, UINT maxMsg, UINT removeFlags) {
    State& s = S();
    bool remove = (removeFlags & PM_REMOVE) != 0;
    bool threadOnly = hwnd == HWND_THREADONLY;
    uintptr_t filter = 0;
    if (hwnd && !threadOnly) {
        if (!Find(hwnd)) return 0;
        filter = HwndValue(hwnd);
    }
    // Only the low 16 bits of the bounds count. A range of 0 to 0 accepts every message.
    UINT lo = minMsg & 0xFFFF, hi = maxMsg & 0xFFFF;
    auto matches = [&](const TMsg& m) {
        if (threadOnly && m.hwnd) return false;
        if (filter && HwndValue(m.hwnd) != filter && !IsChild(hwnd, m.hwnd)) return false;
        if ((lo || hi) && (m.message < lo || m.message > hi)) return false;
        return true;
    };
    // Backend input and ready wait sources are handled first, so whatever their callbacks post is
    // seen in this same call.
    Backend().PollInput();
    CheckWaitSources();
    for (auto it = s.Posted.begin(); it != s.Posted.end(); ++it) {
        if (!matches(*it)) continue;
        out = *it;
        if (remove) s.Posted.erase(it);
        return 1;
    }
    // Quit comes after all posted messages. The flag is cleared only when the message is removed.
    if (s.QuitRequested) {
        out = TMsg{};
        out.message = WM_QUIT;
        out.wParam = static_cast<WPARAM>(s.QuitCode);
        out.time = Backend().Now();
        out.pt = s.Cursor;
        if (remove) s.QuitRequested = false;
        return 1;
    }
    // i survives the cooking loop, so input messages already rejected are not tested again. Newly
    // cooked messages are appended behind them.
    size_t i = 0;
    for (;;) {
        for (; i < s.Input.size(); ++i) {
            if (!matches(s.Input[i])) continue;
            out = s.Input[i];
            if (remove) s.Input.erase(s.Input.begin() + static_cast<std::ptrdiff_t>(i));
            return 1;
        }
        if (!CookOneInput()) break;
        // Turning input into messages may have posted something; posted messages come first.
        for (auto it = s.Posted.begin(); it != s.Posted.end(); ++it) {
            if (!matches(*it)) continue;
            out = *it;
            if (remove) s.Posted.erase(it);
            return 1;
        }
        // Cooking can run handlers through SendMessage that take messages out of Input, so i is
        // pulled back within its bounds.
        if (i > s.Input.size()) i = s.Input.size();
    }
    // DirtyCount only hints that painting may be needed. When a search with no filter finds
    // nothing dirty, the count is reset to zero.
    if (PaintInRange(lo, hi) && !threadOnly && s.DirtyCount > 0) {
        if (Wnd* d = FirstDirtyMatching(s.Desktop, filter)) {
            out = TMsg{};
            out.hwnd = d->h();
            out.message = WM_PAINT;
            out.time = Backend().Now();
            out.pt = s.Cursor;
            return 1; // WM_PAINT stays until the window is validated
        }
        if (!filter) s.DirtyCount = 0;
    }
    // Timers last: a due timer never overtakes input or painting.
    return TakeDueTimer(matches, remove, out) ? 1 : 0;
}

namespace {

// Applies no window or message filter, so anything queued anywhere counts.
bool AnythingWaiting() {
    State& s = S();
    return !s.Posted.empty() || s.QuitRequested || !s.Input.empty() || !s.Raw.empty() || NextDirtyWindow() ||
           AnyTimerDue();
}

} // namespace

// ---- Wait sources ----

namespace {

// Ready is shared so that a running callback stays alive even when its source is removed.
struct WaitSource {
    int Id;
    int Fd;
    std::shared_ptr<std::function<void()>> Ready;
};

std::vector<WaitSource>& WaitSources() {
    static std::vector<WaitSource> sources;
    return sources;
}

// The set and the ids list are built from the same vector in the same order, so entry i of one
// belongs with entry i of the other.
std::vector<pollfd> WaitSourceSet() {
    std::vector<pollfd> set;
    for (const WaitSource& w : WaitSources()) set.push_back({w.Fd, POLLIN, 0});
    return set;
}

// Runs the callbacks of the sources `set` found ready (matched by id, since a callback may remove
// other sources); true when any ran.
bool RunReadySources(const std::vector<pollfd>& set, const std::vector<int>& ids) {
    bool any = false;
    for (size_t i = 0; i < set.size(); ++i) {
        // Any nonzero revents counts, including error and hang-up as well as POLLIN.
        if (!set[i].revents) continue;
        auto& sources = WaitSources();
        auto it = std::find_if(sources.begin(), sources.end(), [&](const WaitSource& w) { return w.Id == ids[i]; });
        if (it == sources.end()) continue;
        auto ready = it->Ready; // kept alive while it runs, even if it removes itself
        (*ready)();
        any = true;
    }
    return any;
}

std::vector<int> WaitSourceIds() {
    std::vector<int> ids;
    for (const WaitSource& w : WaitSources()) ids.push_back(w.Id);
    return ids;
}

// Looks at the wait sources without blocking.
bool CheckWaitSources() {
    if (WaitSources().empty()) return false;
    std::vector<pollfd> set = WaitSourceSet();
    std::vector<int> ids = WaitSourceIds();
    // A zero timeout makes poll return at once. An error or no ready descriptor gives false.
    if (poll(set.data(), set.size(), 0) <= 0) return false;
    return RunReadySources(set, ids);
}

// Blocks until outside input arrives or a wait source is ready; true when a source was.
bool WaitOutside() {
    std::vector<pollfd> set = WaitSourceSet();
    std::vector<int> ids = WaitSourceIds();
    // The timeout comes from the timers, so a timer that falls due ends the wait.
    const int timeout = TimerWaitTimeout();
    NoteMessageWait(timeout);
    Backend().WaitForInput(set, timeout);
    return RunReadySources(set, ids);
}

} // namespace

int AddWaitSource(int fd, std::function<void()> ready) {
    static int next = 0;
    // Ids start at 1 and only increase, so they are not reused within a run.
    const int id = ++next;
    WaitSources().push_back({id, fd, std::make_shared<std::function<void()>>(std::move(ready))});
    return id;
}

// An unknown id does nothing. Removing a source while callbacks run is allowed, because
// RunReadySources finds sources by id.
void RemoveWaitSource(int id) {
    auto& sources = WaitSources();
    sources.erase(std::remove_if(sources.begin(), sources.end(), [id](const WaitSource& w) { return w.Id == id; }),
                  sources.end());
}

int WaitSourceCount() { return static_cast<int>(WaitSources().size()); }

// The result is always 1. The call returns once something is queued, or when a wait source ran.
BOOL WaitMessage() {
    // The headless backend throws from WaitForInput unless a wait source can wake it; a real one
    // blocks until events arrive (some of which, like exposures, queue nothing).
    while (!AnythingWaiting()) {
        if (CheckWaitSources()) return 1;
        // The call blocks in WaitOutside only after PollInput returns false.
        if (!Backend().PollInput() && WaitOutside()) return 1;
    }
    return 1;
}

// The filter window is checked on every pass, so its destruction while waiting ends the loop with
// -1. WM_QUIT gives 0; any other message gives 1.
int GetMessage(TMsg& msg, HWND hwnd, UINT minMsg, UINT maxMsg) {
    for (;;) {
        if (hwnd && hwnd != HWND_THREADONLY && !Find(hwnd)) return -1;
        if (PeekMessage(msg, hwnd, minMsg, maxMsg, PM_REMOVE)) return msg.message == WM_QUIT ? 0 : 1;
        // Everything queued has been looked at; only new input from outside can help.
        if (!Backend().PollInput()) WaitOutside();
    }
}

// Sets a flag instead of posting a message. A later call replaces the exit code, and PeekMessage
// delivers the quit only after the posted messages.
void PostQuitMessage(int exitCode) {
    S().QuitRequested = true;
    S().QuitCode = exitCode;
}

// The character message keeps the key message's window, time and position. It goes to Posted, so
// it is delivered before any remaining cooked input.
BOOL TranslateMessage(const TMsg& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return 0;
    if (!msg.Char) return 0;
    UINT charMsg = msg.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    TMsg m = msg;
    m.message = charMsg;
    m.wParam = msg.Char;
    m.Char = 0;
    S().Posted.push_back(m);
    return 1;
}

LRESULT DispatchMessage(const TMsg& msg) {
    // IsTimerProc has to confirm the timer and its procedure before the lParam is called as a
    // TIMERPROC.
    if (msg.message == WM_TIMER && msg.lParam) {
        // A timer made with a procedure: it runs instead of the window procedure.
        if (!IsTimerProc(msg.hwnd, msg.wParam, msg.lParam)) return 0;
        CurrentMessage current(msg);
        reinterpret_cast<TIMERPROC>(msg.lParam)(msg.hwnd, WM_TIMER, msg.wParam, GetTickCount());
        return 0;
    }
    if (!msg.hwnd) return 0;
    Wnd* w = Find(msg.hwnd);
    if (!w) return 0;
    State& s = S();
    CurrentMessage current(msg);
    // A WM_PAINT taken earlier may be stale, so it is sent only while the window is still dirty.
    // The window is looked up again afterwards, because the handler may have destroyed it.
    if (msg.message == WM_PAINT) {
        uintptr_t handle = w->Handle;
        if (!IsDirty(w)) return 0;
        SendMessage(msg.hwnd, WM_PAINT, 0, 0);
        // A procedure that does not validate would get WM_PAINT for ever: take it as painted.
        if ((w = Find(handle)) != nullptr) {
            w->FrameDirty = false;
            w->Update.Clear();
            w->Erase = false;
        }
        return 0;
    }
    bool eaten = false;
    // A press on a window whose top-level window is not active first sends WM_MOUSEACTIVATE. Its
    // wParam holds the top-level window, and its lParam holds the hit code and the message.
    if (IsButtonDown(msg.message)) {
        HWND top = GetTopLevel(msg.hwnd);
        if (top && HwndValue(top) != s.Active) {
            // Non-client messages lie below WM_MOUSEFIRST, so this comparison tells the two forms
            // apart.
            bool client = msg.message >= WM_MOUSEFIRST;
            int hit = client ? HTCLIENT : static_cast<int>(msg.wParam);
            LRESULT ma = SendMessage(msg.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                     MakeLParam(hit, static_cast<int>(msg.message)));
            if ((ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) && IsWindow(top) && IsWindowVisible(top))
                SetActiveWindow(top);
            // An "eat" answer drops the click, but activation already happened for
            // MA_ACTIVATEANDEAT.
            eaten = ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT;
        }
    }
    LRESULT result = 0;
    if (!eaten && IsWindow(msg.hwnd)) result = SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    // Tracking runs even for an eaten click, using the screen position of the message.
    if (IsMouseMessage(msg.message)) RunMouseTracking(msg.pt);
    return result;
}

// Returns the message being dispatched; outside any dispatch, it returns whatever was last
// restored.
DWORD GetMessageTime() { return S().Current.time; }
TPoint GetMessagePos() { return S().Current.pt; }
DWORD GetTickCount() { return Backend().Now(); }
int PostedMessageCount() { return static_cast<int>(S().Posted.size()); }
bool QuitPending() { return S().QuitRequested; }

// ---- Input ----

void QueueRawInput(TRawInput input) {
    State& s = S();
    // A time of zero is replaced with the current time.
    if (input.Time == 0) input.Time = Backend().Now();
    // Async state changes at queue time, while Keys and Cursor change only when the input is
    // cooked. GetAsyncKeyState can therefore run ahead of GetKeyState.
    switch (input.Kind) {
    case TRawInputKind::MouseMove:
        s.AsyncCursor = input.Pt;
        break;
    case TRawInputKind::ButtonDown:
        s.AsyncCursor = input.Pt;
        s.AsyncKeys[ButtonKey(input.Button)] |= 0x80;
        break;
    case TRawInputKind::ButtonUp:
        s.AsyncCursor = input.Pt;
        s.AsyncKeys[ButtonKey(input.Button)] &= 0x7F;
        break;
    case TRawInputKind::KeyDown:
        s.AsyncKeys[input.Key] |= 0x80;
        break;
    case TRawInputKind::KeyUp:
        s.AsyncKeys[input.Key] &= 0x7F;
        break;
    case TRawInputKind::Wheel:
        s.AsyncCursor = input.Pt;
        break;
    case TRawInputKind::ActivateApp:
        break;
    }
    s.Raw.push_back(input);
}

bool HasRawInput() { return !S().Raw.empty(); }

BOOL GetCursorPos(TPoint& pt) {
    pt = S().Cursor;
    return 1;
}

BOOL SetCursorPos(int x, int y) {
    // Both cursors move, but no mouse-move input is queued, so no enter or leave follows.
    S().Cursor = S().AsyncCursor = {x, y};
    return 1;
}

short GetKeyState(int vk) {
    // A down key makes the result negative, and bit 0 carries the toggle. For example, a down,
    // toggled key gives 0xFF81, which reads as -127.
    uint8_t k = S().Keys[static_cast<size_t>(vk & 0xFF)];
    return static_cast<short>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

short GetAsyncKeyState(int vk) {
    uint8_t k = S().AsyncKeys[static_cast<size_t>(vk & 0xFF)];
    // Reports only the down state, never the toggle.
    return static_cast<short>((k & 0x80) ? 0x8000 : 0);
}

unsigned GetDoubleClickTime() { return S().DoubleClickTime; }

bool SetDoubleClickTime(unsigned ms) {
    // Zero selects 500 ms, and larger values are capped, so 8000 becomes 5000.
    S().DoubleClickTime = ms == 0 ? 500 : std::min(ms, 5000u);
    return true;
}

TShiftState KeysToShiftState(WPARAM keys) {
    TShiftState s;
    if (keys & MK_SHIFT) s.Include(ssShift);
    if (keys & MK_CONTROL) s.Include(ssCtrl);
    if (keys & MK_LBUTTON) s.Include(ssLeft);
    if (keys & MK_RBUTTON) s.Include(ssRight);
    if (keys & MK_MBUTTON) s.Include(ssMiddle);
    // The MK flags have no Alt bit, so Alt comes from the cooked key state.
    if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
    return s;
}

TShiftState KeyDataToShiftState(int32_t keyData) {
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
    // Alt comes from AltMask in the key data rather than from the key table.
    if (keyData & AltMask) s.Include(ssAlt);
    return s;
}

namespace {

struct OemKey {
    WORD vk;
    char plain;
    char shifted;
};
constexpr OemKey OemKeys[] = {{0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'},  {0xBD, '-', '_'},
                              {0xBE, '.', '>'}, {0xBF, '/', '?'}, {0xC0, '`', '~'},  {0xDB, '[', '{'},
                              {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'}};
// Indexed by digit, so Shift+'2' gives '@'.
constexpr char ShiftedDigits[] = ")!@#$%^&*(";

} // namespace

// Ctrl+Alt gives no character. Ctrl with a letter gives a control code from 1 to 26, so Ctrl+C
// gives 3; Ctrl with any other key gives 0. Only Shift changes case, and numpad digits ignore it.
uint32_t CharForKey(WORD vk, TShiftState shift) {
    bool sh = shift.Contains(ssShift), ctrl = shift.Contains(ssCtrl), alt = shift.Contains(ssAlt);
    if (ctrl && alt) return 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) return static_cast<uint32_t>(vk - 'A' + 1);
        return sh ? vk : static_cast<uint32_t>(vk - 'A' + 'a');
    }
    if (ctrl) return 0;
    if (vk >= '0' && vk <= '9') return sh ? static_cast<uint32_t>(ShiftedDigits[vk - '0']) : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<uint32_t>('0' + (vk - VK_NUMPAD0));
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_ESCAPE:
        return 27;
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    default:
        break;
    }
    for (const OemKey& k : OemKeys) {
        // The cast through unsigned char keeps every table character in the range 0 to 255.
        if (k.vk == vk) return static_cast<uint32_t>(static_cast<unsigned char>(sh ? k.shifted : k.plain));
    }
    return 0;
}

// Maps a character back to a key and reports in shift whether Shift is needed. Lowercase letters
// need none, while uppercase letters and shifted symbols do. '\n' also maps to VK_RETURN. Any
// character not handled above, control codes from Ctrl+letter included, gives VK_PACKET.
WORD KeyForChar(uint32_t ch, bool& shift) {
    shift = false;
    if (ch >= 'a' && ch <= 'z') return static_cast<WORD>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z') {
        shift = true;
        return static_cast<WORD>(ch);
    }
    if (ch >= '0' && ch <= '9') return static_cast<WORD>(ch);
    for (int d = 0; d < 10; ++d) {
        if (static_cast<uint32_t>(ShiftedDigits[d]) == ch) {
            shift = true;
            return static_cast<WORD>('0' + d);
        }
    }
    switch (ch) {
    case ' ':
        return VK_SPACE;
    case '\r':
    case '\n':
        return VK_RETURN;
    case 27:
        return VK_ESCAPE;
    case 8:
        return VK_BACK;
    case 9:
        return VK_TAB;
    default:
        break;
    }
    for (const OemKey& k : OemKeys) {
        if (static_cast<uint32_t>(static_cast<unsigned char>(k.plain)) == ch) return k.vk;
        if (static_cast<uint32_t>(static_cast<unsigned char>(k.shifted)) == ch) {
            shift = true;
            return k.vk;
        }
    }
    return VK_PACKET;
}

} // namespace vcl
