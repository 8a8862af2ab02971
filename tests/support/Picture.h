// Pixel pictures for tests: the pixels of an area as rows of characters, each colour of a legend
// by its character (system colours resolved under the current scheme), any other colour as '?'.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <vcl/vcl.h>

namespace kivtest {

inline std::vector<std::string> Picture(const vcl::TBitmap& image, const vcl::TRect& area,
                                        const std::map<char, vcl::TColor>& legend) {
    std::map<vcl::COLORREF, char> byColour;
    for (const auto& [ch, colour] : legend) byColour[vcl::ColorToRGB(colour)] = ch;
    std::vector<std::string> rows;
    for (int y = area.Top; y < area.Bottom; ++y) {
        std::string row;
        for (int x = area.Left; x < area.Right; ++x) {
            auto it = byColour.find(vcl::ColorToRGB(image.Pixels(x, y)));
            row += it == byColour.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

inline std::vector<std::string> Picture(const vcl::TBitmap& image, const std::map<char, vcl::TColor>& legend) {
    return Picture(image, vcl::Rect(0, 0, image.Width(), image.Height()), legend);
}

} // namespace kivtest
