// Tiny bitmap fonts for pixel-exact text tests: every glyph is a solid block (or blank), so a
// test can predict each text pixel. BlockFontSource writes the BDF source of such a font.
#pragma once

#include <initializer_list>
#include <string>

namespace kivtest {

// One glyph: its advance and a solid block `width` x `height` at the pen position, raised `y`
// pixels above the baseline. A width of 0 makes a blank glyph (a space).
struct TBlockGlyph {
    char32_t code;
    int advance;
    int width = 0;
    int height = 0;
    int y = 0;
};

inline std::string BlockFontSource(const std::string& family, int pixelSize, int ascent, int descent,
                                   std::initializer_list<TBlockGlyph> glyphs) {
    const std::string px = std::to_string(pixelSize);
    std::string s = "STARTFONT 2.1\nFONT -kivtest-" + family + "-medium-r-normal--" + px + "-" +
                    std::to_string(pixelSize * 10) + "-75-75-p-30-iso10646-1\nSIZE " + px +
                    " 75 75\nFONTBOUNDINGBOX 2 3 0 0\nSTARTPROPERTIES 10\nFAMILY_NAME \"" + family +
                    "\"\nWEIGHT_NAME \"Medium\"\nSLANT \"R\"\nPIXEL_SIZE " + px + "\nFONT_ASCENT " +
                    std::to_string(ascent) + "\nFONT_DESCENT " + std::to_string(descent) +
                    "\nSPACING \"P\"\nAVERAGE_WIDTH 30\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n"
                    "ENDPROPERTIES\nCHARS " +
                    std::to_string(glyphs.size()) + "\n";
    for (const TBlockGlyph& g : glyphs) {
        const std::string name = g.code == U' ' ? "space" : g.code == U'&' ? "ampersand"
                                                                          : std::string(1, static_cast<char>(g.code));
        const bool blank = g.width == 0;
        const std::string row = blank ? "00" : g.width == 1 ? "80" : "C0"; // blocks are 1 or 2 wide
        s += "STARTCHAR " + name + "\nENCODING " + std::to_string(static_cast<unsigned>(g.code)) + "\nSWIDTH " +
             std::to_string(g.advance * 200) + " 0\nDWIDTH " + std::to_string(g.advance) + " 0\nBBX " +
             (blank ? std::string("1 1 0 0")
                    : std::to_string(g.width) + " " + std::to_string(g.height) + " 0 " + std::to_string(g.y)) +
             "\nBITMAP\n";
        for (int r = 0; r < (blank ? 1 : g.height); ++r) s += row + "\n";
        s += "ENDCHAR\n";
    }
    return s + "ENDFONT\n";
}

} // namespace kivtest
