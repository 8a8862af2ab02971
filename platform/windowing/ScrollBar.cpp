/*
 * Lays out, paints and runs the vertical scroll bar of a window. The geometry functions turn a bar
 * rectangle and a SCROLLINFO into arrow, thumb and page rectangles; hit testing, painting and the
 * mapping from a dragged thumb back to a position all use that same layout. Each window keeps its
 * bar state in its Wnd: VScroll holds range, page and position, ScrollPressed the part held down
 * (-1 for none), ScrollTrackPos the position during a drag, and ScrollGrab where the thumb was
 * grabbed. ScrollBarMessage takes the non-client press, captures the mouse, follows moves until
 * release, and sends WM_VSCROLL; after each send the window is looked up again by handle.
 */
#include "windowing/ScrollBar.h"

#include <algorithm>
#include <cstdint>

#include "graphics/Colors.h"
#include "graphics/DeviceContext.h"
#include "windowing/Messages.h"
#include "windowing/Queue.h"
#include "windowing/WindowManagerInternal.h"

namespace vcl {

using namespace wm;

namespace {

// The highest position: the one that shows the range's end at the bottom of the page.
int MaxPosition(const SCROLLINFO& info) {
    // Example: nMin 0, nMax 99, nPage 10 gives 99 - 9 = 90, so positions 90..99 fill the last
    // page; nPage 0 gives nMax, and a page larger than the range is lifted back to nMin.
    const int64_t top = static_cast<int64_t>(info.nMax) - (info.nPage > 0 ? static_cast<int64_t>(info.nPage) - 1 : 0);
    return static_cast<int>(std::max<int64_t>(info.nMin, top));
}

// False when the page covers the whole range, so the highest position is nMin.
bool CanScroll(const SCROLLINFO& info) { return MaxPosition(info) > info.nMin; }

int TrackLength(const TScrollBarLayout& l) { return l.DownArrow.Top - l.UpArrow.Bottom; }

COLORREF Sys(int index) { return GetSysColor(index); }

void FillSys(HDC dc, const TRect& r, int index) {
    if (!r.IsEmpty()) FillRect(dc, r, GetSysColorBrush(index));
}

// The classic track: highlight and face in a checkerboard fixed to the bar's corner.
void FillTrack(HDC dc, const TRect& r, const TRect& bar) {
    if (r.IsEmpty()) return;
    FillSys(dc, r, COLOR_3DHILIGHT);
    const COLORREF face = Sys(COLOR_3DFACE);
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left + ((r.Left - bar.Left + y - bar.Top + 1) & 1); x < r.Right; x += 2) SetPixel(dc, x, y, face);
}

void DrawButtonFace(HDC dc, const TRect& r, bool pressed) {
    if (r.IsEmpty()) return;
    FillSys(dc, r, COLOR_3DFACE);
    if (pressed) {
        FrameRect(dc, r, GetSysColorBrush(COLOR_3DSHADOW));
    } else {
        TRect edge = r;
        DrawEdge(dc, edge, EDGE_RAISED, BF_RECT);
    }
}

// A filled triangle 7 pixels wide and 4 high, pointing up or down, centred in the button.
void DrawArrow(HDC dc, const TRect& r, bool up, bool pressed) {
    // Buttons smaller than 9 by 6 get no arrow.
    if (r.Width() < 9 || r.Height() < 6) return;
    const int shift = pressed ? 1 : 0;
    // Example: a 17-pixel button puts cx at Left + 8 and top at Top + 6; a pressed button moves
    // the arrow one pixel right and down.
    const int cx = r.Left + (r.Width() - 1) / 2 + shift;
    const int top = r.Top + (r.Height() - 4) / 2 + shift;
    const HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
    for (int row = 0; row < 4; ++row) {
        // Pointing up, row 0 is one pixel wide and row 3 seven; pointing down the rows are
        // reversed.
        const int half = up ? row : 3 - row;
        FillRect(dc, TRect{cx - half, top + row, cx + half + 1, top + row + 1}, ink);
    }
}

} // namespace

// ---- Geometry ----

