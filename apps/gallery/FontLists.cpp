// TKIVFontListBox: the machine's TrueType fonts, each in its own face, in a window of its own,
// scrolled to the middle of the list by the mouse wheel.
#include <algorithm>
#include <memory>
#include <string>

#include "Kivfontlistbox.h"
#include "Sections.h"

namespace gallery {

using namespace vcl;

namespace {

// The window with the list: half the list shows (2 to 12 rows), so there is always something to
// scroll to; the caption says how many fonts the machine has.
TForm* BuildFontWindow(TForm* owner) {
    auto* window = new TForm(owner);
    window->SetBounds(220, 120, 400, 100);
    auto* label = new TLabel(window);
    label->SetParent(window);
    label->SetBounds(12, 8, 10, 10);
    auto* fonts = new kiv::TKIVFontListBox(window);
    fonts->SetName("FontList");
    fonts->SetParent(window);
    fonts->SetLeft(12);
    fonts->SetTop(28);
    fonts->SetWidth(360);
    fonts->Font()->SetHeight(-13);
    fonts->SetTTOnly(true);
    fonts->SetUseItemFont(true);
    const int count = fonts->Items()->Count();
    const int rows = std::clamp(count / 2, 2, 12);
    fonts->SetHeight(rows * fonts->ItemHeight() + 4);
    window->SetClientHeight(fonts->Top() + fonts->Height() + 12);
    window->SetCaption("Fonts: TrueType, each in its own face");
    label->SetCaption(std::to_string(count) + " TrueType fonts of " + std::to_string(Screen->Fonts()->Count()) +
                      " installed");
    return window;
}

} // namespace

void AddFontLists(GalleryForm& g) {
    auto window = std::make_shared<TForm*>(nullptr);
    g.steps.push_back({"font-list", [window, &g] {
                           *window = BuildFontWindow(g.form);
                           (*window)->Show();
                           g.SetStatus("Font list: TTonly and UseItemFont");
                       }});
    // The wheel over the list: three lines a notch, a third of a notch a line, down to where the
    // list's middle row is the middle of what shows.
    g.steps.push_back({"font-list-wheel-to-middle", [window] {
                           auto* fonts = static_cast<kiv::TKIVFontListBox*>((*window)->FindComponent("FontList"));
                           fonts->SetFocus();
                           const int rows = fonts->ClientHeight() / fonts->ItemHeight();
                           const int lines = std::max(0, (fonts->Items()->Count() - rows + 1) / 2);
                           const TPoint over = GalleryForm::ScreenPoint(fonts, 40, 8);
                           Desktop().MoveMouse(over.X, over.Y);
                           for (int left = lines; left > 0; left -= 3) Desktop().TurnWheel(-40 * std::min(3, left));
                       }});
    g.steps.push_back({"font-list-closed", [window] {
                           delete *window;
                           *window = nullptr;
                       }});
}

} // namespace gallery
