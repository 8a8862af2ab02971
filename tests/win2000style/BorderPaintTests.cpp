// The border as the screen shows it, on a 40 x 20 edit (whose own non-client frame is a sunken
// edge: outer ring S/H, inner ring D/L): the rest look enabled and disabled, the raised look of every
// edge type with its fills, the clWindow rule of etEtched and etRaised, design time, EdgeType
// changes waiting for the next repaint, and hover and focus through real input.
//
// Letters (StylerKit.h): F face, W window, S shadow, H highlight, L 3D light, D dark shadow,
// w plain white. Rings() keeps the outer three rows and columns of the window picture.
#include <gtest/gtest.h>

#include "StylerKit.h"

namespace stylertest {
namespace {

using kiv::TEdgeType;
using kiv::TKIVWindow2000style;
using Picture = std::vector<std::string>;

const Picture kRest = {"FFFFFF", "FFFFFF", "FFWWFF", "FFWWFF", "FFFFFF", "FFFFFF"};
// Disabled: inner ring in the window colour, the client area face-coloured by the styler.
const Picture kRestDisabled = {"FFFFFF", "FWWWWF", "FWFFWF", "FWFFWF", "FWWWWF", "FFFFFF"};

struct BorderPaintTest : StylerTest {
    std::unique_ptr<TKIVWindow2000style> styler;

