/*
 * Drives TFormLexer over form-file text and checks what it yields. The Tokens helper collects
 * every token Next produces. The first test checks each token's kind, line, column and text, plus
 * the decoded numbers. The second checks how quoted pieces, character codes and '+' continuations
 * join into one string. The third checks binary blocks. The last checks that each kind of
 * malformed input throws EReadError with a message naming the line, the column and the cause.
 */
#include <gtest/gtest.h>

#include <vcl/vcl.h>

using namespace vcl;

namespace {

// Calls Next until it returns false and pushes a copy of the reused token each time. An EReadError
// thrown by Next leaves Tokens uncaught, and the error test depends on that.
std::vector<TFormTokenData> Tokens(std::string_view text) {
    TFormLexer lexer(text);
    std::vector<TFormTokenData> out;
    TFormTokenData t;
    while (lexer.Next(t))
        out.push_back(t);
    return out;
}

} // namespace

TEST(FormLexer, TokensCarryKindValueLineAndColumn) {
    const std::string text = "object Form1: TForm1\n"
                             "  Font.Height = -11\r\n"
                             "  Color = $80000000 X = 1.5e3 Y = -0.25\n"
                             "  S = [a, b] L = ( ) C = < item end >\n"
                             "END";
    struct Expect {
        TFormToken kind;
        int line, column;
        std::string_view text;
    };
    const Expect want[] = {
        {TFormToken::KwObject, 1, 1, "object"},   {TFormToken::Ident, 1, 8, "Form1"},
        {TFormToken::Colon, 1, 13, ":"},          {TFormToken::Ident, 1, 15, "TForm1"},
        {TFormToken::Ident, 2, 3, "Font.Height"}, {TFormToken::Equals, 2, 15, "="},
        {TFormToken::Integer, 2, 17, "-11"},      {TFormToken::Ident, 3, 3, "Color"},
        {TFormToken::Equals, 3, 9, "="},          {TFormToken::Integer, 3, 11, "$80000000"},
        {TFormToken::Ident, 3, 21, "X"},          {TFormToken::Equals, 3, 23, "="},
        {TFormToken::Float, 3, 25, "1.5e3"},      {TFormToken::Ident, 3, 31, "Y"},
        {TFormToken::Equals, 3, 33, "="},         {TFormToken::Float, 3, 35, "-0.25"},
        {TFormToken::Ident, 4, 3, "S"},           {TFormToken::Equals, 4, 5, "="},
        {TFormToken::LBracket, 4, 7, "["},        {TFormToken::Ident, 4, 8, "a"},
        {TFormToken::Comma, 4, 9, ","},           {TFormToken::Ident, 4, 11, "b"},
        {TFormToken::RBracket, 4, 12, "]"},       {TFormToken::Ident, 4, 14, "L"},
        {TFormToken::Equals, 4, 16, "="},         {TFormToken::LParen, 4, 18, "("},
        {TFormToken::RParen, 4, 20, ")"},         {TFormToken::Ident, 4, 22, "C"},
        {TFormToken::Equals, 4, 24, "="},         {TFormToken::LAngle, 4, 26, "<"},
        {TFormToken::Ident, 4, 28, "item"},       {TFormToken::KwEnd, 4, 33, "end"},
        {TFormToken::RAngle, 4, 37, ">"},         {TFormToken::KwEnd, 5, 1, "END"},
    };
    std::vector<TFormTokenData> got = Tokens(text);
    // ASSERT rather than EXPECT, so the loop never indexes past either array when the counts
    // differ.
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].Kind, want[i].kind);
        EXPECT_EQ(got[i].Line, want[i].line);
        EXPECT_EQ(got[i].Column, want[i].column);
        EXPECT_EQ(got[i].Text, want[i].text);
    }
    // Indexes 6, 9, 12 and 15 are the -11, $80000000, 1.5e3 and -0.25 entries of want. $80000000
    // must decode to the positive 64-bit 0x80000000 with Hex set, not to a negative 32-bit value.
    EXPECT_EQ(got[6].Int, -11);
    EXPECT_EQ(got[9].Int, 0x80000000LL);
    EXPECT_TRUE(got[9].Hex);
    EXPECT_DOUBLE_EQ(got[12].Float, 1500.0);
    EXPECT_DOUBLE_EQ(got[15].Float, -0.25);
}

