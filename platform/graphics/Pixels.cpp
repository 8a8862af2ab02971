#include "graphics/Pixels.h"

#include <algorithm>
#include <vector>

namespace vcl::pixel {

uint32_t Rop3(uint8_t index, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((index >> i) & 1)) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r & 0x00FFFFFF;
}

uint32_t Rop2(int r2, uint32_t p, uint32_t d) {
    unsigned index = static_cast<unsigned>(r2 - 1) & 0x0F;
    uint32_t r = 0;
    for (int i = 0; i < 4; ++i) {
        if (!((index >> i) & 1)) continue;
        r |= ((i & 2) ? p : ~p) & ((i & 1) ? d : ~d);
    }
    return r & 0x00FFFFFF;
}

uint32_t NearestMono(uint32_t pixel) {
    int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    // Squared distance to black against squared distance to white.
    int toBlack = r * r + g * g + b * b;
    int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    return toWhite < toBlack ? White : Black;
}

uint32_t TPattern::At(int x, int y, bool destMono) const {
    if (!Tile || Tile->Width() == 0 || Tile->Height() == 0) return destMono ? NearestMono(Solid) : Solid;
    int w = Tile->Width(), h = Tile->Height();
    int px = (x - OrgX) % w, py = (y - OrgY) % h;
    if (px < 0) px += w;
    if (py < 0) py += h;
    uint32_t v = Tile->At(px, py);
    if (Tile->Monochrome() && !destMono) return v ? MonoOne : MonoZero;
    if (!Tile->Monochrome() && destMono) return NearestMono(v);
    return v;
}

uint32_t ConvertPixel(uint32_t s, bool srcMono, bool dstMono, const TConversion& conv) {
    if (srcMono && !dstMono) return s ? conv.BkColor : conv.TextColor;
    if (!srcMono && dstMono) return s == conv.SourceBk ? White : Black;
    return s;
}

namespace {

// Intersects r with the surface and one clip rectangle.
bool ClipTo(const TSurface& dst, const TRect& clip, const TRect& r, TRect& out) {
    TRect bounds = dst.BoundsRect();
    return IntersectRect(&out, &r, &clip) && IntersectRect(&out, &out, &bounds);
}

} // namespace

void Plot(TSurface& dst, TClip clip, int x, int y, uint32_t pixel, int rop2) {
    if (!dst.Contains(x, y)) return;
    for (const TRect& c : clip) {
        if (!PtInRect(c, {x, y})) continue;
        uint32_t p = dst.Monochrome() ? NearestMono(pixel) : pixel;
        dst.Set(x, y, rop2 == 13 ? p : Rop2(rop2, p, dst.At(x, y)));
        return;
    }
}

void FillRect(TSurface& dst, TClip clip, const TRect& r, const TPattern& pattern, uint8_t rop) {
    if (r.IsEmpty()) return;
    const bool mono = dst.Monochrome();
    const bool solidCopy = rop == 0xF0 && !pattern.Tile;
    const uint32_t solid = mono ? NearestMono(pattern.Solid) : pattern.Solid;
    for (const TRect& c : clip) {
        TRect part;
        if (!ClipTo(dst, c, r, part)) continue;
        const int w = part.Width();
        if (solidCopy) {
            uint32_t* row = dst.Row(part.Top) + part.Left;
            const ptrdiff_t stride = dst.Width();
            if (w < 8) { // narrow bands: a plain loop beats the vectorised fill's set-up
                for (int y = part.Top; y < part.Bottom; ++y, row += stride)
                    for (int i = 0; i < w; ++i) row[i] = solid;
            } else {
                for (int y = part.Top; y < part.Bottom; ++y, row += stride) std::fill_n(row, w, solid);
            }
            continue;
        }
        if (rop == 0xF0 && pattern.Tile && pattern.Tile->Width() > 0) {
            // A tiled copy: realise one period of the row, then repeat it across.
            const int period = std::min(pattern.Tile->Width(), w);
            uint32_t stackRow[64];
            std::vector<uint32_t> heapRow;
            uint32_t* tile = stackRow;
            if (period > 64) {
                heapRow.resize(static_cast<size_t>(period));
                tile = heapRow.data();
            }
            for (int y = part.Top; y < part.Bottom; ++y) {
                for (int k = 0; k < period; ++k) tile[k] = pattern.At(part.Left + k, y, mono);
                uint32_t* row = dst.Row(y) + part.Left;
                for (int i = 0; i < w; i += period) std::copy_n(tile, std::min(period, w - i), row + i);
            }
            continue;
        }
        for (int y = part.Top; y < part.Bottom; ++y) {
            uint32_t* row = dst.Row(y) + part.Left;
            for (int i = 0; i < w; ++i) {
                uint32_t p = pattern.At(part.Left + i, y, mono);
                row[i] = rop == 0xF0 ? p : Rop3(rop, p, 0, row[i]);
            }
        }
    }
}

