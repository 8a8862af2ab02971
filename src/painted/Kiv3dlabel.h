// Unit Kiv3dlabel: the shadowed label (TKIV3DLabel), package kiv_3dlabel.
#pragma once

#include <vcl/vcl.h>

#include "LabelText.h"
#include "controls/StdCtrls.h"
#include "packages/UnitInit.h"

namespace kiv {

/// The class library's label drawn with a one-pixel offset copy of its text behind the text
/// itself: the copy one pixel right and down in ShadowColor, the text on top in the font colour
/// (clGrayText when disabled). Everything else is the label's own behaviour.
class TKIV3DLabel : public vcl::TLabel {
    VCL_CLASS(TKIV3DLabel, vcl::TLabel)
public:
    /// Creates the label with ShadowColor clBtnHighlight, one pixel wider and higher than a plain label.
    explicit TKIV3DLabel(vcl::TComponent* AOwner);

    /// The colour of the offset copy behind the text (default clBtnHighlight).
    vcl::TColor ShadowColor() const { return shadowColor_; }
    /// Sets ShadowColor and repaints when it changes.
    void SetShadowColor(vcl::TColor value);

protected:
    /// Draws the offset copy in ShadowColor, then the text over it.
    void Paint() override;

private:
    vcl::TColor shadowColor_ = vcl::clBtnHighlight;
};

} // namespace kiv

/// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kiv3dlabel {
void Initialization(); ///< run-once: registers the unit's classes, then its start-up work
void Finalization();   ///< run-once: the unit's shut-down work, then unregisters its classes
void Register();       ///< design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState(); ///< the unit's run-once state: its initialisation counter and how often its start-up work has run
} // namespace kiv::Kiv3dlabel
