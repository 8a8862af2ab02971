// Window menus (system menus): the standard commands a window's style calls for, and the menu
// calls that read and change them.
#include <algorithm>

#include "windowing/WindowManagerInternal.h"

namespace vcl {

using namespace wm;

namespace {

Menu* FindMenu(HMENU menu) {
    auto& menus = S().Menus;
    auto it = menus.find(reinterpret_cast<uintptr_t>(menu));
    return it == menus.end() ? nullptr : it->second.get();
}

HMENU MenuHandle(uintptr_t v) { return reinterpret_cast<HMENU>(v); }

// The commands of the window menu for a style. Features the frame lacks are left out: no sizing
// frame, no Size; a tool window, and a dialog frame with neither a minimise nor a maximise box,
// have no Restore / Minimize / Maximize. Other windows have all three, the one whose box is
// missing greyed (GetMenuState). MDI children end with Next.
std::vector<Menu::Item> StandardItems(DWORD style, DWORD exStyle) {
    std::vector<Menu::Item> items;
    bool mdi = (exStyle & WS_EX_MDICHILD) != 0;
    bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
    bool anyBox = (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
    bool sizeCommands = !tool && (anyBox || !(exStyle & WS_EX_DLGMODALFRAME));
    if (sizeCommands) items.push_back({SC_RESTORE, "&Restore", 0});
    items.push_back({SC_MOVE, "&Move", 0});
    if (style & WS_THICKFRAME) items.push_back({SC_SIZE, "&Size", 0});
    if (sizeCommands) {
        items.push_back({SC_MINIMIZE, "Mi&nimize", 0});
        items.push_back({SC_MAXIMIZE, "Ma&ximize", 0});
    }
    items.push_back({0, "", MF_SEPARATOR});
    items.push_back({SC_CLOSE, mdi ? "&Close\tCtrl+F4" : "&Close\tAlt+F4", MF_DEFAULT});
    if (mdi) {
        items.push_back({0, "", MF_SEPARATOR});
        items.push_back({SC_NEXTWINDOW, "Nex&t\tCtrl+F6", 0});
    }
    return items;
}

int IndexOf(Menu* m, UINT item, UINT flags) {
    if (flags & MF_BYPOSITION) {
        int pos = static_cast<int>(item);
        return pos >= 0 && pos < static_cast<int>(m->Items.size()) ? pos : -1;
    }
    for (size_t i = 0; i < m->Items.size(); ++i) {
        if (!(m->Items[i].Flags & MF_SEPARATOR) && m->Items[i].Id == item) return static_cast<int>(i);
    }
    return -1;
}

// The owner window of a window menu, to grey commands by the window's state.
Wnd* MenuOwner(Menu* m) {
    for (auto& [h, w] : S().Windows) {
        if (w->SysMenu == m->Handle) return w.get();
    }
    return nullptr;
}

} // namespace

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    Wnd* w = Find(hwnd);
    if (!w || w == S().Desktop) return nullptr;
    State& s = S();
    if (revert) {
        if (w->SysMenu) {
            s.Menus.erase(w->SysMenu);
            w->SysMenu = 0;
        }
        return nullptr;
    }
    bool hasMenu = (w->Style & WS_SYSMENU) || w->Parent == s.Desktop;
    if (!hasMenu) return nullptr;
    if (!w->SysMenu) {
        auto m = std::make_unique<Menu>();
        m->Handle = s.NextMenu++;
        m->Items = StandardItems(w->Style, w->ExStyle);
        w->SysMenu = m->Handle;
        s.Menus[m->Handle] = std::move(m);
    }
    return MenuHandle(w->SysMenu);
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
    Menu* m = FindMenu(menu);
    if (!m) return 0;
    int i = IndexOf(m, item, flags);
    if (i < 0) return 0;
    const UINT id = m->Items[static_cast<size_t>(i)].Id;
    m->Items.erase(m->Items.begin() + i);
    if (Wnd* w = MenuOwner(m)) {
        // The close box shows whether Close is still there; a real window manager hears of it.
        if (id == SC_CLOSE) RedrawWindow(w->h(), nullptr, RDW_INVALIDATE | RDW_FRAME);
        if (w->Parent == S().Desktop) Backend().WindowAttributesChanged(w->h());
    }
    return 1;
}

BOOL SystemMenuOffers(HWND hwnd, UINT command) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    Menu* m = w->SysMenu ? FindMenu(MenuHandle(w->SysMenu)) : nullptr;
    if (!m) return 1; // the standard menu, untouched
    return IndexOf(m, command, MF_BYCOMMAND) >= 0;
}

namespace {
TSystemMenuTracker& Tracker() {
    static TSystemMenuTracker tracker;
    return tracker;
}
} // namespace

void SetSystemMenuTracker(TSystemMenuTracker tracker) { Tracker() = std::move(tracker); }

namespace wm {

UINT TrackSystemMenu(HWND hwnd, TPoint screenPt) {
    HMENU menu = GetSystemMenu(hwnd, 0);
    if (!menu || !Tracker()) return 0;
    auto tracker = Tracker();
    return tracker(hwnd, menu, screenPt);
}

} // namespace wm

BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) { return DeleteMenu(menu, item, flags); }

BOOL IsMenu(HMENU menu) { return FindMenu(menu) != nullptr; }

int GetMenuItemCount(HMENU menu) {
    Menu* m = FindMenu(menu);
    return m ? static_cast<int>(m->Items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos) {
    Menu* m = FindMenu(menu);
    if (!m || pos < 0 || pos >= static_cast<int>(m->Items.size())) return 0xFFFFFFFF;
    const Menu::Item& it = m->Items[static_cast<size_t>(pos)];
    return (it.Flags & MF_SEPARATOR) ? 0xFFFFFFFF : it.Id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    Menu* m = FindMenu(menu);
    if (!m) return 0xFFFFFFFF;
    int i = IndexOf(m, item, flags);
    if (i < 0) return 0xFFFFFFFF;
    const Menu::Item& it = m->Items[static_cast<size_t>(i)];
    UINT state = it.Flags & (MF_SEPARATOR | MF_DEFAULT | MF_CHECKED | MF_GRAYED | MF_DISABLED);
    if (Wnd* w = MenuOwner(m)) {
        bool max = (w->Style & WS_MAXIMIZE) != 0, min = (w->Style & WS_MINIMIZE) != 0;
        bool grey = (it.Id == SC_RESTORE && !max && !min) || (it.Id == SC_MINIMIZE && !(w->Style & WS_MINIMIZEBOX)) ||
                    (it.Id == SC_MAXIMIZE && !(w->Style & WS_MAXIMIZEBOX)) ||
                    ((it.Id == SC_MOVE || it.Id == SC_SIZE || it.Id == SC_MAXIMIZE) && max) ||
                    ((it.Id == SC_MINIMIZE || it.Id == SC_MOVE || it.Id == SC_SIZE) && min);
        if (grey) state |= MF_GRAYED;
    }
    return state;
}

std::string GetMenuString(HMENU menu, UINT item, UINT flags) {
    Menu* m = FindMenu(menu);
    if (!m) return {};
    int i = IndexOf(m, item, flags);
    return i < 0 ? std::string() : m->Items[static_cast<size_t>(i)].Text;
}

} // namespace vcl
