/*
 * Tracks whether a push-style control is drawn pressed, from two separate holds: the left mouse
 * button (mouseDown_) and Space (spaceDown_). Every change of look goes through SetPressed, which
 * repaints only when the look actually changes. MouseUp and KeyUp report whether a press
 * completed, and leave acting on it to the control.
 */
#include "controls/PressTracker.h"

namespace vcl {

void TPressTracker::SetPressed(bool value) {
    if (pressed_ == value) return;
    pressed_ = value;
    control_.Invalidate();
}

bool TPressTracker::MouseDown(TMouseButton button) {
    // Other buttons leave the state alone; true because the control is still alive.
    if (button != mbLeft) return true;
    if (control_.CanFocus() && !control_.Focused()) {
        // The tracker dies with its control, so a local copy keeps the token readable after
        // SetFocus destroys both.
        auto alive = alive_;
        control_.SetFocus();
        if (!*alive) return false;
    }
    mouseDown_ = true;
    SetPressed(true);
    return true;
}

void TPressTracker::MouseMove(TPoint pt) {
    if (!mouseDown_) return;
    const bool over = PtInRect(control_.ClientRect(), pt);
    // Under SpaceFirst a held Space keeps the control pressed even with the pointer outside it.
    SetPressed(overlap_ == TPressOverlap::SpaceFirst ? spaceDown_ || over : over);
}

bool TPressTracker::MouseUp(TMouseButton button, TPoint pt) {
    if (button != mbLeft) return false;
    // A press started by the mouse does not complete while Space is held. The look then stays
    // pressed through SetPressed(spaceDown_).
    const bool completes = mouseDown_ && !spaceDown_ && PtInRect(control_.ClientRect(), pt);
    mouseDown_ = false;
    SetPressed(spaceDown_);
    return completes;
}

void TPressTracker::KeyDown(WORD key) {
    if (key != VK_SPACE || spaceDown_) return;
    if (overlap_ == TPressOverlap::SpaceFirst && mouseDown_) return;
    spaceDown_ = true;
    SetPressed(true);
}

bool TPressTracker::KeyUp(WORD key) {
    if (key != VK_SPACE || !spaceDown_) return false;
    spaceDown_ = false;
    SetPressed(mouseDown_);
    return true;
}

bool TPressTracker::IsAccelerator(const TMessage& dialogChar) const {
    return IsAccel(static_cast<WORD>(dialogChar.WParam), control_.Caption()) && control_.CanFocus();
}

void TPressTracker::FocusLost() {
    spaceDown_ = false;
    SetPressed(mouseDown_);
}

void TPressTracker::Cancel() {
    mouseDown_ = spaceDown_ = false;
    SetPressed(false);
}

} // namespace vcl
