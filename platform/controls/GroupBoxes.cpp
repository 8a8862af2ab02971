/*
 * Provides a framed group box with its caption cut into the top line, and a radio group built on
 * it. The radio group keeps one TGroupButton for each line of Items, laid out in columns by
 * RadioGroupButtonRects. ItemIndex and the checked button stay in step through ButtonClicked,
 * which the updating_ flag mutes during changes the group makes itself. While a form file is read,
 * the index is only stored; Loaded checks it and builds the buttons.
 */
#include "controls/GroupBoxes.h"

#include <algorithm>

#include "controls/ControlText.h"
#include "core/ClassRegistry.h"
#include "graphics/MemoryCanvas.h"
#include "graphics/text/TextFormat.h"

namespace vcl {

// ---- Class descriptions ----

const TClassInfo& TCustomGroupBox::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TCustomGroupBox>("TCustomGroupBox")
                                       .Message(CM_DIALOGCHAR, &TCustomGroupBox::CMDialogChar)
                                       .Message(CM_TEXTCHANGED, &TCustomGroupBox::CMTextChanged)
                                       .Message(CM_FONTCHANGED, &TCustomGroupBox::CMFontChanged)
                                       .Message(CM_ENABLEDCHANGED, &TCustomGroupBox::CMEnabledChanged)
                                       .Build();
    return info;
}

const TClassInfo& TGroupBox::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TGroupBox> b("TGroupBox");
        PublishProps(b, {"Align", "Caption"});
        PublishProp(b, "Color", clBtnFace);
        PublishProps(b, {"Ctl3D", "DragCursor", "DragMode", "Enabled", "Font"});
        // The default matches the constructor's SetParentColor(false).
        PublishProp(b, "ParentColor", 0);
        PublishProps(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder",
                         "TabStop", "Visible", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",
                         "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
        return b.Build();
    }();
    return info;
}
static TClassRegistration registerGroupBox(TGroupBox::StaticClassInfo());

const TClassInfo& TGroupButton::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TGroupButton>("TGroupButton").Build();
    return info;
}

const TClassInfo& TCustomRadioGroup::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TCustomRadioGroup>("TCustomRadioGroup")
                                       .Message(CM_ENABLEDCHANGED, &TCustomRadioGroup::CMEnabledChanged)
                                       .Message(CM_FONTCHANGED, &TCustomRadioGroup::CMFontChanged)
                                       .Build();
    return info;
}

const TClassInfo& TRadioGroup::StaticClassInfo() {
    static const TClassInfo info = [] {
        using R = TCustomRadioGroup;
        ClassBuilder<TRadioGroup> b("TRadioGroup");
        PublishProps(b, {"Align", "Caption"});
        PublishProp(b, "Color", clBtnFace);
        b.Prop("Columns", &R::Columns, &R::SetColumns, 1);
        PublishProps(b, {"Ctl3D", "DragCursor", "DragMode", "Enabled", "Font"});
        // -1 means no item is selected.
        b.Prop("ItemIndex", &R::ItemIndex, &R::SetItemIndex, -1);
        b.Prop("Items", &R::Items, &R::SetItems);
        PublishProp(b, "ParentColor", 0);
        PublishProps(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder",
                         "TabStop", "Visible", "OnClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter",
                         "OnExit", "OnStartDrag"});
        return b.Build();
    }();
    return info;
}
static TClassRegistration registerRadioGroup(TRadioGroup::StaticClassInfo());

// ---- TCustomGroupBox ----

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
    // csAcceptsControls lets other controls be placed inside the box.
    SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable});
    SetBounds(Left(), Top(), 185, 105);
    SetParentColor(false);
    SetColor(clBtnFace);
}

int TCustomGroupBox::CaptionHeight() const {
    TMemoryCanvas measure(Font());
    // The caption height is the text height of "0" in the box's font.
    return measure->TextHeight("0");
}

// Starts from the base rect, reserves the caption height at the top, then insets by one pixel, or
// two with Ctl3D. For example, (0,0,185,105) with text height 13 and Ctl3D becomes (2,15,183,103).
void TCustomGroupBox::AdjustClientRect(TRect& Rect) const {
    TCustomControl::AdjustClientRect(Rect);
    Rect.Top += CaptionHeight();
    InflateRect(Rect, -1, -1);
    if (Ctl3D()) InflateRect(Rect, -1, -1);
}

