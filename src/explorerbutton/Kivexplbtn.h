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
#include "packages/UnitInit.h"

namespace kiv {

class TKIVExplorerButton;
class TKIVExplorerPopup;

// The button's bevel style: the class library's two-valued TBevelStyle (a nested namespace keeps
// its value names apart from other units' bevel enumerations).
namespace explorer {
enum TBevelStyle { bsLowered, bsRaised };
VCL_ENUM_TYPE(TBevelStyle, "bsLowered", "bsRaised")
} // namespace explorer

// Posted by a button to itself to open its drop-down panel outside the mouse handler.
constexpr vcl::UINT WM_EXPLORERPOPUPOPEN = vcl::WM_USER + 100;
// Posted by a transparent button's paint to itself: regenerate once the paint has ended.
constexpr vcl::UINT WM_EXPLORERREGENERATE = vcl::WM_USER + 101;

// The flat explorer-style button.
class TKIVExplorerButton : public vcl::TCustomControl {
    VCL_CLASS(TKIVExplorerButton, vcl::TCustomControl)
public:
    explicit TKIVExplorerButton(vcl::TComponent* AOwner);
    ~TKIVExplorerButton() override;

    // ---- Published properties, in declaration order ----
    bool Cancel = false; // Escape clicks the button
    bool Default() const { return default_; }
    void SetDefault(bool Value);
    vcl::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(vcl::TAlignment Value);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool Value);
    explorer::TBevelStyle BevelStyle() const { return bevelStyle_; }
    void SetBevelStyle(explorer::TBevelStyle Value);
    vcl::TBitmap* NoFocusBitmap() const { return noFocusBitmap_.get(); }
    void SetNoFocusBitmap(vcl::TBitmap* Value);
    vcl::TBitmap* Bitmap() const { return bitmap_.get(); }
    void SetBitmap(vcl::TBitmap* Value);
    // The button's own caption (the platform control's text is not used).
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int Value);
    vcl::TBitmap* DisabledBitmap() const { return disabledBitmap_.get(); }
    void SetDisabledBitmap(vcl::TBitmap* Value);
    bool Down() const { return down_; }
    void SetDown(bool Value);
    vcl::TPopupMenu* DropDownMenu() const { return dropDownMenu_; }
    void SetDropDown(vcl::TPopupMenu* Value);
    TKIVExplorerButtonDropDownStyle DropDownStyle() const { return dropDownStyle_; }
    void SetDropDownStyle(TKIVExplorerButtonDropDownStyle Value);
    // The button's own enabled state: the window stays enabled for the platform (and CanFocus
    // does not see this value); every handler of the button consults it.
    bool Enabled() const { return ownEnabled_; }
    void SetEnabled(bool Value) override;
    TKIVExplorerPopup* ExplorerPopup() const { return explorerPopup_; }
    void SeTKIVExplorerPopup(TKIVExplorerPopup* Value);
    TKIVExplorerButtonLayout Layout() const { return layout_; }
    void SetLayout(TKIVExplorerButtonLayout Value);
    TKIVExplorerButtonOptions Options() const { return options_; }
    void SetOptions(TKIVExplorerButtonOptions Value);
    TKIVExplorerButtonShadingType ShadingType() const { return shadingType_; }
    void SetShadingType(TKIVExplorerButtonShadingType Value);
    vcl::TColor UnselectedFontColor() const { return unselectedFontColor_; }
    void SetUnselectedFontColor(vcl::TColor Value);
    vcl::TNotifyEvent OnEnter;         // the mouse entered the button (not focus)
    vcl::TNotifyEvent OnExit;          // the mouse left the button (not focus)
    vcl::TNotifyEvent OnDropDownClick; // a press drops something down
    int SmallWidth() const { return presets_.SmallWidth; }
    void SetSmallWidth(int Value);
    int SmallHeight() const { return presets_.SmallHeight; }
    void SetSmallHeight(int Value);
    int LargeWidth() const { return presets_.LargeWidth; }
    void SetLargeWidth(int Value);
    int LargeHeight() const { return presets_.LargeHeight; }
    void SetLargeHeight(int Value);
    int CustomWidth() const { return presets_.CustomWidth; }
    void SetCustomWidth(int Value);
    int CustomHeight() const { return presets_.CustomHeight; }
    void SetCustomHeight(int Value);
    TKIVExplorerButtonButtonSize ButtonSize() const { return buttonSize_; }
    void SetButtonSize(TKIVExplorerButtonButtonSize Value);

    // ---- Public methods ----
    void Click() override;
    // Gives the window the default or the plain push-button style (only while it exists).
    virtual void SetButtonStyle(bool ADefault);
    // Drops the hot and pressed state (and the down state of an ungrouped button), then repaints.
    void GetLost();

    // The glyph effects with this button's shading, size preset, options and parent colour.
    void CreateGrayscaleBitmap(vcl::TBitmap* Dest, vcl::TBitmap* Source);
    void DrawTransparentBitmap(vcl::TCanvas* Canvas, vcl::TBitmap* Bitmap, int X, int Y);
    void DrawDisabledBitmap(vcl::TCanvas* Canvas, int X, int Y, vcl::TBitmap* Bitmap);

    // The grey glyph (streamed as "IBitmap") and the capture behind a transparent button.
    vcl::TBitmap* GrayBitmap() const { return grayBitmap_.get(); }
    vcl::TBitmap* BackgroundBitmap() const { return backgroundBitmap_.get(); }

    // Internal state, readable for painting and tests.
    bool ActiveDefault() const { return activeDefault_; }
    bool MainPressed() const { return mainPressed_; }
    bool DropDownPressed() const { return dropDownPressed_; }
    bool MouseInside() const { return mouseInside_; }
    bool PopupShown() const { return popupShown_; }
    bool BackgroundCaptured() const { return backgroundCaptured_; }

    void DefineProperties(vcl::TFiler& Filer) override;
    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    // The layout Paint uses now: the caption measured with the button's font on canvas C.
    TButtonLayout CurrentLayout(vcl::TCanvas* C, std::string& Text);

    // Measures the caption into R (width limit R.Right on entry); appends a space to Text for
    // boWordWrap. Returns the height DrawText reports.
    int ComputeExtent(std::string& Text, vcl::TRect& R, vcl::TCanvas* Canvas);
    void DrawTheText(vcl::TCanvas* Canvas, const vcl::TRect& Rect, const std::string& Text);
    void DrawDisabledText(vcl::TCanvas* Canvas, const vcl::TRect& Rect, const std::string& Text);
    void DrawOutline(vcl::TCanvas* Canvas, bool Pressed);
    void DrawPopupMark(vcl::TCanvas* Canvas, int X, int Y);
    // True when another window covers one of the four probe points inside the button's edge.
    bool Obscured();
    // Resizes the button by one pixel and back, so that the window is recreated and painted anew.
    void Regenerate();
    bool CaptureObscured() const { return captureObscured_; }
    bool PaintedSinceCreate() const { return paintedSinceCreate_; }

