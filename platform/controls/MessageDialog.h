// The message box as a dialog form: the icon of the MB_ICON* flags, the text (lines split at line
// feeds and wrapped to at most half the screen's width), and a centred row of buttons for the
// MB_* button set. The form answers Application->MessageBox: the controls layer installs it as
// the application's message box dialog when the library loads.
#pragma once

#include <string>
#include <vector>

#include "controls/Forms.h"
#include "controls/StdCtrls.h"

namespace vcl {

// The caption of a message box button ("OK", "Cancel", "&Yes", "&No", "&Retry", "&Abort",
// "&Ignore") for its ID* answer.
std::string MessageButtonCaption(int answer);

// The layout of a message box, in client coordinates of its form. A pure function of the text's
// measured size and the button count.
struct TMessageLayout {
    TRect Icon;              // empty without an icon
    TRect Text;              // where the text is drawn (word-wrapped)
    std::vector<TRect> Buttons;
    int ClientWidth = 0;
    int ClientHeight = 0;
};
// textSize: the size DrawText's DT_CALCRECT gave for the text; hasIcon: the flags name an icon.
TMessageLayout LayoutMessageBox(TSize textSize, bool hasIcon, int buttonCount);

// Draws the 32 x 32 icon of an MB_ICON* value (MB_ICONINFORMATION, MB_ICONWARNING,
// MB_ICONERROR, MB_ICONQUESTION) with its top-left corner at (x, y). Other values draw nothing.
void DrawMessageIcon(TCanvas* canvas, int x, int y, UINT icon);

class TMessageForm : public TForm {
    VCL_CLASS(TMessageForm, TForm)
public:
    // A message box form for the text, caption (an empty one shows "Error") and MB_* flags,
    // centred on the screen; not shown yet.
    TMessageForm(const std::string& text, const std::string& caption, UINT flags);

    const std::string& Message() const { return text_; }
    UINT Flags() const { return flags_; }
    const TMessageLayout& Layout() const { return layout_; }
    // The buttons, left to right, and the one for an ID* answer (null when the box has none).
    const std::vector<TButton*>& Buttons() const { return buttons_; }
    TButton* ButtonFor(int answer) const;
    // Whether Escape and the close box cancel the box: it has a Cancel button or only OK.
    bool CanClose() const;
    // Shows the box modally and returns the button chosen. A nonzero `press` is pressed (through
    // the button's click) as soon as the box is up.
    int Execute(int press = 0);

protected:
    void Paint() override;
    void DoShow() override;
    // The close box: IDCANCEL with a Cancel button, IDOK for a lone OK, nothing otherwise.
    void WMClose(TMessage& m);

private:
    std::string text_;
    UINT flags_ = 0;
    TMessageLayout layout_;
    std::vector<TButton*> buttons_;
    int press_ = 0;
};

// Shows a message box form and returns the answer (the dialog Application->MessageBox uses).
int ShowMessageBoxForm(const std::string& text, const std::string& caption, UINT flags, int press = 0);

} // namespace vcl
