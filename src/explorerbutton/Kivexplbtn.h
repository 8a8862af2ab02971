// Unit Kivexplbtn: the explorer-style flat button and its drop-down panel (TKIVExplorerButton,
// TKIVExplorerPopup), package kiv_explbtn.
#pragma once

#include <vcl/vcl.h>

#include "BitmapEffects.h"
#include "ButtonLayout.h"
#include "ButtonModel.h"
#include "ExplorerPopup.h"
#include "ExplorerTypes.h"
#include "controls/Controls.h"
#include "controls/Menus.h"
#include "graphics/Bitmap.h"
#include "graphics/DrawTextCache.h"
#include "packages/UnitInit.h"

namespace kiv {

class TKIVExplorerButton;
class TKIVExplorerPopup;

/// The button's bevel style: the class library's two-valued TBevelStyle (a nested namespace keeps
/// its value names apart from other units' bevel enumerations).
namespace explorer {
/// The two bevel styles, which decide in which looks the caption moves one pixel down-right.
enum TBevelStyle { bsLowered, /**< the caption moves one pixel down-right when hot or at rest */ bsRaised /**< the caption moves one pixel down-right when pressed (default) */ };
VCL_ENUM_TYPE(TBevelStyle, "bsLowered", "bsRaised")
} // namespace explorer

/// Posted by a button to itself to open its drop-down panel outside the mouse handler.
constexpr vcl::UINT WM_EXPLORERPOPUPOPEN = vcl::WM_USER + 100;
/// Posted by a transparent button's paint to itself: regenerate once the paint has ended.
constexpr vcl::UINT WM_EXPLORERREGENERATE = vcl::WM_USER + 101;

/// The flat explorer-style button.
class TKIVExplorerButton : public vcl::TCustomControl {
    VCL_CLASS(TKIVExplorerButton, vcl::TCustomControl)
public:
    /// Creates a 50 by 40 button with the default properties; one dropped in the form designer gets the caption "ExplorerButton".
    explicit TKIVExplorerButton(vcl::TComponent* AOwner);
    /// Frees the owned bitmaps and discards the shared checker pattern.
    ~TKIVExplorerButton() override;

