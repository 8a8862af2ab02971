// Placement and z-order: SetWindowPos with WM_WINDOWPOSCHANGING/WM_WINDOWPOSCHANGED, siblings'
// order and the top-most band of top-level windows.
#include <algorithm>
#include <vector>

#include "windowing/Queue.h"
#include "windowing/WindowManagerShared.h"

namespace vcl {

namespace wm {

// Puts a top-level window into the right place of the desktop's list so that the top-most band
// stays above the rest. `top` chooses the top of its band, otherwise the bottom.
void PlaceInBand(Wnd* w, bool top) {
    // Erasing `w` first keeps its old slot from shifting the band's end, and erase-remove drops
    // every copy. The list runs from the top of the z-order at the front, with the top-most band
    // taken as the leading run of top-most windows. Example: [A*, B*, C, D] with * for top-most;
    // `bandEnd` is C. A plain `w` goes before C when `top` is set and after D otherwise. A
    // top-most `w` goes before A or before C.
    auto& list = S().Desktop->Children;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
    bool topmost = (w->ExStyle & WS_EX_TOPMOST) != 0;
    auto bandEnd = std::find_if(list.begin(), list.end(), [](Wnd* x) { return !(x->ExStyle & WS_EX_TOPMOST); });
    if (topmost)
        list.insert(top ? list.begin() : bandEnd, w);
    else
        list.insert(top ? bandEnd : list.end(), w);
}

} // namespace wm

using namespace wm;

// Keeps the z-order and the active window. Without `repaint`, SWP_NOREDRAW skips invalidating the
// old and new areas, but the Backend is still told of the move.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

namespace {

// Applies the z-order part of SetWindowPos. Returns whether anything moved.
bool ApplyZOrder(Wnd* w, HWND insertAfter) {
    State& s = S();
    auto& sibs = w->Parent->Children;
    // Copies of the order and of each position's top-most flag, compared at the end to report a
    // change.
    std::vector<Wnd*> before = sibs;
    // Leaving or joining the top-most band is a change even when the order stays.
    auto bands = [&] { std::vector<bool> b; for (Wnd* x : sibs) b.push_back(x->ExStyle & WS_EX_TOPMOST); return b; };
    const std::vector<bool> bandsBefore = bands();
    // Child windows have no band: the front of the list is the top, and the two top-most constants
    // act like HWND_TOP.
    if (!IsTopLevel(w)) {
        sibs.erase(std::remove(sibs.begin(), sibs.end(), w), sibs.end());
        if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
            sibs.insert(sibs.begin(), w);
        } else if (insertAfter == HWND_BOTTOM) {
            sibs.push_back(w);
        } else {
            // A handle that is unknown or not a sibling puts `w` at the top instead of failing.
            Wnd* after = Find(insertAfter);
            auto it = after ? std::find(sibs.begin(), sibs.end(), after) : sibs.end();
            if (it == sibs.end())
                sibs.insert(sibs.begin(), w);
            else
                sibs.insert(it + 1, w);
        }
        return before != sibs;
    }
    // Top-level windows and the top-most band; owned windows follow their owner's band.
    auto setTopmost = [&](Wnd* x, bool on) {
        if (on)
            x->ExStyle |= WS_EX_TOPMOST;
        else
            x->ExStyle &= ~WS_EX_TOPMOST;
    };
    // Searches only the desktop's children and only one level deep, so windows owned by owned
    // windows are not collected.
    auto ownedOf = [&](Wnd* owner) {
        std::vector<Wnd*> out;
        for (Wnd* t : s.Desktop->Children) {
            if (t->Owner == owner->Handle) out.push_back(t);
        }
        return out;
    };
    // `w` goes first and each owned window after it, each to the band's front, so the owned
    // windows end up above `w`.
    if (insertAfter == HWND_TOPMOST) {
        setTopmost(w, true);
        PlaceInBand(w, true);
        for (Wnd* o : ownedOf(w)) {
            setTopmost(o, true);
            PlaceInBand(o, true);
        }
    } else if (insertAfter == HWND_NOTOPMOST) {
        // Does nothing unless `w` is top-most. Otherwise `w`, the windows it owns and every
        // top-most window up its owner chain leave the band, each to the top of the plain windows.
        // The one moved last ends highest.
        if (w->ExStyle & WS_EX_TOPMOST) {
            setTopmost(w, false);
            PlaceInBand(w, true);
            for (Wnd* o : ownedOf(w)) {
                setTopmost(o, false);
                PlaceInBand(o, true);
            }
            // Stops when an owner value is 0 or unknown, because Find returns null for both.
            for (Wnd* owner = Find(w->Owner); owner; owner = Find(owner->Owner)) {
                if (owner->ExStyle & WS_EX_TOPMOST) {
                    setTopmost(owner, false);
                    PlaceInBand(owner, true);
                }
            }
        }
    } else if (insertAfter == HWND_TOP) {
        PlaceInBand(w, true);
    } else if (insertAfter == HWND_BOTTOM) {
        // Drops the top-most flag first, so HWND_BOTTOM puts even a top-most window below all
        // others.
        setTopmost(w, false);
        PlaceInBand(w, false);
    } else {
        Wnd* after = Find(insertAfter);
        // Needs a different sibling. Otherwise nothing moves.
        if (after && after != w && after->Parent == w->Parent) {
            if (!(after->ExStyle & WS_EX_TOPMOST)) setTopmost(w, false);
            sibs.erase(std::remove(sibs.begin(), sibs.end(), w), sibs.end());
            auto it = std::find(sibs.begin(), sibs.end(), after);
            sibs.insert(it + 1, w);
            // A top-most window placed after the band's end rejoins the band's bottom.
            if (w->ExStyle & WS_EX_TOPMOST) PlaceInBand(w, false);
        }
    }
    // A flag change alone, such as HWND_BOTTOM on the last window, still counts as a restack.
    return before != sibs || bandsBefore != bands();
}

} // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Wnd* w = Find(hwnd);
    // The desktop can't be placed; 0 reports failure.
    if (!w || w == S().Desktop) return 0;
    // The handle outlives `w`: every message below may destroy the window, so it is looked up
    // again after each one.
    uintptr_t handle = w->Handle;
    TWindowPos pos;
    pos.hwnd = hwnd;
    pos.hwndInsertAfter = insertAfter;
    // With SWP_NOMOVE or SWP_NOSIZE the handler sees the current values. Negative sizes clamp, so
    // cx = -5 becomes 0.
    pos.x = (flags & SWP_NOMOVE) ? w->Bounds.Left : x;
    pos.y = (flags & SWP_NOMOVE) ? w->Bounds.Top : y;
    pos.cx = (flags & SWP_NOSIZE) ? w->Bounds.Width() : std::max(cx, 0);
    pos.cy = (flags & SWP_NOSIZE) ? w->Bounds.Height() : std::max(cy, 0);
    pos.flags = flags;
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    w = Find(handle);
    if (!w) return 0;
    // The handler may rewrite flags, coordinates and `hwndInsertAfter`, and its version is the one
    // applied.
    flags = pos.flags;
    TRect oldBounds = w->Bounds;
    TRegion before = ScreenRegionOf(w);
    bool moved = false, sized = false, restacked = false;
    // A request equal to the current bounds is no move. Example: x=10, y=20 on a window at (10,20)
    // leaves `moved` false, so the Backend isn't told and the reply carries SWP_NOMOVE.
    if (!(flags & SWP_NOMOVE) && (pos.x != oldBounds.Left || pos.y != oldBounds.Top)) moved = true;
    if (!(flags & SWP_NOSIZE) && (pos.cx != oldBounds.Width() || pos.cy != oldBounds.Height())) sized = true;
    if (moved || sized) {
        int nx = (flags & SWP_NOMOVE) ? oldBounds.Left : pos.x;
        int ny = (flags & SWP_NOMOVE) ? oldBounds.Top : pos.y;
        int ncx = (flags & SWP_NOSIZE) ? oldBounds.Width() : pos.cx;
        int ncy = (flags & SWP_NOSIZE) ? oldBounds.Height() : pos.cy;
        // Right and bottom are derived: x=10, cx=100 gives Right 110.
        w->Bounds = {nx, ny, nx + ncx, ny + ncy};
    }
    if (!(flags & SWP_NOZORDER)) restacked = ApplyZOrder(w, pos.hwndInsertAfter);
    // True only when the flag really changes, so showing a visible window does nothing.
    bool showing = (flags & SWP_SHOWWINDOW) && !(w->Style & WS_VISIBLE);
    bool hiding = (flags & SWP_HIDEWINDOW) && (w->Style & WS_VISIBLE);
    if (showing) w->Style |= WS_VISIBLE;
    if (hiding) w->Style &= ~WS_VISIBLE;
    if (moved || sized || restacked || showing || hiding || (flags & SWP_FRAMECHANGED)) {
        if (!(flags & SWP_NOREDRAW)) {
            // Repaints the area the window left, then its new area.
            InvalidateScreenArea(before);
            InvalidateWhole(w);
        }
        // The Backend hears only about top-level windows.
        if (IsTopLevel(w)) {
            if (moved || sized) Backend().WindowMoved(hwnd);
            if (restacked) Backend().ZOrderChanged();
            if (showing) Backend().WindowShown(hwnd);
            if (hiding) Backend().WindowHidden(hwnd);
        }
    }
    // Sent whenever a move, size or restack was asked for, even if nothing changed. `done` carries
    // the final bounds and marks each part that didn't change.
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE) || !(flags & SWP_NOZORDER) || showing || hiding) {
        TWindowPos done = pos;
        done.flags = flags | (moved ? 0u : SWP_NOMOVE) | (sized ? 0u : SWP_NOSIZE);
        done.x = w->Bounds.Left;
        done.y = w->Bounds.Top;
        done.cx = w->Bounds.Width();
        done.cy = w->Bounds.Height();
        SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    }
    w = Find(handle);
    // The window vanished during the reply; the call still counts as done.
    if (!w) return 1;
    // Activates only a shown window, one that is visible and not minimised with all its ancestors.
    // SetActiveWindow may send messages, so it is looked up again. Unless SWP_NOZORDER is set, it
    // is then raised within its band.
    if (!(flags & SWP_NOACTIVATE) && IsTopLevel(w) && Shown(w)) {
        SetActiveWindow(hwnd);
        w = Find(handle);
        if (w && !(flags & SWP_NOZORDER) && IsTopLevel(w)) PlaceInBand(w, true);
    }
    return 1;
}

// HWND_TOP without SWP_NOACTIVATE, so a shown top-level window is activated as well as raised.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

} // namespace vcl
