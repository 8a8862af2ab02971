/*
 * Draws the check box and radio button marks pixel by pixel and builds the class descriptions
 * (message handlers and published properties) for the button controls, registering TCheckBox and
 * TRadioButton at static initialization. TButtonControl feeds mouse, key, accelerator and BM_CLICK
 * input through its press tracker. A completed press calls the subclass's Toggle, whose setter
 * calls StateChanged to repaint and fire Click outside loading and reading. Paint lays out box and
 * caption with BoxRect and CaptionRect and leaves the mark to the subclass's MarkSize, DrawMark
 * and DisplayState. Handlers that can run user code keep a copy of alive_ and test it before
 * touching the control again.
 */
#include "controls/CheckBoxes.h"

#include "controls/ControlText.h"
#include "core/ClassRegistry.h"
#include "graphics/DeviceContext.h"
#include "graphics/text/TextFormat.h"

namespace vcl {

// ---- The marks ----

namespace {

// SetPixel takes a COLORREF, so the TColor, which may be a system colour such as clBtnShadow, goes
// through ColorToRGB first.
void Dot(HDC dc, int x, int y, TColor colour) { SetPixel(dc, x, y, ColorToRGB(colour)); }

// A picture row by row: each letter names a colour, '.' leaves the pixel.
void DrawPattern(HDC dc, int x, int y, std::initializer_list<const char*> rows, TColor well, TColor mark) {
    // row advances once per string and col once per character, so each string is drawn left to
    // right on its own line below (x, y); strings may differ in length.
    int row = 0;
    for (const char* line : rows) {
        for (int col = 0; line[col]; ++col) {
            TColor c;
            switch (line[col]) {
            case 's': c = clBtnShadow; break;
            case 'h': c = clBtnHighlight; break;
            case 'd': c = cl3DDkShadow; break;
            case 'f': c = cl3DLight; break;
            case 'w': c = well; break;
            case 'x': c = mark; break;
            // Any other character, '.' included, skips the pixel, so a colour argument the pattern
            // never names is never used, such as the clNone passed by DrawRadioButtonMark.
            default: continue;
            }
            Dot(dc, x + col, y + row, c);
        }
        ++row;
    }
}

// The well turns to button face while pressed, disabled or grayed, and is window-coloured
// otherwise; pressing changes only the well, not the mark.
TColor WellColour(const TCheckMarkLook& look) {
    return look.Pressed || !look.Enabled || look.State == cbGrayed ? clBtnFace : clWindow;
}

// The mark is button shadow when disabled or grayed; an enabled checked box draws it in window
// text, pressed or not.
TColor MarkColour(const TCheckMarkLook& look) {
    return !look.Enabled || look.State == cbGrayed ? clBtnShadow : clWindowText;
}

} // namespace

void DrawCheckBoxMark(HDC dc, int x, int y, const TCheckMarkLook& look) {
    // The 13 x 13 square is filled first so the checkerboard and edge drawn afterwards lie on top
    // of it.
    TRect box{x, y, x + CheckBoxSize, y + CheckBoxSize};
    // The TScopedBrush temporary lives until the end of this statement, so its handle stays valid
    // for the whole FillRect call.
    FillRect(dc, box, TScopedBrush(WellColour(look)).Handle());
    // The third state of an enabled box: a checkerboard well of highlight and face.
    if (look.State == cbGrayed && look.Enabled && !look.Pressed) {
        const COLORREF light = ColorToRGB(clBtnHighlight);
        // Rows and columns 2 to 10 lie inside the two-pixel edge; each row starts one column later
        // than the one before (2, 3, 2, ...) and steps by two, so highlight alternates with the
        // face fill: row 2 sets columns 2, 4, 6, 8, 10 and row 3 sets 3, 5, 7, 9.
        for (int row = 2; row < CheckBoxSize - 2; ++row)
            for (int col = 2 + (row & 1); col < CheckBoxSize - 2; col += 2) SetPixel(dc, x + col, y + row, light);
    }
    // The sunken edge goes over the outer two pixels of the square, after the fill and
    // checkerboard.
    DrawEdge(dc, box, EDGE_SUNKEN, BF_RECT);
    // Checked and grayed both go on to the tick; the well and MarkColour tell them apart.
    if (look.State == cbUnchecked) return;
    // The tick's 7 x 7 grid is placed at offset 3, so it covers pixels 3 to 9 of the 13 and stays
    // clear of the edge.
    static constexpr const char* mark[] = {"......x", ".....xx", "x...xxx", "xx.xxx.", "xxxxx..", ".xxx...", "..x...."};
    const TColor ink = MarkColour(look);
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 7; ++col)
            if (mark[row][col] == 'x') Dot(dc, x + 3 + col, y + 3 + row, ink);
}

