// The control classes: TControl (position, size, alignment, colour, font, text, mouse, painting
// requests), TWinControl (a control with a window: handle, children, focus, keyboard, painting),
// TGraphicControl (a control without a window, painted on its parent) and TCustomControl (a
// windowed control with its own canvas), plus the canvas bound to a control.
//
// Every change of a control's position or size passes through the virtual SetBounds: the Left,
// Top, Width and Height setters, alignment, and a window resized from outside (WM_SIZE / WM_MOVE).
// Messages reach a control through its replaceable WindowProc, which defaults to the virtual
// WndProc; WndProc keeps the mouse and click state and then dispatches to the handlers that each
// class declares in its class description.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/Layout.h"
#include "controls/Menus.h"
#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "core/Events.h"
#include "core/Set.h"
#include "core/TypeInfo.h"
#include "graphics/Canvas.h"
#include "graphics/Colors.h"
#include "graphics/Rect.h"
#include "windowing/Input.h"
#include "windowing/Messages.h"
#include "windowing/Types.h"
#include "windowing/Window.h"

namespace vcl {

class TWinControl;
class TCustomForm;

// ---- Enumerations ----

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
VCL_ENUM_TYPE(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient")
// The anchors an alignment implies (alNone: left and top; alTop: left, top and right ...). A
// control's Anchors are stored in a form file only when they differ from these.
TAnchors AnchorAlign(TAlign align);

enum TControlStyleFlag {
    csAcceptsControls,
    csCaptureMouse,
    csDesignInteractive,
    csClickEvents,
    csFramed,
    csSetCaption,
    csOpaque,
    csDoubleClicks,
    csFixedWidth,
    csFixedHeight,
    csNoDesignVisible,
    csReplicatable,
    csNoStdEvents,
    csDisplayDragImage,
    csReflector,
    csActionClient,
    csMenuEvents,
};
VCL_ENUM_TYPE(TControlStyleFlag, "csAcceptsControls", "csCaptureMouse", "csDesignInteractive", "csClickEvents",
              "csFramed", "csSetCaption", "csOpaque", "csDoubleClicks", "csFixedWidth", "csFixedHeight",
              "csNoDesignVisible", "csReplicatable", "csNoStdEvents", "csDisplayDragImage", "csReflector",
              "csActionClient", "csMenuEvents")
using TControlStyle = TSet<TControlStyleFlag>;

enum TControlStateFlag {
    csLButtonDown,
    csClicked,
    csPalette,
    csReadingState,
    csAlignmentNeeded,
    csFocusing,
    csCreating,
    csPaintCopy,
    csCustomPaint,
    csDestroyingHandle,
    csDocking,
};
VCL_ENUM_TYPE(TControlStateFlag, "csLButtonDown", "csClicked", "csPalette", "csReadingState", "csAlignmentNeeded",
              "csFocusing", "csCreating", "csPaintCopy", "csCustomPaint", "csDestroyingHandle", "csDocking")
using TControlState = TSet<TControlStateFlag>;

// TShiftState and TMouseButton come from the window layer (windowing/Input.h); their type
// information lives here, with the controls that publish them.
VCL_ENUM_TYPE(TShiftStateFlag, "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble")
VCL_ENUM_TYPE(TMouseButton, "mbLeft", "mbRight", "mbMiddle")

enum TDragMode { dmManual, dmAutomatic };
VCL_ENUM_TYPE(TDragMode, "dmManual", "dmAutomatic")
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
VCL_ENUM_TYPE(TDragState, "dsDragEnter", "dsDragLeave", "dsDragMove")
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
VCL_ENUM_TYPE(TAlignment, "taLeftJustify", "taRightJustify", "taCenter")

// Cursors: an integer with names for the built-in shapes.
using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
                  crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12,
                  crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18,
                  crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22, crSize = crSizeAll;
const TTypeInfo& TypeInfoTCursor();
bool CursorToIdent(TCursor cursor, std::string& ident);
bool IdentToCursor(std::string_view ident, TCursor& cursor);

using TCaption = std::string;
using THelpContext = int;

// ---- Events ----
using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>; // Sender, Button, Shift, X, Y
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;           // Sender, Shift, X, Y
using TKeyEvent = TEvent<TObject*, WORD&, TShiftState>;                    // Sender, Key, Shift
using TKeyPressEvent = TEvent<TObject*, char&>;                            // Sender, Key
using TDragOverEvent = TEvent<TObject*, TObject*, int, int, TDragState, bool&>; // Sender, Source, X, Y, State, Accept
using TDragDropEvent = TEvent<TObject*, TObject*, int, int>;               // Sender, Source, X, Y
using TEndDragEvent = TEvent<TObject*, TObject*, int, int>;                // Sender, Target, X, Y
using TStartDragEvent = TEvent<TObject*, TObject*&>;                       // Sender, DragObject

// A control's message procedure: the value of its WindowProc property.
using TWndMethod = std::function<void(TMessage&)>;

// Pointer values travel in LParam as integers.
template <class T> LPARAM ToLParam(T* p) { return reinterpret_cast<LPARAM>(p); }
template <class T> T* FromLParam(LPARAM l) { return reinterpret_cast<T*>(l); }

class TControl;

// ---- TControlCanvas ----

// A canvas bound to a control. Outside a paint it draws through a device context that it gets
// from the control's window (GetDC; for a graphic control the parent's, with the origin at the
// control and the clip set to its bounds). Such contexts are released when the canvas goes, when
// the window goes, at FreeDeviceContexts(), and when more than a few canvases hold one.
class TControlCanvas : public TCanvas {
    VCL_CLASS(TControlCanvas, TCanvas)
public:
    TControlCanvas() = default;
    ~TControlCanvas() override;

    TControl* Control() const { return control_; }
    void SetControl(TControl* control);
    // Releases the device context this canvas got itself (if any).
    void FreeHandle();
    // Draws on a context someone else owns (the paint message's), releasing its own first.
    void SetPaintHandle(HDC dc);
    bool OwnsDeviceContext() const { return deviceContext_ != nullptr; }
    HWND WindowHandle() const { return windowHandle_; }

protected:
    void CreateHandle() override;

private:
    TControl* control_ = nullptr;
    HDC deviceContext_ = nullptr;
    HWND windowHandle_ = nullptr;
};

// Releases the device contexts of every control canvas (called at idle and before windows go).
void FreeDeviceContexts();
// Releases those that were taken on one window.
void FreeDeviceContexts(HWND window);
// How many control canvases hold a device context now.
int ControlCanvasContextCount();

// ---- TControl ----

class TControl : public TComponent {
    VCL_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // Parent
    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* AParent);
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

    // Position and size (parent client coordinates). SetBounds is the one path of every change.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    TRect ClientRect() const { return GetClientRect(); }
    virtual TRect GetClientRect() const;
    int ClientWidth() const { return ClientRect().Right; }
    int ClientHeight() const { return ClientRect().Bottom; }
    virtual void SetClientWidth(int value);
    virtual void SetClientHeight(int value);
    void SetClientSize(int w, int h);
    // The screen position of the client area's top-left corner.
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    // Alignment
    TAlign Align() const { return align_; }
    void SetAlign(TAlign value);
    // Anchors and size limits (rules in controls/Layout.h; code in Layout.cpp)
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors value);
    TSizeConstraints* Constraints() const { return constraints_.get(); }
    void SetConstraints(TSizeConstraints* value);
    // Scales position, size, size limits and an own font by M / D (a form read at another pixel
    // density); a windowed control scales its children too.
    virtual void ChangeScale(int M, int D);

