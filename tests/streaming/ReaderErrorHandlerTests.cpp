// The reader's error handler: a property it cannot read may be skipped, with its line and name
// told to the caller; everything else about the read stays as strict as without a handler.
#include <gtest/gtest.h>

#include "FormTestClasses.h"

using namespace vcl;
using namespace formtest;

namespace {

// One row of the table: a property line B cannot take, the name the reader must report for it, and
// the kind of error it must report; `name` also becomes the test's name through RowName.
struct SkipRow {
    const char* name;
    std::string property; // one line (or more) placed between "Left = 3" and "Top = 7" of B
    const char* skippedName;
    TReadErrorKind kind;
};

// Google Test finds this overload to print a parameter in its messages, so a failing row shows
// only its name and not its multi-line property text.
void PrintTo(const SkipRow& row, std::ostream* os) {
    *os << row.name;
}

std::string FormWithButton(const std::string& property) {
    return "object F: TTestForm\n"
           "  object B: TTestButton\n"
           "    Left = 3\n" +
           property +
           "    Top = 7\n"
           "    Caption = 'kept'\n"
           "  end\n"
           "end\n";
}

// The first eight rows name a property B does not have, with values of each syntax (set, list,
// collection, binary, joined string) that must be passed over whole; the last three give a known
// property a value it does not accept.
const std::vector<SkipRow>& SkipRows() {
    static const std::vector<SkipRow> rows = {
        {"PlainName", "    ExplicitLeft = 3\n", "ExplicitLeft", TReadErrorKind::UnknownProperty},
        {"DottedName", "    Margins.Left = 2\n", "Margins.Left", TReadErrorKind::UnknownProperty},
        {"UnknownNameInOwnedObject", "    Font.Quality = fqDefault\n", "Font.Quality",
         TReadErrorKind::UnknownProperty},
        {"SetValue", "    Touch.Gestures = [gLeft, gRight]\n", "Touch.Gestures", TReadErrorKind::UnknownProperty},
        {"ListValue", "    DesignSize = (\n      185\n      41)\n", "DesignSize", TReadErrorKind::UnknownProperty},
        {"CollectionValue", "    Panels = <\n      item\n        Width = 50\n      end>\n", "Panels",
         TReadErrorKind::UnknownProperty},
        {"BinaryValue", "    Glyph.Data = {\n      0A0B}\n", "Glyph.Data", TReadErrorKind::UnknownProperty},
        {"StringValue", "    HelpKeyword = 'a' +\n      'b'\n", "HelpKeyword", TReadErrorKind::UnknownProperty},
        {"EnumerationValue", "    Shape = tsHexagon\n", "Shape", TReadErrorKind::UnknownValue},
        {"SetMember", "    Options = [tfBold, tfWide, tfItalic]\n", "Options", TReadErrorKind::UnknownValue},
        {"ColourName", "    Color = tcPurple\n", "Color", TReadErrorKind::UnknownValue},
    };
    return rows;
}

// Registering the test classes before each row lets the reader make TTestForm and TTestButton from
// their class names.
class SkipUnknown : public ::testing::TestWithParam<SkipRow> {
protected:
    void SetUp() override { RegisterFormTestClasses(); }
};

std::string RowName(const ::testing::TestParamInfo<SkipRow>& info) {
    return info.param.name;
}

} // namespace

