// Explorer button speed: the glyph effects against plain per-pixel loops over the same pixels
// (the grey image of a 32 x 32 glyph, the embossed 16 x 16 glyph), and one paint of a 50 x 40
// button with a 16 x 16 glyph and the caption "Go" in each look, beside the same drawing calls
// made directly and beside cairo drawing the same button.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#ifdef KIV_HAVE_CAIRO
#include <cairo.h>
#endif

#include "Kivexplbtn.h"
#include "app/Application.h"
#include "backends/headless/Desktop.h"
#include "windowing/Window.h"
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

// ---- One paint per look ----

class TBenchButton : public TKIVExplorerButton {
public:
    using TKIVExplorerButton::TKIVExplorerButton;
    void SetState(bool inside, bool pressed) {
        mouseInside_ = inside;
        mainPressed_ = pressed;
    }
};

enum Look { Rest, Hot, Pressed, DownPattern, Disabled };

void BM_PaintLook(benchmark::State& state) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 100);
    auto* b = new TBenchButton(&form);
    b->SetParent(&form);
    b->SetCaption("Go");
    TBitmap glyph;
    MakeGlyph(glyph, 16);
    b->SetBitmap(&glyph);
    switch (static_cast<Look>(state.range(0))) {
    case Rest: break;
    case Hot: b->SetState(true, false); break;
    case Pressed: b->SetState(true, true); break;
    case DownPattern:
        b->SetGroupIndex(1);
        b->SetDown(true);
        break;
    case Disabled: b->SetEnabled(false); break;
    }
    // A button that paints has a window; without one PaintTo would also work out the window
    // styles from CreateParams at every call.
    b->HandleNeeded();
    TBitmap target(50, 40);
    target.Canvas->Handle();
    for (auto _ : state) {
        b->PaintTo(target.Canvas, 0, 0);
        benchmark::DoNotOptimize(target.Image().Row(0));
    }
    target.Dormant();
}
BENCHMARK(BM_PaintLook)->Arg(Rest)->Arg(Hot)->Arg(Pressed)->Arg(DownPattern)->Arg(Disabled)->ArgName("look");

// A hover change: the pointer moves onto the button, or off it onto the form, one move per
// iteration (queued input, then the loop run until the button's new look is on the screen).
void BM_HoverChange(benchmark::State& state) {
    kiv::Kivexplbtn::Initialization();
    {
        TForm form(nullptr);
        form.SetBounds(0, 0, 200, 120);
        auto* b = new TKIVExplorerButton(&form);
        b->SetParent(&form);
        b->SetBounds(8, 8, 50, 40);
        b->SetCaption("Go");
        TBitmap glyph;
        MakeGlyph(glyph, 16);
        b->SetBitmap(&glyph);
        form.Show();
        Application->ProcessMessages();
        const TPoint inside = b->ClientToScreen({25, 20}), outside = b->ClientToScreen({120, 60});
        const TPoint corner = b->ClientToScreen({0, 0});
        Desktop().MoveMouse(outside.X, outside.Y);
        Application->ProcessMessages();
        const uint32_t rest = ScreenSurface().At(corner.X, corner.Y);
        bool in = false;
        for (auto _ : state) {
            in = !in;
            const TPoint p = in ? inside : outside;
            Desktop().MoveMouse(p.X, p.Y);
            Application->ProcessMessages();
            benchmark::ClobberMemory();
        }
        Desktop().MoveMouse(inside.X, inside.Y);
        Application->ProcessMessages();
        if (ScreenSurface().At(corner.X, corner.Y) == rest) state.SkipWithError("the hover look did not show");
        Desktop().MoveMouse(outside.X, outside.Y);
        Application->ProcessMessages();
    }
    Application->ProcessMessages();
    kiv::Kivexplbtn::Finalization();
}
BENCHMARK(BM_HoverChange);

