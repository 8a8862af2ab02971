/*
 * The static text control, a label with a window of its own: it describes its class (four CM_
 * messages routed to handlers, published properties with their defaults), registers TStaticText
 * and implements the behaviour. Setters store the value, then repaint, re-measure through
 * AdjustBounds, or recreate the window when the border changes, since the border is a window style
 * set in CreateParams. AdjustBounds measures the caption on a memory canvas and resizes the window
 * to the text plus the border. It is skipped while streaming, so Loaded runs it once when loading
 * ends. FocusControl is held with a free notification, so Notification clears it when that control
 * goes away.
 */
#include "controls/StaticText.h"

#include "controls/ControlText.h"
#include "controls/StdCtrls.h"
#include "core/ClassRegistry.h"
#include "graphics/MemoryCanvas.h"
#include "graphics/text/TextFormat.h"

namespace vcl {

const TClassInfo& TCustomStaticText::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TCustomStaticText>("TCustomStaticText")
                                       .Message(CM_TEXTCHANGED, &TCustomStaticText::CMTextChanged)
                                       .Message(CM_FONTCHANGED, &TCustomStaticText::CMFontChanged)
                                       .Message(CM_ENABLEDCHANGED, &TCustomStaticText::CMEnabledChanged)
                                       .Message(CM_DIALOGCHAR, &TCustomStaticText::CMDialogChar)
                                       .Build();
    return info;
}

const TClassInfo& TStaticText::StaticClassInfo() {
    static const TClassInfo info = [] {
        using S = TCustomStaticText;
        ClassBuilder<TStaticText> b("TStaticText");
        PublishProps(b, {"Align"});
        b.Prop("Alignment", &S::Alignment, &S::SetAlignment, taLeftJustify);
        b.Prop("AutoSize", &S::AutoSize, &S::SetAutoSize, true);
        b.Prop("BorderStyle", &S::BorderStyle, &S::SetBorderStyle, sbsNone);
        PublishProps(b, {"Caption"});
        // The published default clBtnFace matches the colour the constructor sets, so an unchanged
        // colour is not streamed.
        PublishProp(b, "Color", clBtnFace);
        PublishProps(b, {"DragCursor", "DragMode", "Enabled"});
        b.Prop("FocusControl", &S::FocusControl, &S::SetFocusControl);
        PublishProps(b, {"Font"});
        // Default 0 (false) matches the constructor's SetParentColor(false).
        PublishProp(b, "ParentColor", 0);
        PublishProps(b, {"ParentFont", "ParentShowHint", "PopupMenu"});
        b.Prop("ShowAccelChar", &S::ShowAccelChar, &S::SetShowAccelChar, true);
        PublishProps(b, {"ShowHint", "TabOrder", "TabStop", "Visible", "OnClick", "OnDblClick", "OnDragDrop",
                         "OnDragOver", "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
        return b.Build();
    }();
    return info;
}
// Registers the class description during static initialisation, so the class is known before any
// form is streamed.
static TClassRegistration registerStaticText(TStaticText::StaticClassInfo());

TCustomStaticText::TCustomStaticText(TComponent* AOwner) : TCustomControl(AOwner) {
    // Paint fills the whole client rectangle, which is why csOpaque is set.
    SetControlStyle({csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csReplicatable, csDoubleClicks});
    SetBounds(Left(), Top(), 65, 17);
    SetParentColor(false);
    SetColor(clBtnFace);
}

// Clearing the focus control removes this control's free notification from it before this object
// is gone.
TCustomStaticText::~TCustomStaticText() { SetFocusControl(nullptr); }

void TCustomStaticText::SetAlignment(TAlignment value) {
    if (alignment_ == value) return;
    alignment_ = value;
    Invalidate();
}

void TCustomStaticText::SetAutoSize(bool value) {
    if (autoSize_ == value) return;
    autoSize_ = value;
    AdjustBounds();
}

void TCustomStaticText::SetBorderStyle(TStaticBorderStyle value) {
    if (borderStyle_ == value) return;
    borderStyle_ = value;
    // The border is a window style from CreateParams, so an existing window has to be recreated to
    // show it. BorderSize changes too, hence the re-measure.
    if (HandleAllocated()) RecreateWnd();
    AdjustBounds();
}

void TCustomStaticText::SetFocusControl(TWinControl* value) {
    if (focusControl_ == value) return;
    if (focusControl_) focusControl_->RemoveFreeNotification(this);
    focusControl_ = value;
    if (focusControl_) focusControl_->FreeNotification(this);
}

void TCustomStaticText::SetShowAccelChar(bool value) {
    if (showAccelChar_ == value) return;
    showAccelChar_ = value;
    AdjustBounds();
    Invalidate();
}

void TCustomStaticText::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (borderStyle_ == sbsSingle) Params.Style |= WS_BORDER;
    else if (borderStyle_ == sbsSunken) Params.ExStyle |= WS_EX_STATICEDGE;
}

void TCustomStaticText::AdjustBounds() {
    // While reading or loading, the caption and font may not be final yet; Loaded runs
    // AdjustBounds again once loading ends.
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading) || !autoSize_) return;
    TMemoryCanvas measure(Font());
    TRect r{0, 0, 0, 0};
    std::string text = Caption();
    // An empty caption is measured as a space, so an auto-sized control keeps one line of height.
    if (text.empty()) text = " ";
    DrawText(measure->Handle(), text, &r, DT_CALCRECT | DT_SINGLELINE | (showAccelChar_ ? 0u : DT_NOPREFIX));
    // BorderSize is one pixel on each side with any border: text 40 x 13 with sbsSingle gives 42 x
    // 15.
    const int w = r.Width() + 2 * BorderSize();
    int x = Left();
    // This keeps the right edge or the centre in place. With Width 100 and a new width of 40,
    // right-justified moves x by 60 and centred by 30.
    if (alignment_ == taRightJustify) x += Width() - w;
    else if (alignment_ == taCenter) x += (Width() - w) / 2;
    SetBounds(x, Top(), w, r.Height() + 2 * BorderSize());
}

