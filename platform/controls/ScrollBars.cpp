/*
 * Implements the scroll bar control. The window layer lays out only vertical bars, so horizontal
 * ones are handled by swapping x and y on the way in and out. A left press records the part in
 * pressedPart_. Arrows and track repeat through one timer, and a thumb drag updates
 * trackPosition_. Every movement goes through DoScroll: OnScroll first, then SetPosition,
 * SetParams and OnChange. EndPress finishes a press with scPosition and scEndScroll. Before
 * calling out to handlers, the methods copy alive_, because a handler may destroy the bar.
 */
#include "controls/ScrollBars.h"

#include <algorithm>

#include "controls/ControlText.h"
#include "core/ClassRegistry.h"
#include "graphics/DeviceContext.h"
#include "windowing/Timers.h"

namespace vcl {

// ---- Geometry ----

namespace {

// Swaps x and y of both corners, so transposing twice gives back the original rectangle.
TRect Transposed(const TRect& r) { return {r.Top, r.Left, r.Bottom, r.Right}; }

TScrollBarLayout Transposed(const TScrollBarLayout& l) {
    return {Transposed(l.Bar),   Transposed(l.UpArrow), Transposed(l.DownArrow),
            Transposed(l.Thumb), Transposed(l.PageUp),  Transposed(l.PageDown)};
}

// An inverted range is collapsed onto min and the position is clamped: min 10, max 5, position 0
// gives nMin 10, nMax 10, nPos 10.
SCROLLINFO BarInfo(int min, int max, int position) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = min;
    info.nMax = std::max(min, max);
    info.nPos = std::clamp(position, info.nMin, info.nMax);
    return info;
}

} // namespace

TScrollBarLayout LayoutScrollBarKind(TScrollBarKind kind, const TRect& bar, int min, int max, int position) {
    const SCROLLINFO info = BarInfo(min, max, position);
    if (kind == sbVertical) return LayoutScrollBar(bar, info);
    // The bar is laid out on its side as a vertical one, then each part is turned back.
    return Transposed(LayoutScrollBar(Transposed(bar), info));
}

int ScrollBarKindPartAt(TScrollBarKind kind, const TScrollBarLayout& layout, TPoint pt) {
    if (kind == sbVertical) return ScrollBarPartAt(layout, pt);
    // The point must be transposed as well, to land in the transposed layout.
    return ScrollBarPartAt(Transposed(layout), TPoint{pt.Y, pt.X});
}

int ScrollBarKindPositionFor(TScrollBarKind kind, const TScrollBarLayout& layout, int min, int max, int thumbStart) {
    // Only the range comes from the arguments; the position field is filled with min.
    const SCROLLINFO info = BarInfo(min, max, min);
    if (kind == sbVertical) return ScrollBarPositionFor(layout, info, thumbStart);
    // thumbStart is a single coordinate along the bar, so it is passed through unchanged.
    return ScrollBarPositionFor(Transposed(layout), info, thumbStart);
}

// ---- Painting ----

