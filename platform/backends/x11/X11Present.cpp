// Presenting: framebuffer areas go to the X windows that show them, through one shared-memory
// image the size of the screen when the server offers MIT-SHM on this machine, with XPutImage
// straight from the framebuffer otherwise. Damage collects between two presents, so a paint that
// releases many device contexts goes out once, and only the damaged rectangles travel.
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

#include "windowing/Window.h"
// Xlib last (X11Internal.h brings it): its macros must not meet our headers.
#include "backends/x11/X11Internal.h"

#include <X11/extensions/XShm.h>

namespace vcl {
namespace x11 {

struct TPresenter::Shm {
    Display* Dpy = nullptr;
    XShmSegmentInfo Info{};
    XImage* Image = nullptr;
    bool Attached = false;

    ~Shm() {
        if (Attached) {
            XShmDetach(Dpy, &Info);
            XSync(Dpy, False);
        }
        if (Image) {
            Image->data = nullptr;
            XDestroyImage(Image);
        }
        if (Info.shmaddr && Info.shmaddr != reinterpret_cast<char*>(-1)) shmdt(Info.shmaddr);
    }
};

namespace {

// Whether an attach failed (the server may be remote, or refuse the segment).
bool gAttachFailed = false;
int NoteAttachError(Display*, XErrorEvent*) {
    gAttachFailed = true;
    return 0;
}

} // namespace

TPresenter::TPresenter(Display* display, int width, int height, bool allowShm) : display_(display) {
    gc_ = XCreateGC(display, DefaultRootWindow(display), 0, nullptr);
    if (!allowShm || !XShmQueryExtension(display) || width <= 0 || height <= 0) return;
    auto shm = std::make_unique<Shm>();
    shm->Dpy = display;
    const int scr = DefaultScreen(display);
    shm->Image = XShmCreateImage(display, DefaultVisual(display, scr), static_cast<unsigned>(DefaultDepth(display, scr)),
                                 ZPixmap, nullptr, &shm->Info, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height));
    if (!shm->Image || shm->Image->bits_per_pixel != 32) return;
    const size_t bytes = static_cast<size_t>(shm->Image->bytes_per_line) * static_cast<size_t>(height);
    shm->Info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shm->Info.shmid < 0) return;
    shm->Info.shmaddr = static_cast<char*>(shmat(shm->Info.shmid, nullptr, 0));
    // Marked for removal at once: the segment goes away with its last user, even on a crash.
    shmctl(shm->Info.shmid, IPC_RMID, nullptr);
    if (shm->Info.shmaddr == reinterpret_cast<char*>(-1)) return;
    shm->Image->data = shm->Info.shmaddr;
    shm->Info.readOnly = True;
    XSync(display, False);
    gAttachFailed = false;
    auto previous = XSetErrorHandler(&NoteAttachError);
    const bool attached = XShmAttach(display, &shm->Info);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!attached || gAttachFailed) return;
    shm->Attached = true;
    shm_ = std::move(shm);
}

TPresenter::~TPresenter() {
    shm_.reset();
    if (gc_) XFreeGC(display_, gc_);
}

void TPresenter::Put(::Window xw, const TRect& wr, const TRect& r, const TSurface& screen) {
    const auto w = static_cast<unsigned>(r.Width()), h = static_cast<unsigned>(r.Height());
    if (shm_) {
        XImage* img = shm_->Image;
        for (int y = r.Top; y < r.Bottom; ++y)
            std::memcpy(img->data + static_cast<size_t>(y) * static_cast<size_t>(img->bytes_per_line) +
                            static_cast<size_t>(r.Left) * 4,
                        screen.Row(y) + r.Left, static_cast<size_t>(r.Width()) * 4);
        XShmPutImage(display_, xw, gc_, img, r.Left, r.Top, r.Left - wr.Left, r.Top - wr.Top, w, h, False);
        pendingShm_ = true;
        return;
    }
    // Plain requests copy the pixels into the request at once: the image can point straight
    // at the framebuffer.
    const int scr = DefaultScreen(display_);
    XImage* img = XCreateImage(display_, DefaultVisual(display_, scr), static_cast<unsigned>(DefaultDepth(display_, scr)),
                               ZPixmap, 0, reinterpret_cast<char*>(const_cast<uint32_t*>(screen.Row(0))),
                               static_cast<unsigned>(screen.Width()), static_cast<unsigned>(screen.Height()), 32,
                               screen.Width() * 4);
    if (!img) return;
    XPutImage(display_, xw, gc_, img, r.Left, r.Top, r.Left - wr.Left, r.Top - wr.Top, w, h);
    img->data = nullptr; // the pixels belong to the framebuffer
    XDestroyImage(img);
}

void TPresenter::Finish() {
    if (!pendingShm_) return;
    // The segment is written again on the next present: the server must be done reading it.
    XSync(display_, False);
    pendingShm_ = false;
}

} // namespace x11

void TX11Backend::Impl::ResetPresenter() {
    presenter.reset();
    const TSurface& s = ScreenSurface();
    presenter = std::make_unique<x11::TPresenter>(display, s.Width(), s.Height(), allowShm);
    damage.Clear();
}

void TX11Backend::Impl::Damage(const TRect& area) {
    const TSurface& s = ScreenSurface();
    TRect r{std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, s.Width()),
            std::min(area.Bottom, s.Height())};
    if (!r.IsEmpty()) damage.Union(r);
}

void TX11Backend::Impl::Present() {
    if (damage.IsEmpty() || !presenter) return;
    const TSurface& screen = ScreenSurface();
    // Many small rectangles cost more in requests than their bounds cost in pixels.
    std::vector<TRect> rects(damage.begin(), damage.end());
    if (rects.size() > 32) rects = {damage.BoundsRect()};
    damage.Clear();
    for (auto& [h, w] : windows) {
        if (!w.Mapped) continue;
        TRect wr;
        if (!GetWindowRect(h, wr)) continue;
        for (const TRect& d : rects) {
            TRect r{std::max(d.Left, wr.Left), std::max(d.Top, wr.Top), std::min(d.Right, wr.Right),
                    std::min(d.Bottom, wr.Bottom)};
            if (!r.IsEmpty()) presenter->Put(w.X, wr, r, screen);
        }
    }
    presenter->Finish();
    XFlush(display);
}

} // namespace vcl
