/*
 * Connects the backend to the X server and carries everything it sends back into the windowing
 * layer. The constructor opens and checks the display, interns the atoms, creates the hidden
 * helper window, sizes the screen and sets up presenting and the input method. PollInput and
 * WaitForInput drain the connection: each event first passes the input method's filter and then
 * goes to Impl::Handle, which queues raw input, posts messages, or hands work to the window,
 * keyboard, selection and presenting code. UpdateGrab keeps the pointer grab in line with the
 * capture window and with open menus.
 */
#include "backends/x11/X11Backend.h"

#include <poll.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "windowing/Messages.h"
#include "windowing/Queue.h"
#include "windowing/Window.h"
// Xlib last (X11Internal.h brings it): its macros must not meet our headers.
#include "backends/x11/X11Internal.h"

namespace vcl {

// Installed by the constructor once the display has passed its checks; it drops every error
// without a trace, whatever the request.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The order matters: the grab is released and the presenter (which uses the display) is dropped
// first, input contexts go before their input method, and the display is closed last, after every
// window on it.
TX11Backend::Impl::~Impl() {
    if (!display) return;
    if (grabbed) XUngrabPointer(display, CurrentTime);
    presenter.reset();
    for (auto& [xw, ic] : ics) XDestroyIC(ic);
    ics.clear();
    if (im) XCloseIM(im);
    for (auto& [h, w] : windows) XDestroyWindow(display, w.X);
    if (helper) XDestroyWindow(display, helper);
    XCloseDisplay(display);
}

// A linear search over our windows; any window that is not ours (the root, another program's)
// gives nullptr.
HWND TX11Backend::Impl::Owner(::Window xw) const {
    for (auto& [h, w] : windows) {
        if (w.X == xw) return h;
    }
    return nullptr;
}

TX11Backend::Impl::Win* TX11Backend::Impl::Find(HWND h) {
    auto it = windows.find(h);
    return it == windows.end() ? nullptr : &it->second;
}

namespace {

std::unique_ptr<TBackend> MakeX11() { return std::make_unique<TX11Backend>(); }
// Registers the maker under "x11" while static objects are set up, before any backend is asked for
// by name.
const bool registered = RegisterBackendMaker("x11", &MakeX11);

// Interns every atom name in a single request; the names' order must match TAtoms' fields one for
// one, since the results are copied over the struct in that order.
x11::TAtoms InternAtoms(Display* d) {
    const char* names[] = {"WM_PROTOCOLS",
                           "WM_DELETE_WINDOW",
                           "WM_TAKE_FOCUS",
                           "_NET_WM_NAME",
                           "_NET_WM_PID",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_ABOVE",
                           "_NET_WM_WINDOW_TYPE",
                           "_NET_SUPPORTED",
                           "_NET_WM_MOVERESIZE",
                           "_MOTIF_WM_HINTS",
                           "UTF8_STRING",
                           "CLIPBOARD",
                           "TARGETS",
                           "INCR",
                           "MULTIPLE",
                           "TIMESTAMP",
                           "TEXT",
                           "VCL_CLIPBOARD",
                           "VCL_TIME"};
    constexpr int count = sizeof names / sizeof names[0];
    // Keeps the list and the struct the same length: adding a field without a name (or the
    // reverse) fails to compile.
    static_assert(count * sizeof(Atom) == sizeof(x11::TAtoms));
    Atom atoms[count];
    // With only_if_exists False, the server creates any atom it does not know yet, so every slot
    // gets a real atom.
    XInternAtoms(d, const_cast<char**>(names), count, False, atoms);
    x11::TAtoms out;
    std::memcpy(&out, atoms, sizeof out);
    return out;
}

} // namespace

TX11Backend::TX11Backend() : impl_(std::make_unique<Impl>()) {
    (void)registered;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        const char* name = std::getenv("DISPLAY");
        if (!name || !*name)
            throw Exception("The x11 backend needs a display, and DISPLAY is not set (VCL_BACKEND=headless runs "
                            "without one)");
        throw Exception("The x11 backend cannot open the display '" + std::string(name) +
                        "' (VCL_BACKEND=headless runs without one)");
    }
    impl_->display = d;
    impl_->screen = DefaultScreen(d);
    const int depth = DefaultDepth(d, impl_->screen);
    const Visual* visual = DefaultVisual(d, impl_->screen);
    // Only pixels laid out as 0xRRGGBB can go to the server unconverted: a 16-bit display, or a
    // 24-bit one with blue in the high byte, is refused here.
    if ((depth != 24 && depth != 32) || visual->red_mask != 0xFF0000 || visual->blue_mask != 0xFF)
        throw Exception("The x11 backend needs a 24- or 32-bit true-colour display with 8-8-8 RGB (this one has depth " +
                        std::to_string(depth) + ")");
    XSetErrorHandler(&IgnoreXError);
    impl_->root = DefaultRootWindow(d);
    impl_->atoms = InternAtoms(d);
    // The root tells us when the display changes size (RandR resizes it).
    XSelectInput(d, impl_->root, StructureNotifyMask);
    XSetWindowAttributes attrs{};
    attrs.event_mask = PropertyChangeMask;
    // An unmapped 1 x 1 input-only window, placed off the screen; it selects PropertyChangeMask so
    // that the property changes of clipboard transfers reach us through it.
    impl_->helper = XCreateWindow(d, impl_->root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                                  CWEventMask, &attrs);
    const char* noShm = std::getenv("VCL_X11_NO_SHM");
    // Unset, empty or "0" keeps MIT-SHM allowed; any other value, "1" among them, turns it off.
    impl_->allowShm = !(noShm && *noShm && std::strcmp(noShm, "0") != 0);
    // The base class's setter: this class's override refuses any size but the current one.
    TBackend::SetScreenSize(DisplayWidth(d, impl_->screen), DisplayHeight(d, impl_->screen));
    // The presenter is sized from the screen just set, so it has to come after it.
    impl_->ResetPresenter();
    impl_->OpenInputMethod();
}

