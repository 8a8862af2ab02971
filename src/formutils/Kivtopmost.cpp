#include "Kivtopmost.h"

#include <vector>

namespace kiv {

const vcl::TClassInfo& TKIVTopMost::StaticClassInfo() {
    static const vcl::TClassInfo info = vcl::ClassBuilder<TKIVTopMost>("TKIVTopMost")
                                            .Prop("TopMost", &TKIVTopMost::TopMost, &TKIVTopMost::SetTopMost, true)
                                            .Build();
    return info;
}

TKIVTopMost::TKIVTopMost(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {
    topMost_ = true;
    form_ = vcl::As<vcl::TForm>(AOwner);
    if (form_) {
        form_->FreeNotification(this); // still told if the component is given another owner
        form_->HandleNeeded();
    }
    Activate();
}

void TKIVTopMost::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == vcl::opRemove && AComponent == form_) form_ = nullptr;
}

void TKIVTopMost::SetTopMost(bool value) {
    if (value == topMost_) return;
    topMost_ = value;
    Activate();
}

void TKIVTopMost::Activate() {
    // The form's window as it is now: a window the form made again since (a changed border
    // style, say) is the one that gets the state, not the one that existed at construction.
    if (!form_ || !form_->HandleAllocated()) return;
    const vcl::HWND after = !Designing() && topMost_ ? vcl::HWND_TOPMOST : vcl::HWND_NOTOPMOST;
    vcl::SetWindowPos(form_->Handle(), after, 0, 0, 0, 0, vcl::SWP_NOMOVE | vcl::SWP_NOSIZE);
}

} // namespace kiv

namespace kiv::Kivtopmost {

namespace {

vcl::TUnitInit unitState; // the unit's run-once counter, zero when the library is mapped

// The classes the unit makes known to the class registry while it is initialised.
const std::vector<vcl::TClass>& UnitClasses() {
    static const std::vector<vcl::TClass> classes = {
        &TKIVTopMost::StaticClassInfo(),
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
    vcl::RegisterComponents("Brantwick", {&TKIVTopMost::StaticClassInfo()});
}

const vcl::TUnitInit& UnitState() { return unitState; }

} // namespace kiv::Kivtopmost
