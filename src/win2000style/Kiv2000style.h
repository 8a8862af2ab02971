// Unit Kiv2000style: the border styler (TKIVWindow2000style), package kiv2000style_reg.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <vcl/vcl.h>

#include "packages/UnitInit.h"

namespace kiv {

/// The three-dimensional edge a styled control shows while it has the focus or the mouse is over
/// it. Stored in one byte; the values map to DrawEdge edge flags through GetEdgeType.
enum TEdgeType : uint8_t {
    etSunkenOuter, ///< BDR_SUNKENOUTER, one sunken ring (default)
    etRaisedInner, ///< BDR_RAISEDINNER, one raised ring
    etSunkenInner, ///< BDR_SUNKENINNER, one sunken ring
    etRaisedOuter, ///< BDR_RAISEDOUTER, one raised ring
    etBump, ///< EDGE_BUMP
    etBigBump, ///< EDGE_BUMP with its own recolouring fills
    etEtched, ///< EDGE_ETCHED
    etRaised, ///< EDGE_RAISED
    etSunken, ///< EDGE_SUNKEN
};
VCL_ENUM_TYPE(TEdgeType, "etSunkenOuter", "etRaisedInner", "etSunkenInner", "etRaisedOuter", "etBump", "etBigBump",
              "etEtched", "etRaised", "etSunken")

/// The DrawEdge edge flags of an edge type (any ordinal past etRaised gives EDGE_SUNKEN).
vcl::UINT EdgeFlagsOf(TEdgeType edgeType);
/// How many one-pixel rings that edge has (1 or 2): how far BF_ADJUST moves each side inward.
int EdgeRingsOf(TEdgeType edgeType);

/// One recolouring fill of the raised look: a rectangle in window coordinates and the system
/// colour index of the brush (COLOR_BTNFACE, COLOR_WINDOW or COLOR_BTNSHADOW).
struct TBorderFill {
    /// The rectangle to fill, in window coordinates.
    vcl::TRect Rect;
    /// The system colour index of the brush.
    int SysColorIndex = 0;
};
/// The fills that follow DrawEdge in the raised look, in painting order. `adjusted` is the
/// rectangle DrawEdge left after BF_ADJUST; `windowColoured` says whether the control's Color is
/// exactly clWindow (etEtched and etRaised fill only then). At most eight fills.
struct TBorderFills {
    /// The fills, in painting order; the first Count are used.
    TBorderFill Items[8];
    /// How many of Items are used.
    int Count = 0;
};
/// The fills that follow DrawEdge in the raised look of an edge type (see TBorderFills).
TBorderFills RaisedLookFills(TEdgeType edgeType, const vcl::TRect& adjusted, bool windowColoured);

/// A non-visual component that gives a windowed control of the form a flat border that turns into
/// the chosen three-dimensional edge while the control has the focus or the mouse is over it.
///
/// It puts its own window procedure in front of the control's WindowProc: the control handles every
/// message first, then the styler repaints the border after focus changes, non-client paints,
/// mouse enter and leave, and switches the control's colour on enable changes. Exceptions of its
/// own reactions are discarded; those of the control's own handling pass on.
///
/// Several stylers may hook one control and be detached or freed in any order: each hook is one
/// link of a chain, and leaving takes the link out wherever it sits (the control's WindowProc, or
/// the link in front of it). When a foreign procedure that is no styler's has been put in front of
/// the hook since, the link cannot be reached: it stays in place and passes every message on
/// untouched, so the chain is never broken.
class TKIVWindow2000style : public vcl::TComponent {
    VCL_CLASS(TKIVWindow2000style, vcl::TComponent)
public:
    /// Creates the styler with no control attached and EdgeType etSunkenOuter.
    explicit TKIVWindow2000style(vcl::TComponent* AOwner);
    /// Gives the attached control's window procedure back (or, while the control is being destroyed, leaves the link passing messages on).
    ~TKIVWindow2000style() override;

    /// Listed by the object inspector (edited by TAboutProperty); never stored, never used.
    const std::string& About() const { return about_; }
    /// Stores the About text (which is never used).
    void SetAbout(const std::string& value) { about_ = value; }

    /// The control whose border is styled (nullptr for none).
    vcl::TWinControl* Win2000Control() const { return control_; }
    /// Detaches from the control attached now (its WindowProc is given back; colour, border width
    /// and control style keep what attaching gave them), then attaches to `value`: hooks its
    /// WindowProc and, at run time only, gives an aligned control a border band of at least 2,
    /// records its Color, removes csFramed and applies the enabled state (CMEnabledChanged).
    /// Assigning the attached control again re-attaches it.
    void SetF2000Control(vcl::TWinControl* value);

    /// Takes effect at the next border repaint.
    TEdgeType EdgeType() const { return edgeType_; }
    /// Sets EdgeType.
    void SetEdgeType(TEdgeType value) { edgeType_ = value; }
    /// The DrawEdge edge flags of EdgeType.
    vcl::UINT GetEdgeType() const { return EdgeFlagsOf(edgeType_); }

    /// Repaints the outer one or two pixel rings of the control's window: flat rings in the face
    /// colour at rest (inner ring in the window colour when the control is disabled), the chosen
    /// edge with its recolouring fills while the control has the focus or the mouse is over it.
    /// Draws nothing without a control; never raises.
    void RedrawBorder();

    /// The about box (Application->MessageBox, MB_OK | MB_ICONINFORMATION).
    void ShowAbout() const;
    /// The about box's title.
    static std::string AboutCaption();
    /// The about box's text.
    static std::string AboutText();

    /// Whether the mouse is over the control (between CM_MOUSEENTER and CM_MOUSELEAVE).
    bool Hot() const { return hot_; }
    /// The control's Color recorded when it was attached at run time.
    vcl::TColor SavedColor() const { return savedColor_; }

protected:
    /// Detaches from the attached control when it is removed or freed.
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

private:
    struct THookLink;
    class TWin97WindowProc;

    /// What the styler does after the control has handled a message.
    void ReactTo(vcl::TMessage& Message);
    void CMEnabledChanged();
    void CMMouseEnter();
    void CMMouseLeave();
    /// Takes this styler's link out of the control's chain (the control must be alive).
    void Unhook();
    void PaintBorder();

    std::string about_;
    vcl::TWinControl* control_ = nullptr;
    TEdgeType edgeType_ = etSunkenOuter;
    vcl::TColor savedColor_ = vcl::clWindow;
    bool hot_ = false;
    std::shared_ptr<THookLink> link_; ///< this styler's link while a control is hooked
};

/// The object inspector's editor of the styler's About property: shows "(About)", cannot be typed
/// over, and its ellipsis button opens the about box.
class TAboutProperty : public vcl::TPropertyEditor {
public:
    /// Opens the about box of the styler being edited.
    void Edit() override;
    /// A dialog (ellipsis button) that cannot be typed over.
    vcl::TPropertyAttributes GetAttributes() const override { return {vcl::paDialog, vcl::paReadOnly}; }
    /// Always "(About)".
    std::string GetValue() const override { return "(About)"; }
};

} // namespace kiv

/// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kiv2000style {
void Initialization(); ///< run-once: registers the unit's classes, then its start-up work
void Finalization();   ///< run-once: the unit's shut-down work, then unregisters its classes
void Register();       ///< design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState(); ///< the unit's run-once state: its initialisation counter and how often its start-up work has run
} // namespace kiv::Kiv2000style
