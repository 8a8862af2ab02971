// The window manager: windows, their tree, geometry, styles, z-order, painting, device contexts,
// capture, focus and activation, with the operating-system calls the components use.
//
// All windows live on one desktop (the screen). Top-level windows are children of the desktop
// window; their bounds are in screen coordinates. A child's bounds are in its parent's client
// coordinates. Children are kept in z-order; top-level windows with WS_EX_TOPMOST form a band
// above all others.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Bitmap.h"
#include "graphics/Rect.h"
#include "graphics/Region.h"
#include "windowing/Messages.h"
#include "windowing/Types.h"
#include "windowing/WndProcChain.h"

namespace vcl {


// ---- Classes ----
// Registers a window class; false when the name is taken. The classes "BUTTON" (which handles
// BM_SETSTYLE) and "VclWindow" (CS_DBLCLKS, button-face background) are always registered.
bool RegisterClass(const TWndClass& cls);
bool UnregisterClass(const std::string& name);
bool GetClassInfo(const std::string& name, TWndClass& out);
std::string GetClassName(HWND hwnd);

// ---- Creation and destruction ----
// Creates a window. `x, y, width, height` are the whole window's bounds in the parent's client
// coordinates (screen coordinates for top-level windows). WS_CHILD windows need a parent. Sends
// WM_NCCREATE, WM_CREATE (a result of -1 fails the creation), then shows the window when WS_VISIBLE
// is set. Returns null for an unknown class or a failed creation.
HWND CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, TWndProc proc, void* createParams = nullptr);
// Sends WM_DESTROY (parent before children) and WM_NCDESTROY (children before parent); the
// handles become invalid.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// The window procedure: a chain whose end calls the procedure given at creation. Hooks installed
// here see every message the window receives first.
TWndProcChain* GetWindowProcChain(HWND hwnd);
// The default processing of every message (frame painting, background erase, hit testing, the
// move loop of SC_MOVE, activation, focus ...). The window's class gets the message first.
LRESULT DefWindowProc(HWND hwnd, TMessage& message);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- Tree ----
HWND GetDesktopWindow();
HWND GetParent(HWND hwnd);   // null for top-level windows
HWND SetParent(HWND child, HWND newParent);
BOOL IsChild(HWND parent, HWND hwnd); // any depth
HWND GetTopLevel(HWND hwnd);          // the top-level window that contains hwnd
// Direct children, topmost first.
std::vector<HWND> GetChildWindows(HWND parent);
// Top-level windows, topmost first.
std::vector<HWND> GetTopLevelWindows();
// GetWindow relations.
constexpr UINT GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4, GW_CHILD = 5;
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetOwner(HWND hwnd);
void SetOwner(HWND hwnd, HWND owner);

// ---- Text, styles and long values ----
BOOL SetWindowText(HWND hwnd, const std::string& text);
std::string GetWindowText(HWND hwnd);
LONG_PTR GetWindowLong(HWND hwnd, int index);
// GWL_STYLE and GWL_EXSTYLE change the frame at once (sends WM_STYLECHANGING/WM_STYLECHANGED);
// GWL_EXSTYLE with WS_EX_TOPMOST moves the window into or out of the top-most band. Returns the
// previous value.
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);

// ---- Geometry ----
BOOL GetWindowRect(HWND hwnd, TRect& rect); // screen coordinates
BOOL GetClientRect(HWND hwnd, TRect& rect); // (0, 0, client width, client height)
BOOL ClientToScreen(HWND hwnd, TPoint& pt);
BOOL ScreenToClient(HWND hwnd, TPoint& pt);
// The non-client insets of a style: how far the client area lies inside the window rectangle on
// each side (Left, Top, Right, Bottom hold the widths).
TRect NonClientInsets(DWORD style, DWORD exStyle);
// The whole window rectangle for a wanted client rectangle (AdjustWindowRectEx).
BOOL AdjustWindowRectEx(TRect& rect, DWORD style, BOOL menu, DWORD exStyle);
// The window rectangle in its parent's client coordinates.
TRect GetWindowBounds(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint = 1);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
// The deepest visible, enabled window under a screen point, passing over windows that answer
// WM_NCHITTEST with HTTRANSPARENT; null when there is none.
HWND WindowFromPoint(TPoint screenPt);
// The child of `parent` (any depth not searched) containing the client point; `parent` itself when
// no child does, null when the point is outside. Includes hidden and disabled children.
HWND ChildWindowFromPoint(HWND parent, TPoint clientPt);

// ---- Visibility and state ----
BOOL ShowWindow(HWND hwnd, int cmd); // returns whether it was visible before
// The show command the program was started with (the environment variable VCL_SHOWCMD, set by
// the program that started it; -1 when none). The first ShowWindow of a top-level window with a
// caption that asks for SW_SHOW, SW_SHOWNORMAL or SW_SHOWDEFAULT uses it instead, once, as
// the program's first window takes the show command it was started with.
int StartupShowCommand();
// Sets it (-1: none left); for tests.
void SetStartupShowCommand(int cmd);
BOOL IsWindowVisible(HWND hwnd);     // it and every ancestor have WS_VISIBLE
BOOL EnableWindow(HWND hwnd, BOOL enable); // returns whether it was disabled before
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);

