// Private to the window layer: the window records and the state shared by the window manager,
// the message queue and the input translation.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphics/Colors.h"
#include "graphics/Region.h"
#include "windowing/Backend.h"
#include "windowing/Input.h"
#include "windowing/ScrollBar.h"
#include "windowing/Window.h"

namespace vcl::wm {

struct Menu {
    struct Item {
        UINT Id = 0; // 0 for a separator
        std::string Text;
        UINT Flags = 0;
    };
    uintptr_t Handle = 0;
    std::vector<Item> Items;
};

struct Wnd {
    // What hit testing reads of every window comes first, within one cache line.
    uintptr_t Handle = 0;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    Wnd* Parent = nullptr;          // the desktop for top-level windows; null only for the desktop
    TRect Bounds;                   // whole window, parent's client coordinates
    std::string ClassName;
    UINT ClassStyle = 0;
    int32_t Background = 0;
    std::function<bool(HWND, TMessage&)> ClassProc;
    std::string Text;
    uintptr_t Owner = 0;
    std::vector<Wnd*> Children;     // topmost first
    TRect NormalBounds;             // before maximising or minimising
    std::unique_ptr<TWndProcChain> Proc;
    TRegion Update;                 // client coordinates
    bool Erase = false;
    bool FrameDirty = false;
    uintptr_t SysMenu = 0;
    LONG_PTR UserData = 0;
    LONG_PTR Id = 0;
    bool Destroying = false;
    int NcPressedHit = 0;           // a caption button being pressed
    int ClientInset = 0;            // extra non-client band inside the frame (SetWindowClientInset)
    // The vertical scroll bar's state, and a press on it being followed (the part pressed, -1 none).
    SCROLLINFO VScroll;
    int ScrollPressed = -1;
    int ScrollGrab = 0;             // pointer's distance below the thumb's top while dragging it
    int ScrollTrackPos = 0;         // the dragged thumb's position

    HWND h() const { return HwndFromValue(Handle); }
};

struct OpenDC {
    std::unique_ptr<TDeviceContext> Dc;
    uintptr_t Window = 0; // 0 for the screen
    TRegion Clip;         // screen coordinates
};

struct LastClick {
    bool Valid = false;
    TMouseButton Button = mbLeft;
    uintptr_t Window = 0;
    bool NonClient = false;
    DWORD Time = 0;
    TPoint Pt;
};

struct State {
    State();
    ~State();

    std::unordered_map<uintptr_t, std::unique_ptr<Wnd>> Windows;
    uintptr_t NextHandle = 0x10;
    Wnd* Desktop = nullptr;
    std::map<std::string, TWndClass> Classes; // keys upper-cased
    std::unordered_map<uintptr_t, std::unique_ptr<Menu>> Menus;
    uintptr_t NextMenu = 0x10;

    uintptr_t Capture = 0;
    uintptr_t Focus = 0;
    uintptr_t Active = 0;
    uintptr_t LastActive = 0; // active before the application was deactivated
    bool AppActive = true;

    std::vector<OpenDC> DCs;

    // The queue.
    std::deque<TMsg> Posted;
    bool QuitRequested = false;
    int QuitCode = 0;
    std::deque<TMsg> Input;      // input already turned into messages
    std::deque<TRawInput> Raw;   // input not yet turned into messages
    int DirtyCount = 0;          // windows waiting for WM_PAINT (approximate upper bound)

    // Input state as of the last input turned into a message.
    TPoint Cursor;
    std::array<uint8_t, 256> Keys{};      // bit 7: down
    std::array<uint8_t, 256> AsyncKeys{}; // as of the last queued raw input
    TPoint AsyncCursor;
    LastClick Click;
    unsigned DoubleClickTime = 500;
    uintptr_t MouseWindow = 0; // the window the pointer was last reported inside
    TMouseTrackHook TrackHook;
    TDesktopPressHook DesktopPressHook;

    TMsg Current; // the message being dispatched

    std::unique_ptr<TBackend> BackendPtr;
    // Scheme changes: WM_SYSCOLORCHANGE to every top-level window and a repaint of everything.
    TSysColorSubscription SysColors;
};

State& S();
Wnd* Find(HWND hwnd);
Wnd* Find(uintptr_t handle);
bool Shown(const Wnd* w);                 // visible on screen: it and its ancestors visible, none minimised
TRect ScreenRect(const Wnd* w);           // whole window, screen coordinates
TRect ScreenClientRect(const Wnd* w);     // client area, screen coordinates
TPoint ClientOrigin(const Wnd* w);        // client area's top-left on the screen
TRegion VisibleWindowRegion(const Wnd* w);
TRegion VisibleClientRegion(const Wnd* w);
void MarkDirty(Wnd* w);
bool IsDirty(const Wnd* w);
// The first window in painting order (lower before higher, parents before children) that waits
// for WM_PAINT; null when none.
Wnd* NextDirtyWindow();
// Invalidates whatever lies in the screen area (windows and the desktop background).
void InvalidateScreenArea(const TRegion& area);
// Turns the next raw input event into messages; false when none was left.
bool CookOneInput();
void RunMouseTracking(TPoint screenPt);
// Shows the window's system menu at a screen point (through the installed tracker); the command
// chosen, 0 for none.
UINT TrackSystemMenu(HWND hwnd, TPoint screenPt);
// The window under a screen point. For input, a disabled top-level window under the point stops
// the search (null) instead of letting the point through to what lies beneath.
uintptr_t HitWindow(TPoint screenPt, int* hitCode, bool forInput = false);
// Forgets queued messages of a window that is going away.
void PurgeWindowMessages(uintptr_t handle);
void DrawFrame(Wnd* w);
// The scroll bar's share of DefWindowProc: hit test, press, drag and release on the bar. True when
// the message was the bar's (its result set in m).
bool ScrollBarMessage(Wnd* w, TMessage& m);
// Paints the window's scroll bar on the screen (part of the frame).
void DrawScrollBar(Wnd* w);
void SysColorsChanged();
void SysMoveLoop(HWND hwnd, UINT command, TPoint startPt);
uint32_t SysColorPixel(int index);
uint32_t ColorPixel(int32_t color);

// Timers (Timers.cpp). The due timer with the earliest deadline that `matches` accepts, as its
// WM_TIMER (with `remove`, its count starts again).
bool TakeDueTimer(const std::function<bool(const TMsg&)>& matches, bool remove, TMsg& out);
bool AnyTimerDue();
// Milliseconds until the nearest timer is due (0 when one is), -1 without timers.
int TimerWaitTimeout();
void NoteMessageWait(int timeout);
// Whether `proc` is the procedure of the live timer (hwnd, id): only then does DispatchMessage
// call it, so a WM_TIMER posted with a made-up lParam never jumps anywhere.
bool IsTimerProc(HWND hwnd, uintptr_t id, LPARAM proc);
void DropWindowTimers(uintptr_t handle);
void ResetTimers();
// The caret (Caret.cpp): off the screen while its owner paints, gone with its owner.
void CaretBeforePaint(uintptr_t handle);
void CaretAfterPaint(uintptr_t handle);
void CaretWindowGone(uintptr_t handle);
void ResetCaret();

} // namespace vcl::wm
