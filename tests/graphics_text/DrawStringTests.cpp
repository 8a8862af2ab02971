// String drawing: exact colours, placement of the cell, clipping, decorations, the glyph cache
// and invalid UTF-8.
#include <gtest/gtest.h>

#include "TextTestSupport.h"

using namespace vcl;
using namespace vcl::text;

namespace {

// Checks DrawString pixel by pixel on in-memory TSurfaces. Each test fills a surface with a known
// colour, draws or measures with TextAdvance, and compares pixels exactly against the expected
// colour, a shifted copy or a second drawing. kSentinel is neither paper nor ink, so any pixel
// written outside a clip stands out. The glyph cache tests use differences in the global
// GlyphRenderCount rather than its absolute value. The UTF-8 tests compare a malformed string with
// its expected replacement text, both by advance and by picture.
constexpr uint32_t kPaper = 0xFFFFFF;
constexpr uint32_t kInk = 0x123456;
constexpr uint32_t kSentinel = 0xFF00FF;

// Rows and columns that hold ink, as a bounding rectangle (empty when there is none).
TRect InkBounds(const TSurface& s, uint32_t ink) {
    // Starts inverted, with left and top at the far edge and right and bottom at zero, so the
    // first inked pixel sets all four sides; with no ink the result stays {Width, Height, 0, 0}.
    // Right and Bottom are exclusive, hence x + 1 and y + 1.
    TRect r{s.Width(), s.Height(), 0, 0};
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.At(x, y) == ink)
                r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
    return r;
}

TEST(DrawString, MonochromeUsesOnlyTheTextColour) {
    const auto face = texttest::GuiFont();
    TSurface s(120, 20, kPaper);
    // The returned advance must equal TextAdvance of the same string, so drawing and measuring
    // agree; the string mixes descenders, an ampersand and non-ASCII characters.
    const int advance = DrawString(s, s.BoundsRect(), *face, 2, 3, "ExplorerButton & gjÄ€", kInk);
    EXPECT_EQ(advance, TextAdvance(*face, "ExplorerButton & gjÄ€"));
    int inked = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            // Any blended pixel fails here at once, because this face must paint only the ink
            // colour.
            ASSERT_TRUE(s.At(x, y) == kInk || s.At(x, y) == kPaper) << x << "," << y;
            inked += s.At(x, y) == kInk;
        }
    // Keeps the colour check from passing when nothing was drawn at all.
    EXPECT_GT(inked, 50);
}

TEST(DrawString, AntialiasedFaceBlendsEdges) {
    // The seventh spec field requests antialiasing, the same field ClipCase::Antialias sets; with
    // black ink and white paper, any other colour can only come from blending.
    const auto face = AcquireFace({"DejaVu Sans", -11, 400, false, false, false, true});
    TSurface s(120, 20, kPaper);
    DrawString(s, s.BoundsRect(), *face, 2, 3, "ExplorerButton", 0x000000);
    int between = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            between += s.At(x, y) != 0 && s.At(x, y) != kPaper;
    EXPECT_GT(between, 10);
}

TEST(DrawString, YIsTheTopOfTheCell) {
    const auto face = texttest::GuiFont();
    // Ascent is the distance from the cell top to the baseline, so with the origin at y = 7 a
    // baseline glyph's ink must end exactly at row 7 + Ascent.
    const FontMetrics& m = GetMetrics(*face);
    TSurface s(40, 40, kPaper);
    DrawString(s, s.BoundsRect(), *face, 5, 7, "E", kInk);
    const TRect ink = InkBounds(s, kInk);
    EXPECT_EQ(ink.Bottom, 7 + m.Ascent); // E stands on the baseline
    EXPECT_GE(ink.Top, 7);
    EXPECT_GE(ink.Left, 5);
    // Descenders stay inside the cell.
    TSurface d(40, 40, kPaper);
    DrawString(d, d.BoundsRect(), *face, 5, 7, "gjpqy", kInk);
    EXPECT_GT(InkBounds(d, kInk).Bottom, 7 + m.Ascent);
    EXPECT_LE(InkBounds(d, kInk).Bottom, 7 + m.Height);
}

TEST(DrawString, MovingTheOriginMovesThePicture) {
    const auto face = texttest::GuiFont();
    TSurface a(100, 30, kPaper), b(100, 30, kPaper);
    DrawString(a, a.BoundsRect(), *face, 1, 1, "Wavy jig", kInk);
    DrawString(b, b.BoundsRect(), *face, 4, 6, "Wavy jig", kInk);
    // Only the overlap is compared: b is drawn 3 right and 5 down, so the loops stop where x + 3
    // or y + 5 would leave the 100 by 30 surface. Exact equality means moving the origin is a pure
    // integer translation.
    for (int y = 0; y + 5 < 30; ++y)
        for (int x = 0; x + 3 < 100; ++x)
            ASSERT_EQ(a.At(x, y), b.At(x + 3, y + 5)) << x << "," << y;
}

