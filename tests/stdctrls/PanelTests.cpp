/*
 * Checks TPanel's constructor defaults, the order of its published properties, and setting them by
 * name on an instance made from the class registry. It also checks the pixels its bevels and
 * border band paint, where the caption lands for each Alignment, and how a client-aligned child
 * fits inside bevels and border. Each painting row builds its own form and panel, so no state
 * carries from one row to the next.
 */
#include "StdTestKit.h"

namespace stdtest {
namespace {

using PanelTest = StdCtrlsTest;

TEST_F(PanelTest, NewPanelHasTheClassLibraryDefaults) {
    TPanel panel(nullptr);
    EXPECT_EQ(panel.Width(), 185);
    EXPECT_EQ(panel.Height(), 41);
    EXPECT_EQ(panel.Color(), clBtnFace);
    EXPECT_FALSE(panel.ParentColor());
    EXPECT_EQ(panel.Alignment(), taCenter);
    EXPECT_EQ(panel.BevelInner(), bvNone);
    EXPECT_EQ(panel.BevelOuter(), bvRaised);
    EXPECT_EQ(panel.BevelWidth(), 1);
    EXPECT_EQ(panel.BorderStyle(), bsNone);
    EXPECT_TRUE(panel.FullRepaint());
    EXPECT_FALSE(panel.Locked());
    // The braced set sits in extra parentheses so that its commas do not split it into several
    // macro arguments.
    EXPECT_EQ(panel.ControlStyle(), (TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                                    csOpaque, csDoubleClicks, csReplicatable}));
}

TEST_F(PanelTest, PublishedPropertiesInOrderAndByName) {
    std::vector<std::string> names;
    // Names are collected in the order the class info lists them, which is the order under test.
    for (const TPropInfo* p : TPanel::StaticClassInfo().Properties()) names.push_back(p->Name);
    // When a name is absent, std::find returns end, so the index equals names.size(); the ASSERT
    // below relies on that.
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    const std::vector<std::string> order = {"Align",       "Alignment", "BevelInner", "BevelOuter", "BevelWidth",
                                            "BorderWidth", "BorderStyle", "Caption",  "Color",      "Ctl3D",
                                            "Enabled",     "FullRepaint", "Font",     "Locked",     "ParentColor",
                                            "TabOrder",    "Visible",   "OnClick",    "OnResize"};
    // Each name is compared only with its predecessor, so the test fixes relative order and lets
    // other properties sit between the listed ones.
    for (size_t i = 1; i < order.size(); ++i) {
        ASSERT_LT(at(order[i]), static_cast<long>(names.size())) << order[i];
        EXPECT_LT(at(order[i - 1]), at(order[i])) << order[i - 1] << " before " << order[i];
    }

    // Creating by registered class name and setting enum values by their names exercises the same
    // path a form reader takes.
    TComponent* made = FindClass("TPanel")->Create(nullptr);
    // Ownership passes to unique_ptr right away, so the component is freed even when an ASSERT
    // below returns early.
    std::unique_ptr<TComponent> owned(made);
    SetEnumProp(made, "BevelOuter", "bvLowered");
    SetEnumProp(made, "BorderStyle", "bsSingle");
    SetOrdProp(made, "BevelWidth", 3);
    // The cast confirms that the registry built a real TPanel, not some other TComponent.
    auto* panel = dynamic_cast<TPanel*>(made);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->BevelOuter(), bvLowered);
    EXPECT_EQ(panel->BorderStyle(), bsSingle);
    EXPECT_EQ(panel->BevelWidth(), 3);
    SetOrdProp(made, "BevelWidth", 0); // ignored: a bevel is at least one pixel wide
    // The rejected 0 leaves the earlier 3 in place.
    EXPECT_EQ(panel->BevelWidth(), 3);
}

