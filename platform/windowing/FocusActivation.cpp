// Capture, keyboard focus and activation of top-level windows.
#include <vector>

#include "windowing/Queue.h"
#include "windowing/WindowManagerShared.h"

namespace vcl {

namespace wm {

// Walks the desktop's children in list order and returns the first one other than except that is
// not being destroyed, is shown, is enabled and lacks WS_EX_NOACTIVATE; nullptr when none
// qualifies.
Wnd* NextActivatable(Wnd* except) {
    for (Wnd* t : S().Desktop->Children) {
        if (t == except || t->Destroying) continue;
        if (Shown(t) && !(t->Style & WS_DISABLED) && !(t->ExStyle & WS_EX_NOACTIVATE)) return t;
    }
    return nullptr;
}

} // namespace wm

using namespace wm;

// ---- Capture, focus, activation ----

HWND SetCapture(HWND hwnd) {
    State& s = S();
    uintptr_t old = s.Capture;
    Wnd* w = Find(hwnd);
    // An unknown window leaves capture as it was and reports the current holder, which is also
    // what a successful change returns.
    if (!w) return HwndFromValue(old);
    if (old == w->Handle) return hwnd;
    s.Capture = w->Handle;
    Backend().CaptureChanged(hwnd);
    // The old holder hears WM_CAPTURECHANGED only after the state and the backend already name the
    // new one, with lParam carrying the new holder; Find skips it if it no longer exists.
    if (old && Find(old)) SendMessage(HwndFromValue(old), WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return HwndFromValue(old);
}

HWND GetCapture() { return Find(S().Capture) ? HwndFromValue(S().Capture) : nullptr; }

BOOL ReleaseCapture() {
    State& s = S();
    uintptr_t old = s.Capture;
    if (!old) return 1;
    s.Capture = 0;
    Backend().CaptureChanged(nullptr);
    if (Find(old)) SendMessage(HwndFromValue(old), WM_CAPTURECHANGED, 0, 0);
    return 1;
}

HWND SetFocus(HWND hwnd) {
    State& s = S();
    uintptr_t old = s.Focus;
    if (!hwnd) {
        if (old) {
            s.Focus = 0;
            if (Find(old)) SendMessage(HwndFromValue(old), WM_KILLFOCUS, 0, 0);
        }
        return HwndFromValue(old);
    }
    Wnd* w = Find(hwnd);
    if (!w || w == s.Desktop) return nullptr;
    if (old == w->Handle) return hwnd;
    // A disabled window, or any disabled ancestor below the desktop, refuses focus and nothing
    // changes.
    for (Wnd* p = w; p && p != s.Desktop; p = p->Parent) {
        if (p->Style & WS_DISABLED) return nullptr;
    }
    uintptr_t handle = w->Handle;
    HWND top = GetTopLevel(hwnd);
    // Focusing a window in another top-level activates that top-level first; its handlers may
    // destroy the target or move focus, so the target is checked again, and whatever focus
    // activation left becomes the window that loses it.
    if (HwndValue(top) != s.Active) {
        SetActiveWindow(top);
        if (!Find(handle)) return nullptr;
        if (s.Focus == handle) return HwndFromValue(old);
        old = s.Focus;
    }
    s.Focus = handle;
    if (old && Find(old)) SendMessage(HwndFromValue(old), WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved focus or destroyed the target, and then WM_SETFOCUS
    // is not sent.
    if (s.Focus == handle && Find(handle))
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(HwndFromValue(old)), 0);
    return HwndFromValue(old);
}

HWND GetFocus() { return Find(S().Focus) ? HwndFromValue(S().Focus) : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
    State& s = S();
    uintptr_t old = s.Active;
    Wnd* w = Find(hwnd);
    if (!w || w == s.Desktop) return HwndFromValue(old);
    HWND top = GetTopLevel(hwnd);
    Wnd* t = Find(top);
    if (!t) return HwndFromValue(old);
    uintptr_t handle = t->Handle;
    if (old == handle) return top;
    // The first activation while the application is inactive sends WM_ACTIVATEAPP to each
    // top-level; the handles are copied first because handlers can create or destroy windows and
    // change the child list.
    if (!s.AppActive) {
        s.AppActive = true;
        std::vector<uintptr_t> tops;
        for (Wnd* x : s.Desktop->Children) tops.push_back(x->Handle);
        for (uintptr_t x : tops) {
            if (Find(x)) SendMessage(HwndFromValue(x), WM_ACTIVATEAPP, 1, 0);
        }
    }
    s.Active = handle;
    s.LastActive = handle;
    if (old && Find(old)) {
        SendMessage(HwndFromValue(old), WM_NCACTIVATE, 0, 0);
        if (Find(old)) SendMessage(HwndFromValue(old), WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
    }
    // A deactivation handler that activated another window or destroyed this one ends the call
    // here.
    if (s.Active != handle || !Find(handle)) return HwndFromValue(old);
    PlaceInBand(Find(handle), true);
    Backend().ZOrderChanged();
    InvalidateWhole(Find(handle));
    SendMessage(top, WM_NCACTIVATE, 1, 0);
    if (Find(handle) && s.Active == handle) {
        WORD how = S().Current.message == WM_LBUTTONDOWN || S().Current.message == WM_NCLBUTTONDOWN ||
                           S().Current.message == WM_RBUTTONDOWN
                       ? WA_CLICKACTIVE
                       : WA_ACTIVE;
        SendMessage(top, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(HwndFromValue(old)));
    }
    return HwndFromValue(old);
}

HWND GetActiveWindow() { return Find(S().Active) ? HwndFromValue(S().Active) : nullptr; }
BOOL SetForegroundWindow(HWND hwnd) {
    if (!Find(hwnd)) return 0;
    SetActiveWindow(hwnd);
    return 1;
}
HWND GetForegroundWindow() { return GetActiveWindow(); }
bool IsAppActive() { return S().AppActive; }

} // namespace vcl
