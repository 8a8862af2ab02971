// Painted display controls: the default box progress bar (10 of its 20 boxes filled) against the
// memory-bound fill of its area and cairo drawing the same boxes; the gradient panel with its
// caption at three sizes against memset of its area, cairo drawing the same 255 bands, and cairo
// doing the panel's own row-then-copy work; the shadowed label against cairo's two monochrome
// text passes. Also a busy loop of 10,000 AddProgress(1) steps with their immediate repaints.
#include <benchmark/benchmark.h>

#ifdef KIV_HAVE_CAIRO
#include <cairo.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Kiv3dlabel.h"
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

constexpr const char* kPanelCaption = "KIVGradientPanel1";

// The panel at 160 x 60, 640 x 480 and 1920 x 1080.
void PanelSizes(benchmark::internal::Benchmark* b) {
    b->Args({160, 60})->Args({640, 480})->Args({1920, 1080});
}

// One paint of a panel (gradient bands, then the caption in the default font), as its window's
// WM_PAINT runs it on a device context.
void BM_GradientPanelPaint(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    kiv::Kivgradientpanel::Initialization();
    {
        std::unique_ptr<TForm> form(new TForm(nullptr));
        form->SetBounds(0, 0, width + 40, height + 40);
        auto* panel = new kiv::TKIVGradientPanel(form.get());
        panel->SetParent(form.get());
        panel->SetBounds(0, 0, width, height);
        panel->SetCaption(kPanelCaption);
        TBitmap target(width, height);
        HDC dc = target.Canvas->Handle();
        PaintOnto(panel, dc); // warm the glyph cache and the panel's row
        if (ColorToRGB(target.Pixels(0, height - 1)) != ColorToRGB(clBtnShadow) ||
            ColorToRGB(target.Pixels(width - 1, 0)) != ColorToRGB(clSilver))
            state.SkipWithError("the panel did not paint its gradient");
        for (auto _ : state) {
            PaintOnto(panel, dc);
            benchmark::ClobberMemory();
        }
    }
    kiv::Kivgradientpanel::Finalization();
}
BENCHMARK(BM_GradientPanelPaint)->Apply(PanelSizes);

// The physical limit: memset of the panel's area.
void BM_GradientMemset(benchmark::State& state) {
    const size_t area = static_cast<size_t>(state.range(0) * state.range(1));
    std::vector<uint32_t> pixels(area);
    int value = 0;
    for (auto _ : state) {
        std::memset(pixels.data(), ++value & 0xFF, area * sizeof(uint32_t));
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GradientMemset)->Apply(PanelSizes);

#ifdef KIV_HAVE_CAIRO
// cairo with its monochrome text, as the caption is drawn.
void UseMonochromeText(cairo_t* cr) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void DrawCaptionCairo(cairo_t* cr, int height) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 4, height / 2 + 4);
    cairo_show_text(cr, kPanelCaption);
}

// cairo drawing the same 255 pixel-aligned bands over the full height, and the caption.
void BM_GradientCairoBands(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    UseMonochromeText(cr);
    const kiv::TGradientColors colors = kiv::GradientColorTable(ColorToRGB(clBtnShadow), ColorToRGB(clSilver));
    for (auto _ : state) {
        for (int i = 0; i < kiv::GradientColorCount; ++i) {
            const int left = kiv::GradientBandEdge(i, width), right = kiv::GradientBandEdge(i + 1, width);
            if (right <= left) continue;
            FillRectCairo(cr, GetRValue(colors[i]) / 255.0, GetGValue(colors[i]) / 255.0, GetBValue(colors[i]) / 255.0,
                          left, 0, right - left, height);
        }
        DrawCaptionCairo(cr, height);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_GradientCairoBands)->Apply(PanelSizes);

// cairo doing the panel's own work: the bands into a one-row surface, that row repeated down the
// full height as a pattern (pixman copies it row by row), then the caption.
void BM_GradientCairoRowCopy(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_t* row = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_t* rowCr = cairo_create(row);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_antialias(rowCr, CAIRO_ANTIALIAS_NONE);
    UseMonochromeText(cr);
    const kiv::TGradientColors colors = kiv::GradientColorTable(ColorToRGB(clBtnShadow), ColorToRGB(clSilver));
    for (auto _ : state) {
        for (int i = 0; i < kiv::GradientColorCount; ++i) {
            const int left = kiv::GradientBandEdge(i, width), right = kiv::GradientBandEdge(i + 1, width);
            if (right <= left) continue;
            FillRectCairo(rowCr, GetRValue(colors[i]) / 255.0, GetGValue(colors[i]) / 255.0,
                          GetBValue(colors[i]) / 255.0, left, 0, right - left, 1);
        }
        cairo_surface_flush(row);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(row);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        cairo_set_source(cr, pattern);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_pattern_destroy(pattern);
        DrawCaptionCairo(cr, height);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    cairo_destroy(rowCr);
    cairo_destroy(cr);
    cairo_surface_destroy(row);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_GradientCairoRowCopy)->Apply(PanelSizes);
#endif

// The shadowed label: its caption drawn twice (the offset copy, then the text) by its WM_PAINT.
constexpr const char* kLabelCaption = "Shadowed heading";

void BM_ShadowedLabelPaint(benchmark::State& state) {
    kiv::Kiv3dlabel::Initialization();
    {
        std::unique_ptr<TForm> form(new TForm(nullptr));
        form->SetBounds(0, 0, 300, 100);
        auto* label = new kiv::TKIV3DLabel(form.get());
        label->SetParent(form.get());
        label->SetCaption(kLabelCaption);
        TBitmap target(label->Width(), label->Height());
        HDC dc = target.Canvas->Handle();
        PaintOnto(label, dc); // warm the glyph cache
        for (auto _ : state) {
            PaintOnto(label, dc);
            benchmark::ClobberMemory();
        }
    }
    kiv::Kiv3dlabel::Finalization();
}
BENCHMARK(BM_ShadowedLabelPaint);

#ifdef KIV_HAVE_CAIRO
// cairo drawing the same two monochrome passes on a surface of the label's size.
void BM_ShadowedLabelCairo(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 14);
    cairo_t* cr = cairo_create(surface);
    UseMonochromeText(cr);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, 1, 12);
        cairo_show_text(cr, kLabelCaption);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, 0, 11);
        cairo_show_text(cr, kLabelCaption);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_ShadowedLabelCairo);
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
