#include "graphics/Pixels.h"

#include <algorithm>
#include <optional>
#include <vector>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace vcl::pixel {

namespace {

// All ones when the lowest bit of b is set, else zero.
constexpr uint32_t BitMask(unsigned b) { return 0u - (b & 1u); }

// The function of d whose truth table is m (bit 0: the result for d = 0, bit 1: for d = 1).
constexpr uint32_t OfD(unsigned m, uint32_t d) { return (d & BitMask(m >> 1)) | (~d & BitMask(m)); }
// The function of s and d whose truth table is k (bits 0-1 for s = 0, bits 2-3 for s = 1).
constexpr uint32_t OfSD(unsigned k, uint32_t s, uint32_t d) { return (s & OfD(k >> 2, d)) | (~s & OfD(k & 3, d)); }

} // namespace

uint32_t Rop3(uint8_t index, uint32_t p, uint32_t s, uint32_t d) {
    // Split the truth table on P, then S, then D: every bit of the words at once, no branches.
    return ((p & OfSD(index >> 4u, s, d)) | (~p & OfSD(index & 15u, s, d))) & 0x00FFFFFF;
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

void FillRectPerPixel(TSurface& dst, TClip clip, const TRect& r, const TPattern& pattern, uint8_t rop) {
    if (r.IsEmpty()) return;
    const bool mono = dst.Monochrome();
    for (const TRect& c : clip) {
        TRect part;
        if (!ClipTo(dst, c, r, part)) continue;
        for (int y = part.Top; y < part.Bottom; ++y) {
            uint32_t* row = dst.Row(y);
            for (int x = part.Left; x < part.Right; ++x) {
                const uint32_t p = pattern.At(x, y, mono);
                row[x] = rop == 0xF0 ? p : Rop3(rop, p, 0, row[x]);
            }
        }
    }
}

void FillRect(TSurface& dst, TClip clip, const TRect& r, const TPattern& pattern, uint8_t rop) {
    if (r.IsEmpty()) return;
    const bool mono = dst.Monochrome();
    const bool solid = !pattern.Tile || pattern.Tile->Width() == 0 || pattern.Tile->Height() == 0;
    const bool tiledCopy = rop == 0xF0 && !solid;
    const uint32_t solidPixel = solid ? pattern.At(0, 0, mono) : 0;
    const ptrdiff_t stride = dst.Width();
    for (const TRect& c : clip) {
        TRect part;
        if (!ClipTo(dst, c, r, part)) continue;
        const int w = part.Width();
        uint32_t* first = dst.Row(part.Top) + part.Left;
        if (solid) {
            // The first row pixel by pixel, the others copied from it (a block copy beats a word
            // loop); a ROP other than PATCOPY folds to "keep these bits, set those" of each pixel.
            if (rop == 0xF0) {
                std::fill_n(first, w, solidPixel);
                if (static_cast<ptrdiff_t>(w) * part.Height() > 16384) {
                    // Beyond the first-level cache, copying reads what it writes: plain stores win.
                    for (uint32_t* row = first + stride; row < first + stride * part.Height(); row += stride)
                        std::fill_n(row, w, solidPixel);
                } else if (w < 16) {
                    // Narrow bands (vertical lines, frames): storing beats calling a block copy.
                    for (uint32_t* row = first + stride; row < first + stride * part.Height(); row += stride)
                        for (int i = 0; i < w; ++i) row[i] = solidPixel;
                } else if (w == stride) {
                    // Whole rows are one block: double the filled part until it covers them all.
                    const ptrdiff_t total = stride * part.Height();
                    for (ptrdiff_t done = w; done < total; done *= 2)
                        std::copy_n(first, std::min(done, total - done), first + done);
                } else {
                    for (uint32_t* row = first + stride; row < first + stride * part.Height(); row += stride)
                        std::copy_n(first, w, row);
                }
            } else {
                const uint32_t keep = Rop3(rop, solidPixel, 0, 0xFFFFFF), set = Rop3(rop, solidPixel, 0, 0);
                for (uint32_t* row = first; row < first + stride * part.Height(); row += stride)
                    for (int i = 0; i < w; ++i) row[i] = (row[i] & keep) | (~row[i] & set);
            }
            continue;
        }
        if (tiledCopy) {
            // A tiled copy repeats every tile-height rows: the first rows of a period are realised
            // (one tile width through the pattern, the rest of the row repeating it), the later
            // ones are copies of the row one tile height above.
            const TSurface& tile = *pattern.Tile;
            const int tileW = tile.Width(), tileH = tile.Height(), period = std::min(tileW, w);
            const bool monoToColour = tile.Monochrome() && !mono, colourToMono = !tile.Monochrome() && mono;
            int startX = (part.Left - pattern.OrgX) % tileW;
            if (startX < 0) startX += tileW;
            uint32_t* row = first;
            for (int y = part.Top; y < part.Bottom; ++y, row += stride) {
                if (y - part.Top >= tileH) {
                    std::copy_n(row - stride * tileH, w, row);
                    continue;
                }
                // One period from the tile row (realised as TPattern::At does), then doubled.
                int ty = (y - pattern.OrgY) % tileH;
                if (ty < 0) ty += tileH;
                const uint32_t* tileRow = tile.Row(ty);
                for (int k = 0, tx = startX; k < period; ++k, tx = tx + 1 == tileW ? 0 : tx + 1) {
                    const uint32_t v = tileRow[tx];
                    row[k] = monoToColour ? (v ? pattern.MonoOne : pattern.MonoZero) : colourToMono ? NearestMono(v) : v;
                }
                for (int filled = period; filled < w;) {
                    const int n = std::min(filled, w - filled);
                    std::copy_n(row, n, row + filled);
                    filled += n;
                }
            }
            continue;
        }
        for (int y = part.Top; y < part.Bottom; ++y) {
            uint32_t* row = dst.Row(y) + part.Left;
            for (int i = 0; i < w; ++i) row[i] = Rop3(rop, pattern.At(part.Left + i, y, mono), 0, row[i]);
        }
    }
}

namespace {

// A ROP with its pattern pixel fixed, as a function of source and destination: the four minterm
// masks (bits where the result is 1 for each combination of an S bit and a D bit).
struct TFixedPatternRop {
    uint32_t NotSNotD, NotSD, SNotD, SD;
    TFixedPatternRop(uint8_t rop, uint32_t p)
        : NotSNotD(Rop3(rop, p, 0, 0)), NotSD(Rop3(rop, p, 0, 0xFFFFFF)), SNotD(Rop3(rop, p, 0xFFFFFF, 0)),
          SD(Rop3(rop, p, 0xFFFFFF, 0xFFFFFF)) {}
    uint32_t operator()(uint32_t s, uint32_t d) const {
        return (~s & ((~d & NotSNotD) | (d & NotSD))) | (s & ((~d & SNotD) | (d & SD)));
    }
};

// A ROP with a solid (or unused) pattern applied to one source row over one destination row, one
// pixel each. When the formats differ the converted source takes only two values, so the ROP
// reduces to "keep these destination bits, set those" per value: (d & Keep[k]) | (~d & Set[k]).
class TRowRop {
public:
    TRowRop(uint8_t rop, uint32_t p, bool srcMono, bool dstMono, const TConversion& conv)
        : same_(srcMono == dstMono), srcMono_(srcMono), sourceBk_(conv.SourceBk), f_(rop, p) {
        for (int k = 0; k < 2; ++k) {
            const uint32_t sv = srcMono ? (k ? conv.BkColor : conv.TextColor) : (k ? White : Black);
            keep_[k] = Rop3(rop, p, sv, 0xFFFFFF);
            set_[k] = Rop3(rop, p, sv, 0);
        }
    }
    // Applies the ROP to `rows` rows of n pixels; the strides step from row to row.
    void operator()(uint32_t* row, ptrdiff_t stride, const uint32_t* srcRow, ptrdiff_t srcStride, int n,
                    int rows) const {
        if (same_) {
            const TFixedPatternRop f = f_;
            for (; rows > 0; --rows, row += stride, srcRow += srcStride)
                for (int i = 0; i < n; ++i) row[i] = f(srcRow[i], row[i]);
            return;
        }
        // The pair of the value is selected with a mask (all ones for the second value) instead of
        // a branch or an index, and the constants live in locals, so that the loops vectorise.
        const uint32_t keep0 = keep_[0], keepDiff = keep_[0] ^ keep_[1], set0 = set_[0], setDiff = set_[0] ^ set_[1];
        auto apply = [&](uint32_t& d, uint32_t m) {
            const uint32_t keep = keep0 ^ (keepDiff & m), set = set0 ^ (setDiff & m);
            d = (d & keep) | (~d & set);
        };
        const uint32_t bk = sourceBk_;
        for (; rows > 0; --rows, row += stride, srcRow += srcStride) {
            if (srcMono_) {
                for (int i = 0; i < n; ++i) apply(row[i], 0u - static_cast<uint32_t>(srcRow[i] != 0));
            } else {
                for (int i = 0; i < n; ++i) apply(row[i], 0u - static_cast<uint32_t>(srcRow[i] == bk));
            }
        }
    }

private:
    bool same_, srcMono_;
    uint32_t sourceBk_;
    TFixedPatternRop f_;
    uint32_t keep_[2], set_[2];
};

// Copies n pixels between rows that do not overlap. Short rows repeated many times (a stretched
// row, a gradient) are bound by stores; with AVX2 two 32-byte loads and stores per step keep
// the copy near the speed of memset, where memcpy's general path stays well below it.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void CopyRowAvx2(uint32_t* __restrict dst, const uint32_t* __restrict src, int n) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), b);
    }
    for (; i < n; ++i) dst[i] = src[i];
}

