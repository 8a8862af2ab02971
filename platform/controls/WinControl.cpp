// TWinControl: its window (created, destroyed, recreated), its children, alignment and geometry.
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

// The brush starts with the control's colour, because the window class has no background brush and
// the erase fill comes from Brush.
TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), brush_(std::make_unique<TBrush>()) {
    brush_->SetColor(color_);
}

TWinControl::~TWinControl() {
    // The order matters. The control is marked as destroying (so AlignControl does nothing from
    // here on), focus leaves the form while parent_ still leads to it, and all windows are torn
    // down, children's first, before any child object is deleted.
    Destroying_();
    if (parent_) RemoveFocus(true);
    DestroyHandle();
    // A parent destroys its children (they leave their owner's list as they go).
    while (!controls_.empty()) {
        TControl* child = controls_.back();
        controls_.pop_back();
        if (auto* w = dynamic_cast<TWinControl*>(child))
            tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), w), tabList_.end());
        // Clearing parent_ first keeps the child's own destructor from calling RemoveControl on
        // this half-destroyed list.
        child->parent_ = nullptr;
        delete child;
    }
    // Only now does it leave its own parent's lists.
    if (parent_) parent_->RemoveControl(this);
}

HWND TWinControl::Handle() {
    HandleNeeded();
    return handle_;
}

