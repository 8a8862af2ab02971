// What a package exports to its host, with C linkage (the names the host looks up):
//
//   void Initialize();                       initialises every unit of the unit table, in order
//   void Finalize();                         finalises them in reverse order
//   const TPackageInfoTable* GetPackageInfoTable();
//   void <ComponentUnit>_Register();         design time: puts the unit's classes on the palette
//   int32_t GetComponentUnitCounter();       the component unit's run-once counter
//   int32_t GetComponentUnitStartUps();      how often its start-up work has run
//
// src/frame generates these for every package (see its README).
#pragma once

#include <cstdint>

extern "C" {

typedef void (*TUnitProc)();

// One unit of the table: its initialisation and finalisation routines.
struct TPackageUnitEntry {
    TUnitProc Init;
    TUnitProc FInit;
};

// The unit table: the platform units the component unit uses, in dependency order starting with
// SysInit and System, then the component unit itself.
struct TPackageInfoTable {
    int32_t UnitCount;
    const TPackageUnitEntry* UnitInfo;
};

typedef void (*TPackageInitProc)();
typedef const TPackageInfoTable* (*TGetPackageInfoTableProc)();
typedef void (*TRegisterProc)();
typedef int32_t (*TUnitCounterProc)();
}

namespace vcl {

// Runs the initialisation of every unit of the table in order. When one raises, the units already
// initialised are finalised again (in reverse order) and the exception passes on.
void InitializePackageUnits(const TPackageInfoTable& table);
// Runs the finalisation of every unit of the table in reverse order.
void FinalizePackageUnits(const TPackageInfoTable& table);

} // namespace vcl
