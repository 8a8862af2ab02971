// The explorer button with its drop-down panel, driven by real input: opening through the posted
// message, the events around an open panel, pressing the button while its panel is open, moving
// from one button to another, double clicks, and handlers that free the panel or the button.
//
// The button reaches the panel through its default panel link: the panel's own Open (modal until
// a press outside closes it; that press reaches its window afterwards) and Close.
#include <gtest/gtest.h>

#include <utility>

#include "InteractionKit.h"

using namespace explbtntest;

namespace {

using Events = std::vector<std::string>;

struct PanelTest : InteractionTest {
    // A hidden 120 x 60 panel whose opening and closing go to the log as "<name>.open/close".
    TKIVExplorerPopup* AddPanel(const std::string& name) {
        auto* p = new TKIVExplorerPopup(form.get());
        p->SetName(name);
        p->SetParent(form.get());
        p->SetBounds(0, 0, 120, 60);
        p->Hide();
        p->OnOpen = [this, name](TObject*) { log.push_back(name + ".open"); };
        p->OnClose = [this, name](TObject*) { log.push_back(name + ".close"); };
        return p;
    }
    // Queues a click on the form well away from the buttons and panels.
    void ClickOutside() {
        const TPoint p = Screen(form.get(), 380, 250);
        Desktop().AdvanceClock(1000);
        Desktop().Click(p.X, p.Y);
    }
};

} // namespace

