// Forms: TCustomForm and TForm, the top-level windows of an application, with their frame (border
// style and icons), stay-on-top style, closing protocol (OnCloseQuery, OnClose, TCloseAction),
// modal loop, active control and the focus-changed broadcast.
#pragma once

#include <memory>
#include <string>

#include "controls/Controls.h"
#include "graphics/Icon.h"

namespace vcl {

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
VCL_ENUM_TYPE(TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin")
// The border style of ordinary controls: the first two values of TFormBorderStyle, with its own
// type information (two names) for the properties that use it.
using TBorderStyle = TFormBorderStyle;
const TTypeInfo& TypeInfoTBorderStyle();

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
VCL_ENUM_TYPE(TBorderIcon, "biSystemMenu", "biMinimize", "biMaximize", "biHelp")
using TBorderIcons = TSet<TBorderIcon>;

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
VCL_ENUM_TYPE(TFormStyle, "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop")

// poDesktopCenter centres on the whole desktop, which is the one screen here.
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter };
VCL_ENUM_TYPE(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
              "poDesktopCenter")

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
VCL_ENUM_TYPE(TWindowState, "wsNormal", "wsMinimized", "wsMaximized")

enum TCloseAction { caNone, caHide, caFree, caMinimize };
VCL_ENUM_TYPE(TCloseAction, "caNone", "caHide", "caFree", "caMinimize")

enum TFormStateFlag { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateFlag>;

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                       mrNo = 7, mrAll = 8;

using TCloseEvent = TEvent<TObject*, TCloseAction&>; // Sender, Action
using TCloseQueryEvent = TEvent<TObject*, bool&>;    // Sender, CanClose

class TCustomForm : public TWinControl {
    VCL_CLASS(TCustomForm, TWinControl)
public:
    // A form without a form file (the class library's CreateNew). A form owned by the Application
    // becomes its main form when it has none yet.
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // Frame
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons value);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition value) { position_ = value; }
    TWindowState WindowState() const;
    void SetWindowState(TWindowState value);

    // Showing and closing
    void Show();
    void Hide() { SetVisible(false); }
    void Close();
    virtual bool CloseQuery();
    // Frees the form once the handlers running now have returned (posts CM_RELEASE).
    void Release();
    // Shows the form modally: runs the message loop until ModalResult is set (other top-level
    // windows are disabled meanwhile) and returns ModalResult.
    virtual int ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult value) { modalResult_ = value; }
    TFormState FormState() const { return formState_; }

    // Focus
    bool Active() const { return active_; }
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* Control);
    void FocusControl(TWinControl* Control);
    void DefocusControl(TWinControl* Control, bool Removing);
    // Records that a control of the form received the focus; broadcasts CM_FOCUSCHANGED.
    bool SetFocusedControl(TWinControl* Control);
    TWinControl* FocusedControl() const { return focusedControl_; }
    void SetFocus() override;
    bool CanFocus() const override { return TWinControl::CanFocus() || parent_ == nullptr; }
    // Tells the active control to end any mode it is in (CM_CANCELMODE with Sender in LParam).
    void SendCancelMode(TControl* Sender);

    // What the class library's form files carry (FormScaling.cpp). PixelsPerInch is the density
    // the form was designed at (the screen's for a form made in code); when a form file's differs
    // from the screen's and Scaled is on, Loaded scales the form's client size, font and controls
    // by the ratio of the two and PixelsPerInch becomes the screen's. TextHeight is the height of
    // the form font's text: the value read, else measured.
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int value);
    int TextHeight() const;
    void SetTextHeight(int value);
    bool Scaled() const { return scaled_; }
    void SetScaled(bool value) { scaled_ = value; }
    // Kept for form files: whether OnCreate ran after the constructors of a derived form class.
    bool OldCreateOrder() const { return oldCreateOrder_; }
    void SetOldCreateOrder(bool value) { oldCreateOrder_ = value; }
    // Kept for form files (a form has no scroll bars here).
    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool value) { autoScroll_ = value; }
    const std::string& HelpFile() const { return helpFile_; }
    void SetHelpFile(const std::string& value) { helpFile_ = value; }
    // The form's icon, kept for form files (written only when the form has one).
    TIcon* Icon() const { return icon_.get(); }
    void SetIcon(TIcon* value) { icon_->Assign(value); }

    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool value) { keyPreview_ = value; }
    TCanvas* Canvas() const { return canvas_.get(); }

    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void DefineProperties(TFiler& Filer) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    friend class TWinControl;
    void CreateParams(TCreateParams& Params) override;
    void PaintWindow(HDC DC) override;
    virtual void Paint();
    virtual void DoClose(TCloseAction& Action);
    virtual void DoShow();
    virtual void DoHide();
    virtual void Activate();
    virtual void Deactivate();
    void SetActive(bool value);
    void SetWindowFocus();
    void CloseModal();
    void ApplyPosition();
    // Scales a form read at another pixel density to the screen's (see PixelsPerInch).
    void ScaleToScreen();

    void WMClose(TMessage& m);
    void WMActivate(TMessage& m);
    void CMRelease(TMessage& m);
    void CMVisibleChanged(TMessage& m);
    void CMDialogKey(TMessage& m);

    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    TFormStyle formStyle_ = fsNormal;
    TPosition position_ = poDesigned;
    TWindowState windowState_ = wsNormal;
    TFormState formState_;
    TModalResult modalResult_ = mrNone;
    bool active_ = false;
    bool keyPreview_ = false;
    bool created_ = false;
    int pixelsPerInch_;
    int textHeight_ = 0; // 0: measure
    bool scaled_ = true;
    bool oldCreateOrder_ = false;
    bool autoScroll_ = true;
    std::string helpFile_;
    std::unique_ptr<TIcon> icon_ = std::make_unique<TIcon>();
    TWinControl* activeControl_ = nullptr;
    TWinControl* focusedControl_ = nullptr;
    int focusChangeCount_ = 0;
    std::unique_ptr<TControlCanvas> canvas_;
};

class TForm : public TCustomForm {
    VCL_CLASS(TForm, TCustomForm)
public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
    // The class library's CreateNew: a form built in code, without a form file.
    static TForm* CreateNew(TComponent* AOwner) { return new TForm(AOwner); }
};

// The Application as an owner for forms.
TComponent* ApplicationComponent();
// Creates a form owned by the Application; the first one becomes its main form.
template <class F> F* CreateForm() { return new F(ApplicationComponent()); }

// The form that is active now (kept in Screen's ActiveForm as well).
TCustomForm* ActiveCustomForm();

// The native window that shows a control's top-level form on the display (the X window id on
// the x11 backend), for code that talks to the display directly; 0 on the headless desktop, for a
// null control, and while the form has no window or is not shown yet.
uintptr_t NativeWindowHandle(TWinControl* control);

} // namespace vcl
