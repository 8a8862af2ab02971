// Freeing the drop-down panel, the parent it came from, its anchor or the whole form while the
// panel is open docked, floating, or just being torn off: nothing crashes, no window is left
// behind, and the modal loop of Open ends.
#include "ExplorerPopupKit.h"
#include "controls/ExtCtrls.h"

using namespace popuptest;

namespace {

// Which object a row frees; Target maps each value to the component that gets deleted, with vForm
// reached through the default case.
enum Victim { vPanel, vHome, vAnchor, vForm };
// When it is freed: during Open's loop while docked, after Open returned with the panel floating,
// or inside OnUndock in the middle of the tear-off drag.
enum When { wDocked, wFloating, wTearingOff };

struct LifetimeTest : PopupTest {
    // A fresh form whose panel sits in a panel of its own (its home parent).
    void Fresh() {
        // The idle handler is cleared first so that no step left from the previous row runs
        // against freed controls; SetUp then rebuilds the form and its controls and zeroes the
        // counters.
        Application->OnIdle.Clear();
        delete form;
        form = nullptr;
        SetUp();
        home = new TPanel(form);
        home->SetParent(form);
        home->SetBounds(10, 80, 300, 150);
        // The panel now lives in home, which is the parent it is expected back in after Close.
        popup->SetParent(home);
    }
    TComponent* Target(int victim) {
        switch (victim) {
        case vPanel:
            return popup;
        case vHome:
            return home;
        case vAnchor:
            return anchor;
        default:
            return form;
        }
    }
    // What is still alive after the victim is gone.
    void Forget(int victim) {
        // Freeing the form takes the panel, home and anchor with it, because the form owns each of
        // them.
        if (victim == vForm) form = nullptr, popup = nullptr, home = nullptr, anchor = nullptr;
        if (victim == vPanel) popup = nullptr;
        if (victim == vHome) home = nullptr;
        if (victim == vAnchor) anchor = nullptr;
    }
    TPanel* home = nullptr;
};

} // namespace

TEST_F(LifetimeTest, FreeingThePanelItsHomeTheAnchorOrTheFormEndsCleanly) {
    struct Row {
        int victim, when;
    };
    // Twelve rows: every moment paired with every victim, with the moment in the outer loop.
    std::vector<Row> rows;
    for (int when : {wDocked, wFloating, wTearingOff})
        for (int victim : {vPanel, vHome, vAnchor, vForm})
            rows.push_back({victim, when});
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "victim " << r.victim << " when " << r.when);
        Fresh();
        HWND host = nullptr, floating = nullptr;
        // Target has to read the pointer before Forget clears it, so the delete comes last.
        auto kill = [this, &r] {
            TComponent* t = Target(r.victim);
            Forget(r.victim);
            delete t;
        };
        if (r.when == wDocked) {
            // Docked: the victim is freed from the second button's OnClick, inside Open's modal
            // loop.
            second->OnClick = [&](TObject*) { kill(); };
            Script({[&] {
                        host = popup->DockedHost()->Handle();
                        TPoint p = second->ClientToScreen({5, 5});
                        Desktop().Click(p.X, p.Y);
                    },
                    [&] { ClickOutside(); }});
            popup->Open(anchor);
        } else if (r.when == wFloating) {
            OpenAndTearOff();
            floating = popup->FloatingForm()->Handle();
            kill();
        } else {
            popup->OnUndock = [&](TObject*) {
                host = popup->DockedHost()->Handle();
                kill();
            };
            Script({[&] {
                PressGripAndDrag(7, 8);
                Desktop().ReleaseMouse();
            }});
            // Open is called through a copy because kill can null popup while Open is still
            // running.
            TKIVExplorerPopup* p = popup;
            p->Open(anchor);
            if (popup) floating = popup->FloatingForm() ? popup->FloatingForm()->Handle() : nullptr;
        }
        Application->ProcessMessages();
        if (popup) {
            EXPECT_FALSE(popup->Looping());
            popup->Close();
            Application->ProcessMessages();
            EXPECT_FALSE(popup->Visible());
            EXPECT_EQ(popup->Parent(), home) << "back home, or nowhere when home is gone";
            EXPECT_EQ(popup->Height(), 60);
        }
        // The handles were taken before the free, so IsWindow shows that the host and floating
        // windows were destroyed, not just hidden.
        EXPECT_FALSE(host && IsWindow(host)) << "the docked window is gone";
        EXPECT_FALSE(floating && IsWindow(floating)) << "the floating window is gone";
        int shown = 0;
        for (HWND h : GetTopLevelWindows())
            shown += IsWindowVisible(h) ? 1 : 0;
        EXPECT_EQ(shown, form ? 1 : 0);
    }
}
