// TKIVExplorerPopup: a "Tools" drop-down panel under a toolbar button, holding a heading and three
// buttons. The first step opens it docked, lights the grip bar under the pointer and tears the
// panel off by its grip into a floating tool window that follows the pointer. The second step
// opens it docked again, tears it off and drags the window back onto its docked place in the same
// drag (it docks again), then tears it off once more and leaves it floating. The last step uses
// real input only: a click on Tools drops its panel down, and moving the pointer onto the Views
// button beside it switches to the Views panel.
#include <memory>

#include "Kivexplbtn.h"
#include "Sections.h"

namespace gallery {

using namespace vcl;

namespace {

// Runs the panel's modal loop, handing each pause (all queued input handled) to the next stage.
void OpenWithStages(kiv::TKIVExplorerPopup* popup, TControl* anchor,
                    std::vector<std::function<void()>> stages) {
    auto next = std::make_shared<size_t>(0);
    auto list = std::make_shared<std::vector<std::function<void()>>>(std::move(stages));
    Application->OnIdle = [next, list](TObject*, bool& done) {
        if (*next >= list->size()) return;
        Desktop().AdvanceClock(1000);
        (*list)[(*next)++]();
        done = false;
    };
    popup->Open(anchor);
    Application->OnIdle.Clear();
    Application->ProcessMessages();
}

// Presses the grip bar in its middle and drags it by (7, 8): far enough to tear the panel off.
TPoint PressGripAndTearOff(kiv::TKIVExplorerPopup* popup) {
    TPoint p = GalleryForm::ScreenPoint(popup, popup->Width() / 2, 5);
    Desktop().MoveMouse(p.X, p.Y);
    Desktop().PressMouse();
    Desktop().MoveMouse(p.X + 7, p.Y + 8);
    return {p.X + 7, p.Y + 8};
}

// A window with two explorer buttons, "Arrange" and "Views", each dropping down a panel of its own,
// and a line that names the view chosen ("Chosen").
TForm* BuildSwitchWindow(TForm* owner) {
    auto* window = new TForm(owner);
    window->SetCaption("Explorer buttons with panels");
    window->SetBounds(150, 200, 320, 210);
    auto* chosen = new TLabel(window);
    chosen->SetName("Chosen");
    chosen->SetParent(window);
    chosen->SetBounds(140, 24, 160, 14);
    chosen->SetCaption("No view chosen");
    auto addButton = [window](const std::string& name, int x) {
        auto* button = new kiv::TKIVExplorerButton(window);
        button->SetName(name);
        button->SetParent(window);
        button->SetBounds(x, 8, 60, 48);
        button->SetCaption(name);
        auto* panel = new kiv::TKIVExplorerPopup(window);
        panel->SetParent(window);
        panel->SetBounds(0, 0, 120, 96);
        panel->SetCaption(name);
        button->SeTKIVExplorerPopup(panel);
        return panel;
    };
    auto fill = [window, chosen](kiv::TKIVExplorerPopup* panel, std::vector<const char*> captions) {
        int y = 6;
        for (const char* caption : captions) {
            auto* button = new TButton(window);
            if (StripHotkey(caption) == "Details") button->SetName("Details");
            button->SetParent(panel);
            button->SetBounds(8, y, 104, 20);
            button->SetCaption(caption);
            button->OnClick = [chosen, caption](TObject*) {
                chosen->SetCaption(std::string("View: ") + StripHotkey(caption));
            };
            y += 22;
        }
        panel->BeginLoading();
        panel->Loaded(); // hidden until it is opened
    };
    fill(addButton("Arrange", 8), {"By &name", "By &type", "By &date"});
    fill(addButton("Views", 70), {"&Large", "&Small", "L&ist", "&Details"});
    return window;
}

} // namespace

void AddExplorerPopups(GalleryForm& g) {
    auto* tools = new kiv::TKIVExplorerButton(g.form);
    tools->SetParent(g.toolbar);
    tools->SetBounds(496, 4, 56, 56);
    tools->SetCaption("Tools");

    auto* popup = new kiv::TKIVExplorerPopup(g.form);
    popup->SetParent(g.form);
    popup->SetBounds(0, 0, 180, 96);
    popup->SetCaption("Tools");
    auto* heading = new TLabel(g.form);
    heading->SetParent(popup);
    heading->SetBounds(10, 6, 160, 14);
    heading->Font()->SetStyle(TFontStyles{fsBold});
    heading->SetCaption("Arrange icons");
    int y = 24;
    for (const char* caption : {"By &name", "By &type", "By &date"}) {
        auto* button = new TButton(g.form);
        button->SetParent(popup);
        button->SetBounds(10, y, 160, 21);
        button->SetCaption(caption);
        button->OnClick = [&g, caption](TObject*) {
            g.SetStatus(std::string("Arrange ") + StripHotkey(caption));
        };
        y += 23;
    }
    popup->BeginLoading();
    popup->Loaded(); // hidden until it is opened, as after its form has loaded
    tools->SeTKIVExplorerPopup(popup);
    popup->OnUndock = [&g](TObject*) { g.SetStatus("Tools torn off"); };

    g.steps.push_back({"explorer-popup-torn-off", [&g, popup, tools] {
                           OpenWithStages(popup, tools,
                                          {[popup] {
                                               TPoint p = GalleryForm::ScreenPoint(popup, 40, 5);
                                               Desktop().MoveMouse(p.X, p.Y); // the grip lights up
                                           },
                                           [&g, popup] {
                                               g.snapshot("explorer-popup-docked");
                                               TPoint p = PressGripAndTearOff(popup);
                                               // The floating window follows the pointer.
                                               Desktop().MoveMouse(p.X - 60, p.Y + 40);
                                               Desktop().MoveMouse(p.X - 150, p.Y + 110);
                                               Desktop().ReleaseMouse();
                                           }});
                       }});
    g.steps.push_back({"explorer-popup-floating", [&g, popup, tools] {
                           OpenWithStages(popup, tools,
                                          {[popup] {
                                               TRect docked;
                                               GetWindowRect(popup->DockedHost()->Handle(), docked);
                                               TPoint p = PressGripAndTearOff(popup);
                                               // Away from the docked place and back onto it in the same
                                               // drag: the window docks again (the pointer keeps its offset
                                               // from the window's top-left: half the panel's width, 5 down).
                                               Desktop().MoveMouse(p.X - 120, p.Y + 100);
                                               Desktop().MoveMouse(docked.Left + popup->Width() / 2 + 3,
                                                                   docked.Top + 5 + 2);
                                               Desktop().ReleaseMouse();
                                           },
                                           [&g, popup] {
                                               g.snapshot("explorer-popup-redocked");
                                               TPoint p = PressGripAndTearOff(popup);
                                               Desktop().MoveMouse(p.X - 240, p.Y + 170);
                                               Desktop().ReleaseMouse();
                                           }});
                           g.SetStatus("Tools floating");
                       }});

    // Two explorer buttons with a panel each, in a window of their own (the toolbar is full): with
    // one panel open, moving the pointer onto the other button switches to its panel. Real input
    // only: a click drops the first panel down, the pointer moves onto the second button, Details is
    // clicked on its panel and a click beside the buttons closes it. The panels are pictured open.
    auto window = std::make_shared<TForm*>(nullptr);
    g.steps.push_back(
        {"explorer-popup-switched-by-pointer",
         [&g, window] {
             TForm* w = *window = BuildSwitchWindow(g.form);
             w->Show();
             Application->ProcessMessages();
             auto* arrange = static_cast<kiv::TKIVExplorerButton*>(w->FindComponent("Arrange"));
             auto* views = static_cast<kiv::TKIVExplorerButton*>(w->FindComponent("Views"));
             kiv::TKIVExplorerPopup* first = arrange->ExplorerPopup();
             kiv::TKIVExplorerPopup* second = views->ExplorerPopup();
             auto* details = static_cast<TControl*>(w->FindComponent("Details"));
             auto stage = std::make_shared<int>(0);
             Application->OnIdle = [&g, w, stage, views, first, second, details](TObject*, bool& done) {
                 auto openDocked = [](kiv::TKIVExplorerPopup* p) { return p->DockedHost() && p->Looping(); };
                 if (*stage == 0 && openDocked(first)) {
                     g.snapshot("explorer-popup-dropped-by-button");
                     const TPoint p = GalleryForm::ScreenPoint(views, 30, 28);
                     Desktop().MoveMouse(p.X, p.Y);
                 } else if (*stage == 1 && openDocked(second)) {
                     g.snapshot("explorer-popup-switched");
                     Desktop().AdvanceClock(1000);
                     const TPoint p = GalleryForm::ScreenPoint(details, 50, 10);
                     Desktop().Click(p.X, p.Y);
                 } else if (*stage == 2 && openDocked(second)) {
                     Desktop().AdvanceClock(1000);
                     const TPoint p = GalleryForm::ScreenPoint(w, w->ClientWidth() - 20, 20);
                     Desktop().Click(p.X, p.Y); // beside the buttons: the panel closes
                 } else {
                     return;
                 }
                 ++*stage;
                 done = false;
             };
             Desktop().AdvanceClock(1000);
             const TPoint p = GalleryForm::ScreenPoint(arrange, 30, 28);
             Desktop().Click(p.X, p.Y);
             Application->ProcessMessages();
             Application->OnIdle.Clear();
         },
         [window] {
             // The line naming the chosen view.
             return GalleryForm::ScreenRect(static_cast<TControl*>((*window)->FindComponent("Chosen")));
         }});
    g.steps.push_back({"explorer-popup-switch-window-closed", [window] {
                           delete *window;
                           *window = nullptr;
                       }});
}

} // namespace gallery
