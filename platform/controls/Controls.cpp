#include "controls/Controls.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "app/Application.h"
#include "controls/HintTracking.h"
#include "controls/Hints.h"
#include "controls/Forms.h"
#include "core/ClassRegistry.h"
#include "graphics/MemoryCanvas.h"
#include "graphics/text/Utf8.h"
#include "windowing/Queue.h"
#include "windowing/ScrollBar.h"

namespace vcl {

// ---- Shared state ----

namespace {

std::unordered_map<HWND, TWinControl*>& HandleMap() {
    static std::unordered_map<HWND, TWinControl*> map;
    return map;
}

// The graphic control that holds the capture through its parent's window.
TControl* gCaptureControl = nullptr;
// The control the pointer was last seen over.
TControl* gMouseControl = nullptr;

// Canvases that hold a device context of their own, oldest first.
std::vector<TControlCanvas*>& CanvasList() {
    static std::vector<TControlCanvas*> list;
    return list;
}
constexpr size_t CanvasListCacheSize = 4;

const struct {
    TCursor Value;
    const char* Name;
} kCursorNames[] = {
    {crDefault, "crDefault"},   {crNone, "crNone"},         {crArrow, "crArrow"},       {crCross, "crCross"},
    {crIBeam, "crIBeam"},       {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"},     {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},     {crUpArrow, "crUpArrow"},   {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},     {crHSplit, "crHSplit"},     {crVSplit, "crVSplit"},     {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"},   {crNo, "crNo"},             {crAppStart, "crAppStart"}, {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"}, {crSize, "crSize"},
};

// Moves the logical origin of a context so that (dx, dy) becomes (0, 0).
void MoveWindowOrg(HDC dc, int dx, int dy) {
    TPoint org;
    GetWindowOrgEx(dc, &org);
    SetWindowOrgEx(dc, org.X - dx, org.Y - dy, nullptr);
}

bool RectVisibleOn(HDC dc, const TRect& r) {
    TRect box, common;
    GetClipBox(dc, &box);
    return IntersectRect(common, box, r);
}

TPoint MousePos(const TMessage& m) { return {GetXLParam(m.LParam), GetYLParam(m.LParam)}; }

// Restores a saved device-context state on every way out.
struct SavedDC {
    HDC dc;
    int level;
    explicit SavedDC(HDC d) : dc(d), level(SaveDC(d)) {}
    ~SavedDC() { RestoreDC(dc, level); }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;
};

// A window of no control that the pointer is over (it hears of enter and leave as well).
HWND gMouseWindow = nullptr;

void TrackMouse(TPoint screenPt) {
    const HWND window = WindowFromPoint(screenPt); // one hit test serves the hint and the tracking
    auto controlAt = [&]() -> TControl* {
        TWinControl* w = FindControl(window);
        TControl* c = w ? w->ControlAtPos(w->ScreenToClient(screenPt), true) : nullptr;
        return c ? c : w;
    };
    HintMouseOver(controlAt()); // the pointer may have left every window: the hint hears of it too
    // Looked up again: a hint handler may have freed a control.
    TControl* control = controlAt();
    HWND raw = control || !IsWindow(window) ? nullptr : window;
    TControl* capture = GetCaptureControl();
    HWND captureWindow = GetCapture();
    if (control == gMouseControl && raw == gMouseWindow) return;
    TControl* old = gMouseControl;
    HWND oldRaw = gMouseWindow;
    gMouseControl = control;
    gMouseWindow = raw;
    if (old && (!capture || capture == old)) old->Perform(CM_MOUSELEAVE, 0, ToLParam(old));
    else if (oldRaw && IsWindow(oldRaw) && (!captureWindow || captureWindow == oldRaw))
        SendMessage(oldRaw, CM_MOUSELEAVE, 0, 0);
    // The leave handler may have destroyed the new control; it then cleared gMouseControl.
    if (control && gMouseControl == control && (!capture || capture == control))
        control->Perform(CM_MOUSEENTER, 0, ToLParam(control));
    else if (raw && gMouseWindow == raw && (!captureWindow || captureWindow == raw))
        SendMessage(raw, CM_MOUSEENTER, 0, 0);
}

} // namespace

// ---- Type information ----

bool CursorToIdent(TCursor cursor, std::string& ident) {
    for (const auto& e : kCursorNames)
        if (e.Value == cursor) {
            ident = e.Name;
            return true;
        }
    return false;
}

bool IdentToCursor(std::string_view ident, TCursor& cursor) {
    for (const auto& e : kCursorNames)
        if (SameText(ident, e.Name)) {
            cursor = e.Value;
            return true;
        }
    return false;
}

const TTypeInfo& TypeInfoTCursor() {
    static const TTypeInfo info = [] {
        TTypeInfo t;
        t.Kind = TTypeKind::Integer;
        t.Name = "TCursor";
        t.MinValue = -32768;
        t.MaxValue = 32767;
        t.IntToIdent = [](int64_t v, std::string& name) { return CursorToIdent(static_cast<TCursor>(v), name); };
        t.IdentToInt = [](std::string_view name, int64_t& v) {
            TCursor c = 0;
            if (!IdentToCursor(name, c)) return false;
            v = c;
            return true;
        };
        return t;
    }();
    return info;
}

// ---- Free functions ----

TWinControl* FindControl(HWND handle) {
    if (!handle) return nullptr;
    auto it = HandleMap().find(handle);
    return it == HandleMap().end() ? nullptr : it->second;
}

TControl* FindDragTarget(TPoint screenPos, bool AllowDisabled) {
    TWinControl* control = FindControl(WindowFromPoint(screenPos));
    if (!control) return nullptr;
    TControl* child = control->ControlAtPos(control->ScreenToClient(screenPos), AllowDisabled);
    return child ? child : control;
}

TControl* GetCaptureControl() {
    TControl* result = FindControl(GetCapture());
    if (result && gCaptureControl && gCaptureControl->Parent() == result) result = gCaptureControl;
    return result;
}

void SetCaptureControl(TControl* Control) {
    ReleaseCapture();
    gCaptureControl = nullptr;
    if (!Control) return;
    auto* window = dynamic_cast<TWinControl*>(Control);
    if (!window) {
        if (!Control->Parent()) return;
        gCaptureControl = Control;
        window = Control->Parent();
    }
    SetCapture(window->Handle());
}

TControl* MouseControl() { return gMouseControl; }

TCustomForm* GetParentForm(const TControl* Control) {
    if (!Control) return nullptr;
    while (Control->Parent()) Control = Control->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(Control));
}

namespace {
char32_t AsciiUpper(char32_t c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }
} // namespace

bool IsAccel(WORD VK, std::string_view Str) {
    size_t pos = 0;
    while (pos < Str.size()) {
        char32_t c = text::DecodeUtf8(Str, pos);
        if (c != '&' || pos >= Str.size()) continue;
        char32_t next = text::DecodeUtf8(Str, pos);
        if (next == '&') continue; // a literal ampersand
        return AsciiUpper(next) == AsciiUpper(static_cast<char32_t>(VK));
    }
    return false;
}

std::string StripHotkey(std::string_view Str) {
    std::string out;
    for (size_t i = 0; i < Str.size(); ++i) {
        if (Str[i] == '&') {
            if (i + 1 < Str.size() && Str[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += Str[i];
    }
    return out;
}

// ---- TControlCanvas ----

const TClassInfo& TControlCanvas::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TControlCanvas>("TControlCanvas").Build();
    return info;
}

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* control) {
    if (control_ == control) return;
    FreeHandle();
    control_ = control;
}

void TControlCanvas::FreeHandle() {
    if (!deviceContext_) return;
    SetHandle(nullptr);
    ReleaseDC(windowHandle_, deviceContext_);
    deviceContext_ = nullptr;
    windowHandle_ = nullptr;
    auto& list = CanvasList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TControlCanvas::SetPaintHandle(HDC dc) {
    FreeHandle();
    SetHandle(dc);
}

void TControlCanvas::CreateHandle() {
    if (!control_) {
        TCanvas::CreateHandle();
        return;
    }
    if (!deviceContext_) {
        auto& list = CanvasList();
        if (list.size() >= CanvasListCacheSize) list.front()->FreeHandle();
        HWND window = nullptr;
        HDC dc = control_->GetDeviceContext(window);
        deviceContext_ = dc;
        windowHandle_ = window;
        CanvasList().push_back(this);
    }
    SetHandle(deviceContext_);
}

void FreeDeviceContexts() {
    auto list = CanvasList();
    for (TControlCanvas* c : list) c->FreeHandle();
}

void FreeDeviceContexts(HWND window) {
    auto list = CanvasList();
    for (TControlCanvas* c : list)
        if (c->WindowHandle() == window) c->FreeHandle();
}

int ControlCanvasContextCount() { return static_cast<int>(CanvasList().size()); }

// ---- TControl ----

const TClassInfo& TControl::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TControl>("TControl")
                                       .Prop("Left", &TControl::Left, &TControl::SetLeft)
                                       .Prop("Top", &TControl::Top, &TControl::SetTop)
                                       .Prop("Width", &TControl::Width, &TControl::SetWidth)
                                       .Prop("Height", &TControl::Height, &TControl::SetHeight)
                                       .Prop("Cursor", TypeInfoTCursor(), &TControl::Cursor, &TControl::SetCursor, crDefault)
                                       .Prop("Hint", &TControl::Hint, &TControl::SetHint, std::string())
                                       .Prop("Anchors", &TControl::Anchors, &TControl::SetAnchors)
                                       .Stored([](const TControl& c) { return c.IsAnchorsStored(); })
                                       .Prop("Constraints", &TControl::Constraints, &TControl::SetConstraints)
                                       .Message(WM_LBUTTONDOWN, &TControl::WMLButtonDown)
                                       .Message(WM_LBUTTONDBLCLK, &TControl::WMLButtonDblClk)
                                       .Message(WM_LBUTTONUP, &TControl::WMLButtonUp)
                                       .Message(WM_RBUTTONDOWN, &TControl::WMRButtonDown)
                                       .Message(WM_RBUTTONDBLCLK, &TControl::WMRButtonDblClk)
                                       .Message(WM_RBUTTONUP, &TControl::WMRButtonUp)
                                       .Message(WM_MBUTTONDOWN, &TControl::WMMButtonDown)
                                       .Message(WM_MBUTTONUP, &TControl::WMMButtonUp)
                                       .Message(WM_MOUSEMOVE, &TControl::WMMouseMove)
                                       .Message(CM_VISIBLECHANGED, &TControl::CMVisibleChanged)
                                       .Message(CM_ENABLEDCHANGED, &TControl::CMEnabledChanged)
                                       .Message(CM_COLORCHANGED, &TControl::CMColorChanged)
                                       .Message(CM_FONTCHANGED, &TControl::CMFontChanged)
                                       .Message(CM_PARENTCOLORCHANGED, &TControl::CMParentColorChanged)
                                       .Message(CM_PARENTFONTCHANGED, &TControl::CMParentFontChanged)
                                       .Message(CM_PARENTSHOWHINTCHANGED, &TControl::CMParentShowHintChanged)
                                       .Message(CM_HITTEST, &TControl::CMHitTest)
                                       .Build();
    return info;
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), font_(std::make_unique<TFont>()), constraints_(std::make_unique<TSizeConstraints>()) {
    windowProc_ = [this](TMessage& m) { WndProc(m); };
    constraints_->OnChange = [this](TObject*) { SetBounds(left_, top_, width_, height_); };
    font_->OnChange = [this](TObject* sender) { FontChanged(sender); };
}

TControl::~TControl() {
    *alive_ = false;
    Destroying_();
    if (gMouseControl == this) gMouseControl = nullptr;
    if (gCaptureControl == this) {
        gCaptureControl = nullptr;
        if (parent_ && parent_->HandleAllocated() && GetCapture() == parent_->handle_) ReleaseCapture();
    }
    if (parent_) parent_->RemoveControl(this);
    SetPopupMenu(nullptr);
    font_->OnChange.Clear();
}

TComponent* TControl::GetParentComponent() const { return parent_; }

void TControl::SetParentComponent(TComponent* Value) {
    if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::SetParent(TWinControl* AParent) {
    if (parent_ == AParent) return;
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    // A parent chain that loops would never end (GetParentForm, painting, destruction).
    for (const TWinControl* p = AParent; p; p = p->Parent())
        if (p == this) throw EInvalidOperation("A control cannot have one of its own children as its parent");
    if (parent_) parent_->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
    UpdateAnchorRules();
}

void TControl::SetLeft(int value) { SetBounds(value, top_, width_, height_); }
void TControl::SetTop(int value) { SetBounds(left_, value, width_, height_); }
void TControl::SetWidth(int value) { SetBounds(left_, top_, value, height_); }
void TControl::SetHeight(int value) { SetBounds(left_, top_, width_, value); }

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    ConstrainSize(AWidth, AHeight);
    if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
    InvalidateControl(visible_, false);
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    UpdateAnchorRules();
    Invalidate();
    RequestAlign();
    if (!Loading()) Resize();
}

TRect TControl::GetClientRect() const { return {0, 0, width_, height_}; }

void TControl::SetClientWidth(int value) { SetClientSize(value, ClientHeight()); }
void TControl::SetClientHeight(int value) { SetClientSize(ClientWidth(), value); }

void TControl::SetClientSize(int w, int h) {
    TRect client = GetClientRect();
    SetBounds(left_, top_, width_ - client.Right + w, height_ - client.Bottom + h);
}

TPoint TControl::ClientOrigin() const {
    if (!parent_) return {left_, top_};
    TPoint p = parent_->ClientOrigin();
    return {p.X + left_, p.Y + top_};
}

TPoint TControl::ClientToScreen(TPoint p) const {
    TPoint o = ClientOrigin();
    return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
    TPoint o = ClientOrigin();
    return {p.X - o.X, p.Y - o.Y};
}

void TControl::SetAlign(TAlign value) {
    if (align_ == value) return;
    TAlign old = align_;
    align_ = value;
    FollowAlignAnchors(old);
    // Turning a bar from horizontal to vertical (or back) swaps its width and height.
    auto horizontal = [](TAlign a) { return a == alTop || a == alBottom; };
    auto vertical = [](TAlign a) { return a == alLeft || a == alRight; };
    if (!Loading() && (!Designing() || parent_) &&
        ((horizontal(old) && vertical(value)) || (vertical(old) && horizontal(value))))
        SetBounds(left_, top_, height_, width_);
    RequestAlign();
}

void TControl::RequestAlign() {
    if (parent_) parent_->AlignControl(this);
}

void TControl::Resize() { OnResize(this); }

void TControl::SetVisible(bool value) {
    if (visible_ == value) return;
    visible_ = value;
    Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
    RequestAlign();
}

void TControl::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

bool TControl::Showing() const { return visible_ && parent_ && parent_->Showing(); }

void TControl::SetColor(TColor value) {
    if (color_ == value) return;
    color_ = value;
    parentColor_ = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool value) {
    if (parentColor_ == value) return;
    parentColor_ = value;
    if (parent_ && !Loading()) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetFont(TFont* value) {
    if (value) font_->Assign(value);
}

void TControl::SetParentFont(bool value) {
    if (parentFont_ == value) return;
    parentFont_ = value;
    if (parent_ && !Loading()) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::FontChanged(TObject*) {
    parentFont_ = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetText(const std::string& value) {
    if (text_ == value) return;
    Perform(WM_SETTEXT, 0, ToLParam(value.c_str()));
    Perform(CM_TEXTCHANGED, 0, 0);
}

int TControl::GetTextBuf(char* buffer, int bufSize) const {
    if (!buffer || bufSize <= 0) return 0;
    size_t limit = static_cast<size_t>(bufSize - 1);
    size_t pos = 0;
    while (pos < text_.size()) {
        size_t n = text::Utf8Length(text_, pos);
        if (pos + n > limit) break;
        pos += n;
    }
    std::memcpy(buffer, text_.data(), pos);
    buffer[pos] = '\0';
    return static_cast<int>(pos);
}

std::string TControl::GetTextBuf(int bufSize) const {
    if (bufSize <= 0) return {};
    size_t pos = 0;
    for (int count = 0; count < bufSize - 1 && pos < text_.size(); ++count) pos += text::Utf8Length(text_, pos);
    return text_.substr(0, pos);
}

int TControl::GetTextLen() const {
    int count = 0;
    for (size_t pos = 0; pos < text_.size(); ++count) pos += text::Utf8Length(text_, pos);
    return count;
}

void TControl::SetShowHint(bool value) {
    if (showHint_ != value) {
        showHint_ = value;
        Perform(CM_SHOWHINTCHANGED, 0, 0);
    }
    parentShowHint_ = false;
}

void TControl::SetParentShowHint(bool value) {
    if (parentShowHint_ == value) return;
    parentShowHint_ = value;
    if (parent_ && !Loading()) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TPopupMenu* value) {
    if (popupMenu_ == value) return;
    if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = value;
    if (popupMenu_) popupMenu_->FreeNotification(this);
}

TPopupMenu* TControl::GetPopupMenu() const {
    if (popupMenu_) return popupMenu_;
    return parent_ ? parent_->GetPopupMenu() : nullptr;
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == popupMenu_) popupMenu_ = nullptr;
}

void TControl::SetCursor(TCursor value) {
    if (cursor_ == value) return;
    cursor_ = value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetWindowProc(TWndMethod value) {
    if (!value) value = [this](TMessage& m) { WndProc(m); };
    windowProc_ = std::move(value);
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    // A copy: the procedure may replace WindowProc while it runs.
    TWndMethod proc = windowProc_;
    proc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message) {
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
        if (!controlStyle_.Contains(csDoubleClicks)) {
            switch (Message.Msg) {
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONDBLCLK:
            case WM_MBUTTONDBLCLK:
                Message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
                break;
            }
        }
        switch (Message.Msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            controlState_.Include(csLButtonDown);
            break;
        case WM_LBUTTONUP:
            controlState_.Exclude(csLButtonDown);
            break;
        }
    }
    Dispatch(Message);
}

void TControl::DefaultHandler(TMessage& message) {
    switch (message.Msg) {
    case WM_GETTEXT: {
        char* buf = FromLParam<char>(message.LParam);
        message.Result = buf ? GetTextBuf(buf, static_cast<int>(message.WParam)) : 0;
        break;
    }
    case WM_GETTEXTLENGTH:
        message.Result = static_cast<LRESULT>(text_.size());
        break;
    case WM_SETTEXT: {
        const char* s = FromLParam<const char>(message.LParam);
        text_ = s ? s : "";
        message.Result = 1;
        break;
    }
    default:
        break;
    }
}

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
    if (!(IsVisible || (Designing() && !controlStyle_.Contains(csNoDesignVisible)))) return;
    if (!parent_ || !parent_->HandleAllocated()) return;
    TRect r = BoundsRect();
    InvalidateRect(parent_->handle_, &r, !(IsOpaque || parent_->controlStyle_.Contains(csOpaque)));
}

void TControl::Invalidate() { InvalidateControl(visible_, controlStyle_.Contains(csOpaque)); }

void TControl::Repaint() {
    if (!(visible_ || (Designing() && !controlStyle_.Contains(csNoDesignVisible)))) return;
    if (!parent_ || !parent_->HandleAllocated()) return;
    if (controlStyle_.Contains(csOpaque)) {
        // Paint at once on the parent's window, this control and the ones above it.
        HWND h = parent_->handle_;
        const TWindowDC owned(h, GetDC(h));
        HDC dc = owned.Get();
        if (!dc) return;
        IntersectClipRect(dc, left_, top_, left_ + width_, top_ + height_);
        parent_->PaintControls(dc, this);
    } else {
        Invalidate();
        parent_->Update();
    }
}

void TControl::Update() {
    if (parent_) parent_->Update();
}

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool value) {
    if (MouseCapture() == value) return;
    SetCaptureControl(value ? this : nullptr);
}

void TControl::SetZOrder(bool TopMost) {
    if (!parent_) return;
    auto& list = parent_->controls_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    if (TopMost) std::rotate(it, it + 1, list.end());
    else std::rotate(list.begin(), it, it + 1);
    Invalidate();
}

HDC TControl::GetDeviceContext(HWND& windowHandle) {
    if (!parent_) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    HDC dc = parent_->GetDeviceContext(windowHandle);
    SetViewportOrgEx(dc, left_, top_, nullptr);
    IntersectClipRect(dc, 0, 0, width_, height_);
    return dc;
}

void TControl::SendCancelMode() {
    if (TCustomForm* form = GetParentForm(this)) form->SendCancelMode(this);
}

// These events fire through copies: a handler may free the control, and with it the event it runs
// in (a Close button that frees its form).
void TControl::Click() {
    const TNotifyEvent handler = OnClick;
    handler(this);
}
void TControl::DblClick() {
    const TNotifyEvent handler = OnDblClick;
    handler(this);
}
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const TMouseEvent handler = OnMouseDown;
    handler(this, Button, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const TMouseEvent handler = OnMouseUp;
    handler(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) { OnMouseMove(this, Shift, X, Y); }

void TControl::DoMouseDown(TMessage& m, TMouseButton button, TShiftState shift) {
    if (controlStyle_.Contains(csNoStdEvents)) return;
    TPoint p = MousePos(m);
    MouseDown(button, KeysToShiftState(m.WParam) + shift, p.X, p.Y);
}

void TControl::DoMouseUp(TMessage& m, TMouseButton button) {
    if (controlStyle_.Contains(csNoStdEvents)) return;
    TPoint p = MousePos(m);
    MouseUp(button, KeysToShiftState(m.WParam), p.X, p.Y);
}

void TControl::WMLButtonDown(TMessage& m) {
    SendCancelMode();
    DefaultHandler(m);
    if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (controlStyle_.Contains(csClickEvents)) controlState_.Include(csClicked);
    DoMouseDown(m, mbLeft, {});
}

void TControl::WMLButtonDblClk(TMessage& m) {
    SendCancelMode();
    DefaultHandler(m);
    if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (controlStyle_.Contains(csClickEvents)) {
        auto alive = alive_;
        DblClick();
        if (!*alive) return;
    }
    DoMouseDown(m, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TMessage& m) {
    DefaultHandler(m);
    if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (controlState_.Contains(csClicked)) {
        controlState_.Exclude(csClicked);
        auto alive = alive_;
        if (PtInRect(ClientRect(), MousePos(m))) Click();
        if (!*alive) return; // the click handler destroyed the control
    }
    DoMouseUp(m, mbLeft);
}

void TControl::WMRButtonDown(TMessage& m) {
    DefaultHandler(m);
    DoMouseDown(m, mbRight, {});
}

void TControl::WMRButtonDblClk(TMessage& m) {
    DefaultHandler(m);
    DoMouseDown(m, mbRight, {ssDouble});
}

void TControl::WMRButtonUp(TMessage& m) {
    DefaultHandler(m);
    auto alive = alive_;
    DoMouseUp(m, mbRight);
    if (!*alive || m.Result != 0) return;
    TPopupMenu* menu = GetPopupMenu();
    if (menu && menu->AutoPopup()) {
        SendCancelMode();
        menu->SetPopupComponent(this);
        TPoint p = ClientToScreen(MousePos(m));
        m.Result = 1;
        menu->Popup(p.X, p.Y);
    }
}

void TControl::WMMButtonDown(TMessage& m) {
    DefaultHandler(m);
    DoMouseDown(m, mbMiddle, {});
}

void TControl::WMMButtonUp(TMessage& m) {
    DefaultHandler(m);
    DoMouseUp(m, mbMiddle);
}

void TControl::WMMouseMove(TMessage& m) {
    DefaultHandler(m);
    if (controlStyle_.Contains(csNoStdEvents)) return;
    TPoint p = MousePos(m);
    MouseMove(KeysToShiftState(m.WParam), p.X, p.Y);
}

void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, visible_ && controlStyle_.Contains(csOpaque)); }

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMFontChanged(TMessage&) { Invalidate(); }

void TControl::CMParentColorChanged(TMessage& m) {
    if (!parentColor_) return;
    if (m.WParam != 0) SetColor(static_cast<TColor>(m.LParam));
    else if (parent_) SetColor(parent_->color_);
    parentColor_ = true;
}

void TControl::CMParentFontChanged(TMessage& m) {
    if (!parentFont_) return;
    if (m.WParam != 0) SetFont(FromLParam<TFont>(m.LParam));
    else if (parent_) SetFont(parent_->font_.get());
    parentFont_ = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
    if (!parentShowHint_ || !parent_) return;
    SetShowHint(parent_->showHint_);
    parentShowHint_ = true;
}

void TControl::CMHitTest(TMessage& m) { m.Result = HTCLIENT; }

void TControl::Loaded() { TComponent::Loaded(); UpdateAnchorRules(); }

// ---- TWinControl ----

const TClassInfo& TWinControl::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TWinControl>("TWinControl")
                                       .Message(WM_PAINT, &TWinControl::WMPaint)
                                       .Message(WM_ERASEBKGND, &TWinControl::WMEraseBkgnd)
                                       .Message(WM_SIZE, &TWinControl::WMSize)
                                       .Message(WM_MOVE, &TWinControl::WMMove)
                                       .Message(WM_DESTROY, &TWinControl::WMDestroy)
                                       .Message(WM_NCDESTROY, &TWinControl::WMNCDestroy)
                                       .Message(WM_SETFOCUS, &TWinControl::WMSetFocus)
                                       .Message(WM_KILLFOCUS, &TWinControl::WMKillFocus)
                                       .Message(WM_KEYDOWN, &TWinControl::WMKeyDown)
                                       .Message(WM_KEYUP, &TWinControl::WMKeyUp)
                                       .Message(WM_CHAR, &TWinControl::WMChar)
                                       .Message(WM_SYSKEYDOWN, &TWinControl::WMSysKeyDown)
                                       .Message(WM_SYSCHAR, &TWinControl::WMSysChar)
                                       .Message(CM_COLORCHANGED, &TWinControl::CMColorChanged)
                                       .Message(CM_FONTCHANGED, &TWinControl::CMFontChanged)
                                       .Message(CM_SHOWHINTCHANGED, &TWinControl::CMShowHintChanged)
                                       .Message(CM_CTL3DCHANGED, &TWinControl::CMCtl3DChanged)
                                       .Message(CM_PARENTCTL3DCHANGED, &TWinControl::CMParentCtl3DChanged)
                                       .Message(CM_VISIBLECHANGED, &TWinControl::CMVisibleChanged)
                                       .Message(CM_ENABLEDCHANGED, &TWinControl::CMEnabledChanged)
                                       .Message(CM_DIALOGKEY, &TWinControl::CMDialogKey)
                                       .Message(CM_DIALOGCHAR, &TWinControl::CMDialogChar)
                                       .Message(CM_FOCUSCHANGED, &TWinControl::CMFocusChanged)
                                       .Message(CM_INVALIDATE, &TWinControl::CMInvalidate)
                                       .Message(CM_ENTER, &TWinControl::CMEnter)
                                       .Message(CM_EXIT, &TWinControl::CMExit)
                                       .Message(CM_BORDERCHANGED, &TWinControl::CMBorderChanged)
                                       .Message(WM_NCPAINT, &TWinControl::WMNCPaint)
                                       .Message(WM_SYSCOLORCHANGE, &TWinControl::WMSysColorChange)
                                       .Message(CM_SYSCOLORCHANGE, &TWinControl::CMSysColorChange)
                                       .Build();
    return info;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), brush_(std::make_unique<TBrush>()) {
    brush_->SetColor(color_);
}

TWinControl::~TWinControl() {
    Destroying_();
    if (parent_) RemoveFocus(true);
    DestroyHandle();
    // A parent destroys its children (they leave their owner's list as they go).
    while (!controls_.empty()) {
        TControl* child = controls_.back();
        controls_.pop_back();
        if (auto* w = dynamic_cast<TWinControl*>(child))
            tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), w), tabList_.end());
        child->parent_ = nullptr;
        delete child;
    }
    if (parent_) parent_->RemoveControl(this);
}

