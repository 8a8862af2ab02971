// Text drawing speed at the default GUI font: our cached monochrome DrawString and DrawText
// against a plain loop copying the same glyph bitmaps (rendered once beforehand: the bound a
// glyph cache can reach), against FreeType rendering every glyph again, and against cairo's
// show_text with antialiasing off.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#ifdef KIV_HAVE_CAIRO
#include <cairo.h>
#endif

#include <stdexcept>
#include <vector>

#include "graphics/DeviceContext.h"
#include "graphics/Surface.h"
#include "graphics/text/TextEngine.h"

namespace {

constexpr const char* kCaption = "ExplorerButton";
constexpr int kWidth = 128;
constexpr int kHeight = 20;

std::shared_ptr<const vcl::text::Face> DefaultFont() { return vcl::text::AcquireFace({"MS Sans Serif", -11}); }

void BM_DrawStringCached(benchmark::State& state) {
    const auto face = DefaultFont();
    vcl::TSurface surface(kWidth, kHeight, 0xFFFFFF);
    vcl::text::DrawString(surface, surface.BoundsRect(), *face, 2, 2, kCaption, 0); // warm the cache
    for (auto _ : state) {
        benchmark::DoNotOptimize(vcl::text::DrawString(surface, surface.BoundsRect(), *face, 2, 2, kCaption, 0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawStringCached);

// DrawText through a device context, single line, vertically centred, with a warm cache: the
// call a caption paint makes.
void BM_DrawTextCached(benchmark::State& state) {
    vcl::TSurface surface(kWidth, kHeight, 0xFFFFFF);
    vcl::TDeviceContext dc(&surface, {0, 0}, vcl::TRegion(vcl::Rect(0, 0, kWidth, kHeight)));
    vcl::SetBkMode(&dc, vcl::TRANSPARENT);
    vcl::LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfFaceName = "MS Sans Serif";
    vcl::HFONT font = vcl::CreateFontIndirect(&lf);
    vcl::HGDIOBJ old = vcl::SelectObject(&dc, font);
    const unsigned format = vcl::DT_SINGLELINE | vcl::DT_VCENTER | vcl::DT_NOPREFIX;
    vcl::TRect warm{2, 0, kWidth, kHeight};
    vcl::DrawText(&dc, kCaption, &warm, format);
    for (auto _ : state) {
        vcl::TRect r{2, 0, kWidth, kHeight};
        benchmark::DoNotOptimize(vcl::DrawText(&dc, kCaption, &r, format));
        benchmark::ClobberMemory();
    }
    vcl::SelectObject(&dc, old);
    vcl::DeleteObject(font);
}
BENCHMARK(BM_DrawTextCached);

// The glyph-cache bound: the caption's glyphs rendered once by FreeType into one byte per pixel,
// then every call only copies their set pixels onto the surface at the pen positions.
void BM_GlyphBitmapCopyLoop(benchmark::State& state) {
    const auto face = DefaultFont();
    FT_Library library = nullptr;
    FT_Face ft = nullptr;
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Face(library, vcl::text::GetFilePath(*face).c_str(), 0, &ft) != 0)
        throw std::runtime_error("FreeType set-up failed");
    FT_Set_Pixel_Sizes(ft, 0, 11);
    struct Bitmap {
        int Left, Top, Width, Rows, Advance;
        std::vector<uint8_t> Mask;
    };
    std::vector<Bitmap> glyphs;
    for (const char* c = kCaption; *c; ++c) {
        Bitmap g{};
        if (FT_Load_Char(ft, static_cast<unsigned char>(*c), FT_LOAD_TARGET_MONO) == 0 &&
            FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_MONO) == 0) {
            const FT_Bitmap& bm = ft->glyph->bitmap;
            g = {ft->glyph->bitmap_left, ft->glyph->bitmap_top, static_cast<int>(bm.width), static_cast<int>(bm.rows),
                 static_cast<int>((ft->glyph->advance.x + 32) >> 6), {}};
            for (unsigned row = 0; row < bm.rows; ++row)
                for (unsigned col = 0; col < bm.width; ++col)
                    g.Mask.push_back((bm.buffer[row * bm.pitch + (col >> 3)] & (0x80 >> (col & 7))) ? 1 : 0);
        }
        glyphs.push_back(std::move(g));
    }
    FT_Done_Face(ft);
    FT_Done_FreeType(library);
    const int ascent = vcl::text::GetMetrics(*face).Ascent;
    vcl::TSurface surface(kWidth, kHeight, 0xFFFFFF);
    for (auto _ : state) {
        int pen = 2;
        for (const Bitmap& g : glyphs) {
            const uint8_t* mask = g.Mask.data();
            for (int row = 0; row < g.Rows; ++row) {
                uint32_t* out = surface.Row(2 + ascent - g.Top + row) + pen + g.Left;
                for (int col = 0; col < g.Width; ++col)
                    if (*mask++) out[col] = 0;
            }
            pen += g.Advance;
        }
        benchmark::DoNotOptimize(pen);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GlyphBitmapCopyLoop);

// The layout a word-wrapped, centred caption gets on every paint (cache warm).
void BM_LayoutWordWrap(benchmark::State& state) {
    const auto face = DefaultFont();
    const vcl::TRect rect{0, 0, 90, 60};
    const unsigned format = vcl::DT_CENTER | vcl::DT_WORDBREAK | vcl::DT_END_ELLIPSIS;
    for (auto _ : state)
        benchmark::DoNotOptimize(vcl::text::LayoutText(*face, "Open the &recent documents folder ", rect, format));
}
BENCHMARK(BM_LayoutWordWrap);

// The same string with every glyph loaded, rendered and blitted anew, as without a cache.
void BM_FreeTypeUncached(benchmark::State& state) {
    const auto face = DefaultFont();
    FT_Library library = nullptr;
    FT_Face ft = nullptr;
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Face(library, vcl::text::GetFilePath(*face).c_str(), 0, &ft) != 0)
        throw std::runtime_error("FreeType set-up failed");
    FT_Set_Pixel_Sizes(ft, 0, 11);
    const int ascent = vcl::text::GetMetrics(*face).Ascent;
    vcl::TSurface surface(kWidth, kHeight, 0xFFFFFF);
    for (auto _ : state) {
        int pen = 2;
        for (const char* c = kCaption; *c; ++c) {
            if (FT_Load_Char(ft, static_cast<unsigned char>(*c), FT_LOAD_TARGET_MONO) != 0 ||
                FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_MONO) != 0)
                continue;
            const FT_Bitmap& bm = ft->glyph->bitmap;
            for (unsigned row = 0; row < bm.rows; ++row) {
                const int y = 2 + ascent - ft->glyph->bitmap_top + static_cast<int>(row);
                for (unsigned col = 0; col < bm.width; ++col) {
                    const int x = pen + ft->glyph->bitmap_left + static_cast<int>(col);
                    if ((bm.buffer[row * bm.pitch + (col >> 3)] & (0x80 >> (col & 7))) && surface.Contains(x, y))
                        surface.Set(x, y, 0);
                }
            }
            pen += static_cast<int>((ft->glyph->advance.x + 32) >> 6);
        }
        benchmark::DoNotOptimize(pen);
        benchmark::ClobberMemory();
    }
    FT_Done_Face(ft);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeUncached);

#ifdef KIV_HAVE_CAIRO
// cairo's own glyph cache and compositor, monochrome, onto a 32-bit image of the same size.
void BM_CairoShowTextMono(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, options);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 2, 12);
    cairo_show_text(cr, kCaption); // warm cairo's caches
    for (auto _ : state) {
        cairo_move_to(cr, 2, 12);
        cairo_show_text(cr, kCaption);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    cairo_font_options_destroy(options);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoShowTextMono);
#endif

} // namespace

BENCHMARK_MAIN();
