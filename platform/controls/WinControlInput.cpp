// TWinControl: focus and tab order, its window procedure (mouse messages for graphic children,
// destruction) and the keyboard.
#include "controls/Controls.h"
#include "controls/ControlsInternal.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "app/Application.h"
#include "controls/Hints.h"
#include "controls/Forms.h"
#include "core/ClassRegistry.h"
#include "graphics/MemoryCanvas.h"
#include "graphics/text/Utf8.h"
#include "windowing/Queue.h"
#include "windowing/ScrollBar.h"

namespace vcl {

using namespace controls_internal;

// ---- Focus and tab order ----

void TWinControl::SetTabStop(bool value) {
    // The style bit of a live window is updated in place, without recreating the window.
    if (tabStop_ == value) return;
    tabStop_ = value;
    if (handle_) {
        LONG_PTR style = GetWindowLong(handle_, GWL_STYLE);
        SetWindowLong(handle_, GWL_STYLE, value ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP)));
    }
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

int TWinControl::TabOrder() const {
    // The index in the parent's tabList_, or -1 without a parent.
    if (!parent_) return -1;
    auto& list = parent_->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int value) {
    if (!parent_) return;
    auto& list = parent_->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped into range. For example, with three entries, SetTabOrder(10) removes the control,
    // leaving 2, and inserts it at 2, which is last. A negative value puts it first.
    if (value < 0) value = 0;
    if (value > static_cast<int>(list.size())) value = static_cast<int>(list.size());
    list.insert(list.begin() + value, this);
}

bool TWinControl::CanFocus() const {
    // False off a form. Every control from this one up to the form, but not the form itself, must
    // be both visible and enabled.
    TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    for (const TWinControl* c = this; c != form; c = c->parent_)
        if (!(c->visible_ && c->enabled_)) return false;
    return true;
}

bool TWinControl::Focused() const { return handle_ && GetFocus() == handle_; }

void TWinControl::SetFocus() {
    // Going through the form keeps the form's record of its focused control up to date. Without a
    // form, the window is focused directly. With neither, the call throws.
    if (TCustomForm* form = GetParentForm(this)) form->FocusControl(this);
    else if (handle_) ::vcl::SetFocus(handle_);
    else throw EInvalidOperation("Control '" + Name() + "' has no parent window");
}

void TWinControl::RemoveFocus(bool Removing) {
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, Removing);
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const {
    // Tab lists are flattened depth first, each control followed by its own descendants. For
    // example, A with child A1, then B, gives [A, A1, B], so going forward from A tries A1 first.
    std::vector<TWinControl*> list;
    std::function<void(const TWinControl*)> collect = [&](const TWinControl* w) {
        for (TWinControl* c : w->tabList_) {
            list.push_back(c);
            collect(c);
        }
    };
    collect(this);
    if (list.empty()) return nullptr;
    int n = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), CurControl);
    // When CurControl is not in the list, going forward starts at n-1 so that the first step wraps
    // to 0, and going backward starts at 0 so that it wraps to n-1. Either way, each entry is
    // tried at most once.
    int start = it == list.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - list.begin());
    int i = start;
    do {
        i = GoForward ? (i + 1) % n : (i + n - 1) % n;
        TWinControl* c = list[static_cast<size_t>(i)];
        if (c != CurControl && c->CanFocus() && (!CheckTabStop || c->tabStop_) && (!CheckParent || c->parent_ == this))
            return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // CheckParent is passed as the opposite of CheckTabStop. Without the tab-stop check, only
    // direct children qualify.
    if (TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) c->SetFocus();
}

void TWinControl::WMSetFocus(TMessage& m) {
    if (TCustomForm* form = GetParentForm(this)) {
        // The form may refuse the focus. The default handling is then skipped.
        if (!form->SetFocusedControl(this)) return;
    }
    DefaultHandler(m);
}

void TWinControl::WMKillFocus(TMessage& m) {
    if (controlState_.Contains(csFocusing)) return;
    DefaultHandler(m);
}

