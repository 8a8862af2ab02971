// The press of a push-style button, shared by the push button (TButton) and the check and radio
// buttons (TButtonControl): the left mouse button held on the control, drawn pressed while the
// pointer is over it; Space held while the control has the focus; when a press completes; the
// accelerator; and letting go on a cancel, a lost focus or a disabled control.
#pragma once

#include <memory>

#include "controls/Controls.h"

namespace vcl {

// How Space and the left mouse button combine when both are used at once.
enum class TPressOverlap {
    // Space presses even while the mouse button is held, and while the mouse button is held the
    // look follows the pointer alone (the push button).
    Independent,
    // Space is ignored while the mouse button is held; held first, Space keeps the control drawn
    // pressed wherever the pointer goes (check and radio buttons).
    SpaceFirst,
};

// Lives inside its control and is fed the control's mouse and key events; repaints the control
// when the pressed look changes. What a completed press does is the control's business.
class TPressTracker {
public:
    // `alive` is the control's own token (TControl::alive_): false once the control is destroyed.
    TPressTracker(TWinControl& control, std::shared_ptr<bool> alive, TPressOverlap overlap)
        : control_(control), alive_(std::move(alive)), overlap_(overlap) {}
    TPressTracker(const TPressTracker&) = delete;
    TPressTracker& operator=(const TPressTracker&) = delete;

    // Whether the control is drawn pushed in.
    bool Pressed() const { return pressed_; }

    // A button went down on the control. The left one gives the control the focus and presses it.
    // False when taking the focus destroyed the control: the caller must not touch it any more.
    bool MouseDown(TMouseButton button);
    // While the left button is held, the look follows the pointer (client coordinates).
    void MouseMove(TPoint pt);
    // A button came up; true when that completes a press: the left button, pressed on the control,
    // released over it while Space is not held.
    bool MouseUp(TMouseButton button, TPoint pt);
    void KeyDown(WORD key);
    // True when that completes a press: Space, pressed on the control, released.
    bool KeyUp(WORD key);
    // Whether a CM_DIALOGCHAR character is the control's accelerator (the marked letter of its
    // caption) and the control can take the focus.
    bool IsAccelerator(const TMessage& dialogChar) const;
    // The focus left: Space no longer holds the control; a held mouse button still does.
    void FocusLost();
    // Everything let go and the control drawn up (WM_CANCELMODE, disabling).
    void Cancel();

private:
    void SetPressed(bool value);

    TWinControl& control_;
    std::shared_ptr<bool> alive_;
    TPressOverlap overlap_;
    bool pressed_ = false;
    bool mouseDown_ = false; // the left button went down on the control and is still held
    bool spaceDown_ = false; // Space went down on the control and is still held
};

} // namespace vcl
