// DrawText layout. Expected positions come from measured advances, never from pixel counts of
// a particular font version.
#include <gtest/gtest.h>

#include <functional>

#include "TextTestSupport.h"

using namespace vcl;
using namespace vcl::text;

namespace {

// Tests LayoutText, which turns a string, a rectangle and DT_ format flags into a TextLayout of
// positioned lines, and DrawLayout, which paints such a layout. Every expected value is derived
// from TextAdvance and GetMetrics of the one GUI face held by Gui(), so expectations follow
// whatever font is installed. The parameterised Layout suite checks each line's text, prefix
// underline index, width and position, plus the overall Height and Bounds. Smaller tests cover
// vertical alignment, DT_CALCRECT, external leading, tab expansion, edit-control clipping,
// DT_MODIFYSTRING and drawing with the prefix underline.
const Face& Gui() {
    static const auto face = texttest::GuiFont();
    return *face;
}
// Advance of s in the shared face; most rectangle widths below are built from it.
int Adv(std::string_view s) { return TextAdvance(Gui(), s); }
int LineHeight() { return GetMetrics(Gui()).Height; }

// UnderlineIndex is -1 when no character carries a prefix underline, otherwise the index in Text
// of the underlined character.
struct ExpectedLine {
    std::string Text;
    int UnderlineIndex = -1;
};

// Width is a function so that the measuring runs when each test runs, not while the static case
// list is being built.
struct LayoutCase {
    const char* Name;
    std::string Text;
    unsigned Format;
    std::function<int()> Width; // width of the rectangle, from measured advances
    std::vector<ExpectedLine> Lines;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.Name; }

class Layout : public ::testing::TestWithParam<LayoutCase> {};

constexpr int kLeft = 10;
constexpr int kTop = 20;

TEST_P(Layout, BreaksAlignsAndResolvesPrefixes) {
    const LayoutCase& c = GetParam();
    // Only the width varies; 200 pixels of height is ample for every case, so no line is dropped
    // vertically.
    const TRect rect{kLeft, kTop, kLeft + c.Width(), kTop + 200};
    const TextLayout layout = LayoutText(Gui(), c.Text, rect, c.Format);
    ASSERT_EQ(layout.Lines.size(), c.Lines.size());
    int widest = 0;
    for (size_t i = 0; i < c.Lines.size(); ++i) {
        const TextLine& got = layout.Lines[i];
        const ExpectedLine& want = c.Lines[i];
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(got.Text, want.Text);
        EXPECT_EQ(got.UnderlineIndex, want.UnderlineIndex);
        const int w = Adv(want.Text);
        EXPECT_EQ(got.Width, w);
        widest = std::max(widest, w);
        // DT_CENTER wins over DT_RIGHT. Centring halves the leftover with integer division, so an
        // odd leftover rounds down: CentreOddLeftover leaves 5 spare pixels and expects the line
        // at Left + 2.
        const int x = (c.Format & DT_CENTER)  ? rect.Left + (rect.Width() - w) / 2
                      : (c.Format & DT_RIGHT) ? rect.Right - w
                                              : rect.Left;
        EXPECT_EQ(got.X, x);
        // Lines stack at exactly one line height, with no leading unless DT_EXTERNALLEADING is
        // given.
        EXPECT_EQ(got.Y, kTop + static_cast<int>(i) * LineHeight());
    }
    const int height = static_cast<int>(c.Lines.size()) * LineHeight();
    EXPECT_EQ(layout.Height, height);
    // Bounds starts at the rectangle's left and spans the widest line, whatever the alignment.
    EXPECT_EQ(layout.Bounds, (TRect{kLeft, kTop, kLeft + widest, kTop + height}));
}

// Wider than any unwrapped text in the cases, so nothing wraps or is cut.
const auto Wide = [] { return 300; };

// Prefix rules: & marks the next character and is removed, && gives a literal &, the last mark
// wins, and a trailing & vanishes. Wrapping drops blanks at a break but keeps a trailing space,
// and leaves an overlong word whole unless DT_EDITCONTROL, which splits it only between code
// points. End ellipsis applies to the final line only and drops an underline that falls in the cut
// part, while word ellipsis applies to every line. Path ellipsis keeps the last component and
// falls back to an end ellipsis when there is no separator.
INSTANTIATE_TEST_SUITE_P(
    Text, Layout,
    ::testing::Values(
        LayoutCase{"SingleLine", "Hello", DT_SINGLELINE, Wide, {{"Hello"}}},
        LayoutCase{"Centre", "Hello", DT_SINGLELINE | DT_CENTER, Wide, {{"Hello"}}},
        LayoutCase{"CentreOddLeftover", "Hi", DT_CENTER, [] { return Adv("Hi") + 5; }, {{"Hi"}}},
        LayoutCase{"Right", "Hello", DT_SINGLELINE | DT_RIGHT, Wide, {{"Hello"}}},
        LayoutCase{"PrefixUnderlines", "&File", 0, Wide, {{"File", 0}}},
        LayoutCase{"PrefixInside", "Save &As", 0, Wide, {{"Save As", 5}}},
        LayoutCase{"DoubleAmpersand", "Tom && Jerry", 0, Wide, {{"Tom & Jerry"}}},
        LayoutCase{"DoubleThenPrefix", "&&&x", 0, Wide, {{"&x", 1}}},
        LayoutCase{"LastPrefixWins", "&a&b", 0, Wide, {{"ab", 1}}},
        LayoutCase{"TrailingAmpersandDropped", "A&", 0, Wide, {{"A"}}},
        LayoutCase{"PrefixBeforeMultibyte", "x&\u00c4rger", 0, Wide, {{"x\u00c4rger", 1}}},
        LayoutCase{"NoPrefix", "&File && Co", DT_NOPREFIX, Wide, {{"&File && Co"}}},
        LayoutCase{"HidePrefix", "&File", DT_HIDEPREFIX, Wide, {{"File"}}},
        LayoutCase{"LineBreaks", "one\r\ntwo\nthree\rfour", 0, Wide, {{"one"}, {"two"}, {"three"}, {"four"}}},
        LayoutCase{"EmptyLineKept", "a\n\nb", 0, Wide, {{"a"}, {""}, {"b"}}},
        LayoutCase{"SingleLineKeepsBreaks", "one\r\ntwo", DT_SINGLELINE, Wide, {{"one\r\ntwo"}}},
        LayoutCase{"EmptyStringIsOneLine", "", 0, Wide, {{""}}},
        LayoutCase{"WrapAtSpace", "Hello world", DT_WORDBREAK, [] { return Adv("Hello world") - 1; },
                   {{"Hello"}, {"world"}}},
        LayoutCase{"WrapExactFit", "Hello world", DT_WORDBREAK, [] { return Adv("Hello world"); },
                   {{"Hello world"}}},
        LayoutCase{"WrapCentred", "Hello world", DT_WORDBREAK | DT_CENTER, [] { return Adv("Hello wor"); },
                   {{"Hello"}, {"world"}}},
        LayoutCase{"WrapDropsBlanksAtBreak", "aa   bb", DT_WORDBREAK, [] { return Adv("aa b"); },
                   {{"aa"}, {"bb"}}},
        LayoutCase{"WrapKeepsTrailingSpace", "Hello world ", DT_WORDBREAK, [] { return Adv("Hello world") - 1; },
                   {{"Hello"}, {"world "}}},
        LayoutCase{"WrapThreeLines", "aa bb cc", DT_WORDBREAK, [] { return Adv("aa b"); },
                   {{"aa"}, {"bb"}, {"cc"}}},
        LayoutCase{"WrapPerParagraph", "aa bb\ncc", DT_WORDBREAK, [] { return Adv("aa b"); },
                   {{"aa"}, {"bb"}, {"cc"}}},
        LayoutCase{"WrapIgnoredInSingleLine", "Hello world", DT_WORDBREAK | DT_SINGLELINE,
                   [] { return Adv("Hello"); }, {{"Hello world"}}},
        LayoutCase{"LongWordStaysWhole", "Supercalifragilistic go", DT_WORDBREAK, [] { return Adv("Super"); },
                   {{"Supercalifragilistic"}, {"go"}}},
        LayoutCase{"EditControlBreaksLongWord", "aaaaaa", DT_WORDBREAK | DT_EDITCONTROL,
                   [] { return Adv("aaa"); }, {{"aaa"}, {"aaa"}}},
        LayoutCase{"EditControlNeverSplitsCodePoint", "\u00e4\u00e4\u00e4\u00e4", DT_WORDBREAK | DT_EDITCONTROL,
                   [] { return Adv("\u00e4\u00e4") + 1; }, {{"\u00e4\u00e4"}, {"\u00e4\u00e4"}}},
        LayoutCase{"PrefixAcrossWrap", "aa a&a aa", DT_WORDBREAK, [] { return Adv("aa a"); },
                   {{"aa"}, {"aa", 1}, {"aa"}}},
        LayoutCase{"EllipsisCutsToFit", "Hello world", DT_END_ELLIPSIS, [] { return Adv("Hello w..."); },
                   {{"Hello w..."}}},
        LayoutCase{"EllipsisOnlyWhenNeeded", "Hello world", DT_END_ELLIPSIS, [] { return Adv("Hello world"); },
                   {{"Hello world"}}},
        LayoutCase{"EllipsisDropsCutUnderline", "Hello &world", DT_END_ELLIPSIS, [] { return Adv("Hello..."); },
                   {{"Hello..."}}},
        LayoutCase{"EllipsisKeepsUnderline", "&Hello world", DT_END_ELLIPSIS, [] { return Adv("Hello..."); },
                   {{"Hello...", 0}}},
        LayoutCase{"EllipsisOnFinalWrappedLine", "aa bbbbbbbb", DT_WORDBREAK | DT_END_ELLIPSIS,
                   [] { return Adv("bbbb..."); }, {{"aa"}, {"bbbb..."}}},
        LayoutCase{"NoEllipsisOnEarlierLine", "bbbbbbbb aa", DT_WORDBREAK | DT_END_ELLIPSIS,
                   [] { return Adv("bbbb..."); }, {{"bbbbbbbb"}, {"aa"}}},
        LayoutCase{"WordEllipsisOnEveryLine", "bbbbbbbb aa", DT_WORDBREAK | DT_WORD_ELLIPSIS,
                   [] { return Adv("bbbb..."); }, {{"bbbb..."}, {"aa"}}},
        LayoutCase{"PathKeepsLastComponent", "C:\\Program Files\\Kiv\\tool.exe", DT_PATH_ELLIPSIS,
                   [] { return Adv("C:\\Prog...\\tool.exe"); }, {{"C:\\Prog...\\tool.exe"}}},
        LayoutCase{"PathWithSlashes", "/usr/share/fonts/dejavu.ttf", DT_PATH_ELLIPSIS,
                   [] { return Adv("/usr/s.../dejavu.ttf"); }, {{"/usr/s.../dejavu.ttf"}}},
        LayoutCase{"PathUnderlineInTail", "/usr/share/&file", DT_PATH_ELLIPSIS, [] { return Adv("/us.../file"); },
                   {{"/us.../file", 7}}},
        LayoutCase{"PathWithoutSeparator", "Hello world", DT_PATH_ELLIPSIS, [] { return Adv("Hello w..."); },
                   {{"Hello w..."}}},
        LayoutCase{"EllipsisCentred", "Hello world", DT_END_ELLIPSIS | DT_CENTER,
                   [] { return Adv("Hello w...") + 2; }, {{"Hello w..."}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LayoutVertical, SingleLineCentresAndBottoms) {
    const int h = LineHeight();
    const TRect rect{0, 10, 100, 10 + 41};
    // Returned is the expected layout.Height, which for a vertically aligned single line runs from
    // the rectangle top to the bottom of the text. With a line height of 13, DT_VCENTER places the
    // line at 10 + 14 = 24 and returns 27.
    struct Row {
        unsigned Format;
        int Y;
        int Returned;
    } rows[] = {
        {DT_SINGLELINE, 10, h},
        {DT_SINGLELINE | DT_VCENTER, 10 + (41 - h) / 2, (41 - h) / 2 + h},
        {DT_SINGLELINE | DT_BOTTOM, 51 - h, 41},
        {DT_VCENTER, 10, h}, // vertical alignment needs DT_SINGLELINE
        {DT_BOTTOM | DT_WORDBREAK, 10, h},
    };
    for (const Row& row : rows) {
        // Rows without DT_SINGLELINE keep the line at the rectangle top even when DT_VCENTER or
        // DT_BOTTOM is set.
        const TextLayout layout = LayoutText(Gui(), "Mid", rect, row.Format);
        ASSERT_EQ(layout.Lines.size(), 1u);
        EXPECT_EQ(layout.Lines[0].Y, row.Y) << row.Format;
        EXPECT_EQ(layout.Height, row.Returned) << row.Format;
    }
}

TEST(LayoutCalcRect, KeepsLeftTopAndMeasures) {
    // With DT_CALCRECT the given right and bottom are ignored and replaced by the measured extent,
    // and the & prefix adds no width.
    const int h = LineHeight();
    // One line: right just bounds the text, bottom one line down.
    EXPECT_EQ(LayoutText(Gui(), "&Caption", {5, 6, 7, 8}, DT_CALCRECT | DT_SINGLELINE).Bounds,
              (TRect{5, 6, 5 + Adv("Caption"), 6 + h}));
    // Word wrap: right shrinks to the widest line.
    const int width = Adv("alpha beta") + 10;
    // The rectangle is 10 pixels wider than "alpha beta", so gamma wraps onto a second line and
    // Right becomes the wider of the two lines.
    EXPECT_EQ(LayoutText(Gui(), "alpha beta gamma", {0, 0, width, 5}, DT_CALCRECT | DT_WORDBREAK).Bounds,
              (TRect{0, 0, std::max(Adv("alpha beta"), Adv("gamma")), 2 * h}));
    // ... and grows for a word wider than the rectangle.
    EXPECT_EQ(LayoutText(Gui(), "a extraordinarily", {0, 0, Adv("extra"), 5}, DT_CALCRECT | DT_WORDBREAK).Bounds,
              (TRect{0, 0, Adv("extraordinarily"), 2 * h}));
    // A measured word-wrapped caption with an appended space counts the space.
    EXPECT_EQ(LayoutText(Gui(), "OK ", {0, 0, 200, 5}, DT_CALCRECT | DT_WORDBREAK | DT_CENTER).Bounds.Right,
              Adv("OK "));
}

TEST(LayoutLeading, ExternalLeadingOnlyOnRequest) {
    const auto face = AcquireFace({"DejaVu Sans", -11});
    const FontMetrics& m = GetMetrics(*face);
    const TextLayout plain = LayoutText(*face, "a\nb", {0, 0, 100, 100}, 0);
    const TextLayout led = LayoutText(*face, "a\nb", {0, 0, 100, 100}, DT_EXTERNALLEADING);
    // Without the flag the second line starts one line height down; with it, external leading is
    // added after every line, the last one included.
    EXPECT_EQ(plain.Lines[1].Y, m.Height);
    EXPECT_EQ(led.Lines[1].Y, m.Height + m.ExternalLeading);
    EXPECT_EQ(led.Height, 2 * (m.Height + m.ExternalLeading));
}

TEST(LayoutTabs, ExpandToStopsOfAverageCharWidths) {
    // Tab stops are multiples of AveCharWidth, 8 of them per stop by default.
    const int ave = GetMetrics(Gui()).AveCharWidth;
    const TRect rect{7, 0, 400, 50};
    struct Row {
        const char* Name;
        std::string Text;
        unsigned Format;
        std::vector<std::pair<std::string, int>> Runs; // text, x relative to rect.Left
    };
    const std::string longRun(9, 'W'); // wider than one tab stop
    // A tab splits the text into separate runs, each reported as a TextLine at y 0, starting at
    // the first stop after the previous run. With an average width of 6, stops fall every 48
    // pixels, so a 70-pixel run puts the next run at (70 / 48 + 1) * 48 = 96. DT_TABSTOP takes the
    // stop size from the value shifted left by 8, and without DT_EXPANDTABS the tab stays in the
    // text.
    const Row rows[] = {
        {"Default", "a\tb", DT_EXPANDTABS, {{"a", 0}, {"b", 8 * ave}}},
        {"PastOneStop", longRun + "\tb", DT_EXPANDTABS,
         {{longRun, 0}, {"b", (Adv(longRun) / (8 * ave) + 1) * 8 * ave}}},
        {"TwoTabs", "\t\tc", DT_EXPANDTABS, {{"", 0}, {"", 8 * ave}, {"c", 16 * ave}}},
        {"TabStopInFormat", "a\tb", DT_EXPANDTABS | DT_TABSTOP | (4u << 8), {{"a", 0}, {"b", 4 * ave}}},
        {"NotExpanded", "a\tb", 0, {{"a\tb", 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const TextLayout layout = LayoutText(Gui(), row.Text, rect, row.Format);
        ASSERT_EQ(layout.Lines.size(), row.Runs.size());
        for (size_t i = 0; i < row.Runs.size(); ++i) {
            EXPECT_EQ(layout.Lines[i].Text, row.Runs[i].first);
            EXPECT_EQ(layout.Lines[i].X, rect.Left + row.Runs[i].second);
            EXPECT_EQ(layout.Lines[i].Y, 0);
        }
    }
    // The tab parameter gives the stop distance too.
    EXPECT_EQ(LayoutText(Gui(), "a\tb", rect, DT_EXPANDTABS, 2).Lines[1].X, rect.Left + 2 * ave);
    // The measured right edge is the end of the last run: one default stop plus the advance of b.
    EXPECT_EQ(LayoutText(Gui(), "a\tb", rect, DT_EXPANDTABS | DT_CALCRECT).Bounds.Right,
              rect.Left + 8 * ave + Adv("b"));
}

TEST(LayoutEditControl, HidesPartlyVisibleLastLine) {
    const int h = LineHeight();
    // Two and a half lines tall, so the third line is only partly visible.
    const TRect rect{0, 0, Adv("bbbb..."), 2 * h + h / 2};
    EXPECT_EQ(LayoutText(Gui(), "a\nb\nc", rect, 0).Lines.size(), 3u);
    EXPECT_EQ(LayoutText(Gui(), "a\nb\nc", rect, DT_EDITCONTROL).Lines.size(), 2u);
    // The end ellipsis belongs to the final line of the string, not to the last one shown.
    const TextLayout cut = LayoutText(Gui(), "a\nbbbbbbbb\nc", rect, DT_EDITCONTROL | DT_END_ELLIPSIS);
    ASSERT_EQ(cut.Lines.size(), 2u);
    // This line is wider than the rectangle but keeps its full text, because it is not the final
    // line of the string.
    EXPECT_EQ(cut.Lines[1].Text, "bbbbbbbb");
}

// ModifiedText is filled only when DT_MODIFYSTRING is set and the text was actually shortened, and
// it holds the shown text with the prefix & removed.
TEST(LayoutModifyString, HandsBackTheShortenedText) {
    const TRect rect{0, 0, Adv("Hello w..."), 20};
    EXPECT_EQ(LayoutText(Gui(), "Hello &world", rect, DT_END_ELLIPSIS | DT_MODIFYSTRING).ModifiedText, "Hello w...");
    EXPECT_EQ(LayoutText(Gui(), "Hello world", rect, DT_END_ELLIPSIS).ModifiedText, "");
    EXPECT_EQ(LayoutText(Gui(), "Hi", rect, DT_END_ELLIPSIS | DT_MODIFYSTRING).ModifiedText, "");
}

// Drawing a layout: text where the layout says, and the prefix underline under its character.
TEST(DrawLayout, UnderlinesThePrefixCharacter) {
    constexpr uint32_t paper = 0xFFFFFF, ink = 0x000080;
    const Face& face = Gui();
    const Decorations& d = GetDecorations(face);
    const TRect rect{3, 2, 80, 20};
    // The layout rectangle starts at (3, 2), the same origin the plain drawing uses below.
    const TextLayout layout = LayoutText(face, "Save &As", rect, DT_SINGLELINE);
    TSurface s(90, 24, paper), plain(90, 24, paper);
    DrawLayout(s, s.BoundsRect(), face, layout, DT_SINGLELINE, ink);
    DrawString(plain, plain.BoundsRect(), face, 3, 2, "Save As", ink);
    // The underline spans exactly the advance of A, starting after the advance of "Save " from the
    // left edge.
    const int from = 3 + Adv("Save "), to = from + Adv("A");
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 90; ++x) {
            const bool underline = y >= 2 + d.UnderlineTop && y < 2 + d.UnderlineTop + d.UnderlineThickness &&
                                   x >= from && x < to;
            // Outside the underline band every pixel must equal the plain drawing of the text
            // without &, so the layout draws the same glyphs at the same place.
            ASSERT_EQ(s.At(x, y), underline ? ink : plain.At(x, y)) << x << "," << y;
        }
    // DT_PREFIXONLY: only the underline.
    TSurface only(90, 24, paper);
    DrawLayout(only, only.BoundsRect(), face, layout, DT_SINGLELINE | DT_PREFIXONLY, ink);
    int inked = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 90; ++x)
            inked += only.At(x, y) == ink;
    // The ink count equals the underline area alone, so DT_PREFIXONLY draws no glyph pixels.
    EXPECT_EQ(inked, (to - from) * d.UnderlineThickness);
}

} // namespace
