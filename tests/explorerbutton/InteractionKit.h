// Shared by the explorer button's interaction tests: a shown form on the headless desktop, buttons
// whose events are written to one log in the order they fire, real pointer and key input, and a
// script that acts whenever a nested loop (an open menu, an open panel) waits for input.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DesktopTest.h"
#include "Kivexplbtn.h"
#include "PanelLink.h"

namespace explbtntest {

using namespace vcl;
using namespace kiv;

// Runs the next step each time a nested loop runs out of messages (Application->OnIdle). A loop
// that is still waiting when the steps have run out fails with EWouldBlock.
struct TIdleScript {
    explicit TIdleScript(std::vector<std::function<void()>> s) : steps(std::move(s)) {
        Application->OnIdle = [this](TObject*, bool&) {
            if (next < steps.size()) steps[next++]();
        };
    }
    ~TIdleScript() { Application->OnIdle.Clear(); }
    TIdleScript(const TIdleScript&) = delete;
    TIdleScript& operator=(const TIdleScript&) = delete;
    bool Finished() const { return next == steps.size(); }
    std::vector<std::function<void()>> steps;
    size_t next = 0;
};

inline void Deliver() { Application->ProcessMessages(); }

// Queues a key press and its release.
inline void Tap(WORD vk, TShiftState shift = {}) {
    Desktop().PressKey(vk, shift);
    Desktop().ReleaseKey(vk);
}

struct InteractionTest : testsupport::DesktopTest {
    std::unique_ptr<TForm> form;
    std::vector<std::string> log;

    void SetUp() override {
        testsupport::DesktopTest::SetUp();
        ResetPanelLink();
        Desktop().MoveMouse(790, 590); // well away from the form
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(100, 100, 420, 300);
        form->Show();
        Deliver();
    }
    void TearDown() override {
        Application->OnIdle.Clear();
        form.reset();
        ResetPanelLink();
        testsupport::DesktopTest::TearDown();
    }

    // A 50 x 40 button at (x, y) whose events go to the log as "<name>.<event>"; OnClick also
    // notes the Down state it sees ("B.click(down)").
    TKIVExplorerButton* AddButton(const std::string& name, int x, int y, TWinControl* parent = nullptr) {
        auto* b = new TKIVExplorerButton(form.get());
        b->SetName(name);
        b->SetParent(parent ? parent : form.get());
        b->SetBounds(x, y, 50, 40);
        Record(b);
        return b;
    }
    void Record(TKIVExplorerButton* b) {
        const std::string n = b->Name();
        // Right-button events are logged as ".rdown" and ".rup".
        b->OnMouseDown = [this, n](TObject*, TMouseButton mb, TShiftState, int, int) {
            log.push_back(n + (mb == mbRight ? ".rdown" : ".down"));
        };
        b->OnMouseUp = [this, n](TObject*, TMouseButton mb, TShiftState, int, int) {
            log.push_back(n + (mb == mbRight ? ".rup" : ".up"));
        };
        b->OnClick = [this, n, b](TObject*) { log.push_back(n + (b->Down() ? ".click(down)" : ".click")); };
        b->OnDblClick = [this, n](TObject*) { log.push_back(n + ".dbl"); };
        b->OnDropDownClick = [this, n](TObject*) { log.push_back(n + ".drop"); };
        b->OnEnter = [this, n](TObject*) { log.push_back(n + ".enter"); };
        b->OnExit = [this, n](TObject*) { log.push_back(n + ".exit"); };
    }
    // A drop-down menu with one item; showing it logs "menu", choosing the item "item".
    TPopupMenu* AddMenu() {
        auto* menu = new TPopupMenu(form.get());
        auto* item = new TMenuItem(form.get());
        item->SetCaption("&Item");
        item->OnClick = [this](TObject*) { log.push_back("item"); };
        menu->Items()->Add(item);
        menu->OnPopup = [this](TObject*) { log.push_back("menu"); };
        return menu;
    }

    static TPoint Screen(const TControl* c, int x, int y) { return c->ClientToScreen(TPoint{x, y}); }
    // Queues a move onto the control's client point without delivering it (for script steps: the
    // waiting loop delivers it).
    static void QueueMove(const TControl* c, int x, int y) {
        const TPoint p = Screen(c, x, y);
        Desktop().MoveMouse(p.X, p.Y);
    }
    static void MoveTo(const TControl* c, int x, int y) {
        const TPoint p = Screen(c, x, y);
        Desktop().MoveMouse(p.X, p.Y);
        Deliver();
    }
    static void Press() {
        Desktop().PressMouse(mbLeft);
        Deliver();
    }
    static void Release() {
        Desktop().ReleaseMouse(mbLeft);
        Deliver();
    }
    // Moves onto the control's client point, then presses and releases there; a second of the
    // virtual clock first, so that two clicks never make a double click.
    static void ClickAt(const TControl* c, int x, int y) {
        Desktop().AdvanceClock(1000);
        MoveTo(c, x, y);
        Press();
        Release();
    }
    // The screen pixel at a control's client point, once everything waiting has been delivered.
    static TColor ScreenPixel(const TControl* c, int x, int y) {
        Deliver();
        const TPoint p = Screen(c, x, y);
        return CaptureScreen()->Pixels(p.X, p.Y);
    }
    // The button's rectangle on the screen, pixel by pixel.
    static std::vector<TColor> Look(const TControl* c) {
        Deliver();
        std::unique_ptr<TBitmap> screen = CaptureScreen();
        std::vector<TColor> pixels;
        const TPoint o = Screen(c, 0, 0);
        for (int y = 0; y < c->Height(); ++y)
            for (int x = 0; x < c->Width(); ++x) pixels.push_back(screen->Pixels(o.X + x, o.Y + y));
        return pixels;
    }
};

} // namespace explbtntest
