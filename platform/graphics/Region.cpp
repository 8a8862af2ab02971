#include "graphics/Region.h"

#include <algorithm>
#include <tuple>

namespace vcl {

namespace {

// Appends the parts of a that lie outside b (at most four rectangles).
void SubtractInto(const TRect& a, const TRect& b, TRectList& out) {
    TRect common;
    if (!IntersectRect(&common, &a, &b)) {
        out.push_back(a);
        return;
    }
    if (a.Top < common.Top) out.push_back({a.Left, a.Top, a.Right, common.Top});
    if (common.Left > a.Left) out.push_back({a.Left, common.Top, common.Left, common.Bottom});
    if (common.Right < a.Right) out.push_back({common.Right, common.Top, a.Right, common.Bottom});
    if (common.Bottom < a.Bottom) out.push_back({a.Left, common.Bottom, a.Right, a.Bottom});
}

} // namespace

TRect TRegion::BoundsRect() const {
    TRect b;
    for (const TRect& r : rects_) UnionRect(&b, &b, &r);
    return b;
}

long long TRegion::Area() const {
    long long a = 0;
    for (const TRect& r : rects_) a += static_cast<long long>(r.Width()) * r.Height();
    return a;
}

bool TRegion::Contains(TPoint p) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const TRect& r) { return PtInRect(r, p); });
}

bool TRegion::SameArea(const TRegion& other) const {
    TRegion a = *this;
    a.Subtract(other);
    TRegion b = other;
    b.Subtract(*this);
    return a.IsEmpty() && b.IsEmpty();
}

TRegion& TRegion::Union(const TRect& r) {
    if (r.IsEmpty()) return *this;
    if (rects_.empty()) {
        rects_.push_back(r);
        normalizedSize_ = 1;
        return *this;
    }
    // Keep what is already there; add the pieces of r that nothing covers yet.
    TRectList pieces{r};
    for (const TRect& have : rects_) {
        TRectList next;
        for (const TRect& p : pieces) SubtractInto(p, have, next);
        pieces.swap(next);
        if (pieces.empty()) return *this;
    }
    rects_.Append(pieces.begin(), pieces.end());
    Normalize();
    return *this;
}

TRegion& TRegion::Union(const TRegion& other) {
    for (const TRect& r : other.rects_) Union(r);
    return *this;
}

TRegion& TRegion::Intersect(const TRect& r) {
    // In place: each rectangle shrinks or goes, the kept ones move to the front.
    size_t kept = 0;
    for (const TRect& have : rects_) {
        TRect c;
        if (IntersectRect(&c, &have, &r)) rects_[kept++] = c;
    }
    rects_.truncate(kept);
    Normalize();
    return *this;
}

TRegion& TRegion::Intersect(const TRegion& other) {
    if (other.rects_.size() == 1) return Intersect(other.rects_.front());
    TRectList out;
    for (const TRect& a : rects_)
        for (const TRect& b : other.rects_) {
            TRect c;
            if (IntersectRect(&c, &a, &b)) out.push_back(c);
        }
    rects_.swap(out);
    Normalize();
    return *this;
}

bool TRegion::SubtractOne(const TRect& r) {
    if (r.IsEmpty()) return false;
    bool touched = false;
    TRectList out;
    out.reserve(rects_.size() + 4);
    for (const TRect& have : rects_) {
        TRect common;
        if (!IntersectRect(&common, &have, &r)) {
            out.push_back(have);
            continue;
        }
        touched = true;
        SubtractInto(have, r, out);
    }
    if (touched) rects_.swap(out);
    return touched;
}

TRegion& TRegion::Subtract(const TRect& r) {
    // Merging costs a few sorts: do it when splitting has grown the list noticeably.
    if (SubtractOne(r) && rects_.size() > 2 * normalizedSize_ + 8) Normalize();
    return *this;
}

TRegion& TRegion::Subtract(const TRegion& other) {
    bool touched = false;
    for (const TRect& r : other.rects_) touched |= SubtractOne(r);
    if (touched) Normalize();
    return *this;
}

TRegion& TRegion::Offset(int dx, int dy) {
    for (TRect& r : rects_) OffsetRect(r, dx, dy);
    return *this;
}

void TRegion::Normalize() {
    if (rects_.size() <= 1) {
        normalizedSize_ = rects_.size();
        return;
    }
    // Merge horizontal neighbours of the same band, then vertical neighbours of the same span, so
    // that repeated operations do not fragment the region without end. Each pass is one sort and
    // one sweep (the rectangles are disjoint, so neighbours end up next to each other).
    std::sort(rects_.begin(), rects_.end(), [](const TRect& a, const TRect& b) {
        return std::tie(a.Top, a.Bottom, a.Left) < std::tie(b.Top, b.Bottom, b.Left);
    });
    TRectList out;
    out.reserve(rects_.size());
    for (const TRect& r : rects_) {
        if (!out.empty() && out.back().Top == r.Top && out.back().Bottom == r.Bottom && out.back().Right == r.Left)
            out.back().Right = r.Right;
        else
            out.push_back(r);
    }
    std::sort(out.begin(), out.end(), [](const TRect& a, const TRect& b) {
        return std::tie(a.Left, a.Right, a.Top) < std::tie(b.Left, b.Right, b.Top);
    });
    rects_.clear();
    for (const TRect& r : out) {
        if (!rects_.empty() && rects_.back().Left == r.Left && rects_.back().Right == r.Right &&
            rects_.back().Bottom == r.Top)
            rects_.back().Bottom = r.Bottom;
        else
            rects_.push_back(r);
    }
    std::sort(rects_.begin(), rects_.end(), [](const TRect& a, const TRect& b) {
        return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left;
    });
    normalizedSize_ = rects_.size();
}

} // namespace vcl
