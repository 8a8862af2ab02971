// A label with a window of its own (TCustomStaticText, TStaticText): it can take a border, it
// sits above graphic controls, and its accelerator focuses its FocusControl.
#pragma once

#include "controls/Controls.h"

namespace vcl {

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };
VCL_ENUM_TYPE(TStaticBorderStyle, "sbsNone", "sbsSingle", "sbsSunken")

class TCustomStaticText : public TCustomControl {
    VCL_CLASS(TCustomStaticText, TCustomControl)
public:
    explicit TCustomStaticText(TComponent* AOwner);
    ~TCustomStaticText() override;

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    // sbsSingle is a one-pixel frame, sbsSunken a one-pixel static edge; both are non-client area.
    TStaticBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TStaticBorderStyle value);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* value);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool value);

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void Paint() override;
    void CreateParams(TCreateParams& Params) override;
    // With AutoSize, the window takes the size of its text plus the border.
    void AdjustBounds();
    int BorderSize() const { return borderStyle_ == sbsNone ? 0 : 1; }
    void CMTextChanged(TMessage& m);
    void CMFontChanged(TMessage& m);
    void CMEnabledChanged(TMessage& m);
    void CMDialogChar(TMessage& m);

private:
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    TStaticBorderStyle borderStyle_ = sbsNone;
    TWinControl* focusControl_ = nullptr;
    bool showAccelChar_ = true;
};

class TStaticText : public TCustomStaticText {
    VCL_CLASS(TStaticText, TCustomStaticText)
public:
    explicit TStaticText(TComponent* AOwner) : TCustomStaticText(AOwner) {}
};

} // namespace vcl
