/*
 * Splits the text of a form file into tokens for the reader. Next skips blanks while tracking the
 * line and line start, so each token gets its line and column, and then dispatches on the first
 * character to the routine for identifiers, numbers, strings or binary data. Every fault goes
 * through ThrowReadError as an EReadError naming its position. Strings are decoded into tok.Str as
 * UTF-8, with quoted pieces, '#' codes and '+' joins merged into one token; binary data becomes
 * raw bytes.
 */
#include "streaming/FormLexer.h"

#include <charconv>
#include <cstdio>

#include "core/ClassInfo.h"
#include "core/Utf8.h"
#include "streaming/FormUtf8.h"

namespace vcl {

using formutf8::AppendUtf8;
using formutf8::Utf8SequenceLength;

namespace {

// Only ASCII letters and underscore start an identifier; a byte of 0x80 or above ends one, and
// Next then rejects that byte as an unexpected character.
bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Printable ASCII other than space is shown quoted, anything else as '#' with its decimal byte
// value, so a tab becomes "#9" and a space "#32".
std::string DescribeChar(char c) {
    auto u = static_cast<unsigned char>(c);
    char buf[16];
    if (u >= 0x21 && u < 0x7F)
        std::snprintf(buf, sizeof buf, "'%c'", c);
    else
        std::snprintf(buf, sizeof buf, "#%u", u);
    return buf;
}

} // namespace

// The final return covers a value outside the enumeration.
const char* FormTokenName(TFormToken kind) {
    switch (kind) {
    case TFormToken::EndOfFile:
        return "end of file";
    case TFormToken::Ident:
        return "identifier";
    case TFormToken::Integer:
        return "integer";
    case TFormToken::Float:
        return "floating-point number";
    case TFormToken::String:
        return "string";
    case TFormToken::Binary:
        return "binary data";
    case TFormToken::Equals:
        return "'='";
    case TFormToken::Colon:
        return "':'";
    case TFormToken::Comma:
        return "','";
    case TFormToken::LBracket:
        return "'['";
    case TFormToken::RBracket:
        return "']'";
    case TFormToken::LParen:
        return "'('";
    case TFormToken::RParen:
        return "')'";
    case TFormToken::LAngle:
        return "'<'";
    case TFormToken::RAngle:
        return "'>'";
    case TFormToken::KwObject:
        return "'object'";
    case TFormToken::KwInherited:
        return "'inherited'";
    case TFormToken::KwInline:
        return "'inline'";
    case TFormToken::KwEnd:
        return "'end'";
    }
    return "token";
}

void ThrowReadError(int line, int column, const std::string& message) {
    throw EReadError("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message);
}

// Refuses code points above U+10FFFF and UTF-16 surrogates, which have no UTF-8 form, returning
// false without appending anything.
bool formutf8::AppendUtf8(std::string& out, uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    vcl::AppendUtf8(out, static_cast<char32_t>(cp));
    return true;
}

// Returns the length of the well-formed UTF-8 sequence at i, or 0 when it is malformed. Reads past
// the end yield 0, which fails the continuation test, so a truncated sequence gives 0. Lead bytes
// 0x80 to 0xC1 and 0xF5 to 0xFF always give 0. Example: E2 82 AC gives 3; E0 80 80 is overlong and
// gives 0.
size_t formutf8::Utf8SequenceLength(std::string_view s, size_t i) {
    auto at = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    unsigned b0 = at(i);
    if (b0 < 0x80) return 1;
    auto cont = [&](size_t k) { return (at(k) & 0xC0) == 0x80; };
    if (b0 >= 0xC2 && b0 <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        unsigned b1 = at(i + 1);
        if (!cont(i + 1) || !cont(i + 2)) return 0;
        if (b0 == 0xE0 && b1 < 0xA0) return 0;  // overlong
        if (b0 == 0xED && b1 >= 0xA0) return 0; // surrogate
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        unsigned b1 = at(i + 1);
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        if (b0 == 0xF0 && b1 < 0x90) return 0;  // overlong
        if (b0 == 0xF4 && b1 >= 0x90) return 0; // above U+10FFFF
        return 4;
    }
    return 0;
}

void TFormLexer::ErrorHere(const std::string& message) const {
    ThrowReadError(line_, Column(), message);
}

// "\r\n", a lone "\r" and a lone "\n" each count as one line, and lineStart_ moves past the break
// so that Column can be derived from it.
void TFormLexer::SkipBlanks() {
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
            ++pos_;
        } else if (c == '\n' || c == '\r') {
            ++pos_;
            if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
            ++line_;
            lineStart_ = pos_;
        } else {
            break;
        }
    }
}

