/*
 * Draws and drives the two picture buttons: the speed button, whose group buttons can stay down,
 * and the bitmap button, a push button whose Kind supplies its caption, modal result and glyph.
 * Both Paint methods draw a frame and then call DrawButtonContent, which measures the caption,
 * places it and the glyph with PlaceGlyphAndCaption, and draws the glyph image chosen by button
 * state. Speed buttons of one group tell each other about presses with CM_BUTTONPRESSED through
 * their common parent. Bitmap buttons track which properties a form file supplied, so that Loaded
 * can fill in only what the Kind still has to give.
 */
#include "controls/Buttons.h"

#include <algorithm>

#include "controls/ControlText.h"
#include "core/ClassRegistry.h"
#include "graphics/DeviceContext.h"
#include "graphics/text/TextFormat.h"

namespace vcl {

// ---- Glyph and caption placement ----

TButtonPlacement PlaceGlyphAndCaption(const TRect& client, TSize glyph, TSize caption, TButtonLayout layout,
                                      int margin, int spacing) {
    // Positions are worked out along one axis, x for left or right layouts and y for top or
    // bottom, so a single calculation serves all four layouts.
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    const bool hasGlyph = glyph.cx > 0 && glyph.cy > 0;
    const bool hasCaption = caption.cx > 0 && caption.cy > 0;
    // With only one of the two present there is no gap to leave. An explicit spacing is dropped
    // too, so a lone caption or glyph is placed by the margin alone.
    if (!hasGlyph || !hasCaption) spacing = 0;
    const int avail = horizontal ? client.Width() : client.Height();
    const int g = horizontal ? glyph.cx : glyph.cy;
    const int t = horizontal ? caption.cx : caption.cy;
    if (margin == -1) {
        if (spacing == -1) {
            // Example: width 75, glyph 16, caption 30, both -1 gives (75 - 16 - 30) / 3 = 9. The
            // glyph goes at 9 and the caption at 9 + 16 + 9 = 34. Division truncates, and if the
            // content is wider than the room the margin comes out negative.
            margin = (avail - g - t) / 3;
            spacing = margin;
        } else {
            // Example: width 75, glyph 16, spacing 4, caption 30 gives margin (75 - 16 - 4 - 30) /
            // 2 = 12. The glyph goes at 12 and the caption at 32.
            margin = (avail - g - spacing - t) / 2;
        }
    } else if (spacing == -1) {
        // A fixed margin with automatic spacing splits the leftover room between the gap and the
        // far side.
        spacing = (avail - margin - g - t) / 2;
    }
    int glyphAt = margin, captionAt = margin + g + spacing;
    if (layout == blGlyphRight || layout == blGlyphBottom) {
        // The margin is measured from the far edge and the caption goes before the glyph. With the
        // numbers above, the glyph is at 75 - 12 - 16 = 47 and the caption at 47 - 4 - 30 = 13.
        glyphAt = avail - margin - g;
        captionAt = glyphAt - spacing - t;
    }
    // Across the layout both are centred.
    const int across = horizontal ? client.Height() : client.Width();
    // The + 1 rounds an odd leftover toward the far side. Example: height 22 and glyph 16 gives (6
    // + 1) / 2 = 3, and caption 13 gives (9 + 1) / 2 = 5.
    const int glyphAcross = ((across - (horizontal ? glyph.cy : glyph.cx)) + 1) / 2;
    const int captionAcross = ((across - (horizontal ? caption.cy : caption.cx)) + 1) / 2;
    TButtonPlacement p;
    if (horizontal) {
        p.Glyph = {client.Left + glyphAt, client.Top + glyphAcross};
        p.Caption = {client.Left + captionAt, client.Top + captionAcross, client.Left + captionAt + caption.cx,
                     client.Top + captionAcross + caption.cy};
    } else {
        p.Glyph = {client.Left + glyphAcross, client.Top + glyphAt};
        p.Caption = {client.Left + captionAcross, client.Top + captionAt, client.Left + captionAcross + caption.cx,
                     client.Top + captionAt + caption.cy};
    }
    return p;
}

// ---- Glyphs ----

TSize GlyphImageSize(const TBitmap* glyph, TNumGlyphs numGlyphs) {
    // A null or empty bitmap yields 0 x 0, which callers take to mean "no glyph".
    if (!glyph || glyph->Empty()) return {0, 0};
    // The strip is split into equal-width images. Example: a 64-pixel strip holding 4 images gives
    // 16-pixel images; a count outside 1..4 is clamped first.
    return {glyph->Width() / std::clamp(numGlyphs, 1, 4), glyph->Height()};
}

namespace {

// Sums the three 8-bit channels, giving 0 to 765, used only to compare pixels with the button
// face.
int Brightness(COLORREF c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF); }

// A checkerboard of highlight and face: the face of a button that stays down.
void FillDither(HDC dc, const TRect& r) {
    if (r.IsEmpty()) return;
    // The whole rectangle is painted highlight first, and then every other pixel is turned back to
    // face.
    FillRect(dc, r, TScopedBrush(clBtnHighlight).Handle());
    const COLORREF face = ColorToRGB(clBtnFace);
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left + ((y + r.Left) & 1); x < r.Right; x += 2) SetPixel(dc, x, y, face);
}

} // namespace