TEST_F(PanelTest, EventOrderOfGesturesThatOpenThePanel) {
    struct Row {
        const char* name;
        TKIVExplorerButtonDropDownStyle style;
        int x;
        Events events;
    } rows[] = {
        {"ddsIExplorer: OnMouseUp while the panel is open, no OnClick",
         ddsIExplorer,
         25,
         {"B.drop", "B.down", "P.open", "B.up", "shown", "B.exit", "P.close"}},
        {"ddsOffice arrow part",
         ddsOffice,
         45,
         {"B.drop", "B.down", "P.open", "B.up", "shown", "B.exit", "P.close"}},
        {"ddsOffice main part: an ordinary click", ddsOffice, 20, {"B.down", "B.click", "B.up"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TKIVExplorerButton* b = AddButton("B", 40, 40);
        TKIVExplorerPopup* panel = AddPanel("P");
        b->SetDropDownStyle(r.style);
        b->SeTKIVExplorerPopup(panel);
        MoveTo(b, r.x, 20);
        log.clear();
        TIdleScript script({[&] {
            // The panel is open and waiting.
            if (b->PopupShown() && CurrentPopup == panel && CurrentButton == b) log.push_back("shown");
            ClickOutside();
        }});
        const TPoint p = Screen(b, r.x, 20);
        Desktop().Click(p.X, p.Y);
        Deliver();
        EXPECT_EQ(log, r.events);
        EXPECT_FALSE(b->PopupShown() || b->MainPressed() || b->DropDownPressed());
        EXPECT_EQ(CurrentPopup, nullptr);
        EXPECT_FALSE(panel->Visible());
        delete b;
        delete panel;
        MoveTo(form.get(), 300, 250);
    }
}

TEST_F(PanelTest, PressOnTheDropDownPartWhileThePanelIsOpenClosesItAndDropsNothing) {
    struct Row {
        const char* name;
        TKIVExplorerButtonDropDownStyle style;
        int x; // where the panel is opened and then pressed again
        int againX;
        Events afterOpen;
    } rows[] = {
        {"ddsIExplorer: the whole button", ddsIExplorer, 25, 25, {"P.close", "B.drop", "B.down", "B.up"}},
        {"ddsOffice: the arrow part", ddsOffice, 45, 45, {"P.close", "B.drop", "B.down", "B.up"}},
        {"ddsOffice: the main part is an ordinary click",
         ddsOffice,
         45,
         20,
         {"P.close", "B.down", "B.click", "B.up"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TKIVExplorerButton* b = AddButton("B", 40, 40);
        TKIVExplorerPopup* panel = AddPanel("P");
        b->SetDropDownStyle(r.style);
        b->SeTKIVExplorerPopup(panel);
        MoveTo(b, r.x, 20);
        TIdleScript script({[&] {
            log.clear();
            Desktop().AdvanceClock(1000);
            const TPoint p = Screen(b, r.againX, 20);
            Desktop().Click(p.X, p.Y);
        }});
        const TPoint p = Screen(b, r.x, 20);
        Desktop().Click(p.X, p.Y);
        Deliver();
        EXPECT_EQ(log, r.afterOpen);
        EXPECT_FALSE(b->PopupShown() || b->MainPressed() || b->DropDownPressed());
        EXPECT_FALSE(panel->Visible()) << "not opened again";
        EXPECT_EQ(GetCaptureControl(), nullptr);
        delete b;
        delete panel;
        log.clear();
        MoveTo(form.get(), 300, 250);
    }
}

TEST_F(PanelTest, MovingToAnotherButtonSwitchesOrClosesThePanel) {
    TKIVExplorerButton* a = AddButton("A", 20, 20);
    TKIVExplorerButton* b = AddButton("B", 160, 20);
    TKIVExplorerButton* c = AddButton("C", 300, 20);
    TKIVExplorerPopup* pa = AddPanel("PA");
    TKIVExplorerPopup* pb = AddPanel("PB");
    a->SeTKIVExplorerPopup(pa);
    b->SeTKIVExplorerPopup(pb);
    b->SetEnabled(false); // neither Enabled nor DropDownStyle is consulted for switching
    TKIVExplorerButton* onPanel = AddButton("D", 5, 5, pa);

    MoveTo(a, 25, 20);
    log.clear();
    TIdleScript script({
        [&] { QueueMove(b, 25, 20); }, // A's panel closes, B's opens
        [&] {
            log.push_back(b->PopupShown() ? "B shown" : "B not shown");
            QueueMove(c, 25, 20); // B's panel closes, C has none
        },
    });
    const TPoint atA = Screen(a, 25, 20);
    Desktop().Click(atA.X, atA.Y);
    Deliver();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(log, (Events{"A.drop", "A.down", "PA.open", "A.up", "A.exit", "B.enter", "PA.close", "PB.open",
                           "B shown", "B.exit", "C.enter", "PB.close"}));
    EXPECT_FALSE(a->PopupShown() || b->PopupShown() || c->PopupShown());
    EXPECT_FALSE(pa->Visible() || pb->Visible());
    EXPECT_EQ(CurrentPopup, nullptr);

    // Onto a button that sits on the open panel: nothing changes.
    log.clear();
    TIdleScript again({
        [&] { QueueMove(onPanel, 25, 20); },
        [&] {
            log.push_back(pa->Visible() && a->PopupShown() ? "still open" : "closed");
            ClickOutside();
        },
    });
    Desktop().AdvanceClock(1000);
    MoveTo(a, 25, 20);
    Desktop().Click(atA.X, atA.Y);
    Deliver();
    EXPECT_TRUE(again.Finished());
    EXPECT_EQ(log, (Events{"C.exit", "A.enter", "A.drop", "A.down", "PA.open", "A.up", "A.exit", "D.enter",
                           "still open", "D.exit", "PA.close"}));
}

TEST_F(PanelTest, DoubleClickOnAnExplorerStyleButtonWithAPanelFiresNoDblClick) {
    TKIVExplorerButton* b = AddButton("B", 40, 40);
    TKIVExplorerPopup* panel = AddPanel("P");
    b->SeTKIVExplorerPopup(panel);
    MoveTo(b, 25, 20);
    log.clear();
    const TPoint p = Screen(b, 25, 20);
    // The second click comes at once: a double click. Its press lies outside the panel and closes
    // it like any press; on the button it neither presses, nor fires OnMouseDown or OnDblClick, nor
    // opens the panel again (the loop would then wait for input the script does not give).
    TIdleScript script({[&] { Desktop().Click(p.X, p.Y); }});
    Desktop().Click(p.X, p.Y);
    Deliver();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(log, (Events{"B.drop", "B.down", "P.open", "B.up", "P.close"}));
    EXPECT_FALSE(panel->Visible() || b->PopupShown() || b->MainPressed());
    EXPECT_EQ(CurrentPopup, nullptr);
}

TEST_F(PanelTest, PanelTakenAwayBeforeThePostedOpenOpensNothing) {
    TKIVExplorerButton* b = AddButton("B", 40, 40);
    TKIVExplorerPopup* panel = AddPanel("P");
    b->SeTKIVExplorerPopup(panel);
    b->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        log.push_back("B.down");
        b->SeTKIVExplorerPopup(nullptr); // after the open message was posted
    };
    ClickAt(b, 25, 20);
    // Nothing opens, and with nothing left to drop down the release clicks.
    EXPECT_EQ(log, (Events{"B.enter", "B.drop", "B.down", "B.click", "B.up"}));
    EXPECT_FALSE(panel->Visible() || b->PopupShown());
    EXPECT_EQ(CurrentPopup, nullptr);
}

TEST_F(PanelTest, HandlersThatFreeThePanelOrTheButton) {
    enum What { Button, Panel };
    struct Row {
        const char* name;
        TKIVExplorerButtonDropDownStyle style;
        int x;
        const char* event;
        What what;
        Events events;
    } rows[] = {
        {"OnDropDownClick frees the panel: the press is tracked and clicks",
         ddsIExplorer,
         25,
         "drop",
         Panel,
         {"B.drop", "B.down", "B.click", "B.up"}},
        {"OnMouseDown frees the panel after the open was posted: nothing opens, the release clicks",
         ddsIExplorer,
         25,
         "down",
         Panel,
         {"B.drop", "B.down", "B.click", "B.up"}},
        {"OnClick of a ddsOffice button frees the panel",
         ddsOffice,
         20,
         "click",
         Panel,
         {"B.down", "B.click", "B.up"}},
        {"OnDropDownClick frees the button", ddsIExplorer, 25, "drop", Button, {"B.drop"}},
        {"OnMouseDown frees the button after the open was posted",
         ddsIExplorer,
         25,
         "down",
         Button,
         {"B.drop", "B.down"}},
        {"the open panel's OnOpen frees the button",
         ddsIExplorer,
         25,
         "open",
         Button,
         {"B.drop", "B.down", "P.open", "P.close"}},
        {"the open panel's OnClose frees the panel",
         ddsOffice,
         45,
         "close",
         Panel,
         {"B.drop", "B.down", "P.open", "B.up", "P.close"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The panel has an owner of its own: the button hears of its end through free notification.
        auto panelOwner = std::make_unique<TComponent>(nullptr);
        TKIVExplorerButton* b = AddButton("B", 40, 40);
        auto* panel = new TKIVExplorerPopup(panelOwner.get());
        panel->SetParent(form.get());
        panel->SetBounds(0, 0, 120, 60);
        panel->Hide();
        b->SetDropDownStyle(r.style);
        b->SeTKIVExplorerPopup(panel);
        const std::string event = r.event;
        auto freeIt = [&, what = r.what] {
            if (what == Button)
                delete std::exchange(b, nullptr);
            else
                delete std::exchange(panel, nullptr);
        };
        b->OnEnter.Clear();
        b->OnExit.Clear();
        b->OnMouseDown = [&, event](TObject*, TMouseButton, TShiftState, int, int) {
            log.push_back("B.down");
            if (event == "down") freeIt();
        };
        b->OnClick = [&, event](TObject*) {
            log.push_back("B.click");
            if (event == "click") freeIt();
        };
        b->OnDropDownClick = [&, event](TObject*) {
            log.push_back("B.drop");
            if (event == "drop") freeIt();
        };
        panel->OnOpen = [&, event](TObject*) {
            log.push_back("P.open");
            if (event == "open") freeIt();
        };
        panel->OnClose = [&, event](TObject*) {
            log.push_back("P.close");
            if (event == "close") freeIt();
        };
        TIdleScript script({[&] { ClickOutside(); }});
        const TPoint p = Screen(form.get(), 40 + r.x, 60);
        Desktop().AdvanceClock(1000);
        Desktop().Click(p.X, p.Y);
        Deliver();
        EXPECT_EQ(log, r.events);
        if (r.what == Panel) {
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->ExplorerPopup(), nullptr) << "the freed panel is forgotten";
            EXPECT_FALSE(b->PopupShown());
        }
        EXPECT_EQ(CurrentPopup, nullptr);
        // What is left goes on working: more input over the same place.
        TIdleScript more({[&] { ClickOutside(); }, [&] { ClickOutside(); }});
        Desktop().AdvanceClock(1000);
        Desktop().Click(p.X, p.Y);
        Desktop().MoveMouse(p.X + 150, p.Y);
        Deliver();
        delete b;
        panelOwner.reset();
        log.clear();
    }
}
