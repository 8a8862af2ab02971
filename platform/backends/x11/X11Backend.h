// The X11 backend: every shown top-level window is a real X window that shows its part of the
// framebuffer; pointer and key events of those windows come back as input in screen coordinates.
// The screen is the display's root window (its size followed when it changes). Chosen with
// VCL_BACKEND=x11.
//
// The parts: X11Backend.cpp (display, events, waiting), X11Windows.cpp (X windows and the window
// manager's properties), X11Keyboard.cpp (keys and the input method), X11Selection.cpp (the
// CLIPBOARD selection), X11Present.cpp (MIT-SHM or XPutImage), X11Policy.cpp (decisions that
// need no display).
#pragma once

#include <map>
#include <memory>

#include "windowing/Backend.h"

namespace vcl {

class TX11Backend : public TBackend {
public:
    // Opens the display named by DISPLAY; throws vcl::Exception when it cannot. VCL_X11_NO_SHM=1
    // presents with plain XPutImage even where MIT-SHM is offered.
    TX11Backend();
    ~TX11Backend() override;

    std::string Name() const override { return "x11"; }
    void SetScreenSize(int width, int height) override;
    DWORD Now() const override;
    void AdvanceClock(DWORD) override {}
    bool PollInput() override;
    void WaitForInput(std::vector<pollfd>& extra, int timeoutMs) override;

    void PixelsChanged(const TRect& screenArea) override;
    void WindowShown(HWND topLevel) override;
    void WindowHidden(HWND topLevel) override;
    void WindowMoved(HWND topLevel) override;
    void WindowDestroyed(HWND topLevel) override;
    void ZOrderChanged() override;
    void WindowAttributesChanged(HWND topLevel) override;
    void CaptureChanged(HWND hwnd) override;
    void OutsidePressesWanted(bool wanted) override;
    void Present() override;

    uintptr_t NativeWindow(HWND topLevel) const override;
    bool ShowsWindowAt(HWND topLevel, TPoint screenPt) override;

    bool HasSharedClipboard() const override { return true; }
    void SetClipboardText(const std::string& utf8) override;
    std::string ClipboardText() override;

    // Waits until the server has carried out every request sent so far (pixels on the display).
    void Sync();
    // Moves the pointer on the display, as the user would (the server then reports the motion).
    void WarpPointer(TPoint screenPt);
    // Whether frames go out through MIT-SHM (for the benchmarks and the tests).
    bool UsesShm() const;
    // Switches presenting to plain XPutImage (false) or back to MIT-SHM where offered (true).
    void AllowShm(bool allow);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace vcl
