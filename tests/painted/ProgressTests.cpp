// TKIVProgress: defaults and published properties, setters and their limits, the auto-size rule
// through SetBounds, bevel switches, painting as pixels, immediate repaints and form files.
#include <climits>
#include <memory>

#include "Kivprogress.h"
#include "PaintedTestKit.h"

namespace kiv {
namespace {

using namespace paintedtest;

// Counts its paints, so a test can tell an immediate repaint from an invalidation.
class TCountingProgress : public TKIVProgress {
public:
    using TKIVProgress::TKIVProgress;
    // Incremented only by the Paint override, so the count includes every paint however it was
    // triggered.
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        // The counter rises before painting, so a paint that throws is still counted.
        TKIVProgress::Paint();
    }
};

class ProgressTest : public PaintedTest {
protected:
    void SetUp() override {
        PaintedTest::SetUp();
        Kivprogress::Initialization();
        // Each test gets a fresh 400 x 200 form after Initialization. NewBar makes the form both
        // owner and parent of each bar.
        form.reset(new TForm(nullptr));
        form->SetBounds(0, 0, 400, 200);
        form->SetColor(clYellow); // the bar's background follows its parent's brush colour
    }
    void TearDown() override {
        // The form, with the bars it owns, is destroyed before Finalization runs, reversing the
        // setup order.
        form.reset();
        Kivprogress::Finalization();
        PaintedTest::TearDown();
    }
    TKIVProgress* NewBar() {
        auto* bar = new TKIVProgress(form.get());
        bar->SetParent(form.get());
        return bar;
    }
    std::unique_ptr<TForm> form;
};

TEST_F(ProgressTest, NewBarAndItsPublishedProperties) {
    TKIVProgress* bar = NewBar();
    // The default 243 x 24 equals 20 boxes of 12 plus the lowered bevel width of 3.
    EXPECT_EQ(bar->Width(), 243);
    EXPECT_EQ(bar->Height(), 24);
    EXPECT_EQ(bar->BoxCount(), 20);
    EXPECT_EQ(bar->BoxWidth(), 12);
    EXPECT_EQ(bar->BevelStyle(), bsLowered);
    EXPECT_EQ(bar->BoxColor(), clHighlight);
    EXPECT_EQ(bar->MinValue(), 0);
    EXPECT_EQ(bar->MaxValue(), 100);
    EXPECT_EQ(bar->Progress(), 0);
    EXPECT_TRUE(bar->ControlStyle().Contains(csFramed));
    EXPECT_TRUE(bar->ControlStyle().Contains(csOpaque));
    // The bevel enumeration occupies a single byte.
    EXPECT_EQ(sizeof(TBevelStyle), 1u);

    // The class's own published properties in declaration order (inherited ones come first).
    const TClassInfo& info = TKIVProgress::StaticClassInfo();
    std::vector<std::string> names;
    for (const TPropInfo& p : info.OwnProps) names.push_back(p.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Align", "BevelStyle", "BoxColor", "BoxCount", "BoxWidth", "Color",
                                               "Enabled", "MinValue", "MaxValue", "ParentColor", "ParentShowHint",
                                               "Progress", "ShowHint", "Visible"}));
    EXPECT_EQ(GetEnumProp(bar, "BevelStyle"), "bsLowered");
    SetEnumProp(bar, "BevelStyle", "bsRaised");
    EXPECT_EQ(bar->BevelStyle(), bsRaised);
    EXPECT_EQ(GetOrdProp(bar, "BoxColor"), clHighlight);
    EXPECT_NE(FindClass("TKIVProgress"), nullptr);
}

