// The standard vertical scroll bar of a window (WS_VSCROLL): its range, page and position, its
// place in the non-client area, its look, and what a press on it does.
//
// A window with WS_VSCROLL has a bar SM_CXVSCROLL wide on the right, inside its frame and client
// edge; the client area ends at its left. DefWindowProc paints it with the frame, answers
// HTVSCROLL over it, and turns a left press into WM_VSCROLL notifications to the window: the
// arrows scroll a line, the areas between arrow and thumb a page, and dragging the thumb sends
// SB_THUMBTRACK with each new position, then SB_THUMBPOSITION and SB_ENDSCROLL on release. The
// window itself moves its content and calls SetScrollInfo; the bar never scrolls anything.
#pragma once

#include "graphics/Rect.h"
#include "windowing/Types.h"

namespace vcl {

constexpr int SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3;
// WM_VSCROLL request codes (low word of wParam; the high word carries the thumb position).
constexpr int SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
              SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8;
constexpr UINT SIF_RANGE = 0x1, SIF_PAGE = 0x2, SIF_POS = 0x4, SIF_DISABLENOSCROLL = 0x8, SIF_TRACKPOS = 0x10,
               SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

// Sets the parts of the bar's state that fMask names; the page is limited to the range and the
// position to [nMin, nMax - page + 1]. Returns the new position. Only SB_VERT is kept.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO& info, BOOL redraw);
// Fills the parts fMask names (nTrackPos: the thumb's position during a drag, else nPos).
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO& info);
int GetScrollPos(HWND hwnd, int bar);
// Shows or hides the bar (the WS_VSCROLL style): the client area narrows or widens at once and
// the window hears WM_SIZE when its client size changed.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);

// The parts of a vertical bar, in the coordinates of the bar's rectangle.
struct TScrollBarLayout {
    TRect Bar;
    TRect UpArrow;
    TRect DownArrow;
    TRect Thumb;    // empty when the track has no room for one or nothing can scroll
    TRect PageUp;   // the track above the thumb
    TRect PageDown; // the track below the thumb
};
constexpr int ScrollBarMinThumb = 8;
// Arrows are square (half the bar's height each when it is shorter than two); the thumb's length
// is the track's share of the page (at least ScrollBarMinThumb) and it sits at `position`.
TScrollBarLayout LayoutScrollBar(const TRect& bar, const SCROLLINFO& info, int position);
inline TScrollBarLayout LayoutScrollBar(const TRect& bar, const SCROLLINFO& info) {
    return LayoutScrollBar(bar, info, info.nPos);
}
// The request a press at `pt` makes: SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN or
// SB_THUMBTRACK (on the thumb); -1 outside the bar.
int ScrollBarPartAt(const TScrollBarLayout& layout, TPoint pt);
// The position that puts the thumb's top at `thumbTop` (limited to the range).
int ScrollBarPositionFor(const TScrollBarLayout& layout, const SCROLLINFO& info, int thumbTop);
// Paints the bar; `pressedPart` (a request code, or -1) is drawn held down.
void PaintScrollBar(HDC dc, const TScrollBarLayout& layout, int pressedPart);

// The bar's rectangle in window coordinates (empty without WS_VSCROLL), from the window's size
// and styles.
TRect VerticalScrollBarRect(int width, int height, DWORD style, DWORD exStyle);
// Paints a window's bar as it is now at (0, 0) of `dc` taken as window coordinates; for pictures
// of a control (PaintTo). Nothing without WS_VSCROLL.
void PaintWindowScrollBar(HWND hwnd, HDC dc);

} // namespace vcl
