// Window classes: the standard ones every desktop starts with, registering, unregistering and
// reading classes.
#include <cctype>

#include "graphics/Colors.h"
#include "windowing/Queue.h"
#include "windowing/WindowManagerShared.h"

namespace vcl {

namespace wm {

std::string Upper(std::string s) {
    // The conversion goes through unsigned char so bytes above 127 are passed to toupper as valid
    // values. Class keys are upper-cased, so "Button" and "BUTTON" name the same class.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

namespace {

// Returns true when it handled the message and set m.Result. It returns false for any other
// message, or when the handle is unknown.
bool ButtonClassProc(HWND hwnd, TMessage& m) {
    Wnd* w = Find(hwnd);
    if (!w) return false;
    switch (m.Msg) {
    case BM_SETSTYLE: {
        // Only the button type (the low four bits) changes; window styles stay.
        SetWindowLong(hwnd, GWL_STYLE,
                      static_cast<LONG_PTR>((w->Style & ~BS_TYPEMASK) | (static_cast<DWORD>(m.WParam) & BS_TYPEMASK)));
        // SetWindowLong has already invalidated the window. A non-zero low word of LParam also
        // asks for the button to be repainted right away.
        if (m.LParamLo() != 0) {
            InvalidateRect(hwnd, nullptr, 1);
            UpdateWindow(hwnd);
        }
        m.Result = 0;
        return true;
    }
    case WM_GETDLGCODE: {
        // For example, a style whose low bits equal BS_DEFPUSHBUTTON yields DLGC_BUTTON |
        // DLGC_DEFPUSHBUTTON. Other button types get DLGC_BUTTON alone.
        DWORD type = w->Style & BS_TYPEMASK;
        if (type == BS_DEFPUSHBUTTON)
            m.Result = DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        else if (type == BS_PUSHBUTTON)
            m.Result = DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        else
            m.Result = DLGC_BUTTON;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// Stores the two built-in classes under their upper-cased names. UnregisterClass refuses to remove
// either of them.
void RegisterStandardClasses(State& s) {
    TWndClass button;
    button.lpszClassName = "BUTTON";
    button.style = CS_DBLCLKS;
    button.hbrBackground = clBtnFace;
    button.DefaultProc = ButtonClassProc;
    s.Classes[Upper(button.lpszClassName)] = button;
    TWndClass plain;
    plain.lpszClassName = "VclWindow";
    plain.style = CS_DBLCLKS;
    plain.hbrBackground = clBtnFace;
    s.Classes[Upper(plain.lpszClassName)] = plain;
}

} // namespace wm

using namespace wm;

// ---- Classes ----

bool RegisterClass(const TWndClass& cls) {
    std::string key = Upper(cls.lpszClassName);
    // Empty names are refused, and so are names already registered in any letter case. An existing
    // class is never overwritten.
    if (key.empty() || S().Classes.count(key)) return false;
    S().Classes[key] = cls;
    return true;
}

bool UnregisterClass(const std::string& name) {
    std::string key = Upper(name);
    // The two built-in classes can never be removed.
    if (key == "BUTTON" || key == "VCLWINDOW") return false;
    // A class that any live window still uses stays registered. The window's stored class name is
    // upper-cased before the comparison.
    for (auto& [h, w] : S().Windows) {
        if (Upper(w->ClassName) == key) return false;
    }
    return S().Classes.erase(key) > 0;
}

bool GetClassInfo(const std::string& name, TWndClass& out) {
    auto it = S().Classes.find(Upper(name));
    if (it == S().Classes.end()) return false;
    out = it->second;
    return true;
}

std::string GetClassName(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w ? w->ClassName : std::string();
}

} // namespace vcl
