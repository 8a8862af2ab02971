// Hints: the hint window (THintWindow), the short and long parts of a hint ("short|long"), and the
// application's hint machinery (installed into TApplication when the library loads), which shows
// the short part of the hint of the control under a resting pointer.
#pragma once

#include <string>

#include "controls/Controls.h"

namespace vcl {

// The part of a hint before the first '|' (all of it when there is none).
std::string GetShortHint(const std::string& hint);
// The part after the first '|' (all of it when there is none).
std::string GetLongHint(const std::string& hint);

// A borderless top-most popup in the info colours that never takes activation nor the pointer
// (it answers HTTRANSPARENT), so that showing it changes nothing under the mouse.
class THintWindow : public TCustomControl {
    VCL_CLASS(THintWindow, TCustomControl)
public:
    explicit THintWindow(TComponent* AOwner);

    // The window rectangle (at 0, 0) that the hint needs, wrapping at maxWidth pixels.
    virtual TRect CalcHintRect(int maxWidth, const std::string& hint);
    // Shows the hint at the screen rectangle (moved to stay on the screen).
    virtual void ActivateHint(TRect rect, const std::string& hint);
    void ReleaseHint();
    bool HintShowing();

protected:
    void Paint() override;
    void CreateParams(TCreateParams& Params) override;
    void WMNCHitTest(TMessage& m);
    void WMMouseActivate(TMessage& m);
};

// The hint window the application uses now (null before the first hint), and the control whose
// hint it is (null when none).
THintWindow* ApplicationHintWindow();
TControl* ApplicationHintControl();
// Tells the hint machinery where the pointer is (the mouse tracking calls it for every move,
// over the bare desktop too).
void HintMouseAt(TPoint screenPt);

} // namespace vcl