// A child window needs its parent's window as WndParent, so the chain is created from the top
// down. The parent's CreateHandle also creates its visible children, which can include this one,
// so handle_ is checked again before creating it here.
void TWinControl::HandleNeeded() {
    if (handle_) return;
    if (parent_) parent_->HandleNeeded();
    if (!handle_) CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& Params) {
    // Params is reset wholly, so nothing from the caller's value survives.
    Params = TCreateParams{};
    Params.Caption = text_;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (controlStyle_.Contains(csAcceptsControls)) {
        Params.Style |= WS_CLIPCHILDREN;
        Params.ExStyle |= WS_EX_CONTROLPARENT;
    }
    // WS_DISABLED is left off at design time, so a disabled control can still be picked in the
    // designer.
    if (!Designing() && !enabled_) Params.Style |= WS_DISABLED;
    if (tabStop_) Params.Style |= WS_TABSTOP;
    Params.X = left_;
    Params.Y = top_;
    Params.Width = width_;
    Params.Height = height_;
    // WndParent stays null when the parent has no window yet, and CreateWnd then refuses a child
    // style.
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
    // The window class is registered only once per class name. Later controls of the same class
    // reuse it.
    if (!GetClassInfo(p.WinClassName, existing)) {
        TWndClass cls = p.WindowClass;
        cls.lpszClassName = p.WinClassName;
        RegisterClass(cls);
    }
    // Only child windows get WS_VISIBLE here. Top-level windows are shown afterwards by
    // UpdateShowing or RecreateWnd.
    if ((p.Style & WS_CHILD) && (visible_ || (Designing() && !controlStyle_.Contains(csNoDesignVisible))))
        p.Style |= WS_VISIBLE;
    // Mouse enter and leave are tracked per control (graphic ones included).
    SetMouseTrackHook(TrackMouse);
    // Creation messages can reach MainWndProc before CreateWindowEx returns, and MainWndProc
    // records handle_ and the map entry then. So handle_ may already equal h below.
    HWND h = CreateWindowEx(p.ExStyle, p.WinClassName, p.Caption, p.Style, p.X, p.Y, p.Width, p.Height, p.WndParent,
                            [this](HWND hwnd, TMessage& m) { MainWndProc(hwnd, m); }, p.Param);
    if (!h) {
        // Drops any handle recorded by MainWndProc during the failed creation, so no stale map
        // entry is left.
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
    // csCreating lasts for the whole creation. The Done guard clears it even when CreateWnd
    // throws.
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
    // The copy keeps the loop valid if a child's creation changes controls_. ContainsControl skips
    // any child that has left meanwhile. A hidden child gets no window until UpdateShowing asks
    // for one.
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
    // During DestroyWindow, WMNCDestroy normally clears handle_ and erases the map entry already.
    // This is done here only if that did not happen.
    if (handle_ == h) {
        HandleMap().erase(h);
        handle_ = nullptr;
    }
}

void TWinControl::DestroyHandle() {
    if (!handle_) return;
    // Children's windows are destroyed first, depth first, so each window goes before its
    // parent's.
    controlState_.Include(csDestroyingHandle);
    std::vector<TControl*> children = controls_;
    for (TControl* c : children)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
    DestroyWnd();
    controlState_.Exclude(csDestroyingHandle);
}

void TWinControl::RecreateWnd() {
    if (!handle_) return;
    // Focus and the top-most flag must be read before DestroyHandle, because the window that
    // carries them is gone afterwards.
    bool wasFocused = Focused();
    // A top-level window keeps its place in the top-most band.
    bool topMost = !parent_ && (GetWindowLong(handle_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    DestroyHandle();
    HandleNeeded();
    if (topMost && handle_) SetWindowPos(handle_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A top-level window never gets WS_VISIBLE from CreateWnd, so it is shown again explicitly.
    if (parent_ == nullptr && visible_) ShowWindow(handle_, SW_SHOW);
    if (wasFocused && handle_) ::vcl::SetFocus(handle_);
}

void TWinControl::MainWndProc(HWND hwnd, TMessage& m) {
    // The first messages of a new window arrive before CreateWindowEx has returned its handle, so
    // the handle is learned from the first message.
    if (!handle_) {
        handle_ = hwnd;
        HandleMap()[hwnd] = this;
    }
    // A local copy is called, so replacing windowProc_ while a message is being handled does not
    // change the call in progress.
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
    // Inserting into the same parent again is a no-op. Appending puts the control on top of its
    // siblings and last in tab order.
    if (!AControl || AControl->parent_ == this) return;
    if (AControl == this) throw EInvalidOperation("A control cannot have itself as its parent");
    controls_.push_back(AControl);
    AControl->parent_ = this;
    auto* w = dynamic_cast<TWinControl*>(AControl);
    if (w) tabList_.push_back(w);
    // The child is told its parent changed, so it can take the parent's colour, font and hint
    // setting if it follows them.
    AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    if (w) {
        w->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
        // A windowed child gets its window at once when this control has one, unless it is still
        // loading (Loaded does it then). A graphic child is only repainted.
        if (handle_ && !w->Loading()) w->UpdateShowing();
    } else {
        AControl->Invalidate();
    }
    AlignControl(AControl);
    // CM_CONTROLCHANGE carries the child in WParam, with LParam 1 for an insertion and 0 for a
    // removal.
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
    auto it = std::find(controls_.begin(), controls_.end(), AControl);
    if (it == controls_.end()) return;
    // Sent before anything changes, so handlers still see the child in the lists. Focus leaves a
    // windowed child before its window is destroyed.
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        w->RemoveFocus(true);
        w->DestroyHandle();
        tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), w), tabList_.end());
    } else {
        AControl->InvalidateControl(AControl->visible_, false);
    }
    // Looked up again, because the notifications and DestroyHandle above run handlers that may
    // have changed controls_.
    controls_.erase(std::find(controls_.begin(), controls_.end(), AControl));
    AControl->parent_ = nullptr;
    if (gCaptureControl == AControl) gCaptureControl = nullptr;
    // Realigned so that aligned siblings take over the space that was freed.
    Realign();
}

