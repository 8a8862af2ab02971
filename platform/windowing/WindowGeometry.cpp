// Where windows lie: client origins and rectangles on the screen, the part of a window that shows,
// frame sizes and system metrics, coordinate conversion and the extra client inset.
#include <algorithm>

#include "windowing/WindowManagerShared.h"

namespace vcl {

namespace wm {

TPoint ClientOrigin(const Wnd* w) {
    // Only the desktop has no parent, and its client origin is 0,0.
    if (!w->Parent) return {0, 0};
    TPoint base = ClientOrigin(w->Parent);
    TRect in = NonClientInsets(w->Style, w->ExStyle);
    in.Left += w->ClientInset;
    in.Top += w->ClientInset;
    // Recursive: the parent's client origin plus Bounds' top-left plus the left and top insets and
    // ClientInset. For example, a parent client origin of (10,20), Bounds at (5,7) and only
    // WS_BORDER give (16,28).
    return {base.X + w->Bounds.Left + in.Left, base.Y + w->Bounds.Top + in.Top};
}

TRect ScreenRect(const Wnd* w) {
    // Child bounds are in parent client coordinates. Top-level windows add the desktop's origin of
    // 0,0, so their bounds are screen coordinates.
    if (!w->Parent) return w->Bounds;
    TPoint base = ClientOrigin(w->Parent);
    TRect r = w->Bounds;
    return {r.Left + base.X, r.Top + base.Y, r.Right + base.X, r.Bottom + base.Y};
}

TRect ScreenClientRect(const Wnd* w) {
    TRect r = ScreenRect(w);
    TRect in = NonClientInsets(w->Style, w->ExStyle);
    in = {in.Left + w->ClientInset, in.Top + w->ClientInset, in.Right + w->ClientInset, in.Bottom + w->ClientInset};
    TRect c{r.Left + in.Left, r.Top + in.Top, r.Right - in.Right, r.Bottom - in.Bottom};
    // The client rect shrinks by the insets on all four sides. If the frame is wider than the
    // window, the right and bottom edges are clamped, giving an empty rect rather than an inverted
    // one.
    if (c.Right < c.Left) c.Right = c.Left;
    if (c.Bottom < c.Top) c.Bottom = c.Top;
    return c;
}

TRect Intersect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    // Any empty overlap becomes a default TRect, so callers can test IsEmpty on it.
    if (r.IsEmpty()) return {};
    return r;
}

namespace {

// Removes from `region` the windows that lie above `w` among its siblings and above each of its
// ancestors among theirs. Transparent windows do not cover what lies beneath them.
void SubtractWindowsAbove(const Wnd* w, TRegion& region) {
    for (const Wnd* x = w; x && x->Parent; x = x->Parent) {
        for (const Wnd* sib : x->Parent->Children) {
            // Children lists are ordered top first, so only the siblings before x lie above it.
            if (sib == x) break;
            if (!(sib->Style & WS_VISIBLE) || (sib->Style & WS_MINIMIZE)) continue;
            if (sib->ExStyle & WS_EX_TRANSPARENT) continue;
            region.Subtract(ScreenRect(sib));
            // Once nothing is left, the remaining levels cannot change the result.
            if (region.IsEmpty()) return;
        }
    }
}

void SubtractChildren(const Wnd* w, TRegion& region) {
    // Only direct children are subtracted. Hidden, minimised and transparent children leave their
    // area in place.
    for (const Wnd* c : w->Children) {
        if (!(c->Style & WS_VISIBLE) || (c->Style & WS_MINIMIZE)) continue;
        if (c->ExStyle & WS_EX_TRANSPARENT) continue;
        region.Subtract(ScreenRect(c));
    }
}

} // namespace

TRect ScreenBounds() { return Backend().Screen().BoundsRect(); }

TRegion VisibleWindowRegion(const Wnd* w) {
    // Nothing shows when the window or any ancestor is hidden or minimised.
    if (!w || !Shown(w)) return {};
    if (!w->Parent) {
        // For the desktop: the whole screen minus its shown, non-transparent top-level windows.
        TRegion r(ScreenBounds());
        SubtractChildren(w, r);
        return r;
    }
    TRect r = Intersect(ScreenRect(w), ScreenBounds());
    // Each ancestor's client rect clips the window. The loop stops before the desktop, which has
    // no parent.
    for (const Wnd* a = w->Parent; a && a->Parent; a = a->Parent) r = Intersect(r, ScreenClientRect(a));
    if (r.IsEmpty()) return {};
    TRegion region(r);
    SubtractWindowsAbove(w, region);
    if (w->Style & WS_CLIPCHILDREN) SubtractChildren(w, region);
    return region;
}

TRegion VisibleClientRegion(const Wnd* w) {
    TRegion region = VisibleWindowRegion(w);
    // The desktop has no frame, so its whole-window region stands unchanged.
    if (w && w->Parent) region.Intersect(ScreenClientRect(w));
    return region;
}

TRegion ScreenRegionOf(Wnd* w) {
    // What the window covers on screen (clipped by its ancestors), whether or not parts of it
    // are hidden by windows above.
    if (!Shown(w)) return {};
    // Unlike VisibleWindowRegion, windows above are not subtracted. The whole covered area is what
    // must be repainted when this window moves, hides or changes.
    TRect r = Intersect(ScreenRect(w), ScreenBounds());
    for (const Wnd* a = w->Parent; a && a->Parent; a = a->Parent) r = Intersect(r, ScreenClientRect(a));
    return r.IsEmpty() ? TRegion() : TRegion(r);
}

} // namespace wm

