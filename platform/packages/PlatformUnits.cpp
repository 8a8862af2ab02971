/*
 * Expands the platform unit list into a file-local TUnitInit per unit, an Initialization and
 * Finalization pair that only steps that counter (no classes, no start-up work), the list of
 * names, and a counter lookup by name. The counters live here at namespace scope, so every caller
 * of these routines shares them.
 */
#include "packages/PlatformUnits.h"

#include "core/Exceptions.h"
#include "packages/UnitInit.h"

namespace vcl::units {

namespace {
#define VCL_PLATFORM_UNIT_STATE(Name) TUnitInit Name##_unit;
VCL_PLATFORM_UNITS(VCL_PLATFORM_UNIT_STATE)
#undef VCL_PLATFORM_UNIT_STATE
} // namespace

#define VCL_PLATFORM_UNIT_ROUTINES(Name)                                                                     \
    void Name##_Initialization() { Name##_unit.Initialize({}); }                                             \
    void Name##_Finalization() { Name##_unit.Finalize({}); }
VCL_PLATFORM_UNITS(VCL_PLATFORM_UNIT_ROUTINES)
#undef VCL_PLATFORM_UNIT_ROUTINES

const std::vector<std::string>& PlatformUnitNames() {
#define VCL_PLATFORM_UNIT_NAME(Name) #Name,
    static const std::vector<std::string> names = {VCL_PLATFORM_UNITS(VCL_PLATFORM_UNIT_NAME)};
#undef VCL_PLATFORM_UNIT_NAME
    return names;
}

// Compares name with each unit name in list order, case-sensitively; the first match returns its
// counter, and an unknown name falls through to the throw.
int32_t PlatformUnitCounter(std::string_view name) {
#define VCL_PLATFORM_UNIT_COUNTER(Name)                                                                      \
    if (name == #Name) return Name##_unit.Counter();
    VCL_PLATFORM_UNITS(VCL_PLATFORM_UNIT_COUNTER)
#undef VCL_PLATFORM_UNIT_COUNTER
    throw EPackageError("No platform unit named '" + std::string(name) + "'");
}

} // namespace vcl::units
