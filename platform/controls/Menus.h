// Menus: TPopupMenu, the right-click menu a control or form names in its PopupMenu property.
// This is the base that controls refer to; the menu items and the menu loop build on it.
#pragma once

#include "core/Component.h"
#include "core/Events.h"

namespace vcl {

class TPopupMenu : public TComponent {
    VCL_CLASS(TPopupMenu, TComponent)
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    // Shows the menu with its top-left corner at the screen point (X, Y). The base fires OnPopup
    // and returns; the menu loop runs in the classes that show items.
    virtual void Popup(int X, int Y);

    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool value) { autoPopup_ = value; }
    // The control whose right click opened the menu last (set by the control before Popup).
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* value);

    void Notification(TComponent* AComponent, TOperation Operation) override;

    TNotifyEvent OnPopup;

private:
    bool autoPopup_ = true;
    TComponent* popupComponent_ = nullptr;
};

} // namespace vcl
