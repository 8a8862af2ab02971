// The combo box (TCustomComboBox, TComboBox): a one-line edit field with caret and selection, a
// list of item strings and, for the drop-down styles, a button that opens the list. The edit field
// is drawn and edited by the control itself; positions in the field count characters (UTF-8 code
// points), not bytes. It cuts, copies and pastes with the application clipboard (app/Clipboard.h).
#pragma once

#include <memory>
#include <string>

#include "app/Clipboard.h" // the clipboard the field cuts, copies and pastes with
#include "controls/Controls.h"
#include "controls/ListBox.h"
#include "core/Strings.h"

namespace vcl {

// 32-bit values packed from two 16-bit words (the low word first), as messages carry them.
constexpr LPARAM MAKELONG(int low, int high) {
    return static_cast<LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(low))) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}
constexpr WORD LOWORD(uint64_t value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(uint64_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }


enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
VCL_ENUM_TYPE(TComboBoxStyle, "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
              "csOwnerDrawVariable")

class TCustomComboBox : public TWinControl {
    VCL_CLASS(TCustomComboBox, TWinControl)
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle value);
    // Whether the style has an edit field that takes free text (csDropDown, csSimple).
    bool HasEditField() const { return style_ == csDropDown || style_ == csSimple; }

    TStrings* Items() const { return items_.get(); }
    void SetItems(TStrings* value) { items_->Assign(value); }
    bool Sorted() const { return items_->Sorted(); }
    void SetSorted(bool value);

    // The chosen item (-1: none). Choosing an item puts its string into the text, all selected.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int value);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int value) { dropDownCount_ = value; }
    bool DroppedDown() const { return droppedDown_; }
    void SetDroppedDown(bool value);
    // Height of one list line.
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int value);
    // Longest text the user may type, in characters (0: no limit).
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value) { maxLength_ = value < 0 ? 0 : value; }

    // The edit field's selection, in characters.
    int SelStart() const { return std::min(anchor_, caret_); }
    void SetSelStart(int value);
    int SelLength() const { return std::abs(caret_ - anchor_); }
    void SetSelLength(int value);
    std::string SelText() const;
    // Replaces the selection with value (no change notification: a program edit).
    void SetSelText(const std::string& value);
    void SelectAll();
    // Where the caret stands (the moving end of the selection).
    int CaretPos() const { return caret_; }
    // The window of the open drop-down list (null while closed): a top-level popup below the
    // control, DropDownCount lines high at most, that never takes the focus.
    HWND ListWindow() const { return list_.hwnd; }

    void Clear();

    // The canvas that owner-drawn items are drawn on (bound while an item is being drawn).
    TCanvas* Canvas() const { return canvas_.get(); }

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    // Owner-draw styles: draws an item (the field's item has odComboBoxEdit in its state) and,
    // for csOwnerDrawVariable, measures the height of a list line.
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    // Called after the user changed the text of the edit field (typing, deleting, cutting, pasting)
    // or chose another item.
    virtual void Change();
    virtual void DropDown();
    // Without an OnDrawItem handler: the item's text on the canvas's brush.
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    bool OwnerDraw() const { return style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable; }

    void PaintWindow(HDC DC) override;
    void DefaultHandler(TMessage& message) override;
    void DoEnter() override;
    void DoExit() override;
    void Loaded() override;

    // Message handlers
    void CBSetEditSel(TMessage& m);
    void CBGetEditSel(TMessage& m);
    void CBSetCurSel(TMessage& m);
    void CBGetCurSel(TMessage& m);
    void CBShowDropDown(TMessage& m);
    void CBGetDroppedState(TMessage& m);
    void WMGetDlgCode(TMessage& m);
    void CMWantSpecialKey(TMessage& m);
    void WMCut(TMessage& m);
    void WMCopy(TMessage& m);
    void WMPaste(TMessage& m);
    void WMLButtonDown(TMessage& m);
    void CMFontChanged(TMessage& m);
    void CMTextChanged(TMessage& m);

private:
    // The edit field area and the button area, in client coordinates.
    TRect FieldRect() const;
    TRect ButtonRect() const;
    int EditHeight() const;
    void AdjustHeight();
    void ItemsChanged(TObject* Sender);
    // Sets the chosen item (-1 when out of range) and remembers its string.
    void Choose(int index);
    // The user edits: each fires Change when the text changed.
    void UserReplaceSelection(const std::string& with);
    void HandleKey(WORD key, TShiftState shift);
    void HandleChar(uint32_t ch);
    void SetSelection(int anchor, int caret);
    // Chooses an item as the user does (text, Click, Change).
    void UserChoose(int index);
    int TextLength() const;
    void Paint(TCanvas* canvas);
    // The drop-down list window: opening, closing, its messages and painting.
    void OpenList();
    bool ListMessage(HWND hwnd, TMessage& m);
    // The lines the open list shows at once, and its first line (kept within the items; the
    // list's scroll bar follows it).
    int ListLines() const;
    void SetListTop(int top);
    void PaintList(HDC dc);
    int ListItemAt(int y);
    // Height of list line `index` (measured for csOwnerDrawVariable).
    int LineHeight(int index);
    // Draws item `index` in `rect` with the standard look or through DrawItem, on canvas_ bound to dc.
    void DrawLine(HDC dc, int index, const TRect& rect, TOwnerDrawState state);

    // Owns the list window (destroyed with the control or when the list closes).
    struct ListWindowOwner {
        HWND hwnd = nullptr;
        void Reset();
        ~ListWindowOwner() { Reset(); }
    };

    std::unique_ptr<TStringList> items_;
    std::unique_ptr<TControlCanvas> canvas_;
    TComboBoxStyle style_ = csDropDown;
    int itemIndex_ = -1;
    std::string chosen_;
    int dropDownCount_ = 8;
    int itemHeight_ = 13;
    int maxLength_ = 0;
    int anchor_ = 0;
    int caret_ = 0;
    bool droppedDown_ = false;
    bool settingText_ = false;
    int listTop_ = 0;
    int listHot_ = -1; // the highlighted line of the open list
    ListWindowOwner list_;
};

class TComboBox : public TCustomComboBox {
    VCL_CLASS(TComboBox, TCustomComboBox)
public:
    explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
};

} // namespace vcl
