// The text engine: font matching (fontconfig), glyph rasterising (FreeType) with our own glyph
// cache, text metrics as GetTextMetrics reports them, string drawing onto a TSurface and the
// line layout of DrawText as a pure function.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/Rect.h"
#include "graphics/Surface.h"
#include "graphics/text/TextFormat.h"

namespace vcl::text {

// A logical font request, in the terms of LOGFONT.
struct FontSpec {
    std::string Family;
    // lfHeight: < 0 is the character (em) height in pixels, > 0 the cell height (ascent + descent),
    // 0 the default (-11).
    int Height = 0;
    int Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool Antialias = false;
    // lfWidth: 0 keeps the design's proportions, > 0 stretches the face so that its average
    // character width is this many pixels (scalable fonts only).
    int Width = 0;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// What GetTextMetrics reports for a face, in pixels.
struct FontMetrics {
    int Height = 0; // Ascent + Descent
    int Ascent = 0;
    int Descent = 0;
    int InternalLeading = 0; // Height - em size
    int ExternalLeading = 0;
    int AveCharWidth = 0;
    int MaxCharWidth = 0;
    int Weight = 400;
    // The face's file holds TrueType (glyf) outlines: .ttf/.ttc and OpenType with TrueType outlines.
    // False for OpenType with CFF (PostScript) outlines, Type 1 and bitmap fonts; the scalable ones
    // among them still report TMPF_VECTOR in PitchAndFamily.
    bool TrueType = false;
    std::string FaceName;
    // tmPitchAndFamily: TMPF_* bits (0x01 set = variable pitch, 0x02 vector, 0x04 TrueType) in
    // the low nibble, FF_* family in the high nibble.
    int PitchAndFamily = 0;
};

// Rows of the underline and strike-out strokes, relative to the top of the text cell.
struct Decorations {
    int UnderlineTop = 0;
    int UnderlineThickness = 1;
    int StrikeOutTop = 0;
    int StrikeOutThickness = 1;
};

// A matched and sized font. Opaque; faces are cached by FontSpec and shared.
class Face;

// Matches `request` to an installed font. Never fails while any font is installed: an unknown family
// falls back to fontconfig's best match. Throws std::runtime_error only when no font can be loaded.
std::shared_ptr<const Face> AcquireFace(const FontSpec& request);
const FontMetrics& GetMetrics(const Face& face);
// The font request the face was acquired with (Height 0 already replaced by the default).
const FontSpec& GetSpec(const Face& face);
// The font file the face was loaded from.
const std::string& GetFilePath(const Face& face);
const Decorations& GetDecorations(const Face& face);

// Advance width of the string in pixels (rounded glyph advances, summed).
int TextAdvance(const Face& face, std::string_view utf8);

// Draws the string with the TOP of the text cell at y (not the baseline), clipped to `clip`
// (surface coordinates; also clipped to the surface). Text pixels carry exactly `pixel` unless the
// face was acquired with Antialias (then coverage blends with what is below). Underline and
// strike-out are drawn when the face's font request asks for them. Returns the advance.
int DrawString(TSurface& surface, const TRect& clip, const Face& face, int x, int y, std::string_view utf8,
               uint32_t pixel);

// One drawable run of a DrawText layout: Text is what is shown (prefix ampersands removed),
// X/Y the top-left of its cell, Width its advance; UnderlineIndex the byte offset in Text of the
// character that carries the prefix underline, or -1. A visual line is one run, except that with
// DT_EXPANDTABS each tab starts a new run on the same Y (runs never contain tabs then).
struct TextLine {
    std::string Text;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int UnderlineIndex = -1;
};

struct TextLayout {
    std::vector<TextLine> Lines;
    TRect Bounds;   // the rectangle DT_CALCRECT returns
    int Height = 0; // DrawText's return value
    // With DT_MODIFYSTRING, when an ellipsis shortened a line: the text as shown, lines joined by
    // CR LF. Empty otherwise.
    std::string ModifiedText;
};

// The layout DrawText makes for `utf8` in `rect` with the DT_* `format` flags. Pure: draws nothing.
// tabStop is the tab distance in average character widths (DT_TABSTOP's value), 8 by default.
TextLayout LayoutText(const Face& face, std::string_view utf8, const TRect& rect, unsigned format, int tabStop = 8);

// Draws every run of a layout with DrawString and the prefix underlines, clipped to `clip`
// (DT_NOCLIP is the caller's choice of clip). With DT_PREFIXONLY only the underlines are drawn.
void DrawLayout(TSurface& surface, const TRect& clip, const Face& face, const TextLayout& layout, unsigned format,
                uint32_t pixel);

// Adds the fonts of a directory to the application's fonts (bitmap fonts there included, which
// the system configuration may otherwise reject). Returns false when the folder does not exist or
// fontconfig refuses it.
bool AddFontDirectory(const std::string& dir);
// Makes the fonts of one directory the application's only fonts: a configuration of its own,
// without the system's folders and rules, replaces the current one (for tests that need to know
// exactly which fonts are installed). Returns false, changing nothing, when the folder does not
// exist or fontconfig refuses it.
bool UseOnlyFontDirectory(const std::string& dir);

// Installed font families as fontconfig lists them: sorted by name, unique.
std::vector<std::string> InstalledFamilies();

// Glyphs rasterised so far (glyph-cache misses), for tests and benchmarks.
uint64_t GlyphRenderCount();

} // namespace vcl::text
