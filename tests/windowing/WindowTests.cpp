/*
 * Tests the core window layer on a fresh desktop per test. Windows are made through the shared
 * TLog, which records named messages as "name:MESSAGE" lines. log.Only narrows what is recorded,
 * and log.Take drains the lines, so most tests call Take right before the action under test to
 * drop what creation and activation logged. Several tests are tables: each row is checked in a
 * loop and tagged with its name so a failure says which case broke.
 */
#include "WinTestKit.h"

using namespace vcl;
using namespace wintest;

namespace {
// Popups here are visible top-level windows with no owner, created through the log so their
// messages are recorded under the given name.
class Windows : public WindowTest {
protected:
    HWND Popup(const std::string& name, TRect r, DWORD ex = 0) {
        return log.Make(name, WS_POPUP | WS_VISIBLE, r, nullptr, ex);
    }
};
} // namespace

// A destroyed handle must stay invalid even after another window is created, which shows handles
// are not recycled. Creation fails with nullptr for an unregistered class and for a WS_CHILD with
// no parent.
TEST_F(Windows, HandlesAreNeverReusedAndStaleOnesAreDetected) {
    HWND a = Popup("A", Bounds(0, 0, 10, 10));
    EXPECT_TRUE(IsWindow(a));
    DestroyWindow(a);
    EXPECT_FALSE(IsWindow(a));
    HWND b = Popup("B", Bounds(0, 0, 10, 10));
    EXPECT_NE(a, b);
    EXPECT_FALSE(IsWindow(nullptr));
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateWindowEx(0, "VclWindow", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr), nullptr); // child needs a parent
}

// Returning true skips DefWindowProc, so the -1 result set here is what creation sees. It must
// leave no half-made top-level window behind.
TEST_F(Windows, CreationCanBeRefusedByWMCreate) {
    log.On("X", [](HWND, TMessage& m) {
        if (m.Msg == WM_CREATE) {
            m.Result = -1;
            return true;
        }
        return false;
    });
    EXPECT_EQ(log.Make("X", WS_POPUP, Bounds(0, 0, 5, 5)), nullptr);
    EXPECT_TRUE(GetTopLevelWindows().empty());
}

// WM_DESTROY goes down the tree from parent to grandchild, while WM_NCDESTROY comes back up from
// the deepest window. The Take after Only clears the lines left from creating the three windows.
TEST_F(Windows, DestroySendsDestroyParentFirstAndNcDestroyChildFirst) {
    HWND p = Popup("P", Bounds(0, 0, 100, 100));
    HWND c = log.Make("C", WS_CHILD | WS_VISIBLE, Bounds(0, 0, 10, 10), p);
    log.Make("G", WS_CHILD | WS_VISIBLE, Bounds(0, 0, 5, 5), c);
    log.Only({WM_DESTROY, WM_NCDESTROY});
    log.Take();
    DestroyWindow(p);
    EXPECT_EQ(log.Take(), (Lines{"P:DESTROY", "C:DESTROY", "G:DESTROY", "G:NCDESTROY", "C:NCDESTROY", "P:NCDESTROY"}));
    EXPECT_FALSE(IsWindow(c));
}

// A parent handle given to a WS_POPUP makes it owned rather than a child: GetParent stays null,
// yet destroying the owner takes it along.
TEST_F(Windows, OwnedWindowsGoWithTheirOwner) {
    HWND owner = Popup("O", Bounds(0, 0, 100, 100));
    HWND owned = log.Make("D", WS_POPUP | WS_VISIBLE, Bounds(10, 10, 20, 20), owner);
    EXPECT_EQ(GetOwner(owned), owner);
    EXPECT_EQ(GetParent(owned), nullptr);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(owned));
}