    // Visibility and state
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool value);
    // Visible on the screen: visible itself and every parent up to a shown window.
    virtual bool Showing() const;

    // Colour and font
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* value);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value);

    // Text (Caption and Text are the same string)
    std::string GetText() const { return text_; }
    void SetText(const std::string& value);
    std::string Caption() const { return text_; }
    void SetCaption(const std::string& value) { SetText(value); }
    std::string Text() const { return text_; }
    // Copies the text into buffer (bufSize bytes with the terminating zero), never splitting a
    // code point; returns the bytes copied.
    int GetTextBuf(char* buffer, int bufSize) const;
    // The text cut to at most bufSize - 1 characters (code points).
    std::string GetTextBuf(int bufSize) const;
    // The text's length in characters (code points).
    int GetTextLen() const;

    // Hints
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& value) { hint_ = value; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool value);

    // Popup menu (a reference: cleared when the menu goes)
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* value);
    // The menu a right click shows: the control's own, else its parent's.
    virtual TPopupMenu* GetPopupMenu() const;

    // Style and state
    TControlStyle ControlStyle() const { return controlStyle_; }
    void SetControlStyle(TControlStyle value) { controlStyle_ = value; }
    TControlState ControlState() const { return controlState_; }
    void SetControlState(TControlState value) { controlState_ = value; }
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor value);
    THelpContext HelpContext() const { return helpContext_; }
    void SetHelpContext(THelpContext value) { helpContext_ = value; }

    // Dragging (stored for form files and the application)
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode value) { dragMode_ = value; }
    TCursor DragCursor() const { return dragCursor_; }
    void SetDragCursor(TCursor value) { dragCursor_ = value; }

    // Messages
    const TWndMethod& WindowProc() const { return windowProc_; }
    void SetWindowProc(TWndMethod value);
    // Sends a message through WindowProc and returns its result.
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    void DefaultHandler(TMessage& message) override;

    // Painting requests
    virtual void Invalidate();
    virtual void Repaint();
    void Refresh() { Repaint(); }
    virtual void Update();

    // Mouse capture (a graphic control captures through its parent's window)
    bool MouseCapture() const;
    void SetMouseCapture(bool value);

    // Z-order among the parent's children
    void BringToFront() { SetZOrder(true); }
    void SendToBack() { SetZOrder(false); }

    // Behaviour that descendants override
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Adds publishable properties of TControl to a descendant's description, by name, with the
    // defaults of the class library (a default may be overridden with PublishProp(b, name, def)).
    // Names: Align, Anchors, Caption, Constraints, Color, DragCursor, DragMode, Enabled, Font, HelpContext, ParentColor,
    // ParentFont, ParentShowHint, PopupMenu, ShowHint, Text, Visible, and the events OnClick,
    // OnDblClick, OnDragDrop, OnDragOver, OnEndDrag, OnMouseDown, OnMouseMove, OnMouseUp,
    // OnResize, OnStartDrag.
    template <class C> static void PublishProp(ClassBuilder<C>& b, std::string_view name);
    template <class C> static void PublishProp(ClassBuilder<C>& b, std::string_view name, int64_t def);
    template <class C> static void PublishProps(ClassBuilder<C>& b, std::initializer_list<std::string_view> names) {
        for (std::string_view n : names) PublishProp(b, n);
    }

    // Events (fire only when assigned)
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnResize;
    TDragDropEvent OnDragDrop;
    TDragOverEvent OnDragOver;
    TEndDragEvent OnEndDrag;
    TStartDragEvent OnStartDrag;

