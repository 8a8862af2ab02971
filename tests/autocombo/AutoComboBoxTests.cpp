// TKIVAutoComboBox on the headless desktop: keys typed into the edit field, the order of OnChange
// and OnComplete, the selection of the proposal, the switches that stop completion, the event's
// arguments and answers, and the published properties in form files.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "AutoComplete.h"
#include "FocusedCombo.h"
#include "Kivautocombobox.h"

namespace kiv {
namespace {

using namespace vcl;

// Fixture for a focused combo box, which takes keys through Type and Press. The log collects
// handler calls across each test and is cleared between the rows of table tests.
struct AutoComboBoxTest : testsupport::FocusedComboTest<TKIVAutoComboBox> {
    void AddItems(std::initializer_list<const char*> items) {
        for (const char* item : items) combo->Items()->Add(item);
    }
    // Logs "change '<text>'" and "complete <key> '<text>' +'<tail>'" in the order the handlers run.
    void Record() {
        // The "complete" entry holds the virtual key code in decimal (65 for 'A', even when 'a'
        // was typed), the text when the event fires, and the proposed tail.
        combo->OnChange = [this](TObject*) { log.push_back("change '" + combo->Text() + "'"); };
        combo->OnComplete = [this](TObject* sender, WORD key, std::string& with, bool&) {
            EXPECT_EQ(sender, combo);
            log.push_back("complete " + std::to_string(key) + " '" + combo->Text() + "' +'" + with + "'");
        };
    }
    // The text with its selection in brackets: "AP[ple]"; a lone caret shows as "|".
    std::string Field() const {
        // SelStart and SelLength count characters, and CharOffset turns them into byte offsets, so
        // a two-byte "é" is bracketed whole.
        std::string text = combo->Text();
        const size_t from = autocomplete::CharOffset(text, combo->SelStart());
        const size_t to = autocomplete::CharOffset(text, combo->SelStart() + combo->SelLength());
        if (from == to) return text.insert(from, "|");
        // The closing bracket goes in first; inserting "[" first would push the end offset one
        // byte right. For "APple" with selection 2..5 this gives "AP[ple]".
        text.insert(to, "]");
        return text.insert(from, "[");
    }

    std::vector<std::string> log;
};

// On each keystroke OnChange runs before OnComplete. Matching ignores ASCII case: "AP" finds
// "Apple" and proposes "ple".
TEST_F(AutoComboBoxTest, TypingCompletesFromTheFirstMatchingItemAfterOnChange) {
    AddItems({"Apple", "Apricot"});
    Record();
    Type("A");
    EXPECT_EQ(Field(), "A[pple]");
    Type("P"); // overwrites the proposal
    EXPECT_EQ(Field(), "AP[ple]") << "the typed part keeps the case it was typed in";
    // "APr" no longer matches "Apple", so the next item in list order, "Apricot", supplies the
    // tail.
    Type("r");
    EXPECT_EQ(Field(), "APr[icot]");
    EXPECT_EQ(log, (std::vector<std::string>{"change 'A'", "complete 65 'A' +'pple'", "change 'AP'",
                                             "complete 80 'AP' +'ple'", "change 'APr'", "complete 82 'APr' +'icot'"}));
    // CB_GETEDITSEL packs the selection start in the low word and its end in the high word: start
    // 3 and end 7 of "APricot".
    const LRESULT sel = combo->Perform(CB_GETEDITSEL, 0, 0);
    EXPECT_EQ(sel, MAKELONG(3, 7)) << "the field reports the proposal as its selection";
}

TEST_F(AutoComboBoxTest, AnItemChosenFromTheListStaysAsChosen) {
    // "Apple" is a prefix of the item before it: choosing it must not turn it into "Apple pie".
    AddItems({"Apple pie", "Apple"});
    Record();
    // Choosing with VK_DOWN fires OnChange with the item's exact text and never fires OnComplete.
    Press(VK_DOWN);
    EXPECT_EQ(combo->Text(), "Apple pie");
    Press(VK_DOWN);
    EXPECT_EQ(combo->Text(), "Apple");
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"change 'Apple pie'", "change 'Apple'"}));
    // Typing afterwards completes again.
    combo->SetText("");
    log.clear();
    Type("a");
    EXPECT_EQ(Field(), "a[pple pie]");
}

