// Runs only where an X display is available (for example under xvfb-run) and the x11 backend is
// built in; skipped otherwise.
#include <cstdlib>

#include "WinTestKit.h"

#include "windowing/Backend.h"

using namespace vcl;
using namespace wintest;

TEST(X11Backend, ShowsWindowsAndKeepsTheFramebuffer) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    std::unique_ptr<TBackend> x11;
    try {
        x11 = CreateBackend("x11");
    } catch (const Exception& e) {
        GTEST_SKIP() << e.what();
    }
    Application->Reset();
    SetBackend(std::move(x11));
    EXPECT_EQ(Backend().Name(), "x11");
    RegisterColourClass("Red", clRed);
    HWND w = CreateWindowEx(WS_EX_TOPMOST, "Red", "x11", WS_POPUP | WS_VISIBLE, 10, 10, 40, 30, nullptr, nullptr);
    Application->ProcessMessages();
    EXPECT_EQ(CaptureScreen()->Pixels(20, 20), clRed);
    MoveWindow(w, 60, 10, 40, 30);
    Application->ProcessMessages();
    EXPECT_EQ(CaptureScreen()->Pixels(70, 20), clRed);
    DestroyWindow(w);
    Application->ProcessMessages();
    Application->Reset();
    SetBackend(CreateBackend("headless"));
    EXPECT_EQ(Backend().Name(), "headless");
}