void TWinControl::DoEnter() { OnEnter(this); }
void TWinControl::DoExit() { OnExit(this); }
void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }

// ---- Window procedure ----

bool TWinControl::IsControlMouseMsg(TMessage& m) {
    // While this window holds the capture, only the captured child, and only if it is a direct
    // child, gets mouse messages. Otherwise the enabled child under the cursor gets them, and a
    // disabled one never does. The position is moved into the child's coordinates and the child's
    // result is kept.
    TControl* control = nullptr;
    if (handle_ && GetCapture() == handle_) {
        if (gCaptureControl && gCaptureControl->parent_ == this) control = gCaptureControl;
    } else {
        control = ControlAtPos(MousePos(m), false);
    }
    if (!control) return false;
    TPoint p = MousePos(m);
    m.Result = control->Perform(m.Msg, m.WParam, MakeLParam(p.X - control->left_, p.Y - control->top_));
    return true;
}

void TWinControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS:
        break;
    case WM_KILLFOCUS:
        if (controlState_.Contains(csFocusing)) return;
        break;
    default:
        // Wheel messages are not routed by position here.
        if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL) {
            if (IsControlMouseMsg(Message)) {
                if (Message.Result == 0 && handle_) {
                    // The window default also runs when the child returned 0, on a copy, so
                    // Message keeps the child's result.
                    TMessage copy = Message;
                    DefWindowProc(handle_, copy);
                }
                return;
            }
        }
        break;
    }
    TControl::WndProc(Message);
}

void TWinControl::DefaultHandler(TMessage& message) {
    switch (message.Msg) {
    case WM_SETTEXT: {
        // The window text is cached, so text_ follows SetWindowText.
        const char* s = FromLParam<const char>(message.LParam);
        text_ = s ? s : "";
        break;
    }
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // Notifications go back to the control that sent them.
        if (TWinControl* c = FindControl(reinterpret_cast<HWND>(message.LParam)); c && c != this) {
            message.Result = c->Perform(CN_BASE + message.Msg, message.WParam, message.LParam);
            return;
        }
        break;
    default:
        break;
    }
    if (handle_) DefWindowProc(handle_, message);
    else TControl::DefaultHandler(message);
}

void TWinControl::WMDestroy(TMessage& m) {
    if (handle_) FreeDeviceContexts(handle_);
    DefaultHandler(m);
}

void TWinControl::WMNCDestroy(TMessage& m) {
    // The window's last message. handle_ is forgotten, so a later HandleNeeded builds a new window
    // and DestroyWnd knows the clean-up is already done.
    DefaultHandler(m);
    if (handle_) {
        FreeDeviceContexts(handle_);
        HandleMap().erase(handle_);
    }
    handle_ = nullptr;
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // Only children owned by Root are passed. The copy keeps the loop valid if Proc changes the
    // list.
    std::vector<TControl*> children = controls_;
    for (TControl* c : children)
        if (c->Owner() == Root) Proc(c);
}

void TWinControl::Loaded() {
    TControl::Loaded();
    // The alignment and showing that were put off while loading are done here.
    if (controlState_.Contains(csAlignmentNeeded) ||
        std::any_of(controls_.begin(), controls_.end(), [](TControl* c) { return c->align_ != alNone; }))
        Realign();
    if (parent_ && parent_->handle_) UpdateShowing();
}

// ---- Keyboard ----

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) { OnKeyDown(this, Key, Shift); }
void TWinControl::KeyUp(WORD& Key, TShiftState Shift) { OnKeyUp(this, Key, Shift); }
void TWinControl::KeyPress(char& Key) { OnKeyPress(this, Key); }

bool TWinControl::DoKeyDown(TMessage& m) {
    TCustomForm* form = GetParentForm(this);
    // A form with KeyPreview sees the key first and can claim it. A handler that sets Key to 0
    // swallows it. A changed key is written back to WParam for the handling that follows. True
    // means the key is used up.
    if (form && form != this && form->KeyPreview() && form->DoKeyDown(m)) return true;
    TShiftState shift = KeyDataToShiftState(static_cast<int32_t>(m.LParam));
    if (!controlStyle_.Contains(csNoStdEvents)) {
        WORD key = static_cast<WORD>(m.WParam);
        KeyDown(key, shift);
        m.WParam = key;
        if (key == 0) return true;
    }
    return false;
}

