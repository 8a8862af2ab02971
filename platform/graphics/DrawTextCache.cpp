/*
 * Keeps one text layout from call to call. Draw compares the font face, text, format and rectangle
 * size with those of the last layout and lays out again only when one differs. When the rectangle
 * has only moved, it shifts the kept lines instead. Clear drops the layout and the held face.
 */
#include "graphics/DrawTextCache.h"

namespace vcl {

int TDrawTextCache::Draw(HDC dc, std::string_view utf8, const TRect& rect, UINT format) {
    // Measuring and string-modifying calls, and contexts without a surface, bypass the cache
    // entirely.
    if (!dc || !dc->Surface() || (format & (DT_CALCRECT | DT_MODIFYSTRING))) {
        TRect r = rect;
        return DrawText(dc, utf8, &r, format);
    }
    HFONT font = dc->St().Font ? dc->St().Font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const text::Face& face = font->Face();
    const TRect area = dc->ToSurface(rect);
    const bool sameSize = area.Width() == area_.Width() && area.Height() == area_.Height();
    // Comparing face addresses works because face_ keeps the previous face alive, so its address
    // cannot be reused by another face.
    if (!valid_ || face_.get() != &face || format_ != format || !sameSize || text_ != utf8) {
        layout_ = text::LayoutText(face, utf8, area, format);
        face_ = font->SharedFace();
        text_.assign(utf8);
        format_ = format;
        area_ = area;
        valid_ = true;
        ++made_;
    } else if (area.Left != area_.Left || area.Top != area_.Top) {
        // The layout depends on the rectangle's size only: moving it moves every line.
        const int dx = area.Left - area_.Left, dy = area.Top - area_.Top;
        for (text::TextLine& line : layout_.Lines) {
            line.X += dx;
            line.Y += dy;
        }
        OffsetRect(layout_.Bounds, dx, dy);
        area_ = area;
    }
    DrawTextLayout(dc, face, layout_, area, format);
    return layout_.Height;
}

void TDrawTextCache::Clear() {
    face_.reset();
    text_.clear();
    layout_ = {};
    valid_ = false;
}

} // namespace vcl
