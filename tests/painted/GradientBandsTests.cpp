// The gradient panel's arithmetic: the band colour table, the band edges and the caption's y.
#include <gtest/gtest.h>

#include <vector>

#include "GradientBands.h"

namespace kiv {
namespace {

using vcl::RGB;

TEST(GradientBands, DefaultColoursUnderTheClassicScheme) {
    // clBtnShadow (128, 128, 128) to clSilver (192, 192, 192): 128 + MulDiv(i, 64, 254).
    const TGradientColors c = GradientColorTable(RGB(128, 128, 128), RGB(192, 192, 192));
    const struct {
        int index, grey;
    } rows[] = {{0, 128}, {1, 128}, {2, 129}, {3, 129}, {4, 129}, {127, 160}, {253, 192}, {254, 192}, {255, 192}};
    for (const auto& r : rows) EXPECT_EQ(c[r.index], RGB(r.grey, r.grey, r.grey)) << "band " << r.index;
}

TEST(GradientBands, BlackToWhite) {
    const TGradientColors c = GradientColorTable(RGB(0, 0, 0), RGB(255, 255, 255));
    const struct {
        int index, grey;
    } rows[] = {{0, 0}, {1, 1}, {127, 128}, {253, 254}, {254, 255},
                // one step beyond the end colour: 256 stored in 8 bits
                {255, 0}};
    for (const auto& r : rows) EXPECT_EQ(c[r.index], RGB(r.grey, r.grey, r.grey)) << "band " << r.index;
    for (int i = 1; i < 255; ++i) EXPECT_GE(vcl::GetRValue(c[i]), vcl::GetRValue(c[i - 1])) << i;
}

TEST(GradientBands, ChannelsRunIndependentlyAndDownwards) {
    const vcl::COLORREF begin = RGB(10, 200, 30), end = RGB(250, 0, 30);
    const TGradientColors c = GradientColorTable(begin, end);
    EXPECT_EQ(c[0], begin);
    EXPECT_EQ(c[254], end);
    // red 10 + MulDiv(127, 240, 254) = 130, green 200 + MulDiv(127, -200, 254) = 100
    EXPECT_EQ(c[127], RGB(130, 100, 30));
    // green falls below zero one step past the end: -1 stored as 255; red 250 + 1 = 251
    EXPECT_EQ(c[255], RGB(251, 255, 30));
}

TEST(GradientBands, EqualColoursGiveAUniformTable) {
    const TGradientColors c = GradientColorTable(RGB(12, 34, 56), RGB(12, 34, 56));
    for (int i = 0; i < 256; ++i) ASSERT_EQ(c[i], RGB(12, 34, 56)) << i;
}

// The band that covers each column of a gradient `width` wide, from the band edges.
std::vector<int> BandOfColumn(int width) {
    std::vector<int> band(width, -1);
    for (int i = 0; i < GradientColorCount; ++i)
        for (int x = GradientBandEdge(i, width); x < GradientBandEdge(i + 1, width); ++x) band[x] = i;
    return band;
}

TEST(GradientBands, EdgesTileTheWidth) {
    for (int width : {1, 7, 100, 254, 255, 256, 377, 510, 1000}) {
        EXPECT_EQ(GradientBandEdge(0, width), 0) << width;
        EXPECT_EQ(GradientBandEdge(GradientColorCount, width), width) << width;
        for (int i = 0; i < GradientColorCount; ++i)
            ASSERT_LE(GradientBandEdge(i, width), GradientBandEdge(i + 1, width)) << width << " band " << i;
    }
}

TEST(GradientBands, ColumnsOfNarrowAndWidePanels) {
    const std::vector<int> w100 = BandOfColumn(100);
    EXPECT_EQ(GradientBandEdge(1, 100), 0); // band 0 is empty
    EXPECT_EQ(w100[0], 1);
    EXPECT_EQ(w100[99], 253);
    int visible = 0;
    for (int i = 0; i < GradientColorCount; ++i)
        visible += GradientBandEdge(i + 1, 100) > GradientBandEdge(i, 100) ? 1 : 0;
    EXPECT_EQ(visible, 100);

    const std::vector<int> w255 = BandOfColumn(255);
    for (int x = 0; x < 255; ++x) ASSERT_EQ(w255[x], x) << x;
    const std::vector<int> w510 = BandOfColumn(510);
    for (int x = 0; x < 510; ++x) ASSERT_EQ(w510[x], x / 2) << x;
}

TEST(GradientBands, CaptionYShiftsTheDifferenceAsUnsigned) {
    EXPECT_EQ(GradientCaptionY(121, 13), 54);
    EXPECT_EQ(GradientCaptionY(13, 13), 0);
    EXPECT_EQ(GradientCaptionY(14, 13), 0);
    EXPECT_EQ(GradientCaptionY(16, 13), 1);
    // Lower than the text: -3 as 0xFFFFFFFD shifted right once.
    EXPECT_EQ(GradientCaptionY(10, 13), 0x7FFFFFFE);
    EXPECT_EQ(GradientCaptionY(12, 13), 0x7FFFFFFF);
}

} // namespace
} // namespace kiv