TEST_P(SkipUnknown, FailsWithLineAndNameByDefaultAndIsSkippedWithTheHandler) {
    const SkipRow& row = GetParam();
    const std::string text = FormWithButton(row.property);
    // A stack owner shows after a failed read whether anything made during the read was left
    // attached to it.
    TComponent owner(nullptr);
    try {
        ReadComponentFromText(text, &owner);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        const std::string msg = e.what();
        EXPECT_TRUE(msg.starts_with("line 4, column ")) << msg;
        // An unknown property is named in the message, while an unknown value is shown by the
        // words "is not a".
        EXPECT_NE(msg.find(row.kind == TReadErrorKind::UnknownProperty ? row.skippedName : "is not a"),
                  std::string::npos)
            << msg;
    }
    // The failed read left no component behind in the owner.
    EXPECT_EQ(owner.ComponentCount(), 0);

    std::vector<TReadPropertyError> skipped;
    TReadOptions options;
    options.OnError = SkipUnknownProperties(skipped);
    std::unique_ptr<TComponent> root(ReadComponentFromText(text, &owner, options));
    // Exactly one error per row, so each multi-line value was passed over as one property and the
    // lines after it were read as properties again.
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].Line, 4);
    EXPECT_EQ(skipped[0].PropertyName, row.skippedName);
    EXPECT_EQ(skipped[0].ComponentName, "B");
    EXPECT_EQ(skipped[0].ClassName, "TTestButton");
    EXPECT_EQ(skipped[0].Kind, row.kind);
    EXPECT_TRUE(skipped[0].Message.starts_with("line 4, column ")) << skipped[0].Message;

    // The properties around the skipped one are read; the skipped one keeps its default.
    auto* b = dynamic_cast<TTestButton*>(root->FindComponent("B"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Left(), 3);
    EXPECT_EQ(b->Top(), 7);
    EXPECT_EQ(b->Caption(), "kept");
    // Shape and Color are set only by their own rows; when skipped, or left untouched by the other
    // rows, they keep tsSquare and tcFace.
    EXPECT_EQ(b->Shape(), tsSquare);
    EXPECT_EQ(b->Color(), tcFace);
    // The skip did not leave B in the loading state.
    EXPECT_FALSE(b->Loading());

    // What is written back reads without a handler.
    const std::string written = WriteComponentToText(root.get());
    // The skipped property was never stored, so the written text has nothing the reader cannot
    // take; a second write equal to the first shows the round trip is stable.
    std::unique_ptr<TComponent> again(ReadComponentFromText(written, nullptr));
    EXPECT_EQ(WriteComponentToText(again.get()), written);
}

INSTANTIATE_TEST_SUITE_P(ReaderErrors, SkipUnknown, ::testing::ValuesIn(SkipRows()), RowName);

// A handler that takes every error lets the read go on to the end, so all five bad lines are seen
// in order.
TEST(ReaderErrorHandler, EveryPropertyErrorReachesTheHandlerWithItsKindAndPosition) {
    RegisterFormTestClasses();
    const std::string text = "object F: TTestForm\n"
                             "  Left = 'x'\n"           // wrong type
                             "  Colour = 1\n"           // unknown name
                             "  object B: TTestButton\n"
                             "    Port = 65536\n"       // out of range
                             "    Shape = tsHexagon\n"  // unknown value
                             "    Limit = -1\n"         // refused by the setter
                             "    Top = 2\n"
                             "  end\n"
                             "end\n";
    std::vector<TReadPropertyError> seen;
    TReadOptions options;
    // Setting `handled` to true skips the property; the later test shows that leaving it false
    // lets the error end the read.
    options.OnError = [&](const TReadPropertyError& e, bool& handled) {
        seen.push_back(e);
        handled = true;
    };
    std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr, options));
    struct Expected {
        int line;
        const char* name;
        TReadErrorKind kind;
    };
    const Expected expected[] = {{2, "Left", TReadErrorKind::BadValue},
                                 {3, "Colour", TReadErrorKind::UnknownProperty},
                                 {5, "Port", TReadErrorKind::BadValue},
                                 {6, "Shape", TReadErrorKind::UnknownValue},
                                 {7, "Limit", TReadErrorKind::BadValue}};
    // ASSERT rather than EXPECT, so the loop below never indexes past either array.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(seen[i].Line, expected[i].line);
        EXPECT_EQ(seen[i].PropertyName, expected[i].name);
        EXPECT_EQ(seen[i].Kind, expected[i].kind);
    }
    auto* b = dynamic_cast<TTestButton*>(root->FindComponent("B"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Top(), 2);
    // The value the setter refused left Limit at 0, while Top after it was still read.
    EXPECT_EQ(b->Limit(), 0);
}

