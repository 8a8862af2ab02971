// The launchers and two form utilities:
// - TKIVURL behind a "Visit" button; the desktop's opener is replaced by a recording one (a small
//   script in the output directory), so the run opens nothing and the status line shows what the
//   opener received;
// - TKIVApplicationExecute starting a program and waiting for it with WaitForEnd; the form keeps
//   repainting meanwhile (the picture is taken from the idle handling while the program runs);
// - TKIVSysMenuItems on the launchers' own form, read from its form file, without Close and Size:
//   its window menu is pictured open, and its close box is greyed;
// - TKIVFormPosition keeping the gallery's own size and position in gallery.ini (in the output
//   directory): restored when the section is added, saved by the last step. The gallery's designed
//   place is the centred one, so a first run and every later run show the same pictures.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "Kivappexe.h"
#include "Kivformposition.h"
#include "Kivsysmenu.h"
#include "Kivurl.h"
#include "Sections.h"

namespace gallery {

using namespace vcl;

namespace {

// The launchers' own window: a fixed tool window without Close and Size in its window menu.
const char* const LaunchersFormText = R"(object Launchers: TForm
  Left = 440
  Top = 330
  Width = 330
  Height = 150
  Caption = 'Launchers'
  object Items: TKIVSysMenuItems
    SysMenuItems = [smClose, smSize]
  end
end
)";

TButton* NewButton(TForm* form, TWinControl* parent, const std::string& caption, int left, int top) {
    auto* b = new TButton(form);
    b->SetParent(parent);
    b->SetBounds(left, top, 150, 25);
    b->SetCaption(caption);
    return b;
}

void ClickControl(const TControl* c) {
    const TPoint p = GalleryForm::ScreenPoint(c, 10, 10);
    Desktop().Click(p.X, p.Y);
    Application->ProcessMessages();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

void AddLaunchers(GalleryForm& g) {
    // The position store: the gallery's place comes from gallery.ini in the output directory
    // (WindowsDir is pointed there by the program), read as the form file's Loaded would.
    ReadComponentFromText("object GalleryForm: TForm\n  object Position: TKIVFormPosition\n"
                          "    IniFileDirectory = WindowsDir\n    IniFileName = 'gallery.ini'\n  end\nend\n",
                          g.form, fillRoot);
    auto* position = dynamic_cast<kiv::TKIVFormPosition*>(g.form->FindComponent("Position"));
    std::printf("gallery: position %d,%d %dx%d from %s\n", g.form->Left(), g.form->Top(), g.form->Width(),
                g.form->Height(), position->IniFilePath().c_str());

    // The form file names the remover's class only by text: naming it here keeps its package
    // linked, so that its unit has registered the class.
    [[maybe_unused]] const TClassInfo& remover = kiv::TKIVSysMenuItems::StaticClassInfo();
    // Freed with the gallery form (it owns the launchers' form).
    auto* launchers = new TForm(g.form);
    ReadComponentFromText(LaunchersFormText, launchers, fillRoot);
    TForm* group = launchers;

    // The recording opener.
    const std::string opener = WindowsDir() + "recording-opener";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.last\"\n";
    chmod(opener.c_str(), 0755);
    setenv(UrlOpenerVariable, opener.c_str(), 1);
    auto* url = new kiv::TKIVURL(g.form);
    url->SeTKIVURLType(kiv::kivHttps);
    url->SeTKIVURL("example.org/gallery?text=caf\xC3\xA9 au lait");
    TButton* visit = NewButton(g.form, group, "Visit example.org", 8, 12);
    visit->OnClick = [&g, url, opener](TObject*) {
        const bool taken = url->Execute();
        g.SetStatus(std::string(taken ? "Opener received: " : "Opener failed: ") + ReadFile(opener + ".last"));
    };

    auto* exe = new kiv::TKIVApplicationExecute(g.form);
    exe->SetAppName("sleep");
    exe->SetAppParam("0.5");
    exe->SetWaitForEnd(true);
    TButton* run = NewButton(g.form, group, "Run and wait", 166, 12);
    run->OnClick = [&g, exe](TObject*) {
        exe->OnExecute = [&g, exe](TObject*) { g.SetStatus("Starting: " + exe->CommandLine()); };
        // While the program runs the loop is idle: the status line changes and is repainted.
        auto pictured = std::make_shared<bool>(false);
        Application->OnIdle = [&g, exe, pictured](TObject*, bool&) {
            if (*pictured || !exe->Process() || exe->Process()->Ended()) return;
            *pictured = true;
            g.SetStatus("Waiting for '" + exe->CommandLine() + "' - the form still repaints");
            g.snapshot("program-running");
        };
        exe->Execute();
        Application->OnIdle.Clear();
        g.SetStatus("Program ended; AppInstance = " + std::to_string(exe->AppInstance()));
    };

    g.steps.push_back({"launchers-shown", [launchers] { launchers->Show(); }});
    g.steps.push_back({"url-opened", [visit] { ClickControl(visit); }});
    g.steps.push_back({"program-ended", [run] { ClickControl(run); }});
    g.steps.push_back({"launchers-window-menu", [launchers, &g] {
                           // Open its window menu from the caption icon, picture it, close it.
                           TRect wr;
                           GetWindowRect(launchers->Handle(), wr);
                           Application->OnIdle = [&g](TObject*, bool&) {
                               if (OpenMenuCount() == 0) return;
                               g.snapshot("launchers-menu-open");
                               Desktop().PressKey(VK_ESCAPE);
                               Desktop().ReleaseKey(VK_ESCAPE);
                           };
                           Desktop().Click(wr.Left + 8, wr.Top + 10);
                           Application->ProcessMessages();
                           Application->OnIdle.Clear();
                       }});
    g.steps.push_back({"position-saved", [position, launchers, &g] {
                           launchers->Hide();
                           position->SaveSettings();
                           g.SetStatus("Position saved to " + position->IniFileName());
                       }});
}

} // namespace gallery
