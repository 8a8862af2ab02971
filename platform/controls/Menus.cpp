/*
 * Encodes shortcuts as text, keeps the tree of menu items consistent, and runs a popup menu. Each
 * item points to its parent through `parent_`, and only a popup's hidden root item carries
 * `menu_`. MenuItemsChanged is called on the list's owner before any change to a child list.
 * TPopupMenu owns the root item. Popup runs OnPopup, then TrackMenu, then the chosen item's
 * OnClick, and checks the shared `alive_` flag between steps because any handler may destroy the
 * menu.
 */
#include "controls/Menus.h"

#include <algorithm>

#include "controls/MenuTracking.h"
#include "core/ClassBuilder.h"
#include "core/ClassRegistry.h"
#include "windowing/Messages.h"

namespace vcl {

// ---- Shortcuts ----

TShortCut ShortCut(WORD Key, TShiftState Shift) {
    // A key with any high-byte bit set would run into the modifier bits, so it gives scNone.
    // Example: 'S' (0x53) with ssCtrl gives 0x4053.
    if (Key & 0xFF00) return scNone;
    TShortCut result = Key;
    if (Shift.Contains(ssShift)) result |= scShift;
    if (Shift.Contains(ssCtrl)) result |= scCtrl;
    if (Shift.Contains(ssAlt)) result |= scAlt;
    return result;
}

namespace {

std::string KeyName(WORD key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
    // Covers F1 through F24; VK_F1 + 2 gives "F3".
    if (key >= VK_F1 && key < VK_F1 + 24) return std::string("F").append(std::to_string(key - VK_F1 + 1));
    switch (key) {
    case VK_BACK: return "BkSp";
    case VK_TAB: return "Tab";
    case VK_RETURN: return "Enter";
    case VK_ESCAPE: return "Esc";
    case VK_SPACE: return "Space";
    case VK_PRIOR: return "PgUp";
    case VK_NEXT: return "PgDn";
    case VK_END: return "End";
    case VK_HOME: return "Home";
    case VK_LEFT: return "Left";
    case VK_UP: return "Up";
    case VK_RIGHT: return "Right";
    case VK_DOWN: return "Down";
    case VK_INSERT: return "Ins";
    case VK_DELETE: return "Del";
    default: break;
    }
    // Otherwise, the first printable ASCII character (0x21 to 0x7E) that KeyForChar maps to this
    // key without shift names it. With no match the name is empty.
    bool shifted = false;
    for (uint32_t ch = 0x21; ch < 0x7F; ++ch)
        if (KeyForChar(ch, shifted) == key && !shifted) return std::string(1, static_cast<char>(ch));
    return {};
}

} // namespace

std::string ShortCutToText(TShortCut value) {
    // Only the low byte is named. An unnamed key gives empty text even with modifier bits set.
    // Example: 0x4053 gives "Ctrl+S", and prefixes always come in the order Shift, Ctrl, Alt.
    std::string name = KeyName(static_cast<WORD>(value & 0xFF));
    if (name.empty()) return {};
    std::string prefix;
    if (value & scShift) prefix += "Shift+";
    if (value & scCtrl) prefix += "Ctrl+";
    if (value & scAlt) prefix += "Alt+";
    return prefix + name;
}

// ---- TMenuItem ----

const TClassInfo& TMenuItem::StaticClassInfo() {
    using C = TMenuItem;
    // Built once, on first call. The defaults given here match the member initializers in the
    // header.
    static const TClassInfo info = ClassBuilder<C>("TMenuItem")
                                       .Prop("Caption", &C::Caption, &C::SetCaption, std::string())
                                       .Prop("Checked", &C::Checked, &C::SetChecked, false)
                                       .Prop("Default", &C::Default, &C::SetDefault, false)
                                       .Prop("Enabled", &C::Enabled, &C::SetEnabled, true)
                                       .Prop("GroupIndex", &C::GroupIndex, &C::SetGroupIndex, 0)
                                       .Prop("Hint", &C::Hint, &C::SetHint, std::string())
                                       .Prop("RadioItem", &C::RadioItem, &C::SetRadioItem, false)
                                       .Prop("ShortCut", &C::ShortCut, &C::SetShortCut, 0)
                                       .Prop("Visible", &C::Visible, &C::SetVisible, true)
                                       .Event("OnClick", &C::OnClick)
                                       .Build();
    return info;
}
// Registers the class during static initialization.
static TClassRegistration registerMenuItem(TMenuItem::StaticClassInfo());

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    // Notifies before the item leaves its parent or loses any children.
    MenuItemsChanged(this);
    if (parent_) parent_->Remove(this);
    // Each child is popped and its `parent_` cleared before it is deleted. Otherwise its
    // destructor would call Remove on this list while the loop walks it.
    while (!items_.empty()) {
        TMenuItem* item = items_.back();
        items_.pop_back();
        item->parent_ = nullptr;
        delete item;
    }
}

void TMenuItem::SetCaption(const std::string& value) { caption_ = value; }

void TMenuItem::SetChecked(bool value) {
    if (checked_ == value) return;
    checked_ = value;
    // Only checking a radio item affects siblings; unchecking never checks another item.
    if (value && radioItem_) TurnSiblingsOff();
}