void CopyRow(uint32_t* dst, const uint32_t* src, int n) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && n >= 16) CopyRowAvx2(dst, src, n);
    else std::copy_n(src, n, dst);
}
#else
void CopyRow(uint32_t* dst, const uint32_t* src, int n) { std::copy_n(src, n, dst); }
#endif

void BlitImpl(TSurface& dst, TClip clip, int dx, int dy, int dw, int dh, const TSurface* src, int sx, int sy, int sw,
              int sh, const TPattern* pattern, uint8_t rop, const TConversion& conv, TStretchMode mode, bool fast) {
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
    // One source pixel per destination pixel, both read forwards: source rows are read directly.
    const bool unstretchedForward = fast && needS && !stretched && sw > 0 && dw > 0 && sh > 0 && dh > 0;
    const bool plainCopy = unstretchedForward && rop == 0xCC && srcMono == dstMono;
    const bool usesP = RopUsesP(rop);
    const bool solidP = !pat.Tile || pat.Tile->Width() == 0 || pat.Tile->Height() == 0;
    const uint32_t solidPixel = usesP && solidP ? pat.At(0, 0, dstMono) : 0;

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

    std::optional<TRowRop> rowRop;
    if (unstretchedForward && !plainCopy && (!usesP || solidP)) rowRop.emplace(rop, solidPixel, srcMono, dstMono, conv);
    // A stretched plain copy that samples one source pixel per destination pixel, read forwards
    // from a source rectangle wholly inside its surface: each destination row comes from one
    // source row, and a row with the same source row as the row above is a copy of that row.
    const bool sampledCopy = fast && needS && stretched && !combine && rop == 0xCC && srcMono == dstMono &&
                             sw > 0 && dw > 0 && sh > 0 && dh > 0 && sx >= 0 && sy >= 0 &&
                             sx + sw <= src->Width() && sy + sh <= src->Height();

    for (const TRect& c : clip) {
        TRect part;
        if (!ClipTo(dst, c, target, part)) continue;
        if (sampledCopy) {
            const int n = part.Width();
            const uint32_t* previous = nullptr;
            int previousSourceRow = -1;
            for (int y = part.Top; y < part.Bottom; ++y) {
                uint32_t* row = dst.Row(y) + part.Left;
                const int j = static_cast<int>(static_cast<int64_t>(y - dy) * ash / adh);
                const uint32_t* srcRow = src->Row(sy + j) + sx;
                if (asw == adw) {
                    // The source row stays in the nearest cache however often it repeats.
                    CopyRow(row, srcRow + (part.Left - dx), n);
                } else if (j == previousSourceRow) {
                    CopyRow(row, previous, n);
                } else {
                    for (int k = 0; k < n; ++k)
                        row[k] = srcRow[static_cast<int64_t>(part.Left + k - dx) * asw / adw];
                }
                previous = row;
                previousSourceRow = j;
            }
            continue;
        }
        if (unstretchedForward) {
            // Only the columns and rows that have a source pixel are touched.
            const int from = std::max(part.Left, dx - sx), to = std::min(part.Right, dx - sx + src->Width());
            const int top = std::max(part.Top, dy - sy), bottom = std::min(part.Bottom, dy - sy + src->Height());
            if (from >= to || top >= bottom) continue;
            uint32_t* row = dst.Row(top) + from;
            const uint32_t* srcRow = src->Row(sy + top - dy) + (from - dx + sx);
            const ptrdiff_t stride = dst.Width(), srcStride = src->Width();
            const int n = to - from;
            if (rowRop) {
                (*rowRop)(row, stride, srcRow, srcStride, n, bottom - top);
                continue;
            }
            if (plainCopy && n == stride && n == srcStride) {
                // Whole rows of surfaces of one width: a single block.
                std::copy_n(srcRow, static_cast<ptrdiff_t>(n) * (bottom - top), row);
                continue;
            }
            for (int y = top; y < bottom; ++y, row += stride, srcRow += srcStride) {
                if (plainCopy) {
                    std::copy_n(srcRow, n, row);
                } else {
                    for (int i = 0; i < n; ++i)
                        row[i] = Rop3(rop, pat.At(from + i, y, dstMono),
                                      ConvertPixel(srcRow[i], srcMono, dstMono, conv), row[i]);
                }
            }
            continue;
        }
        for (int y = part.Top; y < part.Bottom; ++y) {
            uint32_t* row = dst.Row(y);
            const int j = (y - dy) * ydir;
            for (int x = part.Left; x < part.Right; ++x) {
                const int i = (x - dx) * xdir;
                uint32_t s = 0;
                if (needS && !sample(i, j, s)) continue;
                uint32_t p = usesP ? pat.At(x, y, dstMono) : 0;
                row[x] = Rop3(rop, p, s, row[x]);
            }
        }
    }
}

} // namespace

