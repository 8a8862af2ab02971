/*
 * Computes, without a window, where a button's caption and glyph slot sit inside its main part.
 * The main part's width F comes first, then the caption and slot sizes. One of three branches (no
 * glyph, glyph above or below, glyph left or right) then places them by alignment. A final
 * word-wrap clamp fixes TextRect.
 */
#include "ButtonLayout.h"

namespace kiv {

using vcl::taCenter;
using vcl::taLeftJustify;
using vcl::taRightJustify;

TButtonLayout ComputeLayout(const TLayoutInput& in) {
    TButtonLayout L;
    const int W = in.Width, H = in.Height;
    const int F = FaceWidthOf(W, in.DropDownStyle);
    L.FaceWidth = F;
    if (in.HasCaption) {
        L.Spacing = 2;
        L.TextW = in.MeasuredW;
        L.TextH = in.MeasuredH;
    }
    // The caption never exceeds F - 4; with no caption TextW stays 0.
    if (L.TextW > F - 4) L.TextW = F - 4;

    switch (in.ButtonSize) {
    case bsSmall: L.GlyphW = L.GlyphH = 16; break;
    case bsLarge: L.GlyphW = L.GlyphH = 32; break;
    case bsCustom:
        L.GlyphW = in.BitmapWidth;
        L.GlyphH = in.BitmapHeight;
        break;
    }
    // In ddsIExplorer the slot widens by 10 when a popup is assigned, or when a menu is assigned
    // with the mark. MarkBeside needs the mark in both cases.
    if (((in.PopupMark && in.HasMenu) || in.HasPopup) && in.DropDownStyle == ddsIExplorer) L.GlyphW += 10;
    L.MarkBeside = in.PopupMark && (in.HasMenu || in.HasPopup) && in.DropDownStyle == ddsIExplorer;

    // Glyph presence comes from the bitmap, not the slot: a bsSmall button with no bitmap takes
    // the caption-only branch.
    const bool glyph = in.BitmapWidth > 0 && in.BitmapHeight > 0;
    const int S = L.Spacing;
    int& TX = L.TextX;
    int& TY = L.TextY;
    int& TW = L.TextW;
    int& GX = L.GlyphX;
    int& GY = L.GlyphY;
    const int TH = L.TextH, GW = L.GlyphW, GH = L.GlyphH;
    if (!glyph) {
        // Only the menu makes room for the mark here, whatever the drop-down style.
        L.Block = TW;
        if (in.HasMenu && in.PopupMark) {
            // Block adds 10 for the mark, and the caption shrinks to F - 14 so that caption and
            // mark both fit.
            L.Block = TW + 10;
            if (TW > F - 14) TW = F - 14;
        }
        TY = (H - TH) / 2;
        switch (in.Alignment) {
        case taLeftJustify: TX = 3; break;
        case taRightJustify: TX = F - L.Block - 3; break;
        case taCenter: TX = (F - L.Block) / 2; break;
        }
    } else if (in.Layout == blBitmapTop || in.Layout == blBitmapBottom) {
        if (in.Layout == blBitmapTop) {
            // Caption, glyph and gap form one block of TH + GH + S, centred vertically.
            GY = (H - (TH + GH + S)) / 2;
            TY = GY + GH + S;
        } else {
            TY = (H - (TH + GH + S)) / 2;
            GY = TY + TH + S;
        }
        switch (in.Alignment) {
        case taLeftJustify:
            TX = 3;
            GX = 3;
            break;
        case taRightJustify:
            TX = F - TW - 3;
            GX = F - GW - 3;
            break;
        case taCenter:
            GX = (F - GW) / 2;
            TX = (F - TW) / 2;
            break;
        }
    } else {
        // Example: width 75 in ddsOffice gives F = 64. bsSmall (GW 16) with a 40 x 13 caption
        // needs 58, not over 60, so TW stays 40. At height 22, GY = 3 and TY = 4; centred, GX =
        // (64 - 58) / 2 = 3 and TX = 21.
        if (F - 4 < GW + TW + S) TW = F - 4 - S - GW;
        GY = (H - GH) / 2;
        TY = (H - TH) / 2;
        if (in.Layout == blBitmapLeft) {
            switch (in.Alignment) {
            case taLeftJustify:
                GX = 3;
                TX = GX + GW + S;
                break;
            case taRightJustify:
                TX = F - TW - 3;
                GX = TX - GW - S;
                break;
            case taCenter:
                GX = (F - (GW + TW + S)) / 2;
                TX = GX + GW + S;
                break;
            }
        } else {
            switch (in.Alignment) {
            case taLeftJustify:
                TX = 3;
                GX = TX + TW + S;
                break;
            case taRightJustify:
                GX = F - GW - 3;
                TX = GX - TW - S;
                break;
            case taCenter:
                TX = (F - (GW + TW + S)) / 2;
                GX = TX + TW + S;
                break;
            }
        }
    }
    // With word wrap, the caption ends at least 5 pixels before F.
    if (in.WordWrap && TX + TW > F - 5) TW = F - TX - 5;
    L.TextRect = {TX, TY, TX + TW, TY + TH};
    return L;
}

} // namespace kiv
