// The class library's text fields: a window with a one-line edit (its hint shown after the
// pointer rests on it) and a memo with word wrapping and a vertical scroll bar, typed into by the
// script; the pointer's rest is the desktop clock moved on by the hint pause.
#include <memory>

#include "Sections.h"

namespace gallery {

using namespace vcl;

namespace {

// Builds the window with `owner` as its owner; the edit and the memo get names so the later steps
// can find them with FindComponent instead of keeping pointers.
TForm* BuildTextWindow(TForm* owner) {
    auto* window = new TForm(owner);
    window->SetBounds(180, 128, 360, 212); // above the tool window an earlier section leaves floating
    window->SetCaption("Text fields: TEdit and TMemo");
    window->SetShowHint(true);
    auto* nameLabel = new TLabel(window);
    nameLabel->SetParent(window);
    nameLabel->SetBounds(12, 12, 10, 10);
    nameLabel->SetCaption("&Name:");
    auto* name = new TEdit(window);
    name->SetName("NameEdit");
    name->SetParent(window);
    name->SetBounds(80, 8, 256, 21);
    // The text before the '|' and the text after it are the two parts of the hint; the hint step
    // shows Application->Hint in the status line.
    name->SetHint("Your name|The name printed on the title page");
    // With the '&' in "&Name:", the label's accelerator moves focus to the edit, not to the label
    // itself.
    nameLabel->SetFocusControl(name);
    auto* notesLabel = new TLabel(window);
    notesLabel->SetParent(window);
    notesLabel->SetBounds(12, 40, 10, 10);
    notesLabel->SetCaption("N&otes:");
    auto* notes = new TMemo(window);
    notes->SetName("NotesMemo");
    notes->SetParent(window);
    notes->SetBounds(80, 38, 256, 130);
    // Only a vertical bar is needed, since the memo wraps long lines instead of scrolling
    // sideways.
    notes->SetScrollBars(ssVertical);
    notes->Lines()->Add("A memo wraps its long lines at the blanks between words, so this line goes on "
                        "below itself.");
    notes->Lines()->Add("");
    notes->Lines()->Add("Enter starts a new line; Ctrl+C, Ctrl+X and Ctrl+V use the clipboard.");
    // The edit gets focus when the window is shown, so the first step's TypeText lands in the
    // edit.
    window->SetActiveControl(name);
    return window;
}

} // namespace

// The four steps share one slot holding the window pointer and must run in the order pushed: the
// first creates the window, the middle two look it up through the slot, and the last deletes it.
void AddTextFields(GalleryForm& g) {
    // The slot is a shared_ptr captured by value, so every lambda sees the pointer that the first
    // step stores; `g` is captured by reference and must outlive the steps.
    auto window = std::make_shared<TForm*>(nullptr);
    g.steps.push_back({"text-fields-typed", [window, &g] {
                           *window = BuildTextWindow(g.form);
                           (*window)->Show();
                           // Lets the window appear and take focus before any keys are sent.
                           Application->ProcessMessages();
                           Desktop().TypeText("Sam Example");
                           g.SetStatus("TEdit and TMemo: typing");
                       }});
    g.steps.push_back({"text-fields-hint", [window, &g] {
                           // The cast assumes the name set in BuildTextWindow is found and belongs
                           // to a TEdit.
                           auto* name = static_cast<TEdit*>((*window)->FindComponent("NameEdit"));
                           // The offset (40, 10) lies inside the edit's 256 x 21 area, so the
                           // pointer rests on it.
                           const TPoint over = GalleryForm::ScreenPoint(name, 40, 10);
                           Desktop().MoveMouse(over.X, over.Y);
                           Application->ProcessMessages();
                           // Moving the clock on by exactly the hint pause lets the hint come due;
                           // the next ProcessMessages then delivers it.
                           Desktop().AdvanceClock(static_cast<unsigned>(Application->HintPause()));
                           Application->ProcessMessages();
                           g.SetStatus("Hint: " + Application->Hint());
                       }});
    g.steps.push_back({"text-fields-memo", [window] {
                           auto* notes = static_cast<TMemo*>((*window)->FindComponent("NotesMemo"));
                           notes->SetFocus();
                           Application->ProcessMessages();
                           // Ctrl+End puts the caret after the last line, so the typed "\n" opens
                           // a new line below the existing text.
                           Desktop().PressKey(VK_END, {ssCtrl});
                           Desktop().ReleaseKey(VK_END);
                           Desktop().TypeText("\nThis line was typed by the script after Ctrl+End and Enter.");
                       }});
    // After this step the slot is null again.
    g.steps.push_back({"text-fields-closed", [window] {
                           delete *window;
                           *window = nullptr;
                       }});
}

} // namespace gallery
