#include "controls/MessageDialog.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/Application.h"
#include "core/ClassRegistry.h"
#include "graphics/DeviceContext.h"
#include "graphics/MemoryCanvas.h"
#include "graphics/text/TextFormat.h"
#include "windowing/Queue.h"

namespace vcl {

namespace {

// Layout of the box, in pixels.
constexpr int Margin = 12;       // around the content
constexpr int IconSize = 32;
constexpr int IconGap = 12;      // between the icon and the text
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int ButtonGap = 6;
constexpr int ButtonsGap = 16;   // between the content and the row of buttons
constexpr int MinWrapWidth = 160;

constexpr unsigned TextFlags = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;

// The text's size as DrawText lays it out, wrapped at `wrapWidth`, on a memory context.
TSize MeasureText(const std::string& text, TFont* font, int wrapWidth) {
    TMemoryCanvas memory(font);
    TRect r = Rect(0, 0, wrapWidth, 0);
    // An empty text still takes one line.
    DrawText(memory->Handle(), text.empty() ? std::string(" ") : text, &r, TextFlags | DT_CALCRECT);
    return {r.Width(), r.Height()};
}

// Fills the pixels whose centres lie within `radius` of the icon's centre (16, 16).
void FillDisc(TCanvas* canvas, int x, int y, double radius, TColor color) {
    canvas->Brush->SetStyle(bsSolid);
    canvas->Brush->SetColor(color);
    const double centre = IconSize / 2.0;
    for (int row = 0; row < IconSize; ++row) {
        const double dy = row + 0.5 - centre;
        if (dy * dy > radius * radius) continue;
        const double half = std::sqrt(radius * radius - dy * dy);
        const int left = static_cast<int>(std::ceil(centre - half - 0.5));
        const int right = static_cast<int>(std::floor(centre + half - 0.5));
        if (left <= right) canvas->FillRect(Rect(x + left, y + row, x + right + 1, y + row + 1));
    }
}

void Fill(TCanvas* canvas, int x, int y, const TRect& r, TColor color) {
    canvas->Brush->SetStyle(bsSolid);
    canvas->Brush->SetColor(color);
    canvas->FillRect(Rect(x + r.Left, y + r.Top, x + r.Right, y + r.Bottom));
}

bool IsCloseAnswer(int answer, const std::vector<int>& buttons) {
    return std::find(buttons.begin(), buttons.end(), answer) != buttons.end();
}

} // namespace

std::string MessageButtonCaption(int answer) {
    switch (answer) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    default: return std::string();
    }
}

TMessageLayout LayoutMessageBox(TSize textSize, bool hasIcon, int buttonCount) {
    TMessageLayout l;
    const int textLeft = hasIcon ? Margin + IconSize + IconGap : Margin;
    int textTop = Margin;
    if (hasIcon) {
        l.Icon = Rect(Margin, Margin, Margin + IconSize, Margin + IconSize);
        // A text lower than the icon is centred beside it.
        if (textSize.cy < IconSize) textTop += (IconSize - textSize.cy) / 2;
    }
    l.Text = Rect(textLeft, textTop, textLeft + textSize.cx, textTop + textSize.cy);
    const int contentBottom = std::max(l.Text.Bottom, hasIcon ? l.Icon.Bottom : 0);
    const int rowWidth = buttonCount * ButtonWidth + std::max(0, buttonCount - 1) * ButtonGap;
    l.ClientWidth = std::max(l.Text.Right + Margin, rowWidth + 2 * Margin);
    const int buttonTop = contentBottom + ButtonsGap;
    l.ClientHeight = buttonTop + ButtonHeight + Margin;
    int x = (l.ClientWidth - rowWidth) / 2;
    for (int i = 0; i < buttonCount; ++i) {
        l.Buttons.push_back(Rect(x, buttonTop, x + ButtonWidth, buttonTop + ButtonHeight));
        x += ButtonWidth + ButtonGap;
    }
    return l;
}

void DrawMessageIcon(TCanvas* canvas, int x, int y, UINT icon) {
    switch (icon & MB_ICONMASK) {
    case MB_ICONERROR: {
        // A red disc with a white cross.
        FillDisc(canvas, x, y, 15.5, clMaroon);
        FillDisc(canvas, x, y, 14.5, clRed);
        for (int row = 9; row < 23; ++row) {
            Fill(canvas, x, y, Rect(row - 1, row, row + 2, row + 1), clWhite);
            Fill(canvas, x, y, Rect(30 - row, row, 33 - row, row + 1), clWhite);
        }
        break;
    }
    case MB_ICONWARNING: {
        // A yellow triangle with a black border and a black exclamation mark.
        for (int row = 2; row < 30; ++row) {
            const int half = (row - 2) * 14 / 27;
            Fill(canvas, x, y, Rect(15 - half, row, 17 + half, row + 1), clBlack);
            if (row > 3 && row < 28 && half >= 2)
                Fill(canvas, x, y, Rect(17 - half, row, 15 + half, row + 1), clYellow);
        }
        Fill(canvas, x, y, Rect(15, 10, 17, 21), clBlack);
        Fill(canvas, x, y, Rect(15, 23, 17, 25), clBlack);
        break;
    }
    case MB_ICONINFORMATION: {
        // A white disc with a black rim and a blue "i".
        FillDisc(canvas, x, y, 15.5, clBlack);
        FillDisc(canvas, x, y, 14.5, clWhite);
        Fill(canvas, x, y, Rect(14, 6, 18, 10), clBlue);
        Fill(canvas, x, y, Rect(14, 12, 18, 24), clBlue);
        Fill(canvas, x, y, Rect(12, 12, 14, 14), clBlue);
        Fill(canvas, x, y, Rect(12, 24, 20, 26), clBlue);
        break;
    }
    case MB_ICONQUESTION: {
        // A white disc with a black rim and a blue question mark.
        FillDisc(canvas, x, y, 15.5, clBlack);
        FillDisc(canvas, x, y, 14.5, clWhite);
        Fill(canvas, x, y, Rect(12, 6, 20, 8), clBlue);
        Fill(canvas, x, y, Rect(10, 8, 13, 12), clBlue);
        Fill(canvas, x, y, Rect(19, 8, 22, 14), clBlue);
        Fill(canvas, x, y, Rect(16, 14, 20, 17), clBlue);
        Fill(canvas, x, y, Rect(14, 17, 18, 21), clBlue);
        Fill(canvas, x, y, Rect(14, 23, 18, 27), clBlue);
        break;
    }
    default:
        break;
    }
}

