// The window menu as the user meets it: a command deleted from it is refused from the caption
// and the keyboard as well, the close box shows whether Close is there, and the menu opens from
// the caption icon and Alt+Space with the commands that are left.
#include "WinTestKit.h"

#include "controls/MenuTracking.h"
#include "graphics/Bitmap.h"

using namespace vcl;
using namespace wintest;

namespace {

class SystemMenu : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        w = log.Make("W", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 300, 200));
        log.Only({WM_NULL}); // only the notes below
        log.On("W", [this](HWND, TMessage& m) {
            if (m.Msg != WM_CLOSE) return false;
            log.Note("W:CLOSE"); // noted, never destroys
            return true;
        });
        Application->ProcessMessages();
        GetWindowRect(w, start);
        log.Take();
    }
    void Delete(UINT command) { ASSERT_TRUE(DeleteMenu(GetSystemMenu(w, 0), command, MF_BYCOMMAND)); }
    // The user's ways to close: Alt+F4, then a click on the close box.
    void TryToClose() {
        Desktop().PressKey(VK_F4, {ssAlt});
        Desktop().ReleaseKey(VK_F4);
        Desktop().Click(start.Right - 4 - 2 - 8, start.Top + 4 + 8);
        Application->ProcessMessages();
    }
    void Drag(TPoint from, TPoint to) {
        Desktop().MoveMouse(from.X, from.Y);
        Desktop().PressMouse(mbLeft);
        Desktop().MoveMouse(to.X, to.Y);
        Desktop().ReleaseMouse(mbLeft);
        Application->ProcessMessages();
    }
    TRect Where() {
        TRect r;
        GetWindowRect(w, r);
        return r;
    }
    HWND w = nullptr;
    TRect start;
};

TEST_F(SystemMenu, WithoutCloseTheCloseBoxAndAltF4CloseNothing) {
    TryToClose();
    EXPECT_EQ(log.Take(), (Lines{"W:CLOSE", "W:CLOSE"})); // both work while Close is there
    EXPECT_TRUE(SystemMenuOffers(w, SC_CLOSE));
    Delete(SC_CLOSE);
    EXPECT_FALSE(SystemMenuOffers(w, SC_CLOSE));
    TryToClose();
    SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0); // nor does the command itself
    EXPECT_EQ(log.Take(), Lines{});
}

TEST_F(SystemMenu, TheCloseBoxIsGreyedWhenCloseIsDeleted) {
    // The cross's centre pixel: button text colour while enabled, grey text colour once disabled.
    const int cx = start.Right - 4 - 2 - 8, cy = start.Top + 4 + 2 + 6;
    auto pixel = [&] {
        Application->ProcessMessages();
        std::unique_ptr<TBitmap> screen(CaptureScreen());
        return screen->Pixels(cx, cy);
    };
    EXPECT_EQ(pixel(), ColorToRGB(clBtnText));
    Delete(SC_CLOSE);
    EXPECT_EQ(pixel(), ColorToRGB(clGrayText));
}

TEST_F(SystemMenu, WithoutMoveTheCaptionDoesNotDragAndWithoutSizeTheFrameDoesNotSize) {
    const TPoint caption{start.Left + 80, start.Top + 12}, edge{start.Right - 2, start.Top + 100};
    Drag(caption, {caption.X + 50, caption.Y + 30});
    EXPECT_EQ(Where().Left, start.Left + 50); // moves while Move is there
    MoveWindow(w, start.Left, start.Top, start.Width(), start.Height());
    Drag(edge, {edge.X + 40, edge.Y});
    EXPECT_EQ(Where().Width(), start.Width() + 40); // sizes while Size is there
    MoveWindow(w, start.Left, start.Top, start.Width(), start.Height());

    Delete(SC_MOVE);
    Delete(SC_SIZE);
    Drag(caption, {caption.X + 50, caption.Y + 30});
    Drag(edge, {edge.X + 40, edge.Y});
    EXPECT_EQ(Where(), start);
}

TEST_F(SystemMenu, TheMenuOpensFromTheIconAndAltSpaceWithTheCommandsLeft) {
    Delete(SC_CLOSE);
    Delete(SC_SIZE);
    std::vector<std::string> lines;
    int opened = 0;
    // While the menu is open its loop runs the idle handling: read the lines, then close it.
    Application->OnIdle = [&](TObject*, bool&) {
        if (!MenuTrackingActive()) return;
        ++opened;
        lines.clear();
        HWND menu = OpenMenuWindow(0);
        lines.push_back(std::to_string(IsWindowVisible(menu)));
        HMENU sys = GetSystemMenu(w, 0);
        for (int i = 0; i < GetMenuItemCount(sys); ++i) lines.push_back(GetMenuString(sys, i, MF_BYPOSITION));
        PostMessage(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    };
    Desktop().Click(start.Left + 4 + 4, start.Top + 4 + 6); // the caption icon
    Application->ProcessMessages();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "&Restore", "&Move", "Mi&nimize", "Ma&ximize", ""}));
    SetFocus(w);
    Desktop().PressKey(VK_SPACE, {ssAlt});
    Desktop().ReleaseKey(VK_SPACE);
    Application->ProcessMessages();
    EXPECT_EQ(opened, 2);
}

TEST_F(SystemMenu, ACommandChosenFromTheMenuIsCarriedOut) {
    Application->OnIdle = [&](TObject*, bool&) {
        if (!MenuTrackingActive()) return;
        // Close is the last line: Up from the top wraps to it.
        PostMessage(OpenMenuWindow(0), WM_KEYDOWN, VK_UP, 0);
        PostMessage(OpenMenuWindow(0), WM_KEYDOWN, VK_RETURN, 0);
    };
    SendMessage(w, WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
    Application->ProcessMessages();
    EXPECT_EQ(log.Take(), Lines{"W:CLOSE"});
}

} // namespace

namespace {

TEST_F(SystemMenu, TheFirstCaptionedWindowShownTakesTheStartupShowCommand) {
    SetStartupShowCommand(SW_SHOWMAXIMIZED);
    HWND tool = log.Make("T", WS_POPUP, Bounds(0, 0, 50, 50)); // no caption: not the program's window
    ShowWindow(tool, SW_SHOW);
    EXPECT_FALSE(IsZoomed(tool));
    HWND first = log.Make("F", WS_OVERLAPPEDWINDOW, Bounds(10, 10, 200, 100));
    ShowWindow(first, SW_SHOW);
    EXPECT_TRUE(IsZoomed(first));
    EXPECT_EQ(StartupShowCommand(), -1); // used once
    HWND second = log.Make("S", WS_OVERLAPPEDWINDOW, Bounds(10, 10, 200, 100));
    ShowWindow(second, SW_SHOW);
    EXPECT_FALSE(IsZoomed(second));
}

} // namespace
