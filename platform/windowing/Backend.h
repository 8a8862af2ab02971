// The display backend behind the window manager. The base class is the headless backend: a
// framebuffer in memory, a virtual clock and no input of its own. Other backends (X11) derive
// from it and override what they do differently. One factory picks the backend.
#pragma once

#include <poll.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/Surface.h"
#include "windowing/Types.h"

namespace vcl {

class TBackend {
public:
    explicit TBackend(int width = 1024, int height = 768);
    virtual ~TBackend();
    TBackend(const TBackend&) = delete;
    TBackend& operator=(const TBackend&) = delete;

    virtual std::string Name() const { return "headless"; }

    // The framebuffer all windows paint into.
    TSurface& Screen() { return screen_; }
    // Resizes the framebuffer. A backend whose screen is a real display refuses a size other
    // than the display's own (vcl::Exception): it follows the display's changes by itself.
    virtual void SetScreenSize(int width, int height);

    // The clock for message times (milliseconds).
    virtual DWORD Now() const { return clock_; }
    // Moves the virtual clock on; a real clock ignores it.
    virtual void AdvanceClock(DWORD ms) { clock_ += ms; }

    // Moves input that arrived from outside into the input queue; true when some arrived.
    virtual bool PollInput() { return false; }
    // Blocks until outside input arrives, one of `extra` (the message loop's wait sources, see
    // AddWaitSource) becomes ready, or `timeoutMs` (the nearest timer; -1 = none) has passed; the
    // ready sources have their revents set. The headless backend has no input of its own: it waits
    // on `extra` alone and throws EWouldBlock when that is empty (its clock moves only when a test
    // moves it, so a pending timer cannot end the wait either).
    virtual void WaitForInput(std::vector<pollfd>& extra, int timeoutMs);

    // Told about changes so that a backend with real windows can follow.
    virtual void PixelsChanged(const TRect& /*screenArea*/) {}
    virtual void WindowShown(HWND /*topLevel*/) {}
    virtual void WindowHidden(HWND /*topLevel*/) {}
    virtual void WindowMoved(HWND /*topLevel*/) {}
    virtual void WindowDestroyed(HWND /*topLevel*/) {}
    virtual void ZOrderChanged() {}
    // A top-level window's caption text, styles or system menu changed.
    virtual void WindowAttributesChanged(HWND /*topLevel*/) {}
    // Mouse capture went to `hwnd` (null: released). A backend with real windows grabs the
    // pointer so that presses outside our windows still reach the capturing window.
    virtual void CaptureChanged(HWND /*hwnd*/) {}
    // Whether presses outside every window matter now (an open menu closes on them): a backend
    // with real windows then grabs the pointer too.
    virtual void OutsidePressesWanted(bool /*wanted*/) {}
    // Presents every framebuffer change that is still pending (a backend that batches them).
    virtual void Present() {}

    // The native window a top-level window is shown in (an X window id), 0 when there is none.
    virtual uintptr_t NativeWindow(HWND /*topLevel*/) const { return 0; }
    // Whether the screen point shows that top-level window of ours, and not a window of another
    // program above it. The headless desktop holds only our windows.
    virtual bool ShowsWindowAt(HWND /*topLevel*/, TPoint /*screenPt*/) { return true; }

    // The desktop's shared clipboard, when the backend has one (the X CLIPBOARD selection);
    // without it the application keeps its clipboard in the process.
    virtual bool HasSharedClipboard() const { return false; }
    virtual void SetClipboardText(const std::string& /*utf8*/) {}
    virtual std::string ClipboardText() { return {}; }

private:
    TSurface screen_;
    DWORD clock_ = 0;
};

// Backends other than the headless one register a maker under their name when the library
// loads (the x11 backend does when it is built in).
using TBackendMaker = std::unique_ptr<TBackend> (*)();
bool RegisterBackendMaker(const std::string& name, TBackendMaker maker);

// Makes the backend VCL_BACKEND names ("headless", the default, or "x11"). An unknown name or a
// backend that cannot start throws vcl::Exception.
std::unique_ptr<TBackend> CreateBackend();
std::unique_ptr<TBackend> CreateBackend(const std::string& name);

// The backend in use (created by the factory on first use).
TBackend& Backend();
// Replaces the backend (the window manager's windows stay; the new screen is repainted).
void SetBackend(std::unique_ptr<TBackend> backend);

} // namespace vcl
