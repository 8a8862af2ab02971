#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "Picture.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Png.h"

using namespace vcl;
using gfxtest::Lines;
using gfxtest::Picture;
using gfxtest::Sentinel;

namespace {

const std::map<uint32_t, char> Legend = {{0xFFFFFF, 'H'}, {0x808080, 'S'}, {0xC0C0C0, 'F'}, {0x000000, 'k'},
                                         {0xFF0000, 'R'}, {0x0000FF, 'B'}};

TBitmap* Filled(int w, int h, TColor c) {
    auto* b = new TBitmap(w, h);
    b->Canvas->Brush->SetColor(c);
    b->Canvas->FillRect(Rect(0, 0, w, h));
    return b;
}

TEST(Canvas, Frame3DPutsTheCornersInTheBottomColour) {
    std::unique_ptr<TBitmap> b(Filled(6, 5, static_cast<TColor>(0x563412)));
    TRect r = Rect(0, 0, 6, 5);
    Frame3D(b->Canvas, r, clBtnHighlight, clBtnShadow, 2);
    EXPECT_EQ(r, Rect(2, 2, 4, 3));
    EXPECT_EQ(Picture(b->Image(), Legend), Lines("HHHHHS", "HHHHSS", "HH..SS", "HSSSSS", "SSSSSS"));
    EXPECT_EQ(b->Canvas->Pen->Color(), clBtnShadow);
}

// The embossed drawing of a disabled glyph: a monochrome mask of the black pixels painted twice
// through DSPDxax, after the canvas brush changed and the context colours were set by hand.
TEST(Canvas, BrushChangeIsRealisedBeforeHandSetContextColours) {
    std::unique_ptr<TBitmap> glyph(Filled(3, 2, clFuchsia));
    glyph->SetPixels(0, 0, clBlack);
    glyph->SetPixels(2, 1, clBlack);
    glyph->SetPixels(1, 0, clRed);
    TBitmap mask;
    mask.Assign(glyph.get());
    mask.Canvas->Brush->SetColor(clBlack);
    mask.SetMonochrome(true);
    std::unique_ptr<TBitmap> face(Filled(5, 4, clBtnFace));
    TCanvas* c = face->Canvas;
    for (int pass = 0; pass < 2; ++pass) {
        c->Brush->SetColor(pass == 0 ? clBtnHighlight : clBtnShadow);
        SetTextColor(c->Handle(), 0);
        SetBkColor(c->Handle(), RGB(255, 255, 255));
        const int at = pass == 0 ? 1 : 0;
        BitBlt(c->Handle(), at, at, 3, 2, mask.Canvas->Handle(), 0, 0, DSPDxax);
    }
    EXPECT_EQ(Picture(face->Image(), Legend), Lines("SFFFF", "FHSFF", "FFFHF", "FFFFF"));
    mask.Dormant();
    face->Dormant();
    glyph->Dormant();
}

// A colour-only change of the canvas font keeps its device font selected and takes effect at
// once, also for drawing through the context; a real change selects a new device font.
TEST(Canvas, FontColourChangeKeepsTheDeviceFontAndTakesEffect) {
    std::unique_ptr<TBitmap> b(Filled(4, 2, clWhite));
    TCanvas* c = b->Canvas;
    c->Font->SetColor(clRed);
    HDC dc = c->Handle();
    HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    EXPECT_EQ(GetTextColor(dc), ColorToRGB(clRed));
    c->Font->SetColor(clBlue);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    EXPECT_EQ(GetTextColor(dc), ColorToRGB(clBlue));
    TFont other;
    other.Assign(c->Font);
    other.SetColor(clBlack);
    c->Font->Assign(&other); // only the colour differs
    EXPECT_EQ(GetCurrentObject(c->Handle(), OBJ_FONT), font);
    EXPECT_EQ(GetTextColor(dc), ColorToRGB(clBlack));
    const int height = c->Font->Height() - 3;
    c->Font->SetHeight(height);
    EXPECT_EQ(static_cast<HFONT>(GetCurrentObject(c->Handle(), OBJ_FONT))->LogFont().lfHeight, height);
    b->Dormant();
}

TEST(Canvas, CopyRectStretchesWithTheCopyMode) {
    std::unique_ptr<TBitmap> src(Filled(2, 1, clRed));
    src->SetPixels(1, 0, clBlue);
    std::unique_ptr<TBitmap> dst(Filled(4, 2, static_cast<TColor>(0x563412)));
    dst->Canvas->CopyRect(Rect(0, 0, 4, 1), src->Canvas, Rect(0, 0, 2, 1));
    dst->Canvas->SetCopyMode(cmSrcAnd);
    dst->Canvas->CopyRect(Rect(0, 1, 2, 2), src->Canvas, Rect(0, 0, 2, 1));
    EXPECT_EQ(Picture(dst->Image(), Legend, Rect(0, 0, 4, 1)), "RRBB\n");
    EXPECT_EQ(dst->Image().At(0, 1), 0xFF0000u & Sentinel);
    EXPECT_EQ(dst->Image().At(1, 1), 0x0000FFu & Sentinel);
    EXPECT_EQ(Picture(dst->Image(), Legend, Rect(2, 1, 4, 2)), "..\n");
}

// A copy uses the canvas's font and brush colours only where the copy needs them: a monochrome
// source is painted in the font colour (0 bits) and the brush colour (1 bits), a pattern copy
// mode paints the brush, and a copy onto a monochrome surface sets the bits that have the source
// canvas's brush colour.
TEST(Canvas, CopyRectUsesTheFontAndBrushColoursWhereTheCopyNeedsThem) {
    std::unique_ptr<TBitmap> mono(Filled(2, 1, clBlack));
    mono->SetPixels(1, 0, clWhite);
    mono->Canvas->Brush->SetColor(clWhite); // white becomes the set bit
    mono->SetMonochrome(true);
    std::unique_ptr<TBitmap> dst(Filled(2, 3, clWhite));
    TCanvas* c = dst->Canvas;
    c->Font->SetColor(clRed);
    c->Brush->SetColor(clBlue);
    c->CopyRect(Rect(0, 0, 2, 1), mono->Canvas, Rect(0, 0, 2, 1));
    c->SetCopyMode(cmPatCopy);
    std::unique_ptr<TBitmap> colour(Filled(2, 1, clBlack));
    c->CopyRect(Rect(0, 1, 2, 2), colour->Canvas, Rect(0, 0, 2, 1));
    EXPECT_EQ(Picture(dst->Image(), Legend, Rect(0, 0, 2, 2)), Lines("RB", "BB"));

    std::unique_ptr<TBitmap> src(Filled(2, 1, clRed));
    src->SetPixels(1, 0, clBlue);
    src->Canvas->Brush->SetColor(clBlue); // the source colour that becomes a set bit
    std::unique_ptr<TBitmap> bits(Filled(2, 1, clBlack));
    bits->SetMonochrome(true);
    bits->Canvas->CopyRect(Rect(0, 0, 2, 1), src->Canvas, Rect(0, 0, 2, 1));
    EXPECT_EQ(Picture(bits->Image(), Legend), "kH\n");
    for (TBitmap* b : {mono.get(), dst.get(), colour.get(), src.get(), bits.get()}) b->Dormant();
}

TEST(Canvas, PenModeAndWidth) {
    std::unique_ptr<TBitmap> b(Filled(5, 5, clRed));
    TCanvas* c = b->Canvas;
    c->Pen->SetMode(pmXor);
    c->Pen->SetColor(clWhite);
    c->MoveTo(0, 0);
    c->LineTo(5, 0);
    EXPECT_EQ(b->Pixels(4, 0), static_cast<TColor>(0xFFFF00)); // red xor white = aqua
    c->Pen->SetMode(pmCopy);
    c->Pen->SetWidth(3);
    c->Pen->SetColor(clBlack);
    c->MoveTo(2, 2);
    c->LineTo(2, 3);
    EXPECT_EQ(Picture(b->Image(), Legend, Rect(0, 1, 5, 4)), Lines("RkkkR", "RkkkR", "RkkkR"));
    EXPECT_EQ(c->PenPos(), Point(2, 3));
}

TEST(Canvas, ACanvasWithoutContextRefusesToDraw) {
    TCanvas c;
    EXPECT_FALSE(c.HandleAllocated());
    EXPECT_THROW(c.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
}

TEST(Png, SavesAndReadsBackTheSamePixels) {
    std::unique_ptr<TBitmap> b(Filled(3, 2, clBtnFace));
    b->SetPixels(2, 1, static_cast<TColor>(0x123456));
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("gfx_png_" + std::to_string(::getpid()) + ".png")).string();
    SavePng(*b, path);
    TSurface back = LoadPng(path);
    std::remove(path.c_str());
    EXPECT_EQ(back, b->Image());
    EXPECT_THROW(SavePng(*b, "/nonexistent-dir/x.png"), EFOpenError);
    EXPECT_THROW(LoadPng(path), EInvalidGraphic);
}

TEST(BitmapFiles, SaveToFileAndLoadFromFile) {
    std::unique_ptr<TBitmap> b(Filled(4, 3, clTeal));
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("gfx_bmp_" + std::to_string(::getpid()) + ".bmp")).string();
    b->SaveToFile(path);
    TBitmap back;
    back.LoadFromFile(path);
    std::remove(path.c_str());
    EXPECT_EQ(back.Image(), b->Image());
    EXPECT_THROW(back.LoadFromFile(path), EFOpenError);
}

} // namespace
