// Creating and destroying windows: WM_NCCREATE/WM_CREATE, owned windows and children going first,
// WM_DESTROY and WM_NCDESTROY, and forgetting everything held for a window that is gone.
#include <algorithm>
#include <memory>
#include <vector>

#include "windowing/Queue.h"
#include "windowing/WindowManagerShared.h"

namespace vcl {

namespace wm {

void PurgeWindowMessages(uintptr_t handle) {
    State& s = S();
    // Removes posted and input messages addressed to the window, then its caret and timers, so
    // nothing is delivered to a freed handle.
    auto gone = [handle](const TMsg& m) { return HwndValue(m.hwnd) == handle; };
    s.Posted.erase(std::remove_if(s.Posted.begin(), s.Posted.end(), gone), s.Posted.end());
    s.Input.erase(std::remove_if(s.Input.begin(), s.Input.end(), gone), s.Input.end());
    CaretWindowGone(handle);
    DropWindowTimers(handle);
}

} // namespace wm

using namespace wm;

namespace {

void SendMsg(Wnd* w, UINT msg, WPARAM wp, LPARAM lp) { SendMessage(w->h(), msg, wp, lp); }

} // namespace

// ---- Creation and destruction ----

HWND CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, TWndProc proc, void* createParams) {
    State& s = S();
    // The class is looked up by upper-cased name. An unknown class fails before any record is
    // made.
    auto cls = s.Classes.find(Upper(className));
    if (cls == s.Classes.end()) return nullptr;
    Wnd* parentWnd = nullptr;
    // A non-null parent that names no window fails creation. This holds for top-level windows too,
    // where the parent becomes the owner.
    if (parent) {
        parentWnd = Find(parent);
        if (!parentWnd) return nullptr;
    }
    if ((style & WS_CHILD) && !parentWnd) return nullptr;
    auto w = std::make_unique<Wnd>();
    w->Handle = s.NextHandle++;
    w->ClassName = cls->second.lpszClassName;
    w->ClassStyle = cls->second.style;
    w->Background = cls->second.hbrBackground;
    w->ClassProc = cls->second.DefaultProc;
    w->Text = windowName;
    // The window starts hidden. The requested WS_VISIBLE is applied through ShowWindow only after
    // WM_CREATE succeeds.
    w->Style = style & ~WS_VISIBLE;
    w->ExStyle = exStyle;
    // Children never keep WS_EX_TOPMOST. A top-level window created with an owner joins the
    // top-most band if the owner's top-level window is in it.
    if (style & WS_CHILD) {
        w->Parent = parentWnd;
        w->ExStyle &= ~WS_EX_TOPMOST;
    } else {
        w->Parent = s.Desktop;
        w->Owner = parentWnd ? parentWnd->Handle : 0;
        if (parentWnd && (Find(GetTopLevel(parent))->ExStyle & WS_EX_TOPMOST)) w->ExStyle |= WS_EX_TOPMOST;
    }
    // Negative sizes clamp to 0: x = 10 with width -5 gives Right = 10.
    w->Bounds = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w->NormalBounds = w->Bounds;
    HWND h = w->h();
    // The base step of the chain calls the given procedure, or DefWindowProc when none was given.
    // It captures the handle, not the record.
    w->Proc = std::make_unique<TWndProcChain>([h, proc](TMessage& m) {
        if (proc)
            proc(h, m);
        else
            DefWindowProc(h, m);
    });
    Wnd* raw = w.get();
    s.Windows[raw->Handle] = std::move(w);
    // Children lists are top first, so a new child goes to the top of its siblings. A top-level
    // window goes to the top of its band.
    if (raw->Parent == s.Desktop)
        PlaceInBand(raw, true);
    else
        raw->Parent->Children.insert(raw->Parent->Children.begin(), raw);

    // cs carries the caller's original arguments, including the unclamped sizes and the style with
    // WS_VISIBLE still set.
    TCreateStruct cs;
    cs.lpCreateParams = createParams;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // Find(h) covers a procedure that destroyed the window itself while handling WM_NCCREATE.
    if (SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0 && Find(h)) {
        // A window procedure that refuses WM_NCCREATE (DefWindowProc accepts it) fails creation.
        DestroyWindow(h);
        return nullptr;
    }
    // WM_CREATE returning -1 fails creation. The window is destroyed if it still exists.
    if (!Find(h) || SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (Find(h)) DestroyWindow(h);
        return nullptr;
    }
    if (!Find(h)) return nullptr;
    // A child is shown without activation. A top-level window is shown with SW_SHOW, which may
    // activate it.
    if (style & WS_VISIBLE) {
        if (style & WS_CHILD)
            ShowWindow(h, SW_SHOWNA);
        else
            ShowWindow(h, SW_SHOW);
    }
    // ShowWindow sends messages whose handlers could destroy the window, so the handle is checked
    // once more.
    return Find(h) ? h : nullptr;
}