HWND TWinControl::Handle() {
    HandleNeeded();
    return handle_;
}

void TWinControl::HandleNeeded() {
    if (handle_) return;
    if (parent_) parent_->HandleNeeded();
    if (!handle_) CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& Params) {
    Params = TCreateParams{};
    Params.Caption = text_;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (controlStyle_.Contains(csAcceptsControls)) {
        Params.Style |= WS_CLIPCHILDREN;
        Params.ExStyle |= WS_EX_CONTROLPARENT;
    }
    if (!Designing() && !enabled_) Params.Style |= WS_DISABLED;
    if (tabStop_) Params.Style |= WS_TABSTOP;
    Params.X = left_;
    Params.Y = top_;
    Params.Width = width_;
    Params.Height = height_;
    if (parent_) Params.WndParent = parent_->handle_;
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    // The control erases its own background (WM_ERASEBKGND fills with Brush).
    Params.WindowClass.hbrBackground = clNone;
    Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
    TCreateParams p;
    CreateParams(p);
    if ((p.Style & WS_CHILD) && !p.WndParent)
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    TWndClass existing;
    if (!GetClassInfo(p.WinClassName, existing)) {
        TWndClass cls = p.WindowClass;
        cls.lpszClassName = p.WinClassName;
        RegisterClass(cls);
    }
    if ((p.Style & WS_CHILD) && (visible_ || (Designing() && !controlStyle_.Contains(csNoDesignVisible))))
        p.Style |= WS_VISIBLE;
    // Mouse enter and leave are tracked per control (graphic ones included).
    SetMouseTrackHook(TrackMouse);
    HWND h = CreateWindowEx(p.ExStyle, p.WinClassName, p.Caption, p.Style, p.X, p.Y, p.Width, p.Height, p.WndParent,
                            [this](HWND hwnd, TMessage& m) { MainWndProc(hwnd, m); }, p.Param);
    if (!h) {
        if (handle_) HandleMap().erase(handle_);
        handle_ = nullptr;
        throw EOutOfResources("Error creating window for '" + Name() + "'");
    }
    if (handle_ != h) {
        handle_ = h;
        HandleMap()[h] = this;
    }
    if (borderWidth_ > 0) SetWindowClientInset(h, borderWidth_);
}

