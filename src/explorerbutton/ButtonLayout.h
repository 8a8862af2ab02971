// Where the explorer button puts its caption and glyph: a pure function of the button's size,
// options and the measured caption, so that every layout can be checked as numbers.
#pragma once

#include <vcl/vcl.h>

#include "ExplorerTypes.h"
#include "controls/Controls.h"

namespace kiv {

// The width of the main part: the whole button, less the 11-pixel arrow part of ddsOffice.
constexpr int ArrowPartWidth = 11;
constexpr int FaceWidthOf(int width, TKIVExplorerButtonDropDownStyle style) {
    return style == ddsOffice ? width - ArrowPartWidth : width;
}

struct TLayoutInput {
    int Width = 0, Height = 0;
    TKIVExplorerButtonDropDownStyle DropDownStyle = ddsIExplorer;
    vcl::TAlignment Alignment = vcl::taCenter;
    TKIVExplorerButtonLayout Layout = blBitmapTop;
    TKIVExplorerButtonButtonSize ButtonSize = bsCustom;
    int BitmapWidth = 0, BitmapHeight = 0; // 0 x 0: no glyph
    bool HasCaption = false;               // a caption is drawn (not boIconOnly, not empty)
    int MeasuredW = 0, MeasuredH = 0;      // the caption block as measured (width limit FaceWidth - 4)
    bool PopupMark = false;                // boPopupMark
    bool WordWrap = false;                 // boWordWrap
    bool HasMenu = false;                  // DropDownMenu assigned
    bool HasPopup = false;                 // ExplorerPopup assigned
};

struct TButtonLayout {
    int FaceWidth = 0;
    int Spacing = 0;
    int TextX = 0, TextY = 0, TextW = 0, TextH = 0;
    int GlyphX = 0, GlyphY = 0, GlyphW = 0, GlyphH = 0;
    int Block = 0; // width used to align a caption-only button
    vcl::TRect TextRect;
    bool MarkBeside = false; // a drop-down mark is drawn beside the contents
};

TButtonLayout ComputeLayout(const TLayoutInput& in);

// The two drop-down mark shapes: ddsIExplorer a 7-pixel bar over a 5-3-1 triangle, whose top
// row is Y - 1; ddsOffice the triangle alone, rows Y to Y + 2. Calls set(x, y) per pixel.
template <class F> void ForEachPopupMarkPixel(int X, int Y, TKIVExplorerButtonDropDownStyle style, F set) {
    if (style == ddsIExplorer)
        for (int x = X; x <= X + 6; ++x) set(x, Y - 1);
    for (int x = X + 1; x <= X + 5; ++x) set(x, Y);
    for (int x = X + 2; x <= X + 4; ++x) set(x, Y + 1);
    set(X + 3, Y + 2);
}

} // namespace kiv
