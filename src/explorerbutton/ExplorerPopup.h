// The drop-down panel of unit Kivexplbtn (TKIVExplorerPopup) and the floating tool window a
// torn-off panel lives in (TKIVExplorerPopupForm).
//
// A panel is filled with controls at design time and hidden once its form has loaded. Open lifts
// it out of its parent into a borderless stay-on-top window under a control and runs a modal loop
// until a press outside closes it. Its grip bar tears it off into a floating tool window that the
// window system's move loop drags; bringing that window back to the docked place in the same
// drag docks it again. Every way of closing puts it back, hidden, into the parent it came from.
#pragma once

#include <memory>

#include <vcl/vcl.h>

#include "PopupGeometry.h"
#include "controls/ExtCtrls.h"
#include "controls/Forms.h"

namespace kiv {

class TKIVExplorerPopup;

/// The floating window of a torn-off panel. Its state is set by the panel that creates it.
class TKIVExplorerPopupForm : public vcl::TForm {
    VCL_CLASS(TKIVExplorerPopupForm, vcl::TForm)
public:
    /// Creates the floating window (the panel sets its state).
    explicit TKIVExplorerPopupForm(vcl::TComponent* AOwner);
    /// The class library's CreateNew: no form file.
    static TKIVExplorerPopupForm* CreateNew(vcl::TComponent* AOwner) {
        return new TKIVExplorerPopupForm(AOwner);
    }

    int DockedLeft = 0; ///< screen position of the docked window when the panel was torn off
    int DockedTop = 0; ///< screen position (top) of the docked window when the panel was torn off
    bool MovedAway = false;        ///< the window has been more than 40 pixels away from the docked place
    bool RedockRequested = false;  ///< the tear-off drag ended because the window came back
    bool RedockEnabled = false;    ///< copy of Redockable; cleared once the tear-off drag has ended
    bool HideWhenInactive = false; ///< copy of HideInactive

    /// Turns false when the window is destroyed (the panel checks it after nested loops).
    std::weak_ptr<bool> AliveToken() const { return alive_; }

protected:
    /// While the window is dragged: with RedockEnabled, notes moving away and asks for a redock when it comes back.
    void WMMoving(vcl::TMessage& Message);
    /// With HideWhenInactive, hides the window while the application is inactive and shows it again.
    void WMActivateApp(vcl::TMessage& Message);
};

/// The drop-down panel.
class TKIVExplorerPopup : public vcl::TCustomPanel {
    VCL_CLASS(TKIVExplorerPopup, vcl::TCustomPanel)
public:
    /// Creates the panel: raised outer bevel, Undockable, UndockThreshold 10, HideInactive and Redockable on.
    explicit TKIVExplorerPopup(vcl::TComponent* AOwner);
    /// Closes the window the panel is open in and frees the panel.
    ~TKIVExplorerPopup() override;

    // ---- Published properties, in declaration order ----
    /// Whether the grip bar is shown and the panel can be torn off (default true).
    bool Undockable() const { return undockable_; }
    /// Sets Undockable and repaints.
    void SetUndockable(bool Value);
    int UndockThreshold = 10; ///< drag distance in pixels that must be exceeded to tear off
    /// True while the panel sits in its floating window.
    bool Undocked() const { return undocked_; }
    bool HideInactive = true; ///< a floating panel hides while the application is inactive
    bool Redockable = true;   ///< the tear-off drag may dock the panel again
    /// Fired by Close.
    vcl::TNotifyEvent OnClose;
    /// Fired by Open before the panel is shown.
    vcl::TNotifyEvent OnOpen;
    /// Fired when a tear-off starts.
    vcl::TNotifyEvent OnUndock;

    // ---- Public methods ----
    /// Opens the panel docked under Control (any control; its top-left corner and height place
    /// the panel) and runs the modal loop until the panel closes or is torn off. Does nothing on
    /// a panel that is open docked; a floating panel's window is closed first. Throws
    /// vcl::EInvalidOperation without a control.
    void Open(vcl::TControl* Control);
    /// Closes the panel, docked or floating, and fires OnClose; does nothing when it is not open.
    void Close();
    /// Close, but only when the panel is not floating.
    void CloseIfDocked();
    /// Grows the panel by Delta and moves every child control down by Delta.
    void ShiftControlsUpDown(int Delta);
    /// OnClose of the floating window: the panel goes back, hidden, without OnClose.
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
    /// OnClose of the docked window: the panel goes back to its parent.
    void DockedFormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);

    /// Runs the inherited Loaded, then hides the panel.
    void Loaded() override;
    /// Forgets the home parent or a window of the panel when it is removed.
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    // ---- State, readable for painting, the button and tests ----
    /// The grip bar is being dragged.
    bool GripDragging() const { return gripDragging_; }
    /// The grip bar is drawn in the active colour.
    bool GripHot() const { return gripHot_; }
    /// Whether the modal loop of Open is running now.
    bool Looping() const { return loopDepth_ > 0; }
    /// The parent the panel returns to (null when none, or once it was destroyed).
    vcl::TWinControl* HomeParent() const { return homeParent_; }
    /// The window the panel is open in: the docked window, the floating window, or null.
    vcl::TForm* DockedHost() const { return dockedHost_; }
    /// The floating window of a torn-off panel (null when none).
    TKIVExplorerPopupForm* FloatingForm() const { return floating_; }
    /// The grip strip is there (the panel is 10 pixels taller than designed).
    bool StripAdded() const { return stripAdded_; }

protected:
    /// Draws the panel and, while it is docked and undockable, the grip bar.
    void Paint() override;
    /// A press on the grip bar starts a grip drag.
    void WMLButtonDown(vcl::TMessage& Message);
    /// Ends a grip drag.
    void WMLButtonUp(vcl::TMessage& Message);
    /// Grip hover, and the tear-off once the drag exceeds UndockThreshold.
    void WMMouseMove(vcl::TMessage& Message);

private:
    /// Adds or removes the grip strip, once each way.
    void AddStrip();
    void RemoveStrip();
    /// A new docked window at (X, Y) holding the panel, shown.
    void BuildDockedHost(int X, int Y);
    /// Closes the docked window through its Close (which runs DockedFormClose).
    void CloseDockedHost();
    void DrawGrip(vcl::TColor Color);
    void SetHomeParent(vcl::TWinControl* Value);
    void TearOff();

    bool undockable_ = true;
    bool undocked_ = false;
    bool gripDragging_ = false;
    bool gripHot_ = false;
    bool loopDone_ = false;
    int loopDepth_ = 0;
    int dragStartX_ = 0;
    int dragStartY_ = 0;
    bool stripAdded_ = false;
    /// Set while the panel closes its own docked window: DockedFormClose then only returns the
    /// panel; a docked window closed by anyone else (Alt+F4) closes the panel the whole way.
    bool closingHost_ = false;
    vcl::TWinControl* homeParent_ = nullptr;
    vcl::TForm* dockedHost_ = nullptr;
    TKIVExplorerPopupForm* floating_ = nullptr;
};

} // namespace kiv