void TWinControl::CreateHandle() {
    if (handle_) return;
    controlState_.Include(csCreating);
    struct Done {
        TWinControl* self;
        ~Done() { self->controlState_.Exclude(csCreating); }
    } done{this};
    CreateWnd();
    // Take the z-order place that the parent's list gives: below the next sibling with a window.
    if (parent_) {
        auto& list = parent_->controls_;
        auto it = std::find(list.begin(), list.end(), this);
        for (++it; it < list.end(); ++it) {
            auto* w = dynamic_cast<TWinControl*>(*it);
            if (w && w->handle_) {
                SetWindowPos(handle_, w->handle_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                break;
            }
        }
    }
    std::vector<TControl*> children = controls_;
    for (TControl* c : children) {
        auto* w = dynamic_cast<TWinControl*>(c);
        if (w && ContainsControl(w) && (w->visible_ || Designing())) w->CreateHandle();
    }
}

void TWinControl::DestroyWnd() {
    HWND h = handle_;
    if (!h) return;
    FreeDeviceContexts(h);
    DestroyWindow(h);
    if (handle_ == h) {
        HandleMap().erase(h);
        handle_ = nullptr;
    }
}

void TWinControl::DestroyHandle() {
    if (!handle_) return;
    controlState_.Include(csDestroyingHandle);
    std::vector<TControl*> children = controls_;
    for (TControl* c : children)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
    DestroyWnd();
    controlState_.Exclude(csDestroyingHandle);
}

void TWinControl::RecreateWnd() {
    if (!handle_) return;
    bool wasFocused = Focused();
    // A top-level window keeps its place in the top-most band.
    bool topMost = !parent_ && (GetWindowLong(handle_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    DestroyHandle();
    HandleNeeded();
    if (topMost && handle_) SetWindowPos(handle_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (parent_ == nullptr && visible_) ShowWindow(handle_, SW_SHOW);
    if (wasFocused && handle_) ::vcl::SetFocus(handle_);
}

void TWinControl::MainWndProc(HWND hwnd, TMessage& m) {
    if (!handle_) {
        handle_ = hwnd;
        HandleMap()[hwnd] = this;
    }
    TWndMethod proc = windowProc_;
    // What a message's handling raises ends with that message: it goes to the application's
    // exception handler and the loop that dispatched the message (the main one, a menu's, a modal
    // form's) carries on. Perform, a direct call, still lets it through to its caller, and so does
    // every loop for EWouldBlock.
    try {
        proc(m);
    } catch (const EWouldBlock&) {
        throw; // the headless desktop's "nothing can ever arrive": for the caller, not a report
    } catch (...) {
        Application->HandleException(this);
    }
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return controls_[static_cast<size_t>(index)];
}

void TWinControl::InsertControl(TControl* AControl) {
    if (!AControl || AControl->parent_ == this) return;
    if (AControl == this) throw EInvalidOperation("A control cannot have itself as its parent");
    controls_.push_back(AControl);
    AControl->parent_ = this;
    auto* w = dynamic_cast<TWinControl*>(AControl);
    if (w) tabList_.push_back(w);
    AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    if (w) {
        w->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
        if (handle_ && !w->Loading()) w->UpdateShowing();
    } else {
        AControl->Invalidate();
    }
    AlignControl(AControl);
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
    auto it = std::find(controls_.begin(), controls_.end(), AControl);
    if (it == controls_.end()) return;
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        w->RemoveFocus(true);
        w->DestroyHandle();
        tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), w), tabList_.end());
    } else {
        AControl->InvalidateControl(AControl->visible_, false);
    }
    controls_.erase(std::find(controls_.begin(), controls_.end(), AControl));
    AControl->parent_ = nullptr;
    if (gCaptureControl == AControl) gCaptureControl = nullptr;
    Realign();
}

