// Small ASCII pictures of surfaces for pixel tests: one character per pixel, one line per row.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "graphics/Surface.h"

namespace gfxtest {

constexpr uint32_t Sentinel = 0x123456; // surrounds every drawn area; drawn as '.'

// Characters for the pixels of `area`; pixels missing from the legend show as '?'.
inline std::string Picture(const vcl::TSurface& s, const std::map<uint32_t, char>& legend, vcl::TRect area = {}) {
    if (area.IsEmpty()) area = s.BoundsRect();
    std::string out;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            auto it = legend.find(s.At(x, y));
            out += it != legend.end() ? it->second : (s.At(x, y) == Sentinel ? '.' : '?');
        }
        out += '\n';
    }
    return out;
}

// Joins rows given as separate literals into the picture format.
template <class... Rows> std::string Lines(Rows... rows) {
    std::string out;
    ((out += rows, out += '\n'), ...);
    return out;
}

} // namespace gfxtest
