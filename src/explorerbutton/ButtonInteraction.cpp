// TKIVExplorerButton's interaction: hot tracking, pressing and releasing, group toggling by click,
// dropping down the menu or opening the panel, double clicks, the right-button release and the
// accelerator key.
//
// Every handler that fires an event keeps the button's life token (alive_) and stops touching
// the button as soon as a handler has freed it; events are fired through copies, so a handler may
// free the button (and with it the event) while it runs.
#include <vector>

#include "Kivexplbtn.h"
#include "PanelLink.h"
#include "controls/Forms.h"

namespace kiv {

namespace {

// Removes every queued mouse message, then cancels the mouse capture if a window holds it: the
// clicks that closed a menu must not reach the windows under them afterwards.
void PurgeMouseMessages() {
    vcl::TMsg msg;
    while (vcl::PeekMessage(msg, nullptr, vcl::WM_MOUSEFIRST, vcl::WM_MOUSELAST, vcl::PM_REMOVE)) {
        // WM_QUIT passes every filter: a quit request is put back, not swallowed.
        if (msg.message == vcl::WM_QUIT) {
            vcl::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
    }
    if (vcl::HWND capture = vcl::GetCapture()) vcl::SendMessage(capture, vcl::WM_CANCELMODE, 0, 0);
}

vcl::TPoint MessagePoint(const vcl::TMessage& Message) {
    return {vcl::GetXLParam(Message.LParam), vcl::GetYLParam(Message.LParam)};
}

} // namespace

bool TKIVExplorerButton::OnArrowPart(int X) const {
    return dropDownStyle_ == ddsOffice && X >= FaceWidthOf(Width(), ddsOffice);
}

bool TKIVExplorerButton::PointerInside() const {
    if (!Parent()) return false;
    vcl::TPoint p;
    vcl::GetCursorPos(p);
    p = Parent()->ScreenToClient(p);
    return Left() < p.X && p.X < Left() + Width() && Top() < p.Y && p.Y < Top() + Height();
}

void TKIVExplorerButton::Fire(const vcl::TNotifyEvent& Event) {
    const vcl::TNotifyEvent handler = Event;
    handler(this);
}

bool TKIVExplorerButton::Press(int X, int Y, vcl::TShiftState Shift, bool OnMainPart, bool ClosedOwnPanel) {
    const auto alive = alive_;
    vcl::TCustomForm* form = vcl::GetParentForm(this);
    if (form && form != vcl::ActiveCustomForm()) {
        form->BringToFront();
        if (!*alive) return false;
    }
    if (ownEnabled_ && Visible()) {
        if (dropDownStyle_ == ddsIExplorer || OnMainPart)
            mainPressed_ = true;
        else
            dropDownPressed_ = true;
        mouseInside_ = true;
        Repaint();
        if (dropDownMenu_ || dropDownPressed_ || (explorerPopup_ && dropDownStyle_ == ddsIExplorer)) {
            Fire(OnDropDownClick);
            if (!*alive) return false;
        }
        // The handler may have changed what drops down: look again.
        const bool dropsFromHere = dropDownStyle_ == ddsIExplorer || dropDownPressed_;
        const bool shown = popupShown_ || ClosedOwnPanel;
        if (!shown && explorerPopup_ && dropsFromHere) {
            // Posted: the panel's loop starts once this press has been handled.
            vcl::PostMessage(Handle(), WM_EXPLORERPOPUPOPEN, 0, 0);
        } else if (!shown && dropDownMenu_ && dropsFromHere) {
            const vcl::TPoint corner = ClientToScreen(vcl::TPoint{0, Height()});
            dropDownMenu_->Popup(corner.X, corner.Y);
            if (!*alive) return false;
            PurgeMouseMessages();
            if (!*alive) return false;
            if (!PointerInside()) mouseInside_ = false;
            if (dropDownStyle_ == ddsIExplorer)
                mainPressed_ = false;
            else
                dropDownPressed_ = false;
            Repaint();
        } else {
            vcl::SetCaptureControl(this);
        }
    }
    // Also for a disabled or invisible button, and after the menu has closed.
    MouseDown(vcl::mbLeft, Shift, X, Y);
    return *alive;
}

bool TKIVExplorerButton::Release(int X, int Y, vcl::TShiftState Shift) {
    if (!ownEnabled_ || !Visible()) return true;
    // A release without a registered press (after a menu, a double click, a press elsewhere).
    if (!mainPressed_ && !dropDownPressed_) return true;
    const auto alive = alive_;
    if (mainPressed_ && mouseInside_ && groupIndex_ != 0) {
        if (down_) {
            if (allowAllUp_) down_ = false;
        } else if (vcl::TWinControl* parent = Parent()) {
            std::vector<TKIVExplorerButton*> downSiblings;
            for (int i = 0; i < parent->ControlCount(); ++i) {
                auto* b = dynamic_cast<TKIVExplorerButton*>(parent->Controls(i));
                if (b && b != this && b->groupIndex_ == groupIndex_ && b->down_) downSiblings.push_back(b);
            }
            for (TKIVExplorerButton* b : downSiblings) {
                b->SetDown(false);
                b->Repaint();
            }
            down_ = true;
        } else {
            down_ = true; // no parent, no siblings to release
        }
    }
    mainPressed_ = false;
    if (MouseCapture()) vcl::SetCaptureControl(nullptr);
    if (mouseInside_) {
        if (!PointerInside()) mouseInside_ = false;
        Invalidate();
        // Decided by the press having been inside, not by the inside test just made.
        const bool clicks = (dropDownStyle_ == ddsOffice && !dropDownPressed_) ||
                            (dropDownStyle_ == ddsIExplorer && !dropDownMenu_ && !explorerPopup_);
        if (clicks) {
            Click();
            if (!*alive) return false;
        }
    }
    if (dropDownPressed_) {
        dropDownPressed_ = false;
        Invalidate(); // the arrow part comes up also after a release outside
    }
    MouseUp(vcl::mbLeft, Shift, X, Y);
    return *alive;
}

void TKIVExplorerButton::WMLButtonDown(vcl::TMessage& Message) {
    const vcl::TPoint p = MessagePoint(Message);
    // Only the very press that closed the panel; a mark left by a press that never came (taken
    // from the queue by someone else) is forgotten at the next one.
    const bool closedOwnPanel = closingPressPending_ && closingPressTime_ == vcl::GetMessageTime();
    closingPressPending_ = false;
    Press(p.X, p.Y, vcl::KeysToShiftState(Message.WParam), !OnArrowPart(p.X), closedOwnPanel);
}

void TKIVExplorerButton::WMLButtonUp(vcl::TMessage& Message) {
    const vcl::TPoint p = MessagePoint(Message);
    Release(p.X, p.Y, vcl::KeysToShiftState(Message.WParam));
}

void TKIVExplorerButton::WMLButtonDblClk(vcl::TMessage& Message) {
    // The second press of a double click neither presses the button nor fires OnMouseDown. A
    // disabled or hidden button does not act on it either.
    if (!ownEnabled_ || !Visible()) return;
    const vcl::TPoint p = MessagePoint(Message);
    if ((dropDownStyle_ == ddsOffice && !OnArrowPart(p.X)) ||
        (dropDownStyle_ == ddsIExplorer && !explorerPopup_))
        DblClick();
}

void TKIVExplorerButton::WMRButtonUp(vcl::TMessage& Message) {
    const auto alive = alive_;
    // The platform's handling first: OnMouseUp and the right-click menu.
    DispatchInherited(&StaticClassInfo(), Message);
    if (!*alive) return;
    vcl::TCustomForm* form = vcl::GetParentForm(this);
    if (!PopupMenu() && !(form && form->PopupMenu())) return;
    PurgeMouseMessages();
    if (!*alive) return;
    if (!PointerInside()) mouseInside_ = false;
    mainPressed_ = false;
    dropDownPressed_ = false;
    Repaint();
}

void TKIVExplorerButton::CMMouseEnter(vcl::TMessage&) {
    const auto alive = alive_;
    mouseInside_ = true;
    if (!down_ && ownEnabled_) Repaint();
    Fire(OnEnter);
    if (!*alive) return;
    // Moving onto another button closes the open panel and opens this one's. Buttons on the open
    // panel itself do not count.
    if (!CurrentPopup || CurrentButton == this || Parent() == CurrentPopup) return;
    TKIVExplorerButton* previous = CurrentButton;
    const auto previousAlive = previous ? previous->alive_ : nullptr;
    if (previous) previous->popupShown_ = false;
    CloseExplorerPanel(CurrentPopup);
    if (!*alive) return;
    if (previous && *previousAlive) previous->Repaint();
    CurrentPopup = nullptr;
    if (explorerPopup_) vcl::PostMessage(Handle(), WM_EXPLORERPOPUPOPEN, 0, 0);
}

void TKIVExplorerButton::CMMouseLeave(vcl::TMessage&) {
    mouseInside_ = false;
    if (!down_ && ownEnabled_) Repaint();
    Fire(OnExit);
}

void TKIVExplorerButton::WMExplorerPopupOpen(vcl::TMessage&) {
    // The panel may have been taken away after the message was posted: nothing is opened then.
    TKIVExplorerPopup* panel = explorerPopup_;
    if (!panel) return;
    const auto alive = alive_;
    popupShown_ = true;
    CurrentPopup = panel;
    CurrentButton = this;
    Repaint();
    OpenExplorerPanel(panel, this);
    // Cleared also when a handler freed the button meanwhile: no closed panel stays recorded as
    // open (the address is only compared).
    if (CurrentPopup == panel) CurrentPopup = nullptr;
    if (!*alive) return;
    // The first press queued, when it is on this button, is the one that ended the panel's loop:
    // it closed the panel and must not open it again when it arrives.
    vcl::TMsg press;
    closingPressPending_ =
        HandleAllocated() &&
        vcl::PeekMessage(press, nullptr, vcl::WM_LBUTTONDOWN, vcl::WM_LBUTTONDOWN, vcl::PM_NOREMOVE) &&
        press.message == vcl::WM_LBUTTONDOWN && press.hwnd == Handle();
    if (closingPressPending_) closingPressTime_ = press.time;
    popupShown_ = false;
    Repaint();
}

void TKIVExplorerButton::CMDialogChar(vcl::TMessage& Message) {
    if (!vcl::IsAccel(static_cast<vcl::WORD>(Message.WParam), caption_) || !ownEnabled_ || !Visible()) {
        // Not this button's key: left to the platform.
        DispatchInherited(&StaticClassInfo(), Message);
        return;
    }
    // A full click on the main part. The mouse events report the middle of the main part and the
    // shift state of the key.
    Message.Result = 1; // the key is used, even when a handler frees the button on the way
    const auto alive = alive_;
    const vcl::TShiftState shift = vcl::KeyDataToShiftState(static_cast<int32_t>(Message.LParam));
    const int x = FaceWidthOf(Width(), dropDownStyle_) / 2;
    const int y = Height() / 2;
    mouseInside_ = true;
    mainPressed_ = false;
    Repaint();
    vcl::Application->ProcessMessages();
    if (!*alive || !Press(x, y, shift, true)) return;
    vcl::Application->ProcessMessages();
    if (!*alive || !Release(x, y, shift)) return;
    vcl::Application->ProcessMessages();
    if (!*alive) return;
    if (!PointerInside()) {
        mouseInside_ = false;
        Repaint();
    }
}

} // namespace kiv
