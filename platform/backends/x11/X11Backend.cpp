#include "backends/x11/X11Backend.h"

#include <poll.h>

#include <cerrno>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "windowing/Input.h"
#include "windowing/Messages.h"
#include "windowing/Queue.h"
#include "windowing/Window.h"

// Xlib last: its macros (None, Bool, Status ...) must not meet our headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace vcl {

struct TX11Backend::Impl {
    Display* display = nullptr;
    ::Window root = 0;
    Atom wmDelete = 0, netState = 0, netAbove = 0, motifHints = 0;
    std::map<HWND, ::Window> windows;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    ~Impl() {
        if (!display) return;
        for (auto& [h, w] : windows) XDestroyWindow(display, w);
        XCloseDisplay(display);
    }

    HWND Owner(::Window w) const {
        for (auto& [h, x] : windows) {
            if (x == w) return h;
        }
        return nullptr;
    }

    void Push(HWND h, ::Window xw, const TRect& area) {
        TRect wr;
        if (!GetWindowRect(h, wr)) return;
        TSurface& screen = ScreenSurface();
        TRect r{std::max({wr.Left, area.Left, 0}), std::max({wr.Top, area.Top, 0}),
                std::min({wr.Right, area.Right, screen.Width()}), std::min({wr.Bottom, area.Bottom, screen.Height()})};
        if (r.IsEmpty()) return;
        std::vector<uint32_t> pixels(static_cast<size_t>(r.Width()) * r.Height());
        for (int y = r.Top; y < r.Bottom; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y - r.Top) * r.Width()], screen.Row(y) + r.Left,
                        sizeof(uint32_t) * static_cast<size_t>(r.Width()));
        Visual* visual = DefaultVisual(display, DefaultScreen(display));
        auto depth = static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display)));
        XImage* image = XCreateImage(display, visual, depth, ZPixmap, 0, reinterpret_cast<char*>(pixels.data()),
                                     static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()), 32, 0);
        if (!image) return;
        GC gc = DefaultGC(display, DefaultScreen(display));
        XPutImage(display, xw, gc, image, 0, 0, r.Left - wr.Left, r.Top - wr.Top, static_cast<unsigned>(r.Width()),
                  static_cast<unsigned>(r.Height()));
        image->data = nullptr; // the pixels belong to the vector
        XDestroyImage(image);
    }

    void SetAbove(::Window xw, bool above) {
        // Before mapping the state is a property; the window manager reads it when mapping.
        if (above)
            XChangeProperty(display, xw, netState, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&netAbove), 1);
        else
            XDeleteProperty(display, xw, netState);
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = xw;
        e.xclient.message_type = netState;
        e.xclient.format = 32;
        e.xclient.data.l[0] = above ? 1 : 0;
        e.xclient.data.l[1] = static_cast<long>(netAbove);
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
};

namespace {

WORD KeySymToVk(KeySym ks) {
    if (ks >= XK_a && ks <= XK_z) return static_cast<WORD>('A' + (ks - XK_a));
    if (ks >= XK_A && ks <= XK_Z) return static_cast<WORD>(ks);
    if (ks >= XK_0 && ks <= XK_9) return static_cast<WORD>(ks);
    if (ks >= XK_F1 && ks <= XK_F12) return static_cast<WORD>(VK_F1 + (ks - XK_F1));
    switch (ks) {
    case XK_Return: return VK_RETURN;
    case XK_Escape: return VK_ESCAPE;
    case XK_BackSpace: return VK_BACK;
    case XK_Tab: return VK_TAB;
    case XK_space: return VK_SPACE;
    case XK_Left: return VK_LEFT;
    case XK_Right: return VK_RIGHT;
    case XK_Up: return VK_UP;
    case XK_Down: return VK_DOWN;
    case XK_Home: return VK_HOME;
    case XK_End: return VK_END;
    case XK_Prior: return VK_PRIOR;
    case XK_Next: return VK_NEXT;
    case XK_Insert: return VK_INSERT;
    case XK_Delete: return VK_DELETE;
    case XK_Shift_L: case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L: case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L: case XK_Alt_R: return VK_MENU;
    default: return VK_PACKET;
    }
}

std::unique_ptr<TBackend> MakeX11() { return std::make_unique<TX11Backend>(); }
const bool registered = RegisterBackendMaker("x11", &MakeX11);

} // namespace

