// Unit Kivhtmlcolordialog: the HTML colour dialog (TKIVHTMLcolorDialog), package kiv_htmlcolordialog.
#pragma once

#include <vcl/vcl.h>

#include "controls/Dialogs.h"
#include "packages/UnitInit.h"

namespace kiv {

/// The class library's colour dialog that also gives its colour in the notation of HTML pages.
/// Execute, Color, CustomColors and Options are the base's, unchanged.
class TKIVHTMLcolorDialog : public vcl::TColorDialog {
    VCL_CLASS(TKIVHTMLcolorDialog, vcl::TColorDialog)
public:
    /// Creates the dialog (the base's defaults).
    explicit TKIVHTMLcolorDialog(vcl::TComponent* AOwner);
    /// Frees the dialog.
    ~TKIVHTMLcolorDialog() override;

    /// "#RRGGBB" (upper-case digits) of Color as it stands now, system colours resolved to their
    /// current value; Execute and its outcome play no part.
    std::string HTMLcolor() const;

protected:
    /// Only the inherited work.
    void Loaded() override;
    /// The construction hook; it changes nothing.
    void AutoInitialize() {}
    /// The destruction hook; it changes nothing.
    void AutoDestroy() {}
};

/// The HTML colour text of a colour value: "#" and the pairs at characters 5-6, 3-4 and 1-2
/// (counting from 1) of its upper-case hexadecimal text of at least six digits, the colour
/// resolved first. For every RGB value that is "#RRGGBB"; a value above $FFFFFF that resolving
/// leaves alone (clNone) has more digits and gives the pairs at those places all the same.
std::string HTMLColorText(vcl::TColor color);

} // namespace kiv

/// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kivhtmlcolordialog {
void Initialization(); ///< run-once: registers the unit's classes, then its start-up work
void Finalization();   ///< run-once: the unit's shut-down work, then unregisters its classes
void Register();       ///< design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState(); ///< the unit's run-once state: its initialisation counter and how often its start-up work has run
} // namespace kiv::Kivhtmlcolordialog
