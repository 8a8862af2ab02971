// The X11 backend: every shown top-level window is a real X window that shows its part of the
// framebuffer; pointer and key events of those windows come back as input in screen coordinates.
// Top-most windows ask the window manager for _NET_WM_STATE_ABOVE. Chosen with VCL_BACKEND=x11.
#pragma once

#include <map>
#include <memory>

#include "windowing/Backend.h"

namespace vcl {

class TX11Backend : public TBackend {
public:
    // Opens the display named by DISPLAY; throws vcl::Exception when it cannot.
    TX11Backend();
    ~TX11Backend() override;

    std::string Name() const override { return "x11"; }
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace vcl