namespace {

enum class TArrow { Up, Down, Left, Right };

// A pressed face gets a flat shadow frame in place of the raised edge.
void DrawFace(HDC dc, const TRect& r, bool pressed) {
    if (r.IsEmpty()) return;
    FillRect(dc, r, TScopedBrush(clBtnFace).Handle());
    if (pressed) {
        FrameRect(dc, r, TScopedBrush(clBtnShadow).Handle());
        return;
    }
    TRect edge = r;
    DrawEdge(dc, edge, EDGE_RAISED, BF_RECT);
}

// A triangle 7 pixels across and 4 deep, centred; a disabled one is etched in the shadow colour.
void DrawArrowGlyph(HDC dc, const TRect& r, TArrow arrow, bool pressed, bool enabled) {
    // A part narrower or shorter than 6 pixels gets no glyph.
    if (r.Width() < 6 || r.Height() < 6) return;
    const int shift = pressed ? 1 : 0;
    // For a width of 17, cx is Left + 8. When pressed, the glyph shifts one pixel right and down.
    const int cx = r.Left + (r.Width() - 1) / 2 + shift;
    const int cy = r.Top + (r.Height() - 1) / 2 + shift;
    auto paint = [&](int dx, int dy, TColor colour) {
        const TScopedBrush ink(colour);
        for (int step = 0; step < 4; ++step) {
            const bool grows = arrow == TArrow::Up || arrow == TArrow::Left;
            // Up and Left rows grow from the tip, so row 0 is 1 pixel and row 3 is 7 pixels (half
            // 3). Down and Right run the other way. The rows cover cy-1 to cy+2.
            const int half = grows ? step : 3 - step;
            if (arrow == TArrow::Up || arrow == TArrow::Down) {
                const int y = cy - 1 + step + dy;
                FillRect(dc, TRect{cx - half + dx, y, cx + half + 1 + dx, y + 1}, ink.Handle());
            } else {
                const int x = cx - 1 + step + dx;
                FillRect(dc, TRect{x, cy - half + dy, x + 1, cy + half + 1 + dy}, ink.Handle());
            }
        }
    };
    // The highlight copy is drawn one pixel right and down, then covered by the shadow copy.
    if (!enabled) {
        paint(1, 1, clBtnHighlight);
        paint(0, 0, clBtnShadow);
    } else {
        paint(0, 0, clBtnText);
    }
}

// The classic track: highlight and face in a checkerboard fixed to the bar's corner; dark while
// held down.
void DrawTrack(HDC dc, const TRect& r, const TRect& bar, bool pressed) {
    if (r.IsEmpty()) return;
    if (pressed) {
        FillRect(dc, r, TScopedBrush(cl3DDkShadow).Handle());
        return;
    }
    FillRect(dc, r, TScopedBrush(clBtnHighlight).Handle());
    const COLORREF face = ColorToRGB(clBtnFace);
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left + ((r.Left - bar.Left + y - bar.Top + 1) & 1); x < r.Right; x += 2) SetPixel(dc, x, y, face);
}

void DrawBar(HDC dc, TScrollBarKind kind, const TScrollBarLayout& l, int pressed, bool enabled) {
    const bool vertical = kind == sbVertical;
    // pressed holds the request code of the held part, and each part compares it with its own. The
    // thumb is never drawn pressed.
    DrawFace(dc, l.UpArrow, pressed == SB_LINEUP);
    DrawArrowGlyph(dc, l.UpArrow, vertical ? TArrow::Up : TArrow::Left, pressed == SB_LINEUP, enabled);
    DrawFace(dc, l.DownArrow, pressed == SB_LINEDOWN);
    DrawArrowGlyph(dc, l.DownArrow, vertical ? TArrow::Down : TArrow::Right, pressed == SB_LINEDOWN, enabled);
    DrawTrack(dc, l.PageUp, l.Bar, pressed == SB_PAGEUP);
    DrawTrack(dc, l.PageDown, l.Bar, pressed == SB_PAGEDOWN);
    DrawFace(dc, l.Thumb, false);
}

} // namespace

// ---- Class description ----

