// A whole form like the gallery's main one: a 640 x 480 client area holding about thirty controls
// of the pack and the class library (a gradient banner, a toolbar of explorer buttons with glyphs,
// shadowed headings, box progress bars, buttons, edits, a list box, a combo box, labels and
// panels). Its full repaint on the headless screen is measured against memset of its area, and
// the repaint of one toolbar button when the pointer enters or leaves it (the input queued, then
// the loop run until the pixels are on the screen) against that button's own paint.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Kiv3dlabel.h"
#include "Kivexplbtn.h"
#include "Kivgradientpanel.h"
#include "Kivprogress.h"
#include "app/Application.h"
#include "backends/headless/Desktop.h"
#include "controls/ComboBox.h"
#include "controls/ExtCtrls.h"
#include "controls/Forms.h"
#include "controls/ListBox.h"
#include "controls/StdCtrls.h"
#include "graphics/Bitmap.h"
#include "windowing/Window.h"

namespace {

using namespace vcl;

constexpr int kClientWidth = 640, kClientHeight = 480;

// A 16 x 16 glyph: a key colour frame around a colour ramp with a dark diagonal.
std::unique_ptr<TBitmap> MakeGlyph(int seed) {
    auto glyph = std::make_unique<TBitmap>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool key = x == 0 || y == 0 || x == 15 || y == 15;
            glyph->Image().Set(x, y, key ? 0x808000 : (x + y + seed) % 7 == 0 ? 0 : 0x2060C0u + uint32_t(x * 8 + seed));
        }
    glyph->Modified();
    return glyph;
}

struct TGalleryLikeForm {
    std::unique_ptr<TForm> form;
    kiv::TKIVExplorerButton* firstButton = nullptr;
    TPanel* toolbar = nullptr;

    TGalleryLikeForm() {
        kiv::Kivgradientpanel::Initialization();
        kiv::Kivexplbtn::Initialization();
        kiv::Kiv3dlabel::Initialization();
        kiv::Kivprogress::Initialization();
        form.reset(new TForm(nullptr));
        form->SetBorderStyle(bsSingle);
        form->SetBounds(0, 0, kClientWidth + 40, kClientHeight + 40);
        form->SetClientWidth(kClientWidth);
        form->SetClientHeight(kClientHeight);
        TForm* f = form.get();

        auto* banner = new kiv::TKIVGradientPanel(f);
        banner->SetParent(f);
        banner->SetAlign(alTop);
        banner->SetHeight(56);
        banner->SetCaption("Component gallery");

        toolbar = new TPanel(f);
        toolbar->SetParent(f);
        toolbar->SetBounds(0, 56, kClientWidth, 64);
        toolbar->SetAlign(alTop);
        toolbar->SetCaption("");
        const char* captions[] = {"Back", "Forward", "Home", "Favourites", "Bold", "Italic"};
        for (int i = 0; i < 6; ++i) {
            auto* b = new kiv::TKIVExplorerButton(f);
            b->SetParent(toolbar);
            b->SetBounds(4 + i * 68, 4, 64, 56);
            b->SetCaption(captions[i]);
            auto glyph = MakeGlyph(i);
            b->SetBitmap(glyph.get());
            if (i == 0) firstButton = b;
        }

        auto* statusBar = new TPanel(f);
        statusBar->SetParent(f);
        statusBar->SetAlign(alBottom);
        statusBar->SetHeight(24);
        statusBar->SetBevelOuter(bvLowered);
        statusBar->SetCaption("");
        auto* status = new TLabel(f);
        status->SetParent(statusBar);
        status->SetBounds(8, 5, 10, 10);
        status->SetCaption("Ready");

        auto* body = new TPanel(f);
        body->SetParent(f);
        body->SetAlign(alClient);
        body->SetBevelOuter(bvNone);
        body->SetCaption("");

        auto group = [&](int top, int height, const std::string& title) {
            auto* g = new TPanel(f);
            g->SetParent(body);
            g->SetBevelOuter(bvLowered);
            g->SetBevelInner(bvRaised);
            g->SetBounds(8, top, kClientWidth - 16, height);
            g->SetCaption("");
            auto* t = new TLabel(f);
            t->SetParent(g);
            t->SetBounds(8, 4, 10, 10);
            t->Font()->SetStyle(TFontStyles{fsBold});
            t->SetCaption(title);
            return g;
        };

        TPanel* headings = group(8, 80, "Shadowed headings");
        const char* headingTexts[] = {"Welcome", "Recent documents", "Settings"};
        for (int i = 0; i < 3; ++i) {
            auto* l = new kiv::TKIV3DLabel(f);
            l->SetParent(headings);
            l->SetBounds(16 + i * 200, 30, 180, 20);
            l->SetCaption(headingTexts[i]);
        }

        TPanel* bars = group(96, 80, "Progress");
        for (int i = 0; i < 3; ++i) {
            auto* p = new kiv::TKIVProgress(f);
            p->SetParent(bars);
            p->SetLeft(16 + i * 200);
            p->SetTop(30);
            p->SetProgress(25 * (i + 1));
        }

        TPanel* library = group(184, 160, "Library controls");
        for (int i = 0; i < 2; ++i) {
            auto* b = new TButton(f);
            b->SetParent(library);
            b->SetBounds(16 + i * 90, 30, 80, 25);
            b->SetCaption(i ? "Cancel" : "OK");
            auto* e = new TEdit(f);
            e->SetParent(library);
            e->SetBounds(16 + i * 150, 70, 140, 21);
            e->SetText(i ? "second field" : "first field");
        }
        auto* list = new TListBox(f);
        list->SetParent(library);
        list->SetBounds(330, 30, 140, 110);
        for (int i = 0; i < 12; ++i) list->Items()->Add("Item " + std::to_string(i));
        auto* combo = new TComboBox(f);
        combo->SetParent(library);
        combo->SetBounds(480, 30, 130, 21);
        combo->Items()->Add("First");
        combo->Items()->Add("Second");
        combo->SetItemIndex(0);
        auto* hint = new TLabel(f);
        hint->SetParent(library);
        hint->SetBounds(16, 110, 200, 14);
        hint->SetCaption("Type, choose and press");
        form->Show();
        Application->ProcessMessages();
    }
    ~TGalleryLikeForm() {
        form.reset();
        Application->ProcessMessages();
        kiv::Kivprogress::Finalization();
        kiv::Kiv3dlabel::Finalization();
        kiv::Kivexplbtn::Finalization();
        kiv::Kivgradientpanel::Finalization();
    }
    int ControlCount() const {
        int n = 0;
        for (int i = 0; i < form->ComponentCount(); ++i) n += dynamic_cast<TControl*>(form->Components(i)) != nullptr;
        return n;
    }
};

