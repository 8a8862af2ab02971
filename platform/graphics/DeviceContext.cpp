/*
 * Implements a drawing context over a pixel surface, plus the free functions that take an HDC and
 * forward to it. A TDeviceContext keeps a current State (selected pen, brush and font, colours,
 * modes, origins, current position and user clip) and a stack of saved copies. A selectCount_ on
 * each object counts the live and saved states that hold it. Logical coordinates become surface
 * pixels through ToSurface. Every drawing call paints only inside the list that Clip() returns;
 * that list is cached and rebuilt after ClipChanged, Restore or a bitmap selection. The actual
 * painting goes down to the pixel layer's FillRect, Plot and Blit and to the text engine.
 */
#include "graphics/DeviceContext.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>

#include "graphics/text/TextEngine.h"

namespace vcl {

namespace {

// Counts constructed contexts minus destroyed ones. It is atomic so that contexts made and deleted
// on different threads keep the count exact.
std::atomic<int> liveContexts{0};

// A brush handle may be a system colour index plus one.
HBRUSH ResolveBrush(HBRUSH brush) {
    auto value = reinterpret_cast<uintptr_t>(brush);
    // Values 1..SysColorCount become the shared system-colour brush, so a handle whose value is 16
    // (COLOR_BTNFACE + 1) yields GetSysColorBrush(15). Any other value, null included, comes back
    // unchanged.
    if (value >= 1 && value <= static_cast<uintptr_t>(SysColorCount)) return GetSysColorBrush(static_cast<int>(value) - 1);
    return brush;
}

uint32_t Px(COLORREF c) { return ColorRefToPixel(c); }

bool HatchAt(int hatch, int x, int y) {
    // Reducing with & 7 also wraps negative values (-1 & 7 is 7), so the 8x8 cell repeats from the
    // brush origin in both directions. An unknown hatch style draws nothing.
    x &= 7;
    y &= 7;
    switch (hatch) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 0 || y == 0;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
    }
}

// Dash patterns of cosmetic pens (on, off, on, off ...), in pixels.
std::span<const int> DashPattern(UINT style) {
    // The arrays are static so the returned spans stay valid after return. The periods are 24
    // pixels for dash, dash-dot and dash-dot-dot and 6 for dot. Any other style gets an empty
    // span, which PenLine treats as no dashing.
    static const int dash[] = {18, 6}, dot[] = {3, 3}, dashDot[] = {9, 6, 3, 6}, dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return {};
    }
}

} // namespace

int LiveDeviceContextCount() { return liveContexts.load(); }