bool TWinControl::DoKeyUp(TMessage& m) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->DoKeyUp(m)) return true;
    TShiftState shift = KeyDataToShiftState(static_cast<int32_t>(m.LParam));
    if (!controlStyle_.Contains(csNoStdEvents)) {
        WORD key = static_cast<WORD>(m.WParam);
        KeyUp(key, shift);
        m.WParam = key;
        if (key == 0) return true;
    }
    return false;
}

bool TWinControl::DoKeyPress(TMessage& m) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->DoKeyPress(m)) return true;
    // Only values below 0x80 reach KeyPress, as a single char.
    if (!controlStyle_.Contains(csNoStdEvents) && m.WParam < 0x80) {
        char key = static_cast<char>(m.WParam);
        KeyPress(key);
        m.WParam = static_cast<unsigned char>(key);
        if (key == 0) return true;
    }
    return false;
}

void TWinControl::WMKeyDown(TMessage& m) {
    if (DoKeyDown(m)) return;
    WORD key = static_cast<WORD>(m.WParam);
    LRESULT mask = 0;
    switch (key) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: break;
    }
    // Tab, arrows, Enter and Escape become dialog keys for the form unless the control asks for
    // them through CM_WANTSPECIALKEY or WM_GETDLGCODE. For example, Tab in a control without
    // DLGC_WANTTAB goes to the form's CM_DIALOGKEY.
    if (mask != 0 && !Designing() && Perform(CM_WANTSPECIALKEY, key, m.LParam) == 0 &&
        (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
        TCustomForm* form = GetParentForm(this);
        if (form && form->Perform(CM_DIALOGKEY, key, m.LParam) != 0) {
            // A key used as a dialog key types no character: drop the one it was translated to.
            TMsg pending;
            if (handle_) PeekMessage(pending, handle_, WM_CHAR, WM_CHAR, PM_REMOVE);
            return;
        }
    }
    DefaultHandler(m);
}

void TWinControl::WMSysKeyDown(TMessage& m) {
    if (DoKeyDown(m)) return;
    DefaultHandler(m);
}

void TWinControl::WMKeyUp(TMessage& m) {
    if (DoKeyUp(m)) return;
    DefaultHandler(m);
}

void TWinControl::WMChar(TMessage& m) {
    if (DoKeyPress(m)) return;
    // A character the control does not want is offered to the form, for example as a mnemonic,
    // before default handling.
    if (!Designing() && (Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
        TCustomForm* form = GetParentForm(this);
        if (form && form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0) return;
    }
    DefaultHandler(m);
}

void TWinControl::WMSysChar(TMessage& m) {
    // An Alt+character is always offered to the form first, outside design time.
    if (!Designing()) {
        TCustomForm* form = GetParentForm(this);
        if (form && form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0) return;
    }
    DefaultHandler(m);
}

// The window layer tells only top-level windows of a colour-scheme change; the control tree
// hears of it as CM_SYSCOLORCHANGE, passed down to every child, graphic and windowed, at every
// depth (a windowed child passes it on in turn).
void TWinControl::WMSysColorChange(TMessage& m) {
    Perform(CM_SYSCOLORCHANGE, 0, 0);
    DefaultHandler(m);
}
void TWinControl::CMSysColorChange(TMessage& m) { Broadcast(m); }

// Broadcast stops at the first child that sets a nonzero Result, so the first child that claims a
// dialog key or character ends the search.
void TWinControl::CMDialogKey(TMessage& m) { Broadcast(m); }
void TWinControl::CMDialogChar(TMessage& m) { Broadcast(m); }
void TWinControl::CMFocusChanged(TMessage& m) { Broadcast(m); }

} // namespace vcl