protected:
    void CreateParams(vcl::TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;
    // Copies the screen under the button into BackgroundBitmap.
    void CaptureBackground();
    // After a move or resize: a transparent button drops its capture and recreates its window.
    void InvalidateCapture();

    void BitmapChange(vcl::TObject* Sender);
    void NoFocusBitmapChange(vcl::TObject* Sender);
    void DisabledBitmapChange(vcl::TObject* Sender);
    void ReadIBitmap(vcl::TStream& Stream);
    void WriteIBitmap(vcl::TStream& Stream);

    // Message handlers
    void CMDialogKey(vcl::TMessage& Message);
    void CMFocusChanged(vcl::TMessage& Message);
    void WMSize(vcl::TMessage& Message);
    void WMMove(vcl::TMessage& Message);
    void WMEraseBkgnd(vcl::TMessage& Message);
    void WMExplorerRegenerate(vcl::TMessage& Message);
    void CMSysColorChange(vcl::TMessage& Message);
    // Mouse and accelerator (ButtonInteraction.cpp)
    void WMLButtonDown(vcl::TMessage& Message);
    void WMLButtonUp(vcl::TMessage& Message);
    void WMLButtonDblClk(vcl::TMessage& Message);
    void WMRButtonUp(vcl::TMessage& Message);
    void CMMouseEnter(vcl::TMessage& Message);
    void CMMouseLeave(vcl::TMessage& Message);
    void CMDialogChar(vcl::TMessage& Message);
    void WMExplorerPopupOpen(vcl::TMessage& Message);

    // Whether this button is down or has the mouse pressed on a part (for subclasses and painting).
    bool mainPressed_ = false;
    bool dropDownPressed_ = false;
    bool mouseInside_ = false;
    bool popupShown_ = false;

private:
    // The steps of a left press and release, shared by the mouse and the accelerator (X, Y in
    // client coordinates). Each returns false when an event handler freed the button.
    // ClosedOwnPanel: the press is the one that closed this button's open panel, so it counts as a
    // press while the panel is shown (it drops nothing down again).
    bool Press(int X, int Y, vcl::TShiftState Shift, bool OnMainPart, bool ClosedOwnPanel = false);
    bool Release(int X, int Y, vcl::TShiftState Shift);
    // Whether client x lies on the arrow part of a ddsOffice button.
    bool OnArrowPart(int X) const;
    // The pointer strictly inside the button's bounds in its parent (its own first column and
    // first row count as outside).
    bool PointerInside() const;
    // Fires one of the button's own notify events through a copy, so that a handler may free the
    // button while it runs.
    void Fire(const vcl::TNotifyEvent& Event);

    // The panel's loop ends on a press outside the panel, and that press reaches its window only
    // after the loop has returned. When it is a press on this button, its time is kept here, so
    // that the press closes the panel and does not open it again.
    bool closingPressPending_ = false;
    vcl::DWORD closingPressTime_ = 0;

    // The buttons with the same parent and group index, this one excluded.
    template <class F> void ForEachSibling(F f);
    void SetPresetWidth(TKIVExplorerButtonButtonSize owner, int& slot, int Value);
    void SetPresetHeight(TKIVExplorerButtonButtonSize owner, int& slot, int Value);

    std::unique_ptr<vcl::TBitmap> bitmap_;
    std::unique_ptr<vcl::TBitmap> noFocusBitmap_;
    std::unique_ptr<vcl::TBitmap> disabledBitmap_;
    std::unique_ptr<vcl::TBitmap> grayBitmap_;
    std::unique_ptr<vcl::TBitmap> backgroundBitmap_;
    // The off-screen buffer Paint draws on: its pixels and its canvas (with the canvas's pen, brush
    // and font) are kept from paint to paint; the device context on the pixels lives only while
    // a paint runs.
    vcl::TSurface offscreenPixels_;
    std::unique_ptr<vcl::TCanvas> offscreenCanvas_;
    // The last caption measurement: the same text, flags, width limit and face measure the same,
    // so a paint that changes none of them reuses it (the face is held, so it cannot be replaced
    // by another one at the same address).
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
// True when the system draws text with end ellipses (set by DetectWindowsVersion).
extern bool bool_Version95;
// The shared 8 x 8 checker bitmap of the down pattern; built on first need by CreatePattern and
// discarded by the destruction of any button.
extern vcl::TBitmap* pattern;
// The drop-down panel that is open docked under a button, and that button.
extern TKIVExplorerPopup* CurrentPopup;
extern TKIVExplorerButton* CurrentButton;

// Sets bool_Version95 from the system's version query (GetVersionEx, replaceable with
// SetVersionQuery); a query that throws leaves it True.
void DetectWindowsVersion();
// Builds pattern (a new checker bitmap; a previous one is freed).
void CreatePattern();

} // namespace kiv

// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kivexplbtn {
void Initialization(); // run-once: registers the unit's classes, then its start-up work
void Finalization();   // run-once: the unit's shut-down work, then unregisters its classes
void Register();       // design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState();
} // namespace kiv::Kivexplbtn
