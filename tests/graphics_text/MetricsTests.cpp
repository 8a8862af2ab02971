// Font matching and GetTextMetrics-style metrics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TextTestSupport.h"

using namespace vcl::text;

namespace {

// Checks how AcquireFace resolves a FontSpec to an installed font file and what GetMetrics reports
// for it: LOGFONT-style heights, name fallback, style files, width stretching, size limits and
// PitchAndFamily flags. Faces come from texttest::GuiFont or AcquireFace, and the matching tests
// expect equal specs to yield the same face object, which they compare directly. One test writes a
// BDF font into a temporary directory and registers it with AddFontDirectory; after that the
// family must resolve to that file and appear in InstalledFamilies.
struct EmCase {
    const char* Name;
    int Height; // LOGFONT height, negative: em size
};

void PrintTo(const EmCase& c, std::ostream* os) { *os << c.Name; }

class DefaultFontMetrics : public ::testing::TestWithParam<EmCase> {};

TEST_P(DefaultFontMetrics, AreConsistentForTheEmSize) {
    const auto face = texttest::GuiFont(GetParam().Height);
    const FontMetrics& m = GetMetrics(*face);
    // A negative height requests an em size, so the cell is Ascent + Descent and the internal
    // leading is the cell minus the em: an em of 11 in a 13-pixel cell gives a leading of 2.
    const int em = -GetParam().Height;
    EXPECT_EQ(m.FaceName, "DejaVu Sans");
    EXPECT_EQ(m.Height, m.Ascent + m.Descent);
    EXPECT_EQ(m.InternalLeading, m.Height - em);
    EXPECT_GT(m.InternalLeading, 0);
    // Loose bounds, so the test holds for any reasonable sans outline and not just one font build.
    EXPECT_GE(m.Ascent, em * 3 / 4);
    EXPECT_GT(m.Descent, 0);
    EXPECT_GT(m.AveCharWidth, em / 4);
    EXPECT_LT(m.AveCharWidth, em);
    EXPECT_GE(m.MaxCharWidth, TextAdvance(*face, "W"));
    EXPECT_EQ(m.Weight, 400);
    EXPECT_TRUE(m.TrueType);
    EXPECT_EQ(m.PitchAndFamily, 0x27); // variable pitch, vector, TrueType, swiss
    // A glyph sits on the baseline: the advance of a string is the sum of its characters'.
    EXPECT_EQ(TextAdvance(*face, "Hx"), TextAdvance(*face, "H") + TextAdvance(*face, "x"));
}

INSTANTIATE_TEST_SUITE_P(Text, DefaultFontMetrics,
                         ::testing::Values(EmCase{"Minus11", -11}, EmCase{"Minus13", -13}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FontMatch, LargerEmGivesLargerMetrics) {
    const FontMetrics& small = GetMetrics(*texttest::GuiFont(-11));
    const FontMetrics& large = GetMetrics(*texttest::GuiFont(-13));
    EXPECT_LT(small.Height, large.Height);
    EXPECT_LT(TextAdvance(*texttest::GuiFont(-11), "ExplorerButton"),
              TextAdvance(*texttest::GuiFont(-13), "ExplorerButton"));
}

TEST(FontMatch, PositiveHeightIsTheCellHeight) {
    // A positive height must give exactly that cell height, with ascent and descent filling it.
    for (int cell : {10, 13, 16, 27}) {
        const FontMetrics& m = GetMetrics(*AcquireFace({"DejaVu Sans", cell}));
        EXPECT_EQ(m.Height, cell) << cell;
        EXPECT_EQ(m.Ascent + m.Descent, cell) << cell;
    }
    // A cell of 13 pixels is the same font as an em of 11 here (internal leading 2).
    EXPECT_EQ(GetMetrics(*AcquireFace({"DejaVu Sans", 13})).InternalLeading,
              GetMetrics(*AcquireFace({"DejaVu Sans", -11})).InternalLeading);
}

TEST(FontMatch, ZeroHeightIsTheDefaultAndFacesAreShared) {
    const auto byDefault = AcquireFace({"MS Sans Serif", 0});
    // A zero height with a classic GUI name must yield the very face object that GuiFont(-11)
    // returns, and its spec must report -11.
    EXPECT_EQ(byDefault, texttest::GuiFont(-11));
    EXPECT_EQ(GetSpec(*byDefault).Height, -11);
    // Changing only the underline flag must give a distinct face.
    EXPECT_NE(AcquireFace({"MS Sans Serif", -11, 400, false, true}), byDefault); // underline differs
}

TEST(FontMatch, ClassicGuiNamesAndUnknownNamesFallBack) {
    for (const char* name : {"", "MS Sans Serif", "MS Shell Dlg", "System", "Default"})
        EXPECT_EQ(GetMetrics(*AcquireFace({name, -11})).FaceName, "DejaVu Sans") << name;
    const auto unknown = AcquireFace({"No Such Family 4711", -11});
    // An unknown family still resolves to some usable font, though the test does not pin down
    // which.
    EXPECT_FALSE(GetMetrics(*unknown).FaceName.empty());
    EXPECT_GT(TextAdvance(*unknown, "abc"), 0);
}

TEST(FontMatch, StyleSelectsTheMatchingFile) {
    const auto bold = AcquireFace({"DejaVu Sans", -11, 700});
    const auto italic = AcquireFace({"DejaVu Sans", -11, 400, true});
    EXPECT_EQ(GetMetrics(*bold).Weight, 700);
    // Bold and italic must each come from a file of their own, neither the regular one nor each
    // other's.
    EXPECT_NE(GetFilePath(*bold), GetFilePath(*texttest::GuiFont()));
    EXPECT_NE(GetFilePath(*italic), GetFilePath(*texttest::GuiFont()));
    EXPECT_NE(GetFilePath(*italic), GetFilePath(*bold));
    EXPECT_GT(TextAdvance(*bold, "Mmmmmmmm"), TextAdvance(*texttest::GuiFont(), "Mmmmmmmm"));
}

TEST(FontMatch, WidthStretchesToTheAverageCharWidth) {
    FontSpec wide{"DejaVu Sans", -10};
    // Width requests an average character width of 10 pixels at an unchanged height; the advance
    // check allows a 3/2 margin over the normal face.
    wide.Width = 10;
    const auto stretched = AcquireFace(wide);
    const auto normal = AcquireFace({"DejaVu Sans", -10});
    EXPECT_EQ(GetMetrics(*stretched).AveCharWidth, 10);
    EXPECT_EQ(GetMetrics(*stretched).Height, GetMetrics(*normal).Height);
    EXPECT_GT(TextAdvance(*stretched, "xxxxxxxx"), TextAdvance(*normal, "xxxxxxxx") * 3 / 2);
    EXPECT_TRUE(GetMetrics(*stretched).TrueType);
}

TEST(FontMatch, AbsurdSizesAreLimited) {
    for (const int height : {-1000000, 1000000}) {
        FontSpec req{"DejaVu Sans", height};
        // An extreme height, in either sign convention, combined with an absurd negative width.
        req.Width = -1000000;
        const auto face = AcquireFace(req);
        EXPECT_LE(GetMetrics(*face).Height, 4096) << height;
        vcl::TSurface s(16, 16, 0);
        // An advance above 16 for one A shows the face stays large after limiting rather than
        // collapsing to nothing.
        EXPECT_GT(DrawString(s, s.BoundsRect(), *face, 0, 0, "A", 0xFFFFFF), 16);
    }
}

TEST(FontMatch, MonospaceFontIsFixedPitchModern) {
    const auto mono = AcquireFace({"DejaVu Sans Mono", -12});
    const FontMetrics& m = GetMetrics(*mono);
    EXPECT_EQ(m.PitchAndFamily, 0x36); // fixed pitch (bit clear), vector, TrueType, modern
    // Fixed pitch means the narrow i and the wide W advance equally.
    EXPECT_EQ(TextAdvance(*mono, "iiii"), TextAdvance(*mono, "WWWW"));
}

TEST(FontMatch, PostScriptOutlinesAreVectorButNotTrueType) {
    const auto face = AcquireFace({"Nimbus Sans", -12});
    const std::string& path = GetFilePath(*face);
    // Skips unless the matched file ends in .otf; the length check comes first so compare never
    // starts before the string begins.
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".otf") != 0)
        GTEST_SKIP() << "no CFF-flavoured OpenType font installed (fonts-urw-base35)";
    EXPECT_FALSE(GetMetrics(*face).TrueType);
    // Only the low nibble is checked, which holds the pitch and vector bits.
    EXPECT_EQ(GetMetrics(*face).PitchAndFamily & 0x0F, 0x03); // variable pitch, vector
}

