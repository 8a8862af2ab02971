/*
 * Keeps the process-wide state the controls share and builds the base control classes on it: a map
 * from window handles to controls, the control under the pointer, the graphic control holding the
 * capture, and a bounded list of canvases that hold device contexts of their own. A TControl
 * receives each message through Perform, which runs a copy of its window procedure. That procedure
 * is WndProc by default: it folds double clicks into presses for controls without csDoubleClicks
 * and tracks the left button before Dispatch picks a handler from the class's message table or
 * falls to DefaultHandler. Graphic controls have no window, so they paint and capture the mouse
 * through their parent's window, and TControlCanvas takes its contexts from GetDeviceContext,
 * offset and clipped to the control. Handlers that run user events keep a copy of the alive flag
 * and stop once it turns false.
 */
#include "controls/Controls.h"
#include "controls/ControlsInternal.h"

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

using namespace controls_internal;

// ---- Shared state ----

namespace controls_internal {

// FindControl looks controls up here. A function-local static is built on first use, so it does
// not depend on the order in which globals are initialised.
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
    // CreateHandle appends and FreeHandle removes, so the front is always the canvas that has held
    // its context longest.
    static std::vector<TControlCanvas*> list;
    return list;
}

// Moves the logical origin of a context so that (dx, dy) becomes (0, 0).
void MoveWindowOrg(HDC dc, int dx, int dy) {
    // Example: with the origin at (0, 0), dx 10 and dy 5 set it to (-10, -5), so drawing at
    // logical (0, 0) lands on device (10, 5).
    TPoint org;
    GetWindowOrgEx(dc, &org);
    SetWindowOrgEx(dc, org.X - dx, org.Y - dy, nullptr);
}

// True when r overlaps the context's clip box; when they do not overlap, nothing drawn inside r
// would show.
bool RectVisibleOn(HDC dc, const TRect& r) {
    TRect box, common;
    GetClipBox(dc, &box);
    return IntersectRect(common, box, r);
}

// A window of no control that the pointer is over (it hears of enter and leave as well).
HWND gMouseWindow = nullptr;

// Takes the pointer's screen position and finds what is under it: a child graphic control of the
// window there (disabled ones included), else the window's control. It tells the hint system, then
// sends CM_MOUSELEAVE to the previous target and CM_MOUSEENTER to the new one. A window without a
// control is tracked as a raw window and gets plain messages.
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
    // A window that belongs to a control, or one that is already gone, is never tracked as raw.
    HWND raw = control || !IsWindow(window) ? nullptr : window;
    TControl* capture = GetCaptureControl();
    HWND captureWindow = GetCapture();
    // The pointer is still over the same target, so no leave or enter is sent and repeated moves
    // cost only the hit tests.
    if (control == gMouseControl && raw == gMouseWindow) return;
    TControl* old = gMouseControl;
    HWND oldRaw = gMouseWindow;
    gMouseControl = control;
    gMouseWindow = raw;
    // While another control holds the capture, the old control hears no leave; only the capturing
    // control, or any control when nothing captures, is told.
    if (old && (!capture || capture == old)) old->Perform(CM_MOUSELEAVE, 0, ToLParam(old));
    else if (oldRaw && IsWindow(oldRaw) && (!captureWindow || captureWindow == oldRaw))
        SendMessage(oldRaw, CM_MOUSELEAVE, 0, 0);
    // The leave handler may have destroyed the new control; it then cleared gMouseControl.
    if (control && gMouseControl == control && (!capture || capture == control))
        control->Perform(CM_MOUSEENTER, 0, ToLParam(control));
    else if (raw && gMouseWindow == raw && (!captureWindow || captureWindow == raw))
        SendMessage(raw, CM_MOUSEENTER, 0, 0);
}

} // namespace controls_internal

namespace {

// Pairs each named cursor with its identifier. Both conversions search it in order, so a cursor
// value without an entry has no identifier.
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

} // namespace

// ---- Type information ----

bool CursorToIdent(TCursor cursor, std::string& ident) {
    // ident is written only when an entry matches; on a miss the function returns false and leaves
    // it unchanged.
    for (const auto& e : kCursorNames)
        if (e.Value == cursor) {
            ident = e.Name;
            return true;
        }
    return false;
}

// The first entry whose name matches wins; cursor is left unchanged when none does.
bool IdentToCursor(std::string_view ident, TCursor& cursor) {
    for (const auto& e : kCursorNames)
        if (SameText(ident, e.Name)) {
            cursor = e.Value;
            return true;
        }
    return false;
}

