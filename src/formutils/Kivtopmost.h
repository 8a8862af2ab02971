// Unit Kivtopmost: the top-most form keeper (TKIVTopMost), package kiv_topmost.
#pragma once

#include <vcl/vcl.h>

#include "packages/UnitInit.h"

namespace kiv {

// The component classes of the unit are declared here.

} // namespace kiv

// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kivtopmost {
void Initialization(); // run-once: registers the unit's classes, then its start-up work
void Finalization();   // run-once: the unit's shut-down work, then unregisters its classes
void Register();       // design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState();
} // namespace kiv::Kivtopmost
