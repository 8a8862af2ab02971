// The window menu (system menu) as the user sees it: the window layer keeps its commands, the
// controls layer shows them as a popup menu when the caption icon is clicked or Alt+Space is
// pressed.
#include <memory>
#include <string>

#include "controls/MenuTracking.h"
#include "controls/Menus.h"
#include "windowing/Window.h"

namespace vcl {

namespace {

// The shortcut text after a tab in a window-menu caption ("Alt+F4", "Ctrl+F6").
TShortCut ShortCutOfText(const std::string& text) {
    TShortCut shift = scNone;
    std::string key = text;
    for (auto [prefix, bit] : {std::pair<const char*, TShortCut>{"Alt+", scAlt}, {"Ctrl+", scCtrl}}) {
        const std::string p = prefix;
        if (key.rfind(p, 0) == 0) {
            shift |= bit;
            key = key.substr(p.size());
        }
    }
    if (key.size() >= 2 && key[0] == 'F') {
        const int n = std::atoi(key.c_str() + 1);
        if (n >= 1 && n <= 12) return shift | (VK_F1 + n - 1);
    }
    return scNone;
}

UINT TrackWindowMenu(HWND, HMENU menu, TPoint at) {
    TMenuItem root(nullptr);
    const int count = GetMenuItemCount(menu);
    std::vector<std::pair<TMenuItem*, UINT>> commands;
    for (int i = 0; i < count; ++i) {
        auto* item = new TMenuItem(nullptr);
        const UINT id = GetMenuItemID(menu, i);
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            item->SetCaption("-");
        } else {
            std::string text = GetMenuString(menu, static_cast<UINT>(i), MF_BYPOSITION);
            const size_t tab = text.find('\t');
            if (tab != std::string::npos) {
                item->SetShortCut(ShortCutOfText(text.substr(tab + 1)));
                text.resize(tab);
            }
            item->SetCaption(text);
            item->SetEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
            item->SetDefault((state & MF_DEFAULT) != 0);
            commands.emplace_back(item, id);
        }
        root.Add(item);
    }
    TMenuItem* chosen = TrackMenu(&root, at.X, at.Y);
    for (auto& [item, id] : commands)
        if (item == chosen) return id;
    return 0;
}

// Installed when the library loads, so that every window's menu can be shown.
[[maybe_unused]] const bool installed = [] {
    SetSystemMenuTracker(&TrackWindowMenu);
    return true;
}();

} // namespace

} // namespace vcl
