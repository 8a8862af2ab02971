// The scroll bar control (TScrollBar): a horizontal or vertical bar with arrows, a track and a
// thumb, moved by the mouse and the keys. It uses the window layer's bar geometry
// (windowing/ScrollBar.h); a horizontal bar is the vertical layout turned on its side.
#pragma once

#include "controls/Controls.h"
#include "windowing/ScrollBar.h"

namespace vcl {

enum TScrollBarKind { sbHorizontal, sbVertical };
VCL_ENUM_TYPE(TScrollBarKind, "sbHorizontal", "sbVertical")
// The same codes, in the same order, as the window layer's SB_LINEUP .. SB_ENDSCROLL.
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
VCL_ENUM_TYPE(TScrollCode, "scLineUp", "scLineDown", "scPageUp", "scPageDown", "scPosition", "scTrack", "scTop",
              "scBottom", "scEndScroll")
// Sender, ScrollCode, ScrollPos (the handler may change the position the bar moves to).
using TScrollEvent = TEvent<TObject*, TScrollCode, int&>;

// The parts of a bar of either kind in its client rectangle: for a horizontal bar "up" is left
// and "down" is right.
TScrollBarLayout LayoutScrollBarKind(TScrollBarKind kind, const TRect& bar, int min, int max, int position);
// Which part a point hits (SB_LINEUP .. SB_THUMBTRACK, -1 outside), and the position for a thumb
// whose leading edge is at `thumbStart` (x for horizontal, y for vertical).
int ScrollBarKindPartAt(TScrollBarKind kind, const TScrollBarLayout& layout, TPoint pt);
int ScrollBarKindPositionFor(TScrollBarKind kind, const TScrollBarLayout& layout, int min, int max, int thumbStart);

class TScrollBar : public TCustomControl {
    VCL_CLASS(TScrollBar, TCustomControl)
public:
    explicit TScrollBar(TComponent* AOwner);

    // Turning the bar swaps its width and height (not while a form file is read).
    TScrollBarKind Kind() const { return kind_; }
    void SetKind(TScrollBarKind value);
    int Min() const { return min_; }
    void SetMin(int value) { SetParams(position_, value, max_); }
    int Max() const { return max_; }
    void SetMax(int value) { SetParams(position_, min_, value); }
    int Position() const { return position_; }
    void SetPosition(int value) { SetParams(value, min_, max_); }
    // Max below Min raises EInvalidOperation (checked after reading when set from a form file);
    // the position is kept within [Min, Max]. OnChange fires when the position changes.
    void SetParams(int APosition, int AMin, int AMax);
    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int value) { smallChange_ = value; }
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int value) { largeChange_ = value; }

    // The request code of the part held down by the mouse, -1 when none. An arrow or the track
    // held down repeats its request: first after RepeatDelay ms, then every RepeatInterval ms,
    // while the pointer stays over that part (the track stops once the thumb reaches the pointer).
    int PressedPart() const { return pressedPart_; }
    static constexpr unsigned RepeatDelay = 400;
    static constexpr unsigned RepeatInterval = 50;
    // Moves the bar as a request of that code would (OnScroll, then the position), as the mouse
    // and the keys do.
    void DoScroll(TScrollCode code, int trackPosition = 0);

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

    void Loaded() override;

protected:
    virtual void Change();
    virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);
    TScrollBarLayout CurrentLayout() const;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void EndPress(bool notify);
    void WMGetDlgCode(TMessage& m);
    void WMCancelMode(TMessage& m);
    void WMTimer(TMessage& m);
    void CMEnabledChanged(TMessage& m);
    void CMEnter(TMessage& m);
    void CMExit(TMessage& m);

private:
    TScrollBarKind kind_ = sbHorizontal;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int smallChange_ = 1;
    int largeChange_ = 1;
    int pressedPart_ = -1;
    int trackPosition_ = 0; // the thumb's position while it is dragged
    int grab_ = 0;          // where on the thumb the drag took hold
    bool keyScrolled_ = false;
};

} // namespace vcl
