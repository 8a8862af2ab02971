// Unit Kivtopmost: the top-most form keeper (TKIVTopMost), package kiv_topmost.
#pragma once

#include <vcl/vcl.h>

#include "controls/Forms.h"
#include "packages/UnitInit.h"

namespace kiv {

/// A non-visual component that keeps the form it belongs to above every window that is not
/// top-most. Its owner must be a form (another owner raises EInvalidCast; without an owner it does
/// nothing). The form's window is made at construction and made top-most at once; a form file
/// that stores TopMost = False turns that off again while the form is read. In the form designer
/// the form is never made top-most. Freeing the component leaves the window as it is.
class TKIVTopMost : public vcl::TComponent {
    VCL_CLASS(TKIVTopMost, vcl::TComponent)
public:
    /// Creates the component, makes the form's window and makes it top-most at once (TopMost starts true).
    explicit TKIVTopMost(vcl::TComponent* AOwner);

    /// Whether the form stays above every window that is not top-most (default true).
    bool TopMost() const { return topMost_; }
    /// A new value is stored and applied (Activate); the current value again does nothing.
    void SetTopMost(bool value);
    /// Applies TopMost to the form's window: SetWindowPos with HWND_TOPMOST at run time when on,
    /// HWND_NOTOPMOST otherwise; position and size stay, the window is also activated. A failing
    /// call is ignored.
    void Activate();

protected:
    /// Forgets the form when it is freed.
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

private:
    bool topMost_ = true;
    vcl::TForm* form_ = nullptr;
};

} // namespace kiv

/// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kivtopmost {
void Initialization(); ///< run-once: registers the unit's classes, then its start-up work
void Finalization();   ///< run-once: the unit's shut-down work, then unregisters its classes
void Register();       ///< design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState(); ///< the unit's run-once state: its initialisation counter and how often its start-up work has run
} // namespace kiv::Kivtopmost
