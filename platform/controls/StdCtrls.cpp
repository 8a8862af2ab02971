/*
 * Implements the label and the push button with their class descriptions and registration, plus
 * AlignmentFlag. The label draws on its parent through DoDrawText. Paint calls it twice for
 * centred or bottom layout, once to measure with DT_CALCRECT and once to draw. AdjustBounds calls
 * it to measure on a private memory context and then sets the bounds. The button keeps mouse and
 * Space presses in its press tracker, and keeps active_ (whether Enter clicks it) up to date from
 * focus changes and its Default flag. Dialog keys and accelerators arrive as CM_DIALOGKEY and
 * CM_DIALOGCHAR and are marked used with Result = 1.
 */
#include "controls/StdCtrls.h"

#include "core/ClassRegistry.h"
#include "core/Utf8.h"
#include "graphics/DeviceContext.h"
#include "graphics/MemoryCanvas.h"
#include "graphics/text/TextFormat.h"

namespace vcl {

// taLeftJustify falls through to the final DT_LEFT.
unsigned AlignmentFlag(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    case taLeftJustify: break;
    }
    return DT_LEFT;
}

// ---- Class descriptions ----

const TClassInfo& TCustomLabel::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TCustomLabel>("TCustomLabel")
                                       .Message(CM_TEXTCHANGED, &TCustomLabel::CMTextChanged)
                                       .Message(CM_FONTCHANGED, &TCustomLabel::CMFontChanged)
                                       .Message(CM_DIALOGCHAR, &TCustomLabel::CMDialogChar)
                                       .Build();
    return info;
}

const TClassInfo& TLabel::StaticClassInfo() {
    static const TClassInfo info = [] {
        using L = TCustomLabel;
        ClassBuilder<TLabel> b("TLabel");
        PublishProps(b, {"Align"});
        b.Prop("Alignment", &L::Alignment, &L::SetAlignment, taLeftJustify);
        b.Prop("AutoSize", &L::AutoSize, &L::SetAutoSize, true);
        PublishProps(b, {"Caption", "Color", "DragCursor", "DragMode", "Enabled"});
        b.Prop("FocusControl", &L::FocusControl, &L::SetFocusControl);
        PublishProps(b, {"Font", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu"});
        b.Prop("ShowAccelChar", &L::ShowAccelChar, &L::SetShowAccelChar, true);
        PublishProps(b, {"ShowHint"});
        b.Prop("Transparent", &L::Transparent, &L::SetTransparent, false);
        b.Prop("Layout", &L::Layout, &L::SetLayout, tlTop);
        PublishProps(b, {"Visible"});
        b.Prop("WordWrap", &L::WordWrap, &L::SetWordWrap, false);
        PublishProps(b, {"OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown",
                         "OnMouseMove", "OnMouseUp", "OnStartDrag"});
        return b.Build();
    }();
    return info;
}
// Registers TLabel during static initialisation.
static TClassRegistration registerLabel(TLabel::StaticClassInfo());

// ---- TCustomLabel ----

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    // Keeps the inherited style flags and adds csOpaque, so a new label starts non-transparent,
    // and csReplicatable.
    TControlStyle style = ControlStyle();
    style.Include(csOpaque);
    style.Include(csReplicatable);
    SetControlStyle(style);
    SetBounds(Left(), Top(), 65, 17);
}

// Drops the free-notification link to the focus control before the label is destroyed.
TCustomLabel::~TCustomLabel() { SetFocusControl(nullptr); }

void TCustomLabel::SetAlignment(TAlignment value) {
    if (alignment_ == value) return;
    alignment_ = value;
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool value) {
    if (autoSize_ == value) return;
    autoSize_ = value;
    AdjustBounds();
}

void TCustomLabel::SetFocusControl(TWinControl* value) {
    if (focusControl_ == value) return;
    if (focusControl_) focusControl_->RemoveFreeNotification(this);
    focusControl_ = value;
    if (focusControl_) focusControl_->FreeNotification(this);
}

void TCustomLabel::SetLayout(TTextLayout value) {
    if (layout_ == value) return;
    layout_ = value;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool value) {
    if (showAccelChar_ == value) return;
    showAccelChar_ = value;
    Invalidate();
}

// Transparency is not stored in a field; it is the absence of csOpaque, so the style flag and the
// property always agree.
bool TCustomLabel::Transparent() const { return !ControlStyle().Contains(csOpaque); }

void TCustomLabel::SetTransparent(bool value) {
    if (Transparent() == value) return;
    TControlStyle style = ControlStyle();
    if (value) style.Exclude(csOpaque);
    else style.Include(csOpaque);
    SetControlStyle(style);
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool value) {
    if (wordWrap_ == value) return;
    wordWrap_ = value;
    AdjustBounds();
    Invalidate();
}

std::string TCustomLabel::GetLabelText() const { return Caption(); }

void TCustomLabel::DoDrawText(TRect& rect, unsigned flags) {
    std::string text = GetLabelText();
    // An empty caption (or a lone accelerator mark) still measures one line high.
    if ((flags & DT_CALCRECT) != 0 && (text.empty() || (showAccelChar_ && text == "&"))) text += ' ';
    if (!showAccelChar_) flags |= DT_NOPREFIX;
    TCanvas* canvas = Canvas();
    canvas->Font->Assign(Font());
    if (!Enabled()) {
        // The rect is moved back by -1,-1 before the second call, so after DT_CALCRECT it ends at
        // the caller's origin with the measured size.
        OffsetRect(rect, 1, 1);
        canvas->Font->SetColor(clBtnHighlight);
        DrawText(canvas->Handle(), text, &rect, flags);
        OffsetRect(rect, -1, -1);
        canvas->Font->SetColor(clBtnShadow);
        DrawText(canvas->Handle(), text, &rect, flags);
    } else {
        DrawText(canvas->Handle(), text, &rect, flags);
    }
}

void TCustomLabel::Paint() {
    TCanvas* canvas = Canvas();
    if (!Transparent()) {
        canvas->Brush->SetColor(Color());
        canvas->Brush->SetStyle(bsSolid);
        canvas->FillRect(ClientRect());
    }
    // With the brush clear, the text goes over the fill, or over the parent when transparent,
    // without a background box.
    canvas->Brush->SetStyle(bsClear);
    TRect r = ClientRect();
    const unsigned flags = DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0u) | AlignmentFlag(alignment_);
    // Centre and bottom layouts measure the text first. With Height 40 and a measured bottom of
    // 13, the spare space is 27; tlBottom moves the text down 27 and tlCenter moves it down 13
    // (integer half).
    if (layout_ != tlTop) {
        TRect calc = r;
        DoDrawText(calc, flags | DT_CALCRECT);
        const int spare = Height() - calc.Bottom;
        OffsetRect(r, 0, layout_ == tlBottom ? spare : spare / 2);
    }
    DoDrawText(r, flags);
}

