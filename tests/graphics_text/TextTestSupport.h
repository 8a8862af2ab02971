// Helpers shared by the text engine tests.
#pragma once

#include <string>

#include "graphics/Surface.h"
#include "graphics/text/TextEngine.h"

namespace texttest {

// The default GUI font at the classic 8 points (the engine substitutes the desktop's sans).
inline std::shared_ptr<const vcl::text::Face> GuiFont(int height = -11) {
    return vcl::text::AcquireFace({"MS Sans Serif", height});
}

// A picture of a surface area: one character per pixel, '#' for `ink`, '.' for `paper`, '?' else.
inline std::string Picture(const vcl::TSurface& s, const vcl::TRect& r, uint32_t ink, uint32_t paper) {
    std::string out;
    for (int y = r.Top; y < r.Bottom; ++y) {
        for (int x = r.Left; x < r.Right; ++x) {
            const uint32_t p = s.At(x, y);
            out += p == ink ? '#' : p == paper ? '.' : '?';
        }
        out += '\n';
    }
    return out;
}

} // namespace texttest
