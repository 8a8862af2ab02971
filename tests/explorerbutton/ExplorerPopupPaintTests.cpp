// The drop-down panel's pixels on the screen: docked (frame lines and grip bar), the grip's hover
// colour, and floating (a plain face).
#include "ExplorerPopupKit.h"
#include "Picture.h"
#include "Pictures.h"

using namespace popuptest;

namespace {

// A second, tiny panel at the form's origin, painted under a scheme of distinct colours so that
// each pixel reads as one legend letter.
struct PopupPaintTest : PopupTest {
    void SetUp() override {
        PopupTest::SetUp();
        scheme = std::make_unique<explbtntest::TDistinctScheme>(); // after the fixture's scheme reset
        bare = new TKIVExplorerPopup(form);
        bare->SetParent(form);
        // Docked, Height reports 16: these 6 rows plus the 10-pixel grip strip, which is why the
        // expected pictures have 16 rows.
        bare->SetBounds(0, 0, 24, 6);
        bare->SetCaption("Bare");
        bare->BeginLoading();
        bare->Loaded();
    }
    // Captures the screen, then maps each pixel of the panel's Width by Height rectangle, starting
    // from its client origin, to a legend letter.
    std::vector<std::string> Shot() {
        auto screen = CaptureScreen();
        TPoint o = bare->ClientToScreen({0, 0});
        return kivtest::Picture(*screen, Bounds(o.X, o.Y, bare->Width(), bare->Height()), legend);
    }
    std::unique_ptr<explbtntest::TDistinctScheme> scheme;
    const std::map<char, TColor> legend{{'F', clBtnFace}, {'H', clBtnHighlight},    {'S', clBtnShadow},
                                        {'K', clBlack},   {'G', clInactiveCaption}, {'A', clActiveCaption}};
    TKIVExplorerPopup* bare = nullptr;
};

} // namespace

TEST_F(PopupPaintTest, DockedFrameAndGripBarThatLightsUnderThePointer) {
    using Rows = std::vector<std::string>;
    // A raised frame (face and highlight at top and left, shadow and black at bottom and right)
    // around a grip bar in rows 2 to 8, columns 4 to 19.
    const Rows rest = {
        "FFFFFFFFFFFFFFFFFFFFFFFK", //
        "FHHHHHHHHHHHHHHHHHHHHHSK", //
        "FHFFGGGGGGGGGGGGGGGGFFSK", //
        "FHFFGGGGGGGGGGGGGGGGFFSK", //
        "FHFFGGGGGGGGGGGGGGGGFFSK", //
        "FHFFGGGGGGGGGGGGGGGGFFSK", //
        "FHFFGGGGGGGGGGGGGGGGFFSK", //
        "FHFFGGGGGGGGGGGGGGGGFFSK", //
        "FHFFGGGGGGGGGGGGGGGGFFSK", //
        "FHFFFFFFFFFFFFFFFFFFFFSK", //
        "FHFFFFFFFFFFFFFFFFFFFFSK", //
        "FHFFFFFFFFFFFFFFFFFFFFSK", //
        "FHFFFFFFFFFFFFFFFFFFFFSK", //
        "FHFFFFFFFFFFFFFFFFFFFFSK", //
        "FHSSSSSSSSSSSSSSSSSSSSSK", //
        "FKKKKKKKKKKKKKKKKKKKKKKK", //
    };
    Rows hot = rest;
    // Under the pointer, only the grip bar changes colour, to the active caption colour.
    for (int y = 2; y <= 8; ++y)
        for (int x = 4; x <= 19; ++x)
            hot[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'A';
    Rows atRest, underPointer, leftAgain;
    // Each step shoots what the previous step's move produced, because the loop delivers the move
    // before the next step runs: (10, 5) is on the grip and (10, 12) is below it.
    Script({[&] {
                atRest = Shot();
                TPoint p = bare->ClientToScreen({10, 5});
                Desktop().MoveMouse(p.X, p.Y);
            },
            [&] {
                underPointer = Shot();
                TPoint p = bare->ClientToScreen({10, 12});
                Desktop().MoveMouse(p.X, p.Y);
            },
            [&] {
                leftAgain = Shot();
                ClickOutside();
            }});
    bare->Open(anchor);
    EXPECT_EQ(atRest, rest);
    EXPECT_EQ(underPointer, hot);
    EXPECT_EQ(leftAgain, rest);
}

TEST_F(PopupPaintTest, NoGripWhenNotUndockable) {
    bare->SetUndockable(false);
    // The height is set so the shot keeps 16 rows; rows 2 and 8, which held the grip bar, are now
    // plain face.
    bare->SetHeight(16);
    std::vector<std::string> shot;
    Script({[&] {
        shot = Shot();
        ClickOutside();
    }});
    bare->Open(anchor);
    ASSERT_EQ(shot.size(), 16u);
    EXPECT_EQ(shot[2], "FHFFFFFFFFFFFFFFFFFFFFSK");
    EXPECT_EQ(shot[8], "FHFFFFFFFFFFFFFFFFFFFFSK");
}

TEST_F(PopupPaintTest, FloatingPanelIsAPlainFace) {
    Script({[&] {
        TPoint p = bare->ClientToScreen({12, 5});
        Desktop().MoveMouse(p.X, p.Y);
        Desktop().PressMouse();
        Desktop().MoveMouse(p.X + 30, p.Y + 30);
        Desktop().ReleaseMouse();
    }});
    bare->Open(anchor);
    ASSERT_TRUE(bare->Undocked());
    Application->ProcessMessages();
    std::vector<std::string> shot = Shot();
    // Floating, Height drops back to 6 and every pixel is face.
    ASSERT_EQ(shot.size(), 6u) << "no strip while floating";
    for (const std::string& row : shot)
        EXPECT_EQ(row, std::string(24, 'F'));
}