TEST_F(AutoComboBoxTest, BackspaceAndDeleteNeverCompleteButTheNextCharacterDoes) {
    AddItems({"Apple"});
    Record();
    Type("ap");
    EXPECT_EQ(Field(), "ap[ple]");
    // Backspace and Delete take away only the selected proposal and fire OnChange without
    // OnComplete. The log shows no "complete" after those changes.
    Press(VK_BACK); // removes the proposal
    EXPECT_EQ(Field(), "ap|");
    Press(VK_BACK);
    EXPECT_EQ(Field(), "a|");
    Type("p");
    EXPECT_EQ(Field(), "ap[ple]");
    Press(VK_DELETE);
    EXPECT_EQ(Field(), "ap|");
    Press(VK_HOME);
    Press(VK_DELETE); // deleting the first character leaves "p", which matches nothing anyway
    EXPECT_EQ(Field(), "|p");
    EXPECT_EQ(log, (std::vector<std::string>{"change 'a'", "complete 65 'a' +'pple'", "change 'ap'",
                                             "complete 80 'ap' +'ple'", "change 'ap'", "change 'a'", "change 'ap'",
                                             "complete 80 'ap' +'ple'", "change 'ap'", "change 'p'"}));
}

TEST_F(AutoComboBoxTest, OnlyStylesWithAnEditFieldCompleteAndOnlyWhenSwitchedOn) {
    const std::vector<std::string> completed = {"change 'a'", "complete 65 'a' +'pple'"};
    const std::vector<std::string> typedOnly = {"change 'a'"};
    // Without an edit field the base chooses the first item by its first character.
    const std::vector<std::string> chosen = {"change 'apple'"};
    struct Row {
        const char* name;
        TComboBoxStyle style;
        bool complete;
        std::string field; // after typing "a"
        std::vector<std::string> log;
    } rows[] = {
        {"drop-down", csDropDown, true, "a[pple]", completed},
        {"simple", csSimple, true, "a[pple]", completed},
        {"drop-down, completion off", csDropDown, false, "a|", typedOnly},
        {"simple, completion off", csSimple, false, "a|", typedOnly},
        {"drop-down list", csDropDownList, true, "[apple]", chosen},
        {"owner-draw fixed", csOwnerDrawFixed, true, "[apple]", chosen},
        {"owner-draw variable", csOwnerDrawVariable, true, "[apple]", chosen},
    };
    for (const Row& row : rows) {
        combo->Items()->Clear();
        // Each row clears the text under csDropDown and only then switches to the row's style.
        combo->SetStyle(csDropDown);
        combo->SetText("");
        AddItems({"apple", "apple pie"});
        combo->SetStyle(row.style);
        combo->SetComplete(row.complete);
        log.clear();
        Record();
        Type("a");
        EXPECT_EQ(Field(), row.field) << row.name;
        EXPECT_EQ(log, row.log) << row.name;
    }
}

// The first item in list order that matches wins. In the last row "Apple" is shorter than "apple "
// and no longer matches, so "apple pie" proposes "pie".
TEST_F(AutoComboBoxTest, ListOrderDecidesBetweenMatchingItems) {
    struct Row {
        const char* name;
        bool sorted;
        std::vector<const char*> items;
        std::string typed;
        std::string field;
    } rows[] = {
        {"unsorted: the order of adding", false, {"Apricot", "Apple"}, "ap", "ap[ricot]"},
        {"sorted: alphabetical", true, {"Apricot", "Apple"}, "ap", "ap[ple]"},
        {"the shorter item first", false, {"Apple", "apple pie"}, "ap", "ap[ple]"},
        {"the longer item once the first no longer matches", false, {"Apple", "apple pie"}, "apple ", "apple [pie]"},
    };
    for (const Row& row : rows) {
        combo->Items()->Clear();
        combo->SetText("");
        // Sorted is set before the items are added, so it decides the order they are stored in.
        combo->SetSorted(row.sorted);
        for (const char* item : row.items) combo->Items()->Add(item);
        Type(row.typed);
        EXPECT_EQ(Field(), row.field) << row.name;
    }
}