TX11Backend::TX11Backend() : impl_(std::make_unique<Impl>()) {
    impl_->display = XOpenDisplay(nullptr);
    if (!impl_->display) throw Exception("The x11 backend cannot open the display (is DISPLAY set?)");
    Display* d = impl_->display;
    impl_->root = DefaultRootWindow(d);
    impl_->wmDelete = XInternAtom(d, "WM_DELETE_WINDOW", False);
    impl_->netState = XInternAtom(d, "_NET_WM_STATE", False);
    impl_->netAbove = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);
    impl_->motifHints = XInternAtom(d, "_MOTIF_WM_HINTS", False);
    int s = DefaultScreen(d);
    int depth = DefaultDepth(d, s);
    if (depth != 24 && depth != 32) {
        XCloseDisplay(d);
        impl_->display = nullptr;
        throw Exception("The x11 backend needs a 24- or 32-bit true-colour display (this one has depth " +
                        std::to_string(depth) + ")");
    }
    TBackend::SetScreenSize(DisplayWidth(d, s), DisplayHeight(d, s));
    (void)registered;
}

TX11Backend::~TX11Backend() = default;

DWORD TX11Backend::Now() const {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - impl_->start);
    return static_cast<DWORD>(ms.count()) + 1;
}

void TX11Backend::WindowShown(HWND h) {
    Display* d = impl_->display;
    TRect r;
    if (!GetWindowRect(h, r) || r.IsEmpty()) return;
    ::Window xw;
    auto it = impl_->windows.find(h);
    if (it == impl_->windows.end()) {
        XSetWindowAttributes attrs{};
        attrs.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                           KeyReleaseMask | StructureNotifyMask | FocusChangeMask;
        xw = XCreateWindow(d, impl_->root, r.Left, r.Top, static_cast<unsigned>(r.Width()),
                           static_cast<unsigned>(r.Height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWEventMask, &attrs);
        // The frame is ours (drawn into the framebuffer): ask the window manager not to add one.
        long hints[5] = {2, 0, 0, 0, 0};
        XChangeProperty(d, xw, impl_->motifHints, impl_->motifHints, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(hints), 5);
        XSetWMProtocols(d, xw, &impl_->wmDelete, 1);
        std::string title = GetWindowText(h);
        XStoreName(d, xw, title.c_str());
        XSizeHints size{};
        size.flags = PPosition | USPosition;
        size.x = r.Left;
        size.y = r.Top;
        XSetWMNormalHints(d, xw, &size);
        impl_->windows[h] = xw;
    } else {
        xw = it->second;
    }
    impl_->SetAbove(xw, (GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
    XMapRaised(d, xw);
    XMoveWindow(d, xw, r.Left, r.Top);
    impl_->Push(h, xw, r);
    XFlush(d);
}

void TX11Backend::WindowHidden(HWND h) {
    auto it = impl_->windows.find(h);
    if (it == impl_->windows.end()) return;
    XUnmapWindow(impl_->display, it->second);
    XFlush(impl_->display);
}

void TX11Backend::WindowMoved(HWND h) {
    auto it = impl_->windows.find(h);
    TRect r;
    if (it == impl_->windows.end() || !GetWindowRect(h, r) || r.IsEmpty()) return;
    XMoveResizeWindow(impl_->display, it->second, r.Left, r.Top, static_cast<unsigned>(r.Width()),
                      static_cast<unsigned>(r.Height()));
    XFlush(impl_->display);
}

void TX11Backend::WindowDestroyed(HWND h) {
    auto it = impl_->windows.find(h);
    if (it == impl_->windows.end()) return;
    XDestroyWindow(impl_->display, it->second);
    impl_->windows.erase(it);
    XFlush(impl_->display);
}

void TX11Backend::ZOrderChanged() {
    // Restack the X windows in our order, top first, and follow the top-most flags.
    std::vector<::Window> order;
    for (HWND h : GetTopLevelWindows()) {
        auto it = impl_->windows.find(h);
        if (it == impl_->windows.end()) continue;
        order.push_back(it->second);
        impl_->SetAbove(it->second, (GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
    }
    if (!order.empty()) XRestackWindows(impl_->display, order.data(), static_cast<int>(order.size()));
    XFlush(impl_->display);
}

void TX11Backend::PixelsChanged(const TRect& area) {
    for (auto& [h, xw] : impl_->windows) impl_->Push(h, xw, area);
    XFlush(impl_->display);
}

bool TX11Backend::PollInput() {
    Display* d = impl_->display;
    bool any = false;
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        TRawInput in;
        in.Time = Now();
        switch (e.type) {
        case MotionNotify:
            in.Kind = TRawInputKind::MouseMove;
            in.Pt = {e.xmotion.x_root, e.xmotion.y_root};
            QueueRawInput(in);
            any = true;
            break;
        case ButtonPress:
        case ButtonRelease:
            if (e.xbutton.button == 4 || e.xbutton.button == 5) {
                // Buttons 4 and 5 are the wheel's notches (one press each, away and towards).
                if (e.type != ButtonPress) break;
                in.Kind = TRawInputKind::Wheel;
                in.Pt = {e.xbutton.x_root, e.xbutton.y_root};
                in.WheelDelta = e.xbutton.button == 4 ? 120 : -120;
                QueueRawInput(in);
                any = true;
                break;
            }
            if (e.xbutton.button > 3) break;
            in.Kind = e.type == ButtonPress ? TRawInputKind::ButtonDown : TRawInputKind::ButtonUp;
            in.Pt = {e.xbutton.x_root, e.xbutton.y_root};
            in.Button = e.xbutton.button == 1 ? mbLeft : e.xbutton.button == 3 ? mbRight : mbMiddle;
            QueueRawInput(in);
            any = true;
            break;
        case KeyPress:
        case KeyRelease: {
            char buf[8] = {};
            KeySym ks = 0;
            int n = XLookupString(&e.xkey, buf, sizeof buf, &ks, nullptr);
            in.Kind = e.type == KeyPress ? TRawInputKind::KeyDown : TRawInputKind::KeyUp;
            in.Key = KeySymToVk(ks);
            if (e.type == KeyPress && n == 1) in.Char = static_cast<unsigned char>(buf[0]);
            QueueRawInput(in);
            any = true;
            break;
        }
        case Expose: {
            HWND h = impl_->Owner(e.xexpose.window);
            TRect wr;
            if (h && GetWindowRect(h, wr))
                impl_->Push(h, e.xexpose.window,
                            Bounds(wr.Left + e.xexpose.x, wr.Top + e.xexpose.y, e.xexpose.width, e.xexpose.height));
            break;
        }
        case ClientMessage:
            if (static_cast<Atom>(e.xclient.data.l[0]) == impl_->wmDelete) {
                if (HWND h = impl_->Owner(e.xclient.window)) {
                    PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
                    any = true;
                }
            }
            break;
        default:
            break;
        }
    }
    return any;
}

void TX11Backend::WaitForInput(std::vector<pollfd>& extra, int timeoutMs) {
    // The display connection and the loop's wait sources together, so that neither is polled.
    XFlush(impl_->display);
    std::vector<pollfd> set = extra;
    set.push_back({ConnectionNumber(impl_->display), POLLIN, 0});
    while (!XPending(impl_->display)) {
        for (pollfd& p : set) p.revents = 0;
        const int n = poll(set.data(), set.size(), timeoutMs);
        if (n == 0 || (n < 0 && errno != EINTR)) break; // a timer is due (or poll failed)
        bool sourceReady = false;
        for (size_t i = 0; i + 1 < set.size(); ++i) sourceReady = sourceReady || set[i].revents != 0;
        if (sourceReady) break;
    }
    for (size_t i = 0; i < extra.size(); ++i) extra[i].revents = set[i].revents;
    PollInput();
}

} // namespace vcl