protected:
    friend class TWinControl;
    friend class TControlCanvas;
    // The default WindowProc: mouse and click state, then Dispatch.
    virtual void WndProc(TMessage& Message);
    // Asks the parent to align this control (and its siblings).
    virtual void RequestAlign();
    virtual void Resize();
    virtual void SetZOrder(bool TopMost);
    void InvalidateControl(bool IsVisible, bool IsOpaque);
    // A device context on the control's area for drawing outside a paint; windowHandle receives the
    // window it belongs to (release it there).
    virtual HDC GetDeviceContext(HWND& windowHandle);
    void SendCancelMode();
    void DoMouseDown(TMessage& m, TMouseButton button, TShiftState shift);
    void DoMouseUp(TMessage& m, TMouseButton button);
    void FontChanged(TObject* Sender);
    bool IsColorStored() const { return !parentColor_; }
    bool IsFontStored() const { return !parentFont_; }
    bool IsShowHintStored() const { return !parentShowHint_; }
    bool IsAnchorsStored() const { return anchors_ != AnchorAlign(align_); }
    // Bounds a size by Constraints (the first step of SetBounds).
    void ConstrainSize(int& width, int& height) const;
    // Takes the distances Anchors keep, against the parent's client size now.
    void UpdateAnchorRules();
    // Called by SetAlign: anchors implied by the old alignment follow the new one.
    void FollowAlignAnchors(TAlign oldAlign);

    // Message handlers
    void WMLButtonDown(TMessage& m);
    void WMLButtonDblClk(TMessage& m);
    void WMLButtonUp(TMessage& m);
    void WMRButtonDown(TMessage& m);
    void WMRButtonDblClk(TMessage& m);
    void WMRButtonUp(TMessage& m);
    void WMMButtonDown(TMessage& m);
    void WMMButtonUp(TMessage& m);
    void WMMouseMove(TMessage& m);
    void CMVisibleChanged(TMessage& m);
    void CMEnabledChanged(TMessage& m);
    void CMColorChanged(TMessage& m);
    void CMFontChanged(TMessage& m);
    void CMParentColorChanged(TMessage& m);
    void CMParentFontChanged(TMessage& m);
    void CMParentShowHintChanged(TMessage& m);
    void CMHitTest(TMessage& m);

    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clWindow;
    bool parentColor_ = true;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    std::string text_;
    std::string hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TPopupMenu* popupMenu_ = nullptr;
    TControlStyle controlStyle_{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState controlState_;
    TCursor cursor_ = crDefault;
    THelpContext helpContext_ = 0;
    TDragMode dragMode_ = dmManual;
    TCursor dragCursor_ = crDrag;
    TWndMethod windowProc_;
    TAnchors anchors_{akLeft, akTop};
    TPoint anchorRules_;
    TPoint originalParentSize_;
    bool anchorMove_ = false;  // placed by its anchors: the rules stay as they are
    bool anchorsRead_ = false; // Anchors came from the form file being read
    std::unique_ptr<TSizeConstraints> constraints_;
    // Turns false when the control is destroyed: a handler that fires user events checks it
    // before touching the control again.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// ---- TWinControl ----

// The parameters a windowed control's window is created with.
struct TCreateParams {
    std::string Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    TWndClass WindowClass;
    std::string WinClassName;
};

class TWinControl : public TControl {
    VCL_CLASS(TWinControl, TControl)
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // The window, created on demand (parents first).
    HWND Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    void HandleNeeded();
    // Destroys the window (children first) and creates it again with every property kept.
    void RecreateWnd();
    void DestroyHandle();

    // Children: graphic and windowed, in z-order (last on top).
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const;
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(const TControl* Control) const;
    // The topmost visible child at a client point: enabled ones only unless allowDisabled;
    // graphic ones only unless allowWinControls.
    TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false) const;
    // Sends the message to every child until one sets Result != 0.
    void Broadcast(TMessage& Message);
    void Broadcast(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
    void NotifyControls(UINT Msg);

    // Alignment of the children
    void DisableAlign();
    void EnableAlign();
    void Realign();
    int AlignDisabledLevel() const { return alignLevel_; }

    // Focus and tab order
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool value);
    int TabOrder() const;
    void SetTabOrder(int value);
    // The windowed children in tab order.
    const std::vector<TWinControl*>& TabList() const { return tabList_; }
    virtual bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    // The next control in tab order after CurControl among this control's descendants.
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) const;
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

    // Frame and looks
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool value);
    bool ParentCtl3D() const { return parentCtl3D_; }
    void SetParentCtl3D(bool value);
    TBrush* Brush() const { return brush_.get(); }

    // Painting
    // Paints the control and its children onto a canvas at (X, Y): background, the control's own
    // painting, its graphic children, then each windowed child at its place.
    void PaintTo(TCanvas* Canvas, int X, int Y);
    void PaintTo(HDC DC, int X, int Y);
    // Paints the visible graphic children on a context whose origin is this control's client area,
    // starting at First (all when null).
    void PaintControls(HDC DC, TControl* First);
    void Repaint() override;
    void Invalidate() override;
    void Update() override;

    TRect GetClientRect() const override;
    TPoint ClientOrigin() const override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetParent(TWinControl* AParent) override;
    bool Showing() const override;
    void DefaultHandler(TMessage& message) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void Loaded() override;
    void ChangeScale(int M, int D) override;

    // Keyboard
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);

    template <class C> static void PublishProp(ClassBuilder<C>& b, std::string_view name);
    template <class C> static void PublishProp(ClassBuilder<C>& b, std::string_view name, int64_t def) {
        TControl::PublishProp(b, name, def);
    }
    template <class C> static void PublishProps(ClassBuilder<C>& b, std::initializer_list<std::string_view> names) {
        for (std::string_view n : names) PublishProp(b, n);
    }

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