using namespace wm;

// ---- Geometry helpers ----

TRect NonClientInsets(DWORD style, DWORD exStyle) {
    int b = 0;
    // Only one frame kind counts. A thick frame gives 4, a dialog frame 3, a border 1, so
    // WS_THICKFRAME | WS_BORDER gives 4, not 5.
    if (style & WS_THICKFRAME)
        b = 4;
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        b = 3;
    else if (style & WS_BORDER)
        b = 1;
    int edge = 0;
    // Edges add on top of the frame: a client edge plus a static edge adds 3 on every side.
    if (exStyle & WS_EX_CLIENTEDGE) edge += 2;
    if (exStyle & WS_EX_STATICEDGE) edge += 1;
    TRect in{b + edge, b + edge, b + edge, b + edge};
    // The vertical scroll bar lies inside the frame and the client edge, on the right.
    if (style & WS_VSCROLL) in.Right += GetSystemMetrics(SM_CXVSCROLL);
    // Both bits of WS_CAPTION are needed. A full caption with a thick frame gives a top inset of 4
    // + 19 = 23, or 4 + 16 with WS_EX_TOOLWINDOW.
    if ((style & WS_CAPTION) == WS_CAPTION)
        in.Top += (exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    return in;
}

// Grows a client rect into the outer window rect. The menu flag is ignored. For example,
// {0,0,100,50} with only WS_BORDER becomes {-1,-1,101,51}.
BOOL AdjustWindowRectEx(TRect& rect, DWORD style, BOOL, DWORD exStyle) {
    TRect in = NonClientInsets(style, exStyle);
    rect.Left -= in.Left;
    rect.Top -= in.Top;
    rect.Right += in.Right;
    rect.Bottom += in.Bottom;
    return 1;
}

// Only the screen size comes from the backend; every other metric is a fixed value. An unknown
// index gives 0.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return Backend().Screen().Width();
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
        return Backend().Screen().Height();
    case SM_CYCAPTION:
        return 19;
    case SM_CYSMCAPTION:
        return 16;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 16;
    case SM_CXSIZE:
        return 18;
    case SM_CYSIZE:
        return 18;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
        return 15;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 19;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    default:
        return 0;
    }
}

// ---- Geometry ----

BOOL GetWindowRect(HWND hwnd, TRect& rect) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    rect = ScreenRect(w);
    return 1;
}

BOOL GetClientRect(HWND hwnd, TRect& rect) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    TRect c = ScreenClientRect(w);
    // The client rect is reported at 0,0, keeping only its width and height.
    rect = {0, 0, c.Width(), c.Height()};
    return 1;
}

TRect GetWindowBounds(HWND hwnd) {
    Wnd* w = Find(hwnd);
    // These are the stored bounds: parent client coordinates for children, unlike GetWindowRect's
    // screen rect.
    return w ? w->Bounds : TRect{};
}

BOOL ClientToScreen(HWND hwnd, TPoint& pt) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    // Adds the client area's screen origin, which includes every ancestor's frame and inset.
    TPoint o = ClientOrigin(w);
    pt.X += o.X;
    pt.Y += o.Y;
    return 1;
}

BOOL ScreenToClient(HWND hwnd, TPoint& pt) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    TPoint o = ClientOrigin(w);
    pt.X -= o.X;
    pt.Y -= o.Y;
    return 1;
}

BOOL SetWindowClientInset(HWND hwnd, int inset) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    // Negative insets clamp to 0. The inset widens every side in ClientOrigin and
    // ScreenClientRect, so later geometry follows it at once.
    w->ClientInset = inset > 0 ? inset : 0;
    return 1;
}

int GetWindowClientInset(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w ? w->ClientInset : 0;
}

} // namespace vcl
