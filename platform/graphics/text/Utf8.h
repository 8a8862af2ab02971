// UTF-8 decoding for the text engine: one code point at a time, never splitting one, and
// turning every invalid byte (stray continuation, overlong form, surrogate, > U+10FFFF,
// truncated sequence) into U+FFFD that consumes exactly one byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/Utf8.h"
namespace vcl::text {

constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point at s[pos] and advances pos past it. Caller ensures pos < s.size().
inline char32_t DecodeUtf8(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1, cp = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2, cp = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacementChar;
    }
    if (pos + extra >= s.size()) {
        ++pos;
        return kReplacementChar;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kReplacementChar;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacementChar;
    }
    pos += extra + 1;
    return cp;
}

// Length in bytes of the code point starting at s[pos] (1 for an invalid byte).
inline size_t Utf8Length(std::string_view s, size_t pos) {
    size_t next = pos;
    DecodeUtf8(s, next);
    return next - pos;
}


} // namespace vcl::text