// Clip is in surface coordinates and may reach past the surface or be a single pixel; the origin
// may be negative.
struct ClipCase {
    const char* Name;
    TRect Clip;
    int X, Y; // origin of the text
    bool Antialias = false;
};

// Lets gtest print a failing case by its name.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.Name; }

class DrawStringClip : public ::testing::TestWithParam<ClipCase> {};

// The clipped drawing equals the unclipped drawing inside the clip and leaves every pixel
// outside it (and outside the surface) untouched.
TEST_P(DrawStringClip, MatchesTheUnclippedPictureInsideAndSparesTheRest) {
    const ClipCase& c = GetParam();
    // Underline and strike-out are on so that clipping of the decoration bars is checked along
    // with the glyphs.
    const auto face = AcquireFace({"DejaVu Sans", -13, 400, false, true, true, c.Antialias}); // decorations too
    TSurface full(60, 24, kSentinel), clipped(60, 24, kSentinel);
    DrawString(full, full.BoundsRect(), *face, c.X, c.Y, "Hamburgefonts", kInk);
    DrawString(clipped, c.Clip, *face, c.X, c.Y, "Hamburgefonts", kInk);
    bool inkInside = false;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x) {
            // Clip edges are half-open: Left and Top inclusive, Right and Bottom exclusive. With a
            // clip larger than the surface only the 60 by 24 pixels are checked, so the surface
            // edge is then the effective clip.
            const bool inside = x >= c.Clip.Left && x < c.Clip.Right && y >= c.Clip.Top && y < c.Clip.Bottom;
            ASSERT_EQ(clipped.At(x, y), inside ? full.At(x, y) : kSentinel) << x << "," << y;
            inkInside |= inside && clipped.At(x, y) != kSentinel;
        }
    // Makes sure each clip really crosses the text; for SinglePixel the one pixel at (12, 8) must
    // carry ink or blend.
    EXPECT_TRUE(inkInside);
}