protected:
    friend class TControl;
    friend class TCustomForm;
    void WndProc(TMessage& Message) override;
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    virtual void CreateHandle();
    // Moves the children into place by their Align, within Rect (the client area).
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void AdjustClientRect(TRect& Rect) const;
    // Places the children that are not aligned by their Anchors (part of AlignControls).
    void AnchorControls(TControl* AControl);
    // Puts the window back to the control's bounds when it was sized beyond Constraints.
    void KeepWindowInConstraints();
    void AlignControl(TControl* AControl);
    // Paints the control's own content on DC (the default leaves what the erase put there).
    virtual void PaintWindow(HDC DC);
    void PaintHandler(TMessage& m);
    HDC GetDeviceContext(HWND& windowHandle) override;
    void SetZOrder(bool TopMost) override;
    void UpdateShowing();
    // Takes the focus away from this control (and its children) on its form.
    void RemoveFocus(bool Removing);
    // Sends a mouse message on to the graphic child under the point (or holding the capture).
    bool IsControlMouseMsg(TMessage& m);
    // Whether this control wants the key message (dialog-key routing).
    bool DoKeyDown(TMessage& m);
    bool DoKeyUp(TMessage& m);
    bool DoKeyPress(TMessage& m);
    // Called when this control gets or loses the focus.
    virtual void DoEnter();
    virtual void DoExit();
    void MainWndProc(HWND hwnd, TMessage& m);
    // Reads the window's bounds after the window manager moved or sized it, through SetBounds.
    void UpdateBounds();

    // Message handlers
    void WMPaint(TMessage& m);
    void WMEraseBkgnd(TMessage& m);
    void WMSize(TMessage& m);
    void WMMove(TMessage& m);
    void WMDestroy(TMessage& m);
    void WMNCDestroy(TMessage& m);
    void WMSetFocus(TMessage& m);
    void WMKillFocus(TMessage& m);
    void WMKeyDown(TMessage& m);
    void WMKeyUp(TMessage& m);
    void WMChar(TMessage& m);
    void WMSysKeyDown(TMessage& m);
    void WMSysChar(TMessage& m);
    void CMColorChanged(TMessage& m);
    void CMFontChanged(TMessage& m);
    void CMShowHintChanged(TMessage& m);
    void CMCtl3DChanged(TMessage& m);
    void CMParentCtl3DChanged(TMessage& m);
    void CMVisibleChanged(TMessage& m);
    void CMEnabledChanged(TMessage& m);
    void WMSysColorChange(TMessage& m);
    // Passes the colour-scheme change on to every child (a handler in a descendant chains here).
    void CMSysColorChange(TMessage& m);
    void CMDialogKey(TMessage& m);
    void CMDialogChar(TMessage& m);
    void CMFocusChanged(TMessage& m);
    void CMInvalidate(TMessage& m);
    void CMEnter(TMessage& m);
    void CMExit(TMessage& m);
    void CMBorderChanged(TMessage& m);
    void WMNCPaint(TMessage& m);

    HWND handle_ = nullptr;
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    std::unique_ptr<TBrush> brush_;
    int alignLevel_ = 0;
    bool tabStop_ = false;
    int borderWidth_ = 0;
    bool ctl3D_ = true;
    bool parentCtl3D_ = true;
    bool showing_ = false;
};

