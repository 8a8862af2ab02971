// TRegion: an area made of non-overlapping rectangles, for clipping and visible regions.
#pragma once

#include <cstddef>
#include <span>

#include "graphics/Rect.h"
#include "graphics/RectList.h"

namespace vcl {

class TRegion {
public:
    TRegion() = default;
    explicit TRegion(const TRect& r) { Union(r); }

    bool IsEmpty() const { return rects_.empty(); }
    // The rectangles, pairwise disjoint and none empty (not necessarily the fewest possible).
    std::span<const TRect> Rects() const { return rects_; }
    auto begin() const { return rects_.begin(); }
    auto end() const { return rects_.end(); }
    TRect BoundsRect() const;
    long long Area() const;
    bool Contains(TPoint p) const;
    bool Contains(int x, int y) const { return Contains(TPoint{x, y}); }
    // Same set of pixels (whatever the rectangles that make them up).
    bool SameArea(const TRegion& other) const;

    void Clear() { rects_.clear(); }
    TRegion& Union(const TRect& r);
    TRegion& Union(const TRegion& other);
    TRegion& Intersect(const TRect& r);
    TRegion& Intersect(const TRegion& other);
    TRegion& Subtract(const TRect& r);
    TRegion& Subtract(const TRegion& other);
    TRegion& Offset(int dx, int dy);

private:
    void Normalize();
    bool SubtractOne(const TRect& r); // without normalising; false when r missed every rectangle
    TRectList rects_;
    std::size_t normalizedSize_ = 0;
};

} // namespace vcl
