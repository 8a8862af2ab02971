// TKIVExplorerPopup: a "Tools" drop-down panel under a toolbar button, holding a heading and three
// buttons. The first step opens it docked, lights the grip bar under the pointer and tears the
// panel off by its grip into a floating tool window that follows the pointer. The second step
// opens it docked again, tears it off and drags the window back onto its docked place in the same
// drag (it docks again), then tears it off once more and leaves it floating.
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
}

} // namespace gallery
