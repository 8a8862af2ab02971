// Where the explorer button puts its caption and glyph: a pure function of the button's size,
// options and the measured caption, so that every layout can be checked as numbers.
#pragma once

#include <vcl/vcl.h>

#include "ExplorerTypes.h"
#include "controls/Controls.h"

namespace kiv {

/// The width of the arrow part of a ddsOffice button.
constexpr int ArrowPartWidth = 11;
/// The width of the main part: the whole button, less the 11-pixel arrow part of ddsOffice.
constexpr int FaceWidthOf(int width, TKIVExplorerButtonDropDownStyle style) {
    return style == ddsOffice ? width - ArrowPartWidth : width;
}

/// What the layout of a button depends on: its size, settings and measured caption.
struct TLayoutInput {
    /// The button's width.
    int Width = 0, Height = 0; ///< the button's height
    /// Whether the whole button or an arrow part drops down.
    TKIVExplorerButtonDropDownStyle DropDownStyle = ddsIExplorer;
    /// The caption's alignment.
    vcl::TAlignment Alignment = vcl::taCenter;
    /// Where the glyph sits relative to the caption.
    TKIVExplorerButtonLayout Layout = blBitmapTop;
    /// The size preset (bsSmall and bsLarge use 16 and 32 pixel glyph slots).
    TKIVExplorerButtonButtonSize ButtonSize = bsCustom;
    /// The glyph's width.
    int BitmapWidth = 0, BitmapHeight = 0; ///< 0 x 0: no glyph
    bool HasCaption = false;               ///< a caption is drawn (not boIconOnly, not empty)
    /// The measured caption's width.
    int MeasuredW = 0, MeasuredH = 0;      ///< the caption block as measured (width limit FaceWidth - 4)
    bool PopupMark = false;                ///< boPopupMark
    bool WordWrap = false;                 ///< boWordWrap
    bool HasMenu = false;                  ///< DropDownMenu assigned
    bool HasPopup = false;                 ///< ExplorerPopup assigned
    /// Equal input gives an equal layout.
    friend bool operator==(const TLayoutInput&, const TLayoutInput&) = default;
};

/// Where Paint puts the caption and the glyph of a button.
struct TButtonLayout {
    /// The width of the main part (FaceWidthOf).
    int FaceWidth = 0;
    /// The gap between glyph and caption (2 with a caption, else 0).
    int Spacing = 0;
    /// The caption's left edge.
    int TextX = 0, TextY = 0, /**< the caption's top edge */ TextW = 0, /**< the caption's width */ TextH = 0; ///< the caption's height
    /// The glyph slot's left edge.
    int GlyphX = 0, GlyphY = 0, /**< the glyph slot's top edge */ GlyphW = 0, /**< the glyph slot's width */ GlyphH = 0; ///< the glyph slot's height
    int Block = 0; ///< width used to align a caption-only button
    /// The rectangle the caption is drawn in.
    vcl::TRect TextRect;
    bool MarkBeside = false; ///< a drop-down mark is drawn beside the contents
};

/// Computes the layout of a button from its input.
TButtonLayout ComputeLayout(const TLayoutInput& in);

/// The two drop-down mark shapes: ddsIExplorer a 7-pixel bar over a 5-3-1 triangle, whose top
/// row is Y - 1; ddsOffice the triangle alone, rows Y to Y + 2. Calls set(x, y) per pixel.
template <class F> void ForEachPopupMarkPixel(int X, int Y, TKIVExplorerButtonDropDownStyle style, F set) {
    if (style == ddsIExplorer)
        for (int x = X; x <= X + 6; ++x) set(x, Y - 1);
    for (int x = X + 1; x <= X + 5; ++x) set(x, Y);
    for (int x = X + 2; x <= X + 4; ++x) set(x, Y + 1);
    set(X + 3, Y + 2);
}

} // namespace kiv