// The same drawing calls each look makes, made directly on the target: the background fill (and
// the down pattern), the outline's lines, the glyph without its key colour (embossed when
// disabled), the caption (twice, offset, when disabled) — without the component around them: no
// message, no layout, no off-screen buffer.
void BM_PaintDirectCalls(benchmark::State& state) {
    const Look look = static_cast<Look>(state.range(0));
    TBitmap glyph;
    MakeGlyph(glyph, 16);
    std::unique_ptr<TBitmap> checker(MakeCheckerPattern());
    TBitmap target(50, 40);
    TCanvas* c = target.Canvas;
    const bool pressed = look == Pressed || look == DownPattern;
    const int shift = pressed ? 1 : 0;
    auto caption = [&](int dx, TColor color) {
        c->Font->SetColor(color);
        TRect r{dx, 24 + dx, 50 + dx, 37 + dx};
        DrawTextEx(c->Handle(), "Go", &r, DT_CENTER | DT_END_ELLIPSIS, nullptr);
    };
    for (auto _ : state) {
        c->Brush->SetStyle(bsSolid);
        c->Brush->SetColor(clBtnFace);
        c->FillRect({0, 0, 50, 40});
        if (look == DownPattern) {
            c->Brush->SetBitmap(checker.get());
            c->FillRect({0, 0, 50, 40});
            c->Brush->SetBitmap(nullptr);
        }
        if (look == Hot || pressed) {
            c->Pen->SetColor(pressed ? clBtnShadow : clBtnHighlight);
            c->MoveTo(0, 39);
            c->LineTo(0, 0);
            c->LineTo(49, 0);
            c->Pen->SetColor(pressed ? clBtnHighlight : clBtnShadow);
            c->LineTo(49, 39);
            c->LineTo(0, 39);
        }
        c->Brush->SetStyle(bsClear);
        if (look == Disabled) {
            caption(1, clBtnHighlight);
            caption(0, clBtnShadow);
            DrawDisabledBitmap(c, 17, 6, &glyph, bsCustom);
        } else {
            caption(shift, clWindowText);
            c->Brush->SetStyle(bsSolid);
            c->BrushCopy({17 + shift, 6 + shift, 33 + shift, 22 + shift}, &glyph, {0, 0, 16, 16}, glyph.Pixels(0, 0));
        }
        benchmark::DoNotOptimize(target.Image().Row(0));
    }
    target.Dormant();
}
BENCHMARK(BM_PaintDirectCalls)->Arg(Rest)->Arg(Hot)->Arg(Pressed)->Arg(DownPattern)->Arg(Disabled)->ArgName("look");

#ifdef KIV_HAVE_CAIRO
// Cairo drawing the same button on an image surface: background, four outline lines, the glyph,
// the caption.
void BM_PaintCairo(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 50, 40);
    cairo_surface_t* glyph = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    {
        TBitmap g;
        MakeGlyph(g, 16);
        unsigned char* data = cairo_image_surface_get_data(glyph);
        const int stride = cairo_image_surface_get_stride(glyph);
        cairo_surface_flush(glyph);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                uint32_t p = g.Image().At(x, y);
                reinterpret_cast<uint32_t*>(data + y * stride)[x] = p == 0xFF00FF ? 0 : (0xFF000000u | p);
            }
        cairo_surface_mark_dirty(glyph);
    }
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    cairo_set_line_width(cr, 1);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, 0.5, 39.5);
        cairo_line_to(cr, 0.5, 0.5);
        cairo_line_to(cr, 49.5, 0.5);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
        cairo_move_to(cr, 49.5, 0.5);
        cairo_line_to(cr, 49.5, 39.5);
        cairo_line_to(cr, 0.5, 39.5);
        cairo_stroke(cr);
        cairo_set_source_surface(cr, glyph, 17, 6);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, 18, 34);
        cairo_show_text(cr, "Go");
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(glyph);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_PaintCairo);
#endif

} // namespace

int main(int argc, char** argv) {
    setenv("VCL_BACKEND", "headless", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application->Reset();
    return 0;
}