// Out-of-range requests are dropped whole, never clamped: 95 + 10 goes past the maximum of 100, so
// Progress stays 95 rather than moving to 100.
TEST_F(ProgressTest, ProgressOutsideTheRangeIsIgnored) {
    TKIVProgress* bar = NewBar();
    bar->SetProgress(95);
    bar->AddProgress(10);
    EXPECT_EQ(bar->Progress(), 95) << "no partial step to the limit";
    bar->SetProgress(150);
    EXPECT_EQ(bar->Progress(), 95);
    bar->SetProgress(-1);
    EXPECT_EQ(bar->Progress(), 95);
    bar->AddProgress(5);
    EXPECT_EQ(bar->Progress(), 100);
    bar->AddProgress(-100);
    EXPECT_EQ(bar->Progress(), 0);
    bar->AddProgress(-1);
    EXPECT_EQ(bar->Progress(), 0);
    bar->SetMaxValue(INT_MAX);
    bar->SetProgress(INT_MAX);
    // INT_MAX + INT_MAX cannot be represented, and the call leaves Progress unchanged.
    bar->AddProgress(INT_MAX); // would overflow: ignored
    EXPECT_EQ(bar->Progress(), INT_MAX);

    // Lowering the maximum or raising the minimum leaves Progress alone.
    bar->SetProgress(80);
    bar->SetMaxValue(40);
    EXPECT_EQ(bar->Progress(), 80);
    // The percent is computed from the unclamped position: (80 − 0) / (40 − 0) × 100 = 200.
    EXPECT_EQ(bar->GetPercentDone(), 200.0);
    bar->SetMaxValue(100);
    bar->SetMinValue(90);
    EXPECT_EQ(bar->Progress(), 80);
    // (80 − 90) / (100 − 90) × 100 = −100.
    EXPECT_EQ(bar->GetPercentDone(), -100.0);
}

// A box count of 0 is raised to 1 (width 1 × 12 + 3 = 15), and a box width of 1 is raised to 3
// (width 3 + 3 = 6). Then 10 boxes of 8 give 83, and 5 plain boxes of 8 give 41. The height is not
// touched by any of these.
TEST_F(ProgressTest, BoxSettersRaiseToTheirMinimumsAndResize) {
    TKIVProgress* bar = NewBar();
    bar->SetBoxCount(0);
    EXPECT_EQ(bar->BoxCount(), 1);
    EXPECT_EQ(bar->Width(), 15);
    bar->SetBoxWidth(1);
    EXPECT_EQ(bar->BoxWidth(), 3);
    EXPECT_EQ(bar->Width(), 6);
    bar->SetBoxCount(10);
    bar->SetBoxWidth(8);
    EXPECT_EQ(bar->Width(), 83);
    EXPECT_EQ(bar->Height(), 24);
    bar->SetBevelStyle(bsNone);
    bar->SetBoxCount(5);
    EXPECT_EQ(bar->Width(), 41);
}

TEST_F(ProgressTest, ResizeSnapsToWholeBoxes) {
    struct Row {
        const char* name;
        TBevelStyle style;
        TAlign align;
        int width, height;
        int expectWidth, expectHeight, expectBoxes;
    };
    const Row rows[] = {
        {"bevelled", bsLowered, alNone, 100, 24, 99, 24, 8},
        {"plain", bsNone, alNone, 100, 24, 97, 24, 8},
        {"smallestBevelled", bsLowered, alNone, 100, 3, 99, 7, 8},
        {"smallestPlain", bsNone, alNone, 100, 3, 97, 5, 8},
        {"narrowest", bsLowered, alNone, 1, 24, 15, 24, 1},
    };
    // Each row gets a new bar and deletes it afterwards, so the bevel and alignment from one row
    // do not carry into the next.
    for (const Row& r : rows) {
        TKIVProgress* bar = NewBar();
        bar->SetBevelStyle(r.style);
        bar->SetAlign(r.align);
        bar->SetBounds(5, 6, r.width, r.height);
        // Only the size snaps; the requested position is kept.
        EXPECT_EQ(bar->Left(), 5) << r.name;
        EXPECT_EQ(bar->Top(), 6) << r.name;
        EXPECT_EQ(bar->Width(), r.expectWidth) << r.name;
        EXPECT_EQ(bar->Height(), r.expectHeight) << r.name;
        EXPECT_EQ(bar->BoxCount(), r.expectBoxes) << r.name;
        delete bar;
    }
    // Width and Height assignments take the same path.
    TKIVProgress* bar = NewBar();
    bar->SetWidth(100);
    EXPECT_EQ(bar->Width(), 99);
    // A height of 2 is raised to the bevelled minimum of 7.
    bar->SetHeight(2);
    EXPECT_EQ(bar->Height(), 7);
}