TScrollBarLayout LayoutScrollBar(const TRect& bar, const SCROLLINFO& info, int position) {
    TScrollBarLayout l;
    l.Bar = bar;
    // Arrows are as tall as the bar is wide, but at most half its height: 17 wide and 100 high
    // gives 17, 17 wide and 20 high gives 10.
    const int arrow = std::max(0, std::min(bar.Width(), bar.Height() / 2));
    l.UpArrow = {bar.Left, bar.Top, bar.Right, bar.Top + arrow};
    l.DownArrow = {bar.Left, bar.Bottom - arrow, bar.Right, bar.Bottom};
    const TRect track{bar.Left, l.UpArrow.Bottom, bar.Right, l.DownArrow.Top};
    const int length = track.Height();
    // Without a thumb the whole track is PageUp and PageDown is an empty rectangle at its bottom,
    // so every press on the track pages up.
    if (!CanScroll(info) || length < ScrollBarMinThumb) {
        l.PageUp = track;
        l.PageDown = {track.Left, track.Bottom, track.Right, track.Bottom};
        return l;
    }
    const int64_t range = static_cast<int64_t>(info.nMax) - info.nMin + 1;
    // Example: track 66, range 100, page 10 gives 6, raised to ScrollBarMinThumb (8); span 58,
    // steps 90, position 45 gives offset (2610 + 45) / 90 = 29. CanScroll guarantees steps > 0 for
    // the division; adding steps / 2 rounds to the nearest pixel.
    int thumb = info.nPage > 0 ? static_cast<int>(length * static_cast<int64_t>(info.nPage) / range)
                               : GetSystemMetrics(SM_CXVSCROLL);
    thumb = std::clamp(thumb, ScrollBarMinThumb, length);
    const int span = length - thumb;
    const int64_t steps = static_cast<int64_t>(MaxPosition(info)) - info.nMin;
    const int64_t along = std::clamp<int64_t>(static_cast<int64_t>(position) - info.nMin, 0, steps);
    const int offset = static_cast<int>((span * along + steps / 2) / steps);
    l.Thumb = {track.Left, track.Top + offset, track.Right, track.Top + offset + thumb};
    l.PageUp = {track.Left, track.Top, track.Right, l.Thumb.Top};
    l.PageDown = {track.Left, l.Thumb.Bottom, track.Right, track.Bottom};
    return l;
}

// Arrows win over the thumb and the thumb over the page areas; any other point inside the bar
// counts as SB_PAGEUP.
int ScrollBarPartAt(const TScrollBarLayout& l, TPoint pt) {
    auto in = [&](const TRect& r) { return pt.X >= r.Left && pt.X < r.Right && pt.Y >= r.Top && pt.Y < r.Bottom; };
    if (!in(l.Bar)) return -1;
    if (in(l.UpArrow)) return SB_LINEUP;
    if (in(l.DownArrow)) return SB_LINEDOWN;
    if (in(l.Thumb)) return SB_THUMBTRACK;
    if (in(l.PageDown)) return SB_PAGEDOWN;
    return SB_PAGEUP;
}

// The inverse of the offset in LayoutScrollBar: span 58, steps 90, thumb offset 29 gives 0 + (2610
// + 29) / 58 = 45. Clamping the offset to [0, span] keeps the result within [nMin, highest
// position].
int ScrollBarPositionFor(const TScrollBarLayout& l, const SCROLLINFO& info, int thumbTop) {
    if (l.Thumb.IsEmpty()) return info.nMin;
    const int span = TrackLength(l) - l.Thumb.Height();
    const int64_t steps = static_cast<int64_t>(MaxPosition(info)) - info.nMin;
    if (span <= 0) return info.nMin;
    const int64_t offset = std::clamp(thumbTop - l.UpArrow.Bottom, 0, span);
    return static_cast<int>(info.nMin + (offset * steps + span / 2) / span);
}

// Arrows first, then the page areas, and the thumb last, on top.
void PaintScrollBar(HDC dc, const TScrollBarLayout& l, int pressedPart) {
    DrawButtonFace(dc, l.UpArrow, pressedPart == SB_LINEUP);
    DrawArrow(dc, l.UpArrow, true, pressedPart == SB_LINEUP);
    DrawButtonFace(dc, l.DownArrow, pressedPart == SB_LINEDOWN);
    DrawArrow(dc, l.DownArrow, false, pressedPart == SB_LINEDOWN);
    // A page area held down turns dark, as the classic bar shows it.
    if (pressedPart == SB_PAGEUP) FillSys(dc, l.PageUp, COLOR_3DDKSHADOW);
    else FillTrack(dc, l.PageUp, l.Bar);
    if (pressedPart == SB_PAGEDOWN) FillSys(dc, l.PageDown, COLOR_3DDKSHADOW);
    else FillTrack(dc, l.PageDown, l.Bar);
    DrawButtonFace(dc, l.Thumb, false);
}

