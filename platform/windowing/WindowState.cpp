// The window records of the desktop: the shared state, looking a window up by its handle, whether it
// shows, colours as screen pixels and the answer to a colour scheme change.
#include <vector>

#include "graphics/Colors.h"
#include "windowing/Queue.h"
#include "windowing/WindowManagerShared.h"

namespace vcl {

namespace wm {

State::State() {
    RegisterStandardClasses(*this);
    auto desktop = std::make_unique<Wnd>();
    desktop->Handle = NextHandle++;
    desktop->ClassName = "#32769";
    desktop->Style = WS_VISIBLE | WS_CLIPCHILDREN;
    desktop->Background = clBackground;
    Desktop = desktop.get();
    Windows[desktop->Handle] = std::move(desktop);
    SysColors = AddSysColorListener([] { SysColorsChanged(); });
}

void SysColorsChanged() {
    State& s = S();
    std::vector<uintptr_t> tops;
    for (Wnd* t : s.Desktop->Children) tops.push_back(t->Handle);
    for (uintptr_t t : tops) {
        if (Find(t)) SendMessage(HwndFromValue(t), WM_SYSCOLORCHANGE, 0, 0);
    }
    for (auto& [h, w] : s.Windows) {
        if (w.get() != s.Desktop && Shown(w.get())) {
            w->FrameDirty = true;
            MarkDirty(w.get());
        }
    }
    InvalidateRect(nullptr, nullptr, 1);
}

State::~State() = default;

State& S() {
    static State state;
    return state;
}

Wnd* Find(uintptr_t handle) {
    if (handle == 0) return nullptr;
    auto& windows = S().Windows;
    auto it = windows.find(handle);
    return it == windows.end() ? nullptr : it->second.get();
}
Wnd* Find(HWND hwnd) { return Find(HwndValue(hwnd)); }

uint32_t ColorPixel(int32_t color) { return ColorRefToPixel(ColorToRGB(color)); }
uint32_t SysColorPixel(int index) { return ColorRefToPixel(GetSysColor(index)); }

bool Shown(const Wnd* w) {
    for (const Wnd* p = w; p; p = p->Parent) {
        if (!(p->Style & WS_VISIBLE) || (p->Style & WS_MINIMIZE)) return false;
    }
    return true;
}

} // namespace wm

} // namespace vcl