TEST_F(ProgressTest, AlignedBarKeepsItsWidth) {
    auto* panel = new TForm(nullptr);
    std::unique_ptr<TForm> owner(panel);
    panel->SetBorderStyle(vcl::bsNone);
    panel->SetBounds(0, 0, 100, 80);
    auto* bar = new TKIVProgress(panel);
    bar->SetParent(panel);
    // Once aligned to the top, the width follows the borderless form's client width.
    bar->SetAlign(alTop);
    EXPECT_EQ(bar->Width(), panel->ClientWidth());
    bar->SetBounds(0, 0, 100, 24);
    // An aligned bar keeps the width it is given rather than snapping it to 99, but its box count
    // still drops to (100 − 3) / 12 = 8.
    EXPECT_EQ(bar->Width(), 100);
    EXPECT_EQ(bar->BoxCount(), 8);
}

TEST_F(ProgressTest, BevelSwitchChangesTheSize) {
    TKIVProgress* bar = NewBar();
    // Dropping the bevel shrinks the width and the height by 2 each and keeps the 20 boxes. Going
    // back to either bevel grows them by 2 again, while switching between raised and lowered
    // changes nothing.
    bar->SetBevelStyle(bsNone);
    EXPECT_EQ(bar->Width(), 241);
    EXPECT_EQ(bar->Height(), 22);
    EXPECT_EQ(bar->BoxCount(), 20);
    bar->SetBevelStyle(bsRaised);
    EXPECT_EQ(bar->Width(), 243);
    EXPECT_EQ(bar->Height(), 24);
    bar->SetBevelStyle(bsLowered);
    EXPECT_EQ(bar->Width(), 243);
    EXPECT_EQ(bar->Height(), 24);
}

// A small bar as a picture: 3 boxes 4 wide, 8 high, two of them filled (67 %), painted at (1, 1)
// in a sentinel frame. S shadow, H highlight, . parent's yellow, # box, x sentinel.
TEST_F(ProgressTest, PaintsBevelBackgroundAndFilledBoxes) {
    TKIVProgress* bar = NewBar();
    bar->SetBoxWidth(4);
    bar->SetBoxCount(3);
    bar->SetHeight(8);
    bar->SetProgress(67);
    // 3 boxes × 4 + 3 gives 15. 67 % of 3 is 2.01, so two boxes are filled. Each box is 4 − 2 = 2
    // columns wide, at control columns 2–3 and 6–7, on rows 2 to 5.
    ASSERT_EQ(bar->Width(), 15);
    auto image = PaintControl(bar);
    const std::map<char, TColor> legend = {
        {'S', clBtnShadow}, {'H', clBtnHighlight}, {'.', clYellow}, {'#', clHighlight}, {'x', Sentinel}};
    EXPECT_EQ(Picture(*image, legend), (std::vector<std::string>{
                                           "xxxxxxxxxxxxxxxxx",
                                           "xSSSSSSSSSSSSSSHx",
                                           "xS.............Hx",
                                           "xS.##..##......Hx",
                                           "xS.##..##......Hx",
                                           "xS.##..##......Hx",
                                           "xS.##..##......Hx",
                                           "xS.............Hx",
                                           "xHHHHHHHHHHHHHHHx",
                                           "xxxxxxxxxxxxxxxxx",
                                       }));

    // Raised, disabled, with its own colour. Under the classic scheme the inactive caption is the
    // shadow's grey: a different value sets the disabled boxes apart from the bevel.
    const int index = COLOR_INACTIVECAPTION;
    const COLORREF green = RGB(0, 160, 0);
    SetSysColors(1, &index, &green);
    bar->SetBevelStyle(bsRaised);
    bar->SetEnabled(false);
    // ParentColor must be off, or the bar would keep the form's yellow instead of the aqua set
    // next.
    bar->SetParentColor(false);
    bar->SetColor(clAqua);
    image = PaintControl(bar);
    const std::map<char, TColor> disabled = {
        {'S', clBtnShadow}, {'H', clBtnHighlight}, {'.', clAqua}, {'#', clInactiveCaption}, {'x', Sentinel}};
    EXPECT_EQ(Picture(*image, disabled), (std::vector<std::string>{
                                             "xxxxxxxxxxxxxxxxx",
                                             "xHHHHHHHHHHHHHHSx",
                                             "xH.............Sx",
                                             "xH.##..##......Sx",
                                             "xH.##..##......Sx",
                                             "xH.##..##......Sx",
                                             "xH.##..##......Sx",
                                             "xH.............Sx",
                                             "xSSSSSSSSSSSSSSSx",
                                             "xxxxxxxxxxxxxxxxx",
                                         }));
}

