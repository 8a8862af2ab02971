// Painting: PaintTo pictures, the paint cycle on the screen, at-once repaints of opaque graphic
// controls, and device contexts given back on every path.
#include "ControlsSupport.h"

namespace ctltest {
namespace {

// Colours of the pictures: '#' sentinel, '.' button face, 'R' red, 'B' blue, 'G' lime.
TColor ColorOf(char c) {
    // Characters map to colours that Picture compares against bitmap pixels. System colours such
    // as clBtnFace go through ColorToRGB so they match the RGB values read back from a bitmap. Any
    // other character gives clNone, which Picture never asks for because it only tries "#.RBGSH".
    switch (c) {
    case '#': return clFuchsia;
    case '.': return static_cast<TColor>(ColorToRGB(clBtnFace));
    case 'R': return clRed;
    case 'B': return clBlue;
    case 'G': return clLime;
    case 'S': return static_cast<TColor>(ColorToRGB(clBtnShadow));
    case 'H': return static_cast<TColor>(ColorToRGB(clBtnHighlight));
    default: return clNone;
    }
}

// Renders the bitmap row by row as text, one character per pixel and a newline after each row. A
// pixel matching no palette colour becomes '?'. The inner loop keeps the last match, so if two
// characters shared a colour the later one in "#.RBGSH" would win.
std::string Picture(const TBitmap& bmp) {
    std::string out;
    for (int y = 0; y < bmp.Height(); ++y) {
        for (int x = 0; x < bmp.Width(); ++x) {
            TColor p = bmp.Pixels(x, y);
            char c = '?';
            for (char k : std::string("#.RBGSH"))
                if (ColorOf(k) == p) c = k;
            out += c;
        }
        out += '\n';
    }
    return out;
}

struct PaintFixture : ControlsTest {
    // A 12 x 8 frameless form with a windowed child (red frame left by the erase, blue inside)
    // and an opaque graphic child filled with lime.
    void Build(TForm& form) {
        form.SetBorderStyle(bsNone);
        form.SetBounds(0, 0, 12, 8);
        // The children are owned by the form, so the form's destruction frees them. SetParent is
        // what makes them painted children. Bounds (1,1,5,4) cover form columns 1..5 and rows
        // 1..4.
        panel = new TCountingPanel(&form);
        panel->SetBounds(1, 1, 5, 4);
        panel->SetColor(clRed);
        panel->InnerColor = clBlue;
        panel->SetParent(&form);
        graphic = new TCountingGraphic(&form);
        graphic->SetBounds(7, 2, 3, 3);
        graphic->SetColor(clLime);
        graphic->SetParent(&form);
    }
    TCountingPanel* panel = nullptr;
    TCountingGraphic* graphic = nullptr;
};

TEST_F(PaintFixture, PaintToDrawsFormAndChildrenExactly) {
    TForm form(nullptr);
    Build(form);
    TBitmap bmp(16, 12);
    bmp.Canvas->Brush->SetColor(clFuchsia);
    bmp.Canvas->FillRect(Rect(0, 0, 16, 12));

    // With offset (2,2) the 12x8 form lands on columns 2..13 and rows 2..9, leaving a two-pixel
    // fuchsia margin. The panel's (1,1) becomes (3,3): a 5x4 red frame around 3x2 blue. The
    // graphic's (7,2) becomes (9,4), 3x3 lime.
    form.PaintTo(bmp.Canvas, 2, 2);

    const char* expected = "################\n"
                           "################\n"
                           "##............##\n"
                           "##.RRRRR......##\n"
                           "##.RBBBR.GGG..##\n"
                           "##.RBBBR.GGG..##\n"
                           "##.RRRRR.GGG..##\n"
                           "##............##\n"
                           "##............##\n"
                           "##............##\n"
                           "################\n"
                           "################\n";
    EXPECT_EQ(Picture(bmp), expected);
    EXPECT_FALSE(form.HandleAllocated()) << "PaintTo needs no window";
}

TEST_F(PaintFixture, FramedWindowedChildGetsASunkenFrameOnItsParent) {
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 8, 6);
    auto* framed = new TCountingPanel(&form);
    framed->SetControlStyle(framed->ControlStyle() + csFramed);
    framed->SetBounds(2, 2, 3, 2);
    framed->SetColor(clBlue);
    framed->SetParent(&form);
    TBitmap bmp(8, 6);
    // The bitmap is not prefilled; the form's face covers it. The 3x2 panel at (2,2) fills x 2..4
    // with blue. Its sunken frame lies one pixel outside it on the form: shadow along the top row
    // y=1 and the left column x=1, highlight along the right column x=5 and the bottom row y=4.
    form.PaintTo(bmp.Canvas, 0, 0);
    EXPECT_EQ(Picture(bmp), "........\n"
                            ".SSSS...\n"
                            ".SBBBH..\n"
                            ".SBBBH..\n"
                            "..HHHH..\n"
                            "........\n");
    framed->SetCtl3D(false); // only a 3-D control is framed
    form.PaintTo(bmp.Canvas, 0, 0);
    // The same bitmap is reused, so this relies on the second PaintTo painting the face over the
    // old shadow at (1,1).
    EXPECT_EQ(bmp.Pixels(1, 1), ColorOf('.'));
}

TEST_F(PaintFixture, PaintToOfAHiddenChildLeavesItOut) {
    TForm form(nullptr);
    Build(form);
    panel->SetVisible(false);
    graphic->SetVisible(false);
    TBitmap bmp(12, 8);
    form.PaintTo(bmp.Canvas, 0, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) ASSERT_EQ(bmp.Pixels(x, y), ColorOf('.')) << x << "," << y;
}

// Each call captures the whole screen surface. Px converts a colour through its RGB value into the
// surface's pixel format, so system colours compare too.
uint32_t ScreenPixel(int x, int y) { return CaptureScreenSurface().At(x, y); }
uint32_t Px(TColor c) { return ColorRefToPixel(ColorToRGB(c)); }

TEST_F(PaintFixture, PaintCycleOnTheScreen) {
    auto form = ShownForm(40, 30, 12, 8);
    TForm& f = *form;
    panel = new TCountingPanel(&f);
    panel->SetBounds(1, 1, 5, 4);
    panel->SetColor(clRed);
    panel->InnerColor = clBlue;
    panel->SetParent(&f);
    graphic = new TCountingGraphic(&f);
    graphic->SetBounds(7, 2, 3, 3);
    graphic->SetColor(clLime);
    graphic->SetParent(&f);
    Application->ProcessMessages();

    // The checks take the form's top-left pixel at screen (40,30). Then (41,31) is the panel's red
    // frame corner, (42,32) its blue inside, and (47,32) the graphic's first lime pixel. (50,34)
    // lies just right of the graphic's columns 47..49.
    EXPECT_EQ(ScreenPixel(40, 30), Px(clBtnFace));
    EXPECT_EQ(ScreenPixel(41, 31), Px(clRed));
    EXPECT_EQ(ScreenPixel(42, 32), Px(clBlue));
    EXPECT_EQ(ScreenPixel(47, 32), Px(clLime));
    EXPECT_EQ(ScreenPixel(50, 34), Px(clBtnFace));
}

TEST_F(PaintFixture, BorderWidthIsANonClientBandInTheControlsColour) {
    auto form = ShownForm(40, 30, 12, 8);
    auto* bordered = new TCountingPanel(form.get());
    bordered->SetBounds(1, 1, 8, 6);
    bordered->SetColor(clRed);
    bordered->SetParent(form.get());
    // A border width of 2 takes two pixels from each side: the 8x6 panel keeps a 4x2 client. The
    // aligned child fills it. The client origin on screen is 40+1+2, 30+1+2 = (43,33).
    bordered->SetBorderWidth(2);
    auto* fill = new TCountingGraphic(form.get());
    fill->SetColor(clLime);
    fill->SetParent(bordered);
    fill->SetAlign(alClient);
    Application->ProcessMessages();

    EXPECT_EQ(bordered->ClientRect(), Rect(0, 0, 4, 2));
    EXPECT_EQ(fill->BoundsRect(), Rect(0, 0, 4, 2));
    EXPECT_EQ(bordered->ClientToScreen({0, 0}), (TPoint{43, 33}));
    const char* expected = "............\n"
                           ".RRRRRRRR...\n"
                           ".RRRRRRRR...\n"
                           ".RRGGGGRR...\n"
                           ".RRGGGGRR...\n"
                           ".RRRRRRRR...\n"
                           ".RRRRRRRR...\n"
                           "............\n";
    std::string screen;
    for (int y = 30; y < 38; ++y) {
        for (int x = 40; x < 52; ++x) {
            char c = '?';
            // Reads the screen back into the same character grid, trying only '.', 'R' and 'G'.
            for (char k : std::string(".RG"))
                if (Px(ColorOf(k)) == ScreenPixel(x, y)) c = k;
            screen += c;
        }
        screen += '\n';
    }
    EXPECT_EQ(screen, expected);

    TBitmap bmp(12, 8); // PaintTo draws the same band
    form->PaintTo(bmp.Canvas, 0, 0);
    EXPECT_EQ(Picture(bmp), expected);

    bordered->SetBorderWidth(0);
    // With no border the client is the whole 8x6, and alClient realigns the child at once.
    EXPECT_EQ(fill->BoundsRect(), Rect(0, 0, 8, 6));
}

TEST_F(PaintFixture, OpaqueGraphicControlRepaintsAtOnce) {
    auto form = ShownForm(40, 30, 60, 40);
    auto* opaque = new TCountingGraphic(form.get());
    opaque->SetControlStyle(opaque->ControlStyle() + csOpaque);
    opaque->SetBounds(10, 10, 8, 8);
    opaque->SetColor(clLime);
    opaque->SetParent(form.get());
    auto* clear = new TCountingGraphic(form.get());
    clear->SetBounds(30, 10, 8, 8);
    clear->SetColor(clLime);
    clear->SetParent(form.get());
    Application->ProcessMessages();
    int dcs = OpenWindowDCCount();

    // (52,42) is 40+10+2, 30+10+2, a pixel inside the opaque control, and it is still lime until a
    // paint.
    opaque->SetColor(clRed); // invalidates only
    EXPECT_EQ(ScreenPixel(52, 42), Px(clLime));
    int before = opaque->Paints;
    opaque->Repaint(); // painted now, on the parent's window context
    EXPECT_EQ(opaque->Paints, before + 1);
    EXPECT_EQ(ScreenPixel(52, 42), Px(clRed));
    // An unchanged count shows the context used for the at-once paint was given back.
    EXPECT_EQ(OpenWindowDCCount(), dcs);

    clear->SetColor(clBlue);
    before = clear->Paints;
    clear->Repaint(); // invalidated, then the parent is updated
    EXPECT_EQ(clear->Paints, before + 1);
    // (72,42) is 40+30+2, 30+10+2, inside the non-opaque control.
    EXPECT_EQ(ScreenPixel(72, 42), Px(clBlue));
    EXPECT_EQ(OpenWindowDCCount(), dcs);
}

TEST_F(PaintFixture, DeviceContextsGivenBackOnEveryPath) {
    auto form = ShownForm(0, 0, 100, 60);
    int dcs = OpenWindowDCCount();
    int live = LiveDeviceContextCount();

    std::vector<TCountingGraphic*> kids;
    for (int i = 0; i < 6; ++i) {
        auto* k = new TCountingGraphic(form.get());
        k->SetBounds(i * 10, 0, 8, 8);
        k->SetParent(form.get());
        kids.push_back(k);
    }
    auto* panel = new TCountingPanel(form.get());
    panel->SetBounds(0, 20, 50, 30);
    panel->SetParent(form.get());
    Application->ProcessMessages();
    form->Repaint();
    EXPECT_EQ(OpenWindowDCCount(), dcs) << "after paint cycles";

    // Drawing outside a paint takes a context; at most four canvases keep one.
    kids[0]->Canvas()->Brush->SetColor(clRed);
    kids[0]->Canvas()->FillRect(Rect(0, 0, 8, 8));
    // The form is at screen (0,0) and kids[0] covers 0..7, so (7,7) is its last pixel and (8,8) is
    // outside it.
    EXPECT_EQ(ScreenPixel(7, 7), Px(clRed));
    EXPECT_EQ(ScreenPixel(8, 8), Px(clBtnFace)) << "clipped to the control";
    EXPECT_EQ(OpenWindowDCCount(), dcs + 1);
    // Handle() makes each of kids 1..5 take a context. That is six canvases asking in all, yet the
    // counts afterwards show only four holding one.
    for (int i = 1; i < 6; ++i) kids[static_cast<size_t>(i)]->Canvas()->Handle();
    EXPECT_EQ(ControlCanvasContextCount(), 4);
    EXPECT_EQ(OpenWindowDCCount(), dcs + 4);

    // kids[5] was among the four holders, so its deletion drops the count by one.
    delete kids[5]; // the control going gives its context back
    EXPECT_EQ(OpenWindowDCCount(), dcs + 3);
    FreeDeviceContexts(); // as at idle
    EXPECT_EQ(OpenWindowDCCount(), dcs);
    EXPECT_EQ(ControlCanvasContextCount(), 0);

    panel->Canvas()->Handle();
    // The panel's canvas had just taken a context; recreating the window leaves the count at the
    // baseline.
    panel->RecreateWnd(); // the window going gives its context back too
    EXPECT_EQ(OpenWindowDCCount(), dcs);
    kids[1]->Canvas()->Handle();
    // Destroying the form's handle leaves no open window contexts, and live contexts do not exceed
    // the count taken before the test.
    form->DestroyHandle();
    EXPECT_EQ(OpenWindowDCCount(), 0);
    EXPECT_EQ(ControlCanvasContextCount(), 0);
    EXPECT_LE(LiveDeviceContextCount(), live);
}

} // namespace
} // namespace ctltest
