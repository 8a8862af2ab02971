// The scripted desktop: input that tests and scripts feed to the window manager, in screen
// coordinates, with a virtual clock for the times the messages carry. Each call queues input;
// the message loop (Application->ProcessMessages()) delivers it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "windowing/Input.h"

namespace vcl {

class THeadlessDesktop {
public:
    void MoveMouse(int x, int y);
    void PressMouse(TMouseButton button = mbLeft);
    void ReleaseMouse(TMouseButton button = mbLeft);
    // Turns the wheel where the pointer is: 120 a notch, positive away from the user (scrolls up).
    void TurnWheel(int delta);
    // Moves there, presses and releases the left button.
    void Click(int x, int y);
    // Presses a key; the modifiers in `shift` that are not down yet are pressed first and go
    // up again with ReleaseKey(vk).
    void PressKey(WORD vk, TShiftState shift = {});
    void ReleaseKey(WORD vk);
    // Types each character of the UTF-8 text (key down with its character, key up).
    void TypeText(const std::string& utf8);
    // Resizes the screen (repainting everything on it).
    void SetScreenSize(int width, int height);
    // Switches the application to the foreground (true) or away from it (false).
    void ActivateApp(bool active);

    // The virtual clock: every queued event carries the time it was queued at.
    void AdvanceClock(unsigned ms);
    unsigned Now() const;
    // Where the pointer will be once all queued input has been delivered.
    TPoint MousePos() const { return pos_; }

private:
    void Key(bool down, WORD vk, uint32_t ch);
    TPoint pos_;
    std::map<WORD, std::vector<WORD>> implicitModifiers_;
};

THeadlessDesktop& Desktop();

} // namespace vcl