// The control that owns a window (null for windows of no control).
TWinControl* FindControl(HWND handle);
// The control under a screen point: the window's control, or its graphic child there.
TControl* FindDragTarget(TPoint screenPos, bool AllowDisabled);
// The control that holds the mouse capture (a graphic control through its parent's window).
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
// The control the pointer is over, as the mouse-enter/leave tracking last saw it.
TControl* MouseControl();

// The form a control sits on (the top of its parent chain, when that is a form), or null.
TCustomForm* GetParentForm(const TControl* Control);
// Whether the character is the accelerator of the caption: the character after a single '&'
// (a doubled "&&" is a literal ampersand), compared without case.
bool IsAccel(WORD VK, std::string_view Str);
// The caption without its accelerator marks ("&&" becomes "&").
std::string StripHotkey(std::string_view Str);

// ---- TGraphicControl ----

class TGraphicControl : public TControl {
    VCL_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* Canvas() const { return canvas_.get(); }

protected:
    virtual void Paint() {}
    void WMPaint(TMessage& m);

    std::unique_ptr<TControlCanvas> canvas_;
};

// ---- TCustomControl ----

class TCustomControl : public TWinControl {
    VCL_CLASS(TCustomControl, TWinControl)
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    TCanvas* Canvas() const { return canvas_.get(); }

protected:
    virtual void Paint() {}
    void PaintWindow(HDC DC) override;

