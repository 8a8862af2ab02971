// Plain rules of the explorer button that need no window: the caption-to-hint text, the system
// version check that chooses the text-drawing call, and the size presets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ExplorerTypes.h"

namespace kiv {

/// The caption without accelerator marks: a single "&" goes, "&&" becomes one "&". The last
/// character is never examined, so a trailing "&" stays.
std::string StripAmpersands(const std::string& S);

/// What the version query of the system reports. Platform ids: 0 = Win32s, 1 = the 9x family
/// (VER_PLATFORM_WIN32_WINDOWS), 2 = the NT family (VER_PLATFORM_WIN32_NT).
struct TOSVersionInfo {
    /// The size of the record (148).
    uint32_t dwOSVersionInfoSize = 148;
    /// The major version number.
    uint32_t dwMajorVersion = 0;
    /// The minor version number.
    uint32_t dwMinorVersion = 0;
    /// The build number.
    uint32_t dwBuildNumber = 0;
    /// The platform id (0, 1 or 2).
    uint32_t dwPlatformId = 0;
    /// The service-pack text.
    char szCSDVersion[128] = {};
};
/// The three platform ids.
constexpr uint32_t VER_PLATFORM_WIN32s = 0, VER_PLATFORM_WIN32_WINDOWS = 1, VER_PLATFORM_WIN32_NT = 2;

/// The version query: fills the record, may throw. The default reports an NT-family system of
/// version 5.0, the family whose text drawing knows end ellipses.
using TVersionQuery = std::function<void(TOSVersionInfo&)>;
/// Runs the version query on info.
void GetVersionEx(TOSVersionInfo& info);
/// Replaces the query used by GetVersionEx (tests use this); an empty function restores the default.
void SetVersionQuery(TVersionQuery query);

/// True when a system of that platform id and major version draws text with end ellipses.
bool IsVersion95(uint32_t platformId, uint32_t majorVersion);

/// The width/height pair of a size preset among the six stored values.
struct TSizePresets {
    /// The bsSmall width (default 23).
    int SmallWidth = 23, SmallHeight = 22; ///< the bsSmall height (default 22)
    /// The bsLarge width (default 39).
    int LargeWidth = 39, LargeHeight = 38; ///< the bsLarge height (default 38)
    /// The bsCustom width (default 0).
    int CustomWidth = 0, CustomHeight = 0; ///< the bsCustom height (default 0)

    /// The stored width of a preset.
    int& Width(TKIVExplorerButtonButtonSize size);
    /// The stored height of a preset.
    int& Height(TKIVExplorerButtonButtonSize size);
};

} // namespace kiv
