// The shadowed label's text handling as pure functions: the DrawText flags built from the
// label's settings and the cut of the caption to the 255 characters the painting uses.
#pragma once

#include <string>
#include <string_view>

#include "controls/Controls.h"
#include "graphics/Colors.h"
#include "graphics/Rect.h"
#include "graphics/text/TextFormat.h"

namespace vcl {
class TCanvas;
}

namespace kiv {

/// DT_LEFT / DT_RIGHT / DT_CENTER by alignment, always DT_EXPANDTABS | DT_WORDBREAK, and
/// DT_NOPREFIX when accelerator characters are not shown.
unsigned LabelTextFlags(vcl::TAlignment alignment, bool showAccelChar);

/// The most characters of the caption the label paints.
constexpr std::size_t LabelTextMaxChars = 255;

/// The first `maxChars` characters of `caption` (a character is one UTF-8 code point, never
/// split; an ill-formed byte counts as one character).
std::string LabelPaintText(std::string_view caption, std::size_t maxChars = LabelTextMaxChars);

/// The two DrawText passes of the label on a canvas whose font is already set: the offset copy in
/// shadowColor into `rect` moved one pixel right and down, then the text in textColor into rect,
/// both with a clear brush and the same flags. The canvas font's colour is left at textColor.
void DrawShadowedText(vcl::TCanvas* canvas, const vcl::TRect& rect, std::string_view text, unsigned flags,
                      vcl::TColor shadowColor, vcl::TColor textColor);

} // namespace kiv
