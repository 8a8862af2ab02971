#include "packages/UnitInit.h"

#include "core/ClassRegistry.h"

namespace vcl {

void TUnitInit::Initialize(std::span<const TClass> classes, void (*startUp)()) {
    if (!Enter()) return;
    ++startUps_;
    size_t registered = 0;
    try {
        for (TClass cls : classes) {
            RegisterClass(*cls);
            ++registered;
        }
        if (startUp) startUp();
    } catch (...) {
        // A unit whose start-up fails is not initialised: its classes leave the registry (the
        // library may be unmapped next) and the counter is back where it was, so that a later
        // load starts it up again.
        while (registered-- > 0) UnRegisterClass(*classes[registered]);
        Leave();
        throw;
    }
}

void TUnitInit::Finalize(std::span<const TClass> classes, void (*shutDown)()) {
    if (!Leave()) return;
    if (shutDown) shutDown();
    for (TClass cls : classes) UnRegisterClass(*cls);
}

} // namespace vcl

// ---- Unit tables -----------------------------------------------------------------------------------

#include "packages/PackageFrame.h"

namespace vcl {

void InitializePackageUnits(const TPackageInfoTable& table) {
    int32_t done = 0;
    try {
        for (; done < table.UnitCount; ++done)
            if (table.UnitInfo[done].Init) table.UnitInfo[done].Init();
    } catch (...) {
        while (done-- > 0)
            if (table.UnitInfo[done].FInit) table.UnitInfo[done].FInit();
        throw;
    }
}

void FinalizePackageUnits(const TPackageInfoTable& table) {
    for (int32_t i = table.UnitCount; i-- > 0;)
        if (table.UnitInfo[i].FInit) table.UnitInfo[i].FInit();
}

} // namespace vcl