void TCustomLabel::AdjustBounds() {
    // Only csReading stops the measuring here; the call from Loaded does the sizing after
    // streaming.
    if (ComponentState().Contains(csReading) || !autoSize_) return;
    // Measure on a memory context of our own, so that a label without a parent window sizes too.
    TMemoryDC memory;
    TRect r = ClientRect();
    auto* canvas = static_cast<TControlCanvas*>(Canvas());
    // DoDrawText draws through Canvas(), so the canvas's paint handle is pointed at the memory
    // context for this measurement.
    canvas->SetPaintHandle(memory.Handle());
    TCanvasRelease release(canvas);
    // No alignment flag is passed, so the measured size does not depend on Alignment.
    DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : 0u));
    int x = Left();
    // Only right-justified labels keep their right edge: with Width 100 and a measured right of
    // 40, x moves by 60. Centred and left labels keep their left edge.
    if (alignment_ == taRightJustify) x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    // The focus control is being removed, so the pointer is cleared without calling
    // RemoveFreeNotification.
    if (Operation == opRemove && AComponent == focusControl_) focusControl_ = nullptr;
}

void TCustomLabel::CMTextChanged(TMessage&) {
    Invalidate();
    AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& m) {
    TGraphicControl::CMFontChanged(m);
    AdjustBounds();
}

void TCustomLabel::CMDialogChar(TMessage& m) {
    // The focus moves only when all conditions hold; Result = 1 then marks the character as used.
    if (focusControl_ && Enabled() && showAccelChar_ && IsAccel(static_cast<WORD>(m.WParam), Caption()) &&
        focusControl_->CanFocus()) {
        focusControl_->SetFocus();
        m.Result = 1;
    }
}

// ---- TButton ----

