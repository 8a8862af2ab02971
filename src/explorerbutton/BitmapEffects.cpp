/*
 * Turns button glyphs into drawn effects: a four-tone grey copy, a drawing that skips the key
 * colour, an embossed disabled drawing, and a checker pattern. GreyThresholds feeds both GreyTone
 * and the grey conversion. GlyphDrawArea gives the source rectangle and drawn size to both drawing
 * routines, so they read a size preset the same way. Where a routine needs a key colour, it takes
 * it from pixel (0, 0).
 */
#include "BitmapEffects.h"

#include <memory>

#include "graphics/DeviceContext.h"
#include "graphics/ImageList.h"
#include "graphics/Pixels.h"

namespace kiv {

using namespace vcl;

// Any shading other than stLight and stDark, stMedium included, falls through to the last set of
// thresholds.
TGreyThresholds GreyThresholds(TKIVExplorerButtonShadingType shading) {
    switch (shading) {
    case stLight: return {205, 127, 68};
    case stDark: return {335, 274, 175};
    case stMedium: break;
    }
    return {553, 231, 57};
}

// Example: channels 128, 128, 128 sum to 384. With stMedium's 553, 231, 57 that is not above 553
// but is above 231, so the tone is clBtnHighlight. Sums run from 0 to 765.
TColor GreyTone(int sum, TKIVExplorerButtonShadingType shading) {
    const TGreyThresholds t = GreyThresholds(shading);
    if (sum > t.White) return clWhite;
    if (sum > t.Highlight) return clBtnHighlight;
    if (sum > t.Shadow) return clBtnShadow;
    return clBlack;
}

// bsSmall draws the top-left 16 x 16 of the glyph at 16 x 16, bsLarge draws the same 16 x 16 at 32
// x 32, and bsCustom draws the whole glyph at its own size.
TGlyphArea GlyphDrawArea(TKIVExplorerButtonButtonSize size, int glyphWidth, int glyphHeight) {
    switch (size) {
    case bsSmall: return {{0, 0, 16, 16}, 16, 16};
    case bsLarge: return {{0, 0, 16, 16}, 32, 32};
    case bsCustom: break;
    }
    return {{0, 0, glyphWidth, glyphHeight}, glyphWidth, glyphHeight};
}

void CreateGrayscaleBitmap(TBitmap* Dest, TBitmap* Source, TKIVExplorerButtonShadingType shading) {
    // The loop skips key pixels, so they keep whatever Assign put in Dest. An empty Source leaves
    // Dest as that assignment alone.
    Dest->Assign(Source);
    if (!Source->Empty()) {
        const TSurface& src = Source->Image();
        TSurface& dst = Dest->Image();
        const uint32_t key = src.At(0, 0);
        // The four tones as pixels of Dest's format, resolved once (system colours of the
        // current scheme).
        const bool mono = dst.Monochrome();
        auto toPixel = [mono](TColor c) {
            const uint32_t p = ColorRefToPixel(ColorToRGB(c));
            return mono ? pixel::NearestMono(p) : p;
        };
        // The tones are resolved to pixels once, before the loop; the per-pixel test below repeats
        // GreyTone's comparisons against them. On a monochrome Dest each tone is reduced to its
        // nearest mono pixel.
        const TGreyThresholds t = GreyThresholds(shading);
        const uint32_t white = toPixel(clWhite), light = toPixel(clBtnHighlight), shadow = toPixel(clBtnShadow),
                       black = toPixel(clBlack);
        for (int y = 0; y < src.Height(); ++y) {
            const uint32_t* in = src.Row(y);
            uint32_t* out = dst.Row(y);
            for (int x = 0; x < src.Width(); ++x) {
                const uint32_t p = in[x];
                if (p == key) continue;
                // The sum uses only the three low bytes, while the key test above compares the
                // whole pixel value.
                const int sum = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
                out[x] = sum > t.White ? white : sum > t.Highlight ? light : sum > t.Shadow ? shadow : black;
            }
        }
        Dest->Modified();
        Source->Dormant();
    }
}

void DrawTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, int X, int Y, bool transparent,
                           TKIVExplorerButtonButtonSize size, TColor parentColor) {
    if (transparent) {
        Canvas->Brush->SetStyle(bsClear);
        // The list is sized to the whole bitmap, so this path ignores size and draws the glyph at
        // its own dimensions.
        std::unique_ptr<TImageList> list(TImageList::CreateSize(Bitmap->Width(), Bitmap->Height()));
        list->SetDrawingStyle(dsTransparent);
        list->SetBkColor(clNone);
        TBitmap copy;
        copy.Assign(Bitmap);
        // AddMasked builds the mask from this key, so key pixels leave the canvas unchanged.
        const TColor key = copy.Pixels(0, 0);
        list->AddMasked(&copy, key);
        list->Draw(Canvas, X, Y, 0, true);
        return;
    }
    // A brush colour is painted solid (a clear brush left by the caller takes the colour).
    Canvas->Brush->SetColor(parentColor);
    Canvas->Brush->SetStyle(bsSolid);
    // BrushCopy puts the brush where the bitmap has the key colour, hence parentColor above. The
    // target takes the drawn size, for example 32 x 32 at (X, Y) from a 16 x 16 source for
    // bsLarge.
    const TColor key = Bitmap->Pixels(0, 0);
    const TGlyphArea area = GlyphDrawArea(size, Bitmap->Width(), Bitmap->Height());
    Canvas->BrushCopy({X, Y, X + area.Width, Y + area.Height}, Bitmap, area.Source, key);
}

