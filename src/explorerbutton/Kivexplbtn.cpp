#include "Kivexplbtn.h"

#include <vector>

namespace kiv {

bool bool_Version95 = true;
vcl::TBitmap* pattern = nullptr;
TKIVExplorerPopup* CurrentPopup = nullptr;
TKIVExplorerButton* CurrentButton = nullptr;

void DetectWindowsVersion() {
    bool_Version95 = true;
    try {
        TOSVersionInfo info;
        info.dwOSVersionInfoSize = 148;
        GetVersionEx(info);
        bool_Version95 = IsVersion95(info.dwPlatformId, info.dwMajorVersion);
    } catch (...) {
        bool_Version95 = true;
    }
}

void CreatePattern() {
    vcl::TBitmap* made = MakeCheckerPattern();
    delete pattern;
    pattern = made;
}

} // namespace kiv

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
// operating-system version check.
void StartUp() {
    pattern = nullptr;
    CurrentPopup = nullptr;
    DetectWindowsVersion();
}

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
