// Standard controls: the label (TCustomLabel, TLabel), a graphic control that shows its caption
// on its parent, can size itself to the text, and hands the focus to another control when its
// accelerator key is pressed.
#pragma once

#include <string>

#include "controls/Controls.h"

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

} // namespace vcl