void DrawGlyph(TCanvas* canvas, TBitmap* glyph, TNumGlyphs numGlyphs, TButtonState state, int x, int y) {
    const TSize size = GlyphImageSize(glyph, numGlyphs);
    if (size.cx <= 0 || size.cy <= 0) return;
    // The image index is the state's position in TButtonState, so the strip order must match that
    // enum.
    const int count = std::clamp(numGlyphs, 1, 4);
    int index = static_cast<int>(state);
    bool emboss = false;
    if (index >= count) {
        // bsExclusive (3) falls back to the held image (2) only when there are at least three
        // images. With two it falls through to the up image.
        if (state == bsExclusive && count > bsDown) index = bsDown;
        else if (state == bsDisabled) emboss = true, index = bsUp;
        else index = bsUp;
    }
    // The transparent colour is read from the bottom-left pixel of the whole strip, so it applies
    // to every image in it.
    const COLORREF transparent = ColorToRGB(glyph->Pixels(0, glyph->Height() - 1));
    HDC dc = canvas->Handle();
    // Horizontal pixel offset of the chosen image within the strip.
    const int left = index * size.cx;
    if (emboss) {
        const int face = Brightness(ColorToRGB(clBtnFace));
        // The highlight pass runs first and is shifted by one pixel; the shadow pass then
        // overwrites it in place, so highlight shows only along the lower-right side of each dark
        // shape.
        for (const auto& [colour, offset] : {std::pair{clBtnHighlight, 1}, std::pair{clBtnShadow, 0}}) {
            const COLORREF ink = ColorToRGB(colour);
            for (int row = 0; row < size.cy; ++row)
                for (int col = 0; col < size.cx; ++col) {
                    const COLORREF c = ColorToRGB(glyph->Pixels(left + col, row));
                    // Only pixels darker than the face are inked, which turns colour content into
                    // a two-tone etched shape.
                    if (c != transparent && Brightness(c) < face) SetPixel(dc, x + col + offset, y + row + offset, ink);
                }
        }
        return;
    }
    for (int row = 0; row < size.cy; ++row)
        for (int col = 0; col < size.cx; ++col) {
            const COLORREF c = ColorToRGB(glyph->Pixels(left + col, row));
            // Pixels are copied one by one with SetPixel; transparent ones are skipped, so the
            // already painted face shows through.
            if (c != transparent) SetPixel(dc, x + col, y + row, c);
        }
}

