// Drawing-layer speed: fills against memset and cairo, BrushCopy against a plain copy loop,
// DrawText with a warm glyph cache against cairo and against FreeType rendering every glyph, and
// the pixel layer's shortcuts (a monochrome mask through DSPDxax, a tiled fill) against the same
// rules evaluated pixel by pixel.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/DeviceContext.h"
#include "graphics/text/TextEngine.h"

#ifdef KIV_HAVE_CAIRO
#include <cairo.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H

using namespace vcl;

namespace {

// Keep Surface declared above Dc: Dc is built from Surface's address and members initialise in
// declaration order. The context's origin is (0, 0) and its clip region covers the whole surface,
// so every drawing call here reaches every pixel it asks for.
struct Target {
    TSurface Surface;
    TDeviceContext Dc;
    Target(int w, int h) : Surface(w, h), Dc(&Surface, {0, 0}, TRegion(Rect(0, 0, w, h))) {}
};

// The brush is made once, outside the timed loop, so only the fill is measured; the byte count of
// 4 per pixel makes the rate directly comparable with BM_Memset640x480.
void BM_FillRect640x480(benchmark::State& state) {
    Target t(640, 480);
    HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
    for (auto _ : state) {
        FillRect(&t.Dc, Rect(0, 0, 640, 480), brush);
        benchmark::ClobberMemory();
    }
    DeleteObject(brush);
    state.SetBytesProcessed(state.iterations() * 640 * 480 * 4);
}
BENCHMARK(BM_FillRect640x480);

void BM_Memset640x480(benchmark::State& state) {
    std::vector<uint32_t> pixels(640 * 480);
    for (auto _ : state) {
        // Every byte set to 0xC0 gives each 32-bit pixel the same grey in its low three bytes as
        // RGB(192, 192, 192) above; the length is in bytes, hence the factor 4.
        std::memset(pixels.data(), 0xC0, pixels.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 640 * 480 * 4);
}
BENCHMARK(BM_Memset640x480);

// 255 colour bands, one FillRect each, at the gradient panel's sizes (its default 377 x 121 and
// 160 x 60, 640 x 480, 1920 x 1080).
constexpr int Bands = 255;
// Integer division spreads the width over the bands, so each band's right edge is the next band's
// left and the bands tile [0, width) with no gap. At width 377, band 1 starts at 377 / 255 = 1 and
// band 254 at 375; at width 160, band 1 starts at 0, so narrow panels get empty bands.
int BandLeft(int i, int width) { return i * width / Bands; }
// Each Args pair is read back as range(0) for the width and range(1) for the height.
void PanelSizes(benchmark::internal::Benchmark* b) {
    b->Args({377, 121})->Args({160, 60})->Args({640, 480})->Args({1920, 1080});
}

void BM_Bands255FillRect(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Target t(w, h);
    std::vector<HBRUSH> brushes;
    // One brush per band, made before timing, running from blue (i = 0) to red (i = 254).
    for (int i = 0; i < Bands; ++i) brushes.push_back(CreateSolidBrush(RGB(i, 0, 255 - i)));
    for (auto _ : state) {
        for (int i = 0; i < Bands; ++i) FillRect(&t.Dc, Rect(BandLeft(i, w), 0, BandLeft(i + 1, w), h), brushes[i]);
        benchmark::ClobberMemory();
    }
    for (HBRUSH b : brushes) DeleteObject(b);
}
BENCHMARK(BM_Bands255FillRect)->Apply(PanelSizes);

// The memory-bound floor: the same area filled in one pass.
void BM_BandsAreaMemoryBound(benchmark::State& state) {
    // One pass over the same width × height pixels with no per-band work: the floor the 255
    // FillRect calls are measured against.
    std::vector<uint32_t> pixels(static_cast<size_t>(state.range(0) * state.range(1)));
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), 0xC0C0C0u);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BandsAreaMemoryBound)->Apply(PanelSizes);

#ifdef KIV_HAVE_CAIRO
void BM_Bands255Cairo(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    // With antialiasing off, cairo fills the integer-aligned band rectangles without coverage
    // arithmetic, matching the solid fills above; each band still pays a source change, a path and
    // a fill.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (auto _ : state) {
        for (int i = 0; i < Bands; ++i) {
            cairo_set_source_rgb(cr, i / 255.0, 0, (255 - i) / 255.0);
            cairo_rectangle(cr, BandLeft(i, w), 0, BandLeft(i + 1, w) - BandLeft(i, w), h);
            cairo_fill(cr);
        }
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_Bands255Cairo)->Apply(PanelSizes);
#endif

