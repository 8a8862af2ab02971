// Between the mouse tracking (Controls.cpp) and the hint machinery (Hints.cpp): the tracking has
// found the control under the pointer already and hands it over, so the hint does not hit-test
// the same point again.
#pragma once

namespace vcl {

class TControl;

// What HintMouseAt does, for the control under the pointer (FindDragTarget's answer with disabled
// controls allowed; null over no control).
void HintMouseOver(TControl* control);

} // namespace vcl
