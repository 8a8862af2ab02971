// Unit Kivsysmenu: the system menu items remover (TKIVSysMenuItems), package kiv_sysmenu.
#pragma once

#include <vcl/vcl.h>

#include "controls/Forms.h"
#include "packages/UnitInit.h"

namespace kiv {

/// The commands of a window's system menu that TKIVSysMenuItems can remove.
enum TSysMenuItem { smClose, /**< Close */ smMaximize, /**< Maximize */ smMinimize, /**< Minimize */ smMove, /**< Move */ smNextWindow, /**< Next (an MDI child's) */ smRestore, /**< Restore */ smSize /**< Size */ };
VCL_ENUM_TYPE(TSysMenuItem, "smClose", "smMaximize", "smMinimize", "smMove", "smNextWindow", "smRestore", "smSize")
/// A set of system-menu commands.
using TSysmenuItems = vcl::TSet<TSysMenuItem>;

/// Raised when a command cannot be deleted from the system menu.
class EDelSysMenuItemError : public vcl::Exception {
public:
    using vcl::Exception::Exception;
};
/// The message of EDelSysMenuItemError.
inline constexpr const char* DelSysMenuItemErrorText = "Can't delete item from systemmenu!";

/// A non-visual component that removes the chosen commands from its form's system menu once the
/// form has been read at run time (Loaded). The form's window, its system menu, its FormStyle and
/// BorderIcons are taken at construction. A form without the system-menu icon loses nothing;
/// Maximize and Minimize go only from a form that shows no such button, Next only from an MDI
/// child. A command that cannot be deleted raises EDelSysMenuItemError and stops the removal
/// there. The window layer then refuses the removed commands from the user too (no Close: the
/// close box is disabled and Alt+F4 does nothing; no Move: the caption does not drag; no Size:
/// the frame does not size). Nothing is removed at design time or put back later. The owner must
/// be a form (another owner raises EInvalidCast); without an owner the component does nothing.
class TKIVSysMenuItems : public vcl::TComponent {
    VCL_CLASS(TKIVSysMenuItems, vcl::TComponent)
public:
    /// Records the form's system menu, FormStyle and BorderIcons; a form without a Minimize or Maximize button starts with that command chosen.
    explicit TKIVSysMenuItems(vcl::TComponent* AOwner);
    /// Frees the component; the removed commands stay removed.
    ~TKIVSysMenuItems() override;

    /// The commands to remove from the system menu.
    TSysmenuItems SysMenuItems() const { return sysMenuItems_; }
    /// Sets SysMenuItems (takes effect only when the form is read).
    void SetSysMenuItems(TSysmenuItems value) { sysMenuItems_ = value; }

    /// The system menu recorded at construction.
    vcl::HMENU MenuHandle() const { return menuHandle_; }

protected:
    /// After the inherited work, removes the chosen commands (run time only).
    void Loaded() override;

private:
    void RemoveItems();
    vcl::HMENU menuHandle_ = nullptr;
    bool ownerIsMDIChild_ = false;
    vcl::TBorderIcons ownerBorderIcons_;
    TSysmenuItems sysMenuItems_;
};

} // namespace kiv

/// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kivsysmenu {
void Initialization(); ///< run-once: registers the unit's classes, then its start-up work
void Finalization();   ///< run-once: the unit's shut-down work, then unregisters its classes
void Register();       ///< design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState(); ///< the unit's run-once state: its initialisation counter and how often its start-up work has run
} // namespace kiv::Kivsysmenu
