/*
 * Feeds a table of malformed form texts to the reader. Each row runs twice: once creating a new
 * root under a stack owner, once filling an existing root that already holds a component. Every
 * failure must be an EReadError whose message holds "line N, column " and the row's words.
 * Afterwards the owner must own nothing, and the filled root must keep only its earlier component
 * and leave the loading state. A last test rejects text describing a TMainForm when it is filled
 * into a TTestForm.
 */
#include <gtest/gtest.h>

#include "FormTestClasses.h"

using namespace vcl;
using namespace formtest;

namespace {

// One bad input. `line` is the line the message must name, and `words` is a substring it must
// contain.
struct BadForm {
    const char* name;
    std::string text;
    int line;
    const char* words;
};

// Makes gtest print a row by its name instead of by its raw contents.
void PrintTo(const BadForm& row, std::ostream* os) {
    *os << row.name;
}

std::string Form(const std::string& body) {
    return "object F: TTestForm\n" + body + "end\n";
}
std::string Button(const std::string& props) {
    return Form("  object B: TTestButton\n" + props + "  end\n");
}

// Writes count copies of open and then count copies of close; for example, Nested("(", 3, ")")
// gives "((()))".
std::string Nested(const char* open, int count, const char* close) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += open;
    for (int i = 0; i < count; ++i)
        s += close;
    return s;
}

// Built once on first call and kept for the process; ValuesIn copies the rows out of it.
const std::vector<BadForm>& BadForms() {
    static const std::vector<BadForm> rows = {
        {"EmptyText", "", 1, "'object' expected"},
        {"UnknownRootClass", "object F: TNoSuchForm\nend\n", 1, "unknown class 'TNoSuchForm'"},
        {"UnknownChildClass", Form("  object X: TNoSuchClass\n  end\n"), 2, "unknown class 'TNoSuchClass'"},
        {"NotAComponentClass", Form("  object X: TStringList\n  end\n"), 2, "not a component class"},
        {"UnknownProperty", Form("  Colour = 1\n"), 2, "unknown property 'Colour' of TTestForm"},
        {"UnknownNestedProperty", Button("    Font.Size = 3\n"), 3, "unknown property 'Font.Size'"},
        {"UnknownDefinedProperty", Button("    Items.Lines = ('a')\n"), 3, "unknown property 'Items.Lines'"},
        {"MissingEquals", Form("  Left 5\n"), 2, "'=' expected"},
        {"StringForInteger", Form("  Left = 'x'\n"), 2, "integer expected for 'Left'"},
        {"FloatForInteger", Form("  Left = 1.5\n"), 2, "integer expected"},
        {"IntegerForString", Form("  Caption = 5\n"), 2, "string expected for 'Caption'"},
        {"SetForEnumeration", Button("    Shape = [tsCircle]\n"), 3, "identifier expected for 'Shape'"},
        {"ValueForOwnedObject", Button("    Font = 3\n"), 3, "'Font' is an object"},
        {"CollectionForString", Form("  Caption = <>\n"), 2, "string expected"},
        {"WrongDefinedValue", Button("    Items.Strings = 'a'\n"), 3, "'(' expected but string found"},
        {"BinaryForList", Button("    Items.Strings = {00}\n"), 3, "'(' expected but binary data found"},
        {"ListForBinary", Button("    Font.Data = ('a')\n"), 3, "binary data expected"},
        {"UnknownEnumValue", Button("    Shape = tsHexagon\n"), 3,
         "'tsHexagon' is not a value of TTestShape"},
        {"UnknownBoolean", Form("  Visible = Yes\n"), 2, "'Yes' is not a value of Boolean"},
        {"UnknownSetMember", Button("    Options = [tfBold, tfWide]\n"), 3, "'tfWide' is not a member"},
        {"SetWithoutComma", Button("    Options = [tfBold tfItalic]\n"), 3, "',' or ']' expected"},
        {"UnknownColourName", Form("  Color = tcPurple\n"), 2, "'tcPurple' is not a value of TTestColor"},
        {"WordOutOfRange", Button("    Port = 65536\n"), 3, "out of range for 'Port' (0..65535)"},
        {"NegativeWord", Button("    Port = -1\n"), 3, "out of range"},
        {"IntegerOutOfRange", Form("  Left = 2147483648\n"), 2, "out of range"},
        {"UnterminatedString", Form("  Left = 1\n  Caption = 'abc\n"), 3, "unterminated string"},
        {"OddHexDigits", Button("    Font.Data = {\n      0A0}\n"), 4, "odd number of hex digits"},
        {"BadHexDigit", Button("    Font.Data = {0AZZ}\n"), 3, "bad hex digit 'Z'"},
        {"ObjectWithoutEnd", "object F: TTestForm\n  object B: TTestButton\n  end\n", 4,
         "'end' of object 'F' (line 1)"},
        {"TextAfterFinalEnd", Form("") + "object G: TTestForm\nend\n", 3, "text after the final 'end'"},
        {"TruncatedValue", "object F: TTestForm\n  Left =", 2, "but end of file found"},
        {"TruncatedList", "object F: TTestForm\n  object B: TTestButton\n    Items.Strings = (\n      'a'\n",
         5, "')' expected but end of file found"},
        {"UnresolvedReference", Button("    Buddy = Nobody\n"), 3, "unresolved reference to 'Nobody'"},
        {"ReferenceIntoAnotherForm", Button("    Buddy = Other.B\n"), 3, "unresolved reference to 'Other.B'"},
        {"ReferenceOfTheWrongClass", Form("  ActiveControl = T\n  object T: TTestTimer\n  end\n"), 2,
         "cannot set 'ActiveControl'"},
        {"UnknownEventHandler", Form("  OnShow = NoSuchHandler\n"), 2,
         "unknown event handler 'NoSuchHandler'"},
        {"HandlerOfTheWrongSignature", Form("  OnShow = Resized\n"), 2, "cannot set 'OnShow': Incompatible"},
        {"SetterThrows", Button("    Left = 4\n    Limit = -1\n"), 4,
         "cannot set 'Limit': Limit must not be negative"},
        {"DuplicateName", Form("  object B: TTestButton\n  end\n  object b: TTestTimer\n  end\n"), 4,
         "already exists"},
        {"LoadedThrows", Form("  object T: TTestTimer\n    Interval = -5\n  end\n"), 2,
         "Loaded of 'T' failed: Interval must not be negative"},
        {"DefinedReaderThrows",
         Form("  Settings = (\n    <\n      item\n        Caption = 'x'\n        List = (1 2)\n      end\n   "
              "   item\n      end>)\n"),
         2, "cannot read 'Settings': unsupported value"},
        {"CollectionItemWithoutEnd", Form("  Settings = (<item Left = 1>)\n"), 2,
         "property name or 'end' expected but '>'"},
        {"CollectionWithoutItem", Form("  Settings = (<Left = 1>)\n"), 2, "'item' or '>' expected"},
        {"ObjectsTenThousandDeep",
         "object F: TTestForm\n" + Nested("object TTestControl\n", 10000, "end\n") + "end\n",
         MaxFormNesting + 1, "nested too deeply"},
        {"ListsTenThousandDeep", Button("    Items.Strings = " + Nested("(", 10000, ")") + "\n"), 3,
         "nested too deeply"},
    };
    return rows;
}

