// The pixel rules of the drawing layer, in one place: raster operations, colour/monochrome
// conversion, pattern tiling, rectangle fills, blits (with stretching) and line rasterising.
// Everything here works in surface coordinates and clips to the given rectangles and the surface.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <span>

#include "graphics/Rect.h"
#include "graphics/Surface.h"

namespace vcl::pixel {

constexpr uint32_t Black = 0x000000;
constexpr uint32_t White = 0xFFFFFF;

// A ternary raster operation by its 8-bit index (bits 16..23 of the ROP code): output bit i for
// P = bit 2 of i, S = bit 1, D = bit 0, applied to every bit of the pixel words.
uint32_t Rop3(uint8_t index, uint32_t p, uint32_t s, uint32_t d);
constexpr uint8_t RopIndex(uint32_t ropCode) { return static_cast<uint8_t>((ropCode >> 16) & 0xFF); }
// Whether a ROP index reads the pattern, the source or the destination.
constexpr bool RopUsesP(uint8_t i) { return ((i >> 4) & 0x0F) != (i & 0x0F); }
constexpr bool RopUsesS(uint8_t i) { return ((i >> 2) & 0x33) != (i & 0x33); }
constexpr bool RopUsesD(uint8_t i) { return ((i >> 1) & 0x55) != (i & 0x55); }
// A binary raster operation (SetROP2, R2_BLACK = 1 .. R2_WHITE = 16): the code minus one is the
// truth table over (P = bit 1, D = bit 0).
uint32_t Rop2(int r2, uint32_t p, uint32_t d);

// The nearest of black and white (how a colour is realised on a monochrome surface).
uint32_t NearestMono(uint32_t pixel);

// Where pattern pixels come from: one solid pixel or a tile repeated from an origin (the surface
// position of tile pixel (0,0)). A monochrome tile maps its 0 bits to MonoZero and its 1 bits to
// MonoOne when painted on a colour surface.
struct TPattern {
    const TSurface* Tile = nullptr;
    uint32_t Solid = 0;
    int OrgX = 0;
    int OrgY = 0;
    uint32_t MonoZero = Black;
    uint32_t MonoOne = White;

    static TPattern SolidColor(uint32_t pixel) { return TPattern{nullptr, pixel}; }
    // The pattern pixel at surface position (x, y), realised for a destination that is or is not
    // monochrome.
    uint32_t At(int x, int y, bool destMono) const;
};

// How a source is converted to the destination's format: a monochrome source onto a colour
// destination takes TextColor for 0 bits and BkColor for 1 bits (the destination's colours); a
// colour source onto a monochrome destination gives 1 (white) where it equals SourceBk, else 0.
struct TConversion {
    uint32_t TextColor = Black;
    uint32_t BkColor = White;
    uint32_t SourceBk = White;
};
uint32_t ConvertPixel(uint32_t s, bool srcMono, bool dstMono, const TConversion& conv);

// Shrinking modes of StretchBlt.
enum class TStretchMode { BlackOnWhite = 1, WhiteOnBlack = 2, ColorOnColor = 3 };

using TClip = std::span<const TRect>;

// Sets one pixel (realised for the surface) when it lies inside the clip.
void Plot(TSurface& dst, TClip clip, int x, int y, uint32_t pixel, int rop2 = 13);
// Fills r with the pattern through the ROP index (0xF0 = PATCOPY), clipped.
void FillRect(TSurface& dst, TClip clip, const TRect& r, const TPattern& pattern, uint8_t rop = 0xF0);
// Combines the source rectangle (source coordinates; the extents may be negative to mirror) into
// the destination rectangle (surface coordinates; extents may be negative too) through the ROP
// index, stretching by nearest neighbour, clipped. src may be null when the ROP ignores it.
void Blit(TSurface& dst, TClip clip, int dx, int dy, int dw, int dh, const TSurface* src, int sx, int sy, int sw,
          int sh, const TPattern* pattern, uint8_t rop, const TConversion& conv,
          TStretchMode mode = TStretchMode::ColorOnColor);

// The same rules evaluated one destination pixel at a time with no shortcuts: what the fast paths
// of FillRect and Blit (row copies, tiled rows, ROPs folded for a fixed pattern or a two-valued
// source) must reproduce exactly.
void FillRectPerPixel(TSurface& dst, TClip clip, const TRect& r, const TPattern& pattern, uint8_t rop = 0xF0);
void BlitPerPixel(TSurface& dst, TClip clip, int dx, int dy, int dw, int dh, const TSurface* src, int sx, int sy,
                  int sw, int sh, const TPattern* pattern, uint8_t rop, const TConversion& conv,
                  TStretchMode mode = TStretchMode::ColorOnColor);

// Calls plot(x, y) for every pixel of the line from (x0, y0) up to but not including (x1, y1)
// (Bresenham, the major axis stepping one pixel at a time).
template <class F> void LinePoints(int x0, int y0, int x1, int y1, F&& plot) {
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    if (dx >= dy) {
        int err = 2 * dy - dx;
        for (int i = 0; i < dx; ++i) {
            plot(x0, y0);
            if (err > 0 || (err == 0 && sx < 0)) {
                y0 += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x0 += sx;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = 0; i < dy; ++i) {
            plot(x0, y0);
            if (err > 0 || (err == 0 && sy < 0)) {
                x0 += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y0 += sy;
        }
    }
}

} // namespace vcl::pixel

namespace vcl::pixel {

// Copies (stretching like Blit with SRCCOPY) and paints the source pixels equal to `key` with the
// pattern instead: the colour replacement of a brush copy. Formats are converted as in Blit.
void KeyedBlit(TSurface& dst, TClip clip, int dx, int dy, int dw, int dh, const TSurface& src, int sx, int sy,
               int sw, int sh, uint32_t key, const TPattern* pattern, const TConversion& conv);
// KeyedBlit one pixel at a time, without the row shortcut for a glyph at its own size.
void KeyedBlitPerPixel(TSurface& dst, TClip clip, int dx, int dy, int dw, int dh, const TSurface& src, int sx,
                       int sy, int sw, int sh, uint32_t key, const TPattern* pattern, const TConversion& conv);

} // namespace vcl::pixel
