/*
 * Checks TLabel against expected bounds and pixel pictures drawn in the block font, where "A"
 * advances 3 pixels, "B" 2, and a line is 5 high. The tests cover the defaults, AutoSize following
 * the caption, alignment, font and word wrap, and how text, the accelerator underline,
 * transparency, the disabled look and the vertical layout paint. The last test checks that the
 * accelerator moves focus to FocusControl. PaintControl without a second argument adds a one-pixel
 * sentinel border, which shows as the '.' rows and columns, while passing 0 gives only the label's
 * own pixels.
 */
#include "StdTestKit.h"

namespace stdtest {
namespace {

using LabelTest = StdCtrlsTest;

// y = the label's Color, k = the font colour (black), h/s = highlight/shadow, . = sentinel.
const std::map<char, TColor> legend = {
    {'y', clYellow}, {'k', clBlack}, {'h', clBtnHighlight}, {'s', clBtnShadow}, {'.', Sentinel}};

// A label w x h in the block font, black on yellow, sizing itself only when autoSize.
std::unique_ptr<TLabel> BlockLabel(const std::string& caption, int w, int h, bool autoSize = false) {
    auto label = std::make_unique<TLabel>(nullptr);
    // AutoSize is set before the bounds and the caption, so a fixed label keeps exactly w by h.
    label->SetAutoSize(autoSize);
    label->SetBounds(0, 0, w, h);
    UseBlockFont(label->Font());
    label->Font()->SetColor(clBlack);
    label->SetColor(clYellow);
    label->SetCaption(caption);
    return label;
}

TEST_F(LabelTest, NewLabelHasTheClassLibraryDefaults) {
    TLabel label(nullptr);
    // 65 by 17 is the size a label starts with before any caption fits it.
    EXPECT_EQ(label.Width(), 65);
    EXPECT_EQ(label.Height(), 17);
    EXPECT_TRUE(label.AutoSize());
    EXPECT_TRUE(label.ShowAccelChar());
    EXPECT_FALSE(label.Transparent());
    EXPECT_FALSE(label.WordWrap());
    EXPECT_EQ(label.Alignment(), taLeftJustify);
    EXPECT_EQ(label.Layout(), tlTop);
    EXPECT_TRUE(label.ControlStyle().Contains(csOpaque));
    EXPECT_TRUE(label.ControlStyle().Contains(csReplicatable));
    label.SetTransparent(true);
    // Turning Transparent on removes csOpaque from the control style.
    EXPECT_FALSE(label.ControlStyle().Contains(csOpaque));
    // Layout can also be read and written by name through the enumeration property functions.
    EXPECT_EQ(GetEnumProp(&label, "Layout"), "tlTop");
    SetEnumProp(&label, "Layout", "tlBottom");
    EXPECT_EQ(label.Layout(), tlBottom);
}

TEST_F(LabelTest, AutoSizeFollowsTheText) {
    ASSERT_TRUE(InstallBlockFont());
    struct Row {
        const char* name;
        std::string caption;
        TAlignment alignment;
        TRect bounds;
    };
    const std::vector<Row> rows = {
        {"twoGlyphs", "AB", taLeftJustify, {50, 20, 55, 25}},
        {"emptyIsOneSpace", "", taLeftJustify, {50, 20, 52, 25}},
        {"loneAmpersandIsOneSpace", "&", taLeftJustify, {50, 20, 52, 25}},
        {"accelMarkTakesNoRoom", "&AB", taLeftJustify, {50, 20, 55, 25}},
        {"rightKeepsRightEdge", "AB", taRightJustify, {110, 20, 115, 25}},
        {"centerKeepsLeftEdge", "AB", taCenter, {50, 20, 55, 25}},
    };
    // For "AB" the fit is 5 by 5 at (50, 20). An empty caption or a lone "&" measures as one
    // space, 2 pixels wide. Right justification keeps the right edge at 50 + 65 = 115, so the left
    // edge becomes 110, while centring keeps the left edge.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TLabel label(nullptr);
        label.SetAlignment(row.alignment);
        label.SetBounds(50, 20, 65, 17);
        UseBlockFont(label.Font());
        // Setting "x" first makes each row's caption a real change, even the empty one, and the
        // second SetBounds undoes the fit "x" produced.
        label.SetCaption("x");
        label.SetBounds(50, 20, 65, 17);
        label.SetCaption(row.caption);
        EXPECT_EQ(label.BoundsRect(), row.bounds);
    }
    auto fixed = BlockLabel("AB", 30, 9);
    fixed->SetCaption("ABAB");
    // With AutoSize off, the longer caption leaves the bounds as they were.
    EXPECT_EQ(fixed->BoundsRect(), Rect(0, 0, 30, 9));
    fixed->SetAutoSize(true); // switching it on sizes at once
    // "ABAB" is two 5-pixel "AB"s, so the label becomes 10 by 5.
    EXPECT_EQ(fixed->BoundsRect(), Rect(0, 0, 10, 5));
}

TEST_F(LabelTest, AutoSizeFollowsFontAndWordWrap) {
    ASSERT_TRUE(InstallBlockFont());
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetCaption("AB");
    // Before the block font reaches the label, its height is something other than 5.
    ASSERT_NE(label->Height(), 5);
    UseBlockFont(form.Font()); // reaches the label through ParentFont
    EXPECT_EQ(label->BoundsRect(), Rect(0, 0, 5, 5));

    // Word wrap keeps the lines within the current width and grows the height.
    label->SetAutoSize(false);
    // In 8 pixels "AB AB" breaks into two 5-pixel lines of "AB", giving 5 by 10.
    label->SetWidth(8);
    label->SetCaption("AB AB");
    label->SetWordWrap(true);
    label->SetAutoSize(true);
    EXPECT_EQ(label->BoundsRect(), Rect(0, 0, 5, 10));
}

// An 8-pixel label holds the 5-pixel "AB" with 3 pixels to spare. The text starts at x 0 when
// left-justified, x 1 when centred and x 3 when right-justified.
TEST_F(LabelTest, AlignmentPlacesTheText) {
    ASSERT_TRUE(InstallBlockFont());
    struct Row {
        const char* name;
        TAlignment alignment;
        std::string row; // rows 1 to 3 of the picture
    };
    const std::vector<Row> rows = {
        {"left", taLeftJustify, "kkykyyyy"},
        {"center", taCenter, "ykkykyyy"},
        {"right", taRightJustify, "yyykkyky"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto label = BlockLabel("AB", 8, 5);
        label->SetAlignment(row.alignment);
        auto image = PaintControl(label.get());
        const std::string edge(10, '.');
        const std::string blank = ".yyyyyyyy.";
        const std::string text = "." + row.row + ".";
        // Inside the sentinel border, glyph rows 1 to 3 lie between blank rows 0 and 4 of the
        // label.
        EXPECT_EQ(Picture(*image, legend), (std::vector<std::string>{edge, blank, text, text, text, blank, edge}));
    }
}

TEST_F(LabelTest, AcceleratorUnderlinedOrDrawnLiterally) {
    ASSERT_TRUE(InstallBlockFont());
    auto plain = BlockLabel("AB", 8, 5);
    auto accel = BlockLabel("&AB", 8, 5);
    auto literal = BlockLabel("&AB", 8, 5);
    literal->SetShowAccelChar(false);
    // With a margin of 0 the pictures hold only the label's own 8 by 5 pixels.
    const auto plainPicture = Picture(*PaintControl(plain.get(), 0), legend);
    const auto accelPicture = Picture(*PaintControl(accel.get(), 0), legend);
    // The glyph rows are those of "AB"; the accelerator adds its underline along the advance of
    // the "A" only.
    for (int y = 0; y < 4; ++y) EXPECT_EQ(accelPicture[y], plainPicture[y]) << "row " << y;
    // The underline covers 3 pixels, the advance of "A", in the label's last row.
    EXPECT_EQ(accelPicture[4], "kkkyyyyy");
    // With ShowAccelChar off the ampersand is drawn as a glyph ahead of "AB", and no underline row
    // appears.
    EXPECT_EQ(Picture(*PaintControl(literal.get(), 0), legend),
              (std::vector<std::string>{"yyyyyyyy", "yykkykyy", "kykkykyy", "yykkykyy", "yyyyyyyy"}));
}

TEST_F(LabelTest, TransparentLeavesTheBackgroundAlone) {
    ASSERT_TRUE(InstallBlockFont());
    auto label = BlockLabel("B", 3, 5);
    // When transparent, the yellow background is not painted and the sentinel shows around the
    // glyph.
    label->SetTransparent(true);
    EXPECT_EQ(Picture(*PaintControl(label.get()), legend),
              (std::vector<std::string>{".....", ".....", ".k...", ".k...", ".k...", ".....", "....."}));
    label->SetTransparent(false);
    EXPECT_EQ(Picture(*PaintControl(label.get()), legend),
              (std::vector<std::string>{".....", ".yyy.", ".kyy.", ".kyy.", ".kyy.", ".yyy.", "....."}));
}

TEST_F(LabelTest, DisabledTextIsEmbossed) {
    ASSERT_TRUE(InstallBlockFont());
    // The disabled glyph is drawn in shadow at its usual place and in highlight one pixel right
    // and one pixel down.
    auto label = BlockLabel("B", 4, 6);
    label->SetEnabled(false);
    EXPECT_EQ(Picture(*PaintControl(label.get(), 0), legend),
              (std::vector<std::string>{"yyyy", "syyy", "shyy", "shyy", "yhyy", "yyyy"}));
}

TEST_F(LabelTest, LayoutMovesTheTextDown) {
    ASSERT_TRUE(InstallBlockFont());
    struct Row {
        const char* name;
        TTextLayout layout;
        int top;
    };
    for (const Row& row : {Row{"top", tlTop, 1}, Row{"center", tlCenter, 6}, Row{"bottom", tlBottom, 11}}) {
        SCOPED_TRACE(row.name);
        auto label = BlockLabel("B", 4, 15);
        label->SetLayout(row.layout);
        EXPECT_EQ(BoundsOf(*PaintControl(label.get(), 0), clBlack), Rect(0, row.top, 1, row.top + 3));
    }
}

TEST_F(LabelTest, AcceleratorFocusesTheFocusControl) {
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(10, 10, 200, 100);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetCaption("&Name");
    auto* first = new TPanel(&form);
    first->SetParent(&form);
    first->SetTop(50);
    auto* target = new TPanel(&form);
    target->SetParent(&form);
    label->SetFocusControl(target);
    form.Show();
    Application->ProcessMessages();
    first->SetFocus();

    // "x" is not the label's accelerator, so the form reports it unhandled and focus stays on the
    // first panel.
    EXPECT_EQ(form.Perform(CM_DIALOGCHAR, 'x', 0), 0);
    EXPECT_TRUE(first->Focused());
    // "n" matches the "&N" of "&Name", and the form reports it handled and focuses the target.
    EXPECT_NE(form.Perform(CM_DIALOGCHAR, 'n', 0), 0);
    EXPECT_TRUE(target->Focused());

    first->SetFocus();
    label->SetShowAccelChar(false); // no accelerator any more
    // With the accelerator gone, "n" is unhandled again and the focus stays put.
    EXPECT_EQ(form.Perform(CM_DIALOGCHAR, 'n', 0), 0);
    EXPECT_TRUE(first->Focused());

    delete target; // the reference is dropped, not left dangling
    EXPECT_EQ(label->FocusControl(), nullptr);
}

} // namespace
} // namespace stdtest
