/*
 * Implements the caption helper: the brush is cleared so only the glyphs are drawn, and an etched
 * caption is drawn twice.
 */
#include "controls/ControlText.h"

#include "graphics/text/TextFormat.h"

namespace vcl {

void DrawControlText(TCanvas* canvas, std::string_view text, TRect rect, unsigned flags, bool enabled) {
    canvas->Brush->SetStyle(bsClear);
    if (!enabled) {
        const TColor colour = canvas->Font->Color();
        TRect shadow = rect;
        OffsetRect(shadow, 1, 1);
        canvas->Font->SetColor(clBtnHighlight);
        DrawText(canvas->Handle(), text, &shadow, flags);
        canvas->Font->SetColor(clBtnShadow);
        DrawText(canvas->Handle(), text, &rect, flags);
        // Puts back the caller's font colour, which both passes changed.
        canvas->Font->SetColor(colour);
        return;
    }
    DrawText(canvas->Handle(), text, &rect, flags);
}

} // namespace vcl
