// The font list box: filling it with TTonly True over every installed font (one TrueType test a
// font: a font made, selected into the list box's context, measured and deleted) beside fontconfig
// listing the same fonts with their formats; and drawing a page of 30 entries with UseItemFont
// True (a font made and deleted per entry) beside the same 30 names in the control's one face.
#include <benchmark/benchmark.h>

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

#include "Kivfontlistbox.h"
#include "app/Application.h"
#include "app/Screen.h"
#include "controls/Forms.h"
#include "graphics/Bitmap.h"

namespace {

using namespace vcl;

constexpr int kPageRows = 30;

// A shown form with one font list box whose window exists.
struct TListFixture {
    std::unique_ptr<TForm> form;
    kiv::TKIVFontListBox* box = nullptr;
    explicit TListFixture(int rows = 10) {
        kiv::Kivfontlistbox::Initialization();
        form.reset(new TForm(nullptr));
        form->SetBounds(0, 0, 320, rows * 16 + 40);
        box = new kiv::TKIVFontListBox(form.get());
        box->SetBounds(0, 0, 300, rows * 16 + 4);
        box->SetParent(form.get());
        form->Show();
        Application->ProcessMessages();
    }
    ~TListFixture() {
        form.reset();
        kiv::Kivfontlistbox::Finalization();
    }
    // Tops the list up to `rows` entries by repeating the installed names (a machine with fewer
    // fonts than a page still draws a whole page, switching faces on every row).
    void FillPage(int rows) {
        TStrings* fonts = Screen->Fonts();
        for (int i = 0; box->Items()->Count() < rows && fonts->Count() > 0; ++i)
            box->Items()->Add(fonts->Get(i % fonts->Count()));
    }
};

void BM_FillTrueTypeOnly(benchmark::State& state) {
    TListFixture f;
    for (auto _ : state) {
        f.box->SetTTOnly(true);
        benchmark::DoNotOptimize(f.box->Items()->Count());
    }
    state.counters["fonts"] = Screen->Fonts()->Count();
    state.counters["kept"] = f.box->Items()->Count();
}
BENCHMARK(BM_FillTrueTypeOnly)->Unit(benchmark::kMicrosecond);

// What fontconfig itself does to list the same fonts with the format that decides TrueType.
void BM_FcFontListWithFormats(benchmark::State& state) {
    for (auto _ : state) {
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FONTFORMAT, nullptr);
        FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
        benchmark::DoNotOptimize(fonts ? fonts->nfont : 0);
        if (fonts) FcFontSetDestroy(fonts);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }
}
BENCHMARK(BM_FcFontListWithFormats)->Unit(benchmark::kMicrosecond);

void DrawPage(benchmark::State& state, bool useItemFont) {
    TListFixture f(kPageRows);
    f.box->SetUseItemFont(useItemFont);
    f.FillPage(kPageRows);
    TBitmap target(f.box->Width(), f.box->Height());
    f.box->PaintTo(target.Canvas, 0, 0); // faces and glyphs cached once, as on screen
    for (auto _ : state) {
        f.box->PaintTo(target.Canvas, 0, 0);
        target.Canvas->Refresh();
    }
    state.counters["rows"] = kPageRows;
}

void BM_DrawPageOwnFaces(benchmark::State& state) { DrawPage(state, true); }
BENCHMARK(BM_DrawPageOwnFaces)->Unit(benchmark::kMicrosecond);

void BM_DrawPageOneFace(benchmark::State& state) { DrawPage(state, false); }
BENCHMARK(BM_DrawPageOneFace)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
