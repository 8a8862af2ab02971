/*
 * Exercises TComboBox through a fixture that supplies the focused combo, its form and the Type and
 * Press key helpers. ComboBoxTest adds a shared log, which Record fills from the OnKeyDown and
 * OnChange handlers, and EditSel, which unpacks the CB_GETEDITSEL result. The tests drive the
 * control by keys, messages, mouse clicks and property setters, then compare text, selection, item
 * index and the order of handler calls. Further tests cover the published-property metadata, the
 * drop-down window's geometry, owner drawing, a descendant that edits the field inside Change, and
 * reading and writing the form text format.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include <vcl/vcl.h>
#include "FocusedCombo.h"

namespace {

using namespace vcl;

// Takes the combo, form, Type and Press members from testsupport::FocusedComboTest<TComboBox>;
// Record must be called before the actions whose handler calls are to be logged.
struct ComboBoxTest : testsupport::FocusedComboTest<TComboBox> {
    // Records "keydown <key> '<text>'" and "change '<text>'" in the order the handlers run.
    void Record() {
        // Each handler reads Text() at the moment it runs, so a keydown entry shows the text
        // before the key takes effect and a change entry shows it after the edit.
        combo->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
            log.push_back("keydown " + std::to_string(key) + " '" + combo->Text() + "'");
        };
        combo->OnChange = [this](TObject*) { log.push_back("change '" + combo->Text() + "'"); };
    }
    // With zero wParam and lParam, the result holds the start in the low word and the end in the
    // high word, so only positions up to 65535 come back intact here.
    std::pair<int, int> EditSel() {
        const LRESULT r = combo->Perform(CB_GETEDITSEL, 0, 0);
        return {LOWORD(static_cast<uint64_t>(r)), HIWORD(static_cast<uint64_t>(r))};
    }

    std::vector<std::string> log;
};

TEST_F(ComboBoxTest, NewComboBoxHasTheClassLibraryDefaults) {
    // Built with no owner and no parent; only the defaults the object itself sets are checked.
    TComboBox box(nullptr);
    EXPECT_EQ(box.Style(), csDropDown);
    EXPECT_EQ(box.Color(), clWindow);
    EXPECT_FALSE(box.ParentColor());
    EXPECT_TRUE(box.TabStop());
    EXPECT_EQ(box.DropDownCount(), 8);
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(box.Width(), 145);
    // Height follows the font: a taller font makes a taller field.
    const int before = box.Height(), lineBefore = box.ItemHeight();
    EXPECT_GT(before, lineBefore);
    // Doubling the font height must grow ItemHeight, and Height must grow by the same amount, so
    // the difference (the margins) stays fixed.
    box.Font()->SetHeight(box.Font()->Height() * 2);
    EXPECT_GT(box.ItemHeight(), lineBefore);
    EXPECT_EQ(box.Height() - box.ItemHeight(), before - lineBefore) << "the margins stay the same";

    // Published in the class library's order, creatable by name, set by name.
    std::vector<std::string> names;
    // Properties() lists the names in published order, which the loop below compares pair by pair.
    for (const TPropInfo* p : TComboBox::StaticClassInfo().Properties()) names.push_back(p->Name);
    const std::vector<std::string> order = {"Style", "Color", "DropDownCount", "Font", "ItemHeight", "MaxLength",
                                            "Sorted", "TabOrder", "TabStop", "Text", "OnChange", "OnDrawItem",
                                            "OnDropDown", "OnKeyDown", "OnMeasureItem", "Items"};
    // Returns names.size() for a name that is absent, which the ASSERT_LT catches before the order
    // comparison could pass by accident.
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    for (size_t i = 1; i < order.size(); ++i) {
        ASSERT_LT(at(order[i]), static_cast<long>(names.size())) << order[i];
        EXPECT_LT(at(order[i - 1]), at(order[i])) << order[i - 1] << " before " << order[i];
    }
    // Created by class name with no owner, so the unique_ptr is its only owner; SetEnumProp takes
    // the enum's identifier as a string.
    std::unique_ptr<TComponent> made(FindClass("TComboBox")->Create(nullptr));
    SetEnumProp(made.get(), "Style", "csDropDownList");
    SetOrdProp(made.get(), "DropDownCount", 12);
    auto* created = dynamic_cast<TComboBox*>(made.get());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Style(), csDropDownList);
    EXPECT_EQ(created->DropDownCount(), 12);
}

TEST_F(ComboBoxTest, KeyDownRunsBeforeChangeAndChangeSeesTheEditedText) {
    Record();
    // Trace: "ab" is typed, Left moves the caret to 1 without a change, Backspace deletes "a"
    // leaving "b", and Delete removes "b" leaving "".
    Type("ab");
    Press(VK_LEFT); // no change: caret only
    Press(VK_BACK);
    Press(VK_DELETE);
    EXPECT_EQ(log, (std::vector<std::string>{"keydown 65 ''", "change 'a'", "keydown 66 'a'", "change 'ab'",
                                             "keydown 37 'ab'", "keydown 8 'ab'", "change 'b'", "keydown 46 'b'",
                                             "change ''"}));

    log.clear();
    // Only the first line of the clipboard is pasted, so "xy" arrives; holding Ctrl logs key 17
    // before key 86.
    Clipboard().SetAsText("xy\nsecond line");
    Press('V', TShiftState{ssCtrl});
    EXPECT_EQ(log, (std::vector<std::string>{"keydown 17 ''", "keydown 86 ''", "change 'xy'"}));
    EXPECT_EQ(combo->Text(), "xy");
}

TEST_F(ComboBoxTest, CutCopyPasteUseTheClipboard) {
    Type("hello");
    // Selects characters 1 to 4 of "hello", that is "ell"; copying leaves the text as it was.
    combo->Perform(CB_SETEDITSEL, 0, MAKELONG(1, 4));
    Press('C', TShiftState{ssCtrl});
    EXPECT_EQ(Clipboard().AsText(), "ell");
    EXPECT_EQ(combo->Text(), "hello");
    Record();
    // Cutting leaves "ho" with the caret at 1, where the selection began; pasting at the end then
    // gives "hoell" with the caret at 5.
    Press('X', TShiftState{ssCtrl});
    EXPECT_EQ(combo->Text(), "ho");
    EXPECT_EQ(log.back(), "change 'ho'");
    EXPECT_EQ(EditSel(), std::make_pair(1, 1));
    Press(VK_END);
    Press('V', TShiftState{ssCtrl});
    EXPECT_EQ(combo->Text(), "hoell");
    EXPECT_EQ(EditSel(), std::make_pair(5, 5));
}

// Each row checks how the selection is normalised: a reversed pair is put in order, an end of -1
// or past the text means the end (6), and a start of -1 drops the selection, leaving the caret
// where it was.
TEST_F(ComboBoxTest, EditSelPacksStartInLowWordAndEndInHighWord) {
    combo->SetText("abcdef");
    struct Row {
        const char* name;
        int start, end;
        int wantStart, wantEnd;
    } rows[] = {
        {"middle", 2, 4, 2, 4},
        {"reversed", 4, 1, 1, 4},
        {"to the end", 3, -1, 3, 6},
        {"past the end", 1, 50, 1, 6},
        {"empty at start", 0, 0, 0, 0},
        {"no selection", -1, 0, 5, 5},
    };
    for (const Row& row : rows) {
        // Resetting to 2..5 before each row gives the "no selection" row a known caret at 5.
        combo->Perform(CB_SETEDITSEL, 0, MAKELONG(2, 5)); // the caret at 5
        combo->Perform(CB_SETEDITSEL, 0, MAKELONG(row.start, row.end));
        EXPECT_EQ(EditSel(), std::make_pair(row.wantStart, row.wantEnd)) << row.name;
        EXPECT_EQ(combo->SelStart(), row.wantStart) << row.name;
        EXPECT_EQ(combo->SelLength(), row.wantEnd - row.wantStart) << row.name;
    }
    DWORD start = 99, end = 99;
    combo->Perform(CB_SETEDITSEL, 0, MAKELONG(2, 3));
    // Given pointers in wParam and lParam, CB_GETEDITSEL writes the start and end into the DWORDs;
    // the 99s show they were overwritten.
    combo->Perform(CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 3u);
    EXPECT_EQ(combo->SelText(), "c");
    // MAKELONG puts its first argument in the low word and its second in the high word.
    EXPECT_EQ(MAKELONG(3, 7), 0x00070003);
    // The same through the control's window.
    SendMessage(combo->Handle(), CB_SETEDITSEL, 0, MAKELONG(4, 6));
    EXPECT_EQ(combo->SelText(), "ef");
    EXPECT_EQ(SendMessage(combo->Handle(), CB_GETEDITSEL, 0, 0), MAKELONG(4, 6));
}

TEST_F(ComboBoxTest, TypingReplacesTheSelection) {
    combo->SetText("APple");
    // Selects "ple" in "APple", so the typed "r" replaces it; keydown still sees "APple".
    combo->Perform(CB_SETEDITSEL, 0, MAKELONG(2, 5));
    Record();
    Type("r");
    EXPECT_EQ(combo->Text(), "APr");
    EXPECT_EQ(EditSel(), std::make_pair(3, 3));
    EXPECT_EQ(log, (std::vector<std::string>{"keydown 82 'APple'", "change 'APr'"}));

    // Backspace over a selection removes the selection only.
    combo->SetText("abcdef");
    // Selects "bc" in "abcdef"; Backspace removes only those characters and leaves "adef".
    combo->Perform(CB_SETEDITSEL, 0, MAKELONG(1, 3));
    Press(VK_BACK);
    EXPECT_EQ(combo->Text(), "adef");
    // Shift+Left extends from the caret, typing replaces the extended range.
    Press(VK_END);
    Press(VK_LEFT, TShiftState{ssShift});
    Press(VK_LEFT, TShiftState{ssShift});
    EXPECT_EQ(combo->SelText(), "ef");
    Type("Z");
    EXPECT_EQ(combo->Text(), "adZ");
    Press(VK_HOME);
    // The caret goes to 1 after the two-byte character, so Delete removes the "a" that follows it.
    Type("\xC3\xA9"); // a two-byte character counts as one position
    EXPECT_EQ(combo->Text(), "\xC3\xA9" "adZ");
    EXPECT_EQ(EditSel(), std::make_pair(1, 1));
    Press(VK_DELETE);
    EXPECT_EQ(combo->Text(), "\xC3\xA9" "dZ");
}

TEST_F(ComboBoxTest, MaxLengthLimitsTypingAndPasting) {
    combo->SetMaxLength(4);
    Record();
    // The fifth character, "e", is refused: its keydown is logged but no change follows.
    Type("abcde");
    EXPECT_EQ(combo->Text(), "abcd");
    EXPECT_EQ(log.back(), "keydown 69 'abcd'") << "a refused character changes nothing";
    Clipboard().SetAsText("XYZ");
    // Over the selection 1..3 of "abcd", the room left is 4 - 2 = 2, so "XYZ" is cut to "XY",
    // giving "aXYd".
    combo->Perform(CB_SETEDITSEL, 0, MAKELONG(1, 3));
    Press('V', TShiftState{ssCtrl});
    EXPECT_EQ(combo->Text(), "aXYd") << "the pasted text is cut to the room left";
    // MaxLength 0 lifts the limit; typing continues at the caret left after the paste, at 3,
    // giving "aXYefd".
    combo->SetMaxLength(0);
    Type("ef");
    EXPECT_EQ(combo->Text(), "aXYefd");
}

TEST_F(ComboBoxTest, DropDownListRefusesFreeTextAndChoosesByFirstCharacter) {
    combo->Items()->Add("Banana");
    combo->Items()->Add("apple");
    combo->Items()->Add("Avocado");
    combo->SetStyle(csDropDownList);
    Record();
    int clicks = 0;
    combo->OnClick = [&](TObject*) { ++clicks; };
    // In this style a key picks the first item in list order whose first character matches
    // regardless of case, so "apple" at index 1 wins over "Avocado".
    Type("a");
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "apple");
    // Neither this key, Backspace, Delete nor the paste below changes the text or raises a change;
    // only the keydown entries appear in the log.
    Type("x"); // no item starts with x: nothing changes
    EXPECT_EQ(combo->Text(), "apple");
    Press(VK_BACK);
    Press(VK_DELETE);
    Clipboard().SetAsText("free");
    Press('V', TShiftState{ssCtrl});
    EXPECT_EQ(combo->Text(), "apple");
    // No edit selection can be set in this style, so the message returns CB_ERR.
    EXPECT_EQ(combo->Perform(CB_SETEDITSEL, 0, MAKELONG(0, 1)), CB_ERR);
    Press(VK_DOWN);
    EXPECT_EQ(combo->Text(), "Avocado");
    // One click came from choosing "apple" by key and one from moving to "Avocado" with Down.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"keydown 65 ''", "change 'apple'", "keydown 88 'apple'",
                                             "keydown 8 'apple'", "keydown 46 'apple'", "keydown 17 'apple'",
                                             "keydown 86 'apple'", "keydown 40 'apple'", "change 'Avocado'"}));
}

TEST_F(ComboBoxTest, ItemIndexAndTextFollowEachOther) {
    combo->Items()->Add("one");
    combo->Items()->Add("two");
    combo->Items()->Add("three");
    // Choosing an item copies its string into the text, selects all of it, and is reported by
    // CB_GETCURSEL.
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), "two");
    EXPECT_EQ(combo->SelText(), "two") << "choosing an item selects its text";
    EXPECT_EQ(combo->Perform(CB_GETCURSEL, 0, 0), 1);
    combo->SetItemIndex(-1);
    EXPECT_EQ(combo->Text(), "");
    combo->SetItemIndex(7); // out of range: no item
    EXPECT_EQ(combo->ItemIndex(), -1);
    // Typing the text of an item chooses it; typing on leaves no chosen item.
    Type("three");
    EXPECT_EQ(combo->ItemIndex(), 2);
    Type("x");
    EXPECT_EQ(combo->ItemIndex(), -1);
    // The chosen item follows its string when items come or go before it; deleting it leaves none.
    combo->SetItemIndex(2);
    // Inserting before the chosen item moves the index from 2 to 3, and deleting item 0 moves it
    // back; deleting the chosen item itself leaves -1.
    combo->Items()->Insert(0, "zero");
    EXPECT_EQ(combo->ItemIndex(), 3);
    combo->Items()->Delete(0);
    EXPECT_EQ(combo->ItemIndex(), 2);
    combo->Items()->Delete(2);
    EXPECT_EQ(combo->ItemIndex(), -1);
    // Sorting keeps the chosen string chosen.
    combo->SetItemIndex(1);
    // After sorting, the items are one, three, two; the index follows "two" to its new position.
    combo->SetSorted(true);
    EXPECT_EQ(combo->Items()->Get(combo->ItemIndex()), "two");
    EXPECT_EQ(combo->Items()->Get(0), "one");
}

TEST_F(ComboBoxTest, DropDownListWindowOpensBelowAndChoosesByClick) {
    for (const char* item : {"zero", "one", "two", "three", "four"}) combo->Items()->Add(item);
    combo->SetDropDownCount(3);
    int drops = 0, clicks = 0;
    combo->OnDropDown = [&](TObject*) { ++drops; };
    combo->OnClick = [&](TObject*) { ++clicks; };
    Record();
    // F4 opens the list, and OnDropDown counts it as the first drop.
    Press(VK_F4);
    ASSERT_TRUE(combo->DroppedDown());
    EXPECT_EQ(combo->Perform(CB_GETDROPPEDSTATE, 0, 0), 1);
    HWND list = combo->ListWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    // Directly below the control, as wide, DropDownCount lines high plus its one-pixel border.
    TRect bounds;
    GetWindowRect(list, bounds);
    const TPoint corner = combo->ClientToScreen(Point(0, combo->Height()));
    // The list window is one ItemHeight per line for DropDownCount lines, plus 2 pixels for a
    // one-pixel border at the top and at the bottom.
    EXPECT_EQ(bounds, Rect(corner.X, corner.Y, corner.X + combo->Width(), corner.Y + 3 * combo->ItemHeight() + 2));

    // Escape destroys the list window, not just hiding it, and the form stays visible.
    Press(VK_ESCAPE); // closes the list, and is no dialog key meanwhile
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ListWindow(), nullptr);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_TRUE(form->Visible());

    // wParam 1 opens the list by message, which counts as the second drop.
    combo->Perform(CB_SHOWDROPDOWN, 1, 0);
    ASSERT_NE(combo->ListWindow(), nullptr);
    EXPECT_EQ(drops, 2);
    log.clear();
    // Moving over a line highlights it without choosing; a click on the third line chooses "two"
    // and closes the list.
    Desktop().MoveMouse(corner.X + 5, corner.Y + 1 + 1);
    Application->ProcessMessages();
    EXPECT_EQ(combo->ItemIndex(), -1);
    Desktop().Click(corner.X + 5, corner.Y + 1 + 2 * combo->ItemHeight() + 1);
    Application->ProcessMessages();
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), "two");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"change 'two'"}));
    EXPECT_TRUE(combo->Focused()) << "the list never takes the focus";
}

// Owner-drawn lines: the list window asks each line's height and has the owner draw it; the
// field draws the chosen item with odComboBoxEdit.
TEST_F(ComboBoxTest, OwnerDrawVariableMeasuresAndDrawsEachLine) {
    for (const char* item : {"a", "b", "c", "d"}) combo->Items()->Add(item);
    combo->SetStyle(csOwnerDrawVariable);
    combo->SetDropDownCount(3);
    // Line heights are 4, 8, 12 and 16, so the first three lines stack at 0-4, 4-12 and 12-24, and
    // the client height is 24.
    combo->OnMeasureItem = [](TWinControl*, int index, int& height) { height = 4 * (index + 1); };
    std::vector<std::string> drawn;
    combo->OnDrawItem = [&](TWinControl* control, int index, TRect r, TOwnerDrawState state) {
        ASSERT_EQ(control, combo);
        ASSERT_NE(combo->Canvas()->Handle(), nullptr);
        drawn.push_back(std::to_string(index) + " " + std::to_string(r.Top) + "-" + std::to_string(r.Bottom) +
                        (state.Contains(odSelected) ? " selected" : "") +
                        (state.Contains(odComboBoxEdit) ? " edit" : ""));
    };
    combo->SetItemIndex(1);
    Application->ProcessMessages();
    Press(VK_F4);
    HWND list = combo->ListWindow();
    ASSERT_NE(list, nullptr);
    TRect client;
    GetClientRect(list, client);
    EXPECT_EQ(client.Bottom, 4 + 8 + 12) << "the first DropDownCount lines, measured";
    // The field's item: inside the edge and a one-pixel margin.
    const std::string field = "1 3-" + std::to_string(combo->Height() - 3) + " selected edit";
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), field), drawn.end()) << ::testing::PrintToString(drawn);
    // Dropping the field's drawing leaves only the list's own lines, to compare them in order.
    drawn.erase(std::remove_if(drawn.begin(), drawn.end(),
                               [](const std::string& d) { return d.find("edit") != std::string::npos; }),
                drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"0 0-4", "1 4-12 selected", "2 12-24"}));

    // A click at y = 13 of the list is on the third line.
    TPoint at{5, 13};
    ClientToScreen(list, at);
    Desktop().Click(at.X, at.Y);
    Application->ProcessMessages();
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_FALSE(combo->DroppedDown());
}

// A descendant that proposes the rest of the first item starting with the typed text, the way a
// derived class uses the key and change hooks: it edits the text and selection inside Change.
class TProposingComboBox : public TComboBox {
public:
    using TComboBox::TComboBox;
    // Set after the base KeyDown has run, so Change, which runs after the keydown, knows which key
    // caused the edit.
    WORD lastKey = 0;

protected:
    void KeyDown(WORD& Key, TShiftState Shift) override {
        TComboBox::KeyDown(Key, Shift);
        lastKey = Key;
    }
    void Change() override {
        // The base Change runs first, so OnChange sees the typed text before the proposal; the
        // list of seen texts never holds a proposed text.
        TComboBox::Change();
        // After Backspace or Delete nothing is proposed, so removing text does not complete it
        // again.
        if (lastKey == VK_BACK || lastKey == VK_DELETE) return;
        const std::string typed = Text();
        for (int i = 0; i < Items()->Count(); ++i) {
            const std::string item = Items()->Get(i);
            // The prefix is compared by byte size with CompareText; the typed part is kept as
            // typed, and the selection covers the appended tail.
            if (item.size() < typed.size() || CompareText(item.substr(0, typed.size()), typed) != 0) continue;
            SetText(typed + item.substr(typed.size()));
            Perform(CB_SETEDITSEL, 0, MAKELONG(static_cast<int>(typed.size()), static_cast<int>(Text().size())));
            return;
        }
    }
};

TEST_F(ComboBoxTest, ChangeMayEditTextAndSelectionOfTheField) {
    // Owned by the form, which frees it, so no delete follows.
    auto* box = new TProposingComboBox(form.get());
    box->SetParent(form.get());
    box->Items()->Add("Apple");
    box->Items()->Add("Apricot");
    box->SetFocus();
    std::vector<std::string> seen;
    box->OnChange = [&](TObject*) { seen.push_back(box->Text()); };
    Type("AP");
    EXPECT_EQ(box->Text(), "APple");
    EXPECT_EQ(box->SelText(), "ple");
    // "r" replaces the selected "ple", and "APr" then proposes "Apricot", selecting the 4
    // characters after position 3.
    Type("r"); // replaces the proposal
    EXPECT_EQ(box->Text(), "APricot");
    EXPECT_EQ(box->SelStart(), 3);
    EXPECT_EQ(box->SelLength(), 4);
    Press(VK_BACK); // removes the proposal and proposes nothing
    EXPECT_EQ(box->Text(), "APr");
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "AP", "APr", "APr"}));
}

TEST_F(ComboBoxTest, FormFileRoundTripKeepsItemsAndText) {
    // Sorted = True makes the strings load in order (apple, b's, cherry), and the doubled quote in
    // 'b''s' reads back as one quote.
    const char* const source = R"(object Form1: TForm
  Left = 0
  Top = 0
  ClientHeight = 80
  ClientWidth = 160
  object ComboBox1: TComboBox
    Left = 8
    Top = 8
    Width = 120
    Height = 21
    Sorted = True
    TabOrder = 0
    Text = 'cherry'
    Items.Strings = (
      'cherry'
      'apple'
      'b''s')
  end
end
)";
    std::unique_ptr<TComponent> root(ReadComponentFromText(source, nullptr));
    auto* box = dynamic_cast<TComboBox*>(root->FindComponent("ComboBox1"));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->Items()->Count(), 3);
    EXPECT_EQ(box->Items()->Get(0), "apple");
    EXPECT_EQ(box->Items()->Get(1), "b's");
    EXPECT_EQ(box->Text(), "cherry");
    EXPECT_TRUE(box->Sorted());
    const std::string written = WriteComponentToText(root.get());
    EXPECT_NE(written.find("Items.Strings = ("), std::string::npos) << written;
    EXPECT_NE(written.find("Text = 'cherry'"), std::string::npos) << written;
    // Style still has its default, so it is not written.
    EXPECT_EQ(written.find("Style"), std::string::npos) << "the default style is not written";
    std::unique_ptr<TComponent> again(ReadComponentFromText(written, nullptr));
    // Reading the written text and writing it again must give identical text.
    EXPECT_EQ(WriteComponentToText(again.get()), written);
}

} // namespace
