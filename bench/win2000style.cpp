// The border styler's repaint, which runs on every focus change, mouse enter and leave and
// non-client paint of the styled control: RedrawBorder on a shown 200 x 24 edit in the rest look and
// in the raised look of each edge type, against the edit's own frame painting (WM_NCPAINT without a
// styler) as the yardstick of what a border repaint costs on this platform.
#include <benchmark/benchmark.h>

#include <memory>

#include "Kiv2000style.h"
#include "app/Application.h"
#include "backends/headless/Desktop.h"
#include "controls/Forms.h"
#include "controls/StdCtrls.h"

namespace {

using namespace vcl;

// A shown form with one edit, the unit initialised; a styler when asked for.
struct TStyledEdit {
    std::unique_ptr<TForm> form;
    TEdit* edit = nullptr;
    kiv::TKIVWindow2000style* styler = nullptr;
    explicit TStyledEdit(bool styled) {
        kiv::Kiv2000style::Initialization();
        Desktop().SetScreenSize(800, 600);
        form.reset(new TForm(nullptr));
        form->SetBounds(10, 10, 300, 100);
        auto* focus = new TEdit(form.get());
        focus->SetParent(form.get());
        focus->SetBounds(8, 50, 100, 24);
        edit = new TEdit(form.get());
        edit->SetParent(form.get());
        edit->SetBounds(8, 8, 200, 24);
        form->SetActiveControl(focus);
        if (styled) {
            styler = new kiv::TKIVWindow2000style(form.get());
            styler->SetF2000Control(edit);
        }
        form->Show();
        Application->ProcessMessages();
    }
    ~TStyledEdit() {
        form.reset();
        Application->ProcessMessages();
        kiv::Kiv2000style::Finalization();
    }
};

void BM_RedrawBorderAtRest(benchmark::State& state) {
    TStyledEdit f(true);
    for (auto _ : state) f.styler->RedrawBorder();
}
BENCHMARK(BM_RedrawBorderAtRest);

// The raised look of one edge type (the argument is the TEdgeType ordinal), the pointer over the edit.
void BM_RedrawBorderRaised(benchmark::State& state) {
    TStyledEdit f(true);
    f.styler->SetEdgeType(static_cast<kiv::TEdgeType>(state.range(0)));
    f.edit->Perform(CM_MOUSEENTER, 0, ToLParam(f.edit));
    if (!f.styler->Hot()) state.SkipWithError("the styler did not turn hot");
    for (auto _ : state) f.styler->RedrawBorder();
    state.SetLabel(TypeInfoOf<kiv::TEdgeType>().EnumName(state.range(0)));
}
BENCHMARK(BM_RedrawBorderRaised)->DenseRange(kiv::etSunkenOuter, kiv::etSunken);

// The edit's own frame painting, once without and once with a styler in its chain (hook and repaint).
void BM_NonClientPaint(benchmark::State& state) {
    TStyledEdit f(state.range(0) != 0);
    for (auto _ : state) f.edit->Perform(WM_NCPAINT, 1, 0);
    state.SetLabel(state.range(0) ? "styled" : "plain");
}
BENCHMARK(BM_NonClientPaint)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