void DrawRadioButtonMark(HDC dc, int x, int y, const TCheckMarkLook& look) {
    // Twelve rows of twelve: shadow and dark shadow on the upper left, light and highlight on the
    // lower right give the sunken ring, and 'w' fills the inside with the well colour.
    DrawPattern(dc, x, y,
                {"....ssss....", "..ssddddss..", ".sddwwwwffh.", ".sdwwwwwwfh.", "sdwwwwwwwwfh", "sdwwwwwwwwfh",
                 "sdwwwwwwwwfh", "sdwwwwwwwwfh", ".sdwwwwwwfh.", ".sffwwwwffh.", "..hhffffhh..", "....hhhh...."},
                WellColour(look), clNone);
    // Only cbChecked draws the dot; a grayed look draws the same as unchecked here.
    if (look.State != cbChecked) return;
    // The 4 x 4 dot with cut corners sits at offset 4, covering pixels 4 to 7, the centre of the
    // 12-pixel button.
    DrawPattern(dc, x + 4, y + 4, {".xx.", "xxxx", "xxxx", ".xx."}, clNone, MarkColour(look));
}

// ---- Class descriptions ----

const TClassInfo& TButtonControl::StaticClassInfo() {
    // The function-local static is built once, on the first call; both WM_CANCELMODE and
    // CM_CANCELMODE go to WMCancelMode, which tells them apart by m.Msg.
    static const TClassInfo info = [] {
        using B = TButtonControl;
        ClassBuilder<TButtonControl> b("TButtonControl");
        b.Message(CM_DIALOGCHAR, &B::CMDialogChar)
            .Message(CM_TEXTCHANGED, &B::CMTextChanged)
            .Message(CM_ENABLEDCHANGED, &B::CMEnabledChanged)
            .Message(CM_FONTCHANGED, &B::CMFontChanged)
            .Message(CM_ENTER, &B::CMEnter)
            .Message(CM_EXIT, &B::CMExit)
            .Message(WM_GETDLGCODE, &B::WMGetDlgCode)
            .Message(WM_CANCELMODE, &B::WMCancelMode)
            .Message(CM_CANCELMODE, &B::WMCancelMode)
            .Message(BM_CLICK, &B::BMClick)
            .Message(BM_GETCHECK, &B::BMGetCheck)
            .Message(BM_SETCHECK, &B::BMSetCheck);
        return b.Build();
    }();
    return info;
}

const TClassInfo& TCustomCheckBox::StaticClassInfo() {
    // TCustomCheckBox's description adds no messages or properties of its own.
    static const TClassInfo info = ClassBuilder<TCustomCheckBox>("TCustomCheckBox").Build();
    return info;
}

// Published defaults here: Alignment right-justified, AllowGrayed false, State unchecked, Color
// button face, TabStop on.
const TClassInfo& TCheckBox::StaticClassInfo() {
    static const TClassInfo info = [] {
        using B = TButtonControl;
        using C = TCustomCheckBox;
        ClassBuilder<TCheckBox> b("TCheckBox");
        b.Prop("Alignment", &B::Alignment, &B::SetAlignment, taRightJustify);
        b.Prop("AllowGrayed", &C::AllowGrayed, &C::SetAllowGrayed, false);
        PublishProps(b, {"Caption"});
        // Checked follows State, which is the one stored.
        b.Prop("Checked", &C::Checked, &C::SetChecked).Stored([](const TCheckBox&) { return false; });
        PublishProp(b, "Color", clBtnFace);
        PublishProps(b, {"Ctl3D", "DragCursor", "DragMode", "Enabled", "Font", "HelpContext", "ParentColor",
                         "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"});
        b.Prop("State", &C::State, &C::SetState, cbUnchecked);
        PublishProps(b, {"TabOrder"});
        PublishProp(b, "TabStop", 1);
        PublishProps(b, {"Visible", "OnClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit",
                         "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp",
                         "OnStartDrag"});
        return b.Build();
    }();
    return info;
}
// The registration runs at static initialization and calls StaticClassInfo, which builds the
// description on first use.
static TClassRegistration registerCheckBox(TCheckBox::StaticClassInfo());