bool TWinControl::ContainsControl(const TControl* Control) const {
    while (Control && Control != this) Control = Control->parent_;
    return Control == this;
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const {
    // Goes from the back of the list, because later children lie on top. Pos is in this control's
    // client coordinates and is moved into each child's own.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        if (!AllowWinControls && dynamic_cast<TWinControl*>(c)) continue;
        TPoint p{Pos.X - c->left_, Pos.Y - c->top_};
        if (!PtInRect(c->GetClientRect(), p)) continue;
        // At design time a control is picked even when it is hidden or disabled, without asking
        // CM_HITTEST, unless its style keeps it hidden in the designer.
        bool designVisible = c->Designing() && (c->visible_ || !c->controlStyle_.Contains(csNoDesignVisible));
        if (designVisible ||
            (c->visible_ && (c->enabled_ || AllowDisabled) && c->Perform(CM_HITTEST, 0, PointToLParam(p)) != 0))
            return c;
    }
    return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
    // Stops at the first child that sets a nonzero Result. The size is read again on each pass, so
    // a list that grows during a handler does not overrun.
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
    // Disables nest. A realign that was asked for meanwhile runs only when the outermost
    // EnableAlign brings the count back to 0.
    if (alignLevel_ > 0) --alignLevel_;
    if (alignLevel_ == 0 && controlState_.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AlignControl(TControl* AControl) {
    if (Destroying()) return;
    // While loading or disabled, the request is only remembered, to be carried out by EnableAlign
    // or Loaded.
    if (Loading() || alignLevel_ != 0) {
        controlState_.Include(csAlignmentNeeded);
        return;
    }
    DisableAlign();
    struct Enable {
        TWinControl* self;
        // Runs even if alignment throws. It clears the flag before re-enabling, so the realigns
        // that children's SetBounds ask for during this pass are dropped rather than starting
        // another pass.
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
    // Anchors are applied first. Then each group (top, bottom, left, right, client) takes its
    // strip from Rect and shrinks it. For example, in a 200x100 client, a 20-high top control gets
    // 0,0,200,20 and a 10-high bottom control gets y 90. A 30-wide left control then gets
    // 0,20,30,70, and the client control gets 30,20,170,70.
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
        // When the remaining space is negative, the control keeps its own width and height
        // instead.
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
        // The sort is stable, so equal edges keep the order built above.
        std::stable_sort(list.begin(), list.end(), [&](TControl* x, TControl* y) {
            return farEdge ? edge(x, a) > edge(y, a) : edge(x, a) < edge(y, a);
        });
        for (TControl* c : list) doPosition(c, a);
    }
}

// ---- Geometry ----

TRect TWinControl::GetClientRect() const {
    // Without a window, the client size is worked out from the styles the window would get. For
    // example, width 100, insets of 2 on each side and BorderWidth 3 give 100-2-2-3-3 = 90. The
    // result is clamped at 0.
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
    // Without a window, the origin is the sum of the parents' origins plus this control's
    // position, non-client inset and border.
    TCreateParams p;
    const_cast<TWinControl*>(this)->CreateParams(p);
    TRect in = NonClientInsets(p.Style, p.ExStyle);
    TPoint base = parent_ ? parent_->ClientOrigin() : TPoint{0, 0};
    return {base.X + left_ + in.Left + borderWidth_, base.Y + top_ + in.Top + borderWidth_};
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // The size is constrained before it is compared, so a request that the constraints bring back
    // to the current bounds changes nothing.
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
        // The window is moved only when its real bounds differ. WMSize and WMMove lead back here
        // through UpdateBounds, and this check ends that loop. A minimized window keeps only the
        // stored bounds.
        if (GetWindowBounds(handle_) != want)
            SetWindowPos(handle_, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RequestAlign();
    // The children are realigned only on a size change. OnResize is held back while loading.
    if (resized) Realign();
    if (!Loading()) Resize();
}

void TWinControl::UpdateBounds() {
    // Copies the bounds of a window that was moved or sized by the window layer into the fields. A
    // minimized window is skipped, so its iconic bounds never become the control's.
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
    // Children wait until the parent has a window. A child that is already visible is left alone,
    // and SW_SHOWNA shows it without activating. A top-level window is shown with SW_SHOW, which
    // may activate it.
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
    // A child moves both in its parent's list and among its sibling windows. A top-level window
    // only changes its window z-order, and may be activated.
    if (parent_) {
        TControl::SetZOrder(TopMost);
        if (handle_)
            SetWindowPos(handle_, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (handle_) {
        SetWindowPos(handle_, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

} // namespace vcl
