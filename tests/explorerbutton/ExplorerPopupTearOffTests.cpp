// The drop-down panel's grip bar, tear-off into a floating tool window, redock in the same drag,
// the floating window's closing paths and hiding while the application is inactive.
#include "ExplorerPopupKit.h"

using namespace popuptest;

TEST_F(PopupTest, GripHitAreaStartsTheDrag) {
    // Press at a client point, then drag 20 to the right: only the grip's hit area tears off.
    struct Row {
        int x, y, tears;
    };
    // With the panel 120 wide, the rows bound the grip's hit area: x 4 and 116 and y 2 and 8 tear
    // off, while x 3 and 117 and y 1 and 9, each one pixel outside, do not.
    const Row rows[] = {{4, 2, 1}, {116, 8, 1}, {3, 5, 0}, {117, 5, 0}, {60, 1, 0}, {60, 9, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "press at " << r.x << "," << r.y);
        Script({[&] {
                    TPoint p = PanelPoint(r.x, r.y);
                    Desktop().MoveMouse(p.X, p.Y);
                    Desktop().PressMouse();
                    Desktop().MoveMouse(p.X + 20, p.Y);
                    Desktop().ReleaseMouse();
                },
                [&] { ClickOutside(); }});
        popup->Open(anchor);
        Application->ProcessMessages();
        EXPECT_EQ(popup->Undocked(), r.tears == 1);
        // Close runs in every row so that a floating panel is docked back before the next one.
        popup->Close();
        Application->ProcessMessages();
    }
}

