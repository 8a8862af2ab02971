// Presenting to a real X server (the display DISPLAY names, e.g. Xvfb :N -screen 0 1024x768x24):
// a full 800 x 600 form through MIT-SHM against plain XPutImage, and one hover repaint of an
// explorer button from the pointer's motion on the server to its pixels presented. Without a
// display (or without the X11 backend) the benchmarks report that and do nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <vcl/vcl.h>

#include "Kivexplbtn.h"

#if KIV_BENCH_X11
#include "backends/x11/X11Backend.h"
#endif

using namespace vcl;

namespace {

#if KIV_BENCH_X11
// The x11 backend, made once for every benchmark; null when no display can be opened.
TX11Backend* X11() {
    static TX11Backend* backend = [] () -> TX11Backend* {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return nullptr;
        try {
            SetBackend(CreateBackend("x11"));
        } catch (const Exception&) {
            return nullptr;
        }
        return dynamic_cast<TX11Backend*>(&Backend());
    }();
    return backend;
}

void BM_PresentFullForm800x600(benchmark::State& state) {
    TX11Backend* x11 = X11();
    if (!x11) {
        state.SkipWithError("no X display (set DISPLAY, e.g. to an Xvfb)");
        return;
    }
    const bool shm = state.range(0) != 0;
    x11->AllowShm(shm);
    if (x11->UsesShm() != shm) {
        state.SkipWithError("the server offers no MIT-SHM");
        return;
    }
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 800, 600);
    form->Show();
    Application->ProcessMessages();
    x11->Sync();
    const TRect all = Bounds(0, 0, 800, 600);
    for (auto _ : state) {
        x11->PixelsChanged(all);
        x11->Present();
        x11->Sync();
    }
    state.SetBytesProcessed(state.iterations() * 800 * 600 * 4);
    state.SetLabel(shm ? "MIT-SHM" : "XPutImage");
}
BENCHMARK(BM_PresentFullForm800x600)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_HoverRepaintToDisplay(benchmark::State& state) {
    TX11Backend* x11 = X11();
    if (!x11) {
        state.SkipWithError("no X display (set DISPLAY, e.g. to an Xvfb)");
        return;
    }
    x11->AllowShm(true);
    kiv::Kivexplbtn::Initialization();
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, 300, 200);
    auto* button = new kiv::TKIVExplorerButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(20, 20, 90, 30);
    button->SetCaption("Hover");
    form->Show();
    Application->ProcessMessages();
    TRect r;
    GetWindowRect(button->Handle(), r);
    const TPoint on{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}, off{r.Left + 5, r.Bottom + 40};
    bool inside = false;
    for (auto _ : state) {
        inside = !inside;
        // The motion goes round the server; the loop reads it, paints and presents.
        x11->WarpPointer(inside ? on : off);
        x11->Sync();
        Application->ProcessMessages();
        x11->Present();
        x11->Sync();
    }
    state.SetLabel("pointer motion to pixels presented (enter and leave alternate)");
}
BENCHMARK(BM_HoverRepaintToDisplay)->Unit(benchmark::kMicrosecond);
#else
void BM_X11NotBuilt(benchmark::State& state) { state.SkipWithError("built without the X11 backend"); }
BENCHMARK(BM_X11NotBuilt);
#endif

} // namespace

BENCHMARK_MAIN();