TX11Backend::~TX11Backend() = default;

void TX11Backend::SetScreenSize(int width, int height) {
    // Setting the size the display already has is accepted and does nothing; any other size
    // throws.
    if (width == Screen().Width() && height == Screen().Height()) return;
    throw Exception("The x11 backend's screen is the display (" + std::to_string(Screen().Width()) + " x " +
                    std::to_string(Screen().Height()) + "); it cannot be set to " + std::to_string(width) + " x " +
                    std::to_string(height) + ": change the display itself");
}

DWORD TX11Backend::Now() const {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - impl_->start);
    // The + 1 keeps the earliest reading at 1 rather than 0: 0 ms after start reads 1, and 250 ms
    // reads 251.
    return static_cast<DWORD>(ms.count()) + 1;
}

uintptr_t TX11Backend::NativeWindow(HWND h) const {
    auto it = impl_->windows.find(h);
    return it == impl_->windows.end() ? 0 : static_cast<uintptr_t>(it->second.X);
}

bool TX11Backend::ShowsWindowAt(HWND h, TPoint pt) {
    const Impl::Win* w = impl_->Find(h);
    // A window we never mapped cannot be looked up on the display, so the answer is left to our
    // own stacking.
    if (!w || !w->Mapped) return true; // not on the display: our own stacking decides
    // Descend from the root to the deepest window under the point (frames, then clients).
    ::Window at = impl_->root;
    // Follows the child under the point one level at a time, at most 16 levels; the loop stops at
    // the first window with no child there.
    for (int depth = 0; depth < 16; ++depth) {
        int x = 0, y = 0;
        ::Window child = 0;
        if (!XTranslateCoordinates(impl_->display, impl_->root, at, pt.X, pt.Y, &x, &y, &child) || !child) break;
        at = child;
    }
    return at == w->X;
}

void TX11Backend::CaptureChanged(HWND hwnd) {
    impl_->captureWindow = hwnd ? GetTopLevel(hwnd) : nullptr;
    impl_->UpdateGrab();
}

void TX11Backend::OutsidePressesWanted(bool wanted) {
    impl_->outsidePresses = wanted;
    impl_->UpdateGrab();
}

// The capture window wins; without one, an open menu grabs through the first mapped top-level in
// GetTopLevelWindows' order. A window that is not mapped cannot be grabbed, so MapNotify calls
// this again once it is.
void TX11Backend::Impl::UpdateGrab() {
    ::Window want = 0;
    if (captureWindow) {
        if (Win* w = Find(captureWindow); w && w->Mapped) want = w->X;
    }
    if (!want && outsidePresses) {
        for (HWND h : GetTopLevelWindows()) {
            if (Win* w = Find(h); w && w->Mapped) {
                want = w->X;
                break;
            }
        }
    }
    if (want == grabbed) return;
    if (want) {
        const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        // owner_events True still reports pointer events over our other windows to those windows.
        // When the grab fails, grabbed keeps its old value, so the next call tries again.
        if (XGrabPointer(display, want, True, mask, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime) == GrabSuccess)
            grabbed = want;
    } else {
        XUngrabPointer(display, CurrentTime);
        grabbed = 0;
    }
    XFlush(display);
}