    void SetUp() override {
        StylerTest::SetUp();
        styler = std::make_unique<TKIVWindow2000style>(form.get());
        styler->SetF2000Control(edit);
        Application->ProcessMessages();
    }
    void TearDown() override {
        styler.reset();
        StylerTest::TearDown();
    }
    // The pointer over the edit, then a repaint of its frame (the edit's own frame painting first,
    // the styler's border over it).
    void HoverAndRepaintFrame() {
        MoveMouseTo(At(edit, 5, 5));
        RepaintFrame(edit);
    }
};

TEST_F(BorderPaintTest, AtRestTwoFlatRingsInTheFaceColourTheInnerOneWindowColouredWhenDisabled) {
    EXPECT_EQ(Rings(edit), kRest);
    RepaintFrame(edit); // the edit's own sunken frame is painted over again at once
    EXPECT_EQ(Rings(edit), kRest);
    edit->SetEnabled(false);
    Application->ProcessMessages();
    EXPECT_EQ(Rings(edit), kRestDisabled);
}

// The part's own example, the whole window: etRaisedOuter while the pointer is over the control.
TEST_F(BorderPaintTest, RaisedOuterOnA40By20Window) {
    styler->SetEdgeType(kiv::etRaisedOuter);
    HoverAndRepaintFrame();
    const std::string client = "LF" + std::string(36, 'W') + "LS";
    const Picture expected = {
        std::string(39, 'L') + "S", "L" + std::string(38, 'F') + "S",
        client, client, client, client, client, client, client, client,
        client, client, client, client, client, client, client, client,
        "LF" + std::string(37, 'L') + "S", std::string(40, 'S'),
    };
    EXPECT_EQ(WindowPicture(edit), expected);
}

TEST_F(BorderPaintTest, TheRaisedLookOfEveryEdgeType) {
    const struct {
        TEdgeType Type;
        Picture Expected;
    } cases[] = {
        // One ring of DrawEdge; the inner ring's top row and left column turn face-coloured, its
        // right column and bottom row keep the edit's own light colour.
        {kiv::etSunkenOuter, {"SSSSSH", "SFFFLH", "SFWWLH", "SFWWLH", "SLLLLH", "HHHHHH"}},
        {kiv::etRaisedInner, {"HHHHHS", "HFFFFS", "HFWWLS", "HFWWLS", "HFLLLS", "SSSSSS"}},
        {kiv::etSunkenInner, {"DDDDDL", "DFFFFL", "DFWWLL", "DFWWLL", "DFLLLL", "LLLLLL"}},
        // ... and the outer right column and bottom row in the shadow colour.
        {kiv::etRaisedOuter, {"LLLLLS", "LFFFFS", "LFWWLS", "LFWWLS", "LFLLLS", "SSSSSS"}},
        // Two rings of DrawEdge, then the fills.
        {kiv::etBump, {"LLLLLS", "LSSSLS", "LSWWLS", "LSWWLS", "LLLLLS", "SSSSSS"}},
        {kiv::etBigBump, {"WWWWWS", "WSSSWS", "WSWWWS", "WSWWWS", "WWWWWS", "SSSSSS"}},
        {kiv::etEtched, {"SSSSSH", "SFFFSH", "SFWWSH", "SFWWSH", "SSSSSH", "HHHHHH"}},
        {kiv::etRaised, {"LLLLLS", "FFFFFS", "LFWWSS", "LFWWSS", "LSSSSS", "SSSSSS"}},
        {kiv::etSunken, {"SSSSSH", "SDDDLH", "SDWWLH", "SDWWLH", "SLLLLH", "HHHHHH"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TypeInfoOf<TEdgeType>().EnumName(c.Type));
        styler->SetEdgeType(c.Type);
        HoverAndRepaintFrame();
        EXPECT_EQ(Rings(edit), c.Expected);
        MouseAway();
        EXPECT_EQ(Rings(edit), kRest);
    }
}

// etEtched and etRaised fill only on a control whose Color is clWindow as stored; plain white
// (the same RGB in the classic scheme) shows the plain DrawEdge edge.
TEST_F(BorderPaintTest, EtchedAndRaisedFillOnlyOnAClWindowControl) {
    const struct {
        TEdgeType Type;
        Picture OnClWindow, OnClWhite;
    } cases[] = {
        {kiv::etEtched,
         {"SSSSSH", "SFFFSH", "SFWWSH", "SFWWSH", "SSSSSH", "HHHHHH"},
         {"SSSSSH", "SHHHSH", "SHwwSH", "SHwwSH", "SSSSSH", "HHHHHH"}},
        {kiv::etRaised,
         {"LLLLLS", "FFFFFS", "LFWWSS", "LFWWSS", "LSSSSS", "SSSSSS"},
         {"LLLLLD", "LHHHSD", "LHwwSD", "LHwwSD", "LSSSSD", "DDDDDD"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TypeInfoOf<TEdgeType>().EnumName(c.Type));
        styler->SetEdgeType(c.Type);
        for (TColor colour : {clWindow, clWhite}) {
            edit->SetColor(colour);
            styler->SetF2000Control(edit); // records the colour for the enabled state
            HoverAndRepaintFrame();
            EXPECT_EQ(Rings(edit), colour == clWindow ? c.OnClWindow : c.OnClWhite);
            MouseAway();
        }
    }
    // Under the classic scheme both colours are the same white, yet only clWindow gets the fills:
    // the inner ring's top-left pixel is face-coloured on clWindow, highlight on clWhite.
    ResetSysColors();
    ASSERT_EQ(ColorToRGB(clWindow), ColorToRGB(clWhite));
    styler->SetEdgeType(kiv::etRaised);
    for (TColor colour : {clWindow, clWhite}) {
        edit->SetColor(colour);
        styler->SetF2000Control(edit);
        HoverAndRepaintFrame();
        TRect r;
        GetWindowRect(edit->Handle(), r);
        EXPECT_EQ(ColorToRGB(CaptureScreen()->Pixels(r.Left + 1, r.Top + 1)),
                  ColorToRGB(colour == clWindow ? clBtnFace : clBtnHighlight));
        MouseAway();
    }
}

// Real pointer and keyboard input. After each step the outer ring, which the styler paints alone,
// shows the look at once; a repaint of the frame then shows the whole look over the edit's frame.
TEST_F(BorderPaintTest, FocusAndHoverRaiseTheEdgeIndependently) {
    styler->SetEdgeType(kiv::etRaisedOuter);
    const Picture raised = {"LLLLLS", "LFFFFS", "LFWWLS", "LFWWLS", "LFLLLS", "SSSSSS"};
    auto expectLook = [this](const Picture& look, const char* state) {
        SCOPED_TRACE(state);
        const Picture now = Rings(edit);
        EXPECT_EQ(now.front(), look.front());
        EXPECT_EQ(now.back(), look.back());
        RepaintFrame(edit);
        EXPECT_EQ(Rings(edit), look);
    };
    ClickAt(At(edit, 5, 5));
    ASSERT_TRUE(edit->Focused());
    ASSERT_TRUE(styler->Hot());
    expectLook(raised, "focused and hot");
    MouseAway();
    EXPECT_FALSE(styler->Hot());
    expectLook(raised, "focused");
    ClickAt(At(other, 5, 5));
    ASSERT_FALSE(edit->Focused());
    expectLook(kRest, "neither");
    MoveMouseTo(At(edit, 30, 10));
    expectLook(raised, "hot");
    Desktop().PressKey(VK_TAB, {});
    Desktop().ReleaseKey(VK_TAB);
    Application->ProcessMessages(); // Tab from the other edit
    ASSERT_TRUE(edit->Focused());
    expectLook(raised, "focused by Tab and hot");
    MouseAway();
    expectLook(raised, "focused by Tab");
    ClickAt(At(other, 5, 5));
    expectLook(kRest, "neither again");
}

// Painting borrows the shared system brushes and the window's device context only for the call.
TEST_F(BorderPaintTest, PaintingCreatesNoGdiObjectsAndGivesBackItsDeviceContext) {
    MoveMouseTo(At(edit, 5, 5));
    const int objects = LiveGdiObjectCount(), contexts = OpenWindowDCCount();
    const TTypeInfo& edges = TypeInfoOf<TEdgeType>();
    for (int i = 0; i < static_cast<int>(edges.EnumNames.size()); ++i) {
        styler->SetEdgeType(static_cast<TEdgeType>(i));
        styler->RedrawBorder();
        EXPECT_EQ(LiveGdiObjectCount(), objects) << edges.EnumName(i);
        EXPECT_EQ(OpenWindowDCCount(), contexts) << edges.EnumName(i);
    }
    MouseAway();
    styler->RedrawBorder();
    EXPECT_EQ(LiveGdiObjectCount(), objects);
    EXPECT_EQ(OpenWindowDCCount(), contexts);
}

TEST_F(BorderPaintTest, AnEdgeTypeChangeShowsAtTheNextRepaintOnly) {
    MoveMouseTo(At(edit, 5, 5));
    const Picture sunkenOuter = Rings(edit);
    ASSERT_EQ(sunkenOuter[0], "SSSSSH");
    styler->SetEdgeType(kiv::etRaisedOuter);
    Application->ProcessMessages();
    EXPECT_EQ(Rings(edit), sunkenOuter);
    styler->RedrawBorder();
    EXPECT_EQ(Rings(edit)[0], "LLLLLS");
    EXPECT_EQ(Rings(edit)[5], "SSSSSS");
}

TEST_F(BorderPaintTest, AtDesignTimeTheRestLookWhateverTheStateAndEdgeType) {
    styler.reset();
    SetDesigning(edit, true); // the control alone is designed; the styler still runs
    styler = std::make_unique<TKIVWindow2000style>(form.get());
    ASSERT_FALSE(styler->Designing());
    styler->SetF2000Control(edit); // design-time control: only the hook, no colour switch
    styler->SetEdgeType(kiv::etBigBump);
    edit->SetFocus();
    MoveMouseTo(At(edit, 5, 5));
    ASSERT_TRUE(edit->Focused());
    ASSERT_TRUE(styler->Hot());
    RepaintFrame(edit);
    EXPECT_EQ(Rings(edit), kRest);
}

} // namespace
} // namespace stylertest
