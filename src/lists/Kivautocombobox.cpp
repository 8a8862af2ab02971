#include "Kivautocombobox.h"

#include <utility>

#include <vector>

#include "AutoComplete.h"

namespace kiv {

const vcl::TClassInfo& TKIVAutoComboBox::StaticClassInfo() {
    using C = TKIVAutoComboBox;
    // Neither property declares a default, so form files always hold both.
    static const vcl::TClassInfo info = vcl::ClassBuilder<C>("TKIVAutoComboBox")
                                            .Prop("Complete", &C::Complete, &C::SetComplete)
                                            .Prop("MinLengthComplete", &C::MinLengthComplete, &C::SetMinLength)
                                            .Event("OnComplete", &C::OnComplete)
                                            .Build();
    return info;
}

TKIVAutoComboBox::TKIVAutoComboBox(vcl::TComponent* AOwner) : vcl::TComboBox(AOwner) {
    complete_ = true;
    FLastKey = 0;
    minLengthComplete_ = 0;
}

void TKIVAutoComboBox::KeyDown(vcl::WORD& Key, vcl::TShiftState Shift) {
    choosing_ = false; // a Click not followed by its Change does not outlive the next key
    inherited::KeyDown(Key, Shift);
    FLastKey = Key;
}

void TKIVAutoComboBox::Click() {
    choosing_ = true;
    inherited::Click();
}

void TKIVAutoComboBox::Change() {
    const bool chosen = std::exchange(choosing_, false);
    inherited::Change();
    if (chosen) return;
    const autocomplete::TCompletionSwitches switches{complete_, Style(), FLastKey, minLengthComplete_};
    const vcl::TStrings* items = Items();
    const std::optional<autocomplete::TCompletionProposal> proposal = autocomplete::ProposeCompletion(
        switches, Text(), items->Count(), [items](int index) { return items->Get(index); });
    if (!proposal) return;

    std::string completeWith = proposal->CompleteWith;
    bool doComplete = true;
    OnComplete(this, FLastKey, completeWith, doComplete);
    if (!doComplete) return;

    // The text as it is now (the handler may have changed it) followed by the completion; the
    // appended part is selected, from the end of the typed part on. The selection is set through
    // the field's character positions, which are not limited to the 16 bits of a packed message.
    const autocomplete::TCompletionEdit edit = autocomplete::ApplyCompletion(Text(), completeWith, proposal->TypedLength);
    SetText(edit.Text);
    SetSelStart(edit.SelStart);
    SetSelLength(edit.SelEnd - edit.SelStart);
}

} // namespace kiv

namespace kiv::Kivautocombobox {

namespace {

vcl::TUnitInit unitState; // the unit's run-once counter, zero when the library is mapped

// The classes the unit makes known to the class registry while it is initialised.
const std::vector<vcl::TClass>& UnitClasses() {
    static const std::vector<vcl::TClass> classes = {
        &TKIVAutoComboBox::StaticClassInfo(),
    };
    return classes;
}

// The unit's start-up work, run by the first initialisation in the process.
void StartUp() {}

// The unit's shut-down work, run by the finalisation that brings the counter back to zero.
void ShutDown() {}

} // namespace

void Initialization() { unitState.Initialize(UnitClasses(), &StartUp); }
void Finalization() { unitState.Finalize(UnitClasses(), &ShutDown); }

// One RegisterComponents call per class, in this order.
void Register() {
    vcl::RegisterComponents("Brantwick", {&TKIVAutoComboBox::StaticClassInfo()});
}

const vcl::TUnitInit& UnitState() { return unitState; }

} // namespace kiv::Kivautocombobox
