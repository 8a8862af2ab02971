/*
 * Implements a colour picker dialog. The custom colour slots are stored as "ColorA=RRGGBB"-style
 * lines in a string list, and a TColorGrid control draws a grid of selectable swatches. The modal
 * form combines a basic grid and a custom grid with an optional right pane that holds RGB edit
 * fields and a preview. TColorDialog::Execute reads the slots from its list and builds the form
 * around the starting colour, then runs it modally. Grid clicks, arrow keys and typed channels all
 * update the form's current colour. Only when the form closes with OK are the colour and the
 * edited slots copied back.
 */
#include "controls/Dialogs.h"

#include <algorithm>
#include <cstdio>

#include "core/ClassRegistry.h"
#include "graphics/DeviceContext.h"
#include "graphics/text/TextFormat.h"

namespace vcl {

namespace {

// Positions on the colour dialog form, in client pixels.
constexpr int PaneLeft = 8;
constexpr int BasicTop = 24;
constexpr int CustomLabelTop = 164;
constexpr int CustomTop = 180;
constexpr int DefineTop = 234;
constexpr int ButtonRowTop = 266;
constexpr int DialogHeight = 297;
constexpr int RightLeft = 232;
constexpr int RightWidth = 200;
constexpr int EditLeft = 300;

// Builds a slot's key from its index, so slot 2 gives "ColorC".
std::string SlotName(int slot) { return std::string("Color") + static_cast<char>('A' + slot); }

// The slot a line names ("ColorA".."ColorP", any case), or -1.
int SlotOfName(std::string_view name) {
    // Compares the text before '=' against each generated key without regard to case, so "colorc"
    // yields 2. A key with surrounding spaces matches nothing.
    for (int i = 0; i < MaxCustomColors; ++i)
        if (CompareText(name, SlotName(i)) == 0) return i;
    return -1;
}

// One to six hexadecimal digits, nothing else.
bool ParseHexColor(std::string_view text, TColor& color) {
    // Rejecting more than six digits keeps the value at most 0xFFFFFF, so the int cannot overflow.
    // For example, "FF8000" parses to 0xFF8000.
    if (text.empty() || text.size() > 6) return false;
    int value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        value = value * 16 + digit;
    }
    // Writes color only on success, so a bad value leaves the caller's default in place.
    color = value;
    return true;
}

// An RGB channel typed in an edit field: its digits as a number, at most 255 (empty is 0).
int ChannelValue(const std::string& text) {
    int value = 0;
    for (char c : text) {
        // Parsing stops at the first non-digit, so "12a" reads as 12.
        if (c < '0' || c > '9') break;
        // Clamping at each step keeps long input from overflowing: "999" becomes 9, then 99, then
        // min(255, 999) = 255.
        value = std::min(255, value * 10 + (c - '0'));
    }
    return value;
}

} // namespace

// ---- Custom colour lines ----

const std::array<TColor, 48>& BasicColors() {
    // The 48 entries fill six rows of the eight-column basic grid. The form searches this table to
    // preselect its starting colour, and the first match wins.
    static const std::array<TColor, 48> colors = {
        RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
        RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
        RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
        RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
        RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
        RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
        RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
        RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
        RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
        RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
        RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
        RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
    };
    return colors;
}

std::string CustomColorText(TColor color) {
    char text[16];
    // Masks off everything above 24 bits and always prints six uppercase digits. For example,
    // RGB(255, 128, 0) is 0x0080FF and prints as "0080FF".
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(color) & 0xFFFFFFu);
    return text;
}

TCustomColorArray ReadCustomColors(const TStrings& lines) {
    TCustomColorArray colors;
    // Slots with no valid line keep this white default.
    colors.fill(clWhite);
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines.Get(i);
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Only the first '=' splits key from value. Lines without one, and unknown keys, are
        // skipped. A later line for the same slot overrides an earlier one.
        const int slot = SlotOfName(std::string_view(line).substr(0, eq));
        TColor color;
        if (slot >= 0 && ParseHexColor(std::string_view(line).substr(eq + 1), color)) colors[slot] = color;
    }
    return colors;
}

