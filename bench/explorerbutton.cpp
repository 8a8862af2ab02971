// Explorer button glyph effects against plain per-pixel loops over the same pixels: the grey
// image of a 32 x 32 glyph, and the embossed drawing of a 16 x 16 glyph.
#include <benchmark/benchmark.h>

#include "Kivexplbtn.h"
#include "graphics/Bitmap.h"
#include "graphics/Colors.h"

using namespace vcl;
using namespace kiv;

namespace {

// A glyph with a key colour at (0, 0), black outline pixels and a colour ramp.
void MakeGlyph(TBitmap& b, int size) {
    b.SetSize(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint32_t p = (x == 0 || y == 0) ? 0xFF00FF
                         : (x + y) % 5 == 0 ? 0x000000
                                            : (uint32_t(x * 8) << 16) | (uint32_t(y * 8) << 8) | 0x40;
            b.Image().Set(x, y, p);
        }
    b.Modified();
}

void BM_GreyImage32(benchmark::State& state) {
    TBitmap glyph, grey;
    MakeGlyph(glyph, 32);
    for (auto _ : state) {
        CreateGrayscaleBitmap(&grey, &glyph, stMedium);
        benchmark::DoNotOptimize(grey.Image().Row(0));
    }
}
BENCHMARK(BM_GreyImage32);

// The baseline: one pass over the same pixels into a ready destination, thresholds inline.
void BM_GreyImage32_PlainLoop(benchmark::State& state) {
    TBitmap glyph;
    MakeGlyph(glyph, 32);
    TSurface out(32, 32);
    const uint32_t key = glyph.Image().At(0, 0);
    const uint32_t light = ColorRefToPixel(ColorToRGB(clBtnHighlight)), shadow = ColorRefToPixel(ColorToRGB(clBtnShadow));
    for (auto _ : state) {
        for (int y = 0; y < 32; ++y) {
            const uint32_t* in = glyph.Image().Row(y);
            uint32_t* o = out.Row(y);
            for (int x = 0; x < 32; ++x) {
                const uint32_t p = in[x];
                const int s = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
                o[x] = p == key ? p : s > 553 ? 0xFFFFFF : s > 231 ? light : s > 57 ? shadow : 0;
            }
        }
        benchmark::DoNotOptimize(out.Row(0));
    }
}
BENCHMARK(BM_GreyImage32_PlainLoop);

void BM_DisabledGlyph16(benchmark::State& state) {
    TBitmap glyph, target(32, 32);
    MakeGlyph(glyph, 16);
    target.Image().Fill(0xC0C0C0);
    for (auto _ : state) {
        DrawDisabledBitmap(target.Canvas, 4, 4, &glyph, bsCustom);
        benchmark::DoNotOptimize(target.Image().Row(0));
    }
    target.Dormant();
}
BENCHMARK(BM_DisabledGlyph16);

// The baseline: both passes as one loop over the glyph's pixels writing the target directly.
void BM_DisabledGlyph16_PlainLoop(benchmark::State& state) {
    TBitmap glyph;
    MakeGlyph(glyph, 16);
    TSurface target(32, 32, 0xC0C0C0);
    const uint32_t light = ColorRefToPixel(ColorToRGB(clBtnHighlight)), shadow = ColorRefToPixel(ColorToRGB(clBtnShadow));
    for (auto _ : state) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (glyph.Image().At(x, y) == 0) target.Set(5 + x, 5 + y, light);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (glyph.Image().At(x, y) == 0) target.Set(4 + x, 4 + y, shadow);
        benchmark::DoNotOptimize(target.Row(0));
    }
}
BENCHMARK(BM_DisabledGlyph16_PlainLoop);

} // namespace

BENCHMARK_MAIN();
