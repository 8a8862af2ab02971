#include "GradientBands.h"

namespace kiv {

TGradientColors GradientColorTable(vcl::COLORREF begin, vcl::COLORREF end, int colorCount) {
    const int r0 = vcl::GetRValue(begin), g0 = vcl::GetGValue(begin), b0 = vcl::GetBValue(begin);
    const int dr = vcl::GetRValue(end) - r0;
    const int dg = vcl::GetGValue(end) - g0;
    const int db = vcl::GetBValue(end) - b0;
    const int divisor = colorCount - 1;
    TGradientColors colors{};
    for (int i = 0; i < static_cast<int>(colors.size()); ++i) {
        // RGB keeps the low byte of each sum, which is the modulo-256 store.
        colors[i] = vcl::RGB(r0 + vcl::MulDiv(i, dr, divisor), g0 + vcl::MulDiv(i, dg, divisor),
                             b0 + vcl::MulDiv(i, db, divisor));
    }
    return colors;
}

} // namespace kiv