// ---- TMessageForm ----

const TClassInfo& TMessageForm::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TMessageForm>("TMessageForm").Message(WM_CLOSE, &TMessageForm::WMClose).Build();
    return info;
}

TMessageForm::TMessageForm(const std::string& text, const std::string& caption, UINT flags)
    : TForm(nullptr), text_(text), flags_(flags) {
    SetCaption(caption.empty() ? std::string("Error") : caption);
    SetBorderStyle(bsDialog);
    const std::vector<int> answers = MessageBoxButtons(flags);
    const bool hasIcon = (flags & MB_ICONMASK) >= MB_ICONERROR && (flags & MB_ICONMASK) <= MB_ICONINFORMATION;
    const int wrap = std::max(MinWrapWidth, GetSystemMetrics(SM_CXSCREEN) / 2);
    layout_ = LayoutMessageBox(MeasureText(text_, Font(), wrap), hasIcon, static_cast<int>(answers.size()));
    SetClientSize(layout_.ClientWidth, layout_.ClientHeight);
    const int defaultAnswer = MessageBoxDefaultButton(flags);
    for (size_t i = 0; i < answers.size(); ++i) {
        auto* button = new TButton(this);
        button->SetParent(this);
        button->SetBoundsRect(layout_.Buttons[i]);
        button->SetCaption(MessageButtonCaption(answers[i]));
        button->SetModalResult(answers[i]);
        button->SetCancel(answers[i] == IDCANCEL);
        buttons_.push_back(button);
    }
    if (TButton* def = ButtonFor(defaultAnswer)) {
        def->SetDefault(true);
        SetActiveControl(def);
    }
    // Without a way to cancel, the box has no close box.
    SetBorderIcons(CanClose() ? TBorderIcons{biSystemMenu} : TBorderIcons{});
    // Centred now, so that its place is known when OnShow runs.
    SetBounds(std::max(0, (GetSystemMetrics(SM_CXSCREEN) - Width()) / 2),
              std::max(0, (GetSystemMetrics(SM_CYSCREEN) - Height()) / 2), Width(), Height());
}

TButton* TMessageForm::ButtonFor(int answer) const {
    for (TButton* b : buttons_)
        if (b->ModalResult() == answer) return b;
    return nullptr;
}

bool TMessageForm::CanClose() const {
    const std::vector<int> answers = MessageBoxButtons(flags_);
    return IsCloseAnswer(IDCANCEL, answers) || answers == std::vector<int>{IDOK};
}

void TMessageForm::WMClose(TMessage& m) {
    if (!CanClose()) return;
    if (FormState().Contains(fsModal)) SetModalResult(ButtonFor(IDCANCEL) ? IDCANCEL : IDOK);
    else TForm::WMClose(m);
}

void TMessageForm::DoShow() {
    TForm::DoShow();
    if (TButton* b = press_ ? ButtonFor(press_) : nullptr) PostMessage(b->Handle(), BM_CLICK, 0, 0);
}

int TMessageForm::Execute(int press) {
    press_ = press;
    const int result = ShowModal();
    const std::vector<int> answers = MessageBoxButtons(flags_);
    if (IsCloseAnswer(result, answers)) return result;
    // The loop ended without a button (the application is terminating): the pressed answer, else
    // what closing the box gives, else its default button.
    if (press_) return press_;
    if (CanClose()) return ButtonFor(IDCANCEL) ? IDCANCEL : IDOK;
    return MessageBoxDefaultButton(flags_);
}

void TMessageForm::Paint() {
    TCanvas* canvas = Canvas();
    if (!layout_.Icon.IsEmpty()) DrawMessageIcon(canvas, layout_.Icon.Left, layout_.Icon.Top, flags_);
    canvas->Font->Assign(Font());
    canvas->Brush->SetStyle(bsClear);
    TRect r = layout_.Text;
    DrawText(canvas->Handle(), text_, &r, TextFlags);
    TForm::Paint();
}

int ShowMessageBoxForm(const std::string& text, const std::string& caption, UINT flags, int press) {
    auto form = std::make_unique<TMessageForm>(text, caption, flags);
    return form->Execute(press);
}

namespace {
// The controls layer answers Application->MessageBox with the form from the moment it is loaded.
[[maybe_unused]] const bool installed = [] {
    SetMessageBoxDialog(&ShowMessageBoxForm);
    return true;
}();
} // namespace

} // namespace vcl
