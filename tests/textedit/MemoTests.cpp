// TMemo: a keyboard table across lines (movement keeping the column, selection across breaks,
// Enter, joining lines, clipboard), WantReturns and WantTabs, Lines, word wrapping, the vertical
// scroll bar, and the form-file round trip.
#include "TextEditKit.h"

using namespace vcl;
using namespace edittest;

namespace {

// One row of the key table: a name that becomes the case's suffix, a script in the Keys syntax,
// the expected Marked text with "/" for each line break, and the expected clipboard text, also
// written with "/".
struct MemoRow {
    const char* name;
    const char* keys;
    const char* marked;
    const char* clipboard;
};

// Deriving from TextEditTest clears the clipboard before each row, so a row that copies nothing
// expects "" and does not see an earlier row's text.
class MemoKeys : public TextEditTest, public ::testing::WithParamInterface<MemoRow> {};

} // namespace

TEST_P(MemoKeys, Table) {
    FieldForm<TMemo> f(Breaks("aaaa/aa/aaaa"), 200, 100);
    Keys(GetParam().keys);
    EXPECT_EQ(Marked(f.field), GetParam().marked);
    // Breaks turns each "/" of the expected clipboard into "\r\n", so "aaaa/" demands that the
    // copied text carries the break along; "" stays "".
    EXPECT_EQ(Clipboard().AsText(), Breaks(GetParam().clipboard));
}

// The lambda reports each case by its row name, such as Lines/MemoKeys.Table/StartsAtTheEnd, so
// row names must stay unique and contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, MemoKeys,
    ::testing::Values(MemoRow{"StartsAtTheEnd", "", "aaaa/aa/aaaa|", ""},
                      MemoRow{"UpKeepsTheColumnPastAShortLine", "Up Up", "aaaa|/aa/aaaa", ""},
                      MemoRow{"DownStopsAtALinesEnd", "C+Home End Down", "aaaa/aa|/aaaa", ""},
                      MemoRow{"DownThenFindsTheColumnAgain", "C+Home End Down Down", "aaaa/aa/aaaa|", ""},
                      MemoRow{"HomeAndEndStayOnTheLine", "Up Home", "aaaa/|aa/aaaa", ""},
                      MemoRow{"RightCrossesTheBreak", "C+Home End Right", "aaaa/|aa/aaaa", ""},
                      MemoRow{"ShiftDownSelectsAcrossTheBreak", "C+Home Right S+Down", "a[aaa/a]a/aaaa", ""},
                      MemoRow{"EnterSplitsTheLine", "C+Home Right Right Enter", "aa/|aa/aa/aaaa", ""},
                      MemoRow{"BackspaceJoinsLines", "C+Home Down Home Back", "aaaa|aa/aaaa", ""},
                      MemoRow{"DeleteAtALinesEndJoins", "C+Home End Del", "aaaa|aa/aaaa", ""},
                      MemoRow{"CopyTakesTheBreakAlong", "C+Home S+Down C+C", "[aaaa/]aa/aaaa", "aaaa/"},
                      MemoRow{"CutAndPasteKeepTheBreaks", "C+Home S+Down C+X C+End C+V", "aa/aaaaaaaa/|", "aaaa/"},
                      MemoRow{"UndoOfTheEnter", "C+Home Enter C+Z", "|aaaa/aa/aaaa", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextEditTest, MemoWantReturnsAndWantTabsDecideWhoGetsEnterAndTab) {
    struct Row {
        const char* name;
        bool wantReturns, wantTabs;
        const char* keys;
        const char* marked;
        bool memoKeepsFocus;
    } rows[] = {
        {"EnterTypesABreak", true, false, "Enter", "ab/|", true},
        {"WithoutWantReturnsEnterIsTheDialogs", false, false, "Enter", "ab|", true},
        {"CtrlEnterAlwaysTypesABreak", false, false, "C+Enter", "ab/|", true},
        {"TabMovesOn", true, false, "Tab", "ab|", false},
        {"WantTabsTypesATab", true, true, "Tab", "ab\t|", true},
    };
    // Each row builds a fresh form, so one row's focus or text cannot leak into the next.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FieldForm<TMemo> f("ab", 200, 100);
        // A second field below the memo, at y 150 outside the memo's 10 to 110, gives Tab
        // somewhere to move the focus. It is owned by the form and freed with it at the end of
        // each row.
        auto* next = new TEdit(f.form.get());
        next->SetParent(f.form.get());
        next->SetBounds(10, 150, 100, 21);
        f.field->SetWantReturns(r.wantReturns);
        f.field->SetWantTabs(r.wantTabs);
        f.field->SetFocus();
        // The focus change is delivered before the keys are pressed; otherwise the keys could
        // reach the field FieldForm made active.
        Application->ProcessMessages();
        Keys(r.keys);
        EXPECT_EQ(Marked(f.field), r.marked);
        // Only Tab without WantTabs moves the focus away. Enter without WantReturns leaves the
        // text unchanged, but the memo still keeps the focus.
        EXPECT_EQ(f.field->Focused(), r.memoKeepsFocus);
    }
}

