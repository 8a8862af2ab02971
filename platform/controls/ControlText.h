// Small drawing helpers that the standard controls share: a caption drawn enabled or etched, and
// a solid brush owned for a scope.
#pragma once

#include <string_view>

#include "graphics/Canvas.h"
#include "graphics/DeviceContext.h"
#include "graphics/GdiObjects.h"

namespace vcl {

// Draws text with DrawText in the canvas font's colour; a disabled caption is etched: once in
// clBtnHighlight one pixel right and down, then in clBtnShadow in place. The brush is left clear.
void DrawControlText(TCanvas* canvas, std::string_view text, TRect rect, unsigned flags, bool enabled);

// A solid brush of one colour, deleted when the scope ends.
class TScopedBrush {
public:
    explicit TScopedBrush(TColor colour) : brush_(CreateSolidBrush(ColorToRGB(colour))) {}
    ~TScopedBrush() { DeleteObject(brush_); }
    TScopedBrush(const TScopedBrush&) = delete;
    TScopedBrush& operator=(const TScopedBrush&) = delete;
    HBRUSH Handle() const { return brush_; }

private:
    HBRUSH brush_;
};

} // namespace vcl
