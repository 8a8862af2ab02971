// TSpeedButton and TBitBtn: group behaviour as a table of clicks, the flat look under the pointer,
// the placement of glyph and caption, glyph images per state, and the kinds of a bitmap button.
#include "InputKit.h"

namespace stdtest {
namespace {

using ButtonsTest = StdCtrlsTest;

// Checks speed buttons and bitmap buttons, mostly through tables whose rows run in a fresh setup
// under SCOPED_TRACE so a failure names its row. PlaceGlyphAndCaption is called directly with a
// client rectangle, glyph and caption sizes, layout, margin and spacing, and the returned
// rectangles are compared. SpeedForm gives four speed buttons in two groups plus one outside any,
// with clicks logged by caption, so group rules can be read from the Down states and the log.
// Strip supplies a two-image glyph for DrawGlyph, and the remaining tests simulate pointer and
// keys and read painted pixels of buttons.
TEST_F(ButtonsTest, GlyphAndCaptionPlacement) {
    const TRect client{0, 0, 100, 40};
    const TSize glyph{16, 16}, caption{30, 10};
    const struct Row {
        const char* name;
        TButtonLayout layout;
        int margin, spacing;
        TSize glyph, caption;
        TPoint glyphAt;
        TRect captionAt;
    } rows[] = {
        // 100 - 16 - 4 - 30 = 50 to share: 25 on each side.
        {"leftCentred", blGlyphLeft, -1, 4, glyph, caption, {25, 12}, {45, 15, 75, 25}},
        {"leftWithMargin", blGlyphLeft, 5, 4, glyph, caption, {5, 12}, {25, 15, 55, 25}},
        {"rightWithMargin", blGlyphRight, 5, 4, glyph, caption, {79, 12}, {45, 15, 75, 25}},
        // 100 - 16 - 30 = 54 in three parts of 18.
        {"marginAndSpacingShared", blGlyphLeft, -1, -1, glyph, caption, {18, 12}, {52, 15, 82, 25}},
        {"marginGivenSpacingFills", blGlyphLeft, 10, -1, glyph, caption, {10, 12}, {48, 15, 78, 25}},
        // 40 - 16 - 4 - 10 = 10: 5 above.
        {"topCentred", blGlyphTop, -1, 4, glyph, caption, {42, 5}, {35, 25, 65, 35}},
        {"bottom", blGlyphBottom, 2, 4, glyph, caption, {42, 22}, {35, 8, 65, 18}},
        {"noGlyphCentresTheCaption", blGlyphLeft, -1, 4, {0, 0}, caption, {35, 20}, {35, 15, 65, 25}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Traces: leftWithMargin puts the glyph at x 5 and the caption at 5 + 16 + 4 = 25;
        // rightWithMargin puts the glyph at 100 - 5 - 16 = 79 and the caption 4 + 30 before it at
        // 45; topCentred centres x at (100 - 16) / 2 = 42 and starts the caption at 5 + 16 + 4 =
        // 25; bottom puts the glyph at 40 - 2 - 16 = 22 and the caption at 22 - 4 - 10 = 8; with
        // margin 10 and spacing -1 the 44 pixels left split 22 before the caption and 22 after.
        const TButtonPlacement p = PlaceGlyphAndCaption(client, r.glyph, r.caption, r.layout, r.margin, r.spacing);
        // With no glyph the row's glyphAt is not checked; only the caption, centred at (100 - 30)
        // / 2 = 35 and (40 - 10) / 2 = 15, is.
        if (r.glyph.cx > 0) {
            EXPECT_EQ(p.Glyph, r.glyphAt);
        }
        EXPECT_EQ(p.Caption, r.captionAt);
    }
}

// Four speed buttons on a shown form: a and b share group 1, otherGroup is alone in group 2, and
// loose keeps its default group index.
struct SpeedForm : ShownForm {
    TSpeedButton* a = Add<TSpeedButton>(10, 10, 23, 22);
    TSpeedButton* b = Add<TSpeedButton>(40, 10, 23, 22);
    TSpeedButton* loose = Add<TSpeedButton>(70, 10, 23, 22);
    TSpeedButton* otherGroup = Add<TSpeedButton>(100, 10, 23, 22);
    std::vector<std::string> clicks;
    SpeedForm() {
        int i = 0;
        for (TSpeedButton* s : {a, b, loose, otherGroup}) {
            // Captions &A, &B, &L, &O come from the letters of "ABLO" in order; each OnClick logs
            // its own button's caption, so rows can compare click order.
            s->SetCaption(std::string("&") + "ABLO"[i++]);
            s->OnClick = [this, s](TObject*) { clicks.push_back(s->Caption()); };
        }
        a->SetGroupIndex(1);
        b->SetGroupIndex(1);
        otherGroup->SetGroupIndex(2);
        // Shown so pointer and key input reach the buttons.
        Show();
    }
    // Down states in the order a, b, loose, otherGroup, the order each row's downs lists them.
    std::vector<bool> Downs() const { return {a->Down(), b->Down(), loose->Down(), otherGroup->Down()}; }
};

TEST_F(ButtonsTest, SpeedButtonGroups) {
    enum Action { ClickA, ClickB, ClickLoose, ClickOther, AllowAllUp, DragOffA, AltB, RaiseAFromCode };
    const struct Row {
        const char* name;
        std::vector<Action> actions;
        std::vector<bool> downs;
        std::vector<std::string> clicks;
    } rows[] = {
        {"clickPutsAGroupButtonDown", {ClickA}, {true, false, false, false}, {"&A"}},
        {"anotherOfTheGroupReleasesIt", {ClickA, ClickB}, {false, true, false, false}, {"&A", "&B"}},
        {"otherGroupsStay", {ClickA, ClickOther}, {true, false, false, true}, {"&A", "&O"}},
        {"clickingTheDownOneKeepsItDown", {ClickA, ClickA}, {true, false, false, false}, {"&A", "&A"}},
        {"allowAllUpLetsItRise", {AllowAllUp, ClickA, ClickA}, {false, false, false, false}, {"&A", "&A"}},
        {"looseButtonsSpringBack", {ClickLoose}, {false, false, false, false}, {"&L"}},
        {"pressAndLeaveDoesNothing", {DragOffA}, {false, false, false, false}, {}},
        {"acceleratorPresses", {AltB}, {false, true, false, false}, {"&B"}},
        {"raisingTheDownOneIsRefused", {ClickA, RaiseAFromCode}, {true, false, false, false}, {"&A"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new form per row, so no Down state or click carries from one row into the next.
        SpeedForm f;
        for (Action act : r.actions) switch (act) {
            case ClickA: ClickAt(f.a, 10, 10); break;
            case ClickB: ClickAt(f.b, 10, 10); break;
            case ClickLoose: ClickAt(f.loose, 10, 10); break;
            case ClickOther: ClickAt(f.otherGroup, 10, 10); break;
            case AllowAllUp: f.a->SetAllowAllUp(true); break;
            // Pressed at (10, 10) and released at (10, 100), below the 22-pixel height, so no
            // click fires and nothing stays down.
            case DragOffA: DragFromTo(f.a, {10, 10}, {10, 100}); break;
            case AltB: Tap('B', {ssAlt}); break;
            // a is the only down button of its group and AllowAllUp is off, so the row expects
            // this to be refused.
            case RaiseAFromCode: f.a->SetDown(false); break;
            }
        EXPECT_EQ(f.Downs(), r.downs);
        EXPECT_EQ(f.clicks, r.clicks);
    }
}

TEST_F(ButtonsTest, AllowAllUpIsSharedAndLooseButtonsNeverStayDown) {
    SpeedForm f;
    // AllowAllUp set on b is seen on a in the same group but not on otherGroup.
    f.b->SetAllowAllUp(true);
    EXPECT_TRUE(f.a->AllowAllUp());
    EXPECT_FALSE(f.otherGroup->AllowAllUp());
    // loose has no group, so it cannot be held down even from code.
    f.loose->SetDown(true);
    EXPECT_FALSE(f.loose->Down());
    f.a->SetDown(true);
    // Putting b down raises a, as only one button of a group is down at a time.
    f.b->SetDown(true);
    EXPECT_EQ(f.Downs(), (std::vector<bool>{false, true, false, false}));
    f.b->SetGroupIndex(0); // leaving the group raises it
    EXPECT_FALSE(f.b->Down());
}

TEST_F(ButtonsTest, SpeedButtonLooks) {
    SpeedForm f;
    f.a->SetCaption("");
    // Without a caption and at 12 x 12, the pixels checked below are edges and face only.
    f.a->SetBounds(10, 10, 12, 12);
    auto up = PaintControl(f.a, 0);
    f.a->SetDown(true);
    auto down = PaintControl(f.a, 0);
    // The top-left pixel is the light edge when up and the dark one when down.
    EXPECT_EQ(PixelAt(*up, 0, 0), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(PixelAt(*down, 0, 0), ColorToRGB(clBtnShadow));
    // Down and staying down: a dithered face.
    EXPECT_NE(PixelAt(*down, 5, 5), PixelAt(*down, 6, 5));
    EXPECT_EQ(PixelAt(*up, 5, 5), PixelAt(*up, 6, 5));

    // Flat: no edge until the pointer comes over it.
    f.loose->SetFlat(true);
    f.loose->SetCaption("");
    // Away from the pointer the flat button paints nothing at its corner, which keeps the
    // sentinel.
    auto flatAway = PaintControl(f.loose, 0);
    EXPECT_EQ(PixelAt(*flatAway, 0, 0), ColorToRGB(Sentinel));
    const TPoint over = ScreenPoint(f.loose, 5, 5);
    // The pointer goes to the button's point (5, 5) on screen, and ProcessMessages delivers the
    // move before MouseInControl is read.
    Desktop().MoveMouse(over.X, over.Y);
    Application->ProcessMessages();
    EXPECT_TRUE(f.loose->MouseInControl());
    auto flatOver = PaintControl(f.loose, 0);
    EXPECT_EQ(PixelAt(*flatOver, 0, 0), ColorToRGB(clBtnHighlight));
    // Moving to the screen corner takes the pointer off the button again.
    Desktop().MoveMouse(0, 0);
    Application->ProcessMessages();
    EXPECT_FALSE(f.loose->MouseInControl());
}

// A 2-image strip: image 0 red, image 1 blue, each with an olive (transparent) corner.
std::unique_ptr<TBitmap> Strip() {
    // 8 x 4: image 0 covers x 0-3, image 1 x 4-7.
    auto strip = std::make_unique<TBitmap>(8, 4);
    strip->Canvas->Brush->SetColor(clRed);
    strip->Canvas->FillRect(Rect(0, 0, 4, 4));
    strip->Canvas->Brush->SetColor(clBlue);
    strip->Canvas->FillRect(Rect(4, 0, 8, 4));
    // The olive pixel is the bottom-left corner of each image, (0, 3) and (4, 3).
    strip->SetPixels(0, 3, clOlive);
    strip->SetPixels(4, 3, clOlive);
    return strip;
}

TEST_F(ButtonsTest, GlyphImagePerState) {
    const struct Row {
        const char* name;
        int numGlyphs;
        TButtonState state;
        TColor colour; // of the image drawn; clNone: embossed
    } rows[] = {
        {"up", 2, bsUp, clRed},
        {"disabledHasItsImage", 2, bsDisabled, clBlue},
        {"downFallsBackToUp", 2, bsDown, clRed},
        {"exclusiveFallsBackToUp", 2, bsExclusive, clRed},
        {"disabledWithoutImageIsEmbossed", 1, bsDisabled, clNone},
    };
    auto strip = Strip();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto image = SentinelBitmap(10, 10);
        // Drawn at (2, 2), so a strip pixel (x, y) lands at (x + 2, y + 2); the corner (0, 3) is
        // checked at (2, 5).
        DrawGlyph(image->Canvas, strip.get(), r.numGlyphs, r.state, 2, 2);
        image->Canvas->Refresh();
        EXPECT_EQ(PixelAt(*image, 2, 5), ColorToRGB(Sentinel)); // the transparent corner
        if (r.colour != clNone) {
            // One 4 x 4 image in the row's colour: up, down and exclusive use image 0, disabled
            // with two images uses image 1.
            EXPECT_EQ(BoundsOf(*image, r.colour), Rect(2, 2, 6, 6));
        } else {
            // With one image the disabled glyph is drawn embossed from the whole 8-pixel strip,
            // with no red left.
            EXPECT_EQ(CountOf(*image, clRed), 0);
            EXPECT_EQ(BoundsOf(*image, clBtnShadow), Rect(2, 2, 10, 6)); // one image: the whole strip
            EXPECT_EQ(PixelAt(*image, 6, 6), ColorToRGB(clBtnHighlight)); // the light copy, one down and right
        }
    }
}

TEST_F(ButtonsTest, BitBtnKinds) {
    const struct Row {
        TBitBtnKind kind;
        const char* caption;
        TModalResult result;
        bool isDefault, isCancel, hasGlyph;
    } rows[] = {
        {bkOK, "OK", mrOk, true, false, true},      {bkCancel, "Cancel", mrCancel, false, true, true},
        {bkYes, "&Yes", mrYes, false, false, true}, {bkNo, "&No", mrNo, false, false, true},
        {bkAbort, "Abort", mrAbort, false, false, true}, {bkRetry, "&Retry", mrRetry, false, false, true},
        {bkIgnore, "&Ignore", mrIgnore, false, false, true}, {bkAll, "&All", mrAll, false, false, true},
        {bkHelp, "&Help", mrNone, false, false, true}, {bkClose, "&Close", mrNone, false, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        // A fresh button per kind; SetKind alone sets caption, modal result, Default, Cancel and
        // glyph.
        TBitBtn button(nullptr);
        button.SetKind(r.kind);
        EXPECT_EQ(button.Caption(), r.caption);
        EXPECT_EQ(button.ModalResult(), r.result);
        EXPECT_EQ(button.Default(), r.isDefault);
        EXPECT_EQ(button.Cancel(), r.isCancel);
        EXPECT_EQ(!button.Glyph()->Empty(), r.hasGlyph);
        // Values coming from the kind count as neither custom caption nor custom glyph; changing
        // the caption afterwards makes it custom.
        EXPECT_FALSE(button.IsCustomCaption());
        EXPECT_FALSE(button.IsCustomGlyph());
        button.SetCaption("Go");
        EXPECT_TRUE(button.IsCustomCaption());
    }
}

TEST_F(ButtonsTest, BitBtnInADialog) {
    ShownForm f;
    auto* ok = f.Add<TBitBtn>(10, 10, 75, 25);
    auto* close = f.Add<TBitBtn>(100, 10, 75, 25);
    ok->SetKind(bkOK);
    close->SetKind(bkClose);
    int clicks = 0;
    ok->OnClick = [&](TObject*) { ++clicks; };
    f.Show();
    // Focus on ok so Space presses it.
    ok->SetFocus();
    Tap(VK_SPACE);
    EXPECT_EQ(clicks, 1);
    // The OK kind's mrOk reaches the form's ModalResult as well as firing OnClick once.
    EXPECT_EQ(f.form->ModalResult(), mrOk);
    // Set back to mrNone so the OK result does not stay on the form for the later steps.
    f.form->SetModalResult(mrNone);
    // The focused button has a dotted rectangle 4 pixels in; the other none.
    auto focused = PaintWindowed(ok, 0);
    auto unfocused = PaintWindowed(close, 0);
    // Counts non-face pixels along row 4 from x 6 to width - 7, where the top side of a focus
    // rectangle 4 pixels in lies.
    auto dots = [](const TBitmap& image) {
        int n = 0;
        for (int x = 6; x < image.Width() - 6; ++x) n += PixelAt(image, x, 4) != ColorToRGB(clBtnFace);
        return n;
    };
    // A dotted line gives many such pixels; more than 10 tells it apart from none.
    EXPECT_GT(dots(*focused), 10);
    EXPECT_EQ(dots(*unfocused), 0);
    Tap('C', {ssAlt}); // &Close: closes the form
    EXPECT_FALSE(f.form->Visible());
}

TEST_F(ButtonsTest, BitBtnLooks) {
    ASSERT_TRUE(InstallBlockFont());
    TBitBtn button(nullptr);
    UseBlockFont(button.Font());
    button.SetBounds(0, 0, 40, 24);
    button.SetKind(bkCancel);
    auto enabled = PaintWindowed(&button, 0);
    // The bkCancel glyph's red cross is 11 pixels wide in this 40 x 24 button.
    const TRect cross = BoundsOf(*enabled, clRed);
    EXPECT_EQ(cross.Width(), 11);
    button.SetLayout(blGlyphRight);
    auto right = PaintWindowed(&button, 0);
    // With blGlyphRight the cross moves to the right of where it was.
    EXPECT_GT(BoundsOf(*right, clRed).Left, cross.Left);
    button.SetEnabled(false);
    auto disabled = PaintWindowed(&button, 0);
    EXPECT_EQ(CountOf(*disabled, clRed), 0); // embossed instead
    // Disabled, the glyph has no red, and its embossed form adds clBtnShadow pixels beyond those
    // of the enabled right-layout picture.
    EXPECT_GT(CountOf(*disabled, clBtnShadow), CountOf(*right, clBtnShadow));
}

} // namespace
} // namespace stdtest
