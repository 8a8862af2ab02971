// Top-level X windows and what the window manager reads from them: the frame stays ours
// (_MOTIF_WM_HINTS without decorations), the window's kind, class, name, process, size hints,
// owner, the top-most band (_NET_WM_STATE_ABOVE) and the stacking order.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "windowing/Messages.h"
#include "windowing/Window.h"
// Xlib last (X11Internal.h brings it): its macros must not meet our headers.
#include "backends/x11/X11Internal.h"

namespace vcl {

namespace {

using Clock = std::chrono::steady_clock;

// How long our own geometry requests may stay unanswered before the server's word wins.
constexpr auto RequestPatience = std::chrono::milliseconds(300);

std::string ProgramName() {
    std::string name = program_invocation_short_name ? program_invocation_short_name : "vcl40";
    return name.empty() ? std::string("vcl40") : name;
}

bool Topmost(HWND h) { return (GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

x11::TSystemCommands CommandsOf(HWND h) {
    const auto style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    x11::TSystemCommands c;
    c.Close = SystemMenuOffers(h, SC_CLOSE) != 0;
    c.Move = SystemMenuOffers(h, SC_MOVE) != 0;
    c.Size = SystemMenuOffers(h, SC_SIZE) != 0 && (style & WS_THICKFRAME);
    c.Minimize = SystemMenuOffers(h, SC_MINIMIZE) != 0 && (style & WS_MINIMIZEBOX);
    c.Maximize = SystemMenuOffers(h, SC_MAXIMIZE) != 0 && (style & WS_MAXIMIZEBOX);
    return c;
}

} // namespace

TX11Backend::Impl::Win& TX11Backend::Impl::Create(HWND h, const TRect& r) {
    Win w;
    const auto style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLong(h, GWL_EXSTYLE));
    w.Kind = x11::ClassifyWindow(style, exStyle, GetOwner(h) != nullptr);
    XSetWindowAttributes attrs{};
    attrs.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                       KeyReleaseMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask;
    attrs.override_redirect = x11::BypassesWindowManager(w.Kind) ? True : False;
    attrs.background_pixmap = 0; // no background: our pixels arrive right after mapping
    attrs.bit_gravity = NorthWestGravity;
    w.X = XCreateWindow(display, root, r.Left, r.Top, static_cast<unsigned>(std::max(r.Width(), 1)),
                        static_cast<unsigned>(std::max(r.Height(), 1)), 0, CopyFromParent, InputOutput, CopyFromParent,
                        CWEventMask | CWOverrideRedirect | CWBackPixmap | CWBitGravity, &attrs);
    XSetWMProtocols(display, w.X, &atoms.WmDelete, 1);
    std::string name = ProgramName();
    std::string cls = name;
    cls[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cls[0])));
    XClassHint hint{name.data(), cls.data()};
    XSetClassHint(display, w.X, &hint);
    long pid = static_cast<long>(getpid());
    XChangeProperty(display, w.X, atoms.NetWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        XTextProperty text{reinterpret_cast<unsigned char*>(host), XA_STRING, 8, std::strlen(host)};
        XSetWMClientMachine(display, w.X, &text);
    }
    Atom type = XInternAtom(display, x11::WindowKindAtomName(w.Kind), False);
    XChangeProperty(display, w.X, atoms.NetWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    CreateInputContext(w.X);
    return windows[h] = w;
}

void TX11Backend::Impl::ApplyMotifHints(HWND h, const Win& w) {
    x11::TMotifHints hints = x11::MotifHintsFor(CommandsOf(h));
    long data[5] = {hints.Flags, hints.Functions, hints.Decorations, hints.InputMode, hints.State};
    XChangeProperty(display, w.X, atoms.MotifHints, atoms.MotifHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data), 5);
}

