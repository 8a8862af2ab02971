// TKIVProgress: bars at several positions, colours and bevels; a scripted step moves the first
// one on.
#include "Kivprogress.h"
#include "Sections.h"

namespace gallery {

using namespace vcl;

void AddProgressBars(GalleryForm& g) {
    TPanel* group = g.AddGroup("Box progress bars", 100);
    const struct {
        const char* caption;
        int progress;
        TColor colour;
        kiv::TBevelStyle bevel;
    } bars[] = {
        {"Download", 35, clNavy, kiv::bsLowered},
        {"Install", 80, clGreen, kiv::bsRaised},
        {"Verify", 100, clMaroon, kiv::bsNone},
    };
    kiv::TKIVProgress* first = nullptr;
    int y = 24;
    // Each row is 24 pixels, so the bars sit at y = 24, 48 and 72 in the 100-pixel group. Each bar
    // is at x = 90, with its label at x = 12, 4 pixels below the bar's top.
    for (const auto& bar : bars) {
        auto* label = new TLabel(g.form);
        label->SetParent(group);
        label->SetBounds(12, y + 4, 10, 10);
        label->SetCaption(bar.caption);
        auto* progress = new kiv::TKIVProgress(g.form);
        progress->SetParent(group);
        progress->SetLeft(90);
        progress->SetTop(y);
        progress->SetBoxColor(bar.colour);
        progress->SetBevelStyle(bar.bevel);
        progress->SetProgress(bar.progress);
        // first keeps the Download bar, the first row, which starts at 35.
        if (!first) first = progress;
        y += 24;
    }
    g.steps.push_back({"progress-advanced", [first, &g] {
                           // Progress() is read back after adding 30 rather than computed as 35 +
                           // 30, so the status shows the value the bar actually holds.
                           first->AddProgress(30);
                           g.SetStatus("Download at " + std::to_string(first->Progress()) + "%");
                       }});
}

} // namespace gallery