TDeviceContext::TDeviceContext(TSurface* surface, TPoint origin, const TRegion& clip)
    : surface_(surface), origin_(origin), baseClip_(clip) {
    // The stock pen, brush and font are put in through SetSelected, the same path Select uses, so
    // the destructor can release whatever sits in the three slots.
    ++liveContexts;
    SetSelected(st_.Pen, static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    SetSelected(st_.Brush, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetSelected(st_.Font, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

TDeviceContext::TDeviceContext() : TDeviceContext(nullptr, {0, 0}, TRegion()) {
    // A memory context owns a 1x1 default bitmap and draws on it until Select puts in another
    // bitmap. bitmap_ stays null so that Select and Current can tell the default apart from a
    // selected handle.
    memory_ = true;
    defaultBitmap_ = std::make_unique<TGdiBitmap>(1, 1, true, true);
    // The default bitmap is part of the context, not a handle of its own.
    bitmap_ = nullptr;
    surface_ = &defaultBitmap_->Surface();
    baseClip_ = TRegion(surface_->BoundsRect());
}

TDeviceContext::~TDeviceContext() {
    // Releases the three current objects and the selected bitmap. The bitmap's owner is cleared so
    // it can later be selected into another context.
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(st_.Pen), static_cast<HGDIOBJ>(st_.Brush), static_cast<HGDIOBJ>(st_.Font)})
        if (o) --o->selectCount_;
    if (bitmap_) {
        --bitmap_->selectCount_;
        bitmap_->selectedInto_ = nullptr;
    }
    --liveContexts;
}


HGDIOBJ TDeviceContext::Select(HGDIOBJ object) {
    // Returns the object previously selected of the same kind so the caller can select it back. A
    // null object or an unknown kind returns null and changes nothing.
    if (!object) return nullptr;
    switch (object->Kind()) {
    case TGdiObjectKind::Pen: {
        HGDIOBJ old = st_.Pen;
        SetSelected(st_.Pen, static_cast<HPEN>(object));
        return old;
    }
    case TGdiObjectKind::Brush: {
        HGDIOBJ old = st_.Brush;
        SetSelected(st_.Brush, static_cast<HBRUSH>(object));
        return old;
    }
    case TGdiObjectKind::Font: {
        HGDIOBJ old = st_.Font;
        SetSelected(st_.Font, static_cast<HFONT>(object));
        return old;
    }
    case TGdiObjectKind::Bitmap: {
        auto* bmp = static_cast<HBITMAP>(object);
        // Only memory contexts accept bitmaps. Selecting the current bitmap again returns it and
        // changes nothing, and a bitmap already held by another context is refused with null.
        if (!memory_) return nullptr;
        if (bmp == bitmap_) return bmp;
        if (bmp->selectedInto_) return nullptr;
        HBITMAP old = bitmap_;
        if (old) {
            --old->selectCount_;
            old->selectedInto_ = nullptr;
        }
        bitmap_ = bmp;
        ++bmp->selectCount_;
        bmp->selectedInto_ = this;
        // A new surface means new bounds, so the base clip is reset to them and the cached clip is
        // marked for rebuilding.
        surface_ = &bmp->Surface();
        baseClip_ = TRegion(surface_->BoundsRect());
        clipDirty_ = true;
        // Selecting a bitmap gives back the one selected before; the built-in default one is
        // handed out as an opaque token that selects it again.
        return old ? static_cast<HGDIOBJ>(old) : defaultBitmap_.get();
    }
    }
    return nullptr;
}

HGDIOBJ TDeviceContext::Current(UINT kind) const {
    switch (kind) {
    case OBJ_PEN: return st_.Pen;
    case OBJ_BRUSH: return st_.Brush;
    case OBJ_FONT: return st_.Font;
    // With no bitmap selected, the default bitmap stands in, which matches the value Select hands
    // back.
    case OBJ_BITMAP: return bitmap_ ? static_cast<HGDIOBJ>(bitmap_) : defaultBitmap_.get();
    default: return nullptr;
    }
}

TPoint TDeviceContext::ToSurface(int x, int y) const {
    // Adds the context origin and the viewport origin and subtracts the window origin. With origin
    // (10,20), viewport (5,0) and window (2,3), the point (0,0) maps to (13,17).
    return {origin_.X + st_.ViewportOrg.X + x - st_.WindowOrg.X, origin_.Y + st_.ViewportOrg.Y + y - st_.WindowOrg.Y};
}

TRect TDeviceContext::ToSurface(const TRect& r) const {
    TPoint a = ToSurface(r.Left, r.Top);
    // Only translates, so the width and height carry over unchanged.
    return {a.X, a.Y, a.X + r.Width(), a.Y + r.Height()};
}

TRect TDeviceContext::ToLogical(const TRect& s) const {
    // The reverse of the rectangle form: it subtracts the surface position of logical (0,0).
    TPoint a = ToSurface(0, 0);
    return {s.Left - a.X, s.Top - a.Y, s.Right - a.X, s.Bottom - a.Y};
}

std::span<const TRect> TDeviceContext::Clip() const {
    // Although the method is const, it rebuilds the cached list whenever clipDirty_ is set. The
    // result is the base clip, cut to the surface bounds, then cut to the user clip shifted by the
    // context origin, because the user clip is kept in device coordinates. A context without a
    // surface gets an empty list and so paints nothing.
    if (clipDirty_) {
        const auto& base = baseClip_.Rects();
        const TRegion* user = st_.UserClip ? &*st_.UserClip : nullptr;
        if (!surface_) {
            clip_.clear();
        } else if (base.size() <= 1 && (!user || user->Rects().size() <= 1)) {
            // The common case, one rectangle at each level: intersect them in place (the list
            // keeps its storage from one change to the next).
            TRect r = base.empty() ? TRect{} : base.front();
            const TRect bounds = surface_->BoundsRect();
            bool any = !base.empty() && IntersectRect(&r, &r, &bounds);
            if (any && user) {
                TRect u = user->IsEmpty() ? TRect{} : user->Rects().front();
                OffsetRect(u, origin_.X, origin_.Y);
                // An empty user region clips everything away even when the base area is not empty.
                any = !user->IsEmpty() && IntersectRect(&r, &r, &u);
            }
            clip_.clear();
            if (any) clip_.push_back(r);
        } else {
            // With several rectangles at either level, the general region operations do the
            // intersection.
            TRegion r = baseClip_;
            r.Intersect(surface_->BoundsRect());
            if (user) {
                TRegion offset = *user;
                offset.Offset(origin_.X, origin_.Y);
                r.Intersect(offset);
            }
            clip_ = TRectList(r.Rects());
        }
        clipDirty_ = false;
    }
    return clip_;
}

int TDeviceContext::Save() {
    // The saved copy holds the same objects as the live state, so each of them gains a reference;
    // Restore later releases the two copies separately. The result is the new depth, 1 for the
    // first save.
    saved_.push_back(st_);
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(st_.Pen), static_cast<HGDIOBJ>(st_.Brush), static_cast<HGDIOBJ>(st_.Font)})
        if (o) ++o->selectCount_;
    return static_cast<int>(saved_.size());
}

bool TDeviceContext::Restore(int level) {
    int count = static_cast<int>(saved_.size());
    // Negative levels count back from the top: with three saves, -1 means level 3 and -3 means
    // level 1. Level 0, or a level beyond the depth, fails.
    if (level < 0) level = count + 1 + level;
    if (level < 1 || level > count) return false;
    auto release = [](const State& s) {
        for (HGDIOBJ o : {static_cast<HGDIOBJ>(s.Pen), static_cast<HGDIOBJ>(s.Brush), static_cast<HGDIOBJ>(s.Font)})
            if (o) --o->selectCount_;
    };
    // Releases the live state and every saved state above the target. The target then becomes
    // live, keeping the references it already holds, and is popped along with the states above it.
    release(st_);
    for (int i = count - 1; i >= level; --i) release(saved_[static_cast<size_t>(i)]);
    st_ = std::move(saved_[static_cast<size_t>(level - 1)]);
    saved_.resize(static_cast<size_t>(level - 1));
    clipDirty_ = true;
    return true;
}

std::optional<pixel::TPattern> TDeviceContext::BrushPattern(HBRUSH brush) const {
    brush = ResolveBrush(brush);
    // Null, hollow and hatched brushes give no pattern; FillWithBrush draws hatches itself.
    if (!brush || brush->Style() == BS_NULL || brush->Style() == BS_HATCHED) return std::nullopt;
    pixel::TPattern p = pixel::TPattern::SolidColor(Px(brush->Color()));
    // Pattern brushes tile from the brush origin shifted by the context origin. In a monochrome
    // tile, 0 bits take the text colour and 1 bits take the background colour.
    if (brush->Style() == BS_PATTERN) {
        p.Tile = &brush->Pattern();
        p.OrgX = origin_.X + st_.BrushOrg.X;
        p.OrgY = origin_.Y + st_.BrushOrg.Y;
        p.MonoZero = Px(st_.TextColor);
        p.MonoOne = Px(st_.BkColor);
    }
    return p;
}