    // ---- Published properties, in declaration order ----
    bool Cancel = false; ///< Escape clicks the button
    /// Whether the button is the form's default button, clicked by Enter (default false).
    bool Default() const { return default_; }
    /// Sets Default and lets every button of the form recompute which one answers Enter.
    void SetDefault(bool Value);
    /// The horizontal alignment of the caption (default taCenter).
    vcl::TAlignment Alignment() const { return alignment_; }
    /// Sets Alignment and repaints.
    void SetAlignment(vcl::TAlignment Value);
    /// Whether every button of the group may be up at once (default false).
    bool AllowAllUp() const { return allowAllUp_; }
    /// Sets AllowAllUp, for the whole group when GroupIndex is not 0.
    void SetAllowAllUp(bool Value);
    /// In which looks the caption moves one pixel down-right (default bsRaised: when pressed).
    explorer::TBevelStyle BevelStyle() const { return bevelStyle_; }
    /// Sets BevelStyle and repaints.
    void SetBevelStyle(explorer::TBevelStyle Value);
    /// The glyph shown with boMonoDisplay while the mouse is not over the button (empty: the grey image).
    vcl::TBitmap* NoFocusBitmap() const { return noFocusBitmap_.get(); }
    /// Copies Value into NoFocusBitmap.
    void SetNoFocusBitmap(vcl::TBitmap* Value);
    /// The button's glyph.
    vcl::TBitmap* Bitmap() const { return bitmap_.get(); }
    /// Copies Value into Bitmap.
    void SetBitmap(vcl::TBitmap* Value);
    /// The button's own caption (the platform control's text is not used).
    const std::string& Caption() const { return caption_; }
    /// Sets Caption; with boIconOnly the caption without accelerator ampersands becomes the hint.
    void SetCaption(const std::string& Value);
    /// The toggle group (0: the button never stays down).
    int GroupIndex() const { return groupIndex_; }
    /// Sets GroupIndex; 0 releases a down button.
    void SetGroupIndex(int Value);
    /// The glyph shown while the button is disabled (empty: an embossed form of Bitmap).
    vcl::TBitmap* DisabledBitmap() const { return disabledBitmap_.get(); }
    /// Copies Value into DisabledBitmap.
    void SetDisabledBitmap(vcl::TBitmap* Value);
    /// Whether the button is down (only a grouped button can be).
    bool Down() const { return down_; }
    /// Sets Down; a button going down releases the other buttons of its group.
    void SetDown(bool Value);
    /// The popup menu the button drops down (nullptr for none).
    vcl::TPopupMenu* DropDownMenu() const { return dropDownMenu_; }
    /// Sets DropDownMenu; a menu clears ExplorerPopup.
    void SetDropDown(vcl::TPopupMenu* Value);
    /// What drops down: the whole button (ddsIExplorer, default) or a separate arrow part (ddsOffice).
    TKIVExplorerButtonDropDownStyle DropDownStyle() const { return dropDownStyle_; }
    /// Sets DropDownStyle and drops the hot and pressed state (GetLost).
    void SetDropDownStyle(TKIVExplorerButtonDropDownStyle Value);
    /// The button's own enabled state: the window stays enabled for the platform (and CanFocus
    /// does not see this value); every handler of the button consults it.
    bool Enabled() const { return ownEnabled_; }
    /// Sets the button's own Enabled and drops the hot and pressed state (GetLost); the platform control is not told.
    void SetEnabled(bool Value) override;
    /// The drop-down panel the button opens (nullptr for none).
    TKIVExplorerPopup* ExplorerPopup() const { return explorerPopup_; }
    /// Sets ExplorerPopup; a panel clears DropDownMenu.
    void SeTKIVExplorerPopup(TKIVExplorerPopup* Value);
    /// Where the glyph sits relative to the caption (default blBitmapTop).
    TKIVExplorerButtonLayout Layout() const { return layout_; }
    /// Sets Layout and repaints.
    void SetLayout(TKIVExplorerButtonLayout Value);
    /// The option switches (default boPopupMark, boShowBevel, boShowDownPattern).
    TKIVExplorerButtonOptions Options() const { return options_; }
    /// Sets Options: updates the hint for boIconOnly and recreates the window when boTransparent changes.
    void SetOptions(TKIVExplorerButtonOptions Value);
    /// How dark the grey image of the glyph is (default stMedium).
    TKIVExplorerButtonShadingType ShadingType() const { return shadingType_; }
    /// Sets ShadingType and rebuilds the grey image when it applies.
    void SetShadingType(TKIVExplorerButtonShadingType Value);
    /// The colour of the caption and marks in the at-rest look (default clWindowText).
    vcl::TColor UnselectedFontColor() const { return unselectedFontColor_; }
    /// Sets UnselectedFontColor and repaints.
    void SetUnselectedFontColor(vcl::TColor Value);
    vcl::TNotifyEvent OnEnter;         ///< the mouse entered the button (not focus)
    vcl::TNotifyEvent OnExit;          ///< the mouse left the button (not focus)
    vcl::TNotifyEvent OnDropDownClick; ///< a press drops something down
    /// The width of the bsSmall preset (default 23).
    int SmallWidth() const { return presets_.SmallWidth; }
    /// Sets SmallWidth; the button's width follows while ButtonSize is bsSmall.
    void SetSmallWidth(int Value);
    /// The height of the bsSmall preset (default 22).
    int SmallHeight() const { return presets_.SmallHeight; }
    /// Sets SmallHeight; the button's height follows while ButtonSize is bsSmall.
    void SetSmallHeight(int Value);
    /// The width of the bsLarge preset (default 39).
    int LargeWidth() const { return presets_.LargeWidth; }
    /// Sets LargeWidth; the button's width follows while ButtonSize is bsLarge.
    void SetLargeWidth(int Value);
    /// The height of the bsLarge preset (default 38).
    int LargeHeight() const { return presets_.LargeHeight; }
    /// Sets LargeHeight; the button's height follows while ButtonSize is bsLarge.
    void SetLargeHeight(int Value);
    /// The width of the bsCustom preset (0 until the first resize).
    int CustomWidth() const { return presets_.CustomWidth; }
    /// Sets CustomWidth; the button's width follows while ButtonSize is bsCustom.
    void SetCustomWidth(int Value);
    /// The height of the bsCustom preset (0 until the first resize).
    int CustomHeight() const { return presets_.CustomHeight; }
    /// Sets CustomHeight; the button's height follows while ButtonSize is bsCustom.
    void SetCustomHeight(int Value);
    /// The size preset in use (default bsCustom); resizing the button updates its pair.
    TKIVExplorerButtonButtonSize ButtonSize() const { return buttonSize_; }
    /// Sets ButtonSize and gives the button the new preset's width and height.
    void SetButtonSize(TKIVExplorerButtonButtonSize Value);

