// The completion pass as pure functions: the ASCII upper-casing, character counting in UTF-8,
// the switches that allow a completion, the first matching item and the edit that applies it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AutoComplete.h"

namespace kiv::autocomplete {
namespace {

// Two-byte UTF-8 characters that differ only in their second byte, so an ASCII-only case fold
// leaves them unequal; the rows use them to check that counting, offsets and matching work on
// characters rather than bytes.
const std::string eAcute = "\xC3\xA9";       // é
const std::string capitalEAcute = "\xC3\x89"; // É

// The lambda captures the vector by reference, so the returned ItemSource must not outlive it;
// at() throws on an index past the end, so any read beyond the given count fails the test instead
// of reading garbage.
ItemSource From(const std::vector<std::string>& items) {
    return [&items](int i) { return items.at(static_cast<size_t>(i)); };
}

// Only the bytes a to z are raised: the backquote and the opening brace sit just outside that
// range and stay, and every byte of a multi-byte UTF-8 character is left alone, so é never turns
// into É.
TEST(AutoCompleteText, AsciiUpperCaseChangesOnlyAToZ) {
    struct Row {
        const char* name;
        std::string in, out;
    } rows[] = {
        {"lower letters", "apple", "APPLE"},
        {"mixed case and digits", "aPp1e-z", "APP1E-Z"},
        {"empty", "", ""},
        {"the bytes around a-z", "`a{z@", "`A{Z@"},
        {"accented letters stay", eAcute + "clair", eAcute + "CLAIR"},
        {"sharp s and u umlaut stay", "\xC3\x9F\xC3\xBC", "\xC3\x9F\xC3\xBC"},
    };
    for (const Row& row : rows) EXPECT_EQ(AsciiUpperCase(row.in), row.out) << row.name;
}

// CharLength counts code points, and CharOffset turns a count of characters into a byte offset,
// clamped to the byte size; for example, "a" plus a three-byte character plus "b" with count 2
// gives 1 + 3 = 4, and "ab" with count 5 stops at 2.
TEST(AutoCompleteText, CharactersCountCodePointsNotBytes) {
    struct Row {
        const char* name;
        std::string text;
        int length;
        int count;     // argument of CharOffset
        size_t offset; // its result
    } rows[] = {
        {"ascii", "abc", 3, 2, 2},
        {"two-byte character first", eAcute + "ab", 3, 1, 2},
        {"three-byte character", "a\xE2\x82\xAC" "b", 3, 2, 4},
        {"count past the end", "ab", 2, 5, 2},
        {"empty", "", 0, 0, 0},
        {"zero characters", eAcute, 1, 0, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CharLength(row.text), row.length) << row.name;
        EXPECT_EQ(CharOffset(row.text, row.count), row.offset) << row.name;
    }
}

// Each row turns off one condition from the all-allowing switches; key 8 is backspace and key 46
// is delete, and key 0 means no key yet and still allows. The minimum is compared with the
// character count: two é are four bytes but two characters, which is below 3. A text of 65534
// characters is still one short of 65535.
TEST(AutoCompleteSwitches, EachSwitchCanRefuse) {
    const TCompletionSwitches on{true, vcl::csDropDown, 'A', 0};
    struct Row {
        const char* name;
        TCompletionSwitches switches;
        std::string text;
        bool allowed;
    } rows[] = {
        {"drop-down", on, "a", true},
        {"simple", {true, vcl::csSimple, 'A', 0}, "a", true},
        {"completion off", {false, vcl::csDropDown, 'A', 0}, "a", false},
        {"drop-down list", {true, vcl::csDropDownList, 'A', 0}, "a", false},
        {"owner-draw fixed", {true, vcl::csOwnerDrawFixed, 'A', 0}, "a", false},
        {"owner-draw variable", {true, vcl::csOwnerDrawVariable, 'A', 0}, "a", false},
        {"backspace", {true, vcl::csDropDown, 8, 0}, "a", false},
        {"delete", {true, vcl::csDropDown, 46, 0}, "a", false},
        {"no key yet", {true, vcl::csDropDown, 0, 0}, "a", true},
        {"ctrl+x", {true, vcl::csDropDown, 'X', 0}, "", true},
        {"shorter than the minimum", {true, vcl::csDropDown, 'A', 3}, "ap", false},
        {"as long as the minimum", {true, vcl::csDropDown, 'A', 3}, "app", true},
        {"minimum counts characters", {true, vcl::csDropDown, 'A', 3}, eAcute + eAcute, false},
        {"largest minimum", {true, vcl::csDropDown, 'A', 65535}, std::string(65534, 'a'), false},
    };
    for (const Row& row : rows) EXPECT_EQ(CompletionAllowed(row.switches, row.text), row.allowed) << row.name;
}

// A match is a case-insensitive ASCII prefix, the first one in list order wins, and CompleteWith
// is the item's remaining tail with the item's own case. For example, "AP" against "Apple" gives
// index 0 and "ple", while "apple " skips "Apple" and takes "apple pie" with tail "pie". Empty
// text matches the first item and proposes all of it. A lone lead byte does not match the start of
// a whole two-byte character.
TEST(AutoCompleteMatch, FirstItemThatBeginsWithTheTextWins) {
    struct Row {
        const char* name;
        std::vector<std::string> items;
        std::string text;
        int index; // -1: no proposal
        std::string completeWith;
    } rows[] = {
        {"worked example", {"Apple", "Apricot"}, "AP", 0, "ple"},
        {"typed on", {"Apple", "Apricot"}, "APr", 1, "icot"},
        {"first of two in list order", {"Apple", "apple pie"}, "ap", 0, "ple"},
        {"later item once the first no longer matches", {"Apple", "apple pie"}, "apple ", 1, "pie"},
        {"equal except for case", {"Apple"}, "APPLE", 0, ""},
        {"longer than every item", {"Apple", "Apricot"}, "Apricots", -1, ""},
        {"no item matches", {"Apple", "Apricot"}, "b", -1, ""},
        {"empty text takes the first item whole", {"Banana", "Apple"}, "", 0, "Banana"},
        {"empty list", {}, "a", -1, ""},
        {"accented letters compared exactly", {capitalEAcute + "clair"}, eAcute, -1, ""},
        {"accented letter equal", {"x", eAcute + "clair"}, eAcute, 1, "clair"},
        {"tail after a multi-byte prefix", {"caf" + eAcute + " noir"}, "CAF" + eAcute, 0, " noir"},
        {"a lone lead byte is no prefix of the whole character", {eAcute + "x"}, "\xC3", -1, ""},
        {"case of the tail kept", {"abCDef"}, "ABc", 0, "Def"},
    };
    for (const Row& row : rows) {
        // The source binds to row.items, which lives for the whole loop body and so outlasts this
        // call.
        const std::optional<TCompletionProposal> found =
            FindCompletion(row.text, static_cast<int>(row.items.size()), From(row.items));
        if (row.index < 0) {
            EXPECT_FALSE(found.has_value()) << row.name;
            continue;
        }
        ASSERT_TRUE(found.has_value()) << row.name;
        EXPECT_EQ(found->ItemIndex, row.index) << row.name;
        EXPECT_EQ(found->CompleteWith, row.completeWith) << row.name;
        // TypedLength is the typed text's length in characters, whatever the byte size.
        EXPECT_EQ(found->TypedLength, CharLength(row.text)) << row.name;
    }
}

// The source records every index it is asked for: "zero" fails and "Apple" matches at index 1, so
// reading stops at 1. With key 8 (backspace) the switches refuse before any item is read.
TEST(AutoCompleteMatch, StopsAtTheFirstMatchAndProposesNothingWhenRefused) {
    const std::vector<std::string> items = {"zero", "Apple", "Apricot", "apple"};
    std::vector<int> asked;
    const ItemSource source = [&](int i) {
        asked.push_back(i);
        return items.at(static_cast<size_t>(i));
    };
    const std::optional<TCompletionProposal> found =
        ProposeCompletion({true, vcl::csDropDown, 'P', 0}, "ap", static_cast<int>(items.size()), source);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->ItemIndex, 1);
    EXPECT_EQ(asked, (std::vector<int>{0, 1})) << "no item after the match is read";

