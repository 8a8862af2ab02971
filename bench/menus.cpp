// Popup menu costs: measuring a menu's lines, and a whole popup round trip on the headless
// desktop (OnPopup, the window made and painted, Escape read by the menu's loop, the window gone).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <vcl/vcl.h>

using namespace vcl;

namespace {

void Fill(TPopupMenu& menu, int count) {
    for (int i = 0; i < count; ++i) {
        auto* item = new TMenuItem(&menu);
        item->SetCaption(i % 8 == 7 ? "-" : "&Command number " + std::to_string(i));
        if (i % 5 == 0) item->SetShortCut(ShortCut('A' + i % 26, TShiftState{ssCtrl}));
        menu.Items()->Add(item);
    }
}

void BM_LayoutMenu(benchmark::State& state) {
    TPopupMenu menu(nullptr);
    Fill(menu, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(LayoutMenu(menu.Items()).Size);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutMenu)->Arg(5)->Arg(20)->Arg(80)->Complexity();

void BM_PopupEscapeRoundTrip(benchmark::State& state) {
    Application->Reset();
    Desktop().SetScreenSize(1024, 2048);
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    form->Show();
    Application->ProcessMessages();
    TPopupMenu menu(nullptr);
    Fill(menu, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Desktop().PressKey(VK_ESCAPE);
        Desktop().ReleaseKey(VK_ESCAPE);
        menu.Popup(100, 100);
        Application->ProcessMessages(); // the uncovered form repaints
    }
    form.reset();
    Application->Reset();
}
BENCHMARK(BM_PopupEscapeRoundTrip)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
