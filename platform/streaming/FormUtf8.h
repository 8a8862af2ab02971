// UTF-8 helpers of the form-file tokeniser and writer (not part of the public headers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vcl::formutf8 {

// Appends the UTF-8 encoding of a code point; returns false for a value that is not a Unicode
// scalar value (above U+10FFFF or a surrogate).
bool AppendUtf8(std::string& out, uint32_t codePoint);
// Length of the valid UTF-8 sequence that starts at s[i] (1 to 4), or 0 when it is not valid.
size_t Utf8SequenceLength(std::string_view s, size_t i);

} // namespace vcl::formutf8