void TCustomStaticText::Loaded() {
    TCustomControl::Loaded();
    AdjustBounds();
}

void TCustomStaticText::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    // The control is being removed, so only the pointer is dropped; no RemoveFreeNotification is
    // called on it.
    if (Operation == opRemove && AComponent == focusControl_) focusControl_ = nullptr;
}

void TCustomStaticText::Paint() {
    TCanvas* canvas = Canvas();
    // The background is always filled with Color before DrawControlText draws the caption, with
    // the Enabled state passed for the disabled look.
    canvas->Brush->SetStyle(bsSolid);
    canvas->Brush->SetColor(Color());
    canvas->FillRect(ClientRect());
    canvas->Font->Assign(Font());
    DrawControlText(canvas, Caption(), ClientRect(),
                    DT_SINGLELINE | AlignmentFlag(alignment_) | (showAccelChar_ ? 0u : DT_NOPREFIX), Enabled());
}

void TCustomStaticText::CMTextChanged(TMessage&) {
    Invalidate();
    // The repaint comes first and the re-measure second; both follow every caption change.
    AdjustBounds();
}

void TCustomStaticText::CMFontChanged(TMessage& m) {
    TCustomControl::CMFontChanged(m);
    AdjustBounds();
}

void TCustomStaticText::CMEnabledChanged(TMessage& m) {
    TCustomControl::CMEnabledChanged(m);
    Invalidate();
}

void TCustomStaticText::CMDialogChar(TMessage& m) {
    // The accelerator moves the focus only when every condition holds. Result = 1 marks the key as
    // used; otherwise the base class handles the message.
    if (focusControl_ && Enabled() && showAccelChar_ && IsAccel(static_cast<WORD>(m.WParam), Caption()) &&
        focusControl_->CanFocus()) {
        focusControl_->SetFocus();
        m.Result = 1;
        return;
    }
    TCustomControl::CMDialogChar(m);
}

} // namespace vcl
