// A window's text and long values: styles (with WM_STYLECHANGING/WM_STYLECHANGED), id, user data,
// owner.
#include "windowing/Queue.h"
#include "windowing/WindowManagerShared.h"

namespace vcl {

using namespace wm;

// ---- Text and long values ----

BOOL SetWindowText(HWND hwnd, const std::string& text) {
    // An unknown handle fails at once without sending anything. Otherwise the WM_SETTEXT handler
    // stores the text, and a zero reply counts as failure.
    if (!Find(hwnd)) return 0;
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) != 0;
}

std::string GetWindowText(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w ? w->Text : std::string();
}

LONG_PTR GetWindowLong(HWND hwnd, int index) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_STYLE:
        // The style goes through int32_t, so a set high bit comes back sign-extended as a negative
        // LONG_PTR. SetWindowLong returns the old style the same way.
        return static_cast<LONG_PTR>(static_cast<int32_t>(w->Style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<int32_t>(w->ExStyle));
    case GWL_ID:
        return w->Id;
    case GWL_USERDATA:
        return w->UserData;
    case GWL_HWNDPARENT:
        // GWL_HWNDPARENT reads the owner handle, not the tree parent.
        return static_cast<LONG_PTR>(w->Owner);
    default:
        return 0;
    }
}

namespace {

struct TStyleStruct {
    DWORD styleOld;
    DWORD styleNew;
};

} // namespace

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    uintptr_t handle = w->Handle;
    if (index == GWL_STYLE || index == GWL_EXSTYLE) {
        DWORD& field = index == GWL_STYLE ? w->Style : w->ExStyle;
        DWORD old = field;
        TStyleStruct ss{old, static_cast<DWORD>(value)};
        // The handler gets a pointer to ss and may rewrite styleNew. The value stored below is
        // ss.styleNew, not the caller's value.
        SendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        // A WM_STYLECHANGING handler may destroy the window, so the record is looked up again by
        // its saved handle instead of reusing w.
        w = Find(handle);
        if (!w) return 0;
        // This is taken before the new style is stored, so a window that stops showing still has
        // the area it used to cover repainted.
        TRegion before = ScreenRegionOf(w);
        DWORD& f = index == GWL_STYLE ? w->Style : w->ExStyle;
        f = ss.styleNew;
        // When a top-level window flips WS_EX_TOPMOST, it moves to the top of its new band in the
        // desktop's list.
        if (index == GWL_EXSTYLE && IsTopLevel(w) && ((old ^ f) & WS_EX_TOPMOST)) {
            PlaceInBand(w, true);
            Backend().ZOrderChanged();
        }
        if (index == GWL_STYLE && ((old ^ f) & WS_VISIBLE)) {
            // The visibility bit changed behind ShowWindow's back: follow it on screen.
            InvalidateScreenArea(before);
        }
        InvalidateWhole(w);
        if (IsTopLevel(w)) Backend().WindowAttributesChanged(hwnd);
        SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        return static_cast<LONG_PTR>(static_cast<int32_t>(old));
    }
    LONG_PTR old = 0;
    switch (index) {
    case GWL_ID:
        old = w->Id;
        w->Id = value;
        break;
    case GWL_USERDATA:
        old = w->UserData;
        w->UserData = value;
        break;
    case GWL_HWNDPARENT:
        old = static_cast<LONG_PTR>(w->Owner);
        // An owner value that names no live window is stored as 0.
        w->Owner = Find(static_cast<uintptr_t>(value)) ? static_cast<uintptr_t>(value) : 0;
        break;
    default:
        break;
    }
    return old;
}

} // namespace vcl