    // ---- Public methods ----
    /// Runs the inherited Click, which fires OnClick.
    void Click() override;
    /// Gives the window the default or the plain push-button style (only while it exists).
    virtual void SetButtonStyle(bool ADefault);
    /// Drops the hot and pressed state (and the down state of an ungrouped button), then repaints.
    void GetLost();

    /// The glyph effects with this button's shading, size preset, options and parent colour.
    void CreateGrayscaleBitmap(vcl::TBitmap* Dest, vcl::TBitmap* Source);
    /// Draws Bitmap at (X, Y) with its key colour left out.
    void DrawTransparentBitmap(vcl::TCanvas* Canvas, vcl::TBitmap* Bitmap, int X, int Y);
    /// Draws the embossed form of Bitmap at (X, Y).
    void DrawDisabledBitmap(vcl::TCanvas* Canvas, int X, int Y, vcl::TBitmap* Bitmap);

    /// The grey glyph (streamed as "IBitmap").
    vcl::TBitmap* GrayBitmap() const { return grayBitmap_.get(); }
    /// The capture of the screen behind a transparent button.
    vcl::TBitmap* BackgroundBitmap() const { return backgroundBitmap_.get(); }

    // Internal state, readable for painting and tests.
    /// The button answers Enter as the form's default button.
    bool ActiveDefault() const { return activeDefault_; }
    /// The left button went down on the main part and has not come up.
    bool MainPressed() const { return mainPressed_; }
    /// The left button went down on the arrow part (ddsOffice).
    bool DropDownPressed() const { return dropDownPressed_; }
    /// The mouse is over the button (the hot state).
    bool MouseInside() const { return mouseInside_; }
    /// The button's ExplorerPopup is open.
    bool PopupShown() const { return popupShown_; }
    /// BackgroundBitmap holds a trusted capture.
    bool BackgroundCaptured() const { return backgroundCaptured_; }

    /// Declares the extra streamed property "IBitmap" (the grey image), always written.
    void DefineProperties(vcl::TFiler& Filer) override;
    /// Runs the inherited Loaded only.
    void Loaded() override;
    /// Forgets DropDownMenu or ExplorerPopup when it is removed.
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    /// The layout Paint uses now: the caption measured with the button's font on canvas C.
    TButtonLayout CurrentLayout(vcl::TCanvas* C, std::string& Text);

    /// Measures the caption into R (width limit R.Right on entry); appends a space to Text for
    /// boWordWrap. Returns the height DrawText reports.
    int ComputeExtent(std::string& Text, vcl::TRect& R, vcl::TCanvas* Canvas);
    /// Draws the caption in Rect with the button's alignment (end ellipses where the system has them).
    void DrawTheText(vcl::TCanvas* Canvas, const vcl::TRect& Rect, const std::string& Text);
    /// Draws the embossed caption of a disabled button.
    void DrawDisabledText(vcl::TCanvas* Canvas, const vcl::TRect& Rect, const std::string& Text);
    /// Draws the bevel outline, inverted when Pressed (only with boShowBevel).
    void DrawOutline(vcl::TCanvas* Canvas, bool Pressed);
    /// Draws a drop-down mark at (X, Y) in the canvas's font colour.
    void DrawPopupMark(vcl::TCanvas* Canvas, int X, int Y);
    /// True when another window covers one of the four probe points inside the button's edge.
    bool Obscured();
    /// Resizes the button by one pixel and back, so that the window is recreated and painted anew.
    void Regenerate();
    /// The last capture was taken while another window covered the button.
    bool CaptureObscured() const { return captureObscured_; }
    /// Paint has finished since the window was last created.
    bool PaintedSinceCreate() const { return paintedSinceCreate_; }

protected:
    /// Adds the transparent window style for boTransparent at run time.
    void CreateParams(vcl::TCreateParams& Params) override;
    /// Runs the inherited CreateWnd, then ActiveDefault takes Default.
    void CreateWnd() override;
    /// Draws the button: its layout of caption and glyph in the disabled, pressed, hot or at-rest look.
    void Paint() override;
    /// Copies the screen under the button into BackgroundBitmap.
    void CaptureBackground();
    /// After a move or resize: a transparent button drops its capture and recreates its window.
    void InvalidateCapture();

