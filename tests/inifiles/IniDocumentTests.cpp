// INI text in memory: the number rule, the reading rules (case, blanks, comments, quotes, first
// section and entry win) and the writing rules (in place, after the section's last entry, new
// sections at the end, every other byte kept).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <vcl/vcl.h>

namespace {

using vcl::EIniFileException;
using vcl::ParseIniInteger;
using vcl::TIniDocument;

// One case of ParseIniInteger: a name streamed into the failure message, the input text, and the
// expected value, where std::nullopt means the text yields no number that fits in an int.
struct IntRow {
    const char* name;
    const char* text;
    std::optional<int> expected;
};

TEST(IniInteger, LeadingNumberIsReadAndTheRestIgnored) {
    // The rows pin the rule: optional blanks, one optional sign, then decimal digits or a 0x/0X
    // prefix with hex digits, with reading stopping at the first character that does not fit. Hex
    // is taken as 32 bits, so 0xFFFFFFFF gives -1 while 0x100000000 needs a 33rd bit and is
    // refused. "0x" with no hex digit after it reads as the 0 before the x. The smallest value is
    // spelled -2147483647 - 1 because 2147483648 is not an int literal, so -2147483648 would be a
    // negated long.
    const IntRow rows[] = {
        {"plain", "640", 640},
        {"trailingText", "12abc", 12},
        {"blanksAround", " \t42 ", 42},
        {"leadingZeros", "007", 7},
        {"negative", "-25", -25},
        {"explicitPlus", "+7", 7},
        {"largest", "2147483647", 2147483647},
        {"smallest", "-2147483648", -2147483647 - 1},
        {"tooLarge", "2147483648", std::nullopt},
        {"tooSmall", "-2147483649", std::nullopt},
        {"manyDigits", "99999999999999999999", std::nullopt},
        {"hex", "0x1F", 31},
        {"hexUpperPrefix", "0XfF", 255},
        {"hexAllBits", "0xFFFFFFFF", -1},
        {"hexNegative", "-0x10", -16},
        {"hexTooWide", "0x100000000", std::nullopt},
        {"hexTrailingText", "0x1Fzz", 31},
        {"prefixWithoutDigits", "0x", 0},
        {"prefixThenJunk", "0xg", 0},
        {"empty", "", std::nullopt},
        {"letters", "abc", std::nullopt},
        {"signOnly", "-", std::nullopt},
        {"blankAfterSign", "- 5", std::nullopt},
        {"doubleSign", "--5", std::nullopt},
    };
    // The loop has no per-row test names, so the row name on the failure message is what tells the
    // failing case apart.
    for (const IntRow& r : rows) EXPECT_EQ(ParseIniInteger(r.text), r.expected) << r.name;
}

// One text for every reading rule: an entry before any header, blanks around names and values, a
// comment that looks like an entry, Width repeated as width=999, lines with no '=' or an empty
// key, quoted and half-quoted values, a header with inner blanks and trailing text, a second
// section whose name differs only in case, and a CRLF section.
const char* const kSample = "; settings of the tool\n"
                            "orphan=before any section\n"
                            "[Values]\n"
                            "  Width = 640  \n"
                            "; Height=1\n"
                            "Height=480\n"
                            "width=999\n"
                            "noequals\n"
                            "=no key\n"
                            "Quoted=\" padded \"\n"
                            "Single='x'\n"
                            "Half=\"open\n"
                            "Path=a=b\n"
                            "  [ Other ]  trailing\n"
                            "Left=5\n"
                            "[VALUES]\n"
                            "Top=1\n"
                            "[Crlf]\r\n"
                            "Key=v\r\n";

struct ReadRow {
    const char* name;
    const char* section;
    const char* key;
    // std::nullopt means Value must report no entry at all, which is not the same as an empty
    // string.
    std::optional<std::string> expected;
};

TEST(IniDocument, ReadingRules) {
    // Const on purpose: every query below must work on a const document.
    const TIniDocument doc(kSample);
    // Width reads 640, not 999, because the first entry of a key wins. Top is missing because
    // [VALUES] folds to the name of the earlier [Values] and only the first section of a name
    // counts. Half keeps its lone quote because quotes are only removed when they both open and
    // close the value.
    const ReadRow rows[] = {
        {"blanksAroundKeyAndValue", "Values", "Width", "640"},
        {"sectionAndKeyCaseFolded", "vALUES", "WIDTH", "640"},
        {"namesGivenWithBlanks", " Values ", " Height ", "480"},
        {"commentNeverMatches", "Values", "; Height", std::nullopt},
        {"lineWithoutEqualsIsNoEntry", "Values", "noequals", std::nullopt},
        {"emptyKeyIsNoEntry", "Values", "", std::nullopt},
        {"doubleQuotesRemoved", "Values", "Quoted", " padded "},
        {"singleQuotesRemoved", "Values", "Single", "x"},
        {"unmatchedQuoteKept", "Values", "Half", "\"open"},
        {"valueAfterFirstEquals", "Values", "Path", "a=b"},
        {"headerBlanksAndTrailingText", "other", "Left", "5"},
        {"firstSectionOfANameCounts", "Values", "Top", std::nullopt},
        {"nothingBeforeTheFirstSection", "", "orphan", std::nullopt},
        {"carriageReturnIsPartOfTheEnding", "Crlf", "Key", "v"},
        {"missingSection", "Nope", "Width", std::nullopt},
    };
    for (const ReadRow& r : rows) EXPECT_EQ(doc.Value(r.section, r.key), r.expected) << r.name;
    // Keys gives each key once, in file order, spelled as first written: width=999 adds nothing,
    // and noequals, =no key and the commented Height are not entries.
    EXPECT_EQ(doc.Keys("values"), (std::vector<std::string>{"Width", "Height", "Quoted", "Single", "Half", "Path"}));
    // [VALUES] adds no name, and "  [ Other ]  trailing" yields Other with its blanks trimmed and
    // its trailing text dropped.
    EXPECT_EQ(doc.Sections(), (std::vector<std::string>{"Values", "Other", "Crlf"}));
    EXPECT_TRUE(doc.SectionExists("OTHER"));
    // Only header names count, and Left is a key in Other.
    EXPECT_FALSE(doc.SectionExists("Left"));
    EXPECT_EQ(doc.Text(), kSample); // parsing alone changes no byte
}

// One write: the text before, the SetValue arguments, and the whole text expected after it.
struct WriteRow {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST(IniDocument, WritesChangeOnlyTheirLine) {
    // A replaced line becomes key=value with the key spelled as in the file, dropping its blanks
    // and trailing ";x". A new key goes right after the section's last entry, ahead of comments
    // and blank lines. A new section goes at the end with the file's line ending, and a newline is
    // put first only when the text lacks one. A value with edge blanks or edge quotes is wrapped
    // in double quotes. " " trims to the empty section name, written as [].
    const WriteRow rows[] = {
        {"replaceInPlace", "; c\n[S]\n  a = 1 ;x\n\n[T]\nb=2\n", "s", "A", "9", "; c\n[S]\na=9\n\n[T]\nb=2\n"},
        {"replaceKeepsCrLf", "[S]\r\na=1\r\n", "S", "a", "2", "[S]\r\na=2\r\n"},
        {"newKeyAfterLastEntry", "[S]\na=1\n; tail\n\n[T]\n", "S", "b", "2", "[S]\na=1\nb=2\n; tail\n\n[T]\n"},
        {"newKeyInEmptySection", "[S]\n\n[T]\nx=1\n", "S", "b", "2", "[S]\nb=2\n\n[T]\nx=1\n"},
        {"newKeyAtEndWithoutNewline", "[S]\na=1", "S", "b", "2", "[S]\na=1\nb=2"},
        {"newKeyInFirstOfTwoSections", "[S]\na=1\n[s]\nc=3\n", "S", "b", "2", "[S]\na=1\nb=2\n[s]\nc=3\n"},
        {"newSectionAtEnd", "[S]\na=1\n", "T", "b", "2", "[S]\na=1\n[T]\nb=2\n"},
        {"newSectionAfterLineWithoutNewline", "; only", "T", "b", "2", "; only\n[T]\nb=2\n"},
        {"newSectionUsesCrLfOfFile", "[S]\r\na=1\r\n", "T", "b", "2", "[S]\r\na=1\r\n[T]\r\nb=2\r\n"},
        {"emptyText", "", "Values", "Width", "640", "[Values]\nWidth=640\n"},
        {"namesTrimmedWhenWritten", "", " S ", " k ", "v", "[S]\nk=v\n"},
        {"emptyValue", "[S]\na=1\n", "S", "a", "", "[S]\na=\n"},
        {"blanksKeptByQuotes", "", "S", "a", " x ", "[S]\na=\" x \"\n"},
        {"quotesKeptByQuotes", "", "S", "a", "'q'", "[S]\na=\"'q'\"\n"},
        {"emptySectionName", "[S]\nk=1\n", " ", "k", "v", "[S]\nk=1\n[]\nk=v\n"},
        {"carriageReturnInNames", "", "S\rT", "a\rb", "v", "[S\rT]\na\rb=v\n"},
        {"carriageReturnAtEndKeptByQuotes", "", "S", "a", "x\r", "[S]\na=\"x\r\"\n"},
    };
    for (const WriteRow& r : rows) {
        TIniDocument doc(r.before);
        doc.SetValue(r.section, r.key, r.value);
        EXPECT_EQ(doc.Text(), r.after) << r.name;
        // Reading the written text back must return the exact value given, so the quoting cases
        // prove the quotes are removed again on reading.
        EXPECT_EQ(TIniDocument(doc.Text()).Value(r.section, r.key), std::string(r.value)) << r.name;
    }
}

// Each of these names or values would read back differently or break the lines around it.
// Examples: ']' ends the header early, a line break splits the line, '=' moves where the value
// starts, and a key starting with ';' or '[' turns the line into a comment or a header.
TEST(IniDocument, NamesAndValuesThatCannotBeStoredAreRefused) {
    struct Row {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
    };
    const Row rows[] = {
        {"bracketInSection", "a]b", "k", "v"},
        {"breakInSection", "a\nb", "k", "v"}, {"emptyKey", "S", "", "v"},
        {"equalsInKey", "S", "a=b", "v"},   {"commentKey", "S", ";k", "v"},
        {"headerKey", "S", "[k", "v"},      {"breakInKey", "S", "a\nb", "v"},
        {"breakInValue", "S", "k", "one\ntwo"},
    };
    const std::string before = "[S]\nk=1\n";
    for (const Row& r : rows) {
        TIniDocument doc(before);
        EXPECT_THROW(doc.SetValue(r.section, r.key, r.value), EIniFileException) << r.name;
        // The text must be unchanged after the throw, so every check has to run before the
        // document is edited.
        EXPECT_EQ(doc.Text(), before) << r.name;
    }
}

TEST(IniDocument, DeleteKeyAndEraseSection) {
    TIniDocument doc("[A]\nk=1\n; c\nK = 2\nj=3\n[B]\nk=4\n[a]\nk=5\n[C]\nz=1");
    // Lookup folds case, so both k=1 and "K = 2" go, but only in the first section named A. The k
    // in [a] survives.
    EXPECT_TRUE(doc.DeleteKey("a", "K"));
    EXPECT_EQ(doc.Text(), "[A]\n; c\nj=3\n[B]\nk=4\n[a]\nk=5\n[C]\nz=1"); // every entry of the key, first section only
    // False when nothing was removed: the key is already gone here, and on the next line the
    // section is missing.
    EXPECT_FALSE(doc.DeleteKey("A", "k"));
    EXPECT_FALSE(doc.DeleteKey("Missing", "k"));
    EXPECT_TRUE(doc.DeleteKey("C", "z"));
    EXPECT_EQ(doc.Text(), "[A]\n; c\nj=3\n[B]\nk=4\n[a]\nk=5\n[C]"); // the file still ends without a newline
    // Both [A] and [a] go with all their lines, because the names fold to the same one.
    EXPECT_TRUE(doc.EraseSection("A"));
    EXPECT_EQ(doc.Text(), "[B]\nk=4\n[C]"); // every section of the name
    EXPECT_FALSE(doc.EraseSection("A"));
    EXPECT_EQ(doc.Value("B", "k"), "4");
}

} // namespace
