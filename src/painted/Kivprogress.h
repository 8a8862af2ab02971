// Unit Kivprogress: the box progress bar (TKIVProgress), package kiv_progress.
#pragma once

#include <vcl/vcl.h>

#include "ProgressGeometry.h"
#include "controls/Controls.h"
#include "packages/UnitInit.h"

namespace kiv {

/// A progress bar drawn as a row of separate boxes inside an optional one-pixel bevel. The number
/// of filled boxes is the done fraction of Progress within MinValue..MaxValue, truncated. The bar
/// sizes itself to whole boxes: its width follows BoxCount and BoxWidth, and a resize changes
/// BoxCount. Progress changes repaint at once, so the bar advances inside a busy loop.
class TKIVProgress : public vcl::TGraphicControl {
    VCL_CLASS(TKIVProgress, vcl::TGraphicControl)
public:
    /// Creates a bar of 20 boxes 12 pixels wide with a lowered bevel: 243 by 24 pixels.
    explicit TKIVProgress(vcl::TComponent* AOwner);

    /// The bevel around the boxes: bsNone, bsLowered (default) or bsRaised.
    TBevelStyle BevelStyle() const { return bevelStyle_; }
    /// Sets BevelStyle; outside loading the width and height grow or shrink by 2 with the bevel.
    void SetBevelStyle(TBevelStyle value);
    /// The colour of the filled boxes (default clHighlight).
    vcl::TColor BoxColor() const { return boxColor_; }
    /// Sets BoxColor and repaints when it changes.
    void SetBoxColor(vcl::TColor value);
    /// The number of boxes in the bar (default 20, at least 1).
    int BoxCount() const { return boxCount_; }
    /// Sets BoxCount (at least 1); the width follows through the auto-size rule.
    void SetBoxCount(int value);
    /// The width of one box cell in pixels (default 12, at least 3).
    int BoxWidth() const { return boxWidth_; }
    /// Sets BoxWidth (at least 3); the width follows through the auto-size rule.
    void SetBoxWidth(int value);
    /// The value of an empty bar (default 0).
    int MinValue() const { return minValue_; }
    /// Sets MinValue and repaints at once.
    void SetMinValue(int value);
    /// The value of a full bar (default 100).
    int MaxValue() const { return maxValue_; }
    /// Sets MaxValue and repaints at once.
    void SetMaxValue(int value);
    /// The current value (default 0), within MinValue..MaxValue.
    int Progress() const { return progress_; }
    /// Sets Progress and repaints at once; a value outside MinValue..MaxValue is ignored.
    void SetProgress(int value);

    /// The done percentage (0 when MinValue equals MaxValue, not clamped).
    double GetPercentDone() const;
    /// Moves Progress by step when the result stays within MinValue..MaxValue; otherwise nothing.
    void AddProgress(int step);

    /// Every change of position or size passes here: the auto-size rule, then the inherited one.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    /// The auto-size rule on a proposed size (nothing while the control is being loaded). Sets
    /// BoxCount from the width without repainting.
    void AdjustSize(int& AWidth, int& AHeight);

protected:
    /// Draws the bevel, the background and the filled boxes.
    void Paint() override;

private:
    /// The filled boxes the current values give.
    int FilledBoxes() const;
    /// Sets the width the box setters ask for, through the auto-size rule.
    void ApplyBoxWidth();

    int minValue_ = 0;
    int maxValue_ = 100;
    int progress_ = 0;
    TBevelStyle bevelStyle_ = bsLowered;
    vcl::TColor boxColor_ = vcl::clHighlight;
    int boxCount_ = 20;
    int boxWidth_ = 12;
};

} // namespace kiv

/// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kivprogress {
void Initialization(); ///< run-once: registers the unit's classes, then its start-up work
void Finalization();   ///< run-once: the unit's shut-down work, then unregisters its classes
void Register();       ///< design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState(); ///< the unit's run-once state: its initialisation counter and how often its start-up work has run
} // namespace kiv::Kivprogress
