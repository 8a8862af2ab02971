/*
 * Checks what the simulated screen shows after painting, on a 12 by 8 screen read back as text.
 * Picture turns each pixel into one character and Rows builds the expected text the same way, so
 * whole screens compare as strings. Pixels change only once the message loop, UpdateWindow or
 * RedrawWindow has run the paints. Windows come from the fixture's Make, using colour classes
 * registered in SetUp. The cases cover a transparent window, uncovered areas, DC clipping, a
 * border frame, partial invalidation, WS_CLIPCHILDREN, screen capture, caption colours, a scheme
 * change and synchronous repaint.
 */
#include "WinTestKit.h"

#include "graphics/DeviceContext.h"

using namespace vcl;
using namespace wintest;

namespace {

// The screen as characters: '.' desktop, R red, B blue, k black, W white, ? anything else.
std::string Picture() {
    // Reads through a DC for no window, row by row, so each output line is one screen row ending
    // in a newline.
    HDC dc = GetDC(nullptr);
    std::string out;
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            char ch = '?';
            // The desktop colour is tested first, so a pixel matching it reads '.' even if it also
            // equals a named colour.
            if (c == GetSysColor(COLOR_BACKGROUND)) ch = '.';
            else if (c == 0x0000FF) ch = 'R';
            else if (c == 0xFF0000) ch = 'B';
            else if (c == 0x000000) ch = 'k';
            else if (c == 0xFFFFFF) ch = 'W';
            out += ch;
        }
        out += '\n';
    }
    ReleaseDC(nullptr, dc);
    return out;
}

std::string Rows(std::initializer_list<const char*> rows) {
    std::string out;
    // Adds the same trailing newline per row that Picture writes, so the strings match exactly.
    for (const char* r : rows) out += std::string(r) + "\n";
    return out;
}

class Painting : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Desktop().SetScreenSize(12, 8);
        RegisterColourClass("Red", clRed);
        RegisterColourClass("Blue", clBlue);
        RegisterColourClass("Glass", clNone);
        RegisterColourClass("White", clWhite);
    }
    HWND Make(const std::string& cls, TRect r, DWORD style = WS_POPUP | WS_VISIBLE, DWORD ex = 0, HWND parent = nullptr) {
        // The counter is shared across classes, so the first window is "Red1" and the second
        // "Blue2" whatever their classes; the log hooks below use these names.
        return log.Make(cls + std::to_string(++count), style, r, parent, ex, cls);
    }
    int count = 0;
};

} // namespace

TEST_F(Painting, ScreenReadsWhatIsVisibleBehindATransparentWindow) {
    Make("Red", Bounds(1, 1, 6, 4));
    // WS_EX_TRANSPARENT: the window still takes the pointer, but the red beneath, at columns 1 to
    // 6 and rows 1 to 4, shows through.
    HWND glass = Make("Glass", Bounds(4, 2, 6, 4), WS_POPUP | WS_VISIBLE, WS_EX_TRANSPARENT);
    Application->ProcessMessages();
    EXPECT_EQ(WindowFromPoint({5, 3}), glass); // it still takes the pointer
    EXPECT_EQ(Picture(), Rows({"............",
                               ".RRRRRR.....",
                               ".RRRRRR.....",
                               ".RRRRRR.....",
                               ".RRRRRR.....",
                               "............",
                               "............",
                               "............"}));
    // An ordinary window in the same place covers the red.
    Make("Blue", Bounds(4, 2, 6, 4));
    Application->ProcessMessages();
    EXPECT_EQ(Picture(), Rows({"............",
                               ".RRRRRR.....",
                               ".RRRBBBBBB..",
                               ".RRRBBBBBB..",
                               ".RRRBBBBBB..",
                               "....BBBBBB..",
                               "............",
                               "............"}));
}

TEST_F(Painting, MovingAWindowRepaintsWhatItUncovers) {
    Make("Red", Bounds(1, 1, 6, 4));
    HWND blue = Make("Blue", Bounds(3, 2, 4, 4));
    Application->ProcessMessages();
    // Moving blue from (3,2) to (7,3) uncovers part of red, which must repaint red there.
    MoveWindow(blue, 7, 3, 4, 4);
    Application->ProcessMessages();
    EXPECT_EQ(Picture(), Rows({"............",
                               ".RRRRRR.....",
                               ".RRRRRR.....",
                               ".RRRRRRBBBB.",
                               ".RRRRRRBBBB.",
                               ".......BBBB.",
                               ".......BBBB.",
                               "............"}));
    DestroyWindow(blue);
    Application->ProcessMessages();
    EXPECT_EQ(Picture(), Rows({"............",
                               ".RRRRRR.....",
                               ".RRRRRR.....",
                               ".RRRRRR.....",
                               ".RRRRRR.....",
                               "............",
                               "............",
                               "............"}));
}