// The insets are taken without WS_VSCROLL, so they exclude the bar itself; width 200, side insets
// 2, SM_CXVSCROLL 17 gives left 181, right 198. The max calls keep a too-small window from giving
// a rectangle with negative extent.
TRect VerticalScrollBarRect(int width, int height, DWORD style, DWORD exStyle) {
    if (!(style & WS_VSCROLL)) return {};
    const TRect in = NonClientInsets(style & ~WS_VSCROLL, exStyle);
    const int right = std::max(in.Left, width - in.Right);
    const int left = std::max(in.Left, right - GetSystemMetrics(SM_CXVSCROLL));
    return {left, in.Top, right, std::max(in.Top, height - in.Bottom)};
}

// ---- The state of a window's bar ----

namespace {

TRect BarRect(const Wnd* w) {
    return VerticalScrollBarRect(w->Bounds.Width(), w->Bounds.Height(), w->Style, w->ExStyle);
}

TScrollBarLayout CurrentLayout(const Wnd* w) {
    // During a thumb drag the thumb follows ScrollTrackPos, while VScroll.nPos changes only when
    // the window calls SetScrollInfo.
    const int position = w->ScrollPressed == SB_THUMBTRACK ? w->ScrollTrackPos : w->VScroll.nPos;
    return LayoutScrollBar(BarRect(w), w->VScroll, position);
}

// Example: nMin 0, nMax 99, nPage 150 gives page 100, and the position is clamped to 0.
void NormaliseInfo(SCROLLINFO& s) {
    if (s.nMax < s.nMin) s.nMax = s.nMin;
    const int64_t range = static_cast<int64_t>(s.nMax) - s.nMin + 1;
    if (static_cast<int64_t>(s.nPage) > range) s.nPage = static_cast<UINT>(range);
    s.nPos = std::clamp(s.nPos, s.nMin, MaxPosition(s));
}

void RedrawBar(Wnd* w) {
    if ((w->Style & WS_VSCROLL) && Shown(w)) DrawScrollBar(w);
}

TPoint WindowPoint(const Wnd* w, TPoint screen) {
    const TRect r = ScreenRect(w);
    return {screen.X - r.Left, screen.Y - r.Top};
}

void Notify(Wnd* w, int request, int position) {
    // The request goes in the low word of wParam and the position in the high word.
    SendMessage(w->h(), WM_VSCROLL, MakeWParam(request, position), 0);
}

// Ends a press on the bar: the drag's last position, then the end of scrolling.
void EndPress(uintptr_t handle, bool notify) {
    Wnd* w = Find(handle);
    if (!w || w->ScrollPressed < 0) return;
    const int part = w->ScrollPressed;
    const int position = w->ScrollTrackPos;
    // Cleared before anything can run window code, so that a WM_CAPTURECHANGED or WM_CANCELMODE
    // arriving during the release finds no press and sends nothing twice.
    w->ScrollPressed = -1;
    RedrawBar(w);
    // The capture is released only when this window still holds it.
    if (S().Capture == handle) ReleaseCapture();
    if (!notify) return;
    if (part == SB_THUMBTRACK) {
        // Each notification can destroy the window, so the handle is looked up again before the
        // next.
        if (!(w = Find(handle))) return;
        Notify(w, SB_THUMBPOSITION, position);
    }
    if ((w = Find(handle))) Notify(w, SB_ENDSCROLL, 0);
}

} // namespace

// Fields that fMask does not name keep their values; the result is normalised as a whole, so a new
// range can also move the position. Any bar but SB_VERT returns 0 and changes nothing.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO& info, BOOL redraw) {
    Wnd* w = Find(hwnd);
    if (!w || bar != SB_VERT) return 0;
    SCROLLINFO& s = w->VScroll;
    if (info.fMask & SIF_RANGE) {
        s.nMin = info.nMin;
        s.nMax = info.nMax;
    }
    if (info.fMask & SIF_PAGE) s.nPage = info.nPage;
    if (info.fMask & SIF_POS) s.nPos = info.nPos;
    NormaliseInfo(s);
    if (redraw) RedrawBar(w);
    return s.nPos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO& info) {
    const Wnd* w = Find(hwnd);
    if (!w || bar != SB_VERT) return 0;
    const SCROLLINFO& s = w->VScroll;
    if (info.fMask & SIF_RANGE) {
        info.nMin = s.nMin;
        info.nMax = s.nMax;
    }
    if (info.fMask & SIF_PAGE) info.nPage = s.nPage;
    if (info.fMask & SIF_POS) info.nPos = s.nPos;
    // While the thumb is dragged this is the tracked position, otherwise nPos.
    if (info.fMask & SIF_TRACKPOS) info.nTrackPos = w->ScrollPressed == SB_THUMBTRACK ? w->ScrollTrackPos : s.nPos;
    return 1;
}

