/*
 * Builds the gradient's colour table and paints its bands. Bands are filled into a one-pixel-high
 * row bitmap, which is then stretched over the full height. TGradientRow keeps that row between
 * paints and rebuilds it only when the width, colours or band count change. PaintGradientBands
 * uses a fresh row, so it rebuilds on every call.
 */
#include "GradientBands.h"

#include <algorithm>

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"

namespace kiv {

TGradientColors GradientColorTable(vcl::COLORREF begin, vcl::COLORREF end, int colorCount) {
    const int r0 = vcl::GetRValue(begin), g0 = vcl::GetGValue(begin), b0 = vcl::GetBValue(begin);
    const int dr = vcl::GetRValue(end) - r0;
    const int dg = vcl::GetGValue(end) - g0;
    const int db = vcl::GetBValue(end) - b0;
    // With the default 255 bands the divisor is 254, so entry 254 is exactly `end` and entry 255
    // steps one beyond it.
    const int divisor = colorCount - 1;
    TGradientColors colors{};
    for (int i = 0; i < static_cast<int>(colors.size()); ++i) {
        // RGB keeps the low byte of each sum, which is the modulo-256 store.
        colors[i] = vcl::RGB(r0 + vcl::MulDiv(i, dr, divisor), g0 + vcl::MulDiv(i, dg, divisor),
                             b0 + vcl::MulDiv(i, db, divisor));
    }
    return colors;
}

void TGradientRow::Paint(vcl::TCanvas* canvas, const TGradientColors& colors, int width, int height,
                         int colorCount) {
    if (!canvas || width <= 0 || height <= 0) return;
    // colorCount_ starts at -1, so the first paint always builds the row.
    if (row_.Width() != width || row_.Height() != 1 || colorCount != colorCount_ || colors != colors_) {
        row_.SetSize(width, 1);
        uint32_t* pixels = row_.Image().Row(0);
        for (int band = 0; band < colorCount; ++band) {
            // Example: width 510 with 255 bands gives band 3 the columns [6, 8).
            const int left = std::clamp(GradientBandEdge(band, width, colorCount), 0, width);
            const int right = std::clamp(GradientBandEdge(band + 1, width, colorCount), 0, width);
            // An empty band (equal edges) draws nothing; the next band covers that column.
            std::fill(pixels + left, pixels + std::max(left, right), vcl::ColorRefToPixel(colors[band]));
        }
        row_.Modified();
        colors_ = colors;
        colorCount_ = colorCount;
    }
    canvas->StretchDraw(vcl::Rect(0, 0, width, height), &row_);
}

void PaintGradientBands(vcl::TCanvas* canvas, const TGradientColors& colors, int width, int height,
                        int colorCount) {
    TGradientRow row;
    row.Paint(canvas, colors, width, height, colorCount);
}

} // namespace kiv
