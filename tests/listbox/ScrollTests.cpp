// Scrolling a list box: its vertical scroll bar (arrows, page areas, thumb), the wheel and the
// keys, the selection kept in view, and no bar while everything fits.
#include <functional>
#include <string>

#include "ListBoxKit.h"

namespace {

using namespace vcl;
using namespace lbtest;

// 40 items "a00", "b01" ... (first letters a..z, then a..n again), 10 pixels high, in a borderless
// list box 100 x 100 at (10, 10) of a form whose client area starts at screen (100, 100): 10 rows
// show at once, the top can go from 0 to 30. The bar occupies window columns 84..99: up arrow on
// rows 0..15, down arrow on rows 84..99, a track of 68 pixels between with a thumb of 17.
struct ScrollTest : ListBoxTest {
    void SetUp() override {
        ListBoxTest::SetUp();
        form = ShownForm();
        lb = new TListBox(form.get());
        lb->SetParent(form.get());
        lb->SetBorderStyle(bsNone);
        lb->SetStyle(lbOwnerDrawFixed);
        lb->SetItemHeight(10);
        lb->SetBounds(10, 10, 100, 100);
        for (int i = 0; i < 40; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "%c%02d", 'a' + i % 26, i);
            lb->Items()->Add(name);
        }
        lb->SetFocus();
        Application->ProcessMessages();
    }
    // A screen point of the list box's window.
    static TPoint At(int x, int y) { return {110 + x, 110 + y}; }
    void ClickAt(int x, int y) {
        Desktop().Click(At(x, y).X, At(x, y).Y);
        Application->ProcessMessages();
    }
    // The selected item lies wholly inside the client area.
    bool SelectionInView() const {
        const TRect r = lb->ItemRect(lb->ItemIndex());
        return r.Top >= 0 && r.Bottom <= lb->ClientHeight();
    }

    std::unique_ptr<TForm> form;
    TListBox* lb = nullptr;
};

TEST_F(ScrollTest, BarAppearsOnlyWhileTheItemsDoNotFit) {
    auto style = [&] { return static_cast<DWORD>(GetWindowLong(lb->Handle(), GWL_STYLE)); };
    EXPECT_TRUE(style() & WS_VSCROLL);
    EXPECT_EQ(lb->ClientWidth(), 100 - GetSystemMetrics(SM_CXVSCROLL));
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(lb->Handle(), SB_VERT, info));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 39);
    EXPECT_EQ(info.nPage, 10u);
    EXPECT_EQ(info.nPos, 0);

    // Ten items fill the window exactly: no bar, the whole width is the list's.
    while (lb->Items()->Count() > 10) lb->Items()->Delete(lb->Items()->Count() - 1);
    EXPECT_FALSE(style() & WS_VSCROLL);
    EXPECT_EQ(lb->ClientWidth(), 100);
    EXPECT_EQ(WindowFromPoint(At(95, 50)), lb->Handle());
    lb->Items()->Add("eleventh");
    EXPECT_TRUE(style() & WS_VSCROLL);
    // A taller window that shows all again hides it; the same after the window is re-created.
    lb->SetBounds(10, 10, 100, 110);
    EXPECT_FALSE(style() & WS_VSCROLL);
    lb->SetBounds(10, 10, 100, 50);
    lb->RecreateWnd();
    lb->HandleNeeded();
    EXPECT_TRUE(style() & WS_VSCROLL);
}

struct ScrollCase {
    const char* name;
    int startTop;
    int startIndex; // -1: leave the selection alone
    std::function<void(ScrollTest&)> act;
    int top;
    int index; // -1: the selection is not looked at
};

