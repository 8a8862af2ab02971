// The glyph effects of the explorer button: the four-tone grey image, the glyph drawn without
// its key colour, the embossed glyph of a disabled button, and the shared checker pattern.
// The key colour of a glyph is the colour of its pixel (0, 0).
#pragma once

#include <vcl/vcl.h>

#include "ExplorerTypes.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"

namespace kiv {

/// Grey tones by S = red + green + blue of a pixel: white when S > White, clBtnHighlight when
/// S > Highlight, clBtnShadow when S > Shadow, else black.
struct TGreyThresholds {
    /// The channel sum above which a pixel turns white.
    int White, Highlight, /**< the sum above which it turns clBtnHighlight */ Shadow; ///< the sum above which it turns clBtnShadow
};
/// The thresholds of a shading type.
TGreyThresholds GreyThresholds(TKIVExplorerButtonShadingType shading);
/// The tone (clWhite, clBtnHighlight, clBtnShadow or clBlack, unresolved) of a channel sum.
vcl::TColor GreyTone(int sum, TKIVExplorerButtonShadingType shading);

/// Which part of a w x h glyph is drawn, and how large, for a button size preset.
struct TGlyphArea {
    /// The part of the glyph that is drawn.
    vcl::TRect Source;
    /// The drawn width.
    int Width, Height; ///< drawn size
};
/// The glyph area drawn for a size preset and a glyph of that size.
TGlyphArea GlyphDrawArea(TKIVExplorerButtonButtonSize size, int glyphWidth, int glyphHeight);

/// Makes Dest a copy of Source whose pixels, except those of the key colour, are replaced by
/// their grey tone; system tones are resolved when written. Source is left dormant.
void CreateGrayscaleBitmap(vcl::TBitmap* Dest, vcl::TBitmap* Source, TKIVExplorerButtonShadingType shading);

/// Draws the glyph at (X, Y) without its key colour. Transparent: the whole glyph at its own size
/// through a masked image list, leaving the canvas untouched under key pixels. Otherwise: the
/// area of GlyphDrawArea, key pixels painted in parentColor (the canvas brush takes that colour).
void DrawTransparentBitmap(vcl::TCanvas* Canvas, vcl::TBitmap* Bitmap, int X, int Y, bool transparent,
                           TKIVExplorerButtonButtonSize size, vcl::TColor parentColor);

/// Draws the embossed glyph of a disabled button: every pure black pixel of the glyph as
/// clBtnShadow at (X, Y), with a clBtnHighlight copy one pixel down and right drawn first; other
/// pixels leave the canvas unchanged. Sizes as GlyphDrawArea (bsLarge doubles 16 x 16 to 32 x 32).
void DrawDisabledBitmap(vcl::TCanvas* Canvas, int X, int Y, vcl::TBitmap* Bitmap, TKIVExplorerButtonButtonSize size);

/// A new 8 x 8 checker bitmap: clBtnFace, with clBtnHighlight where x + y is even. Left dormant.
vcl::TBitmap* MakeCheckerPattern();

} // namespace kiv
