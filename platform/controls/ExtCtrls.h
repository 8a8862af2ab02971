// Extended controls: the panel (TCustomPanel, TPanel), a windowed container that paints an outer
// bevel, a border band in its colour, an inner bevel, its face and a one-line caption.
#pragma once

#include <string>

#include "controls/Controls.h"
#include "controls/Forms.h"

namespace vcl {

// One edge of a bevel: none, sunk into the surface, or standing out of it.
enum TBevelCut { bvNone, bvLowered, bvRaised };
VCL_ENUM_TYPE(TBevelCut, "bvNone", "bvLowered", "bvRaised")
using TPanelBevel = TBevelCut;

// The look of a bevel shape (used by controls that draw a lowered or raised frame).
enum TBevelStyle { bsLowered, bsRaised };
VCL_ENUM_TYPE(TBevelStyle, "bsLowered", "bsRaised")

// The width of one bevel in pixels (1 or more).
using TBevelWidth = int;

// The two colours of a bevel: clBtnHighlight top-left and clBtnShadow bottom-right when raised,
// the reverse when lowered.
void BevelColors(TBevelCut bevel, TColor& topColor, TColor& bottomColor);

class TCustomPanel : public TCustomControl {
    VCL_CLASS(TCustomPanel, TCustomControl)
public:
    explicit TCustomPanel(TComponent* AOwner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel value);
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel value);
    TBevelWidth BevelWidth() const { return bevelWidth_; }
    // Values below 1 are ignored.
    void SetBevelWidth(TBevelWidth value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    bool FullRepaint() const { return fullRepaint_; }
    void SetFullRepaint(bool value) { fullRepaint_ = value; }
    bool Locked() const { return locked_; }
    void SetLocked(bool value) { locked_ = value; }

    // The width of the frame Paint draws inside the client area: both bevels and the border band.
    int FrameSize() const;

    // With AutoSize the panel sizes itself to its children whenever they are placed: its client
    // area reaches the right-most (bottom-most) visible child that is not aligned, plus the margin
    // the left-most (top-most) one keeps from the left (top). Aligned children follow the panel
    // and do not count; without children the size stays. Code in PanelAutoSize.cpp.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);

protected:
    void Paint() override;
    void CreateParams(TCreateParams& Params) override;
    // Children align inside the bevels and the border band.
    void AdjustClientRect(TRect& Rect) const override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void FitChildren();
    void CMTextChanged(TMessage& m);
    void CMBorderChanged(TMessage& m);

private:
    TAlignment alignment_ = taCenter;
    TPanelBevel bevelInner_ = bvNone;
    TPanelBevel bevelOuter_ = bvRaised;
    TBevelWidth bevelWidth_ = 1;
    TBorderStyle borderStyle_ = bsNone;
    bool fullRepaint_ = true;
    bool locked_ = false;
    bool autoSize_ = false;
};

class TPanel : public TCustomPanel {
    VCL_CLASS(TPanel, TCustomPanel)
public:
    explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

} // namespace vcl

// The other extended controls, each in a file of its own.
#include "controls/GroupBoxes.h"
#include "controls/Images.h"
#include "controls/Shapes.h"