TEST_F(TextEditTest, MemoLinesReadAndWriteTheText) {
    FieldForm<TMemo> f("", 200, 100);
    // Lines is a view on the memo's text: each Add, Insert, Delete or Put rewrites Text with
    // "\r\n" between lines and no break after the last.
    TStrings* lines = f.field->Lines();
    lines->Add("one");
    lines->Add("two");
    lines->Insert(1, "middle");
    EXPECT_EQ(f.field->Text(), "one\r\nmiddle\r\ntwo");
    // After Delete(0) the lines are "middle" and "two"; Put(1, "2") then replaces "two".
    lines->Delete(0);
    lines->Put(1, "2");
    EXPECT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Get(0), "middle");
    EXPECT_EQ(f.field->Text(), "middle\r\n2");
    // With Count 2, index 2 is past the end and raises rather than returning an empty string.
    EXPECT_THROW(lines->Get(2), EStringListError);
    f.field->SetText("a\nb\r\n"); // a lone LF is a break too; a final break adds no line
    EXPECT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Get(1), "b");
    lines->Clear();
    EXPECT_EQ(f.field->Text(), "");
    // OnChange counts only user edits; nothing above, neither Lines nor SetText, raised it.
    EXPECT_EQ(f.changes, 0); // the program's changes are not the user's
}

TEST_F(TextEditTest, MemoWrapsLongLinesAtBlanksWithinItsWidth) {
    const std::string text = "the quick brown fox jumps over the lazy dog again and again";
    FieldForm<TMemo> f(text, 100, 120);
    EXPECT_EQ(f.field->Lines()->Count(), 1);
    // Lines counts the one logical line; ShownLineCount counts the lines after wrapping at the
    // 100-pixel width.
    const int wrapped = f.field->ShownLineCount();
    EXPECT_GT(wrapped, 2);
    // Every shown line fits, and the text is cut only after blanks.
    TCanvas* c = f.field->Canvas();
    // The canvas gets the memo's font, so TextWidth measures with the same font the memo wraps
    // with.
    c->Font->Assign(f.field->Font());
    std::string rebuilt;
    for (int line = 0; line < wrapped; ++line) {
        const std::string part = f.field->ShownLine(line);
        EXPECT_LE(c->TextWidth(part), f.field->ClientWidth() - 4) << part;
        if (line + 1 < wrapped) {
            // Every shown line except the last ends in a blank: the cut falls after the space, and
            // the space stays on the upper line.
            EXPECT_EQ(part.back(), ' ') << part;
        }
        rebuilt += part;
    }
    // Joining the shown lines gives back the exact text, so wrapping neither drops nor adds a
    // character.
    EXPECT_EQ(rebuilt, text);
    f.field->SetWordWrap(false);
    EXPECT_EQ(f.field->ShownLineCount(), 1);
}

TEST_F(TextEditTest, MemoScrollsWithTheCaretAndItsScrollBar) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += (i ? "/" : "") + std::string("line ") + std::to_string(i);
    FieldForm<TMemo> f(Breaks(text), 200, 100);
    f.field->SetScrollBars(ssVertical);
    Application->ProcessMessages();
    // The style is read from the real window after the messages are processed, so this checks the
    // created window and not only the property.
    EXPECT_TRUE(GetWindowLong(f.field->Handle(), GWL_STYLE) & WS_VSCROLL);
    Keys("C+End");
    // The number of whole lines that fit, measured with the "Wg" height. For example, with 6
    // visible lines, C+End must leave TopLine at 24.
    const int visible = f.field->ClientHeight() / f.field->Canvas()->TextHeight("Wg");
    EXPECT_EQ(f.field->TopLine(), 30 - visible);
    EXPECT_EQ(GetScrollPos(f.field->Handle(), SB_VERT), f.field->TopLine());
    // WM_VSCROLL is sent directly, as a click on the bar would send it: SB_TOP goes to 0, and
    // SB_LINEDOWN moves one line.
    f.field->Perform(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(f.field->TopLine(), 0);
    f.field->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(f.field->TopLine(), 1);
    EXPECT_EQ(GetScrollPos(f.field->Handle(), SB_VERT), 1);
    Keys("C+Home"); // the caret's line comes back into view
    EXPECT_EQ(f.field->TopLine(), 0);
}

TEST_F(TextEditTest, MemoRoundTripsThroughAFormFile) {
    const std::string text = "object Form1: TForm\n"
                             "  Left = 0\n"
                             "  Top = 0\n"
                             "  object Memo1: TMemo\n"
                             "    Left = 8\n"
                             "    Top = 8\n"
                             "    Width = 185\n"
                             "    Height = 89\n"
                             "    Lines.Strings = (\n"
                             "      'First line'\n"
                             "      ''\n"
                             "      'Third, after an empty one')\n"
                             "    ScrollBars = ssVertical\n"
                             "    TabOrder = 0\n"
                             "    WantReturns = False\n"
                             "    WantTabs = True\n"
                             "    WordWrap = False\n"
                             "  end\n"
                             "end\n";
    // With a null root the reader creates the form itself; the unique_ptr frees it and the memo it
    // owns.
    std::unique_ptr<TComponent> form(ReadComponentFromText(text, nullptr));
    auto* memo = dynamic_cast<TMemo*>(form->FindComponent("Memo1"));
    ASSERT_NE(memo, nullptr);
    // The three strings are joined by "\r\n", and the empty middle one keeps its place as an empty
    // line.
    EXPECT_EQ(memo->Text(), "First line\r\n\r\nThird, after an empty one");
    EXPECT_EQ(memo->ScrollBars(), ssVertical);
    const std::string written = WriteComponentToText(form.get());
    std::unique_ptr<TComponent> again(ReadComponentFromText(written, nullptr));
    // A second write of what was read back must equal the first, so writing and reading lose
    // nothing.
    EXPECT_EQ(WriteComponentToText(again.get()), written);
    // Each value from the file must come back verbatim with its indentation, the Lines block
    // holding all three strings, with the empty one as ''.
    for (const char* line : {"    Lines.Strings = (\n      'First line'\n      ''\n      'Third, after an empty one')\n",
                             "    ScrollBars = ssVertical\n", "    WantReturns = False\n", "    WantTabs = True\n",
                             "    WordWrap = False\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line << written;
}