const TClassInfo& TButton::StaticClassInfo() {
    static const TClassInfo info = [] {
        using B = TButton;
        ClassBuilder<TButton> b("TButton");
        b.Message(CM_DIALOGKEY, &B::CMDialogKey)
            .Message(CM_DIALOGCHAR, &B::CMDialogChar)
            .Message(CM_FOCUSCHANGED, &B::CMFocusChanged)
            .Message(CM_TEXTCHANGED, &B::CMTextChanged)
            .Message(CM_ENABLEDCHANGED, &B::CMEnabledChanged)
            .Message(CM_ENTER, &B::CMEnter)
            .Message(CM_EXIT, &B::CMExit)
            .Message(WM_GETDLGCODE, &B::WMGetDlgCode)
            .Message(WM_CANCELMODE, &B::WMCancelMode)
            .Message(CM_CANCELMODE, &B::WMCancelMode)
            .Message(BM_CLICK, &B::BMClick);
        b.Prop("Cancel", &B::Cancel, &B::SetCancel, false);
        PublishProps(b, {"Caption", "Ctl3D"});
        b.Prop("Default", &B::Default, &B::SetDefault, false);
        PublishProps(b, {"DragCursor", "DragMode", "Enabled", "Font", "HelpContext"});
        b.Prop("ModalResult", &B::ModalResult, &B::SetModalResult, mrNone);
        PublishProps(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder"});
        PublishProp(b, "TabStop", 1);
        PublishProps(b, {"Visible", "OnClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit",
                         "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp",
                         "OnStartDrag"});
        return b.Build();
    }();
    return info;
}
// Registers TButton during static initialisation.
static TClassRegistration registerButton(TButton::StaticClassInfo());

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
    // A second quick click is another click, not a double click.
    SetControlStyle({csSetCaption, csCaptureMouse, csClickEvents, csOpaque});
    SetBounds(Left(), Top(), 75, 25);
    SetTabStop(true);
    SetColor(clBtnFace);
}

void TButton::SetDefault(bool value) {
    if (default_ == value) return;
    default_ = value;
    // Without a parent form the focused control is null, so active_ simply follows the new Default
    // value.
    TCustomForm* form = GetParentForm(this);
    UpdateActive(form ? form->ActiveControl() : nullptr);
}

void TButton::UpdateActive(TControl* focused) {
    // While a button has the focus, only that button is active; otherwise a button is active
    // exactly when it is Default. With Default button A, focus on button B makes B active and A
    // inactive; focus on an edit makes A active again.
    const bool active = dynamic_cast<TButton*>(focused) ? focused == this : default_;
    if (active == active_) return;
    active_ = active;
    Invalidate();
}

