// Painting: update regions and the frame flag, invalidating screen areas (the desktop background
// painted at once), the painting order, WM_PAINT on demand and BeginPaint/EndPaint.
#include <algorithm>
#include <vector>

#include "windowing/Queue.h"
#include "windowing/WindowManagerShared.h"

namespace vcl {

namespace wm {

// A window waits for painting while its frame flag is set or its client update region is not
// empty.
bool IsDirty(const Wnd* w) { return w->FrameDirty || !w->Update.IsEmpty(); }

void MarkDirty(Wnd* w) {
    (void)w;
    // Only a counter goes up, once per call, so the same window can be counted several times;
    // NextDirtyWindow finds the actual windows by a scan and resets the count when the scan finds
    // none.
    ++S().DirtyCount;
}

namespace {

// Hidden or minimised subtrees are skipped whole. The desktop, having no parent, is never returned
// itself. Children are walked from the back because Children lists the topmost first, so lower
// siblings and parents come out before what paints over them.
Wnd* FirstDirty(Wnd* w) {
    if (!(w->Style & WS_VISIBLE) || (w->Style & WS_MINIMIZE)) return nullptr;
    if (w->Parent && IsDirty(w)) return w;
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) {
        if (Wnd* d = FirstDirty(*it)) return d;
    }
    return nullptr;
}

void FillRegion(TSurface& surface, const TRegion& region, uint32_t pixel) {
    for (const TRect& r0 : region) {
        // Each rectangle is clipped to the surface first, so a region reaching past the screen
        // never writes outside a row.
        TRect r = Intersect(r0, surface.BoundsRect());
        for (int y = r.Top; y < r.Bottom; ++y) {
            uint32_t* row = surface.Row(y);
            std::fill(row + r.Left, row + r.Right, pixel);
        }
    }
}

// Adds a screen area to a window's update region (client part) and frame flag (the rest).
void InvalidateWindowScreenArea(Wnd* w, const TRegion& area, bool erase) {
    TRect wr = ScreenRect(w);
    // The area is split at the client rectangle: the part outside it only sets FrameDirty, and the
    // part inside goes into Update in client coordinates. For example, with the client area at
    // (100,50), a screen rect (110,60,120,70) becomes (10,10,20,20).
    TRegion part = area;
    part.Intersect(wr);
    if (part.IsEmpty()) return;
    TRect cr = ScreenClientRect(w);
    TRegion client = part;
    client.Intersect(cr);
    TRegion frame = part;
    frame.Subtract(cr);
    bool changed = false;
    // The frame flag counts as a change only the first time, so an already dirty frame adds
    // nothing to DirtyCount.
    if (!frame.IsEmpty() && !w->FrameDirty) {
        w->FrameDirty = true;
        changed = true;
    }
    if (!client.IsEmpty()) {
        client.Offset(-cr.Left, -cr.Top);
        w->Update.Union(client);
        if (erase) w->Erase = true;
        changed = true;
    }
    if (changed) MarkDirty(w);
}

void InvalidateTree(Wnd* w, const TRegion& area) {
    // The desktop itself takes no update region, but its top-level children are still visited.
    if (!(w->Style & WS_VISIBLE) || (w->Style & WS_MINIMIZE)) return;
    if (w->Parent) InvalidateWindowScreenArea(w, area, true);
    for (Wnd* c : w->Children) InvalidateTree(c, area);
}

// The painting order position of each window: lower windows first, parents before children.
void PaintOrder(Wnd* w, std::vector<Wnd*>& out) {
    // The same pre-order as FirstDirty, but hidden windows are included too.
    out.push_back(w);
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) PaintOrder(*it, out);
}

// Transparent windows painted after `w` that overlap the area paint again over what w paints.
void InvalidateTransparentAbove(Wnd* w, const TRegion& screenArea) {
    // A cheap scan first, so the full painting order is built only when some window is
    // transparent.
    bool any = false;
    for (auto& [h, win] : S().Windows) {
        if (win->ExStyle & WS_EX_TRANSPARENT) {
            any = true;
            break;
        }
    }
    if (!any) return;
    std::vector<Wnd*> order;
    PaintOrder(S().Desktop, order);
    auto pos = std::find(order.begin(), order.end(), w);
    // A window outside the desktop's tree has no place in the order, so nothing is invalidated.
    if (pos == order.end()) return;
    for (auto it = pos + 1; it != order.end(); ++it) {
        Wnd* t = *it;
        if (!(t->ExStyle & WS_EX_TRANSPARENT) || !Shown(t)) continue;
        InvalidateWindowScreenArea(t, screenArea, true);
    }
}

} // namespace