// A 16 x 16 glyph with a key colour copied onto a face.
struct GlyphSetup {
    // About one pixel in three ((x + y) % 3 == 0) carries a colour computed from x and y; all
    // others are the key colour clFuchsia that the copies must leave out.
    TBitmap Glyph{16, 16};
    TBitmap Face{64, 64};
    GlyphSetup() {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                Glyph.SetPixels(x, y, (x + y) % 3 ? clFuchsia : static_cast<TColor>(x * 0x0F0F + y));
        Face.Canvas->Brush->SetColor(clBtnFace);
        Face.Canvas->FillRect(Rect(0, 0, 64, 64));
    }
};

void BM_BrushCopy16(benchmark::State& state) {
    GlyphSetup g;
    for (auto _ : state) {
        // The 16 x 16 glyph lands at (8, 8) on the 64 x 64 face, the same place the plain loop
        // below writes to, so both benchmarks touch identical pixels.
        g.Face.Canvas->BrushCopy(Rect(8, 8, 24, 24), &g.Glyph, Rect(0, 0, 16, 16), clFuchsia);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BrushCopy16);

void BM_PlainCopyLoop16(benchmark::State& state) {
    GlyphSetup g;
    // The key is converted to the stored pixel form once so the loop can compare raw values; the
    // replacement face value is fixed rather than read from a brush.
    const uint32_t key = ColorRefToPixel(clFuchsia), face = 0xC0C0C0;
    for (auto _ : state) {
        for (int y = 0; y < 16; ++y) {
            const uint32_t* src = g.Glyph.Image().Row(y);
            uint32_t* dst = g.Face.Image().Row(8 + y) + 8;
            // Row pointers, no clipping and no colour conversion: the least work a key-colour copy
            // can do, as the lower bound for BrushCopy. The +8 column offset matches the
            // destination rectangle's left edge.
            for (int x = 0; x < 16; ++x) dst[x] = src[x] == key ? face : src[x];
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainCopyLoop16);

const char* const Caption = "ExplorerButton";

void BM_DrawTextWarm(benchmark::State& state) {
    Target t(200, 30);
    // Transparent mode leaves out the background fill, so the timing is of glyph drawing alone.
    SetBkMode(&t.Dc, TRANSPARENT);
    TRect r = Rect(0, 0, 200, 30);
    DrawText(&t.Dc, Caption, &r, DT_SINGLELINE | DT_VCENTER); // warms the glyph cache
    for (auto _ : state) {
        // DrawText receives a pointer to the rectangle, so each call gets a fresh copy and every
        // iteration starts from the same input.
        TRect rr = r;
        benchmark::DoNotOptimize(DrawText(&t.Dc, Caption, &rr, DT_SINGLELINE | DT_VCENTER));
    }
}
BENCHMARK(BM_DrawTextWarm);

#ifdef KIV_HAVE_CAIRO
void BM_CairoShowTextMono(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 30);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Size 11 matches the 11-pixel size FreeType is set to below, so the three text benchmarks
    // draw at one scale.
    cairo_set_font_size(cr, 11);
    // Monochrome like ours: no antialiasing of the glyphs or the compositing.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 0, 20);
    cairo_show_text(cr, Caption); // warm cairo's caches, as ours is warmed
    for (auto _ : state) {
        cairo_move_to(cr, 0, 20);
        cairo_show_text(cr, Caption);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoShowTextMono);
#endif

// FreeType loading and rendering every glyph on every call: what a renderer without a cache pays.
void BM_FreeTypeUncached(benchmark::State& state) {
    Target t(200, 30);
    // The font file is the one behind the device context's current font, so FreeType renders the
    // same face DrawText uses.
    const std::string path = text::GetFilePath(static_cast<HFONT>(GetCurrentObject(&t.Dc, OBJ_FONT))->Face());
    FT_Library lib;
    FT_Init_FreeType(&lib);
    FT_Face face;
    if (FT_New_Face(lib, path.c_str(), 0, &face)) {
        state.SkipWithError("cannot open the font");
        FT_Done_FreeType(lib);
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, 11);
    for (auto _ : state) {
        int x = 0;
        for (const char* c = Caption; *c; ++c) {
            // A monochrome render gives one bit per pixel, leftmost pixel in bit 7: column 10 is
            // byte 10 >> 3 = 1 of the row, mask 0x80 >> 2 = 0x20, and rows are pitch bytes apart.
            FT_Load_Char(face, static_cast<FT_ULong>(*c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
            const FT_Bitmap& bm = face->glyph->bitmap;
            for (unsigned row = 0; row < bm.rows; ++row)
                for (unsigned col = 0; col < bm.width; ++col)
                    if (bm.buffer[row * bm.pitch + (col >> 3)] & (0x80 >> (col & 7)))
                        t.Surface.Set(std::min(199, x + static_cast<int>(col)), std::min(29, static_cast<int>(row)), 0);
            // The advance is in 26.6 fixed point; shifting by 6 gives whole pixels, e.g. 448
            // becomes 7.
            x += static_cast<int>(face->glyph->advance.x >> 6);
        }
        benchmark::ClobberMemory();
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}
BENCHMARK(BM_FreeTypeUncached);

// A visible region: the screen minus 200 overlapping windows, then clipped to one window.
void BM_RegionSubtract200(benchmark::State& state) {
    for (auto _ : state) {
        TRegion visible(Rect(0, 0, 1280, 1024));
        // Bounds takes a position and a size; the positions step by 37 and 53 modulo 1100 and 900,
        // so 120 x 90 windows scatter and overlap yet stay inside the 1280 x 1024 screen (at most
        // 1219 x 989).
        for (int i = 0; i < 200; ++i) visible.Subtract(Bounds((i * 37) % 1100, (i * 53) % 900, 120, 90));
        visible.Intersect(Rect(100, 100, 700, 500));
        // Reading the area keeps the region work from being discarded.
        benchmark::DoNotOptimize(visible.Area());
    }
}
BENCHMARK(BM_RegionSubtract200);

// A 16 x 16 monochrome mask painted through DSPDxax with a solid brush onto a colour surface (the
// embossed glyph's pass): the folded ROP against the per-pixel rule.
template <bool Fast> void MaskBlit16(benchmark::State& state) {
    // A mask pixel is white where (x * 7 + y * 3) % 5 == 0, e.g. (0, 0) and (1, 1), and black
    // elsewhere, e.g. (1, 0).
    TSurface mask(16, 16);
    mask.SetMonochrome(true);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) mask.Set(x, y, (x * 7 + y * 3) % 5 == 0 ? 0xFFFFFF : 0);
    // The mask lands at (4, 4) on the 32 x 32 grey target, wholly inside the clip, so clipping
    // never trims it and both variants do the full 16 x 16.
    TSurface target(32, 32, 0xC0C0C0);
    const TRect clip[] = {Rect(0, 0, 32, 32)};
    const pixel::TPattern brush = pixel::TPattern::SolidColor(0x808080);
    const pixel::TConversion conv;
    const uint8_t rop = pixel::RopIndex(DSPDxax);
    // Both variants get the same target, clip, mask, brush, raster operation and conversion, so
    // they differ only in which routine evaluates the rule.
    for (auto _ : state) {
        if (Fast) pixel::Blit(target, clip, 4, 4, 16, 16, &mask, 0, 0, 16, 16, &brush, rop, conv);
        else pixel::BlitPerPixel(target, clip, 4, 4, 16, 16, &mask, 0, 0, 16, 16, &brush, rop, conv);
        benchmark::DoNotOptimize(target.Row(0));
    }
}
void BM_MaskBlit16(benchmark::State& state) { MaskBlit16<true>(state); }
void BM_MaskBlit16PerPixel(benchmark::State& state) { MaskBlit16<false>(state); }
BENCHMARK(BM_MaskBlit16);
BENCHMARK(BM_MaskBlit16PerPixel);

// The 8 x 8 checker of a down button over a 50 x 40 face.
template <bool Fast> void CheckerFill50x40(benchmark::State& state) {
    TSurface tile(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) tile.Set(x, y, (x + y) % 2 ? 0xC0C0C0 : 0xFFFFFF);
    TSurface target(50, 40);
    const TRect clip[] = {Rect(0, 0, 50, 40)};
    const pixel::TPattern checker{&tile, 0, 0, 0};
    for (auto _ : state) {
        // 50 = 6 × 8 + 2 and 40 = 5 × 8, so the repeated tile fills whole tiles down the height
        // but only part of a tile along the width.
        if (Fast) pixel::FillRect(target, clip, Rect(0, 0, 50, 40), checker);
        else pixel::FillRectPerPixel(target, clip, Rect(0, 0, 50, 40), checker);
        benchmark::DoNotOptimize(target.Row(0));
    }
}
void BM_CheckerFill50x40(benchmark::State& state) { CheckerFill50x40<true>(state); }
void BM_CheckerFill50x40PerPixel(benchmark::State& state) { CheckerFill50x40<false>(state); }
BENCHMARK(BM_CheckerFill50x40);
BENCHMARK(BM_CheckerFill50x40PerPixel);

} // namespace

// BENCHMARK_MAIN supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
