// Shared by the panel and label tests: a fresh application and scheme per test, a tiny bitmap
// font with exact glyph pixels, painting onto a sentinel-filled bitmap, and pictures of pixels as
// rows of characters.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <vcl/vcl.h>
#include "DesktopTest.h"
#include "BlockFont.h"
#include "Picture.h"
#include "TempFontDir.h"

namespace stdtest {

using namespace vcl;

// A colour no control of these tests paints: it marks the pixels around a drawn area.
constexpr TColor Sentinel = 0x00FE01FD;

struct StdCtrlsTest : testsupport::DesktopTest {
};

// A bitmap font 5 pixels high (ascent 4, descent 1). Glyphs sit on cell rows 1 to 3:
// "A" a 2 x 3 block (advance 3), "B" and "W" a 1 x 3 bar (advance 2), "&" a dot on row 2
// (advance 2), space advance 2.
constexpr const char* BlockFamily = "Kivstd Block";
inline const std::string BlockFontSource =
    kivtest::BlockFontSource(BlockFamily, 5, 4, 1, {{U' ', 2}, {U'&', 2, 1, 1, 1}, {U'A', 3, 2, 3}, {U'B', 2, 1, 3}, {U'W', 2, 1, 3}});

// Installs the block font once per process (its folder is removed when the process ends).
inline bool InstallBlockFont() {
    static const kivtest::TTempFontDir dir("kivstd", {{"kivstd-block.bdf", BlockFontSource}});
    return dir.Added();
}

inline void UseBlockFont(TFont* font) {
    font->SetName(BlockFamily);
    font->SetHeight(-5);
}

// A bitmap w x h filled with the sentinel colour.
inline std::unique_ptr<TBitmap> SentinelBitmap(int w, int h) {
    auto image = std::make_unique<TBitmap>(w, h);
    image->Canvas->Brush->SetColor(Sentinel);
    image->Canvas->FillRect(Rect(0, 0, w, h));
    return image;
}

// Sends a control its WM_PAINT on a context whose origin is the control's corner at
// (margin, margin) of a sentinel bitmap, clipped to the control's bounds.
inline std::unique_ptr<TBitmap> PaintControl(TControl* control, int margin = 1) {
    auto image = SentinelBitmap(control->Width() + 2 * margin, control->Height() + 2 * margin);
    HDC dc = image->Canvas->Handle();
    const int saved = SaveDC(dc);
    SetViewportOrgEx(dc, margin, margin, nullptr);
    IntersectClipRect(dc, 0, 0, control->Width(), control->Height());
    control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
    image->Canvas->Refresh();
    return image;
}

// PaintTo of a windowed control onto a sentinel bitmap at (margin, margin).
inline std::unique_ptr<TBitmap> PaintWindowed(TWinControl* control, int margin = 1) {
    auto image = SentinelBitmap(control->Width() + 2 * margin, control->Height() + 2 * margin);
    control->PaintTo(image->Canvas, margin, margin);
    image->Canvas->Refresh();
    return image;
}

using kivtest::Picture;

// The smallest rectangle holding every pixel of `colour` (empty when there is none).
inline TRect BoundsOf(const TBitmap& image, TColor colour) {
    const COLORREF want = ColorToRGB(colour);
    TRect r{image.Width(), image.Height(), 0, 0};
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (ColorToRGB(image.Pixels(x, y)) == want) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    if (r.Left >= r.Right) return TRect{};
    return r;
}

} // namespace stdtest

namespace stdtest {
// The pixel at (x, y) as a plain RGB value.
inline COLORREF PixelAt(const TBitmap& image, int x, int y) { return ColorToRGB(image.Pixels(x, y)); }
} // namespace stdtest
