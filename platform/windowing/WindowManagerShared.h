// Private to the window manager's own files (window records, classes, geometry, painting, device
// contexts, lifetime, tree, placement, visibility, focus): the helpers they share.
#pragma once

#include <cstdint>
#include <string>

#include "windowing/WindowManagerInternal.h"

namespace vcl::wm {

// Classes (WindowClasses.cpp). A class name as the key of State::Classes: upper-cased.
std::string Upper(std::string s);
void RegisterStandardClasses(State& s);

// Geometry (WindowGeometry.cpp).
TRect Intersect(const TRect& a, const TRect& b); // empty when they do not meet
TRect ScreenBounds();
// What the window covers on screen (clipped by its ancestors), whether or not windows above hide
// parts of it; empty while it does not show.
TRegion ScreenRegionOf(Wnd* w);

// The tree (WindowTree.cpp).
bool IsTopLevel(const Wnd* w);
bool Within(const Wnd* w, uintptr_t ancestor); // w is the ancestor or lies inside it

// Z-order (WindowPlacement.cpp). Puts a top-level window at the top of its band (the top-most
// band or the rest), or with `top` false at the bottom.
void PlaceInBand(Wnd* w, bool top);

// Painting (WindowPainting.cpp): the whole window and its children, and transparent windows above.
void InvalidateWhole(Wnd* w);

// Device contexts (WindowDC.cpp).
HDC NewDC(uintptr_t window, TPoint origin, TRegion clip);
OpenDC* FindDC(HDC dc);
void FreeDCsOf(uintptr_t handle);

// Activation (FocusActivation.cpp): the top-level window to activate when `except` goes.
Wnd* NextActivatable(Wnd* except);

} // namespace vcl::wm
