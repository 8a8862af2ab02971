// Text fields and timers: a memo taking a long wrapped text (layout of every shown line), typing
// at the end of a long edit (one character, its layout and caret), and the queue finding the due
// timer among many.
#include <benchmark/benchmark.h>

#include <string>

#include <vcl/vcl.h>

using namespace vcl;

namespace {

std::string Words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i % 12 == 11 ? "wrapped\r\n" : "word ");
    return text;
}

void MemoSetText(benchmark::State& state) {
    Application->Reset();
    TMemo memo(nullptr);
    memo.SetBounds(0, 0, 300, 200);
    const std::string text = Words(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        memo.SetText(text);
        memo.SetText(std::string());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(MemoSetText)->Arg(100)->Arg(1000)->Arg(10000);

void EditTypeAtTheEnd(benchmark::State& state) {
    Application->Reset();
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetText(std::string(static_cast<size_t>(state.range(0)), 'x'));
    form.Show();
    edit->SetFocus();
    edit->SetSelStart(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        edit->Perform(WM_CHAR, 'y', 0);
        edit->Perform(WM_CHAR, 8, 0);
    }
    Application->Reset();
}
BENCHMARK(EditTypeAtTheEnd)->Arg(100)->Arg(5000);

void DueTimerAmongMany(benchmark::State& state) {
    Application->Reset();
    HWND window = CreateWindowEx(0, "VclWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, [](HWND h, TMessage& m) {
        DefWindowProc(h, m);
    });
    for (int i = 0; i < state.range(0); ++i) SetTimer(window, static_cast<UINT_PTR>(i + 1), 1000 + static_cast<UINT>(i));
    SetTimer(window, 0xFFFF, 10);
    for (auto _ : state) {
        Desktop().AdvanceClock(10);
        TMsg msg;
        benchmark::DoNotOptimize(PeekMessage(msg, nullptr, 0, 0, PM_REMOVE));
    }
    Application->Reset();
}
BENCHMARK(DueTimerAmongMany)->Arg(10)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