// Line and column are taken after the blanks, so they are those of the token's first character. At
// the end of the text it returns false with Kind EndOfFile. Text holds the token's raw source,
// including quotes and any '+' joins, while decoded values go to Str, Int or Float.
bool TFormLexer::Next(TFormTokenData& tok) {
    SkipBlanks();
    tok.Line = line_;
    tok.Column = Column();
    // Reset on every call because only hex integers set it.
    tok.Hex = false;
    if (pos_ >= text_.size()) {
        tok.Kind = TFormToken::EndOfFile;
        tok.Text = {};
        return false;
    }
    size_t start = pos_;
    char c = text_[pos_];
    auto single = [&](TFormToken kind) {
        ++pos_;
        tok.Kind = kind;
    };
    switch (c) {
    case '=':
        single(TFormToken::Equals);
        break;
    case ':':
        single(TFormToken::Colon);
        break;
    case ',':
        single(TFormToken::Comma);
        break;
    case '[':
        single(TFormToken::LBracket);
        break;
    case ']':
        single(TFormToken::RBracket);
        break;
    case '(':
        single(TFormToken::LParen);
        break;
    case ')':
        single(TFormToken::RParen);
        break;
    case '<':
        single(TFormToken::LAngle);
        break;
    case '>':
        single(TFormToken::RAngle);
        break;
    case '\'':
    case '#':
        LexString(tok);
        break;
    case '{':
        LexBinary(tok);
        break;
    default:
        if (IsIdentStart(c))
            LexIdent(tok);
        else if (IsDigit(c) || c == '$' || c == '-')
            LexNumber(tok);
        else
            ErrorHere("unexpected character " + DescribeChar(c));
    }
    tok.Text = text_.substr(start, pos_ - start);
    return true;
}

void TFormLexer::LexIdent(TFormTokenData& tok) {
    size_t start = pos_;
    bool dotted = false;
    for (;;) {
        while (pos_ < text_.size() && IsIdentChar(text_[pos_]))
            ++pos_;
        // A dot joins the next identifier into the same token, as in Font.Height; a trailing dot,
        // or one before a digit, is an error.
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            if (pos_ >= text_.size() || !IsIdentStart(text_[pos_]))
                ErrorHere("identifier expected after '.'");
            dotted = true;
            continue;
        }
        break;
    }
    std::string_view word = text_.substr(start, pos_ - start);
    tok.Kind = TFormToken::Ident;
    // Only undotted words can be keywords, matched case-insensitively; the length test skips the
    // comparisons for words longer than "inherited", the longest keyword.
    if (!dotted && word.size() <= 9) {
        if (SameText(word, "object"))
            tok.Kind = TFormToken::KwObject;
        else if (SameText(word, "end"))
            tok.Kind = TFormToken::KwEnd;
        else if (SameText(word, "inherited"))
            tok.Kind = TFormToken::KwInherited;
        else if (SameText(word, "inline"))
            tok.Kind = TFormToken::KwInline;
    }
}

