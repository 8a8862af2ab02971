// Unit Kivexplbtn: the explorer-style flat button and its drop-down panel (TKIVExplorerButton, TKIVExplorerPopup), package kiv_explbtn.
#pragma once

#include <vcl/vcl.h>

#include "BitmapEffects.h"
#include "ButtonModel.h"
#include "ExplorerTypes.h"
#include "packages/UnitInit.h"

namespace kiv {

class TKIVExplorerButton;
class TKIVExplorerPopup;

// ---- Unit state, one copy for every button of the process ----
// True when the system draws text with end ellipses (set by DetectWindowsVersion).
extern bool bool_Version95;
// The shared 8 x 8 checker bitmap of the down pattern; built on first need by CreatePattern and
// discarded by the destruction of any button.
extern vcl::TBitmap* pattern;
// The drop-down panel that is open docked under a button, and that button.
extern TKIVExplorerPopup* CurrentPopup;
extern TKIVExplorerButton* CurrentButton;

// Sets bool_Version95 from the system's version query (GetVersionEx, replaceable with
// SetVersionQuery); a query that throws leaves it True.
void DetectWindowsVersion();
// Builds pattern (a new checker bitmap; a previous one is freed).
void CreatePattern();

} // namespace kiv

// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kivexplbtn {
void Initialization(); // run-once: registers the unit's classes, then its start-up work
void Finalization();   // run-once: the unit's shut-down work, then unregisters its classes
void Register();       // design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState();
} // namespace kiv::Kivexplbtn