// ---- Painting ----
BOOL InvalidateRect(HWND hwnd, const TRect* rect, BOOL erase); // rect in client coordinates; null = all
BOOL ValidateRect(HWND hwnd, const TRect* rect);
BOOL GetUpdateRect(HWND hwnd, TRect* rect, BOOL erase);
// The client area waiting to be painted, in client coordinates.
TRegion GetUpdateRegion(HWND hwnd);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const TRect* rect, UINT flags);
HDC BeginPaint(HWND hwnd, TPaintStruct& ps);
BOOL EndPaint(HWND hwnd, const TPaintStruct& ps);
// Whether some window waits for WM_PAINT.
bool AnyWindowNeedsPaint();

// Device contexts on the screen: GetDC on the client area, GetWindowDC on the whole window,
// GetDC(null) on the whole screen. Each is clipped to what is visible of its window. Release each
// with ReleaseDC; the window manager frees any left when their window is destroyed.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
// Owns a device context from GetDC/GetWindowDC and releases it on every way out.
class TWindowDC {
public:
    TWindowDC(HWND hwnd, HDC dc) : hwnd_(hwnd), dc_(dc) {}
    TWindowDC(const TWindowDC&) = delete;
    TWindowDC& operator=(const TWindowDC&) = delete;
    ~TWindowDC() {
        if (dc_) ReleaseDC(hwnd_, dc_);
    }
    HDC Get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};
// Owns one paint of a window: BeginPaint at construction, EndPaint on every way out, so that a
// paint that throws does not keep its device context.
class TPaintDC {
public:
    explicit TPaintDC(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, ps_)) {}
    TPaintDC(const TPaintDC&) = delete;
    TPaintDC& operator=(const TPaintDC&) = delete;
    ~TPaintDC() { EndPaint(hwnd_, ps_); }
    HDC Get() const { return dc_; }

private:
    HWND hwnd_;
    TPaintStruct ps_;
    HDC dc_;
};
// The screen's visible region of the window (whole window, screen coordinates).
TRegion GetVisibleRegion(HWND hwnd);
// Device contexts handed out and not yet released.
int OpenWindowDCCount();

// An extra band of non-client area on every side, inside the frame (what WM_NCCALCSIZE answers
// give a window: the controls layer's BorderWidth). The client area shrinks by it; the window's
// own WM_NCPAINT paints the band. The client area changes at once; SetWindowPos with
// SWP_FRAMECHANGED then repaints the frame and tells the window its new client size.
BOOL SetWindowClientInset(HWND hwnd, int inset);
int GetWindowClientInset(HWND hwnd);

// ---- Menus ----
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);
BOOL IsMenu(HMENU menu);
int GetMenuItemCount(HMENU menu);
// The command id at a position (0xFFFFFFFF for a separator or an invalid position).
UINT GetMenuItemID(HMENU menu, int pos);
UINT GetMenuState(HMENU menu, UINT item, UINT flags); // 0xFFFFFFFF when absent
std::string GetMenuString(HMENU menu, UINT item, UINT flags);
// Whether the window's system menu offers the command (SC_CLOSE, SC_MOVE, ...): a window whose
// system menu lost a command no longer carries it out for the user either (no Close: the close
// box is greyed and Alt+F4 does nothing; no Move: the caption does not drag; no Size: the frame
// does not size). A window that never had its menu changed offers what its style calls for.
BOOL SystemMenuOffers(HWND hwnd, UINT command);
// Shows a window's system menu with its top-left corner at a screen point and returns the command
// chosen (0 for none). The controls layer installs the menu it shows; without one nothing shows.
using TSystemMenuTracker = std::function<UINT(HWND hwnd, HMENU menu, TPoint screenPt)>;
void SetSystemMenuTracker(TSystemMenuTracker tracker);

// ---- Capture, focus, activation ----
HWND SetCapture(HWND hwnd); // returns the previous capture window
HWND GetCapture();
BOOL ReleaseCapture();
HWND SetFocus(HWND hwnd); // returns the previous focus window
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
// Whether the application is the active one on the desktop (WM_ACTIVATEAPP).
bool IsAppActive();

// ---- System metrics and the pointer ----
int GetSystemMetrics(int index);
BOOL GetCursorPos(TPoint& pt);
BOOL SetCursorPos(int x, int y); // moves the pointer at once, without input messages
short GetKeyState(int vk);       // high bit: down (as of the message being handled)
short GetAsyncKeyState(int vk);

// ---- The whole desktop ----
// The screen's pixels (the framebuffer every window paints into).
TSurface& ScreenSurface();
// A copy of the whole screen as the user sees it.
TSurface CaptureScreenSurface();
std::unique_ptr<TBitmap> CaptureScreen();
// Destroys every window, empties the queues and input, forgets capture, focus, activation, key
// state and registered classes, and repaints the desktop. For tests and for shutting down.
void ResetDesktop();

// Called after each mouse message has been dispatched with the pointer's screen position. The
// default sends CM_MOUSEENTER / CM_MOUSELEAVE to windows as the pointer crosses them (while a
// window holds the capture, only that window hears about its own leaving and entering). The
// controls layer replaces it to track controls that have no window. An empty function restores
// the default.
using TMouseTrackHook = std::function<void(TPoint screenPt)>;
void SetMouseTrackHook(TMouseTrackHook hook);
// The default tracking, for a replacement that wants to chain to it.
void DefaultMouseTrack(TPoint screenPt);

// Called with the screen point of each pointer press that lands on no window (the bare desktop),
// which makes no message. A popup menu's loop closes on it. An empty function removes the hook.
using TDesktopPressHook = std::function<void(TPoint screenPt)>;
void SetDesktopPressHook(TDesktopPressHook hook);

} // namespace vcl
