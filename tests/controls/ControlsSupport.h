// Shared helpers of the control tests: a fixture that starts each test on an empty desktop, small
// control classes that count or record what reaches them, and a WindowProc spy.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <vcl/vcl.h>

namespace ctltest {

using namespace vcl;

struct ControlsTest : ::testing::Test {
    void SetUp() override {
        Application->Reset();
        ResetSysColors();
    }
    void TearDown() override { Application->Reset(); }
};

// A graphic control that counts SetBounds calls and fills itself with its Color.
class TCountingGraphic : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    int SetBoundsCalls = 0;
    void SetBounds(int l, int t, int w, int h) override {
        ++SetBoundsCalls;
        TGraphicControl::SetBounds(l, t, w, h);
    }
    int Paints = 0;

protected:
    void Paint() override {
        ++Paints;
        Canvas()->Brush->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

// A windowed control that accepts children, counts SetBounds calls, and paints a one-pixel
// border of its Color (left by the erase) around an inner area in InnerColor.
class TCountingPanel : public TCustomControl {
public:
    explicit TCountingPanel(TComponent* owner) : TCustomControl(owner) {
        SetControlStyle(ControlStyle() + csAcceptsControls);
    }
    int SetBoundsCalls = 0;
    TColor InnerColor = clNone;
    void SetBounds(int l, int t, int w, int h) override {
        ++SetBoundsCalls;
        TCustomControl::SetBounds(l, t, w, h);
    }

protected:
    void Paint() override {
        if (InnerColor == clNone) return;
        Canvas()->Brush->SetColor(InnerColor);
        Canvas()->FillRect(Rect(1, 1, Width() - 1, Height() - 1));
    }
};

// Puts a recorder in front of a control's WindowProc; it logs "<name> <what>" for the messages
// named in `names` and passes every message on.
inline void Spy(TControl* c, const std::string& name, std::vector<std::string>& log,
                std::vector<std::pair<UINT, std::string>> names) {
    TWndMethod old = c->WindowProc();
    c->SetWindowProc([old, name, &log, names](TMessage& m) {
        for (auto& [msg, what] : names)
            if (m.Msg == msg) log.push_back(name + " " + what);
        old(m);
    });
}

// A form without a frame at a screen position, shown, with everything painted.
inline std::unique_ptr<TForm> ShownForm(int x, int y, int w, int h) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(x, y, w, h);
    form->Show();
    Application->ProcessMessages();
    return form;
}

} // namespace ctltest
