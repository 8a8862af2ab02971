// Decisions of the X11 backend that need no display: which kind of X window a top-level window
// becomes, which window-manager functions its system menu allows, which virtual key a key symbol
// is. Kept apart from Xlib so that they are tested without an X server.
#pragma once

#include <cstdint>
#include <string>

#include "windowing/Types.h"

namespace vcl::x11 {

// The _NET_WM_WINDOW_TYPE a top-level window announces.
enum class TWindowKind { Normal, Dialog, Menu, Tooltip, Utility };

// The atom name of a kind ("_NET_WM_WINDOW_TYPE_DIALOG" ...).
const char* WindowKindAtomName(TWindowKind kind);

// Popups that never take activation are menus (popup menus, combo lists, drop-down panels) or,
// when transparent to the pointer, tooltips; tool windows with a caption are utility windows
// (the torn-off panel); owned captioned windows and modal-frame windows are dialogs.
TWindowKind ClassifyWindow(DWORD style, DWORD exStyle, bool owned);

// Menus and tooltips bypass the window manager (override-redirect): they sit exactly where we
// put them and never take the focus.
bool BypassesWindowManager(TWindowKind kind);

// The _MOTIF_WM_HINTS functions word for the system-menu commands a window still offers.
// Close, move, size, minimise and maximise have a function each; restore and "next window" have
// none, so removing them changes nothing the window manager sees.
struct TSystemCommands {
    bool Close = true, Move = true, Size = true, Minimize = true, Maximize = true;
};
long MotifFunctions(const TSystemCommands& commands);

// The five longs of _MOTIF_WM_HINTS: functions as given, no decorations (the frame is ours).
struct TMotifHints {
    long Flags, Functions, Decorations, InputMode, State;
};
TMotifHints MotifHintsFor(const TSystemCommands& commands);

// The virtual key of an X key symbol (VK_PACKET for symbols that have none).
WORD KeySymToVirtualKey(unsigned long keysym);

} // namespace vcl::x11
