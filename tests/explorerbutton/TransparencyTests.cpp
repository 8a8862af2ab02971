/*
 * Tests boTransparent on a real shown form: the button's window gets WS_EX_TRANSPARENT, and the
 * button paints from a capture of the screen behind it. The tests check this by reading screen
 * pixels back. The fixture shows a borderless green 100 by 60 form at the screen origin, so form
 * client and screen coordinates coincide. Cover puts a small blue form over a point so that
 * capturing is obscured, and TearDown destroys cover before form.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Kivexplbtn.h"

using namespace vcl;
using namespace kiv;

namespace {

// Pixel values (0x00RRGGBB) of clGreen, clBlue and the glyph's red.
constexpr uint32_t GreenPixel = 0x008000, BluePixel = 0x0000FF, RedPixel = 0xFF0000;

struct TransparencyTest : ::testing::Test {
    void SetUp() override {
        Application->Reset();
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 100, 60);
        form->SetColor(clGreen);
        form->Show();
        Application->ProcessMessages();
    }
    void TearDown() override {
        cover.reset();
        form.reset();
        Application->Reset();
    }
    // A transparent 50 x 40 button at (10, 10) whose 4 x 4 glyph is key-coloured but for a red
    // centre; the glyph sits at client (23, 18), screen (33, 28).
    TKIVExplorerButton* NewTransparentButton() {
        auto* b = new TKIVExplorerButton(form.get());
        b->SetBounds(10, 10, 50, 40);
        TBitmap glyph(4, 4);
        // The key colour fills the glyph; red at (1, 1) and (2, 2) puts a red pixel at screen (34,
        // 29).
        glyph.Image().Fill(0xFF00FF);
        glyph.Image().Set(1, 1, RedPixel);
        glyph.Image().Set(2, 2, RedPixel);
        b->SetBitmap(&glyph);
        b->SetOptions({boTransparent, boShowBevel});
        // The parent is set last, so the window is created with the options already in place.
        b->SetParent(form.get());
        Application->ProcessMessages();
        return b;
    }
    // A frameless window over the screen point (x, y).
    void Cover(int x, int y) {
        cover = std::make_unique<TForm>(nullptr);
        cover->SetBorderStyle(bsNone);
        cover->SetBounds(x, y, 4, 4);
        cover->SetColor(clBlue);
        cover->Show();
        Application->ProcessMessages();
    }
    uint32_t ScreenAt(int x, int y) { return CaptureScreenSurface().At(x, y); }

    std::unique_ptr<TForm> form;
    std::unique_ptr<TForm> cover;
};

} // namespace

TEST_F(TransparencyTest, WindowStyleAndWhatShowsThrough) {
    auto* b = NewTransparentButton();
    EXPECT_TRUE(GetWindowLong(b->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    EXPECT_TRUE(b->BackgroundCaptured());
    EXPECT_EQ(ScreenAt(33, 28), GreenPixel) << "key pixel of the glyph: the window behind";
    EXPECT_EQ(ScreenAt(34, 29), RedPixel);
    EXPECT_EQ(ScreenAt(12, 12), GreenPixel) << "the face is the capture";
    b->SetOptions({boShowBevel});
    Application->ProcessMessages();
    EXPECT_FALSE(GetWindowLong(b->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    EXPECT_EQ(ScreenAt(33, 28), GreenPixel) << "opaque: key pixels in the parent's colour";
    EXPECT_FALSE(b->BackgroundCaptured());
}

TEST_F(TransparencyTest, ReusesItsCaptureUntilMovedOrResized) {
    auto* b = NewTransparentButton();
    ASSERT_TRUE(b->BackgroundCaptured());
    HWND first = b->Handle();
    // The form turns blue, but a green key pixel proves that the stored green capture is painted,
    // not a fresh one.
    form->SetColor(clBlue);
    Application->ProcessMessages();
    b->Repaint();
    EXPECT_EQ(ScreenAt(33, 28), GreenPixel) << "the stored capture is reused";
    EXPECT_EQ(b->Handle(), first);
    b->SetBounds(11, 10, 50, 40);
    Application->ProcessMessages();
    EXPECT_NE(b->Handle(), first) << "a move recreates the window";
    EXPECT_TRUE(b->BackgroundCaptured());
    // After the one-pixel move the glyph starts at screen (34, 28), a key pixel that now shows the
    // blue form.
    EXPECT_EQ(ScreenAt(34, 28), BluePixel) << "and captures again";
    HWND second = b->Handle();
    b->SetBounds(11, 10, 51, 40);
    Application->ProcessMessages();
    EXPECT_NE(b->Handle(), second) << "so does a resize";
}

TEST_F(TransparencyTest, CoveredAtFirstPaintKeepsCapturingThenRegeneratesOnce) {
    // The cover at screen (11, 11) is the button's local point (1, 1), where the obscuring check
    // looks.
    Cover(11, 11); // over the probe point (1, 1) of a button at (10, 10)
    auto* b = NewTransparentButton();
    EXPECT_FALSE(b->BackgroundCaptured());
    EXPECT_TRUE(b->CaptureObscured());
    EXPECT_TRUE(b->Obscured());
    b->Repaint();
    EXPECT_FALSE(b->BackgroundCaptured()) << "still covered: captured again, used once";
    EXPECT_TRUE(b->CaptureObscured());
    HWND covered = b->Handle();
    cover.reset();
    Application->ProcessMessages();
    EXPECT_FALSE(b->Obscured());
    EXPECT_NE(b->Handle(), covered) << "uncovered: regenerated with a new window";
    EXPECT_TRUE(b->BackgroundCaptured());
    EXPECT_FALSE(b->CaptureObscured());
    // Regeneration keeps the button's bounds; only the window is new.
    EXPECT_EQ(b->Width(), 50);
    HWND regenerated = b->Handle();
    b->Repaint();
    EXPECT_EQ(b->Handle(), regenerated) << "then the capture is reused";
    EXPECT_TRUE(b->BackgroundCaptured());
}

TEST_F(TransparencyTest, DesignedButtonsIgnoreTransparency) {
    TComponent designer(nullptr);
    // A button owned by a designing component keeps an ordinary window and never captures.
    SetDesigning(&designer, true);
    auto* b = new TKIVExplorerButton(&designer);
    b->SetBounds(10, 10, 50, 40);
    b->SetOptions({boTransparent});
    b->SetParent(form.get());
    Application->ProcessMessages();
    EXPECT_FALSE(GetWindowLong(b->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    EXPECT_FALSE(b->BackgroundCaptured());
    delete b;
}