// Describes TCursor as an integer in the 16-bit signed range with name conversions, so the
// property system can turn a cursor value into its name and back. The lambda runs once, on the
// first call.
const TTypeInfo& TypeInfoTCursor() {
    static const TTypeInfo info = [] {
        TTypeInfo t;
        t.Kind = TTypeKind::Integer;
        t.Name = "TCursor";
        t.MinValue = -32768;
        t.MaxValue = 32767;
        t.IntToIdent = [](int64_t v, std::string& name) { return CursorToIdent(static_cast<TCursor>(v), name); };
        t.IdentToInt = [](std::string_view name, int64_t& v) {
            // v is written only after the name converts.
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
    // A null handle returns null without searching the map.
    if (!handle) return nullptr;
    auto it = HandleMap().find(handle);
    return it == HandleMap().end() ? nullptr : it->second;
}

// The window under the point gives its control; a child graphic control under the same point wins
// over it. AllowDisabled is passed on to ControlAtPos.
TControl* FindDragTarget(TPoint screenPos, bool AllowDisabled) {
    TWinControl* control = FindControl(WindowFromPoint(screenPos));
    if (!control) return nullptr;
    TControl* child = control->ControlAtPos(control->ScreenToClient(screenPos), AllowDisabled);
    return child ? child : control;
}

TControl* GetCaptureControl() {
    TControl* result = FindControl(GetCapture());
    // The window holding the capture stands in for its graphic child only when gCaptureControl is
    // a child of that same window; a record whose parent no longer holds the capture is ignored.
    if (result && gCaptureControl && gCaptureControl->Parent() == result) result = gCaptureControl;
    return result;
}

// The current capture is always released and the record cleared first. A windowed control captures
// with its own handle. A graphic control captures through its parent's window and is remembered in
// gCaptureControl; without a parent it ends up with no capture at all.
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

// Only the topmost ancestor is cast: a form inside another form yields the outer one, and a chain
// whose top is not a form yields null.
TCustomForm* GetParentForm(const TControl* Control) {
    if (!Control) return nullptr;
    while (Control->Parent()) Control = Control->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(Control));
}

namespace {
// Only a to z change, so letters outside ASCII compare exactly as given.
char32_t AsciiUpper(char32_t c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }
} // namespace

// Only the first single ampersand counts, and the character after it is compared with the key
// code, both upper-cased. Example: "Save &As" with VK 'A' is true; "Fish && Chips" has no
// accelerator; an ampersand at the very end is ignored.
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

// Works byte by byte, which holds for UTF-8 because an '&' byte cannot occur inside a multi-byte
// sequence. A doubled ampersand becomes one and a single one is dropped: "&File && Edit" gives
// "File & Edit".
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

// Binding another control drops any context taken for the old one; binding the same control again
// keeps it.
void TControlCanvas::SetControl(TControl* control) {
    if (control_ == control) return;
    FreeHandle();
    control_ = control;
}

// A canvas without a context of its own does nothing here, so a paint context set by
// SetPaintHandle is never released. Otherwise the canvas is detached from the context first, the
// context goes back to the window it came from, and the canvas leaves the cache list.
void TControlCanvas::FreeHandle() {
    if (!deviceContext_) return;
    SetHandle(nullptr);
    ReleaseDC(windowHandle_, deviceContext_);
    deviceContext_ = nullptr;
    windowHandle_ = nullptr;
    auto& list = CanvasList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The paint context belongs to the paint cycle: deviceContext_ stays null, so FreeHandle will not
// release it.
void TControlCanvas::SetPaintHandle(HDC dc) {
    FreeHandle();
    SetHandle(dc);
}

// A canvas without a control falls back to the base canvas. Otherwise the control's context is
// fetched once and reused until freed. At most CanvasListCacheSize canvases hold contexts, so when
// the list is full the oldest gives up its context first.
void TControlCanvas::CreateHandle() {
    if (!control_) {
        TCanvas::CreateHandle();
        return;
    }
    if (!deviceContext_) {
        auto& list = CanvasList();
        if (list.size() >= CanvasListCacheSize) list.front()->FreeHandle();
        HWND window = nullptr;
        // GetDeviceContext fills in window, so the later ReleaseDC goes to the window that
        // supplied the context.
        HDC dc = control_->GetDeviceContext(window);
        deviceContext_ = dc;
        windowHandle_ = window;
        CanvasList().push_back(this);
    }
    SetHandle(deviceContext_);
}

void FreeDeviceContexts() {
    // Iterates a copy, because each FreeHandle erases from the list being walked.
    auto list = CanvasList();
    for (TControlCanvas* c : list) c->FreeHandle();
}

void FreeDeviceContexts(HWND window) {
    // A copy again; only canvases whose context came from window are freed.
    auto list = CanvasList();
    for (TControlCanvas* c : list)
        if (c->WindowHandle() == window) c->FreeHandle();
}

int ControlCanvasContextCount() { return static_cast<int>(CanvasList().size()); }

// ---- TControl ----

const TClassInfo& TControl::StaticClassInfo() {
    // Registers the streamed properties with their defaults and the message handlers that Dispatch
    // calls. Anchors are written only when IsAnchorsStored says so.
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
    // A change of constraints reapplies the current bounds, so they are clamped at once. A font
    // change goes through FontChanged, which turns ParentFont off.
    constraints_->OnChange = [this](TObject*) { SetBounds(left_, top_, width_, height_); };
    font_->OnChange = [this](TObject* sender) { FontChanged(sender); };
}

TControl::~TControl() {
    *alive_ = false;
    Destroying_();
    // Global references to this control are dropped so later tracking and capture lookups cannot
    // return it. The capture is released only if the parent's window still holds it.
    if (gMouseControl == this) gMouseControl = nullptr;
    if (gCaptureControl == this) {
        gCaptureControl = nullptr;
        if (parent_ && parent_->HandleAllocated() && GetCapture() == parent_->handle_) ReleaseCapture();
    }
    if (parent_) parent_->RemoveControl(this);
    SetPopupMenu(nullptr);
    // The font's handler captures this, so it is cleared before the control is gone.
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
    // The control leaves the old parent before joining the new one; a null AParent just detaches
    // it.
    if (parent_) parent_->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
    UpdateAnchorRules();
}

void TControl::SetLeft(int value) { SetBounds(value, top_, width_, height_); }
void TControl::SetTop(int value) { SetBounds(left_, value, width_, height_); }
void TControl::SetWidth(int value) { SetBounds(left_, top_, value, height_); }
void TControl::SetHeight(int value) { SetBounds(left_, top_, width_, value); }

// Constraints apply first, so a request that clamps to the current bounds changes nothing.
// Example: with a maximum width of 100 and a width of 100, SetWidth(150) returns early. The old
// area is invalidated before the fields change and the new one after, so both are repainted.
// Resize is skipped while loading.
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

// Keeps the difference between outer and client size. Example: width 120 with a client right of
// 100 and w 200 gives a width of 220.
void TControl::SetClientSize(int w, int h) {
    TRect client = GetClientRect();
    SetBounds(left_, top_, width_ - client.Right + w, height_ - client.Bottom + h);
}

// Adds each ancestor's offset up the chain; a control without a parent treats its own left and top
// as the origin.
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
    // The swap is skipped while loading, and at design time for a control without a parent.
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
    // The message goes out before the parent realigns, so handlers see the new state first.
    Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
    RequestAlign();
}

void TControl::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

// False for a control without a parent, and false when any ancestor reports it is not showing.
bool TControl::Showing() const { return visible_ && parent_ && parent_->Showing(); }

// An explicit colour turns ParentColor off before the change is announced.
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

// A null font is ignored; otherwise its settings are copied into the control's own font.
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

// Equal text sends nothing. The text is stored through WM_SETTEXT, so a control that handles that
// message sees it, and CM_TEXTCHANGED follows.
void TControl::SetText(const std::string& value) {
    if (text_ == value) return;
    Perform(WM_SETTEXT, 0, ToLParam(value.c_str()));
    Perform(CM_TEXTCHANGED, 0, 0);
}

// Copies whole UTF-8 characters only, at most bufSize - 1 bytes plus a terminator, and returns the
// bytes copied. Example: "aé" (3 bytes) with bufSize 3 copies only "a", because é needs 2 bytes
// and 1 is left.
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

// This overload limits by characters, not bytes: bufSize 3 with "aé" returns both characters.
std::string TControl::GetTextBuf(int bufSize) const {
    if (bufSize <= 0) return {};
    size_t pos = 0;
    for (int count = 0; count < bufSize - 1 && pos < text_.size(); ++count) pos += text::Utf8Length(text_, pos);
    return text_.substr(0, pos);
}

// Counts characters, whereas WM_GETTEXTLENGTH in DefaultHandler gives the byte count.
int TControl::GetTextLen() const {
    int count = 0;
    for (size_t pos = 0; pos < text_.size(); ++count) pos += text::Utf8Length(text_, pos);
    return count;
}

// ParentShowHint is always turned off, even when value equals the current setting.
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

// The free notification makes Notification clear popupMenu_ when the menu is freed.
void TControl::SetPopupMenu(TPopupMenu* value) {
    if (popupMenu_ == value) return;
    if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = value;
    if (popupMenu_) popupMenu_->FreeNotification(this);
}

// A control without its own menu uses the nearest ancestor's.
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
    // An empty procedure restores the default WndProc.
    if (!value) value = [this](TMessage& m) { WndProc(m); };
    windowProc_ = std::move(value);
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    // A copy: the procedure may replace WindowProc while it runs.
    TWndMethod proc = windowProc_;
    proc(m);
    // Result starts at 0, so a handler that sets nothing returns 0.
    return m.Result;
}