TEST_F(Painting, WindowDCIsClippedToTheVisiblePartOfItsWindow) {
    HWND red = Make("Red", Bounds(1, 1, 6, 4));
    Make("Blue", Bounds(4, 2, 6, 4));
    Application->ProcessMessages();
    HDC dc = GetDC(red);
    HBRUSH black = CreateSolidBrush(0x000000);
    // The DC is clipped to the part of red not under blue, so the black stops at blue's edge and
    // at red's own rectangle.
    FillRect(dc, TRect{-5, -5, 50, 50}, black); // far more than the window
    DeleteObject(black);
    ReleaseDC(red, dc);
    EXPECT_EQ(OpenWindowDCCount(), 0);
    EXPECT_EQ(Picture(), Rows({"............",
                               ".kkkkkk.....",
                               ".kkkBBBBBB..",
                               ".kkkBBBBBB..",
                               ".kkkBBBBBB..",
                               "....BBBBBB..",
                               "............",
                               "............"}));
}

TEST_F(Painting, SingleBorderFrameSurroundsTheClientArea) {
    // The 6 by 5 outer rectangle at (2,1) gets a one-pixel frame, leaving a 4 by 3 white client
    // inside.
    Make("White", Bounds(2, 1, 6, 5), WS_POPUP | WS_VISIBLE | WS_BORDER);
    Application->ProcessMessages();
    EXPECT_EQ(Picture(), Rows({"............",
                               "..kkkkkk....",
                               "..kWWWWk....",
                               "..kWWWWk....",
                               "..kWWWWk....",
                               "..kkkkkk....",
                               "............",
                               "............"}));
}

TEST_F(Painting, PaintCoversOnlyTheInvalidatedPart) {
    COLORREF ink = 0xFF0000;
    HWND w = Make("White", Bounds(1, 1, 8, 5));
    TRect painted;
    // The first paint fills the whole client in blue; the later paint uses black.
    log.On("White1", [&](HWND h, TMessage& m) {
        if (m.Msg != WM_PAINT) return false;
        TPaintStruct ps;
        HDC dc = BeginPaint(h, ps);
        painted = ps.rcPaint;
        HBRUSH br = CreateSolidBrush(ink);
        TRect all;
        GetClientRect(h, all);
        FillRect(dc, all, br); // the clip keeps it to the invalid part
        DeleteObject(br);
        EndPaint(h, ps);
        return true;
    });
    Application->ProcessMessages();
    ink = 0x000000;
    TRect part{2, 1, 5, 3};
    // Client rectangle (2,1)-(5,3) of a window at (1,1) is screen columns 3 to 5, rows 2 and 3;
    // with erase off, the blue elsewhere stays.
    InvalidateRect(w, &part, 0);
    Application->ProcessMessages();
    EXPECT_EQ(painted, part);
    EXPECT_EQ(Picture(), Rows({"............",
                               ".BBBBBBBB...",
                               ".BBkkkBBB...",
                               ".BBkkkBBB...",
                               ".BBBBBBBB...",
                               ".BBBBBBBB...",
                               "............",
                               "............"}));
    EXPECT_FALSE(AnyWindowNeedsPaint());
}

TEST_F(Painting, ChildrenPaintAgainAfterAParentWithoutClipChildren) {
    HWND parent = Make("Red", Bounds(1, 1, 8, 6));
    Make("Blue", Bounds(2, 1, 3, 2), WS_CHILD | WS_VISIBLE, 0, parent);
    Application->ProcessMessages();
    // Without WS_CLIPCHILDREN the parent paints over the child, so the child must paint again
    // afterwards for blue to stay at columns 3 to 5.
    InvalidateRect(parent, nullptr, 1);
    Application->ProcessMessages();
    std::string expected = Rows({"............",
                                 ".RRRRRRRR...",
                                 ".RRBBBRRR...",
                                 ".RRBBBRRR...",
                                 ".RRRRRRRR...",
                                 ".RRRRRRRR...",
                                 ".RRRRRRRR...",
                                 "............"});
    EXPECT_EQ(Picture(), expected);
    // With WS_CLIPCHILDREN the parent's own DC leaves the child alone.
    SetWindowLong(parent, GWL_STYLE, GetWindowLong(parent, GWL_STYLE) | WS_CLIPCHILDREN);
    Application->ProcessMessages();
    HDC dc = GetDC(parent);
    HBRUSH black = CreateSolidBrush(0x000000);
    // The parent's DC now excludes the child, so the black leaves the blue alone.
    FillRect(dc, TRect{0, 0, 8, 6}, black);
    DeleteObject(black);
    ReleaseDC(parent, dc);
    EXPECT_EQ(Picture(), Rows({"............",
                               ".kkkkkkkk...",
                               ".kkBBBkkk...",
                               ".kkBBBkkk...",
                               ".kkkkkkkk...",
                               ".kkkkkkkk...",
                               ".kkkkkkkk...",
                               "............"}));
}