// Each row must lex to exactly one String token, and Str holds the decoded bytes. #n is a code
// point written as UTF-8 (#228 gives two bytes, #128512 gives four), and #$42 is a hex code. The
// #0 row builds its expected value with an explicit length of 3 so the embedded NUL is kept.
TEST(FormLexer, StringsJoinQuotedPiecesCharacterCodesAndContinuations) {
    struct Row {
        const char* name;
        std::string_view text;
        std::string value;
    } rows[] = {
        {"quote doubled", "'It''s'", "It's"},
        {"empty", "''", ""},
        {"codes between pieces", "'a'#13#10'b'", "a\r\nb"},
        {"code only", "#65#$42", "AB"},
        {"code point as UTF-8", "#228'x'#8364", "\xC3\xA4x\xE2\x82\xAC"},
        {"astral code point", "#128512", "\xF0\x9F\x98\x80"},
        {"UTF-8 kept as is", "'gr\xC3\xBC\xC3\x9F'", "gr\xC3\xBC\xC3\x9F"},
        {"plus across lines", "'abc' +\n   'def' +\r\n#33", "abcdef!"},
        {"code zero", "'a'#0'b'", std::string("a\0b", 3)},
    };
    for (const Row& r : rows) {
        std::vector<TFormTokenData> got = Tokens(r.text);
        ASSERT_EQ(got.size(), 1u) << r.name;
        EXPECT_EQ(got[0].Kind, TFormToken::String) << r.name;
        EXPECT_EQ(got[0].Str, r.value) << r.name;
    }
    // A string ends where no '+' follows: the next line's tokens stay separate.
    std::vector<TFormTokenData> two = Tokens("'a'\n  B = 'c'");
    ASSERT_EQ(two.size(), 4u);
    EXPECT_EQ(two[1].Line, 2);
    EXPECT_EQ(two[1].Text, "B");
}

// Hex digits may be in either case ("0b"), and spaces and line breaks between pairs are skipped.
// Str carries the raw bytes, and "{}" gives an empty Str.
TEST(FormLexer, BinaryBlocksAllowBlanksBetweenDigitPairs) {
    std::vector<TFormTokenData> got = Tokens("{\n  0A0b FF\n  10}");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Kind, TFormToken::Binary);
    EXPECT_EQ(got[0].Str, std::string("\x0A\x0B\xFF\x10", 4));
    EXPECT_EQ(Tokens("{}")[0].Str, "");
}

// Each row must throw EReadError whose message contains both where and words. For "12ab" the
// position is column 3, where the letters start. For the 20-digit integer it is column 21, just
// past the number. The 17 hex digits of "$1111..." put the end at column 18.
TEST(FormLexer, BadInputNamesThePosition) {
    struct Row {
        const char* name;
        std::string_view text;
        const char* where;
        const char* words;
    } rows[] = {
        {"unterminated string", "A = 'abc\n'", "line 1, column 5", "unterminated string"},
        {"string at end of text", "  'abc", "line 1, column 3", "unterminated string"},
        {"odd hex digits", "{ 0A0 }", "line 1, column 6", "odd number of hex digits"},
        {"non-hex character", "{\n 0A\n 0G }", "line 3, column 3", "bad hex digit 'G'"},
        {"unterminated binary", "x = {0A", "line 1, column 5", "unterminated binary"},
        {"integer too large", "99999999999999999999", "line 1, column 21", "integer out of range"},
        {"hex too long", "$11112222333344445", "line 1, column 18", "integer out of range"},
        {"character code too large", "#1114112", "line 1, column 8", "character code out of range"},
        {"surrogate code", "#55296", "line 1, column 7", "invalid character code"},
        {"invalid UTF-8", "'a\xFF'", "line 1, column 3", "invalid UTF-8"},
        {"plus without string", "'a' + 5", "line 1, column 7", "string expected after '+'"},
        {"stray character", "A = ?", "line 1, column 5", "unexpected character '?'"},
        {"digits run into letters", "12ab", "line 1, column 3", "bad number"},
        {"trailing dot", "Font. = 1", "line 1, column 6", "identifier expected after '.'"},
    };
    for (const Row& r : rows) {
        // ADD_FAILURE records the row and lets the loop go on. Only EReadError is caught, so any
        // other exception type escapes and fails the test.
        try {
            Tokens(r.text);
            ADD_FAILURE() << r.name << ": no error";
        } catch (const EReadError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find(r.where), std::string::npos) << r.name << ": " << msg;
            EXPECT_NE(msg.find(r.words), std::string::npos) << r.name << ": " << msg;
        }
    }
}
