/*
 * Runs a popup menu as a modal loop over the message queue. A single TMenuTracker, found through
 * gTracker, owns a stack of TMenuWindow levels: the root menu first, each open submenu after it.
 * Run peeks each message and leaves the ones that end the menu in the queue, sends keys to Key and
 * pointer input to Pointer, and dispatches everything else. Key, Pointer and Hover change the
 * highlight and open or close levels; Choose, Close and Cancel set the flags that end the loop.
 * TrackMenu makes the tracker on its stack, so its destructor removes every window when Run
 * returns or throws.
 */
#include "controls/MenuTracking.h"

#include <memory>
#include <vector>

#include "app/Application.h"
#include "controls/Controls.h"
#include "controls/MenuWindow.h"
#include "controls/Menus.h"
#include "windowing/Queue.h"
#include "windowing/Window.h"

namespace vcl {

namespace {

bool IsKeyMessage(UINT msg) { return msg >= WM_KEYFIRST && msg <= WM_KEYLAST; }

bool IsPointerMessage(UINT msg) {
    // Covers both the client-area and the non-client mouse message ranges.
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

// Button-down and double-click messages for the three buttons, in and outside the client area;
// releases are not presses.
bool IsPress(UINT msg) {
    switch (msg) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: case WM_NCRBUTTONDBLCLK: case WM_NCMBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// Tells whether the message removed from the queue is the one that was peeked.
bool SameMessage(const TMsg& a, const TMsg& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}

class TMenuTracker;
// Set by the constructor and cleared by the destructor; non-null exactly while a menu is tracked,
// which lets TrackMenu refuse a second menu.
TMenuTracker* gTracker = nullptr;

class TMenuTracker {
public:
    TMenuTracker(TMenuItem* root, TPoint at) : root_(root) {
        gTracker = this;
        // The start point lets Pointer tell whether the pointer has moved since the menu opened.
        GetCursorPos(openPt_);
        SetDesktopPressHook([this](TPoint) { Close(); });
        TMenuLayout layout = LayoutMenu(root);
        const TPoint pos = PlacePopup(layout.Size, at, Screen());
        Open(root, pos, std::move(layout));
    }
    ~TMenuTracker() {
        SetDesktopPressHook(nullptr);
        while (!levels_.empty()) levels_.pop_back();
        gTracker = nullptr;
    }
    TMenuTracker(const TMenuTracker&) = delete;
    TMenuTracker& operator=(const TMenuTracker&) = delete;

    TMenuItem* Run() {
        while (!done_) {
            TMsg msg;
            // Peeks without removing, so WM_QUIT and an outside press stay queued for the code
            // that runs after the menu.
            if (!PeekMessage(msg, nullptr, 0, 0, PM_NOREMOVE)) {
                if (done_) break; // a press on the bare desktop while the queue was read
                Application->Idle(msg); // OnIdle, then wait for the next message
                continue;
            }
            if (done_) break;
            if (msg.message == WM_QUIT) break; // stays queued for the loops further out
            if (IsPointerMessage(msg.message) && IsPress(msg.message) && LevelOf(msg.hwnd) < 0) {
                break; // a press outside: it stays queued for the window under the pointer
            }
            TMsg taken;
            // Only a message that is still the one peeked is handled; otherwise the loop starts
            // over and peeks again.
            if (!PeekMessage(taken, nullptr, 0, 0, PM_REMOVE) || !SameMessage(taken, msg)) continue;
            if (IsKeyMessage(msg.message))
                Key(msg);
            else if (IsPointerMessage(msg.message))
                Pointer(msg);
            else {
                // A window without a control behind it raised: reported, and the menu stays open.
                try {
                    DispatchMessage(msg);
                } catch (const EWouldBlock&) {
                    // EWouldBlock passes through so the headless backend can end an input-less
                    // wait; any other exception is reported and the loop goes on.
                    throw;
                } catch (...) {
                    Application->HandleException(nullptr);
                }
            }
        }
        // A cancelled menu returns null even if a line was chosen before.
        return cancelled_ ? nullptr : chosen_;
    }

    // Ends the loop without a choice (the windows go when the loop returns).
    void Close() { done_ = true; }
    // The items are changing under the menu: nothing may touch them any more.
    void Cancel() {
        done_ = true;
        cancelled_ = true;
        // Empties each window's line list, so ItemAt finds no item and painting draws no line from
        // then on.
        for (auto& level : levels_) level->Forget();
    }

    const TMenuItem* Root() const { return root_; }
    int Levels() const { return static_cast<int>(levels_.size()); }
    HWND Window(int level) const {
        return level >= 0 && level < Levels() ? levels_[static_cast<size_t>(level)]->Handle() : nullptr;
    }

private:
    static TSize Screen() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

    void Open(TMenuItem* parent, TPoint pos, TMenuLayout layout) {
        // Each window calls Close on WM_CANCELMODE or when the application is deactivated.
        levels_.push_back(std::make_unique<TMenuWindow>(parent, pos, std::move(layout), [this] { Close(); }));
    }

    TMenuWindow& Deepest() { return *levels_.back(); }

    int LevelOf(HWND hwnd) const {
        for (size_t i = 0; i < levels_.size(); ++i)
            if (levels_[i]->Handle() == hwnd) return static_cast<int>(i);
        // -1 for any window that is not one of the open menu levels.
        return -1;
    }

    TMenuItem* ItemAt(int level, int line) const {
        const auto& lines = levels_[static_cast<size_t>(level)]->Layout().Lines;
        // Null for any line outside the layout, including -1, the value for no highlight.
        return line >= 0 && line < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(line)].Item : nullptr;
    }

    // Keeps levels up to `level` open (index), closing the deeper ones.
    void CloseDeeperThan(int level) {
        while (Levels() > level + 1) levels_.pop_back();
    }

    // Opens the submenu of the line `line` of the level (closing whatever is deeper), unless it is
    // open already. With `selectFirst` its first selectable line is highlighted.
    void OpenSubmenu(int level, int line, bool selectFirst) {
        TMenuItem* item = ItemAt(level, line);
        if (!item || !item->Enabled() || !OpensSubmenu(item)) return;
        // The submenu of this line is already open one level down: only the levels below it close.
        if (Levels() > level + 1 && levels_[static_cast<size_t>(level) + 1]->Parent() == item) {
            CloseDeeperThan(level + 1);
        } else {
            CloseDeeperThan(level);
            TMenuWindow& parent = *levels_[static_cast<size_t>(level)];
            TMenuLayout layout = LayoutMenu(item);
            const TPoint pos = PlaceSubmenu(layout.Size, parent.ScreenRect(), parent.LineScreenRect(line), Screen());
            Open(item, pos, std::move(layout));
        }
        // Highlights the first selectable line only when the new submenu has no highlight yet.
        if (selectFirst && Deepest().Hot() < 0) Step(1);
    }

    void Choose(TMenuItem* item) {
        chosen_ = item;
        done_ = true;
    }

    // Moves the highlight of the deepest menu to the next selectable line in a direction, wrapping.
    void Step(int direction) {
        TMenuWindow& w = Deepest();
        const int n = static_cast<int>(w.Layout().Lines.size());
        if (n == 0) return;
        int line = w.Hot();
        for (int tries = 0; tries < n; ++tries) {
            line = line < 0 ? (direction > 0 ? 0 : n - 1) : (line + direction + n) % n;
            if (MenuLineSelectable(ItemAt(Levels() - 1, line))) {
                w.SetHot(line);
                return;
            }
        }
    }

    // Pressing Enter, or the accelerator of a line: a submenu opens, a command is chosen.
    void Activate(int level, int line) {
        TMenuItem* item = ItemAt(level, line);
        if (!MenuLineSelectable(item)) return;
        if (OpensSubmenu(item))
            OpenSubmenu(level, line, true);
        else
            Choose(item);
    }

    void Accelerator(uint32_t ch) {
        // Control characters and code points beyond 16 bits are ignored, since IsAccel takes a
        // WORD.
        if (ch < 0x20 || ch > 0xFFFF) return;
        const int level = Levels() - 1;
        TMenuWindow& w = Deepest();
        const int n = static_cast<int>(w.Layout().Lines.size());
        std::vector<int> matches;
        for (int i = 0; i < n; ++i) {
            TMenuItem* item = ItemAt(level, i);
            if (MenuLineSelectable(item) && IsAccel(static_cast<WORD>(ch), item->Caption())) matches.push_back(i);
        }
        if (matches.empty()) return;
        if (matches.size() == 1) {
            w.SetHot(matches[0]);
            Activate(level, matches[0]);
            return;
        }
        // Several lines share the letter: the highlight goes to the first match after it, else
        // back to the first match, and nothing is chosen. With matches {1,4}: hot 1 gives 4, hot 4
        // gives 1.
        int next = matches[0];
        for (int m : matches)
            if (m > w.Hot()) {
                next = m;
                break;
            }
        w.SetHot(next);
    }

    void Key(const TMsg& msg) {
        // Key-up and character messages are taken from the queue by Run but do nothing here.
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return;
        const int level = Levels() - 1;
        switch (msg.wParam) {
        case VK_MENU:
        case VK_F10:
            Close();
            return;
        case VK_ESCAPE:
        case VK_LEFT:
            // Left on the root menu does nothing; Escape on it closes the menu.
            if (level > 0)
                levels_.pop_back();
            else if (msg.wParam == VK_ESCAPE)
                Close();
            return;
        case VK_UP:
            Step(-1);
            return;
        case VK_DOWN:
            Step(1);
            return;
        case VK_RIGHT:
            // With no highlight, ItemAt returns null and OpenSubmenu does nothing.
            OpenSubmenu(level, Deepest().Hot(), true);
            return;
        case VK_RETURN:
            Activate(level, Deepest().Hot());
            return;
        default:
            Accelerator(msg.Char);
            return;
        }
    }

    void Pointer(const TMsg& msg) {
        const TPoint pt = msg.pt;
        if (pt.X != openPt_.X || pt.Y != openPt_.Y) moved_ = true;
        const int level = LevelOf(msg.hwnd);
        if (level < 0) {
            // Outside every menu: the deepest menu loses its highlight unless it leads to a submenu.
            if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) Deepest().SetHot(-1);
            return;
        }
        const int line = levels_[static_cast<size_t>(level)]->LineAt(pt);
        TMenuItem* item = ItemAt(level, line);
        switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            Hover(level, line);
            return;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            // Until the pointer has moved or a press has landed in a menu, a release comes from
            // the click that opened the menu and chooses nothing.
            if (!moved_ && !pressed_) return; // the release of the click that opened the menu
            // A release on a line with a submenu chooses nothing.
            if (item && MenuLineSelectable(item) && !OpensSubmenu(item)) Choose(item);
            return;
        default:
            if (IsPress(msg.message)) {
                pressed_ = true;
                Hover(level, line);
            }
            return;
        }
    }

