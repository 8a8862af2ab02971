// The list box (TCustomListBox, TListBox): a windowed control that shows a column of strings, one
// of which may be selected. It draws the items itself, or lets the program draw them (owner draw)
// on a canvas prepared for each item; the keyboard and the mouse change the selection. A list
// longer than its window shows the window's vertical scroll bar (see windowing/ScrollBar.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/Controls.h"
#include "controls/Forms.h"
#include "core/Strings.h"

namespace vcl {

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
VCL_ENUM_TYPE(TListBoxStyle, "lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable")

// What an owner-drawn item is: selected, focused (the item with the caret of a focused control) ...
enum TOwnerDrawStateFlag {
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odDefault,
    odHotLight,
    odInactive,
    odNoAccel,
    odNoFocusRect,
    odReserved1,
    odReserved2,
    odComboBoxEdit,
};
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;

class TCustomListBox;

using TDrawItemEvent = TEvent<TWinControl*, int, TRect, TOwnerDrawState>; // Control, Index, Rect, State
using TMeasureItemEvent = TEvent<TWinControl*, int, int&>;                 // Control, Index, Height

// The Items of a list box: the strings live here; every change is reported to the list box,
// which keeps its selection and top item in step and repaints.
class TListBoxStrings : public TStrings {
    VCL_CLASS(TListBoxStrings, TStrings)
public:
    explicit TListBoxStrings(TCustomListBox* owner) : listBox_(owner) {}

    int Count() const override { return static_cast<int>(items_.size()); }
    std::string Get(int index) const override;
    void Put(int index, const std::string& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* obj) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    // In a sorted list box the new string goes where the order puts it (after equal ones).
    int Add(const std::string& s) override;
    int IndexOf(const std::string& s) const override;

protected:
    void SetUpdateState(bool updating) override;

private:
    friend class TCustomListBox;
    struct Item {
        std::string Text;
        TObject* Object = nullptr;
        int Height = 0; // measured height (variable owner draw only)
    };
    void CheckIndex(int index, bool allowEnd) const;
    TCustomListBox* listBox_;
    std::vector<Item> items_;
};

class TCustomListBox : public TWinControl {
    VCL_CLASS(TCustomListBox, TWinControl)
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* Items() const { return items_.get(); }
    void SetItems(TStrings* value) { items_->Assign(value); }
    void Clear() { items_->Clear(); }

    // Sorting keeps the list in case-insensitive order; switching it on sorts what is there.
    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle value);
    // The height of an item. A standard list box uses its font's height once its window exists;
    // before that (and for owner draw) the stored value (13 by default). Values below 1 are ignored.
    int ItemHeight() const;
    void SetItemHeight(int value);
    // The selected item, -1 for none. Out-of-range values select nothing.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int value);
    // The first item shown at the top of the client area; at most the one that puts the last item
    // at the bottom.
    int TopIndex() const { return topIndex_; }
    void SetTopIndex(int value);
    // With IntegralHeight the control's height shows whole items only (rounded down, at least one).
    bool IntegralHeight() const { return integralHeight_; }
    void SetIntegralHeight(bool value);
    // bsSingle: a sunken two-pixel edge (a one-pixel line without Ctl3D) in the non-client area.
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    TCanvas* Canvas() const { return canvas_.get(); }

    // The item at a client point; -1 (Existing) or Count (not Existing) when no item is there.
    int ItemAtPos(TPoint Pos, bool Existing) const;
    // The rectangle of an item in client coordinates (items above TopIndex lie above the top).
    TRect ItemRect(int Index) const;
    // Scrolls so that the item is fully visible (as far as the client area allows).
    void MakeVisible(int Index);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void DefaultHandler(TMessage& message) override;

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    friend class TListBoxStrings;
    // Draws one item on Canvas, which is prepared: the control's font and brush, the highlight
    // colours for a selected item. The default hands over to OnDrawItem, or fills the rectangle
    // with the brush and writes the text at Rect.Left + 2.
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    // The height of an item of a variable owner-draw list box (the default asks OnMeasureItem).
    virtual void MeasureItem(int Index, int& Height);
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void PaintWindow(HDC DC) override;
    void CMFontChanged(TMessage& m);
    void CMCtl3DChanged(TMessage& m);

private:
    // The height used for layout: the font's for lbStandard, the stored value otherwise.
    int EffectiveItemHeight() const;
    int HeightOf(int index) const;
    int FrameWidth() const;
    int PageCount() const;
    int MaxTopIndex() const;
    // Called by the strings after each change (index of the change, +1 inserted, -1 deleted).
    void ItemInserted(int index);
    void ItemDeleted(int index);
    void ItemsCleared();
    void ItemsChanged();
    // Moves the selection as the user did it: scrolls it into view and fires OnClick on a change.
    void UserSelect(int index);
    void ApplyIntegralHeight(int& height) const;
    // Shows the scroll bar when the items do not fit (hides it when they do) and sets its range
    // (the items), page (the rows that fit) and position (TopIndex).
    void UpdateScrollBar();
    // WM_VSCROLL from the bar: a line, a page, the thumb's position, the top or the bottom.
    void Scroll(int request);
    // Selects the item under a pointer that moves with the button held down.
    void TrackTo(TPoint p);
    void SortItems();

    std::unique_ptr<TListBoxStrings> items_;
    std::unique_ptr<TControlCanvas> canvas_;
    bool sorted_ = false;
    TListBoxStyle style_ = lbStandard;
    int itemHeight_ = 13;
    int itemIndex_ = -1;
    int topIndex_ = 0;
    bool integralHeight_ = false;
    TBorderStyle borderStyle_ = bsSingle;
    bool tracking_ = false;       // the left button went down on the list and is still down
    bool updatingScrollBar_ = false; // showing or hiding the bar resizes the client area
    mutable int fontHeight_ = -1; // cached text height of the font, -1 when unknown
};

class TListBox : public TCustomListBox {
    VCL_CLASS(TListBox, TCustomListBox)
public:
    explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};

} // namespace vcl
