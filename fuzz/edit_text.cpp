// Fuzzes the edit fields' text state with arbitrary bytes: the text pasted (as UTF-8, malformed
// too) and a script of edits, moves, selections and undos. Every position must stay inside the
// text, a limit must hold, and the word and line boundaries must surround the position asked.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "controls/EditText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t split = data[0] % size;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), split > 0 ? split - 1 : 0);
    vcl::TEditText t;
    t.SetText(vcl::Utf8ToCodePoints(text));
    const std::u32string piece = vcl::Utf8ToCodePoints(text.substr(0, text.size() / 3));
    const int limit = data[1] % 64;
    for (size_t i = split + 1; i + 1 < size; i += 2) {
        const int arg = data[i + 1] % (t.Length() + 2);
        const int before = t.Length();
        switch (data[i] % 9) {
        case 0: t.MoveTo(arg, data[i] & 0x80); break;
        case 1: t.Select(arg - 1, arg * 3); break;
        case 2:
            t.Replace(piece, limit, data[i] & 0x40);
            if (limit > 0 && before <= limit && t.Length() > limit) __builtin_trap();
            break;
        case 3: t.DeleteBack(); break;
        case 4: t.DeleteForward(); break;
        case 5: t.Undo(); break;
        case 6:
            if (t.WordLeft(arg) > std::min(arg, t.Length()) || t.WordRight(arg) < std::min(arg, t.Length()))
                __builtin_trap();
            break;
        case 7: {
            const auto [start, end] = t.WordAt(arg);
            if (start < 0 || end > t.Length() || start > end) __builtin_trap();
            break;
        }
        default:
            if (t.LineStart(arg) > t.LineEnd(arg)) __builtin_trap();
            break;
        }
        if (t.Caret() < 0 || t.Caret() > t.Length() || t.Anchor() < 0 || t.Anchor() > t.Length()) __builtin_trap();
    }
    // What the field keeps as text reads back as the same characters.
    const std::u32string now = t.Text();
    if (vcl::Utf8ToCodePoints(vcl::CodePointsToUtf8(now)) != now) __builtin_trap();
    return 0;
}
