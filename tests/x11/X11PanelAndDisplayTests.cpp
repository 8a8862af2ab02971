// The drop-down panel torn off into a window of its own and docked again, driven by a person's
// pace of real pointer input; and a display that changes size under running forms (a nested X
// server resized like a user would resize it), with a message box centred on the new size.
#include <gtest/gtest.h>

#if KIV_TEST_X11

#include <cstdlib>
#include <string>

#include "Kivexplbtn.h"
#include "X11EndToEndKit.h"

namespace {

using namespace vcl;
using namespace x11e2e;

// What `xwininfo -id` says of an X window: whether it exists and is viewable, and where it is.
struct TXWindowInfo {
    bool Exists = false;
    bool Viewable = false;
    TPoint Origin{-1, -1};
};

TXWindowInfo XWindowInfo(uintptr_t id) {
    TXWindowInfo info;
    const x11test::TRunResult r = x11test::Run({"xwininfo", "-id", std::to_string(id)});
    if (r.Code != 0) return info;
    info.Exists = true;
    info.Viewable = r.Out.find("Map State: IsViewable") != std::string::npos;
    auto number = [&](const std::string& label) {
        const size_t at = r.Out.find(label);
        return at == std::string::npos ? -1 : std::stoi(r.Out.substr(at + label.size()));
    };
    info.Origin = {number("Absolute upper-left X:"), number("Absolute upper-left Y:")};
    return info;
}

TRect WindowRectOf(TWinControl* c) {
    TRect r;
    GetWindowRect(c->Handle(), r);
    return r;
}

// A pointer script run beside the test at a person's pace, so that each step is handled by the
// loops of the application before the next one comes.
x11test::TChild Drive(const std::vector<std::string>& steps) {
    std::string script = "sleep 0.3";
    for (const std::string& step : steps) script += "; " + step + "; sleep 0.4";
    return x11test::TChild({"sh", "-c", script});
}
std::string MoveTo(TPoint p) { return "xdotool mousemove --sync " + std::to_string(p.X) + " " + std::to_string(p.Y); }

// A panel whose loop no input ends (the pointer script went wrong) is closed after 20 s, so the
// test fails instead of hanging.
kiv::TKIVExplorerPopup* gWatchdogPanel = nullptr;
bool gWatchdogFired = false;
void PanelWatchdog(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (!gWatchdogPanel) return;
    gWatchdogFired = true;
    gWatchdogPanel->Close();
}

class X11DropDownPanel : public X11EndToEnd {
protected:
    void SetUp() override {
        X11EndToEnd::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        kiv::Kivexplbtn::Initialization();
        form = ShowForm("Host form", Bounds(100, 100, 400, 300), clBtnFace);
        anchor = new TButton(form.get());
        anchor->SetParent(form.get());
        anchor->SetBounds(20, 30, 75, 25);
        popup = new kiv::TKIVExplorerPopup(form.get());
        popup->SetParent(form.get());
        popup->SetBounds(150, 150, 120, 60);
        popup->SetCaption("Tools");
        auto* inside = new TButton(form.get());
        inside->SetParent(popup);
        inside->SetBounds(10, 5, 60, 20);
        popup->BeginLoading();
        popup->Loaded();
        Pump();
        gWatchdogPanel = popup;
        gWatchdogFired = false;
        watchdog_ = SetTimer(nullptr, 0, 20000, &PanelWatchdog);
    }
    void TearDown() override {
        if (gWatchdogPanel) {
            KillTimer(nullptr, watchdog_);
            EXPECT_FALSE(gWatchdogFired) << "the panel's loop did not end by the pointer's doing";
        }
        gWatchdogPanel = nullptr;
        Application->OnIdle.Clear();
        form.reset();
        X11EndToEnd::TearDown();
    }
    // Where a press starts the drag: the middle of the grip strip.
    TPoint Grip() const { return popup->ClientToScreen({popup->Width() / 2, 5}); }
    // A press on the host form far from the panel (a press that no window of ours gets, on the
    // bare desktop or another program, is not seen by the panel's loop).
    std::string ClickOutside() const {
        const TPoint p = form->ClientToScreen({380, 250});
        return MoveTo(p) + " click 1";
    }