void TDeviceContext::FillWithBrush(const TRect& r, HBRUSH brush) {
    brush = ResolveBrush(brush);
    // r is already in surface coordinates.
    if (!surface_ || !brush || r.IsEmpty()) return;
    // In OPAQUE mode a hatched fill first paints the background colour. Hatch pixels are then
    // plotted one at a time in the brush colour, positioned relative to the brush origin so that
    // neighbouring fills line up.
    if (brush->Style() == BS_HATCHED) {
        if (st_.BkMode == OPAQUE) pixel::FillRect(*surface_, Clip(), r, pixel::TPattern::SolidColor(Px(st_.BkColor)));
        const int ox = origin_.X + st_.BrushOrg.X, oy = origin_.Y + st_.BrushOrg.Y;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (HatchAt(brush->Hatch(), x - ox, y - oy)) pixel::Plot(*surface_, Clip(), x, y, Px(brush->Color()));
        return;
    }
    if (auto p = BrushPattern(brush)) pixel::FillRect(*surface_, Clip(), r, *p);
}

void TDeviceContext::PenLine(TPoint from, TPoint to) {
    // Dashing applies only to one-pixel pens; wider pens always draw solid squares. DashPhase
    // carries the position within the period from call to call, so a polyline keeps its pattern
    // around corners until MoveToEx resets it.
    HPEN pen = st_.Pen;
    if (!surface_ || !pen || pen->Style == PS_NULL) return;
    const uint32_t color = Px(pen->Color), bk = Px(st_.BkColor);
    const auto& clip = Clip();
    const int width = pen->Width;
    std::span<const int> dashes = width == 1 ? DashPattern(pen->Style) : std::span<const int>{};
    int period = 0;
    for (int d : dashes) period += d;
    if (period == 0 && width == 1 && st_.Rop2 == R2_COPYPEN && (from.X == to.X || from.Y == to.Y)) {
        // A plain horizontal or vertical line is a one-pixel-thick rectangle (without the end
        // point), filled row by row instead of plotted pixel by pixel.
        TRect span = from.Y == to.Y ? (from.X < to.X ? TRect{from.X, from.Y, to.X, from.Y + 1}
                                                      : TRect{to.X + 1, from.Y, from.X + 1, from.Y + 1})
                                    : (from.Y < to.Y ? TRect{from.X, from.Y, from.X + 1, to.Y}
                                                      : TRect{from.X, to.Y + 1, from.X + 1, from.Y + 1});
        pixel::FillRect(*surface_, clip, span, pixel::TPattern::SolidColor(color));
        return;
    }
    pixel::LinePoints(from.X, from.Y, to.X, to.Y, [&](int x, int y) {
        bool on = true;
        if (period) {
            // Walks the pattern to find the segment that holds the phase; even-numbered segments
            // are on. With the dash pattern 18,6, a phase of 20 passes the 18-pixel on segment and
            // leaves 2 in segment 1, which is a gap.
            int pos = st_.DashPhase % period, i = 0;
            while (pos >= dashes[static_cast<size_t>(i)]) pos -= dashes[static_cast<size_t>(i++)];
            on = (i % 2) == 0;
            ++st_.DashPhase;
        }
        if (!on) {
            // Gaps are painted in the background colour only in OPAQUE mode.
            if (st_.BkMode == OPAQUE) pixel::Plot(*surface_, clip, x, y, bk, st_.Rop2);
            return;
        }
        if (width == 1) {
            pixel::Plot(*surface_, clip, x, y, color, st_.Rop2);
            return;
        }
        // The square starts half a width before the point, so width 3 covers x-1..x+1 and width 4
        // covers x-2..x+1.
        const int half = width / 2;
        for (int yy = y - half; yy < y - half + width; ++yy)
            for (int xx = x - half; xx < x - half + width; ++xx) pixel::Plot(*surface_, clip, xx, yy, color, st_.Rop2);
    });
}

// ---- Contexts and objects ----------------------------------------------------------------------

HDC CreateCompatibleDC(HDC) { return new TDeviceContext(); }

bool DeleteDC(HDC dc) {
    if (!dc) return false;
    // Deleting the context runs its destructor, which releases the objects it has selected.
    delete dc;
    return true;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    if (!dc || width < 0 || height < 0) return nullptr;
    // The bitmap is monochrome only when the context draws on a monochrome surface. It is in
    // colour otherwise, including for a context that has no surface.
    bool mono = dc->Surface() && dc->Surface()->Monochrome();
    return new TGdiBitmap(width, height, mono);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) { return dc ? dc->Select(object) : nullptr; }
HGDIOBJ GetCurrentObject(HDC dc, UINT kind) { return dc ? dc->Current(kind) : nullptr; }

// Generates a setter that stores the value as given and returns the previous one, and a getter.
// Both return Fail for a null context.
#define VCL_DC_SETTER(Name, Getter, Type, Field, Fail)                                                        \
    Type Name(HDC dc, Type value) {                                                                          \
        if (!dc) return Fail;                                                                                \
        Type old = dc->St().Field;                                                                           \
        dc->St().Field = value;                                                                              \
        return old;                                                                                          \
    }                                                                                                        \
    Type Getter(HDC dc) { return dc ? dc->St().Field : Fail; }

VCL_DC_SETTER(SetTextColor, GetTextColor, COLORREF, TextColor, CLR_INVALID)
VCL_DC_SETTER(SetBkColor, GetBkColor, COLORREF, BkColor, CLR_INVALID)
VCL_DC_SETTER(SetStretchBltMode, GetStretchBltMode, int, StretchMode, 0)
#undef VCL_DC_SETTER

int SetBkMode(HDC dc, int mode) {
    // Any mode other than OPAQUE or TRANSPARENT is refused with 0 and leaves the mode as it was.
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    int old = dc->St().BkMode;
    dc->St().BkMode = mode;
    return old;
}
int GetBkMode(HDC dc) { return dc ? dc->St().BkMode : 0; }

int SetROP2(HDC dc, int mode) {
    // A mode outside R2_BLACK..R2_WHITE is refused with 0 and leaves the mode as it was.
    if (!dc || mode < R2_BLACK || mode > R2_WHITE) return 0;
    int old = dc->St().Rop2;
    dc->St().Rop2 = mode;
    return old;
}
int GetROP2(HDC dc) { return dc ? dc->St().Rop2 : 0; }

