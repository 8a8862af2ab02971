// Integer points and rectangles. Right and Bottom are exclusive, as in every fill and frame
// operation of the canvas.
#pragma once

namespace vcl {

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    TPoint TopLeft() const { return {Left, Top}; }
    TPoint BottomRight() const { return {Right, Bottom}; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

inline TPoint Point(int x, int y) { return {x, y}; }
inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
inline TRect Bounds(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }


// The rectangle functions of the classic API: pointer or reference arguments, Boolean results.
inline bool SetRect(TRect* r, int left, int top, int right, int bottom) {
    if (!r) return false;
    *r = {left, top, right, bottom};
    return true;
}
inline bool SetRectEmpty(TRect* r) { return SetRect(r, 0, 0, 0, 0); }
inline bool IsRectEmpty(const TRect* r) { return !r || r->IsEmpty(); }
inline bool IsRectEmpty(const TRect& r) { return r.IsEmpty(); }
inline bool EqualRect(const TRect* a, const TRect* b) { return a && b && *a == *b; }
inline bool EqualRect(const TRect& a, const TRect& b) { return a == b; }
inline bool PtInRect(const TRect* r, TPoint p) {
    return r && p.X >= r->Left && p.X < r->Right && p.Y >= r->Top && p.Y < r->Bottom;
}
inline bool PtInRect(const TRect& r, TPoint p) { return PtInRect(&r, p); }
inline bool OffsetRect(TRect* r, int dx, int dy) {
    if (!r) return false;
    r->Left += dx;
    r->Right += dx;
    r->Top += dy;
    r->Bottom += dy;
    return true;
}
inline bool OffsetRect(TRect& r, int dx, int dy) { return OffsetRect(&r, dx, dy); }
// Moves each side outward by dx / dy (inward for negative values).
inline bool InflateRect(TRect* r, int dx, int dy) {
    if (!r) return false;
    r->Left -= dx;
    r->Right += dx;
    r->Top -= dy;
    r->Bottom += dy;
    return true;
}
inline bool InflateRect(TRect& r, int dx, int dy) { return InflateRect(&r, dx, dy); }
// The common part of a and b; an empty result sets dst to (0,0,0,0) and returns false.
inline bool IntersectRect(TRect* dst, const TRect* a, const TRect* b) {
    if (!dst || !a || !b) return false;
    TRect r{a->Left > b->Left ? a->Left : b->Left, a->Top > b->Top ? a->Top : b->Top,
            a->Right < b->Right ? a->Right : b->Right, a->Bottom < b->Bottom ? a->Bottom : b->Bottom};
    if (r.IsEmpty()) {
        *dst = {};
        return false;
    }
    *dst = r;
    return true;
}
inline bool IntersectRect(TRect& dst, const TRect& a, const TRect& b) { return IntersectRect(&dst, &a, &b); }
// The smallest rectangle holding a and b; empty rectangles are ignored. False when both are empty.
inline bool UnionRect(TRect* dst, const TRect* a, const TRect* b) {
    if (!dst || !a || !b) return false;
    if (a->IsEmpty() && b->IsEmpty()) {
        *dst = {};
        return false;
    }
    if (a->IsEmpty()) *dst = *b;
    else if (b->IsEmpty()) *dst = *a;
    else
        *dst = {a->Left < b->Left ? a->Left : b->Left, a->Top < b->Top ? a->Top : b->Top,
                a->Right > b->Right ? a->Right : b->Right, a->Bottom > b->Bottom ? a->Bottom : b->Bottom};
    return true;
}
inline bool UnionRect(TRect& dst, const TRect& a, const TRect& b) { return UnionRect(&dst, &a, &b); }

} // namespace vcl
