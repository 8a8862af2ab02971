// TKIVGradientPanel: defaults and published properties, the bands as pixels, the caption's place,
// children over the gradient, and the colour table rebuilt at every paint.
#include <memory>

#include "Kivgradientpanel.h"
#include "Kivprogress.h"
#include "PaintedTestKit.h"

namespace kiv {
namespace {

using namespace paintedtest;

// Each test gets a 500 by 300 form that owns every panel it makes; the block font is installed
// before anything is painted, and the unit's Initialization and Finalization bracket the form's
// lifetime.
class GradientPanelTest : public PaintedTest {
protected:
    void SetUp() override {
        PaintedTest::SetUp();
        ASSERT_TRUE(InstallBlockFont());
        Kivgradientpanel::Initialization();
        form.reset(new TForm(nullptr));
        form->SetBounds(0, 0, 500, 300);
    }
    void TearDown() override {
        // Freeing the form also frees the panels it owns, and this has to happen before the unit's
        // Finalization runs.
        form.reset();
        Kivgradientpanel::Finalization();
        PaintedTest::TearDown();
    }
    // The form owns the panel, so the panel is freed with the form; the form is also its parent,
    // so the panel can be painted.
    TKIVGradientPanel* NewPanel() {
        auto* panel = new TKIVGradientPanel(form.get());
        panel->SetParent(form.get());
        return panel;
    }
    std::unique_ptr<TForm> form;
};

TEST_F(GradientPanelTest, NewPanelAndItsPublishedProperties) {
    TKIVGradientPanel* panel = NewPanel();
    EXPECT_EQ(panel->Width(), 377);
    EXPECT_EQ(panel->Height(), 121);
    EXPECT_EQ(panel->BeginColor(), clBtnShadow);
    EXPECT_EQ(panel->EndColor(), clSilver);
    EXPECT_EQ(panel->ColorCount(), 255);
    std::vector<std::string> names;
    for (const TPropInfo& p : TKIVGradientPanel::StaticClassInfo().OwnProps) names.push_back(p.Name);
    // The class's own published list is exactly these five properties in this order, and
    // GetPropInfo finds neither Color nor BevelOuter on the panel.
    EXPECT_EQ(names, (std::vector<std::string>{"BeginColor", "EndColor", "Caption", "Font", "Align"}));
    EXPECT_EQ(GetPropInfo(panel, "Color"), nullptr);
    EXPECT_EQ(GetPropInfo(panel, "BevelOuter"), nullptr);
    EXPECT_NE(FindClass("TKIVGradientPanel"), nullptr);

    // Both colours are always written, also at the values of a new panel.
    panel->SetName("Gradient");
    // Both colours must appear in the streamed text by name, even though they still hold a new
    // panel's values.
    const std::string text = WriteComponentToText(panel);
    EXPECT_NE(text.find("BeginColor = clBtnShadow"), std::string::npos) << text;
    EXPECT_NE(text.find("EndColor = clSilver"), std::string::npos) << text;
    SetOrdProp(panel, "EndColor", clWhite);
    EXPECT_EQ(panel->EndColor(), clWhite);
}

TEST_F(GradientPanelTest, DefaultBandsUnderTheClassicScheme) {
    TKIVGradientPanel* panel = NewPanel();
    panel->SetWidth(255);
    panel->SetHeight(6);
    // With the default margin the panel is framed by one pixel of Sentinel, so panel pixel (x, y)
    // is image pixel (x + 1, y + 1); at a width of 255 each column shows exactly one band.
    auto image = PaintWindowed(panel);
    // column x shows band x: 128 + MulDiv(x, 64, 254) in all three channels
    const struct {
        int column, grey;
    } rows[] = {{0, 128}, {1, 128}, {2, 129}, {127, 160}, {253, 192}, {254, 192}};
    for (const auto& r : rows)
        for (int y = 1; y <= 6; ++y) EXPECT_EQ(PixelAt(*image, r.column + 1, y), RGB(r.grey, r.grey, r.grey)) << r.column;
    for (int x = 0; x < 257; ++x) {
        ASSERT_EQ(PixelAt(*image, x, 0), ColorToRGB(Sentinel)) << x;
        ASSERT_EQ(PixelAt(*image, x, 7), ColorToRGB(Sentinel)) << x;
    }
    EXPECT_EQ(PixelAt(*image, 0, 3), ColorToRGB(Sentinel));
    EXPECT_EQ(PixelAt(*image, 256, 3), ColorToRGB(Sentinel));
}

TEST_F(GradientPanelTest, DefaultPanelRunsLeftToRightOverTheFullHeight) {
    TKIVGradientPanel* panel = NewPanel();
    // A margin of 0 puts the panel's top-left corner at image pixel (0, 0); the default panel's
    // last pixel is then (376, 120).
    auto image = PaintWindowed(panel, 0);
    EXPECT_EQ(PixelAt(*image, 0, 0), RGB(128, 128, 128));
    EXPECT_EQ(PixelAt(*image, 376, 120), RGB(192, 192, 192));
    for (int x = 0; x < 377; ++x) {
        const COLORREF top = PixelAt(*image, x, 0);
        ASSERT_EQ(PixelAt(*image, x, 120), top) << x;
        ASSERT_EQ(PixelAt(*image, x, 60), top) << x;
        if (x > 0) {
            // With the default colours the red channel never falls from one column to the next.
            ASSERT_GE(GetRValue(top), GetRValue(PixelAt(*image, x - 1, 0))) << x;
        }
    }
}

TEST_F(GradientPanelTest, NarrowPanelSkipsBands) {
    TKIVGradientPanel* panel = NewPanel();
    panel->setBcolor(clBlack);
    panel->setEcolor(clWhite);
    panel->SetWidth(100);
    // At a width of 100, bands 0 and 254 cover no columns, so the first column shows band 1, grey
    // 1, and the last shows band 253, grey 254.
    auto image = PaintWindowed(panel, 0);
    EXPECT_EQ(PixelAt(*image, 0, 0), RGB(1, 1, 1)) << "band 0 is empty";
    EXPECT_EQ(PixelAt(*image, 99, 0), RGB(254, 254, 254)) << "band 254 is empty";
    panel->setEcolor(clBlack);
    image = PaintWindowed(panel, 0);
    // With both colours black, every column of the top row matches clBlack.
    EXPECT_EQ(Mask(*image, Rect(0, 0, 100, 121), clBlack).front(), std::string(100, '#')) << "uniform";
}

TEST_F(GradientPanelTest, CaptionAtX4HalfwayDown) {
    TKIVGradientPanel* panel = NewPanel();
    UseTallBlockFont(panel->Font());
    panel->Font()->SetColor(clRed);
    panel->SetCaption("AA A");
    // GradientCaptionY(121, 13) = (121 - 13) >> 1 = 54; the mask starts at x 2 and y 59, so its
    // '#' at column 2 is x 4 and its rows 2 to 4 are y 61 to 63, the cell's rows 7 to 9.
    auto image = PaintWindowed(panel, 0);
    // A 13-pixel font on a 121-pixel panel: the text cell starts at y 54; the blocks lie on its
    // rows 7 to 9.
    EXPECT_EQ(Mask(*image, Rect(2, 59, 14, 65), clRed), (std::vector<std::string>{
                                                             "............",
                                                             "............",
                                                             "..##.##...##",
                                                             "..##.##...##",
                                                             "..##.##...##",
                                                             "............",
                                                         }));
    int red = 0;
    for (int y = 0; y < 121; ++y)
        for (int x = 0; x < 377; ++x) red += PixelAt(*image, x, y) == ColorToRGB(clRed);
    // The three letters make three blocks of 2 by 3 pixels, 18 in all, and the space adds none.
    EXPECT_EQ(red, 18) << "nothing else of the caption and no panel frame";

    panel->SetHeight(10);
    // A height of 10 gives GradientCaptionY(10, 13) = 0x7FFFFFFE, far below the panel, so none of
    // the caption is drawn.
    image = PaintWindowed(panel, 0);
    EXPECT_EQ(Mask(*image, Rect(0, 0, 377, 10), clRed), std::vector<std::string>(10, std::string(377, '.')))
        << "a panel lower than its font shows no caption";
}

TEST_F(GradientPanelTest, ChildrenArePaintedOverTheGradient) {
    Kivprogress::Initialization();
    TKIVGradientPanel* panel = NewPanel();
    panel->SetWidth(255);
    panel->SetHeight(60);
    auto* bar = new TKIVProgress(form.get());
    bar->SetParent(panel);
    // The bar is filled completely, so its boxes show clHighlight and its edge shows clBtnShadow.
    bar->SetBounds(10, 10, 63, 24); // 5 boxes
    bar->SetProgress(100);
    auto* box = new TWinControl(form.get());
    box->SetParent(panel);
    box->SetBounds(100, 30, 20, 10);
    box->SetColor(clRed);
    auto image = PaintWindowed(panel, 0);
    EXPECT_EQ(PixelAt(*image, 10, 10), ColorToRGB(clBtnShadow)) << "bar bevel";
    EXPECT_EQ(PixelAt(*image, 12, 12), ColorToRGB(clHighlight)) << "bar box";
    EXPECT_EQ(PixelAt(*image, 100, 30), ColorToRGB(clRed));
    EXPECT_EQ(PixelAt(*image, 119, 39), ColorToRGB(clRed));
    // the gradient right around them
    const TGradientColors bands = GradientColorTable(RGB(128, 128, 128), RGB(192, 192, 192));
    // Each sample lies just outside a child: left of the bar (x 9), right of the bar (x 73), right
    // of the red box (x 120) and below it (y 40); at a width of 255, column x shows bands[x].
    EXPECT_EQ(PixelAt(*image, 9, 10), bands[9]);
    EXPECT_EQ(PixelAt(*image, 73, 20), bands[73]);
    EXPECT_EQ(PixelAt(*image, 120, 35), bands[120]);
    EXPECT_EQ(PixelAt(*image, 110, 40), bands[110]);
    Kivprogress::Finalization();
}

TEST_F(GradientPanelTest, SchemeChangeShowsAtTheNextPaint) {
    TKIVGradientPanel* panel = NewPanel();
    panel->SetWidth(255);
    auto image = PaintWindowed(panel, 0);
    EXPECT_EQ(PixelAt(*image, 0, 0), RGB(128, 128, 128));
    const int index = COLOR_BTNSHADOW;
    const COLORREF blue = RGB(0, 0, 192);
    // clBtnShadow becomes (0, 0, 192); the next paint starts the gradient at that colour, so
    // column 127 has red and green 0 + MulDiv(127, 192, 254) = 96, and blue 192.
    SetSysColors(1, &index, &blue);
    image = PaintWindowed(panel, 0);
    EXPECT_EQ(PixelAt(*image, 0, 0), RGB(0, 0, 192));
    EXPECT_EQ(PixelAt(*image, 127, 0), RGB(96, 96, 192));
    // Colors() holds the table from the last paint, and its end band is still silver.
    EXPECT_EQ(panel->Colors()[254], RGB(192, 192, 192));
}

TEST_F(GradientPanelTest, KeptRowFollowsSizeAndColourChanges) {
    // The panel keeps its row and colour table between paints: after each change its picture must
    // equal that of a new panel painted once in the same state.
    TKIVGradientPanel* kept = NewPanel();
    kept->SetCaption("");
    // A first paint, so the panel already has a kept row and colour table when the steps change
    // it.
    PaintWindowed(kept, 0);
    struct Step {
        const char* Name;
        int Width, Height;
        TColor Begin, End;
    } steps[] = {{"narrower", 100, 121, clBtnShadow, clSilver},
                 {"wider and lower", 510, 7, clBtnShadow, clSilver},
                 {"new begin colour", 510, 7, clNavy, clSilver},
                 {"new end colour, narrower", 254, 30, clNavy, clYellow},
                 {"back to the start", 377, 121, clBtnShadow, clSilver}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        kept->SetBounds(0, 0, step.Width, step.Height);
        kept->setBcolor(step.Begin);
        kept->setEcolor(step.End);
        TKIVGradientPanel* fresh = NewPanel();
        fresh->SetCaption("");
        fresh->SetBounds(0, 0, step.Width, step.Height);
        fresh->setBcolor(step.Begin);
        fresh->setEcolor(step.End);
        auto expected = PaintWindowed(fresh, 0);
        auto actual = PaintWindowed(kept, 0);
        // The whole image is compared, so a stale row or table anywhere would show as a
        // difference.
        EXPECT_TRUE(actual->Image() == expected->Image());
        // Band 0 equals the begin colour exactly, so the top-left pixel is that colour converted
        // to RGB.
        EXPECT_EQ(PixelAt(*actual, 0, 0), ColorToRGB(step.Begin));
        delete fresh;
    }
}

// Counts its paints, so a test can tell an invalidation from an immediate repaint.
class TCountingPanel : public TKIVGradientPanel {
public:
    using TKIVGradientPanel::TKIVGradientPanel;
    // Counts every paint since the panel was constructed.
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        TKIVGradientPanel::Paint();
    }
};

TEST_F(GradientPanelTest, ColourChangesInvalidate) {
    auto* panel = new TCountingPanel(form.get());
    panel->SetParent(form.get());
    form->Show();
    // Showing the form and processing its messages gives the panel its first paint.
    Application->ProcessMessages();
    const int before = panel->paints;
    EXPECT_GE(before, 1);
    // Setting the colour it already has queues no paint, so the count stays the same after the
    // messages are processed.
    panel->setBcolor(clBtnShadow); // unchanged: nothing to paint
    Application->ProcessMessages();
    EXPECT_EQ(panel->paints, before);
    panel->setBcolor(clNavy);
    // A real change only invalidates the panel; the count goes up once the pending messages are
    // processed.
    EXPECT_EQ(panel->paints, before) << "not painted at once";
    Application->ProcessMessages();
    EXPECT_EQ(panel->paints, before + 1);
    panel->setEcolor(clNavy);
    Application->ProcessMessages();
    EXPECT_EQ(panel->paints, before + 2);
}

} // namespace
} // namespace kiv