// MinLengthComplete counts characters, not bytes. "é" is two bytes but one character, so with a
// minimum of 2 it waits, and "éc" completes.
TEST_F(AutoComboBoxTest, MinLengthCompleteWaitsForEnoughCharacters) {
    AddItems({"apple", "\xC3\xA9" "clair"});
    combo->SetMinLength(3);
    Type("a");
    EXPECT_EQ(Field(), "a|");
    Type("p");
    EXPECT_EQ(Field(), "ap|");
    Type("p");
    EXPECT_EQ(Field(), "app[le]");

    combo->SetText("");
    combo->SetMinLength(2);
    Type("\xC3\xA9"); // one character of two bytes: still too short
    EXPECT_EQ(Field(), "\xC3\xA9|");
    Type("c");
    EXPECT_EQ(Field(), "\xC3\xA9" "c[lair]");
}

// After Ctrl+X cuts everything, the empty text with MinLengthComplete 0 matches every item. The
// first item, "Cherry", is proposed whole, not the "banana" that was cut.
TEST_F(AutoComboBoxTest, EmptyTextAfterCuttingEverythingTakesTheFirstItemWhole) {
    AddItems({"Cherry", "banana"});
    Type("b");
    EXPECT_EQ(Field(), "b[anana]");
    combo->SelectAll();
    Press('X', TShiftState{ssCtrl});
    EXPECT_EQ(Clipboard().AsText(), "banana");
    EXPECT_EQ(Field(), "[Cherry]");

    combo->SetMinLength(1);
    combo->SelectAll();
    Press('X', TShiftState{ssCtrl});
    EXPECT_EQ(Field(), "|") << "with a minimum of one the empty text stays empty";
}

TEST_F(AutoComboBoxTest, NonAsciiLettersAreComparedExactly) {
    AddItems({"\xC3\x89" "cole", "\xC3\xA9" "t\xC3\xA9"});
    Type("\xC3\xA9");
    // Only ASCII case is folded. "É" and "é" are different byte pairs, so "École" is skipped.
    EXPECT_EQ(Field(), "\xC3\xA9[t\xC3\xA9]") << "'é' passes over 'École' to 'été'";
    combo->SetText("");
    combo->Items()->Delete(1);
    // With "été" deleted, no item starts with "é", and the caret stays after it.
    Type("\xC3\xA9");
    EXPECT_EQ(Field(), "\xC3\xA9|");
}

// A change that comes without a key-down (a paste from the field's context menu) is judged by the
// key pressed last, which neither a handled change nor a program edit clears.
TEST_F(AutoComboBoxTest, ChangeWithoutKeyDownIsJudgedByTheKeyPressedLast) {
    AddItems({"Apple"});
    Clipboard().SetAsText("ap");
    // Backspace becomes the last key here. The later SetText is a program edit and does not clear
    // it, so the paste is judged as a Backspace and does not complete.
    Type("x");
    Press(VK_BACK);
    combo->SetText("");
    combo->Perform(WM_PASTE, 0, 0);
    EXPECT_EQ(Field(), "ap|") << "after Backspace";

    Press(VK_LEFT); // a key that changes nothing still counts as the last key
    combo->SetText("");
    combo->Perform(WM_PASTE, 0, 0);
    EXPECT_EQ(Field(), "ap[ple]") << "after an arrow key";
}

TEST_F(AutoComboBoxTest, OnCompleteMayReplaceOrRefuseTheCompletion) {
    AddItems({"Apple", "apricot"});
    struct Row {
        const char* name;
        std::string replaceWith; // "-": keep CompleteWith
        bool refuse;
        std::string field; // after typing "ap"
    } rows[] = {
        {"kept", "-", false, "ap[ple]"},
        {"replaced", "xyz", false, "ap[xyz]"},
        {"replaced by nothing", "", false, "ap|"},
        {"refused: no other item is tried", "-", true, "ap|"},
        {"refused with a replacement", "xyz", true, "ap|"},
    };
    for (const Row& row : rows) {
        combo->SetText("");
        std::vector<std::string> offered;
        // The handler is replaced in each row and reads that row's settings by reference.
        combo->OnComplete = [&](TObject*, WORD, std::string& with, bool& doComplete) {
            offered.push_back(with);
            EXPECT_TRUE(doComplete) << "DoComplete is True on entry";
            if (row.replaceWith != "-") with = row.replaceWith;
            if (row.refuse) doComplete = false;
        };
        Type("ap");
        EXPECT_EQ(Field(), row.field) << row.name;
        // Typing "p" after "a" gives "ap" whether "a" was completed or not.
        EXPECT_EQ(offered, (std::vector<std::string>{"pple", "ple"})) << row.name;
    }
}

