// TKIV3DLabel: engraved headings beside plain labels.
#include "Kiv3dlabel.h"
#include "Sections.h"

namespace gallery {

using namespace vcl;

// Three labels share a 64-pixel group: a bold 16-point heading with the default shadow, white
// 12-point text over a black shadow, and a default-font label shown disabled.
void Add3DLabels(GalleryForm& g) {
    TPanel* group = g.AddGroup("Shadowed labels", 64);
    auto* title = new kiv::TKIV3DLabel(g.form);
    title->SetParent(group);
    title->SetBounds(12, 24, 10, 10);
    title->Font()->SetSize(16);
    title->Font()->SetStyle(TFontStyles{fsBold});
    title->SetCaption("Engraved heading");

    auto* dark = new kiv::TKIV3DLabel(g.form);
    dark->SetParent(group);
    // The later labels sit at x = 260 and 440, right of the heading, and 4 and 6 pixels lower than
    // it.
    dark->SetBounds(260, 28, 10, 10);
    dark->Font()->SetSize(12);
    dark->Font()->SetColor(clWhite);
    dark->SetShadowColor(clBlack);
    dark->SetCaption("&Raised text"); // the accelerator is underlined

    auto* off = new kiv::TKIV3DLabel(g.form);
    off->SetParent(group);
    off->SetBounds(440, 30, 10, 10);
    off->SetCaption("Disabled 3D label");
    off->SetEnabled(false);
}

} // namespace gallery
