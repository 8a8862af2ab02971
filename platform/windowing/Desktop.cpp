// The whole desktop: its screen surface, resetting it between runs and the hooks of the controls
// layer.
#include <memory>
#include <string>
#include <vector>

#include "graphics/Bitmap.h"
#include "windowing/WindowManagerShared.h"

namespace vcl {

using namespace wm;

// ---- The whole desktop ----

TSurface& ScreenSurface() { return Backend().Screen(); }

// Returns the screen as a TSurface value rather than the reference ScreenSurface gives.
TSurface CaptureScreenSurface() { return Backend().Screen(); }

// The bitmap takes the screen's size and then its pixels.
std::unique_ptr<TBitmap> CaptureScreen() {
    const TSurface& screen = Backend().Screen();
    auto bmp = std::make_unique<TBitmap>(screen.Width(), screen.Height());
    bmp->Image() = screen;
    return bmp;
}

// Repeatedly destroys the first top-level window. The 100000 cap ends the loop even if destroy
// handlers keep creating new windows.
void ResetDesktop() {
    State& s = S();
    // Destroy top-level windows (their procedures still run).
    for (int guard = 0; guard < 100000; ++guard) {
        if (s.Desktop->Children.empty()) break;
        DestroyWindow(s.Desktop->Children.front()->h());
    }
    s.DCs.clear();
    ResetCaret();
    ResetTimers();
    s.Posted.clear();
    s.Input.clear();
    s.Raw.clear();
    s.QuitRequested = false;
    s.QuitCode = 0;
    s.Capture = s.Focus = s.Active = s.LastActive = 0;
    s.AppActive = true;
    s.Keys.fill(0);
    s.AsyncKeys.fill(0);
    s.Cursor = s.AsyncCursor = {};
    s.Click = {};
    s.DoubleClickTime = 500;
    s.MouseWindow = 0;
    s.TrackHook = nullptr;
    s.DesktopPressHook = nullptr;
    s.Current = {};
    s.DirtyCount = 0;
    // Registered classes other than BUTTON and VCLWINDOW are dropped. The names are gathered first
    // because erasing while iterating `Classes` would break the loop.
    std::vector<std::string> custom;
    for (auto& [k, c] : s.Classes) {
        if (k != "BUTTON" && k != "VCLWINDOW") custom.push_back(k);
    }
    for (auto& k : custom) s.Classes.erase(k);
    // Resizing to the current size with the background colour repaints the whole desktop.
    Backend().Screen().Resize(Backend().Screen().Width(), Backend().Screen().Height(),
                              SysColorPixel(COLOR_BACKGROUND));
    Backend().PixelsChanged(ScreenBounds());
}

void SetMouseTrackHook(TMouseTrackHook hook) { S().TrackHook = std::move(hook); }

void SetDesktopPressHook(TDesktopPressHook hook) {
    // The backend is told whether presses outside windows are wanted: only while a hook is set.
    Backend().OutsidePressesWanted(static_cast<bool>(hook));
    S().DesktopPressHook = std::move(hook);
}

} // namespace vcl