void DrawDisabledBitmap(TCanvas* Canvas, int X, int Y, TBitmap* Bitmap, TKIVExplorerButtonButtonSize size) {
    if (Bitmap->Empty()) return;
    // The mask, one bit per pixel: set where the glyph has the conversion's background colour
    // (black), clear elsewhere, made in one pass over the glyph's pixels (the same result as
    // copying the glyph and converting the copy with a black brush, without the copy).
    const TSurface& glyph = Bitmap->Image();
    const int w = glyph.Width(), h = glyph.Height();
    TSurface mask(w, h);
    mask.SetMonochrome(true);
    const uint32_t black = ColorRefToPixel(ColorToRGB(clBlack));
    for (int y = 0; y < h; ++y) {
        const uint32_t* in = glyph.Row(y);
        uint32_t* out = mask.Row(y);
        for (int x = 0; x < w; ++x) out[x] = in[x] == black ? pixel::White : pixel::Black;
    }
    const TGlyphArea area = GlyphDrawArea(size, w, h);
    // The source of the two copies: a context straight on the mask's pixels.
    TDeviceContext maskContext(&mask, {0, 0}, TRegion(mask.BoundsRect()));
    HDC maskDC = &maskContext;
    auto pass = [&](TColor brush, int x, int y) {
        Canvas->Brush->SetColor(brush);
        Canvas->Brush->SetStyle(bsSolid);
        HDC dc = Canvas->Handle();
        // With text black and background white, the mask's white bits are set source bits. DSPDxax
        // then yields the brush where the source is set and the destination elsewhere, so only the
        // glyph's black pixels are painted.
        SetTextColor(dc, 0);
        SetBkColor(dc, 0xFFFFFF);
        // Only bsLarge stretches (16 x 16 to 32 x 32); the other presets copy at the source size.
        if (size == bsLarge)
            StretchBlt(dc, x, y, area.Width, area.Height, maskDC, area.Source.Left, area.Source.Top,
                       area.Source.Width(), area.Source.Height(), DSPDxax);
        else
            BitBlt(dc, x, y, area.Width, area.Height, maskDC, area.Source.Left, area.Source.Top, DSPDxax);
    };
    // The highlight goes first, one pixel down and right, so the shadow drawn second covers it
    // wherever they overlap.
    pass(clBtnHighlight, X + 1, Y + 1);
    pass(clBtnShadow, X, Y);
}

TBitmap* MakeCheckerPattern() {
    // The unique_ptr frees the bitmap if painting throws, and release hands ownership to the
    // caller. Cells with even x + y, such as (0, 0) and (1, 1), get clBtnHighlight: 32 of the 64.
    auto bitmap = std::make_unique<TBitmap>(8, 8);
    bitmap->Canvas->Brush->SetStyle(bsSolid);
    bitmap->Canvas->Brush->SetColor(clBtnFace);
    bitmap->Canvas->FillRect({0, 0, 8, 8});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 2 == 0) bitmap->Canvas->SetPixels(x, y, clBtnHighlight);
    bitmap->Dormant();
    return bitmap.release();
}

} // namespace kiv