// A tiny proportional bitmap font written as BDF: a space and the letter A, 10 pixels.
const char* const kBitmapFont = R"(STARTFONT 2.1
FONT -kivtest-Kivtest Pixel-medium-r-normal--10-100-75-75-p-60-iso10646-1
SIZE 10 75 75
FONTBOUNDINGBOX 6 10 0 -2
STARTPROPERTIES 9
FAMILY_NAME "Kivtest Pixel"
WEIGHT_NAME "Medium"
SLANT "R"
PIXEL_SIZE 10
FONT_ASCENT 8
FONT_DESCENT 2
SPACING "P"
CHARSET_REGISTRY "ISO10646"
CHARSET_ENCODING "1"
ENDPROPERTIES
CHARS 2
STARTCHAR space
ENCODING 32
SWIDTH 400 0
DWIDTH 4 0
BBX 1 1 0 0
BITMAP
00
ENDCHAR
STARTCHAR A
ENCODING 65
SWIDTH 600 0
DWIDTH 6 0
BBX 5 8 0 0
BITMAP
20
50
88
88
F8
88
88
88
ENDCHAR
ENDFONT
)";

// A temporary folder, removed with everything in it when the test ends.
struct TempDir {
    std::filesystem::path Path;
    // mkdtemp fills in the XXXXXX part of the buffer in place, which is why a writable copy of the
    // pattern is passed.
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kivtextXXXXXX").string();
        Path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
};