void TFormLexer::LexNumber(TFormTokenData& tok) {
    bool negative = false;
    if (text_[pos_] == '-') {
        negative = true;
        ++pos_;
        if (pos_ >= text_.size() || !(IsDigit(text_[pos_]) || text_[pos_] == '$'))
            ErrorHere("number expected after '-'");
    }
    if (text_[pos_] == '$') {
        ++pos_;
        uint64_t value = 0;
        size_t digits = 0;
        while (pos_ < text_.size() && HexValue(text_[pos_]) >= 0) {
            // A 17th hex digit cannot fit in 64 bits, so it is refused before the shift could lose
            // bits.
            if (++digits > 16) ErrorHere("integer out of range");
            value = value << 4 | static_cast<uint64_t>(HexValue(text_[pos_]));
            ++pos_;
        }
        if (digits == 0) ErrorHere("hexadecimal digit expected");
        if (pos_ < text_.size() && IsIdentChar(text_[pos_])) ErrorHere("bad number");
        // A negative hex value may reach 2^63: "-$8000000000000000" gives 0x8000000000000000,
        // which the unsigned subtraction and cast turn into INT64_MIN. Positive values stop at
        // INT64_MAX.
        uint64_t limit = negative ? uint64_t{1} << 63 : static_cast<uint64_t>(INT64_MAX);
        if (value > limit) ErrorHere("integer out of range");
        tok.Kind = TFormToken::Integer;
        tok.Hex = true;
        tok.Int = negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
        return;
    }
    // The text handed to from_chars includes the '-', so the signed parse sees the sign: "-12"
    // covers three characters.
    size_t start = negative ? pos_ - 1 : pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_]))
        ++pos_;
    bool isFloat = false;
    // A dot counts as a fraction only when a digit follows it, so in "1." the dot is left for the
    // next token.
    if (pos_ + 1 < text_.size() && text_[pos_] == '.' && IsDigit(text_[pos_ + 1])) {
        isFloat = true;
        pos_ += 1;
        while (pos_ < text_.size() && IsDigit(text_[pos_]))
            ++pos_;
    }
    // An 'e' without digits after it is not an exponent: pos_ goes back to the 'e', which then
    // fails the identifier-character test below as "bad number".
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        size_t save = pos_++;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
        if (pos_ < text_.size() && IsDigit(text_[pos_])) {
            isFloat = true;
            while (pos_ < text_.size() && IsDigit(text_[pos_]))
                ++pos_;
        } else {
            pos_ = save;
        }
    }
    // A letter, digit or underscore directly after the number, as in "12px", is an error rather
    // than a second token.
    if (pos_ < text_.size() && IsIdentChar(text_[pos_])) ErrorHere("bad number");
    const char* first = text_.data() + start;
    const char* last = text_.data() + pos_;
    if (isFloat) {
        // A value the double cannot hold, such as 1e999, is reported as out of range.
        auto [ptr, ec] = std::from_chars(first, last, tok.Float);
        if (ec != std::errc() || ptr != last) ErrorHere("floating-point number out of range");
        tok.Kind = TFormToken::Float;
    } else {
        // Decimal integers beyond the int64 range, such as 9223372036854775808, fail here.
        auto [ptr, ec] = std::from_chars(first, last, tok.Int);
        if (ec != std::errc() || ptr != last) ErrorHere("integer out of range");
        tok.Kind = TFormToken::Integer;
    }
}

