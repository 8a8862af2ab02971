// Visibility and window states: ShowWindow (hiding, showing, minimising, maximising, restoring, the
// program's startup show command), enabling and disabling.
#include <cstdlib>

#include "windowing/Queue.h"
#include "windowing/WindowManagerShared.h"

namespace vcl {

using namespace wm;

// ---- Visibility and state ----

namespace {

int& StartupShowSlot() {
    // Read once from the environment. The whole string must be a decimal inside
    // SW_HIDE..SW_SHOWDEFAULT: "3" gives 3, while "3x" or "99" give -1, meaning none.
    static int cmd = [] {
        const char* env = std::getenv("VCL_SHOWCMD");
        if (!env || !*env) return -1;
        char* end = nullptr;
        const long v = std::strtol(env, &end, 10);
        return *end == 0 && v >= SW_HIDE && v <= SW_SHOWDEFAULT ? static_cast<int>(v) : -1;
    }();
    return cmd;
}

} // namespace

int StartupShowCommand() { return StartupShowSlot(); }
void SetStartupShowCommand(int cmd) { StartupShowSlot() = cmd; }

BOOL ShowWindow(HWND hwnd, int cmd) {
    Wnd* w = Find(hwnd);
    if (!w || w == S().Desktop) return 0;
    uintptr_t handle = w->Handle;
    bool wasVisible = (w->Style & WS_VISIBLE) != 0;
    bool topLevel = IsTopLevel(w);
    // WS_CAPTION spans several bits, so all of them must be set. Only a plain show command on a
    // captioned top-level window takes the stored command.
    if (topLevel && (w->Style & WS_CAPTION) == WS_CAPTION && StartupShowSlot() >= 0 &&
        (cmd == SW_SHOW || cmd == SW_SHOWNORMAL || cmd == SW_SHOWDEFAULT)) {
        cmd = StartupShowSlot(); // the program's first window takes it, once
        StartupShowSlot() = -1;
    }
    State& s = S();
    if (cmd == SW_HIDE) {
        // Returns 0 when already hidden, with no messages. Otherwise WM_SHOWWINDOW(0) goes out
        // before the style changes.
        if (!wasVisible) return 0;
        SendMessage(hwnd, WM_SHOWWINDOW, 0, 0);
        w = Find(handle);
        if (!w) return 1;
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        w = Find(handle);
        if (!w) return 1;
        // Focus inside the hidden subtree is cleared before WM_KILLFOCUS, so its handler already
        // sees no focus.
        if (s.Focus && Within(Find(s.Focus), handle)) {
            uintptr_t f = s.Focus;
            s.Focus = 0;
            SendMessage(HwndFromValue(f), WM_KILLFOCUS, 0, 0);
        }
        // The active window passes activation on. If no other window qualifies, it deactivates
        // itself.
        if (topLevel && s.Active == handle) {
            Wnd* next = NextActivatable(Find(handle));
            if (next) {
                SetActiveWindow(next->h());
            } else {
                s.Active = 0;
                SendMessage(hwnd, WM_NCACTIVATE, 0, 0);
                SendMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
            }
        }
        return 1;
    }
    // Size states.
    if (cmd == SW_MAXIMIZE || cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE ||
        cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) {
        bool toMax = cmd == SW_MAXIMIZE;
        bool toMin = cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE;
        bool wasMin = (w->Style & WS_MINIMIZE) != 0, wasMax = (w->Style & WS_MAXIMIZE) != 0;
        if (toMax && !wasMax) {
            // Normal bounds are saved only from the normal state; from minimised, the bounds saved
            // earlier are kept.
            if (!wasMin) w->NormalBounds = w->Bounds;
            TRect in = NonClientInsets(w->Style, w->ExStyle);
            // A child fills its parent's client area, placed at (0,0).
            TRect area = topLevel ? ScreenBounds() : TRect{0, 0, ScreenClientRect(w->Parent).Width(),
                                                           ScreenClientRect(w->Parent).Height()};
            // A maximised frame hangs its borders outside the area.
            int b = in.Left - ((w->ExStyle & WS_EX_CLIENTEDGE) ? 2 : 0);
            // Example: Left inset 4 with WS_EX_CLIENTEDGE gives b = 2, so the window goes to
            // area.Left - 2 with width area.Width() + 4.
            w->Style = (w->Style & ~WS_MINIMIZE) | WS_MAXIMIZE;
            TRegion before = ScreenRegionOf(w);
            // Coming from minimised, no old area is invalidated here.
            if (wasMin) before.Clear();
            SetWindowPos(hwnd, nullptr, area.Left - b, area.Top - b, area.Width() + 2 * b, area.Height() + 2 * b,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            if ((w = Find(handle)) != nullptr) {
                InvalidateScreenArea(before);
                SendMessage(hwnd, WM_SIZE, SIZE_MAXIMIZED,
                            MakeLParam(ScreenClientRect(w).Width(), ScreenClientRect(w).Height()));
            }
        } else if (toMin && !wasMin) {
            // Only the style changes. Bounds stay, but Shown is false for a minimised window.
            if (!wasMax) w->NormalBounds = w->Bounds;
            TRegion before = ScreenRegionOf(w);
            w->Style |= WS_MINIMIZE;
            InvalidateScreenArea(before);
            SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
            w = Find(handle);
            // Unlike hiding, no deactivation happens when no other window qualifies.
            if (w && topLevel && s.Active == handle) {
                Wnd* next = NextActivatable(w);
                if (next) SetActiveWindow(next->h());
            }
        } else if (!toMax && !toMin && (wasMin || wasMax)) {
            TRegion before = ScreenRegionOf(w);
            // The state flags are cleared before SetWindowPos so the frame is rebuilt for the
            // normal state.
            w->Style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            TRect nb = w->NormalBounds;
            InvalidateScreenArea(before);
            SetWindowPos(hwnd, nullptr, nb.Left, nb.Top, nb.Width(), nb.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            if ((w = Find(handle)) != nullptr) {
                InvalidateWhole(w);
                SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                            MakeLParam(ScreenClientRect(w).Width(), ScreenClientRect(w).Height()));
            }
        }
        w = Find(handle);
        if (!w) return wasVisible;
    }
    // Every command but SW_HIDE shows a hidden window, minimising ones included.
    if (!(w->Style & WS_VISIBLE)) {
        SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
        if (!Find(handle)) return wasVisible;
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    w = Find(handle);
    if (!w) return wasVisible;
    // Only top-level windows activate, and not for the no-activate or minimising commands, nor
    // with WS_EX_NOACTIVATE.
    bool activate = topLevel && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE &&
                    cmd != SW_MINIMIZE && cmd != SW_SHOWMINIMIZED && !(w->ExStyle & WS_EX_NOACTIVATE);
    if (activate && Shown(w)) {
        PlaceInBand(w, true);
        SetActiveWindow(hwnd);
    }
    return wasVisible;
}

// Unlike Shown, a minimised window still counts as visible.
BOOL IsWindowVisible(HWND hwnd) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    for (Wnd* p = w; p; p = p->Parent) {
        if (!(p->Style & WS_VISIBLE)) return 0;
    }
    return 1;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    bool wasDisabled = (w->Style & WS_DISABLED) != 0;
    // No change returns the prior state and sends nothing. The result is nonzero if it was
    // disabled.
    if (wasDisabled == !enable) return wasDisabled;
    uintptr_t handle = w->Handle;
    State& s = S();
    if (!enable) {
        // Ends any mode first. Then focus inside the subtree is dropped after the window is marked
        // disabled.
        SendMessage(hwnd, WM_CANCELMODE, 0, 0);
        w = Find(handle);
        if (!w) return wasDisabled;
        w->Style |= WS_DISABLED;
        if (s.Focus && Within(Find(s.Focus), handle)) {
            uintptr_t f = s.Focus;
            s.Focus = 0;
            SendMessage(HwndFromValue(f), WM_KILLFOCUS, 0, 0);
        }
    } else {
        w->Style &= ~WS_DISABLED;
    }
    // WM_ENABLE goes out only if the window survived.
    if (Find(handle)) SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w && !(w->Style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w && (w->Style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w && (w->Style & WS_MAXIMIZE);
}

} // namespace vcl
