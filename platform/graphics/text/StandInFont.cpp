// The font text falls back on when fontconfig finds no font at all (its font folders are missing
// or empty): a 13-pixel bitmap font in BDF form, made here, whose printable ASCII characters are
// hollow boxes. Text still measures, wraps, aligns and shows where it is, so the program stays
// usable; the first use is reported once on stderr.
#include <cstdio>
#include <string>

#include "graphics/text/FaceImpl.h"

namespace vcl::text {

namespace {

constexpr int kCell = 7, kAscent = 10, kDescent = 3;

std::string MakeSource() {
    std::string s = "STARTFONT 2.1\n"
                    "FONT -vcl40-standin-medium-r-normal--13-130-75-75-c-70-iso10646-1\n"
                    "SIZE 13 75 75\n"
                    "FONTBOUNDINGBOX 7 13 0 -3\n"
                    "STARTPROPERTIES 11\n"
                    "FAMILY_NAME \"" +
                    std::string(kStandInFamily) +
                    "\"\n"
                    "WEIGHT_NAME \"Medium\"\n"
                    "SLANT \"R\"\n"
                    "PIXEL_SIZE 13\n"
                    "FONT_ASCENT " +
                    std::to_string(kAscent) + "\nFONT_DESCENT " + std::to_string(kDescent) +
                    "\n"
                    "SPACING \"C\"\n"
                    "AVERAGE_WIDTH 70\n"
                    "CHARSET_REGISTRY \"ISO10646\"\n"
                    "CHARSET_ENCODING \"1\"\n"
                    "DEFAULT_CHAR 63\n"
                    "ENDPROPERTIES\n"
                    "CHARS 95\n";
    for (int code = 32; code < 127; ++code) {
        s += "STARTCHAR U+" + std::to_string(code) + "\nENCODING " + std::to_string(code) +
             "\nSWIDTH 538 0\nDWIDTH " + std::to_string(kCell) + " 0\n";
        if (code == ' ') {
            s += "BBX 1 1 0 0\nBITMAP\n00\nENDCHAR\n";
            continue;
        }
        // A box 5 wide and 9 high standing on the baseline, one pixel from each side of the cell.
        s += "BBX 5 9 1 0\nBITMAP\nF8\n";
        for (int row = 0; row < 7; ++row)
            s += "88\n";
        s += "F8\nENDCHAR\n";
    }
    return s + "ENDFONT\n";
}

} // namespace

const std::string& StandInFontSource() {
    static const std::string source = MakeSource();
    return source;
}

void ReportStandInFont() {
    static bool reported = false;
    if (reported) return;
    reported = true;
    std::fprintf(
        stderr,
        "vcl40: no font found: fontconfig lists none (its font folders are missing or empty); text is "
        "drawn with a built-in stand-in font\n");
}

} // namespace vcl::text
