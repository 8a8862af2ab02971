// Common dialogs: TCommonDialog, the base of the dialogs an application shows with Execute, and
// TColorDialog, the colour-picking dialog (48 basic colours, 16 custom colour slots, an RGB editor).
//
// CustomColors holds lines "ColorA=hex" .. "ColorP=hex" as the class library keeps them: the hex
// digits are the TColor value itself, 0x00BBGGRR written with six upper-case digits, so pure red
// is "ColorA=0000FF" and pure blue "ColorA=FF0000". Lines that are not ColorA..ColorP, have no '=',
// or whose value is not one to six hexadecimal digits are ignored (the slot stays white); a
// confirmed Execute writes the sixteen slots back (replacing the value of a slot's line, or adding
// the line) and keeps every other line.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/Forms.h"
#include "controls/StdCtrls.h"
#include "core/Strings.h"

namespace vcl {

class TCommonDialog : public TComponent {
    VCL_CLASS(TCommonDialog, TComponent)
public:
    explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool value) { ctl3D_ = value; }
    THelpContext HelpContext() const { return helpContext_; }
    void SetHelpContext(THelpContext value) { helpContext_ = value; }

    // Shows the dialog modally; true when the user confirmed it.
    virtual bool Execute() = 0;

    TNotifyEvent OnShow;  // the dialog is about to appear
    TNotifyEvent OnClose; // the dialog has closed (confirmed or not)

protected:
    virtual void DoShow() { OnShow(this); }
    virtual void DoClose() { OnClose(this); }

private:
    bool ctl3D_ = true;
    THelpContext helpContext_ = 0;
};

enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
VCL_ENUM_TYPE(TColorDialogOption, "cdFullOpen", "cdPreventFullOpen", "cdShowHelp", "cdSolidColor", "cdAnyColor")
using TColorDialogOptions = TSet<TColorDialogOption>;

constexpr int MaxCustomColors = 16;
using TCustomColorArray = std::array<TColor, MaxCustomColors>;

// The 48 basic colours of the dialog, row by row (8 columns, 6 rows).
const std::array<TColor, 48>& BasicColors();
// The sixteen custom colour slots that CustomColors lines describe (white where none is valid).
TCustomColorArray ReadCustomColors(const TStrings& lines);
// Writes the slots into lines: each ColorA..ColorP line gets its slot's value (a missing one is
// added at the end); other lines stay as they are.
void WriteCustomColors(const TCustomColorArray& colors, TStrings& lines);
// The value of one slot's line: six upper-case hex digits of the TColor.
std::string CustomColorText(TColor color);

// A grid of colour swatches, selectable with the mouse and the arrow keys. OnChange fires when
// the user selects another swatch.
class TColorGrid : public TCustomControl {
    VCL_CLASS(TColorGrid, TCustomControl)
public:
    static constexpr int CellWidth = 26;
    static constexpr int CellHeight = 22;

    TColorGrid(TComponent* AOwner, int columns, std::vector<TColor> colors);

    int Columns() const { return columns_; }
    int Count() const { return static_cast<int>(colors_.size()); }
    TColor Colors(int index) const { return colors_.at(static_cast<size_t>(index)); }
    void SetColors(int index, TColor color);
    // The selected swatch (-1: none).
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int value);
    // The swatch the keyboard moves from: the selected one, else the first.
    int FocusIndex() const { return itemIndex_ >= 0 ? itemIndex_ : 0; }
    TRect CellRect(int index) const;
    // The swatch under a client point, or -1.
    int IndexAt(int x, int y) const;

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void UserSelect(int index);
    void WMGetDlgCode(TMessage& m);
    void CMEnter(TMessage& m);
    void CMExit(TMessage& m);

private:
    int columns_ = 8;
    std::vector<TColor> colors_;
    int itemIndex_ = -1;
};

// The dialog form TColorDialog shows (caption "Color"): the basic colour grid, the custom colour
// grid, "Define Custom Colors >>", OK, Cancel and (with cdShowHelp) Help on the left; when fully
// open, a preview of the current colour, Red/Green/Blue edit fields (0 to 255) and
// "Add to Custom Colors" on the right.
class TColorDialogForm : public TForm {
    VCL_CLASS(TColorDialogForm, TForm)
public:
    static constexpr int CollapsedWidth = 224;
    static constexpr int FullWidth = 440;

    TColorDialogForm(TColor start, const TCustomColorArray& custom, TColorDialogOptions options);

    // The colour chosen so far (a plain RGB value).
    TColor CurrentColor() const { return current_; }
    // Makes a colour current and shows it in the RGB fields and the preview.
    void SetCurrentColor(TColor color);
    const TCustomColorArray& CustomColors() const { return custom_; }
    // The custom slot "Add to Custom Colors" fills next.
    int AddTarget() const { return addTarget_; }
    bool FullOpen() const { return fullOpen_; }
    // Shows the RGB editor (what "Define Custom Colors >>" does).
    void OpenFull();
    void AddToCustomColors();
    // Where the preview of the current colour is drawn.
    TRect PreviewRect() const;

    TColorGrid* BasicGrid = nullptr;
    TColorGrid* CustomGrid = nullptr;
    TButton* DefineButton = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;
    TButton* HelpButton = nullptr;
    TButton* AddButton = nullptr;
    TEdit* RedEdit = nullptr;
    TEdit* GreenEdit = nullptr;
    TEdit* BlueEdit = nullptr;

protected:
    void Paint() override;

private:
    TEdit* AddChannel(const std::string& caption, int top);
    void ChannelChanged(TEdit* edit);
    void ShowChannels();
    std::vector<TControl*> fullPane_;
    TColor current_ = clBlack;
    TCustomColorArray custom_{};
    int addTarget_ = 0;
    bool fullOpen_ = false;
};

class TColorDialog : public TCommonDialog {
    VCL_CLASS(TColorDialog, TCommonDialog)
public:
    explicit TColorDialog(TComponent* AOwner);
    ~TColorDialog() override;

    // The colour the dialog starts with and, after a confirmed Execute, the colour chosen.
    TColor Color() const { return color_; }
    void SetColor(TColor value) { color_ = value; }
    TStrings* CustomColors() const { return customColors_.get(); }
    void SetCustomColors(TStrings* value) { customColors_->Assign(value); }
    TColorDialogOptions Options() const { return options_; }
    void SetOptions(TColorDialogOptions value) { options_ = value; }

    // Shows the dialog. OK: Color and CustomColors take the dialog's values, true. Cancel, Escape
    // or the close box: false, and both stay as they were.
    bool Execute() override;
    // The dialog form while Execute runs (null otherwise).
    TColorDialogForm* Form() const { return form_; }

private:
    TColor color_ = clBlack;
    std::unique_ptr<TStringList> customColors_ = std::make_unique<TStringList>();
    TColorDialogOptions options_;
    TColorDialogForm* form_ = nullptr;
};

} // namespace vcl
