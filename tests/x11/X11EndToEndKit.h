// The fixture of the X11 end-to-end tests: a private display with a window manager (XSession.h),
// the X11 backend on it, and the ways the tests look at the display: a capture compared with our
// framebuffer, window properties, programs that talk to us through the server.
#pragma once

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <vcl/vcl.h>

#include "XSession.h"

namespace x11e2e {

using namespace vcl;

constexpr int ScreenW = 1024, ScreenH = 768;

class X11EndToEnd : public ::testing::Test {
protected:
    // A fixture whose display can change size says so (it needs the nested server too).
    virtual x11test::TXSession::TKind SessionKind() const { return x11test::TXSession::TKind::Fixed; }

    void SetUp() override {
        const bool resizable = SessionKind() == x11test::TXSession::TKind::Resizable;
        const std::string missing =
            x11test::MissingTool({"Xvfb", "openbox", "xdotool", "xprop", "xmessage", "import", "xclip"});
        const std::string missingNested = resizable ? x11test::MissingTool({"Xephyr"}) : std::string();
        if (!missingNested.empty())
            GTEST_SKIP() << "Xephyr is not installed: the display-size tests need xserver-xephyr";
        if (!missing.empty())
            GTEST_SKIP() << missing
                         << " is not installed: the end-to-end tests need xvfb, openbox, xdotool, x11-utils, xclip "
                            "and imagemagick";
        session_ = std::make_unique<x11test::TXSession>(SessionKind());
        ASSERT_TRUE(session_->Ready()) << session_->Error();
        Application->Reset();
        SetBackend(CreateBackend("x11"));
        ASSERT_EQ(Backend().Name(), "x11");
    }
    void TearDown() override {
        if (!session_) return;
        Application->Reset();
        SetBackend(std::make_unique<TBackend>());
        session_.reset();
    }

    static void Pump() { Application->ProcessMessages(); }
    static bool Until(const std::function<bool()>& done, int ms = 5000) { return x11test::WaitFor(done, &Pump, ms); }

    // A shown form whose client area is one colour, at a place of our choosing.
    static std::unique_ptr<TForm> ShowForm(const std::string& caption, TRect bounds, TColor color) {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetCaption(caption);
        form->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        form->SetColor(color);
        form->Show();
        Pump();
        return form;
    }

    // Runs a program that talks to us through the server (a clipboard reader) while our loop
    // keeps answering; its standard output once it ends (at most 15 s).
    static std::string RunBeside(const std::vector<std::string>& argv) {
        int fds[2];
        if (::pipe(fds) != 0) return {};
        x11test::TChild child(argv, {}, -1, fds[1]);
        ::close(fds[1]);
        std::string out;
        char buf[65536];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            Pump();
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 1) <= 0) continue;
            const ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
        }
        ::close(fds[0]);
        return out;
    }

    static std::string Prop(uintptr_t xw, const std::string& name) {
        return x11test::Run({"xprop", "-id", std::to_string(xw), name}).Out;
    }
    // The whole screen as the X server shows it, 3 bytes a pixel.
    static std::string CaptureDisplay() { return x11test::Run({"import", "-window", "root", "-depth", "8", "rgb:-"}).Out; }
    static TColor DisplayPixel(const std::string& rgb, int x, int y) {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(GetSystemMetrics(SM_CXSCREEN)) +
                           static_cast<size_t>(x)) * 3;
        if (rgb.size() < at + 3) return clNone;
        return RGB(static_cast<unsigned char>(rgb[at]), static_cast<unsigned char>(rgb[at + 1]),
                   static_cast<unsigned char>(rgb[at + 2]));
    }
    // Pixels in `area` where the display differs from our framebuffer.
    static int Mismatches(const std::string& rgb, const TRect& area) {
        const TSurface& screen = ScreenSurface();
        int bad = 0;
        for (int y = area.Top; y < area.Bottom; ++y) {
            for (int x = area.Left; x < area.Right; ++x) {
                if (DisplayPixel(rgb, x, y) != static_cast<TColor>(PixelToColorRef(screen.At(x, y) & 0xFFFFFF))) ++bad;
            }
        }
        return bad;
    }
    // Activates the form through the window manager and waits until it has the keyboard focus.
    static void FocusOnDisplay(const TForm& form) {
        const std::string id = WindowAt(form);
        x11test::Run({"xdotool", "windowactivate", "--sync", id});
        EXPECT_TRUE(Until([&] { return x11test::Run({"xdotool", "getwindowfocus"}).Out == id + "\n"; }));
    }
    static std::string WindowAt(const TForm& form) { return std::to_string(NativeWindowHandle(const_cast<TForm*>(&form))); }

    std::unique_ptr<x11test::TXSession> session_;
};

} // namespace x11e2e