void TCustomGroupBox::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Font->Assign(Font());
    const int h = canvas->TextHeight("0");
    canvas->Brush->SetStyle(bsSolid);
    canvas->Brush->SetColor(Color());
    canvas->FillRect(ClientRect());
    // The top line sits at half the text height, through the caption's middle; h = 13 gives y = 5.
    TRect frame{0, h / 2 - 1, Width(), Height()};
    if (Ctl3D()) {
        // Etched: a highlight frame one pixel right and down under a shadow frame.
        TRect light = frame;
        light.Left += 1;
        light.Top += 1;
        canvas->Brush->SetColor(clBtnHighlight);
        canvas->FrameRect(light);
        // The shadow frame is the light frame moved back: it shares the outer frame's left and top
        // but ends one pixel short on the right and bottom.
        OffsetRect(light, -1, -1);
        canvas->Brush->SetColor(clBtnShadow);
        canvas->FrameRect(light);
    } else {
        canvas->Brush->SetColor(clWindowFrame);
        canvas->FrameRect(frame);
    }
    if (Caption().empty()) return;
    TRect text{8, 0, 0, h};
    // The rect starts 8 pixels in; DT_CALCRECT widens it to fit the caption.
    DrawText(canvas->Handle(), Caption(), &text, DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
    // The caption's background cuts the frame's top line.
    canvas->Brush->SetStyle(bsSolid);
    canvas->Brush->SetColor(Color());
    canvas->FillRect(text);
    canvas->Font->SetColor(Font()->Color());
    DrawControlText(canvas, Caption(), text, DT_SINGLELINE | DT_LEFT, Enabled());
}

void TCustomGroupBox::CMDialogChar(TMessage& m) {
    // The box's accelerator moves focus into the box: to the control the first search finds, else
    // to one from the second search. Either way the key is consumed.
    if (IsAccel(static_cast<WORD>(m.WParam), Caption()) && CanFocus()) {
        if (TWinControl* first = FindNextControl(nullptr, true, true, true)) first->SetFocus();
        else if (TWinControl* any = FindNextControl(nullptr, true, false, true)) any->SetFocus();
        m.Result = 1;
        return;
    }
    TCustomControl::CMDialogChar(m);
}

void TCustomGroupBox::CMTextChanged(TMessage&) { Invalidate(); }

void TCustomGroupBox::CMFontChanged(TMessage& m) {
    TCustomControl::CMFontChanged(m);
    // A new font changes the caption height and therefore the client rect, so children are
    // realigned.
    Realign();
    Invalidate();
}

void TCustomGroupBox::CMEnabledChanged(TMessage& m) {
    TCustomControl::CMEnabledChanged(m);
    Invalidate();
}

// ---- TGroupButton ----

TGroupButton::TGroupButton(TCustomRadioGroup* group, int index) : TRadioButton(group), group_(group), index_(index) {
    SetParentColor(true);
    SetParent(group);
}

void TGroupButton::Click() {
    TRadioButton::Click();
    // The group is told only when the click left this button checked.
    if (Checked()) group_->ButtonClicked(index_);
}

// ---- TCustomRadioGroup ----

std::vector<TRect> RadioGroupButtonRects(int width, int height, int textHeight, int count, int columns) {
    std::vector<TRect> rects;
    if (count <= 0) return rects;
    columns = std::clamp(columns, 1, 16);
    const int perColumn = (count + columns - 1) / columns;
    const int columnWidth = std::max(0, (width - 10) / columns);
    const int space = std::max(0, height - textHeight - 5);
    const int rowHeight = space / perColumn;
    const int top = textHeight + 1 + (space % perColumn) / 2;
    for (int i = 0; i < count; ++i) {
        const int left = (i / perColumn) * columnWidth + 8;
        const int y = (i % perColumn) * rowHeight + top;
        rects.push_back({left, y, left + columnWidth, y + rowHeight});
    }
    return rects;
}

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), items_(std::make_unique<TStringList>()) {
    SetControlStyle({csSetCaption, csDoubleClicks, csReplicatable});
    items_->OnChange = [this](TObject*) { ItemsChanged(); };
}