void Blit(TSurface& dst, TClip clip, int dx, int dy, int dw, int dh, const TSurface* src, int sx, int sy, int sw,
          int sh, const TPattern* pattern, uint8_t rop, const TConversion& conv, TStretchMode mode) {
    if (dw == 0 || dh == 0) return;
    const bool needS = RopUsesS(rop);
    if (needS && (!src || sw == 0 || sh == 0)) return;
    // Reading from the surface being written: work from a copy of it.
    TSurface copy;
    if (needS && src == &dst) {
        copy = dst;
        src = &copy;
    }
    const int adw = std::abs(dw), adh = std::abs(dh), asw = std::abs(sw), ash = std::abs(sh);
    const int xdir = dw < 0 ? -1 : 1, ydir = dh < 0 ? -1 : 1;
    const int sxdir = sw < 0 ? -1 : 1, sydir = sh < 0 ? -1 : 1;
    const TRect area = dw > 0 ? TRect{dx, 0, dx + dw, 0} : TRect{dx + dw + 1, 0, dx + 1, 0};
    TRect target{area.Left, dh > 0 ? dy : dy + dh + 1, area.Right, dh > 0 ? dy + dh : dy + 1};
    const bool dstMono = dst.Monochrome();
    const bool srcMono = src && src->Monochrome();
    const bool stretched = adw != asw || adh != ash;
    const bool combine = stretched && mode != TStretchMode::ColorOnColor && (asw > adw || ash > adh);
    TPattern solidBlack = TPattern::SolidColor(0);
    const TPattern& pat = pattern ? *pattern : solidBlack;
    const bool plainCopy = rop == 0xCC && !stretched && srcMono == dstMono && sw > 0 && dw > 0;
    const bool unstretchedForward = needS && !stretched && sw > 0 && dw > 0 && sh > 0 && dh > 0;
    const bool usesP = RopUsesP(rop);
    const bool solidP = !pat.Tile || pat.Tile->Width() == 0 || pat.Tile->Height() == 0;
    const uint32_t solidPixel = solidP ? pat.At(0, 0, dstMono) : 0;

    // Source sample for destination offset (i, j) from the origin corner; false when outside.
    auto sample = [&](int i, int j, uint32_t& out) {
        int i0 = static_cast<int>(static_cast<int64_t>(i) * asw / adw);
        int j0 = static_cast<int>(static_cast<int64_t>(j) * ash / adh);
        int i1 = combine ? std::max(i0 + 1, static_cast<int>(static_cast<int64_t>(i + 1) * asw / adw)) : i0 + 1;
        int j1 = combine ? std::max(j0 + 1, static_cast<int>(static_cast<int64_t>(j + 1) * ash / adh)) : j0 + 1;
        bool first = true;
        uint32_t v = 0;
        for (int jj = j0; jj < j1; ++jj)
            for (int ii = i0; ii < i1; ++ii) {
                int x = sx + sxdir * ii, y = sy + sydir * jj;
                if (!src->Contains(x, y)) return false;
                uint32_t s = src->At(x, y);
                if (first) v = s;
                else v = mode == TStretchMode::WhiteOnBlack ? (v | s) : (v & s);
                first = false;
            }
        out = ConvertPixel(v, srcMono, dstMono, conv);
        return true;
    };

    for (const TRect& c : clip) {
        TRect part;
        if (!ClipTo(dst, c, target, part)) continue;
        for (int y = part.Top; y < part.Bottom; ++y) {
            uint32_t* row = dst.Row(y);
            const int j = (y - dy) * ydir;
            if (plainCopy) {
                const int srcY = sy + j;
                if (srcY < 0 || srcY >= src->Height()) continue;
                int from = std::max(part.Left, dx - sx), to = std::min(part.Right, dx - sx + src->Width());
                if (from < to) std::copy_n(src->Row(srcY) + (from - dx + sx), to - from, row + from);
                continue;
            }
            if (unstretchedForward) {
                // One source pixel per destination pixel: read the source row directly.
                const int srcY = sy + j;
                if (srcY < 0 || srcY >= src->Height()) continue;
                const int from = std::max(part.Left, dx - sx), to = std::min(part.Right, dx - sx + src->Width());
                const uint32_t* srcRow = src->Row(srcY) + (sx - dx);
                for (int x = from; x < to; ++x) {
                    const uint32_t sv = ConvertPixel(srcRow[x], srcMono, dstMono, conv);
                    const uint32_t p = !usesP ? 0 : solidP ? solidPixel : pat.At(x, y, dstMono);
                    row[x] = Rop3(rop, p, sv, row[x]);
                }
                continue;
            }
            for (int x = part.Left; x < part.Right; ++x) {
                const int i = (x - dx) * xdir;
                uint32_t s = 0;
                if (needS && !sample(i, j, s)) continue;
                uint32_t p = RopUsesP(rop) ? pat.At(x, y, dstMono) : 0;
                row[x] = Rop3(rop, p, s, row[x]);
            }
        }
    }
}