    std::unique_ptr<TForm> form;
    TButton* anchor = nullptr;
    kiv::TKIVExplorerPopup* popup = nullptr;
    UINT_PTR watchdog_ = 0;
};

TEST_F(X11DropDownPanel, TearsOffIntoAWindowOfItsOwnOnTheDisplay) {
    TPoint grip, release;
    uintptr_t dockedX = 0;
    x11test::TChild driver;
    Application->OnIdle = [&](TObject*, bool&) {
        if (driver.Running() || !popup->DockedHost()) return;
        grip = Grip();
        release = {grip.X + 200, grip.Y + 150};
        dockedX = NativeWindowHandle(popup->DockedHost());
        driver = Drive({MoveTo(grip), "xdotool mousedown 1", MoveTo({grip.X + 7, grip.Y + 8}), MoveTo(release),
                        "xdotool mouseup 1"});
    };
    popup->Open(anchor); // returns once the panel floats
    Application->OnIdle.Clear();
    ASSERT_TRUE(popup->Undocked());
    kiv::TKIVExplorerPopupForm* floating = popup->FloatingForm();
    ASSERT_NE(floating, nullptr);
    const uintptr_t floatingX = NativeWindowHandle(floating);
    EXPECT_NE(floatingX, 0u);
    EXPECT_NE(floatingX, dockedX) << "a window of its own";
    EXPECT_FALSE(XWindowInfo(dockedX).Viewable) << "the docked window is gone from the display";

    // Where the move loop left it: its title bar under the pointer's release point.
    const TRect placed = WindowRectOf(floating);
    EXPECT_EQ(placed.TopLeft(), (TPoint{release.X - popup->Width() / 2, release.Y - 5}));
    TXWindowInfo info;
    EXPECT_TRUE(Until([&] {
        info = XWindowInfo(floatingX);
        return info.Viewable && info.Origin == placed.TopLeft();
    })) << "on the display at " << info.Origin.X << "," << info.Origin.Y << ", viewable " << info.Viewable;
    EXPECT_NE(Prop(floatingX, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_UTILITY"), std::string::npos);
    EXPECT_TRUE(Until([&] { return Prop(floatingX, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE") != std::string::npos; }))
        << "a tool window that stays on top";
    std::string shot;
    EXPECT_TRUE(Until([&] {
        shot = CaptureDisplay();
        return Mismatches(shot, placed) == 0;
    })) << Mismatches(shot, placed) << " pixels of the floating window differ from the framebuffer";

    popup->Close();
    Pump();
    EXPECT_TRUE(Until([&] { return !XWindowInfo(floatingX).Exists; })) << "closing it destroys its X window";
}

// What a timer saw while the pointer dragged: the floating window's X id.
uintptr_t gFloatingSeen = 0;
kiv::TKIVExplorerPopup* gWatched = nullptr;
void WatchFloating(HWND, UINT, UINT_PTR, DWORD) {
    if (gWatched && gWatched->FloatingForm()) gFloatingSeen = NativeWindowHandle(gWatched->FloatingForm());
}

TEST_F(X11DropDownPanel, RedocksInTheSameDragAndClosesOnAPressOutside) {
    gFloatingSeen = 0;
    gWatched = popup;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &WatchFloating);
    TRect docked, redocked;
    uintptr_t redockedX = 0;
    bool floatingGoneWhenDocked = false;
    TXWindowInfo redockedInfo;
    x11test::TChild driver;
    Application->OnIdle = [&](TObject*, bool&) {
        if (!popup->DockedHost()) return;
        if (!driver.Running() && docked.IsEmpty()) {
            docked = WindowRectOf(popup->DockedHost());
            const TPoint grip = Grip();
            // The floating window keeps the grab offset: half its width across, 5 down.
            const TPoint home{docked.Left + popup->Width() / 2, docked.Top + 5};
            driver = Drive({MoveTo(grip), "xdotool mousedown 1", MoveTo({grip.X + 7, grip.Y + 8}),
                            MoveTo({home.X + 100, home.Y + 100}), MoveTo(home), "xdotool mouseup 1", "sleep 1",
                            ClickOutside()});
            return;
        }
        if (gFloatingSeen && !popup->Undocked() && redocked.IsEmpty()) {
            redocked = WindowRectOf(popup->DockedHost());
            redockedX = NativeWindowHandle(popup->DockedHost());
            x11test::WaitFor(
                [&] {
                    redockedInfo = XWindowInfo(redockedX);
                    floatingGoneWhenDocked = !XWindowInfo(gFloatingSeen).Exists;
                    return redockedInfo.Viewable && floatingGoneWhenDocked;
                },
                [] { Backend().PollInput(); }, 1000);
        }
    };
    popup->Open(anchor); // returns when the press outside closes it
    Application->OnIdle.Clear();
    KillTimer(nullptr, timer);
    gWatched = nullptr;

    EXPECT_NE(gFloatingSeen, 0u) << "it floated during the drag";
    ASSERT_FALSE(redocked.IsEmpty()) << "it never docked again";
    EXPECT_EQ(redocked, docked) << "docked again at its former place";
    EXPECT_TRUE(redockedInfo.Viewable);
    EXPECT_EQ(redockedInfo.Origin, docked.TopLeft()) << "the docked window on the display where it was";
    EXPECT_TRUE(floatingGoneWhenDocked) << "the floating X window went when it docked";
    EXPECT_FALSE(popup->Visible()) << "the press outside closed it";
    EXPECT_FALSE(popup->Undocked());
    EXPECT_FALSE(XWindowInfo(redockedX).Viewable);
}

class X11ResizableDisplay : public X11EndToEnd {
protected:
    x11test::TXSession::TKind SessionKind() const override { return x11test::TXSession::TKind::Resizable; }
    bool ScreenIs(int w, int h) {
        return GetSystemMetrics(SM_CXSCREEN) == w && GetSystemMetrics(SM_CYSCREEN) == h &&
               ScreenSurface().Width() == w && ScreenSurface().Height() == h;
    }
};

TEST_F(X11ResizableDisplay, ScreenFollowsTheDisplayAndNothingGoesStale) {
    EXPECT_TRUE(ScreenIs(ScreenW, ScreenH));
    auto form = ShowForm("Resized", Bounds(100, 100, 300, 200), clAqua);

    // Smaller: the screen follows; a message box centres on the new size.
    ASSERT_EQ(session_->ResizeDisplay(800, 600), "");
    ASSERT_TRUE(Until([&] { return ScreenIs(800, 600); }))
        << GetSystemMetrics(SM_CXSCREEN) << " x " << GetSystemMetrics(SM_CYSCREEN);
    TRect box;
    TXWindowInfo boxOnDisplay;
    Application->OnIdle = [&](TObject*, bool&) {
        HWND h = GetActiveWindow();
        TWinControl* c = FindControl(h);
        if (!c || c == form.get() || !box.IsEmpty()) return;
        GetWindowRect(h, box);
        x11test::WaitFor(
            [&] {
                boxOnDisplay = XWindowInfo(NativeWindowHandle(c));
                return boxOnDisplay.Viewable;
            },
            [] { Backend().PollInput(); }, 3000);
        PostMessage(h, WM_CLOSE, 0, 0);
    };
    Application->MessageBox("Centred on the display", "Resized", MB_OK);
    Application->OnIdle.Clear();
    ASSERT_FALSE(box.IsEmpty()) << "the message box was not seen";
    EXPECT_LE(std::abs((box.Left + box.Right) / 2 - 400), 1) << box.Left << ".." << box.Right;
    EXPECT_LE(std::abs((box.Top + box.Bottom) / 2 - 300), 1) << box.Top << ".." << box.Bottom;
    EXPECT_EQ(boxOnDisplay.Origin, box.TopLeft()) << "and there on the display";

    // Larger than at the start: a form moved past the old edges repaints there.
    ASSERT_EQ(session_->ResizeDisplay(1280, 960), "");
    ASSERT_TRUE(Until([&] { return ScreenIs(1280, 960); }));
    form->SetBounds(1280 - 300 - 10, 960 - 200 - 10, 300, 200);
    Pump();
    // The window manager may nudge it; wherever it ends, the display shows what we painted there.
    TRect area;
    TXWindowInfo onDisplay;
    std::string shot;
    EXPECT_TRUE(Until([&] {
        area = WindowRectOf(form.get());
        onDisplay = XWindowInfo(NativeWindowHandle(form.get()));
        shot = CaptureDisplay();
        return onDisplay.Origin == area.TopLeft() && Mismatches(shot, area) == 0;
    })) << Mismatches(shot, area) << " pixels past the old size differ from the framebuffer; at " << area.Left << ","
        << area.Top << ", on the display at " << onDisplay.Origin.X << "," << onDisplay.Origin.Y;
    EXPECT_GE(area.Bottom, ScreenH + 100) << "past the old bottom edge";
}

} // namespace

#endif
