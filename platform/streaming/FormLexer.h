// The tokeniser of text form files. Every token carries the line and column (1-based; the column
// counts bytes) where it starts. Lexical errors raise EReadError naming that position.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Exceptions.h"

namespace vcl {

enum class TFormToken {
    EndOfFile,
    Ident,    // a name, possibly dotted (Font.Height); Text holds it
    Integer,  // Int holds the value (decimal, negative or $hex)
    Float,    // Float holds the value
    String,   // Str holds the decoded UTF-8 text of all concatenated pieces
    Binary,   // Str holds the bytes of a { hex } block
    Equals,   // =
    Colon,    // :
    Comma,    // ,
    LBracket, // [
    RBracket, // ]
    LParen,   // (
    RParen,   // )
    LAngle,   // <
    RAngle,   // >
    KwObject, // object
    KwInherited,
    KwInline,
    KwEnd,
};

const char* FormTokenName(TFormToken kind);

struct TFormTokenData {
    TFormToken Kind = TFormToken::EndOfFile;
    int Line = 1;
    int Column = 1;
    std::string_view Text; // the token's source text (for identifiers: the name)
    int64_t Int = 0;
    bool Hex = false; // an integer written as $hex
    double Float = 0;
    std::string Str; // decoded string or binary bytes
};

// Raises EReadError("line L, column C: message").
[[noreturn]] void ThrowReadError(int line, int column, const std::string& message);

class TFormLexer {
public:
    explicit TFormLexer(std::string_view text) : text_(text) {}

    // Reads the next token into tok (reusing its string buffer). Returns false at the end of the
    // text, where tok is EndOfFile.
    bool Next(TFormTokenData& tok);

    int Line() const { return line_; }
    int Column() const { return static_cast<int>(pos_ - lineStart_) + 1; }

private:
    void SkipBlanks();
    void LexIdent(TFormTokenData& tok);
    void LexNumber(TFormTokenData& tok);
    void LexString(TFormTokenData& tok);
    void LexStringPiece(TFormTokenData& tok, int line, int column);
    void LexBinary(TFormTokenData& tok);
    [[noreturn]] void ErrorHere(const std::string& message) const;

    std::string_view text_;
    size_t pos_ = 0;
    size_t lineStart_ = 0;
    int line_ = 1;
};

} // namespace vcl