TEST_F(ProgressTest, PlainBarHasNoFrame) {
    TKIVProgress* bar = NewBar();
    bar->SetBevelStyle(bsNone);
    bar->SetBoxWidth(4);
    bar->SetBoxCount(2);
    bar->SetHeight(6);
    bar->SetProgress(100);
    // A plain bar: 2 × 4 + 1 = 9 wide. Its boxes start one pixel in, at columns 1–2 and 5–6, rows
    // 1 to 4.
    ASSERT_EQ(bar->Width(), 9);
    auto image = PaintControl(bar);
    EXPECT_EQ(Picture(*image, {{'.', clYellow}, {'#', clHighlight}, {'x', Sentinel}}),
              (std::vector<std::string>{
                  "xxxxxxxxxxx",
                  "x.........x",
                  "x.##..##..x",
                  "x.##..##..x",
                  "x.##..##..x",
                  "x.##..##..x",
                  "x.........x",
                  "xxxxxxxxxxx",
              }));
}

// The default bar (243 x 24, lowered) with every box filled, checked against its worked
// geometry: bevel on rows 0 and 23 and columns 0 and 242; box i on columns 2 + 12i to 11 + 12i
// and rows 2 to 21; background everywhere else inside.
TEST_F(ProgressTest, DefaultBarGeometryAsPixels) {
    for (int progress : {100, 50, 0}) {
        TKIVProgress* bar = NewBar();
        bar->SetProgress(progress);
        // 20 boxes at 5 % each: 100 fills 20, 50 fills 10, and 0 fills none.
        const int filled = progress / 5;
        auto image = PaintControl(bar, 2);
        int wrong = 0;
        for (int y = -2; y < 26; ++y) {
            for (int x = -2; x < 245; ++x) {
                COLORREF expect;
                // Highlight is tested before shadow, so the corners (242, 0) and (0, 23) are
                // expected in highlight, as the pictures above show.
                if (x < 0 || y < 0 || x > 242 || y > 23) expect = ColorToRGB(Sentinel);
                else if (y == 23 || x == 242) expect = ColorToRGB(clBtnHighlight);
                else if (y == 0 || x == 0) expect = ColorToRGB(clBtnShadow);
                else if (y >= 2 && y <= 21 && x >= 2 && (x - 2) % 12 < 10 && (x - 2) / 12 < filled)
                    expect = ColorToRGB(clHighlight);
                else expect = ColorToRGB(clYellow);
                // Every wrong pixel is counted, but only the first five are reported individually,
                // keeping a badly wrong image from flooding the output.
                if (PixelAt(*image, x + 2, y + 2) != expect && ++wrong <= 5)
                    ADD_FAILURE() << "progress " << progress << " pixel (" << x << ", " << y << ")";
            }
        }
        EXPECT_EQ(wrong, 0) << "progress " << progress;
        delete bar;
    }
}

// The filled boxes of a painted bar, counted on the row through the boxes' middle.
int PaintedBoxes(TKIVProgress* bar) {
    // Row 5 lies inside the box rows of a 24-high bar (rows 2 to 21).
    auto image = PaintControl(bar, 0);
    int boxes = 0;
    for (int x = 0; x + 1 < image->Width(); ++x)
        boxes += PixelAt(*image, x, 5) != ColorToRGB(clHighlight) && PixelAt(*image, x + 1, 5) == ColorToRGB(clHighlight);
    return boxes;
}

