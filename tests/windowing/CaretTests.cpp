// The caret: creation hidden, cumulative hiding, blinking by the desktop clock, repaints under it,
// moves, and its end with its owner window.
#include "WinTestKit.h"
#include "windowing/Backend.h"
#include "windowing/Caret.h"
#include "windowing/Timers.h"

using namespace vcl;
using namespace wintest;

namespace {

class Caret : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterColourClass("CaretSolid", 0x00336699);
        w = log.Make("W", WS_POPUP | WS_VISIBLE, Bounds(100, 100, 80, 40), nullptr, 0, "CaretSolid");
        Application->ProcessMessages();
        background = Pixel(0, 0);
    }
    // A pixel of the window's client area on the screen.
    static uint32_t Pixel(int x, int y) { return Backend().Screen().At(100 + x, 100 + y); }
    // "#" where the caret inverted the background, "." elsewhere, for the client columns 8..13 of
    // row `y`.
    std::string Row(int y) const {
        std::string s;
        for (int x = 8; x < 14; ++x) s += Pixel(x, y) == background ? '.' : Pixel(x, y) == (background ^ 0xFFFFFFu) ? '#' : '?';
        return s;
    }
    void Advance(unsigned ms) {
        Desktop().AdvanceClock(ms);
        Application->ProcessMessages();
    }
    HWND w = nullptr;
    uint32_t background = 0;
};

} // namespace

TEST_F(Caret, StartsHiddenAndBlinksAtTheBlinkTimeOnceShown) {
    ASSERT_TRUE(CreateCaret(w, nullptr, 2, 5));
    ASSERT_TRUE(SetCaretPos(10, 3));
    EXPECT_EQ(GetCaretOwner(), w);
    EXPECT_FALSE(CaretOnScreen());
    EXPECT_EQ(Row(4), "......");
    ASSERT_TRUE(ShowCaret(w));
    EXPECT_EQ(Row(4), "..##..");
    EXPECT_EQ(Row(2), "......");
    EXPECT_EQ(Row(7), "..##..");
    EXPECT_EQ(Row(8), "......");
    const unsigned blink = GetCaretBlinkTime();
    EXPECT_EQ(blink, 530u);
    Advance(blink - 1);
    EXPECT_EQ(Row(4), "..##..");
    Advance(1);
    EXPECT_FALSE(CaretOnScreen());
    EXPECT_EQ(Row(4), "......");
    Advance(blink);
    EXPECT_EQ(Row(4), "..##..");
}

TEST_F(Caret, HidingCountsAndOnlyTheOwnerMayShowIt) {
    HWND other = log.Make("O", WS_POPUP | WS_VISIBLE, Bounds(300, 100, 20, 20));
    CreateCaret(w, nullptr, 1, 4);
    EXPECT_FALSE(ShowCaret(other));
    EXPECT_TRUE(ShowCaret(nullptr)); // null: the owner
    EXPECT_FALSE(ShowCaret(w));      // already shown: nothing to undo
    EXPECT_TRUE(HideCaret(w));
    EXPECT_TRUE(HideCaret(w));
    EXPECT_TRUE(ShowCaret(w));
    EXPECT_FALSE(CaretOnScreen());
    Advance(2000);
    EXPECT_EQ(Row(1), "......"); // hidden carets do not blink
    EXPECT_TRUE(ShowCaret(w));
    EXPECT_TRUE(CaretOnScreen());
}

TEST_F(Caret, MovingShowsItAtTheNewPlaceAndARepaintLeavesNoTrace) {
    CreateCaret(w, nullptr, 1, 4);
    SetCaretPos(9, 0);
    ShowCaret(w);
    Advance(GetCaretBlinkTime()); // off
    SetCaretPos(12, 0);           // a move shows it at once
    EXPECT_EQ(Row(1), "....#.");
    // A repaint of the owner under the caret: the caret is still there, once, afterwards.
    InvalidateRect(w, nullptr, 1);
    Application->ProcessMessages();
    EXPECT_EQ(Row(1), "....#.");
    // A window painting over it from outside BeginPaint: taking the caret off leaves that paint.
    HDC dc = GetDC(w);
    TRect r = Rect(0, 0, 80, 40);
    FillRect(dc, r, GetSysColorBrush(COLOR_WINDOW));
    ReleaseDC(w, dc);
    const uint32_t white = Pixel(12, 1);
    Advance(GetCaretBlinkTime());
    EXPECT_EQ(Pixel(12, 1), white);
}

TEST_F(Caret, GoesWithItsOwnerAndItsTimerToo) {
    CreateCaret(w, nullptr, 1, 4);
    ShowCaret(w);
    EXPECT_EQ(TimerCount(), 1); // the blink
    DestroyWindow(w);
    EXPECT_EQ(GetCaretOwner(), nullptr);
    EXPECT_EQ(TimerCount(), 0);
    EXPECT_FALSE(SetCaretPos(1, 1));
    EXPECT_FALSE(DestroyCaret());
}
