/*
 * TTimer raises OnTimer through a timer on a hidden window of its own. UpdateTimer is the one
 * place that stops and restarts that timer; construction, SetEnabled, SetInterval and Loaded all
 * go through it. It starts nothing while designing, loading or destroying. The window is made on
 * the first start and forgotten on WM_NCDESTROY, so the next UpdateTimer makes a new one. Each
 * WM_TIMER reaches Timer through WndProc, and anything Timer throws goes to the application's
 * exception handler.
 */
#include "controls/Timer.h"

#include "app/Application.h"
#include "core/ClassBuilder.h"
#include "core/ClassRegistry.h"
#include "windowing/Timers.h"
#include "windowing/Window.h"

namespace vcl {

namespace {
constexpr UINT_PTR TimerId = 1;
}

const TClassInfo& TTimer::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TTimer>("TTimer")
                                       .Prop("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true)
                                       .Prop("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000u)
                                       .Event("OnTimer", &TTimer::OnTimer)
                                       .Build();
    return info;
}
static TClassRegistration registerTimer(TTimer::StaticClassInfo());

// Calling it here lets a timer made in code with the defaults (enabled, 1000 ms) start at once;
// one that is still loading starts from Loaded instead.
TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { UpdateTimer(); }

TTimer::~TTimer() {
    if (window_ && IsWindow(window_)) DestroyWindow(window_); // its timer goes with it
}

void TTimer::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned value) {
    if (interval_ == value) return;
    interval_ = value;
    UpdateTimer();
}

void TTimer::Loaded() {
    TComponent::Loaded();
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    // The old timer is killed first, so a new Interval always starts a full period. running_ is
    // cleared before any early return, so a stopped timer never reports Running.
    if (window_ && IsWindow(window_)) KillTimer(window_, TimerId);
    running_ = false;
    const TComponentState state = ComponentState();
    if (!enabled_ || interval_ == 0 || state.Contains(csDesigning) || state.Contains(csLoading) ||
        state.Contains(csDestroying))
        return;
    if (!window_ || !IsWindow(window_))
        window_ = CreateWindowEx(0, "VclWindow", "TTimer", WS_POPUP, 0, 0, 0, 0, nullptr,
                                 [this](HWND h, TMessage& m) { WndProc(h, m); });
    // Running only when a window exists and SetTimer returned nonzero.
    running_ = window_ && SetTimer(window_, TimerId, interval_) != 0;
}

void TTimer::WndProc(HWND hwnd, TMessage& m) {
    if (m.Msg == WM_TIMER && m.WParam == TimerId) {
        try {
            Timer();
        } catch (...) {
            Application->HandleException(this);
        }
        return;
    }
    if (m.Msg == WM_NCDESTROY && hwnd == window_) {
        window_ = nullptr; // destroyed from outside (the desktop reset): made again when needed
        running_ = false;
    }
    DefWindowProc(hwnd, m);
}

void TTimer::Timer() {
    // Ignores a WM_TIMER that arrives after Enabled or Interval stopped the timer.
    if (!enabled_ || interval_ == 0) return;
    const TNotifyEvent handler = OnTimer; // the handler may free the timer (and so OnTimer)
    handler(this);
}

} // namespace vcl
