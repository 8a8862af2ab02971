// Shared by the list box tests: a fresh application per test, a form to put list boxes on, a
// tiny bitmap font with exact glyph pixels, and pictures of pixels as rows of characters.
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

namespace lbtest {

using namespace vcl;

// A colour no list box of these tests paints: it marks the pixels around a drawn area.
constexpr TColor Sentinel = 0x00FE01FD;

struct ListBoxTest : testsupport::DesktopTest {

    // A borderless shown form at (100, 100), 300 x 200.
    std::unique_ptr<TForm> ShownForm() {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(100, 100, 300, 200);
        form->Show();
        Application->ProcessMessages();
        return form;
    }
};

// A bitmap font 5 pixels high (ascent 4, descent 1): "A" is a 2 x 3 block on cell rows 1 to 3
// (advance 3), space advances 2.
constexpr const char* BlockFamily = "Kivlb Block";
inline const std::string BlockFontSource =
    kivtest::BlockFontSource(BlockFamily, 5, 4, 1, {{U' ', 2}, {U'A', 3, 2, 3}});

// Installs the block font once per process (its folder is removed when the process ends).
inline bool InstallBlockFont() {
    static const kivtest::TTempFontDir dir("kivlb", {{"kivlb-block.bdf", BlockFontSource}});
    return dir.Added();
}

inline void UseBlockFont(TFont* font) {
    font->SetName(BlockFamily);
    font->SetHeight(-5);
}

// PaintTo of a windowed control onto a sentinel-filled bitmap at (margin, margin).
inline std::unique_ptr<TBitmap> PaintWindowed(TWinControl* control, int margin = 1) {
    const int w = control->Width() + 2 * margin, h = control->Height() + 2 * margin;
    auto image = std::make_unique<TBitmap>(w, h);
    image->Canvas->Brush->SetColor(Sentinel);
    image->Canvas->FillRect(Rect(0, 0, w, h));
    control->PaintTo(image->Canvas, margin, margin);
    image->Canvas->Refresh();
    return image;
}

using kivtest::Picture;

} // namespace lbtest
