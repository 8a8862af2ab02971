// The bytes of the X clipboard as they travel between programs, without Xlib: text in the two
// formats we offer and read (UTF8_STRING and Latin-1 STRING), and the receiving end of an
// incremental (INCR) transfer. Another program's bytes are outside input: nothing here trusts them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vcl::x11 {

// Valid UTF-8 from a UTF8_STRING answer: malformed sequences (stray continuation bytes, overlong
// forms, surrogates, values past U+10FFFF, cut-off ends) each become U+FFFD; NUL bytes are dropped.
std::string TextFromUtf8Selection(std::string_view bytes);
// UTF-8 from a STRING answer (ISO 8859-1); NUL bytes are dropped.
std::string TextFromLatin1Selection(std::string_view bytes);
// STRING for a requester that cannot take UTF-8: characters past U+00FF become '?'.
std::string Latin1FromText(std::string_view utf8);

// Collects the chunks of an incremental transfer. The sender announces a lower bound of the size;
// a zero-length chunk ends the transfer. Transfers past `limit` bytes are refused (Append returns
// false and Failed() is true) so that a runaway sender cannot exhaust memory.
class TIncrReceiver {
public:
    explicit TIncrReceiver(size_t announced, size_t limit = 64u << 20);
    // Adds a chunk; false when the transfer is over (ended or refused).
    bool Append(std::string_view chunk);
    bool Done() const { return done_; }
    bool Failed() const { return failed_; }
    // The bytes received so far (all of them once Done() and not Failed()).
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
    size_t limit_;
    bool done_ = false;
    bool failed_ = false;
};

// Splits an outgoing value into chunks of at most `chunk` bytes for an incremental transfer, the
// last one being empty (the end marker).
class TIncrSender {
public:
    TIncrSender(std::string data, size_t chunk) : data_(std::move(data)), chunk_(chunk ? chunk : 1) {}
    // The next chunk; empty once everything was sent (then Finished()).
    std::string_view Next();
    bool Finished() const { return finished_; }

private:
    std::string data_;
    size_t chunk_;
    size_t offset_ = 0;
    bool finished_ = false;
};

} // namespace vcl::x11
