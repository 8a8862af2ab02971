// Shared by the dialog tests: a fresh application, scheme and 800 x 600 screen per test, key taps
// on the headless desktop, and screen pixels as RGB values.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <vcl/vcl.h>
#include "DesktopTest.h"

namespace dlgtest {

using namespace vcl;

struct DialogsTest : testsupport::DesktopTest {
};

// Queues a key press and its release.
inline void Tap(WORD vk, TShiftState shift = {}) {
    Desktop().PressKey(vk, shift);
    Desktop().ReleaseKey(vk);
}

// Queues a click at a control's client point.
inline void ClickAt(const TControl* control, int x, int y) {
    const TPoint p = control->ClientToScreen({x, y});
    Desktop().Click(p.X, p.Y);
}
inline void ClickCentre(const TControl* control) { ClickAt(control, control->Width() / 2, control->Height() / 2); }

// A screen pixel as an RGB value (after delivering everything waiting).
inline TColor ScreenPixel(int x, int y) {
    Application->ProcessMessages();
    return CaptureScreen()->Pixels(x, y);
}

inline TColor SchemeRGB(TColor c) { return static_cast<TColor>(ColorToRGB(c)); }

// The visible top-level windows now.
inline int VisibleTopLevelWindows() {
    int n = 0;
    for (HWND h : GetTopLevelWindows()) n += IsWindowVisible(h) ? 1 : 0;
    return n;
}

} // namespace dlgtest
