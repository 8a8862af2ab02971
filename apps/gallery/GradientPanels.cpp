// TKIVGradientPanel: the banner across the top of the form, and a caption band in the body.
#include "Kivgradientpanel.h"
#include "Sections.h"

namespace gallery {

using namespace vcl;

// The banner is parented to the header band and fills it with alClient. Its two gradient colours,
// clNavy and clTeal, are set through setBcolor and setEcolor.
void AddGradientPanels(GalleryForm& g) {
    auto* banner = new kiv::TKIVGradientPanel(g.form);
    banner->SetParent(g.header);
    banner->SetAlign(alClient);
    banner->setBcolor(clNavy);
    banner->setEcolor(clTeal);
    banner->Font()->SetColor(clWhite);
    banner->Font()->SetSize(14);
    banner->Font()->SetStyle(TFontStyles{fsBold});
    banner->SetCaption("Component gallery");

    TPanel* group = g.AddGroup("Gradient panels", 70);
    const struct {
        TColor from, to;
        const char* caption;
    } bands[] = {{clBtnShadow, clSilver, "Default colours"}, {clMaroon, clYellow, "Sunset"}, {clBlack, clWhite, "Grey ramp"}};
    int x = 12;
    kiv::TKIVGradientPanel* last = nullptr;
    // The three 210-pixel panels step 222 pixels apart, so they start at x = 12, 234 and 456 with
    // 12-pixel gaps. After the loop, last is the Grey ramp panel.
    for (const auto& band : bands) {
        auto* panel = new kiv::TKIVGradientPanel(g.form);
        panel->SetParent(group);
        panel->SetBounds(x, 24, 210, 36);
        panel->setBcolor(band.from);
        panel->setEcolor(band.to);
        panel->Font()->SetColor(clWhite);
        panel->SetCaption(band.caption);
        last = panel;
        x += 222;
    }
    // Child controls paint over the gradient.
    auto* child = new TPanel(g.form);
    child->SetParent(last);
    // The child is 62 pixels wide and starts 70 pixels in from the right of its parent's client
    // area, which leaves an 8-pixel margin on the right.
    child->SetBounds(last->ClientWidth() - 70, 7, 62, 22);
    child->SetCaption("Child");
}

} // namespace gallery