const TClassInfo& TScrollBar::StaticClassInfo() {
    // Built once, on the first call. CM_CANCELMODE shares the WM_CANCELMODE handler, and each Prop
    // gives a getter, a setter and a default.
    static const TClassInfo info = [] {
        using S = TScrollBar;
        ClassBuilder<TScrollBar> b("TScrollBar");
        b.Message(WM_GETDLGCODE, &S::WMGetDlgCode)
            .Message(WM_CANCELMODE, &S::WMCancelMode)
            .Message(CM_CANCELMODE, &S::WMCancelMode)
            .Message(WM_TIMER, &S::WMTimer)
            .Message(CM_ENABLEDCHANGED, &S::CMEnabledChanged)
            .Message(CM_ENTER, &S::CMEnter)
            .Message(CM_EXIT, &S::CMExit);
        PublishProps(b, {"Align", "Ctl3D", "DragCursor", "DragMode", "Enabled"});
        b.Prop("Kind", &S::Kind, &S::SetKind, sbHorizontal);
        b.Prop("LargeChange", &S::LargeChange, &S::SetLargeChange, 1);
        b.Prop("Max", &S::Max, &S::SetMax, 100);
        b.Prop("Min", &S::Min, &S::SetMin, 0);
        PublishProps(b, {"ParentCtl3D", "ParentShowHint", "PopupMenu"});
        b.Prop("Position", &S::Position, &S::SetPosition, 0);
        PublishProps(b, {"ShowHint"});
        b.Prop("SmallChange", &S::SmallChange, &S::SetSmallChange, 1);
        PublishProps(b, {"TabOrder"});
        // The default of 1 matches the constructor's SetTabStop(true).
        PublishProp(b, "TabStop", 1);
        PublishProps(b, {"Visible"});
        b.Event<TNotifyEvent>("OnChange", &S::OnChange);
        PublishProps(b, {"OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress",
                         "OnKeyUp"});
        b.Event<TScrollEvent>("OnScroll", &S::OnScroll);
        PublishProps(b, {"OnStartDrag"});
        return b.Build();
    }();
    return info;
}
// Runs at static initialisation, so the class is registered before any form is read.
static TClassRegistration registerScrollBar(TScrollBar::StaticClassInfo());

// ---- TScrollBar ----

namespace {
// One timer id serves both the first delay and the repeats.
constexpr UINT_PTR RepeatTimer = 1;
}

TScrollBar::TScrollBar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle({csFramed, csDoubleClicks, csOpaque, csCaptureMouse});
    SetBounds(Left(), Top(), 121, GetSystemMetrics(SM_CYHSCROLL));
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clBtnFace);
}

void TScrollBar::SetKind(TScrollBarKind value) {
    if (kind_ == value) return;
    kind_ = value;
    // A press in progress ends without notifications, since the layout changes with the kind.
    EndPress(false);
    if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csReading))
        SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
    // While reading, Min, Max and Position arrive one at a time and are stored unchecked.
    // Otherwise a Position of 150 read before a Max of 200 would be clamped to the default 100.
    // Loaded checks them afterwards.
    const bool loading = ComponentState().Contains(csLoading) || ComponentState().Contains(csReading);
    if (!loading) {
        // Throws before any field changes.
        if (AMax < AMin) throw EInvalidOperation("Scroll bar property out of range: Max " + std::to_string(AMax) +
                                                 " is below Min " + std::to_string(AMin));
        APosition = std::clamp(APosition, AMin, AMax);
    }
    const bool moved = position_ != APosition;
    if (!moved && min_ == AMin && max_ == AMax) return;
    min_ = AMin;
    max_ = AMax;
    position_ = APosition;
    Invalidate();
    // Only a change of position fires OnChange, and clamping by a new range counts: position 80
    // followed by SetMax(50) moves it to 50 and fires.
    if (moved && !loading) Change();
}

void TScrollBar::Loaded() {
    TCustomControl::Loaded();
    if (max_ < min_)
        throw EInvalidOperation("Scroll bar property out of range: Max " + std::to_string(max_) + " is below Min " +
                                std::to_string(min_));
    // Clamped without firing OnChange.
    position_ = std::clamp(position_, min_, max_);
}

void TScrollBar::Change() { OnChange(this); }

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) { OnScroll(this, ScrollCode, ScrollPos); }

void TScrollBar::DoScroll(TScrollCode code, int trackPosition) {
    // 64-bit arithmetic keeps position plus a change from overflowing int before the clamp.
    int64_t next = position_;
    switch (code) {
    case scLineUp: next -= smallChange_; break;
    case scLineDown: next += smallChange_; break;
    case scPageUp: next -= largeChange_; break;
    case scPageDown: next += largeChange_; break;
    case scPosition:
    case scTrack: next = trackPosition; break;
    case scTop: next = min_; break;
    case scBottom: next = max_; break;
    // The position is left as it is, so OnScroll receives the current position.
    case scEndScroll: break;
    }
    int position = static_cast<int>(std::clamp<int64_t>(next, min_, max_));
    // OnScroll may destroy the bar, so the token is checked before SetPosition.
    auto alive = alive_;
    Scroll(code, position);
    // A position changed by the handler goes through SetPosition, which clamps it again.
    if (*alive) SetPosition(position);
}

