// Run-once unit initialisation. Every unit of a package's unit table owns one TUnitInit: a signed
// 32-bit counter, zero when the library is mapped. Initialisation subtracts 1 and does the unit's
// start-up work only when the counter was 0; finalisation adds 1 and does the shut-down work only
// when the counter becomes 0. A negative counter means "initialised", its magnitude the number of
// loads that are still in effect.
#pragma once

#include <cstdint>
#include <span>

#include "core/ClassInfo.h"

namespace vcl {

class TUnitInit {
public:
    constexpr TUnitInit() = default; // constant-initialised: usable from any static initialiser

    // The unit's initialisation: on the first call in the process, registers the unit's classes with
    // the class registry (so that form files and FindClass know them) and then runs startUp. When
    // that throws, the classes are unregistered and the counter restored before the exception
    // passes on: the unit counts as never initialised.
    void Initialize(std::span<const TClass> classes, void (*startUp)() = nullptr);
    // The unit's finalisation: when the counter comes back to zero, runs shutDown and then removes
    // the unit's classes from the class registry.
    void Finalize(std::span<const TClass> classes, void (*shutDown)() = nullptr);

    int32_t Counter() const { return counter_; }
    // How many times the start-up work has run (once per process while the counter behaves).
    int32_t StartUps() const { return startUps_; }

    // The bare counter steps: true when this call is the one that does the work.
    bool Enter() { return counter_-- == 0; }
    bool Leave() { return ++counter_ == 0; }

private:
    int32_t counter_ = 0;
    int32_t startUps_ = 0;
};

// True while LoadPackage maps a package: the package then leaves its initialisation to the host.
// A package mapped any other way (an application linked against it) initialises itself.
bool PackageLoadInProgress();

} // namespace vcl
