// The hint window and the application's hint machinery: which control the pointer rests on, the
// pause before its hint shows, the pause before it goes, and what makes it go early.
#include "controls/Hints.h"
#include "controls/HintTracking.h"

#include <algorithm>

#include "app/Application.h"
#include "core/ClassBuilder.h"
#include "graphics/DeviceContext.h"
#include "graphics/text/TextFormat.h"
#include "windowing/Timers.h"
#include "windowing/Window.h"

namespace vcl {

// Returns the text before the first '|', or the whole hint when there is none: "Open|Opens a file"
// gives "Open", and an empty hint gives an empty string.
std::string GetShortHint(const std::string& hint) {
    const size_t bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(0, bar);
}

// Skips past the first '|' only, so "a|b|c" gives "b|c"; a hint with no bar is both its own short
// and long part.
std::string GetLongHint(const std::string& hint) {
    const size_t bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

// ---- THintWindow ----

const TClassInfo& THintWindow::StaticClassInfo() {
    // Only the non-client hit test and the mouse activation are routed to handlers; they let the
    // pointer and clicks pass through the window without ever activating it.
    static const TClassInfo info = ClassBuilder<THintWindow>("THintWindow")
                                       .Message(WM_NCHITTEST, &THintWindow::WMNCHitTest)
                                       .Message(WM_MOUSEACTIVATE, &THintWindow::WMMouseActivate)
                                       .Build();
    return info;
}

// Starts hidden; ActivateHint is what shows it, and the controller later overrides the colour with
// the application's HintColor.
THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    SetVisible(false);
    SetColor(clInfoBk);
    Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // Style and ExStyle are replaced rather than combined with the base values: a bordered popup
    // with no parent, kept above other windows, off the taskbar and never activated.
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    Params.WndParent = nullptr;
}

void THintWindow::WMNCHitTest(TMessage& m) { m.Result = HTTRANSPARENT; }
void THintWindow::WMMouseActivate(TMessage& m) { m.Result = MA_NOACTIVATE; }

TRect THintWindow::CalcHintRect(int maxWidth, const std::string& hint) {
    TCanvas* canvas = Canvas();
    canvas->Font->Assign(Font());
    // The width is at least 1, so word wrapping always has a positive width. DT_CALCRECT only
    // measures the text, growing Bottom (and narrowing Right to the widest line) without drawing
    // anything.
    TRect r{0, 0, std::max(maxWidth, 1), 0};
    DrawText(canvas->Handle(), hint, &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    // Two pixels of room on each side inside the one-pixel border.
    r.Right += 6;
    r.Bottom += 4;
    return r;
}

// The caption is set first so that the next Paint draws the new text. The right and bottom edges
// are pulled onto the primary screen before the left and top, so a hint wider than the screen ends
// with its left edge at 0. For example, on a 1024-wide screen, Left 1000 and Right 1106 move by
// -82 to 918 and 1024.
void THintWindow::ActivateHint(TRect rect, const std::string& hint) {
    SetCaption(hint);
    const TRect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (rect.Right > screen.Right) OffsetRect(&rect, screen.Right - rect.Right, 0);
    if (rect.Bottom > screen.Bottom) OffsetRect(&rect, 0, screen.Bottom - rect.Bottom);
    if (rect.Left < screen.Left) OffsetRect(&rect, screen.Left - rect.Left, 0);
    if (rect.Top < screen.Top) OffsetRect(&rect, 0, screen.Top - rect.Top);
    SetBoundsRect(rect);
    // The handle must exist before SetWindowPos. The window is shown without activation, and
    // Invalidate repaints even when the size is unchanged.
    HandleNeeded();
    SetWindowPos(Handle(), HWND_TOPMOST, rect.Left, rect.Top, rect.Width(), rect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
}

// Only hides the window; it is kept for the next hint, and a window without a handle is left
// alone.
void THintWindow::ReleaseHint() {
    if (HandleAllocated() && IsWindowVisible(Handle())) ShowWindow(Handle(), SW_HIDE);
}

bool THintWindow::HintShowing() { return HandleAllocated() && IsWindowVisible(Handle()); }

// Fills with Color, which Show sets to the hint colour, then draws with a clear brush so the fill
// stays behind the glyphs. The text is offset 2 pixels left and 1 pixel top inside the margin
// CalcHintRect added.
void THintWindow::Paint() {
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    canvas->Brush->SetStyle(bsSolid);
    canvas->Brush->SetColor(Color());
    canvas->FillRect(r);
    canvas->Font->Assign(Font());
    canvas->Brush->SetStyle(bsClear);
    r.Left += 2;
    r.Top += 1;
    DrawText(canvas->Handle(), Caption(), &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// ---- The application's hint machinery ----

namespace {

// The text the control's hint comes from: its own Hint, else the nearest parent's.
std::string HintTextOf(const TControl* control) {
    // The first non-empty Hint up the parent chain wins; a null control, or a chain without any
    // hint, gives an empty string.
    for (const TControl* c = control; c; c = c->Parent())
        if (!c->Hint().empty()) return c->Hint();
    return {};
}

// How far below the pointer's hot spot a hint goes: the height of the arrow cursor.
constexpr int CursorHeightMargin = 20;

// One timer drives a four-step cycle. Waiting runs the pause before a hint shows, Showing runs the
// pause before it hides, and Done means the hint has shown or was cancelled. None means the
// current control has no hint to show. The cycle restarts only through MouseOver with a different
// control, or after Forget.
class THintController : public TComponent {
public:
    THintController() : TComponent(nullptr) {}

    // Pointer moves feed the tracking; presses, double clicks, keys and the wheel cancel.
    // WM_ACTIVATEAPP cancels only when wParam is zero, that is, when the application is
    // deactivated.
    void Message(const TMsg& msg) {
        switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            MouseAt(msg.pt);
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_MOUSEWHEEL:
            Cancel();
            break;
        case WM_ACTIVATEAPP:
            if (!msg.wParam) Cancel();
            break;
        default:
            break;
        }
    }

    // The hint goes and stays away until the pointer moves to another control.
    void Cancel() {
        StopTimer();
        HideWindow();
        // None is left as None. Either way Fire now ignores a stale timer, and the same control
        // cannot start a new wait.
        if (phase_ != Phase::None) phase_ = Phase::Done;
    }

    // Unlike Cancel, this also drops the control and its free notification, so the next MouseOver
    // over that same control starts a fresh pause.
    void Forget() {
        Cancel();
        SetControl(nullptr);
        phase_ = Phase::None;
    }

    THintWindow* Window() const { return window_; }
    TControl* Control() const { return control_; }

    // A control being freed is dropped without RemoveFreeNotification, and its pending timer and
    // window go with it. A freed hint window is only forgotten, so Show makes a new one.
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove) return;
        if (AComponent == control_) {
            control_ = nullptr;
            StopTimer();
            HideWindow();
            phase_ = Phase::None;
        }
        if (AComponent == window_) window_ = nullptr;
    }

    // A static function because SetTimer takes a plain callback; it reaches the single controller
    // through Controller().
    static void TimerProc(HWND, UINT, UINT_PTR id, DWORD);

private:
    enum class Phase { None, Waiting, Showing, Done };

    // All four conditions must hold: a control, the application's ShowHint, the control's own
    // ShowHint, and a non-empty hint text (its own or one inherited from a parent).
    static bool CanShowHintOf(const TControl* control) {
        return control && Application->ShowHint() && control->ShowHint() && !HintTextOf(control).empty();
    }

public:
    // Passing true lets disabled controls be found, so they still get hints; a null result means
    // the pointer is over no control.
    void MouseAt(TPoint screenPt) { MouseOver(FindDragTarget(screenPt, true)); }

    // Staying over the same control changes nothing, so its timer keeps running. wasShowing is
    // read before HideWindow. The application's hint gets the long part even when no hint window
    // will show; it is empty when no hint applies. For example, moving from a showing hint to a
    // control with a hint waits HintShortPause, not HintPause.
    void MouseOver(TControl* control) {
        if (control && control == window_) return;
        if (control == control_) return;
        const bool wasShowing = phase_ == Phase::Showing;
        SetControl(control);
        StopTimer();
        HideWindow();
        Application->SetHint(GetLongHint(HintTextOf(control)));
        if (!control_ || !CanShowHintOf(control_)) {
            phase_ = Phase::None;
            return;
        }
        // Moving on from a hint that shows brings the next one almost at once.
        phase_ = Phase::Waiting;
        StartTimer(wasShowing ? Application->HintShortPause() : Application->HintPause());
    }

private:
    // The timer is killed first because a system timer repeats. A waiting hint shows; a showing
    // hint hides for good.
    void Fire() {
        StopTimer();
        if (phase_ == Phase::Waiting && control_) {
            Show();
        } else if (phase_ == Phase::Showing) {
            HideWindow();
            phase_ = Phase::Done;
        }
    }

    // Phase becomes Done before any early return, so a failed attempt is not retried until the
    // control changes. OnShowHint may change the text, canShow and info. control_ is compared to
    // shownFor because the handler may lead to the control being freed and cleared. The window is
    // made on first use with no owner, and free notification clears window_ if it is freed
    // elsewhere. CalcHintRect's rectangle at 0, 0 is moved to HintPos, so by default the hint's
    // top-left sits 20 pixels below the cursor.
    void Show() {
        phase_ = Phase::Done;
        if (!CanShowHintOf(control_) || !control_->Showing()) return;
        TPoint cursor;
        GetCursorPos(cursor);
        THintInfo info;
        info.HintControl = control_;
        info.CursorPos = control_->ScreenToClient(cursor);
        info.CursorRect = control_->ClientRect();
        info.HintPos = {cursor.X, cursor.Y + CursorHeightMargin};
        info.HintMaxWidth = GetSystemMetrics(SM_CXSCREEN);
        info.HintColor = Application->HintColor();
        std::string text = GetShortHint(HintTextOf(control_));
        bool canShow = true;
        TControl* const shownFor = control_;
        Application->OnShowHint(text, canShow, info);
        if (!canShow || text.empty() || control_ != shownFor) return;
        if (!window_) {
            window_ = new THintWindow(nullptr);
            window_->FreeNotification(this);
        }
        window_->SetColor(info.HintColor);
        TRect r = window_->CalcHintRect(info.HintMaxWidth, text);
        OffsetRect(&r, info.HintPos.X, info.HintPos.Y);
        window_->ActivateHint(r, text);
        phase_ = Phase::Showing;
        StartTimer(Application->HintHidePause());
    }

    // Keeps the free notification registered on the current control only.
    void SetControl(TControl* control) {
        if (control_ == control) return;
        if (control_) control_->RemoveFreeNotification(this);
        control_ = control;
        if (control_) control_->FreeNotification(this);
    }

    void HideWindow() {
        if (window_) window_->ReleaseHint();
    }

    // With no window, the id passed only reuses a timer that is still live; the returned id is
    // kept so that TimerProc can match it.
    void StartTimer(int ms) {
        timer_ = SetTimer(nullptr, timer_, static_cast<UINT>(ms), &THintController::TimerProc);
    }
    // Zero marks "no timer", and TimerProc ignores ids that no longer match.
    void StopTimer() {
        if (timer_) KillTimer(nullptr, timer_);
        timer_ = 0;
    }

    // The control under the pointer, with a free notification kept on it.
    TControl* control_ = nullptr;
    THintWindow* window_ = nullptr;
    // Where the show/hide cycle stands for control_.
    Phase phase_ = Phase::None;
    UINT_PTR timer_ = 0;

    friend THintController& Controller();
};

// Made once and never destroyed, as the application object is.
THintController& Controller() {
    // Created on first use from any of the entry points below or from the installed handler.
    static THintController* controller = new THintController();
    return *controller;
}

// A timer message whose id is not the current one belongs to a killed or replaced timer and is
// dropped.
void THintController::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    THintController& c = Controller();
    if (id != c.timer_) return;
    c.Fire();
}

// Runs during static initialisation and hands TApplication three callbacks: one per message, one
// that cancels, and one that forgets the control.
const bool hintHandlerInstalled = [] {
    TApplication::SetHintHandler({[](const TMsg& msg) { Controller().Message(msg); }, [] { Controller().Cancel(); },
                                  [] { Controller().Forget(); }});
    return true;
}();

} // namespace

// Null until the first hint has been shown.
THintWindow* ApplicationHintWindow() { return Controller().Window(); }
TControl* ApplicationHintControl() { return Controller().Control(); }
// The public entry points all forward to the single controller.
void HintMouseAt(TPoint screenPt) { Controller().MouseAt(screenPt); }
void HintMouseOver(TControl* control) { Controller().MouseOver(control); }

} // namespace vcl
