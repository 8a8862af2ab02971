// TScrollBar: keys and mouse as a table of scroll codes and positions, OnScroll changing the
// position, the range rules, the horizontal layout as the vertical one turned, and its looks.
#include "InputKit.h"

namespace stdtest {
namespace {

using ScrollBarTest = StdCtrlsTest;

// The two bars have the same size with width and height swapped, so every vertical rectangle
// should map onto its horizontal one.
TEST_F(ScrollBarTest, HorizontalLayoutIsTheVerticalOneTurned) {
    const TRect vertical{0, 0, 16, 121}, horizontal{0, 0, 121, 16};
    // Positions at the minimum, in between, and at the maximum.
    for (int position : {0, 37, 100}) {
        SCOPED_TRACE(position);
        const TScrollBarLayout v = LayoutScrollBarKind(sbVertical, vertical, 0, 100, position);
        const TScrollBarLayout h = LayoutScrollBarKind(sbHorizontal, horizontal, 0, 100, position);
        // Swapping x and y of both corners mirrors a rectangle across the diagonal, turning a
        // vertical part into its horizontal counterpart.
        auto turned = [](const TRect& r) { return TRect{r.Top, r.Left, r.Bottom, r.Right}; };
        EXPECT_EQ(h.UpArrow, turned(v.UpArrow));
        EXPECT_EQ(h.DownArrow, turned(v.DownArrow));
        EXPECT_EQ(h.Thumb, turned(v.Thumb));
        // Even at the range ends, a 121-pixel bar still has room for a thumb.
        EXPECT_FALSE(h.Thumb.IsEmpty());
        // Every part hit-tests the same way in both.
        for (const TRect* part : {&v.UpArrow, &v.PageUp, &v.Thumb, &v.PageDown, &v.DownArrow}) {
            // An empty part has no point inside it to test.
            if (part->IsEmpty()) continue;
            // One pixel in from the corner, so the point lies inside the part, not on its edge.
            const TPoint pv{part->Left + 1, part->Top + 1};
            EXPECT_EQ(ScrollBarKindPartAt(sbHorizontal, h, {pv.Y, pv.X}), ScrollBarKindPartAt(sbVertical, v, pv));
        }
        // Mapping the thumb's left edge back to a position must give the position it was laid out
        // for, with no rounding drift at 0, 37 or 100.
        EXPECT_EQ(ScrollBarKindPositionFor(sbHorizontal, h, 0, 100, h.Thumb.Left), position);
    }
    // The left arrow of a horizontal bar reports the same code as the up arrow of a vertical one.
    EXPECT_EQ(ScrollBarKindPartAt(sbHorizontal, LayoutScrollBarKind(sbHorizontal, horizontal, 0, 100, 0), {5, 5}),
              SB_LINEUP);
}

// A shown form holding a 121 by 16 horizontal bar. It records every OnScroll code and position and
// every position seen by OnChange.
struct BarForm : ShownForm {
    TScrollBar* bar = Add<TScrollBar>(10, 10, 121, 16);
    std::vector<std::pair<TScrollCode, int>> scrolls;
    std::vector<int> changes;
    BarForm() {
        bar->SetSmallChange(2);
        bar->SetLargeChange(10);
        bar->SetPosition(50);
        // The handlers are attached after SetPosition(50), so the starting position is never
        // recorded.
        bar->OnScroll = [this](TObject*, TScrollCode code, int& pos) { scrolls.emplace_back(code, pos); };
        bar->OnChange = [this](TObject*) { changes.push_back(bar->Position()); };
        Show();
        // Focus lets the key taps reach the bar.
        bar->SetFocus();
    }
};

// Every row starts at 50 with a small change of 2 and a large change of 10. Left gives 50 - 2 =
// 48, PageDown gives 50 + 10 = 60, Home goes to the minimum 0 and End to the maximum 100, each
// followed by scEndScroll.
TEST_F(ScrollBarTest, KeysAndClicksScroll) {
    enum Action { Left, Right, Up, PageDown, PageUp, Home, End, ClickLeftArrow, ClickRightArrow, ClickTrackLeft,
                  ClickTrackRight };
    using S = std::vector<std::pair<TScrollCode, int>>;
    const struct Row {
        const char* name;
        Action action;
        S scrolls;
        int position;
    } rows[] = {
        {"leftIsALineBack", Left, {{scLineUp, 48}, {scEndScroll, 48}}, 48},
        {"upToo", Up, {{scLineUp, 48}, {scEndScroll, 48}}, 48},
        {"rightIsALineOn", Right, {{scLineDown, 52}, {scEndScroll, 52}}, 52},
        {"pageDown", PageDown, {{scPageDown, 60}, {scEndScroll, 60}}, 60},
        {"pageUp", PageUp, {{scPageUp, 40}, {scEndScroll, 40}}, 40},
        {"homeGoesToMin", Home, {{scTop, 0}, {scEndScroll, 0}}, 0},
        {"endGoesToMax", End, {{scBottom, 100}, {scEndScroll, 100}}, 100},
        {"leftArrowClicked", ClickLeftArrow, {{scLineUp, 48}, {scEndScroll, 48}}, 48},
        {"rightArrowClicked", ClickRightArrow, {{scLineDown, 52}, {scEndScroll, 52}}, 52},
        {"trackLeftOfTheThumb", ClickTrackLeft, {{scPageUp, 40}, {scEndScroll, 40}}, 40},
        {"trackRightOfTheThumb", ClickTrackRight, {{scPageDown, 60}, {scEndScroll, 60}}, 60},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BarForm f;
        switch (r.action) {
        case Left: Tap(VK_LEFT); break;
        case Right: Tap(VK_RIGHT); break;
        case Up: Tap(VK_UP); break;
        case PageDown: Tap(VK_NEXT); break;
        case PageUp: Tap(VK_PRIOR); break;
        case Home: Tap(VK_HOME); break;
        case End: Tap(VK_END); break;
        // x = 3 and x = 118 fall on the arrows at the two ends of the 121-pixel bar; x = 20 and x
        // = 100 fall on the track on either side of the thumb at 50.
        case ClickLeftArrow: ClickAt(f.bar, 3, 8); break;
        case ClickRightArrow: ClickAt(f.bar, 118, 8); break;
        case ClickTrackLeft: ClickAt(f.bar, 20, 8); break;
        case ClickTrackRight: ClickAt(f.bar, 100, 8); break;
        }
        EXPECT_EQ(f.scrolls, r.scrolls);
        EXPECT_EQ(f.bar->Position(), r.position);
        // One OnChange per input, even though two scroll notifications arrive: the closing
        // scEndScroll does not change the position again.
        EXPECT_EQ(f.changes, std::vector<int>{r.position});
        // -1 means no part is left pressed once the click has been released.
        EXPECT_EQ(f.bar->PressedPart(), -1);
    }
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition) {
    BarForm f;
    f.bar->SetKind(sbVertical); // turning swaps the size
    EXPECT_EQ(f.bar->Width(), 16);
    EXPECT_EQ(f.bar->Height(), 121);
    // The same layout function gives the thumb at position 50, so the grab point lands on it.
    const TRect thumb = LayoutScrollBarKind(sbVertical, f.bar->ClientRect(), 0, 100, 50).Thumb;
    const TPoint grab{8, thumb.Top + 2};
    DragFromTo(f.bar, grab, {8, 200}); // far past the end: the position stops at Max
    // At least a track, a final scPosition and the closing scEndScroll.
    ASSERT_GE(f.scrolls.size(), 3u);
    EXPECT_EQ(f.scrolls.front().first, scTrack);
    // The final scPosition reports the clamped 100, not a value past the end.
    EXPECT_EQ(f.scrolls[f.scrolls.size() - 2], std::make_pair(scPosition, 100));
    EXPECT_EQ(f.scrolls.back(), std::make_pair(scEndScroll, 100));
    EXPECT_EQ(f.bar->Position(), 100);
    EXPECT_EQ(f.changes, std::vector<int>{100}); // one change: tracking already moved it
}

TEST_F(ScrollBarTest, HeldArrowRepeatsWhileThePointerStaysOnIt) {
    BarForm f;
    // The arrow point is on the right arrow. The away point is 40 pixels down on a 16-pixel-high
    // bar, so it is off the bar.
    const TPoint arrow = ScreenPoint(f.bar, 118, 8), away = ScreenPoint(f.bar, 60, 40);
    // Advancing the clock and then pumping messages lets the repeat timer fire deterministically.
    auto wait = [](unsigned ms) {
        Desktop().AdvanceClock(ms);
        Application->ProcessMessages();
    };
    Desktop().MoveMouse(arrow.X, arrow.Y);
    Desktop().PressMouse(mbLeft);
    Application->ProcessMessages();
    // Trace: the press gives 52, the delay gives 54, two intervals give 58. Nothing happens while
    // the pointer is away, and one interval back on the arrow gives 60.
    EXPECT_EQ(f.bar->Position(), 52) << "the press itself";
    wait(TScrollBar::RepeatDelay - 1);
    EXPECT_EQ(f.bar->Position(), 52) << "nothing before the delay";
    wait(1);
    EXPECT_EQ(f.bar->Position(), 54);
    wait(TScrollBar::RepeatInterval);
    wait(TScrollBar::RepeatInterval);
    EXPECT_EQ(f.bar->Position(), 58) << "then every interval";
    Desktop().MoveMouse(away.X, away.Y);
    wait(4 * TScrollBar::RepeatInterval);
    EXPECT_EQ(f.bar->Position(), 58) << "not while the pointer is off the arrow";
    Desktop().MoveMouse(arrow.X, arrow.Y);
    wait(TScrollBar::RepeatInterval);
    EXPECT_EQ(f.bar->Position(), 60) << "again once it is back";
    Desktop().ReleaseMouse(mbLeft);
    Application->ProcessMessages();
    wait(10 * TScrollBar::RepeatInterval);
    EXPECT_EQ(f.bar->Position(), 60) << "the release ends it";
    // The release closes the sequence with scEndScroll.
    EXPECT_EQ(f.scrolls.back().first, scEndScroll);
}

TEST_F(ScrollBarTest, HeldTrackPagesUntilTheThumbReachesThePointer) {
    BarForm f;
    // x = 90 is on the track to the right of the thumb at 50, so the press pages forward by 10 to
    // 60.
    const TPoint track = ScreenPoint(f.bar, 90, 8);
    Desktop().MoveMouse(track.X, track.Y);
    Desktop().PressMouse(mbLeft);
    Application->ProcessMessages();
    EXPECT_EQ(f.bar->Position(), 60);
    // Twenty delays is more time than the repeats need to bring the thumb under the pointer.
    for (int i = 0; i < 20; ++i) {
        Desktop().AdvanceClock(TScrollBar::RepeatDelay);
        Application->ProcessMessages();
    }
    const int reached = f.bar->Position();
    EXPECT_GT(reached, 60);
    EXPECT_LT(reached, 100) << "it stopped short of the end";
    // Laying the bar out at the reached position shows the pointer's point now hits the thumb,
    // which is why paging stopped.
    EXPECT_EQ(ScrollBarKindPartAt(sbHorizontal, LayoutScrollBarKind(sbHorizontal, f.bar->ClientRect(), 0, 100, reached),
                                  {90, 8}),
              SB_THUMBTRACK)
        << "with the thumb under the pointer";
    Desktop().ReleaseMouse(mbLeft);
    Application->ProcessMessages();
}

TEST_F(ScrollBarTest, OnScrollMayChangeThePositionAndRangeIsChecked) {
    BarForm f;
    // The handler may rewrite the position through the reference, but only for a line down, so
    // Right ends at 75 instead of 52.
    f.bar->OnScroll = [](TObject*, TScrollCode code, int& pos) {
        if (code == scLineDown) pos = 75;
    };
    Tap(VK_RIGHT);
    EXPECT_EQ(f.bar->Position(), 75);
    f.bar->SetPosition(500); // kept within the range
    EXPECT_EQ(f.bar->Position(), 100);
    // Lowering Max below the current 100 pulls the position down to the new Max, -10.
    f.bar->SetMin(-20);
    f.bar->SetMax(-10);
    EXPECT_EQ(f.bar->Position(), -10);
    // A Max below the Min of -20 throws and leaves Max unchanged.
    EXPECT_THROW(f.bar->SetMax(-30), EInvalidOperation);
    EXPECT_EQ(f.bar->Max(), -10);
    // An inconsistent set of parameters passed together also throws.
    EXPECT_THROW(f.bar->SetParams(0, 5, 1), EInvalidOperation);
    // The focused bar shows a dotted rectangle inside its thumb.
    auto focused = PaintWindowed(f.bar, 0);
    // Clearing the active control takes the focus away for the second paint.
    f.form->SetActiveControl(nullptr);
    auto unfocused = PaintWindowed(f.bar, 0);
    // Position -10 is the top of the range -20 to -10, so the thumb sits at the far end.
    const TRect thumb = LayoutScrollBarKind(sbHorizontal, f.bar->ClientRect(), -20, -10, -10).Thumb;
    EXPECT_NE(PixelAt(*focused, thumb.Left + 3, thumb.Top + 2), PixelAt(*unfocused, thumb.Left + 3, thumb.Top + 2));
    // A disabled bar ignores the keys.
    f.bar->SetFocus();
    f.bar->SetEnabled(false);
    // Cleared so that only the effect of the key tap is checked.
    f.changes.clear();
    Tap(VK_LEFT);
    EXPECT_TRUE(f.changes.empty());
}

TEST_F(ScrollBarTest, Looks) {
    TScrollBar bar(nullptr);
    bar.SetBounds(0, 0, 60, 16);
    bar.SetPosition(0);
    auto atStart = PaintWindowed(&bar, 0);
    bar.SetPosition(100);
    auto atEnd = PaintWindowed(&bar, 0);
    bar.SetEnabled(false);
    auto disabled = PaintWindowed(&bar, 0);
    // The thumb moves: the track next to the left arrow is the thumb's face at 0 and the dither at 100.
    EXPECT_EQ(PixelAt(*atStart, 20, 8), ColorToRGB(clBtnFace));
    // Neighbouring pixels differ where the track's dither shows, and are equal on the flat thumb
    // face.
    EXPECT_NE(PixelAt(*atEnd, 20, 8), PixelAt(*atEnd, 21, 8));
    // Disabled: no thumb (all track) and etched arrows (highlight pixels inside the arrow button).
    EXPECT_NE(PixelAt(*disabled, 20, 8), PixelAt(*disabled, 21, 8));
    EXPECT_NE(PixelAt(*disabled, 40, 8), PixelAt(*disabled, 41, 8));
    // Rows of 1, 3, 5 and 7 pixels make the 16 text-coloured pixels of the left arrow.
    EXPECT_EQ(CountOf(*atEnd, clBtnText, {2, 2, 14, 14}), 1 + 3 + 5 + 7); // the arrow, 7 across and 4 deep
    EXPECT_EQ(CountOf(*disabled, clBtnText, {2, 2, 14, 14}), 0);
    // The disabled arrow has no text-coloured pixels but does have shadow ones.
    EXPECT_GT(CountOf(*disabled, clBtnShadow, {2, 2, 14, 14}), 0);
}

} // namespace
} // namespace stdtest
