// Fuzzes the text engine's handling of arbitrary bytes as UTF-8 text: prefix resolution, line
// breaking, word wrap, tabs, ellipsis and drawing. The first bytes choose the format flags and
// the rectangle; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graphics/Surface.h"
#include "graphics/text/TextEngine.h"

// fontconfig leaks a block while parsing the system configuration, once per process; it is not
// ours to fix and would end every run as a "leak".
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5)
        return 0;
    static const auto face = vcl::text::AcquireFace({"MS Sans Serif", -11});
    const unsigned format = data[0] | (data[1] << 8) | ((data[2] & 0x3F) << 16);
    const int width = data[3] - 16;  // a few negative widths too
    const int height = data[4] / 2;
    const std::string_view text(reinterpret_cast<const char*>(data + 5), size - 5);
    const vcl::TRect rect{-3, 2, -3 + width, 2 + height};
    const vcl::text::TextLayout layout = vcl::text::LayoutText(*face, text, rect, format, data[2] >> 6);
    static vcl::TSurface surface(64, 32);
    vcl::text::DrawLayout(surface, rect, *face, layout, format, 0xFFFFFF);
    vcl::text::DrawString(surface, surface.BoundsRect(), *face, width, height - 8, text, 0x123456);
    for (const vcl::text::TextLine& line : layout.Lines)
        if (line.UnderlineIndex >= static_cast<int>(line.Text.size()))
            __builtin_trap(); // an underline must name a character of its run
    return 0;
}