void WriteCustomColors(const TCustomColorArray& colors, TStrings& lines) {
    // Records which slots already had a line, so that only the missing ones are appended.
    std::array<bool, MaxCustomColors> written{};
    lines.BeginUpdate();
    // Calls EndUpdate on every way out, including an exception from Put or Add, to pair with the
    // BeginUpdate above.
    struct End {
        TStrings& l;
        ~End() { l.EndUpdate(); }
    } end{lines};
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines.Get(i);
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const int slot = SlotOfName(std::string_view(line).substr(0, eq));
        if (slot < 0) continue;
        // Keeps the key exactly as written, including its case, and replaces only the value.
        // Unrelated lines are left untouched. Every duplicate line for a slot is rewritten.
        lines.Put(i, line.substr(0, eq + 1) + CustomColorText(colors[slot]));
        written[slot] = true;
    }
    for (int slot = 0; slot < MaxCustomColors; ++slot)
        if (!written[slot]) lines.Add(SlotName(slot) + "=" + CustomColorText(colors[slot]));
}

// ---- TColorGrid ----

const TClassInfo& TColorGrid::StaticClassInfo() {
    // Routes the dialog-code query and the focus enter and exit notifications to the handlers
    // below.
    static const TClassInfo info = ClassBuilder<TColorGrid>("TColorGrid")
                                       .Message(WM_GETDLGCODE, &TColorGrid::WMGetDlgCode)
                                       .Message(CM_ENTER, &TColorGrid::CMEnter)
                                       .Message(CM_EXIT, &TColorGrid::CMExit)
                                       .Build();
    return info;
}

TColorGrid::TColorGrid(TComponent* AOwner, int columns, std::vector<TColor> colors)
    : TCustomControl(AOwner), columns_(std::max(1, columns)), colors_(std::move(colors)) {
    SetControlStyle({csCaptureMouse, csClickEvents, csOpaque});
    // Uses ceiling division: 48 colours in 8 columns give 6 rows, and 10 give 2 rows with a
    // partial last row. The size is fixed here, and SetColors never changes the count.
    const int rows = (Count() + columns_ - 1) / columns_;
    SetBounds(Left(), Top(), columns_ * CellWidth, rows * CellHeight);
    SetTabStop(true);
    SetColor(clBtnFace);
}

void TColorGrid::SetColors(int index, TColor color) {
    // at() throws on an index outside the colours instead of writing past them.
    TColor& c = colors_.at(static_cast<size_t>(index));
    if (c == color) return;
    c = color;
    Invalidate();
}

void TColorGrid::SetItemIndex(int value) {
    // Any out-of-range value collapses to -1, so itemIndex_ is always either no selection or a
    // real cell.
    if (value < -1 || value >= Count()) value = -1;
    if (itemIndex_ == value) return;
    itemIndex_ = value;
    Invalidate();
}

TRect TColorGrid::CellRect(int index) const {
    // Cells run row by row: with 8 columns, index 9 sits in column 1 of row 1.
    const int x = (index % columns_) * CellWidth;
    const int y = (index / columns_) * CellHeight;
    return Rect(x, y, x + CellWidth, y + CellHeight);
}

int TColorGrid::IndexAt(int x, int y) const {
    // An x past the last column is refused, since it would otherwise wrap into the next row.
    // Points below the last row, or in the empty part of a partial row, give an index of Count or
    // more and are refused at the return.
    if (x < 0 || y < 0 || x >= columns_ * CellWidth) return -1;
    const int index = (y / CellHeight) * columns_ + x / CellWidth;
    return index < Count() ? index : -1;
}

void TColorGrid::UserSelect(int index) {
    // Clicks outside any cell, and reselecting the current cell, raise nothing. OnChange fires
    // only here, never from SetItemIndex.
    if (index < 0 || index == itemIndex_) return;
    SetItemIndex(index);
    OnChange(this);
}

void TColorGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // alive_ is copied before any call that can run user code. If SetFocus or OnChange destroys
    // the grid, *alive reads false and the method returns without touching members.
    auto alive = alive_;
    if (Button == mbLeft) {
        if (CanFocus() && !Focused()) {
            SetFocus();
            if (!*alive) return;
        }
        UserSelect(IndexAt(X, Y));
        if (!*alive) return;
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TColorGrid::KeyDown(WORD& Key, TShiftState Shift) {
    // The base call runs first so key handlers see the key. A handler that sets Key to 0 falls to
    // the default case and moves nothing.
    TCustomControl::KeyDown(Key, Shift);
    const int from = FocusIndex();
    const int column = from % columns_;
    int to = -1;
    switch (Key) {
    // An arrow at an edge stays on the current cell. For example, with 8 columns and from = 10, Up
    // gives 2 and Down gives 18 only if 18 < Count.
    case VK_LEFT: to = column > 0 ? from - 1 : from; break;
    case VK_RIGHT: to = column + 1 < columns_ && from + 1 < Count() ? from + 1 : from; break;
    case VK_UP: to = from >= columns_ ? from - columns_ : from; break;
    case VK_DOWN: to = from + columns_ < Count() ? from + columns_ : from; break;
    case VK_SPACE: to = from; break;
    default: return;
    }
    UserSelect(to);
}

// Claiming the arrow keys keeps dialog navigation from taking them, so they reach KeyDown.
void TColorGrid::WMGetDlgCode(TMessage& m) { m.Result = DLGC_WANTARROWS; }

void TColorGrid::CMEnter(TMessage& m) {
    // Repaints on entering and leaving focus, because the focus rectangle is drawn only while the
    // grid is focused.
    Invalidate();
    TCustomControl::CMEnter(m);
}

void TColorGrid::CMExit(TMessage& m) {
    Invalidate();
    TCustomControl::CMExit(m);
}

// Each cell shows its colour inside a sunken edge three pixels in; the selected cell has a
// two-pixel black frame around that edge, and the keyboard's cell a focus rectangle on the
// cell's border while the grid has the focus.
void TColorGrid::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Brush->SetStyle(bsSolid);
    canvas->Brush->SetColor(Color());
    canvas->FillRect(ClientRect());
    for (int i = 0; i < Count(); ++i) {
        TRect cell = CellRect(i);
        if (i == itemIndex_) {
            canvas->Brush->SetColor(clBlack);
            TRect frame = cell;
            // The two 1-pixel frames sit 1 and 2 pixels inside the cell, just outside the swatch
            // that starts 3 pixels in.
            InflateRect(frame, -1, -1);
            canvas->FrameRect(frame);
            InflateRect(frame, -1, -1);
            canvas->FrameRect(frame);
        }
        TRect swatch = cell;
        InflateRect(swatch, -3, -3);
        // BF_ADJUST shrinks the swatch by the edge width, so the colour fill stays inside the
        // sunken edge.
        DrawEdge(canvas->Handle(), swatch, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        canvas->Brush->SetColor(colors_[static_cast<size_t>(i)]);
        canvas->FillRect(swatch);
    }
    if (Focused() && Count() > 0) {
        canvas->Brush->SetColor(Color());
        canvas->Font->SetColor(clBtnText);
        canvas->DrawFocusRect(CellRect(FocusIndex()));
    }
}

// ---- TColorDialogForm ----

const TClassInfo& TColorDialogForm::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TColorDialogForm>("TColorDialogForm").Build();
    return info;
}

