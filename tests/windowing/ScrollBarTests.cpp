// The window scroll bar: its geometry as a pure function, the inverse from thumb to position, the
// state SetScrollInfo keeps, and the client area it takes.
#include <gtest/gtest.h>

#include "WinTestKit.h"
#include "windowing/ScrollBar.h"

namespace {

using namespace vcl;

SCROLLINFO Info(int min, int max, UINT page, int pos) {
    SCROLLINFO s;
    s.fMask = SIF_ALL;
    s.nMin = min;
    s.nMax = max;
    s.nPage = page;
    s.nPos = pos;
    return s;
}

TEST(ScrollBarLayout, PartsForEachShapeOfBarAndRange) {
    const struct {
        const char* name;
        TRect bar;
        SCROLLINFO info;
        TRect up, down, thumb;
    } cases[] = {
        // 68-pixel track, 10 of 40 shown: a 17-pixel thumb, moving 51 pixels over 30 positions.
        {"top", {0, 0, 16, 100}, Info(0, 39, 10, 0), {0, 0, 16, 16}, {0, 84, 16, 100}, {0, 16, 16, 33}},
        {"middle", {0, 0, 16, 100}, Info(0, 39, 10, 15), {0, 0, 16, 16}, {0, 84, 16, 100}, {0, 42, 16, 59}},
        {"end", {0, 0, 16, 100}, Info(0, 39, 10, 30), {0, 0, 16, 16}, {0, 84, 16, 100}, {0, 67, 16, 84}},
        // A huge range keeps the thumb at its least length; an offset bar and a non-zero minimum.
        {"least thumb", {84, 2, 100, 102}, Info(5, 100004, 10, 100000), {84, 2, 100, 18}, {84, 86, 100, 102},
         {84, 78, 100, 86}},
        // No page: the thumb is square.
        {"no page", {0, 0, 16, 100}, Info(0, 9, 0, 0), {0, 0, 16, 16}, {0, 84, 16, 100}, {0, 16, 16, 32}},
        // Nothing to scroll: no thumb.
        {"all shown", {0, 0, 16, 100}, Info(0, 9, 10, 0), {0, 0, 16, 16}, {0, 84, 16, 100}, {}},
        // Shorter than two arrows: each takes half, no track.
        {"short", {0, 0, 16, 20}, Info(0, 39, 10, 5), {0, 0, 16, 10}, {0, 10, 16, 20}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TScrollBarLayout l = LayoutScrollBar(c.bar, c.info);
        EXPECT_EQ(l.UpArrow, c.up);
        EXPECT_EQ(l.DownArrow, c.down);
        EXPECT_EQ(l.Thumb.IsEmpty(), c.thumb.IsEmpty());
        if (!c.thumb.IsEmpty()) {
            EXPECT_EQ(l.Thumb, c.thumb);
            EXPECT_EQ(l.PageUp.Bottom, l.Thumb.Top);
            EXPECT_EQ(l.PageDown.Top, l.Thumb.Bottom);
            EXPECT_EQ(ScrollBarPartAt(l, {l.Thumb.Left, l.Thumb.Top}), SB_THUMBTRACK);
        }
        EXPECT_EQ(ScrollBarPartAt(l, {c.bar.Left, c.bar.Top}), SB_LINEUP);
        EXPECT_EQ(ScrollBarPartAt(l, {c.bar.Right - 1, c.bar.Bottom - 1}), SB_LINEDOWN);
        EXPECT_EQ(ScrollBarPartAt(l, {c.bar.Right, c.bar.Top}), -1);
    }
}

// Fewer positions than pixels of travel: every position comes back from its thumb's place. More
// positions than pixels: every place the pointer puts the thumb at is where it is then drawn.
TEST(ScrollBarLayout, ThumbPlaceAndPositionAgree) {
    const TRect bar{0, 0, 16, 100}; // the thumb travels 51 pixels from row 16 for a page of 10 of 40
    for (int max : {11, 39, 200}) {
        SCOPED_TRACE(max);
        SCROLLINFO info = Info(0, max, 10, 0);
        const int last = max - 9;
        if (last <= 51) {
            for (int pos = 0; pos <= last; ++pos) {
                info.nPos = pos;
                const TScrollBarLayout l = LayoutScrollBar(bar, info);
                EXPECT_EQ(ScrollBarPositionFor(l, info, l.Thumb.Top), pos);
            }
        } else {
            const TScrollBarLayout l = LayoutScrollBar(bar, info);
            const int travel = l.DownArrow.Top - l.UpArrow.Bottom - l.Thumb.Height();
            for (int top = l.UpArrow.Bottom; top <= l.UpArrow.Bottom + travel; ++top) {
                info.nPos = ScrollBarPositionFor(l, info, top);
                EXPECT_EQ(LayoutScrollBar(bar, info).Thumb.Top, top);
            }
        }
        const TScrollBarLayout l = LayoutScrollBar(bar, info);
        EXPECT_EQ(ScrollBarPositionFor(l, info, -50), 0);
        EXPECT_EQ(ScrollBarPositionFor(l, info, 500), last);
    }
}

struct ScrollBarWindowTest : ::testing::Test {
    void SetUp() override { ResetDesktop(); }
    void TearDown() override { ResetDesktop(); }
};

TEST_F(ScrollBarWindowTest, InfoIsKeptWithinTheRangeAndTheBarNarrowsTheClientArea) {
    std::vector<UINT> sizes; // client widths WM_SIZE reports
    HWND w = CreateWindowEx(0, "VclWindow", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 10, 10, 100, 100, nullptr,
                            [&](HWND h, TMessage& m) {
                                if (m.Msg == WM_SIZE) sizes.push_back(static_cast<UINT>(GetXLParam(m.LParam)));
                                m.Result = DefWindowProc(h, m);
                            });
    ASSERT_NE(w, nullptr);
    TRect client;
    GetClientRect(w, client);
    EXPECT_EQ(client.Right, 98);
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, Info(0, 39, 10, 99), 1), 30); // at most max - page + 1
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, Info(0, 5, 50, 3), 1), 0);    // the page is cut to the range
    SCROLLINFO out;
    out.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(w, SB_VERT, out));
    EXPECT_EQ(out.nPage, 6u);
    EXPECT_FALSE(GetScrollInfo(w, SB_HORZ, out));

    sizes.clear();
    ShowScrollBar(w, SB_VERT, 1);
    GetClientRect(w, client);
    EXPECT_EQ(client.Right, 98 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(WindowFromPoint({10 + 100 - 2, 50}), w);
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, PointToLParam({10 + 100 - 2, 50})), HTVSCROLL);
    ShowScrollBar(w, SB_VERT, 0);
    GetClientRect(w, client);
    EXPECT_EQ(client.Right, 98);
    EXPECT_EQ(sizes, (std::vector<UINT>{82, 98}));
    DestroyWindow(w);
}

} // namespace