// Example: without csDoubleClicks, WM_LBUTTONDBLCLK minus the distance to WM_LBUTTONDOWN becomes a
// plain press. The other buttons rely on each double-click code lying the same distance after its
// press code.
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
            // csLButtonDown is set on a press or double click and cleared on release.
            controlState_.Include(csLButtonDown);
            break;
        case WM_LBUTTONUP:
            controlState_.Exclude(csLButtonDown);
            break;
        }
    }
    Dispatch(Message);
}

// Handles what no table handler took. For WM_GETTEXT, WParam is the buffer size in bytes and the
// result is the bytes copied; for WM_SETTEXT, a null string stores empty text.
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

// Invalidates the control's rectangle on the parent's window and erases the background unless the
// control or its parent is opaque. A hidden control is skipped, except at design time without
// csNoDesignVisible.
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
    // An opaque control paints at once into a parent context; any other is invalidated and its
    // parent updated.
    if (controlStyle_.Contains(csOpaque)) {
        // Paint at once on the parent's window, this control and the ones above it.
        HWND h = parent_->handle_;
        const TWindowDC owned(h, GetDC(h));
        HDC dc = owned.Get();
        if (!dc) return;
        // Clipped to the control's bounds in the parent's coordinates, so painting from this
        // control touches only its own area.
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

// Moves the control to the end of its parent's list (TopMost) or to the front. Example: [A, B, C]
// gives [A, C, B] for B on top and [B, A, C] for B at the bottom.
void TControl::SetZOrder(bool TopMost) {
    if (!parent_) return;
    auto& list = parent_->controls_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    if (TopMost) std::rotate(it, it + 1, list.end());
    else std::rotate(list.begin(), it, it + 1);
    Invalidate();
}

// Takes the parent's context, moves the viewport to the control's left and top and clips to its
// size, so the control draws in its own coordinates. Throws for a control without a parent.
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

// csNoStdEvents suppresses the event; shift adds ssDouble for double clicks to the state read from
// WParam.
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

// Cancel mode goes out before capture and the event, so menus or drags elsewhere end first.
// csClicked marks a press that a later release may turn into a Click.
void TControl::WMLButtonDown(TMessage& m) {
    SendCancelMode();
    DefaultHandler(m);
    if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (controlStyle_.Contains(csClickEvents)) controlState_.Include(csClicked);
    DoMouseDown(m, mbLeft, {});
}

// OnDblClick runs before the mouse-down event and ends the handling if it destroyed the control.
// csClicked is not set here, so the release after a double click fires no Click.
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
        // Click fires only when the release is inside the client area: pressing, dragging off and
        // releasing outside gives no Click.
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
    // A nonzero result from the earlier handling counts as handled, and no menu is shown.
    if (!*alive || m.Result != 0) return;
    TPopupMenu* menu = GetPopupMenu();
    if (menu && menu->AutoPopup()) {
        SendCancelMode();
        menu->SetPopupComponent(this);
        TPoint p = ClientToScreen(MousePos(m));
        // Marked handled before Popup runs, and the menu opens at the pointer in screen
        // coordinates.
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

// Invalidates even when the control is now hidden, so the area it left is repainted; it counts as
// opaque only when it is visible.
void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, visible_ && controlStyle_.Contains(csOpaque)); }

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMFontChanged(TMessage&) { Invalidate(); }

// A nonzero WParam carries the colour in LParam; otherwise the parent's colour is copied. SetColor
// turned ParentColor off, so it is set back.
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
    // Set back after SetFont, so the control keeps following its parent's font.
    parentFont_ = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
    if (!parentShowHint_ || !parent_) return;
    SetShowHint(parent_->showHint_);
    parentShowHint_ = true;
}

// Every point of the control counts as client area.
void TControl::CMHitTest(TMessage& m) { m.Result = HTCLIENT; }

void TControl::Loaded() { TComponent::Loaded(); UpdateAnchorRules(); }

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

// Unbinding frees any context the canvas still holds while the control is intact.
TGraphicControl::~TGraphicControl() { canvas_->SetControl(nullptr); }

void TGraphicControl::WMPaint(TMessage& m) {
    // WParam carries the paint context; without one nothing is painted. The canvas is bound to it
    // only for this call.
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

// The canvas is bound to the paint context only while Paint runs.
void TCustomControl::PaintWindow(HDC DC) {
    canvas_->SetPaintHandle(DC);
    TCanvasRelease release(canvas_.get());
    Paint();
}

} // namespace vcl