const TClassInfo& TRadioButton::StaticClassInfo() {
    static const TClassInfo info = [] {
        using B = TButtonControl;
        using R = TRadioButton;
        ClassBuilder<TRadioButton> b("TRadioButton");
        // TRadioButton registers its own WMGetDlgCode for WM_GETDLGCODE, adding the radio button
        // and arrow-key flags to DLGC_BUTTON.
        b.Message(WM_GETDLGCODE, &R::WMGetDlgCode);
        b.Prop("Alignment", &B::Alignment, &B::SetAlignment, taRightJustify);
        PublishProps(b, {"Caption"});
        // Unlike the check box, a radio button stores Checked itself, with default false.
        b.Prop("Checked", &R::Checked, &R::SetChecked, false);
        PublishProp(b, "Color", clBtnFace);
        PublishProps(b, {"Ctl3D", "DragCursor", "DragMode", "Enabled", "Font", "HelpContext", "ParentColor",
                         "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder",
                         "TabStop", "Visible", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",
                         "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove",
                         "OnMouseUp", "OnStartDrag"});
        return b.Build();
    }();
    return info;
}
static TClassRegistration registerRadioButton(TRadioButton::StaticClassInfo());

// ---- TButtonControl ----

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
    // No csClickEvents: OnClick comes from the change of state, not from the release itself.
    SetControlStyle({csSetCaption, csCaptureMouse, csOpaque, csDoubleClicks});
    // The colour is not taken from the parent; the button face set next is the control's own.
    SetParentColor(false);
    SetColor(clBtnFace);
}

TRect TButtonControl::BoxRect(const TRect& client, int boxSize, TLeftRight alignment) {
    // Centres the box vertically: a 17-pixel-high client and a 13-pixel box give top 2.
    // taLeftJustify puts the caption on the left, so the box goes to the right edge.
    const int top = client.Top + (client.Height() - boxSize) / 2;
    const int left = alignment == taLeftJustify ? client.Right - boxSize : client.Left;
    return {left, top, left + boxSize, top + boxSize};
}

TRect TButtonControl::CaptionRect(const TRect& client, int boxSize, TLeftRight alignment) {
    constexpr int gap = 4;
    TRect r = client;
    // The caption keeps the client minus the box and a 4-pixel gap, clamped so its rectangle never
    // inverts; for a 97-wide client and the 13-pixel box, right-justified gives Left 17 and
    // left-justified gives Right 80.
    if (alignment == taLeftJustify) r.Right = std::max(r.Left, client.Right - boxSize - gap);
    else r.Left = std::min(r.Right, client.Left + boxSize + gap);
    return r;
}

void TButtonControl::SetAlignment(TLeftRight value) {
    // An unchanged value returns without repainting.
    if (alignment_ == value) return;
    alignment_ = value;
    Invalidate();
}

void TButtonControl::StateChanged() {
    Invalidate();
    // Both loading and reading suppress Click, so a State or Checked read from a form file only
    // repaints.
    if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csReading)) Click();
}

void TButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // When the tracker rejects the button, the inherited handler is not called either.
    if (!press_.MouseDown(Button)) return;
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TButtonControl::MouseMove(TShiftState Shift, int X, int Y) {
    press_.MouseMove({X, Y});
    TCustomControl::MouseMove(Shift, X, Y);
}

void TButtonControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The tracker decides first whether the release completes the press; alive is copied before
    // Toggle because the Click it can fire may destroy the control, and the inherited handler runs
    // only if it is still alive.
    const bool completes = press_.MouseUp(Button, {X, Y});
    auto alive = alive_;
    if (completes) Toggle();
    if (*alive) TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TButtonControl::KeyDown(WORD& Key, TShiftState Shift) {
    // The inherited handler runs first and takes Key by reference, so the tracker sees the key as
    // that handler left it.
    TCustomControl::KeyDown(Key, Shift);
    press_.KeyDown(Key);
}

void TButtonControl::KeyUp(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
    // Toggle runs only when the tracker reports that this release completes a press.
    if (press_.KeyUp(Key)) Toggle();
}

