// The X11 backend's shared state, seen by its parts (windows and their properties, keyboard,
// clipboard, presenting). Only the backend's own sources include this header: it brings Xlib.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/x11/SelectionData.h"
#include "backends/x11/X11Backend.h"
#include "backends/x11/X11Policy.h"
#include "graphics/Region.h"
#include "windowing/Input.h"

// Xlib last: its macros (None, Bool, Status ...) must not meet our headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vcl {

namespace x11 {

struct TAtoms {
    Atom WmProtocols, WmDelete, WmTakeFocus, NetWmName, NetWmPid, NetWmState, NetWmStateAbove, NetWmWindowType,
        NetSupported, NetWmMoveResize, MotifHints, Utf8String, Clipboard, Targets, Incr, Multiple, Timestamp, Text,
        VclClipboard, VclTime;
};

// Presents framebuffer areas in X windows: through a MIT-SHM segment when the server offers one
// (and it is local), with plain XPutImage otherwise.
class TPresenter {
public:
    TPresenter(Display* display, int width, int height, bool allowShm);
    ~TPresenter();
    TPresenter(const TPresenter&) = delete;
    TPresenter& operator=(const TPresenter&) = delete;
    bool UsesShm() const { return shm_ != nullptr; }
    // Copies `area` (screen coordinates, within the framebuffer) into the window whose screen
    // rectangle is `windowRect`.
    void Put(::Window xw, const TRect& windowRect, const TRect& area, const TSurface& screen);
    // Waits until the server has read every shared-memory image (before the next writes).
    void Finish();

private:
    struct Shm;
    Display* display_;
    GC gc_ = nullptr;
    std::unique_ptr<Shm> shm_;
    bool pendingShm_ = false;
};

// A transfer of our clipboard text to a requester, chunk by chunk (INCR).
struct TOutgoingTransfer {
    ::Window Requestor = 0;
    Atom Property = 0;
    Atom Type = 0;
    TIncrSender Sender;
};

} // namespace x11

struct TX11Backend::Impl {
    struct Win {
        ::Window X = 0;
        x11::TWindowKind Kind = x11::TWindowKind::Normal;
        bool Mapped = false;
        bool AboveRequested = false;   // what we last asked the window manager for
        bool AboveSettled = true;      // the server's _NET_WM_STATE has shown that request
        std::deque<TRect> Requested;   // geometries we asked for and have not seen come back
        std::chrono::steady_clock::time_point LastRequest{};
        // The latest geometry the server showed that matched none of those requests: adopted
        // once they have had their patience (a window manager's own answer to them, for one).
        std::optional<TRect> Unadopted;
    };

    Display* display = nullptr;
    ::Window root = 0;
    int screen = 0;
    x11::TAtoms atoms{};
    std::map<HWND, Win> windows;
    std::vector<::Window> appliedOrder; // our managed windows, top first, as last restacked
    ::Window helper = 0;                // owns our selections; never mapped
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool appActive = true;
    HWND captureWindow = nullptr;   // pointer grabbed for capture ...
    bool outsidePresses = false;    // ... or for an open menu
    ::Window grabbed = 0;
    void UpdateGrab();
    bool adoptingServer = false; // a change that comes from the server: do not echo it back
    Time lastTime = CurrentTime; // the server time of the last user event (selection ownership)

    // Presenting.
    std::unique_ptr<x11::TPresenter> presenter;
    TRegion damage;
    bool allowShm = true;

    // Keyboard.
    XIM im = nullptr;
    std::map<::Window, XIC> ics;

    // Clipboard.
    std::string clipboardText;
    bool ownsClipboard = false;
    std::vector<x11::TOutgoingTransfer> outgoing;

    ~Impl();

    HWND Owner(::Window w) const;
    // One event from the server; true when it queued input or posted a message.
    bool Handle(XEvent& e);
    Win* Find(HWND h);

    // Windows and their properties (X11Windows.cpp).
    Win& Create(HWND h, const TRect& r);
    void ApplyProperties(HWND h, Win& w);
    void ApplyMotifHints(HWND h, const Win& w);
    void RequestAbove(Win& w, bool above);
    void StateChanged(HWND h, Win& w);
    void Configured(const XConfigureEvent& e);
    void Adopt(HWND h, const TRect& got);
    // Adopts what the server showed of windows whose requests ran out of patience; the time in
    // ms until the next one would (-1 when none waits).
    int AdoptOverdue();
    void Restack();

    // Keyboard (X11Keyboard.cpp).
    void OpenInputMethod();
    void CreateInputContext(::Window xw);
    void DestroyInputContext(::Window xw);
    // Turns a key event into raw input. A press the input method filtered (a dead key, part of a
    // compose sequence) goes in as the key alone; its character comes with the method's own event.
    void Key(XEvent& e, bool filtered);

    // Clipboard (X11Selection.cpp).
    void SelectionRequested(const XSelectionRequestEvent& e);
    void SelectionCleared(const XSelectionClearEvent& e);
    bool OutgoingProperty(const XPropertyEvent& e);
    std::string ReadClipboard();

    // Presenting (X11Present.cpp).
    void Damage(const TRect& area);
    void Present();
    void ResetPresenter();
};

// The one X error handler the backend installs: a failed request on a window that went away
// meanwhile (or a window manager that refuses a restack) is not a reason to end the program.
int IgnoreXError(Display*, XErrorEvent*);

} // namespace vcl