TEST_F(ScrollTest, EachWayOfScrollingMovesTheTopAndTheBar) {
    auto key = [](WORD vk) {
        return [vk](ScrollTest&) {
            Desktop().PressKey(vk);
            Desktop().ReleaseKey(vk);
            Application->ProcessMessages();
        };
    };
    auto typed = [](const char* text) {
        return [text](ScrollTest&) {
            Desktop().TypeText(text);
            Application->ProcessMessages();
        };
    };
    auto wheel = [](int delta) {
        return [delta](ScrollTest&) {
            Desktop().MoveMouse(At(40, 40).X, At(40, 40).Y);
            Desktop().TurnWheel(delta);
            Application->ProcessMessages();
        };
    };
    auto click = [](int x, int y) { return [x, y](ScrollTest& t) { t.ClickAt(x, y); }; };
    // Press on the thumb (whose top is at window row 16 + 51 * top / 30), move `dy`, release.
    auto drag = [](int grabY, int dy) {
        return [grabY, dy](ScrollTest&) {
            Desktop().MoveMouse(At(92, grabY).X, At(92, grabY).Y);
            Desktop().PressMouse();
            Desktop().MoveMouse(At(92, grabY + dy).X, At(92, grabY + dy).Y);
            Desktop().ReleaseMouse();
            Application->ProcessMessages();
        };
    };
    const ScrollCase cases[] = {
        {"down arrow", 0, -1, click(92, 92), 1, -1},
        {"up arrow", 5, -1, click(92, 8), 4, -1},
        {"up arrow at the top", 0, -1, click(92, 8), 0, -1},
        {"page area below the thumb", 0, -1, click(92, 80), 9, -1},
        {"page area above the thumb", 20, -1, click(92, 20), 11, -1},
        {"down arrow at the bottom", 30, -1, click(92, 92), 30, -1},
        {"thumb dragged 17 pixels", 0, -1, drag(20, 17), 10, -1},
        {"thumb dragged past the end", 0, -1, drag(20, 200), 30, -1},
        {"thumb dragged back to the top", 30, -1, drag(70, -100), 0, -1},
        {"wheel towards the user", 0, -1, wheel(-120), 3, -1},
        {"wheel away from the user", 10, -1, wheel(120), 7, -1},
        {"wheel two notches at once", 10, -1, wheel(-240), 16, -1},
        {"Down below the last row", 0, 9, key(VK_DOWN), 1, 10},
        {"Up above the top row", 10, 10, key(VK_UP), 9, 9},
        {"Page Down", 0, 9, key(VK_NEXT), 9, 18},
        {"Page Up", 25, 30, key(VK_PRIOR), 21, 21},
        {"Home", 25, 30, key(VK_HOME), 0, 0},
        {"End", 0, 0, key(VK_END), 30, 39},
        {"typed letter further down", 0, 0, typed("q"), 7, 16},
        {"typed letter again: the next one", 0, 2, typed("c"), 19, 28},
        {"typed letter wrapping to the top", 20, 28, typed("c"), 2, 2},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.startIndex >= 0) lb->SetItemIndex(c.startIndex);
        lb->SetTopIndex(c.startTop);
        ASSERT_EQ(lb->TopIndex(), c.startTop);
        c.act(*this);
        EXPECT_EQ(lb->TopIndex(), c.top);
        EXPECT_EQ(GetScrollPos(lb->Handle(), SB_VERT), c.top);
        if (c.index >= 0) {
            EXPECT_EQ(lb->ItemIndex(), c.index);
            EXPECT_TRUE(SelectionInView());
        }
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(ScrollTest, ThumbFollowsThePointerWhileDraggedAndScrollMessagesArriveInOrder) {
    std::vector<std::string> log;
    const TWndMethod previous = lb->WindowProc();
    lb->SetWindowProc([&](TMessage& m) {
        if (m.Msg == WM_VSCROLL)
            log.push_back(std::to_string(LOWORD(static_cast<uint64_t>(m.WParam))) + ":" +
                          std::to_string(lb->TopIndex()));
        previous(m);
    });
    Desktop().MoveMouse(At(92, 20).X, At(92, 20).Y);
    Desktop().PressMouse();
    Desktop().MoveMouse(At(92, 37).X, At(92, 37).Y);
    Application->ProcessMessages();
    // Mid-drag: the list already shows the new top; the capture is the list box's.
    EXPECT_EQ(lb->TopIndex(), 10);
    EXPECT_EQ(GetCapture(), lb->Handle());
    Desktop().ReleaseMouse();
    Application->ProcessMessages();
    lb->SetWindowProc(nullptr);
    // SB_THUMBTRACK, then SB_THUMBPOSITION and SB_ENDSCROLL on release.
    EXPECT_EQ(log, (std::vector<std::string>{"5:0", "4:10", "8:10"}));
    EXPECT_EQ(lb->ItemIndex(), -1); // scrolling never selects
}

TEST_F(ScrollTest, BarPixelsShowArrowsTrackAndThumb) {
    lb->SetTopIndex(30);
    auto image = PaintWindowed(lb, 0);
    // 'k' is black: the arrows (clBtnText) and the outer shadow (cl3DDkShadow) of the scheme.
    const std::map<char, TColor> legend = {
        {'f', clBtnFace}, {'h', clBtnHighlight}, {'s', clBtnShadow}, {'k', clBlack}, {'l', cl3DLight}};
    // Column 91, the arrows' centre, from top to bottom: the up arrow's raised button with the
    // arrow's 4 rows at 6..9, the checkered track, the thumb at the track's end (rows 67..83: top 30
    // of 30) and the down arrow's button.
    std::string column;
    for (const std::string& row : Picture(*image, Rect(91, 0, 92, 100), legend)) column += row;
    EXPECT_EQ(column.substr(0, 16), "lhffffkkkkffffsk");
    EXPECT_EQ(column.substr(16, 6), "fhfhfh");
    EXPECT_EQ(column.substr(67, 17), "lhfffffffffffffsk");
    EXPECT_EQ(column.substr(84, 16), "lhffffkkkkffffsk");
    // The up arrow is a triangle: 1, 3, 5 and 7 pixels wide on rows 6..9.
    const std::vector<std::string> arrow = {"...k...", "..kkk..", ".kkkkk.", "kkkkkkk"};
    auto shape = Picture(*image, Rect(88, 6, 95, 10), {{'k', clBlack}, {'.', clBtnFace}});
    EXPECT_EQ(shape, arrow);
    // The items stop at the bar: the client area is 84 pixels wide.
    EXPECT_EQ(lb->ClientWidth(), 84);
}

} // namespace
