// ASCII pictures of bitmaps for the explorer button's pixel tests, and a scheme with distinct
// button colours so that every tone can be told apart.
#pragma once

#include <map>
#include <string>

#include <vcl/vcl.h>

#include "graphics/Bitmap.h"
#include "graphics/Colors.h"

namespace explbtntest {

constexpr uint32_t Sentinel = 0x123456; // surrounds drawn areas; shown as '.'

// Scheme colours (pixels, 0x00RRGGBB) that differ from white, black and each other.
constexpr uint32_t FacePixel = 0xC8C0B0, HighlightPixel = 0xF0F0D0, ShadowPixel = 0x605850;

// Installs the distinct scheme for the lifetime of the object.
struct TDistinctScheme {
    TDistinctScheme() {
        const int idx[] = {vcl::COLOR_BTNFACE, vcl::COLOR_BTNHIGHLIGHT, vcl::COLOR_BTNSHADOW};
        const vcl::COLORREF val[] = {vcl::PixelToColorRef(FacePixel), vcl::PixelToColorRef(HighlightPixel),
                                     vcl::PixelToColorRef(ShadowPixel)};
        vcl::SetSysColors(3, idx, val);
    }
    ~TDistinctScheme() { vcl::ResetSysColors(); }
};

inline uint32_t Px(vcl::TColor c) { return vcl::ColorRefToPixel(vcl::ColorToRGB(c)); }

// One character per pixel, one line per row; pixels missing from the legend show as '?'.
inline std::string Picture(const vcl::TBitmap& b, const std::map<uint32_t, char>& legend) {
    std::string out;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            const uint32_t p = b.Image().At(x, y);
            auto it = legend.find(p);
            out += it != legend.end() ? it->second : p == Sentinel ? '.' : '?';
        }
        out += '\n';
    }
    return out;
}

template <class... Rows> std::string Lines(Rows... rows) {
    std::string out;
    ((out += rows, out += '\n'), ...);
    return out;
}

// A bitmap drawn from a picture: each character maps to a pixel through the legend.
inline void Paint(vcl::TBitmap& b, const std::string& picture, const std::map<char, uint32_t>& legend) {
    int w = 0, h = 0;
    for (size_t start = 0; start < picture.size(); ++h) {
        size_t end = picture.find('\n', start);
        if (end == std::string::npos) end = picture.size();
        w = static_cast<int>(end - start);
        start = end + 1;
    }
    b.SetSize(w, h);
    int x = 0, y = 0;
    for (char c : picture) {
        if (c == '\n') {
            ++y;
            x = 0;
            continue;
        }
        b.Image().Set(x++, y, legend.at(c));
    }
    b.Modified();
}

} // namespace explbtntest
