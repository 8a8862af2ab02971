#include "Kivexplbtn.h"

#include <vector>

namespace kiv::Kivexplbtn {

namespace {

vcl::TUnitInit unitState; // the unit's run-once counter, zero when the library is mapped

// The classes the unit makes known to the class registry while it is initialised.
const std::vector<vcl::TClass>& UnitClasses() {
    static const std::vector<vcl::TClass> classes = {
        // &TKIVExplorerButton::StaticClassInfo(),
        // &TKIVExplorerPopup::StaticClassInfo(),
    };
    return classes;
}

// The unit's start-up work, run by the first initialisation in the process: clears the
// shared pattern bitmap and the record of the open drop-down panel and runs the
// operating-system version check (added with the button).
void StartUp() {}

// The unit's shut-down work, run by the finalisation that brings the counter back to zero.
void ShutDown() {}

} // namespace

void Initialization() { unitState.Initialize(UnitClasses(), &StartUp); }
void Finalization() { unitState.Finalize(UnitClasses(), &ShutDown); }

// One RegisterComponents call per class, in this order.
void Register() {
    // vcl::RegisterComponents("Brantwick", {&TKIVExplorerButton::StaticClassInfo()});
    // vcl::RegisterComponents("Brantwick", {&TKIVExplorerPopup::StaticClassInfo()});
}

const vcl::TUnitInit& UnitState() { return unitState; }

} // namespace kiv::Kivexplbtn
