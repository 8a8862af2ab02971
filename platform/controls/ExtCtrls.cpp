/*
 * Implements the panel: its class description for form files, setters that repaint and re-align
 * children when the frame's width changes, the window styles for its border, and its painting.
 * Paint draws an outer bevel, a border band in the panel's colour and an inner bevel, then the
 * face and a centred one-line caption. AdjustClientRect insets the children's area by FrameSize,
 * which adds up the widths of those same three bands.
 */
#include "controls/ExtCtrls.h"

#include "core/ClassRegistry.h"
#include "graphics/DeviceContext.h"
#include "graphics/text/TextFormat.h"

namespace vcl {

void BevelColors(TBevelCut bevel, TColor& topColor, TColor& bottomColor) {
    // Only bvLowered swaps the colours, so bvNone would get the raised pair; Paint calls this only
    // for a bevel that is not bvNone.
    topColor = bevel == bvLowered ? clBtnShadow : clBtnHighlight;
    bottomColor = bevel == bvLowered ? clBtnHighlight : clBtnShadow;
}

// ---- Class descriptions ----

const TClassInfo& TCustomPanel::StaticClassInfo() {
    // A caption change repaints; a border change also re-aligns the children, because BorderWidth
    // is part of FrameSize.
    static const TClassInfo info = ClassBuilder<TCustomPanel>("TCustomPanel")
                                       .Message(CM_TEXTCHANGED, &TCustomPanel::CMTextChanged)
                                       .Message(CM_BORDERCHANGED, &TCustomPanel::CMBorderChanged)
                                       .Build();
    return info;
}

const TClassInfo& TPanel::StaticClassInfo() {
    // The published properties with their defaults; inherited ones are published by name through
    // PublishProps.
    static const TClassInfo info = [] {
        using P = TCustomPanel;
        ClassBuilder<TPanel> b("TPanel");
        PublishProps(b, {"Align"});
        b.Prop("Alignment", &P::Alignment, &P::SetAlignment, taCenter);
        b.Prop("AutoSize", &P::AutoSize, &P::SetAutoSize, false);
        b.Prop("BevelInner", &P::BevelInner, &P::SetBevelInner, bvNone);
        b.Prop("BevelOuter", &P::BevelOuter, &P::SetBevelOuter, bvRaised);
        b.Prop("BevelWidth", &P::BevelWidth, &P::SetBevelWidth, 1);
        PublishProps(b, {"BorderWidth"});
        b.Prop("BorderStyle", TypeInfoTBorderStyle(), &P::BorderStyle, &P::SetBorderStyle, bsNone);
        PublishProps(b, {"Caption"});
        PublishProp(b, "Color", clBtnFace);
        PublishProps(b, {"Ctl3D", "DragCursor", "DragMode", "Enabled"});
        b.Prop("FullRepaint", &P::FullRepaint, &P::SetFullRepaint, true);
        PublishProps(b, {"Font"});
        b.Prop("Locked", &P::Locked, &P::SetLocked, false);
        // A panel starts with its own colour, so ParentColor is off unless the file says otherwise.
        PublishProp(b, "ParentColor", 0);
        PublishProps(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint",
                         "TabOrder", "TabStop", "Visible", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver",
                         "OnEndDrag", "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize",
                         "OnStartDrag"});
        return b.Build();
    }();
    return info;
}
// Registers the description at static initialisation, when the program starts.
static TClassRegistration registerPanel(TPanel::StaticClassInfo());

// ---- TCustomPanel ----

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                  csDoubleClicks, csReplicatable});
    // The position stays as it is; the size starts at 185 by 41.
    SetBounds(Left(), Top(), 185, 41);
    SetColor(clBtnFace);
}

void TCustomPanel::SetAlignment(TAlignment value) {
    if (alignment_ == value) return;
    alignment_ = value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel value) {
    if (bevelInner_ == value) return;
    bevelInner_ = value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TPanelBevel value) {
    if (bevelOuter_ == value) return;
    bevelOuter_ = value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(TBevelWidth value) {
    // A value equal to the current one or below 1 leaves the panel untouched.
    if (bevelWidth_ == value || value < 1) return;
    bevelWidth_ = value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle value) {
    // Only bsNone and bsSingle are accepted; any other style is ignored.
    if (value != bsNone && value != bsSingle) return;
    if (borderStyle_ == value) return;
    borderStyle_ = value;
    // The border is a window style, so it takes effect only when the window is created again;
    // without a handle, CreateParams applies it when the window is first made.
    if (HandleAllocated()) RecreateWnd();
}

int TCustomPanel::FrameSize() const {
    int size = BorderWidth();
    // The border band always counts, each bevel only when shown: BorderWidth 2 with both bevels 3
    // wide gives 8.
    if (bevelOuter_ != bvNone) size += bevelWidth_;
    if (bevelInner_ != bvNone) size += bevelWidth_;
    return size;
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (borderStyle_ == bsSingle) {
        // A three-dimensional control gets the sunken client edge, a flat one a plain line.
        if (Ctl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
        else Params.Style |= WS_BORDER;
    }
}

void TCustomPanel::AdjustClientRect(TRect& Rect) const {
    TCustomControl::AdjustClientRect(Rect);
    // Each side loses the frame's width: a 100 by 40 client rectangle with FrameSize 8 leaves 84
    // by 24 for the children.
    const int inset = FrameSize();
    Rect.Left += inset;
    Rect.Top += inset;
    Rect.Right -= inset;
    Rect.Bottom -= inset;
}

void TCustomPanel::CMTextChanged(TMessage&) { Invalidate(); }

void TCustomPanel::CMBorderChanged(TMessage& m) {
    TCustomControl::CMBorderChanged(m);
    Realign();
    Invalidate();
}

void TCustomPanel::Paint() {
    // Indexed by alignment_, so its order must match the order of TAlignment's values: left,
    // right, centre.
    static constexpr unsigned alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    TColor topColor, bottomColor;
    if (bevelOuter_ != bvNone) {
        BevelColors(bevelOuter_, topColor, bottomColor);
        Frame3D(canvas, r, topColor, bottomColor, bevelWidth_);
    }
    // The border band is drawn in the panel's own colour on all sides, BorderWidth wide, between
    // the two bevels.
    Frame3D(canvas, r, Color(), Color(), BorderWidth());
    if (bevelInner_ != bvNone) {
        BevelColors(bevelInner_, topColor, bottomColor);
        Frame3D(canvas, r, topColor, bottomColor, bevelWidth_);
    }
    canvas->Brush->SetColor(Color());
    canvas->Brush->SetStyle(bsSolid);
    canvas->FillRect(r);
    // After the face is filled, a clear brush lets the caption draw without a background box.
    canvas->Brush->SetStyle(bsClear);
    canvas->Font->Assign(Font());
    // One text line high, centred in what the frame leaves.
    const int fontHeight = canvas->TextHeight("W");
    // Example: with r from 2 to 39 and a font 13 high, Top becomes (39 + 2 - 13) / 2 = 14 and
    // Bottom becomes 27.
    r.Top = (r.Bottom + r.Top - fontHeight) / 2;
    r.Bottom = r.Top + fontHeight;
    const std::string caption = Caption();
    // DT_SINGLELINE with DT_VCENTER keeps the caption on one line, centred in the one-line band;
    // tabs are expanded.
    DrawText(canvas->Handle(), caption, &r,
             DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER | alignments[alignment_]);
}

} // namespace vcl
