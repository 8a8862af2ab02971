#include "Kivurl.h"

#include <vector>

namespace kiv::Kivurl {

namespace {

vcl::TUnitInit unitState; // the unit's run-once counter, zero when the library is mapped

// The classes the unit makes known to the class registry while it is initialised.
const std::vector<vcl::TClass>& UnitClasses() {
    static const std::vector<vcl::TClass> classes = {
        // &TKIVURL::StaticClassInfo(),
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
    // vcl::RegisterComponents("Brantwick", {&TKIVURL::StaticClassInfo()});
}

const vcl::TUnitInit& UnitState() { return unitState; }

} // namespace kiv::Kivurl
