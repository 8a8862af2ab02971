/*
 * Checks DrawEdge against drawn pictures of every border style, with colours resolved through the
 * system colour scheme. Each style draws one or two one-pixel rings, and BF_ADJUST shrinks the
 * rectangle in place by the rings drawn. AdjustedEdgeRect must give the same rectangle without
 * drawing. Partial sides, BF_MIDDLE, BF_SOFT and a changed scheme are checked separately.
 */
#include <gtest/gtest.h>

#include "Picture.h"
#include "graphics/DeviceContext.h"

using namespace vcl;
using gfxtest::Lines;
using gfxtest::Picture;
using gfxtest::Sentinel;

namespace {

// L = 3D light, H = highlight, S = shadow, D = dark shadow, F = face; '.' untouched.
const std::map<uint32_t, char> EdgeLegend = {
    {0xDFDFDF, 'L'}, {0xFFFFFF, 'H'}, {0x808080, 'S'}, {0x000000, 'D'}, {0xC0C0C0, 'F'}};

struct EdgeRow {
    const char* Name;
    UINT Edge;
    std::string Picture;
    TRect Adjusted;
};

// Each edge drawn on a 6 x 5 rectangle at (1,1) of an 8 x 7 surface with BF_RECT | BF_ADJUST.
TEST(DrawEdge, TheEdgesOfTheBorderStyler) {
    // Each ring moves every adjusted side in by one: (1,1,7,6) becomes (2,2,6,5) for one ring and
    // (3,3,5,4) for two.
    const TRect oneRing = Rect(2, 2, 6, 5), twoRings = Rect(3, 3, 5, 4);
    const EdgeRow rows[] = {
        {"BDR_SUNKENOUTER", BDR_SUNKENOUTER,
         Lines("........", ".SSSSSH.", ".S....H.", ".S....H.", ".S....H.", ".HHHHHH.", "........"), oneRing},
        {"BDR_RAISEDINNER", BDR_RAISEDINNER,
         Lines("........", ".HHHHHS.", ".H....S.", ".H....S.", ".H....S.", ".SSSSSS.", "........"), oneRing},
        {"BDR_SUNKENINNER", BDR_SUNKENINNER,
         Lines("........", ".DDDDDL.", ".D....L.", ".D....L.", ".D....L.", ".LLLLLL.", "........"), oneRing},
        {"BDR_RAISEDOUTER", BDR_RAISEDOUTER,
         Lines("........", ".LLLLLD.", ".L....D.", ".L....D.", ".L....D.", ".DDDDDD.", "........"), oneRing},
        {"EDGE_BUMP", EDGE_BUMP,
         Lines("........", ".LLLLLD.", ".LDDDLD.", ".LD..LD.", ".LLLLLD.", ".DDDDDD.", "........"), twoRings},
        {"EDGE_ETCHED", EDGE_ETCHED,
         Lines("........", ".SSSSSH.", ".SHHHSH.", ".SH..SH.", ".SSSSSH.", ".HHHHHH.", "........"), twoRings},
        {"EDGE_RAISED", EDGE_RAISED,
         Lines("........", ".LLLLLD.", ".LHHHSD.", ".LH..SD.", ".LSSSSD.", ".DDDDDD.", "........"), twoRings},
        {"EDGE_SUNKEN", EDGE_SUNKEN,
         Lines("........", ".SSSSSH.", ".SDDDLH.", ".SD..LH.", ".SLLLLH.", ".HHHHHH.", "........"), twoRings},
    };
    for (const EdgeRow& row : rows) {
        TSurface s(8, 7, Sentinel);
        TDeviceContext dc(&s, {0, 0}, TRegion(s.BoundsRect()));
        TRect r = Rect(1, 1, 7, 6);
        ASSERT_TRUE(DrawEdge(&dc, &r, row.Edge, BF_RECT | BF_ADJUST)) << row.Name;
        EXPECT_EQ(Picture(s, EdgeLegend), row.Picture) << row.Name;
        EXPECT_EQ(r, row.Adjusted) << row.Name;
        // The computed rectangle must match what drawing with BF_ADJUST produced.
        EXPECT_EQ(AdjustedEdgeRect(Rect(1, 1, 7, 6), row.Edge, BF_RECT | BF_ADJUST), row.Adjusted) << row.Name;
    }
}

TEST(DrawEdge, SidesMiddleSoftAndNoAdjust) {
    TSurface s(6, 5, Sentinel);
    TDeviceContext dc(&s, {0, 0}, TRegion(s.BoundsRect()));
    TRect r = Rect(0, 0, 6, 5);
    DrawEdge(&dc, &r, EDGE_RAISED, BF_TOP | BF_RIGHT | BF_MIDDLE | BF_SOFT);
    EXPECT_EQ(r, Rect(0, 0, 6, 5)); // no BF_ADJUST: untouched
    // With BF_SOFT, the top rows are highlight then 3D light, unlike the plain raised edge.
    // BF_MIDDLE paints face over the whole inside, including where the left and bottom edges are
    // not drawn.
    EXPECT_EQ(Picture(s, EdgeLegend), Lines("HHHHHD", "LLLLSD", "FFFFSD", "FFFFSD", "FFFFSD"));
    TRect adjusted = Rect(0, 0, 6, 5);
    DrawEdge(&dc, &adjusted, BDR_SUNKENOUTER, BF_LEFT | BF_BOTTOM | BF_ADJUST);
    // Only the drawn sides move: the left edge goes in by one and the bottom up by one.
    EXPECT_EQ(adjusted, Rect(1, 0, 6, 4));
}

TEST(DrawEdge, FollowsTheColourScheme) {
    const int index[] = {COLOR_3DSHADOW};
    const COLORREF value[] = {RGB(1, 2, 3)};
    SetSysColors(1, index, value);
    TSurface s(2, 2, Sentinel);
    TDeviceContext dc(&s, {0, 0}, TRegion(s.BoundsRect()));
    TRect r = Rect(0, 0, 2, 2);
    DrawEdge(&dc, &r, BDR_SUNKENOUTER, BF_RECT);
    // The scheme is reset before the checks so no failure can leave it changed. The pixels already
    // drawn keep the colours that were current then.
    ResetSysColors();
    EXPECT_EQ(s.At(0, 0), 0x010203u);
    EXPECT_EQ(s.At(1, 1), 0xFFFFFFu);
}

} // namespace
