#include "ProgressGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kiv {

namespace {
// Differences of 32-bit integers wrap instead of overflowing.
int32_t WrappingDifference(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
} // namespace

double ProgressPercentDone(int32_t progress, int32_t minValue, int32_t maxValue) {
    if (minValue == maxValue) return 0.0;
    const long double done = WrappingDifference(progress, minValue);
    const long double range = WrappingDifference(maxValue, minValue);
    // Quotient and product stay in extended precision; the result is rounded to double once.
    return static_cast<double>(done / range * 100.0L);
}

int ProgressFilledBoxes(double percent, int boxCount) {
    // Left to right in extended precision, 0.01 as the nearest extended value.
    const long double filled = static_cast<long double>(percent) * boxCount * 0.01L;
    if (!(filled >= 1.0L)) return 0; // below one box, negative or not a number
    if (filled > static_cast<long double>(boxCount)) return boxCount;
    return static_cast<int>(std::trunc(filled));
}

TProgressSize ProgressAutoSize(int width, int height, int boxWidth, TBevelStyle style, bool aligned) {
    const int64_t bw = ProgressBevelWidth(style);
    int64_t cells = int64_t{width} - bw;
    if (cells < boxWidth) cells = boxWidth;
    int64_t boxHeight = int64_t{height} - bw - 1;
    if (boxHeight < MinBoxHeight) boxHeight = MinBoxHeight;
    TProgressSize size;
    size.BoxCount = boxWidth > 0 ? static_cast<int>(cells / boxWidth) : 0;
    if (!aligned) cells = int64_t{size.BoxCount} * boxWidth;
    size.Width = static_cast<int>(cells + bw);
    size.Height = static_cast<int>(boxHeight + bw + 1);
    return size;
}

vcl::TRect ProgressBoxRect(const vcl::TRect& inner, int boxWidth, int height, TBevelStyle style, int index) {
    const int left = inner.Left + 1 + index * boxWidth;
    const int top = inner.Top + 1;
    return vcl::Bounds(left, top, boxWidth - 2, height - ProgressBevelWidth(style) - 1);
}

void PaintProgressImage(vcl::TSurface& image, const TProgressLook& look) {
    const int w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0) return;
    const bool bevel = look.Bevel != bsNone;
    const int b = bevel ? 1 : 0;

    // A row inside the frame: background, with the frame's side columns.
    std::vector<uint32_t> plain(static_cast<size_t>(w), look.Background);
    if (bevel) {
        plain[0] = look.TopLeft;
        plain[w - 1] = look.BottomRight; // a one-pixel-wide bar takes the bottom colour
    }
    // A row through the boxes: the same with the filled boxes over it.
    std::vector<uint32_t> boxes = plain;
    const vcl::TRect inner{b, b, w - b, h - b};
    const vcl::TRect first = ProgressBoxRect(inner, look.BoxWidth, h, look.Bevel, 0);
    for (int i = 0; i < look.Filled; ++i) {
        const int64_t left = int64_t{first.Left} + int64_t{i} * look.BoxWidth;
        if (left >= w) break;
        const int64_t right = left + first.Width();
        std::fill(boxes.begin() + std::clamp<int64_t>(left, 0, w), boxes.begin() + std::clamp<int64_t>(right, 0, w),
                  look.Box);
    }
    const int boxTop = std::max(first.Top, 0), boxBottom = std::min(first.Bottom, h);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = image.Row(y);
        if (bevel && y == h - 1) {
            std::fill(row, row + w, look.BottomRight);
        } else if (bevel && y == 0) {
            std::fill(row, row + w - 1, look.TopLeft);
            row[w - 1] = look.BottomRight;
        } else {
            const std::vector<uint32_t>& source = y >= boxTop && y < boxBottom && look.Filled > 0 ? boxes : plain;
            std::copy(source.begin(), source.end(), row);
        }
    }
}

} // namespace kiv
