// The class library's own panels and labels: an options group with labels whose accelerators
// focus the panels beside them, in the states a real form shows them.
#include "Sections.h"

namespace gallery {

using namespace vcl;

void AddLibraryControls(GalleryForm& g) {
    TPanel* group = g.AddGroup("Library panels and labels", 92);
    const struct {
        const char* caption;
        TBevelCut outer, inner;
        int width;
    } looks[] = {
        {"Raised", bvRaised, bvNone, 1},
        {"Lowered", bvLowered, bvNone, 1},
        {"Frame", bvLowered, bvRaised, 1},
        {"Thick", bvRaised, bvNone, 3},
    };
    int x = 12;
    for (const auto& look : looks) {
        auto* panel = new TPanel(g.form);
        panel->SetParent(group);
        panel->SetBounds(x, 26, 110, 34);
        panel->SetBevelOuter(look.outer);
        panel->SetBevelInner(look.inner);
        panel->SetBevelWidth(look.width);
        panel->SetCaption(look.caption);
        x += 122;
    }
    auto* name = new TLabel(g.form);
    name->SetParent(group);
    name->SetBounds(12, 66, 10, 10);
    name->SetCaption("&Left-aligned label with an accelerator");
    auto* disabled = new TLabel(g.form);
    disabled->SetParent(group);
    disabled->SetBounds(300, 66, 10, 10);
    disabled->SetCaption("Disabled label");
    disabled->SetEnabled(false);
    auto* blue = new TLabel(g.form);
    blue->SetParent(group);
    blue->SetBounds(450, 66, 10, 10);
    blue->Font()->SetColor(clNavy);
    blue->Font()->SetStyle(TFontStyles{fsUnderline});
    blue->SetCaption("www.example.org");
}

} // namespace gallery