// Alt+letter (or the letter alone when the focused control takes no characters) focuses the
// button and presses it.
void TButtonControl::CMDialogChar(TMessage& m) {
    if (press_.IsAccelerator(m)) {
        auto alive = alive_;
        // SetFocus can run event handlers that destroy this control, so the press is carried out
        // only while it is still alive; Result 1 marks the character as handled.
        SetFocus();
        if (!*alive) return;
        Toggle();
        m.Result = 1;
        return;
    }
    TCustomControl::CMDialogChar(m);
}

void TButtonControl::CMTextChanged(TMessage&) { Invalidate(); }

void TButtonControl::CMFontChanged(TMessage& m) {
    // Inherited handling runs first so the repaint uses the new font.
    TCustomControl::CMFontChanged(m);
    Invalidate();
}

void TButtonControl::CMEnabledChanged(TMessage& m) {
    // Disabling cancels any press in progress before the inherited handling and the repaint.
    if (!Enabled()) press_.Cancel();
    TCustomControl::CMEnabledChanged(m);
    Invalidate();
}

void TButtonControl::CMEnter(TMessage& m) {
    Invalidate();
    TCustomControl::CMEnter(m);
}

void TButtonControl::CMExit(TMessage& m) {
    // The tracker learns of the lost focus before the repaint, so the next paint uses its new
    // Pressed value.
    press_.FocusLost();
    Invalidate();
    TCustomControl::CMExit(m);
}

void TButtonControl::WMGetDlgCode(TMessage& m) { m.Result = DLGC_BUTTON; }

void TButtonControl::WMCancelMode(TMessage& m) {
    press_.Cancel();
    // Both cancel messages end the press; only the window system's WM_CANCELMODE also goes on to
    // the default handler.
    if (m.Msg == WM_CANCELMODE) DefaultHandler(m);
}

void TButtonControl::BMClick(TMessage&) {
    // A hidden or disabled control ignores BM_CLICK.
    if (Visible() && Enabled()) Toggle();
}

// The result is the display state as a number in the order of TCheckBoxState: 0 unchecked, 1
// checked, 2 grayed.
void TButtonControl::BMGetCheck(TMessage& m) { m.Result = static_cast<LRESULT>(DisplayState()); }

void TButtonControl::BMSetCheck(TMessage& m) {
    // For a check box WParam is a TCheckBoxState: values outside unchecked to grayed are ignored,
    // and grayed still becomes unchecked in SetState unless AllowGrayed is set or the control is
    // loading. A radio button treats any nonzero WParam as checked.
    if (auto* box = dynamic_cast<TCustomCheckBox*>(this)) {
        const auto state = static_cast<TCheckBoxState>(m.WParam);
        if (state >= cbUnchecked && state <= cbGrayed) box->SetState(state);
        return;
    }
    SetChecked(m.WParam != 0);
}

// The face in the control's colour, the box, the caption beside it (etched when disabled) and,
// with the focus, a dotted rectangle one pixel around the caption's text.
void TButtonControl::Paint() {
    TCanvas* canvas = Canvas();
    const TRect client = ClientRect();
    canvas->Brush->SetStyle(bsSolid);
    canvas->Brush->SetColor(Color());
    canvas->FillRect(client);
    // The mark size, 13 for the check box and 12 for the radio button, places both the box and the
    // caption beside it.
    const int size = MarkSize();
    const TRect box = BoxRect(client, size, alignment_);
    DrawMark(canvas->Handle(), box.Left, box.Top, {DisplayState(), press_.Pressed(), Enabled()});

    canvas->Font->Assign(Font());
    canvas->Brush->SetStyle(bsClear);
    const TRect area = CaptionRect(client, size, alignment_);
    TRect text = area;
    // DT_CALCRECT only measures: text keeps the area's left and top and gets the width and height
    // the caption needs.
    DrawText(canvas->Handle(), Caption(), &text, DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
    const int textHeight = text.Height();
    // The caption rectangle is centred vertically in the area and cut at its right edge; with an
    // area 17 high and text 13 high the text starts 2 pixels down.
    text = {area.Left, area.Top + (area.Height() - textHeight) / 2, std::min(area.Right, text.Right),
            area.Top + (area.Height() - textHeight) / 2 + textHeight};
    DrawControlText(canvas, Caption(), text, DT_SINGLELINE | DT_LEFT | DT_NOCLIP, Enabled());
    if (Focused() && !Caption().empty()) {
        TRect focus = text;
        // The focus rectangle is one pixel larger than the text on every side, then clipped to the
        // client rectangle so it stays visible when the text reaches the control's edge.
        InflateRect(focus, 1, 1);
        IntersectRect(focus, focus, client);
        canvas->Brush->SetStyle(bsSolid);
        canvas->Brush->SetColor(Color());
        canvas->Font->SetColor(clBtnText);
        canvas->DrawFocusRect(focus);
    }
}

// ---- TCustomCheckBox ----

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    // Keeps the position and sets the default size of 97 x 17.
    SetBounds(Left(), Top(), 97, 17);
    SetTabStop(true);
}

