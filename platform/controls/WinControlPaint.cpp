// TWinControl: its looks (border, 3-D, colour and font changes) and painting (its own and its
// graphic children's).
#include "controls/Controls.h"
#include "controls/ControlsInternal.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "app/Application.h"
#include "controls/Hints.h"
#include "controls/Forms.h"
#include "core/ClassRegistry.h"
#include "graphics/MemoryCanvas.h"
#include "graphics/text/Utf8.h"
#include "windowing/Queue.h"
#include "windowing/ScrollBar.h"

namespace vcl {

using namespace controls_internal;

// ---- Looks ----

void TWinControl::SetBorderWidth(int value) {
    // Negative widths become zero; an unchanged value returns before any message, so there is no
    // realign or repaint.
    if (value < 0) value = 0;
    if (borderWidth_ == value) return;
    borderWidth_ = value;
    Perform(CM_BORDERCHANGED, 0, 0);
}

void TWinControl::CMBorderChanged(TMessage&) {
    if (handle_) {
        // The new inset changes the non-client area, and SWP_FRAMECHANGED makes the window
        // recompute it without moving, sizing, reordering or activating it.
        SetWindowClientInset(handle_, borderWidth_);
        SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // Runs with or without a handle, because the room left for aligned children changes with the
    // border.
    Realign();
    Invalidate();
}

void TWinControl::WMNCPaint(TMessage& m) {
    // The default frame is drawn first; the band is then painted inside it.
    DefaultHandler(m);
    if (borderWidth_ <= 0 || !handle_) return;
    // The border band between the frame and the client area takes the control's brush.
    const TWindowDC owned(handle_, GetWindowDC(handle_));
    HDC dc = owned.Get();
    if (!dc) return;
    TRect in = NonClientInsets(static_cast<DWORD>(GetWindowLong(handle_, GWL_STYLE)),
                               static_cast<DWORD>(GetWindowLong(handle_, GWL_EXSTYLE)));
    // Example: insets of 2 on every side, a 100x50 window and borderWidth_ 4 give band {2,2,98,48}
    // and client {6,6,94,44}, so the fill covers only the 4-pixel ring.
    TRect band{in.Left, in.Top, width_ - in.Right, height_ - in.Bottom};
    TRect client = band;
    InflateRect(client, -borderWidth_, -borderWidth_);
    // The client rectangle is excluded before the fill, so only the ring is painted and the
    // client's content is left untouched.
    ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
    FillRect(dc, band, brush_->Handle());
}

void TWinControl::SetCtl3D(bool value) {
    if (ctl3D_ != value) {
        ctl3D_ = value;
        Perform(CM_CTL3DCHANGED, 0, 0);
    }
    // Cleared even when the value is unchanged: setting Ctl3D directly always stops the control
    // from following its parent.
    parentCtl3D_ = false;
}

void TWinControl::SetParentCtl3D(bool value) {
    if (parentCtl3D_ == value) return;
    parentCtl3D_ = value;
    if (parent_ && !Loading()) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TWinControl::CMCtl3DChanged(TMessage&) {
    NotifyControls(CM_PARENTCTL3DCHANGED);
    Invalidate();
}

void TWinControl::CMParentCtl3DChanged(TMessage& m) {
    if (!parentCtl3D_) return;
    // A non-zero WParam carries the new value in LParam; otherwise the parent's current value is
    // used.
    if (m.WParam != 0) SetCtl3D(m.LParam != 0);
    else if (parent_) SetCtl3D(parent_->ctl3D_);
    // SetCtl3D has just cleared the flag, so it is set again to keep following the parent.
    parentCtl3D_ = true;
}

void TWinControl::CMColorChanged(TMessage& m) {
    // The brush is updated before children are told, so erase and border painting use the new
    // colour.
    brush_->SetColor(color_);
    NotifyControls(CM_PARENTCOLORCHANGED);
    TControl::CMColorChanged(m);
}

void TWinControl::CMFontChanged(TMessage& m) {
    NotifyControls(CM_PARENTFONTCHANGED);
    TControl::CMFontChanged(m);
}

void TWinControl::CMShowHintChanged(TMessage&) { NotifyControls(CM_PARENTSHOWHINTCHANGED); }

void TWinControl::CMVisibleChanged(TMessage&) {
    // A hidden control gives up focus before its showing state is updated; while loading,
    // UpdateShowing is left for later.
    if (!visible_ && parent_) RemoveFocus(false);
    if (!Loading()) UpdateShowing();
}

void TWinControl::CMEnabledChanged(TMessage&) {
    if (!enabled_ && parent_) RemoveFocus(false);
    // At design time the window's enabled state is left unchanged.
    if (handle_ && !Designing()) EnableWindow(handle_, enabled_);
}

void TWinControl::CMInvalidate(TMessage& m) {
    // Only WParam 0 invalidates; the background is erased unless the control is csOpaque.
    if (handle_ && m.WParam == 0) InvalidateRect(handle_, nullptr, !controlStyle_.Contains(csOpaque));
}

void TWinControl::Invalidate() { Perform(CM_INVALIDATE, 0, 0); }

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::Update() {
    if (handle_) UpdateWindow(handle_);
}

// ---- Painting ----

void TWinControl::WMPaint(TMessage& m) { PaintHandler(m); }

void TWinControl::PaintHandler(TMessage& m) {
    // A DC in WParam means painting into a caller's DC (PaintTo, or a parent painting a graphic
    // child); only without one does this call BeginPaint.
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    TPaintStruct ps;
    bool own = dc == nullptr;
    if (own) {
        if (!handle_) return;
        dc = BeginPaint(handle_, ps);
        if (!dc) return;
    }
    HWND h = handle_;
    // EndPaint runs on every exit, exceptions included, but only when BeginPaint was called here.
    struct End {
        bool own;
        HWND h;
        TPaintStruct& ps;
        ~End() {
            if (own) EndPaint(h, ps);
        }
    } end{own, h, ps};
    if (controls_.empty()) {
        // Nothing to leave out of the clip, so nothing to save and restore around the paint.
        PaintWindow(dc);
    } else {
        // Restoring the DC undoes the exclusions, so PaintControls below gets the full clip.
        SavedDC saved(dc);
        int clip = SIMPLEREGION;
        // Opaque graphic children cover their area: the window's own painting leaves it out.
        for (TControl* c : controls_) {
            if (dynamic_cast<TWinControl*>(c)) continue;
            // Shown means visible, or at design time unless csNoDesignVisible.
            bool shown = c->visible_ || (c->Designing() && !c->controlStyle_.Contains(csNoDesignVisible));
            if (shown && c->controlStyle_.Contains(csOpaque)) {
                clip = ExcludeClipRect(dc, c->left_, c->top_, c->left_ + c->width_, c->top_ + c->height_);
                // Once the clip is empty, opaque children cover everything, so the window's own
                // painting is skipped.
                if (clip == NULLREGION) break;
            }
        }
        if (clip != NULLREGION) PaintWindow(dc);
    }
    // Graphic children are painted after the window, so they appear on top of it.
    PaintControls(dc, nullptr);
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC DC, TControl* First) {
    size_t i = 0;
    if (First) {
        // A First that is not in the list paints every child from index 0.
        auto it = std::find(controls_.begin(), controls_.end(), First);
        if (it != controls_.end()) i = static_cast<size_t>(it - controls_.begin());
    }
    for (; i < controls_.size(); ++i) {
        TControl* c = controls_[i];
        if (dynamic_cast<TWinControl*>(c)) continue;
        bool shown = c->visible_ || (c->Designing() && !c->controlStyle_.Contains(csNoDesignVisible));
        // Children outside the DC's visible clip are skipped.
        if (!shown || !RectVisibleOn(DC, c->BoundsRect())) continue;
        // csPaintCopy is passed on only for this paint and cleared afterwards.
        if (controlState_.Contains(csPaintCopy)) c->controlState_.Include(csPaintCopy);
        {
            SavedDC saved(DC);
            // The child paints in its own coordinates: the origin is moved to its top-left and the
            // clip is cut to its size, then restored for the next child.
            MoveWindowOrg(DC, c->left_, c->top_);
            IntersectClipRect(DC, 0, 0, c->width_, c->height_);
            c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        }
        c->controlState_.Exclude(csPaintCopy);
    }
    // Framed windowed children get a sunken one-pixel frame drawn on the parent around them.
    for (TControl* c : controls_) {
        auto* w = dynamic_cast<TWinControl*>(c);
        if (!w || !w->ctl3D_ || !w->controlStyle_.Contains(csFramed)) continue;
        if (!(w->visible_ || (w->Designing() && !w->controlStyle_.Contains(csNoDesignVisible)))) continue;
        // Example: a child at (10,10) sized 20x20 gets shadow on row and column 9 from the outer
        // rectangle and highlight on row and column 30 from the inner one.
        TRect outer{w->left_ - 1, w->top_ - 1, w->left_ + w->width_, w->top_ + w->height_};
        FrameRect(DC, outer, GetSysColorBrush(COLOR_BTNSHADOW));
        TRect inner{w->left_, w->top_, w->left_ + w->width_ + 1, w->top_ + w->height_ + 1};
        FrameRect(DC, inner, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    }
}

void TWinControl::WMEraseBkgnd(TMessage& m) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    // Without a DC, Result is left unset.
    if (!dc) return;
    TRect r = GetClientRect();
    FillRect(dc, r, brush_->Handle());
    m.Result = 1;
}

void TWinControl::PaintTo(TCanvas* Canvas, int X, int Y) {
    if (!Canvas) return;
    PaintTo(Canvas->Handle(), X, Y);
}

void TWinControl::PaintTo(HDC DC, int X, int Y) {
    if (!DC) return;
    SavedDC saved(DC);
    MoveWindowOrg(DC, X, Y);
    IntersectClipRect(DC, 0, 0, width_, height_);
    DWORD style, exStyle;
    // Without a handle, the style comes from CreateParams, as if the window had been created.
    if (handle_) {
        style = static_cast<DWORD>(GetWindowLong(handle_, GWL_STYLE));
        exStyle = static_cast<DWORD>(GetWindowLong(handle_, GWL_EXSTYLE));
    } else {
        TCreateParams p;
        CreateParams(p);
        style = p.Style;
        exStyle = p.ExStyle;
    }
    if (handle_ && (style & WS_VSCROLL)) {
        // The scroll bar is part of the frame: drawn here, then kept out of the client's painting.
        PaintWindowScrollBar(handle_, DC);
        const TRect bar = VerticalScrollBarRect(width_, height_, style, exStyle);
        ExcludeClipRect(DC, bar.Left, bar.Top, bar.Right, bar.Bottom);
    }
    if (!(style & WS_CHILD)) {
        // A form: its client area, without the frame, at (X, Y).
        TRect client = GetClientRect();
        // A top-level window: its frame is not drawn, and painting is clipped to the client size.
        IntersectClipRect(DC, 0, 0, client.Right, client.Bottom);
    } else if (exStyle & WS_EX_CLIENTEDGE) {
        TRect r{0, 0, width_, height_};
        DrawEdge(DC, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        // The sunken edge is 2 pixels wide; for example a width of 100 leaves a 96-pixel-wide
        // client.
        MoveWindowOrg(DC, 2, 2);
        IntersectClipRect(DC, 0, 0, width_ - 4, height_ - 4);
    } else if (style & WS_BORDER) {
        TRect r{0, 0, width_, height_};
        FrameRect(DC, r, GetSysColorBrush(COLOR_WINDOWFRAME));
        MoveWindowOrg(DC, 1, 1);
        IntersectClipRect(DC, 0, 0, width_ - 2, height_ - 2);
    }
    if (borderWidth_ > 0 && (style & WS_CHILD)) {
        // The border band, as WM_NCPAINT paints it, then the client area inside it.
        TRect in = NonClientInsets(style, exStyle);
        // Example: width 100, insets of 2 on each side and borderWidth_ 3 give a band 96 wide and
        // a client clip 90 wide.
        TRect band{0, 0, width_ - in.Left - in.Right, height_ - in.Top - in.Bottom};
        FillRect(DC, band, brush_->Handle());
        MoveWindowOrg(DC, borderWidth_, borderWidth_);
        IntersectClipRect(DC, 0, 0, band.Right - 2 * borderWidth_, band.Bottom - 2 * borderWidth_);
    }
    // Both messages carry the DC, so PaintHandler paints into it instead of calling BeginPaint.
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    // The loop walks a copy, so changes to controls_ during painting do not affect it.
    std::vector<TControl*> children = controls_;
    for (TControl* c : children) {
        auto* w = dynamic_cast<TWinControl*>(c);
        // Each visible windowed child recurses at its own position, relative to the client origin
        // set above.
        if (w && ContainsControl(w) && w->visible_) w->PaintTo(DC, w->left_, w->top_);
    }
}

HDC TWinControl::GetDeviceContext(HWND& windowHandle) {
    HDC dc = GetDC(Handle());
    // A failed GetDC throws; on success the caller receives handle_ along with the DC.
    if (!dc) throw EOutOfResources("Out of system resources");
    windowHandle = handle_;
    return dc;
}

} // namespace vcl