// Each test registers the test classes first, because the reader must look up class names such as
// TTestForm.
class BadInput : public ::testing::TestWithParam<BadForm> {
protected:
    void SetUp() override { RegisterFormTestClasses(); }
};

// Uses the row's name as the test name, so every name in the table must be unique and valid as a
// gtest name.
std::string RowName(const ::testing::TestParamInfo<BadForm>& info) {
    return info.param.name;
}

} // namespace

// A stack owner receives whatever the read creates. After the error, ComponentCount 0 shows that
// partly read components were destroyed or never attached.
TEST_P(BadInput, CreatingRaisesReadErrorAtTheLineAndLeavesNothing) {
    const BadForm& row = GetParam();
    TComponent owner(nullptr);
    try {
        ReadComponentFromText(row.text, &owner);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("line " + std::to_string(row.line) + ", column "), std::string::npos) << msg;
        EXPECT_NE(msg.find(row.words), std::string::npos) << msg;
    }
    EXPECT_EQ(owner.ComponentCount(), 0);
}

// Runs every bad text in fillRoot mode against a root that already holds KeptTimer. Only that
// timer may remain, the loading and csReading state must be cleared, and no child controls may
// stay parented to the root.
TEST_P(BadInput, FillingDestroysWhatTheReadCreatedAndEndsLoading) {
    const BadForm& row = GetParam();
    TTestForm root(nullptr);
    root.SetName("Kept");
    auto* kept = new TTestTimer(&root);
    kept->SetName("KeptTimer");
    EXPECT_THROW(ReadComponentFromText(row.text, &root, fillRoot), EReadError);
    ASSERT_EQ(root.ComponentCount(), 1);
    EXPECT_EQ(root.Components(0), kept);
    EXPECT_FALSE(root.Loading());
    EXPECT_FALSE(root.ComponentState().Contains(csReading));
    EXPECT_TRUE(root.Children().empty());
}

INSTANTIATE_TEST_SUITE_P(FormFiles, BadInput, ::testing::ValuesIn(BadForms()), RowName);

TEST(FormFilesErrors, FillingARootOfAnotherClassIsAnError) {
    RegisterFormTestClasses();
    TTestForm form(nullptr);
    try {
        ReadComponentFromText("object F: TMainForm\nend\n", &form, fillRoot);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_NE(
            std::string(e.what()).find("line 1, column 1: the text describes a TMainForm, not a TTestForm"),
            std::string::npos)
            << e.what();
    }
    EXPECT_EQ(form.Name(), "");
    EXPECT_FALSE(form.Loading());
}