// Reads one piece, either a quoted run or one '#' code, and appends its decoded characters to
// tok.Str. line and column are where the piece began and are used for the unterminated-string
// message.
void TFormLexer::LexStringPiece(TFormTokenData& tok, int line, int column) {
    if (text_[pos_] == '\'') {
        ++pos_;
        for (;;) {
            // A quoted piece may not span lines.
            if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r')
                ThrowReadError(line, column, "unterminated string");
            char c = text_[pos_];
            if (c == '\'') {
                // Two quotes in a row stand for one quote inside the string: 'It''s' gives It's.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                    tok.Str += '\'';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return;
            }
            if (static_cast<unsigned char>(c) < 0x80) {
                // Copy a run of plain ASCII at once.
                size_t run = pos_;
                while (run < text_.size()) {
                    char d = text_[run];
                    if (d == '\'' || d == '\n' || d == '\r' || static_cast<unsigned char>(d) >= 0x80) break;
                    ++run;
                }
                tok.Str.append(text_.data() + pos_, run - pos_);
                pos_ = run;
            } else {
                // Non-ASCII bytes must form a valid UTF-8 sequence and are copied unchanged; an
                // error points at the bad byte.
                size_t n = Utf8SequenceLength(text_, pos_);
                if (n == 0) ErrorHere("invalid UTF-8 in string");
                tok.Str.append(text_.data() + pos_, n);
                pos_ += n;
            }
        }
    }
    // '#' followed by a decimal or $hex code point.
    ++pos_;
    uint32_t cp = 0;
    size_t digits = 0;
    // '#65' and '#$41' both give "A".
    bool hex = pos_ < text_.size() && text_[pos_] == '$';
    if (hex) ++pos_;
    while (pos_ < text_.size()) {
        int d = hex ? HexValue(text_[pos_]) : (IsDigit(text_[pos_]) ? text_[pos_] - '0' : -1);
        if (d < 0) break;
        cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(d);
        // The check runs after every digit, so cp cannot overflow and long runs of digits stop
        // early.
        if (cp > 0x10FFFF) ErrorHere("character code out of range");
        ++digits;
        ++pos_;
    }
    if (digits == 0) ErrorHere("character code expected after '#'");
    // Surrogate codes such as #$D800 pass the range check but are refused here.
    if (!AppendUtf8(tok.Str, cp)) ErrorHere("invalid character code");
}

// Joins adjacent pieces, as in 'a'#13#10'b', and pieces separated by '+' into one String token.
void TFormLexer::LexString(TFormTokenData& tok) {
    tok.Kind = TFormToken::String;
    tok.Str.clear();
    for (;;) {
        LexStringPiece(tok, line_, Column());
        if (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) continue;
        // A '+' joins the next piece, also across lines.
        size_t savePos = pos_, saveLineStart = lineStart_;
        int saveLine = line_;
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == '+') {
            ++pos_;
            SkipBlanks();
            // A '+' must be followed, after any blanks, by another piece.
            if (pos_ >= text_.size() || (text_[pos_] != '\'' && text_[pos_] != '#'))
                ErrorHere("string expected after '+'");
            continue;
        }
        pos_ = savePos;
        lineStart_ = saveLineStart;
        line_ = saveLine;
        return;
    }
}

// Binary data is '{', then pairs of hex digits with blanks allowed between pairs but not within
// one, then '}'. Each pair gives one byte: {0A FF} gives 0x0A 0xFF.
void TFormLexer::LexBinary(TFormTokenData& tok) {
    int line = line_, column = Column();
    tok.Kind = TFormToken::Binary;
    tok.Str.clear();
    ++pos_;
    for (;;) {
        SkipBlanks();
        // The unterminated error reports the position of the '{'.
        if (pos_ >= text_.size()) ThrowReadError(line, column, "unterminated binary data");
        char c = text_[pos_];
        if (c == '}') {
            ++pos_;
            return;
        }
        int hi = HexValue(c);
        if (hi < 0) ErrorHere("bad hex digit " + DescribeChar(c) + " in binary data");
        ++pos_;
        int lo = pos_ < text_.size() ? HexValue(text_[pos_]) : -1;
        if (lo < 0) {
            // At the end of the text d is taken as '}', so the message reports an odd number of
            // digits.
            char d = pos_ < text_.size() ? text_[pos_] : '}';
            bool blank =
                d == '}' || d == ' ' || d == '\t' || d == '\n' || d == '\r' || d == '\f' || d == '\v';
            if (blank) ErrorHere("odd number of hex digits in binary data");
            // ErrorHere throws, so this line is reached only when d is not a blank or '}'.
            ErrorHere("bad hex digit " + DescribeChar(d) + " in binary data");
        }
        ++pos_;
        tok.Str += static_cast<char>(hi << 4 | lo);
    }
}

} // namespace vcl
