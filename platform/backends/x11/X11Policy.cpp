/*
 * Decides, without a display, how the classic windowing model maps onto X: which
 * _NET_WM_WINDOW_TYPE a window gets from its styles, whether it bypasses the window manager, which
 * _MOTIF_WM_HINTS functions it offers, and which classic virtual key a key symbol stands for.
 * ClassifyWindow's result feeds WindowKindAtomName and BypassesWindowManager; the system commands
 * feed MotifHintsFor.
 */
#include "backends/x11/X11Policy.h"

#include <X11/keysym.h>

#include "windowing/Messages.h"

namespace vcl::x11 {

const char* WindowKindAtomName(TWindowKind kind) {
    switch (kind) {
    case TWindowKind::Dialog: return "_NET_WM_WINDOW_TYPE_DIALOG";
    case TWindowKind::Menu: return "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU";
    case TWindowKind::Tooltip: return "_NET_WM_WINDOW_TYPE_TOOLTIP";
    case TWindowKind::Utility: return "_NET_WM_WINDOW_TYPE_UTILITY";
    case TWindowKind::Normal: break;
    }
    // Normal, and any value outside the enumeration, fall through to the normal window type.
    return "_NET_WM_WINDOW_TYPE_NORMAL";
}

// The checks run in order and the first match wins. A popup without a full caption and with
// WS_EX_NOACTIVATE is a tooltip when also WS_EX_TRANSPARENT, a menu otherwise; a tool window is a
// utility window with a caption and a menu without one; then come modal frames, and owned
// captioned windows without a minimize box, as dialogs.
TWindowKind ClassifyWindow(DWORD style, DWORD exStyle, bool owned) {
    // Requires every bit of WS_CAPTION, so a style carrying only part of it counts as uncaptioned.
    const bool captioned = (style & WS_CAPTION) == WS_CAPTION;
    if ((style & WS_POPUP) && !captioned && (exStyle & WS_EX_NOACTIVATE))
        return (exStyle & WS_EX_TRANSPARENT) ? TWindowKind::Tooltip : TWindowKind::Menu;
    if (exStyle & WS_EX_TOOLWINDOW) return captioned ? TWindowKind::Utility : TWindowKind::Menu;
    if (exStyle & WS_EX_DLGMODALFRAME) return TWindowKind::Dialog;
    if (owned && captioned && !(style & WS_MINIMIZEBOX)) return TWindowKind::Dialog;
    return TWindowKind::Normal;
}

// Menus and tooltips are the two kinds the window manager must not place or decorate.
bool BypassesWindowManager(TWindowKind kind) { return kind == TWindowKind::Menu || kind == TWindowKind::Tooltip; }

namespace {
// _MOTIF_WM_HINTS bits.
constexpr long HintsFunctions = 1, HintsDecorations = 2;
constexpr long FuncResize = 2, FuncMove = 4, FuncMinimize = 8, FuncMaximize = 16, FuncClose = 32;
} // namespace

long MotifFunctions(const TSystemCommands& c) {
    long f = 0;
    if (c.Size) f |= FuncResize;
    if (c.Move) f |= FuncMove;
    if (c.Minimize) f |= FuncMinimize;
    if (c.Maximize) f |= FuncMaximize;
    if (c.Close) f |= FuncClose;
    return f;
}

TMotifHints MotifHintsFor(const TSystemCommands& commands) {
    // The flags mark both the functions and the decorations fields as valid; decorations stay 0.
    // Move and Close alone give functions 4 | 32 = 36.
    return {HintsFunctions | HintsDecorations, MotifFunctions(commands), 0, 0, 0};
}

// Letters map to the uppercase ASCII code whatever their case, XK_q giving 'Q'; digits and F1 to
// F24 map by offset from the first of their range; keypad digits map by offset from VK_NUMPAD0.
WORD KeySymToVirtualKey(unsigned long ks) {
    if (ks >= XK_a && ks <= XK_z) return static_cast<WORD>('A' + (ks - XK_a));
    if (ks >= XK_A && ks <= XK_Z) return static_cast<WORD>(ks);
    if (ks >= XK_0 && ks <= XK_9) return static_cast<WORD>(ks);
    if (ks >= XK_F1 && ks <= XK_F24) return static_cast<WORD>(VK_F1 + (ks - XK_F1));
    if (ks >= XK_KP_0 && ks <= XK_KP_9) return static_cast<WORD>(VK_NUMPAD0 + (ks - XK_KP_0));
    // The punctuation keys of the US layout (the classic OEM codes), shifted forms included.
    constexpr WORD OemSemicolon = 0xBA, OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD, OemPeriod = 0xBE,
                   OemSlash = 0xBF, OemTilde = 0xC0, OemOpen = 0xDB, OemBackslash = 0xDC, OemClose = 0xDD,
                   OemQuote = 0xDE;
    switch (ks) {
    case XK_BackSpace: return VK_BACK;
    case XK_Tab: case XK_ISO_Left_Tab: case XK_KP_Tab: return VK_TAB;
    case XK_Clear: case XK_KP_Begin: return VK_CLEAR;
    case XK_Return: case XK_KP_Enter: return VK_RETURN;
    case XK_Shift_L: case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L: case XK_Control_R: return VK_CONTROL;
    // AltGr (ISO Level 3 Shift) counts as the Alt key.
    case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: case XK_Meta_R: case XK_ISO_Level3_Shift: return VK_MENU;
    case XK_Pause: return VK_PAUSE;
    case XK_Caps_Lock: return VK_CAPITAL;
    case XK_Escape: return VK_ESCAPE;
    case XK_space: case XK_KP_Space: return VK_SPACE;
    case XK_Prior: case XK_KP_Prior: return VK_PRIOR;
    case XK_Next: case XK_KP_Next: return VK_NEXT;
    case XK_End: case XK_KP_End: return VK_END;
    case XK_Home: case XK_KP_Home: return VK_HOME;
    case XK_Left: case XK_KP_Left: return VK_LEFT;
    case XK_Up: case XK_KP_Up: return VK_UP;
    case XK_Right: case XK_KP_Right: return VK_RIGHT;
    case XK_Down: case XK_KP_Down: return VK_DOWN;
    case XK_Select: return VK_SELECT;
    case XK_Print: return VK_SNAPSHOT;
    case XK_Execute: return VK_EXECUTE;
    case XK_Insert: case XK_KP_Insert: return VK_INSERT;
    case XK_Delete: case XK_KP_Delete: return VK_DELETE;
    case XK_Help: return VK_HELP;
    case XK_Super_L: return VK_LWIN;
    case XK_Super_R: return VK_RWIN;
    case XK_Menu: return VK_APPS;
    case XK_KP_Multiply: return VK_MULTIPLY;
    case XK_KP_Add: return VK_ADD;
    case XK_KP_Separator: return VK_SEPARATOR;
    case XK_KP_Subtract: return VK_SUBTRACT;
    case XK_KP_Decimal: return VK_DECIMAL;
    case XK_KP_Divide: return VK_DIVIDE;
    case XK_Num_Lock: return VK_NUMLOCK;
    case XK_Scroll_Lock: return VK_SCROLL;
    case XK_semicolon: case XK_colon: return OemSemicolon;
    case XK_equal: case XK_plus: return OemPlus;
    case XK_comma: case XK_less: return OemComma;
    case XK_minus: case XK_underscore: return OemMinus;
    case XK_period: case XK_greater: return OemPeriod;
    case XK_slash: case XK_question: return OemSlash;
    // Dead keys map to the US-layout key that carries their accent, so dead grave and dead tilde
    // share the tilde key.
    case XK_grave: case XK_asciitilde: case XK_dead_grave: case XK_dead_tilde: return OemTilde;
    case XK_bracketleft: case XK_braceleft: return OemOpen;
    case XK_backslash: case XK_bar: return OemBackslash;
    case XK_bracketright: case XK_braceright: return OemClose;
    case XK_apostrophe: case XK_quotedbl: case XK_dead_acute: case XK_dead_diaeresis: return OemQuote;
    // Dead circumflex sits on the 6 key, like the plain circumflex below.
    case XK_dead_circumflex: return '6';
    // Shifted digits of the US layout type on their digit key.
    case XK_exclam: return '1';
    case XK_at: return '2';
    case XK_numbersign: return '3';
    case XK_dollar: return '4';
    case XK_percent: return '5';
    case XK_asciicircum: return '6';
    case XK_ampersand: return '7';
    case XK_asterisk: return '8';
    case XK_parenleft: return '9';
    case XK_parenright: return '0';
    // VK_PACKET marks a symbol with no classic key; Key then retries with the effective symbol,
    // and keeps VK_PACKET if that fails too.
    default: return VK_PACKET;
    }
}

} // namespace vcl::x11