int GetScrollPos(HWND hwnd, int bar) {
    const Wnd* w = Find(hwnd);
    return w && bar == SB_VERT ? w->VScroll.nPos : 0;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    Wnd* w = Find(hwnd);
    if (!w || (bar != SB_VERT && bar != SB_BOTH)) return 0;
    const bool shown = (w->Style & WS_VSCROLL) != 0;
    if (shown == (show != 0)) return 1;
    // Hiding the bar ends a press without sending notifications.
    if (!show) EndPress(w->Handle, false);
    if (!(w = Find(hwnd))) return 0;
    if (show) w->Style |= WS_VSCROLL;
    else w->Style &= ~WS_VSCROLL;
    // The client area changed: repaint the window and tell it its new size.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // SetWindowPos can run the window's code, which may destroy it.
    if (!(w = Find(hwnd))) return 1;
    InvalidateRect(hwnd, nullptr, 1);
    const TRect client = ScreenClientRect(w);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MakeLParam(client.Width(), client.Height()));
    return 1;
}

void PaintWindowScrollBar(HWND hwnd, HDC dc) {
    const Wnd* w = Find(hwnd);
    if (!w || !(w->Style & WS_VSCROLL)) return;
    PaintScrollBar(dc, CurrentLayout(w), w->ScrollPressed);
}

namespace wm {

void DrawScrollBar(Wnd* w) {
    if (!(w->Style & WS_VSCROLL) || BarRect(w).IsEmpty()) return;
    // TWindowDC releases the window device context when this scope ends.
    const TWindowDC owned(w->h(), GetWindowDC(w->h()));
    if (owned.Get()) PaintScrollBar(owned.Get(), CurrentLayout(w), w->ScrollPressed);
}

bool ScrollBarMessage(Wnd* w, TMessage& m) {
    const uintptr_t handle = w->Handle;
    switch (m.Msg) {
    case WM_NCHITTEST: {
        if (!(w->Style & WS_VSCROLL)) return false;
        const TPoint p = WindowPoint(w, {GetXLParam(m.LParam), GetYLParam(m.LParam)});
        const TRect bar = BarRect(w);
        if (p.X < bar.Left || p.X >= bar.Right || p.Y < bar.Top || p.Y >= bar.Bottom) return false;
        m.Result = HTVSCROLL;
        return true;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
        // Other hit codes, or a window without the bar, are left to the default handling.
        if (static_cast<int>(m.WParam) != HTVSCROLL || !(w->Style & WS_VSCROLL)) return false;
        m.Result = 0;
        const TScrollBarLayout layout = CurrentLayout(w);
        const TPoint p = WindowPoint(w, {GetXLParam(m.LParam), GetYLParam(m.LParam)});
        const int part = ScrollBarPartAt(layout, p);
        if (part < 0) return true;
        w->ScrollPressed = part;
        // The pointer's distance from the thumb's top, so that a drag keeps the grabbed point
        // under the pointer.
        w->ScrollGrab = p.Y - layout.Thumb.Top;
        w->ScrollTrackPos = w->VScroll.nPos;
        RedrawBar(w);
        // The press is followed until the button goes up: moves and the release come here.
        SetCapture(w->h());
        // Arrow and page presses notify once at press time; a thumb press notifies only when the
        // thumb moves.
        if (part != SB_THUMBTRACK && (w = Find(handle))) Notify(w, part, 0);
        return true;
    }
    case WM_MOUSEMOVE: {
        // While another part is held, moves are swallowed; with no press the move is not handled
        // here.
        if (w->ScrollPressed != SB_THUMBTRACK) return w->ScrollPressed >= 0;
        // Client coordinates: into the window's own.
        TPoint p{GetXLParam(m.LParam), GetYLParam(m.LParam)};
        const TRect screen = ScreenClientRect(w), whole = ScreenRect(w);
        // Adds the client area's offset inside the window, giving coordinates in the frame the
        // layout uses.
        p = {p.X + screen.Left - whole.Left, p.Y + screen.Top - whole.Top};
        const TScrollBarLayout layout = CurrentLayout(w);
        const int position = ScrollBarPositionFor(layout, w->VScroll, p.Y - w->ScrollGrab);
        m.Result = 0;
        // A move that does not change the position sends nothing and does not repaint.
        if (position == w->ScrollTrackPos) return true;
        w->ScrollTrackPos = position;
        RedrawBar(w);
        Notify(w, SB_THUMBTRACK, position);
        return true;
    }
    case WM_LBUTTONUP:
        if (w->ScrollPressed < 0) return false;
        m.Result = 0;
        EndPress(handle, true);
        return true;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        if (w->ScrollPressed < 0) return false;
        EndPress(handle, true);
        return false; // the default handling of these still runs
    default:
        return false;
    }
}

} // namespace wm

} // namespace vcl
