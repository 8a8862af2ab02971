// The message queue of the user-interface thread: posted messages, input, paint requests and the
// quit request, retrieved in that order, and sent messages that run at once.
#pragma once

#include <functional>

#include "core/Exceptions.h"
#include "windowing/Types.h"

namespace vcl {

// Waiting for a message that can never come: nothing queued, no input left, no backend that
// could deliver any. Thrown instead of blocking forever.
VCL_DECLARE_EXCEPTION(EWouldBlock, Exception);

// Queues a message for the window (null: a thread message). False for an invalid window.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure now and returns its answer; 0 for an invalid window.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Sends an existing record (its Result receives the answer).
LRESULT SendMessage(HWND hwnd, TMessage& message);

// Looks for a message. hwnd filter: null = any, a window = it and its descendants, HWND_THREADONLY
// = thread messages only. minMsg = maxMsg = 0: every message. PM_REMOVE takes it out (WM_PAINT
// stays until the window is validated). WM_QUIT passes every filter.
BOOL PeekMessage(TMsg& msg, HWND hwnd, UINT minMsg, UINT maxMsg, UINT removeFlags);
// Waits for a message and removes it; returns 0 for WM_QUIT, -1 for an invalid window filter,
// nonzero otherwise. Throws EWouldBlock when nothing can arrive.
int GetMessage(TMsg& msg, HWND hwnd, UINT minMsg, UINT maxMsg);
// Returns when a message is available; throws EWouldBlock when nothing can arrive.
BOOL WaitMessage();
// Asks every message loop to end: WM_QUIT (wParam = exitCode) is retrieved once no posted
// messages are left. Repeated calls keep one request.
void PostQuitMessage(int exitCode);
// Posts WM_CHAR / WM_SYSCHAR for a key press that types a character.
BOOL TranslateMessage(const TMsg& msg);
// Hands a retrieved message to its window's procedure (mouse presses first activate their
// top-level window). Returns the procedure's answer.
LRESULT DispatchMessage(const TMsg& msg);

// The time and pointer position of the message being handled.
DWORD GetMessageTime();
TPoint GetMessagePos();
// Milliseconds of the backend's clock (the headless desktop's clock is virtual).
DWORD GetTickCount();

// A file descriptor that the message loops wait on together with the backend's input (a started
// program's process descriptor, say): when it is readable, `ready` runs, from PeekMessage (which
// looks without blocking) or from a wait in WaitMessage / GetMessage. WaitMessage returns after a
// source was ready even when no message came, so that a loop can look at what changed. The
// callback may remove any source, itself included, but must not run a message loop. Returns an
// id for RemoveWaitSource.
int AddWaitSource(int fd, std::function<void()> ready);
void RemoveWaitSource(int id);
int WaitSourceCount();

// Counts of what is waiting, for tests and loops.
int PostedMessageCount();
bool QuitPending();

} // namespace vcl