void BM_FormFullPaint(benchmark::State& state) {
    TGalleryLikeForm f;
    HWND h = f.form->Handle();
    const UINT all = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW;
    for (auto _ : state) {
        RedrawWindow(h, nullptr, all);
        benchmark::ClobberMemory();
    }
    state.counters["controls"] = f.ControlCount();
}
BENCHMARK(BM_FormFullPaint);

void BM_FormMemset(benchmark::State& state) {
    std::vector<uint32_t> pixels(size_t{kClientWidth} * kClientHeight);
    int value = 0;
    for (auto _ : state) {
        std::memset(pixels.data(), ++value & 0xFF, pixels.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FormMemset);

// The pointer moves onto the first toolbar button, then off it onto the bare toolbar, one move
// per iteration; each move repaints the button in its new look on the screen.
void BM_FormHoverRepaint(benchmark::State& state) {
    TGalleryLikeForm f;
    const TPoint inside = f.firstButton->ClientToScreen({32, 28});
    const TPoint outside = f.toolbar->ClientToScreen({kClientWidth - 20, 32});
    Desktop().MoveMouse(outside.X, outside.Y);
    Application->ProcessMessages();
    const uint32_t restPixel = ScreenSurface().At(inside.X - 32, inside.Y - 28);
    bool in = false;
    for (auto _ : state) {
        in = !in;
        const TPoint p = in ? inside : outside;
        Desktop().MoveMouse(p.X, p.Y);
        Application->ProcessMessages();
        benchmark::ClobberMemory();
    }
    // The button's top-left outline pixel changes with the look.
    Desktop().MoveMouse(inside.X, inside.Y);
    Application->ProcessMessages();
    if (ScreenSurface().At(inside.X - 32, inside.Y - 28) == restPixel) state.SkipWithError("the hover look did not show");
    Desktop().MoveMouse(outside.X, outside.Y);
    Application->ProcessMessages();
}
BENCHMARK(BM_FormHoverRepaint);

// The same button's own paint at rest onto a bitmap of its size.
void BM_FormButtonPaint(benchmark::State& state) {
    TGalleryLikeForm f;
    TBitmap target(f.firstButton->Width(), f.firstButton->Height());
    target.Canvas->Handle();
    for (auto _ : state) {
        f.firstButton->PaintTo(target.Canvas, 0, 0);
        benchmark::DoNotOptimize(target.Image().Row(0));
    }
    target.Dormant();
}
BENCHMARK(BM_FormButtonPaint);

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
