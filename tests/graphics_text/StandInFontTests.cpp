// With no font installed at all (fontconfig's folders missing or empty) text falls back on the
// built-in stand-in font: boxes in a 7 x 13 cell. Run in a child process, since it replaces the
// process's font configuration.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "TempDir.h"
#include "TextTestSupport.h"

namespace {

using namespace vcl;

TEST(StandInFont, WithNoFontInstalledTextIsMeasuredAndDrawnWithTheStandIn) {
    const testsupport::TTempDir dir("kivnofonts");
    ASSERT_TRUE(dir.Made());
    const int status = testsupport::InChild([&] {
        // A folder without fonts is the only font folder.
        if (!text::UseOnlyFontDirectory(dir.Dir())) return 10;
        const auto face = texttest::GuiFont();
        const text::FontMetrics& m = text::GetMetrics(*face);
        dir.Write("metrics", m.FaceName + " " + std::to_string(m.Height) + " " + std::to_string(m.Ascent) +
                                 " " + std::to_string(text::TextAdvance(*face, "Ab c")));
        TSurface s(16, 13, 0xFFFFFF);
        text::DrawString(s, s.BoundsRect(), *face, 0, 0, "A ", 0x000000);
        dir.Write("picture", texttest::Picture(s, s.BoundsRect(), 0x000000, 0xFFFFFF));
        // Another request (family, size, weight) gets the same stand-in.
        const auto bold = text::AcquireFace({"Courier New", -20, 700});
        return text::GetMetrics(*bold).FaceName == m.FaceName ? 0 : 11;
    });
    ASSERT_EQ(status, 0);
    EXPECT_EQ(dir.Read("metrics"), "vcl40 stand-in 13 10 28");
    EXPECT_EQ(dir.Read("picture"), "................\n"
                                   ".#####..........\n"
                                   ".#...#..........\n"
                                   ".#...#..........\n"
                                   ".#...#..........\n"
                                   ".#...#..........\n"
                                   ".#...#..........\n"
                                   ".#...#..........\n"
                                   ".#...#..........\n"
                                   ".#####..........\n"
                                   "................\n"
                                   "................\n"
                                   "................\n");
}

} // namespace