bool TX11Backend::Impl::Handle(XEvent& e) {
    TRawInput in;
    in.Time = 0;
    switch (e.type) {
    case MotionNotify:
        in.Kind = TRawInputKind::MouseMove;
        in.Pt = {e.xmotion.x_root, e.xmotion.y_root};
        QueueRawInput(in);
        return true;
    case ButtonPress:
    case ButtonRelease:
        lastTime = e.xbutton.time;
        in.Pt = {e.xbutton.x_root, e.xbutton.y_root};
        // Button 4 gives +120 and button 5 gives -120 per press; their releases queue nothing.
        if (e.xbutton.button == 4 || e.xbutton.button == 5) {
            // Buttons 4 and 5 are the wheel's notches (one press each, away and towards).
            if (e.type != ButtonPress) return false;
            in.Kind = TRawInputKind::Wheel;
            in.WheelDelta = e.xbutton.button == 4 ? 120 : -120;
            QueueRawInput(in);
            return true;
        }
        // Any button past 5 is ignored. Buttons 1, 2 and 3 become left, middle and right.
        if (e.xbutton.button > 3) return false;
        in.Kind = e.type == ButtonPress ? TRawInputKind::ButtonDown : TRawInputKind::ButtonUp;
        in.Button = e.xbutton.button == 1 ? mbLeft : e.xbutton.button == 3 ? mbRight : mbMiddle;
        QueueRawInput(in);
        return true;
    case KeyPress:
    case KeyRelease:
        lastTime = e.xkey.time;
        Key(e, false);
        return true;
    case Expose: {
        HWND h = Owner(e.xexpose.window);
        // Expose coordinates are relative to the window, so the window's screen rectangle turns
        // them into screen coordinates. An exposure at (5, 7) in a window at (100, 200) damages
        // from (105, 207).
        TRect wr;
        if (h && GetWindowRect(h, wr))
            Damage(Bounds(wr.Left + e.xexpose.x, wr.Top + e.xexpose.y, e.xexpose.width, e.xexpose.height));
        return false;
    }
    case ConfigureNotify:
        if (e.xconfigure.window == root) {
            // The display changed size: the framebuffer follows and everything repaints.
            TSurface& s = ScreenSurface();
            if (e.xconfigure.width != s.Width() || e.xconfigure.height != s.Height()) {
                // Calls the base setter directly, as the override would throw for the new size;
                // the presenter is then rebuilt for the new framebuffer, and everything is
                // repainted.
                Backend().TBackend::SetScreenSize(e.xconfigure.width, e.xconfigure.height);
                ResetPresenter();
                InvalidateRect(nullptr, nullptr, 1);
            }
            return true;
        }
        Configured(e.xconfigure);
        return true;
    case MapNotify:
        if (HWND h = Owner(e.xmap.window)) {
            Find(h)->Mapped = true;
            // A grab that was wanted but failed because the window was not yet mapped can now
            // succeed.
            if (captureWindow || outsidePresses) UpdateGrab();
        }
        return false;
    case UnmapNotify:
        if (HWND h = Owner(e.xunmap.window)) Find(h)->Mapped = false;
        return false;
    case FocusIn:
        // Focus moves caused by grabs do not activate or deactivate the application.
        if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab) return false;
        if (!appActive && Owner(e.xfocus.window)) {
            appActive = true;
            in.Kind = TRawInputKind::ActivateApp;
            in.Active = true;
            QueueRawInput(in);
            return true;
        }
        return false;
    case FocusOut: {
        if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab || !appActive) return false;
        ::Window focus = 0;
        int revert = 0;
        // FocusOut alone cannot tell where focus went; asking the server for the focus window
        // tells focus moving between our own windows apart from focus leaving the application.
        XGetInputFocus(display, &focus, &revert);
        if (Owner(focus)) return false; // from one of our windows to another
        appActive = false;
        in.Kind = TRawInputKind::ActivateApp;
        in.Active = false;
        QueueRawInput(in);
        return true;
    }
    case ClientMessage:
        if (e.xclient.message_type == atoms.WmProtocols && static_cast<Atom>(e.xclient.data.l[0]) == atoms.WmDelete) {
            if (HWND h = Owner(e.xclient.window)) {
                // The window manager's close button takes the same path as a close from the system
                // menu.
                PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
                return true;
            }
        }
        return false;
    case PropertyNotify:
        // Property changes belonging to an outgoing INCR transfer are consumed here, before the
        // _NET_WM_STATE check.
        if (OutgoingProperty(e.xproperty)) return false;
        if (e.xproperty.atom == atoms.NetWmState) {
            if (HWND h = Owner(e.xproperty.window)) StateChanged(h, *Find(h));
            return true;
        }
        return false;
    case MappingNotify:
        // Keys were remapped (a layout switch, a tool typing through a spare key): Xlib's copy of
        // the map must follow or those keys look up nothing.
        if (e.xmapping.request == MappingKeyboard || e.xmapping.request == MappingModifier)
            XRefreshKeyboardMapping(&e.xmapping);
        return false;
    case SelectionRequest:
        SelectionRequested(e.xselectionrequest);
        return false;
    case SelectionClear:
        SelectionCleared(e.xselectionclear);
        return false;
    default:
        return false;
    }
}

