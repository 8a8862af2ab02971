// Long runs: every component of the pack and the library's controls painted over and over, and the
// drop-down menu and the drop-down panel opened and closed over and over, must leave windows,
// device contexts, device objects, bitmap handles and resident memory where they started.
//
// The suite runs a short version; KIV_LONGRUN=full (the longrun.full test) runs 100,000 paints
// of every component and 10,000 open/close cycles. Each test prints its counts and memory at
// start and end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <vcl/vcl.h>

#include "DesktopTest.h"
#include "ResourceCounts.h"

#include "Kiv2000style.h"
#include "Kiv3dlabel.h"
#include "Kivappexe.h"
#include "Kivautocombobox.h"
#include "Kivexplbtn.h"
#include "Kivfontlistbox.h"
#include "Kivformposition.h"
#include "Kivgradientpanel.h"
#include "Kivhtmlcolordialog.h"
#include "Kivprogress.h"
#include "Kivsysmenu.h"
#include "Kivtopmost.h"
#include "Kivurl.h"

namespace {

using namespace vcl;
using testsupport::ResidentKiB;
using testsupport::ResourceCounts;

bool FullRun() {
    const char* v = std::getenv("KIV_LONGRUN");
    return v && std::string(v) == "full";
}

// Memory the allocator may keep or hand back between two readings without anything leaking
// (arenas, the glyph cache settling). A leak of a few bytes per paint or per cycle is far above
// it in the full run.
constexpr long kResidentSlackKiB = 3 * 1024;

struct Reading {
    ResourceCounts Counts;
    long ResidentKiB = testsupport::ResidentKiB();
};

void Report(const std::string& what, long cycles, const Reading& start, const Reading& end) {
    std::cout << "[long run] " << what << ", " << cycles << " cycles\n"
              << "  start: " << start.Counts << ", resident " << start.ResidentKiB << " KiB\n"
              << "  end:   " << end.Counts << ", resident " << end.ResidentKiB << " KiB" << std::endl;
}

// AddressSanitizer keeps freed memory in a quarantine of its own (hundreds of MiB), so resident
// memory grows there without a leak; its leak checker judges memory in that build instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentIsMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kResidentIsMeaningful = false;
#else
constexpr bool kResidentIsMeaningful = true;
#endif
#else
constexpr bool kResidentIsMeaningful = true;
#endif

void ExpectFlat(const Reading& start, const Reading& end) {
    EXPECT_EQ(end.Counts, start.Counts);
    if (kResidentIsMeaningful) {
        EXPECT_LE(end.ResidentKiB - start.ResidentKiB, kResidentSlackKiB);
    }
}

// A form holding one of every component of the thirteen packages and of the library's own
// controls, shown on the headless desktop.
struct EveryComponent {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    std::vector<TControl*> controls; // what is painted, the form first

    template <class T> T* Place(TWinControl* parent, int x, int y, int w, int h) {
        auto* c = new T(form.get());
        c->SetParent(parent);
        c->SetBounds(x, y, w, h);
        controls.push_back(c);
        return c;
    }

    EveryComponent() {
        form->SetBounds(40, 30, 720, 520);
        form->SetCaption("Every component");
        controls.push_back(form.get());

        // The pack's visible components.
        auto* button = Place<kiv::TKIVExplorerButton>(form.get(), 10, 10, 80, 40);
        button->SetCaption("&Explore");
        auto* progress = Place<kiv::TKIVProgress>(form.get(), 100, 10, 200, 20);
        progress->SetProgress(40);
        auto* gradient = Place<kiv::TKIVGradientPanel>(form.get(), 310, 10, 200, 60);
        gradient->SetCaption("Gradient");
        auto* label3d = Place<kiv::TKIV3DLabel>(form.get(), 520, 10, 150, 24);
        label3d->SetCaption("Raised label");
        auto* combo = Place<kiv::TKIVAutoComboBox>(form.get(), 10, 80, 150, 24);
        combo->Items()->Add("alpha");
        combo->Items()->Add("beta");
        combo->SetText("al");
        Place<kiv::TKIVFontListBox>(form.get(), 170, 80, 150, 120);
        auto* panel = Place<kiv::TKIVExplorerPopup>(form.get(), 330, 80, 150, 80);
        panel->SetCaption("Panel");

        // The library's controls.
        auto* plain = Place<TPanel>(form.get(), 10, 210, 200, 100);
        plain->SetCaption("Panel");
        auto* ok = Place<TButton>(plain, 10, 10, 75, 25);
        ok->SetCaption("OK");
        auto* edit = Place<TEdit>(plain, 10, 45, 120, 22);
        edit->SetText("Some text");
        auto* label = Place<TLabel>(form.get(), 220, 210, 120, 16);
        label->SetCaption("&Label");
        auto* list = Place<TListBox>(form.get(), 220, 230, 120, 80);
        for (const char* s : {"one", "two", "three"})
            list->Items()->Add(s);
        list->SetItemIndex(1);
        auto* plainCombo = Place<TComboBox>(form.get(), 350, 230, 120, 24);
        plainCombo->Items()->Add("first");
        plainCombo->SetItemIndex(0);
        const auto& basic = BasicColors();
        auto* grid = new TColorGrid(form.get(), 8, std::vector<TColor>(basic.begin(), basic.end()));
        grid->SetParent(form.get());
        grid->SetBounds(490, 230, 200, 150);
        controls.push_back(grid);

        // The non-visual components act on the form: its frame, its system menu, its top-most
        // band and the border of one control. Painting the form paints what they change.
        auto* styler = new kiv::TKIVWindow2000style(form.get());
        styler->SetF2000Control(edit);
        new kiv::TKIVSysMenuItems(form.get());
        new kiv::TKIVTopMost(form.get());
        new kiv::TKIVFormPosition(form.get());
        new kiv::TKIVURL(form.get());
        new kiv::TKIVApplicationExecute(form.get());
        new kiv::TKIVHTMLcolorDialog(form.get());

        form->Show();
        Application->ProcessMessages();
    }