namespace {

void SendDestroy(uintptr_t handle) {
    // WM_DESTROY goes to the parent first, then down to each child. Child handles are copied first
    // because handlers may change Children or destroy windows.
    Wnd* w = Find(handle);
    if (!w) return;
    SendMsg(w, WM_DESTROY, 0, 0);
    w = Find(handle);
    if (!w) return;
    std::vector<uintptr_t> kids;
    for (Wnd* c : w->Children) kids.push_back(c->Handle);
    for (uintptr_t k : kids) SendDestroy(k);
}

void SendNcDestroyAndFree(uintptr_t handle) {
    // Frees bottom-up: children get WM_NCDESTROY and are freed before their parent gets it.
    Wnd* w = Find(handle);
    if (!w) return;
    std::vector<uintptr_t> kids;
    for (Wnd* c : w->Children) kids.push_back(c->Handle);
    for (uintptr_t k : kids) SendNcDestroyAndFree(k);
    w = Find(handle);
    if (!w) return;
    SendMsg(w, WM_NCDESTROY, 0, 0);
    w = Find(handle);
    if (!w) return;
    State& s = S();
    // After WM_NCDESTROY, the window is unlinked from its parent. Every global reference to its
    // handle is cleared before the record is erased.
    if (w->Parent) {
        auto& sibs = w->Parent->Children;
        sibs.erase(std::remove(sibs.begin(), sibs.end(), w), sibs.end());
    }
    if (w->SysMenu) s.Menus.erase(w->SysMenu);
    if (s.Capture == handle) s.Capture = 0;
    if (s.Focus == handle) s.Focus = 0;
    if (s.Active == handle) s.Active = 0;
    if (s.LastActive == handle) s.LastActive = 0;
    if (s.MouseWindow == handle) s.MouseWindow = 0;
    if (s.Click.Window == handle) s.Click.Valid = false;
    PurgeWindowMessages(handle);
    FreeDCsOf(handle);
    s.Windows.erase(handle); // w is gone from here on
}

} // namespace

BOOL DestroyWindow(HWND hwnd) {
    Wnd* w = Find(hwnd);
    State& s = S();
    if (!w || w == s.Desktop) return 0;
    // A call made during this window's own destruction reports success without starting again.
    if (w->Destroying) return 1;
    uintptr_t handle = w->Handle;
    w->Destroying = true;
    // Marks the whole subtree as Destroying. NextActivatable then skips these windows, and nested
    // DestroyWindow calls on them return early.
    for (auto& [h, x] : s.Windows) {
        if (Within(x.get(), handle)) x->Destroying = true;
    }
    // Owned windows go first.
    std::vector<uintptr_t> owned;
    // Owned windows are looked for among top-level windows only. Each is destroyed recursively,
    // together with its own owned windows.
    for (Wnd* t : s.Desktop->Children) {
        if (t->Owner == handle) owned.push_back(t->Handle);
    }
    for (uintptr_t o : owned) DestroyWindow(HwndFromValue(o));
    // A handler run while owned windows were destroyed may have destroyed this window as well.
    w = Find(handle);
    if (!w) return 1;
    bool topLevel = IsTopLevel(w);
    TRegion uncovered = ScreenRegionOf(w);
    // A hidden window, or one clipped away entirely, yields an empty region: nothing is repainted
    // and the backend is not told it hid.
    bool wasShown = !uncovered.IsEmpty();
    // Hide it from the screen first.
    w->Style &= ~WS_VISIBLE;
    if (wasShown) InvalidateScreenArea(uncovered);
    if (topLevel && wasShown) Backend().WindowHidden(hwnd);
    // Capture and focus are dropped if they rest anywhere in the subtree. WM_KILLFOCUS is sent
    // after Focus is already 0.
    if (s.Capture && Within(Find(s.Capture), handle)) ReleaseCapture();
    if (s.Focus && Within(Find(s.Focus), handle)) {
        uintptr_t f = s.Focus;
        s.Focus = 0;
        SendMessage(HwndFromValue(f), WM_KILLFOCUS, 0, 0);
    }
    // Activation moves to the first activatable top-level window. If there is none, this window
    // gets the deactivation messages itself and Active becomes 0.
    if (s.Active == handle) {
        Wnd* next = NextActivatable(Find(handle));
        if (next)
            SetActiveWindow(next->h());
        else {
            SendMessage(hwnd, WM_NCACTIVATE, 0, 0);
            SendMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
            s.Active = 0;
        }
    }
    // Every WM_DESTROY is sent before any WM_NCDESTROY, so children still exist while their parent
    // handles WM_DESTROY.
    SendDestroy(handle);
    SendNcDestroyAndFree(handle);
    // The backend hears of it only after the records are gone.
    if (topLevel) Backend().WindowDestroyed(hwnd);
    return 1;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

TWndProcChain* GetWindowProcChain(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w ? w->Proc.get() : nullptr;
}

} // namespace vcl
