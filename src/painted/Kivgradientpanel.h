// Unit Kivgradientpanel: the gradient panel (TKIVGradientPanel), package kiv_gradientpanel.
#pragma once

#include <vcl/vcl.h>

#include "GradientBands.h"
#include "controls/ExtCtrls.h"
#include "packages/UnitInit.h"

namespace kiv {

/// A panel whose whole surface is a horizontal gradient from BeginColor at the left edge to
/// EndColor at the right edge, in up to 255 vertical bands of solid colour, with its caption
/// written over it at the left. No bevel or frame of the panel is drawn.
class TKIVGradientPanel : public vcl::TCustomPanel {
    VCL_CLASS(TKIVGradientPanel, vcl::TCustomPanel)
public:
    /// Creates the panel 377 by 121 with the default colours (see AutoInitialize).
    explicit TKIVGradientPanel(vcl::TComponent* AOwner);

    /// The colour at the left edge (default clBtnShadow).
    vcl::TColor BeginColor() const { return beginColor_; }
    /// Sets BeginColor and repaints when it changes.
    void setBcolor(vcl::TColor value);
    /// The colour at the right edge (default clSilver).
    vcl::TColor EndColor() const { return endColor_; }
    /// Sets EndColor and repaints when it changes.
    void setEcolor(vcl::TColor value);

    /// Rebuilds the band colours from BeginColor and EndColor (system colours resolved now).
    void calcolor();
    /// Paints the gradient, width by height, onto canvas with its top-left corner at (0, 0).
    void GradientFill(vcl::TCanvas* canvas, int width, int height);

    /// The band colours of the last calcolor.
    const TGradientColors& Colors() const { return FColors; }
    /// The number of visible bands (255).
    int ColorCount() const { return FColorCount; }

protected:
    /// Paints the gradient over the whole panel and writes the caption over it.
    void Paint() override;
    /// The defaults of a new panel; called once by the constructor.
    void AutoInitialize();

private:
    vcl::TColor beginColor_ = vcl::clBtnShadow;
    vcl::TColor endColor_ = vcl::clSilver;
    TGradientColors FColors{};
    int FColorCount = GradientColorCount;
    // The resolved colours FColors was last built from (-1: not built yet).
    vcl::COLORREF builtBegin_ = static_cast<vcl::COLORREF>(-1);
    vcl::COLORREF builtEnd_ = static_cast<vcl::COLORREF>(-1);
    TGradientRow row_;
};

} // namespace kiv

/// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kivgradientpanel {
void Initialization(); ///< run-once: registers the unit's classes, then its start-up work
void Finalization();   ///< run-once: the unit's shut-down work, then unregisters its classes
void Register();       ///< design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState(); ///< the unit's run-once state: its initialisation counter and how often its start-up work has run
} // namespace kiv::Kivgradientpanel