Wnd* NextDirtyWindow() {
    State& s = S();
    // With a count of zero no scan is made. A stale positive count costs at most one scan before
    // it is cleared.
    if (s.DirtyCount <= 0) return nullptr;
    Wnd* w = FirstDirty(s.Desktop);
    if (!w) s.DirtyCount = 0;
    return w;
}

void InvalidateScreenArea(const TRegion& area0) {
    TRegion area = area0;
    area.Intersect(ScreenBounds());
    if (area.IsEmpty()) return;
    State& s = S();
    // The desktop background shows where no top-level window lies.
    TRegion bare = area;
    // Only shown top-level windows cover the background; the uncovered rest is filled with the
    // background colour and reported to the backend immediately, since no window will paint it.
    for (Wnd* t : s.Desktop->Children) {
        if (Shown(t)) bare.Subtract(ScreenRect(t));
    }
    if (!bare.IsEmpty()) {
        FillRegion(Backend().Screen(), bare, SysColorPixel(COLOR_BACKGROUND));
        Backend().PixelsChanged(bare.BoundsRect());
    }
    InvalidateTree(s.Desktop, area);
}

void InvalidateWhole(Wnd* w) {
    TRegion area = ScreenRegionOf(w);
    if (area.IsEmpty()) return;
    InvalidateTree(w, area);
    InvalidateTransparentAbove(w, area);
}

} // namespace wm

using namespace wm;

// ---- Painting ----

BOOL InvalidateRect(HWND hwnd, const TRect* rect, BOOL erase) {
    // A null window means the whole screen.
    if (!hwnd) {
        InvalidateScreenArea(TRegion(ScreenBounds()));
        return 1;
    }
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    // A window that does not show succeeds without recording anything.
    if (!Shown(w)) return 1;
    TRect cr = ScreenClientRect(w);
    // The client-coordinate rect is moved to the screen and clipped to the client area: with the
    // client area at (100,50), (0,0,10,10) becomes (100,50,110,60).
    TRect r = rect ? TRect{rect->Left + cr.Left, rect->Top + cr.Top, rect->Right + cr.Left, rect->Bottom + cr.Top} : cr;
    r = Intersect(r, cr);
    if (r.IsEmpty()) return 1;
    TRegion area(r);
    InvalidateWindowScreenArea(w, area, erase != 0);
    // Without WS_CLIPCHILDREN the parent paints over its children, so they paint again after it.
    if (!(w->Style & WS_CLIPCHILDREN)) {
        for (Wnd* c : w->Children) InvalidateTree(c, area);
    }
    InvalidateTransparentAbove(w, area);
    return 1;
}

BOOL ValidateRect(HWND hwnd, const TRect* rect) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    // The rect is in client coordinates like Update. The frame flag and DirtyCount are left as
    // they are.
    if (rect)
        w->Update.Subtract(*rect);
    else
        w->Update.Clear();
    if (w->Update.IsEmpty()) w->Erase = false;
    return 1;
}

BOOL GetUpdateRect(HWND hwnd, TRect* rect, BOOL) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    // Only the bounding rectangle of the update region is reported; the third argument is ignored.
    if (rect) *rect = w->Update.IsEmpty() ? TRect{} : w->Update.BoundsRect();
    return !w->Update.IsEmpty();
}

TRegion GetUpdateRegion(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w ? w->Update : TRegion();
}

// This may clear DirtyCount as a side effect of the scan.
bool AnyWindowNeedsPaint() { return NextDirtyWindow() != nullptr; }

namespace {

void PaintNow(uintptr_t handle) {
    Wnd* w = Find(handle);
    if (!w || !Shown(w) || !IsDirty(w)) return;
    SendMessage(w->h(), WM_PAINT, 0, 0);
    // A window procedure that ignores WM_PAINT would get it for ever: take it as painted.
    if ((w = Find(handle)) != nullptr) {
        w->FrameDirty = false;
        w->Update.Clear();
        w->Erase = false;
    }
}

void UpdateTree(uintptr_t handle) {
    PaintNow(handle);
    Wnd* w = Find(handle);
    if (!w) return;
    std::vector<uintptr_t> kids;
    // Handles are copied before any painting, because a procedure may change or destroy the
    // children; they are then painted lower first.
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) kids.push_back((*it)->Handle);
    for (uintptr_t k : kids) UpdateTree(k);
}

} // namespace

