// Unit Kivgradientpanel: the gradient panel (TKIVGradientPanel), package kiv_gradientpanel.
#pragma once

#include <vcl/vcl.h>

#include "GradientBands.h"
#include "controls/ExtCtrls.h"
#include "packages/UnitInit.h"

namespace kiv {

// A panel whose whole surface is a horizontal gradient from BeginColor at the left edge to
// EndColor at the right edge, in up to 255 vertical bands of solid colour, with its caption
// written over it at the left. No bevel or frame of the panel is drawn.
class TKIVGradientPanel : public vcl::TCustomPanel {
    VCL_CLASS(TKIVGradientPanel, vcl::TCustomPanel)
public:
    explicit TKIVGradientPanel(vcl::TComponent* AOwner);

    vcl::TColor BeginColor() const { return beginColor_; }
    void setBcolor(vcl::TColor value);
    vcl::TColor EndColor() const { return endColor_; }
    void setEcolor(vcl::TColor value);

    // Rebuilds the band colours from BeginColor and EndColor (system colours resolved now).
    void calcolor();
    // Paints the gradient, width by height, onto canvas with its top-left corner at (0, 0).
    void GradientFill(vcl::TCanvas* canvas, int width, int height);

    // The band colours of the last calcolor, and the number of visible bands (255).
    const TGradientColors& Colors() const { return FColors; }
    int ColorCount() const { return FColorCount; }

protected:
    void Paint() override;
    // The defaults of a new panel; called once by the constructor.
    void AutoInitialize();

private:
    vcl::TColor beginColor_ = vcl::clBtnShadow;
    vcl::TColor endColor_ = vcl::clSilver;
    TGradientColors FColors{};
    int FColorCount = GradientColorCount;
};

} // namespace kiv

// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kivgradientpanel {
void Initialization(); // run-once: registers the unit's classes, then its start-up work
void Finalization();   // run-once: the unit's shut-down work, then unregisters its classes
void Register();       // design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState();
} // namespace kiv::Kivgradientpanel
