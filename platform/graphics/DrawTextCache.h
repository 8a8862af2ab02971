// DrawText for text drawn again and again the same way, such as a control's caption: the line
// layout (wrapping, ellipsis, alignment) is kept from call to call and made again only when what
// it depends on changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/DeviceContext.h"
#include "graphics/text/TextEngine.h"

namespace vcl {

class TDrawTextCache {
public:
    // Draws like DrawText(dc, utf8, &rect, format) and returns what it returns. The layout is
    // reused while the context's font face, the text, the format and the size of the rectangle
    // (on the context's surface) stay the same; a rectangle that only moved moves the kept
    // layout. DT_CALCRECT and DT_MODIFYSTRING calls are not kept: they go to DrawText on a copy
    // of the rectangle (use DrawText itself for what they write back).
    int Draw(HDC dc, std::string_view utf8, const TRect& rect, UINT format);
    // Forgets the kept layout (and lets go of its face).
    void Clear();
    // Layouts made so far: a call that reused the kept one made none.
    uint64_t LayoutsMade() const { return made_; }

private:
    std::shared_ptr<const text::Face> face_; // held, so no other face can take its address
    std::string text_;
    UINT format_ = 0;
    TRect area_; // where the kept layout lies, surface coordinates
    text::TextLayout layout_;
    bool valid_ = false;
    uint64_t made_ = 0;
};

} // namespace vcl
