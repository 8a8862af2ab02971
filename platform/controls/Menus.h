// Menus: TMenuItem (a command, a separator or a submenu in a tree of items) and TPopupMenu, the
// right-click menu a control or form names in its PopupMenu property. Popup shows the items in
// real menu windows (MenuWindow.h) and tracks them modally (MenuTracking.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Events.h"
#include "core/Exceptions.h"
#include "windowing/Input.h"

namespace vcl {

// An item added where it cannot go (an item that already has a parent, an item into itself).
VCL_DECLARE_EXCEPTION(EMenuError, Exception);

// A keyboard shortcut: the virtual key in the low byte, plus modifier bits.
using TShortCut = int;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;
TShortCut ShortCut(WORD Key, TShiftState Shift);
// "Ctrl+S", "Shift+F3", "Del"; empty for scNone or an unknown key.
std::string ShortCutToText(TShortCut value);

class TPopupMenu;

class TMenuItem : public TComponent {
    VCL_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* AOwner);
    // Leaves its parent and destroys its own items.
    ~TMenuItem() override;

    // "-" makes the item a separator; "&" marks the accelerator character ("&&" is a plain "&").
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    bool Checked() const { return checked_; }
    // Checking a radio item unchecks the radio items of its group among its siblings.
    void SetChecked(bool value);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool value);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool value) { visible_ = value; }
    // The default item is drawn in bold.
    bool Default() const { return default_; }
    void SetDefault(bool value) { default_ = value; }
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& value) { hint_ = value; }
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut value) { shortCut_ = value; }

    // A separator line.
    bool IsLine() const { return caption_ == "-"; }

    // ---- The items below this one (a submenu when there are any) ----
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int Index) const; // EListError when out of range
    TMenuItem* operator[](int Index) const { return Items(Index); }
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item); // EMenuError when the item has a parent already
    // Takes the item out of the list without destroying it.
    void Delete(int Index);
    void Remove(TMenuItem* Item);
    int IndexOf(const TMenuItem* Item) const;
    // Destroys every item below this one.
    void Clear();
    TMenuItem* Parent() const { return parent_; }
    // The popup menu whose tree holds this item, or null.
    TPopupMenu* GetParentMenu() const;

    // Fires OnClick; changes nothing by itself (a check item checks itself in its handler).
    virtual void Click();

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

    TNotifyEvent OnClick;

private:
    friend class TPopupMenu;
    void TurnSiblingsOff();
    std::string caption_;
    bool checked_ = false;
    bool radioItem_ = false;
    int groupIndex_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    bool default_ = false;
    std::string hint_;
    TShortCut shortCut_ = scNone;
    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
    TPopupMenu* menu_ = nullptr; // set on the root item of a popup menu
};

class TPopupMenu : public TComponent {
    VCL_CLASS(TPopupMenu, TComponent)
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    // The root item: its items are the lines of the menu.
    TMenuItem* Items() const { return items_.get(); }

    // Fires OnPopup, shows the menu with its top-left corner at the screen point (X, Y) (moved
    // left or up to stay on the screen) and tracks it until it closes. Returns after the chosen
    // item's OnClick has run (the menu windows are gone by then); nothing fires when the menu
    // closes without a choice. A menu without visible items shows nothing. While one menu is
    // open, another Popup returns at once.
    virtual void Popup(int X, int Y);

    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool value) { autoPopup_ = value; }
    // The control whose right click opened the menu last (set by the control before Popup).
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* value);

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

    TNotifyEvent OnPopup;

private:
    bool autoPopup_ = true;
    TComponent* popupComponent_ = nullptr;
    std::unique_ptr<TMenuItem> items_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vcl
