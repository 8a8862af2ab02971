/*
 * Keeps an edit field's text as code points with a caret, an anchor and a one-level undo copy, and
 * converts it to and from UTF-8. Every edit goes through Replace, which cuts the insertion to the
 * length limit and, through Remember, saves the text and selection it replaces unless the change
 * continues typing at the caret. DeleteBack and DeleteForward only widen an empty selection by one
 * code point before calling it. Word and line moves scan outward from a clamped position, using a
 * four-way character class.
 */
#include "controls/EditText.h"

#include <algorithm>

#include "core/Utf8.h"

namespace vcl {

std::u32string Utf8ToCodePoints(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length: 0xxxxxxx one byte, 110xxxxx two, 1110xxxx three,
        // 11110xxx four; a continuation byte or any other lead gives 0.
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A bad lead byte, or a sequence cut off by the end of the input, becomes one U+FFFD, and
        // decoding goes on at the next byte.
        if (len == 0 || i + static_cast<size_t>(len) > utf8.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        // Each continuation byte must be 10xxxxxx; the value is still built up and is dropped if
        // any byte fails.
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            ok = ok && (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only Unicode scalar values in their shortest form: overlong forms, surrogates and values
        // past U+10FFFF are malformed bytes, each standing for itself as U+FFFD.
        static constexpr char32_t Shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && cp >= Shortest[len] && !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF;
        out.push_back(ok ? cp : 0xFFFD);
        // On failure only the lead byte is used up, so the bytes after it are decoded afresh: E2
        // 41 gives U+FFFD and then 'A'.
        i += ok ? static_cast<size_t>(len) : 1;
    }
    return out;
}

std::string CodePointsToUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

namespace {

// 0 blank, 1 letters/digits/'_'/non-ASCII, 2 other visible characters, 3 line break.
int CharClass(char32_t c) {
    if (c == '\n') return 3;
    if (c == ' ' || c == '\t' || c == '\r') return 0;
    if (c >= 0x80 || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return 1;
    return 2;
}

} // namespace

int TEditText::Clamp(int pos) const { return std::clamp(pos, 0, Length()); }

void TEditText::SetText(std::u32string text) {
    text_ = std::move(text);
    caret_ = anchor_ = Length();
}

void TEditText::Select(int anchor, int caret) {
    typing_ = false;
    anchor_ = Clamp(anchor);
    caret_ = Clamp(caret);
}

void TEditText::MoveTo(int pos, bool extend) {
    if (Clamp(pos) != caret_) typing_ = false; // typing elsewhere is a new undo step
    caret_ = Clamp(pos);
    if (!extend) anchor_ = caret_;
}

void TEditText::Remember() {
    hasUndo_ = true;
    undoText_ = text_;
    undoCaret_ = caret_;
    undoAnchor_ = anchor_;
}

bool TEditText::Replace(std::u32string_view with, int maxLength, bool typing) {
    const int start = SelStart(), length = SelLength();
    size_t room = with.size();
    if (maxLength > 0) {
        // The room left once the selection is gone: with maxLength 10, a text of 8 and a selection
        // of 3, left is 5, so at most 5 code points go in.
        const int left = maxLength - (Length() - length);
        room = left > 0 ? std::min(room, static_cast<size_t>(left)) : 0;
    }
    // An empty selection with nothing to insert, because `with` is empty or there is no room,
    // changes nothing and keeps the saved undo step.
    if (length == 0 && room == 0) return false;
    // Only typing right after typing, with nothing selected, joins the previous step; typing over
    // a selection always saves a new one.
    if (!(typing && typing_ && length == 0)) Remember();
    typing_ = typing;
    text_.replace(static_cast<size_t>(start), static_cast<size_t>(length), with.substr(0, room));
    caret_ = anchor_ = start + static_cast<int>(room);
    return true;
}

bool TEditText::DeleteBack() {
    if (SelLength() == 0) {
        if (caret_ == 0) return false;
        // Widening the empty selection by one code point makes the empty replacement delete just
        // that code point.
        anchor_ = caret_ - 1;
    }
    return Replace(U"");
}

bool TEditText::DeleteForward() {
    if (SelLength() == 0) {
        if (caret_ == Length()) return false;
        anchor_ = caret_ + 1;
    }
    return Replace(U"");
}

int TEditText::WordLeft(int pos) const {
    pos = Clamp(pos);
    while (pos > 0 && CharClass(text_[static_cast<size_t>(pos - 1)]) == 0) --pos;
    // Blanks are skipped first; a line break before them is a stop of its own, so moving left over
    // a line end lands just before the '\n'.
    if (pos > 0 && text_[static_cast<size_t>(pos - 1)] == '\n') return pos - 1;
    if (pos == 0) return 0;
    const int cls = CharClass(text_[static_cast<size_t>(pos - 1)]);
    while (pos > 0 && CharClass(text_[static_cast<size_t>(pos - 1)]) == cls) --pos;
    return pos;
}

int TEditText::WordRight(int pos) const {
    pos = Clamp(pos);
    // At a line break the caret steps just past it; otherwise it skips the run it stands on
    // (unless that run is blank) and then the blanks after it.
    if (pos < Length() && text_[static_cast<size_t>(pos)] == '\n') return pos + 1;
    if (pos < Length()) {
        const int cls = CharClass(text_[static_cast<size_t>(pos)]);
        if (cls != 0)
            while (pos < Length() && CharClass(text_[static_cast<size_t>(pos)]) == cls) ++pos;
    }
    while (pos < Length() && CharClass(text_[static_cast<size_t>(pos)]) == 0) ++pos;
    return pos;
}

std::pair<int, int> TEditText::WordAt(int pos) const {
    pos = Clamp(pos);
    if (Length() == 0) return {0, 0};
    // The character at pos is preferred; at the end of the text or of a line the one before is
    // used, so a click past a line's end picks its last word.
    int at = pos < Length() && text_[static_cast<size_t>(pos)] != '\n' ? pos : pos - 1;
    // At the start of an empty line there is no character to take, so an empty range at pos is
    // returned.
    if (at < 0 || text_[static_cast<size_t>(at)] == '\n') return {pos, pos};
    const int cls = CharClass(text_[static_cast<size_t>(at)]);
    int start = at, end = at + 1;
    while (start > 0 && CharClass(text_[static_cast<size_t>(start - 1)]) == cls) --start;
    while (end < Length() && CharClass(text_[static_cast<size_t>(end)]) == cls) ++end;
    return {start, end};
}

int TEditText::LineStart(int pos) const {
    pos = Clamp(pos);
    while (pos > 0 && text_[static_cast<size_t>(pos - 1)] != '\n') --pos;
    return pos;
}

int TEditText::LineEnd(int pos) const {
    pos = Clamp(pos);
    while (pos < Length() && text_[static_cast<size_t>(pos)] != '\n') ++pos;
    return pos;
}

bool TEditText::Undo() {
    if (!hasUndo_) return false;
    // Clearing typing_ makes the next typed character save a new step instead of joining the
    // restored one.
    typing_ = false;
    std::swap(text_, undoText_);
    std::swap(caret_, undoCaret_);
    std::swap(anchor_, undoAnchor_);
    // Undoing again redoes: what was undone is what an undo now brings back.
    caret_ = Clamp(caret_);
    // Clamping keeps the restored caret and anchor within the restored text.
    anchor_ = Clamp(anchor_);
    return true;
}

} // namespace vcl
