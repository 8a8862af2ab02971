// The default processing of window messages: frames, background, hit testing, system commands
// and the modal move/size loop.
#include <algorithm>
#include <cstring>

#include "graphics/Colors.h"
#include "graphics/DeviceContext.h"
#include "graphics/text/TextEngine.h"
#include "windowing/Queue.h"
#include "windowing/WindowManagerInternal.h"

namespace vcl {

using namespace wm;

namespace {

// Parts a window lacks stay as default rects and are skipped by their users: `In` never matches a
// rect whose Right is not past its Left, and the drawing helpers return on IsEmpty. Border is
// filled in even when there is no caption.
struct CaptionLayout {
    bool HasCaption = false;
    TRect Caption; // without the line under it
    TRect Icon, Close, Max, Min;
    int Border = 0; // frame width (without client edges)
};

// Checked from thickest down, so a style with both WS_THICKFRAME and WS_BORDER gets 4.
int FrameWidth(DWORD style, DWORD exStyle) {
    if (style & WS_THICKFRAME) return 4;
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return 3;
    if (style & WS_BORDER) return 1;
    return 0;
}

// Caption geometry in screen coordinates.
CaptionLayout Layout(const Wnd* w) {
    CaptionLayout l;
    TRect wr = ScreenRect(w);
    l.Border = FrameWidth(w->Style, w->ExStyle);
    // Every bit of WS_CAPTION must be set; a style with only some of them gets no caption, only
    // its frame.
    if ((w->Style & WS_CAPTION) != WS_CAPTION) return l;
    bool tool = (w->ExStyle & WS_EX_TOOLWINDOW) != 0;
    int capH = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
    l.HasCaption = true;
    // Bottom stops one row short of the full caption height; DrawFrame paints that row as the
    // separator line. Example: border 4 and capH 18 give 17 caption rows, from wr.Top+4 up to
    // wr.Top+21, with the line on row wr.Top+21.
    l.Caption = {wr.Left + l.Border, wr.Top + l.Border, wr.Right - l.Border, wr.Top + l.Border + capH - 1};
    // Button size follows the caption height: capH 18 gives buttons 13 high and 15 wide, 2 pixels
    // below the caption top.
    int bh = capH - 5, bw = capH - 3;
    int top = l.Caption.Top + 2;
    if (w->Style & WS_SYSMENU) {
        // Close sits 2 pixels from the caption's right end, Max 2 pixels left of Close, and Min
        // directly against Max. With bw 15 that is Close [R-17,R-2), Max [R-34,R-19), Min
        // [R-49,R-34). Both Max and Min appear when either box style is set.
        l.Close = {l.Caption.Right - 2 - bw, top, l.Caption.Right - 2, top + bh};
        if (!tool) l.Icon = {l.Caption.Left + 1, l.Caption.Top + 1, l.Caption.Left + 1 + bh + 2, l.Caption.Bottom - 1};
        if (!tool && (w->Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
            l.Max = {l.Close.Left - 2 - bw, top, l.Close.Left - 2, top + bh};
            l.Min = {l.Max.Left - bw, top, l.Max.Left, top + bh};
        }
    }
    return l;
}

// Half-open test: Right and Bottom are outside, which matches how the rects are filled.
bool In(const TRect& r, TPoint p) { return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom; }

// Each clip rect is cut to `r` and then to the surface bounds, so rects off screen or outside the
// clip are never written.
void FillClipped(TSurface& s, const TRegion& clip, const TRect& r, uint32_t pixel) {
    for (const TRect& c : clip) {
        TRect x{std::max(c.Left, r.Left), std::max(c.Top, r.Top), std::min(c.Right, r.Right), std::min(c.Bottom, r.Bottom)};
        x = {std::max(x.Left, 0), std::max(x.Top, 0), std::min(x.Right, s.Width()), std::min(x.Bottom, s.Height())};
        if (x.IsEmpty()) continue;
        for (int y = x.Top; y < x.Bottom; ++y) std::fill(s.Row(y) + x.Left, s.Row(y) + x.Right, pixel);
    }
}

// One ring of an edge: top/left in one colour, bottom/right in the other (the bottom row and the
// right column span the whole ring, the top-left L stops one short).
void Ring(TSurface& s, const TRegion& clip, const TRect& r, uint32_t topLeft, uint32_t bottomRight) {
    // Example: r {0,0,10,10} gets its top row x 0..8 and left column y 0..8 in topLeft, and its
    // bottom row y 9 and right column x 9 in bottomRight, so corner (9,0) takes bottomRight.
    if (r.IsEmpty()) return;
    FillClipped(s, clip, {r.Left, r.Top, r.Right - 1, r.Top + 1}, topLeft);
    FillClipped(s, clip, {r.Left, r.Top, r.Left + 1, r.Bottom - 1}, topLeft);
    FillClipped(s, clip, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottomRight);
    FillClipped(s, clip, {r.Right - 1, r.Top, r.Right, r.Bottom}, bottomRight);
}

// Shrink does no check: a rect smaller than 2n comes out empty or inverted, and Ring then skips
// it.
TRect Shrink(const TRect& r, int n) { return {r.Left + n, r.Top + n, r.Right - n, r.Bottom - n}; }

// Two diagonals crossing at (cx,cy), seven rows from cy-3 to cy+3, each step filling two pixels
// across.
void DrawCross(TSurface& s, const TRegion& clip, int cx, int cy, uint32_t ink) {
    for (int i = -3; i <= 3; ++i) {
        FillClipped(s, clip, {cx + i - 1, cy + i, cx + i + 1, cy + i + 1}, ink);
        FillClipped(s, clip, {cx - i - 1, cy + i, cx - i + 1, cy + i + 1}, ink);
    }
}

// A disabled button's glyph is embossed: highlight one pixel down and right, grey text over it.
void DrawCaptionButton(TSurface& s, const TRegion& clip, const TRect& r, int glyph, bool enabled = true) {
    // Absent buttons (empty rects from Layout) are skipped. An outer and an inner ring in light
    // and shadow colours give the raised face.
    if (r.IsEmpty()) return;
    FillClipped(s, clip, r, SysColorPixel(COLOR_3DFACE));
    Ring(s, clip, r, SysColorPixel(COLOR_3DHILIGHT), SysColorPixel(COLOR_3DDKSHADOW));
    Ring(s, clip, Shrink(r, 1), SysColorPixel(COLOR_3DLIGHT), SysColorPixel(COLOR_3DSHADOW));
    // `enabled` only changes the close glyph; the maximise and minimise glyphs are always drawn in
    // button text colour.
    uint32_t ink = SysColorPixel(COLOR_BTNTEXT);
    int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    switch (glyph) {
    case 0: // close: a cross
        if (enabled) {
            DrawCross(s, clip, cx, cy, ink);
        } else {
            DrawCross(s, clip, cx + 1, cy + 1, SysColorPixel(COLOR_3DHILIGHT));
            DrawCross(s, clip, cx, cy, SysColorPixel(COLOR_GRAYTEXT));
        }
        break;
    case 1: // maximise: a box with a thick top
        // The ring's top row at cy-4 plus this filled row at cy-3 make the two-pixel top bar.
        Ring(s, clip, {cx - 4, cy - 4, cx + 5, cy + 4}, ink, ink);
        FillClipped(s, clip, {cx - 4, cy - 3, cx + 5, cy - 2}, ink);
        break;
    default: // minimise: a bar at the bottom
        FillClipped(s, clip, {cx - 3, cy + 2, cx + 3, cy + 4}, ink);
        break;
    }
}

// The string is drawn once per clip rect, each time clipped to that rect but always started at
// area.Left and y, so the pieces line up.
void DrawCaptionText(TSurface& s, const TRegion& clip, const TRect& area, const std::string& text, uint32_t pixel,
                     bool tool) {
    if (text.empty() || area.IsEmpty()) return;
    try {
        text::FontSpec req;
        req.Height = tool ? -10 : -11;
        req.Weight = 700;
        auto face = text::AcquireFace(req);
        int h = text::GetMetrics(*face).Height;
        // Vertically centred: a 17-row area and a 13-pixel font give y = area.Top + 2.
        int y = area.Top + (area.Height() - h) / 2;
        for (const TRect& c : clip) {
            TRect x{std::max(c.Left, area.Left), std::max(c.Top, area.Top), std::min(c.Right, area.Right),
                    std::min(c.Bottom, area.Bottom)};
            if (!x.IsEmpty()) text::DrawString(s, x, *face, area.Left, y, text, pixel);
        }
    } catch (const std::exception&) {
        // No font at all: the caption stays without text.
    }
}

// Climbs to the top-level ancestor, the window whose parent is the desktop. The frame counts as
// active only if that window is the active one and the application is active too.
bool IsActiveFrame(const Wnd* w) {
    const Wnd* t = w;
    while (t->Parent && t->Parent != S().Desktop) t = t->Parent;
    return t->Handle == S().Active && S().AppActive;
}

// Order matters: outside the window, then the client area, then the resize border, then the
// caption. Whatever is left in the frame is HTBORDER.
int HitTest(const Wnd* w, TPoint p) {
    TRect wr = ScreenRect(w);
    if (!In(wr, p)) return HTNOWHERE;
    if (In(ScreenClientRect(w), p)) return HTCLIENT;
    CaptionLayout l = Layout(w);
    // Resize edges exist only on thick frames that are not maximised.
    if ((w->Style & WS_THICKFRAME) && !(w->Style & WS_MAXIMIZE)) {
        int b = l.Border;
        // The corner zones reach a caption height plus the border along each edge. With b 4 and
        // SM_CYCAPTION 18, corner is 22: a point 1 pixel from the left edge and 20 below the top
        // is HTTOPLEFT, not HTLEFT.
        int corner = GetSystemMetrics(SM_CYCAPTION) + b;
        bool left = p.X < wr.Left + b, right = p.X >= wr.Right - b;
        bool top = p.Y < wr.Top + b, bottom = p.Y >= wr.Bottom - b;
        bool nearLeft = p.X < wr.Left + corner, nearRight = p.X >= wr.Right - corner;
        bool nearTop = p.Y < wr.Top + corner, nearBottom = p.Y >= wr.Bottom - corner;
        if (left || right || top || bottom) {
            if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
            if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
            if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
            if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
            if (left) return HTLEFT;
            if (right) return HTRIGHT;
            if (top) return HTTOP;
            return HTBOTTOM;
        }
    }
    // The `+ 1` takes in the separator row under the caption, so it also hit-tests as caption.
    if (l.HasCaption && p.Y >= l.Caption.Top && p.Y < l.Caption.Bottom + 1 && p.X >= l.Caption.Left &&
        p.X < l.Caption.Right) {
        if (In(l.Close, p)) return HTCLOSE;
        if (In(l.Max, p)) return HTMAXBUTTON;
        if (In(l.Min, p)) return HTMINBUTTON;
        if (In(l.Icon, p)) return HTSYSMENU;
        return HTCAPTION;
    }
    return HTBORDER;
}

// Windows with clNone as background are never erased. The DC's clip is limited to the client rect,
// and the bounding rect is filled through that region, so only pixels in both are painted.
void EraseBackground(Wnd* w, HDC dc) {
    if (w->Background == clNone) return;
    TRegion clip;
    for (const TRect& r : dc->Clip()) clip.Union(r);
    // The erase covers the client area only.
    clip.Intersect(ScreenClientRect(w));
    TSurface& s = Backend().Screen();
    FillClipped(s, clip, clip.IsEmpty() ? TRect{} : clip.BoundsRect(), ColorPixel(w->Background));
}

// The button counts as down while bit 0x80 of its entry in the key state table is set.
bool LeftButtonDown() { return (S().Keys[VK_LBUTTON] & 0x80) != 0; }

} // namespace

namespace wm {

// Only the non-client part is painted: the client rect is cut out of the visible region, and `r`
// shrinks inward ring by ring, so each later part starts inside the previous one.
void DrawFrame(Wnd* w) {
    if (!Shown(w) || !w->Parent) return;
    TRegion clip = VisibleWindowRegion(w);
    TRect cr = ScreenClientRect(w);
    clip.Subtract(cr);
    if (clip.IsEmpty()) return;
    TSurface& s = Backend().Screen();
    TRect r = ScreenRect(w);
    int b = FrameWidth(w->Style, w->ExStyle);
    // b is 0, 1, 3 or 4 (see FrameWidth). 1 is a single flat ring, 3 and 4 are two 3D rings with
    // fill rings inside, and 0 draws no frame.
    if (b == 1) {
        Ring(s, clip, r, SysColorPixel(COLOR_WINDOWFRAME), SysColorPixel(COLOR_WINDOWFRAME));
        r = Shrink(r, 1);
    } else if (b >= 3) {
        Ring(s, clip, r, SysColorPixel(COLOR_3DLIGHT), SysColorPixel(COLOR_3DDKSHADOW));
        Ring(s, clip, Shrink(r, 1), SysColorPixel(COLOR_3DHILIGHT), SysColorPixel(COLOR_3DSHADOW));
        uint32_t fill = b == 4 ? SysColorPixel(IsActiveFrame(w) ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                               : SysColorPixel(COLOR_3DFACE);
        // Fills the remaining frame rings: two in the active or inactive border colour for b 4,
        // one in 3DFACE for b 3.
        for (int i = 2; i < b; ++i) Ring(s, clip, Shrink(r, i), fill, fill);
        r = Shrink(r, b);
    }
    CaptionLayout l = Layout(w);
    if (l.HasCaption) {
        bool active = IsActiveFrame(w);
        FillClipped(s, clip, l.Caption, SysColorPixel(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        FillClipped(s, clip, {l.Caption.Left, l.Caption.Bottom, l.Caption.Right, l.Caption.Bottom + 1},
                    SysColorPixel(COLOR_3DFACE));
        // The close button is drawn greyed when the system menu no longer offers SC_CLOSE. Min and
        // Max are always drawn enabled.
        DrawCaptionButton(s, clip, l.Close, 0, SystemMenuOffers(w->h(), SC_CLOSE));
        DrawCaptionButton(s, clip, l.Max, 1);
        DrawCaptionButton(s, clip, l.Min, 2);
        // The text runs from past the icon (or 2 pixels in) to 2 pixels before the leftmost button
        // present.
        TRect textArea{l.Icon.IsEmpty() ? l.Caption.Left + 2 : l.Icon.Right + 2, l.Caption.Top,
                       (l.Min.IsEmpty() ? (l.Close.IsEmpty() ? l.Caption.Right : l.Close.Left) : l.Min.Left) - 2,
                       l.Caption.Bottom};
        DrawCaptionText(s, clip, textArea, w->Text,
                        SysColorPixel(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT),
                        (w->ExStyle & WS_EX_TOOLWINDOW) != 0);
        // Client edges begin below the caption's separator line.
        r.Top = l.Caption.Bottom + 1;
    }
    if (w->ExStyle & WS_EX_CLIENTEDGE) {
        Ring(s, clip, r, SysColorPixel(COLOR_3DSHADOW), SysColorPixel(COLOR_3DHILIGHT));
        Ring(s, clip, Shrink(r, 1), SysColorPixel(COLOR_3DDKSHADOW), SysColorPixel(COLOR_3DLIGHT));
        r = Shrink(r, 2);
    }
    if (w->ExStyle & WS_EX_STATICEDGE) Ring(s, clip, r, SysColorPixel(COLOR_3DSHADOW), SysColorPixel(COLOR_3DHILIGHT));
    // Only the bounds of the painted non-client region are reported, then the window's scroll bars
    // are drawn over the frame.
    Backend().PixelsChanged(clip.BoundsRect());    DrawScrollBar(w);
}

// The modal loop of SC_MOVE and SC_SIZE: the window follows the pointer (or the arrow keys)
// until the button is released, Enter or Esc is pressed, or the window loses the capture.
void SysMoveLoop(HWND hwnd, UINT command, TPoint startPt) {
    // The window is looked up again by handle throughout because any sent message may destroy it.
    Wnd* w = Find(hwnd);
    if (!w) return;
    uintptr_t handle = w->Handle;
    // The low four bits carry the detail: a hit code for SC_MOVE, a WMSZ edge number for SC_SIZE.
    UINT kind = command & 0xFFF0;
    UINT detail = command & 0x000F;
    // A drag is by mouse for SC_MOVE|HTCAPTION or for a size with an edge. If the button is
    // already up by then, the loop never starts.
    bool byMouse = kind == SC_MOVE ? detail == HTCAPTION : detail != 0;
    if (byMouse && !LeftButtonDown()) return;
    const TRect start = ScreenRect(w);
    TRect current = start;
    // The drag is measured from where the pointer is now (0xF012 is sent with any lParam).
    TPoint anchor = S().Cursor;
    (void)startPt;

    // Releases the capture on every way out, including an exception from a dispatched handler.
    // Capture is released only if this window still holds it.
    struct CaptureGuard {
        uintptr_t handle;
        ~CaptureGuard() {
            if (S().Capture == handle) ReleaseCapture();
        }
    } guard{handle};
    SetCapture(hwnd);
    SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);

    // The WM_MOVING/WM_SIZING handler may edit `r` through the pointer; the edited rect is what
    // gets applied and stored in `current`.
    auto propose = [&](TRect r) {
        Wnd* x = Find(handle);
        if (!x) return;
        UINT msg = kind == SC_MOVE ? WM_MOVING : WM_SIZING;
        SendMessage(hwnd, msg, kind == SC_MOVE ? 0 : detail, reinterpret_cast<LPARAM>(&r));
        x = Find(handle);
        if (!x) return;
        // `r` is in screen coordinates but SetWindowPos takes the parent's client coordinates,
        // hence the subtraction.
        TPoint base = ClientOrigin(x->Parent);
        SetWindowPos(hwnd, nullptr, r.Left - base.X, r.Top - base.Y, r.Width(), r.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE | (kind == SC_MOVE ? SWP_NOSIZE : 0u));
        current = r;
    };
    auto follow = [&](TPoint pt) {
        int dx = pt.X - anchor.X, dy = pt.Y - anchor.Y;
        TRect r = start;
        if (kind == SC_MOVE) {
            r = {start.Left + dx, start.Top + dy, start.Right + dx, start.Bottom + dy};
        } else {
            // WMSZ_: 1 left, 2 right, 3 top, 4 top-left, 5 top-right, 6 bottom, 7 bottom-left, 8 bottom-right
            if (detail == 1 || detail == 4 || detail == 7) r.Left = std::min(start.Left + dx, start.Right);
            // The min/max clamps keep an edge from crossing the opposite one. Example: Left 100,
            // Right 300, a left-edge drag with dx +250 gives min(350,300) = 300, a width of zero.
            if (detail == 2 || detail == 5 || detail == 8) r.Right = std::max(start.Right + dx, start.Left);
            if (detail == 3 || detail == 4 || detail == 5) r.Top = std::min(start.Top + dy, start.Bottom);
            if (detail == 6 || detail == 7 || detail == 8) r.Bottom = std::max(start.Bottom + dy, start.Top);
        }
        propose(r);
    };

    // The loop ends when the window is gone or loses the capture, for example through
    // WM_CANCELMODE.
    for (;;) {
        if (!Find(handle) || S().Capture != handle) break;
        TMsg m;
        if (!PeekMessage(m, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (m.message == WM_QUIT) {
            // The quit request is posted again so the caller's own message loop also sees it and
            // stops.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
            follow(m.pt);
            continue;
        }
        if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) {
            // Releasing the button ends a mouse drag; pressing it ends a keyboard drag.
            if (byMouse) break;
            continue;
        }
        if (m.message == WM_LBUTTONDOWN || m.message == WM_NCLBUTTONDOWN) {
            if (!byMouse) break;
            continue;
        }
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            WORD vk = static_cast<WORD>(m.wParam);
            if (vk == VK_ESCAPE) {
                // Esc puts the window back at its starting rect, again through the handler, before
                // leaving.
                propose(start);
                break;
            }
            if (vk == VK_RETURN) break;
            int step = 8;
            // Rebuilds the pointer position that would produce `current` and moves it 8 pixels.
            // Example: anchor (50,50) with the window already 16 right gives (66,50); Right makes
            // (74,50), so follow moves by 24. Sizing uses the bottom-right offset instead.
            TPoint pt = {anchor.X + (current.Left - start.Left), anchor.Y + (current.Top - start.Top)};
            if (kind == SC_SIZE) pt = {anchor.X + (current.Right - start.Right), anchor.Y + (current.Bottom - start.Bottom)};
            if (vk == VK_LEFT) pt.X -= step;
            if (vk == VK_RIGHT) pt.X += step;
            if (vk == VK_UP) pt.Y -= step;
            if (vk == VK_DOWN) pt.Y += step;
            if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN) follow(pt);
            continue;
        }
        // Input not handled above is swallowed; everything else (paint, timers) is dispatched so
        // other windows keep working during the drag.
        if ((m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ||
            (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
            (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK))
            continue; // other input belongs to the loop
        TranslateMessage(m);
        DispatchMessage(m);
    }
    // Released before WM_EXITSIZEMOVE is sent, so the handler already sees no capture. The guard
    // then finds nothing left to release.
    if (S().Capture == handle) ReleaseCapture();
    // WM_EXITSIZEMOVE is sent only if the window survived the loop.
    if (Find(handle)) SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

} // namespace wm

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage m{msg, wParam, lParam, 0};
    return DefWindowProc(hwnd, m);
}

// Order: the class procedure first (if it handles the message, its result stands), then scroll bar
// handling, then the defaults below. Each step re-finds the window because the previous one may
// have destroyed it.
LRESULT DefWindowProc(HWND hwnd, TMessage& m) {
    Wnd* w = Find(hwnd);
    if (!w) return m.Result = 0;
    if (w->ClassProc) {
        auto proc = w->ClassProc;
        if (proc(hwnd, m)) return m.Result;
        if (!(w = Find(hwnd))) return m.Result = 0;
    }
    if (ScrollBarMessage(w, m)) return m.Result;
    if (!(w = Find(hwnd))) return m.Result = 0;
    State& s = S();
    LRESULT result = 0;
    switch (m.Msg) {
    case WM_NCCREATE:
        // A nonzero result lets the window's creation go on.
        result = 1;
        break;
    case WM_NCHITTEST:
        // lParam carries the point in screen coordinates, the same space HitTest compares against.
        result = HitTest(w, {GetXLParam(m.LParam), GetYLParam(m.LParam)});
        break;
    case WM_NCPAINT:
        DrawFrame(w);
        break;
    case WM_NCACTIVATE:
        DrawFrame(w);
        result = 1;
        break;
    case WM_ERASEBKGND:
        // wParam is the DC. 1 is returned only when something was erased; clNone windows report 0.
        if (w->Background != clNone && m.WParam) {
            EraseBackground(w, reinterpret_cast<HDC>(m.WParam));
            result = 1;
        }
        break;
    case WM_PAINT: {
        // Nothing is drawn, but the BeginPaint/EndPaint cycle is still completed.
        TPaintStruct ps;
        BeginPaint(hwnd, ps);
        EndPaint(hwnd, ps);
        break;
    }
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(m.LParam);
        // A null text pointer clears the text. The frame is repainted only when there is a caption
        // to show it.
        w->Text = text ? text : "";
        if ((w->Style & WS_CAPTION) == WS_CAPTION) DrawFrame(w);
        if (w->Parent == S().Desktop) Backend().WindowAttributesChanged(w->h());
        result = 1;
        break;
    }
    case WM_GETTEXT: {
        char* buf = reinterpret_cast<char*>(m.LParam);
        size_t cap = m.WParam;
        if (buf && cap > 0) {
            // Copies at most cap-1 characters plus the terminator. Example: cap 5 and "Hello
            // world" give "Hell" and a result of 4; a null buffer or cap 0 gives 0.
            size_t n = std::min(cap - 1, w->Text.size());
            std::memcpy(buf, w->Text.data(), n);
            buf[n] = '\0';
            result = static_cast<LRESULT>(n);
        }
        break;
    }
    case WM_GETTEXTLENGTH:
        result = static_cast<LRESULT>(w->Text.size());
        break;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        break;
    case WM_QUERYENDSESSION:
        result = 1;
        break;
    case WM_CANCELMODE:
        if (s.Capture == w->Handle) ReleaseCapture();
        break;
    case WM_MOUSEACTIVATE:
        // Child windows pass the question up the parent chain; a parent answering 0 is taken as
        // MA_ACTIVATE.
        if (w->Parent && w->Parent != s.Desktop) {
            result = SendMessage(w->Parent->h(), WM_MOUSEACTIVATE, m.WParam, m.LParam);
            if (result == 0) result = MA_ACTIVATE;
        } else {
            result = MA_ACTIVATE;
        }
        break;
    case WM_ACTIVATE:
        if (m.WParamLo() != WA_INACTIVE && !(w->Style & WS_MINIMIZE)) {
            Wnd* f = Find(s.Focus);
            bool inside = false;
            // Focus stays put when the focused window is this window or one of its descendants. No
            // focus at all also leads to SetFocus.
            for (Wnd* p = f; p; p = p->Parent) inside = inside || p == w;
            if (!inside) SetFocus(hwnd);
        }
        break;
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<TWindowPos*>(m.LParam);
        if (pos && !(pos->flags & SWP_NOMOVE)) {
            // WM_MOVE carries the client origin relative to the parent's client origin, WM_SIZE
            // the client size. The window is re-found in between because the WM_MOVE handler may
            // destroy it.
            TPoint o = ClientOrigin(w);
            TPoint base = ClientOrigin(w->Parent);
            SendMessage(hwnd, WM_MOVE, 0, MakeLParam(o.X - base.X, o.Y - base.Y));
        }
        if (pos && !(pos->flags & SWP_NOSIZE) && (w = Find(hwnd)) != nullptr) {
            TRect c = ScreenClientRect(w);
            WPARAM type = (w->Style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
            SendMessage(hwnd, WM_SIZE, type, MakeLParam(c.Width(), c.Height()));
        }
        break;
    }
    case WM_SYSCOMMAND: {
        // The low four bits (hit code or edge) are masked off to get the command.
        UINT cmd = static_cast<UINT>(m.WParam) & 0xFFF0;
        // A command taken out of the window's system menu is not carried out.
        if ((cmd == SC_CLOSE || cmd == SC_MOVE || cmd == SC_SIZE) && !SystemMenuOffers(hwnd, cmd)) break;
        switch (cmd) {
        case SC_KEYMENU:
        case SC_MOUSEMENU: {
            // The menu opens under the caption icon (or the window's top-left corner).
            CaptionLayout l = Layout(w);
            TRect wr = ScreenRect(w);
            TPoint at = l.Icon.IsEmpty() ? TPoint{wr.Left + l.Border, l.HasCaption ? l.Caption.Bottom + 1 : wr.Top}
                                         : TPoint{l.Icon.Left, l.Caption.Bottom + 1};
            // Posted rather than sent, so the chosen command runs only after the menu has closed.
            if (UINT chosen = TrackSystemMenu(hwnd, at)) PostMessage(hwnd, WM_SYSCOMMAND, chosen, 0);
            break;
        }
        case SC_MOVE:
        case SC_SIZE:
            // A maximised window can be moved but not resized.
            if (!(w->Style & WS_MAXIMIZE) || cmd == SC_MOVE)
                SysMoveLoop(hwnd, static_cast<UINT>(m.WParam), {GetXLParam(m.LParam), GetYLParam(m.LParam)});
            break;
        case SC_CLOSE:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        case SC_NEXTWINDOW:
            if (w->ExStyle & WS_EX_MDICHILD && w->Parent) SendMessage(w->Parent->h(), WM_MDINEXT, 0, 0);
            break;
        default:
            break;
        }
        break;
    }
    case WM_NCLBUTTONDOWN: {
        int hit = static_cast<int>(m.WParam);
        TPoint pt{GetXLParam(m.LParam), GetYLParam(m.LParam)};
        // Cleared first, so NcPressedHit only ever names the button pressed by this latest click.
        w->NcPressedHit = 0;
        if (hit == HTCAPTION) {
            HWND top = GetTopLevel(hwnd);
            if (HwndValue(top) != s.Active) SetActiveWindow(top);
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, PointToLParam(pt));
        } else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
            // Maps HTLEFT..HTBOTTOMRIGHT onto the WMSZ numbers SysMoveLoop expects: HTLEFT gives
            // 1, HTBOTTOMRIGHT gives 8.
            SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE | static_cast<UINT>(hit - HTLEFT + 1), PointToLParam(pt));
        } else if (hit == HTSYSMENU) {
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, PointToLParam(pt));
        } else if ((hit == HTCLOSE && SystemMenuOffers(hwnd, SC_CLOSE)) || hit == HTMAXBUTTON || hit == HTMINBUTTON) {
            w->NcPressedHit = hit;
        }
        break;
    }
    case WM_NCLBUTTONUP: {
        int hit = static_cast<int>(m.WParam);
        int pressed = w->NcPressedHit;
        w->NcPressedHit = 0;
        // A caption button acts only when the button is released over the same one it was pressed
        // on.
        if (hit != pressed) break;
        if (hit == HTCLOSE)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, m.LParam);
        else if (hit == HTMAXBUTTON)
            SendMessage(hwnd, WM_SYSCOMMAND, (w->Style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, m.LParam);
        else if (hit == HTMINBUTTON)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, m.LParam);
        break;
    }
    case WM_NCLBUTTONDBLCLK:
        // A double-click on the caption toggles between maximised and restored, but only with a
        // maximise box.
        if (static_cast<int>(m.WParam) == HTCAPTION && (w->Style & WS_MAXIMIZEBOX))
            SendMessage(hwnd, WM_SYSCOMMAND, (w->Style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, m.LParam);
        break;
    case WM_RBUTTONUP: {
        TPoint pt{GetXLParam(m.LParam), GetYLParam(m.LParam)};
        // WM_CONTEXTMENU carries screen coordinates, while WM_RBUTTONUP gives client ones.
        ClientToScreen(hwnd, pt);
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), PointToLParam(pt));
        break;
    }
    case WM_MOUSEWHEEL:
        // Not used here: the parent may scroll instead.
        if (w->Parent && w->Parent != s.Desktop && (w->Style & WS_CHILD))
            result = SendMessage(w->Parent->h(), WM_MOUSEWHEEL, m.WParam, m.LParam);
        break;
    case WM_CONTEXTMENU:
        if (w->Parent && w->Parent != s.Desktop) result = SendMessage(w->Parent->h(), WM_CONTEXTMENU, m.WParam, m.LParam);
        break;
    case WM_SYSKEYDOWN:
        // Alt+F4 and Alt+Space act on the top-level window even when a child has the keyboard.
        if (m.WParam == VK_F4 && (m.LParam & AltMask))
            SendMessage(GetTopLevel(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (m.WParam == VK_SPACE && (m.LParam & AltMask))
            SendMessage(GetTopLevel(hwnd), WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
        break;
    default:
        break;
    }
    m.Result = result;
    return result;
}

} // namespace vcl
