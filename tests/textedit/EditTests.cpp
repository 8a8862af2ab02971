// TEdit driven by the desktop: keyboard tables (movement, selection, clipboard, undo), the
// pointer (click, Shift+click, drag, double click), the caret blinking by the desktop clock,
// PasswordChar, and the form-file round trip.
#include "TextEditKit.h"

using namespace vcl;
using namespace edittest;

namespace {

// One row of the key tables; in `keys`, "S+", "C+" and "CS+" mean Shift, Ctrl and both, and quoted
// text is typed, while `marked` shows the caret as "|" and a selection in brackets.
struct KeyRow {
    const char* name;
    const char* text;
    const char* keys;
    const char* marked;    // the text with the selection or caret after the keys
    const char* clipboard; // what the clipboard holds afterwards
};

class EditKeys : public TextEditTest, public ::testing::WithParamInterface<KeyRow> {};

} // namespace

// Each row starts from the row's text with the caret at its end and an empty clipboard, sends the
// keys, then checks the marked text and the clipboard.
TEST_P(EditKeys, Table) {
    FieldForm<TEdit> f(GetParam().text);
    // SelStart counts code points, not bytes: "a€b" is five bytes but its end is 3.
    f.field->SetSelStart(static_cast<int>(Utf8ToCodePoints(GetParam().text).size())); // caret at the end
    Keys(GetParam().keys);
    EXPECT_EQ(Marked(f.field), GetParam().marked);
    EXPECT_EQ(Clipboard().AsText(), GetParam().clipboard);
}

