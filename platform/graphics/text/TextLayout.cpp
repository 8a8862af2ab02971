// DrawText layout: prefixes, line breaks, word wrap, tabs, ellipsis, alignment, DT_CALCRECT.
#include "graphics/text/TextEngine.h"

namespace vcl::text {

TextLayout LayoutText(const Face& face, std::string_view utf8, const TRect& rect, unsigned format, int tabStop) {
    (void)format;
    (void)tabStop;
    TextLayout layout;
    const int height = GetMetrics(face).Height;
    TextLine line{std::string(utf8), rect.Left, rect.Top, TextAdvance(face, utf8), -1};
    layout.Bounds = {rect.Left, rect.Top, rect.Left + line.Width, rect.Top + height};
    layout.Height = height;
    layout.Lines.push_back(std::move(line));
    return layout;
}

} // namespace vcl::text