// "APPLE" equals "Apple" apart from case, so the event fires with an empty tail and nothing is
// selected.
TEST_F(AutoComboBoxTest, TextEqualToAnItemExceptForCaseFiresWithNothingToAppend) {
    AddItems({"Apple"});
    std::vector<std::string> offered;
    combo->OnComplete = [&](TObject*, WORD, std::string& with, bool&) { offered.push_back(with); };
    Type("APPLE");
    EXPECT_EQ(offered, (std::vector<std::string>{"pple", "ple", "le", "e", ""}));
    EXPECT_EQ(Field(), "APPLE|") << "nothing selected, the caret at the end";
    // "APPLES" is longer than every item, so nothing matches and the event does not fire.
    Type("S");
    EXPECT_EQ(offered.size(), 5u) << "a text longer than every item fires no event";
    EXPECT_EQ(Field(), "APPLES|");
}

// The key recorded is the one OnKeyDown leaves behind: 'P' is reported as 'Z' (90). When 'L' is
// turned into VK_BACK, "appl" is not completed, though the character 'l' is still inserted.
TEST_F(AutoComboBoxTest, OnKeyDownDecidesTheKeyThatIsRecorded) {
    AddItems({"Apple"});
    std::vector<WORD> keys;
    combo->OnComplete = [&](TObject*, WORD key, std::string&, bool&) { keys.push_back(key); };
    // 'P' goes on as 'Z'; 'L' as Backspace, which stops the completion; the characters still arrive.
    combo->OnKeyDown = [](TObject*, WORD& key, TShiftState) {
        if (key == 'P') key = 'Z';
        else if (key == 'L') key = VK_BACK;
    };
    Type("ap");
    EXPECT_EQ(keys, (std::vector<WORD>{'A', 'Z'}));
    EXPECT_EQ(Field(), "ap[ple]");
    Type("pl");
    EXPECT_EQ(keys, (std::vector<WORD>{'A', 'Z', 'Z'}));
    EXPECT_EQ(Field(), "appl|");
}

TEST_F(AutoComboBoxTest, ExceptionFromOnCompleteLeavesTheTypedTextAndReachesTheCaller) {
    AddItems({"Apple"});
    // Pressing 'A' sets the last key, so the WM_CHAR messages sent directly afterwards are judged
    // as typing.
    Press('A'); // the last key; the characters below come as direct messages
    combo->SetText("");
    int changes = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    combo->OnComplete = [](TObject*, WORD, std::string& with, bool&) {
        with = "zzz";
        throw std::runtime_error("refused");
    };
    // The exception leaves Perform after OnChange has run once. The "zzz" set before the throw is
    // not applied, so the text stays "a" with the caret at its end.
    EXPECT_THROW(combo->Perform(WM_CHAR, 'a', 0), std::runtime_error);
    EXPECT_EQ(Field(), "a|");
    EXPECT_EQ(changes, 1);
    // With the handler cleared, the proposal is applied without asking.
    combo->OnComplete.Clear();
    combo->Perform(WM_CHAR, 'p', 0);
    EXPECT_EQ(Field(), "ap[ple]");
}

// Positions beyond 16 bits: the proposal is selected from the end of the typed part, not from a
// position cut to a 16-bit word.
TEST_F(AutoComboBoxTest, ProposalInAVeryLongTextIsSelectedAtTheRightPlace) {
    // 70000 is past 65535, the largest value a 16-bit position can hold. After "b" is typed,
    // SelStart is 70001 and the 4-character "tail" is selected.
    const std::string typed(70000, 'a');
    combo->Items()->Add(typed + "btail");
    combo->SetText(typed);
    combo->SetSelStart(70000);
    Type("b");
    EXPECT_EQ(combo->Text(), typed + "btail");
    EXPECT_EQ(combo->SelStart(), 70001);
    EXPECT_EQ(combo->SelLength(), 4);
    EXPECT_EQ(combo->SelText(), "tail");
}