// Each row gives the frame widths for a style pair. AdjustWindowRectEx must grow a client
// rectangle by exactly those widths. For example, client Bounds(50, 60, 100, 80) is {50, 60, 150,
// 140}, and with the sizeable captioned frame (4, 23, 4, 4) it becomes {46, 37, 154, 144}.
TEST_F(Windows, GeometryOfFramesAndCoordinateConversions) {
    struct Row {
        const char* name;
        DWORD style, ex;
        TRect insets; // left, top, right, bottom widths
    } rows[] = {
        {"none", WS_POPUP, 0, {0, 0, 0, 0}},
        {"single", WS_POPUP | WS_BORDER, 0, {1, 1, 1, 1}},
        {"sizeable with caption", WS_OVERLAPPEDWINDOW, 0, {4, 23, 4, 4}},
        {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, {3, 22, 3, 3}},
        {"tool window", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW, {3, 19, 3, 3}},
        {"sizeable tool window", WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW, {4, 20, 4, 4}},
        {"client edge", WS_CHILD, WS_EX_CLIENTEDGE, {2, 2, 2, 2}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(NonClientInsets(r.style, r.ex), r.insets) << r.name;
        TRect client = Bounds(50, 60, 100, 80);
        TRect whole = client;
        AdjustWindowRectEx(whole, r.style, 0, r.ex);
        EXPECT_EQ(whole, (TRect{50 - r.insets.Left, 60 - r.insets.Top, 150 + r.insets.Right, 140 + r.insets.Bottom}))
            << r.name;
    }
    // The parent's client origin on screen is (100 + 4, 50 + 23) = (104, 73), so the child at (10,
    // 20) has its window at (114, 93). The child's one-pixel border gives a 48x38 client starting
    // at (115, 94). Mapped back into the parent, that point is (115 - 104, 94 - 73) = (11, 21).
    // GetWindowBounds reports the child's place relative to its parent's client area, not to the
    // screen.
    HWND p = log.Make("P", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 50, 300, 200));
    HWND c = log.Make("C", WS_CHILD | WS_VISIBLE | WS_BORDER, Bounds(10, 20, 50, 40), p);
    TRect r;
    GetWindowRect(c, r);
    EXPECT_EQ(r, Bounds(114, 93, 50, 40));
    GetClientRect(c, r);
    EXPECT_EQ(r, (TRect{0, 0, 48, 38}));
    TPoint pt{0, 0};
    ClientToScreen(c, pt);
    EXPECT_EQ(pt, (TPoint{115, 94}));
    ScreenToClient(p, pt);
    EXPECT_EQ(pt, (TPoint{11, 21}));
    EXPECT_EQ(GetWindowBounds(c), Bounds(10, 20, 50, 40));
}

