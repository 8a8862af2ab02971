// Standard controls: the label (TCustomLabel, TLabel), a graphic control that shows its caption
// on its parent, can size itself to the text, and hands the focus to another control when its
// accelerator key is pressed; the push button (TButton) with the dialog protocol of default and
// cancel buttons. The edit field (TEdit) lives in Edit.h, included here for the units that
// expect it with the standard controls.
#pragma once

#include <string>

#include "controls/Controls.h"
#include "controls/Edit.h"
#include "controls/Forms.h"
#include "controls/PressTracker.h"

namespace vcl {

// Where a label puts its text vertically.
enum TTextLayout { tlTop, tlCenter, tlBottom };
VCL_ENUM_TYPE(TTextLayout, "tlTop", "tlCenter", "tlBottom")

// The DrawText alignment flag of an alignment (DT_LEFT, DT_RIGHT, DT_CENTER).
unsigned AlignmentFlag(TAlignment alignment);

class TCustomLabel : public TGraphicControl {
    VCL_CLASS(TCustomLabel, TGraphicControl)
public:
    explicit TCustomLabel(TComponent* AOwner);
    ~TCustomLabel() override;

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* value);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout value);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool value);
    // A transparent label leaves its background unpainted (csOpaque off).
    bool Transparent() const;
    void SetTransparent(bool value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);

    // The text the label shows (its caption).
    virtual std::string GetLabelText() const;
    // Draws (or with DT_CALCRECT measures into rect) the label's text on its canvas. A disabled
    // label draws it twice: in clBtnHighlight one pixel right and down, then in clBtnShadow.
    virtual void DoDrawText(TRect& rect, unsigned flags);

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void Paint() override;
    // With AutoSize, sizes the label to its text (right-aligned labels keep their right edge).
    virtual void AdjustBounds();
    void CMTextChanged(TMessage& m);
    void CMFontChanged(TMessage& m);
    void CMDialogChar(TMessage& m);

private:
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    TWinControl* focusControl_ = nullptr;
    TTextLayout layout_ = tlTop;
    bool showAccelChar_ = true;
    bool wordWrap_ = false;
};

class TLabel : public TCustomLabel {
    VCL_CLASS(TLabel, TCustomLabel)
public:
    explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

// A push button drawn by the control itself. Clicking it (mouse, Space, its accelerator, or Enter
// and Escape through the form's CM_DIALOGKEY) sets its form's ModalResult to the button's
// ModalResult and then fires OnClick. Enter clicks the button that is "active": the focused button,
// or, while no button has the focus, the Default button. Escape clicks a Cancel button.
class TButton : public TCustomControl {
    VCL_CLASS(TButton, TCustomControl)
public:
    explicit TButton(TComponent* AOwner);

    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult value) { modalResult_ = value; }
    // Whether Enter presses this button now (it then wears the default button's black frame).
    bool Active() const { return active_; }
    // Whether the button is drawn pushed in (held down by the mouse over it, or by Space).
    bool Pressed() const { return press_.Pressed(); }

    void Click() override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void UpdateActive(TControl* focused);

    void CMDialogKey(TMessage& m);
    void CMDialogChar(TMessage& m);
    void CMFocusChanged(TMessage& m);
    void CMTextChanged(TMessage& m);
    void CMEnabledChanged(TMessage& m);
    void CMEnter(TMessage& m);
    void CMExit(TMessage& m);
    void WMGetDlgCode(TMessage& m);
    void WMCancelMode(TMessage& m);
    void BMClick(TMessage& m);

private:
    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
    bool active_ = false;
    // The click on the mouse's release comes from csClickEvents; Space's from the tracker.
    TPressTracker press_{*this, alive_, TPressOverlap::Independent};
};

} // namespace vcl

// The other standard controls, each in a file of its own.
#include "controls/CheckBoxes.h"
#include "controls/GroupBoxes.h"
#include "controls/ScrollBars.h"
#include "controls/StaticText.h"
