// Control-layer costs: realigning many aligned children, finding the child under the pointer,
// sending a message through WindowProc, and painting a form with children onto a bitmap.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <vcl/vcl.h>

using namespace vcl;

namespace {

class TFill : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

protected:
    void Paint() override {
        Canvas()->Brush->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

class TPanelLike : public TCustomControl {
public:
    explicit TPanelLike(TComponent* owner) : TCustomControl(owner) {
        SetControlStyle(ControlStyle() + csAcceptsControls);
    }
};

// A parent resized back and forth: every resize realigns all of its alTop children.
void BM_RealignTopBars(benchmark::State& state) {
    TPanelLike parent(nullptr);
    parent.SetBounds(0, 0, 400, 100000);
    parent.DisableAlign();
    for (int i = 0; i < state.range(0); ++i) {
        auto* c = new TFill(&parent);
        c->SetBounds(0, i * 3, 10, 3);
        c->SetParent(&parent);
        c->SetAlign(alTop);
    }
    parent.EnableAlign();
    int w = 400;
    for (auto _ : state) {
        w = w == 400 ? 401 : 400;
        parent.SetWidth(w);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RealignTopBars)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

// The topmost graphic child under a point, as every mouse message over a parent asks.
void BM_ControlAtPos(benchmark::State& state) {
    TPanelLike parent(nullptr);
    parent.SetBounds(0, 0, 1000, 1000);
    int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* c = new TFill(&parent);
        c->SetBounds((i * 7) % 990, (i * 13) % 990, 10, 10);
        c->SetParent(&parent);
    }
    int i = 0;
    for (auto _ : state) {
        ++i;
        benchmark::DoNotOptimize(parent.ControlAtPos({(i * 31) % 1000, (i * 17) % 1000}, false));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ControlAtPos)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

// Perform through WindowProc (with one hook in front) against a plain virtual call.
void BM_PerformThroughWindowProc(benchmark::State& state) {
    TFill c(nullptr);
    TWndMethod old = c.WindowProc();
    c.SetWindowProc([old](TMessage& m) { old(m); });
    for (auto _ : state) benchmark::DoNotOptimize(c.Perform(CM_HITTEST, 0, 0));
}
BENCHMARK(BM_PerformThroughWindowProc);

void BM_VirtualCallBaseline(benchmark::State& state) {
    TFill c(nullptr);
    TControl* p = &c;
    for (auto _ : state) benchmark::DoNotOptimize(p->GetClientRect());
}
BENCHMARK(BM_VirtualCallBaseline);

// A 400 x 300 form with 50 graphic children and 5 windowed ones painted onto a bitmap.
void BM_PaintToBitmap(benchmark::State& state) {
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 400, 300);
    for (int i = 0; i < 50; ++i) {
        auto* c = new TFill(&form);
        c->SetBounds((i % 10) * 40, (i / 10) * 30, 30, 20);
        c->SetColor(clRed);
        c->SetParent(&form);
    }
    for (int i = 0; i < 5; ++i) {
        auto* p = new TPanelLike(&form);
        p->SetBounds(i * 80, 160, 70, 100);
        p->SetColor(clBlue);
        p->SetParent(&form);
    }
    TBitmap bmp(400, 300);
    for (auto _ : state) form.PaintTo(bmp.Canvas, 0, 0);
    state.SetItemsProcessed(state.iterations() * 400 * 300);
}
BENCHMARK(BM_PaintToBitmap);

} // namespace

BENCHMARK_MAIN();
