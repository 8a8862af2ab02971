// The class library's dialogs: a toolbar button that opens the colour dialog (the status line then
// shows the colour chosen), one that shows an about box through Application->MessageBox, and a
// question box with three buttons. The steps picture both dialogs
// while they are up (a modal dialog runs its own loop, so the picture is taken from it).
#include <cstdio>
#include <memory>

#include "Sections.h"

namespace gallery {

using namespace vcl;

namespace {

// Runs the actions one by one from the message loop's idle handling, each when the input the
// previous one queued has been handled; the modal dialog that is up meanwhile stays up.
void RunWhenIdle(std::vector<std::function<void()>> actions) {
    auto queue = std::make_shared<std::vector<std::function<void()>>>(std::move(actions));
    auto next = std::make_shared<size_t>(0);
    Application->OnIdle = [queue, next](TObject*, bool& done) {
        if (*next >= queue->size()) return;
        (*queue)[(*next)++]();
        done = false;
    };
}

void ClickControl(const TControl* control, int x, int y) {
    const TPoint p = GalleryForm::ScreenPoint(control, x, y);
    Desktop().Click(p.X, p.Y);
}

std::string HtmlText(TColor color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

} // namespace

void AddDialogs(GalleryForm& g) {
    // The body is full: the two buttons sit at the right end of the toolbar band.
    const int right = g.toolbar->ClientWidth() - 8;
    auto* dialog = new TColorDialog(g.form);
    dialog->SetColor(clTeal);
    auto* choose = new TButton(g.form);
    choose->SetParent(g.toolbar);
    choose->SetBounds(right - 2 * 76 - 6, 20, 76, 25);
    choose->SetCaption("&Colour...");
    choose->OnClick = [&g, dialog](TObject*) {
        if (!dialog->Execute()) return;
        g.status->Font()->SetColor(dialog->Color());
        g.SetStatus("Colour chosen: " + HtmlText(dialog->Color()));
    };

    auto* about = new TButton(g.form);
    about->SetParent(g.toolbar);
    about->SetBounds(right - 76, 20, 76, 25);
    about->SetCaption("&About...");
    about->OnClick = [&g](TObject*) {
        const int answer = Application->MessageBox(
            "Component gallery\n\nEvery component of the pack on one form, put through a short scripted "
            "interaction on the headless desktop.\n\nGood luck with your programming!",
            "About the gallery", MB_OK | MB_ICONINFORMATION);
        g.SetStatus(answer == IDOK ? "About box closed with OK" : "About box closed");
    };

    g.steps.push_back({"color-dialog-confirmed", [&g, dialog, choose] {
                           // The dialog opens at the click; pick orange, open the RGB editor, picture
                           // it, then confirm.
                           dialog->OnShow = [&g, dialog](TObject*) {
                               TColorDialogForm* f = dialog->Form();
                               RunWhenIdle({
                                   [f] {
                                       TColorGrid* grid = f->BasicGrid;
                                       const TRect cell = grid->CellRect(25);
                                       ClickControl(grid, cell.Left + 10, cell.Top + 10);
                                       ClickControl(f->DefineButton, 20, 10);
                                   },
                                   [&g] { g.snapshot("color-dialog"); },
                                   [f] { ClickControl(f->OkButton, 20, 10); },
                               });
                           };
                           ClickControl(choose, 20, 10);
                           Application->ProcessMessages();
                           Application->OnIdle.Clear();
                       }});
    g.steps.push_back({"about-box-closed", [&g, about] {
                           ClickControl(about, 20, 10);
                           RunWhenIdle({
                               [&g] { g.snapshot("about-box"); },
                               [] {
                                   Desktop().PressKey(VK_RETURN);
                                   Desktop().ReleaseKey(VK_RETURN);
                               },
                           });
                           Application->ProcessMessages();
                           Application->OnIdle.Clear();
                       }});
    g.steps.push_back({"save-box-cancelled", [&g] {
                           RunWhenIdle({
                               [&g] { g.snapshot("save-box"); },
                               [] {
                                   Desktop().PressKey(VK_ESCAPE);
                                   Desktop().ReleaseKey(VK_ESCAPE);
                               },
                           });
                           const int answer = Application->MessageBox(
                               "The gallery has changed.\nSave the changes?", "Save",
                               MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
                           Application->OnIdle.Clear();
                           g.SetStatus(answer == IDCANCEL ? "Save cancelled" : "Save answered");
                       }});
}

} // namespace gallery
