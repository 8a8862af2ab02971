// Hit testing: the window under a screen point (WM_NCHITTEST, HTTRANSPARENT, disabled windows),
// WindowFromPoint and ChildWindowFromPoint.
#include <algorithm>
#include <vector>

#include "windowing/Queue.h"
#include "windowing/WindowManagerShared.h"

namespace vcl {

namespace wm {

namespace {

// Depth first: the deepest window under the point that does not answer HTTRANSPARENT.
uintptr_t HitIn(Wnd* w, TPoint pt, int* hitCode) {
    if (!(w->Style & WS_VISIBLE) || (w->Style & WS_MINIMIZE) || (w->Style & WS_DISABLED)) return 0;
    TRect wr = ScreenRect(w);
    if (pt.X < wr.Left || pt.X >= wr.Right || pt.Y < wr.Top || pt.Y >= wr.Bottom) return 0;
    TRect cr = ScreenClientRect(w);
    if (pt.X >= cr.Left && pt.X < cr.Right && pt.Y >= cr.Top && pt.Y < cr.Bottom) {
        std::vector<uintptr_t> kids;
        kids.reserve(w->Children.size());
        for (Wnd* c : w->Children) kids.push_back(c->Handle);
        for (uintptr_t k : kids) {
            Wnd* c = Find(k);
            if (!c) continue;
            if (uintptr_t hit = HitIn(c, pt, hitCode)) return hit;
        }
    }
    uintptr_t handle = w->Handle;
    LRESULT code = SendMessage(w->h(), WM_NCHITTEST, 0, PointToLParam(pt));
    if (code == HTTRANSPARENT || !Find(handle)) return 0;
    if (hitCode) *hitCode = static_cast<int>(code);
    return handle;
}

} // namespace

uintptr_t HitWindow(TPoint pt, int* hitCode, bool forInput) {
    // Windows not holding the point are passed over without a message, so the list can only
    // change from the first one holding it on: the handles are copied (and looked up) from there.
    const std::vector<Wnd*>& all = S().Desktop->Children;
    auto first = std::find_if(all.begin(), all.end(), [&](const Wnd* t) { return PtInRect(ScreenRect(t), pt); });
    std::vector<uintptr_t> tops;
    for (auto it = first; it != all.end(); ++it) tops.push_back((*it)->Handle);
    for (uintptr_t t : tops) {
        Wnd* w = Find(t);
        if (!w) continue;
        if (uintptr_t hit = HitIn(w, pt, hitCode)) return hit;
        // A disabled top-level window swallows the pointer: input never falls through it to the
        // windows beneath (a form behind a modal dialog).
        if (forInput && (w->Style & WS_DISABLED) && Shown(w)) {
            TRect r = ScreenRect(w);
            if (pt.X >= r.Left && pt.X < r.Right && pt.Y >= r.Top && pt.Y < r.Bottom) return 0;
        }
    }
    return 0;
}

} // namespace wm

using namespace wm;

HWND WindowFromPoint(TPoint screenPt) {
    HWND h = HwndFromValue(HitWindow(screenPt, nullptr));
    // Another program's window above ours hides it there.
    return h && Backend().ShowsWindowAt(GetTopLevel(h), screenPt) ? h : nullptr;
}

HWND ChildWindowFromPoint(HWND parent, TPoint clientPt) {
    Wnd* p = Find(parent);
    if (!p) return nullptr;
    TRect c = ScreenClientRect(p);
    TPoint pt{clientPt.X + c.Left, clientPt.Y + c.Top};
    TRect wr = ScreenRect(p);
    if (pt.X < wr.Left || pt.X >= wr.Right || pt.Y < wr.Top || pt.Y >= wr.Bottom) return nullptr;
    for (Wnd* ch : p->Children) {
        TRect r = ScreenRect(ch);
        if (pt.X >= r.Left && pt.X < r.Right && pt.Y >= r.Top && pt.Y < r.Bottom) return ch->h();
    }
    return parent;
}

} // namespace vcl
