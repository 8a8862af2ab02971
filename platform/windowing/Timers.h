// Timers of the window layer: SetTimer / KillTimer and the WM_TIMER messages the queue makes from
// them. A timer belongs to a window (or, with a null window, to the thread); when its time-out has
// passed, PeekMessage / GetMessage return one WM_TIMER for it, but only when nothing else (posted
// message, quit, input, paint) is waiting. A timer never has more than one WM_TIMER pending: one
// that expired several times while the program was busy still gives one message, and its next
// time-out counts from the moment that message was taken. The message loops wait with the nearest
// time-out as their poll timeout, so an idle program with timers costs no processor time.
#pragma once

#include <cstdint>

#include "windowing/Types.h"

namespace vcl {

using UINT_PTR = uintptr_t;
// Called by DispatchMessage instead of the window procedure for a WM_TIMER whose lParam holds it:
// (window, WM_TIMER, timer id, GetTickCount()).
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Starts a timer of `elapse` milliseconds (clamped to USER_TIMER_MINIMUM..USER_TIMER_MAXIMUM).
// With a window: the timer is (hwnd, id); an existing one of that id is replaced and its count
// starts again; returns id (1 for id 0), or 0 for an invalid window. Without a window: a thread
// timer; `id` names an existing thread timer to replace, otherwise a new id is made and returned.
// With `proc`, the WM_TIMER carries it in lParam and DispatchMessage calls it.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
// Stops the timer; no WM_TIMER for it comes afterwards (the messages are made on demand, so none
// can be left queued). False when there is no such timer.
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// Timers alive (all windows and the thread's).
int TimerCount();

// What the loop's last wait looked like, for tests and diagnostics: the poll timeout it computed
// from the nearest timer (-1 = no timer, wait for input alone), and how many times the loops
// have waited so far.
int LastMessageWaitTimeout();
int MessageWaitCount();

} // namespace vcl