bool TX11Backend::PollInput() {
    Display* d = impl_->display;
    // Presents damage before reading events, and again after handling them and adopting overdue
    // geometries, so repaints from both passes reach the server.
    impl_->Present();
    bool any = false;
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        // The input method sees every event first (dead keys, compose sequences).
        if (XFilterEvent(&e, 0)) {
            if (e.type == KeyPress || e.type == KeyRelease) {
                impl_->Key(e, true);
                any = true;
            }
            continue;
        }
        any = impl_->Handle(e) || any;
    }
    impl_->AdoptOverdue();
    impl_->Present();
    return any;
}

void TX11Backend::WaitForInput(std::vector<pollfd>& extra, int timeoutMs) {
    // The display connection and the loop's wait sources together, so that neither is polled.
    impl_->Present();
    XFlush(impl_->display);
    // The display's socket is added last, so the entries of extra keep their indices in set.
    std::vector<pollfd> set = extra;
    set.push_back({ConnectionNumber(impl_->display), POLLIN, 0});
    // A geometry the server showed and we have not adopted yet wakes the loop when it is due.
    const int adoptIn = impl_->AdoptOverdue();
    // The wait is shortened to the next adoption: a 500 ms timeout with an adoption due in 80 ms
    // waits at most 80 ms. A negative timeout (wait forever) is replaced by any pending adoption.
    if (adoptIn >= 0 && (timeoutMs < 0 || adoptIn < timeoutMs)) timeoutMs = adoptIn;
    while (!XPending(impl_->display)) {
        for (pollfd& p : set) p.revents = 0;
        const int n = poll(set.data(), set.size(), timeoutMs);
        // A timeout, or an error other than an interrupted call, ends the wait; EINTR polls again.
        if (n == 0 || (n < 0 && errno != EINTR)) break; // a timer is due (or poll failed)
        bool sourceReady = false;
        // Only the extra sources end the wait here; readable data on the display socket loops back
        // to XPending, which reads it and ends the loop once a whole event is queued.
        for (size_t i = 0; i + 1 < set.size(); ++i) sourceReady = sourceReady || set[i].revents != 0;
        if (sourceReady) break;
    }
    // Hands the poll results back to the caller, index for index, before the events are processed.
    for (size_t i = 0; i < extra.size(); ++i) extra[i].revents = set[i].revents;
    PollInput();
}

void TX11Backend::PixelsChanged(const TRect& area) { impl_->Damage(area); }

void TX11Backend::Present() { impl_->Present(); }

void TX11Backend::Sync() { XSync(impl_->display, False); }

void TX11Backend::WarpPointer(TPoint pt) {
    XWarpPointer(impl_->display, 0, impl_->root, 0, 0, 0, 0, pt.X, pt.Y);
    XFlush(impl_->display);
}

// False when no presenter exists (before the first ResetPresenter).
bool TX11Backend::UsesShm() const { return impl_->presenter && impl_->presenter->UsesShm(); }

void TX11Backend::AllowShm(bool allow) {
    impl_->allowShm = allow;
    // The presenter is rebuilt at once, so the switch applies from the next frame.
    impl_->ResetPresenter();
}

} // namespace vcl
