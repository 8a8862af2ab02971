// The caret: one per desktop, owned by one window, a solid block (usually one pixel wide) that
// blinks by inverting the screen pixels under it every GetCaretBlinkTime() ms, through a timer of
// its owner window. Hiding counts: HideCaret twice needs ShowCaret twice. A new caret starts
// hidden at (0, 0). Painting between BeginPaint and EndPaint of the owner takes the caret off the
// screen and puts it back afterwards, so a repaint never leaves a stale inverted block.
#pragma once

#include "graphics/Rect.h"
#include "windowing/Types.h"

namespace vcl {

// Makes `hwnd` the caret's owner with a caret of that size (width 0: the border width), replacing
// any caret. `bitmap` is kept for the classic signature: only the solid caret is drawn.
BOOL CreateCaret(HWND hwnd, const void* bitmap, int width, int height);
BOOL DestroyCaret();
// The caret's position in its owner's client coordinates.
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(TPoint& pt);
// hwnd null: the caret's owner. Fails for a window that does not own the caret.
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
UINT GetCaretBlinkTime();
// 0 restores the default (530 ms).
BOOL SetCaretBlinkTime(UINT ms);

// For tests: the caret's owner (null without one), and whether its block is on the screen now
// (shown and in the "on" half of its blink).
HWND GetCaretOwner();
bool CaretOnScreen();

} // namespace vcl