TEST_F(Painting, CaptureScreenCopiesTheScreen) {
    Make("Red", Bounds(1, 1, 2, 2));
    Application->ProcessMessages();
    auto bmp = CaptureScreen();
    ASSERT_EQ(bmp->Width(), 12);
    ASSERT_EQ(bmp->Height(), 8);
    // Red covers only (1,1) to (2,2), so (3,3) is background.
    EXPECT_EQ(bmp->Pixels(1, 1), clRed);
    EXPECT_EQ(bmp->Pixels(3, 3), static_cast<TColor>(GetSysColor(COLOR_BACKGROUND)));
}

TEST_F(Painting, CaptionShowsTheActiveStateInItsColour) {
    Desktop().SetScreenSize(200, 100);
    HWND a = log.Make("A", WS_POPUP | WS_CAPTION | WS_VISIBLE, Bounds(10, 10, 80, 60));
    HWND b = log.Make("B", WS_POPUP | WS_CAPTION | WS_VISIBLE, Bounds(100, 10, 80, 60));
    Application->ProcessMessages();
    HDC dc = GetDC(nullptr);
    // Caption row, away from any text: right end of each caption bar.
    COLORREF ca = GetPixel(dc, 10 + 80 - 5, 15), cb = GetPixel(dc, 100 + 80 - 5, 15);
    ReleaseDC(nullptr, dc);
    // B, made last, starts as the active window.
    EXPECT_EQ(cb, GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(ca, GetSysColor(COLOR_INACTIVECAPTION));
    SetActiveWindow(a);
    Application->ProcessMessages();
    dc = GetDC(nullptr);
    EXPECT_EQ(GetPixel(dc, 10 + 80 - 5, 15), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(GetPixel(dc, 100 + 80 - 5, 15), GetSysColor(COLOR_INACTIVECAPTION));
    ReleaseDC(nullptr, dc);
    (void)b;
}

TEST_F(Painting, SchemeChangeReachesTopLevelWindowsAndRepaintsFrames) {
    struct SchemeGuard {
        // Restores the colours when the test leaves, even after a failed check, so the red frame
        // colour does not reach later tests.
        ~SchemeGuard() { ResetSysColors(); }
    } guard;
    HWND w = Make("White", Bounds(2, 1, 6, 5), WS_POPUP | WS_VISIBLE | WS_BORDER);
    Make("Blue", Bounds(1, 1, 2, 2), WS_CHILD | WS_VISIBLE, 0, w);
    int told = 0;
    log.On("White1", [&](HWND, TMessage& m) {
        if (m.Msg == WM_SYSCOLORCHANGE) ++told;
        return false;
    });
    Application->ProcessMessages();
    int index = COLOR_WINDOWFRAME;
    COLORREF red = 0x0000FF;
    SetSysColors(1, &index, &red);
    // The change reaches the top-level window synchronously, before any loop runs.
    EXPECT_EQ(told, 1);
    Application->ProcessMessages();
    // The frame now takes the new frame colour. The child's Bounds(1,1,2,2) is relative to the
    // client, which starts inside the border at screen (3,2), so blue lands at columns 4 and 5,
    // rows 3 and 4.
    EXPECT_EQ(Picture(), Rows({"............",
                               "..RRRRRR....",
                               "..RWWWWR....",
                               "..RWBBWR....",
                               "..RWBBWR....",
                               "..RRRRRR....",
                               "............",
                               "............"}));
}

TEST_F(Painting, UpdateAndRedrawPaintAtOnceWithoutTheLoop) {
    HWND parent = Make("Red", Bounds(1, 1, 8, 6), WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND child = Make("Blue", Bounds(1, 1, 3, 2), WS_CHILD | WS_VISIBLE, 0, parent);
    std::vector<std::string> painted;
    auto note = [&](const std::string& n) {
        // n is copied because the argument is gone by the time a paint arrives; painted lives for
        // the whole test.
        return [&painted, n](HWND, TMessage& m) {
            if (m.Msg == WM_PAINT) painted.push_back(n);
            return false;
        };
    };
    log.On("Red1", note("parent"));
    log.On("Blue2", note("child"));
    EXPECT_TRUE(AnyWindowNeedsPaint());
    UpdateWindow(parent); // the parent only, before any message loop
    EXPECT_EQ(painted, (Lines{"parent"}));
    EXPECT_TRUE(AnyWindowNeedsPaint()); // the child still waits
    // Paints the parent a second time, then the child, before the call returns.
    RedrawWindow(parent, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(painted, (Lines{"parent", "parent", "child"}));
    EXPECT_FALSE(AnyWindowNeedsPaint());
    // Validation takes a pending request back.
    InvalidateRect(child, nullptr, 1);
    // Withdraws the child's pending invalidation, so the loop below paints nothing and the count
    // stays 3.
    RedrawWindow(child, nullptr, RDW_VALIDATE);
    EXPECT_FALSE(AnyWindowNeedsPaint());
    Application->ProcessMessages();
    EXPECT_EQ(painted.size(), 3u);
    EXPECT_EQ(Picture(), Rows({"............",
                               ".RRRRRRRR...",
                               ".RBBBRRRR...",
                               ".RBBBRRRR...",
                               ".RRRRRRRR...",
                               ".RRRRRRRR...",
                               ".RRRRRRRR...",
                               "............"}));
}
