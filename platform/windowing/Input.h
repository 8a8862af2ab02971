// Input as it comes from a backend or a script: raw pointer and key events in screen coordinates,
// queued in order. The window manager turns each into window messages when the message loop
// reaches it (hit testing, capture, double clicks and key translation happen at that moment).
#pragma once

#include <cstdint>
#include <string>

#include "core/Set.h"
#include "graphics/Rect.h"
#include "windowing/Types.h"

namespace vcl {

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;

// The shift state that the MK_* flags of a mouse message describe (Alt from the key state).
TShiftState KeysToShiftState(WPARAM keys);
// The shift state that a key message's key data and the current key state describe.
TShiftState KeyDataToShiftState(int32_t keyData);

enum class TRawInputKind { MouseMove, ButtonDown, ButtonUp, KeyDown, KeyUp, ActivateApp, Wheel };

struct TRawInput {
    TRawInputKind Kind = TRawInputKind::MouseMove;
    TPoint Pt;                  // pointer events: screen position
    TMouseButton Button = mbLeft;
    WORD Key = 0;               // key events: virtual key
    uint32_t Char = 0;          // key down: the character it types (0 for none)
    bool Active = false;        // ActivateApp
    int WheelDelta = 0;         // Wheel: 120 a notch, positive away from the user
    DWORD Time = 0;             // clock, milliseconds
};

// Appends an input event to the input queue. Events with Time 0 take the current clock.
void QueueRawInput(TRawInput input);
// Whether raw input is waiting (not yet turned into messages).
bool HasRawInput();
// The character a key press types on the classic US layout with the given shift state, or 0.
uint32_t CharForKey(WORD vk, TShiftState shift);
// The virtual key that types a character on that layout, and whether it needs Shift; VK_PACKET for
// characters that no key types.
WORD KeyForChar(uint32_t ch, bool& shift);

// Double-click limits (SetDoubleClickTime(0) restores the default of 500 ms).
unsigned GetDoubleClickTime();
bool SetDoubleClickTime(unsigned ms);

} // namespace vcl
