// TEditText: words and lines, replacing under a length limit, one level of undo.
#include "TextEditKit.h"

using namespace vcl;
using namespace edittest;

TEST(EditText, WordMovesAndDoubleClickWords) {
    TEditText t;
    t.SetText(Utf8ToCodePoints("one, two  three\nfour"));
    struct Row {
        int pos, left, right, wordStart, wordEnd;
    };
    // positions:             o0 n1 e2 ,3 _4 t5 w6 o7 _8 _9 t10 .. e14 \n15 f16 .. r19 end20
    for (const Row& r : {Row{0, 0, 3, 0, 3}, Row{2, 0, 3, 0, 3}, Row{3, 0, 5, 3, 4}, Row{5, 3, 10, 5, 8},
                         Row{9, 5, 10, 8, 10}, Row{15, 10, 16, 10, 15}, Row{16, 15, 20, 16, 20},
                         Row{20, 16, 20, 16, 20}}) {
        EXPECT_EQ(t.WordLeft(r.pos), r.left) << r.pos;
        EXPECT_EQ(t.WordRight(r.pos), r.right) << r.pos;
        EXPECT_EQ(t.WordAt(r.pos), std::make_pair(r.wordStart, r.wordEnd)) << r.pos;
    }
    EXPECT_EQ(t.LineStart(18), 16);
    EXPECT_EQ(t.LineEnd(2), 15);
}

TEST(EditText, ReplaceKeepsWithinTheLimitAndUndoingTwiceRedoes) {
    TEditText t;
    t.SetText(U"abcd");
    t.Select(1, 3); // "bc"
    EXPECT_TRUE(t.Replace(U"XYZW", 5)); // room for 3 of the 4
    EXPECT_EQ(t.Text(), U"aXYZd");
    EXPECT_EQ(t.Caret(), 4);
    EXPECT_FALSE(t.Replace(U"Q", 5)); // full, nothing selected: nothing changes
    ASSERT_TRUE(t.Undo());
    EXPECT_EQ(t.Text(), U"abcd");
    EXPECT_EQ(t.SelText(), U"bc");
    ASSERT_TRUE(t.Undo());
    EXPECT_EQ(t.Text(), U"aXYZd");
    // Typing in a row is one undo step; moving away starts another.
    t.SetText(U"ab");
    t.Replace(U"c", 0, true);
    t.Replace(U"d", 0, true);
    ASSERT_TRUE(t.Undo());
    EXPECT_EQ(t.Text(), U"ab");
    t.Undo();
    t.MoveTo(0, false);
    t.Replace(U"x", 0, true);
    t.Undo();
    EXPECT_EQ(t.Text(), U"abcd");
    t.MoveTo(0, false);
    EXPECT_FALSE(t.DeleteBack());
    t.MoveTo(4, false);
    EXPECT_FALSE(t.DeleteForward());
    EXPECT_EQ(Utf8ToCodePoints("a\xE2\x82\xAC\xFF"), (std::u32string{U'a', 0x20AC, 0xFFFD}));
    // Overlong, surrogate and out-of-range forms are malformed: each byte stands for itself.
    EXPECT_EQ(Utf8ToCodePoints("\xC0\x80"), (std::u32string{0xFFFD, 0xFFFD}));
    EXPECT_EQ(Utf8ToCodePoints("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));
    EXPECT_EQ(Utf8ToCodePoints("\xF4\x90\x80\x80").size(), 4u);
    EXPECT_EQ(CodePointsToUtf8(U"a\u20AC"), "a\xE2\x82\xAC");
}
