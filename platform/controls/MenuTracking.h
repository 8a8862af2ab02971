// The modal loop of an open popup menu: it reads the message queue itself, takes the pointer and
// key input that concerns the menu, lets everything else (posted messages, painting) through, and
// ends on a choice, Escape, Alt, a press outside, WM_CANCELMODE, deactivation or WM_QUIT.
//
// Input while a menu is open:
// - Pointer over a menu window: moving highlights the line under it and opens the submenu of a
//   line that has one (closing deeper ones); releasing the left or right button over an enabled
//   command chooses it. A release counts once the pointer has moved or a button has been pressed
//   since the menu opened, so the release of the click that opened it chooses nothing unless it
//   was dragged onto a line. Presses and releases on separators and disabled lines do nothing.
// - A press outside every menu window closes the menu and stays in the queue: after Popup returns
//   the window under the pointer gets it (a press on the bare desktop just closes). Other pointer
//   input outside the menu is dropped.
// - Keys (whichever window has the focus): Up/Down move among the selectable lines of the deepest
//   menu, wrapping; Right or Enter opens the highlighted line's submenu; Left and Escape close a
//   submenu, Escape on the first menu closes it; Enter chooses the highlighted command; an
//   accelerator letter chooses its command (or opens its submenu; several lines with one letter
//   are highlighted in turn); Alt closes the menu. Every key message is taken by the menu.
//
// While the queue is empty the loop runs the application's idle handling (Application->OnIdle),
// then waits.
//
// Driving it without a person: queue the input on the headless desktop before Popup (for example
// Desktop().PressKey(VK_DOWN), then VK_RETURN); or post a message from OnPopup whose handler looks
// at the open menu and queues or posts the input that ends it (a posted WM_KEYDOWN counts as a
// key); or act from Application->OnIdle, which runs whenever the open menu has nothing to do. When
// nothing is queued and nothing can arrive, the headless backend throws EWouldBlock out of Popup
// (the menu windows are destroyed on the way out) instead of waiting for ever.
#pragma once

#include "windowing/Types.h"

namespace vcl {

class TMenuItem;

// Shows the visible items of `root` with the menu's top-left corner at the screen point (X, Y) and
// tracks them until the menu closes. Returns the chosen item or null. Every menu window is gone
// when it returns. Returns null at once when the root has no visible item or a menu is open
// already.
TMenuItem* TrackMenu(TMenuItem* root, int X, int Y);
// Whether a menu is being tracked.
bool MenuTrackingActive();
// The open menu windows, first menu first (empty when no menu is open): for tests and pictures.
int OpenMenuCount();
HWND OpenMenuWindow(int level);
// Told by menu items when the items below `where` change or `where` goes: when that is in the tree
// of the open menu, the menu closes without a choice.
void MenuItemsChanged(const TMenuItem* where);

} // namespace vcl