void TMenuItem::SetRadioItem(bool value) {
    if (radioItem_ == value) return;
    radioItem_ = value;
    if (checked_ && radioItem_) TurnSiblingsOff();
}

void TMenuItem::SetGroupIndex(int value) {
    if (groupIndex_ == value) return;
    groupIndex_ = value;
    if (checked_ && radioItem_) TurnSiblingsOff();
}

// Radio items of one group among the same parent's items: only one is checked.
void TMenuItem::TurnSiblingsOff() {
    // Skipped while loading, since properties then arrive in any order, and skipped without a
    // parent; Insert runs it again once the item is placed. Siblings are cleared through
    // `checked_` directly, so no setter recursion follows.
    if (!parent_ || Loading()) return;
    for (TMenuItem* sibling : parent_->items_)
        if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_) sibling->checked_ = false;
}

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError("Menu item index out of bounds (" + std::to_string(Index) + ")");
    return items_[static_cast<size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item) return;
    if (Item->parent_) throw EMenuError("Menu item inserted twice");
    // Walks from this item up to the root and rejects Item if it is this item or an ancestor,
    // which would make a cycle. Index may equal Count, which appends.
    for (const TMenuItem* p = this; p; p = p->parent_)
        if (p == Item) throw EMenuError("A menu item cannot hold itself");
    if (Index < 0 || Index > Count())
        throw EListError("Menu item index out of bounds (" + std::to_string(Index) + ")");
    MenuItemsChanged(this);
    items_.insert(items_.begin() + Index, Item);
    Item->parent_ = this;
    if (Item->checked_ && Item->radioItem_) Item->TurnSiblingsOff();
}

void TMenuItem::Delete(int Index) {
    // Items throws on a bad index before anything changes. The item is only unlinked; the caller
    // then owns it.
    TMenuItem* item = Items(Index);
    MenuItemsChanged(this);
    items_.erase(items_.begin() + Index);
    item->parent_ = nullptr;
}

void TMenuItem::Remove(TMenuItem* Item) {
    int index = IndexOf(Item);
    if (index < 0) throw EMenuError("Menu item not found");
    Delete(index);
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Clear() {
    while (!items_.empty()) delete items_.back(); // each leaves this list as it goes
}

TPopupMenu* TMenuItem::GetParentMenu() const {
    // Climbs to the root. Only a popup's root has `menu_`, so a tree not under a popup gives null.
    const TMenuItem* item = this;
    while (item->parent_) item = item->parent_;
    return item->menu_;
}

void TMenuItem::Click() {
    // The handler may free this item (with its menu or form): it runs from a copy.
    const TNotifyEvent handler = OnClick;
    handler(this);
}

TComponent* TMenuItem::GetParentComponent() const {
    // Items directly under a popup's root report the popup itself, so the hidden root never
    // appears as a parent component.
    if (parent_ && parent_->menu_) return parent_->menu_;
    return parent_;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
    if (parent_) parent_->Remove(this);
    if (!Value) return;
    // A menu item takes this item as a child; a popup takes it under its root item; any other
    // component throws, after the item has already left its old parent.
    if (auto* item = dynamic_cast<TMenuItem*>(Value))
        item->Add(this);
    else if (auto* menu = dynamic_cast<TPopupMenu*>(Value))
        menu->Items()->Add(this);
    else
        throw EMenuError("A menu item goes inside a menu or another menu item, not a " + Value->ClassName());
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // Iterates a copy so that Proc may change this item's list.
    for (TMenuItem* item : std::vector<TMenuItem*>(items_))
        if (item->Owner() == Root) Proc(item);
}

// ---- TPopupMenu ----

const TClassInfo& TPopupMenu::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TPopupMenu>("TPopupMenu")
                                       .Prop("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true)
                                       .Event("OnPopup", &TPopupMenu::OnPopup)
                                       .Build();
    return info;
}
static TClassRegistration registerPopupMenu(TPopupMenu::StaticClassInfo());

// The root item has no owner; the popup holds it through the unique_ptr and deletes it with
// itself.
TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), items_(std::make_unique<TMenuItem>(nullptr)) {
    items_->menu_ = this;
}

TPopupMenu::~TPopupMenu() {
    *alive_ = false;
    SetPopupComponent(nullptr);
}

void TPopupMenu::Popup(int X, int Y) {
    // Returns at once while any menu is being tracked.
    if (MenuTrackingActive()) return;
    auto alive = alive_;
    const TNotifyEvent onPopup = OnPopup; // the handler may free the menu
    onPopup(this);
    // OnPopup may have destroyed the menu, and then nothing is shown.
    if (!*alive) return;
    TMenuItem* chosen = TrackMenu(items_.get(), X, Y);
    // The windows are gone; the item's handler may free the menu, itself or the form.
    if (chosen && *alive) chosen->Click();
}

void TPopupMenu::SetPopupComponent(TComponent* value) {
    if (value == popupComponent_) return;
    // Free notifications are paired, so Notification clears the pointer if the component is
    // destroyed while referenced.
    if (popupComponent_) popupComponent_->RemoveFreeNotification(this);
    popupComponent_ = value;
    if (popupComponent_) popupComponent_->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == popupComponent_) popupComponent_ = nullptr;
}

void TPopupMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) { items_->GetChildren(Proc, Root); }

} // namespace vcl