// Bevels and the border band of a 7 x 6 panel painted through PaintTo, with a sentinel around.
// h = clBtnHighlight, s = clBtnShadow, f = the panel's Color, . = sentinel.
TEST_F(PanelTest, BevelPixels) {
    // Each picture is 9 by 8: the 7 by 6 panel plus one sentinel pixel on every side.
    struct Row {
        const char* name;
        TBevelCut outer, inner;
        int bevelWidth, borderWidth;
        std::vector<std::string> picture;
    };
    // In the width-1 rows, the shadow takes the top-right and bottom-left corners. A width of 2
    // adds a second ring one pixel in. A border width of 1 leaves an outer ring in the face colour
    // with the bevel drawn inside it.
    const std::vector<Row> rows = {
        {"raised", bvRaised, bvNone, 1, 0,
         {".........",
          ".hhhhhhs.",
          ".hfffffs.",
          ".hfffffs.",
          ".hfffffs.",
          ".hfffffs.",
          ".sssssss.",
          "........."}},
        {"lowered", bvLowered, bvNone, 1, 0,
         {".........",
          ".ssssssh.",
          ".sfffffh.",
          ".sfffffh.",
          ".sfffffh.",
          ".sfffffh.",
          ".hhhhhhh.",
          "........."}},
        {"raisedTwoWide", bvRaised, bvNone, 2, 0,
         {".........",
          ".hhhhhhs.",
          ".hhhhhss.",
          ".hhfffss.",
          ".hhfffss.",
          ".hssssss.",
          ".sssssss.",
          "........."}},
        {"raisedOuterLoweredInner", bvRaised, bvLowered, 1, 0,
         {".........",
          ".hhhhhhs.",
          ".hssssh s.",
          ".hsfffhs.",
          ".hsfffhs.",
          ".hhhhhhs.",
          ".sssssss.",
          "........."}},
        {"noBevels", bvNone, bvNone, 1, 0,
         {".........",
          ".fffffff.",
          ".fffffff.",
          ".fffffff.",
          ".fffffff.",
          ".fffffff.",
          ".fffffff.",
          "........."}},
        // The border band lies outside the client area and is painted again inside the bevel.
        {"borderWidthOne", bvRaised, bvNone, 1, 1,
         {".........",
          ".fffffff.",
          ".fhhhhsf.",
          ".fhfffsf.",
          ".fhfffsf.",
          ".fsssssf.",
          ".fffffff.",
          "........."}},
    };
    InstallBlockFont();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh form per row. The panel is created with the form as owner and also parented to
        // it.
        TForm form(nullptr);
        auto* panel = new TPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(0, 0, 7, 6);
        // Yellow keeps the face letter 'f' distinct from the highlight and shadow, which the
        // default clBtnFace would not guarantee.
        panel->SetColor(clYellow);
        panel->SetBevelOuter(row.outer);
        panel->SetBevelInner(row.inner);
        panel->SetBevelWidth(row.bevelWidth);
        panel->SetBorderWidth(row.borderWidth);
        auto image = PaintWindowed(panel);
        std::vector<std::string> want = row.picture;
        // Spaces in an expected row only help layout and are stripped before comparing, so
        // ".hssssh s." is compared as ".hsssshs.".
        for (auto& line : want) line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
        EXPECT_EQ(Picture(*image, {{'h', clBtnHighlight}, {'s', clBtnShadow}, {'f', clYellow}, {'.', Sentinel}}),
                  want);
    }
}

// The caption is one line of the font, centred vertically in what the bevel leaves and placed by
// Alignment. The block font's "AB" covers columns 0-1 and 3 of its 5-pixel advance, rows 1-3.
TEST_F(PanelTest, CaptionPositionByAlignment) {
    // The expected text rectangles hold only for the block font, so the test stops if the font
    // cannot be installed.
    ASSERT_TRUE(InstallBlockFont());
    struct Row {
        const char* name;
        TAlignment alignment;
        TRect text; // in panel coordinates
    };
    // Each rectangle is the red ink's bounds, with exclusive right and bottom edges.
    const std::vector<Row> rows = {
        {"left", taLeftJustify, {1, 8, 5, 11}},
        {"center", taCenter, {17, 8, 21, 11}},
        {"right", taRightJustify, {34, 8, 38, 11}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TForm form(nullptr);
        auto* panel = new TPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(0, 0, 40, 20);
        UseBlockFont(panel->Font());
        panel->Font()->SetColor(clRed);
        panel->SetCaption("AB");
        panel->SetAlignment(row.alignment);
        auto image = PaintWindowed(panel, 0);
        EXPECT_EQ(BoundsOf(*image, clRed), row.text);
        // A point just inside the top bevel, well above the text rows, keeps the default face
        // colour whatever the alignment.
        EXPECT_EQ(PixelAt(*image, 2, 1), ColorToRGB(clBtnFace));
    }
}

TEST_F(PanelTest, ChildrenAlignInsideBevelsAndBorder) {
    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 100, 50);
    panel->SetBevelInner(bvLowered);
    panel->SetBevelWidth(2);
    auto* child = new TPanel(&form);
    child->SetParent(panel);
    child->SetAlign(alClient);
    // The default raised outer bevel and the lowered inner bevel, each 2 wide, take 4 pixels per
    // side: 100 by 50 leaves (4, 4, 96, 46).
    EXPECT_EQ(child->BoundsRect(), Rect(4, 4, 96, 46));
    panel->SetBorderWidth(3); // client area shrinks by 3 per side, the painted frame by 3 more
    // The child is realigned by SetBorderWidth alone, with no explicit realign call.
    EXPECT_EQ(child->BoundsRect(), Rect(7, 7, 87, 37));
}

} // namespace
} // namespace stdtest