TEST_F(PopupTest, DragFartherThanTheThresholdTearsOff) {
    struct Row {
        int threshold, dx, dy, tears;
    };
    // The rows fit tearing off only when the drag's distance is strictly greater than the
    // threshold: (6, 8) is exactly 10 and stays, (7, 8) is about 10.6 and tears, (10, 0) stays,
    // (0, 11) tears, and (20, 15) is exactly 25 and stays.
    const Row rows[] = {{10, 6, 8, 0},  {10, 7, 8, 1},  {10, -6, -8, 0}, {10, -7, 8, 1},
                        {10, 10, 0, 0}, {10, 0, 11, 1}, {0, 1, 0, 1},    {25, 20, 15, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "drag " << r.dx << "," << r.dy << " threshold " << r.threshold);
        // The threshold is changed per row on the same panel, so the counters are read as
        // differences from their values before the row.
        popup->UndockThreshold = r.threshold;
        int undocksBefore = undocks, closedBefore = closed;
        TPoint pointer;
        bool gripHotWhileDragging = false;
        Script({[&] {
                    PressGripAndDrag(r.dx, r.dy);
                    pointer = Desktop().MousePos();
                    Desktop().ReleaseMouse();
                },
                [&] {
                    gripHotWhileDragging = popup->GripHot();
                    ClickOutside();
                }});
        popup->Open(anchor);
        Application->ProcessMessages();
        EXPECT_EQ(popup->Undocked(), r.tears == 1);
        EXPECT_EQ(undocks - undocksBefore, r.tears);
        if (r.tears) {
            TKIVExplorerPopupForm* f = popup->FloatingForm();
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(popup->Parent(), f);
            EXPECT_TRUE(popup->Visible());
            // The floating form's client area matches the 120 by 60 panel, and the first button
            // keeps its top of 5, so nothing is offset for the strip.
            EXPECT_EQ(popup->Height(), 60) << "no grip strip while floating";
            EXPECT_EQ(first->Top(), 5);
            // Released at once: the window stays where it appeared, its title bar under the pointer.
            TRect w = WindowRect(f);
            // 60 is half the panel's width and 5 is the height at which PressGripAndDrag pressed
            // the grip, so the window's corner sits at the pointer minus (60, 5).
            EXPECT_EQ(w.Left, pointer.X - 60);
            EXPECT_EQ(w.Top, pointer.Y - 5);
            EXPECT_EQ(SendMessage(f->Handle(), WM_NCHITTEST, 0, MakeLParam(pointer.X, pointer.Y)), HTCAPTION);
            EXPECT_EQ(f->ClientWidth(), 120);
            EXPECT_EQ(f->ClientHeight(), 60);
            EXPECT_EQ(f->Caption(), "Tools");
            EXPECT_EQ(f->BorderStyle(), bsToolWindow);
            EXPECT_TRUE(GetWindowLong(f->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
            EXPECT_FALSE(f->RedockEnabled) << "the drag ended away from the docked place";
            EXPECT_EQ(closed, closedBefore) << "still open, floating";
            popup->Close();
            Application->ProcessMessages();
        } else {
            EXPECT_TRUE(gripHotWhileDragging);
            EXPECT_EQ(closed - closedBefore, 1);
        }
        // Both paths end with the panel hidden, back in the form, at the 60-pixel height.
        EXPECT_FALSE(popup->Visible());
        EXPECT_EQ(popup->Parent(), form);
        EXPECT_EQ(popup->Height(), 60);
    }
}

TEST_F(PopupTest, RedockInTheSameDragAfterMovingAway) {
    // Rows: whether the drag first goes far away (100, 100 from the docked place), then where the
    // window is dragged relative to the docked place, and whether it docks there.
    struct Row {
        int farFirst, dx, dy, docks;
    };
    // In rows that go far first, a window proposed within 49 across and 9 up or down of the docked
    // place docks, while 50 across or 10 up does not; rows that stay near dock at 45 across but
    // not at 40.
    const Row rows[] = {{0, 45, 0, 1}, {0, -45, 9, 1}, {0, 45, -9, 1}, {0, 40, 0, 0},  {0, 45, 10, 0},
                        {1, 0, 0, 1},  {1, 49, -9, 1}, {1, 50, 0, 0},  {1, 0, -10, 0}, {1, -49, 9, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "far " << r.farFirst << " to " << r.dx << "," << r.dy);
        int closedBefore = closed;
        TRect docked, redocked;
        bool floatingGone = false;
        int heightDocked = 0;
        HWND floatingWindow = nullptr;
        Script({[&] {
                    docked = WindowRect(popup->DockedHost());
                    PressGripAndDrag(7, 8);
                    if (r.farFirst) {
                        TPoint far = PointerForWindowAt(docked.Left + 100, docked.Top + 100);
                        Desktop().MoveMouse(far.X, far.Y);
                    }
                    TPoint to = PointerForWindowAt(docked.Left + r.dx, docked.Top + r.dy);
                    Desktop().MoveMouse(to.X, to.Y);
                    Desktop().MoveMouse(to.X + 200, to.Y + 200); // no further step docks or moves it
                    Desktop().ReleaseMouse();
                },
                [&] {
                    // In docking rows this step runs inside the same Open loop, so the host can be
                    // examined before the click outside closes it.
                    redocked = WindowRect(popup->DockedHost());
                    heightDocked = popup->Height();
                    floatingGone = popup->FloatingForm() == nullptr;
                    ClickOutside();
                }});
        popup->Open(anchor);
        Application->ProcessMessages();
        if (r.docks) {
            EXPECT_EQ(redocked, docked) << "docked again at its former place";
            // 70 is the panel's 60 plus the grip strip.
            EXPECT_EQ(heightDocked, 70) << "with its grip strip";
            EXPECT_TRUE(floatingGone);
            EXPECT_EQ(closed - closedBefore, 1) << "the same loop closed it";
            EXPECT_FALSE(popup->Undocked());
        } else {
            ASSERT_TRUE(popup->Undocked());
            floatingWindow = popup->FloatingForm()->Handle();
            TRect w = WindowRect(popup->FloatingForm());
            TPoint to = PointerForWindowAt(docked.Left + r.dx, docked.Top + r.dy);
            // The window stays floating and keeps following the pointer: its left edge is the
            // release point minus half the width.
            EXPECT_EQ(w.Left, to.X + 200 - 60) << "it followed the pointer to the release";
            popup->Close();
            Application->ProcessMessages();
            EXPECT_FALSE(IsWindow(floatingWindow));
        }
        EXPECT_EQ(popup->Height(), 60);
    }
}

TEST_F(PopupTest, NoRedockAfterADragThatEndedElsewhere) {
    TRect docked;
    // DockedHost is null once the panel floats, so the docked place is taken while OnUndock runs.
    popup->OnUndock = [&](TObject*) { docked = WindowRect(popup->DockedHost()); };
    OpenAndTearOff();
    TKIVExplorerPopupForm* f = popup->FloatingForm();
    // A second drag by the title bar, back onto the docked place.
    TRect w = WindowRect(f);
    TPoint grab{w.Left + 30, w.Top + 5};
    // The grab point, 30 across and 5 down in the window, must be on the title bar for the drag to
    // move the window.
    ASSERT_EQ(SendMessage(f->Handle(), WM_NCHITTEST, 0, MakeLParam(grab.X, grab.Y)), HTCAPTION);
    Desktop().MoveMouse(grab.X, grab.Y);
    Desktop().PressMouse();
    // Going 100 past the docked place and coming back leaves the window exactly on it, since the
    // grab's offset inside the window is kept.
    Desktop().MoveMouse(grab.X + (docked.Left - w.Left) + 100, grab.Y + (docked.Top - w.Top) + 100);
    Desktop().MoveMouse(grab.X + (docked.Left - w.Left), grab.Y + (docked.Top - w.Top));
    Desktop().ReleaseMouse();
    Application->ProcessMessages();
    // This title-bar drag does not redock: the same window stays floating, right on the docked
    // place.
    EXPECT_TRUE(popup->Undocked());
    EXPECT_EQ(popup->FloatingForm(), f);
    EXPECT_EQ(popup->DockedHost(), nullptr);
    EXPECT_EQ(WindowRect(f).Left, docked.Left);
    EXPECT_EQ(WindowRect(f).Top, docked.Top);
}

// Rows: the close box and Close both destroy the window and put the panel back hidden in the form,
// but only Close fires OnClose.
TEST_F(PopupTest, OnCloseFiresForCloseButNotForTheCloseBox) {
    struct Row {
        int byCloseBox, onClose;
    };
    for (const Row& r : {Row{1, 0}, Row{0, 1}}) {
        int closedBefore = closed;
        OpenAndTearOff();
        HWND f = popup->FloatingForm()->Handle();
        if (r.byCloseBox) {
            TPoint box = FindHit(f, HTCLOSE);
            Desktop().Click(box.X, box.Y);
            Application->ProcessMessages();
        } else {
            popup->Close();
            Application->ProcessMessages();
        }
        EXPECT_EQ(closed - closedBefore, r.onClose);
        EXPECT_FALSE(IsWindow(f));
        EXPECT_FALSE(popup->Visible());
        EXPECT_FALSE(popup->Undocked());
        EXPECT_EQ(popup->Parent(), form);
        EXPECT_EQ(popup->Height(), 60);
        EXPECT_EQ(first->Top(), 5);
    }
}

TEST_F(PopupTest, OpenOnAFloatingPanelClosesItsWindowAndOpensDocked) {
    OpenAndTearOff();
    HWND f = popup->FloatingForm()->Handle();
    bool dockedAgain = false;
    // The step runs inside the new Open's loop and checks that the panel is docked in a host with
    // its 70-pixel height.
    Script({[&] {
        dockedAgain = popup->DockedHost() && !popup->Undocked() && popup->Height() == 70;
        ClickOutside();
    }});
    popup->Open(anchor);
    Application->ProcessMessages();
    EXPECT_TRUE(dockedAgain);
    EXPECT_FALSE(IsWindow(f));
    // Two opens: the tear-off's and this one.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(closed, 1) << "the floating window's close fires nothing; the docked close does";
}

TEST_F(PopupTest, FloatingPanelHidesWhileTheApplicationIsInactive) {
    struct Row {
        int hideInactive, visibleWhileInactive;
    };
    // Deactivating hides the floating window only when HideInactive is set; reactivating shows it
    // again in both rows and leaves it floating.
    for (const Row& r : {Row{1, 0}, Row{0, 1}}) {
        popup->HideInactive = r.hideInactive != 0;
        OpenAndTearOff();
        HWND f = popup->FloatingForm()->Handle();
        Desktop().ActivateApp(false);
        Application->ProcessMessages();
        EXPECT_EQ(IsWindowVisible(f) != 0, r.visibleWhileInactive == 1);
        Desktop().ActivateApp(true);
        Application->ProcessMessages();
        EXPECT_TRUE(IsWindowVisible(f));
        EXPECT_TRUE(popup->Undocked());
        popup->Close();
        Application->ProcessMessages();
    }
}

TEST_F(PopupTest, DockedPanelStaysWhileTheApplicationIsInactive) {
    bool inactiveShown = false, activeShown = false;
    // The activation changes are made inside Open's loop, so the docked host is checked while the
    // panel is open; the one close comes from the click outside.
    Script({[&] { Desktop().ActivateApp(false); },
            [&] {
                inactiveShown = IsWindowVisible(popup->DockedHost()->Handle()) && popup->Showing();
                Desktop().ActivateApp(true);
            },
            [&] {
                activeShown = IsWindowVisible(popup->DockedHost()->Handle()) && popup->Showing();
                ClickOutside();
            }});
    popup->Open(anchor);
    Application->ProcessMessages();
    EXPECT_TRUE(inactiveShown);
    EXPECT_TRUE(activeShown);
    EXPECT_EQ(closed, 1);
}
