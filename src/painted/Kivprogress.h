// Unit Kivprogress: the box progress bar (TKIVProgress), package kiv_progress.
#pragma once

#include <vcl/vcl.h>

#include "ProgressGeometry.h"
#include "controls/Controls.h"
#include "packages/UnitInit.h"

namespace kiv {

// A progress bar drawn as a row of separate boxes inside an optional one-pixel bevel. The number
// of filled boxes is the done fraction of Progress within MinValue..MaxValue, truncated. The bar
// sizes itself to whole boxes: its width follows BoxCount and BoxWidth, and a resize changes
// BoxCount. Progress changes repaint at once, so the bar advances inside a busy loop.
class TKIVProgress : public vcl::TGraphicControl {
    VCL_CLASS(TKIVProgress, vcl::TGraphicControl)
public:
    explicit TKIVProgress(vcl::TComponent* AOwner);

    TBevelStyle BevelStyle() const { return bevelStyle_; }
    void SetBevelStyle(TBevelStyle value);
    vcl::TColor BoxColor() const { return boxColor_; }
    void SetBoxColor(vcl::TColor value);
    int BoxCount() const { return boxCount_; }
    void SetBoxCount(int value);
    int BoxWidth() const { return boxWidth_; }
    void SetBoxWidth(int value);
    int MinValue() const { return minValue_; }
    void SetMinValue(int value);
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int value);
    int Progress() const { return progress_; }
    void SetProgress(int value);

    // The done percentage (0 when MinValue equals MaxValue, not clamped).
    double GetPercentDone() const;
    // Moves Progress by step when the result stays within MinValue..MaxValue; otherwise nothing.
    void AddProgress(int step);

    // Every change of position or size passes here: the auto-size rule, then the inherited one.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // The auto-size rule on a proposed size (nothing while the control is being loaded). Sets
    // BoxCount from the width without repainting.
    void AdjustSize(int& AWidth, int& AHeight);

protected:
    void Paint() override;

private:
    // The filled boxes the current values give.
    int FilledBoxes() const;
    // Sets the width the box setters ask for, through the auto-size rule.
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

// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kivprogress {
void Initialization(); // run-once: registers the unit's classes, then its start-up work
void Finalization();   // run-once: the unit's shut-down work, then unregisters its classes
void Register();       // design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState();
} // namespace kiv::Kivprogress
