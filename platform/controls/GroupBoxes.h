// Containers with a caption in their frame: the group box (TCustomGroupBox, TGroupBox) and the
// radio group (TCustomRadioGroup, TRadioGroup), a group box that makes one radio button per line of
// its Items and keeps the index of the checked one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/CheckBoxes.h"
#include "controls/Controls.h"
#include "core/Strings.h"

namespace vcl {

// An etched frame (a single dark one without Ctl3D) whose top runs through the middle of the
// caption's line; the caption stands 8 pixels from the left on the control's colour. Children
// align inside the frame, below the caption. Its accelerator focuses its first child.
class TCustomGroupBox : public TCustomControl {
    VCL_CLASS(TCustomGroupBox, TCustomControl)
public:
    explicit TCustomGroupBox(TComponent* AOwner);

protected:
    void Paint() override;
    void AdjustClientRect(TRect& Rect) const override;
    int CaptionHeight() const;
    void CMDialogChar(TMessage& m);
    void CMTextChanged(TMessage& m);
    void CMFontChanged(TMessage& m);
    void CMEnabledChanged(TMessage& m);
};

class TGroupBox : public TCustomGroupBox {
    VCL_CLASS(TGroupBox, TCustomGroupBox)
public:
    explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
};

class TCustomRadioGroup;

// One button of a radio group: made, placed and freed by the group (owned by it, so form files
// never store it); checking it sets the group's ItemIndex.
class TGroupButton : public TRadioButton {
    VCL_CLASS(TGroupButton, TRadioButton)
public:
    TGroupButton(TCustomRadioGroup* group, int index);
    void Click() override;
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

private:
    TCustomRadioGroup* group_;
    int index_;
};

// The place of each button in a radio group's client area (pure layout): the buttons fill the
// columns top to bottom, ceil(count / columns) to a column; columns share the width less 10
// pixels and start 8 pixels in; rows share the height below the caption line (textHeight) less 5.
std::vector<TRect> RadioGroupButtonRects(int width, int height, int textHeight, int count, int columns);

class TCustomRadioGroup : public TCustomGroupBox {
    VCL_CLASS(TCustomRadioGroup, TCustomGroupBox)
public:
    explicit TCustomRadioGroup(TComponent* AOwner);
    ~TCustomRadioGroup() override;

    TStrings* Items() const { return items_.get(); }
    void SetItems(TStrings* value) { items_->Assign(value); }
    // -1: no button checked. Values outside the items are ignored.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int value);
    // 1 to 16.
    int Columns() const { return columns_; }
    void SetColumns(int value);

    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    TRadioButton* Buttons(int index) const;

    void Loaded() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    friend class TGroupButton;
    void ButtonClicked(int index);
    void ItemsChanged();
    void UpdateButtons();
    void ArrangeButtons();
    void UpdateTabStops();
    void CMEnabledChanged(TMessage& m);
    void CMFontChanged(TMessage& m);

private:
    std::unique_ptr<TStringList> items_;
    std::vector<TGroupButton*> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
    bool updating_ = false;
};

class TRadioGroup : public TCustomRadioGroup {
    VCL_CLASS(TRadioGroup, TCustomRadioGroup)
public:
    explicit TRadioGroup(TComponent* AOwner) : TCustomRadioGroup(AOwner) {}
};

} // namespace vcl
