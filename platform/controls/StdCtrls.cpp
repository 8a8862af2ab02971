#include "controls/StdCtrls.h"

#include "core/ClassRegistry.h"
#include "graphics/DeviceContext.h"
#include "graphics/text/TextFormat.h"

namespace vcl {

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
static TClassRegistration registerLabel(TLabel::StaticClassInfo());

// ---- TCustomLabel ----

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    TControlStyle style = ControlStyle();
    style.Include(csOpaque);
    style.Include(csReplicatable);
    SetControlStyle(style);
    SetBounds(Left(), Top(), 65, 17);
}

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
    canvas->Brush->SetStyle(bsClear);
    TRect r = ClientRect();
    const unsigned flags = DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0u) | AlignmentFlag(alignment_);
    if (layout_ != tlTop) {
        TRect calc = r;
        DoDrawText(calc, flags | DT_CALCRECT);
        const int spare = Height() - calc.Bottom;
        OffsetRect(r, 0, layout_ == tlBottom ? spare : spare / 2);
    }
    DoDrawText(r, flags);
}

void TCustomLabel::AdjustBounds() {
    if (ComponentState().Contains(csReading) || !autoSize_) return;
    // Measure on a memory context of our own, so that a label without a parent window sizes too.
    struct MemoryDC {
        HDC dc = CreateCompatibleDC(nullptr);
        ~MemoryDC() { DeleteDC(dc); }
    } memory;
    TRect r = ClientRect();
    auto* canvas = static_cast<TControlCanvas*>(Canvas());
    canvas->SetPaintHandle(memory.dc);
    struct Release {
        TControlCanvas* c;
        ~Release() { c->SetHandle(nullptr); }
    } release{canvas};
    DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : 0u));
    int x = Left();
    if (alignment_ == taRightJustify) x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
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
    if (focusControl_ && Enabled() && showAccelChar_ && IsAccel(static_cast<WORD>(m.WParam), Caption()) &&
        focusControl_->CanFocus()) {
        focusControl_->SetFocus();
        m.Result = 1;
    }
}

} // namespace vcl
