// The box progress bar's arithmetic: percentage, filled boxes, auto-size rule, bevel switches and
// box rectangles.
#include <gtest/gtest.h>

#include <climits>

#include "ProgressGeometry.h"

namespace kiv {
namespace {

// One case for the percent-then-boxes chain: the progress position with its range, the box count,
// and the expected number of filled boxes.
struct FillRow {
    const char* name;
    int progress, minValue, maxValue, boxCount;
    int filled;
};

// The rows agree with truncating percent × boxCount / 100. For example, 4 % of 20 is 0.8, giving 0
// boxes, and 5 % gives exactly 1. For 5 of 6, the percent just below 83 1/3 times 6 / 100 is just
// below 5, giving 4. The offset range (150 − 100) / (200 − 100) gives 50 %, which is 5 of 10.
TEST(ProgressGeometry, FilledBoxesFollowTheTruncatedDoneFraction) {
    const FillRow rows[] = {
        {"half", 50, 0, 100, 20, 10},
        {"full", 100, 0, 100, 20, 20},
        {"fourPercentIsLessThanOneBox", 4, 0, 100, 20, 0},
        {"fiveOfSixHeldJustBelowFive", 5, 0, 6, 6, 4},
        {"minEqualsMax", 7, 7, 7, 20, 0},
        {"maxLoweredBelowProgressShowsAll", 80, 0, 40, 20, 20},
        {"minRaisedAboveProgressShowsNone", 10, 50, 100, 20, 0},
        {"offsetRange", 150, 100, 200, 10, 5},
        {"oneBoxJustReached", 5, 0, 100, 20, 1},
    };
    for (const auto& r : rows) {
        const double percent = ProgressPercentDone(r.progress, r.minValue, r.maxValue);
        EXPECT_EQ(ProgressFilledBoxes(percent, r.boxCount), r.filled) << r.name;
    }
}

TEST(ProgressGeometry, PercentDoneIsRoundedOnceFromExtendedPrecision) {
    // 5/6*100 in extended precision rounds to the double just below 83 1/3; plain double
    // arithmetic would land just above it.
    EXPECT_EQ(ProgressPercentDone(5, 0, 6), 83.333333333333328596);
    // This pins the direction of the rounding: a product computed in plain double arithmetic would
    // exceed the returned value.
    EXPECT_LT(ProgressPercentDone(5, 0, 6), 5.0 / 6.0 * 100.0);
    EXPECT_EQ(ProgressPercentDone(50, 0, 100), 50.0);
    // With minimum equal to maximum the result is 0, not a division by zero; the filled-boxes
    // table's "minEqualsMax" row depends on this.
    EXPECT_EQ(ProgressPercentDone(3, 3, 3), 0.0);
    EXPECT_EQ(ProgressPercentDone(80, 0, 40), 200.0);   // not clamped above 100
    EXPECT_EQ(ProgressPercentDone(10, 50, 100), -80.0); // nor below 0
    // Negative ranges use the same differences: (−5 − −10) / (0 − −10) = 5 / 10, which is 50 %.
    EXPECT_EQ(ProgressPercentDone(-5, -10, 0), 50.0);
    // The differences wrap as 32-bit integers: (0 - INT_MIN) is INT_MIN and the range is -1.
    EXPECT_EQ(ProgressPercentDone(0, INT_MIN, INT_MAX), 214748364800.0);
}

TEST(ProgressGeometry, FilledBoxesAreCappedAndNeverNegative) {
    // Out-of-range percents from the unclamped PercentDone are handled here: anything above 100
    // caps at the box count, anything below 0 gives 0.
    EXPECT_EQ(ProgressFilledBoxes(1e12, 20), 20);
    EXPECT_EQ(ProgressFilledBoxes(100.0, 7), 7);
    EXPECT_EQ(ProgressFilledBoxes(-50.0, 20), 0);
    // 99.99 % of 20 is 19.998, and truncation gives 19, not a rounded 20.
    EXPECT_EQ(ProgressFilledBoxes(99.99, 20), 19);
}

struct SizeRow {
    const char* name;
    int width, height, boxWidth;
    TBevelStyle style;
    bool aligned;
    // The expected size is the width, the height and the resulting box count.
    TProgressSize expected;
};

// The rows agree with box count = (width − bevel width) / boxWidth, at least 1, and width = count
// × boxWidth + bevel width. For example, (100 − 3) / 12 = 8, giving 99. The plain case (100 − 1) /
// 12 = 8 gives 97. (1000 − 3) / 100 = 9 gives 903. The minimum height is 7 with a bevel and 5
// without. An aligned bar keeps its given width but still reports the box count.
TEST(ProgressGeometry, AutoSizeSnapsToWholeBoxes) {
    const SizeRow rows[] = {
        {"defaultBar", 243, 24, 12, bsLowered, false, {243, 24, 20}},
        {"bevelledTo100", 100, 24, 12, bsLowered, false, {99, 24, 8}},
        {"plainTo100", 100, 24, 12, bsNone, false, {97, 24, 8}},
        {"alignedKeepsWidth", 100, 24, 12, bsLowered, true, {100, 24, 8}},
        {"alignedPlainKeepsWidth", 100, 24, 12, bsNone, true, {100, 24, 8}},
        {"smallestHeightBevelled", 243, 3, 12, bsLowered, false, {243, 7, 20}},
        {"smallestHeightPlain", 241, 3, 12, bsNone, false, {241, 5, 20}},
        {"heightJustAboveMinimum", 243, 8, 12, bsLowered, false, {243, 8, 20}},
        {"zeroWidthGivesOneBox", 0, 24, 12, bsLowered, false, {15, 24, 1}},
        {"negativeSizeGivesSmallest", -40, -40, 3, bsRaised, false, {6, 7, 1}},
        {"smallestPlain", 1, 1, 3, bsNone, false, {4, 5, 1}},
        {"raisedAsLowered", 100, 30, 12, bsRaised, false, {99, 30, 8}},
        {"wideBoxes", 1000, 24, 100, bsLowered, false, {903, 24, 9}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ProgressAutoSize(r.width, r.height, r.boxWidth, r.style, r.aligned), r.expected) << r.name;
    }
}

TEST(ProgressGeometry, BevelWidthsAndSetterWidths) {
    EXPECT_EQ(ProgressBevelWidth(bsNone), 1);
    EXPECT_EQ(ProgressBevelWidth(bsLowered), 3);
    EXPECT_EQ(ProgressBevelWidth(bsRaised), 3);
    // These widths match boxWidth × count + ProgressBevelWidth: 12 × 20 + 3 = 243, 12 × 20 + 1 =
    // 241, and 3 × 1 + 3 = 6.
    EXPECT_EQ(ProgressWidthForBoxes(12, 20, bsLowered), 243);
    EXPECT_EQ(ProgressWidthForBoxes(12, 20, bsRaised), 243);
    EXPECT_EQ(ProgressWidthForBoxes(12, 20, bsNone), 241);
    EXPECT_EQ(ProgressWidthForBoxes(3, 1, bsLowered), 6);
}

TEST(ProgressGeometry, BevelSwitchChangesTheSizeByTwo) {
    struct Row {
        TBevelStyle from, to;
        int change;
    };
    // The change equals the difference of the two bevel widths (3 − 1 = 2), so lowered and raised
    // are interchangeable in size.
    const Row rows[] = {
        {bsNone, bsLowered, 2}, {bsNone, bsRaised, 2},  {bsLowered, bsNone, -2},
        {bsRaised, bsNone, -2}, {bsLowered, bsRaised, 0}, {bsRaised, bsLowered, 0},
        {bsNone, bsNone, 0},    {bsLowered, bsLowered, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ProgressBevelSizeChange(r.from, r.to), r.change) << int(r.from) << "->" << int(r.to);
}

TEST(ProgressGeometry, BoxRectanglesOfTheDefaultBar) {
    // 243 x 24 lowered: the area inside the bevel is (1, 1, 242, 23); box i covers columns
    // 2 + 12i to 11 + 12i and rows 2 to 21.
    const vcl::TRect inner{1, 1, 242, 23};
    // The rows agree with left = inner.Left + 1 + boxWidth × i and right = left + boxWidth − 2, so
    // each box is followed by two background columns.
    EXPECT_EQ(ProgressBoxRect(inner, 12, 24, bsLowered, 0), (vcl::TRect{2, 2, 12, 22}));
    EXPECT_EQ(ProgressBoxRect(inner, 12, 24, bsLowered, 1), (vcl::TRect{14, 2, 24, 22}));
    EXPECT_EQ(ProgressBoxRect(inner, 12, 24, bsLowered, 19), (vcl::TRect{230, 2, 240, 22}));
    // Without a bevel the boxes start one pixel further left and up.
    EXPECT_EQ(ProgressBoxRect({0, 0, 241, 22}, 12, 22, bsNone, 0), (vcl::TRect{1, 1, 11, 21}));
    // The smallest box is one pixel wide and three high.
    EXPECT_EQ(ProgressBoxRect(inner, 3, 7, bsLowered, 0), (vcl::TRect{2, 2, 3, 5}));
}

} // namespace
} // namespace kiv