void DrawButtonContent(TCanvas* canvas, const TRect& client, const std::string& caption, TBitmap* glyph,
                       TNumGlyphs numGlyphs, TButtonState state, TButtonLayout layout, int margin, int spacing,
                       bool pushedIn) {
    TRect area = client;
    // The 1-pixel shift is applied to the area before placement, so glyph and caption move
    // together.
    if (pushedIn) OffsetRect(area, 1, 1);
    TSize text{0, 0};
    if (!caption.empty()) {
        TRect measure{0, 0, 0, 0};
        // DT_CALCRECT only measures into the zero rectangle, using the canvas's current font, so
        // the caller must assign the font before calling.
        DrawText(canvas->Handle(), caption, &measure, DT_CALCRECT | DT_SINGLELINE);
        text = {measure.Width(), measure.Height()};
    }
    // An empty caption has size 0 x 0, which also forces the spacing to 0 inside
    // PlaceGlyphAndCaption.
    const TButtonPlacement p = PlaceGlyphAndCaption(area, GlyphImageSize(glyph, numGlyphs), text, layout, margin, spacing);
    DrawGlyph(canvas, glyph, numGlyphs, state, p.Glyph.X, p.Glyph.Y);
    if (!caption.empty())
        DrawControlText(canvas, caption, p.Caption, DT_SINGLELINE | DT_LEFT | DT_NOCLIP, state != bsDisabled);
}

// ---- Class descriptions ----

const TClassInfo& TSpeedButton::StaticClassInfo() {
    // The description is built once, on first call, in a function-local static. The
    // namespace-scope registration below therefore gets a complete description whatever the order
    // of static initialisation.
    static const TClassInfo info = [] {
        using S = TSpeedButton;
        ClassBuilder<TSpeedButton> b("TSpeedButton");
        b.Message(CM_BUTTONPRESSED, &S::CMButtonPressed)
            .Message(CM_DIALOGCHAR, &S::CMDialogChar)
            .Message(CM_ENABLEDCHANGED, &S::CMEnabledChanged)
            .Message(CM_TEXTCHANGED, &S::CMTextChanged)
            .Message(CM_FONTCHANGED, &S::CMFontChanged)
            .Message(CM_MOUSEENTER, &S::CMMouseEnter)
            .Message(CM_MOUSELEAVE, &S::CMMouseLeave)
            .Message(WM_CANCELMODE, &S::WMCancelMode)
            .Message(CM_CANCELMODE, &S::WMCancelMode);
        // The last argument of Prop is the default value; the properties are listed in the order
        // they are published.
        b.Prop("AllowAllUp", &S::AllowAllUp, &S::SetAllowAllUp, false);
        b.Prop("GroupIndex", &S::GroupIndex, &S::SetGroupIndex, 0);
        b.Prop("Down", &S::Down, &S::SetDown, false);
        PublishProps(b, {"Caption", "Enabled"});
        b.Prop("Flat", &S::Flat, &S::SetFlat, false);
        PublishProps(b, {"Font"});
        b.Prop("Glyph", &S::Glyph, &S::SetGlyph);
        b.Prop("Layout", &S::Layout, &S::SetLayout, blGlyphLeft);
        b.Prop("Margin", &S::Margin, &S::SetMargin, -1);
        b.Prop("NumGlyphs", &S::NumGlyphs, &S::SetNumGlyphs, 1);
        PublishProps(b, {"ParentFont", "ParentShowHint", "ShowHint"});
        b.Prop("Spacing", &S::Spacing, &S::SetSpacing, 4);
        PublishProps(b, {"Visible", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
        return b.Build();
    }();
    return info;
}
// Registers the class at static-initialisation time, before any form file can name it.
static TClassRegistration registerSpeedButton(TSpeedButton::StaticClassInfo());

const TClassInfo& TBitBtn::StaticClassInfo() {
    static const TClassInfo info = [] {
        using B = TBitBtn;
        ClassBuilder<TBitBtn> b("TBitBtn");
        // Only CM_TEXTCHANGED is handled here; it is how a caption read from a file is noticed.
        b.Message(CM_TEXTCHANGED, &B::CMTextChanged);
        // These two replace the push button's, in its places: stored only where not the kind's.
        b.Prop("Caption", &B::Caption, &B::SetCaption).Stored([](const B& c) { return c.IsCustomCaption(); });
        // ModalResult is written through SetKindModalResult, so a value read from a file is
        // recorded and Loaded does not overwrite it.
        b.Prop("ModalResult", &B::ModalResult, &B::SetKindModalResult).Stored([](const B& c) {
            return c.IsCustomModalResult();
        });
        b.Prop("Glyph", &B::Glyph, &B::SetGlyph).Stored([](const B& c) { return c.IsCustomGlyph(); });
        // Kind's default of bkCustom matches kind_'s initial value.
        b.Prop("Kind", &B::Kind, &B::SetKind, bkCustom);
        b.Prop("Layout", &B::Layout, &B::SetLayout, blGlyphLeft);
        b.Prop("Margin", &B::Margin, &B::SetMargin, -1);
        b.Prop("NumGlyphs", &B::NumGlyphs, &B::SetNumGlyphs, 1);
        b.Prop("Spacing", &B::Spacing, &B::SetSpacing, 4);
        return b.Build();
    }();
    return info;
}
static TClassRegistration registerBitBtn(TBitBtn::StaticClassInfo());

// ---- TSpeedButton ----

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), glyph_(std::make_unique<TBitmap>()) {
    // Capturing the mouse lets MouseUp arrive even when the button is released outside the
    // control.
    SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks});
    // Sets the default size to 23 x 22 at the current position.
    SetBounds(Left(), Top(), 23, 22);
    // Any edit to the glyph bitmap repaints the button.
    glyph_->OnChange = [this](TObject*) { Invalidate(); };
}

