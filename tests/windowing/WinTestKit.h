// Shared by the window-layer tests: a fresh desktop per test and windows that write down the
// messages they receive.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/Application.h"
#include "backends/headless/Desktop.h"
#include "graphics/Colors.h"
#include "windowing/Messages.h"
#include "windowing/Queue.h"
#include "windowing/Window.h"

namespace wintest {

using namespace vcl;

inline std::string MsgName(UINT m) {
    static const std::map<UINT, std::string> names = {
        {WM_MOUSEMOVE, "MOVE"},          {WM_LBUTTONDOWN, "LDOWN"},        {WM_LBUTTONUP, "LUP"},
        {WM_LBUTTONDBLCLK, "LDBL"},      {WM_RBUTTONDOWN, "RDOWN"},        {WM_RBUTTONUP, "RUP"},
        {WM_NCMOUSEMOVE, "NCMOVE"},      {WM_NCLBUTTONDOWN, "NCLDOWN"},    {WM_NCLBUTTONUP, "NCLUP"},
        {WM_NCLBUTTONDBLCLK, "NCLDBL"},  {CM_MOUSEENTER, "ENTER"},         {CM_MOUSELEAVE, "LEAVE"},
        {WM_KEYDOWN, "KEYDOWN"},         {WM_KEYUP, "KEYUP"},              {WM_CHAR, "CHAR"},
        {WM_SYSKEYDOWN, "SYSKEYDOWN"},   {WM_SYSKEYUP, "SYSKEYUP"},        {WM_SYSCHAR, "SYSCHAR"},
        {WM_SETFOCUS, "SETFOCUS"},       {WM_KILLFOCUS, "KILLFOCUS"},      {WM_ACTIVATE, "ACTIVATE"},
        {WM_ACTIVATEAPP, "ACTIVATEAPP"}, {WM_CAPTURECHANGED, "CAPTURECHANGED"},
        {WM_CANCELMODE, "CANCELMODE"},   {WM_ENTERSIZEMOVE, "ENTERSIZEMOVE"}, {WM_EXITSIZEMOVE, "EXITSIZEMOVE"},
        {WM_MOVING, "MOVING"},           {WM_DESTROY, "DESTROY"},          {WM_NCDESTROY, "NCDESTROY"},
        {WM_PAINT, "PAINT"},             {WM_USER, "USER"},                {WM_USER + 1, "USER1"},
        {WM_USER + 2, "USER2"},
    };
    auto it = names.find(m);
    return it == names.end() ? std::string() : it->second;
}

// Windows whose procedures log the messages MsgName knows, as "name:MESSAGE" plus the position
// for mouse messages, and then run an optional per-window handler before DefWindowProc.
class TLog {
public:
    using THandler = std::function<bool(HWND, TMessage&)>; // true: handled, skip DefWindowProc

    HWND Make(const std::string& name, DWORD style, TRect bounds, HWND parent = nullptr, DWORD exStyle = 0,
              const std::string& cls = "VclWindow") {
        HWND h = CreateWindowEx(exStyle, cls, name, style, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
                                parent, [this, name](HWND hwnd, TMessage& m) { Proc(name, hwnd, m); });
        names_[h] = name;
        return h;
    }
    void On(const std::string& name, THandler h) { handlers_[name] = std::move(h); }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(lines_);
        return out;
    }
    void Note(const std::string& line) { lines_.push_back(line); }
    // Only messages of these kinds are logged (empty: every named one).
    void Only(std::vector<UINT> kinds) { only_ = std::move(kinds); }

private:
    void Proc(const std::string& name, HWND hwnd, TMessage& m) {
        std::string n = MsgName(m.Msg);
        bool wanted = !n.empty() && (only_.empty() || std::find(only_.begin(), only_.end(), m.Msg) != only_.end());
        if (wanted) {
            std::string line = name + ":" + n;
            if ((m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST) ||
                (m.Msg >= WM_NCMOUSEMOVE && m.Msg <= WM_NCMBUTTONDBLCLK))
                line += "(" + std::to_string(GetXLParam(m.LParam)) + "," + std::to_string(GetYLParam(m.LParam)) + ")";
            if (m.Msg >= WM_KEYFIRST && m.Msg <= WM_KEYLAST) {
                // Appended piecewise: GCC 12 warns falsely (-Wrestrict) about `" " + std::string`.
                line += ' ';
                line += std::to_string(m.WParam);
            }
            lines_.push_back(line);
        }
        auto it = handlers_.find(name);
        if (it != handlers_.end() && it->second(hwnd, m)) return;
        DefWindowProc(hwnd, m);
    }
    std::vector<std::string> lines_;
    std::map<HWND, std::string> names_;
    std::map<std::string, THandler> handlers_;
    std::vector<UINT> only_;
};

// A fresh desktop of the given size for every test.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Reset();
        Desktop().SetScreenSize(1024, 768);
        Application->Reset();
        Desktop().MoveMouse(1023, 767); // park the pointer away from the windows
        Application->ProcessMessages();
    }
    void TearDown() override { Application->Reset(); }
    TLog log;
};

using Lines = std::vector<std::string>;

// A window class with a solid background and no double clicks.
inline void RegisterColourClass(const std::string& name, TColor background, UINT style = 0) {
    TWndClass c;
    c.lpszClassName = name;
    c.hbrBackground = background;
    c.style = style;
    RegisterClass(c);
}

} // namespace wintest
