// The gradient panel's arithmetic as pure functions: the band colour table, the band edges and
// the caption's vertical position. TKIVGradientPanel calls these.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/Bitmap.h"
#include "graphics/Colors.h"

namespace kiv {

/// The number of visible bands; the colour interpolation divides by one less (254).
constexpr int GradientColorCount = 255;
/// The colour table holds one entry beyond the last visible band.
using TGradientColors = std::array<vcl::COLORREF, 256>;

/// Entry i of the table: each channel c0 + MulDiv(i, c1 - c0, colorCount - 1), kept to 8 bits.
/// Both colours are plain RGB colour references (already resolved from system colours).
TGradientColors GradientColorTable(vcl::COLORREF begin, vcl::COLORREF end, int colorCount = GradientColorCount);

/// Left edge of band i (0..colorCount) in a gradient `width` pixels wide: MulDiv(i, width,
/// colorCount). Band i covers [edge(i), edge(i + 1)); equal edges make an empty band.
inline int GradientBandEdge(int band, int width, int colorCount = GradientColorCount) {
    return vcl::MulDiv(band, width, colorCount);
}

/// The caption's y: (height - textHeight) halved by a logical shift of its 32-bit value, so a
/// panel lower than the text puts the caption far below the panel.
constexpr int GradientCaptionY(int height, int textHeight) {
    const uint32_t difference = static_cast<uint32_t>(height) - static_cast<uint32_t>(textHeight);
    return static_cast<int>(difference >> 1);
}
/// The caption's x on the panel.
constexpr int GradientCaptionX = 4;

/// One row of a gradient, kept between paints: the row is rebuilt only when its width, colours
/// or band count change, so painting at a stable size allocates nothing.
class TGradientRow {
public:
    /// Paints bands 0..colorCount-1 of `colors`, band i over [edge(i), edge(i + 1)) and the full
    /// height, onto `canvas` with the top-left corner at (0, 0). Every row of the gradient is the
    /// same, so the row is stretched down the height (the canvas copies it row by row).
    void Paint(vcl::TCanvas* canvas, const TGradientColors& colors, int width, int height,
               int colorCount = GradientColorCount);

private:
    vcl::TBitmap row_;
    TGradientColors colors_{};
    int colorCount_ = -1;
};

/// The same for a single paint, with a row of its own.
void PaintGradientBands(vcl::TCanvas* canvas, const TGradientColors& colors, int width, int height,
                        int colorCount = GradientColorCount);

} // namespace kiv