void TCustomCheckBox::SetState(TCheckBoxState value) {
    // Without AllowGrayed a grayed request becomes unchecked, except while loading, when grayed is
    // kept as read.
    if (value == cbGrayed && !allowGrayed_ && !ComponentState().Contains(csLoading)) value = cbUnchecked;
    // Setting the current state again does nothing, so no Click fires.
    if (state_ == value) return;
    state_ = value;
    StateChanged();
}

void TCustomCheckBox::Toggle() {
    // With AllowGrayed the cycle is unchecked, checked, grayed, unchecked; without it checked goes
    // straight back to unchecked.
    switch (state_) {
    case cbUnchecked: SetState(cbChecked); break;
    case cbChecked: SetState(allowGrayed_ ? cbGrayed : cbUnchecked); break;
    case cbGrayed: SetState(cbUnchecked); break;
    }
}

// ---- TRadioButton ----

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
    // No tab stop is set here: SetChecked makes a radio button a tab stop only while checked.
    SetBounds(Left(), Top(), 113, 17);
}

void TRadioButton::SetChecked(bool value) {
    if (checked_ == value) return;
    checked_ = value;
    SetTabStop(value);
    // Siblings are unchecked before StateChanged, so OnClick sees this button as the only checked
    // one under the parent; each sibling's SetChecked(false) skips this loop, so the calls go one
    // level deep.
    if (value && Parent()) {
        TWinControl* parent = Parent();
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i)); sibling && sibling != this)
                sibling->SetChecked(false);
    }
    // Only the button that turns on clicks; the ones turned off stay quiet.
    if (value) StateChanged();
    else Invalidate();
}

void TRadioButton::KeyDown(WORD& Key, TShiftState Shift) {
    TButtonControl::KeyDown(Key, Shift);
    const bool back = Key == VK_LEFT || Key == VK_UP;
    const bool forward = Key == VK_RIGHT || Key == VK_DOWN;
    // Only plain arrow keys act, and only with a parent; other keys and any modifier leave Key to
    // the inherited handling.
    if ((!back && !forward) || !Shift.Empty() || !Parent()) return;
    // The group in the parent's tab order.
    std::vector<TRadioButton*> group;
    // The group is every radio button in the parent's tab list, in that list's order.
    for (TWinControl* c : Parent()->TabList())
        if (auto* radio = dynamic_cast<TRadioButton*>(c)) group.push_back(radio);
    const auto n = static_cast<int>(group.size());
    const int self = static_cast<int>(std::find(group.begin(), group.end(), this) - group.begin());
    // Key is cleared here, so the arrow is consumed even if no other button can take the focus.
    Key = 0;
    for (int step = 1; step < n; ++step) {
        // Steps away from this button with wrap-around: with n = 4 and self = 3, forward tries
        // index 0 then 1, back tries 2 then 1.
        TRadioButton* next = group[static_cast<size_t>((self + (forward ? step : n - step)) % n)];
        if (!next->CanFocus()) continue;
        // The copy of alive_ is the next button's, since SetFocus can run handlers that destroy
        // it; it is checked only if still alive.
        auto alive = next->alive_;
        next->SetFocus();
        if (*alive) next->SetChecked(true);
        return;
    }
}

// DLGC_WANTARROWS lets the arrow keys reach KeyDown instead of the dialog's own navigation.
void TRadioButton::WMGetDlgCode(TMessage& m) { m.Result = DLGC_BUTTON | DLGC_RADIOBUTTON | DLGC_WANTARROWS; }

} // namespace vcl
