/*
 * Converts selection payloads in UTF-8 or Latin-1 to well-formed UTF-8 text and back to Latin-1,
 * and chunks large transfers. Incoming UTF-8 has its NULs dropped and its bad sequences replaced
 * by U+FFFD. TIncrReceiver gathers chunks up to a limit until an empty chunk arrives, and
 * TIncrSender hands out slices ending with an empty one.
 */
#include "backends/x11/SelectionData.h"

#include <algorithm>

#include "core/Utf8.h"

namespace vcl::x11 {

std::string TextFromUtf8Selection(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 == 0) {
            ++i;
            continue;
        }
        if (b0 < 0x80) {
            out += static_cast<char>(b0);
            ++i;
            continue;
        }
        // Leads C2–DF, E0–EF and F0–F4 give lengths 2, 3 and 4; C0, C1, continuation bytes and F5
        // and above give 0. For example, E2 82 AC gives ((0x2 << 6 | 0x02) << 6) | 0x2C = 0x20AC.
        int len = b0 >= 0xF0 && b0 <= 0xF4 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
        if (b0 > 0xF4) len = 0;
        char32_t cp = len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
        int got = 1;
        while (len && got < len && i + static_cast<size_t>(got) < s.size()) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(got)]);
            if ((b & 0xC0) != 0x80) break;
            cp = (cp << 6) | (b & 0x3F);
            ++got;
        }
        const bool ok = len && got == len && !(len == 3 && cp < 0x800) && !(len == 4 && cp < 0x10000) &&
                        cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (ok) {
            AppendUtf8(out, cp);
            i += static_cast<size_t>(len);
        } else {
            AppendUtf8(out, 0xFFFD);
            // A truncated or broken sequence becomes one U+FFFD for all the bytes read so far, so
            // E2 82 followed by A gives U+FFFD then A.
            i += static_cast<size_t>(std::max(got, 1));
        }
    }
    return out;
}

std::string TextFromLatin1Selection(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c != 0) AppendUtf8(out, static_cast<unsigned char>(c));
    }
    return out;
}

std::string Latin1FromText(std::string_view utf8) {
    const std::string valid = TextFromUtf8Selection(utf8);
    std::string out;
    for (size_t i = 0; i < valid.size();) {
        const auto b0 = static_cast<unsigned char>(valid[i]);
        if (b0 < 0x80) {
            out += static_cast<char>(b0);
            ++i;
        } else if (b0 < 0xE0) {
            // The input is already well formed, so the second byte exists; C3 A9 gives 0xE9, while
            // each three- or four-byte character becomes a single '?'.
            const char32_t cp = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(valid[i + 1]) & 0x3Fu);
            out += cp <= 0xFF ? static_cast<char>(cp) : '?';
            i += 2;
        } else {
            out += '?';
            i += b0 >= 0xF0 ? 4 : 3;
        }
    }
    return out;
}

TIncrReceiver::TIncrReceiver(size_t announced, size_t limit) : limit_(limit) {
    bytes_.reserve(std::min(announced, limit));
}

bool TIncrReceiver::Append(std::string_view chunk) {
    if (done_ || failed_) return false;
    if (chunk.empty()) {
        done_ = true;
        return false;
    }
    // The check compares against the remaining room, because bytes_ never exceeds limit_, so the
    // subtraction cannot wrap. A failure discards everything, and later chunks are refused.
    if (chunk.size() > limit_ - bytes_.size()) {
        failed_ = true;
        bytes_.clear();
        return false;
    }
    bytes_.append(chunk);
    return true;
}

std::string_view TIncrSender::Next() {
    if (offset_ >= data_.size()) {
        finished_ = true;
        return {};
    }
    const size_t n = std::min(chunk_, data_.size() - offset_);
    std::string_view part(data_.data() + offset_, n);
    offset_ += n;
    return part;
}

} // namespace vcl::x11
