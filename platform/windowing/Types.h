// Handle types and the records that travel with window messages.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Dispatch.h"
#include "graphics/Rect.h"

namespace vcl {

class TDeviceContext;
using HDC = TDeviceContext*;

// Window and menu handles are opaque values; 0 (nullptr) means none. A handle is never reused, so
// a handle whose window has gone is recognised by IsWindow / IsMenu.
struct HWND__;
using HWND = HWND__*;
struct HMENU__;
using HMENU = HMENU__*;

using BOOL = int;
using LONG = int32_t;
using ULONG_PTR = uintptr_t;
using LONG_PTR = intptr_t;

// The window procedure of a window: it receives every message sent or dispatched to the window
// and leaves its answer in Message.Result.
using TWndProc = std::function<void(HWND, TMessage&)>;

// A queued message as GetMessage/PeekMessage return it. Pt is the pointer position (screen) and
// Time the clock (milliseconds) when the message was queued. Char carries the character a key
// press produces (filled for input from the desktop; TranslateMessage reads it).
struct TMsg {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    TPoint pt;
    uint32_t Char = 0;
};
using MSG = TMsg;

// The creation parameters; WM_CREATE and WM_NCCREATE carry a pointer to it in LParam.
struct TCreateStruct {
    void* lpCreateParams = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0, cx = 0, y = 0, x = 0;
    LONG style = 0;
    std::string lpszName;
    std::string lpszClass;
    DWORD dwExStyle = 0;
};

// WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED carry a pointer to it in LParam.
struct TWindowPos {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int x = 0, y = 0, cx = 0, cy = 0;
    UINT flags = 0;
};

struct TPaintStruct {
    HDC hdc = nullptr;
    BOOL fErase = 0;
    TRect rcPaint; // client coordinates
};

// A window class: its CS_* style, background colour (a TColor; clNone for none) and, optionally,
// the class's own default processing, which DefWindowProc offers every message first (returning
// true when it handled it).
struct TWndClass {
    UINT style = 0;
    std::string lpszClassName;
    int32_t hbrBackground = 0x8000000F; // clBtnFace
    std::function<bool(HWND, TMessage&)> DefaultProc;
};
using WNDCLASS = TWndClass;

inline HWND HwndFromValue(uintptr_t v) { return reinterpret_cast<HWND>(v); }
inline uintptr_t HwndValue(HWND h) { return reinterpret_cast<uintptr_t>(h); }

} // namespace vcl