// The handler returns false, so DefWindowProc still runs after each message is noted. MoveWindow
// reports both a move and a size, but SetWindowPos with SWP_NOSIZE reports only the move.
TEST_F(Windows, MovingAndSizingSendPositionMessages) {
    HWND w = Popup("W", Bounds(0, 0, 50, 50));
    std::vector<std::string> seen;
    log.On("W", [&](HWND, TMessage& m) {
        if (m.Msg == WM_MOVE) seen.push_back("MOVE " + std::to_string(GetXLParam(m.LParam)) + "," +
                                             std::to_string(GetYLParam(m.LParam)));
        if (m.Msg == WM_SIZE) seen.push_back("SIZE " + std::to_string(m.LParamLo()) + "x" + std::to_string(m.LParamHi()));
        return false;
    });
    MoveWindow(w, 10, 20, 30, 40);
    SetWindowPos(w, nullptr, 15, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(seen, (Lines{"MOVE 10,20", "SIZE 30x40", "MOVE 15,20"}));
}

// The rows cover the cases the search must skip. A disabled or hidden child falls back to its
// parent. A child answering HTTRANSPARENT lets the point through to what lies beneath. Overlapping
// top-level windows resolve to the one higher in the order.
TEST_F(Windows, WindowFromPointFindsTheDeepestVisibleEnabledWindowOnTop) {
    HWND back = Popup("Back", Bounds(0, 0, 200, 200));
    HWND front = Popup("Front", Bounds(100, 100, 200, 200));
    HWND kid = log.Make("Kid", WS_CHILD | WS_VISIBLE, Bounds(10, 10, 30, 30), back);
    HWND off = log.Make("Off", WS_CHILD | WS_VISIBLE | WS_DISABLED, Bounds(50, 10, 30, 30), back);
    HWND gone = log.Make("Gone", WS_CHILD, Bounds(10, 50, 30, 30), back);
    HWND glass = log.Make("Glass", WS_CHILD | WS_VISIBLE, Bounds(50, 50, 30, 30), back);
    log.On("Glass", [](HWND, TMessage& m) {
        if (m.Msg != WM_NCHITTEST) return false;
        m.Result = HTTRANSPARENT; // like a static text
        return true;
    });
    struct Row {
        const char* what;
        TPoint pt;
        HWND expected;
    } rows[] = {
        {"child of the back window", {20, 20}, kid},
        {"disabled child: its parent", {60, 20}, back},
        {"hidden child: its parent", {20, 60}, back},
        {"transparent to hit tests: beneath it", {60, 60}, back},
        {"covered part of the back window: the cover", {150, 150}, front},
        {"front window alone", {250, 250}, front},
        {"nothing", {500, 500}, nullptr},
    };
    for (const Row& r : rows) EXPECT_EQ(WindowFromPoint(r.pt), r.expected) << r.what;
    (void)gone;
    (void)off;
    (void)glass;
    // Raising the back window makes it win the overlap at (150, 150). Hiding it hands the point
    // back to the front window.
    BringWindowToTop(back);
    EXPECT_EQ(WindowFromPoint({150, 150}), back);
    ShowWindow(back, SW_HIDE);
    EXPECT_EQ(WindowFromPoint({150, 150}), front);
    EXPECT_EQ(ChildWindowFromPoint(back, {20, 60}), gone); // the shallow search includes hidden children
}

// Both popups are activated as they are created, so B is active when A is moved into the topmost
// band. That is why B deactivates before A activates.
TEST_F(Windows, TopMostBandStaysAboveNormalWindows) {
    HWND a = Popup("A", Bounds(0, 0, 100, 100));
    HWND b = Popup("B", Bounds(50, 50, 100, 100));
    log.Only({WM_ACTIVATE});
    log.Take();
    // HWND_TOPMOST without SWP_NOACTIVATE also activates (messages), position and size stay.
    SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(log.Take(), (Lines{"B:ACTIVATE", "A:ACTIVATE"}));
    EXPECT_TRUE(GetWindowLong(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetWindowBounds(a), Bounds(0, 0, 100, 100));
    EXPECT_EQ(WindowFromPoint({75, 75}), a);
    // A normal window brought forward and activated stays below the band.
    SetActiveWindow(b);
    BringWindowToTop(b);
    // The new window C becomes active and sits on top of the normal windows, yet still stays below
    // the topmost A.
    HWND c = Popup("C", Bounds(60, 60, 100, 100));
    EXPECT_EQ(GetActiveWindow(), c);
    EXPECT_EQ(WindowFromPoint({75, 75}), a);
    EXPECT_EQ(GetTopLevelWindows(), (std::vector<HWND>{a, c, b}));
    // NOTOPMOST with SWP_NOACTIVATE: leaves the band at the top of the normal windows, no activation.
    log.Take();
    // Leaving the band keeps A first in the order, now as the highest normal window, and with
    // SWP_NOACTIVATE nothing is logged.
    SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(log.Take(), Lines{});
    EXPECT_FALSE(GetWindowLong(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetTopLevelWindows(), (std::vector<HWND>{a, c, b}));
    // With A back among normal windows, raising C now puts it above A.
    BringWindowToTop(c);
    EXPECT_EQ(WindowFromPoint({75, 75}), c);
    // NOTOPMOST on a normal window changes nothing in the order.
    SetWindowPos(b, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetTopLevelWindows(), (std::vector<HWND>{c, a, b}));
}

// Making an owner topmost also sets WS_EX_TOPMOST on the window it owns. Taking the owned window
// out of the band takes the owner out too.
TEST_F(Windows, TopMostFollowsOwnedWindowsAndTheExtendedStyle) {
    HWND owner = Popup("O", Bounds(0, 0, 100, 100));
    HWND owned = log.Make("D", WS_POPUP | WS_VISIBLE, Bounds(10, 10, 20, 20), owner);
    SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(GetWindowLong(owned, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetWindowPos(owned, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(GetWindowLong(owner, GWL_EXSTYLE) & WS_EX_TOPMOST); // an owner never stays above what it owns
    HWND n = Popup("N", Bounds(0, 0, 10, 10));
    // Setting WS_EX_TOPMOST through SetWindowLong places N in the band, so the later popup L
    // created over it still does not cover it.
    SetWindowLong(n, GWL_EXSTYLE, GetWindowLong(n, GWL_EXSTYLE) | WS_EX_TOPMOST);
    HWND later = Popup("L", Bounds(0, 0, 10, 10));
    EXPECT_EQ(WindowFromPoint({5, 5}), n);
    (void)later;
}

// GetMenuItemID yields 0xFFFFFFFF for a separator, which is how the sep entries compare. The popup
// Frame serves only as the parent for rows with WS_CHILD, such as the MDI child.
TEST_F(Windows, SystemMenuCommandsFollowTheStyle) {
    struct Row {
        const char* name;
        DWORD style, ex;
        std::vector<UINT> ids; // 0xFFFFFFFF: separator
    };
    const UINT sep = 0xFFFFFFFF;
    std::vector<Row> rows = {
        {"sizeable", WS_OVERLAPPEDWINDOW, 0,
         {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, sep, SC_CLOSE}},
        {"single, minimise box only", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0,
         {SC_RESTORE, SC_MOVE, SC_MINIMIZE, SC_MAXIMIZE, sep, SC_CLOSE}}, // Maximize greyed
        {"sizeable without boxes", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0,
         {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, sep, SC_CLOSE}},
        {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, {SC_MOVE, sep, SC_CLOSE}},
        {"sizeable tool window", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
         WS_EX_TOOLWINDOW, {SC_MOVE, SC_SIZE, sep, SC_CLOSE}},
        {"MDI child", WS_CHILD | WS_OVERLAPPEDWINDOW, WS_EX_MDICHILD,
         {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, sep, SC_CLOSE, sep, SC_NEXTWINDOW}},
    };
    HWND frame = Popup("Frame", Bounds(0, 0, 400, 400));
    for (const Row& r : rows) {
        HWND w = log.Make(r.name, r.style, Bounds(0, 0, 100, 100), (r.style & WS_CHILD) ? frame : nullptr, r.ex);
        HMENU m = GetSystemMenu(w, 0);
        ASSERT_TRUE(IsMenu(m)) << r.name;
        std::vector<UINT> ids;
        for (int i = 0; i < GetMenuItemCount(m); ++i) ids.push_back(GetMenuItemID(m, i));
        EXPECT_EQ(ids, r.ids) << r.name;
        // Repeated requests without reverting must return the same per-window copy, not build a
        // new one.
        EXPECT_EQ(GetSystemMenu(w, 0), m) << "the same copy each time";
    }
}

// GetMenuState answers 0xFFFFFFFF for a command that is absent. Deleting Close leaves Move and the
// separator, and deleting position 1 then removes the separator. A bogus handle and a null handle
// both fail.
TEST_F(Windows, DeleteMenuSucceedsOnlyForPresentCommandsOfARealMenu) {
    HWND w = log.Make("W", WS_POPUP | WS_CAPTION | WS_SYSMENU, Bounds(0, 0, 100, 100), nullptr, WS_EX_DLGMODALFRAME);
    HMENU m = GetSystemMenu(w, 0);
    EXPECT_TRUE(DeleteMenu(m, SC_CLOSE, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(m, SC_CLOSE, MF_BYCOMMAND), 0xFFFFFFFFu);
    EXPECT_FALSE(DeleteMenu(m, SC_CLOSE, MF_BYCOMMAND)); // already gone
    EXPECT_FALSE(DeleteMenu(m, SC_SIZE, MF_BYCOMMAND));  // never there
    EXPECT_EQ(GetMenuItemCount(m), 2);                  // Move and the separator stay
    EXPECT_FALSE(DeleteMenu(reinterpret_cast<HMENU>(0x7777), SC_MOVE, MF_BYCOMMAND));
    EXPECT_FALSE(DeleteMenu(nullptr, SC_MOVE, MF_BYCOMMAND));
    EXPECT_TRUE(DeleteMenu(m, 1, MF_BYPOSITION));
    // Reverting throws the copy away; the next request starts from the standard menu.
    EXPECT_EQ(GetSystemMenu(w, 1), nullptr);
    EXPECT_FALSE(IsMenu(m));
    EXPECT_FALSE(DeleteMenu(m, SC_MOVE, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(w, 0)), 3);
    DestroyWindow(w);
}

// A normal window greys Restore; a maximised one greys Move and enables Restore. Close is the
// default item. SC_RESTORE brings back the exact bounds the window had before maximising.
TEST_F(Windows, SystemMenuGreysCommandsByWindowState) {
    HWND w = log.Make("W", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(10, 10, 100, 100));
    HMENU m = GetSystemMenu(w, 0);
    EXPECT_TRUE(GetMenuState(m, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(m, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(m, SC_CLOSE, MF_BYCOMMAND) & MF_DEFAULT);
    SendMessage(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(w));
    EXPECT_FALSE(GetMenuState(m, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(m, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED);
    SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(GetWindowBounds(w), Bounds(10, 10, 100, 100));
    SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(w));
    // The command of a missing box is there, greyed.
    HWND minOnly = log.Make("M", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, Bounds(10, 10, 100, 100));
    HMENU mm = GetSystemMenu(minOnly, 0);
    EXPECT_TRUE(GetMenuState(mm, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(mm, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED);
}

// BM_SETSTYLE must replace only the BS_TYPEMASK bits, leaving window styles and BS_MULTILINE
// alone. WM_GETDLGCODE then reports the button as a default push button.
TEST_F(Windows, ButtonStyleMessageChangesOnlyTheTypeBits) {
    HWND btn = log.Make("Btn", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE, Bounds(0, 0, 75, 25),
                        Popup("P", Bounds(0, 0, 200, 200)), 0, "BUTTON");
    ASSERT_TRUE(btn);
    EXPECT_EQ(SendMessage(btn, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(SendMessage(btn, BM_SETSTYLE, BS_DEFPUSHBUTTON, MakeLParam(1, 0)), 0);
    DWORD style = static_cast<DWORD>(GetWindowLong(btn, GWL_STYLE));
    EXPECT_EQ(style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(style & ~BS_TYPEMASK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_MULTILINE);
    EXPECT_EQ(SendMessage(btn, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    SendMessage(btn, BM_SETSTYLE, BS_PUSHBUTTON, 0);
    EXPECT_EQ(GetWindowLong(btn, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
}

// SetWindowLong returns the value it replaced, and GWL_USERDATA starts at 0. WM_GETTEXT with a
// four-byte buffer copies three characters plus the terminator and returns 3.
TEST_F(Windows, LongValuesReadBackAndReportThePreviousValue) {
    HWND w = Popup("W", Bounds(0, 0, 10, 10));
    EXPECT_EQ(static_cast<DWORD>(SetWindowLong(w, GWL_STYLE, WS_POPUP | WS_VISIBLE | WS_BORDER)), WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)), WS_POPUP | WS_VISIBLE | WS_BORDER);
    EXPECT_EQ(SetWindowLong(w, GWL_USERDATA, 42), 0);
    EXPECT_EQ(GetWindowLong(w, GWL_USERDATA), 42);
    EXPECT_EQ(GetWindowLong(nullptr, GWL_STYLE), 0);
    SetWindowText(w, "Caption");
    EXPECT_EQ(GetWindowText(w), "Caption");
    char buf[4];
    EXPECT_EQ(SendMessage(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf)), 3);
    EXPECT_STREQ(buf, "Cap");
}

// Each visible popup is activated when created, so B starts active. ShowWindow returns whether the
// window was visible before the call, so the second call returns false. SW_SHOWNA shows B without
// taking activation from A. Destroying the active window activates the remaining one.
TEST_F(Windows, HidingTheActiveWindowActivatesTheNextOne) {
    HWND a = Popup("A", Bounds(0, 0, 10, 10));
    HWND b = Popup("B", Bounds(0, 0, 10, 10));
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_TRUE(ShowWindow(b, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(b));
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_FALSE(ShowWindow(b, SW_SHOWNA));
    EXPECT_EQ(GetActiveWindow(), a);
    DestroyWindow(a);
    EXPECT_EQ(GetActiveWindow(), b);
}

// The hook installed last runs first and passes the message on through next. After next returns,
// the outer hook overwrites the window's result with 99, which is what SendMessage sees.
TEST_F(Windows, HooksOnAWindowsProcedureSeeItsMessagesFirst) {
    HWND w = Popup("W", Bounds(0, 0, 10, 10));
    log.Only({WM_USER});
    log.Take();
    std::vector<std::string> order;
    TWndProcHook outer, inner;
    inner = GetWindowProcChain(w)->Install([&](TMessage& m, const TChainNext& next) {
        if (m.Msg == WM_USER) order.push_back("inner");
        next(m);
    });
    outer = GetWindowProcChain(w)->Install([&](TMessage& m, const TChainNext& next) {
        if (m.Msg == WM_USER) order.push_back("outer");
        next(m);
        if (m.Msg == WM_USER) m.Result = 99; // a hook may answer after the window has
    });
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 99);
    EXPECT_EQ(order, (Lines{"outer", "inner"}));
    EXPECT_EQ(log.Take(), (Lines{"W:USER"}));
    // Unhooking the inner hook while the outer one remains must still let messages reach the
    // window procedure.
    inner.Unhook(); // the older one first: the chain stays whole
    order.clear();
    SendMessage(w, WM_USER, 0, 0);
    EXPECT_EQ(order, (Lines{"outer"}));
    EXPECT_EQ(log.Take(), (Lines{"W:USER"}));
    DestroyWindow(w); // hooks outliving their window are harmless
    outer.Unhook();
    // Once the window is destroyed and the last hook is removed, no chain is left for the stale
    // handle.
    EXPECT_EQ(GetWindowProcChain(w), nullptr);
}