void Blit(TSurface& dst, TClip clip, int dx, int dy, int dw, int dh, const TSurface* src, int sx, int sy, int sw,
          int sh, const TPattern* pattern, uint8_t rop, const TConversion& conv, TStretchMode mode) {
    BlitImpl(dst, clip, dx, dy, dw, dh, src, sx, sy, sw, sh, pattern, rop, conv, mode, true);
}

void BlitPerPixel(TSurface& dst, TClip clip, int dx, int dy, int dw, int dh, const TSurface* src, int sx, int sy,
                  int sw, int sh, const TPattern* pattern, uint8_t rop, const TConversion& conv, TStretchMode mode) {
    BlitImpl(dst, clip, dx, dy, dw, dh, src, sx, sy, sw, sh, pattern, rop, conv, mode, false);
}

namespace {

void KeyedBlitImpl(TSurface& dst, TClip clip, int dx, int dy, int dw, int dh, const TSurface& src, int sx, int sy,
                   int sw, int sh, uint32_t key, const TPattern* pattern, const TConversion& conv, bool fast) {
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
    if (fast && same && dstMono == srcMono && (!pattern || !pattern->Tile)) {
        // The common case (a glyph at its own size, solid brush): one compare per pixel, the rows
        // stepped by pointer.
        const uint32_t fill = pattern ? pattern->At(0, 0, dstMono) : 0;
        const ptrdiff_t stride = dst.Width(), srcStride = from->Width();
        for (const TRect& c : clip) {
            TRect part;
            if (!ClipTo(dst, c, target, part)) continue;
            const int x0 = std::max(part.Left, dx - sx), x1 = std::min(part.Right, dx - sx + from->Width());
            const int y0 = std::max(part.Top, dy - sy), y1 = std::min(part.Bottom, dy - sy + from->Height());
            if (x0 >= x1 || y0 >= y1) continue;
            const uint32_t* srcRow = from->Row(sy + y0 - dy) + (x0 - dx + sx);
            uint32_t* row = dst.Row(y0) + x0;
            const int n = x1 - x0;
            for (int rows = y1 - y0; rows > 0; --rows, row += stride, srcRow += srcStride) {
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

} // namespace

void KeyedBlit(TSurface& dst, TClip clip, int dx, int dy, int dw, int dh, const TSurface& src, int sx, int sy,
               int sw, int sh, uint32_t key, const TPattern* pattern, const TConversion& conv) {
    KeyedBlitImpl(dst, clip, dx, dy, dw, dh, src, sx, sy, sw, sh, key, pattern, conv, true);
}

void KeyedBlitPerPixel(TSurface& dst, TClip clip, int dx, int dy, int dw, int dh, const TSurface& src, int sx,
                       int sy, int sw, int sh, uint32_t key, const TPattern* pattern, const TConversion& conv) {
    KeyedBlitImpl(dst, clip, dx, dy, dw, dh, src, sx, sy, sw, sh, key, pattern, conv, false);
}

} // namespace vcl::pixel
