// The window tree: parents, children, owners and siblings.
#include <algorithm>
#include <vector>

#include "windowing/WindowManagerShared.h"

namespace vcl {

namespace wm {

bool IsTopLevel(const Wnd* w) { return w->Parent == S().Desktop; }

// Counts `w` itself, so Within(w, w->Handle) is true.
bool Within(const Wnd* w, uintptr_t ancestor) {
    for (const Wnd* p = w; p; p = p->Parent) {
        if (p->Handle == ancestor) return true;
    }
    return false;
}

} // namespace wm

using namespace wm;

// ---- Tree ----

HWND GetDesktopWindow() { return S().Desktop->h(); }

HWND GetParent(HWND hwnd) {
    Wnd* w = Find(hwnd);
    // Top-level windows report no parent, just like parentless ones.
    if (!w || !w->Parent || w->Parent == S().Desktop) return nullptr;
    return w->Parent->h();
}

HWND SetParent(HWND child, HWND newParent) {
    Wnd* w = Find(child);
    State& s = S();
    if (!w || w == s.Desktop) return nullptr;
    // A null new parent means the desktop.
    Wnd* np = newParent ? Find(newParent) : s.Desktop;
    if (!np) return nullptr;
    // Also rejects `np == w`.
    for (Wnd* p = np; p; p = p->Parent) {
        if (p == w) return nullptr; // cannot become its own descendant
    }
    Wnd* old = w->Parent;
    // The old parent is returned, or null if it was the desktop. When the parent is unchanged it
    // returns early, leaving the order as it was.
    HWND oldHandle = old == s.Desktop ? nullptr : old->h();
    if (old == np) return oldHandle;
    // Taken before detaching, so the area the window leaves is repainted.
    TRegion uncovered = ScreenRegionOf(w);
    auto& sibs = old->Children;
    sibs.erase(std::remove(sibs.begin(), sibs.end(), w), sibs.end());
    w->Parent = np;
    // On the desktop, its own top-most flag chooses the band. Under a window the flag is cleared,
    // since only top-level windows have bands, and it goes to the top.
    if (np == s.Desktop) {
        w->Style &= ~WS_CHILD;
        PlaceInBand(w, true);
    } else {
        w->Style |= WS_CHILD;
        w->ExStyle &= ~WS_EX_TOPMOST;
        np->Children.insert(np->Children.begin(), w);
    }
    InvalidateScreenArea(uncovered);
    InvalidateWhole(w);
    return oldHandle;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Wnd* p = Find(parent);
    Wnd* w = Find(hwnd);
    // Matches any descendant, not only direct children; a window is not its own child.
    if (!p || !w || p == w) return 0;
    for (Wnd* x = w->Parent; x; x = x->Parent) {
        if (x == p) return 1;
    }
    return 0;
}

HWND GetTopLevel(HWND hwnd) {
    Wnd* w = Find(hwnd);
    if (!w || w == S().Desktop) return nullptr;
    while (w->Parent && w->Parent != S().Desktop) w = w->Parent;
    return w->h();
}

std::vector<HWND> GetChildWindows(HWND parent) {
    std::vector<HWND> out;
    Wnd* p = parent ? Find(parent) : S().Desktop;
    if (!p) return out;
    for (Wnd* c : p->Children) out.push_back(c->h());
    return out;
}

std::vector<HWND> GetTopLevelWindows() { return GetChildWindows(nullptr); }

HWND GetWindow(HWND hwnd, UINT relation) {
    Wnd* w = Find(hwnd);
    if (!w) return nullptr;
    // GW_CHILD gives the front, that is the topmost, child.
    if (relation == GW_CHILD) return w->Children.empty() ? nullptr : w->Children.front()->h();
    if (relation == GW_OWNER) return HwndFromValue(w->Owner);
    // For any window with a parent, `it` is valid, since the parent's list holds it.
    if (!w->Parent) return nullptr;
    auto& sibs = w->Parent->Children;
    auto it = std::find(sibs.begin(), sibs.end(), w);
    switch (relation) {
    case GW_HWNDFIRST:
        return sibs.front()->h();
    case GW_HWNDLAST:
        return sibs.back()->h();
    case GW_HWNDNEXT:
        return (it + 1) == sibs.end() ? nullptr : (*(it + 1))->h();
    case GW_HWNDPREV:
        return it == sibs.begin() ? nullptr : (*(it - 1))->h();
    default:
        return nullptr;
    }
}

HWND GetOwner(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w ? HwndFromValue(w->Owner) : nullptr;
}

void SetOwner(HWND hwnd, HWND owner) {
    // An unknown owner clears the owner to 0 instead of storing a stale value.
    if (Wnd* w = Find(hwnd)) w->Owner = Find(owner) ? HwndValue(owner) : 0;
}

} // namespace vcl
