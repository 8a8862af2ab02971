// Form files of 1,000, 10,000 and 100,000 components with ten properties each: tokenising alone,
// reading (tokens, object creation, setters, reference resolution, Loaded) and writing; a fill of
// an existing root that fails at the end and destroys what it made.
//
// Goals (bench/goals.txt): the cost per component at 100,000 within 15 % of the cost at 1,000,
// for reading and for writing; reading and writing at most 3x tokenising at every size.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "../tests/streaming/FormTestClasses.h"

using namespace vcl;
using namespace formtest;

namespace {

// One panel per ten components; the other nine are buttons inside it. Every component has ten
// properties of mixed kinds, buttons refer to their neighbour (resolved after reading).
std::string MakeFormText(int components) {
    std::string s = "object Form1: TTestForm\n  Caption = 'Benchmark form'\n  OnShow = FormShow\n";
    bool inPanel = false;
    for (int i = 0; i < components; ++i) {
        std::string n = std::to_string(i);
        if (i % 10 == 0) {
            if (inPanel) s += "  end\n";
            s += "  object Panel" + n + ": TTestControl\n";
            s += "    Left = " + std::to_string(i % 640) + "\n    Top = " + std::to_string(i % 480) +
                 "\n    Visible = True\n    Caption = 'Panel number " + n + "'\n    Color = tcRed\n" +
                 "    Tag = " + n + "\n    Left = 3\n    Top = 4\n    Caption = 'It''s panel'#13#10'" + n +
                 "'\n    Color = " + std::to_string(i * 3) + "\n";
            inPanel = true;
            continue;
        }
        std::string buddy = i + 1 < components && (i + 1) % 10 != 0 ? "Button" + std::to_string(i + 1)
                                                                    : "Panel" + std::to_string(i / 10 * 10);
        s += "    object Button" + n + ": TTestButton\n";
        s += "      Left = " + std::to_string(i % 97) + "\n      Top = " + std::to_string(i % 89) +
             "\n      Caption = 'Button " + n + "'\n      Color = tcFace\n      Shape = tsTriangle\n" +
             "      Port = 8080\n      Options = [tfBold, tfUnderline]\n      Font.Height = -13\n" +
             "      Buddy = " + buddy + "\n" + "      OnClick = ButtonClick\n    end\n";
    }
    if (inPanel) s += "  end\n";
    s += "end\n";
    return s;
}

const std::string& FormText(int components) {
    static std::map<int, std::string> texts;
    auto it = texts.find(components);
    if (it == texts.end()) it = texts.emplace(components, MakeFormText(components)).first;
    return it->second;
}

void BM_Tokenise(benchmark::State& state) {
    const std::string& text = FormText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TFormLexer lexer(text);
        TFormTokenData tok;
        size_t count = 0;
        while (lexer.Next(tok))
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Read(benchmark::State& state) {
    RegisterFormTestClasses();
    LogEnabled() = false;
    const std::string& text = FormText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Write(benchmark::State& state) {
    RegisterFormTestClasses();
    LogEnabled() = false;
    const std::string& text = FormText(static_cast<int>(state.range(0)));
    std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
    size_t bytes = 0;
    for (auto _ : state) {
        std::string written = WriteComponentToText(root.get());
        bytes = written.size();
        benchmark::DoNotOptimize(written.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// A fill of an existing root that fails at the very end (a reference to nothing, found after the
// whole file): every component the read made is destroyed again. Finding them is linear; each
// destruction still tells every component left of it (the owner's notification rule), so the
// whole undo grows with the square of the count: 10,000 at most here.
void BM_FailedFill(benchmark::State& state) {
    RegisterFormTestClasses();
    LogEnabled() = false;
    std::string text = FormText(static_cast<int>(state.range(0)));
    text.resize(text.size() - 4); // the root's "end\n"
    text += "  object Broken: TTestButton\n    Buddy = Nobody\n  end\nend\n";
    TTestForm root(nullptr);
    for (auto _ : state) {
        try {
            ReadComponentFromText(text, &root, fillRoot);
            state.SkipWithError("the read did not fail");
            break;
        } catch (const EReadError&) {
        }
        if (root.ComponentCount() != 0) {
            state.SkipWithError("the failed read left components behind");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_Tokenise)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FailedFill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
