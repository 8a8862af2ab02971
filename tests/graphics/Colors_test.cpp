/*
 * Checks colour arithmetic and lookups plus the rectangle and region maths used when painting.
 * MulDiv rounding and overflow come first. Then system colours resolve through the current scheme,
 * and scheme changes reach subscribers and the shared brushes. Colours also convert to and from
 * names and strings for form files. Region set operations are checked against hand-computed areas
 * and against a pixel grid driven by random operations. Tests that change the scheme hold a
 * SchemeGuard so later tests see the classic colours again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "core/TypeInfo.h"
#include "graphics/Colors.h"
#include "graphics/GdiObjects.h"
#include "graphics/Region.h"

using namespace vcl;

namespace {

// Restores the classic scheme after a test that changes it.
struct SchemeGuard {
    // The destructor runs on any exit from the scope, including an ASSERT that returns early, so a
    // failed test still leaves the classic scheme behind.
    ~SchemeGuard() { ResetSysColors(); }
};

// The product is rounded half away from zero. Halves resolve to 5/2 = 2.5 → 3 and -5/2 → -3; 7/3 =
// 2.33 → 2. The 64-bit row needs 100000 * 100000 = 1e10 held before dividing by 1000. A zero
// divisor and an unrepresentable result both give -1.
TEST(MulDiv, RoundsHalvesAwayFromZero) {
    struct Row {
        const char* Name;
        int A, B, C, Expected;
    } rows[] = {
        {"exact", 6, 4, 3, 8},
        {"half up", 5, 1, 2, 3},
        {"below half", 7, 1, 3, 2},
        {"above half", 8, 1, 3, 3},
        {"negative numerator half", -5, 1, 2, -3},
        {"negative divisor half", 5, 1, -2, -3},
        {"both negative half", -5, 1, -2, 3},
        {"negative below half", -7, 1, 3, -2},
        {"negative above half", -8, 1, 3, -3},
        {"64-bit product", 100000, 100000, 1000, 10000000},
        {"font size to height", 8, 96, 72, 11},
        {"height to size", 11, 72, 96, 8},
        {"zero divisor", 1, 1, 0, -1},
        {"overflow", INT32_MAX, 4, 1, -1},
        {"largest negative", INT32_MIN, 1, 1, INT32_MIN},
    };
    // The row name goes into the failure message, so a failing case names itself.
    for (const Row& r : rows) EXPECT_EQ(MulDiv(r.A, r.B, r.C), r.Expected) << r.Name;
}

TEST(Colors, SystemColoursResolveThroughTheClassicScheme) {
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(192, 192, 192));
    EXPECT_EQ(ColorToRGB(clBtnShadow), RGB(128, 128, 128));
    EXPECT_EQ(ColorToRGB(clBtnHighlight), RGB(255, 255, 255));
    EXPECT_EQ(ColorToRGB(cl3DDkShadow), RGB(0, 0, 0));
    EXPECT_EQ(ColorToRGB(cl3DLight), RGB(223, 223, 223));
    EXPECT_EQ(ColorToRGB(clHighlight), RGB(0, 0, 128));
    EXPECT_EQ(ColorToRGB(clInfoBk), RGB(255, 255, 225));
    EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));
    EXPECT_EQ(ColorToRGB(clNone), static_cast<COLORREF>(clNone));
    EXPECT_EQ(static_cast<uint32_t>(clBtnFace), 0x8000000Fu);
    // Each channel is weighted differently: 1 + 2*10 + 3*100 = 321 only if every getter reads back
    // its own channel.
    EXPECT_EQ(GetRValue(RGB(1, 2, 3)) + GetGValue(RGB(1, 2, 3)) * 10 + GetBValue(RGB(1, 2, 3)) * 100, 321);
    // SysColorCount is one past the last entry, so this index lies outside the table and yields 0.
    EXPECT_EQ(GetSysColor(SysColorCount), 0u);
}

TEST(Colors, SchemeChangeIsBroadcastUntilTheSubscriptionEnds) {
    SchemeGuard guard;
    int calls = 0;
    // The brush pointer is taken before the change, and the check further down shows the same
    // object reporting the new colour.
    TGdiBrush* faceBrush = GetSysColorBrush(COLOR_BTNFACE);
    {
        TSysColorSubscription sub = AddSysColorListener([&] { ++calls; });
        const int index[] = {COLOR_BTNFACE, COLOR_WINDOW};
        const COLORREF value[] = {RGB(1, 2, 3), RGB(4, 5, 6)};
        // Two entries change in one call but listeners are told once, so calls is 1, not 2.
        ASSERT_TRUE(SetSysColors(2, index, value));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ColorToRGB(clBtnFace), RGB(1, 2, 3));
        EXPECT_EQ(faceBrush->Color(), RGB(1, 2, 3)); // the shared brush follows the scheme
        const int bad[] = {31};
        // Index 31 makes the whole call fail, and no listener runs for a rejected call.
        EXPECT_FALSE(SetSysColors(1, bad, value));
        EXPECT_EQ(calls, 1);
    }
    // The subscription has gone out of scope, so this scheme change no longer reaches the lambda
    // and calls stays at 1.
    ResetSysColors();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(192, 192, 192));
    EXPECT_FALSE(DeleteObject(faceBrush)); // shared: never freed by callers
}

// Only named colours have identifiers, and identifier lookup ignores case. Other values print as
// '$' plus eight hex digits. Decimal input is read as a signed 32-bit value: -2147483633 is
// 0x8000000F, which is clBtnFace.
TEST(Colors, NamesForFormFiles) {
    std::string name;
    ASSERT_TRUE(ColorToIdent(clBtnFace, name));
    EXPECT_EQ(name, "clBtnFace");
    EXPECT_FALSE(ColorToIdent(0x010203, name));
    TColor c = 0;
    ASSERT_TRUE(IdentToColor("CLWINDOWTEXT", c));
    EXPECT_EQ(c, clWindowText);
    EXPECT_EQ(ColorToString(clFuchsia), "clFuchsia");
    EXPECT_EQ(ColorToString(0x00010203), "$00010203");
    EXPECT_EQ(StringToColor("$00010203"), 0x00010203);
    EXPECT_EQ(StringToColor("-2147483633"), clBtnFace);
    EXPECT_THROW(StringToColor("clNoSuchColour"), EConvertError);
    // The type-info view uses the same name table but takes and returns 64-bit integers.
    const TTypeInfo& t = TypeInfoTColor();
    int64_t v = 0;
    ASSERT_TRUE(t.IdentToInt("clNone", v));
    EXPECT_EQ(v, clNone);
    EXPECT_TRUE(t.IntToIdent(clInfoBk, name));
    EXPECT_EQ(name, "clInfoBk");
}

// OffsetRect (0,0,10,5) by (2,3) gives (2,3,12,8). InflateRect by (-1,-2) then shrinks every side,
// giving (3,5,11,6). Right and bottom edges are exclusive, so PtInRect misses x = 2 and a
// zero-width rect is empty. Bounds takes a width and height: (1,2,2,2) is Rect(1,2,3,4).
TEST(Rects, ClassicFunctions) {
    TRect r = Rect(0, 0, 10, 5);
    OffsetRect(&r, 2, 3);
    EXPECT_EQ(r, Rect(2, 3, 12, 8));
    InflateRect(&r, -1, -2);
    EXPECT_EQ(r, Rect(3, 5, 11, 6));
    TRect out;
    EXPECT_TRUE(IntersectRect(out, Rect(0, 0, 4, 4), Rect(2, 2, 6, 6)));
    EXPECT_EQ(out, Rect(2, 2, 4, 4));
    EXPECT_FALSE(IntersectRect(out, Rect(0, 0, 2, 2), Rect(2, 0, 4, 2))); // touching edges share nothing
    EXPECT_EQ(out, TRect{});
    // An empty operand is ignored rather than stretching the union to the origin.
    EXPECT_TRUE(UnionRect(out, Rect(0, 0, 0, 0), Rect(1, 1, 3, 3)));
    EXPECT_EQ(out, Rect(1, 1, 3, 3));
    EXPECT_TRUE(PtInRect(Rect(0, 0, 2, 2), Point(1, 1)));
    EXPECT_FALSE(PtInRect(Rect(0, 0, 2, 2), Point(2, 1)));
    EXPECT_TRUE(IsRectEmpty(Rect(3, 0, 3, 9)));
    EXPECT_TRUE(EqualRect(Rect(1, 2, 3, 4), Bounds(1, 2, 2, 2)));
}

TEST(Region, SetOperationsKeepRectanglesDisjoint) {
    TRegion r(Rect(0, 0, 10, 10));
    r.Subtract(Rect(3, 3, 6, 6));
    // The 10 x 10 square loses its 3 x 3 hole at (3,3)-(6,6): 100 - 9.
    EXPECT_EQ(r.Area(), 100 - 9);
    EXPECT_FALSE(r.Contains(4, 4));
    EXPECT_TRUE(r.Contains(2, 4));
    r.Union(Rect(8, 8, 12, 12));
    // The added 4 x 4 square overlaps the old area in the 2 x 2 block (8,8)-(10,10), so it adds 16
    // - 4.
    EXPECT_EQ(r.Area(), 91 + 16 - 4);
    EXPECT_EQ(r.BoundsRect(), Rect(0, 0, 12, 12));
    // No two stored rectangles may intersect; Area and the merging below rely on that.
    for (size_t i = 0; i < r.Rects().size(); ++i)
        for (size_t j = i + 1; j < r.Rects().size(); ++j) {
            TRect c;
            EXPECT_FALSE(IntersectRect(&c, &r.Rects()[i], &r.Rects()[j]));
        }
    TRegion other(Rect(5, 0, 20, 20));
    r.Intersect(other);
    // Only x ≥ 5 survives: a 5 x 10 strip minus the hole's one-column part (x 5, y 3..5), plus the
    // added square less its overlap.
    EXPECT_EQ(r.Area(), 5 * 10 - 1 * 3 + 16 - 4);
    r.Offset(-5, 0);
    EXPECT_TRUE(r.Contains(0, 0));
    // After shifting left by 5, logical (0,4) is the old (5,4), which lies in the hole.
    EXPECT_FALSE(r.Contains(0, 4));
    TRegion whole(Rect(0, 0, 4, 4));
    TRegion pieces;
    pieces.Union(Rect(0, 0, 4, 2)).Union(Rect(0, 2, 4, 4));
    EXPECT_TRUE(whole.SameArea(pieces));
    EXPECT_EQ(pieces.Rects().size(), 1u); // neighbours merge
}

// A fixed seed replays the same 300 operations. Ops 0–1 unite and 2–3 subtract. Op 4 intersects
// only on even steps; on odd steps both sides leave the area unchanged, which the grid formula
// mirrors with step % 2.
TEST(Region, AgreesWithAPixelGridUnderRandomOperations) {
    constexpr int W = 40, H = 30;
    std::mt19937 rng(7);
    TRegion region;
    std::vector<bool> grid(W * H, false);
    for (int step = 0; step < 300; ++step) {
        int l = static_cast<int>(rng() % W), t = static_cast<int>(rng() % H);
        TRect r = Rect(l, t, std::min(W, l + 1 + static_cast<int>(rng() % 12)),
                       std::min(H, t + 1 + static_cast<int>(rng() % 9)));
        const int op = static_cast<int>(rng() % 5);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool in = PtInRect(r, Point(x, y));
                const bool g = grid[y * W + x];
                grid[y * W + x] = op <= 1 ? (g || in) : op <= 3 ? (g && !in) : (g && (in || step % 2));
            }
        if (op <= 1) region.Union(r);
        else if (op <= 3) region.Subtract(r);
        else if (step % 2 == 0) region.Intersect(r);
        long long area = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                ASSERT_EQ(region.Contains(x, y), grid[y * W + x]) << "step " << step << " at " << x << "," << y;
                area += grid[y * W + x];
            }
        // Counting grid cells equals Area only when the stored rectangles never overlap.
        ASSERT_EQ(region.Area(), area) << "step " << step; // no overlapping rectangles
    }
}

} // namespace