    /// Change handler of Bitmap: rebuilds the grey image in the designer, then repaints.
    void BitmapChange(vcl::TObject* Sender);
    /// Change handler of NoFocusBitmap: a supplied glyph empties the grey image; then repaints.
    void NoFocusBitmapChange(vcl::TObject* Sender);
    /// Change handler of DisabledBitmap: repaints a disabled button.
    void DisabledBitmapChange(vcl::TObject* Sender);
    /// Loads the grey image from the "IBitmap" block of a form file.
    void ReadIBitmap(vcl::TStream& Stream);
    /// Saves the grey image to the "IBitmap" block (an empty block when there is none).
    void WriteIBitmap(vcl::TStream& Stream);

    // Message handlers
    /// Enter on the active default button or Escape on a Cancel button clicks it.
    void CMDialogKey(vcl::TMessage& Message);
    /// Recomputes ActiveDefault from the focused control and applies the push-button style.
    void CMFocusChanged(vcl::TMessage& Message);
    /// After a resize: drops a transparent button's capture, then copies the size into the current preset.
    void WMSize(vcl::TMessage& Message);
    /// After a move: drops a transparent button's capture.
    void WMMove(vcl::TMessage& Message);
    /// Erases nothing (Paint covers the whole client area).
    void WMEraseBkgnd(vcl::TMessage& Message);
    /// Regenerates a transparent button once its paint has ended.
    void WMExplorerRegenerate(vcl::TMessage& Message);
    /// Rebuilds the grey image and regenerates the button after a colour-scheme change.
    void CMSysColorChange(vcl::TMessage& Message);
    // Mouse and accelerator (ButtonInteraction.cpp)
    /// The press: the pressed state, or drops down the menu or panel.
    void WMLButtonDown(vcl::TMessage& Message);
    /// The release: the group toggle, then Click.
    void WMLButtonUp(vcl::TMessage& Message);
    /// A double click on the clickable part fires DblClick.
    void WMLButtonDblClk(vcl::TMessage& Message);
    /// Resets the state after a right-click menu.
    void WMRButtonUp(vcl::TMessage& Message);
    /// The hot state on; fires OnEnter.
    void CMMouseEnter(vcl::TMessage& Message);
    /// The hot state off; fires OnExit.
    void CMMouseLeave(vcl::TMessage& Message);
    /// The accelerator key of the caption: a full click.
    void CMDialogChar(vcl::TMessage& Message);
    /// Opens ExplorerPopup and waits for it to close.
    void WMExplorerPopupOpen(vcl::TMessage& Message);

    /// The left button is pressed on the main part (for subclasses and painting).
    bool mainPressed_ = false;
    /// The left button is pressed on the arrow part.
    bool dropDownPressed_ = false;
    /// The mouse is over the button.
    bool mouseInside_ = false;
    /// The ExplorerPopup is open.
    bool popupShown_ = false;

private:
    /// The steps of a left press and release, shared by the mouse and the accelerator (X, Y in
    /// client coordinates). Each returns false when an event handler freed the button.
    /// ClosedOwnPanel: the press is the one that closed this button's open panel, so it counts as a
    /// press while the panel is shown (it drops nothing down again).
    bool Press(int X, int Y, vcl::TShiftState Shift, bool OnMainPart, bool ClosedOwnPanel = false);
    bool Release(int X, int Y, vcl::TShiftState Shift);
    /// Whether client x lies on the arrow part of a ddsOffice button.
    bool OnArrowPart(int X) const;
    /// The pointer strictly inside the button's bounds in its parent (its own first column and
    /// first row count as outside).
    bool PointerInside() const;
    /// Fires one of the button's own notify events through a copy, so that a handler may free the
    /// button while it runs.
    void Fire(const vcl::TNotifyEvent& Event);

