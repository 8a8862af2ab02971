/*
 * Pure arithmetic for the drop-down panel's docked placement, grip hit test and drawing rectangle,
 * tear-off distance and redock rule; no function keeps state, so callers carry the redock flag
 * between steps.
 */
#include "PopupGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kiv::popup {

vcl::TPoint PlaceDocked(vcl::TPoint anchor, int anchorHeight, int panelWidth, int panelHeight,
                        int screenWidth, int screenHeight) {
    // 64-bit arithmetic: sizes read from a form file can be extreme and must not wrap around.
    long long x = anchor.X, y = static_cast<long long>(anchor.Y) + anchorHeight;
    // Flips above the anchor: anchor Y 700, height 20, panel 100, screen 768 gives y 720, and 820
    // > 768, so y becomes 600.
    if (screenHeight < y + panelHeight) y = y - anchorHeight - panelHeight;
    if (screenWidth < x + panelWidth) x = static_cast<long long>(screenWidth) - panelWidth;
    auto clampInt = [](long long v) {
        return static_cast<int>(
            std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    return {clampInt(x), clampInt(y)};
}

bool InGrip(int x, int y, int width) {
    return x > 3 && x < width - 3 && y > 1 && y < 9;
}

vcl::TRect GripBarRect(int width) {
    return {4, 2, width - 3, 10};
}

bool PastThreshold(int dx, int dy, int threshold) {
    // Squares are taken in double so large deltas cannot overflow int.
    double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    return d > threshold;
}

TRedockStep RedockStep(bool movedAway, const vcl::TRect& proposed, int dockedLeft, int dockedTop) {
    long long dy = std::llabs(static_cast<long long>(proposed.Top) - dockedTop);
    long long dx = std::llabs(static_cast<long long>(proposed.Left) - dockedLeft);
    TRedockStep step;
    // Stays true once set, because the caller passes the previous MovedAway back in.
    step.MovedAway = movedAway || dy > 40 || dx > 40;
    // Requires a prior move away, so a window torn off near its docked place does not redock at
    // once.
    step.Redock = step.MovedAway && dy < 10 && dx < 50;
    return step;
}

} // namespace kiv::popup
