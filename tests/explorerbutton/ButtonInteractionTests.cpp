// TKIVExplorerButton driven by real input on the headless desktop: hot tracking, pressing and
// releasing, group toggling, the drop-down menu, double clicks, the accelerator, the right-button
// release, default and cancel keys, colour-scheme changes, and handlers that free the button or
// its menu. The drop-down panel's part is in ButtonPanelInteraction.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "InteractionKit.h"
#include "Pictures.h"

using namespace explbtntest;

namespace {

using Events = std::vector<std::string>;

// Chooses the menu's item by its accelerator once the menu is open and waiting.
std::vector<std::function<void()>> ChooseItem() {
    // One idle step: it taps I, the accelerator of the menu's item, while the menu is open and
    // waiting.
    return {[] { Tap('I'); }};
}
// Escape closes the menu without choosing anything, so no "item" event follows "menu".
std::vector<std::function<void()>> CloseMenu() {
    return {[] { Tap(VK_ESCAPE); }};
}

// ColorToRGB turns a system colour into its RGB value so that it can be compared with pixels read
// from the screen.
TColor Rgb(TColor c) { return static_cast<TColor>(ColorToRGB(c)); }

} // namespace

TEST_F(InteractionTest, EventOrderOfWholeGestures) {
    // With a menu, OnDropDownClick fires first and the menu opens. After it, OnMouseDown is logged
    // but neither OnClick nor OnMouseUp, because the release never reaches the button. ddsOffice
    // splits the button: x = 20 is the main part and x = 45 the arrow part. Its main part logs a
    // drop and then an ordinary click, and its arrow part logs the drop even when there is nothing
    // to drop.
    struct Row {
        const char* name;
        TKIVExplorerButtonDropDownStyle style;
        bool menu;
        int group;
        int x;
        Events events;
    } rows[] = {
        {"click on a plain button", ddsIExplorer, false, 0, 25, {"B.down", "B.click", "B.up"}},
        {"click on a grouped button: Down changes before OnClick", ddsIExplorer, false, 1, 25,
         {"B.down", "B.click(down)", "B.up"}},
        {"ddsIExplorer with a menu", ddsIExplorer, true, 0, 25, {"B.drop", "menu", "item", "B.down"}},
        {"ddsOffice, main part, menu assigned", ddsOffice, true, 0, 20, {"B.drop", "B.down", "B.click", "B.up"}},
        {"ddsOffice, main part, nothing assigned", ddsOffice, false, 0, 20, {"B.down", "B.click", "B.up"}},
        {"ddsOffice, arrow part, menu", ddsOffice, true, 0, 45, {"B.drop", "menu", "item", "B.down"}},
        {"ddsOffice, arrow part, nothing to drop", ddsOffice, false, 0, 45, {"B.drop", "B.down", "B.up"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TKIVExplorerButton* b = AddButton("B", 40, 40);
        b->SetDropDownStyle(r.style);
        b->SetGroupIndex(r.group);
        if (r.menu) b->SetDropDown(AddMenu());
        MoveTo(b, r.x, 20);
        // Cleared after MoveTo, so the move's enter event is not part of the expected list.
        log.clear();
        TIdleScript script(ChooseItem());
        const TPoint p = Screen(b, r.x, 20);
        Desktop().Click(p.X, p.Y); // press and release queued together, as a quick click comes
        Deliver();
        EXPECT_EQ(log, r.events);
        const bool menuShown = std::find(r.events.begin(), r.events.end(), "menu") != r.events.end();
        // The idle script runs only while a menu waits, so it finishes exactly in the rows whose
        // events include "menu".
        EXPECT_EQ(script.Finished(), menuShown);
        EXPECT_FALSE(b->MainPressed() || b->DropDownPressed());
        // Every gesture ends with no part pressed and no control holding the mouse capture.
        EXPECT_EQ(GetCaptureControl(), nullptr);
        delete b;
        // Moving to a fixed point of the form makes the next row's MoveTo a fresh entry.
        MoveTo(form.get(), 300, 250);
    }
}

TEST_F(InteractionTest, HoverPressLeaveReEnterAndReleaseOutside) {
    TKIVExplorerButton* b = AddButton("B", 40, 40);
    b->SetGroupIndex(1);
    const auto rest = Look(b);
    // Pixel (0, 0) belongs to the outline: it is face at rest, highlight while hot and shadow
    // while pressed.
    EXPECT_EQ(ScreenPixel(b, 0, 0), Rgb(clBtnFace)) << "no outline at rest";

    MoveTo(b, 25, 20);
    EXPECT_EQ(log, Events{"B.enter"});
    EXPECT_TRUE(b->MouseInside());
    const auto hot = Look(b);
    EXPECT_NE(hot, rest);
    EXPECT_EQ(ScreenPixel(b, 0, 0), Rgb(clBtnHighlight)) << "raised outline while hot";

    Press();
    EXPECT_TRUE(b->MainPressed());
    // The press gives the button the mouse capture, so the button still receives the release after
    // the pointer leaves.
    EXPECT_EQ(GetCaptureControl(), b);
    const auto pressed = Look(b);
    EXPECT_NE(pressed, hot);
    EXPECT_EQ(ScreenPixel(b, 0, 0), Rgb(clBtnShadow)) << "inverted outline while pressed";

    // Leaving while pressed: the pressed look only while inside.
    MoveTo(form.get(), 300, 250);
    EXPECT_FALSE(b->MouseInside());
    EXPECT_TRUE(b->MainPressed());
    // While pressed but outside, the button looks as it does at rest. Coming back in restores the
    // pressed look, because the press is still held.
    EXPECT_EQ(Look(b), rest);
    MoveTo(b, 25, 20);
    EXPECT_TRUE(b->MouseInside());
    EXPECT_EQ(Look(b), pressed);

    MoveTo(form.get(), 300, 250);
    Release();
    // The release outside logs only OnMouseUp: there is no OnClick, and Down stays false even
    // though the button belongs to group 1.
    EXPECT_EQ(log, (Events{"B.enter", "B.down", "B.exit", "B.enter", "B.exit", "B.up"}))
        << "released outside: no toggle, no click, OnMouseUp";
    EXPECT_FALSE(b->Down());
    EXPECT_FALSE(b->MainPressed() || b->MouseInside());
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_EQ(Look(b), rest);
}

TEST_F(InteractionTest, GroupToggleByClickWithAndWithoutAllowAllUp) {
    for (bool allowAllUp : {false, true}) {
        SCOPED_TRACE(allowAllUp ? "AllowAllUp" : "one stays down");
        TKIVExplorerButton* a = AddButton("A", 20, 40);
        TKIVExplorerButton* c = AddButton("C", 80, 40);
        for (auto* b : {a, c}) b->SetGroupIndex(3);
        a->SetAllowAllUp(allowAllUp);
        // The first click puts A down. A second click leaves it down when AllowAllUp is false,
        // logged as click(down), and brings it up when AllowAllUp is true, logged as a plain
        // click.
        ClickAt(a, 25, 20);
        EXPECT_TRUE(a->Down());
        const auto downLook = Look(a);
        ClickAt(a, 25, 20);
        EXPECT_EQ(a->Down(), !allowAllUp);
        ClickAt(c, 25, 20);
        EXPECT_TRUE(c->Down());
        // Clicking C, in the same group 3, brings A up.
        EXPECT_FALSE(a->Down()) << "the sibling comes up";
        // The pointer leaves first, so A's look is compared without the hot outline.
        MoveTo(form.get(), 300, 250);
        EXPECT_NE(Look(a), downLook) << "and is repainted";
        EXPECT_EQ(log, (Events{"A.enter", "A.down", "A.click(down)", "A.up", "A.down",
                               allowAllUp ? "A.click" : "A.click(down)", "A.up", "A.exit", "C.enter", "C.down",
                               "C.click(down)", "C.up", "C.exit"}));
        delete a;
        delete c;
        log.clear();
    }
}

TEST_F(InteractionTest, OfficeButtonArrowPartStartsElevenPixelsFromTheRight) {
    const struct Row {
        int x;
        bool arrow;
    } rows[] = {{38, false}, {39, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        TKIVExplorerButton* b = AddButton("B", 40, 40);
        b->SetDropDownStyle(ddsOffice);
        // With ddsOffice the button is 50 wide and the arrow part starts at x = 39, 11 pixels from
        // the right edge, so x = 38 is still the main part.
        ASSERT_EQ(b->Width(), 50);
        MoveTo(b, r.x, 20);
        Press();
        EXPECT_EQ(b->MainPressed(), !r.arrow);
        EXPECT_EQ(b->DropDownPressed(), r.arrow);
        Release();
        // A press on the arrow part fires OnDropDownClick and gives no OnClick on release; the
        // main part gives an ordinary click.
        EXPECT_EQ(log, r.arrow ? (Events{"B.enter", "B.drop", "B.down", "B.up"})
                               : (Events{"B.enter", "B.down", "B.click", "B.up"}));
        delete b;
        log.clear();
        MoveTo(form.get(), 300, 250);
    }
}

TEST_F(InteractionTest, DoubleClicks) {
    // Pressing again at once makes a double click: it fires OnDblClick instead of a second down,
    // click and up. The ddsOffice arrow part never logs OnDblClick, and a disabled button logs
    // only the first press's OnMouseDown.
    struct Row {
        const char* name;
        TKIVExplorerButtonDropDownStyle style;
        bool menu, enabled;
        int x;
        Events events;
    } rows[] = {
        {"plain button: one click, then OnDblClick", ddsIExplorer, false, true, 25,
         {"B.down", "B.click", "B.up", "B.dbl"}},
        {"ddsIExplorer with only a menu", ddsIExplorer, true, true, 25, {"B.drop", "menu", "B.down", "B.dbl"}},
        {"ddsOffice arrow part", ddsOffice, false, true, 45, {"B.drop", "B.down", "B.up"}},
        {"ddsOffice main part", ddsOffice, false, true, 20, {"B.down", "B.click", "B.up", "B.dbl"}},
        {"disabled button", ddsIExplorer, false, false, 25, {"B.down"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TKIVExplorerButton* b = AddButton("B", 40, 40);
        b->SetDropDownStyle(r.style);
        if (r.menu) b->SetDropDown(AddMenu());
        b->SetEnabled(r.enabled);
        MoveTo(b, r.x, 20);
        log.clear();
        // The script closes the menu in the menu row; the other rows open no menu, so the script
        // never runs.
        TIdleScript script(CloseMenu());
        const TPoint p = Screen(b, r.x, 20);
        Desktop().Click(p.X, p.Y);
        Deliver();
        Desktop().Click(p.X, p.Y); // at once: the second press is a double click
        Deliver();
        EXPECT_EQ(log, r.events);
        EXPECT_FALSE(b->MainPressed() || b->DropDownPressed()) << "the second release is swallowed";
        delete b;
        MoveTo(form.get(), 300, 250);
    }
}

TEST_F(InteractionTest, PointerOnTheFirstColumnOrRowCountsAsOutsideAfterAMenu) {
    // After a menu closes, the pointer's position decides MouseInside: on column 0 or row 0 it
    // counts as outside, while at (1, 1) or (49, 20) it counts as inside.
    const struct Row {
        int x, y;
        bool inside;
    } rows[] = {{0, 20, false}, {10, 0, false}, {1, 1, true}, {49, 20, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y));
        TKIVExplorerButton* b = AddButton("B", 40, 40);
        b->SetDropDown(AddMenu());
        const auto rest = Look(b);
        MoveTo(b, 25, 20);
        const auto hot = Look(b);
        TIdleScript script(CloseMenu());
        MoveTo(b, r.x, r.y);
        Press();
        ASSERT_TRUE(script.Finished()) << "the menu was dropped";
        EXPECT_EQ(b->MouseInside(), r.inside);
        EXPECT_FALSE(b->MainPressed());
        // The look follows MouseInside: hot when inside, at rest otherwise, and never pressed.
        EXPECT_EQ(Look(b), r.inside ? hot : rest);
        Release();
        delete b;
        MoveTo(form.get(), 300, 250);
    }
}

TEST_F(InteractionTest, MenuDropsAtTheBottomLeftCornerAndItsClosingClickIsPurged) {
    TKIVExplorerButton* b = AddButton("B", 40, 40);
    TKIVExplorerButton* other = AddButton("O", 200, 40);
    b->SetDropDown(AddMenu());
    TPoint menuAt;
    // Runs while the menu is open: it records the menu window's top-left corner, then clicks the
    // other button, which closes the menu.
    TIdleScript script({[&] {
        ASSERT_EQ(OpenMenuCount(), 1);
        TRect r;
        GetWindowRect(OpenMenuWindow(0), r);
        menuAt = {r.Left, r.Top};
        // A click on the other button closes the menu; it must not reach that button afterwards.
        const TPoint p = Screen(other, 25, 20);
        Desktop().Click(p.X, p.Y);
    }});
    ClickAt(b, 25, 20);
    // The menu opens with its top-left corner at button point (0, 40).
    EXPECT_EQ(menuAt, Screen(b, 0, 40));
    // The closing press was purged with the rest of the mouse input: the other button only hears
    // that the pointer is over it now.
    EXPECT_EQ(log, (Events{"B.enter", "B.drop", "menu", "B.down", "B.exit", "O.enter"}));
    EXPECT_FALSE(b->MouseInside());
    EXPECT_FALSE(other->MainPressed());
    // No window keeps the capture after the menu.
    EXPECT_EQ(GetCapture(), nullptr);
}

// While the left button is held, a right press and release open the popup menu, and the script's
// Escape closes it.
TEST_F(InteractionTest, RightClickMenuResetsThePressedState) {
    TKIVExplorerButton* b = AddButton("B", 40, 40);
    auto* rightMenu = AddMenu();
    b->SetPopupMenu(rightMenu);
    TIdleScript script(CloseMenu());
    MoveTo(b, 25, 20);
    Press();
    ASSERT_TRUE(b->MainPressed());
    Desktop().PressMouse(mbRight);
    Desktop().ReleaseMouse(mbRight);
    Deliver();
    EXPECT_TRUE(script.Finished());
    // The right-button menu clears the held left press while the pointer stays inside, so the
    // later left release logs no OnMouseUp. "menu" is logged last, after the right release.
    EXPECT_FALSE(b->MainPressed() || b->DropDownPressed());
    EXPECT_TRUE(b->MouseInside());
    Release();
    EXPECT_EQ(log, (Events{"B.enter", "B.down", "B.rdown", "B.rup", "menu"})) << "the left release finds no press";
}

// The accelerator acts as a click on the main part: a grouped button toggles down, a ddsIExplorer
// button with a menu drops it, and a ddsOffice button logs a drop and then a full click.
TEST_F(InteractionTest, AcceleratorIsAFullClickOnTheMainPart) {
    struct Row {
        const char* name;
        TKIVExplorerButtonDropDownStyle style;
        bool menu;
        int group;
        Events events;
    } rows[] = {
        {"plain", ddsIExplorer, false, 0, {"B.down", "B.click", "B.up"}},
        {"grouped: toggles", ddsIExplorer, false, 2, {"B.down", "B.click(down)", "B.up"}},
        {"ddsIExplorer drops its menu", ddsIExplorer, true, 0, {"B.drop", "menu", "item", "B.down"}},
        {"ddsOffice clicks its main part", ddsOffice, true, 0, {"B.drop", "B.down", "B.click", "B.up"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TKIVExplorerButton* b = AddButton("B", 40, 40);
        b->SetCaption("&Go");
        b->SetDropDownStyle(r.style);
        b->SetGroupIndex(r.group);
        if (r.menu) b->SetDropDown(AddMenu());
        TIdleScript script(ChooseItem());
        // Alt+G matches the "&Go" caption; the script chooses the item only in the row that opens
        // a menu.
        Tap('G', {ssAlt});
        Deliver();
        EXPECT_EQ(log, r.events);
        // Only the grouped row ends down.
        EXPECT_EQ(b->Down(), r.group != 0);
        EXPECT_FALSE(b->MainPressed() || b->DropDownPressed());
        EXPECT_FALSE(b->MouseInside()) << "the pointer is not over the button";
        delete b;
        log.clear();
    }
}

TEST_F(InteractionTest, AcceleratorOfADisabledOrHiddenButtonIsLeftToTheOtherControls) {
    for (int state = 0; state < 3; ++state) {
        SCOPED_TRACE(state == 0 ? "enabled" : state == 1 ? "disabled" : "hidden");
        TKIVExplorerButton* b = AddButton("B", 40, 40);
        b->SetCaption("&Go");
        auto* edit = new TEdit(form.get());
        edit->SetParent(form.get());
        edit->SetBounds(200, 40, 100, 21);
        auto* label = new TLabel(form.get()); // the same accelerator, after the button
        label->SetParent(form.get());
        label->SetBounds(200, 10, 60, 16);
        label->SetCaption("&Go to");
        label->SetFocusControl(edit);
        b->SetEnabled(state != 1);
        b->SetVisible(state != 2);
        // State 0 is enabled, 1 disabled and 2 hidden. Only the enabled, visible button takes
        // Alt+G; otherwise the label's identical accelerator focuses the edit.
        Tap('G', {ssAlt});
        Deliver();
        EXPECT_EQ(log, state == 0 ? (Events{"B.down", "B.click", "B.up"}) : Events{});
        EXPECT_EQ(edit->Focused(), state != 0) << "the label took the key";
        delete label;
        delete edit;
        delete b;
        log.clear();
    }
}

TEST_F(InteractionTest, EnterAndEscapeNeverClickADisabledDefaultOrCancelButton) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        TKIVExplorerButton* ok = AddButton("OK", 40, 40);
        TKIVExplorerButton* cancel = AddButton("Cancel", 100, 40);
        ok->SetDefault(true);
        cancel->Cancel = true;
        auto* edit = new TEdit(form.get());
        edit->SetParent(form.get());
        edit->SetBounds(200, 40, 100, 21);
        std::string typed;
        edit->OnKeyPress = [&typed](TObject*, char& key) { typed += key; };
        // The focus goes to the edit, which is not a button, and after delivery OK must report
        // ActiveDefault.
        form->SetActiveControl(edit);
        Deliver();
        ASSERT_TRUE(ok->ActiveDefault());
        // Both buttons are disabled only after ActiveDefault was confirmed, so the keys meet a
        // default and a cancel button that exist but cannot be clicked.
        ok->SetEnabled(enabled);
        cancel->SetEnabled(enabled);
        Tap(VK_RETURN);
        Tap(VK_ESCAPE);
        Deliver();
        // When enabled, Enter clicks OK and Escape clicks Cancel; when disabled, neither logs
        // anything.
        EXPECT_EQ(log, enabled ? (Events{"OK.click", "Cancel.click"}) : Events{});
        // Without a button to take them the keys reach the edit as characters.
        EXPECT_EQ(typed, enabled ? "" : "\r\x1b");
        delete edit;
        delete ok;
        delete cancel;
        log.clear();
    }
}

TEST_F(InteractionTest, SystemColourChangeRepaintsTheMonoGlyphInTheNewColours) {
    TBitmap glyph(2, 1);
    glyph.Image().Set(0, 0, 0xFF00FF); // bottom-left: the transparent colour
    glyph.Image().Set(1, 0, 0xFF0000); // becomes the highlight colour in the medium grey image
    TKIVExplorerButton* b = AddButton("B", 40, 40);
    b->SetBitmap(&glyph);
    b->SetOptions(b->Options() + boMonoDisplay);
    // At run time the grey image comes from the form file or a shading change.
    b->SetShadingType(stLight);
    // Setting stLight first makes stMedium a real change, whatever shading the button had, so the
    // grey image is built.
    b->SetShadingType(stMedium);
    const uint32_t oldHighlight = Px(clBtnHighlight);
    // Red under medium shading (sum 255) maps to the highlight tone, so pixel (1, 0) of the grey
    // image carries the current button highlight.
    ASSERT_EQ(b->GrayBitmap()->Image().At(1, 0), oldHighlight);
    const TColor newHighlight = 0x2040C0; // BGR, a colour no other part of the form uses
    // Counts the pixels of the button's look that equal the given colour.
    auto count = [&](TColor c) {
        const auto look = Look(b);
        return std::count(look.begin(), look.end(), c);
    };
    // The new colour appears nowhere before the change, so any later occurrence can only come from
    // the repaint.
    ASSERT_EQ(count(newHighlight), 0);
    ASSERT_GT(count(Rgb(clBtnHighlight)), 0);

    const int index = COLOR_BTNHIGHLIGHT;
    const COLORREF value = static_cast<COLORREF>(newHighlight);
    // Changes only the button highlight system colour; Deliver lets the button handle the
    // colour-change notification that follows.
    ASSERT_TRUE(SetSysColors(1, &index, &value));
    Deliver();
    EXPECT_EQ(b->GrayBitmap()->Image().At(1, 0), Px(clBtnHighlight)) << "rebuilt from the new scheme";
    // The highlight has really changed, so the rebuilt pixel differs from the one written before.
    EXPECT_NE(Px(clBtnHighlight), oldHighlight);
    EXPECT_GT(count(newHighlight), 0) << "and painted";
}

TEST_F(InteractionTest, HandlersThatFreeTheButtonOrItsMenu) {
    enum What { Button, Menu };
    // A freed button logs nothing after the event that freed it. Freeing the menu in
    // OnDropDownClick stops the menu from opening, so the press is tracked and clicks as it would
    // on a button without a menu.
    struct Row {
        const char* name;
        TKIVExplorerButtonDropDownStyle style;
        bool menu;
        int x;
        const char* event; // the event whose handler frees
        What what;
        Events events;
    } rows[] = {
        {"OnClick frees the button", ddsIExplorer, false, 25, "click", Button, {"B.down", "B.click"}},
        {"OnMouseDown frees the button", ddsIExplorer, false, 25, "down", Button, {"B.down"}},
        {"OnDropDownClick frees the button", ddsIExplorer, true, 25, "drop", Button, {"B.drop"}},
        {"the chosen item frees the button", ddsIExplorer, true, 25, "item", Button, {"B.drop", "menu", "item"}},
        {"OnDropDownClick frees the menu: the press is tracked and clicks", ddsIExplorer, true, 25, "drop", Menu,
         {"B.drop", "B.down", "B.click", "B.up"}},
        {"the chosen item frees the menu", ddsIExplorer, true, 25, "item", Menu,
         {"B.drop", "menu", "item", "B.down"}},
        {"OnMouseDown after the menu frees the menu", ddsIExplorer, true, 25, "down", Menu,
         {"B.drop", "menu", "item", "B.down"}},
        {"OnClick frees the menu of a ddsOffice button", ddsOffice, true, 20, "click", Menu,
         {"B.drop", "B.down", "B.click", "B.up"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The menu has an owner of its own: the button hears of its end through free notification.
        auto menuOwner = std::make_unique<TComponent>(nullptr);
        TKIVExplorerButton* b = AddButton("B", 40, 40);
        b->SetDropDownStyle(r.style);
        TPopupMenu* menu = nullptr;
        if (r.menu) {
            menu = new TPopupMenu(menuOwner.get());
            auto* item = new TMenuItem(menuOwner.get());
            item->SetCaption("&Item");
            menu->Items()->Add(item);
            menu->OnPopup = [this](TObject*) { log.push_back("menu"); };
            b->SetDropDown(menu);
        }
        const std::string event = r.event;
        // Freeing through std::exchange nulls the test's pointer, so the checks below see nullptr
        // and the final delete b does nothing for a freed button.
        auto freeIt = [&, what = r.what] {
            if (what == Button) delete std::exchange(b, nullptr);
            else delete std::exchange(menu, nullptr);
        };
        // chain assigns, replacing whatever handler the slot held, so each lambda below must log
        // its own event as well as free.
        auto chain = [&](auto& slot, auto wrapped) { slot = wrapped; };
        // Each handler logs as Record does, then frees when it is the chosen one.
        chain(b->OnMouseDown, [&, event](TObject*, TMouseButton, TShiftState, int, int) {
            log.push_back("B.down");
            if (event == "down") freeIt();
        });
        chain(b->OnClick, [&, event](TObject*) {
            log.push_back("B.click");
            if (event == "click") freeIt();
        });
        chain(b->OnDropDownClick, [&, event](TObject*) {
            log.push_back("B.drop");
            if (event == "drop") freeIt();
        });
        if (menu)
            menu->Items()->Items(0)->OnClick = [&, event](TObject*) {
                log.push_back("item");
                if (event == "item") freeIt();
            };
        // Enter and exit events are dropped, so the rows list only the events of the click itself.
        b->OnEnter.Clear();
        b->OnExit.Clear();
        TIdleScript script(ChooseItem());
        const TPoint p = Screen(b, r.x, 20);
        Desktop().Click(p.X, p.Y);
        Deliver();
        EXPECT_EQ(log, r.events);
        if (r.what == Button) {
            // freeIt nulled b, so the button was really freed.
            EXPECT_EQ(b, nullptr);
        } else {
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->DropDownMenu(), nullptr) << "the freed menu is forgotten";
        }
        // Whatever is left goes on working: more input over the same place.
        Desktop().Click(p.X, p.Y);
        Desktop().MoveMouse(p.X + 100, p.Y);
        Tap('I', {ssAlt});
        Deliver();
        delete b;
        // menuOwner owns the menu and its item, so resetting it frees whatever the row left alive.
        menuOwner.reset();
        log.clear();
        // Moves the clock on so the next row's first click is not paired with this row's clicks as
        // a double click.
        Desktop().AdvanceClock(1000);
    }
}

TEST_F(InteractionTest, PurgeAfterTheMenuKeepsAQuitRequest) {
    TKIVExplorerButton* b = AddButton("B", 40, 40);
    TPopupMenu* menu = AddMenu();
    // Choosing the item posts a quit request with exit code 3.
    menu->Items()->Items(0)->OnClick = [](TObject*) { PostQuitMessage(3); };
    b->SetDropDown(menu);
    bool quitAfterPurge = false;
    // OnMouseDown fires after the menu closes, as in the rows above, so it checks for the quit
    // request after the mouse purge.
    b->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { quitAfterPurge = QuitPending(); };
    TIdleScript script(ChooseItem());
    MoveTo(b, 25, 20);
    Desktop().PressMouse(mbLeft);
    Deliver();
    ASSERT_TRUE(script.Finished());
    EXPECT_TRUE(quitAfterPurge) << "the mouse purge must not swallow WM_QUIT";
}

// The application's hint machinery needs nothing from the button: an icon-only button, whose
// caption becomes its hint, shows it after the hint pause, and a press takes it away.
TEST_F(InteractionTest, AnIconOnlyButtonShowsItsCaptionAsAHint) {
    TKIVExplorerButton* b = AddButton("B", 20, 20);
    b->SetCaption("&Back");
    b->SetOptions(b->Options() + boIconOnly);
    MoveTo(b, 25, 20);
    // Advancing the clock by the hint pause lets the application's hint appear during Deliver.
    Desktop().AdvanceClock(static_cast<unsigned>(Application->HintPause()));
    Deliver();
    THintWindow* hint = ApplicationHintWindow();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->HintShowing());
    // The hint shows the caption without its ampersand.
    EXPECT_EQ(hint->Caption(), "Back");
    Press();
    Release();
    // A press and release hide the hint again.
    EXPECT_FALSE(hint->HintShowing());
}
