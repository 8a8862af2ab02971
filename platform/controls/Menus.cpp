#include "controls/Menus.h"

#include "core/ClassBuilder.h"
#include "core/ClassRegistry.h"

namespace vcl {

const TClassInfo& TPopupMenu::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TPopupMenu>("TPopupMenu")
                                       .Prop("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true)
                                       .Event("OnPopup", &TPopupMenu::OnPopup)
                                       .Build();
    return info;
}
static TClassRegistration registerPopupMenu(TPopupMenu::StaticClassInfo());

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {}

TPopupMenu::~TPopupMenu() { SetPopupComponent(nullptr); }

void TPopupMenu::Popup(int, int) { OnPopup(this); }

void TPopupMenu::SetPopupComponent(TComponent* value) {
    if (value == popupComponent_) return;
    if (popupComponent_) popupComponent_->RemoveFreeNotification(this);
    popupComponent_ = value;
    if (popupComponent_) popupComponent_->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == popupComponent_) popupComponent_ = nullptr;
}

} // namespace vcl