    // One paint of every component through the window layer's paint path: a windowed control
    // (frame and client) at once through WM_NCPAINT and WM_PAINT, a graphic one on its parent.
    void PaintAll() {
        for (TControl* c : controls) {
            if (auto* w = dynamic_cast<TWinControl*>(c))
                RedrawWindow(w->Handle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
            else
                c->Repaint();
        }
    }
};

using LongRun = testsupport::DesktopTest;

TEST_F(LongRun, PaintingEveryComponentKeepsHandlesAndMemoryFlat) {
    const long paints = FullRun() ? 100000 : 1000;
    EveryComponent all;
    // The shared objects made at a first paint (stock objects, faces, glyphs, kept paint buffers)
    // are there before the first reading.
    for (int i = 0; i < 50; ++i)
        all.PaintAll();
    Application->ProcessMessages();
    const Reading start;
    for (long i = 0; i < paints; ++i)
        all.PaintAll();
    Application->ProcessMessages();
    const Reading end;
    Report("paints of " + std::to_string(all.controls.size()) + " components", paints, start, end);
    ExpectFlat(start, end);
}

// A form with an explorer button that drops a menu down and one that drops a panel down.
struct DropDownForm : EveryComponent {
    kiv::TKIVExplorerButton* menuButton = nullptr;
    kiv::TKIVExplorerButton* panelButton = nullptr;
    TPopupMenu* menu = nullptr;
    kiv::TKIVExplorerPopup* panel = nullptr;
    int opened = 0;

    DropDownForm() {
        menu = new TPopupMenu(form.get());
        for (const char* caption : {"&Open", "&Save", "E&xit"}) {
            auto* item = new TMenuItem(form.get());
            item->SetCaption(caption);
            menu->Items()->Add(item);
        }
        menuButton = Place<kiv::TKIVExplorerButton>(form.get(), 10, 400, 80, 40);
        menuButton->SetCaption("Menu");
        menuButton->SetDropDown(menu);

        panel = new kiv::TKIVExplorerPopup(form.get());
        panel->SetParent(form.get());
        panel->SetBounds(0, 0, 160, 80);
        panel->Hide();
        auto* inside = new TButton(form.get());
        inside->SetParent(panel);
        inside->SetBounds(10, 10, 75, 25);
        panel->OnOpen = [this](TObject*) { ++opened; };
        panelButton = Place<kiv::TKIVExplorerButton>(form.get(), 100, 400, 80, 40);
        panelButton->SetCaption("Panel");
        panelButton->SeTKIVExplorerPopup(panel);
        Application->ProcessMessages();
    }
    ~DropDownForm() { Application->OnIdle.Clear(); }

    static void ClickOn(TControl* c, int x, int y) {
        const TPoint p = c->ClientToScreen({x, y});
        Desktop().AdvanceClock(1000); // a person's pace: never a double click
        Desktop().MoveMouse(p.X, p.Y);
        Desktop().Click(p.X, p.Y);
    }
};

TEST_F(LongRun, OpeningAndClosingTheDropDownMenuKeepsHandlesAndMemoryFlat) {
    const long cycles = FullRun() ? 10000 : 300;
    DropDownForm f;
    int menusSeen = 0;
    // While the menu's loop waits: count the open menu and close it with Esc.
    Application->OnIdle = [&](TObject*, bool&) {
        if (OpenMenuCount() == 0) return;
        ++menusSeen;
        Desktop().PressKey(VK_ESCAPE, {});
        Desktop().ReleaseKey(VK_ESCAPE);
    };
    auto cycle = [&] {
        DropDownForm::ClickOn(f.menuButton, 40, 20);
        Application->ProcessMessages();
    };
    for (int i = 0; i < 20; ++i)
        cycle();
    const Reading start;
    const int seenBefore = menusSeen;
    for (long i = 0; i < cycles; ++i)
        cycle();
    const Reading end;
    Report("drop-down menu open/close", cycles, start, end);
    EXPECT_EQ(menusSeen - seenBefore, cycles); // every cycle really opened the menu
    EXPECT_EQ(OpenMenuCount(), 0);
    ExpectFlat(start, end);
}

TEST_F(LongRun, OpeningAndClosingTheDropDownPanelKeepsHandlesAndMemoryFlat) {
    const long cycles = FullRun() ? 10000 : 300;
    DropDownForm f;
    // While the panel's loop waits: a press outside closes it.
    Application->OnIdle = [&](TObject*, bool&) {
        if (f.panelButton->PopupShown()) DropDownForm::ClickOn(f.form.get(), 600, 470);
    };
    auto cycle = [&] {
        DropDownForm::ClickOn(f.panelButton, 40, 20);
        Application->ProcessMessages();
    };
    for (int i = 0; i < 20; ++i)
        cycle();
    const Reading start;
    const int openedBefore = f.opened;
    for (long i = 0; i < cycles; ++i)
        cycle();
    const Reading end;
    Report("drop-down panel open/close", cycles, start, end);
    EXPECT_EQ(f.opened - openedBefore, cycles);
    EXPECT_FALSE(f.panelButton->PopupShown());
    EXPECT_FALSE(f.panel->Visible());
    ExpectFlat(start, end);
}

} // namespace