TColorDialogForm::TColorDialogForm(TColor start, const TCustomColorArray& custom, TColorDialogOptions options)
    : TForm(nullptr), current_(start), custom_(custom) {
    SetCaption("Color");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    // The form starts at the collapsed width, and OpenFull widens it to show the right pane.
    SetClientSize(CollapsedWidth, DialogHeight);

    // Both helpers pass the form as owner, so the form owns the labels and buttons they make.
    auto label = [this](const std::string& caption, int x, int y, TWinControl* focus) {
        auto* l = new TLabel(this);
        l->SetParent(this);
        l->SetLeft(x);
        l->SetTop(y);
        l->SetCaption(caption);
        l->SetFocusControl(focus);
        return l;
    };
    auto button = [this](const std::string& caption, int x, int y, int w) {
        auto* b = new TButton(this);
        b->SetParent(this);
        b->SetBounds(x, y, w, 23);
        b->SetCaption(caption);
        return b;
    };

    const auto& basic = BasicColors();
    BasicGrid = new TColorGrid(this, 8, std::vector<TColor>(basic.begin(), basic.end()));
    BasicGrid->SetName("BasicColors");
    BasicGrid->SetParent(this);
    BasicGrid->SetLeft(PaneLeft);
    BasicGrid->SetTop(BasicTop);
    label("&Basic colors:", PaneLeft, 8, BasicGrid);

    CustomGrid = new TColorGrid(this, 8, std::vector<TColor>(custom_.begin(), custom_.end()));
    CustomGrid->SetName("CustomColors");
    CustomGrid->SetParent(this);
    CustomGrid->SetLeft(PaneLeft);
    CustomGrid->SetTop(CustomTop);
    label("&Custom colors:", PaneLeft, CustomLabelTop, CustomGrid);

    DefineButton = button("&Define Custom Colors >>", PaneLeft, DefineTop, 208);
    OkButton = button("OK", PaneLeft, ButtonRowTop, 64);
    OkButton->SetDefault(true);
    OkButton->SetModalResult(mrOk);
    CancelButton = button("Cancel", PaneLeft + 69, ButtonRowTop, 64);
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    // The Help button is created only with cdShowHelp.
    if (options.Contains(cdShowHelp)) HelpButton = button("&Help", PaneLeft + 138, ButtonRowTop, 64);

    // The right pane: preview, the RGB fields and "Add to Custom Colors", hidden until open.
    auto* preview = label("Color|Solid", RightLeft, PreviewRect().Bottom + 4, nullptr);
    RedEdit = AddChannel("&Red:", 140);
    GreenEdit = AddChannel("&Green:", 166);
    BlueEdit = AddChannel("Bl&ue:", 192);
    AddButton = button("&Add to Custom Colors", RightLeft, DefineTop, RightWidth);
    // fullPane_ also gets each edit and label from AddChannel, so OpenFull and this loop show or
    // hide the whole pane together.
    fullPane_.push_back(preview);
    fullPane_.push_back(AddButton);
    for (TControl* c : fullPane_) c->SetVisible(false);

    // Choosing in one grid clears the other, so at most one grid shows a selection.
    // SetItemIndex(-1) raises no OnChange, so the two handlers never call each other.
    BasicGrid->OnChange = [this](TObject*) {
        CustomGrid->SetItemIndex(-1);
        SetCurrentColor(BasicGrid->Colors(BasicGrid->ItemIndex()));
    };
    CustomGrid->OnChange = [this](TObject*) {
        BasicGrid->SetItemIndex(-1);
        // Picking a custom cell also makes it the slot that the next Add overwrites.
        addTarget_ = CustomGrid->ItemIndex();
        SetCurrentColor(CustomGrid->Colors(CustomGrid->ItemIndex()));
    };
    DefineButton->OnClick = [this](TObject*) { OpenFull(); };
    AddButton->OnClick = [this](TObject*) { AddToCustomColors(); };

    // The starting colour is selected where a swatch shows it.
    const auto found = std::find(basic.begin(), basic.end(), start);
    if (found != basic.end()) {
        BasicGrid->SetItemIndex(static_cast<int>(found - basic.begin()));
    } else if (auto slot = std::find(custom_.begin(), custom_.end(), start); slot != custom_.end()) {
        CustomGrid->SetItemIndex(static_cast<int>(slot - custom_.begin()));
        addTarget_ = CustomGrid->ItemIndex();
    }
    // Focus goes to the custom grid only when the starting colour was found there alone.
    SetActiveControl(BasicGrid->ItemIndex() < 0 && CustomGrid->ItemIndex() >= 0 ? CustomGrid : BasicGrid);
    // Fills the RGB fields from current_, so they are correct whenever the pane opens.
    ShowChannels();

    if (options.Contains(cdFullOpen)) OpenFull();
    // When cdFullOpen is also set, OpenFull has already disabled the button.
    if (options.Contains(cdPreventFullOpen)) DefineButton->SetEnabled(false);
    // Centred now (as it first appears), so that its place is known when OnShow runs; opening
    // the editor later widens it to the right.
    SetBounds(std::max(0, (GetSystemMetrics(SM_CXSCREEN) - Width()) / 2),
              std::max(0, (GetSystemMetrics(SM_CYSCREEN) - Height()) / 2), Width(), Height());
}