    asked.clear();
    EXPECT_FALSE(ProposeCompletion({true, vcl::csDropDown, 8, 0}, "ap", static_cast<int>(items.size()), source));
    EXPECT_TRUE(asked.empty()) << "a refused pass reads no item";
}

// The new text is current followed by with, and the selection runs from the typed end to the new
// end, counted in characters. For example, "café" is 4 characters, and appending " noir" selects 4
// to 9. A typed count of 4 on the one-character "a" collapses the selection to the end, 3.
// Positions above 65535 are kept whole.
TEST(AutoCompleteEdit, AppendsAndSelectsFromTheTypedEndToTheTextEnd) {
    struct Row {
        const char* name;
        std::string current, with;
        int typed;
        std::string text;
        int selStart, selEnd;
    } rows[] = {
        {"worked example", "AP", "ple", 2, "APple", 2, 5},
        {"nothing to append: caret at the end", "APPLE", "", 5, "APPLE", 5, 5},
        {"handler text", "ap", "xyz", 2, "apxyz", 2, 5},
        {"empty text, whole item", "", "Banana", 0, "Banana", 0, 6},
        {"characters, not bytes", "caf" + eAcute, " noir", 4, "caf" + eAcute + " noir", 4, 9},
        {"typed part gone meanwhile", "a", "bc", 4, "abc", 3, 3},
        {"beyond sixteen bits", std::string(70000, 'a'), "tail", 70000, std::string(70000, 'a') + "tail", 70000,
         70004},
    };
    for (const Row& row : rows) {
        const TCompletionEdit edit = ApplyCompletion(row.current, row.with, row.typed);
        EXPECT_EQ(edit.Text, row.text) << row.name;
        EXPECT_EQ(edit.SelStart, row.selStart) << row.name;
        EXPECT_EQ(edit.SelEnd, row.selEnd) << row.name;
    }
}

} // namespace
} // namespace kiv::autocomplete