// TextStartsLeftOfSurface puts the origin 30 pixels left of the surface, so the first glyphs fall
// wholly outside and the visible part must still match. The name lambda turns each case name into
// the test suffix, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Text, DrawStringClip,
                         ::testing::Values(ClipCase{"Inner", {10, 5, 40, 12}, 3, 2},
                                           ClipCase{"CutsTheUnderline", {0, 0, 60, 15}, 3, 2},
                                           ClipCase{"LargerThanSurface", {-20, -20, 200, 200}, -6, -4},
                                           ClipCase{"TextStartsLeftOfSurface", {0, 0, 25, 24}, -30, 8},
                                           ClipCase{"SinglePixel", {12, 8, 13, 9}, 0, 0},
                                           ClipCase{"AntialiasedInner", {10, 5, 40, 12}, 3, 2, true},
                                           ClipCase{"AntialiasedOffSurface", {-20, -20, 200, 200}, -6, -4, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DrawString, EmptyOrOutsideClipDrawsNothing) {
    const auto face = texttest::GuiFont();
    TSurface s(30, 20, kSentinel);
    // A clip with Left equal to Right has zero width: nothing is drawn, yet the advance is still
    // returned.
    EXPECT_EQ(DrawString(s, {5, 5, 5, 15}, *face, 0, 0, "Ab", kInk), TextAdvance(*face, "Ab"));
    // This clip lies wholly right of the 30-pixel-wide surface.
    DrawString(s, {40, 0, 80, 20}, *face, 35, 0, "Ab", kInk);
    DrawString(s, s.BoundsRect(), *face, 0, 0, "", kInk);
    // Positions at the ends of the int range (as an unsigned wrap-around gives) draw nothing and
    // still report the advance.
    for (int far : {INT32_MAX - 2, INT32_MIN + 2}) {
        EXPECT_EQ(DrawString(s, s.BoundsRect(), *face, 0, far, "Ab", kInk), TextAdvance(*face, "Ab"));
        EXPECT_EQ(DrawString(s, s.BoundsRect(), *face, far, 0, "Ab", kInk), TextAdvance(*face, "Ab"));
    }
    // Every call above draws onto the same surface s, so this one check covers all of them: no ink
    // pixel may exist, which leaves InkBounds at its empty value.
    EXPECT_EQ(InkBounds(s, kInk), (TRect{30, 20, 0, 0}));
}

TEST(DrawString, UnderlineAndStrikeOutSpanTheAdvance) {
    for (const bool strike : {false, true}) {
        // Each pass turns on exactly one decoration, underline in the first and strike-out in the
        // second.
        const auto face = AcquireFace({"DejaVu Sans", -11, 400, false, !strike, strike});
        const Decorations& d = GetDecorations(*face);
        // Decoration tops are offsets from the cell top, so with the origin at y = 2 the bar
        // occupies rows 2 + top up to 2 + top + thick.
        const int top = strike ? d.StrikeOutTop : d.UnderlineTop;
        const int thick = strike ? d.StrikeOutThickness : d.UnderlineThickness;
        TSurface s(80, 20, kPaper);
        const int advance = DrawString(s, s.BoundsRect(), *face, 4, 2, "ab c", kInk);
        ASSERT_GE(thick, 1);
        // In every bar row, ink must cover exactly [4, 4 + advance): the bar runs under the space
        // in "ab c" as well and stops at the advance, with nothing to either side.
        for (int y = 2 + top; y < 2 + top + thick; ++y)
            for (int x = 0; x < 80; ++x)
                ASSERT_EQ(s.At(x, y) == kInk, x >= 4 && x < 4 + advance) << "strike " << strike << " " << x << "," << y;
        // Both bars lie inside the cell; strike-out sits above the baseline and underline on or
        // below it.
        EXPECT_LT(top, GetMetrics(*face).Height);
        if (strike)
            EXPECT_LT(top, GetMetrics(*face).Ascent);
        else
            EXPECT_GE(top, GetMetrics(*face).Ascent);
    }
}

TEST(GlyphCache, SecondDrawRendersNoGlyph) {
    // This face size appears nowhere else in this file, so the first draw is expected to render
    // new glyphs.
    const auto face = AcquireFace({"DejaVu Sans", -17});
    TSurface s(200, 30, kPaper);
    const uint64_t before = GlyphRenderCount();
    DrawString(s, s.BoundsRect(), *face, 0, 0, "Cache me: ÄÖÜ €", kInk);
    const uint64_t afterFirst = GlyphRenderCount();
    EXPECT_GT(afterFirst, before);
    TSurface again(200, 30, kPaper);
    DrawString(again, again.BoundsRect(), *face, 0, 0, "Cache me: ÄÖÜ €", kInk);
    // Measuring a reordered subset of the same characters must also be served from the cache.
    TextAdvance(*face, "ÜÖÄ me");
    EXPECT_EQ(GlyphRenderCount(), afterFirst);
    // Picture reduces both surfaces to text, so identical strings show that cached glyphs draw the
    // same as freshly rendered ones.
    EXPECT_EQ(texttest::Picture(s, s.BoundsRect(), kInk, kPaper),
              texttest::Picture(again, again.BoundsRect(), kInk, kPaper));
    // A face that differs only in decoration shares the glyphs.
    const auto underlined = AcquireFace({"DejaVu Sans", -17, 400, false, true});
    DrawString(s, s.BoundsRect(), *underlined, 0, 0, "Cache me", kInk);
    EXPECT_EQ(GlyphRenderCount(), afterFirst);
    // Another size is another set of glyphs.
    DrawString(s, s.BoundsRect(), *AcquireFace({"DejaVu Sans", -18}), 0, 0, "C", kInk);
    // The new size renders exactly one glyph, for the single character C.
    EXPECT_EQ(GlyphRenderCount(), afterFirst + 1);
}

// Bytes is the malformed input, and Shown is valid UTF-8 that must look and measure the same.
struct Utf8Case {
    const char* Name;
    std::string Bytes;
    std::string Shown; // what must appear instead
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.Name; }

class InvalidUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(InvalidUtf8, RendersReplacementCharacters) {
    const auto face = texttest::GuiFont();
    const Utf8Case& c = GetParam();
    // Equal advances show that bad bytes are replaced rather than skipped.
    EXPECT_EQ(TextAdvance(*face, c.Bytes), TextAdvance(*face, c.Shown));
    TSurface got(120, 16, kPaper), want(120, 16, kPaper);
    DrawString(got, got.BoundsRect(), *face, 1, 1, c.Bytes, kInk);
    DrawString(want, want.BoundsRect(), *face, 1, 1, c.Shown, kInk);
    EXPECT_EQ(texttest::Picture(got, got.BoundsRect(), kInk, kPaper),
              texttest::Picture(want, want.BoundsRect(), kInk, kPaper));
}

#define R "\xEF\xBF\xBD" // U+FFFD
// The cases encode one replacement per byte of an invalid or incomplete sequence: an overlong pair
// plus an overlong triple gives five, and a truncated three-byte sequence gives two. A following
// byte that cannot continue the sequence, such as Z, is kept as its own character.
INSTANTIATE_TEST_SUITE_P(Text, InvalidUtf8,
                         ::testing::Values(Utf8Case{"StrayContinuation", "a\x80z", "a" R "z"},
                                           Utf8Case{"InvalidLeadByte", "\xFF\xFE", R R},
                                           Utf8Case{"TruncatedAtEnd", "ab\xE2\x82", "ab" R R},
                                           Utf8Case{"TruncatedBeforeAscii", "\xC3Z", R "Z"},
                                           Utf8Case{"Overlong", "\xC0\xAF\xE0\x80\xAF", R R R R R},
                                           Utf8Case{"Surrogate", "\xED\xA0\x80", R R R},
                                           Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", R R R R},
                                           Utf8Case{"ValidMixed", "A\xC3\xA4\xE2\x82\xAC", "A\u00E4\u20AC"}),
                         [](const auto& info) { return std::string(info.param.Name); });
#undef R

} // namespace