namespace {
// Serves all the origin setters through a pointer to the State member. The previous point is
// stored before the change, and with offset set the new values are added to the current point
// instead of replacing it.
bool SetPoint(HDC dc, TPoint TDeviceContext::State::*field, int x, int y, TPoint* old, bool offset) {
    if (!dc) return false;
    TPoint& p = dc->St().*field;
    if (old) *old = p;
    p = offset ? TPoint{p.X + x, p.Y + y} : TPoint{x, y};
    return true;
}
bool GetPoint(HDC dc, TPoint TDeviceContext::State::*field, TPoint* out) {
    if (!dc || !out) return false;
    *out = dc->St().*field;
    return true;
}
} // namespace

bool SetBrushOrgEx(HDC dc, int x, int y, TPoint* old) { return SetPoint(dc, &TDeviceContext::State::BrushOrg, x, y, old, false); }
bool GetBrushOrgEx(HDC dc, TPoint* org) { return GetPoint(dc, &TDeviceContext::State::BrushOrg, org); }
bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* old) { return SetPoint(dc, &TDeviceContext::State::ViewportOrg, x, y, old, false); }
bool OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* old) { return SetPoint(dc, &TDeviceContext::State::ViewportOrg, dx, dy, old, true); }
bool GetViewportOrgEx(HDC dc, TPoint* org) { return GetPoint(dc, &TDeviceContext::State::ViewportOrg, org); }
bool SetWindowOrgEx(HDC dc, int x, int y, TPoint* old) { return SetPoint(dc, &TDeviceContext::State::WindowOrg, x, y, old, false); }
bool GetWindowOrgEx(HDC dc, TPoint* org) { return GetPoint(dc, &TDeviceContext::State::WindowOrg, org); }

// ---- Clipping ------------------------------------------------------------------------------------