TEdit* TColorDialogForm::AddChannel(const std::string& caption, int top) {
    auto* edit = new TEdit(this);
    edit->SetParent(this);
    // The edit sits 4 pixels above its label's top so the two lines of text align. Three
    // characters are enough for 255.
    edit->SetBounds(EditLeft, top - 4, 48, 21);
    edit->SetMaxLength(3);
    auto* l = new TLabel(this);
    l->SetParent(this);
    l->SetLeft(RightLeft);
    l->SetTop(top);
    l->SetCaption(caption);
    l->SetFocusControl(edit);
    // Digits only; Backspace still edits.
    edit->OnKeyPress = [](TObject*, char& key) {
        // 8 is Backspace. Every other non-digit key is replaced by 0 and dropped.
        if (key != 8 && (key < '0' || key > '9')) key = 0;
    };
    edit->OnChange = [this, edit](TObject*) { ChannelChanged(edit); };
    fullPane_.push_back(edit);
    fullPane_.push_back(l);
    return edit;
}

void TColorDialogForm::ChannelChanged(TEdit* edit) {
    // Only the field that changed is normalised, for example "300" becomes "255" and "007" becomes
    // "7". An empty field is left empty and counts as 0. If the rewrite raises OnChange again, the
    // text then matches and nothing more is rewritten.
    const int value = ChannelValue(edit->Text());
    // A number above 255 stands as 255.
    if (!edit->Text().empty() && edit->Text() != std::to_string(value)) edit->SetText(std::to_string(value));
    const int r = ChannelValue(RedEdit->Text());
    const int g = ChannelValue(GreenEdit->Text());
    const int b = ChannelValue(BlueEdit->Text());
    // A typed colour need not match any swatch, so both selections are cleared. No OnChange is
    // raised by this.
    BasicGrid->SetItemIndex(-1);
    CustomGrid->SetItemIndex(-1);
    // current_ is set directly rather than through SetCurrentColor, so the fields are not
    // rewritten while the user is typing.
    current_ = static_cast<TColor>(RGB(r, g, b));
    {
        const TRect preview = PreviewRect();
        // Only the preview area is repainted, without erasing, since Paint fills all of it.
        InvalidateRect(Handle(), &preview, false);
    }
}

void TColorDialogForm::ShowChannels() {
    RedEdit->SetText(std::to_string(GetRValue(current_)));
    GreenEdit->SetText(std::to_string(GetGValue(current_)));
    BlueEdit->SetText(std::to_string(GetBValue(current_)));
}

void TColorDialogForm::SetCurrentColor(TColor color) {
    // Keeps only the low 24 bits of the colour.
    current_ = color & 0xFFFFFF;
    ShowChannels();
    // Before a window exists there is nothing to invalidate, and the first paint draws the preview
    // anyway.
    if (HandleAllocated()) {
        const TRect preview = PreviewRect();
        InvalidateRect(Handle(), &preview, false);
    }
}

