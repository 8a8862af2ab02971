// The numbers of the drop-down panel as pure functions: where its docked window goes, the grip
// bar's hit area and drawn rectangle, the tear-off distance and the redock rule of a torn-off
// window that is being dragged.
#pragma once

#include "graphics/Rect.h"

namespace kiv::popup {

/// Height of the grip strip an undockable panel gains while it is open docked.
constexpr int GripStrip = 10;

/// The screen position of the docked window: just under the anchor, or just above it when the
/// panel would pass the screen's bottom edge, moved left when it would pass the right edge. Only
/// the right and bottom edges are kept: a result left of or above the screen stays there.
/// anchor: the anchor's top-left corner on the screen.
vcl::TPoint PlaceDocked(vcl::TPoint anchor, int anchorHeight, int panelWidth, int panelHeight,
                        int screenWidth, int screenHeight);

/// The grip's hit area in client coordinates: 3 < x < width - 3 and 1 < y < 9.
bool InGrip(int x, int y, int width);
/// The rectangle the grip bar is drawn with (a clear pen: x 4 .. width - 5, y 2 .. 8 are filled).
vcl::TRect GripBarRect(int width);

/// Whether a drag of (dx, dy) from the press on the grip is farther than the threshold.
bool PastThreshold(int dx, int dy, int threshold);

/// One step of the redock test of a torn-off window. movedAway says whether the window has been
/// more than 40 pixels away (vertically or horizontally) from its docked place; the window docks
/// again once it has, and is then less than 10 pixels vertically and 50 horizontally from it.
struct TRedockStep {
    /// Whether the window has now been more than 40 pixels away.
    bool MovedAway = false;
    /// Whether the window docks again now.
    bool Redock = false;
};
/// The next redock step for the proposed window rectangle.
TRedockStep RedockStep(bool movedAway, const vcl::TRect& proposed, int dockedLeft, int dockedTop);

} // namespace kiv::popup