namespace {
int RegionKind(HDC dc) {
    const auto& c = dc->Clip();
    // Reads the clip after any pending rebuild and reports it by rectangle count: none, one or
    // several.
    return c.empty() ? NULLREGION : c.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
// The whole area the context can draw on, in device coordinates.
TRect DeviceRect(HDC dc) {
    TRect all = dc->Surface() ? dc->Surface()->BoundsRect() : TRect{};
    // With a 100x50 surface and origin (10,5), the device area runs from (-10,-5) to (90,45).
    OffsetRect(all, -dc->Origin().X, -dc->Origin().Y);
    return all;
}
TRegion DeviceArea(HDC dc) { return TRegion(DeviceRect(dc)); }
// Logical rectangle to device rectangle (relative to the context origin).
TRect LogicalToDevice(HDC dc, const TRect& r) {
    TRect s = dc->ToSurface(r);
    OffsetRect(s, -dc->Origin().X, -dc->Origin().Y);
    return s;
}
} // namespace

int SelectClipRgn(HDC dc, const TRegion* region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int ExtSelectClipRgn(HDC dc, const TRegion* region, int mode) {
    // Every argument is checked before the clip changes, so ERROR leaves the clip intact. A null
    // region is valid only with RGN_COPY, where it removes the clip. The region is in device
    // coordinates.
    if (!dc) return ERROR;
    auto& user = dc->St().UserClip;
    if (!region) {
        if (mode != RGN_COPY) return ERROR;
        user.reset();
    } else {
        if (mode < RGN_AND || mode > RGN_COPY) return ERROR;
        // Combined in place with the current clip (the whole device area when there is none).
        if (mode == RGN_COPY) {
            user = *region;
        } else {
            if (!user) user = DeviceArea(dc);
            TRegion& current = *user;
            switch (mode) {
            case RGN_AND: current.Intersect(*region); break;
            case RGN_OR: current.Union(*region); break;
            case RGN_DIFF: current.Subtract(*region); break;
            case RGN_XOR: {
                // XOR is the union minus the intersection. The intersection is taken before the
                // union changes the current clip.
                TRegion both = current;
                both.Intersect(*region);
                current.Union(*region);
                current.Subtract(both);
                break;
            }
            }
        }
    }
    // Marks the cached clip stale, so the RegionKind that follows sees the new clip.
    dc->ClipChanged();
    return RegionKind(dc);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    if (!dc) return ERROR;
    auto& user = dc->St().UserClip;
    // The rectangle is logical, so the viewport and window origins move it before it is applied.
    const TRect r = LogicalToDevice(dc, {left, top, right, bottom});
    if (user) {
        user->Intersect(r);
    } else {
        // No clip yet: the device area cut to the rectangle, made in one step.
        TRect area = DeviceRect(dc);
        IntersectRect(&area, &area, &r);
        user.emplace(area);
    }
    dc->ClipChanged();
    return RegionKind(dc);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    if (!dc) return ERROR;
    // Goes through the RGN_DIFF path after converting the logical rectangle to a device region.
    TRegion r(LogicalToDevice(dc, {left, top, right, bottom}));
    return ExtSelectClipRgn(dc, &r, RGN_DIFF);
}

int GetClipBox(HDC dc, TRect* rect) {
    if (!dc || !rect) return ERROR;
    TRect box;
    // Joins every clip rectangle into one bounding box and returns it in logical coordinates.
    for (const TRect& r : dc->Clip()) UnionRect(&box, &box, &r);
    *rect = box.IsEmpty() ? TRect{} : dc->ToLogical(box);
    return RegionKind(dc);
}

bool PtVisible(HDC dc, int x, int y) {
    if (!dc) return false;
    // Tests in surface coordinates, against each rectangle of the current clip.
    TPoint p = dc->ToSurface(x, y);
    for (const TRect& r : dc->Clip())
        if (PtInRect(r, p)) return true;
    return false;
}

int SaveDC(HDC dc) { return dc ? dc->Save() : 0; }
bool RestoreDC(HDC dc, int level) { return dc && dc->Restore(level); }

// ---- Pixels and lines ----------------------------------------------------------------------------

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    // Returns the value read back from the surface after plotting, not the requested colour. A
    // point outside the clip gives CLR_INVALID and changes nothing.
    if (!dc || !dc->Surface() || !PtVisible(dc, x, y)) return CLR_INVALID;
    TPoint p = dc->ToSurface(x, y);
    pixel::Plot(*dc->Surface(), dc->Clip(), p.X, p.Y, Px(color));
    return PixelToColorRef(dc->Surface()->At(p.X, p.Y));
}

COLORREF GetPixel(HDC dc, int x, int y) {
    if (!dc || !dc->Surface() || !PtVisible(dc, x, y)) return CLR_INVALID;
    TPoint p = dc->ToSurface(x, y);
    return PixelToColorRef(dc->Surface()->At(p.X, p.Y));
}

bool MoveToEx(HDC dc, int x, int y, TPoint* old) {
    if (!dc) return false;
    if (old) *old = dc->St().Pos;
    dc->St().Pos = {x, y};
    // Starts the dash pattern afresh for the next line.
    dc->St().DashPhase = 0;
    return true;
}

bool GetCurrentPositionEx(HDC dc, TPoint* pos) {
    if (!dc || !pos) return false;
    *pos = dc->St().Pos;
    return true;
}

bool LineTo(HDC dc, int x, int y) {
    if (!dc) return false;
    // Both ends are converted when the line is drawn, so an origin change between MoveToEx and
    // LineTo moves the start point too. PenLine leaves DashPhase where it ended, so consecutive
    // LineTo calls continue one dash pattern.
    TPoint from = dc->ToSurface(dc->St().Pos.X, dc->St().Pos.Y);
    dc->PenLine(from, dc->ToSurface(x, y));
    dc->St().Pos = {x, y};
    return true;
}

bool Polyline(HDC dc, const TPoint* points, int count) {
    if (!dc || !points || count < 2) return false;
    // Draws count - 1 joined segments from a fresh dash phase and then puts back the caller's
    // current position. Fewer than two points fail.
    TPoint saved = dc->St().Pos;
    MoveToEx(dc, points[0].X, points[0].Y, nullptr);
    for (int i = 1; i < count; ++i) LineTo(dc, points[i].X, points[i].Y);
    dc->St().Pos = saved;
    return true;
}

// ---- Rectangles ----------------------------------------------------------------------------------

int FillRect(HDC dc, const TRect* rect, HBRUSH brush) {
    // Accepts a real brush or a system-colour handle (index plus one). A null context, rectangle
    // or brush returns 0.
    if (!dc || !rect || !ResolveBrush(brush)) return 0;
    dc->FillWithBrush(dc->ToSurface(*rect), brush);
    return 1;
}
int FillRect(HDC dc, const TRect& rect, HBRUSH brush) { return FillRect(dc, &rect, brush); }

// A one-pixel border made of at most four strips that do not overlap: the top, the bottom if
// taller than 1, and the two sides between them if taller than 2. A 3x3 rectangle gets a 3-wide
// top and bottom and 1x1 sides, and its centre is left untouched.
int FrameRect(HDC dc, const TRect* rect, HBRUSH brush) {
    if (!dc || !rect || !ResolveBrush(brush)) return 0;
    TRect r = dc->ToSurface(*rect);
    if (r.IsEmpty()) return 1;
    dc->FillWithBrush({r.Left, r.Top, r.Right, r.Top + 1}, brush);
    if (r.Height() > 1) dc->FillWithBrush({r.Left, r.Bottom - 1, r.Right, r.Bottom}, brush);
    if (r.Height() > 2) {
        dc->FillWithBrush({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, brush);
        if (r.Width() > 1) dc->FillWithBrush({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, brush);
    }
    return 1;
}
int FrameRect(HDC dc, const TRect& rect, HBRUSH brush) { return FrameRect(dc, &rect, brush); }

bool InvertRect(HDC dc, const TRect* rect) {
    if (!dc || !rect || !dc->Surface()) return false;
    // Inverts every destination pixel inside the rectangle and the clip, using DSTINVERT with an
    // empty pattern.
    pixel::FillRect(*dc->Surface(), dc->Clip(), dc->ToSurface(*rect), pixel::TPattern{}, pixel::RopIndex(DSTINVERT));
    return true;
}

bool Rectangle(HDC dc, int left, int top, int right, int bottom) {
    if (!dc || !dc->Surface()) return false;
    // The corners are put in order first. With no pen, the brush fills the rectangle minus its
    // right column and bottom row.
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    TRect r = dc->ToSurface(TRect{left, top, right, bottom});
    HPEN pen = dc->St().Pen;
    if (!pen || pen->Style == PS_NULL) {
        dc->FillWithBrush({r.Left, r.Top, r.Right - 1, r.Bottom - 1}, dc->St().Brush);
        return true;
    }
    // The outline lies inside the rectangle, as wide as the pen; the brush fills what it encloses.
    const int w = std::min({pen->Width, (r.Width() + 1) / 2, (r.Height() + 1) / 2});
    dc->FillWithBrush({r.Left + w, r.Top + w, r.Right - w, r.Bottom - w}, dc->St().Brush);
    const auto& clip = dc->Clip();
    const uint32_t color = Px(pen->Color);
    auto band = [&](int l, int t, int rr, int b) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < rr; ++x) pixel::Plot(*dc->Surface(), clip, x, y, color, dc->St().Rop2);
    };
    if (pen->Style != PS_SOLID && pen->Style != PS_INSIDEFRAME && pen->Width == 1) {
        // A styled outline: the four sides as lines, clockwise from the top-left corner.
        TPoint saved = dc->St().Pos;
        dc->St().DashPhase = 0;
        // The corners use Right - 1 and Bottom - 1, so each side runs along the last pixels inside
        // the rectangle.
        TPoint c[] = {{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}};
        for (int i = 0; i < 4; ++i) dc->PenLine(c[i], c[(i + 1) % 4]);
        dc->St().Pos = saved;
        return true;
    }
    // The top and bottom bands span the full width and the sides fill only between them, so each
    // outline pixel is plotted once. This matters for ROP2 modes that read the destination.
    band(r.Left, r.Top, r.Right, r.Top + w);
    band(r.Left, r.Bottom - w, r.Right, r.Bottom);
    band(r.Left, r.Top + w, r.Left + w, r.Bottom - w);
    band(r.Right - w, r.Top + w, r.Right, r.Bottom - w);
    return true;
}

bool DrawFocusRect(HDC dc, const TRect* rect) {
    // R2_NOT inverts, so drawing the same rectangle again restores the pixels. The side loops skip
    // the top and bottom rows, so no pixel is inverted twice, which would cancel out.
    if (!dc || !rect || !dc->Surface()) return false;
    TRect r = dc->ToSurface(*rect);
    if (r.IsEmpty()) return true;
    const auto& clip = dc->Clip();
    TSurface& s = *dc->Surface();
    // Every other pixel of the frame inverted, on the checkerboard of the context's origin.
    auto dot = [&](int x, int y) {
        if (((x - dc->Origin().X) + (y - dc->Origin().Y)) & 1) return;
        pixel::Plot(s, clip, x, y, 0, R2_NOT);
    };
    for (int x = r.Left; x < r.Right; ++x) {
        dot(x, r.Top);
        if (r.Height() > 1) dot(x, r.Bottom - 1);
    }
    for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
        dot(r.Left, y);
        if (r.Width() > 1) dot(r.Right - 1, y);
    }
    return true;
}