TEST_F(ProgressTest, PaintedBoxCountFollowsTheExtendedArithmetic) {
    struct Row {
        const char* name;
        int boxCount, minValue, maxValue, progress, boxes;
    };
    const Row rows[] = {
        {"fiveOfSix", 6, 0, 6, 5, 4},      {"half", 20, 0, 100, 50, 10},
        {"fourPercent", 20, 0, 100, 4, 0}, {"minEqualsMax", 20, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        TKIVProgress* bar = NewBar();
        // The maximum is set before the minimum, so the minEqualsMax row reaches min 0, max 0
        // through the default minimum.
        bar->SetBoxCount(r.boxCount);
        bar->SetMaxValue(r.maxValue);
        bar->SetMinValue(r.minValue);
        bar->SetProgress(r.progress);
        EXPECT_EQ(PaintedBoxes(bar), r.boxes) << r.name;
        delete bar;
    }
    TKIVProgress* bar = NewBar();
    bar->SetProgress(80);
    bar->SetMaxValue(40); // lowered below Progress: every box
    // Lowering the maximum to 40 makes the percent 200, which the box count caps at all 20.
    EXPECT_EQ(PaintedBoxes(bar), 20);
    bar->SetMaxValue(100);
    bar->SetMinValue(90); // raised above Progress: none
    EXPECT_EQ(PaintedBoxes(bar), 0);
}

TEST_F(ProgressTest, ProgressChangesRepaintAtOnceAppearanceChangesWait) {
    auto* bar = new TCountingProgress(form.get());
    bar->SetParent(form.get());
    // Showing the form and processing messages lets the first paint happen before the counter is
    // reset, so only the paints caused by the calls below are counted.
    form->Show();
    Application->ProcessMessages();
    bar->paints = 0;

    bar->SetProgress(10);
    // Changes to the position and to the range each cause exactly one paint during the call
    // itself.
    EXPECT_EQ(bar->paints, 1);
    bar->AddProgress(1);
    EXPECT_EQ(bar->paints, 2);
    bar->SetMaxValue(50);
    EXPECT_EQ(bar->paints, 3);
    bar->SetMinValue(5);
    EXPECT_EQ(bar->paints, 4);
    // Progress is already 11 after AddProgress(1), so this setter has nothing to change.
    bar->SetProgress(11); // unchanged: nothing
    bar->AddProgress(100); // out of range: nothing
    EXPECT_EQ(bar->paints, 4);

    bar->SetBoxColor(clRed);
    bar->SetBevelStyle(bsRaised);
    EXPECT_EQ(bar->paints, 4) << "appearance changes paint with the next paint cycle";
    Application->ProcessMessages();
    // At least one more paint happens once messages run; the test does not require exactly one.
    EXPECT_GE(bar->paints, 5);
}

TEST_F(ProgressTest, FormFileWithAPlainBarKeepsItsSizeOverLoads) {
    TKIVProgress* bar = NewBar();
    bar->SetName("Bar");
    bar->SetBevelStyle(bsNone);
    bar->SetBoxCount(10);
    bar->SetProgress(30);
    // A plain bar with 10 boxes: 10 × 12 + 1 = 121 wide, and the 24 − 2 = 22 high that the bevel
    // switch left.
    ASSERT_EQ(bar->Width(), 121);
    ASSERT_EQ(bar->Height(), 22);
    form->SetName("Form1");
    std::string text = WriteComponentToText(form.get());
    ASSERT_NE(text.find("BevelStyle = bsNone"), std::string::npos) << text;
    EXPECT_NE(text.find("Progress = 30"), std::string::npos) << text;
    // BoxWidth is at its default of 12 and is left out of the text, so loading must rebuild the
    // size without it.
    EXPECT_EQ(text.find("BoxWidth"), std::string::npos) << "default not written\n" << text;
    bar->SetProgress(0);
    EXPECT_NE(WriteComponentToText(form.get()).find("Progress = 0"), std::string::npos) << "always stored";
    bar->SetProgress(30);

    // Each round writes the loaded copy back into text, so the second load reads what the first
    // load produced. A size change applied while loading, such as the bevel switch's 2 pixels,
    // would show up here as drift.
    for (int load = 1; load <= 2; ++load) {
        std::unique_ptr<TForm> copy(new TForm(nullptr));
        ReadComponentFromText(text, copy.get(), fillRoot);
        auto* loaded = dynamic_cast<TKIVProgress*>(copy->FindComponent("Bar"));
        ASSERT_NE(loaded, nullptr) << "load " << load;
        EXPECT_EQ(loaded->Width(), 121) << "load " << load;
        EXPECT_EQ(loaded->Height(), 22) << "load " << load;
        EXPECT_EQ(loaded->BoxCount(), 10) << "load " << load;
        EXPECT_EQ(loaded->BevelStyle(), bsNone) << "load " << load;
        EXPECT_EQ(loaded->Progress(), 30) << "load " << load;
        text = WriteComponentToText(copy.get());
    }
}

} // namespace
} // namespace kiv
