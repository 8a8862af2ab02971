// Window layer benchmarks: the message queue against a plain deque of the same records, message
// dispatch to 100, 1,000 and 10,000 windows, and WindowFromPoint on desktops that crowded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <vector>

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
    HWND w = CreateWindowEx(0, "VclWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, [&](HWND h, TMessage& m) {
        if (m.Msg != WM_USER) {
            m.Result = DefWindowProc(h, m);
            return;
        }
        handled += static_cast<int64_t>(m.WParam);
        m.Result = 0;
    });
    if (!w) state.SkipWithError("the window failed");
    for (auto _ : state) {
        for (int i = 0; i < Batch; ++i) PostMessage(w, WM_USER, 1, i);
        Application->ProcessMessages();
    }
    if (handled != static_cast<int64_t>(state.iterations()) * Batch) state.SkipWithError("a message was lost");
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

// N top-level windows, each posted one message, all dispatched through the application's loop:
// the cost per window must not grow with the number of windows.
void BM_DispatchToWindows(benchmark::State& state) {
    Application->Reset();
    const int n = static_cast<int>(state.range(0));
    int64_t handled = 0;
    std::vector<HWND> windows;
    windows.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        windows.push_back(CreateWindowEx(0, "VclWindow", "", WS_POPUP, (i % 40) * 25, (i / 40) * 25 % 700, 20, 20,
                                         nullptr, [&](HWND h, TMessage& m) {
                                             if (m.Msg != WM_USER) {
                                                 m.Result = DefWindowProc(h, m);
                                                 return;
                                             }
                                             handled += static_cast<int64_t>(m.WParam);
                                             m.Result = 0;
                                         }));
    if (std::find(windows.begin(), windows.end(), nullptr) != windows.end()) state.SkipWithError("a window failed");
    Application->ProcessMessages();
    for (auto _ : state) {
        for (HWND w : windows) PostMessage(w, WM_USER, 1, 0);
        Application->ProcessMessages();
    }
    if (handled != static_cast<int64_t>(state.iterations()) * n) state.SkipWithError("a message was lost or delivered twice");
    state.SetItemsProcessed(state.iterations() * n);
    Application->Reset();
}
BENCHMARK(BM_DispatchToWindows)->Arg(100)->Arg(1000)->Arg(10000);

// N top-level windows; the point lies only on the bottom-most one, so every window above it is
// looked at. The cost per window must not grow with the number of windows.
void BM_WindowFromPoint(benchmark::State& state) {
    Application->Reset();
    const int n = static_cast<int>(state.range(0));
    HWND bottom = CreateWindowEx(0, "VclWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr);
    for (int i = 1; i < n; ++i) {
        const int x = 30 + (i % 40) * 25, y = (i / 40) * 25 % 700;
        CreateWindowEx(0, "VclWindow", "", WS_POPUP | WS_VISIBLE, x, y, 20, 20, nullptr, nullptr);
    }
    Application->ProcessMessages();
    for (auto _ : state) {
        HWND h = WindowFromPoint({5, 5});
        benchmark::DoNotOptimize(h);
    }
    if (WindowFromPoint({5, 5}) != bottom) state.SkipWithError("wrong window found");
    state.SetItemsProcessed(state.iterations() * n);
    Application->Reset();
}
BENCHMARK(BM_WindowFromPoint)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
