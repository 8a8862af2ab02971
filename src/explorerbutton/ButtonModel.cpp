/*
 * Window-free helpers: accelerator stripping, a replaceable version query with a fixed default,
 * the platform test applied to its results, and lookup of a preset's stored size.
 */
#include "ButtonModel.h"

namespace kiv {

// Example: "&File" gives "File", and "A&&B" gives "A&B". The kept "&" is stepped over so it is not
// read as a mark.
std::string StripAmpersands(const std::string& S) {
    std::string s = S;
    size_t i = 0; // 0-based: the last character (index size - 1) is never examined
    while (i + 1 < s.size()) {
        if (s[i] != '&') {
            ++i;
        } else if (s[i + 1] == '&') {
            s.erase(i + 1, 1);
            ++i;
        } else {
            s.erase(i, 1);
        }
    }
    return s;
}

namespace {
// One query serves the whole program, held in a function-local static. An empty function tests
// false, so GetVersionEx falls back to the defaults.
TVersionQuery& Query() {
    static TVersionQuery query;
    return query;
}
} // namespace

void GetVersionEx(TOSVersionInfo& info) {
    if (Query()) {
        Query()(info);
        return;
    }
    info.dwMajorVersion = 5;
    info.dwMinorVersion = 0;
    info.dwBuildNumber = 2195;
    info.dwPlatformId = VER_PLATFORM_WIN32_NT;
}

void SetVersionQuery(TVersionQuery query) { Query() = std::move(query); }

// Win32s (0) gives false, and so does NT below major version 4.
bool IsVersion95(uint32_t platformId, uint32_t majorVersion) {
    return platformId == VER_PLATFORM_WIN32_WINDOWS || (platformId == VER_PLATFORM_WIN32_NT && majorVersion >= 4);
}

// Any size other than bsSmall and bsLarge maps to the custom pair. A reference is returned, so
// callers can assign through it.
int& TSizePresets::Width(TKIVExplorerButtonButtonSize size) {
    return size == bsSmall ? SmallWidth : size == bsLarge ? LargeWidth : CustomWidth;
}
int& TSizePresets::Height(TKIVExplorerButtonButtonSize size) {
    return size == bsSmall ? SmallHeight : size == bsLarge ? LargeHeight : CustomHeight;
}

} // namespace kiv