void TColorDialogForm::OpenFull() {
    // Runs once; later calls do nothing.
    if (fullOpen_) return;
    fullOpen_ = true;
    SetClientWidth(FullWidth);
    for (TControl* c : fullPane_) c->SetVisible(true);
    DefineButton->SetEnabled(false);
    // With cdFullOpen the constructor calls this before the form is visible, so focus is left to
    // the active control set there.
    if (Visible()) RedEdit->SetFocus();
}

void TColorDialogForm::AddToCustomColors() {
    // Writes the target slot and then moves on in a cycle: after the last slot it wraps to 0.
    // Picking a custom cell moves the target to that cell.
    custom_[static_cast<size_t>(addTarget_)] = current_;
    CustomGrid->SetColors(addTarget_, current_);
    addTarget_ = (addTarget_ + 1) % MaxCustomColors;
}

// The preview spans RightLeft to RightLeft + RightWidth across, and BasicTop to 104 down, in
// client pixels.
TRect TColorDialogForm::PreviewRect() const { return Rect(RightLeft, BasicTop, RightLeft + RightWidth, 104); }

void TColorDialogForm::Paint() {
    // The preview is painted only once the pane is open: first the sunken edge, then the colour
    // inside it.
    if (fullOpen_) {
        TCanvas* canvas = Canvas();
        TRect r = PreviewRect();
        canvas->Brush->SetStyle(bsSolid);
        DrawEdge(canvas->Handle(), r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        canvas->Brush->SetColor(current_);
        canvas->FillRect(r);
    }
    TForm::Paint();
}

// ---- TColorDialog ----

const TClassInfo& TCommonDialog::StaticClassInfo() {
    // Declares the metadata shared by common dialogs: two properties with defaults, plus the show
    // and close events.
    static const TClassInfo info = [] {
        using D = TCommonDialog;
        ClassBuilder<TCommonDialog> b("TCommonDialog");
        b.Prop("Ctl3D", &D::Ctl3D, &D::SetCtl3D, true);
        b.Prop("HelpContext", &D::HelpContext, &D::SetHelpContext, 0);
        b.Event<TNotifyEvent>("OnClose", &D::OnClose);
        b.Event<TNotifyEvent>("OnShow", &D::OnShow);
        return b.Build();
    }();
    return info;
}

const TClassInfo& TColorDialog::StaticClassInfo() {
    static const TClassInfo info = [] {
        using D = TColorDialog;
        ClassBuilder<TColorDialog> b("TColorDialog");
        b.Prop("Color", TypeInfoTColor(), &D::Color, &D::SetColor, clBlack);
        b.Prop("CustomColors", &D::CustomColors, &D::SetCustomColors);
        b.Prop("Options", &D::Options, &D::SetOptions, TColorDialogOptions{});
        return b.Build();
    }();
    return info;
}
// Registers the class during static initialisation so it can be looked up by name.
static TClassRegistration registerColorDialog(TColorDialog::StaticClassInfo());

TColorDialog::TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

TColorDialog::~TColorDialog() = default;

bool TColorDialog::Execute() {
    // Resolves the stored colour through ColorToRGB and keeps 24 bits. The form starts from that
    // value and from the slots parsed from customColors_, which must not be null.
    auto form = std::make_unique<TColorDialogForm>(static_cast<TColor>(ColorToRGB(color_) & 0xFFFFFF),
                                                   ReadCustomColors(*customColors_), options_);
    form->SetCtl3D(Ctl3D());
    // form_ points at the form only while Execute runs. Forget clears it on every exit, including
    // an exception from ShowModal.
    form_ = form.get();
    struct Forget {
        TColorDialogForm*& form;
        ~Forget() { form = nullptr; }
    } forget{form_};
    form->OnShow = [this](TObject*) { DoShow(); };
    const int result = form->ShowModal();
    DoClose();
    // Any result other than OK leaves both the colour and the custom colour lines unchanged.
    if (result != mrOk) return false;
    color_ = form->CurrentColor();
    // Rewrites the slot lines in place and appends any missing ones, keeping all other lines.
    WriteCustomColors(form->CustomColors(), *customColors_);
    return true;
}

} // namespace vcl
