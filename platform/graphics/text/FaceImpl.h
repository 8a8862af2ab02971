// Internal: the Face behind the opaque handle, and its glyph store. Not a public header.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "graphics/text/TextEngine.h"

namespace vcl::text {

// One rasterised glyph. Monochrome glyphs are kept as horizontal spans of set pixels, which is
// all that drawing needs; antialiased glyphs keep their coverage bytes.
struct Glyph {
    struct Span {
        int16_t Y;  // row relative to the baseline (negative = above)
        int16_t X;  // column relative to the pen position
        int16_t Length;
    };
    int Advance = 0;
    int Left = 0;  // bitmap origin relative to the pen position
    int Top = 0;   // rows above the baseline
    int Width = 0;
    int Rows = 0;
    std::vector<Span> Spans;        // monochrome
    std::vector<uint8_t> Coverage;  // antialiased: Width * Rows bytes
};

// A FreeType face at one pixel size with its glyph cache, shared by every Face that differs only
// in underline or strike-out.
class GlyphStore {
public:
    GlyphStore(FT_Face face, bool antialias, bool embolden, bool oblique);
    ~GlyphStore();
    GlyphStore(const GlyphStore&) = delete;
    GlyphStore& operator=(const GlyphStore&) = delete;

    FT_Face FtFace() const { return face_; }
    bool Antialias() const { return antialias_; }
    // The glyph for a code point; control characters give an empty glyph without advance.
    const Glyph& ForChar(char32_t cp);

private:
    const Glyph& ForIndex(FT_UInt index);
    const Glyph& Render(FT_UInt index);

    FT_Face face_;
    bool antialias_;
    bool embolden_;
    bool oblique_;
    Glyph empty_;
    std::array<const Glyph*, 128> ascii_{};
    std::unordered_map<char32_t, const Glyph*> byChar_;
    std::unordered_map<FT_UInt, Glyph> byIndex_;
};

class Face {
public:
    FontSpec Request;
    FontMetrics Metrics;
    Decorations Decor;
    std::string FilePath;
    std::shared_ptr<GlyphStore> Store;
};

// The stand-in font used when fontconfig finds no font at all (StandInFont.cpp): its family name,
// its BDF source (made once, kept for the life of the program, as FreeType reads it in place), and
// the one report of its first use.
inline constexpr const char* kStandInFamily = "vcl40 stand-in";
const std::string& StandInFontSource();
void ReportStandInFont();

} // namespace vcl::text