TScrollBarLayout TScrollBar::CurrentLayout() const {
    if (!Enabled()) return LayoutScrollBarKind(kind_, ClientRect(), 0, 0, 0); // no thumb
    // While the thumb is dragged it follows the pointer, even if the OnScroll handler moved the
    // position elsewhere.
    const int position = pressedPart_ == SB_THUMBTRACK ? trackPosition_ : position_;
    return LayoutScrollBarKind(kind_, ClientRect(), min_, max_, position);
}

void TScrollBar::Paint() {
    HDC dc = Canvas()->Handle();
    const TScrollBarLayout layout = CurrentLayout();
    // Enabled vertical bars use the window layer's painter; other bars use DrawBar.
    if (kind_ == sbVertical && Enabled()) PaintScrollBar(dc, layout, pressedPart_);
    else DrawBar(dc, kind_, layout, pressedPart_, Enabled());
    // The focus shows as a dotted rectangle inset 2 pixels inside the thumb, drawn only if it is
    // still non-empty.
    if (Focused() && !layout.Thumb.IsEmpty()) {
        TRect focus = layout.Thumb;
        InflateRect(focus, -2, -2);
        TCanvas* canvas = Canvas();
        canvas->Brush->SetStyle(bsSolid);
        canvas->Brush->SetColor(clBtnFace);
        canvas->Font->SetColor(clBtnText);
        if (!focus.IsEmpty()) canvas->DrawFocusRect(focus);
    }
}

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && Enabled()) {
        if (CanFocus() && !Focused()) {
            auto alive = alive_;
            SetFocus();
            if (!*alive) return;
        }
        const TScrollBarLayout layout = CurrentLayout();
        const int part = ScrollBarKindPartAt(kind_, layout, {X, Y});
        // Outside every part (-1) nothing is pressed, and only the base handler runs.
        if (part >= 0) {
            pressedPart_ = part;
            trackPosition_ = position_;
            // The pointer's offset within the thumb is kept, so the thumb does not jump. With the
            // thumb top at 40 and a click at Y 47, grab_ is 7, and a later Y of 60 puts the thumb
            // start at 53.
            grab_ = kind_ == sbVertical ? Y - layout.Thumb.Top : X - layout.Thumb.Left;
            Invalidate();
            auto alive = alive_;
            if (part != SB_THUMBTRACK) {
                // The first tick comes after RepeatDelay; WMTimer then switches to RepeatInterval.
                // The part codes match TScrollCode's numbering, so the cast gives the right
                // request.
                SetTimer(Handle(), RepeatTimer, RepeatDelay);
                DoScroll(static_cast<TScrollCode>(part));
            }
            // The scroll handler may have destroyed the bar.
            if (!*alive) return;
        }
    }
    // The base handler runs for every button and for disabled bars too.
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
    if (pressedPart_ == SB_THUMBTRACK) {
        const TScrollBarLayout layout = CurrentLayout();
        const int start = (kind_ == sbVertical ? Y : X) - grab_;
        const int position = ScrollBarKindPositionFor(kind_, layout, min_, max_, start);
        // Pointer moves that map to the same position send no scTrack.
        if (position != trackPosition_) {
            trackPosition_ = position;
            Invalidate();
            auto alive = alive_;
            DoScroll(scTrack, position);
            if (!*alive) return;
        }
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    auto alive = alive_;
    // Every left release calls EndPress, which returns at once when no part is held.
    if (Button == mbLeft) EndPress(true);
    if (*alive) TCustomControl::MouseUp(Button, Shift, X, Y);
}

