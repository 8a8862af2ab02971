// Unit Kivautocombobox: the auto-completing combo box (TKIVAutoComboBox), package kiv_autocombobox.
#pragma once

#include <string>

#include <vcl/vcl.h>

#include "controls/ComboBox.h"
#include "packages/UnitInit.h"

namespace kiv {

/// The completion event: Sender (the combo box), Key (the virtual key pressed last), CompleteWith
/// (on entry the tail that will be appended; the handler may replace it) and DoComplete (True on
/// entry; False refuses the completion).
using TOnComplete = vcl::TEvent<vcl::TObject*, vcl::WORD, std::string&, bool&>;

/// A combo box that proposes the rest of an item while the user types. After every user change of
/// the edit field's text (and after OnChange has seen the text as typed) it looks for the first
/// item, in list order, that begins with the whole text ('a' to 'z' compared without regard to
/// case), appends the rest of that item and selects the appended part, so that the next typed
/// character overwrites it. A change made with Backspace or Delete as the last key-down never
/// completes; only the styles with an edit field (csDropDown, csSimple) complete.
class TKIVAutoComboBox : public vcl::TComboBox {
    VCL_CLASS(TKIVAutoComboBox, vcl::TComboBox)
public:
    /// Creates the combo box with completion on and MinLengthComplete 0.
    explicit TKIVAutoComboBox(vcl::TComponent* AOwner);

    /// Whether completion is switched on (True after construction).
    bool Complete() const { return complete_; }
    /// Switches completion on or off.
    void SetComplete(bool Value) { complete_ = Value; }
    /// The shortest text, in characters, that is completed (0: every text, the empty one too).
    vcl::WORD MinLengthComplete() const { return minLengthComplete_; }
    /// Sets MinLengthComplete.
    void SetMinLength(vcl::WORD Value) { minLengthComplete_ = Value; }

    /// Fires before a completion is applied; the handler may change the appended tail or refuse it.
    TOnComplete OnComplete;

protected:
    /// Runs the inherited key handling (OnKeyDown may change Key), then remembers Key.
    void KeyDown(vcl::WORD& Key, vcl::TShiftState Shift) override;
    /// Runs the inherited Change (OnChange), then the completion pass, unless the change is the
    /// choice of an item from the list.
    void Change() override;
    /// The base announces a choice from the list with Click just before its Change: the chosen
    /// item is what the user wants, not a text to complete into a longer item.
    void Click() override;

private:
    bool complete_ = true;
    /// The key of the most recent key-down, as OnKeyDown left it; kept until the next key-down.
    vcl::WORD FLastKey = 0;
    vcl::WORD minLengthComplete_ = 0;
    /// Set by Click until the Change that follows it (or the next key-down).
    bool choosing_ = false;
};

} // namespace kiv

/// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kivautocombobox {
void Initialization(); ///< run-once: registers the unit's classes, then its start-up work
void Finalization();   ///< run-once: the unit's shut-down work, then unregisters its classes
void Register();       ///< design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState(); ///< the unit's run-once state: its initialisation counter and how often its start-up work has run
} // namespace kiv::Kivautocombobox
