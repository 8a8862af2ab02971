/*
 * Implements the form: its class descriptions for the class registry, its window styles, showing,
 * the closing protocol, the modal loop and focus tracking. gActiveForm and Screen's ActiveForm are
 * set together by SetActive and cleared by deactivation or destruction. The fsModal flag in
 * formState_ links Close to ShowModal: while it is set, Close only sets modalResult_, and the loop
 * in ShowModal picks that up through CloseModal. Loaded runs in a fixed order: first scaling, then
 * the base Loaded, then OnCreate once, then the visible change that was skipped while reading.
 */
#include "controls/Forms.h"

#include <algorithm>

#include "app/Application.h"
#include "app/Screen.h"
#include "core/ClassRegistry.h"
#include "graphics/MemoryCanvas.h"
#include "windowing/Backend.h"
#include "windowing/Queue.h"

namespace vcl {

namespace {
// The active form. SetActive(true) sets it; it is cleared when that same form deactivates or is
// destroyed.
TCustomForm* gActiveForm = nullptr;
}

const TTypeInfo& TypeInfoTBorderStyle() {
    // Only two names, so a control's BorderStyle property offers bsNone and bsSingle, not the six
    // form styles.
    static const TTypeInfo info = MakeEnumType("TBorderStyle", {"bsNone", "bsSingle"});
    return info;
}

TComponent* ApplicationComponent() { return Application; }

TCustomForm* ActiveCustomForm() { return gActiveForm; }

// ---- Class descriptions ----

const TClassInfo& TCustomForm::StaticClassInfo() {
    // Built once, on the first call, as a function-local static; maps each listed message to its
    // handler.
    static const TClassInfo info = ClassBuilder<TCustomForm>("TCustomForm")
                                       .Message(WM_CLOSE, &TCustomForm::WMClose)
                                       .Message(WM_ACTIVATE, &TCustomForm::WMActivate)
                                       .Message(CM_RELEASE, &TCustomForm::CMRelease)
                                       .Message(CM_VISIBLECHANGED, &TCustomForm::CMVisibleChanged)
                                       .Message(CM_DIALOGKEY, &TCustomForm::CMDialogKey)
                                       .Build();
    return info;
}

const TClassInfo& TForm::StaticClassInfo() {
    static const TClassInfo info = [] {
        using F = TCustomForm;
        ClassBuilder<TForm> b("TForm");
        // A form keeps its client size in the form file; its outer size follows from the frame.
        b.Prop("Width", &TControl::Width, &TControl::SetWidth).Stored([](const TForm&) { return false; });
        // Width and Height are never stored, so a form file fixes the form's size through
        // ClientWidth and ClientHeight.
        b.Prop("Height", &TControl::Height, &TControl::SetHeight).Stored([](const TForm&) { return false; });
        b.Prop("ActiveControl", &F::ActiveControl, &F::SetActiveControl);
        PublishProps(b, {"Align"});
        b.Prop("AutoScroll", &F::AutoScroll, &F::SetAutoScroll, true);
        b.Prop("BorderIcons", &F::BorderIcons, &F::SetBorderIcons,
               TBorderIcons{biSystemMenu, biMinimize, biMaximize});
        b.Prop("BorderStyle", &F::BorderStyle, &F::SetBorderStyle, bsSizeable);
        PublishProps(b, {"BorderWidth", "Caption"});
        b.Prop("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight);
        b.Prop("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth);
        PublishProp(b, "Color", clBtnFace);
        PublishProps(b, {"Ctl3D", "Enabled", "Font"});
        b.Prop("FormStyle", &F::FormStyle, &F::SetFormStyle, fsNormal);
        PublishProps(b, {"HelpContext"});
        b.Prop("HelpFile", &F::HelpFile, &F::SetHelpFile, std::string());
        b.Prop("Icon", &F::Icon, &F::SetIcon);
        b.Prop("KeyPreview", &F::KeyPreview, &F::SetKeyPreview, false);
        // Always written, as the class library writes it.
        b.Prop("OldCreateOrder", &F::OldCreateOrder, &F::SetOldCreateOrder);
        PublishProps(b, {"ParentFont", "PopupMenu"});
        b.Prop("Position", &F::Position, &F::SetPosition, poDesigned);
        b.Prop("Scaled", &F::Scaled, &F::SetScaled, true);
        PublishProps(b, {"ShowHint"});
        PublishProp(b, "Visible", 0);
        b.Prop("WindowState", &F::WindowState, &F::SetWindowState, wsNormal);
        b.Event<TNotifyEvent>("OnActivate", &F::OnActivate);
        PublishProps(b, {"OnClick"});
        b.Event<TCloseEvent>("OnClose", &F::OnClose);
        b.Event<TCloseQueryEvent>("OnCloseQuery", &F::OnCloseQuery);
        b.Event<TNotifyEvent>("OnCreate", &F::OnCreate);
        PublishProps(b, {"OnDblClick"});
        b.Event<TNotifyEvent>("OnDestroy", &F::OnDestroy);
        b.Event<TNotifyEvent>("OnDeactivate", &F::OnDeactivate);
        PublishProps(b, {"OnDragDrop", "OnDragOver"});
        b.Event<TNotifyEvent>("OnHide", &F::OnHide);
        PublishProps(b, {"OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
        b.Event<TNotifyEvent>("OnPaint", &F::OnPaint);
        PublishProps(b, {"OnResize"});
        b.Event<TNotifyEvent>("OnShow", &F::OnShow);
        // After the events, as the class library writes it (TextHeight follows, from DefineProperties).
        b.Prop("PixelsPerInch", &F::PixelsPerInch, &F::SetPixelsPerInch);
        return b.Build();
    }();
    return info;
}
// Registers TForm's description during static initialisation, before any form file is read.
static TClassRegistration registerForm(TForm::StaticClassInfo());

// ---- TCustomForm ----

TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner), pixelsPerInch_(Screen ? Screen->PixelsPerInch() : 96),
      canvas_(std::make_unique<TControlCanvas>()) {
    // Binds the canvas to this form so that PaintWindow can draw through it.
    canvas_->SetControl(this);
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    left_ = 0;
    top_ = 0;
    width_ = 320;
    height_ = 240;
    // A new form is hidden; Show or ShowModal makes it visible.
    visible_ = false;
    SetColor(clBtnFace);
    // Only a form owned by the Application is considered, and only while the Application has no
    // main form, so the first such form wins.
    if (AOwner && AOwner == Application && !Application->MainForm()) Application->SetMainForm(this);
}

TCustomForm::~TCustomForm() {
    // Marks the form as being destroyed before OnDestroy runs, so handlers can tell.
    Destroying_();
    OnDestroy(this);
    // Clears both active-form pointers so neither keeps pointing at a deleted form.
    if (gActiveForm == this) gActiveForm = nullptr;
    if (Screen && Screen->ActiveForm() == this) Screen->SetActiveForm(nullptr);
    DestroyHandle();
    // The window is destroyed first; only then is the canvas detached from the form.
    canvas_->SetControl(nullptr);
}

void TCustomForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    // A form placed in a parent control is a child window with a frame; otherwise top-level.
    if (!parent_) {
        // Removes the child styles the base set, making the form a top-level window with no owner
        // window.
        Params.Style &= ~(WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP);
        Params.WndParent = nullptr;
    }
    Params.Style |= WS_CLIPCHILDREN;
    TBorderIcons icons = borderIcons_;
    switch (borderStyle_) {
    case bsNone:
        Params.Style |= WS_POPUP;
        // A frameless popup gets no caption buttons, whatever BorderIcons holds.
        icons = {};
        break;
    case bsSingle:
        Params.Style |= WS_CAPTION | WS_BORDER;
        break;
    case bsSizeable:
        Params.Style |= WS_CAPTION | WS_THICKFRAME;
        break;
    case bsDialog:
        Params.Style |= WS_POPUP | WS_CAPTION;
        Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        // Intersected with the dialog set: the default {biSystemMenu, biMinimize, biMaximize}
        // becomes {biSystemMenu}, so only WS_SYSMENU is added below.
        icons = icons * TBorderIcons{biSystemMenu, biHelp};
        break;
    case bsToolWindow:
        Params.Style |= WS_CAPTION | WS_BORDER;
        Params.ExStyle |= WS_EX_TOOLWINDOW;
        icons = icons * TBorderIcons{biSystemMenu};
        break;
    case bsSizeToolWin:
        Params.Style |= WS_CAPTION | WS_THICKFRAME;
        Params.ExStyle |= WS_EX_TOOLWINDOW;
        icons = icons * TBorderIcons{biSystemMenu};
        break;
    }
    if (icons.Contains(biSystemMenu)) Params.Style |= WS_SYSMENU;
    if (icons.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
    if (icons.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
    // Adds the help button only when neither minimize nor maximize is requested.
    if (icons.Contains(biHelp) && !icons.Contains(biMinimize) && !icons.Contains(biMaximize))
        Params.ExStyle |= WS_EX_CONTEXTHELP;
    if (formStyle_ == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
    Params.WindowClass.style = CS_DBLCLKS;
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
    if (borderStyle_ == value) return;
    borderStyle_ = value;
    // Recreating the window runs CreateParams again with the new style; at design time only the
    // field changes.
    if (!Designing()) RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons value) {
    if (borderIcons_ == value) return;
    borderIcons_ = value;
    if (!Designing()) RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle value) {
    if (formStyle_ == value) return;
    TFormStyle old = formStyle_;
    formStyle_ = value;
    if (Designing() || !HandleAllocated()) return;
    // A change into or out of fsStayOnTop only toggles WS_EX_TOPMOST on the live window, even when
    // the other style is an MDI one; any other change recreates the window.
    if (old == fsStayOnTop || value == fsStayOnTop) {
        LONG_PTR ex = GetWindowLong(handle_, GWL_EXSTYLE);
        if (value == fsStayOnTop) ex |= WS_EX_TOPMOST;
        else ex &= ~static_cast<LONG_PTR>(WS_EX_TOPMOST);
        SetWindowLong(handle_, GWL_EXSTYLE, ex);
    } else {
        RecreateWnd();
    }
}

TWindowState TCustomForm::WindowState() const {
    // With a window, the live state wins, so a minimize or maximize done by the user is reported;
    // without one, the stored value is returned.
    if (handle_) {
        if (IsIconic(handle_)) return wsMinimized;
        if (IsZoomed(handle_)) return wsMaximized;
        return wsNormal;
    }
    return windowState_;
}

void TCustomForm::SetWindowState(TWindowState value) {
    windowState_ = value;
    if (!handle_ || Designing() || !visible_) return;
    // Indexed by the enum value: wsNormal 0, wsMinimized 1, wsMaximized 2. Until the form has a
    // window and is visible, the value is only stored; CMVisibleChanged applies it later.
    static const int cmd[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
    ShowWindow(handle_, cmd[value]);
}

// ---- Showing ----

void TCustomForm::Show() {
    SetVisible(true);
    BringToFront();
}

void TCustomForm::ApplyPosition() {
    if (position_ == poScreenCenter || position_ == poDesktopCenter) {
        // Centres on the primary screen, e.g. a 1024x768 screen and a 320x240 form give (352,
        // 264). A form larger than the screen gets 0, not a negative coordinate.
        int x = (GetSystemMetrics(SM_CXSCREEN) - width_) / 2;
        int y = (GetSystemMetrics(SM_CYSCREEN) - height_) / 2;
        SetBounds(std::max(0, x), std::max(0, y), width_, height_);
    }
}

void TCustomForm::DoShow() { OnShow(this); }
void TCustomForm::DoHide() { OnHide(this); }

void TCustomForm::CMVisibleChanged(TMessage& m) {
    // Visibility read from a form file is ignored here; Loaded replays it afterwards.
    if (Loading()) return;
    if (visible_) {
        DoShow();
        if (!visible_) return; // OnShow hid it again
        // Positioning comes after OnShow, so a handler that resizes the form is centred at its new
        // size.
        ApplyPosition();
        formState_.Include(fsVisible);
    } else {
        DoHide();
        formState_.Exclude(fsVisible);
    }
    TWinControl::CMVisibleChanged(m);
    // A minimized or maximized state set while hidden is applied once the window is shown.
    if (visible_ && handle_ && windowState_ != wsNormal) SetWindowState(windowState_);
}

void TCustomForm::Loaded() {
    // Scaling happens before the base Loaded and OnCreate, so both see the screen-density sizes.
    ScaleToScreen();
    TWinControl::Loaded();
    // created_ makes OnCreate fire only once, even if Loaded runs again.
    if (!created_) {
        created_ = true;
        OnCreate(this);
    }
    // Replays the CM_VISIBLECHANGED that was skipped while loading, so OnShow and positioning
    // still happen.
    if (visible_ && !Designing()) {
        TMessage m{CM_VISIBLECHANGED, 1, 0, 0};
        CMVisibleChanged(m);
    }
}

// ---- Closing ----

bool TCustomForm::CloseQuery() {
    // The form may close unless an OnCloseQuery handler sets this to false.
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) { OnClose(this, Action); }

void TCustomForm::Close() {
    if (formState_.Contains(fsModal)) {
        // While modal, nothing closes here: ShowModal's loop sees mrCancel and runs CloseModal.
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    // An MDI child minimizes if it has a minimize icon and otherwise stays open; every other form
    // hides. OnClose may change the action.
    TCloseAction action = formStyle_ == fsMDIChild ? (borderIcons_.Contains(biMinimize) ? caMinimize : caNone) : caHide;
    DoClose(action);
    if (action == caNone) return;
    // Closing the main form ends the application whatever the action, except for caNone; otherwise
    // caFree leads to Release.
    if (Application && Application->MainForm() == this) Application->Terminate();
    else if (action == caHide) Hide();
    else if (action == caMinimize) SetWindowState(wsMinimized);
    else Release();
}

// Posting the message delays the deletion until the current handlers have returned to the message
// loop.
void TCustomForm::Release() { PostMessage(Handle(), CM_RELEASE, 0, 0); }

void TCustomForm::WMClose(TMessage&) { Close(); }

// Deletes the form, so it must have been created with new.
void TCustomForm::CMRelease(TMessage&) { delete this; }

void TCustomForm::CloseModal() {
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    switch (action) {
    // A refused close resets the result to mrNone, which keeps ShowModal's loop running. caHide
    // and caMinimize keep the result, so the loop ends and HideOnExit hides the form.
    case caNone: modalResult_ = mrNone; break;
    case caFree: Release(); break;
    default: break;
    }
}

int TCustomForm::ShowModal() {
    // A form that is already visible, disabled, modal or an MDI child cannot be shown modally.
    if (visible_ || !enabled_ || formState_.Contains(fsModal) || formStyle_ == fsMDIChild)
        throw EInvalidOperation("Cannot make a visible window modal");
    // Ends any mouse capture, including dragging in another window, before the modal loop takes
    // over.
    if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
    ReleaseCapture();
    formState_.Include(fsModal);
    HWND previousActive = GetActiveWindow();
    // Every other enabled top-level window is disabled while the form is modal.
    std::vector<HWND> disabled;
    HWND own = Handle();
    // Records only the windows this call disables, so the restore step re-enables just those.
    for (HWND h : GetTopLevelWindows())
        if (h != own && IsWindowVisible(h) && IsWindowEnabled(h)) {
            EnableWindow(h, 0);
            disabled.push_back(h);
        }
    // Declared before HideOnExit, so its destructor runs after it, on any exit including an
    // exception. The form is hidden first, then the windows are re-enabled, the previous window is
    // reactivated and fsModal is cleared.
    struct Restore {
        TCustomForm* form;
        std::vector<HWND>& disabled;
        HWND previousActive;
        ~Restore() {
            for (HWND h : disabled)
                if (IsWindow(h)) EnableWindow(h, 1);
            if (previousActive && IsWindow(previousActive)) SetActiveWindow(previousActive);
            form->formState_.Exclude(fsModal);
        }
    } restore{this, disabled, previousActive};
    Show();
    struct HideOnExit {
        TCustomForm* form;
        ~HideOnExit() { form->Hide(); }
    } hide{this};
    SendMessage(handle_, CM_ACTIVATE, 0, 0);
    modalResult_ = mrNone;
    // Handles one message per pass. Application termination forces mrCancel; any other result set
    // by a handler goes through CloseModal, which can reset it to mrNone.
    do {
        Application->HandleMessage();
        if (Application->Terminated()) modalResult_ = mrCancel;
        else if (modalResult_ != mrNone) CloseModal();
    } while (modalResult_ == mrNone);
    SendMessage(handle_, CM_DEACTIVATE, 0, 0);
    return modalResult_;
}

// ---- Focus ----

void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (activeControl_ == Control) return;
    // Null is allowed. Any other control must not be the form itself, must belong to this form,
    // and must be able to take focus, except while loading, when that check is skipped.
    if (Control && !(Control != this && GetParentForm(Control) == this && (Loading() || Control->CanFocus())))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    activeControl_ = Control;
    if (Loading()) return;
    // SetFocusedControl increments focusChangeCount_. An unchanged count means no focus change
    // happened (for example, the form is inactive), so the broadcast is sent here instead.
    int before = focusChangeCount_;
    if (active_) SetWindowFocus();
    // Without a focus change (an inactive form) the controls still hear of the new active control.
    if (focusChangeCount_ == before) Perform(CM_FOCUSCHANGED, 0, ToLParam(Control));
}

void TCustomForm::FocusControl(TWinControl* Control) {
    bool wasActive = active_;
    SetActiveControl(Control);
    // wasActive is read before SetActiveControl, so an inactive form is then focused and
    // activated.
    if (!wasActive) SetFocus();
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
    // When Control is being removed and holds the focused control, the focus record moves to
    // Control's parent.
    if (Removing && Control->ContainsControl(focusedControl_)) focusedControl_ = Control->Parent();
    if (Control->ContainsControl(activeControl_)) SetActiveControl(nullptr);
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
    activeControl_ = Control != this ? Control : nullptr;
    // csFocusing blocks re-entry: a nested call from a CM_EXIT or CM_ENTER handler skips the exit
    // and enter messages but still counts and broadcasts. Done clears the flag on every exit.
    if (!Control->controlState_.Contains(csFocusing)) {
        Control->controlState_.Include(csFocusing);
        struct Done {
            TWinControl* c;
            ~Done() { c->controlState_.Exclude(csFocusing); }
        } done{Control};
        TWinControl* old = focusedControl_;
        focusedControl_ = Control;
        if (old != Control) {
            // No CM_EXIT is sent to a control that is being destroyed.
            if (old && !old->Destroying()) old->Perform(CM_EXIT, 0, 0);
            Control->Perform(CM_ENTER, 0, 0);
        }
    }
    ++focusChangeCount_;
    Perform(CM_FOCUSCHANGED, 0, ToLParam(Control));
    return true;
}

void TCustomForm::SetWindowFocus() {
    HWND target = activeControl_ ? activeControl_->Handle() : Handle();
    if (target) ::vcl::SetFocus(target);
}

void TCustomForm::SetFocus() {
    // An active form already has its focus, so nothing happens.
    if (active_) return;
    if (!(visible_ && enabled_)) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    SetWindowFocus();
}

void TCustomForm::SendCancelMode(TControl* Sender) {
    if (active_ && activeControl_) activeControl_->Perform(CM_CANCELMODE, 0, ToLParam(Sender));
}

void TCustomForm::Activate() { OnActivate(this); }
void TCustomForm::Deactivate() { OnDeactivate(this); }

void TCustomForm::SetActive(bool value) {
    active_ = value;
    if (value) {
        gActiveForm = this;
        if (Screen) Screen->SetActiveForm(this);
        // An active form with no active control gets one from FindNextControl, outside design
        // time.
        if (!activeControl_ && !Designing()) activeControl_ = FindNextControl(nullptr, true, true, false);
        SetWindowFocus();
        Activate();
    } else {
        if (gActiveForm == this) gActiveForm = nullptr;
        Deactivate();
    }
}

void TCustomForm::WMActivate(TMessage& m) {
    // Any state other than WA_INACTIVE counts as activation; only a real change reaches SetActive.
    bool activating = m.WParamLo() != WA_INACTIVE;
    if (activating != active_) SetActive(activating);
}

void TCustomForm::CMDialogKey(TMessage& m) {
    // A negative GetKeyState means the key is down, so these keys are handled only while Alt is
    // not held.
    if (GetKeyState(VK_MENU) >= 0) {
        switch (static_cast<WORD>(m.WParam)) {
        case VK_TAB:
            if (GetKeyState(VK_CONTROL) >= 0) {
                // Tab without Ctrl moves to the next control, and Shift+Tab to the previous one.
                SelectNext(activeControl_, GetKeyState(VK_SHIFT) >= 0, true);
                m.Result = 1;
                return;
            }
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            if (activeControl_ && activeControl_->Parent()) {
                WORD key = static_cast<WORD>(m.WParam);
                activeControl_->Parent()->SelectNext(activeControl_, key == VK_RIGHT || key == VK_DOWN, false);
                m.Result = 1;
            }
            // Arrow keys never reach the base handler; they are consumed only when the active
            // control has a parent.
            return;
        default:
            break;
        }
    }
    TWinControl::CMDialogKey(m);
}

// ---- Painting and children ----

void TCustomForm::Paint() { OnPaint(this); }

void TCustomForm::PaintWindow(HDC DC) {
    // The canvas draws on DC only while Paint runs; the release object detaches it when the scope
    // ends.
    canvas_->SetPaintHandle(DC);
    TCanvasRelease release(canvas_.get());
    Paint();
}

void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    TWinControl::GetChildren(Proc, Root);
    // Only when the form itself is the root does it also list the components it owns that have no
    // parent, so they are written too.
    if (Root != this) return;
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        if (!c->HasParent()) Proc(c);
    }
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Clears the pointers to a removed component so they never dangle.
    if (AComponent == activeControl_) activeControl_ = nullptr;
    if (AComponent == focusedControl_) focusedControl_ = nullptr;
}

uintptr_t NativeWindowHandle(TWinControl* control) {
    // Returns 0 for a null control or one without a window; otherwise the backend maps the
    // top-level window to its native handle.
    if (!control || !control->HandleAllocated()) return 0;
    return Backend().NativeWindow(GetTopLevel(control->Handle()));
}

} // namespace vcl