// A new box has Complete true, MinLengthComplete 0 and no OnComplete; its style is the base's
// csDropDown.
TEST_F(AutoComboBoxTest, NewBoxDefaultsAndPublishedPropertiesAfterTheBase) {
    TKIVAutoComboBox box(nullptr);
    EXPECT_TRUE(box.Complete());
    EXPECT_EQ(box.MinLengthComplete(), 0);
    EXPECT_FALSE(box.OnComplete.Assigned());
    EXPECT_EQ(box.Style(), csDropDown) << "the rest is the base's";

    std::vector<std::string> names;
    for (const TPropInfo* p : TKIVAutoComboBox::StaticClassInfo().Properties()) names.push_back(p->Name);
    // The box's three own properties come last in the class's property list, after the base's,
    // which include OnChange.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"Complete", "MinLengthComplete", "OnComplete"}));
    EXPECT_NE(std::find(names.begin(), names.end(), "OnChange"), names.end());

    // The box is made by class name through the registry, and its properties are set through RTTI.
    // 65535 is kept whole, and ordinal 0 sets Complete to false.
    std::unique_ptr<TComponent> made(FindClass("TKIVAutoComboBox")->Create(nullptr));
    SetOrdProp(made.get(), "MinLengthComplete", 65535);
    SetOrdProp(made.get(), "Complete", 0);
    auto* created = dynamic_cast<TKIVAutoComboBox*>(made.get());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->MinLengthComplete(), 65535);
    EXPECT_FALSE(created->Complete());
}

// Box1 holds only the construction values, yet both properties must still be written to the form
// text.
TEST_F(AutoComboBoxTest, FormFilesAlwaysHoldBothPropertiesAndReadThemBack) {
    const char* const source = R"(object Form1: TForm
  Left = 0
  Top = 0
  ClientHeight = 80
  ClientWidth = 160
  object Box1: TKIVAutoComboBox
    Left = 8
    Top = 8
    Width = 120
    Height = 21
    TabOrder = 0
    Complete = True
    MinLengthComplete = 0
  end
  object Box2: TKIVAutoComboBox
    Left = 8
    Top = 40
    Width = 120
    Height = 21
    TabOrder = 1
    Items.Strings = (
      'one')
    Complete = False
    MinLengthComplete = 3
  end
end
)";
    std::unique_ptr<TComponent> root(ReadComponentFromText(source, nullptr));
    auto* first = dynamic_cast<TKIVAutoComboBox*>(root->FindComponent("Box1"));
    auto* second = dynamic_cast<TKIVAutoComboBox*>(root->FindComponent("Box2"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->Complete());
    EXPECT_EQ(first->MinLengthComplete(), 0);
    EXPECT_FALSE(second->Complete());
    EXPECT_EQ(second->MinLengthComplete(), 3);
    EXPECT_EQ(second->Items()->Get(0), "one");

    const std::string written = WriteComponentToText(root.get());
    const size_t box2 = written.find("object Box2");
    ASSERT_NE(box2, std::string::npos) << written;
    // Splitting at "object Box2" lets each box's lines be checked on their own.
    const std::string one = written.substr(0, box2), two = written.substr(box2);
    EXPECT_NE(one.find("Complete = True"), std::string::npos) << "written even with the construction value";
    EXPECT_NE(one.find("MinLengthComplete = 0"), std::string::npos) << written;
    EXPECT_NE(two.find("Complete = False"), std::string::npos) << written;
    EXPECT_NE(two.find("MinLengthComplete = 3"), std::string::npos) << written;
    // Reading the written text back and writing it again must give the same text.
    std::unique_ptr<TComponent> again(ReadComponentFromText(written, nullptr));
    EXPECT_EQ(WriteComponentToText(again.get()), written);
}

} // namespace
} // namespace kiv
