// Window layer benchmarks: the message queue against a plain deque of the same records, and
// WindowFromPoint on crowded desktops.
#include <benchmark/benchmark.h>

#include <deque>

#include "app/Application.h"
#include "windowing/Messages.h"
#include "windowing/Queue.h"
#include "windowing/Window.h"

using namespace vcl;

namespace {

constexpr int Batch = 1000;

// Post a batch of messages to a window and dispatch them all through the application's loop.
void BM_PostAndDispatch(benchmark::State& state) {
    Application->Reset();
    int64_t handled = 0;
    HWND w = CreateWindowEx(0, "VclWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, [&](HWND, TMessage& m) {
        handled += static_cast<int64_t>(m.WParam);
        m.Result = 0;
    });
    for (auto _ : state) {
        for (int i = 0; i < Batch; ++i) PostMessage(w, WM_USER, 1, i);
        Application->ProcessMessages();
    }
    benchmark::DoNotOptimize(handled);
    state.SetItemsProcessed(state.iterations() * Batch);
    Application->Reset();
}
BENCHMARK(BM_PostAndDispatch);

// The same records through a std::deque, handed to a std::function like a window procedure.
void BM_DequePushPop(benchmark::State& state) {
    std::deque<TMsg> queue;
    int64_t handled = 0;
    std::function<void(HWND, TMessage&)> proc = [&](HWND, TMessage& m) {
        handled += static_cast<int64_t>(m.WParam);
        m.Result = 0;
    };
    HWND w = HwndFromValue(0x99);
    for (auto _ : state) {
        for (int i = 0; i < Batch; ++i) {
            TMsg msg;
            msg.hwnd = w;
            msg.message = WM_USER;
            msg.wParam = 1;
            msg.lParam = i;
            queue.push_back(msg);
        }
        while (!queue.empty()) {
            TMsg msg = queue.front();
            queue.pop_front();
            TMessage m{msg.message, msg.wParam, msg.lParam, 0};
            proc(msg.hwnd, m);
        }
    }
    benchmark::DoNotOptimize(handled);
    state.SetItemsProcessed(state.iterations() * Batch);
}
BENCHMARK(BM_DequePushPop);

// N top-level windows in a grid; the point lies on the bottom-most one, so every window above it
// is looked at.
void BM_WindowFromPoint(benchmark::State& state) {
    Application->Reset();
    const int n = static_cast<int>(state.range(0));
    HWND bottom = nullptr;
    for (int i = 0; i < n; ++i) {
        int x = (i % 40) * 25, y = (i / 40) * 25 % 700;
        HWND h = CreateWindowEx(0, "VclWindow", "", WS_POPUP | WS_VISIBLE, x, y, 20, 20, nullptr, nullptr);
        if (i == 0) bottom = h;
    }
    Application->ProcessMessages();
    for (auto _ : state) {
        HWND h = WindowFromPoint({5, 5});
        benchmark::DoNotOptimize(h);
    }
    if (WindowFromPoint({5, 5}) != bottom) state.SkipWithError("wrong window found");
    state.SetComplexityN(n);
    Application->Reset();
}
BENCHMARK(BM_WindowFromPoint)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