BOOL UpdateWindow(HWND hwnd) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    PaintNow(w->Handle);
    return 1;
}

BOOL RedrawWindow(HWND hwnd, const TRect* rect, UINT flags) {
    Wnd* w = hwnd ? Find(hwnd) : S().Desktop;
    if (!w) return 0;
    uintptr_t handle = w->Handle;
    if (w == S().Desktop) {
        if (flags & RDW_INVALIDATE) InvalidateScreenArea(TRegion(ScreenBounds()));
    } else {
        if (flags & RDW_INVALIDATE) {
            TRect cr = ScreenClientRect(w);
            TRect r = rect ? TRect{rect->Left + cr.Left, rect->Top + cr.Top, rect->Right + cr.Left,
                                   rect->Bottom + cr.Top}
                           : cr;
            TRegion area(Intersect(r, cr));
            if (!area.IsEmpty()) {
                // The background is erased only when RDW_ERASE is given and RDW_NOERASE is not.
                InvalidateWindowScreenArea(w, area, !(flags & RDW_NOERASE) && (flags & RDW_ERASE));
                if ((flags & RDW_ALLCHILDREN) || !(w->Style & WS_CLIPCHILDREN)) {
                    if (!(flags & RDW_NOCHILDREN))
                        for (Wnd* c : w->Children) InvalidateTree(c, area);
                }
                InvalidateTransparentAbove(w, area);
            }
            // The frame is marked only for a shown window and only once.
            if ((flags & RDW_FRAME) && !w->FrameDirty && Shown(w)) {
                w->FrameDirty = true;
                MarkDirty(w);
            }
        }
        if (flags & RDW_VALIDATE) {
            ValidateRect(hwnd, rect);
            if (flags & RDW_NOFRAME) w->FrameDirty = false;
        }
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        // Asked for the desktop, the whole tree is painted even without RDW_ALLCHILDREN.
        if ((flags & RDW_ALLCHILDREN) || w == S().Desktop)
            UpdateTree(handle);
        else
            PaintNow(handle);
    }
    return 1;
}

HDC BeginPaint(HWND hwnd, TPaintStruct& ps) {
    Wnd* w = Find(hwnd);
    ps = TPaintStruct{};
    if (!w) return nullptr;
    uintptr_t handle = w->Handle;
    // The caret is taken off the screen before anything is drawn; EndPaint puts it back.
    CaretBeforePaint(handle);
    if (w->FrameDirty) {
        w->FrameDirty = false;
        // The frame is painted through WM_NCPAINT before the client area, and the flag is cleared
        // first so that this message is not repeated.
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        w = Find(handle);
        if (!w) return nullptr;
    }
    TRegion update = w->Update;
    bool erase = w->Erase;
    // The update region is taken and cleared before painting, so anything invalidated while
    // painting waits for the next WM_PAINT.
    w->Update.Clear();
    w->Erase = false;
    TRect cr = ScreenClientRect(w);
    TRegion clip = VisibleClientRegion(w);
    TRegion screenUpdate = update;
    screenUpdate.Offset(cr.Left, cr.Top);
    // Drawing is clipped to the visible part of the client area that was invalid, in screen
    // coordinates, while rcPaint stays in client coordinates.
    clip.Intersect(screenUpdate);
    HDC dc = NewDC(handle, cr.TopLeft(), clip);
    ps.hdc = dc;
    ps.rcPaint = update.IsEmpty() ? TRect{} : update.BoundsRect();
    ps.fErase = 0;
    if (erase && !update.IsEmpty()) {
        LRESULT erased = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        // fErase tells the painter that the background still needs erasing, which is the case when
        // WM_ERASEBKGND returned 0.
        ps.fErase = erased == 0;
    }
    // The handler of WM_ERASEBKGND may have released the DC, so it is checked again before it is
    // returned.
    return FindDC(dc) ? dc : nullptr;
}

BOOL EndPaint(HWND hwnd, const TPaintStruct& ps) {
    if (ps.hdc) ReleaseDC(hwnd, ps.hdc);
    // The caret comes back even when no DC was handed out.
    CaretAfterPaint(HwndValue(hwnd));
    return 1;
}

} // namespace vcl