TEST(ReaderErrorHandler, SkipUnknownKeepsBadValuesErrors) {
    RegisterFormTestClasses();
    std::vector<TReadPropertyError> skipped;
    TReadOptions options;
    options.OnError = SkipUnknownProperties(skipped);
    TComponent owner(nullptr);
    const std::string text = "object F: TTestForm\n  ExplicitTop = 1\n  Left = 'x'\nend\n";
    try {
        ReadComponentFromText(text, &owner, options);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("line 3, column ")) << e.what();
        EXPECT_NE(std::string(e.what()).find("integer expected for 'Left'"), std::string::npos) << e.what();
    }
    EXPECT_EQ(owner.ComponentCount(), 0);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].PropertyName, "ExplicitTop");
}

TEST(ReaderErrorHandler, WhatTheHandlerCannotSkipStillEndsTheRead) {
    RegisterFormTestClasses();
    struct Row {
        const char* name;
        std::string text;
        const char* words;
    };
    // In the second row Margins is unknown on the form, so the handler is offered it, but its list
    // "(1 2" runs into "end" and cannot be passed over; the other rows fail outside any property
    // value.
    const Row rows[] = {
        {"UnknownClass", "object F: TTestForm\n  object X: TNoSuchClass\n  end\nend\n", "unknown class"},
        {"BrokenValueOfAnUnknownProperty", "object F: TTestForm\n  Margins = (1 2\nend\n", "value expected but 'end'"},
        {"MissingEquals", "object F: TTestForm\n  Margins 5\nend\n", "'=' expected"},
        {"UnresolvedReference",
         "object F: TTestForm\n  object B: TTestButton\n    Buddy = Nobody\n  end\nend\n", "unresolved"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Counted per row, since a new handler is made for each row.
        int calls = 0;
        TReadOptions options;
        options.OnError = [&](const TReadPropertyError&, bool& handled) {
            ++calls;
            handled = true;
        };
        TComponent owner(nullptr);
        try {
            ReadComponentFromText(row.text, &owner, options);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_NE(std::string(e.what()).find(row.words), std::string::npos) << e.what();
        }
        EXPECT_EQ(owner.ComponentCount(), 0);
        // Only the broken value of an unknown property was offered (and then failed to be skipped).
        EXPECT_EQ(calls, std::string_view(row.name) == "BrokenValueOfAnUnknownProperty" ? 1 : 0);
    }
}

TEST(ReaderErrorHandler, UnhandledErrorKeepsItsMessageAndAThrowingHandlerLeavesNothing) {
    RegisterFormTestClasses();
    const std::string text = "object F: TTestForm\n  object B: TTestButton\n    DesignSize = (1 2)\n  end\nend\n";
    std::string plain;
    try {
        ReadComponentFromText(text, nullptr);
    } catch (const EReadError& e) {
        plain = e.what();
    }
    // Without a handler the read must fail, giving the message to compare against.
    ASSERT_FALSE(plain.empty());

    TReadOptions declines;
    // A handler that never sets `handled` leaves the error as it is, with the same message as when
    // there is no handler.
    declines.OnError = [](const TReadPropertyError&, bool&) {};
    try {
        ReadComponentFromText(text, nullptr, declines);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(std::string(e.what()), plain);
    }

    TTestForm root(nullptr);
    TReadOptions throws;
    // An exception thrown by the handler leaves the read as it is thrown, not as the reader's own
    // error.
    throws.OnError = [](const TReadPropertyError& e, bool&) { throw EReadError("refused: " + e.PropertyName); };
    EXPECT_THROW(ReadComponentFromText(text, &root, fillRoot, throws), EReadError);
    // Even when the read is ended by the handler, the root given with fillRoot gets no children
    // and is not left loading.
    EXPECT_EQ(root.ComponentCount(), 0);
    EXPECT_FALSE(root.Loading());
}
