/*
 * Paints TKIVExplorerButton onto bitmaps and checks pixels by colour, using legends that map the
 * scheme's face, highlight and shadow pixels and the two caption colours to characters. The
 * PaintTest fixture resets the application around each test, owns a form that parents every
 * button, and gives each button a red unselected colour and a blue font, so an at-rest caption is
 * told from a hot or pressed one by colour alone. Render paints a button on its own
 * sentinel-filled bitmap; ExpectRepaintLikeNew and the last tests compare a button painted before
 * a change with a new button never painted before it, so any cached measurement, layout or buffer
 * that misses a change shows as a pixel difference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Kivexplbtn.h"
#include "Pictures.h"

using namespace vcl;
using namespace kiv;
using namespace explbtntest;

namespace {

// A button whose interaction state a test can set (the mouse handlers come later).
class TStateButton : public TKIVExplorerButton {
public:
    using TKIVExplorerButton::TKIVExplorerButton;
    // The flags are written directly without repainting or any other effect; the change shows only
    // at the next Render.
    void SetState(bool mouseInside, bool mainPressed = false, bool dropDownPressed = false, bool popupShown = false) {
        mouseInside_ = mouseInside;
        mainPressed_ = mainPressed;
        dropDownPressed_ = dropDownPressed;
        popupShown_ = popupShown;
    }
};

constexpr uint32_t Ink = 0xFF0000;     // clRed: the at-rest caption colour
constexpr uint32_t FontInk = 0x0000FF; // clBlue: the font's own colour

struct PaintTest : ::testing::Test {
    void SetUp() override {
        // Reset runs on both sides of each test, and the form is destroyed before the second
        // reset, so buttons a test does not delete go with their owner form.
        Application->Reset();
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 200, 150);
    }
    void TearDown() override {
        form.reset();
        Application->Reset();
    }
    TStateButton* NewButton(const std::string& caption = "") {
        // The form is both owner and parent; the red unselected colour and blue font are what Ink
        // and FontInk look for.
        auto* b = new TStateButton(form.get());
        b->SetParent(form.get());
        b->SetCaption(caption);
        b->SetUnselectedFontColor(clRed);
        b->Font()->SetColor(clBlue);
        return b;
    }
    // The button painted on a bitmap of its size.
    TSurface Render(TKIVExplorerButton* b) {
        // Any pixel the paint leaves alone keeps Sentinel, so it shows up in pixel comparisons.
        TBitmap out(b->Width(), b->Height());
        out.Image().Fill(Sentinel);
        b->PaintTo(out.Canvas, 0, 0);
        // The bitmap is made dormant before its image is copied out, as each test here does with a
        // bitmap it painted on.
        out.Dormant();
        return out.Image();
    }
    // A button made by `make` is painted, changed, and must then paint exactly like a new button
    // made and changed the same way, and unlike before.
    void ExpectRepaintLikeNew(const std::function<TStateButton*()>& make,
                              const std::function<void(TStateButton*)>& change) {
        // The first render comes before the change so the used button holds whatever it keeps from
        // painting, while the fresh button is changed without ever being painted.
        auto* used = make();
        const TSurface first = Render(used);
        change(used);
        auto* fresh = make();
        change(fresh);
        const TSurface again = Render(used);
        EXPECT_EQ(again, Render(fresh));
        // Without this, a change with no visible effect would pass the equality check trivially.
        EXPECT_NE(again, first) << "the change shows";
        delete used;
        delete fresh;
    }
    // The caption measured as the button measures it.
    TSize Measure(TKIVExplorerButton* b, const std::string& text) {
        TBitmap scratch(1, 1);
        scratch.Canvas->Font->Assign(b->Font());
        // The measuring width is the face width for this drop-down style less 4, the same limit
        // that clamps too-wide captions; DT_CALCRECT writes the caption's extent back into r.
        TRect r{0, 0, FaceWidthOf(b->Width(), b->DropDownStyle()) - 4, 0};
        DrawText(scratch.Canvas->Handle(), text, &r, DT_CENTER | DT_CALCRECT);
        scratch.Dormant();
        return {r.Right, r.Bottom};
    }
    std::unique_ptr<TForm> form;
    TDistinctScheme scheme;
};

// The smallest rectangle around the pixels of one colour.
TRect BoundsOf(const TSurface& b, uint32_t color) {
    // The rectangle starts inverted, so a colour that never occurs yields {Width, Height, 0, 0},
    // which IsEmpty reports and the at-rest test compares against.
    TRect r{b.Width(), b.Height(), 0, 0};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.At(x, y) == color) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r;
}

std::string Row(const TSurface& b, int y, int x0, int x1, const std::map<uint32_t, char>& legend) {
    std::string s;
    for (int x = x0; x < x1; ++x) {
        auto it = legend.find(b.At(x, y));
        // Colours not in the legend print as '?', so a stray colour is visible in a failing row.
        s += it != legend.end() ? it->second : '?';
    }
    return s;
}

} // namespace

TEST_F(PaintTest, GoAtRestIsCentredInTheUnselectedColourWithoutOutline) {
    auto* b = NewButton("Go");
    const TSize m = Measure(b, "Go");
    TSurface pic = Render(b);
    const TRect ink = BoundsOf(pic, Ink);
    // The default button is 50 x 40, so the caption is centred in the full face; the ink may be
    // smaller than the measured box but must lie inside it.
    const int textX = (50 - m.cx) / 2, textY = (40 - m.cy) / 2;
    EXPECT_GE(ink.Left, textX);
    EXPECT_GE(ink.Top, textY);
    EXPECT_LE(ink.Right, textX + m.cx);
    EXPECT_LE(ink.Bottom, textY + m.cy);
    EXPECT_FALSE(ink.IsEmpty());
    EXPECT_EQ(BoundsOf(pic, FontInk), (TRect{50, 40, 0, 0})) << "the font's own colour is not used at rest";
    // The top and bottom rows are pure face: no bevel is drawn while the mouse is away.
    EXPECT_EQ(Row(pic, 0, 0, 50, {{FacePixel, 'f'}}), std::string(50, 'f')) << "no outline";
    EXPECT_EQ(Row(pic, 39, 0, 50, {{FacePixel, 'f'}}), std::string(50, 'f'));
}

TEST_F(PaintTest, MenuMarkBesideTheCaption) {
    auto* b = NewButton("Go");
    b->SetDropDown(new TPopupMenu(form.get()));
    const TSize m = Measure(b, "Go");
    // The beside mark adds 10 to the caption's width, and its top bar starts 3 pixels after the
    // caption, on the row of the caption's vertical middle.
    const int textX = (50 - (m.cx + 10)) / 2, textY = (40 - m.cy) / 2;
    const int markX = textX + m.cx + 3, markY = textY + m.cy / 2;
    TSurface pic = Render(b);
    auto rows = [&](uint32_t ink) {
        std::map<uint32_t, char> legend{{FacePixel, '.'}, {ink, '#'}};
        return Row(pic, markY - 1, markX - 1, markX + 8, legend) + "\n" + Row(pic, markY, markX - 1, markX + 8, legend) +
               "\n" + Row(pic, markY + 1, markX - 1, markX + 8, legend) + "\n" +
               Row(pic, markY + 2, markX - 1, markX + 8, legend) + "\n";
    };
    EXPECT_EQ(rows(Ink), Lines(".#######.", "..#####..", "...###...", "....#....")) << "at rest: unselected colour";
    b->SetState(true);
    pic = Render(b);
    EXPECT_EQ(rows(FontInk), Lines(".#######.", "..#####..", "...###...", "....#....")) << "hot: the font's colour";
    b->SetState(true, true);
    // Pressed moves the whole mark by one pixel right and down, so its top bar lands on the middle
    // row, one column further in.
    pic = Render(b);
    // Pressed: moved by one pixel.
    std::map<uint32_t, char> legend{{FacePixel, '.'}, {FontInk, '#'}};
    EXPECT_EQ(Row(pic, markY, markX, markX + 9, legend), ".#######.");
}

TEST_F(PaintTest, OutlineColoursByLookBevelAndPart) {
    struct Case {
        const char* name;
        explorer::TBevelStyle bevel;
        bool mouseInside, mainPressed, dropDownPressed;
        char mainTopLeft, mainBottomRight, arrowTopLeft, arrowBottomRight;
    } cases[] = {
        {"raised hot", explorer::bsRaised, true, false, false, 'h', 's', 'h', 's'},
        {"raised pressed", explorer::bsRaised, true, true, false, 's', 'h', 'h', 's'},
        {"raised arrow pressed", explorer::bsRaised, true, false, true, 'h', 's', 's', 'h'},
        {"lowered hot", explorer::bsLowered, true, false, false, 's', 'h', 's', 'h'},
        {"lowered pressed", explorer::bsLowered, true, true, false, 'h', 's', 's', 'h'},
        {"lowered arrow pressed", explorer::bsLowered, true, false, true, 's', 'h', 'h', 's'},
    };
    // F is the face width of a 50-wide ddsOffice button; columns F to 49 belong to the arrow part,
    // which is outlined on its own.
    std::map<uint32_t, char> legend{{FacePixel, 'f'}, {HighlightPixel, 'h'}, {ShadowPixel, 's'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* b = NewButton();
        b->SetDropDownStyle(ddsOffice);
        // Raised shows highlight top-left at hot and swaps when pressed; lowered is the mirror of
        // raised in each state, and the arrow part follows dropDownPressed, not mainPressed.
        b->SetBevelStyle(c.bevel);
        b->SetState(c.mouseInside, c.mainPressed, c.dropDownPressed);
        TSurface pic = Render(b);
        const int F = 39;
        auto at = [&](int x, int y) { return Row(pic, y, x, x + 1, legend)[0]; };
        // Main part: left column and top row in the top-left colour, right column and bottom row
        // in the other; the bottom-left corner is the last pixel of the bottom line.
        EXPECT_EQ(at(0, 20), c.mainTopLeft);
        EXPECT_EQ(at(20, 0), c.mainTopLeft);
        EXPECT_EQ(at(0, 0), c.mainTopLeft);
        EXPECT_EQ(at(F - 1, 20), c.mainBottomRight);
        EXPECT_EQ(at(F - 1, 0), c.mainBottomRight) << "LineTo left the top line's end point";
        EXPECT_EQ(at(20, 39), c.mainBottomRight);
        // Only the outermost pixel of each edge is coloured; (1, 1) is already face.
        EXPECT_EQ(at(1, 1), 'f');
        // Arrow part: its own pressed state.
        EXPECT_EQ(at(F, 20), c.arrowTopLeft);
        EXPECT_EQ(at(45, 0), c.arrowTopLeft);
        EXPECT_EQ(at(49, 20), c.arrowBottomRight);
        EXPECT_EQ(at(45, 39), c.arrowBottomRight);
        delete b;
    }
    auto* rest = NewButton();
    rest->SetDropDownStyle(ddsOffice);
    TSurface pic = Render(rest);
    EXPECT_EQ(Row(pic, 0, 0, 50, legend), std::string(50, 'f')) << "at rest: no outline in either part";
    // The last render has the mouse inside and the main part pressed, so the missing outline comes
    // from removing the option alone.
    rest->SetOptions(rest->Options() - boShowBevel);
    rest->SetState(true, true);
    pic = Render(rest);
    EXPECT_EQ(Row(pic, 0, 0, 50, legend), std::string(50, 'f')) << "without boShowBevel: none at all";
}

TEST_F(PaintTest, CaptionMovesByOnePixelOnlyWhenItShould) {
    struct Case {
        const char* name;
        explorer::TBevelStyle bevel;
        bool noDepress;
        // Shifts are measured against a raised button at rest, in Ink at rest and in FontInk when
        // pressed, since a pressed button with the mouse inside draws in the font colour.
        int restShift, pressedShift; // relative to a raised button at rest
    } cases[] = {
        {"raised", explorer::bsRaised, false, 0, 1},
        {"raised, no depress", explorer::bsRaised, true, 0, 0},
        {"lowered: moves at rest, not pressed", explorer::bsLowered, false, 1, 0},
        {"lowered, no depress", explorer::bsLowered, true, 1, 0},
    };
    auto* ref = NewButton("Go");
    const TRect base = BoundsOf(Render(ref), Ink);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* b = NewButton("Go");
        b->SetBevelStyle(c.bevel);
        if (c.noDepress) b->SetOptions(b->Options() + boNoDepress);
        // A lowered button draws its caption one pixel down and right already at rest, and does
        // not move again when pressed.
        TRect rest = BoundsOf(Render(b), Ink);
        EXPECT_EQ(rest.Left - base.Left, c.restShift);
        EXPECT_EQ(rest.Top - base.Top, c.restShift);
        b->SetState(true, true);
        TRect pressed = BoundsOf(Render(b), FontInk);
        EXPECT_EQ(pressed.Left - base.Left, c.pressedShift);
        EXPECT_EQ(pressed.Top - base.Top, c.pressedShift);
        delete b;
    }
}

TEST_F(PaintTest, DownPatternOnTheMainPartOnly) {
    auto* b = NewButton();
    b->SetDropDownStyle(ddsOffice);
    b->SetOptions(b->Options() - boShowBevel);
    // The button is put in group 1 before SetDown(true); the bevel is off so only the pattern
    // touches row 0.
    b->SetGroupIndex(1);
    b->SetDown(true);
    TSurface pic = Render(b);
    std::map<uint32_t, char> legend{{FacePixel, 'f'}, {HighlightPixel, 'h'}, {Ink, 'i'}, {FontInk, 'k'}};
    // The pattern alternates highlight and face, highlight where x + y is even, and stops at
    // column 38; from column 39, the arrow part, the rows are plain face.
    EXPECT_EQ(Row(pic, 0, 30, 50, legend), "hfhfhfhfhfffffffffff");
    EXPECT_EQ(Row(pic, 1, 30, 50, legend), "fhfhfhfhffffffffffff");
    b->SetOptions(b->Options() - boShowDownPattern);
    pic = Render(b);
    EXPECT_EQ(Row(pic, 0, 30, 50, legend), std::string(20, 'f'));
}

TEST_F(PaintTest, ArrowMarkPositionsAndColours) {
    auto* b = NewButton();
    b->SetDropDownStyle(ddsOffice);
    b->SetOptions(b->Options() - boShowBevel);
    std::map<uint32_t, char> legend{{FacePixel, '.'}, {Ink, 'i'}, {FontInk, 'k'}, {ShadowPixel, 's'}};
    auto mark = [&](const TSurface& pic) {
        std::string s;
        // Rows 19 to 23 and columns 40 to 49 cover the arrow part around its mark.
        for (int y = 19; y <= 23; ++y) s += Row(pic, y, 40, 50, legend) + "\n";
        return s;
    };
    // At rest the mark is drawn in the unselected colour and when hot in the font colour; pressing
    // the arrow moves it one pixel right and down.
    EXPECT_EQ(mark(Render(b)), Lines("..........", "..iiiii...", "...iii....", "....i.....", "..........")) << "rest";
    b->SetState(true);
    EXPECT_EQ(mark(Render(b)), Lines("..........", "..kkkkk...", "...kkk....", "....k.....", "..........")) << "hot";
    b->SetState(true, false, true);
    EXPECT_EQ(mark(Render(b)), Lines("..........", "..........", "...kkkkk..", "....kkk...", ".....k....")) << "arrow pressed";
    b->SetState(false);
    // A caption is set before disabling so the embossed caption is drawn ahead of the mark.
    b->SetCaption("x");
    b->SetEnabled(false);
    EXPECT_EQ(mark(Render(b)), Lines("..........", "..sssss...", "...sss....", "....s.....", ".........."))
        << "after the embossed caption: the shadow colour";
}

TEST_F(PaintTest, DisabledLookWithAndWithoutDisabledBitmap) {
    TBitmap glyph;
    // The white border is the glyph's key colour and disappears; only the 2 x 2 black centre is
    // drawn.
    Paint(glyph, Lines("WWWW", "WKKW", "WKKW", "WWWW"), {{'W', 0xFFFFFF}, {'K', 0x000000}});
    auto* b = NewButton();
    b->SetOptions(b->Options() - boPopupMark);
    b->SetBitmap(&glyph);
    b->SetEnabled(false);
    // The glyph sits at ((50 - 4) / 2, (40 - 4) / 2) = (23, 18).
    TSurface pic = Render(b);
    std::map<uint32_t, char> legend{{FacePixel, '.'}, {HighlightPixel, 'h'}, {ShadowPixel, 's'},
                                    {0xFFFFFF, 'W'}, {0x00FF00, 'g'}};
    auto area = [&](const TSurface& p) {
        std::string s;
        for (int y = 18; y < 23; ++y) s += Row(p, y, 23, 28, legend) + "\n";
        return s;
    };
    // The embossed copy is the glyph shape in highlight offset by one pixel right and down, with
    // the shadow copy drawn over it where they overlap.
    EXPECT_EQ(area(pic), Lines(".....", ".ss..", ".ssh.", "..hh.", ".....")) << "embossed glyph";
    TBitmap disabled(4, 4);
    disabled.Image().Fill(0x00FF00);
    // The white corner pixel is this glyph's key, so it leaves the face showing at (23, 18).
    disabled.Image().Set(0, 0, 0xFFFFFF); // key
    b->SetDisabledBitmap(&disabled);
    pic = Render(b);
    EXPECT_EQ(area(pic), Lines(".ggg.", "gggg.", "gggg.", "gggg.", ".....")) << "the supplied disabled glyph";
    EXPECT_EQ(Row(pic, 0, 0, 50, legend), std::string(50, '.')) << "no outline unless down";
    b->SetGroupIndex(1);
    b->SetDown(true);
    b->SetOptions(b->Options() - boShowDownPattern);
    pic = Render(b);
    // Even disabled and without the down pattern, a down button gets the pressed outline, shadow
    // on its top row.
    EXPECT_EQ(Row(pic, 0, 0, 3, legend), "sss") << "down: the pressed outline";
}

TEST_F(PaintTest, DisabledCaptionIsEmbossed) {
    auto* b = NewButton("Go");
    const TRect rest = BoundsOf(Render(b), Ink);
    b->SetEnabled(false);
    TSurface pic = Render(b);
    // The shadow copy sits exactly where the caption is drawn at rest, and the highlight copy
    // extends one pixel further right and down; no pixel keeps the unselected colour.
    const TRect shadow = BoundsOf(pic, ShadowPixel), light = BoundsOf(pic, HighlightPixel);
    EXPECT_EQ(shadow.Left, rest.Left);
    EXPECT_EQ(shadow.Top, rest.Top);
    EXPECT_EQ(light.Right, rest.Right + 1);
    EXPECT_EQ(light.Bottom, rest.Bottom + 1);
    EXPECT_TRUE(BoundsOf(pic, Ink).IsEmpty());
}

TEST_F(PaintTest, MonoDisplayShowsTheGreyImageAtRest) {
    TBitmap glyph(4, 4);
    glyph.Image().Fill(0xFF0000);
    // The corner pixel is the key colour; the glyph's origin is at ((50 - 4) / 2, (40 - 4) / 2) =
    // (23, 18).
    glyph.Image().Set(0, 0, 0xFF00FF);
    auto* b = NewButton();
    b->SetOptions(b->Options() + boMonoDisplay);
    b->SetBitmap(&glyph);
    // The grey image is built by the test itself into the button's GrayBitmap before painting.
    CreateGrayscaleBitmap(b->GrayBitmap(), &glyph, stMedium);
    TSurface pic = Render(b);
    EXPECT_EQ(pic.At(24, 19), HighlightPixel) << "grey image at rest";
    EXPECT_EQ(pic.At(23, 18), FacePixel) << "key colour shows the parent";
    b->SetState(true);
    pic = Render(b);
    EXPECT_EQ(pic.At(24, 19), 0xFF0000u) << "the glyph while hot";
}

TEST_F(PaintTest, LargeSlotAndTheMarkAfterTheGlyphsOwnWidth) {
    TBitmap glyph(16, 16);
    glyph.Image().Fill(0x00FF00);
    glyph.Image().Set(0, 0, 0xFFFFFF);
    auto* b = NewButton();
    // The bounds are set again after SetButtonSize so the button is 60 x 50 whatever size the
    // preset applies.
    b->SetBounds(0, 0, 60, 50);
    b->SetButtonSize(bsLarge);
    b->SetBounds(0, 0, 60, 50);
    b->SetBitmap(&glyph);
    b->SetDropDown(new TPopupMenu(form.get()));
    TSurface pic = Render(b);
    // Slot 32 + 10 wide: GlyphX = (60 - 42) / 2 = 9, GlyphY = (50 - 32) / 2 = 9; the glyph is
    // drawn doubled (32 x 32), the mark's bar over it at x = 9 + 16 + 3 = 28 on row 9 + 16 - 1.
    EXPECT_EQ(BoundsOf(pic, 0x00FF00), (TRect{9, 9, 41, 41}));
    std::map<uint32_t, char> legend{{FacePixel, '.'}, {0x00FF00, 'g'}, {Ink, '#'}};
    // Row 24 = 9 + 16 - 1, columns 27 to 36: glyph, the 7-pixel bar from 28 to 34, then glyph
    // again.
    EXPECT_EQ(Row(pic, 24, 27, 37, legend), "g#######gg");
}

TEST_F(PaintTest, PaintsReleaseEveryDeviceContextAndLeaveGlyphsDormant) {
    TBitmap glyph(16, 16);
    glyph.Image().Fill(0x000000);
    glyph.Image().Set(0, 0, 0xFFFFFF);
    auto* b = NewButton("Go");
    b->SetBitmap(&glyph);
    b->SetNoFocusBitmap(&glyph);
    b->SetGroupIndex(1);
    b->SetDown(true);
    TBitmap target(50, 40);
    // The target's own handle is created before counting, so it is part of the baseline and not
    // taken for a leak.
    target.Canvas->Handle();
    const int before = LiveDeviceContextCount();
    for (int i = 0; i < 1000; ++i) {
        // The three moduli cycle through combinations of hot, pressed and enabled over the 1000
        // paints.
        b->SetState(i % 3 == 0, i % 2 == 0);
        b->SetEnabled(i % 5 != 0);
        b->PaintTo(target.Canvas, 0, 0);
    }
    EXPECT_EQ(LiveDeviceContextCount(), before);
    // Every glyph bitmap of the button, including the disabled and grey ones never set here, must
    // have no handle left after painting.
    for (TBitmap* bm : {b->Bitmap(), b->NoFocusBitmap(), b->DisabledBitmap(), b->GrayBitmap()})
        EXPECT_FALSE(bm->HandleAllocated());
    target.Dormant();
}

TEST_F(PaintTest, LongCaptionsAreDrawnWholeWithinTheFace) {
    // Longer than any fixed text buffer; the caption is clipped to the face (with an end ellipsis
    // when the system draws them) and nothing is written outside it.
    auto* b = NewButton(std::string(300, 'W') + "&&end");
    // bool_Version95 picks between the end-ellipsis and the plain clipped drawing; it is restored
    // so later tests see the detected value.
    const bool saved = bool_Version95;
    bool_Version95 = true;
    TSurface ellipsis = Render(b);
    bool_Version95 = false;
    TSurface clipped = Render(b);
    bool_Version95 = saved;
    for (const TSurface* s : {&ellipsis, &clipped}) {
        const TRect ink = BoundsOf(*s, Ink);
        EXPECT_FALSE(ink.IsEmpty());
        // Columns 2 to 48 are the 50-wide face less 2 on each side, the 46-wide limit on captions.
        EXPECT_GE(ink.Left, 2);
        EXPECT_LE(ink.Right, 48);
    }
    EXPECT_NE(ellipsis, clipped) << "the end ellipsis changes the drawn text";
}

TEST_F(PaintTest, WordWrapBreaksTheCaptionOverLines) {
    auto* b = NewButton("aa bb cc dd");
    b->SetBounds(0, 0, 40, 60);
    const TRect single = BoundsOf(Render(b), Ink);
    b->SetOptions(b->Options() + boWordWrap);
    const TRect wrapped = BoundsOf(Render(b), Ink);
    EXPECT_GT(wrapped.Height(), single.Height() * 2) << "several lines";
    // The bound allows the wrapped ink one pixel beyond the edge kept 5 pixels inside the face.
    EXPECT_LE(wrapped.Right, 40 - 5 + 1);
}

TEST_F(PaintTest, DesignFrameAroundBothParts) {
    TComponent designer(nullptr);
    // The owner is marked as designing, so the button paints its design frame; the bevel is off so
    // the black comes from that frame alone.
    SetDesigning(&designer, true);
    auto* b = new TKIVExplorerButton(&designer);
    b->SetParent(form.get());
    b->SetDropDownStyle(ddsOffice);
    b->SetOptions(b->Options() - boShowBevel);
    TSurface pic = Render(b);
    std::map<uint32_t, char> legend{{FacePixel, '.'}, {0x000000, 'K'}};
    EXPECT_EQ(Row(pic, 0, 0, 50, legend), std::string(50, 'K'));
    // Row 5 shows the frame of each part: the main part's right column at 38 and the arrow part's
    // left column at 39.
    EXPECT_EQ(Row(pic, 5, 0, 50, legend), "K" + std::string(37, '.') + "KK" + std::string(9, '.') + "K");
    EXPECT_EQ(Row(pic, 39, 0, 50, legend), std::string(50, 'K'));
    delete b;
}

TEST_F(PaintTest, GetLostDropsOnlyTheHotAndMainPressedState) {
    auto* b = NewButton();
    b->SetGroupIndex(1);
    b->SetDown(true);
    // All four flags are set, then a change of drop-down style must clear the hot and main-pressed
    // state while the arrow-pressed and popup-shown flags and the grouped Down state stay.
    b->SetState(true, true, true, true);
    b->SetDropDownStyle(ddsOffice);
    EXPECT_FALSE(b->MouseInside());
    EXPECT_FALSE(b->MainPressed());
    EXPECT_TRUE(b->DropDownPressed());
    EXPECT_TRUE(b->PopupShown());
    EXPECT_TRUE(b->Down()) << "grouped: stays down";
    b->SetState(true, true);
    // Setting the style already in force must not clear anything.
    b->SetDropDownStyle(ddsOffice); // unchanged: nothing happens
    EXPECT_TRUE(b->MouseInside());
}

TEST_F(PaintTest, AZeroSizedButtonPaintsNothing) {
    auto* b = NewButton("Go");
    b->SetBounds(0, 0, 0, 0);
    TBitmap target(4, 4);
    target.Image().Fill(Sentinel);
    // Painting at (1, 1) on a 4 x 4 target leaves every sentinel pixel, yet the button still
    // records that it was painted.
    b->PaintTo(target.Canvas, 1, 1);
    target.Dormant();
    for (uint32_t p : target.Image().Pixels()) EXPECT_EQ(p, Sentinel);
    EXPECT_TRUE(b->PaintedSinceCreate());
}

TEST_F(PaintTest, RepaintsFollowEveryChangeThatAltersTheCaptionsMeasure) {
    // A button painted once keeps its buffer and its caption measurement; after each change it
    // must paint exactly like a button made with the new settings and painted for the first time.
    struct Row {
        const char* Name;
        // A plain function pointer suffices, since none of these changes captures anything.
        void (*Change)(TKIVExplorerButton*);
    } rows[] = {
        {"caption", [](TKIVExplorerButton* b) { b->SetCaption("Wider caption"); }},
        {"font size", [](TKIVExplorerButton* b) { b->Font()->SetSize(14); }},
        {"font style", [](TKIVExplorerButton* b) { b->Font()->SetStyle(TFontStyles{fsBold}); }},
        {"width", [](TKIVExplorerButton* b) { b->SetBounds(0, 0, 34, 40); }},
        {"size of the buffer", [](TKIVExplorerButton* b) { b->SetBounds(0, 0, 80, 52); }},
        {"alignment", [](TKIVExplorerButton* b) { b->SetAlignment(taLeftJustify); }},
        {"word wrap", [](TKIVExplorerButton* b) { b->SetOptions(b->Options() + boWordWrap); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        ExpectRepaintLikeNew(
            [&] {
                // Each row gets two new buttons from this maker; ExpectRepaintLikeNew deletes
                // both.
                auto* b = NewButton("Go Go Go");
                b->SetBounds(0, 0, 50, 40);
                return b;
            },
            r.Change);
    }
}

TEST_F(PaintTest, RepaintsFollowEveryChangeOfTheGlyphAndLayoutInputs) {
    // The layout of caption and glyph is kept from paint to paint; after a change of anything it
    // depends on, a painted button must look exactly like a new one made with the change.
    TBitmap glyph16, glyph24;
    glyph16.SetSize(16, 16);
    glyph16.Image().Fill(0x00FF00);
    glyph16.Image().Set(0, 0, 0xFF00FF);
    // The second glyph is 24 x 12, so both its width and height differ from the 16 x 16 one; each
    // has its key colour in the corner.
    glyph24.SetSize(24, 12);
    glyph24.Image().Fill(0x0000FF);
    glyph24.Image().Set(0, 0, 0xFF00FF);
    struct Row {
        const char* Name;
        std::function<void(TStateButton*)> Change;
    } rows[] = {
        {"glyph", [&](TStateButton* b) { b->SetBitmap(&glyph24); }},
        {"no glyph", [](TStateButton* b) { b->Bitmap()->Assign(nullptr); }},
        {"layout left", [](TStateButton* b) { b->SetLayout(blBitmapLeft); }},
        {"layout bottom", [](TStateButton* b) { b->SetLayout(blBitmapBottom); }},
        {"alignment", [](TStateButton* b) { b->SetAlignment(taRightJustify); }},
        {"size preset", [](TStateButton* b) { b->SetButtonSize(bsLarge); }},
        {"height", [](TStateButton* b) { b->SetBounds(0, 0, 60, 70); }},
        {"drop-down style", [](TStateButton* b) { b->SetDropDownStyle(ddsOffice); }},
        {"menu mark", [this](TStateButton* b) { b->SetDropDown(new TPopupMenu(form.get())); }},
        {"icon only", [](TStateButton* b) { b->SetOptions(b->Options() + boIconOnly); }},
        {"font colour", [](TStateButton* b) { b->SetUnselectedFontColor(clGreen); }},
        // The caption moves with the pressed look and is drawn twice, offset, when disabled.
        {"pressed", [](TStateButton* b) { b->SetState(true, true); }},
        {"disabled", [](TStateButton* b) { b->SetEnabled(false); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        ExpectRepaintLikeNew(
            [&] {
                auto* b = NewButton("Go on");
                b->SetBounds(0, 0, 60, 50);
                b->SetBitmap(&glyph16);
                return b;
            },
            r.Change);
    }
}

TEST_F(PaintTest, LooksInTurnPaintAsWhenEachWasTheFirst) {
    // One button going through every look, against a new button painted once in each.
    auto setLook = [](TStateButton* b, int look) {
        // Look 0 is at rest, 1 hot, 2 pressed and 3 disabled; the sequence reaches each look after
        // different ones, including from disabled back to rest and to hot.
        b->SetEnabled(look != 3);
        b->SetState(look == 1 || look == 2, look == 2);
    };
    auto* used = NewButton("Go on");
    used->SetBounds(0, 0, 60, 50);
    for (int look : {0, 1, 2, 3, 0, 2, 3, 1}) {
        SCOPED_TRACE(look);
        setLook(used, look);
        auto* fresh = NewButton("Go on");
        fresh->SetBounds(0, 0, 60, 50);
        setLook(fresh, look);
        // A new button with the same look is painted only once, so any state left over from
        // earlier looks on the used button shows as a difference.
        EXPECT_EQ(Render(used), Render(fresh));
        delete fresh;
    }
}