TCustomRadioGroup::~TCustomRadioGroup() {
    // Detaching OnChange and setting updating_ stop callbacks from items and buttons destroyed
    // after this point.
    items_->OnChange = TNotifyEvent();
    updating_ = true;
}

TRadioButton* TCustomRadioGroup::Buttons(int index) const {
    // Any out-of-range index, including -1, gives nullptr.
    return index >= 0 && index < ButtonCount() ? buttons_[static_cast<size_t>(index)] : nullptr;
}

void TCustomRadioGroup::SetItemIndex(int value) {
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) {
        // The items may come after the index in a form file: Loaded applies it.
        itemIndex_ = value;
        return;
    }
    // Values out of range are ignored without an error.
    if (value < -1 || value >= ButtonCount()) return;
    if (value == itemIndex_) return;
    if (value < 0) {
        updating_ = true;
        // updating_ keeps ButtonClicked from reacting while the old button is unchecked.
        if (TRadioButton* b = Buttons(itemIndex_)) b->SetChecked(false);
        updating_ = false;
        itemIndex_ = -1;
        UpdateTabStops();
        return;
    }
    // Checking the button lands in ButtonClicked, which stores the index and clicks the group.
    Buttons(value)->SetChecked(true);
}

// Ignored during the group's own changes. Click fires only on a real change outside loading.
void TCustomRadioGroup::ButtonClicked(int index) {
    if (updating_) return;
    const bool changed = itemIndex_ != index;
    itemIndex_ = index;
    UpdateTabStops();
    if (changed && !ComponentState().Contains(csLoading) && !ComponentState().Contains(csReading)) Click();
}

void TCustomRadioGroup::SetColumns(int value) {
    value = std::clamp(value, 1, 16);
    if (columns_ == value) return;
    columns_ = value;
    ArrangeButtons();
    Invalidate();
}

void TCustomRadioGroup::ItemsChanged() {
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
    // An index beyond the new item count is reset to -1.
    if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
    UpdateButtons();
}

// One button per line of Items: extra buttons go, missing ones come, every caption follows its
// line, and the button of ItemIndex is the checked one.
void TCustomRadioGroup::UpdateButtons() {
    updating_ = true;
    const int count = items_->Count();
    while (ButtonCount() > count) {
        TGroupButton* last = buttons_.back();
        buttons_.pop_back();
        delete last;
    }
    while (ButtonCount() < count) buttons_.push_back(new TGroupButton(this, ButtonCount()));
    for (int i = 0; i < count; ++i) {
        TGroupButton* b = buttons_[static_cast<size_t>(i)];
        b->SetIndex(i);
        b->SetCaption(items_->Get(i));
        b->SetEnabled(Enabled());
        b->SetChecked(i == itemIndex_);
    }
    // The flag is cleared before arranging and tab stops, which do not depend on it.
    updating_ = false;
    ArrangeButtons();
    UpdateTabStops();
}

// The checked button is the group's tab stop; with none checked, the first one, so that Tab can
// still reach the group.
void TCustomRadioGroup::UpdateTabStops() {
    for (TGroupButton* b : buttons_) b->SetTabStop(b->Checked());
    if (itemIndex_ < 0 && !buttons_.empty()) buttons_.front()->SetTabStop(true);
}

void TCustomRadioGroup::ArrangeButtons() {
    if (buttons_.empty()) return;
    const std::vector<TRect> rects =
        RadioGroupButtonRects(Width(), Height(), CaptionHeight(), ButtonCount(), columns_);
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->SetBoundsRect(rects[i]);
}

void TCustomRadioGroup::Loaded() {
    TCustomGroupBox::Loaded();
    // Checks the index read from the form file against the items read with it.
    if (itemIndex_ >= items_->Count() || itemIndex_ < -1) itemIndex_ = -1;
    UpdateButtons();
}

void TCustomRadioGroup::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TCustomGroupBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Buttons are laid out again after every resize.
    ArrangeButtons();
}

void TCustomRadioGroup::CMEnabledChanged(TMessage& m) {
    TCustomGroupBox::CMEnabledChanged(m);
    for (TGroupButton* b : buttons_) b->SetEnabled(Enabled());
}

void TCustomRadioGroup::CMFontChanged(TMessage& m) {
    TCustomGroupBox::CMFontChanged(m);
    ArrangeButtons();
}

} // namespace vcl
