// The X11 backend on a real display: Xvfb with the openbox window manager, driven with real input
// (xdotool), checked through the window manager's properties (xprop), a capture of the screen as
// the server has it (ImageMagick's import) and the clipboard as another program sees it (xclip).
// Without those programs the tests are skipped, saying which one is missing.
#include <gtest/gtest.h>

#if KIV_TEST_X11

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <vcl/vcl.h>

#include "Kivexplbtn.h"
#include "TempDir.h"
#include "XSession.h"
#include "backends/x11/X11Backend.h"

#include "X11EndToEndKit.h"

namespace {

using namespace vcl;
using namespace x11e2e;

TEST_F(X11EndToEnd, ScreenIsTheDisplayAndCannotBeSetToAnotherSize) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), ScreenW);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), ScreenH);
    EXPECT_NO_THROW(Desktop().SetScreenSize(ScreenW, ScreenH));
    try {
        Desktop().SetScreenSize(800, 600);
        ADD_FAILURE() << "an 800 x 600 screen on a 1024 x 768 display was accepted";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("1024 x 768"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ScreenSurface().Width(), ScreenW) << "a refused size leaves the screen as it was";
}

TEST_F(X11EndToEnd, TopLevelWindowsTellTheWindowManagerWhatTheyAre) {
    auto form = ShowForm("Gr\xC3\xBC\xC3\x9F" "e", Bounds(100, 100, 300, 200), clSilver);
    const uintptr_t xw = NativeWindowHandle(form.get());
    ASSERT_NE(xw, 0u);
    EXPECT_EQ(NativeWindowHandle(nullptr), 0u);
    EXPECT_NE(Prop(xw, "_NET_WM_NAME").find("\"Gr\xC3\xBC\xC3\x9F" "e\""), std::string::npos) << "UTF-8 title";
    EXPECT_NE(Prop(xw, "_NET_WM_PID").find("= " + std::to_string(getpid())), std::string::npos);
    EXPECT_NE(Prop(xw, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_NORMAL"), std::string::npos);
    EXPECT_NE(Prop(xw, "WM_CLASS").find("kiv_x11_tests"), std::string::npos);
    // Functions given, no decorations: the caption and frame on screen are our own.
    EXPECT_NE(Prop(xw, "_MOTIF_WM_HINTS").find("= 0x3, 0x3e, 0x0"), std::string::npos) << Prop(xw, "_MOTIF_WM_HINTS");
    // The window is where we put it, with our frame at its edge (the window manager added none).
    const std::string geometry = x11test::Run({"xdotool", "getwindowgeometry", std::to_string(xw)}).Out;
    EXPECT_NE(geometry.find("Position: 100,100"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Geometry: 300x200"), std::string::npos) << geometry;

    form->SetCaption("Renamed");
    Pump();
    EXPECT_NE(Prop(xw, "_NET_WM_NAME").find("\"Renamed\""), std::string::npos);
}

TEST_F(X11EndToEnd, SystemMenuWithoutCloseTakesTheCloseFunctionAway) {
    auto form = ShowForm("No close", Bounds(50, 50, 240, 160), clSilver);
    const uintptr_t xw = NativeWindowHandle(form.get());
    DeleteMenu(GetSystemMenu(form->Handle(), 0), SC_CLOSE, MF_BYCOMMAND);
    Pump();
    // 0x3e less the close function (0x20): resize, move, minimise and maximise stay.
    EXPECT_NE(Prop(xw, "_MOTIF_WM_HINTS").find("= 0x3, 0x1e, 0x0"), std::string::npos) << Prop(xw, "_MOTIF_WM_HINTS");
}

TEST_F(X11EndToEnd, TopMostFollowsTheBandBothWaysAgainstAnotherProgram) {
    auto form = ShowForm("On top", Bounds(200, 200, 300, 200), clLime);
    const uintptr_t xw = NativeWindowHandle(form.get());
    SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_TRUE(Until([&] { return Prop(xw, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE") != std::string::npos; }))
        << Prop(xw, "_NET_WM_STATE");

    // Another program's window, over ours: ours stays above it.
    x11test::TChild other({"xmessage", "-geometry", "+250+250", "-name", "othermsg", "another program's window"});
    ASSERT_TRUE(Until([] { return x11test::Run({"xdotool", "search", "--classname", "othermsg"}).Code == 0; }));
    const std::string otherId = x11test::Run({"xdotool", "search", "--classname", "othermsg"}).Out;
    x11test::Run({"xdotool", "windowactivate", "--sync", otherId.substr(0, otherId.find('\n'))});
    Pump();
    const TPoint overlap{260, 260};
    EXPECT_EQ(WindowFromPoint(overlap), form->Handle()) << "the top-most form is the window at the overlap";
    EXPECT_TRUE(Until([&] { return DisplayPixel(CaptureDisplay(), overlap.X, overlap.Y) == clLime; }));

    // Leaving the band without any change in our own stacking must still reach the display.
    SetWindowPos(form->Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(GetWindowLong(form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(Until([&] { return Prop(xw, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE") == std::string::npos; }))
        << Prop(xw, "_NET_WM_STATE");
    x11test::Run({"xdotool", "windowactivate", "--sync", otherId.substr(0, otherId.find('\n'))});
    EXPECT_TRUE(Until([] { return !IsAppActive(); })) << "the focus went to another program";
    EXPECT_TRUE(Until([&] { return WindowFromPoint(overlap) == nullptr; }))
        << "the other program's window now hides ours there";
    FocusOnDisplay(*form);
    EXPECT_TRUE(Until([] { return IsAppActive(); })) << "the focus came back";
    EXPECT_EQ(GetWindowLong(form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "the band read back agrees";
}

TEST_F(X11EndToEnd, FormInTheFarCornerRepaintsEverywhere) {
    auto form = ShowForm("Corner", Bounds(10, 10, 320, 240), clAqua);
    // Past x = 800 and y = 600: the area a smaller framebuffer would leave stale.
    form->SetBounds(ScreenW - 320, ScreenH - 240, 320, 240);
    Pump();
    const TRect area = Bounds(ScreenW - 320, ScreenH - 240, 320, 240);
    std::string shot;
    EXPECT_TRUE(Until([&] {
        shot = CaptureDisplay();
        return Mismatches(shot, area) == 0;
    })) << Mismatches(shot, area) << " pixels differ from the framebuffer";
    EXPECT_EQ(DisplayPixel(shot, ScreenW - 160, ScreenH - 60), clAqua);
    const std::string geometry = x11test::Run({"xdotool", "getwindowgeometry", WindowAt(*form)}).Out;
    EXPECT_NE(geometry.find("Position: 704,528"), std::string::npos) << geometry;
}

TEST_F(X11EndToEnd, HoverShowsTheBevelAndAClickFires) {
    kiv::Kivexplbtn::Initialization();
    auto form = ShowForm("Buttons", Bounds(100, 100, 300, 200), clBtnFace);
    auto* button = new kiv::TKIVExplorerButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(20, 20, 90, 30);
    button->SetCaption("Press");
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    Pump();
    TRect r;
    ASSERT_TRUE(GetWindowRect(button->Handle(), r));
    const TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    const std::string before = CaptureDisplay();
    x11test::Run({"xdotool", "mousemove", "--sync", std::to_string(centre.X), std::to_string(centre.Y)});
    std::string hovered;
    ASSERT_TRUE(Until([&] {
        hovered = CaptureDisplay();
        return Mismatches(hovered, r) == 0 && Mismatches(before, r) > 0;
    })) << "the hover look (its bevel) reaches the display";
    EXPECT_EQ(clicks, 0);
    x11test::Run({"xdotool", "click", "1"});
    EXPECT_TRUE(Until([&] { return clicks == 1; }));
}

TEST_F(X11EndToEnd, TypedAccentsReachTheComboBox) {
    auto form = ShowForm("Typing", Bounds(100, 100, 300, 120), clBtnFace);
    auto* combo = new TComboBox(form.get());
    combo->SetParent(form.get());
    combo->SetBounds(10, 10, 200, 24);
    Pump();
    FocusOnDisplay(*form);
    combo->SetFocus();
    Pump();
    // xdotool types a character without a key of its own through a spare key that it maps for a
    // moment: our loop runs beside it, as a real program's would, to see the mapping in time.
    RunBeside({"xdotool", "type", "--delay", "40", "\xC3\xA9t\xC3\xA9 \xC3\xBC"});
    EXPECT_TRUE(Until([&] { return combo->Text() == "\xC3\xA9t\xC3\xA9 \xC3\xBC"; })) << combo->Text();
    // A dead key and then its letter compose, as on a keyboard with dead accents.
    combo->SetText("");
    RunBeside({"xdotool", "key", "--delay", "40", "dead_acute", "e"});
    EXPECT_TRUE(Until([&] { return combo->Text() == "\xC3\xA9"; })) << combo->Text();
}

TEST_F(X11EndToEnd, ClipboardIsSharedWithOtherProgramsBothWays) {
    auto form = ShowForm("Clipboard", Bounds(100, 100, 300, 120), clBtnFace);
    auto* combo = new TComboBox(form.get());
    combo->SetParent(form.get());
    combo->SetBounds(10, 10, 200, 24);
    combo->SetText("copied \xC3\xA9");
    Pump();
    FocusOnDisplay(*form);
    combo->SetFocus();
    combo->SelectAll();
    Pump();
    x11test::Run({"xdotool", "key", "ctrl+c"});
    const std::vector<std::string> read = {"xclip", "-o", "-selection", "clipboard"};
    EXPECT_TRUE(Until([&] { return RunBeside(read) == "copied \xC3\xA9"; }))
        << "selection " << combo->SelStart() << "+" << combo->SelLength() << ", focused " << combo->Focused()
        << ", active " << IsAppActive();
    std::vector<std::string> readLatin1 = read;
    readLatin1.insert(readLatin1.end(), {"-t", "STRING"});
    EXPECT_EQ(RunBeside(readLatin1), "copied \xE9") << "the Latin-1 form for STRING";

    // Another program's text pastes here; a large one arrives through INCR, whole.
    testsupport::TTempDir dir{"kivclip"};
    ASSERT_TRUE(dir.Made());
    const std::string small = dir.Dir() + "small.txt", file = dir.Dir() + "big.txt";
    std::ofstream(small, std::ios::binary) << "from xclip \xC3\xBC";
    {
        x11test::TChild owner({"xclip", "-quiet", "-i", "-selection", "clipboard", small});
        ASSERT_TRUE(Until([&] { return RunBeside(read) == "from xclip \xC3\xBC"; }));
        combo->SetText("");
        x11test::Run({"xdotool", "key", "ctrl+v"});
        EXPECT_TRUE(Until([&] { return combo->Text() == "from xclip \xC3\xBC"; })) << combo->Text();
    }
    std::string big;
    for (int i = 0; big.size() < 1500000; ++i) big += "line " + std::to_string(i) + " \xC3\xBC\n";
    std::ofstream(file, std::ios::binary) << big;
    {
        x11test::TChild owner({"xclip", "-quiet", "-i", "-selection", "clipboard", file});
        ASSERT_TRUE(Until([&] { return RunBeside(read).size() == big.size(); }, 10000));
        EXPECT_TRUE(Clipboard().AsText() == big) << Clipboard().AsText().size() << " of " << big.size() << " bytes";
    }
    // Our own large text goes out by INCR too.
    Clipboard().SetAsText(big);
    const std::string out = RunBeside(read);
    EXPECT_TRUE(out == big) << "received " << out.size() << " of " << big.size() << " bytes";

    // Text selected in an edit and copied by the keys reaches the other program too.
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(10, 50, 200, 24);
    edit->SetText("from the edit \xC3\xA0");
    edit->SetFocus();
    edit->SelectAll();
    Pump();
    x11test::Run({"xdotool", "key", "ctrl+c"});
    EXPECT_TRUE(Until([&] { return RunBeside(read) == "from the edit \xC3\xA0"; })) << "focused " << edit->Focused();
}

TEST_F(X11EndToEnd, PresentingWithAndWithoutSharedMemoryShowsTheSamePixels) {
    auto* x11 = dynamic_cast<TX11Backend*>(&Backend());
    ASSERT_NE(x11, nullptr);
    EXPECT_TRUE(x11->UsesShm()) << "Xvfb offers MIT-SHM on this machine";
    for (bool shm : {true, false}) {
        x11->AllowShm(shm);
        EXPECT_EQ(x11->UsesShm(), shm);
        auto form = ShowForm(shm ? "Shared" : "Plain", Bounds(40, 40, 400, 300), shm ? clYellow : clFuchsia);
        const TRect area = Bounds(40, 40, 400, 300);
        std::string shot;
        EXPECT_TRUE(Until([&] {
            shot = CaptureDisplay();
            return Mismatches(shot, area) == 0;
        })) << (shm ? "MIT-SHM: " : "XPutImage: ") << Mismatches(shot, area) << " pixels differ";
    }
}

TEST_F(X11EndToEnd, DropDownMenuOpensUnderItsButtonAndClosesOnAPressOutside) {
    kiv::Kivexplbtn::Initialization();
    auto form = ShowForm("Menu", Bounds(100, 100, 300, 200), clBtnFace);
    auto* menu = new TPopupMenu(form.get());
    for (const char* caption : {"First", "Second"}) {
        auto* item = new TMenuItem(menu);
        item->SetCaption(caption);
        menu->Items()->Add(item);
    }
    auto* button = new kiv::TKIVExplorerButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(20, 20, 90, 30);
    button->SetCaption("Menu");
    button->SetDropDown(menu);
    Pump();
    TRect r;
    ASSERT_TRUE(GetWindowRect(button->Handle(), r));
    // The driver clicks the button and then says so on a pipe; the menu's own loop hears it.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    x11test::TChild driver({"sh", "-c",
                            "xdotool mousemove --sync " + std::to_string(r.Left + 20) + " " + std::to_string(r.Top + 15) +
                                " click 1 && echo clicked"},
                           {}, -1, fds[1]);
    ::close(fds[1]);
    int openMenus = -1;
    TRect menuRect;
    bool pressedOutside = false;
    int source = -1;
    source = AddWaitSource(fds[0], [&] {
        char c[64];
        if (::read(fds[0], c, sizeof c) <= 0 || pressedOutside) return;
        // Let the menu window come up, then look and press far away from it.
        x11test::WaitFor([&] { return OpenMenuCount() > 0; }, [] { Backend().PollInput(); }, 100);
        openMenus = OpenMenuCount();
        const std::vector<HWND> tops = GetTopLevelWindows();
        if (!tops.empty()) GetWindowRect(tops.front(), menuRect);
        x11test::Run({"xdotool", "mousemove", "--sync", "900", "700", "click", "1"});
        pressedOutside = true;
    });
    Pump();
    EXPECT_TRUE(Until([&] { return pressedOutside && OpenMenuCount() == 0; }, 10000));
    RemoveWaitSource(source);
    ::close(fds[0]);
    EXPECT_EQ(openMenus, 1);
    EXPECT_GE(menuRect.Top, r.Bottom - 1) << "the menu opens under its button";
    EXPECT_LE(std::abs(menuRect.Left - r.Left), 2);
}

// The gallery on the display: it stays until closed through the window manager (Alt+F4), and its
// form-position store brings it back where the user moved it.
TEST_F(X11EndToEnd, GalleryWindowRunsUntilClosedAndComesBackWhereItWasMoved) {
    testsupport::TTempDir dir{"kivgallery"};
    ASSERT_TRUE(dir.Made());
    const std::string gallery = std::string(KIV_BUILD_DIR) + "/bin/gallery";
    auto start = [&](std::string& window) {
        x11test::TChild run({gallery, "--window", "--out", dir.Dir()}, {"VCL_BACKEND="});
        const std::string pid = std::to_string(run.Pid());
        EXPECT_TRUE(Until([&] {
            window = x11test::Run({"xdotool", "search", "--pid", pid, "--name", "."}).Out;
            window = window.substr(0, window.find('\n'));
            return !window.empty() && x11test::Run({"xdotool", "getwindowgeometry", window}).Out.find("Geometry") != std::string::npos;
        }, 20000)) << "the gallery's window appears";
        return run;
    };
    auto close = [&](x11test::TChild& run, const std::string& window) {
        x11test::Run({"xdotool", "windowactivate", "--sync", window, "key", "alt+F4"});
        EXPECT_EQ(run.WaitExit(10000), 0) << "the gallery ends when its form is closed";
    };
    std::string window;
    x11test::TChild first = start(window);
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(first.WaitExit(500), -1) << "still running: the scripted run would have ended by now";
    // Its components are on the display: far more colours than an empty screen has.
    const std::string shot = CaptureDisplay();
    std::set<TColor> colours;
    for (int y = 0; y < ScreenH; y += 3)
        for (int x = 0; x < ScreenW; x += 3) colours.insert(DisplayPixel(shot, x, y));
    EXPECT_GT(colours.size(), 20u);
    x11test::Run({"xdotool", "windowmove", "--sync", window, "120", "60"});
    EXPECT_TRUE(Until([&] {
        return x11test::Run({"xdotool", "getwindowgeometry", window}).Out.find("Position: 120,60") != std::string::npos;
    }));
    close(first, window);

    x11test::TChild second = start(window);
    const std::string geometry = x11test::Run({"xdotool", "getwindowgeometry", window}).Out;
    EXPECT_NE(geometry.find("Position: 120,60"), std::string::npos) << geometry;
    close(second, window);
}

} // namespace

#endif