// Ends a press: a dragged thumb reports its last position, then the scroll ends.
void TScrollBar::EndPress(bool notify) {
    // A second call does nothing, so a cancel after the release sends no second scEndScroll.
    if (pressedPart_ < 0) return;
    const int part = pressedPart_;
    // Cleared before any handler runs, so an EndPress reached from a handler returns early.
    pressedPart_ = -1;
    // Without a window handle no timer can have been set.
    if (HandleAllocated()) KillTimer(Handle(), RepeatTimer);
    Invalidate();
    if (!notify) return;
    auto alive = alive_;
    // A thumb drag reports its final position with scPosition. Every press then ends with
    // scEndScroll.
    if (part == SB_THUMBTRACK) DoScroll(scPosition, trackPosition_);
    if (*alive) DoScroll(scEndScroll);
}

void TScrollBar::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // The base KeyDown (OnKeyDown) runs first and may change Key. Only plain keys or Shift alone
    // scroll.
    if (!Shift.Empty() && !(Shift == TShiftState{ssShift})) return;
    int code = -1;
    switch (Key) {
    case VK_LEFT:
    case VK_UP: code = scLineUp; break;
    case VK_RIGHT:
    case VK_DOWN: code = scLineDown; break;
    case VK_PRIOR: code = scPageUp; break;
    case VK_NEXT: code = scPageDown; break;
    case VK_HOME: code = scTop; break;
    case VK_END: code = scBottom; break;
    default: return;
    }
    // Marks that this key scrolled, so its release sends one scEndScroll however many times it
    // auto-repeated.
    keyScrolled_ = true;
    DoScroll(static_cast<TScrollCode>(code));
}

// The key that scrolled ends the scroll when it goes up.
void TScrollBar::KeyUp(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
    if (!keyScrolled_) return;
    switch (Key) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
        keyScrolled_ = false;
        DoScroll(scEndScroll);
        break;
    default: break;
    }
}

// The bar asks for the arrow keys so the dialog does not use them for navigation.
void TScrollBar::WMGetDlgCode(TMessage& m) { m.Result = DLGC_WANTARROWS; }

void TScrollBar::WMCancelMode(TMessage& m) {
    EndPress(true);
    // CM_CANCELMODE is the library's own message, so only WM_CANCELMODE goes on to the default
    // handler.
    if (m.Msg == WM_CANCELMODE) DefaultHandler(m);
}

// A held arrow or track part repeats while the pointer is over it; the part under the pointer
// is found again each time, so the track stops where the thumb has come to the pointer.
void TScrollBar::WMTimer(TMessage& m) {
    if (m.WParam != RepeatTimer) {
        DefaultHandler(m);
        return;
    }
    // A tick after the press ended, or during a thumb drag, stops the timer.
    if (pressedPart_ < 0 || pressedPart_ == SB_THUMBTRACK) {
        KillTimer(Handle(), RepeatTimer);
        return;
    }
    // Re-armed at the faster interval for every tick while the part is held.
    SetTimer(Handle(), RepeatTimer, RepeatInterval);
    TPoint pt;
    GetCursorPos(pt);
    pt = ScreenToClient(pt);
    // With the pointer off the part this tick is skipped but the timer keeps running, so scrolling
    // resumes when the pointer comes back.
    if (ScrollBarKindPartAt(kind_, CurrentLayout(), pt) == pressedPart_)
        DoScroll(static_cast<TScrollCode>(pressedPart_));
}

void TScrollBar::CMEnabledChanged(TMessage& m) {
    // Disabling ends a press with its notifications, and the repaint drops the thumb.
    if (!Enabled()) EndPress(true);
    TCustomControl::CMEnabledChanged(m);
    Invalidate();
}

void TScrollBar::CMEnter(TMessage& m) {
    // The thumb's focus rectangle appears and disappears with the focus.
    Invalidate();
    TCustomControl::CMEnter(m);
}

void TScrollBar::CMExit(TMessage& m) {
    Invalidate();
    TCustomControl::CMExit(m);
}

} // namespace vcl
