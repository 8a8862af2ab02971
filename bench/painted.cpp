// Painted display controls: the default box progress bar (10 of its 20 boxes filled) and the
// default 377 x 121 gradient panel with its caption, each against the memory-bound fill of the
// same area and against cairo drawing the same boxes / the same 255 pixel-aligned bands and the
// caption. Also a busy loop of 10,000 AddProgress(1) steps with their immediate repaints.
#include <benchmark/benchmark.h>

#ifdef KIV_HAVE_CAIRO
#include <cairo.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Kivgradientpanel.h"
#include "Kivprogress.h"
#include "app/Application.h"
#include "backends/headless/Desktop.h"
#include "controls/Forms.h"
#include "graphics/Bitmap.h"
#include "graphics/DeviceContext.h"

namespace {

using namespace vcl;

constexpr int kBarWidth = 243, kBarHeight = 24;

// A form holding one default progress bar at (0, 0), with the unit initialised.
struct TBarFixture {
    std::unique_ptr<TForm> form;
    kiv::TKIVProgress* bar = nullptr;
    TBarFixture() {
        kiv::Kivprogress::Initialization();
        form.reset(new TForm(nullptr));
        form->SetBounds(0, 0, 300, 100);
        bar = new kiv::TKIVProgress(form.get());
        bar->SetParent(form.get());
    }
    ~TBarFixture() {
        form.reset();
        kiv::Kivprogress::Finalization();
    }
};

// One paint of a control onto a device context whose origin is the control's corner, as its
// parent's PaintControls gives it.
void PaintOnto(TControl* control, HDC dc) { control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0); }

void BM_ProgressPaint(benchmark::State& state) {
    TBarFixture f;
    f.bar->SetProgress(50);
    TBitmap target(kBarWidth, kBarHeight);
    HDC dc = target.Canvas->Handle();
    PaintOnto(f.bar, dc);
    if (ColorToRGB(target.Pixels(2, 2)) != ColorToRGB(clHighlight) || ColorToRGB(target.Pixels(122, 2)) == ColorToRGB(clHighlight))
        state.SkipWithError("the bar did not paint 10 boxes");
    for (auto _ : state) {
        PaintOnto(f.bar, dc);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ProgressPaint);

void BM_ProgressMemoryFill(benchmark::State& state) {
    std::vector<uint32_t> pixels(size_t{kBarWidth} * kBarHeight);
    uint32_t value = 0;
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), ++value);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ProgressMemoryFill);

#ifdef KIV_HAVE_CAIRO
void FillRectCairo(cairo_t* cr, double r, double g, double b, int x, int y, int w, int h) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// The same picture with cairo: bevel lines, background, ten boxes.
void BM_ProgressCairo(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kBarWidth, kBarHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (auto _ : state) {
        FillRectCairo(cr, 0.5, 0.5, 0.5, 0, 0, kBarWidth - 1, 1);
        FillRectCairo(cr, 0.5, 0.5, 0.5, 0, 0, 1, kBarHeight - 1);
        FillRectCairo(cr, 1, 1, 1, 0, kBarHeight - 1, kBarWidth, 1);
        FillRectCairo(cr, 1, 1, 1, kBarWidth - 1, 0, 1, kBarHeight);
        FillRectCairo(cr, 0.75, 0.75, 0.75, 1, 1, kBarWidth - 2, kBarHeight - 2);
        cairo_set_source_rgb(cr, 0, 0, 0.5);
        for (int i = 0; i < 10; ++i) cairo_rectangle(cr, 2 + 12 * i, 2, 10, 20);
        cairo_fill(cr);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_ProgressCairo);
#endif

constexpr int kPanelWidth = 377, kPanelHeight = 121;
constexpr const char* kPanelCaption = "KIVGradientPanel1";

// One paint of the default panel (gradient bands through an off-screen bitmap, then the caption
// in the default font), as its window's WM_PAINT runs it on a device context.
void BM_GradientPanelPaint(benchmark::State& state) {
    kiv::Kivgradientpanel::Initialization();
    {
        std::unique_ptr<TForm> form(new TForm(nullptr));
        form->SetBounds(0, 0, 500, 200);
        auto* panel = new kiv::TKIVGradientPanel(form.get());
        panel->SetParent(form.get());
        panel->SetCaption(kPanelCaption);
        TBitmap target(kPanelWidth, kPanelHeight);
        HDC dc = target.Canvas->Handle();
        PaintOnto(panel, dc); // warm the glyph cache
        if (ColorToRGB(target.Pixels(0, 0)) != ColorToRGB(clBtnShadow) ||
            ColorToRGB(target.Pixels(kPanelWidth - 1, 0)) != ColorToRGB(clSilver))
            state.SkipWithError("the panel did not paint its gradient");
        for (auto _ : state) {
            PaintOnto(panel, dc);
            benchmark::ClobberMemory();
        }
    }
    kiv::Kivgradientpanel::Finalization();
}
BENCHMARK(BM_GradientPanelPaint);

void BM_GradientMemoryFill(benchmark::State& state) {
    std::vector<uint32_t> pixels(size_t{kPanelWidth} * kPanelHeight);
    uint32_t value = 0;
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), ++value);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GradientMemoryFill);

#ifdef KIV_HAVE_CAIRO
// The same 255 pixel-aligned bands and the caption with cairo.
void BM_GradientCairo(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPanelWidth, kPanelHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    const kiv::TGradientColors colors = kiv::GradientColorTable(ColorToRGB(clBtnShadow), ColorToRGB(clSilver));
    for (auto _ : state) {
        for (int i = 0; i < kiv::GradientColorCount; ++i) {
            const int left = kiv::GradientBandEdge(i, kPanelWidth), right = kiv::GradientBandEdge(i + 1, kPanelWidth);
            if (right <= left) continue;
            FillRectCairo(cr, GetRValue(colors[i]) / 255.0, GetGValue(colors[i]) / 255.0, GetBValue(colors[i]) / 255.0,
                          left, 0, right - left, kPanelHeight);
        }
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, 4, 65);
        cairo_show_text(cr, kPanelCaption);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_GradientCairo);
#endif

// 10,000 steps of a busy loop, each repainted at once on the shown form's window.
void BM_AddProgressLoop(benchmark::State& state) {
    TBarFixture f;
    f.bar->SetMaxValue(10000);
    f.form->Show();
    Application->ProcessMessages();
    for (auto _ : state) {
        f.bar->SetProgress(0);
        for (int i = 0; i < 10000; ++i) f.bar->AddProgress(1);
        benchmark::DoNotOptimize(f.bar->Progress());
    }
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddProgressLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("VCL_BACKEND", "headless", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application->Reset();
    return 0;
}