void TButton::Click() {
    // The form's ModalResult is set before the inherited Click runs the OnClick handler.
    if (TCustomForm* form = GetParentForm(this); form && modalResult_ != mrNone) form->SetModalResult(modalResult_);
    TCustomControl::Click();
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // When the tracker rejects the mouse-down, the inherited MouseDown, and with it the mouse
    // events, are skipped.
    if (!press_.MouseDown(Button)) return;
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseMove(TShiftState Shift, int X, int Y) {
    press_.MouseMove({X, Y});
    TCustomControl::MouseMove(Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    press_.MouseUp(Button, {X, Y}); // TControl has clicked already if it was released over the button
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TButton::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    press_.KeyDown(Key);
}

void TButton::KeyUp(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
    // Space clicks on its release, when the tracker reports that the key-up completes a press.
    if (press_.KeyUp(Key)) Click();
}

void TButton::CMDialogKey(TMessage& m) {
    const WORD key = static_cast<WORD>(m.WParam);
    // Enter clicks only the active button and Escape only a Cancel button. Both need no shift keys
    // in the key data and a button that can take the focus. Result = 1 tells the form the key was
    // used.
    if (((key == VK_RETURN && active_) || (key == VK_ESCAPE && cancel_)) &&
        KeyDataToShiftState(static_cast<int32_t>(m.LParam)).Empty() && CanFocus()) {
        Click();
        m.Result = 1;
        return;
    }
    TCustomControl::CMDialogKey(m);
}

void TButton::CMDialogChar(TMessage& m) {
    // The tracker decides whether the character is this button's accelerator.
    if (press_.IsAccelerator(m)) {
        Click();
        m.Result = 1;
        return;
    }
    TCustomControl::CMDialogChar(m);
}

void TButton::CMFocusChanged(TMessage& m) {
    // The newly focused control comes in LParam; active_ is updated before the base class handles
    // the message.
    UpdateActive(FromLParam<TControl>(m.LParam));
    TCustomControl::CMFocusChanged(m);
}

void TButton::CMTextChanged(TMessage&) { Invalidate(); }

void TButton::CMEnabledChanged(TMessage& m) {
    // Disabling drops any press in progress, so a button can't stay drawn pushed in while
    // disabled.
    if (!Enabled()) press_.Cancel();
    TCustomControl::CMEnabledChanged(m);
    Invalidate();
}

void TButton::CMEnter(TMessage& m) {
    Invalidate();
    TCustomControl::CMEnter(m);
}

void TButton::CMExit(TMessage& m) {
    // The tracker is told that the focus has gone, and the repaint removes the focus rectangle.
    press_.FocusLost();
    Invalidate();
    TCustomControl::CMExit(m);
}

// Tells the dialog manager this is a button, and whether it is now the default push button, from
// active_.
void TButton::WMGetDlgCode(TMessage& m) { m.Result = DLGC_BUTTON | (active_ ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON); }

void TButton::WMCancelMode(TMessage& m) {
    press_.Cancel();
    controlState_.Exclude(csClicked); // nor does the mouse's release click any more
    // WM_CANCELMODE and CM_CANCELMODE share this handler; only the window message goes on to the
    // default handler.
    if (m.Msg == WM_CANCELMODE) DefaultHandler(m);
}

void TButton::BMClick(TMessage&) {
    // A BM_CLICK is ignored while the button is hidden or disabled.
    if (Visible() && Enabled()) Click();
}

// The classic push button: a raised soft edge around the face; the active button gets a black
// frame outside it, and pressed it shows a one-pixel shadow frame instead of the edge with the
// caption moved one pixel right and down. The focused button has a dotted focus rectangle.
void TButton::Paint() {
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    HDC dc = canvas->Handle();
    const bool pressed = press_.Pressed();
    canvas->Brush->SetStyle(bsSolid);
    // The active button gives its outer pixel to the black frame; the rest is drawn one pixel
    // further in.
    if (active_) {
        canvas->Brush->SetColor(clWindowFrame);
        canvas->FrameRect(r);
        InflateRect(r, -1, -1);
    }
    // Pressed and active gives a flat face with a one-pixel shadow frame. Any other state uses
    // DrawEdge, soft and raised when released, sunken when pressed.
    if (pressed && active_) {
        canvas->Brush->SetColor(clBtnShadow);
        canvas->FrameRect(r);
        InflateRect(r, -1, -1);
        canvas->Brush->SetColor(clBtnFace);
        canvas->FillRect(r);
    } else {
        canvas->Brush->SetColor(clBtnFace);
        DrawEdge(dc, r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | (pressed ? 0u : BF_SOFT));
    }
    // The caption is placed in the full client rectangle, so the frames drawn above do not shift
    // it; only a press moves it one pixel.
    TRect text = ClientRect();
    if (pressed) OffsetRect(text, 1, 1);
    canvas->Font->Assign(Font());
    canvas->Brush->SetStyle(bsClear);
    const unsigned flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    // A disabled caption is drawn twice: in clBtnHighlight one pixel right and down, then in
    // clBtnShadow in place.
    if (!Enabled()) {
        TRect shadow = text;
        OffsetRect(shadow, 1, 1);
        canvas->Font->SetColor(clBtnHighlight);
        DrawText(canvas->Handle(), Caption(), &shadow, flags);
        canvas->Font->SetColor(clBtnShadow);
    } else {
        canvas->Font->SetColor(clBtnText);
    }
    DrawText(canvas->Handle(), Caption(), &text, flags);
    if (Focused()) {
        TRect focus = ClientRect();
        // The focus rectangle sits 4 pixels inside each edge; the default 75 x 25 button gets a 67
        // x 17 rectangle.
        InflateRect(focus, -4, -4);
        canvas->Brush->SetStyle(bsSolid);
        canvas->Brush->SetColor(clBtnFace);
        canvas->Font->SetColor(clBtnText);
        canvas->DrawFocusRect(focus);
    }
}

} // namespace vcl
