/*
 * Checks that TDrawTextCache draws exactly what DrawText draws and returns the same value. It also
 * checks that the cache builds a new layout only when the text, the rectangle's size, the format
 * or the selected font changes. Moving the rectangle or the viewport reuses the layout, and
 * LayoutsMade counts the layouts built. Fonts selected in a test are swapped back to the stock
 * font before DeleteObject, which fails while a font is still selected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Picture.h"
#include "graphics/DeviceContext.h"
#include "graphics/DrawTextCache.h"

using namespace vcl;
using gfxtest::Sentinel;

namespace {

// A surface with a context drawing black text transparently.
struct TextSurface {
    TSurface Surface;
    TDeviceContext Dc;
    TextSurface(int w, int h) : Surface(w, h, Sentinel), Dc(&Surface, {0, 0}, TRegion(Rect(0, 0, w, h))) {
        SetBkMode(&Dc, TRANSPARENT);
        SetTextColor(&Dc, 0);
    }
};

struct TDrawCase {
    std::string Text;
    TRect Rect;
    UINT Format;
    // The bold font of height -20 is used instead of the stock GUI font.
    bool Large = false; // the larger font selected
    bool Opaque = false;
};

// One cache drawing every case in turn, each case following another that differs in one input
// (text, format, size, place, font, background mode), against DrawText on a fresh surface.
TEST(DrawTextCache, DrawsWhatDrawTextDrawsAfterEveryChange) {
    const HFONT large = CreateFont(-20, 0, 0, 0, FW_BOLD, false, false, false, DEFAULT_CHARSET, 0, 0, 0, 0, "");
    const std::vector<TDrawCase> cases = {
        {"Explorer", Rect(10, 5, 110, 25), DT_CENTER | DT_SINGLELINE},
        {"Explorer", Rect(10, 5, 110, 25), DT_CENTER | DT_SINGLELINE},      // the same again
        {"Explorer", Rect(31, 17, 131, 37), DT_CENTER | DT_SINGLELINE},     // moved
        {"Explorer", Rect(31, 17, 71, 37), DT_CENTER | DT_SINGLELINE},      // narrower
        {"Explorer", Rect(31, 17, 71, 37), DT_CENTER | DT_END_ELLIPSIS},    // ellipsis
        {"Explorer button", Rect(31, 17, 71, 77), DT_CENTER | DT_WORDBREAK}, // text, wrapped
        {"Explorer button", Rect(0, 0, 40, 60), DT_RIGHT | DT_WORDBREAK},    // moved, aligned
        {"Explorer button", Rect(0, 0, 40, 60), DT_RIGHT | DT_WORDBREAK, true}, // font
        {"Explorer button", Rect(4, 3, 44, 63), DT_RIGHT | DT_WORDBREAK, true, true}, // moved, opaque
        {"&File\tx", Rect(4, 3, 150, 63), DT_EXPANDTABS},                   // prefix, tab
        {"&File\tx", Rect(5, 4, 151, 64), DT_EXPANDTABS},
    };
    TextSurface cached(160, 90);
    TDrawTextCache cache;
    for (size_t i = 0; i < cases.size(); ++i) {
        const TDrawCase& c = cases[i];
        TextSurface expected(160, 90);
        // The cached surface is reused across cases, so it is refilled; the expected one is built
        // fresh each time.
        cached.Surface.Fill(Sentinel);
        for (TextSurface* s : {&cached, &expected}) {
            SelectObject(&s->Dc, c.Large ? large : GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(&s->Dc, c.Opaque ? OPAQUE : TRANSPARENT);
            SetBkColor(&s->Dc, RGB(0, 0, 255));
        }
        TRect r = c.Rect;
        // The copy keeps c.Rect untouched, because DrawText receives the rectangle through a
        // pointer.
        const int want = DrawText(&expected.Dc, c.Text, &r, c.Format);
        EXPECT_EQ(cache.Draw(&cached.Dc, c.Text, c.Rect, c.Format), want) << "case " << i;
        EXPECT_EQ(cached.Surface, expected.Surface) << "case " << i;
        // This guard stops an empty drawing from making the comparison above pass trivially.
        EXPECT_NE(expected.Surface, TSurface(160, 90, Sentinel)) << "case " << i << " draws nothing";
        // The large font is deselected so that the DeleteObject at the end can succeed.
        SelectObject(&expected.Dc, GetStockObject(DEFAULT_GUI_FONT));
    }
    SelectObject(&cached.Dc, GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_TRUE(DeleteObject(large));
}

// The layout is made once for equal input: repeated and moved draws reuse it; a change of any
// input makes it again.
TEST(DrawTextCache, LaysOutAgainOnlyWhenAnInputChanges) {
    TextSurface t(200, 100);
    TDrawTextCache cache;
    const UINT format = DT_CENTER | DT_WORDBREAK;
    cache.Draw(&t.Dc, "Go on", Rect(0, 0, 60, 40), format);
    cache.Draw(&t.Dc, "Go on", Rect(0, 0, 60, 40), format);
    // Moving the rectangle at the same size, and moving the viewport origin below, both reuse the
    // first layout.
    cache.Draw(&t.Dc, "Go on", Rect(1, 1, 61, 41), format);
    SetViewportOrgEx(&t.Dc, 7, 9, nullptr);
    cache.Draw(&t.Dc, "Go on", Rect(1, 1, 61, 41), format);
    EXPECT_EQ(cache.LayoutsMade(), 1u);
    const HFONT large = CreateFont(-20, 0, 0, 0, FW_BOLD, false, false, false, DEFAULT_CHARSET, 0, 0, 0, 0, "");
    struct Step {
        const char* Text;
        TRect Rect;
        UINT Format;
        HGDIOBJ Font;
    };
    // Each step changes exactly one input from the step before, so each step must add exactly one
    // layout.
    const Step steps[] = {
        {"Go", Rect(1, 1, 61, 41), format, GetStockObject(DEFAULT_GUI_FONT)},   // text
        {"Go", Rect(1, 1, 61, 42), format, GetStockObject(DEFAULT_GUI_FONT)},   // height
        {"Go", Rect(1, 1, 62, 42), format, GetStockObject(DEFAULT_GUI_FONT)},   // width
        {"Go", Rect(1, 1, 62, 42), DT_LEFT, GetStockObject(DEFAULT_GUI_FONT)},  // format
        {"Go", Rect(1, 1, 62, 42), DT_LEFT, large},                             // font
    };
    uint64_t made = cache.LayoutsMade();
    for (const Step& s : steps) {
        SelectObject(&t.Dc, s.Font);
        cache.Draw(&t.Dc, s.Text, s.Rect, s.Format);
        EXPECT_EQ(cache.LayoutsMade(), ++made) << s.Text << " " << s.Format;
    }
    SelectObject(&t.Dc, GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_TRUE(DeleteObject(large));
    // Clear drops the stored layout, so drawing the same input again builds another one.
    cache.Clear();
    cache.Draw(&t.Dc, "Go", Rect(1, 1, 62, 42), DT_LEFT);
    EXPECT_EQ(cache.LayoutsMade(), made + 1);
}

} // namespace
