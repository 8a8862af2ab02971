// A panel that sizes itself to its children (TCustomPanel::AutoSize).
#include <algorithm>
#include <climits>

#include "controls/ExtCtrls.h"

namespace vcl {

// Turning AutoSize on refits at once through Realign; turning it off keeps the current size.
void TCustomPanel::SetAutoSize(bool value) {
    if (autoSize_ == value) return;
    autoSize_ = value;
    if (value) Realign();
}

void TCustomPanel::AlignControls(TControl* AControl, TRect& Rect) {
    TWinControl::AlignControls(AControl, Rect);
    // The fit runs after the aligned children are placed, and it counts only the unaligned ones.
    if (autoSize_) FitChildren();
}

// The client size mirrors the children's left and top gap on the right and bottom: children
// spanning x 8..108 give a width of 108 + 8 = 116. A negative gap counts as 0.
void TCustomPanel::FitChildren() {
    if (Loading()) return;
    int minLeft = INT_MAX, minTop = INT_MAX, maxRight = INT_MIN, maxBottom = INT_MIN;
    for (TControl* c : controls_) {
        if (!c->Visible() || c->Align() != alNone) continue;
        minLeft = std::min(minLeft, c->Left());
        minTop = std::min(minTop, c->Top());
        maxRight = std::max(maxRight, c->Left() + c->Width());
        maxBottom = std::max(maxBottom, c->Top() + c->Height());
    }
    // No visible unaligned child was counted, so the size is left as it is.
    if (maxRight == INT_MIN) return;
    SetClientSize(std::max(0, maxRight + std::max(0, minLeft)), std::max(0, maxBottom + std::max(0, minTop)));
}

} // namespace vcl