void KeyedBlit(TSurface& dst, TClip clip, int dx, int dy, int dw, int dh, const TSurface& src, int sx, int sy,
               int sw, int sh, uint32_t key, const TPattern* pattern, const TConversion& conv) {
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    const TSurface* from = &src;
    TSurface copy;
    if (from == &dst) {
        copy = dst;
        from = &copy;
    }
    const bool dstMono = dst.Monochrome(), srcMono = from->Monochrome();
    const TRect target{dx, dy, dx + dw, dy + dh};
    const bool same = dw == sw && dh == sh;
    if (same && dstMono == srcMono && (!pattern || !pattern->Tile)) {
        // The common case (a glyph at its own size, solid brush): one compare per pixel.
        const uint32_t fill = pattern ? pattern->At(0, 0, dstMono) : 0;
        for (const TRect& c : clip) {
            TRect part;
            if (!ClipTo(dst, c, target, part)) continue;
            const int x0 = std::max(part.Left, dx - sx), x1 = std::min(part.Right, dx - sx + from->Width());
            for (int y = part.Top; y < part.Bottom; ++y) {
                const int srcY = sy + y - dy;
                if (srcY < 0 || srcY >= from->Height() || x0 >= x1) continue;
                const uint32_t* srcRow = from->Row(srcY) + (x0 - dx + sx);
                uint32_t* row = dst.Row(y) + x0;
                const int n = x1 - x0;
                if (pattern) {
                    for (int i = 0; i < n; ++i) row[i] = srcRow[i] == key ? fill : srcRow[i];
                } else {
                    for (int i = 0; i < n; ++i)
                        if (srcRow[i] != key) row[i] = srcRow[i];
                }
            }
        }
        return;
    }
    for (const TRect& c : clip) {
        TRect part;
        if (!ClipTo(dst, c, target, part)) continue;
        for (int y = part.Top; y < part.Bottom; ++y) {
            const int srcY = sy + (same ? y - dy : static_cast<int>(static_cast<int64_t>(y - dy) * sh / dh));
            if (srcY < 0 || srcY >= from->Height()) continue;
            const uint32_t* srcRow = from->Row(srcY);
            uint32_t* row = dst.Row(y);
            for (int x = part.Left; x < part.Right; ++x) {
                const int srcX = sx + (same ? x - dx : static_cast<int>(static_cast<int64_t>(x - dx) * sw / dw));
                if (srcX < 0 || srcX >= from->Width()) continue;
                const uint32_t s = srcRow[srcX];
                if (s == key) {
                    if (pattern) row[x] = pattern->At(x, y, dstMono);
                } else {
                    row[x] = ConvertPixel(s, srcMono, dstMono, conv);
                }
            }
        }
    }
}

} // namespace vcl::pixel