    /// The panel's loop ends on a press outside the panel, and that press reaches its window only
    /// after the loop has returned. When it is a press on this button, its time is kept here, so
    /// that the press closes the panel and does not open it again.
    bool closingPressPending_ = false;
    vcl::DWORD closingPressTime_ = 0;

    /// The buttons with the same parent and group index, this one excluded.
    template <class F> void ForEachSibling(F f);
    void SetPresetWidth(TKIVExplorerButtonButtonSize owner, int& slot, int Value);
    void SetPresetHeight(TKIVExplorerButtonButtonSize owner, int& slot, int Value);

    std::unique_ptr<vcl::TBitmap> bitmap_;
    std::unique_ptr<vcl::TBitmap> noFocusBitmap_;
    std::unique_ptr<vcl::TBitmap> disabledBitmap_;
    std::unique_ptr<vcl::TBitmap> grayBitmap_;
    std::unique_ptr<vcl::TBitmap> backgroundBitmap_;
    /// The caption's line layout as last drawn (made again when the face, text, flags or size of
    /// its rectangle change; the disabled look's two offset copies share it).
    vcl::TDrawTextCache captionText_;
    /// The last layout and the input it was computed from: equal input, equal layout.
    TLayoutInput layoutInput_;
    TButtonLayout layoutCached_;
    bool layoutValid_ = false;
    /// The last caption measurement: the same text, flags, width limit and face measure the same,
    /// so a paint that changes none of them reuses it (the face is held, so it cannot be replaced
    /// by another one at the same address).
    struct TMeasuredCaption {
        std::string Text;
        unsigned Flags = 0;
        int Limit = 0;
        std::shared_ptr<const vcl::text::Face> Face;
        int Right = 0, Bottom = 0;
    } measured_;

    bool default_ = false;
    vcl::TAlignment alignment_ = vcl::taCenter;
    bool allowAllUp_ = false;
    explorer::TBevelStyle bevelStyle_ = explorer::bsRaised;
    std::string caption_;
    int groupIndex_ = 0;
    bool down_ = false;
    vcl::TPopupMenu* dropDownMenu_ = nullptr;
    TKIVExplorerButtonDropDownStyle dropDownStyle_ = ddsIExplorer;
    bool ownEnabled_ = true;
    TKIVExplorerPopup* explorerPopup_ = nullptr;
    TKIVExplorerButtonLayout layout_ = blBitmapTop;
    TKIVExplorerButtonOptions options_{boPopupMark, boShowBevel, boShowDownPattern};
    TKIVExplorerButtonShadingType shadingType_ = stMedium;
    vcl::TColor unselectedFontColor_ = vcl::clWindowText;
    TSizePresets presets_;
    TKIVExplorerButtonButtonSize buttonSize_ = bsCustom;

    bool activeDefault_ = false;
    bool paintedSinceCreate_ = false;
    bool backgroundCaptured_ = false;
    bool captureObscured_ = false;
    bool regenerating_ = false;
    bool syncingSize_ = false;
};

// ---- Unit state, one copy for every button of the process ----
/// True when the system draws text with end ellipses (set by DetectWindowsVersion).
extern bool bool_Version95;
/// The shared 8 x 8 checker bitmap of the down pattern; built on first need by CreatePattern and
/// discarded by the destruction of any button.
extern vcl::TBitmap* pattern;
/// The drop-down panel that is open docked under a button.
extern TKIVExplorerPopup* CurrentPopup;
extern TKIVExplorerButton* CurrentButton; ///< the button that opened CurrentPopup

/// Sets bool_Version95 from the system's version query (GetVersionEx, replaceable with
/// SetVersionQuery); a query that throws leaves it True.
void DetectWindowsVersion();
/// Builds pattern (a new checker bitmap; a previous one is freed).
void CreatePattern();

} // namespace kiv

/// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kivexplbtn {
void Initialization(); ///< run-once: registers the unit's classes, then its start-up work
void Finalization();   ///< run-once: the unit's shut-down work, then unregisters its classes
void Register();       ///< design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState(); ///< the unit's run-once state: its initialisation counter and how often its start-up work has run
} // namespace kiv::Kivexplbtn