// Detaches the handler that captures this before glyph_ is destroyed with the other members.
TSpeedButton::~TSpeedButton() { glyph_->OnChange = TNotifyEvent(); }

void TSpeedButton::SetAllowAllUp(bool value) {
    if (allowAllUp_ == value) return;
    allowAllUp_ = value;
    // Sends the new value to the group, where each button copies it in CMButtonPressed.
    UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(int value) {
    if (groupIndex_ == value) return;
    groupIndex_ = value;
    // Leaving every group forces the button up directly, bypassing SetDown, which would refuse to
    // raise it unless AllowAllUp is set.
    if (groupIndex_ == 0 && down_) {
        down_ = false;
        UpdateState();
    }
    UpdateExclusive();
}

void TSpeedButton::SetDown(bool value) {
    // A button outside any group is always coerced to up.
    if (groupIndex_ == 0) value = false;
    if (value == down_) return;
    // Reached only when raising a down button. Example: group 1, down, AllowAllUp false:
    // SetDown(false) returns and the button stays down.
    if (down_ && !allowAllUp_) return;
    down_ = value;
    UpdateState();
    // Only going down notifies the group, which raises whichever other button was down.
    if (value) UpdateExclusive();
}

void TSpeedButton::SetFlat(bool value) {
    if (flat_ == value) return;
    flat_ = value;
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs value) {
    if (value < 1 || value > 4 || numGlyphs_ == value) return;
    numGlyphs_ = value;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout value) {
    if (layout_ == value) return;
    layout_ = value;
    Invalidate();
}

void TSpeedButton::SetMargin(int value) {
    // Any value below -1 is treated as -1, meaning automatic.
    if (value < -1) value = -1;
    if (margin_ == value) return;
    margin_ = value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int value) {
    if (value < -1) value = -1;
    if (spacing_ == value) return;
    spacing_ = value;
    Invalidate();
}

void TSpeedButton::UpdateState() {
    TButtonState state = bsUp;
    // Priority is disabled, then held (only while a capture-holding drag already shows it held),
    // then down, then up.
    if (!Enabled()) state = bsDisabled;
    else if (dragging_ && MouseCapture() && state_ == bsDown) state = bsDown;
    else if (down_) state = bsExclusive;
    if (state == state_) return;
    state_ = state;
    Invalidate();
}

void TSpeedButton::UpdateExclusive() {
    // Does nothing outside a group or without a parent, because the group is defined by the
    // parent's children.
    if (groupIndex_ == 0 || !Parent()) return;
    // The group index travels in WParam and the sender in LParam.
    TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(groupIndex_), ToLParam(this), 0};
    TWinControl* parent = Parent();
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (TControl* c = parent->Controls(i); c != this) c->Perform(m.Msg, m.WParam, m.LParam);
}