TEST(FontMatch, GeneratedBitmapFontIsNotTrueType) {
    TempDir dir;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the directory is added.
    std::ofstream(dir.Path / "kivtest-pixel.bdf") << kBitmapFont;
    ASSERT_TRUE(AddFontDirectory(dir.Path.string()));
    // A directory that does not exist must be refused.
    EXPECT_FALSE(AddFontDirectory((dir.Path / "missing").string()));

    const auto face = AcquireFace({"Kivtest Pixel", -10});
    EXPECT_EQ(GetFilePath(*face), (dir.Path / "kivtest-pixel.bdf").string());
    const FontMetrics& m = GetMetrics(*face);
    EXPECT_FALSE(m.TrueType);
    EXPECT_EQ(m.PitchAndFamily & 0x0F, 0x01); // proportional bitmap font: only the pitch bit
    EXPECT_EQ(m.FaceName, "Kivtest Pixel");
    EXPECT_EQ(m.Ascent, 8);
    EXPECT_EQ(m.Descent, 2);
    EXPECT_EQ(m.Height, 10);
    // The advances come from the DWIDTH lines of the font text: 6 for A and 4 for space.
    EXPECT_EQ(TextAdvance(*face, "A A"), 6 + 4 + 6);

    const auto families = InstalledFamilies();
    // binary_search relies on the sorted order that the FontList test checks.
    EXPECT_TRUE(std::binary_search(families.begin(), families.end(), "Kivtest Pixel"));

    // The glyph's bitmap lands with its top row Ascent - 8 = 0 rows below the cell top.
    vcl::TSurface s(8, 10, 0xFFFFFF);
    // Drawn at x = 1, so the glyph starts one column in; Picture shows ink as # and paper as .,
    // one text row per pixel row.
    DrawString(s, s.BoundsRect(), *face, 1, 0, "A", 0);
    EXPECT_EQ(texttest::Picture(s, s.BoundsRect(), 0, 0xFFFFFF),
              "...#....\n"
              "..#.#...\n"
              ".#...#..\n"
              ".#...#..\n"
              ".#####..\n"
              ".#...#..\n"
              ".#...#..\n"
              ".#...#..\n"
              "........\n"
              "........\n");
}

TEST(FontList, IsSortedUniqueAndHoldsTheDefaultSans) {
    const auto families = InstalledFamilies();
    ASSERT_FALSE(families.empty());
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    // No two adjacent names are equal, which in a sorted list means every family appears only
    // once.
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
    EXPECT_TRUE(std::binary_search(families.begin(), families.end(), "DejaVu Sans"));
}

} // namespace
