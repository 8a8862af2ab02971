// Popup: choosing by pointer and keys, closing without a choice, submenus, the press outside, the
// right click on a control, and menus or forms freed while a menu is involved.
#include "MenuTestKit.h"

namespace {

using namespace vcl;
using menutest::MenuFixture;

using PopupTest = MenuFixture;

const TPoint At{200, 150};

// The queued move and click choose "Save". Its handler is replaced so the test can check that the
// menu window is gone and no menu is counted as open when the click fires.
TEST_F(PopupTest, ClickChoosesThatItemAfterTheWindowHasGone) {
    Add("&Open");
    Add("&Save");
    Add("E&xit");
    const TPoint save = LineCentre(menu->Items(), 1, At);
    bool formUnderPointer = false;
    menu->Items()->Items(1)->OnClick.Clear();
    menu->Items()->Items(1)->OnClick = [&](TObject*) {
        log.push_back("Save");
        // The menu window no longer covers the line that was clicked.
        formUnderPointer = WindowFromPoint(save) == form->Handle();
        EXPECT_EQ(OpenMenuCount(), 0);
    };
    Desktop().MoveMouse(save.X, save.Y);
    Desktop().Click(save.X, save.Y);
    menu->Popup(At.X, At.Y);
    log.push_back("returned");
    // "Save" comes before "returned", so the item's handler runs before Popup returns.
    EXPECT_EQ(log, (std::vector<std::string>{"Save", "returned"}));
    EXPECT_TRUE(formUnderPointer);
    EXPECT_FALSE(MenuTrackingActive());
}

// The click at (80, 300) lands on the form (50..450 by 50..350) but outside the menu. It closes
// the menu without a choice and stays queued, reaching the form only through the next message
// processing, in client coordinates.
TEST_F(PopupTest, PressOutsideClosesWithNothingFiredAndTheFormGetsThePress) {
    Add("&Open");
    std::vector<TPoint> formPresses;
    form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { formPresses.push_back({x, y}); };
    // A press on the form, well away from the menu at (200, 150).
    Desktop().Click(80, 300);
    menu->Popup(At.X, At.Y);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(OpenMenuCount(), 0);
    ASSERT_TRUE(formPresses.empty()) << "the press waits until the menu has returned";
    Application->ProcessMessages();
    ASSERT_EQ(formPresses.size(), 1u);
    TPoint expected{80, 300};
    ScreenToClient(form->Handle(), expected);
    EXPECT_EQ(formPresses[0].X, expected.X);
    EXPECT_EQ(formPresses[0].Y, expected.Y);
}

TEST_F(PopupTest, PressOnTheBareDesktopCloses) {
    Add("&Open");
    // Nothing is at (700, 20) because the form ends at x = 450. A press with no window under it
    // still closes the menu.
    Desktop().Click(700, 20); // outside the form and the menu: no window there
    menu->Popup(At.X, At.Y);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(MenuTrackingActive());
}

TEST_F(PopupTest, ThePressThatClosedTheMenuCanBePurged) {
    Add("&Open");
    int formPresses = 0;
    form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++formPresses; };
    Desktop().Click(80, 300);
    menu->Popup(At.X, At.Y);
    TMsg msg;
    // Removing every pending mouse message discards the press that closed the menu, so the form
    // sees nothing afterwards.
    while (PeekMessage(msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    Application->ProcessMessages();
    EXPECT_EQ(formPresses, 0);
}

// Keyboard scripts against one menu:
//   &Open, -, &Disabled (disabled), Hidden (invisible), &Edit, E&xit
struct KeyRow {
    const char* name;
    std::vector<WORD> keys;
    std::vector<std::string> clicked;
};

class PopupKeys : public MenuFixture, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(PopupKeys, ChooseOrClose) {
    Add("&Open");
    Add("-");
    Add("&Disabled")->SetEnabled(false);
    Add("&Hidden")->SetVisible(false);
    Add("&Edit");
    Add("E&xit");
    for (WORD vk : GetParam().keys) Key(vk);
    menu->Popup(At.X, At.Y);
    EXPECT_EQ(log, GetParam().clicked);
    EXPECT_EQ(OpenMenuCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PopupKeys,
    ::testing::Values(KeyRow{"EscapeCloses", {VK_ESCAPE}, {}},
                      KeyRow{"AltCloses", {VK_MENU}, {}},
                      KeyRow{"FirstDownHighlightsTheFirstLine", {VK_DOWN, VK_RETURN}, {"Open"}},
                      KeyRow{"DownSkipsSeparatorDisabledAndHidden", {VK_DOWN, VK_DOWN, VK_RETURN}, {"Edit"}},
                      KeyRow{"DownWrapsToTheTop", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {"Open"}},
                      KeyRow{"FirstUpHighlightsTheLastLine", {VK_UP, VK_RETURN}, {"Exit"}},
                      KeyRow{"UpWrapsToTheBottom", {VK_DOWN, VK_UP, VK_RETURN}, {"Exit"}},
                      KeyRow{"EnterWithoutHighlightDoesNothing", {VK_RETURN, VK_ESCAPE}, {}},
                      KeyRow{"AcceleratorChooses", {'X'}, {"Exit"}},
                      KeyRow{"AcceleratorOfADisabledLineDoesNothing", {'D', VK_ESCAPE}, {}},
                      KeyRow{"AcceleratorOfAHiddenLineDoesNothing", {'H', VK_ESCAPE}, {}},
                      KeyRow{"OtherKeysAreTakenAndIgnored", {'Q', VK_F5, VK_ESCAPE}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, KeysGoToTheMenuNotTheFocusedForm) {
    Add("&Open");
    int formKeys = 0;
    // Even with key preview on, the queued keys are consumed by the menu. The form counts none,
    // even after the extra processing.
    form->SetKeyPreview(true);
    form->OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++formKeys; };
    Key(VK_DOWN);
    Key(VK_RETURN);
    menu->Popup(At.X, At.Y);
    Application->ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"Open"}));
    EXPECT_EQ(formKeys, 0);
}

TEST_F(PopupTest, DeactivatingTheApplicationCloses) {
    Add("&Open");
    // Queues the application's deactivation. It is the only input, and the menu closes on it.
    Desktop().ActivateApp(false);
    menu->Popup(At.X, At.Y); // returns: nothing else is queued
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(OpenMenuCount(), 0);
}

TEST_F(PopupTest, CancelModeCloses) {
    Add("&Open");
    RunInsideMenu({[&] { SendMessage(OpenMenuWindow(0), WM_CANCELMODE, 0, 0); }});
    menu->Popup(At.X, At.Y);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(OpenMenuCount(), 0);
}

TEST_F(PopupTest, QuitClosesAndStaysQueuedForTheLoopsFurtherOut) {
    Add("&Open");
    // The quit message, posted from inside the loop, comes before the queued keys. The menu closes
    // without choosing, and WM_QUIT with exit code 3 is still queued afterwards.
    RunInsideMenu({[&] { PostQuitMessage(3); }});
    Key(VK_DOWN);
    Key(VK_RETURN);
    menu->Popup(At.X, At.Y);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(QuitPending());
    TMsg msg;
    ASSERT_TRUE(PeekMessage(msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(PopupTest, DisabledItemClickDoesNothingAndTheMenuStays) {
    Add("&Open");
    Add("&Disabled")->SetEnabled(false);
    Add("-");
    const TPoint disabled = LineCentre(menu->Items(), 1, At);
    const TPoint separator = LineCentre(menu->Items(), 2, At);
    const TPoint open = LineCentre(menu->Items(), 0, At);
    // Clicks on the disabled line and the separator are ignored and leave the menu open, so the
    // third click can choose "Open".
    Desktop().Click(disabled.X, disabled.Y);
    Desktop().Click(separator.X, separator.Y);
    Desktop().Click(open.X, open.Y); // the menu is still there to take it
    menu->Popup(At.X, At.Y);
    EXPECT_EQ(log, (std::vector<std::string>{"Open"}));
}

TEST_F(PopupTest, SubmenuByKeysEscapeClosesOnlyTheSubmenu) {
    Add("&File");
    TMenuItem* more = Add("&More");
    Add("&First", more);
    Add("&Second", more);
    struct Row {
        const char* name;
        std::vector<WORD> keys;
        std::vector<std::string> clicked;
    } rows[] = {
        {"right opens, down moves inside", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, {"Second"}},
        {"enter opens with the first line highlighted", {VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN}, {"First"}},
        {"accelerator opens", {'M', 'S'}, {"Second"}},
        {"escape closes the submenu only", {'M', VK_ESCAPE, VK_UP, VK_RETURN}, {"File"}},
        {"left closes the submenu", {'M', VK_LEFT, VK_UP, VK_RETURN}, {"File"}},
        {"escape twice closes everything", {'M', VK_ESCAPE, VK_ESCAPE}, {}},
    };
    // Row traces: Right or Enter on "More" opens its submenu with "First" highlighted. Escape or
    // Left closes only the submenu and leaves "More" highlighted, so Up then Enter chooses "File".
    // The log is cleared before each row.
    for (const Row& row : rows) {
        log.clear();
        for (WORD vk : row.keys) Key(vk);
        menu->Popup(At.X, At.Y);
        EXPECT_EQ(log, row.clicked) << row.name;
        EXPECT_EQ(OpenMenuCount(), 0) << row.name;
    }
}

TEST_F(PopupTest, HoverOpensTheSubmenuAndAClickThereChooses) {
    Add("&File");
    TMenuItem* more = Add("&More");
    Add("&First", more);
    Add("&Second", more);
    const TPoint moreCentre = LineCentre(menu->Items(), 1, At);
    // Where the submenu opens, worked out with the same placement as the menu, so the pointer can
    // be aimed at "Second" inside it.
    const TPoint sub = SubmenuOrigin(menu->Items(), 1, At);
    const TPoint second = LineCentre(more, 1, sub);
    Desktop().MoveMouse(moreCentre.X, moreCentre.Y);
    Desktop().MoveMouse(second.X, second.Y);
    Desktop().Click(second.X, second.Y);
    menu->Popup(At.X, At.Y);
    EXPECT_EQ(log, (std::vector<std::string>{"Second"}));
}

TEST_F(PopupTest, ReleaseOfTheOpeningClickChoosesOnlyAfterADrag) {
    Add("&Open");
    Add("&Save");
    const TPoint open = LineCentre(menu->Items(), 0, At);
    const TPoint save = LineCentre(menu->Items(), 1, At);
    // The button went down before the menu opened (as on a button that drops its menu down)
    // and is released over a line without the pointer having moved: nothing is chosen.
    Desktop().MoveMouse(open.X, open.Y);
    Desktop().PressMouse();
    Application->ProcessMessages();
    Desktop().ReleaseMouse();
    Key(VK_ESCAPE);
    menu->Popup(At.X, At.Y);
    EXPECT_TRUE(log.empty());

    // Pressed, dragged onto a line and released there: that line is chosen.
    Desktop().PressMouse();
    Application->ProcessMessages();
    Desktop().MoveMouse(save.X, save.Y);
    Desktop().ReleaseMouse();
    menu->Popup(At.X, At.Y);
    EXPECT_EQ(log, (std::vector<std::string>{"Save"}));
}

TEST_F(PopupTest, AMenuWithoutVisibleItemsShowsNothingAndReturnsAtOnce) {
    int popups = 0;
    menu->OnPopup = [&](TObject*) { ++popups; };
    // OnPopup is still called for an empty menu, but Popup returns without waiting for input.
    menu->Popup(At.X, At.Y); // no input queued: it must not wait
    Add("Hidden")->SetVisible(false);
    menu->Popup(At.X, At.Y);
    EXPECT_EQ(popups, 2);
    EXPECT_TRUE(log.empty());
}

TEST_F(PopupTest, OnPopupMayFillTheMenu) {
    menu->OnPopup = [&](TObject*) {
        // Guarded so the item is added only while the menu is empty. The queued 'L' then chooses
        // it.
        if (menu->Items()->Count() == 0) Add("&Late");
    };
    Key('L');
    menu->Popup(At.X, At.Y);
    EXPECT_EQ(log, (std::vector<std::string>{"Late"}));
}

TEST_F(PopupTest, RightClickOnAControlPopsUpItsParentsMenuAtThePointer) {
    Add("&Open");
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 10, 100, 100);
    form->SetPopupMenu(menu);
    Application->ProcessMessages();
    TPoint inside{20, 20};
    ClientToScreen(panel->Handle(), inside);
    TPoint openedAt{-1, -1};
    // Records the opened menu's top-left corner, to compare with the pointer position of the right
    // click.
    RunInsideMenu({[&] {
        TRect r = OpenMenuRect(0);
        openedAt = {r.Left, r.Top};
    }});
    Desktop().MoveMouse(inside.X, inside.Y);
    Desktop().PressMouse(mbRight);
    Desktop().ReleaseMouse(mbRight);
    Key(VK_DOWN);
    Key(VK_RETURN);
    // Handling the right click runs the whole popup, which consumes the queued Down and Return.
    Application->ProcessMessages();
    EXPECT_EQ(openedAt.X, inside.X);
    EXPECT_EQ(openedAt.Y, inside.Y);
    EXPECT_EQ(log, (std::vector<std::string>{"Open"}));
    // The control under the pointer, not the form that owns the menu, is recorded as the popup's
    // source.
    EXPECT_EQ(menu->PopupComponent(), panel);

    // Without AutoPopup the right click shows nothing.
    menu->SetAutoPopup(false);
    int popups = 0;
    // Replaces the step-running OnPopup set above, so only whether a popup happens is counted.
    menu->OnPopup = [&](TObject*) { ++popups; };
    Desktop().PressMouse(mbRight);
    Desktop().ReleaseMouse(mbRight);
    Application->ProcessMessages();
    EXPECT_EQ(popups, 0);
}

// ---- Lifetime ----

TEST_F(PopupTest, MenuFreedFromAnItemsHandler) {
    TMenuItem* open = Add("&Open");
    // Replaces the logging handler. The menu is cleared so later code does not use it, and Popup
    // must return after the handler without touching the menu.
    open->OnClick = [&](TObject*) {
        delete menu; // the item goes with it
        menu = nullptr;
        log.push_back("freed");
    };
    Key(VK_DOWN);
    Key(VK_RETURN);
    menu->Popup(At.X, At.Y);
    EXPECT_EQ(log, (std::vector<std::string>{"freed"}));
    EXPECT_EQ(form->FindComponent("Open"), nullptr);
}

TEST_F(PopupTest, FormFreedFromAnItemsHandler) {
    TMenuItem* open = Add("&Open");
    HWND formWindow = form->Handle();
    // Destroys the form and the components it owns while Popup is still on the stack. TearDown's
    // own reset then has nothing left to do.
    open->OnClick = [&](TObject*) { form.reset(); };
    Key(VK_DOWN);
    Key(VK_RETURN);
    menu->Popup(At.X, At.Y);
    EXPECT_FALSE(IsWindow(formWindow));
}

TEST_F(PopupTest, MenuFreedWhileItIsOpenClosesItWithoutAChoice) {
    Add("&Open");
    HWND menuWindow = nullptr;
    // Frees the menu from inside its own loop. The queued Down and Return must not choose
    // anything, and the menu window must be destroyed.
    RunInsideMenu({[&] {
        menuWindow = OpenMenuWindow(0);
        delete menu;
        menu = nullptr;
    }});
    Key(VK_DOWN);
    Key(VK_RETURN); // would choose Open if the menu were still there
    menu->Popup(At.X, At.Y);
    EXPECT_TRUE(log.empty());
    ASSERT_NE(menuWindow, nullptr);
    EXPECT_FALSE(IsWindow(menuWindow));
    EXPECT_FALSE(MenuTrackingActive());
}

TEST_F(PopupTest, ItemsOfAnotherMenuChangingLeaveTheOpenMenuAlone) {
    Add("&Open");
    TPopupMenu other(nullptr);
    // Adding and removing items of another menu, and of no menu, must not close the open one. The
    // queued keys still choose "Open".
    RunInsideMenu({[&] {
        auto* item = new TMenuItem(nullptr);
        other.Items()->Add(item);
        delete item;
        delete new TMenuItem(nullptr);
    }});
    Key(VK_DOWN);
    Key(VK_RETURN);
    menu->Popup(At.X, At.Y);
    EXPECT_EQ(log, (std::vector<std::string>{"Open"}));
}

TEST_F(PopupTest, AnItemAddedToTheOpenMenuClosesIt) {
    Add("&Open");
    // Adding an item to the open menu from inside its loop closes the menu without a choice.
    RunInsideMenu({[&] { Add("&Late"); }});
    Key(VK_DOWN);
    Key(VK_RETURN);
    menu->Popup(At.X, At.Y);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(OpenMenuCount(), 0);
}

TEST_F(PopupTest, OwnerFormFreedWhileTheMenuIsOpen) {
    Add("&Open");
    HWND menuWindow = nullptr;
    RunInsideMenu({[&] {
        menuWindow = OpenMenuWindow(0);
        form.reset();
    }});
    // Kept in a local because the form, and with it the menu it owns, is destroyed from inside the
    // loop.
    TPopupMenu* m = menu;
    menu = nullptr;
    m->Popup(At.X, At.Y);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(IsWindow(menuWindow));
}

TEST_F(PopupTest, MenuFreedFromOnPopupShowsNothing) {
    Add("&Open");
    menu->OnPopup = [&](TObject*) {
        delete menu;
        menu = nullptr;
    };
    TPopupMenu* m = menu;
    // OnPopup frees the menu; Popup then shows nothing and returns without waiting.
    m->Popup(At.X, At.Y); // nothing queued: it must not wait
    EXPECT_EQ(menu, nullptr);
    EXPECT_FALSE(MenuTrackingActive());
}

TEST_F(PopupTest, PopupAgainFromAnItemsHandlerShowsTheMenuAgain) {
    TMenuItem* open = Add("&Open");
    int popups = 0, clicks = 0;
    menu->OnPopup = [&](TObject*) { ++popups; };
    open->OnClick = [&](TObject*) {
        // Only the first click opens the menu again, once tracking has ended; the second click
        // does not recurse.
        if (++clicks == 1) {
            EXPECT_FALSE(MenuTrackingActive());
            Key(VK_DOWN);
            Key(VK_RETURN);
            menu->Popup(At.X, At.Y);
        }
    };
    Key(VK_DOWN);
    Key(VK_RETURN);
    menu->Popup(At.X, At.Y);
    EXPECT_EQ(popups, 2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PopupTest, PopupWhileAnotherMenuIsOpenReturnsAtOnce) {
    Add("&Open");
    auto* other = new TPopupMenu(form.get());
    auto* item = new TMenuItem(form.get());
    item->SetCaption("&Other");
    other->Items()->Add(item);
    int otherPopups = 0;
    other->OnPopup = [&](TObject*) { ++otherPopups; };
    // The nested Popup of another menu returns without calling its OnPopup. The second step then
    // closes the first menu with Escape.
    RunInsideMenu({[&] { other->Popup(10, 10); }, [&] { Key(VK_ESCAPE); }});
    menu->Popup(At.X, At.Y);
    EXPECT_EQ(otherPopups, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(PopupTest, TheApplicationsIdleHandlingRunsWhileTheMenuWaits) {
    Add("&Open");
    Add("&Save");
    int idles = 0;
    int openWhenIdle = 0;
    Application->OnIdle = [&](TObject*, bool&) {
        openWhenIdle = OpenMenuCount();
        // The first idle call, with the menu open, queues Up and Return, choosing the last line,
        // "Save". No further idle call comes before Popup returns.
        if (++idles == 1) {
            Key(VK_UP);
            Key(VK_RETURN);
        }
    };
    menu->Popup(At.X, At.Y);
    Application->OnIdle.Clear();
    EXPECT_EQ(idles, 1);
    EXPECT_EQ(openWhenIdle, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Save"}));
}

TEST_F(PopupTest, NothingQueuedIsAnErrorNotAHangAndTheWindowsGo) {
    Add("&Open");
    HWND menuWindow = nullptr;
    RunInsideMenu({[&] { menuWindow = OpenMenuWindow(0); }});
    // Once the steps have run and no input is left, Popup throws EWouldBlock instead of waiting.
    // The menu window and tracking are still cleaned up.
    EXPECT_THROW(menu->Popup(At.X, At.Y), EWouldBlock);
    EXPECT_FALSE(IsWindow(menuWindow));
    EXPECT_FALSE(MenuTrackingActive());
}

TEST_F(PopupTest, TheMenuTakesTheCaptureFromWhoeverHeldIt) {
    Add("&Open");
    int cancelModes = 0;
    HWND holder = CreateWindowEx(0, "VclWindow", "", WS_POPUP | WS_VISIBLE, 600, 400, 50, 50, nullptr,
                                 [&](HWND h, TMessage& m) {
                                     if (m.Msg == WM_CANCELMODE) ++cancelModes;
                                     DefWindowProc(h, m);
                                 });
    // The menu sends WM_CANCELMODE once to the window that held the capture. When the menu is
    // closed, no window holds the capture.
    SetCapture(holder);
    Key(VK_ESCAPE);
    menu->Popup(At.X, At.Y);
    EXPECT_EQ(cancelModes, 1);
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(holder);
}

} // namespace
