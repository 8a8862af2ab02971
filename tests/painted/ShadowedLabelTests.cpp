// TKIV3DLabel: defaults and its one published property, then the painting as pixel pictures with
// the block font (A a 2 x 3 block, B a 1 x 3 bar, & a dot on the top row).
#include <memory>

#include "Kiv3dlabel.h"
#include "PaintedTestKit.h"

namespace kiv {
namespace {

using namespace paintedtest;

// Builds each label on a fresh 600 x 200 yellow form and checks what it paints by turning the
// captured pixels into strings through a legend, one character per colour. SetUp installs the
// block font before Kiv3dlabel::Initialization and the form, and TearDown undoes them in reverse
// order, so each test starts with no label left over. NewLabel gives every painting test the same
// red block-font label at a fixed size, so the expected pictures can be read cell by cell: each
// string is one pixel row, framed by the sentinel border.
class ShadowedLabelTest : public PaintedTest {
protected:
    void SetUp() override {
        PaintedTest::SetUp();
        // ASSERT stops SetUp here if the font cannot be installed, since every expected picture
        // depends on its exact glyph sizes.
        ASSERT_TRUE(InstallBlockFont());
        Kiv3dlabel::Initialization();
        form.reset(new TForm(nullptr));
        form->SetBounds(0, 0, 600, 200);
        form->SetColor(clYellow);
    }
    void TearDown() override {
        // The form is released first, before Finalization, reversing the order of SetUp.
        form.reset();
        Kiv3dlabel::Finalization();
        PaintedTest::TearDown();
    }
    // A label with the block font in red on the yellow form, fixed at w x h.
    TKIV3DLabel* NewLabel(const std::string& caption, int w = 9, int h = 6) {
        auto* label = new TKIV3DLabel(form.get());
        label->SetParent(form.get());
        // AutoSize is off and the bounds are set last, after font and caption, so the label keeps
        // exactly the w x h that the pictures assume.
        label->SetAutoSize(false);
        UseBlockFont(label->Font());
        label->Font()->SetColor(clRed);
        label->SetCaption(caption);
        label->SetBounds(0, 0, w, h);
        return label;
    }
    // T text (red), s the copy in the button highlight (white), g grey text, . the yellow
    // background, x the sentinel around the label.
    const std::map<char, TColor> legend = {
        {'T', clRed}, {'s', clBtnHighlight}, {'g', clGrayText}, {'.', clYellow}, {'x', Sentinel}};
    // Owns the form; resetting it in TearDown releases it before the label class is finalized.
    std::unique_ptr<TForm> form;
};

TEST_F(ShadowedLabelTest, NewLabelIsOnePixelLargerEachWay) {
    // A plain TLabel with no owner gives the baseline size: the shadowed label must be exactly one
    // pixel wider and taller, the room its copy takes one pixel right and down.
    TLabel plain(nullptr);
    auto* label = new TKIV3DLabel(form.get());
    EXPECT_EQ(label->Width(), plain.Width() + 1);
    EXPECT_EQ(label->Height(), plain.Height() + 1);
    EXPECT_EQ(label->ShadowColor(), clBtnHighlight);
    std::vector<std::string> names;
    // OwnProps lists only what TKIV3DLabel publishes at its own level, so this fails if any other
    // property is added there.
    for (const TPropInfo& p : TKIV3DLabel::StaticClassInfo().OwnProps) names.push_back(p.Name);
    EXPECT_EQ(names, std::vector<std::string>{"ShadowColor"});
    EXPECT_NE(GetPropInfo(label, "ShowAccelChar"), nullptr) << "the label's own properties stay published";
    // The class must also be findable by name while Initialization is in effect.
    EXPECT_NE(FindClass("TKIV3DLabel"), nullptr);

    label->SetName("Shadowed");
    // Streaming leaves out a ShadowColor equal to its clBtnHighlight default; once SetOrdProp
    // changes it through the property system, the text carries it as the colour identifier.
    EXPECT_EQ(WriteComponentToText(label).find("ShadowColor"), std::string::npos) << "default not written";
    SetOrdProp(label, "ShadowColor", clBtnShadow);
    EXPECT_EQ(label->ShadowColor(), clBtnShadow);
    EXPECT_NE(WriteComponentToText(label).find("ShadowColor = clBtnShadow"), std::string::npos);
}

TEST_F(ShadowedLabelTest, EnabledLabelDrawsCopyThenText) {
    // A 9 x 6 label gives an 11 x 8 picture. A sits at label x 0-1 and B at x 3, rows 1-3; the
    // copy, drawn first one pixel right and down, shows only where the text does not cover it: s
    // at x 2 and 4 on rows 2-3 and the shifted bottom row at label row 4.
    TKIV3DLabel* label = NewLabel("AB");
    EXPECT_EQ(Picture(*PaintControl(label), legend), (std::vector<std::string>{
                                                         "xxxxxxxxxxx",
                                                         "x.........x",
                                                         "xTT.T.....x",
                                                         "xTTsTs....x",
                                                         "xTTsTs....x",
                                                         "x.ss.s....x",
                                                         "x.........x",
                                                         "xxxxxxxxxxx",
                                                     }));
}

TEST_F(ShadowedLabelTest, DisabledLabelDrawsGreyTextOverTheCopy) {
    TKIV3DLabel* label = NewLabel("AB");
    // Disabled, the text switches to clGrayText while the copy keeps ShadowColor, here set to
    // clBtnShadow.
    label->SetEnabled(false);
    label->SetShadowColor(clBtnShadow);
    // clBtnShadow and clGrayText are the same grey in the classic scheme: give the copy its own.
    const int index = COLOR_BTNSHADOW;
    const COLORREF blue = RGB(0, 0, 200);
    SetSysColors(1, &index, &blue);
    // The copy's pixels are now looked up as clBtnShadow, which SetSysColors has just made blue.
    auto legendWithCopy = legend;
    legendWithCopy['s'] = clBtnShadow;
    EXPECT_EQ(Picture(*PaintControl(label), legendWithCopy), (std::vector<std::string>{
                                                                 "xxxxxxxxxxx",
                                                                 "x.........x",
                                                                 "xgg.g.....x",
                                                                 "xggsgs....x",
                                                                 "xggsgs....x",
                                                                 "x.ss.s....x",
                                                                 "x.........x",
                                                                 "xxxxxxxxxxx",
                                                             }));
    EXPECT_EQ(label->Font()->Color(), clRed) << "the label's font keeps its colour";
}

TEST_F(ShadowedLabelTest, RightAlignedCopyStaysOnePixelRight) {
    TKIV3DLabel* label = NewLabel("AB");
    // Right-justified, A lands at label x 4-5 and B at x 7, leaving column 8 for B's copy, so the
    // text sits one pixel in from the right edge and the copy is not clipped.
    label->SetAlignment(taRightJustify);
    EXPECT_EQ(Picture(*PaintControl(label), legend), (std::vector<std::string>{
                                                         "xxxxxxxxxxx",
                                                         "x.........x",
                                                         "x....TT.T.x",
                                                         "x....TTsTsx",
                                                         "x....TTsTsx",
                                                         "x.....ss.sx",
                                                         "x.........x",
                                                         "xxxxxxxxxxx",
                                                     }));
}

TEST_F(ShadowedLabelTest, TransparentLabelLeavesItsBackground) {
    // A 4 x 5 label gives a 6 x 7 picture. Transparent, every pixel not covered by the text or its
    // copy keeps the sentinel, so nothing is filled behind the caption.
    TKIV3DLabel* label = NewLabel("A", 4, 5);
    label->SetTransparent(true);
    EXPECT_EQ(Picture(*PaintControl(label), legend), (std::vector<std::string>{
                                                         "xxxxxx",
                                                         "xxxxxx",
                                                         "xTTxxx",
                                                         "xTTsxx",
                                                         "xTTsxx",
                                                         "xxssxx",
                                                         "xxxxxx",
                                                     }));
    label->SetTransparent(false);
    // ParentColor off so the label's own clAqua is used; opaque, the whole label area is filled
    // before the copy and text are drawn.
    label->SetParentColor(false);
    label->SetColor(clAqua);
    auto opaque = Picture(*PaintControl(label), {{'T', clRed}, {'s', clBtnHighlight}, {'a', clAqua}, {'x', Sentinel}});
    EXPECT_EQ(opaque, (std::vector<std::string>{
                          "xxxxxx",
                          "xaaaax",
                          "xTTaax",
                          "xTTsax",
                          "xTTsax",
                          "xassax",
                          "xxxxxx",
                      }));
}

TEST_F(ShadowedLabelTest, AcceleratorUnlessShowAccelCharIsOff) {
    TKIV3DLabel* label = NewLabel("&AB");
    // With ShowAccelChar off the & is drawn as an ordinary character: its dot at label x 0 with
    // its copy below-right, A moved to x 2-3 and B to x 5.
    label->SetShowAccelChar(false);
    EXPECT_EQ(Picture(*PaintControl(label), legend), (std::vector<std::string>{
                                                         "xxxxxxxxxxx",
                                                         "x.........x",
                                                         "xT.TT.T...x",
                                                         "x.sTTsTs..x",
                                                         "x..TTsTs..x",
                                                         "x...ss.s..x",
                                                         "x.........x",
                                                         "xxxxxxxxxxx",
                                                     }));
    label->SetShowAccelChar(true);
    // With it back on, the & is not drawn and instead marks the A that follows.
    const auto accel = Picture(*PaintControl(label), legend);
    // No ampersand; A in place at x 0; its underline in both colours below it, none under B.
    EXPECT_EQ(accel[2], "xTT.T.....x");
    EXPECT_NE(accel[5].substr(1, 3).find('T'), std::string::npos) << ::testing::PrintToString(accel);
    EXPECT_EQ(accel[5].substr(4), ".s....x") << ::testing::PrintToString(accel);
}

TEST_F(ShadowedLabelTest, TabsAreExpanded) {
    TBitmap probe(1, 1);
    UseBlockFont(probe.Canvas->Font);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(probe.Canvas->Handle(), &tm));
    const int tabStop = 8 * tm.tmAveCharWidth; // tab stops every 8 average character widths
    // The label is tabStop + 4 wide: A at x 0-1, the tab moves B to x tabStop, and three blank
    // pixels follow it. With a tabStop of 16, for example, row 2 reads TT, 14 dots, then T.
    TKIV3DLabel* label = NewLabel("A\tB", tabStop + 4, 6);
    const auto rows = Picture(*PaintControl(label), legend);
    EXPECT_EQ(rows[2].substr(1), "TT" + std::string(tabStop - 2, '.') + "T...x");
    // The copy row is shifted one right: A's copy at x 1-2 and B's at x tabStop + 1.
    EXPECT_EQ(rows[5].substr(1), ".ss" + std::string(tabStop - 2, '.') + "s..x");
}

TEST_F(ShadowedLabelTest, TextAlwaysBreaksAtWordsFromTheTop) {
    // At 4 pixels wide only one A fits per line, so the space breaks the caption into two lines
    // although WordWrap is false.
    TKIV3DLabel* label = NewLabel("A A", 4, 11);
    ASSERT_FALSE(label->WordWrap());
    label->SetLayout(tlBottom); // no vertical layout is applied either
    const auto rows = Picture(*PaintControl(label), legend);
    // Both lines stay at the top despite tlBottom: the first on picture row 2, the second five
    // pixel rows below it.
    EXPECT_EQ(rows[2], "xTT..x") << ::testing::PrintToString(rows);
    EXPECT_EQ(rows[7], "xTT..x") << ::testing::PrintToString(rows);
}

TEST_F(ShadowedLabelTest, LongCaptionIsCutTo255Characters) {
    // "B" 254 times, then "A" as the 255th character, then 45 more: only the first 255 show.
    const std::string caption = std::string(254, 'B') + "A" + std::string(45, 'B');
    // Each B advances 2 pixels, so the 255th character A starts at x 508; the label is 2 * 254 + 3
    // + 20 = 531 wide, leaving 20 pixels after A and its gap where a 256th character would appear.
    TKIV3DLabel* label = NewLabel(caption, 2 * 254 + 3 + 20, 6);
    // The caption keeps all 300 characters; only the painting stops at 255.
    ASSERT_EQ(label->Caption().size(), 300u);
    const auto rows = Picture(*PaintControl(label), legend);
    EXPECT_EQ(rows[2].substr(1 + 2 * 254, 3), "TT.");
    EXPECT_EQ(rows[2].substr(1 + 2 * 254 + 3), std::string(20, '.') + "x");
}

} // namespace
} // namespace kiv