// In CodePointsAreOneStep the euro sign is three UTF-8 bytes, yet a single Left steps over it:
// from 3, Left gives 2 and then 1, so the caret lands after "a".
INSTANTIATE_TEST_SUITE_P(
    Movement, EditKeys,
    ::testing::Values(KeyRow{"LeftAndRight", "abc", "Left Left Right", "ab|c", ""},
                      KeyRow{"HomeAndEnd", "abc", "Home Right End", "abc|", ""},
                      KeyRow{"NotPastTheEnds", "ab", "Right Home Left Left", "|ab", ""},
                      KeyRow{"CtrlMovesByWords", "one two three", "C+Left C+Left", "one |two three", ""},
                      KeyRow{"CtrlRightSkipsTheBlanksAfter", "one two", "Home C+Right", "one |two", ""},
                      KeyRow{"CodePointsAreOneStep", "a\xE2\x82\xAC" "b", "Left Left", "a|\xE2\x82\xAC" "b", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The anchor of a Shift selection stays put: in ShiftBackAgainShrinks, Home and two Shift+Right
// select "ab" from 0, and Shift+Left takes the end back to 1; a plain Left or Right collapses to
// the matching end rather than moving one step.
INSTANTIATE_TEST_SUITE_P(
    Selection, EditKeys,
    ::testing::Values(KeyRow{"ShiftLeftSelects", "abcd", "S+Left S+Left", "ab[cd]", ""},
                      KeyRow{"ShiftHomeSelectsToTheStart", "abcd", "Left S+Home", "[abc]d", ""},
                      KeyRow{"ShiftBackAgainShrinks", "abcd", "Home S+Right S+Right S+Left", "[a]bcd", ""},
                      KeyRow{"CtrlShiftSelectsWords", "one two", "CS+Left", "one [two]", ""},
                      KeyRow{"LeftCollapsesToTheStart", "abcd", "S+Left S+Left Left", "ab|cd", ""},
                      KeyRow{"RightCollapsesToTheEnd", "abcd", "Home S+Right S+Right Right", "ab|cd", ""},
                      KeyRow{"TypingReplacesTheSelection", "abcd", "S+Left S+Left 'X'", "abX|", ""},
                      KeyRow{"CtrlASelectsAll", "abcd", "Home C+A", "[abcd]", ""},
                      KeyRow{"BackspaceDeletesTheSelection", "abcd", "Home S+Right Back", "|bcd", ""},
                      KeyRow{"DeleteDeletesForward", "abcd", "Home Del Del", "|cd", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// In CtrlVPastes, Shift+Left and Ctrl+X cut "d", leaving "abc", and Ctrl+V at Home gives "dabc"
// with the caret after the pasted text; in UndoTwiceRedoes the second Ctrl+Z deletes the "d"
// again.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, EditKeys,
    ::testing::Values(KeyRow{"CtrlCCopies", "abcd", "S+Left S+Left C+C", "ab[cd]", "cd"},
                      KeyRow{"CtrlXCuts", "abcd", "S+Left S+Left C+X", "ab|", "cd"},
                      KeyRow{"CtrlVPastes", "abcd", "S+Left C+X Home C+V", "d|abc", "d"},
                      KeyRow{"PasteReplacesTheSelection", "abcd", "Home S+Right C+C End S+Left C+V", "abca|", "a"},
                      KeyRow{"CtrlInsertAndShiftInsert", "abcd", "S+Home C+Ins End S+Ins", "abcdabcd|", "abcd"},
                      KeyRow{"ShiftDeleteCuts", "abcd", "S+Left S+Del", "abc|", "d"},
                      KeyRow{"NothingSelectedCopiesNothing", "abcd", "C+C C+X", "abcd|", ""},
                      KeyRow{"UndoTakesBackTheLastChange", "abcd", "'xy' C+Z", "abcd|", ""},
                      KeyRow{"UndoTwiceRedoes", "abcd", "S+Left Del C+Z C+Z", "abc|", ""},
                      KeyRow{"UndoOfACut", "abcd", "S+Left C+X C+Z", "abc[d]", "d"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each row's setup runs after the caret is put at the end of "abc"; `changes` is the number of
// change notifications the row must cause.
TEST_F(TextEditTest, EditLimitsAndReadOnlyAndPasswordGuardTheText) {
    struct Row {
        const char* name;
        std::function<void(TEdit*)> setup;
        const char* keys;
        const char* marked;
        int changes;
    } rows[] = {
        {"MaxLengthCutsAPaste", [](TEdit* e) { e->SetMaxLength(5); Clipboard().SetAsText("xyz"); }, "C+V", "abcxy|", 1},
        {"MaxLengthStopsTyping", [](TEdit* e) { e->SetMaxLength(4); }, "'xyz'", "abcx|", 1},
        {"APasteKeepsTheFirstLine", [](TEdit*) { Clipboard().SetAsText("x\r\ny"); }, "C+V", "abcx|", 1},
        {"ReadOnlyRefusesEditsButSelectsAndCopies", [](TEdit* e) { e->SetReadOnly(true); },
         "'x' Back S+Left C+X C+C C+V C+Z", "ab[c]", 0},
    };
    // With MaxLength 5, pasting "xyz" after "abc" keeps only "xy"; a pasted "x\r\ny" keeps the
    // text before the line break; a read-only field refuses typing, Backspace, cut, paste and undo
    // but still selects and copies.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FieldForm<TEdit> f("abc");
        f.field->SetSelStart(3);
        r.setup(f.field);
        Keys(r.keys);
        EXPECT_EQ(Marked(f.field), r.marked);
        EXPECT_EQ(f.changes, r.changes);
        // Modified is set exactly when at least one change was made.
        EXPECT_EQ(f.field->Modified(), r.changes > 0);
    }
}

TEST_F(TextEditTest, PasswordFieldShowsTheMaskAndRefusesToCopy) {
    FieldForm<TEdit> masked("secret");
    masked.field->SetPasswordChar("*");
    masked.field->SetSelStart(6);
    // Copy and cut of the whole masked text leave the clipboard empty, and the cut deletes
    // nothing.
    Keys("S+Home C+C C+X");
    EXPECT_EQ(Clipboard().AsText(), "");
    EXPECT_EQ(masked.field->Text(), "secret");
    // The caret after six asterisks, not after "secret".
    masked.field->SetSelStart(6);
    TPoint caret;
    GetCaretPos(caret);
    // The caret's x is the left margin of 2 plus the width of six mask characters, so the caret
    // follows the drawn text rather than the real one.
    EXPECT_EQ(caret.X, 2 + masked.field->Canvas()->TextWidth("******"));
}

TEST_F(TextEditTest, PointerPlacesExtendsDragsAndPicksWords) {
    FieldForm<TEdit> f("hello brave world");
    TCanvas* c = f.field->Canvas();
    // Giving the canvas the field's font makes TextWidth measure as the field draws; x(6), for
    // example, is 2 plus the width of "hello ".
    c->Font->Assign(f.field->Font());
    // The client x of the boundary before character i.
    auto x = [&](int i) { return 2 + c->TextWidth(std::string("hello brave world").substr(0, static_cast<size_t>(i))); };
    const TPoint origin = f.field->ClientToScreen({0, 0});
    // Eight pixels below the client top falls inside the single text line.
    const int y = origin.Y + 8;
    // A click one pixel past a boundary places the caret at that boundary, 6.
    Desktop().Click(origin.X + x(6) + 1, y); // just after the boundary before "brave"
    Application->ProcessMessages();
    EXPECT_EQ(Marked(f.field), "hello |brave world");
    // Holding Shift makes the click extend from the caret at 6 to 11, selecting "brave".
    Desktop().PressKey(VK_SHIFT);
    Desktop().Click(origin.X + x(11), y);
    Desktop().ReleaseKey(VK_SHIFT);
    Application->ProcessMessages();
    EXPECT_EQ(Marked(f.field), "hello [brave] world");
    // Drag from "w" back to "l" of hello.
    Desktop().AdvanceClock(1000);
    Desktop().MoveMouse(origin.X + x(12), y);
    Desktop().PressMouse();
    Desktop().MoveMouse(origin.X + x(8), y);
    // The drag anchors at 12 and ends at 3, so the selection is 3 to 12 and the caret sits at the
    // end where the pointer stopped.
    Desktop().MoveMouse(origin.X + x(3), y);
    Desktop().ReleaseMouse();
    Application->ProcessMessages();
    EXPECT_EQ(Marked(f.field), "hel[lo brave ]world");
    EXPECT_EQ(f.field->CaretIndex(), 3);
    // A double click selects the word under the pointer.
    Desktop().AdvanceClock(1000);
    Desktop().Click(origin.X + x(8), y);
    // Two clicks at one place with no clock step in between select the word under the pointer;
    // x(8) is inside "brave", giving 6 to 11 without the following blank.
    Desktop().Click(origin.X + x(8), y);
    Application->ProcessMessages();
    EXPECT_EQ(Marked(f.field), "hello [brave] world");
}

TEST_F(TextEditTest, TheCaretBlinksByTheDesktopClockWhileTheFieldHasTheFocus) {
    FieldForm<TEdit> f("ab");
    // A second field for the focus to move to at the end.
    FieldForm<TEdit> other("cd");
    f.form->SetFocus();
    f.field->SetFocus();
    f.field->SetSelStart(1);
    Application->ProcessMessages();
    // The caret belongs to the window of the focused field.
    ASSERT_EQ(GetCaretOwner(), f.field->Handle());
    TPoint caret;
    GetCaretPos(caret);
    EXPECT_EQ(caret.X, 2 + f.field->Canvas()->TextWidth("a"));
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        // The caret is sampled before each step of one blink time, so it shows, hides, shows and
        // hides.
        seen += CaretOnScreen() ? '1' : '0';
        Desktop().AdvanceClock(GetCaretBlinkTime());
        Application->ProcessMessages();
    }
    EXPECT_EQ(seen, "1010");
    // Typing shows it at once at its new place.
    Keys("'x'");
    EXPECT_TRUE(CaretOnScreen());
    // The caret leaves with the focus.
    other.field->SetFocus();
    Application->ProcessMessages();
    // With the focus the caret now belongs to the other field.
    EXPECT_EQ(GetCaretOwner(), other.field->Handle());
}

// Two hundred "m" characters overflow a field 80 wide; the caret at the end must still fall within
// the client area, and Home scrolls back so it is at the margin of 2.
TEST_F(TextEditTest, LongTextScrollsToKeepTheCaretInView) {
    FieldForm<TEdit> f(std::string(200, 'm'), 80);
    f.field->SetSelStart(200);
    TPoint caret;
    GetCaretPos(caret);
    EXPECT_GE(caret.X, 0);
    EXPECT_LE(caret.X, f.field->ClientWidth());
    Keys("Home");
    GetCaretPos(caret);
    EXPECT_EQ(caret.X, 2);
}

TEST_F(TextEditTest, EditRoundTripsThroughAFormFile) {
    const std::string text = "object Form1: TForm\n"
                             "  Left = 0\n"
                             "  Top = 0\n"
                             "  object Edit1: TEdit\n"
                             "    Left = 8\n"
                             "    Top = 8\n"
                             "    Width = 121\n"
                             "    Height = 21\n"
                             "    AutoSelect = False\n"
                             "    HideSelection = False\n"
                             "    MaxLength = 12\n"
                             "    PasswordChar = '*'\n"
                             "    ReadOnly = True\n"
                             "    TabOrder = 0\n"
                             "    Text = 'secret'\n"
                             "  end\n"
                             "end\n";
    // The form is read with no owner and owned by the unique_ptr.
    std::unique_ptr<TComponent> form(ReadComponentFromText(text, nullptr));
    auto* edit = dynamic_cast<TEdit*>(form->FindComponent("Edit1"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->PasswordChar(), "*");
    EXPECT_EQ(edit->MaxLength(), 12);
    const std::string written = WriteComponentToText(form.get());
    std::unique_ptr<TComponent> again(ReadComponentFromText(written, nullptr));
    EXPECT_EQ(WriteComponentToText(again.get()), written);
    // Non-default values, such as the mask and HideSelection = False, are written back.
    EXPECT_NE(written.find("    PasswordChar = '*'\n"), std::string::npos) << written;
    EXPECT_NE(written.find("    HideSelection = False\n"), std::string::npos) << written;
}

// AutoSize: the one-line field's height is its font's line height and its border, taken when the
// font or the edge changes and after a form file is read; a field without AutoSize and a memo keep
// the height they were given.
TEST_F(TextEditTest, AutoSizeFollowsTheFontAndTheEdge) {
    FieldForm<TEdit> f("Wg", 200, 40);
    const int before = f.field->Height();
    EXPECT_EQ(before, 40) << "a height the program sets stays until the font or the edge changes";

    // The new font makes AutoSize take the height: the line height plus 8 with the 3D edge, and
    // plus 6 without it; a line of 28 gives 36, then 34.
    f.field->Font()->SetHeight(-24);
    TMemoryCanvas measure;
    measure.Get()->Font->Assign(f.field->Font());
    const int line = measure.Get()->TextHeight("Wg");
    EXPECT_EQ(f.field->Height(), line + 8);
    f.field->SetCtl3D(false);
    EXPECT_EQ(f.field->Height(), line + 6);

    // With AutoSize off, a height set by the program survives a change of font.
    f.field->SetAutoSize(false);
    f.field->SetHeight(50);
    f.field->Font()->SetHeight(-11);
    EXPECT_EQ(f.field->Height(), 50);

    // A memo keeps the height it was given even when its font grows.
    FieldForm<TMemo> m("Wg", 200, 80);
    m.field->Font()->SetHeight(-24);
    EXPECT_EQ(m.field->Height(), 80);

    const std::string text = "object Form1: TForm\n"
                             "  object Sized: TEdit\n"
                             "    Height = 60\n"
                             "  end\n"
                             "  object Fixed: TEdit\n"
                             "    Height = 60\n"
                             "    AutoSize = False\n"
                             "  end\n"
                             "end\n";
    std::unique_ptr<TComponent> form(ReadComponentFromText(text, nullptr));
    auto* sized = dynamic_cast<TEdit*>(form->FindComponent("Sized"));
    auto* fixed = dynamic_cast<TEdit*>(form->FindComponent("Fixed"));
    ASSERT_TRUE(sized && fixed);
    measure.Get()->Font->Assign(sized->Font());
    // Sized has AutoSize on by default, so the height of 60 it was read with is replaced by the
    // font's line height plus 8, while Fixed keeps 60.
    EXPECT_EQ(sized->Height(), measure.Get()->TextHeight("Wg") + 8);
    EXPECT_EQ(fixed->Height(), 60);
    // AutoSize = False is written back, since it differs from the default.
    EXPECT_NE(WriteComponentToText(form.get()).find("    AutoSize = False\n"), std::string::npos);
}
