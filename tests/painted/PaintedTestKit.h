// Shared by the painted-control tests: a fresh application and colour scheme per test, painting
// one control onto a sentinel-filled bitmap, and pictures of pixels as rows of characters.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <vcl/vcl.h>

#include "app/Application.h"
#include "backends/headless/Desktop.h"
#include "controls/Controls.h"
#include "controls/Forms.h"
#include "graphics/Bitmap.h"
#include "graphics/DeviceContext.h"
#include "BlockFont.h"
#include "Picture.h"
#include "TempFontDir.h"

namespace paintedtest {

using namespace vcl;

// A colour no control of these tests paints: it marks the pixels around a drawn area.
constexpr TColor Sentinel = 0x00FE01FD; // red 253, green 1, blue 254

class PaintedTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Reset();
        ResetSysColors();
        Desktop().SetScreenSize(1024, 768);
    }
    void TearDown() override {
        ResetSysColors();
        Application->Reset();
    }
};

// Paints `control` (its WM_PAINT with a device context whose origin is the control's top-left
// corner and whose clip is the control's bounds) onto a bitmap filled with Sentinel, the control
// at (margin, margin).
inline std::unique_ptr<TBitmap> PaintControl(TControl* control, int margin = 1) {
    auto image = std::make_unique<TBitmap>(control->Width() + 2 * margin, control->Height() + 2 * margin);
    image->Canvas->Brush->SetColor(Sentinel);
    image->Canvas->FillRect(Rect(0, 0, image->Width(), image->Height()));
    HDC dc = image->Canvas->Handle();
    const int saved = SaveDC(dc);
    SetViewportOrgEx(dc, margin, margin, nullptr);
    IntersectClipRect(dc, 0, 0, control->Width(), control->Height());
    control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
    image->Canvas->Refresh();
    return image;
}

using kivtest::Picture;

// The pixels of `area` as rows: `mark` where the pixel has `colour`, '.' elsewhere.
inline std::vector<std::string> Mask(const TBitmap& image, const TRect& area, TColor colour, char mark = '#') {
    std::vector<std::string> rows;
    for (int y = area.Top; y < area.Bottom; ++y) {
        std::string row;
        for (int x = area.Left; x < area.Right; ++x) row += ColorToRGB(image.Pixels(x, y)) == ColorToRGB(colour) ? mark : '.';
        rows.push_back(row);
    }
    return rows;
}

// Paints a windowed control and its children (PaintTo) onto a bitmap filled with Sentinel, the
// control at (margin, margin).
inline std::unique_ptr<TBitmap> PaintWindowed(TWinControl* control, int margin = 1) {
    auto image = std::make_unique<TBitmap>(control->Width() + 2 * margin, control->Height() + 2 * margin);
    image->Canvas->Brush->SetColor(Sentinel);
    image->Canvas->FillRect(Rect(0, 0, image->Width(), image->Height()));
    control->PaintTo(image->Canvas, margin, margin);
    image->Canvas->Refresh();
    return image;
}

// The pixel at (x, y) as a plain RGB value.
inline COLORREF PixelAt(const TBitmap& image, int x, int y) { return ColorToRGB(image.Pixels(x, y)); }

// A tiny bitmap font made for these tests, so text pixels are exact: 5 pixels high (ascent 4,
// descent 1); "A" a 2 x 3 block (advance 3), "B" a 1 x 3 bar (advance 2), "&" one dot at the
// top (advance 2), space advance 2. Glyph rows 1 to 3 of the cell hold the blocks.
constexpr const char* BlockFontFamily = "Kivpainted Block";
inline const std::string BlockFontSource =
    kivtest::BlockFontSource(BlockFontFamily, 5, 4, 1, {{U' ', 2}, {U'&', 2, 1, 1, 2}, {U'A', 3, 2, 3}, {U'B', 2, 1, 3}});

// The same blocks in a cell 13 pixels high (ascent 10, descent 3): "A" is a 2 x 3 block on rows
// 7 to 9 of the cell. A separate family, so matching never mixes the two sizes.
constexpr const char* TallBlockFontFamily = "Kivpainted Tall Block";
inline const std::string TallBlockFontSource =
    kivtest::BlockFontSource(TallBlockFontFamily, 13, 10, 3, {{U' ', 2}, {U'A', 3, 2, 3}, {U'W', 3, 2, 3}});

// Writes the block font into a temporary folder (removed when the process ends) and adds that
// folder to the application's fonts, once per process. False when the font could not be added.
inline bool InstallBlockFont() {
    static const kivtest::TTempFontDir dir(
        "kivpainted", {{"kivpainted-block.bdf", BlockFontSource}, {"kivpainted-tallblock.bdf", TallBlockFontSource}});
    return dir.Added();
}

inline void UseBlockFont(TFont* font) {
    font->SetName(BlockFontFamily);
    font->SetHeight(-5);
}
inline void UseTallBlockFont(TFont* font) {
    font->SetName(TallBlockFontFamily);
    font->SetHeight(-13);
}

} // namespace paintedtest
