// TTimer: a component that fires OnTimer every Interval milliseconds while Enabled, through a
// window-layer timer on a hidden window of its own (so its messages come from the ordinary
// message loop, after input and painting).
#pragma once

#include "core/Component.h"
#include "core/Events.h"
#include "windowing/Types.h"

namespace vcl {

class TTimer : public TComponent {
    VCL_CLASS(TTimer, TComponent)
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Milliseconds between two OnTimer events; 0 stops the timer.
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned value);
    // Whether a window-layer timer is running for it now (Enabled, an Interval, not designing).
    bool Running() const { return running_; }

    TNotifyEvent OnTimer;

    void Loaded() override;

protected:
    virtual void Timer();

private:
    void UpdateTimer();
    void WndProc(HWND hwnd, TMessage& m);
    bool enabled_ = true;
    unsigned interval_ = 1000;
    bool running_ = false;
    HWND window_ = nullptr;
};

} // namespace vcl