bool TWinControl::ContainsControl(const TControl* Control) const {
    while (Control && Control != this) Control = Control->parent_;
    return Control == this;
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        if (!AllowWinControls && dynamic_cast<TWinControl*>(c)) continue;
        TPoint p{Pos.X - c->left_, Pos.Y - c->top_};
        if (!PtInRect(c->GetClientRect(), p)) continue;
        bool designVisible = c->Designing() && (c->visible_ || !c->controlStyle_.Contains(csNoDesignVisible));
        if (designVisible ||
            (c->visible_ && (c->enabled_ || AllowDisabled) && c->Perform(CM_HITTEST, 0, PointToLParam(p)) != 0))
            return c;
    }
    return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
    for (size_t i = 0; i < controls_.size(); ++i) {
        TControl* c = controls_[i];
        TWndMethod proc = c->windowProc_;
        proc(Message);
        if (Message.Result != 0) return;
    }
}

void TWinControl::Broadcast(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    Broadcast(m);
}

void TWinControl::NotifyControls(UINT Msg) {
    TMessage m{Msg, 0, 0, 0};
    Broadcast(m);
}

// ---- Alignment ----

void TWinControl::DisableAlign() { ++alignLevel_; }

void TWinControl::EnableAlign() {
    if (alignLevel_ > 0) --alignLevel_;
    if (alignLevel_ == 0 && controlState_.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AlignControl(TControl* AControl) {
    if (Destroying()) return;
    if (Loading() || alignLevel_ != 0) {
        controlState_.Include(csAlignmentNeeded);
        return;
    }
    DisableAlign();
    struct Enable {
        TWinControl* self;
        ~Enable() {
            self->controlState_.Exclude(csAlignmentNeeded);
            self->EnableAlign();
        }
    } enable{this};
    TRect r = GetClientRect();
    AlignControls(AControl, r);
}

void TWinControl::AdjustClientRect(TRect&) const {}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    AnchorControls(AControl);
    bool work = std::any_of(controls_.begin(), controls_.end(), [](TControl* c) { return c->align_ != alNone; });
    if (!work) return;
    AdjustClientRect(Rect);
    auto shown = [](TControl* c) {
        return c->visible_ || (c->Designing() && !c->controlStyle_.Contains(csNoDesignVisible));
    };
    // The order within a group: nearest the group's edge first (top / left edges ascending, bottom /
    // right edges descending). On equal edges the control being aligned goes first for top and
    // left and last for bottom and right; other ties keep the children's order (top, left) or
    // reverse it (bottom, right).
    auto edge = [](TControl* c, TAlign a) {
        switch (a) {
        case alTop: return c->top_;
        case alBottom: return c->top_ + c->height_;
        case alLeft: return c->left_;
        case alRight: return c->left_ + c->width_;
        default: return 0;
        }
    };
    auto doPosition = [&Rect](TControl* c, TAlign a) {
        int w = Rect.Right - Rect.Left;
        if (w < 0 || a == alLeft || a == alRight) w = c->width_;
        int h = Rect.Bottom - Rect.Top;
        if (h < 0 || a == alTop || a == alBottom) h = c->height_;
        int l = Rect.Left, t = Rect.Top;
        switch (a) {
        case alTop: Rect.Top += h; break;
        case alBottom: Rect.Bottom -= h; t = Rect.Bottom; break;
        case alLeft: Rect.Left += w; break;
        case alRight: Rect.Right -= w; l = Rect.Right; break;
        default: break;
        }
        c->SetBounds(l, t, w, h);
        // The control may have refused the size: give back or take the difference.
        if (c->width_ != w || c->height_ != h) {
            switch (a) {
            case alTop: Rect.Top -= h - c->height_; break;
            case alBottom: Rect.Bottom += h - c->height_; break;
            case alLeft: Rect.Left -= w - c->width_; break;
            case alRight: Rect.Right += w - c->width_; break;
            case alClient:
                Rect.Right += w - c->width_;
                Rect.Bottom += h - c->height_;
                break;
            default: break;
            }
        }
    };
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
        bool farEdge = a == alBottom || a == alRight;
        std::vector<TControl*> list;
        for (TControl* c : controls_)
            if (c != AControl && c->align_ == a && shown(c)) list.push_back(c);
        if (farEdge) std::reverse(list.begin(), list.end());
        if (AControl && AControl->align_ == a && shown(AControl) && ContainsControl(AControl)) {
            if (farEdge) list.push_back(AControl);
            else list.insert(list.begin(), AControl);
        }
        std::stable_sort(list.begin(), list.end(), [&](TControl* x, TControl* y) {
            return farEdge ? edge(x, a) > edge(y, a) : edge(x, a) < edge(y, a);
        });
        for (TControl* c : list) doPosition(c, a);
    }
}

