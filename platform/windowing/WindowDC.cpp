// Device contexts on the screen: a window's client or whole area, or the screen, clipped to what
// shows of it; all that a window holds goes with it.
#include <algorithm>
#include <memory>

#include "graphics/DeviceContext.h"
#include "windowing/WindowManagerShared.h"

namespace vcl {

namespace wm {

// Drops every open DC tied to the window. Their HDCs are then unknown to FindDC and ReleaseDC.
void FreeDCsOf(uintptr_t handle) {
    auto& dcs = S().DCs;
    dcs.erase(std::remove_if(dcs.begin(), dcs.end(), [handle](const OpenDC& d) { return d.Window == handle; }),
              dcs.end());
}

// The returned HDC is the raw pointer of the TDeviceContext owned by the record in S().DCs. It
// stays valid until ReleaseDC or FreeDCsOf removes that record. Clip is kept so the release can
// report the area that was drawable.
HDC NewDC(uintptr_t window, TPoint origin, TRegion clip) {
    State& s = S();
    OpenDC d;
    d.Dc = std::make_unique<TDeviceContext>(&Backend().Screen(), origin, clip);
    d.Window = window;
    d.Clip = std::move(clip);
    HDC dc = d.Dc.get();
    s.DCs.push_back(std::move(d));
    return dc;
}

OpenDC* FindDC(HDC dc) {
    for (OpenDC& d : S().DCs) {
        if (d.Dc.get() == dc) return &d;
    }
    return nullptr;
}

} // namespace wm

using namespace wm;

HDC GetDC(HWND hwnd) {
    // A null window gives a DC on the whole screen, with origin 0,0 and window value 0.
    if (!hwnd) return NewDC(0, {0, 0}, TRegion(ScreenBounds()));
    Wnd* w = Find(hwnd);
    if (!w) return nullptr;
    // A client DC draws from the client area's screen origin, clipped to the part of the client
    // area that shows.
    return NewDC(w->Handle, ClientOrigin(w), VisibleClientRegion(w));
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return GetDC(nullptr);
    Wnd* w = Find(hwnd);
    if (!w) return nullptr;
    // A window DC covers the frame as well, so its origin is the outer top-left corner.
    return NewDC(w->Handle, ScreenRect(w).TopLeft(), VisibleWindowRegion(w));
}

int ReleaseDC(HWND, HDC dc) {
    auto& dcs = S().DCs;
    auto it = std::find_if(dcs.begin(), dcs.end(), [dc](const OpenDC& d) { return d.Dc.get() == dc; });
    if (it == dcs.end()) return 0;
    // Reports the bounds of the DC's clip as changed pixels, or an empty rectangle when the clip
    // was empty.
    if (it->Window == 0 || true) Backend().PixelsChanged(it->Clip.IsEmpty() ? TRect{} : it->Clip.BoundsRect());
    dcs.erase(it);
    return 1;
}

TRegion GetVisibleRegion(HWND hwnd) { return VisibleWindowRegion(Find(hwnd)); }

int OpenWindowDCCount() { return static_cast<int>(S().DCs.size()); }

} // namespace vcl