    std::unique_ptr<TControlCanvas> canvas_;
};

// ---- Publishing helpers (templates) ----

template <class C> void TControl::PublishProp(ClassBuilder<C>& b, std::string_view n) {
    using T = TControl;
    if (n == "Align") b.Prop("Align", &T::Align, &T::SetAlign, alNone);
    else if (n == "Anchors")
        b.Prop("Anchors", &T::Anchors, &T::SetAnchors).Stored([](const C& c) { return c.IsAnchorsStored(); });
    else if (n == "Constraints") b.Prop("Constraints", &T::Constraints, &T::SetConstraints);
    else if (n == "Caption") b.Prop("Caption", &T::Caption, &T::SetCaption, std::string());
    else if (n == "Text") b.Prop("Text", &T::Text, &T::SetText, std::string());
    else if (n == "Color")
        b.Prop("Color", TypeInfoTColor(), &T::Color, &T::SetColor, clWindow).Stored([](const C& c) {
            return c.IsColorStored();
        });
    else if (n == "DragCursor") b.Prop("DragCursor", TypeInfoTCursor(), &T::DragCursor, &T::SetDragCursor, crDrag);
    else if (n == "DragMode") b.Prop("DragMode", &T::DragMode, &T::SetDragMode, dmManual);
    else if (n == "Enabled") b.Prop("Enabled", &T::Enabled, &T::SetEnabled, true);
    else if (n == "Font")
        b.Prop("Font", &T::Font, &T::SetFont).Stored([](const C& c) { return c.IsFontStored(); });
    else if (n == "HelpContext") b.Prop("HelpContext", &T::HelpContext, &T::SetHelpContext, 0);
    else if (n == "ParentColor") b.Prop("ParentColor", &T::ParentColor, &T::SetParentColor, true);
    else if (n == "ParentFont") b.Prop("ParentFont", &T::ParentFont, &T::SetParentFont, true);
    else if (n == "ParentShowHint") b.Prop("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint, true);
    else if (n == "PopupMenu") b.Prop("PopupMenu", &T::PopupMenu, &T::SetPopupMenu);
    else if (n == "ShowHint")
        b.Prop("ShowHint", &T::ShowHint, &T::SetShowHint).Stored([](const C& c) { return c.IsShowHintStored(); });
    else if (n == "Visible") b.Prop("Visible", &T::Visible, &T::SetVisible, true);
    else if (n == "OnClick") b.template Event<TNotifyEvent>("OnClick", &T::OnClick);
    else if (n == "OnDblClick") b.template Event<TNotifyEvent>("OnDblClick", &T::OnDblClick);
    else if (n == "OnDragDrop") b.template Event<TDragDropEvent>("OnDragDrop", &T::OnDragDrop);
    else if (n == "OnDragOver") b.template Event<TDragOverEvent>("OnDragOver", &T::OnDragOver);
    else if (n == "OnEndDrag") b.template Event<TEndDragEvent>("OnEndDrag", &T::OnEndDrag);
    else if (n == "OnMouseDown") b.template Event<TMouseEvent>("OnMouseDown", &T::OnMouseDown);
    else if (n == "OnMouseMove") b.template Event<TMouseMoveEvent>("OnMouseMove", &T::OnMouseMove);
    else if (n == "OnMouseUp") b.template Event<TMouseEvent>("OnMouseUp", &T::OnMouseUp);
    else if (n == "OnResize") b.template Event<TNotifyEvent>("OnResize", &T::OnResize);
    else if (n == "OnStartDrag") b.template Event<TStartDragEvent>("OnStartDrag", &T::OnStartDrag);
    else throw EPropertyError("TControl has no publishable property '" + std::string(n) + "'");
}

template <class C> void TControl::PublishProp(ClassBuilder<C>& b, std::string_view n, int64_t def) {
    using T = TControl;
    if (n == "Color")
        b.Prop("Color", TypeInfoTColor(), &T::Color, &T::SetColor, static_cast<TColor>(def)).Stored([](const C& c) {
            return c.IsColorStored();
        });
    else if (n == "Align") b.Prop("Align", &T::Align, &T::SetAlign, static_cast<TAlign>(def));
    else if (n == "Enabled") b.Prop("Enabled", &T::Enabled, &T::SetEnabled, def != 0);
    else if (n == "Visible") b.Prop("Visible", &T::Visible, &T::SetVisible, def != 0);
    else if (n == "ParentColor") b.Prop("ParentColor", &T::ParentColor, &T::SetParentColor, def != 0);
    else if (n == "ParentFont") b.Prop("ParentFont", &T::ParentFont, &T::SetParentFont, def != 0);
    else if (n == "ParentShowHint") b.Prop("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint, def != 0);
    else if (n == "ShowHint") b.Prop("ShowHint", &T::ShowHint, &T::SetShowHint, def != 0);
    else if (n == "HelpContext") b.Prop("HelpContext", &T::HelpContext, &T::SetHelpContext, static_cast<int>(def));
    else if (n == "TabStop") b.Prop("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, def != 0);
    else if (n == "TabOrder") b.Prop("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, static_cast<int>(def));
    else if (n == "BorderWidth") b.Prop("BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth, static_cast<int>(def));
    else throw EPropertyError("no publishable property '" + std::string(n) + "' with a default");
}

template <class C> void TWinControl::PublishProp(ClassBuilder<C>& b, std::string_view n) {
    using T = TWinControl;
    if (n == "TabStop") b.Prop("TabStop", &T::TabStop, &T::SetTabStop, false);
    else if (n == "TabOrder") b.Prop("TabOrder", &T::TabOrder, &T::SetTabOrder, -1);
    else if (n == "BorderWidth") b.Prop("BorderWidth", &T::BorderWidth, &T::SetBorderWidth, 0);
    else if (n == "Ctl3D")
        b.Prop("Ctl3D", &T::Ctl3D, &T::SetCtl3D).Stored([](const C& c) { return !c.ParentCtl3D(); });
    else if (n == "ParentCtl3D") b.Prop("ParentCtl3D", &T::ParentCtl3D, &T::SetParentCtl3D, true);
    else if (n == "OnEnter") b.template Event<TNotifyEvent>("OnEnter", &T::OnEnter);
    else if (n == "OnExit") b.template Event<TNotifyEvent>("OnExit", &T::OnExit);
    else if (n == "OnKeyDown") b.template Event<TKeyEvent>("OnKeyDown", &T::OnKeyDown);
    else if (n == "OnKeyUp") b.template Event<TKeyEvent>("OnKeyUp", &T::OnKeyUp);
    else if (n == "OnKeyPress") b.template Event<TKeyPressEvent>("OnKeyPress", &T::OnKeyPress);
    else TControl::PublishProp(b, n);
}

} // namespace vcl
