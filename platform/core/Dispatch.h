// Message records. A class declares handlers for message numbers in its class information
// (ClassBuilder::Message); TObject::Dispatch finds the nearest one up the class chain.
#pragma once

#include <cstdint>

namespace vcl {

using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using DWORD = uint32_t;
using WORD = uint16_t;

struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;

    WORD WParamLo() const { return static_cast<WORD>(WParam & 0xFFFF); }
    WORD WParamHi() const { return static_cast<WORD>((WParam >> 16) & 0xFFFF); }
    WORD LParamLo() const { return static_cast<WORD>(static_cast<uintptr_t>(LParam) & 0xFFFF); }
    WORD LParamHi() const { return static_cast<WORD>((static_cast<uintptr_t>(LParam) >> 16) & 0xFFFF); }
};

inline constexpr DWORD MakeLong(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
inline constexpr WORD LoWord(DWORD v) { return static_cast<WORD>(v & 0xFFFF); }
inline constexpr WORD HiWord(DWORD v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }

} // namespace vcl
