// State and helpers that the sources of the control classes share (Controls.cpp and the
// WinControl*.cpp files): the handle map, the capture and pointer controls, the canvas cache and a
// few device-context helpers. Not part of the library's interface.
#pragma once

#include <unordered_map>
#include <vector>

#include "controls/Controls.h"

namespace vcl::controls_internal {

// Every control's window handle to the control.
std::unordered_map<HWND, TWinControl*>& HandleMap();
// The graphic control that holds the capture through its parent's window.
extern TControl* gCaptureControl;
// The control the pointer was last seen over.
extern TControl* gMouseControl;
// A window of no control that the pointer is over (it hears of enter and leave as well).
extern HWND gMouseWindow;

// Canvases that hold a device context of their own, oldest first, and how many may.
std::vector<TControlCanvas*>& CanvasList();
constexpr size_t CanvasListCacheSize = 4;

// Moves the logical origin of a context so that (dx, dy) becomes (0, 0).
void MoveWindowOrg(HDC dc, int dx, int dy);
bool RectVisibleOn(HDC dc, const TRect& r);
inline TPoint MousePos(const TMessage& m) { return {GetXLParam(m.LParam), GetYLParam(m.LParam)}; }

// Restores a saved device-context state on every way out.
struct SavedDC {
    HDC dc;
    int level;
    explicit SavedDC(HDC d) : dc(d), level(SaveDC(d)) {}
    ~SavedDC() { RestoreDC(dc, level); }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;
};

// Sends enter and leave to the controls and windows the pointer moves between.
void TrackMouse(TPoint screenPt);

} // namespace vcl::controls_internal