namespace {

// One ring is one pixel wide; it has one system colour for its top and left sides and one for its
// bottom and right sides.
struct Ring {
    int TopLeft; // system colour indices
    int BottomRight;
};

// The rings an edge draws, outermost first.
int EdgeRings(UINT edge, UINT flags, Ring rings[2]) {
    // Returns 0, 1 or 2 rings. BF_MONO takes precedence over BF_FLAT. An outer or inner part with
    // both its raised and sunken bits set falls through to its last branch.
    int n = 0;
    const bool soft = flags & BF_SOFT;
    const UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
    if (flags & BF_MONO) {
        if (outer) rings[n++] = {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
        if (inner) rings[n++] = {COLOR_WINDOW, COLOR_WINDOW};
        return n;
    }
    if (flags & BF_FLAT) {
        if (outer) rings[n++] = {COLOR_3DSHADOW, COLOR_3DSHADOW};
        if (inner) rings[n++] = {COLOR_3DFACE, COLOR_3DFACE};
        return n;
    }
    // A soft raised edge swaps its two top/left shades (white outside, light inside).
    if (outer == BDR_RAISEDOUTER) rings[n++] = {soft ? COLOR_3DHILIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    else if (outer == BDR_SUNKENOUTER) rings[n++] = {COLOR_3DSHADOW, COLOR_3DHILIGHT};
    else if (outer) rings[n++] = {COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    if (inner == BDR_RAISEDINNER) rings[n++] = {soft ? COLOR_3DLIGHT : COLOR_3DHILIGHT, COLOR_3DSHADOW};
    else if (inner == BDR_SUNKENINNER) rings[n++] = {COLOR_3DDKSHADOW, COLOR_3DLIGHT};
    else if (inner) rings[n++] = {COLOR_3DHILIGHT, COLOR_3DSHADOW};
    return n;
}

TRect Shrink(TRect r, UINT flags, int by) {
    // Moves only the sides named in flags inward.
    if (flags & BF_LEFT) r.Left += by;
    if (flags & BF_TOP) r.Top += by;
    if (flags & BF_RIGHT) r.Right -= by;
    if (flags & BF_BOTTOM) r.Bottom -= by;
    return r;
}

} // namespace

TRect AdjustedEdgeRect(const TRect& rect, UINT edge, UINT flags) {
    Ring rings[2];
    // Each ring is one pixel wide, so the flagged sides move in by the ring count, exactly as
    // DrawEdge with BF_ADJUST moves them.
    return Shrink(rect, flags, EdgeRings(edge, flags, rings));
}

bool DrawEdge(HDC dc, TRect* rect, UINT edge, UINT flags) {
    if (!dc || !rect) return false;
    Ring rings[2];
    const int count = EdgeRings(edge, flags, rings);
    TRect r = *rect;
    auto fill = [&](int l, int t, int rr, int b, int sysColor) {
        TRect part{l, t, rr, b};
        FillRect(dc, &part, GetSysColorBrush(sysColor));
    };
    // Rings are drawn outermost first, as one-pixel strips through the shared system-colour
    // brushes, and only the flagged sides shrink after each ring. Drawing stops early once the
    // rectangle is empty.
    for (int i = 0; i < count; ++i) {
        const Ring& ring = rings[i];
        if (r.IsEmpty()) break;
        // Top and left stop one pixel short of the far ends; right and bottom run the full length.
        if (flags & BF_LEFT) fill(r.Left, r.Top, r.Left + 1, r.Bottom - 1, ring.TopLeft);
        if (flags & BF_TOP) fill(r.Left, r.Top, r.Right - 1, r.Top + 1, ring.TopLeft);
        if (flags & BF_RIGHT) fill(r.Right - 1, r.Top, r.Right, r.Bottom, ring.BottomRight);
        if (flags & BF_BOTTOM) fill(r.Left, r.Bottom - 1, r.Right, r.Bottom, ring.BottomRight);
        r = Shrink(r, flags, 1);
    }
    // Fills what is left with the window colour for mono edges and the face colour otherwise.
    if (flags & BF_MIDDLE) fill(r.Left, r.Top, r.Right, r.Bottom, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE);
    // Shrinks by the full ring count even when drawing stopped early on an empty rectangle.
    if (flags & BF_ADJUST) *rect = Shrink(*rect, flags, count);
    return true;
}

bool DrawEdge(HDC dc, TRect& rect, UINT edge, UINT flags) { return DrawEdge(dc, &rect, edge, flags); }

// ---- Raster operations ---------------------------------------------------------------------------

bool PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) {
    if (!dc || !dc->Surface()) return false;
    const uint8_t index = pixel::RopIndex(rop);
    // PatBlt has no source, so any operation that reads one is refused.
    if (pixel::RopUsesS(index)) return false;
    // Negative sizes are put in order, so x 10 with w -4 covers 6 to 10.
    TRect r{std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
    auto pattern = dc->BrushPattern(dc->St().Brush);
    if (pixel::RopUsesP(index) && !pattern) return true; // a hollow brush paints nothing
    pixel::FillRect(*dc->Surface(), dc->Clip(), dc->ToSurface(r), pattern ? *pattern : pixel::TPattern{}, index);
    return true;
}

bool StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
    if (!dst || !dst->Surface()) return false;
    const uint8_t index = pixel::RopIndex(rop);
    const bool needS = pixel::RopUsesS(index);
    // A source is required only by operations that read one; for those, a null or surface-less
    // source fails.
    if (needS && (!src || !src->Surface())) return false;
    // The destination's brush is consulted only when the operation reads a pattern. Otherwise Blit
    // gets a solid pattern of 0.
    auto pattern = pixel::RopUsesP(index) ? dst->BrushPattern(dst->St().Brush) : std::nullopt;
    pixel::TPattern none = pixel::TPattern::SolidColor(0);
    pixel::TConversion conv;
    // The destination's text and background colours and the source's background colour are passed
    // for conversions between colour and monochrome.
    conv.TextColor = Px(dst->St().TextColor);
    conv.BkColor = Px(dst->St().BkColor);
    if (src) conv.SourceBk = Px(src->St().BkColor);
    TPoint d = dst->ToSurface(x, y);
    TPoint s = src ? src->ToSurface(sx, sy) : TPoint{};
    // Stretch modes are clamped into 1..3, and HALFTONE is then handled as colour-on-colour.
    auto mode = static_cast<pixel::TStretchMode>(std::clamp(dst->St().StretchMode, 1, 3));
    if (dst->St().StretchMode == HALFTONE) mode = pixel::TStretchMode::ColorOnColor;
    // Reading outside the source's own clip is allowed (a source context's clip limits nothing).
    pixel::Blit(*dst->Surface(), dst->Clip(), d.X, d.Y, w, h, needS ? src->Surface() : nullptr, s.X, s.Y, sw, sh,
                pattern ? &*pattern : &none, index, conv, mode);
    return true;
}

bool BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
    // Negative sizes are refused here. With equal sizes on both sides, StretchBlt copies without
    // scaling.
    if (w < 0 || h < 0) return false;
    return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}

// ---- Text ----------------------------------------------------------------------------------------

namespace {

const text::Face& FaceOf(HDC dc) {
    // A context with no font selected uses the stock default GUI font.
    HFONT font = dc->St().Font ? dc->St().Font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return font->Face();
}

uint32_t TextPixel(HDC dc) {
    uint32_t p = Px(dc->St().TextColor);
    // On a monochrome surface the text colour is first reduced with NearestMono.
    return dc->Surface() && dc->Surface()->Monochrome() ? pixel::NearestMono(p) : p;
}

// Draws a string at a surface position, clipped to the context and optionally to a surface rect.
void DrawStringClipped(HDC dc, const TRect* limit, int x, int y, std::string_view utf8) {
    const text::Face& face = FaceOf(dc);
    // Draws once per clip rectangle, each pass confined to that rectangle and, when a limit is
    // given, cut to it as well. Rectangles that miss the limit are skipped.
    for (TRect c : dc->Clip()) {
        if (limit && !IntersectRect(&c, &c, limit)) continue;
        text::DrawString(*dc->Surface(), c, face, x, y, utf8, TextPixel(dc));
    }
}

void FillSolid(HDC dc, const TRect& surfaceRect, COLORREF color) {
    pixel::FillRect(*dc->Surface(), dc->Clip(), surfaceRect, pixel::TPattern::SolidColor(Px(color)));
}

} // namespace

bool TextOut(HDC dc, int x, int y, std::string_view utf8) { return ExtTextOut(dc, x, y, 0, nullptr, utf8); }

bool ExtTextOut(HDC dc, int x, int y, UINT options, const TRect* rect, std::string_view utf8) {
    if (!dc || !dc->Surface()) return false;
    const text::Face& face = FaceOf(dc);
    TPoint p = dc->ToSurface(x, y);
    std::optional<TRect> limit;
    if (rect) limit = dc->ToSurface(*rect);
    // With ETO_OPAQUE and a rectangle, the whole rectangle gets the background colour and the cell
    // fill below is skipped. Otherwise OPAQUE mode fills only the text cell, which is one advance
    // wide and one font height tall.
    if (rect && (options & ETO_OPAQUE)) FillSolid(dc, *limit, dc->St().BkColor);
    if (dc->St().BkMode == OPAQUE && !(rect && (options & ETO_OPAQUE))) {
        TRect cell{p.X, p.Y, p.X + text::TextAdvance(face, utf8), p.Y + text::GetMetrics(face).Height};
        if (limit && (options & ETO_CLIPPED)) IntersectRect(&cell, &cell, &*limit);
        FillSolid(dc, cell, dc->St().BkColor);
    }
    // The glyphs are limited to the rectangle only when ETO_CLIPPED is set.
    DrawStringClipped(dc, limit && (options & ETO_CLIPPED) ? &*limit : nullptr, p.X, p.Y, utf8);
    return true;
}

bool GetTextExtentPoint32(HDC dc, std::string_view utf8, TSize* size) {
    if (!dc || !size) return false;
    const text::Face& face = FaceOf(dc);
    *size = {text::TextAdvance(face, utf8), text::GetMetrics(face).Height};
    return true;
}

bool GetTextMetrics(HDC dc, TEXTMETRIC* tm) {
    if (!dc || !tm) return false;
    const text::Face& face = FaceOf(dc);
    const text::FontMetrics& m = text::GetMetrics(face);
    // Style bits and character set come from the selected font; they are zero when no font is
    // selected, even though FaceOf then uses the stock font.
    const LOGFONT lf = dc->St().Font ? dc->St().Font->LogFont() : LOGFONT{};
    *tm = TEXTMETRIC{};
    tm->tmHeight = m.Height;
    tm->tmAscent = m.Ascent;
    tm->tmDescent = m.Descent;
    tm->tmInternalLeading = m.InternalLeading;
    tm->tmExternalLeading = m.ExternalLeading;
    tm->tmAveCharWidth = m.AveCharWidth;
    tm->tmMaxCharWidth = m.MaxCharWidth;
    tm->tmWeight = m.Weight;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    tm->tmCharSet = lf.lfCharSet;
    // Pitch: equal advances of a narrow and a wide letter mean a fixed-pitch face; the bit is set
    // for variable pitch. Outline files are vector fonts; TrueType outlines add TMPF_TRUETYPE.
    const bool fixed = text::TextAdvance(face, "i") == text::TextAdvance(face, "W");
    const std::string& path = text::GetFilePath(face);
    // Case-insensitive suffix match on the font file path; ext has to be given in lower case.
    auto endsWith = [&](const char* ext) {
        size_t n = std::strlen(ext);
        if (path.size() < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != ext[i]) return false;
        return true;
    };
    const bool outline = endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc") || endsWith(".otc") ||
                         endsWith(".pfb") || endsWith(".pfa") || endsWith(".t1") || m.TrueType;
    uint8_t family = FF_SWISS;
    std::string name = m.FaceName;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Fixed-pitch faces count as modern, and a name containing "serif" but not "sans" counts as
    // roman; everything else is swiss. "Example Serif" gives FF_ROMAN and "Example Sans Serif"
    // gives FF_SWISS.
    if (fixed) family = FF_MODERN;
    else if (name.find("serif") != std::string::npos && name.find("sans") == std::string::npos) family = FF_ROMAN;
    tm->tmPitchAndFamily = static_cast<uint8_t>(family | (fixed ? 0 : TMPF_FIXED_PITCH) | (outline ? TMPF_VECTOR : 0) |
                                                (m.TrueType ? TMPF_TRUETYPE : 0));
    return true;
}

std::string GetTextFace(HDC dc) { return dc ? text::GetMetrics(FaceOf(dc)).FaceName : std::string(); }

int DrawTextEx(HDC dc, std::string_view utf8, TRect* rect, UINT format, DRAWTEXTPARAMS* params) {
    if (!dc || !rect) return 0;
    const text::Face& face = FaceOf(dc);
    int tabStop = 8;
    TRect logical = *rect;
    // Margins are counted in average character widths and narrow the layout area. Tab stops
    // default to 8 unless iTabLength is positive, and uiLengthDrawn is set to the whole byte
    // length before layout.
    if (params) {
        if (params->iTabLength > 0) tabStop = params->iTabLength;
        const int ave = text::GetMetrics(face).AveCharWidth;
        logical.Left += params->iLeftMargin * ave;
        logical.Right -= params->iRightMargin * ave;
        params->uiLengthDrawn = static_cast<UINT>(utf8.size());
    }
    // Lay out in surface coordinates so that the lines land where they are drawn.
    TRect area = dc->Surface() ? dc->ToSurface(logical) : logical;
    text::TextLayout layout = text::LayoutText(face, utf8, area, format, tabStop);
    // DT_CALCRECT only measures. The right and bottom move to the layout bounds converted back to
    // logical coordinates, the right margin is added back, and nothing is drawn.
    if (format & DT_CALCRECT) {
        TRect b = dc->Surface() ? dc->ToLogical(layout.Bounds) : layout.Bounds;
        rect->Right = b.Right + (params ? params->iRightMargin * text::GetMetrics(face).AveCharWidth : 0);
        rect->Bottom = b.Bottom;
        return layout.Height;
    }
    // Without a surface the layout is still computed so that its height can be returned.
    if (!dc->Surface()) return layout.Height;
    DrawTextLayout(dc, face, layout, area, format);
    return layout.Height;
}

void DrawTextLayout(HDC dc, const text::Face& face, const text::TextLayout& layout, const TRect& area, UINT format) {
    // Expects the layout and area in surface coordinates. OPAQUE mode fills each line's own box,
    // which includes external leading with DT_EXTERNALLEADING; then the glyphs are drawn once per
    // clip rectangle. Unless DT_NOCLIP is set, both steps stay inside area.
    if (!dc || !dc->Surface()) return;
    const int lineHeight = text::GetMetrics(face).Height +
                           ((format & DT_EXTERNALLEADING) ? text::GetMetrics(face).ExternalLeading : 0);
    const bool clipToRect = !(format & DT_NOCLIP);
    if (dc->St().BkMode == OPAQUE)
        for (const text::TextLine& line : layout.Lines) {
            TRect cell{line.X, line.Y, line.X + line.Width, line.Y + lineHeight};
            if (clipToRect && !IntersectRect(&cell, &cell, &area)) continue;
            FillSolid(dc, cell, dc->St().BkColor);
        }
    const uint32_t pixel = TextPixel(dc);
    for (TRect c : dc->Clip()) {
        if (clipToRect && !IntersectRect(&c, &c, &area)) continue;
        text::DrawLayout(*dc->Surface(), c, face, layout, format, pixel);
    }
}

int DrawText(HDC dc, std::string_view utf8, TRect* rect, UINT format) {
    return DrawTextEx(dc, utf8, rect, format, nullptr);
}

int DrawText(HDC dc, const char* text, int count, TRect* rect, UINT format) {
    if (!text) return 0;
    // A negative count means a NUL-terminated string; otherwise exactly count bytes are used.
    std::string_view s = count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));
    return DrawTextEx(dc, s, rect, format, nullptr);
}

} // namespace vcl
