// Drop-down panel speed: one open and close of a docked panel holding five buttons (open, the
// paint of its window and controls, a press outside, the close and the freeing of its window) per
// iteration, beside one paint of the same panel with its controls onto a bitmap. The goal is an
// open-close cycle of at most 20 paints; the ratio is reported as the counter "paints_per_cycle",
// both measured in the same run on the headless desktop, in processor time of the thread.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "Kivexplbtn.h"
#include "controls/StdCtrls.h"
#include "graphics/Bitmap.h"

using namespace vcl;
using namespace kiv;

namespace {

struct TScene {
    TScene() {
        Application->Reset();
        Desktop().SetScreenSize(800, 600);
        form = new TForm(nullptr);
        form->SetBounds(50, 50, 500, 400);
        anchor = new TButton(form);
        anchor->SetParent(form);
        anchor->SetBounds(20, 20, 75, 25);
        popup = new TKIVExplorerPopup(form);
        popup->SetParent(form);
        popup->SetBounds(0, 0, 160, 140);
        for (int i = 0; i < 5; ++i) {
            auto* b = new TButton(form);
            b->SetParent(popup);
            b->SetBounds(8, 4 + i * 26, 144, 23);
            b->SetCaption("Item " + std::to_string(i + 1));
        }
        popup->BeginLoading();
        popup->Loaded();
        form->Show();
        Application->ProcessMessages();
    }
    ~TScene() {
        Application->OnIdle.Clear();
        delete form;
        Application->Reset();
    }
    // One cycle: open (the loop paints the window), a press outside once it is idle, close.
    void Cycle() {
        Application->OnIdle = [this](TObject*, bool& done) {
            Desktop().AdvanceClock(1000);
            TPoint p = form->ClientToScreen({400, 300});
            Desktop().Click(p.X, p.Y);
            done = false;
        };
        popup->Open(anchor);
        Application->OnIdle.Clear();
        Application->ProcessMessages(); // the press and the release of the closed window
    }
    TForm* form = nullptr;
    TButton* anchor = nullptr;
    TKIVExplorerPopup* popup = nullptr;
};

// One paint of the panel (as it looks open: with its grip strip) and its five buttons.
struct TPaintOnce {
    explicit TPaintOnce(TScene& scene) : scene(scene) {
        scene.popup->ShiftControlsUpDown(popup::GripStrip);
        scene.popup->SetVisible(true);
        canvasBitmap.SetSize(scene.popup->Width(), scene.popup->Height());
    }
    ~TPaintOnce() {
        scene.popup->SetVisible(false);
        scene.popup->ShiftControlsUpDown(-popup::GripStrip);
    }
    void Paint() { scene.popup->PaintTo(canvasBitmap.Canvas, 0, 0); }
    TScene& scene;
    TBitmap canvasBitmap;
};

// Processor time of this thread: the ratio must not depend on what else the machine runs.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double SecondsPerPaint(TScene& scene) {
    TPaintOnce paint(scene);
    for (int i = 0; i < 20; ++i)
        paint.Paint(); // warm the glyph cache
    const int n = 1000;
    double start = ThreadSeconds();
    for (int i = 0; i < n; ++i)
        paint.Paint();
    return (ThreadSeconds() - start) / n;
}

void BM_PopupOpenClose(benchmark::State& state) {
    TScene scene;
    scene.Cycle(); // first use: classes registered, fonts loaded
    double paint = SecondsPerPaint(scene);
    double start = ThreadSeconds();
    for (auto _ : state)
        scene.Cycle();
    double cycle = (ThreadSeconds() - start) / static_cast<double>(state.iterations());
    state.counters["paints_per_cycle"] = cycle / paint;
}
BENCHMARK(BM_PopupOpenClose)->Unit(benchmark::kMicrosecond);

void BM_PopupPaint(benchmark::State& state) {
    TScene scene;
    TPaintOnce paint(scene);
    for (auto _ : state)
        paint.Paint();
}
BENCHMARK(BM_PopupPaint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
