// The platform units that component units use, as units of a package's unit table. vcl40 builds
// its own state with ordinary C++ initialisation, so these stand-ins have no start-up work of their
// own; they give every package's table its platform part, each with its run-once counter, shared by
// all packages of the process (a platform unit is initialised once however many packages use it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcl::units {

// Declares Name_Initialization() and Name_Finalization() for each platform unit.
#define VCL_PLATFORM_UNIT(Name)                                                                              \
    void Name##_Initialization();                                                                            \
    void Name##_Finalization();
// The list, in dependency order (a unit comes after every unit it uses).
#define VCL_PLATFORM_UNITS(X)                                                                                \
    X(SysInit) X(System) X(Windows) X(Messages) X(SysUtils) X(Classes) X(Graphics) X(Controls) X(Forms)      \
        X(Dialogs) X(StdCtrls) X(ExtCtrls) X(Menus) X(Buttons) X(IniFiles) X(ShellAPI) X(DsgnIntf)

VCL_PLATFORM_UNITS(VCL_PLATFORM_UNIT)
#undef VCL_PLATFORM_UNIT

// The names, in dependency order.
const std::vector<std::string>& PlatformUnitNames();
// The counter of a platform unit; EPackageError for an unknown name.
int32_t PlatformUnitCounter(std::string_view name);

} // namespace vcl::units
