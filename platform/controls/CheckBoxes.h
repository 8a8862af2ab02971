// Two-state and three-state buttons drawn by the control itself: the check box (TCustomCheckBox,
// TCheckBox) and the radio button (TRadioButton), on a common base (TButtonControl) that owns what
// they share: the press by mouse, Space or accelerator, the box beside the caption, the focus
// rectangle around the caption and the disabled look.
#pragma once

#include <string>

#include "controls/Controls.h"
#include "controls/PressTracker.h"

namespace vcl {

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
VCL_ENUM_TYPE(TCheckBoxState, "cbUnchecked", "cbChecked", "cbGrayed")
// Where the caption stands: taRightJustify puts it right of the box (the default), taLeftJustify
// left of it.
using TLeftRight = TAlignment;

// The side of the square box and of the round button.
constexpr int CheckBoxSize = 13;
constexpr int RadioButtonSize = 12;

// How a box is drawn: its state, held down by the user, enabled.
struct TCheckMarkLook {
    TCheckBoxState State = cbUnchecked;
    bool Pressed = false;
    bool Enabled = true;
};
// Paints the 13 x 13 check box with its left-top corner at (x, y): a sunken two-pixel edge, a
// window-coloured well (button face when pressed, disabled or grayed) and a 7 x 7 check mark in
// the window text colour (button shadow when grayed or disabled).
void DrawCheckBoxMark(HDC dc, int x, int y, const TCheckMarkLook& look);
// Paints the 12 x 12 round button at (x, y): a sunken round edge, the well, and a 4 x 4 dot when
// checked.
void DrawRadioButtonMark(HDC dc, int x, int y, const TCheckMarkLook& look);

// What a check box or radio button shares. A completed press (the left button released over the
// control, Space released, its accelerator, BM_CLICK) calls Toggle; the state setters fire Click
// (OnClick) when the state changes, also when set from code, but not while a form file is read.
class TButtonControl : public TCustomControl {
    VCL_CLASS(TButtonControl, TCustomControl)
public:
    explicit TButtonControl(TComponent* AOwner);

    TLeftRight Alignment() const { return alignment_; }
    void SetAlignment(TLeftRight value);
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool value) = 0;
    // Drawn held down (the mouse pressed over it, or Space).
    bool Pressed() const { return press_.Pressed(); }

    // Where the box and the caption go in a client rectangle (pure layout): the box vertically
    // centred at the left (right with taLeftJustify), the caption next to it after a 4-pixel gap.
    static TRect BoxRect(const TRect& client, int boxSize, TLeftRight alignment);
    static TRect CaptionRect(const TRect& client, int boxSize, TLeftRight alignment);

protected:
    // What a completed press does.
    virtual void Toggle() = 0;
    virtual int MarkSize() const = 0;
    virtual void DrawMark(HDC dc, int x, int y, const TCheckMarkLook& look) = 0;
    virtual TCheckBoxState DisplayState() const = 0;
    // Fires Click unless a form file is being read.
    void StateChanged();

    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;

    void CMDialogChar(TMessage& m);
    void CMTextChanged(TMessage& m);
    void CMEnabledChanged(TMessage& m);
    void CMFontChanged(TMessage& m);
    void CMEnter(TMessage& m);
    void CMExit(TMessage& m);
    void WMGetDlgCode(TMessage& m);
    void WMCancelMode(TMessage& m);
    void BMClick(TMessage& m);
    void BMGetCheck(TMessage& m);
    void BMSetCheck(TMessage& m);

private:
    TLeftRight alignment_ = taRightJustify;
    TPressTracker press_{*this, alive_, TPressOverlap::SpaceFirst};
};

class TCustomCheckBox : public TButtonControl {
    VCL_CLASS(TCustomCheckBox, TButtonControl)
public:
    explicit TCustomCheckBox(TComponent* AOwner);

    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool value) { allowGrayed_ = value; }
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState value);
    bool Checked() const override { return state_ == cbChecked; }
    void SetChecked(bool value) override { SetState(value ? cbChecked : cbUnchecked); }

protected:
    // Unchecked -> checked -> grayed (with AllowGrayed) -> unchecked.
    void Toggle() override;
    int MarkSize() const override { return CheckBoxSize; }
    void DrawMark(HDC dc, int x, int y, const TCheckMarkLook& look) override { DrawCheckBoxMark(dc, x, y, look); }
    TCheckBoxState DisplayState() const override { return state_; }

private:
    bool allowGrayed_ = false;
    TCheckBoxState state_ = cbUnchecked;
};

class TCheckBox : public TCustomCheckBox {
    VCL_CLASS(TCheckBox, TCustomCheckBox)
public:
    explicit TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}
};

// A radio button belongs to the group of radio buttons with the same parent: checking one
// unchecks the others. Only the checked one is a tab stop; the arrow keys move to the previous or
// next radio button of the group (wrapping) and check it.
class TRadioButton : public TButtonControl {
    VCL_CLASS(TRadioButton, TButtonControl)
public:
    explicit TRadioButton(TComponent* AOwner);

    bool Checked() const override { return checked_; }
    void SetChecked(bool value) override;

protected:
    void Toggle() override { SetChecked(true); }
    int MarkSize() const override { return RadioButtonSize; }
    void DrawMark(HDC dc, int x, int y, const TCheckMarkLook& look) override { DrawRadioButtonMark(dc, x, y, look); }
    TCheckBoxState DisplayState() const override { return checked_ ? cbChecked : cbUnchecked; }
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void WMGetDlgCode(TMessage& m);

private:
    bool checked_ = false;
};

} // namespace vcl