// ---- Geometry ----

TRect TWinControl::GetClientRect() const {
    if (handle_) {
        TRect r;
        ::vcl::GetClientRect(handle_, r);
        return r;
    }
    TCreateParams p;
    const_cast<TWinControl*>(this)->CreateParams(p);
    TRect in = NonClientInsets(p.Style, p.ExStyle);
    int b = borderWidth_;
    in = {in.Left + b, in.Top + b, in.Right + b, in.Bottom + b};
    return {0, 0, std::max(0, width_ - in.Left - in.Right), std::max(0, height_ - in.Top - in.Bottom)};
}

TPoint TWinControl::ClientOrigin() const {
    if (handle_) {
        TPoint p{0, 0};
        ::vcl::ClientToScreen(handle_, p);
        return p;
    }
    TCreateParams p;
    const_cast<TWinControl*>(this)->CreateParams(p);
    TRect in = NonClientInsets(p.Style, p.ExStyle);
    TPoint base = parent_ ? parent_->ClientOrigin() : TPoint{0, 0};
    return {base.X + left_ + in.Left + borderWidth_, base.Y + top_ + in.Top + borderWidth_};
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    ConstrainSize(AWidth, AHeight);
    if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return KeepWindowInConstraints();
    bool resized = AWidth != width_ || AHeight != height_;
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    UpdateAnchorRules();
    if (handle_ && !IsIconic(handle_)) {
        TRect want = Bounds(ALeft, ATop, AWidth, AHeight);
        if (GetWindowBounds(handle_) != want)
            SetWindowPos(handle_, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RequestAlign();
    if (resized) Realign();
    if (!Loading()) Resize();
}

void TWinControl::UpdateBounds() {
    if (!handle_ || IsIconic(handle_)) return;
    TRect r = GetWindowBounds(handle_);
    if (r != BoundsRect()) SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TWinControl::WMSize(TMessage& m) {
    UpdateBounds();
    DefaultHandler(m);
}

void TWinControl::WMMove(TMessage& m) {
    UpdateBounds();
    DefaultHandler(m);
}

void TWinControl::SetParent(TWinControl* AParent) {
    // A top-level window cannot become a child window: it is made again under the new parent.
    if (parent_ != AParent && !parent_ && AParent && handle_) DestroyHandle();
    TControl::SetParent(AParent);
}

bool TWinControl::Showing() const { return handle_ && IsWindowVisible(handle_); }

void TWinControl::UpdateShowing() {
    bool want = visible_ || (Designing() && !controlStyle_.Contains(csNoDesignVisible));
    if (parent_) {
        if (!parent_->handle_) return;
        if (want) {
            HandleNeeded();
            if (!(GetWindowLong(handle_, GWL_STYLE) & WS_VISIBLE)) ShowWindow(handle_, SW_SHOWNA);
        } else if (handle_) {
            ShowWindow(handle_, SW_HIDE);
        }
    } else {
        if (want) {
            HandleNeeded();
            ShowWindow(handle_, SW_SHOW);
        } else if (handle_) {
            ShowWindow(handle_, SW_HIDE);
        }
    }
}

void TWinControl::SetZOrder(bool TopMost) {
    if (parent_) {
        TControl::SetZOrder(TopMost);
        if (handle_)
            SetWindowPos(handle_, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (handle_) {
        SetWindowPos(handle_, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

// ---- Focus and tab order ----

void TWinControl::SetTabStop(bool value) {
    if (tabStop_ == value) return;
    tabStop_ = value;
    if (handle_) {
        LONG_PTR style = GetWindowLong(handle_, GWL_STYLE);
        SetWindowLong(handle_, GWL_STYLE, value ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP)));
    }
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

int TWinControl::TabOrder() const {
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
    if (value < 0) value = 0;
    if (value > static_cast<int>(list.size())) value = static_cast<int>(list.size());
    list.insert(list.begin() + value, this);
}

bool TWinControl::CanFocus() const {
    TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    for (const TWinControl* c = this; c != form; c = c->parent_)
        if (!(c->visible_ && c->enabled_)) return false;
    return true;
}

bool TWinControl::Focused() const { return handle_ && GetFocus() == handle_; }

void TWinControl::SetFocus() {
    if (TCustomForm* form = GetParentForm(this)) form->FocusControl(this);
    else if (handle_) ::vcl::SetFocus(handle_);
    else throw EInvalidOperation("Control '" + Name() + "' has no parent window");
}

void TWinControl::RemoveFocus(bool Removing) {
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, Removing);
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const {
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
    if (TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) c->SetFocus();
}

void TWinControl::WMSetFocus(TMessage& m) {
    if (TCustomForm* form = GetParentForm(this)) {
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

// ---- Looks ----

void TWinControl::SetBorderWidth(int value) {
    if (value < 0) value = 0;
    if (borderWidth_ == value) return;
    borderWidth_ = value;
    Perform(CM_BORDERCHANGED, 0, 0);
}

void TWinControl::CMBorderChanged(TMessage&) {
    if (handle_) {
        SetWindowClientInset(handle_, borderWidth_);
        SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    Realign();
    Invalidate();
}

void TWinControl::WMNCPaint(TMessage& m) {
    DefaultHandler(m);
    if (borderWidth_ <= 0 || !handle_) return;
    // The border band between the frame and the client area takes the control's brush.
    const TWindowDC owned(handle_, GetWindowDC(handle_));
    HDC dc = owned.Get();
    if (!dc) return;
    TRect in = NonClientInsets(static_cast<DWORD>(GetWindowLong(handle_, GWL_STYLE)),
                               static_cast<DWORD>(GetWindowLong(handle_, GWL_EXSTYLE)));
    TRect band{in.Left, in.Top, width_ - in.Right, height_ - in.Bottom};
    TRect client = band;
    InflateRect(client, -borderWidth_, -borderWidth_);
    ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
    FillRect(dc, band, brush_->Handle());
}

void TWinControl::SetCtl3D(bool value) {
    if (ctl3D_ != value) {
        ctl3D_ = value;
        Perform(CM_CTL3DCHANGED, 0, 0);
    }
    parentCtl3D_ = false;
}

void TWinControl::SetParentCtl3D(bool value) {
    if (parentCtl3D_ == value) return;
    parentCtl3D_ = value;
    if (parent_ && !Loading()) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TWinControl::CMCtl3DChanged(TMessage&) {
    NotifyControls(CM_PARENTCTL3DCHANGED);
    Invalidate();
}

void TWinControl::CMParentCtl3DChanged(TMessage& m) {
    if (!parentCtl3D_) return;
    if (m.WParam != 0) SetCtl3D(m.LParam != 0);
    else if (parent_) SetCtl3D(parent_->ctl3D_);
    parentCtl3D_ = true;
}

void TWinControl::CMColorChanged(TMessage& m) {
    brush_->SetColor(color_);
    NotifyControls(CM_PARENTCOLORCHANGED);
    TControl::CMColorChanged(m);
}

void TWinControl::CMFontChanged(TMessage& m) {
    NotifyControls(CM_PARENTFONTCHANGED);
    TControl::CMFontChanged(m);
}

void TWinControl::CMShowHintChanged(TMessage&) { NotifyControls(CM_PARENTSHOWHINTCHANGED); }

void TWinControl::CMVisibleChanged(TMessage&) {
    if (!visible_ && parent_) RemoveFocus(false);
    if (!Loading()) UpdateShowing();
}

void TWinControl::CMEnabledChanged(TMessage&) {
    if (!enabled_ && parent_) RemoveFocus(false);
    if (handle_ && !Designing()) EnableWindow(handle_, enabled_);
}

void TWinControl::CMInvalidate(TMessage& m) {
    if (handle_ && m.WParam == 0) InvalidateRect(handle_, nullptr, !controlStyle_.Contains(csOpaque));
}

void TWinControl::Invalidate() { Perform(CM_INVALIDATE, 0, 0); }

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::Update() {
    if (handle_) UpdateWindow(handle_);
}

// ---- Painting ----

void TWinControl::WMPaint(TMessage& m) { PaintHandler(m); }

void TWinControl::PaintHandler(TMessage& m) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    TPaintStruct ps;
    bool own = dc == nullptr;
    if (own) {
        if (!handle_) return;
        dc = BeginPaint(handle_, ps);
        if (!dc) return;
    }
    HWND h = handle_;
    struct End {
        bool own;
        HWND h;
        TPaintStruct& ps;
        ~End() {
            if (own) EndPaint(h, ps);
        }
    } end{own, h, ps};
    if (controls_.empty()) {
        // Nothing to leave out of the clip, so nothing to save and restore around the paint.
        PaintWindow(dc);
    } else {
        SavedDC saved(dc);
        int clip = SIMPLEREGION;
        // Opaque graphic children cover their area: the window's own painting leaves it out.
        for (TControl* c : controls_) {
            if (dynamic_cast<TWinControl*>(c)) continue;
            bool shown = c->visible_ || (c->Designing() && !c->controlStyle_.Contains(csNoDesignVisible));
            if (shown && c->controlStyle_.Contains(csOpaque)) {
                clip = ExcludeClipRect(dc, c->left_, c->top_, c->left_ + c->width_, c->top_ + c->height_);
                if (clip == NULLREGION) break;
            }
        }
        if (clip != NULLREGION) PaintWindow(dc);
    }
    PaintControls(dc, nullptr);
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC DC, TControl* First) {
    size_t i = 0;
    if (First) {
        auto it = std::find(controls_.begin(), controls_.end(), First);
        if (it != controls_.end()) i = static_cast<size_t>(it - controls_.begin());
    }
    for (; i < controls_.size(); ++i) {
        TControl* c = controls_[i];
        if (dynamic_cast<TWinControl*>(c)) continue;
        bool shown = c->visible_ || (c->Designing() && !c->controlStyle_.Contains(csNoDesignVisible));
        if (!shown || !RectVisibleOn(DC, c->BoundsRect())) continue;
        if (controlState_.Contains(csPaintCopy)) c->controlState_.Include(csPaintCopy);
        {
            SavedDC saved(DC);
            MoveWindowOrg(DC, c->left_, c->top_);
            IntersectClipRect(DC, 0, 0, c->width_, c->height_);
            c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        }
        c->controlState_.Exclude(csPaintCopy);
    }
    // Framed windowed children get a sunken one-pixel frame drawn on the parent around them.
    for (TControl* c : controls_) {
        auto* w = dynamic_cast<TWinControl*>(c);
        if (!w || !w->ctl3D_ || !w->controlStyle_.Contains(csFramed)) continue;
        if (!(w->visible_ || (w->Designing() && !w->controlStyle_.Contains(csNoDesignVisible)))) continue;
        TRect outer{w->left_ - 1, w->top_ - 1, w->left_ + w->width_, w->top_ + w->height_};
        FrameRect(DC, outer, GetSysColorBrush(COLOR_BTNSHADOW));
        TRect inner{w->left_, w->top_, w->left_ + w->width_ + 1, w->top_ + w->height_ + 1};
        FrameRect(DC, inner, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    }
}

void TWinControl::WMEraseBkgnd(TMessage& m) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    if (!dc) return;
    TRect r = GetClientRect();
    FillRect(dc, r, brush_->Handle());
    m.Result = 1;
}

void TWinControl::PaintTo(TCanvas* Canvas, int X, int Y) {
    if (!Canvas) return;
    PaintTo(Canvas->Handle(), X, Y);
}

void TWinControl::PaintTo(HDC DC, int X, int Y) {
    if (!DC) return;
    SavedDC saved(DC);
    MoveWindowOrg(DC, X, Y);
    IntersectClipRect(DC, 0, 0, width_, height_);
    DWORD style, exStyle;
    if (handle_) {
        style = static_cast<DWORD>(GetWindowLong(handle_, GWL_STYLE));
        exStyle = static_cast<DWORD>(GetWindowLong(handle_, GWL_EXSTYLE));
    } else {
        TCreateParams p;
        CreateParams(p);
        style = p.Style;
        exStyle = p.ExStyle;
    }
    if (handle_ && (style & WS_VSCROLL)) {
        // The scroll bar is part of the frame: drawn here, then kept out of the client's painting.
        PaintWindowScrollBar(handle_, DC);
        const TRect bar = VerticalScrollBarRect(width_, height_, style, exStyle);
        ExcludeClipRect(DC, bar.Left, bar.Top, bar.Right, bar.Bottom);
    }
    if (!(style & WS_CHILD)) {
        // A form: its client area, without the frame, at (X, Y).
        TRect client = GetClientRect();
        IntersectClipRect(DC, 0, 0, client.Right, client.Bottom);
    } else if (exStyle & WS_EX_CLIENTEDGE) {
        TRect r{0, 0, width_, height_};
        DrawEdge(DC, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        MoveWindowOrg(DC, 2, 2);
        IntersectClipRect(DC, 0, 0, width_ - 4, height_ - 4);
    } else if (style & WS_BORDER) {
        TRect r{0, 0, width_, height_};
        FrameRect(DC, r, GetSysColorBrush(COLOR_WINDOWFRAME));
        MoveWindowOrg(DC, 1, 1);
        IntersectClipRect(DC, 0, 0, width_ - 2, height_ - 2);
    }
    if (borderWidth_ > 0 && (style & WS_CHILD)) {
        // The border band, as WM_NCPAINT paints it, then the client area inside it.
        TRect in = NonClientInsets(style, exStyle);
        TRect band{0, 0, width_ - in.Left - in.Right, height_ - in.Top - in.Bottom};
        FillRect(DC, band, brush_->Handle());
        MoveWindowOrg(DC, borderWidth_, borderWidth_);
        IntersectClipRect(DC, 0, 0, band.Right - 2 * borderWidth_, band.Bottom - 2 * borderWidth_);
    }
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    std::vector<TControl*> children = controls_;
    for (TControl* c : children) {
        auto* w = dynamic_cast<TWinControl*>(c);
        if (w && ContainsControl(w) && w->visible_) w->PaintTo(DC, w->left_, w->top_);
    }
}

HDC TWinControl::GetDeviceContext(HWND& windowHandle) {
    HDC dc = GetDC(Handle());
    if (!dc) throw EOutOfResources("Out of system resources");
    windowHandle = handle_;
    return dc;
}

// ---- Window procedure ----

bool TWinControl::IsControlMouseMsg(TMessage& m) {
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
        if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL) {
            if (IsControlMouseMsg(Message)) {
                if (Message.Result == 0 && handle_) {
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
    DefaultHandler(m);
    if (handle_) {
        FreeDeviceContexts(handle_);
        HandleMap().erase(handle_);
    }
    handle_ = nullptr;
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    std::vector<TControl*> children = controls_;
    for (TControl* c : children)
        if (c->Owner() == Root) Proc(c);
}

void TWinControl::Loaded() {
    TControl::Loaded();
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
    if (!Designing() && (Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
        TCustomForm* form = GetParentForm(this);
        if (form && form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0) return;
    }
    DefaultHandler(m);
}

void TWinControl::WMSysChar(TMessage& m) {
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

void TWinControl::CMDialogKey(TMessage& m) { Broadcast(m); }
void TWinControl::CMDialogChar(TMessage& m) { Broadcast(m); }
void TWinControl::CMFocusChanged(TMessage& m) { Broadcast(m); }

// ---- TGraphicControl ----

const TClassInfo& TGraphicControl::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TGraphicControl>("TGraphicControl").Message(WM_PAINT, &TGraphicControl::WMPaint).Build();
    return info;
}

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), canvas_(std::make_unique<TControlCanvas>()) {
    canvas_->SetControl(this);
}

TGraphicControl::~TGraphicControl() { canvas_->SetControl(nullptr); }

void TGraphicControl::WMPaint(TMessage& m) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    if (!dc) return;
    canvas_->SetPaintHandle(dc);
    TCanvasRelease release(canvas_.get());
    Paint();
}

// ---- TCustomControl ----

const TClassInfo& TCustomControl::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TCustomControl>("TCustomControl").Build();
    return info;
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), canvas_(std::make_unique<TControlCanvas>()) {
    canvas_->SetControl(this);
}

TCustomControl::~TCustomControl() {
    // The window goes before the canvas's control link does.
    DestroyHandle();
    canvas_->SetControl(nullptr);
}

void TCustomControl::PaintWindow(HDC DC) {
    canvas_->SetPaintHandle(DC);
    TCanvasRelease release(canvas_.get());
    Paint();
}

} // namespace vcl