    // Highlights the line under the pointer and keeps the open levels in step with it.
    void Hover(int level, int line) {
        TMenuWindow& w = *levels_[static_cast<size_t>(level)];
        TMenuItem* item = ItemAt(level, line);
        if (!item) {
            // On the border: keep a line that leads to an open submenu.
            if (Levels() == level + 1) w.SetHot(-1);
            return;
        }
        if (item->IsLine()) {
            w.SetHot(-1);
            CloseDeeperThan(level);
            return;
        }
        w.SetHot(line);
        // A disabled line with a submenu is highlighted, but its submenu stays closed and deeper
        // levels close.
        if (item->Enabled() && OpensSubmenu(item))
            OpenSubmenu(level, line, false);
        else
            CloseDeeperThan(level);
    }

    const TMenuItem* root_;
    std::vector<std::unique_ptr<TMenuWindow>> levels_;
    TPoint openPt_;
    bool moved_ = false;
    bool pressed_ = false;
    bool done_ = false;
    bool cancelled_ = false;
    TMenuItem* chosen_ = nullptr;
};

bool HasVisibleItem(const TMenuItem* root) {
    for (int i = 0; i < root->Count(); ++i)
        if (MenuLineVisible(root->Items(i))) return true;
    return false;
}

} // namespace

TMenuItem* TrackMenu(TMenuItem* root, int X, int Y) {
    // A second menu, a null root or a root without visible items returns null at once.
    if (gTracker || !root || !HasVisibleItem(root)) return nullptr;
    // Whoever tracks the pointer stops: the menu takes the input now.
    if (HWND capture = GetCapture()) {
        // The window holding the pointer capture is told to cancel its own mode before the capture
        // is released.
        SendMessage(capture, WM_CANCELMODE, 0, 0);
        ReleaseCapture();
    }
    TMenuTracker tracker(root, {X, Y});
    return tracker.Run();
}

bool MenuTrackingActive() { return gTracker != nullptr; }

int OpenMenuCount() { return gTracker ? gTracker->Levels() : 0; }

HWND OpenMenuWindow(int level) { return gTracker ? gTracker->Window(level) : nullptr; }

void MenuItemsChanged(const TMenuItem* where) {
    if (!gTracker || !where) return;
    while (where->Parent()) where = where->Parent();
    if (where == gTracker->Root()) gTracker->Cancel();
}

} // namespace vcl
