// The box progress bar's arithmetic as pure functions: the done percentage, the number of filled
// boxes, the auto-size rule, the size change of a bevel switch and the rectangles of the boxes.
// TKIVProgress calls these; they know nothing about controls or canvases.
#pragma once

#include <cstdint>

#include "core/TypeInfo.h"
#include "graphics/Rect.h"
#include "graphics/Surface.h"

namespace kiv {

/// The bar's own bevel enumeration (not the one of the class library), one byte.
enum TBevelStyle : uint8_t { bsNone, /**< no bevel */ bsLowered, /**< a sunken bevel (default) */ bsRaised /**< a raised bevel */ };
VCL_ENUM_TYPE(TBevelStyle, "bsNone", "bsLowered", "bsRaised")

/// Pixel columns outside the boxes' cells: the spare column after the last cell, plus one bevel
/// column on each side when there is a bevel. The height adds one more row to this.
constexpr int ProgressBevelWidth(TBevelStyle style) { return style == bsNone ? 1 : 3; }

/// The fewest boxes a bar has.
constexpr int MinBoxCount = 1;
/// The narrowest box cell, in pixels.
constexpr int MinBoxWidth = 3;
/// The lowest box height, in pixels.
constexpr int MinBoxHeight = 3;

/// (progress - min) / (max - min) * 100, the two differences as wrapping 32-bit integers, the
/// quotient and product in extended precision and the result rounded once to double. 0 when
/// min equals max; values outside 0..100 are returned as they are.
double ProgressPercentDone(int32_t progress, int32_t minValue, int32_t maxValue);

/// Trunc(percent * boxCount * 0.01) in extended precision, at most boxCount and never below 0
/// (a negative count draws no boxes).
int ProgressFilledBoxes(double percent, int boxCount);

/// The auto-size rule: a proposed width and height become whole boxes of at least one box and a
/// box height of at least 3; BoxCount follows the width. An aligned bar keeps its width.
struct TProgressSize {
    /// The width in whole boxes.
    int Width = 0;
    /// The height (at least a box height of 3).
    int Height = 0;
    /// The box count the width gives.
    int BoxCount = 0;
    /// Two sizes are equal when all three fields are.
    friend bool operator==(const TProgressSize&, const TProgressSize&) = default;
};
/// Applies the auto-size rule to a proposed width and height.
TProgressSize ProgressAutoSize(int width, int height, int boxWidth, TBevelStyle style, bool aligned);

/// The width the box setters ask for: boxWidth * boxCount + 1, plus 2 with a bevel (wrapping to
/// 32 bits like the integer arithmetic it stands for).
constexpr int ProgressWidthForBoxes(int boxWidth, int boxCount, TBevelStyle style) {
    return static_cast<int>(int64_t{boxWidth} * boxCount + 1 + (style == bsNone ? 0 : 2));
}

/// How much width and height change when the bevel goes from one style to another: +2 from none
/// to a bevel, -2 from a bevel to none, 0 otherwise.
constexpr int ProgressBevelSizeChange(TBevelStyle from, TBevelStyle to) {
    if (from == to) return 0;
    if (from == bsNone) return 2;
    if (to == bsNone) return -2;
    return 0;
}

/// Box `index` (0-based) of a bar whose area inside the bevel is `inner` and whose whole height
/// is `height`: left inner.Left + 1 + index * boxWidth, top inner.Top + 1, boxWidth - 2 wide and
/// height - bevelWidth - 1 high.
vcl::TRect ProgressBoxRect(const vcl::TRect& inner, int boxWidth, int height, TBevelStyle style, int index);

/// What one paint of the bar needs, with its colours already resolved to surface pixels
/// (0x00RRGGBB).
struct TProgressLook {
    /// The bevel to draw.
    TBevelStyle Bevel = bsLowered;
    /// The width of one box cell in pixels.
    int BoxWidth = 12;
    int Filled = 0;                   ///< boxes to draw, from the left
    /// The bevel's top-left colour.
    uint32_t TopLeft = 0, BottomRight = 0; ///< the bevel's two colours (unused without a bevel)
    /// The background colour inside the bevel.
    uint32_t Background = 0, Box = 0; ///< the colour of the filled boxes
};

/// Paints the whole bar onto `image` (its size is the bar's): a one-pixel frame on the outermost
/// pixels with a bevel (top and left in TopLeft stopping one pixel short of the far corners, right
/// and bottom in BottomRight), the background inside it, then the filled boxes (ProgressBoxRect,
/// clipped to the image only). Rows repeat, so each kind of row is built once and copied.
void PaintProgressImage(vcl::TSurface& image, const TProgressLook& look);

} // namespace kiv