void TSpeedButton::CMButtonPressed(TMessage& m) {
    auto* sender = FromLParam<TSpeedButton>(m.LParam);
    // Ignores its own message and those of other groups.
    if (static_cast<int>(m.WParam) != groupIndex_ || !sender || sender == this) return;
    // At most one button of a group stays down: a newly down sender raises this button.
    if (sender->Down() && down_) {
        down_ = false;
        UpdateState();
    }
    // This is how SetAllowAllUp spreads through the group.
    allowAllUp_ = sender->AllowAllUp();
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::Press() {
    if (groupIndex_ != 0) {
        // A down group button goes up on a press only with AllowAllUp; otherwise the press leaves
        // it down but still clicks.
        if (!down_) SetDown(true);
        else if (allowAllUp_) SetDown(false);
    }
    Click();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && Enabled()) {
        dragging_ = true;
        // State is set to held directly rather than through UpdateState, so the held look appears
        // at once.
        state_ = bsDown;
        Invalidate();
    }
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
    if (dragging_) {
        // Dragging out of the button shows its resting state again; dragging back in shows it
        // held.
        const TButtonState state = PtInRect(ClientRect(), TPoint{X, Y}) ? bsDown : (down_ ? bsExclusive : bsUp);
        if (state != state_) {
            state_ = state;
            Invalidate();
        }
    }
    TGraphicControl::MouseMove(Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && dragging_) {
        // dragging_ is cleared first, so the UpdateState call below cannot keep the held look.
        dragging_ = false;
        const bool inside = PtInRect(ClientRect(), TPoint{X, Y});
        state_ = down_ ? bsExclusive : bsUp;
        Invalidate();
        // Holds its own handle on the liveness flag, because Press runs Click handlers that may
        // destroy the button. After that, no member is touched unless the flag is still set.
        auto alive = alive_;
        if (inside) Press();
        if (!*alive) return;
        // Press may have changed down_, so the displayed state is worked out again.
        UpdateState();
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

// Speed buttons never take the focus: the accelerator presses the button where it is.
void TSpeedButton::CMDialogChar(TMessage& m) {
    if (IsAccel(static_cast<WORD>(m.WParam), Caption()) && Enabled() && Visible() && Parent() && Parent()->Showing()) {
        Press();
        // A result of 1 marks the accelerator as handled.
        m.Result = 1;
    }
}

void TSpeedButton::CMEnabledChanged(TMessage& m) {
    // Disabling in the middle of a drag abandons it, so a later MouseUp does not press the button.
    if (!Enabled()) dragging_ = false;
    state_ = Enabled() ? (down_ ? bsExclusive : bsUp) : bsDisabled;
    TGraphicControl::CMEnabledChanged(m);
    Invalidate();
}

void TSpeedButton::CMTextChanged(TMessage&) { Invalidate(); }

void TSpeedButton::CMFontChanged(TMessage& m) {
    TGraphicControl::CMFontChanged(m);
    Invalidate();
}

void TSpeedButton::CMMouseEnter(TMessage& m) {
    // An LParam of 0 or this control means the message concerns this button rather than a child.
    if (m.LParam == 0 || FromLParam<TControl>(m.LParam) == this) {
        mouseInControl_ = true;
        // Only flat buttons change look under the pointer, so only they repaint.
        if (flat_ && Enabled()) Invalidate();
    }
}

void TSpeedButton::CMMouseLeave(TMessage& m) {
    if (m.LParam == 0 || FromLParam<TControl>(m.LParam) == this) {
        mouseInControl_ = false;
        if (flat_ && Enabled()) Invalidate();
    }
}

void TSpeedButton::WMCancelMode(TMessage&) {
    // A cancelled drag restores the resting look without pressing the button.
    if (!dragging_) return;
    dragging_ = false;
    state_ = down_ ? bsExclusive : bsUp;
    Invalidate();
}

// A raised edge up, a sunken one while held or down (its face dithered while it stays down); a
// flat button shows a thin edge only under the pointer or when down.
void TSpeedButton::Paint() {
    TCanvas* canvas = Canvas();
    HDC dc = canvas->Handle();
    TRect r = ClientRect();
    const bool pushed = state_ == bsDown || state_ == bsExclusive;
    if (!flat_) {
        // The face is filled before the edge is drawn, so the edge stays on top.
        FillRect(dc, r, TScopedBrush(clBtnFace).Handle());
        TRect edge = r;
        DrawEdge(dc, edge, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | (pushed ? 0u : BF_SOFT));
        // The dither starts inside the 2-pixel edge so the edge stays visible.
        if (state_ == bsExclusive) FillDither(dc, {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2});
    } else if (pushed) {
        // A flat button never fills its face, so whatever lies behind it shows except where the
        // edge or dither is drawn.
        TRect edge = r;
        DrawEdge(dc, edge, BDR_SUNKENOUTER, BF_RECT);
        if (state_ == bsExclusive) FillDither(dc, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
    } else if (mouseInControl_ && Enabled()) {
        TRect edge = r;
        DrawEdge(dc, edge, BDR_RAISEDINNER, BF_RECT);
    }
    canvas->Font->Assign(Font());
    // pushed shifts the content one pixel for both the held state and the down state.
    DrawButtonContent(canvas, r, Caption(), glyph_.get(), numGlyphs_, state_, layout_, margin_, spacing_, pushed);
}

// ---- TBitBtn ----

std::string BitBtnKindCaption(TBitBtnKind kind) {
    switch (kind) {
    case bkCustom: return "";
    case bkOK: return "OK";
    case bkCancel: return "Cancel";
    // The & precedes the accelerator letter that IsAccel and the text drawing recognise; OK,
    // Cancel and Abort have none.
    case bkHelp: return "&Help";
    case bkYes: return "&Yes";
    case bkNo: return "&No";
    case bkClose: return "&Close";
    case bkAbort: return "Abort";
    case bkRetry: return "&Retry";
    case bkIgnore: return "&Ignore";
    case bkAll: return "&All";
    }
    // Reached only for a value outside the enum.
    return "";
}

TModalResult BitBtnKindModalResult(TBitBtnKind kind) {
    switch (kind) {
    case bkOK: return mrOk;
    case bkCancel: return mrCancel;
    case bkYes: return mrYes;
    case bkNo: return mrNo;
    case bkAbort: return mrAbort;
    case bkRetry: return mrRetry;
    case bkIgnore: return mrIgnore;
    case bkAll: return mrAll;
    case bkCustom:
    case bkHelp:
    // These kinds carry no modal result; bkClose closes its form in Click instead.
    case bkClose: break;
    }
    return mrNone;
}

void LoadBitBtnKindGlyph(TBitBtnKind kind, TBitmap* glyph) {
    static constexpr const char* check[] = {"..........x", ".........xx", "........xxx", "x......xxx.", "xx....xxx..",
                                            "xxx..xxx...", ".xxxxxx....", "..xxxx.....", "...xx......"};
    static constexpr const char* cross[] = {"xx.......xx", "xxx.....xxx", ".xxx...xxx.", "..xxx.xxx..",
                                            "...xxxxx...", "....xxx....", "...xxxxx...", "..xxx.xxx..",
                                            ".xxx...xxx.", "xxx.....xxx", "xx.......xx"};
    static constexpr const char* question[] = {"...xxxxx...", "..xx...xx..", "..xx...xx..", ".......xx..",
                                               "......xx...", ".....xx....", ".....xx....", "...........",
                                               ".....xx....", ".....xx...."};
    static constexpr const char* door[] = {"xxxxxxxxx", "x.......x", "x.......x", "x.......x", "x.....x.x",
                                           "x.......x", "x.......x", "x.......x", "xxxxxxxxx"};
    static constexpr const char* arrow[] = {"......x....", "......xx...", "xxxxxxxxx..", "xxxxxxxxxx.",
                                            "xxxxxxxxx..", "......xx...", "......x...."};
    static constexpr const char* bar[] = {"xxxxxxxxxxx", "xxxxxxxxxxx", "xxxxxxxxxxx"};
    std::vector<const char*> rows;
    TColor ink = clBlack;
    // Selects the pattern rows and their ink colour for the switch below.
    auto use = [&](const auto& pattern, TColor colour) {
        rows.assign(std::begin(pattern), std::end(pattern));
        ink = colour;
    };
    switch (kind) {
    case bkCustom:
        // bkCustom returns here with an empty bitmap, so every path that reaches the drawing code
        // has a nonempty rows.
        glyph->SetSize(0, 0);
        return;
    case bkOK:
    case bkYes:
    case bkAll: use(check, clGreen); break;
    case bkCancel:
    case bkNo:
    case bkAbort: use(cross, clRed); break;
    case bkHelp: use(question, clNavy); break;
    case bkClose: use(door, clTeal); break;
    case bkRetry: use(arrow, clGreen); break;
    case bkIgnore: use(bar, clNavy); break;
    }
    constexpr int side = 16;
    glyph->SetSize(side, side);
    glyph->Canvas->Brush->SetStyle(bsSolid);
    // The clOlive background is the colour DrawGlyph treats as transparent. No pattern is taller
    // than 11 rows, so the bottom-left pixel always stays clOlive.
    glyph->Canvas->Brush->SetColor(clOlive);
    glyph->Canvas->FillRect(Rect(0, 0, side, side));
    const int height = static_cast<int>(rows.size());
    // The width is taken from the first row; the inner loop still stops at each row's own
    // terminator.
    const int width = static_cast<int>(std::string_view(rows.front()).size());
    // Centres the pattern. Example: the 11 x 9 check pattern gets left = (16 - 11) / 2 = 2 and top
    // = (16 - 9) / 2 = 3.
    const int top = (side - height) / 2, left = (side - width) / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; rows[static_cast<size_t>(y)][x]; ++x)
            if (rows[static_cast<size_t>(y)][x] == 'x') glyph->SetPixels(left + x, top + y, ink);
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), glyph_(std::make_unique<TBitmap>()) {
    glyph_->OnChange = [this](TObject*) {
        // Changes made while the kind's own glyph is loaded are not the user's, so they are
        // ignored here.
        if (settingKindGlyph_) return;
        // A glyph read from a file is kept by Loaded instead of being replaced by the kind's
        // glyph.
        if (Reading()) glyphRead_ = true;
        glyphCustom_ = true;
        Invalidate();
    };
}

TBitBtn::~TBitBtn() { glyph_->OnChange = TNotifyEvent(); }

bool TBitBtn::Reading() const {
    return ComponentState().Contains(csLoading) || ComponentState().Contains(csReading);
}

// A bkCustom caption is always stored, even when empty.
bool TBitBtn::IsCustomCaption() const { return kind_ == bkCustom || Caption() != BitBtnKindCaption(kind_); }

bool TBitBtn::IsCustomModalResult() const {
    return kind_ == bkCustom ? ModalResult() != mrNone : ModalResult() != BitBtnKindModalResult(kind_);
}

void TBitBtn::ApplyKindGlyph() {
    // The flag must wrap the load, or the OnChange handler would mark the kind's glyph as custom.
    settingKindGlyph_ = true;
    LoadBitBtnKindGlyph(kind_, glyph_.get());
    settingKindGlyph_ = false;
    glyphCustom_ = false;
    Invalidate();
}

void TBitBtn::SetKind(TBitBtnKind value) {
    if (kind_ == value) return;
    kind_ = value;
    // While a file is read the caption, result and glyph it gives win: Loaded fills in the rest.
    if (value == bkCustom || Reading()) {
        Invalidate();
        return;
    }
    // Both flags are reset from the new kind. Example: changing from bkOK to bkYes clears Default.
    SetDefault(value == bkOK);
    SetCancel(value == bkCancel);
    SetCaption(BitBtnKindCaption(value));
    SetModalResult(BitBtnKindModalResult(value));
    ApplyKindGlyph();
}

void TBitBtn::SetKindModalResult(TModalResult value) {
    if (Reading()) modalResultRead_ = true;
    SetModalResult(value);
}

void TBitBtn::Loaded() {
    // The base Loaded runs first. Example: a file giving Kind = bkOK and Caption = "Go" keeps "Go"
    // but receives mrOk and the kind's glyph.
    TButton::Loaded();
    if (kind_ != bkCustom) {
        if (!captionRead_) SetCaption(BitBtnKindCaption(kind_));
        if (!modalResultRead_) SetModalResult(BitBtnKindModalResult(kind_));
        if (!glyphRead_) ApplyKindGlyph();
    }
    // The flags are cleared so edits after loading are not mistaken for values read from the file.
    captionRead_ = modalResultRead_ = glyphRead_ = false;
}

void TBitBtn::CMTextChanged(TMessage& m) {
    // A caption change reported while reading comes from the file, so the kind leaves it.
    if (Reading()) captionRead_ = true;
    TButton::CMTextChanged(m);
}

void TBitBtn::SetNumGlyphs(TNumGlyphs value) {
    if (value < 1 || value > 4 || numGlyphs_ == value) return;
    numGlyphs_ = value;
    Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout value) {
    if (layout_ == value) return;
    layout_ = value;
    Invalidate();
}

void TBitBtn::SetMargin(int value) {
    if (value < -1) value = -1;
    if (margin_ == value) return;
    margin_ = value;
    Invalidate();
}

void TBitBtn::SetSpacing(int value) {
    if (value < -1) value = -1;
    if (spacing_ == value) return;
    spacing_ = value;
    Invalidate();
}

void TBitBtn::Click() {
    if (kind_ == bkClose) {
        // The OnClick handler run by the base Click may destroy the button, so the form is closed
        // only if the button is still alive.
        auto alive = alive_;
        TButton::Click();
        if (!*alive) return;
        // Buttons not on a form simply click.
        if (TCustomForm* form = GetParentForm(this)) form->Close();
        return;
    }
    TButton::Click();
}

// The push button's frame (the active button's black frame, the pressed look) with the glyph
// and caption placed by Layout, Margin and Spacing, and the focus rectangle.
void TBitBtn::Paint() {
    TCanvas* canvas = Canvas();
    HDC dc = canvas->Handle();
    TRect r = ClientRect();
    if (Active()) {
        FrameRect(dc, r, TScopedBrush(clWindowFrame).Handle());
        // The frame takes one pixel off each side of the face.
        InflateRect(r, -1, -1);
    }
    // An active pressed button gets a flat shadow frame instead of a sunken edge.
    if (Pressed() && Active()) {
        FrameRect(dc, r, TScopedBrush(clBtnShadow).Handle());
        InflateRect(r, -1, -1);
        FillRect(dc, r, TScopedBrush(clBtnFace).Handle());
    } else {
        FillRect(dc, r, TScopedBrush(clBtnFace).Handle());
        TRect edge = r;
        DrawEdge(dc, edge, Pressed() ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | (Pressed() ? 0u : BF_SOFT));
    }
    canvas->Font->Assign(Font());
    // A pressed button uses the held image from the glyph strip.
    const TButtonState state = !Enabled() ? bsDisabled : (Pressed() ? bsDown : bsUp);
    // Content is placed in the whole client rectangle, not the inset one, so frames do not move
    // the glyph and caption.
    DrawButtonContent(canvas, ClientRect(), Caption(), glyph_.get(), numGlyphs_, state, layout_, margin_, spacing_,
                      Pressed());
    if (Focused()) {
        TRect focus = ClientRect();
        // The focus rectangle sits 4 pixels inside the edges.
        InflateRect(focus, -4, -4);
        canvas->Brush->SetStyle(bsSolid);
        canvas->Brush->SetColor(clBtnFace);
        canvas->Font->SetColor(clBtnText);
        canvas->DrawFocusRect(focus);
    }
}

} // namespace vcl
