// The border styler's test kit: a shown form on the headless desktop with two 40 x 20 edits, a
// colour scheme whose border colours all differ (so that every pixel tells which colour it is), and
// pictures of a control's whole window as the screen shows it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DesktopTest.h"
#include "Kiv2000style.h"
#include "Picture.h"

namespace stylertest {

using namespace vcl;

// F face, W window, S shadow, H highlight, L 3D light, D dark shadow, w plain white.
inline const std::map<char, TColor> kLegend = {{'F', clBtnFace},      {'W', clWindow},  {'S', clBtnShadow},
                                               {'H', clBtnHighlight}, {'L', cl3DLight}, {'D', cl3DDkShadow},
                                               {'w', clWhite}};

struct StylerTest : testsupport::DesktopTest {
    std::unique_ptr<TForm> form;
    TEdit* edit = nullptr;  // the control the tests style
    TEdit* other = nullptr; // somewhere else for the focus and the mouse to go

    void SetUp() override {
        DesktopTest::SetUp();
        // The classic scheme has window = highlight = white; these differ from each other and from white.
        const int indices[] = {COLOR_WINDOW, COLOR_BTNHIGHLIGHT};
        const COLORREF values[] = {RGB(250, 250, 230), RGB(255, 255, 240)};
        SetSysColors(2, indices, values);
        kiv::Kiv2000style::Initialization();
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(100, 100, 300, 200);
        edit = AddEdit(10, 10);
        other = AddEdit(10, 60);
        form->SetActiveControl(other); // the styled edit starts without the focus
        form->Show();
        Application->ProcessMessages();
    }
    void TearDown() override {
        form.reset();
        kiv::Kiv2000style::Finalization();
        DesktopTest::TearDown();
    }

    TEdit* AddEdit(int x, int y) {
        auto* e = new TEdit(form.get());
        e->SetParent(form.get());
        e->SetBounds(x, y, 40, 20);
        return e;
    }

    // The screen point of a control's client point.
    static TPoint At(TControl* control, int x, int y) { return control->ClientToScreen(Point(x, y)); }
    // Real pointer input: moves the pointer there and delivers what it causes.
    static void MoveMouseTo(TPoint p) {
        Desktop().MoveMouse(p.X, p.Y);
        Application->ProcessMessages();
    }
    static void ClickAt(TPoint p) {
        Desktop().Click(p.X, p.Y);
        Application->ProcessMessages();
    }
    void MouseAway() { MoveMouseTo(At(form.get(), 250, 150)); }

    // The control's whole window on the screen.
    static std::vector<std::string> WindowPicture(TWinControl* control) {
        TRect r;
        GetWindowRect(control->Handle(), r);
        const std::unique_ptr<TBitmap> screen = CaptureScreen();
        return kivtest::Picture(*screen, r, kLegend);
    }

    // A window picture reduced to its outer three rings: the first and last three rows and columns.
    // The border rows and columns (the outer two) must be uniform along each side, which the
    // reduction checks; the third ring shows the client area next to the border.
    static std::vector<std::string> Rings(const std::vector<std::string>& picture) {
        const int h = static_cast<int>(picture.size()), w = h ? static_cast<int>(picture[0].size()) : 0;
        if (h < 6 || w < 6) return {"too small"};
        // Between the corners (two pixels in from each end) every ring pixel of a side is the same.
        auto rowUniform = [&](int y) {
            for (int x = 2; x < w - 3; ++x)
                if (picture[y][x] != picture[y][2]) return false;
            return true;
        };
        auto columnUniform = [&](int x) {
            for (int y = 2; y < h - 3; ++y)
                if (picture[y][x] != picture[2][x]) return false;
            return true;
        };
        for (int y : {0, 1, h - 2, h - 1})
            if (!rowUniform(y)) return {"row " + std::to_string(y) + " not uniform: " + picture[y]};
        for (int x : {0, 1, w - 2, w - 1})
            if (!columnUniform(x)) return {"column " + std::to_string(x) + " not uniform"};
        std::vector<std::string> out;
        for (int y : {0, 1, 2, h - 3, h - 2, h - 1}) {
            const std::string& row = picture[y];
            out.push_back(row.substr(0, 3) + row.substr(w - 3));
        }
        return out;
    }
    static std::vector<std::string> Rings(TWinControl* control) { return Rings(WindowPicture(control)); }

    // Makes the control paint its own frame again (WM_NCPAINT), as moving or uncovering it does.
    static void RepaintFrame(TWinControl* control) {
        SetWindowPos(control->Handle(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        Application->ProcessMessages();
    }
};

// A control's procedure that the tests can recognise in the WindowProc chain: it records each
// message and passes it to the control's own handling.
struct Recorder {
    std::shared_ptr<std::vector<UINT>> Log;
    TWndMethod Inner;
    void operator()(TMessage& m) const {
        Log->push_back(m.Msg);
        Inner(m);
    }
};

inline std::shared_ptr<std::vector<UINT>> InstallRecorder(TWinControl* control) {
    auto log = std::make_shared<std::vector<UINT>>();
    control->SetWindowProc(Recorder{log, control->WindowProc()});
    return log;
}

inline bool HasRecorderInFront(TWinControl* control) { return control->WindowProc().target<Recorder>() != nullptr; }

} // namespace stylertest
