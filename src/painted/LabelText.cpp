/*
 * Builds the shadowed label's text: the DrawText flags from its settings, the caption cut to whole
 * UTF-8 characters, and the two-pass drawing in which the offset shadow is drawn first and the
 * face second, on top of it.
 */
#include "LabelText.h"

#include "graphics/Canvas.h"
#include "graphics/DeviceContext.h"

namespace kiv {

unsigned LabelTextFlags(vcl::TAlignment alignment, bool showAccelChar) {
    using namespace vcl;
    unsigned flags = DT_EXPANDTABS | DT_WORDBREAK;
    switch (alignment) {
    case taLeftJustify: flags |= DT_LEFT; break;
    case taRightJustify: flags |= DT_RIGHT; break;
    case taCenter: flags |= DT_CENTER; break;
    }
    if (!showAccelChar) flags |= DT_NOPREFIX;
    return flags;
}

std::string LabelPaintText(std::string_view caption, std::size_t maxChars) {
    std::size_t pos = 0;
    for (std::size_t chars = 0; chars < maxChars && pos < caption.size(); ++chars) {
        const auto lead = static_cast<unsigned char>(caption[pos]);
        std::size_t length = 1;
        // The lead byte sets the sequence length. For example, "é" is C3 A9: 0xC3 gives 2, and A9
        // passes the continuation check, so it counts as one character of two bytes. Bytes F5 to
        // FF and 80 to C1 count alone.
        if (lead >= 0xF0 && lead <= 0xF4) length = 4;
        else if (lead >= 0xE0) length = lead <= 0xEF ? 3 : 1;
        else if (lead >= 0xC2) length = 2;
        // Only whole sequences of continuation bytes count as one character.
        if (pos + length > caption.size()) length = 1;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(caption[pos + k]) & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        }
        pos += length;
    }
    // pos never passes the caption's size, so the cut is always within range.
    return std::string(caption.substr(0, pos));
}

void DrawShadowedText(vcl::TCanvas* canvas, const vcl::TRect& rect, std::string_view text, unsigned flags,
                      vcl::TColor shadowColor, vcl::TColor textColor) {
    canvas->Brush->SetStyle(vcl::bsClear);
    canvas->Font->SetColor(shadowColor);
    vcl::TRect shadow{rect.Left + 1, rect.Top + 1, rect.Right + 1, rect.Bottom + 1};
    vcl::DrawText(canvas->Handle(), text, &shadow, flags);
    canvas->Font->SetColor(textColor);
    vcl::TRect face = rect;
    // The face is drawn last, so the shadow shows only along its lower-right edge.
    vcl::DrawText(canvas->Handle(), text, &face, flags);
}

} // namespace kiv
