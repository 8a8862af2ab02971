// Buttons with pictures: the speed button (TSpeedButton), a graphic control that never takes the
// focus, with groups of buttons that stay down (GroupIndex, Down, AllowAllUp) and a flat look; and
// the bitmap button (TBitBtn), a push button with a glyph and ready-made kinds (OK, Cancel, ...)
// that bring their caption, modal result and glyph. Both place glyph and caption the same way.
#pragma once

#include <memory>
#include <string>

#include "controls/Controls.h"
#include "controls/Forms.h"
#include "controls/StdCtrls.h"
#include "graphics/Bitmap.h"

namespace vcl {

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
VCL_ENUM_TYPE(TButtonLayout, "blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom")
// The images of a glyph strip, in order: up, disabled, clicked (held down), down (stays down).
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
VCL_ENUM_TYPE(TButtonState, "bsUp", "bsDisabled", "bsDown", "bsExclusive")
// How many images a glyph bitmap holds side by side (1 to 4).
using TNumGlyphs = int;
enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
VCL_ENUM_TYPE(TBitBtnKind, "bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort", "bkRetry",
              "bkIgnore", "bkAll")

// Where the glyph's corner and the caption go in a button's client rectangle (pure layout).
// The glyph and the caption stand side by side (or one above the other), `spacing` apart, the
// glyph `margin` from its edge. Margin -1 centres the pair; with both -1 the free room is shared
// in three equal parts (before, between, after). Without a glyph or a caption the spacing is 0.
struct TButtonPlacement {
    TPoint Glyph;
    TRect Caption;
};
TButtonPlacement PlaceGlyphAndCaption(const TRect& client, TSize glyph, TSize caption, TButtonLayout layout,
                                      int margin, int spacing);

// The size of one image of a glyph strip.
TSize GlyphImageSize(const TBitmap* glyph, TNumGlyphs numGlyphs);
// Draws the image of `state` from a glyph strip at (x, y), leaving out its transparent colour (the
// bottom-left pixel). bsDisabled without a disabled image draws the up image embossed: each pixel
// darker than the button face in clBtnHighlight one pixel right and down, then in clBtnShadow.
// bsExclusive without its image uses the clicked one, and that one the up image.
void DrawGlyph(TCanvas* canvas, TBitmap* glyph, TNumGlyphs numGlyphs, TButtonState state, int x, int y);

// The caption and glyph of a button face in `client`, offset by one pixel when held down; a
// disabled caption is etched.
void DrawButtonContent(TCanvas* canvas, const TRect& client, const std::string& caption, TBitmap* glyph,
                       TNumGlyphs numGlyphs, TButtonState state, TButtonLayout layout, int margin, int spacing,
                       bool pushedIn);

class TSpeedButton : public TGraphicControl {
    VCL_CLASS(TSpeedButton, TGraphicControl)
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    bool AllowAllUp() const { return allowAllUp_; }
    // Shared by the whole group.
    void SetAllowAllUp(bool value);
    // 0: a plain button that springs back. Buttons of one parent with the same index form a group
    // in which at most one is down.
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int value);
    // Only a button of a group can stay down; raising the one down button of a group is refused
    // unless AllowAllUp. Pressing one releases the others of its group.
    bool Down() const { return down_; }
    void SetDown(bool value);
    // A flat button shows its edge only while the pointer is over it (or when down).
    bool Flat() const { return flat_; }
    void SetFlat(bool value);
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(TBitmap* value) { glyph_->Assign(value); }
    TNumGlyphs NumGlyphs() const { return numGlyphs_; }
    // Values outside 1..4 are ignored.
    void SetNumGlyphs(TNumGlyphs value);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout value);
    int Margin() const { return margin_; }
    void SetMargin(int value);
    int Spacing() const { return spacing_; }
    void SetSpacing(int value);

    // How the button is drawn now.
    TButtonState State() const { return state_; }
    bool MouseInControl() const { return mouseInControl_; }

    void Click() override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // A completed press: a group button goes down (or up with AllowAllUp), then Click.
    void Press();
    void UpdateState();
    // Tells the other buttons of the group (CM_BUTTONPRESSED to the parent's children).
    void UpdateExclusive();

    void CMButtonPressed(TMessage& m);
    void CMDialogChar(TMessage& m);
    void CMEnabledChanged(TMessage& m);
    void CMTextChanged(TMessage& m);
    void CMFontChanged(TMessage& m);
    void CMMouseEnter(TMessage& m);
    void CMMouseLeave(TMessage& m);
    void WMCancelMode(TMessage& m);

private:
    bool allowAllUp_ = false;
    int groupIndex_ = 0;
    bool down_ = false;
    bool flat_ = false;
    std::unique_ptr<TBitmap> glyph_;
    TNumGlyphs numGlyphs_ = 1;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
    TButtonState state_ = bsUp;
    bool dragging_ = false;
    bool mouseInControl_ = false;
};

// The caption, modal result and picture of a kind (empty caption and mrNone for bkCustom).
std::string BitBtnKindCaption(TBitBtnKind kind);
TModalResult BitBtnKindModalResult(TBitBtnKind kind);
// The kind's glyph: a 16 x 16 picture on clOlive (its transparent colour); empty for bkCustom.
void LoadBitBtnKindGlyph(TBitBtnKind kind, TBitmap* glyph);

// A push button (TButton: Default, Cancel, ModalResult, keys, focus) with a glyph beside its
// caption. Choosing a Kind other than bkCustom sets its caption, modal result and glyph (and
// Default for bkOK, Cancel for bkCancel); form files store them only where they differ from the
// kind's, and a file may give them before or after the Kind. A bkClose button closes its form.
class TBitBtn : public TButton {
    VCL_CLASS(TBitBtn, TButton)
public:
    explicit TBitBtn(TComponent* AOwner);
    ~TBitBtn() override;

    TBitBtnKind Kind() const { return kind_; }
    void SetKind(TBitBtnKind value);
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(TBitmap* value) { glyph_->Assign(value); }
    TNumGlyphs NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(TNumGlyphs value);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout value);
    int Margin() const { return margin_; }
    void SetMargin(int value);
    int Spacing() const { return spacing_; }
    void SetSpacing(int value);
    // The modal result through the kind's bookkeeping (form files use it).
    void SetKindModalResult(TModalResult value);

    // Whether each of these differs from what the kind brings (and so is stored).
    bool IsCustomCaption() const;
    bool IsCustomModalResult() const;
    bool IsCustomGlyph() const { return glyphCustom_; }

    void Click() override;
    void Loaded() override;

protected:
    void Paint() override;
    void ApplyKindGlyph();
    void CMTextChanged(TMessage& m);

private:
    bool Reading() const;
    TBitBtnKind kind_ = bkCustom;
    std::unique_ptr<TBitmap> glyph_;
    TNumGlyphs numGlyphs_ = 1;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
    bool glyphCustom_ = false;   // the glyph is not the kind's
    bool settingKindGlyph_ = false;
    bool captionRead_ = false;   // a form file gave the caption (so the kind keeps it)
    bool modalResultRead_ = false;
    bool glyphRead_ = false;
};

} // namespace vcl