void TX11Backend::Impl::ApplyProperties(HWND h, Win& w) {
    const std::string title = GetWindowText(h);
    XChangeProperty(display, w.X, atoms.NetWmName, atoms.Utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    const std::string latin1 = x11::Latin1FromText(title);
    XChangeProperty(display, w.X, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
    ApplyMotifHints(h, w);
    TRect r;
    GetWindowRect(h, r);
    XSizeHints size{};
    size.flags = PPosition | USPosition | PSize | USSize | PWinGravity;
    size.x = r.Left;
    size.y = r.Top;
    size.width = r.Width();
    size.height = r.Height();
    size.win_gravity = StaticGravity; // the position is the window's own, not its frame's
    if (!(GetWindowLong(h, GWL_STYLE) & WS_THICKFRAME)) {
        size.flags |= PMinSize | PMaxSize;
        size.min_width = size.max_width = r.Width();
        size.min_height = size.max_height = r.Height();
    }
    XSetWMNormalHints(display, w.X, &size);
    XWMHints wm{};
    wm.flags = InputHint | StateHint;
    wm.input = (GetWindowLong(h, GWL_EXSTYLE) & WS_EX_NOACTIVATE) ? False : True;
    wm.initial_state = NormalState;
    XSetWMHints(display, w.X, &wm);
    if (HWND owner = GetOwner(h)) {
        if (Win* o = Find(GetTopLevel(owner))) XSetTransientForHint(display, w.X, o->X);
    }
}

void TX11Backend::Impl::RequestAbove(Win& w, bool above) {
    if (w.AboveRequested == above) return;
    w.AboveRequested = above;
    if (!w.Mapped || x11::BypassesWindowManager(w.Kind)) {
        // Before mapping the state is a property that the window manager reads when it maps.
        if (above)
            XChangeProperty(display, w.X, atoms.NetWmState, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&atoms.NetWmStateAbove), 1);
        else
            XDeleteProperty(display, w.X, atoms.NetWmState);
        if (x11::BypassesWindowManager(w.Kind) && above && w.Mapped) XRaiseWindow(display, w.X);
        return;
    }
    // Mapped: the window manager owns the property; ask it by client message.
    w.AboveSettled = false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w.X;
    e.xclient.message_type = atoms.NetWmState;
    e.xclient.format = 32;
    e.xclient.data.l[0] = above ? 1 : 0; // _NET_WM_STATE_ADD / _REMOVE
    e.xclient.data.l[1] = static_cast<long>(atoms.NetWmStateAbove);
    e.xclient.data.l[3] = 1; // a normal application
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void TX11Backend::Impl::StateChanged(HWND h, Win& w) {
    if (!w.Mapped || x11::BypassesWindowManager(w.Kind)) return;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool above = false;
    if (XGetWindowProperty(display, w.X, atoms.NetWmState, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (format == 32) {
            const Atom* list = reinterpret_cast<const Atom*>(data);
            above = std::find(list, list + count, atoms.NetWmStateAbove) != list + count;
        }
        XFree(data);
    }
    if (above == w.AboveRequested) {
        w.AboveSettled = true;
        return;
    }
    if (!w.AboveSettled) return; // our request is still on its way
    // The window manager changed the band by itself: WS_EX_TOPMOST follows the display.
    w.AboveRequested = above;
    adoptingServer = true;
    SetWindowPos(h, above ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    adoptingServer = false;
}

void TX11Backend::Impl::Configured(const XConfigureEvent& e) {
    HWND h = Owner(e.window);
    Win* w = h ? Find(h) : nullptr;
    if (!w) return;
    int x = e.x, y = e.y;
    if (!e.send_event) {
        // A real event counts from the parent (a window manager's frame): ask where that is.
        ::Window child = 0;
        if (!XTranslateCoordinates(display, e.window, root, 0, 0, &x, &y, &child)) return;
    }
    const TRect got = Bounds(x, y, e.width, e.height);
    auto seen = std::find(w->Requested.begin(), w->Requested.end(), got);
    if (seen != w->Requested.end()) {
        w->Requested.erase(w->Requested.begin(), seen + 1);
        w->Unadopted.reset();
        return;
    }
    if (!w->Requested.empty() && Clock::now() - w->LastRequest < RequestPatience) {
        // Maybe a step on the way to what we asked for, maybe the window manager's answer to it:
        // kept, and adopted if nothing we asked for shows up in time.
        w->Unadopted = got;
        return;
    }
    Adopt(h, got);
}

void TX11Backend::Impl::Adopt(HWND h, const TRect& got) {
    Win* w = Find(h);
    if (!w) return;
    w->Requested.clear();
    w->Unadopted.reset();
    TRect ours;
    if (!GetWindowRect(h, ours) || ours == got) return;
    // Moved or sized from outside (the window manager, the user through it): follow.
    adoptingServer = true;
    SetWindowPos(h, nullptr, got.Left, got.Top, got.Width(), got.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    adoptingServer = false;
}

int TX11Backend::Impl::AdoptOverdue() {
    const auto now = Clock::now();
    std::vector<std::pair<HWND, TRect>> due;
    int wait = -1;
    for (auto& [h, w] : windows) {
        if (!w.Unadopted) continue;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(w.LastRequest + RequestPatience - now);
        if (left.count() <= 0)
            due.emplace_back(h, *w.Unadopted);
        else if (wait < 0 || left.count() < wait)
            wait = static_cast<int>(left.count()) + 1;
    }
    // Adopting moves our windows, which may touch the table: collected first.
    for (const auto& [h, got] : due) Adopt(h, got);
    return wait;
}

void TX11Backend::Impl::Restack() {
    std::vector<::Window> order;
    for (HWND h : GetTopLevelWindows()) {
        if (Win* w = Find(h); w && w->Mapped) order.push_back(w->X);
    }
    if (order == appliedOrder) return;
    // Raise from the bottom up: every request is valid whoever parents the windows (a window
    // manager's frames make them non-siblings, which a sibling-relative restack would refuse).
    for (auto it = order.rbegin(); it != order.rend(); ++it) XRaiseWindow(display, *it);
    appliedOrder = order;
}

void TX11Backend::WindowShown(HWND h) {
    Display* d = impl_->display;
    TRect r;
    if (!GetWindowRect(h, r) || r.IsEmpty()) return;
    Impl::Win* w = impl_->Find(h);
    if (!w) w = &impl_->Create(h, r);
    impl_->ApplyProperties(h, *w);
    impl_->RequestAbove(*w, Topmost(h));
    if (!w->Mapped) {
        XMoveResizeWindow(d, w->X, r.Left, r.Top, static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()));
        XMapRaised(d, w->X);
        w->Mapped = true;
        if (w->AboveRequested && !x11::BypassesWindowManager(w->Kind)) w->AboveSettled = false;
    }
    impl_->appliedOrder.clear();
    impl_->Restack();
    impl_->Damage(r);
    impl_->Present();
    if (impl_->captureWindow || impl_->outsidePresses) impl_->UpdateGrab();
}

void TX11Backend::WindowHidden(HWND h) {
    Impl::Win* w = impl_->Find(h);
    if (!w || !w->Mapped) return;
    XWithdrawWindow(impl_->display, w->X, impl_->screen);
    w->Mapped = false;
    w->Requested.clear();
    if (impl_->grabbed == w->X) {
        impl_->grabbed = 0;
        impl_->UpdateGrab();
    }
    XFlush(impl_->display);
}

void TX11Backend::WindowMoved(HWND h) {
    Impl::Win* w = impl_->Find(h);
    TRect r;
    if (!w || impl_->adoptingServer || !GetWindowRect(h, r) || r.IsEmpty()) return;
    // Size hints first: a window manager keeps a fixed-size window at the size its hints name.
    impl_->ApplyProperties(h, *w);
    XMoveResizeWindow(impl_->display, w->X, r.Left, r.Top, static_cast<unsigned>(r.Width()),
                      static_cast<unsigned>(r.Height()));
    w->Requested.push_back(r);
    if (w->Requested.size() > 64) w->Requested.pop_front();
    w->LastRequest = Clock::now();
    XFlush(impl_->display);
}

void TX11Backend::WindowDestroyed(HWND h) {
    Impl::Win* w = impl_->Find(h);
    if (!w) return;
    const ::Window xw = w->X;
    impl_->DestroyInputContext(xw);
    XDestroyWindow(impl_->display, xw);
    impl_->windows.erase(h);
    std::erase(impl_->appliedOrder, xw);
    if (impl_->captureWindow == h) impl_->captureWindow = nullptr;
    if (impl_->grabbed == xw) impl_->grabbed = 0;
    impl_->UpdateGrab();
    XFlush(impl_->display);
}

void TX11Backend::ZOrderChanged() {
    if (impl_->adoptingServer) return;
    for (HWND h : GetTopLevelWindows()) {
        if (Impl::Win* w = impl_->Find(h)) impl_->RequestAbove(*w, Topmost(h));
    }
    impl_->Restack();
    XFlush(impl_->display);
}

void TX11Backend::WindowAttributesChanged(HWND h) {
    Impl::Win* w = impl_->Find(h);
    if (!w) return;
    impl_->ApplyProperties(h, *w);
    XFlush(impl_->display);
}

} // namespace vcl
