// The open list of a combo box scrolls when it has more items than DropDownCount lines: its
// scroll bar, the wheel, and the chosen line kept in view.
#include <gtest/gtest.h>

#include <string>

#include <vcl/vcl.h>
#include "FocusedCombo.h"

namespace {

using namespace vcl;

struct DropDownScrollTest : testsupport::FocusedComboTest<TComboBox> {
    void Fill(int count) {
        for (int i = 0; i < count; ++i) combo->Items()->Add("item " + std::to_string(i));
    }
    HWND OpenList() {
        Press(VK_F4);
        return combo->ListWindow();
    }
    static bool HasBar(HWND list) { return (GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) != 0; }
    // A point on the list's scroll bar, `y` pixels below the list's top (screen coordinates).
    static TPoint OnBar(HWND list, int y) {
        TRect r;
        GetWindowRect(list, r);
        return {r.Right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2, r.Top + 1 + y};
    }
};

TEST_F(DropDownScrollTest, ShortListHasNoBar) {
    Fill(5);
    HWND list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(HasBar(list));
}

TEST_F(DropDownScrollTest, ArrowsWheelAndThumbScrollTheOpenList) {
    Fill(20);
    combo->SetDropDownCount(8);
    HWND list = OpenList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(HasBar(list));
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(list, SB_VERT, info);
    EXPECT_EQ(info.nMax, 19);
    EXPECT_EQ(info.nPage, 8u);
    EXPECT_EQ(info.nPos, 0);

    // The down arrow at the bar's bottom: one line.
    TRect r;
    GetWindowRect(list, r);
    const TPoint down = OnBar(list, r.Height() - 2 - 4);
    Desktop().Click(down.X, down.Y);
    Application->ProcessMessages();
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 1);
    EXPECT_TRUE(combo->DroppedDown()); // a press on the bar neither chooses nor closes

    // The wheel turns for the focused combo box, which hands it to its open list.
    Desktop().TurnWheel(-120);
    Application->ProcessMessages();
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 4);

    // The thumb dragged far down: the last page.
    info.fMask = SIF_ALL;
    GetScrollInfo(list, SB_VERT, info);
    const TScrollBarLayout layout =
        LayoutScrollBar(VerticalScrollBarRect(r.Width(), r.Height(), static_cast<DWORD>(GetWindowLong(list, GWL_STYLE)),
                                              static_cast<DWORD>(GetWindowLong(list, GWL_EXSTYLE))),
                        info);
    const TPoint thumb{r.Left + layout.Thumb.Left + 4, r.Top + layout.Thumb.Top + 2};
    Desktop().MoveMouse(thumb.X, thumb.Y);
    Desktop().PressMouse();
    Desktop().MoveMouse(thumb.X, thumb.Y + 500);
    Desktop().ReleaseMouse();
    Application->ProcessMessages();
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 12);
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_TRUE(combo->DroppedDown());

    // A line chosen by key above the shown ones scrolls back to it.
    Press(VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 0);
}

} // namespace
