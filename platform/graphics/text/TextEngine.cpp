// Font matching, faces, metrics, glyph cache and string drawing.
#include "graphics/text/TextEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "graphics/text/FaceImpl.h"
#include "graphics/text/Utf8.h"

namespace vcl::text {

namespace {

constexpr int kDefaultHeight = -11; // the classic 8-point GUI font at 96 dpi
// AcquireFace clamps Height and Width to plus or minus this value, and SizeFace caps a
// horizontally stretched em at four times it.
constexpr int kMaxPixels = 2048;    // largest em or cell height, and largest average width

// tmPitchAndFamily bits.
constexpr int TMPF_FIXED_PITCH = 0x01; // set means variable pitch
constexpr int TMPF_VECTOR = 0x02;
constexpr int TMPF_TRUETYPE = 0x04;
// The family classes sit in the high nibble and are ORed with the TMPF pitch bits into
// PitchAndFamily. FamilyBits returns one of them, or 0.
constexpr int FF_ROMAN = 0x10;
constexpr int FF_SWISS = 0x20;
constexpr int FF_MODERN = 0x30;
constexpr int FF_SCRIPT = 0x40;
constexpr int FF_DECORATIVE = 0x50;

// file, index, x and y pixel sizes, antialias, synthetic bold, synthetic oblique
using StoreKey = std::tuple<std::string, int, int, int, bool, bool, bool>;

// Deleter that lets a unique_ptr hold a FreeType face until a GlyphStore takes it over.
struct FaceCloser {
    void operator()(FT_FaceRec_* face) const { FT_Done_Face(face); }
};

// Mixes the family string's hash with Height, Weight, Width and a four-bit word built from the
// Italic, Underline, StrikeOut and Antialias flags.
struct SpecHash {
    size_t operator()(const FontSpec& s) const {
        size_t h = std::hash<std::string>()(s.Family);
        for (int v : {s.Height, s.Weight, s.Width, int(s.Italic) | int(s.Underline) << 1 | int(s.StrikeOut) << 2 |
                                                       int(s.Antialias) << 3})
            h = h * 1000003u ^ std::hash<int>()(v);
        return h;
    }
};

// Process-wide state. Deliberately never destroyed: faces handed out may outlive static
// destructors, and FreeType must outlive every face.
struct Engine {
    FT_Library Library = nullptr;
    // Incremented by every GlyphStore::Render call, whether it succeeds or not, and read through
    // GlyphRenderCount.
    uint64_t Renders = 0;
    // Keyed by the normalised request from AcquireFace. The map holds each face strongly, so a
    // face lives until a font directory change clears the map and its last user lets go.
    std::unordered_map<FontSpec, std::shared_ptr<const Face>, SpecHash> Faces;
    // Weak: a store dies with the last face that uses it. After that, lock() yields null and the
    // next matching request builds a fresh store, while the expired entry stays in the map.
    std::map<StoreKey, std::weak_ptr<GlyphStore>> Stores;
    // The sorted, de-duplicated result of InstalledFamilies, usable only while FamiliesValid is
    // true.
    std::vector<std::string> Families;
    bool FamiliesValid = false;

    // A FreeType start-up failure throws out of the first TheEngine call. FcInit loads
    // fontconfig's default configuration.
    Engine() {
        if (FT_Init_FreeType(&Library) != 0)
            throw std::runtime_error("FreeType could not be initialised");
        FcInit();
    }
};

// Escapes the characters that would break the generated fontconfig XML when a file path is placed
// inside a string element.
std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The function-local static is initialised once, on the first call, with the thread-safe
// initialisation C++ guarantees for such statics.
Engine& TheEngine() {
    static Engine* engine = new Engine();
    return *engine;
}

// The classic names of the default GUI font and the system font stand for the desktop's sans.
bool IsDefaultGuiFamily(const std::string& family) {
    // Names are compared without regard to case. The empty name is in the list, so a request with
    // no family also maps to sans-serif.
    static const char* const names[] = {"", "MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "System", "Default"};
    for (const char* name : names)
        if (strcasecmp(family.c_str(), name) == 0)
            return true;
    return false;
}

// Rounds the quotient to the nearest integer with halves going away from zero: 5/2 gives 3 and
// -5/2 gives -3. SizeFace passes upem or asc + desc as den, and forces both to be positive.
int RoundDiv(long long num, long long den) {
    return static_cast<int>(std::llround(static_cast<double>(num) / static_cast<double>(den)));
}

struct Match {
    std::string File;
    int Index = 0;
    int Weight = 400;  // OpenType scale
    bool Italic = false;
    bool Monospace = false;
    std::string Family;
};

// RAII owner for fontconfig patterns.
struct PatternOwner {
    FcPattern* P = nullptr;
    explicit PatternOwner(FcPattern* p) : P(p) {}
    ~PatternOwner() {
        if (P)
            FcPatternDestroy(P);
    }
    PatternOwner(const PatternOwner&) = delete;
    PatternOwner& operator=(const PatternOwner&) = delete;
};

// The installed font fontconfig matches to a request; none when it lists no font at all.
std::optional<Match> MatchFont(const FontSpec& req) {
    // Builds a pattern from family, weight, slant and pixel size. It then runs the configuration
    // substitution and the default substitution, which fontconfig needs before matching, and reads
    // the file, index, weight, slant, spacing and family back from the best match.
    PatternOwner pattern(FcPatternCreate());
    const std::string family = IsDefaultGuiFamily(req.Family) ? std::string("sans-serif") : req.Family;
    FcPatternAddString(pattern.P, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // A weight of zero or less means normal (400). Other weights are clamped to the OpenType range
    // of 1 to 1000 before conversion to fontconfig's scale.
    const int weight = req.Weight <= 0 ? 400 : std::clamp(req.Weight, 1, 1000);
    FcPatternAddInteger(pattern.P, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern.P, FC_SLANT, req.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Only the magnitude is used here, so a cell height of 16 and an em height of -16 ask for the
    // same size. SizeFace does the exact sizing later.
    FcPatternAddDouble(pattern.P, FC_PIXEL_SIZE, std::abs(req.Height));
    FcConfigSubstitute(nullptr, pattern.P, FcMatchPattern);
    FcDefaultSubstitute(pattern.P);
    FcResult result = FcResultNoMatch;
    PatternOwner found(FcFontMatch(nullptr, pattern.P, &result));
    Match match;
    FcChar8* text = nullptr;
    if (!found.P || FcPatternGetString(found.P, FC_FILE, 0, &text) != FcResultMatch)
        return std::nullopt;
    match.File = reinterpret_cast<const char*>(text);
    // The index selects a face inside a collection file and stays 0 when fontconfig reports none.
    FcPatternGetInteger(found.P, FC_INDEX, 0, &match.Index);
    int fcWeight = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(found.P, FC_WEIGHT, 0, &fcWeight) == FcResultMatch)
        match.Weight = FcWeightToOpenType(fcWeight);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(found.P, FC_SLANT, 0, &slant);
    // Any slant other than roman counts as italic, oblique included, so an oblique face gets no
    // synthetic shear.
    match.Italic = slant != FC_SLANT_ROMAN;
    int spacing = FC_PROPORTIONAL;
    if (FcPatternGetInteger(found.P, FC_SPACING, 0, &spacing) == FcResultMatch)
        match.Monospace = spacing == FC_MONO || spacing == FC_CHARCELL;
    if (FcPatternGetString(found.P, FC_FAMILY, 0, &text) == FcResultMatch)
        match.Family = reinterpret_cast<const char*>(text);
    return match;
}

// Classifies the face for the family bits of PitchAndFamily. Monospace wins outright; otherwise
// the PANOSE family kind and serif style decide, then the high byte of the OS/2 family class. The
// result is 0 when no rule fits or the face has no OS/2 table.
int FamilyBits(FT_Face face, bool monospace) {
    if (monospace)
        return FF_MODERN;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (!os2)
        return 0;
    switch (os2->panose[0]) {
    case 2: // Latin text
        // Serif-style values 11 to 13 give swiss and 2 to 10 give roman. Any other value falls
        // through to the family class.
        if (os2->panose[1] >= 11 && os2->panose[1] <= 13)
            return FF_SWISS;
        if (os2->panose[1] >= 2 && os2->panose[1] <= 10)
            return FF_ROMAN;
        break;
    case 3: return FF_SCRIPT;
    case 4:
    case 5: return FF_DECORATIVE;
    default: break;
    }
    switch (os2->sFamilyClass >> 8) {
    case 1: case 2: case 3: case 4: case 5: case 7: return FF_ROMAN;
    case 8: return FF_SWISS;
    case 9: case 12: return FF_DECORATIVE;
    case 10: return FF_SCRIPT;
    default: return 0;
    }
}

// Sizes the FreeType face for the requested LOGFONT height and fills the metrics.
void SizeFace(FT_Face face, int height, int width, FontMetrics& m, Decorations& d) {
    // Scalable faces take ascent and descent in font units from the Windows OS/2 metrics. The
    // fallbacks, in order, are FreeType's ascender and descender, then the bounding box, then one
    // em above the baseline. Version 0xFFFF is FreeType's marker for a face without an OS/2 table.
    if (FT_IS_SCALABLE(face)) {
        const long upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
        long asc = 0, desc = 0;
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            asc = os2->usWinAscent;
            desc = os2->usWinDescent;
        } else if (face->ascender - face->descender > 0) {
            asc = face->ascender;
            desc = -face->descender;
        } else {
            asc = face->bbox.yMax;
            desc = -face->bbox.yMin;
        }
        if (asc + desc <= 0)
            asc = upem, desc = 0;
        int em = 0;
        // A negative height is the em size. Example: height -13, upem 2048, asc 1854 and desc 434
        // give Ascent round(11.77) = 12 and Descent round(2.75) = 3, so Height is 15 and
        // InternalLeading is 2.
        if (height < 0) {
            em = -height;
            m.Ascent = RoundDiv(asc * em, upem);
            m.Descent = RoundDiv(desc * em, upem);
        } else {
            // A cell height: the em follows from the design's ascent + descent, and the cell keeps
            // exactly the requested height.
            em = std::max(1, RoundDiv(static_cast<long long>(height) * upem, asc + desc));
            // The same design at height 16 gives em = round(16*2048/2288) = 14, Ascent =
            // round(12.96) = 13 and Descent = 3. The cell is exactly 16 and InternalLeading is 2.
            m.Ascent = RoundDiv(asc * height, asc + desc);
            m.Descent = height - m.Ascent;
        }
        // A width of 0 lets FreeType take the horizontal size from the vertical one.
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em));
        m.Height = m.Ascent + m.Descent;
        m.InternalLeading = m.Height - em;
        m.ExternalLeading = 0;
        if (hhea) {
            // The hhea line gap, less however far the Windows extent exceeds the hhea extent, so
            // leading already inside the cell is not counted twice. It is clamped at 0 below.
            // Example: a gap of 67 with equal extents at em 13 gives round(0.43) = 0.
            const long gap = hhea->Line_Gap - ((asc + desc) - (hhea->Ascender - hhea->Descender));
            m.ExternalLeading = std::max(0, RoundDiv(gap * em, upem));
        }
        // Stays 0 when the face has no usable OS/2 average, and AcquireFace then measures 'x'
        // instead.
        m.AveCharWidth = os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0
                             ? std::max(1, RoundDiv(static_cast<long long>(os2->xAvgCharWidth) * em, upem))
                             : 0;
        m.MaxCharWidth = RoundDiv(static_cast<long long>(face->max_advance_width) * em, upem);
        // Example: em 13, AveCharWidth 6 and width 9 give emX = round(19.5) = 20. Glyphs are then
        // rendered 20 pixels per em wide by 13 high, and the average is reported as the requested
        // 9.
        if (width > 0) {
            // Stretch horizontally so that the average character is `width` pixels wide.
            const int reference = m.AveCharWidth > 0 ? m.AveCharWidth : std::max(1, em / 2);
            const int emX = std::clamp(RoundDiv(static_cast<long long>(em) * width, reference), 1, 4 * kMaxPixels);
            FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(emX), static_cast<FT_UInt>(em));
            m.AveCharWidth = width;
            m.MaxCharWidth = RoundDiv(static_cast<long long>(face->max_advance_width) * emX, upem);
        }
        const double scale = static_cast<double>(em) / upem;
        // FreeType gives the centre of the underline stroke, in font units below the baseline.
        const double thick = std::max(1.0, std::round(face->underline_thickness * scale));
        d.UnderlineThickness = static_cast<int>(thick);
        d.UnderlineTop = m.Ascent + std::max(0, static_cast<int>(std::lround(-face->underline_position * scale -
                                                                            thick / 2)));
        // The OS/2 strike-out position is measured upward from the baseline, so it is subtracted
        // from the ascent. Without it, the stroke sits a third of the ascent up, for example at
        // row 8 when Ascent is 12.
        if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
            d.StrikeOutThickness = std::max(1, RoundDiv(os2->yStrikeoutSize * em, upem));
            d.StrikeOutTop = m.Ascent - RoundDiv(os2->yStrikeoutPosition * em, upem);
        } else {
            d.StrikeOutThickness = d.UnderlineThickness;
            d.StrikeOutTop = m.Ascent - m.Ascent / 3;
        }
    } else {
        // Bitmap font: pick the strike nearest to the request (em size for negative heights, cell
        // height for positive ones).
        int best = 0, bestDiff = 1 << 30;
        for (int i = 0; i < face->num_fixed_sizes; ++i) {
            const FT_Bitmap_Size& size = face->available_sizes[i];
            // Strike sizes are in 26.6 fixed point, so adding 32 and shifting by 6 rounds them to
            // whole pixels. Example: strikes of 10, 13 and 16 pixels with height -14 give
            // differences of 4, 1 and 2, so 13 is picked. On a tie the earlier strike is kept.
            const int value = height < 0 ? static_cast<int>((size.y_ppem + 32) >> 6) : size.height;
            const int diff = std::abs(value - std::abs(height));
            if (diff < bestDiff)
                best = i, bestDiff = diff;
        }
        if (face->num_fixed_sizes > 0)
            FT_Select_Size(face, best);
        // The chosen strike's metrics are also in 26.6 and are rounded the same way. A face with
        // no strikes keeps whatever size it already had.
        const FT_Size_Metrics& sm = face->size->metrics;
        m.Ascent = static_cast<int>((sm.ascender + 32) >> 6);
        m.Descent = static_cast<int>((-sm.descender + 32) >> 6);
        m.Height = m.Ascent + m.Descent;
        const int em = static_cast<int>((sm.y_ppem));
        m.InternalLeading = std::max(0, m.Height - em);
        m.ExternalLeading = 0;
        m.AveCharWidth = 0;
        m.MaxCharWidth = static_cast<int>((sm.max_advance + 32) >> 6);
        d.UnderlineThickness = 1;
        // One row below the baseline, but never past the last row of the cell.
        d.UnderlineTop = std::min(m.Height - 1, m.Ascent + 1);
        d.StrikeOutThickness = 1;
        d.StrikeOutTop = m.Ascent - m.Ascent / 3;
    }
}

// Fills a rectangle of the surface, clipped to `clip` (already inside the surface).
void FillClipped(TSurface& surface, const TRect& clip, int left, int top, int right, int bottom, uint32_t pixel) {
    // The clip is already inside the surface, so only the rectangle needs clamping. The max(left,
    // right) below keeps an inverted range from filling anything, and when bottom is at or above
    // top the loop does not run.
    left = std::max(left, clip.Left);
    top = std::max(top, clip.Top);
    right = std::min(right, clip.Right);
    bottom = std::min(bottom, clip.Bottom);
    for (int y = top; y < bottom; ++y)
        std::fill(surface.Row(y) + left, surface.Row(y) + std::max(left, right), pixel);
}

// Mixes each 8-bit channel by coverage out of 255, with rounding, and leaves the top byte 0.
// Example: black under white at coverage 128 gives (255*128 + 127)/255 = 128 per channel.
uint32_t Blend(uint32_t under, uint32_t over, unsigned coverage) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned a = (under >> shift) & 0xFF;
        const unsigned b = (over >> shift) & 0xFF;
        out |= ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
    }
    return out;
}

} // namespace

// ---- GlyphStore ----------------------------------------------------------------------------

GlyphStore::GlyphStore(FT_Face face, bool antialias, bool embolden, bool oblique)
    : face_(face), antialias_(antialias), embolden_(embolden), oblique_(oblique) {}

// The store owns its FreeType face from construction on and frees it here. AcquireFace gives up
// its own hold only when a store takes the face.
GlyphStore::~GlyphStore() { FT_Done_Face(face_); }

// Looks up in two steps: code point to glyph pointer, then glyph index to rendered glyph.
// Characters that map to the same index, unmapped ones at index 0 included, therefore share one
// rendering.
const Glyph& GlyphStore::ForChar(char32_t cp) {
    if (cp < 0x20 || cp == 0x7F)
        return empty_; // control characters take no room and draw nothing
    if (cp < 128) {
        // Pointers into byIndex_ stay valid because unordered_map never moves its elements on
        // insertion or rehash.
        if (!ascii_[cp])
            ascii_[cp] = &ForIndex(FT_Get_Char_Index(face_, cp));
        return *ascii_[cp];
    }
    auto it = byChar_.find(cp);
    if (it != byChar_.end())
        return *it->second;
    const Glyph& glyph = ForIndex(FT_Get_Char_Index(face_, cp));
    byChar_.emplace(cp, &glyph);
    return glyph;
}

const Glyph& GlyphStore::ForIndex(FT_UInt index) {
    auto it = byIndex_.find(index);
    if (it != byIndex_.end())
        return it->second;
    return Render(index);
}

const Glyph& GlyphStore::Render(FT_UInt index) {
    // operator[] inserts a default glyph before loading, so a failed load or render leaves an
    // empty glyph. Later lookups return that glyph without trying again.
    Glyph& glyph = byIndex_[index]; // an empty glyph stays cached when FreeType fails
    ++TheEngine().Renders;
    // Mono targets hint for one-bit output and normal targets hint for grey coverage, matching the
    // render mode chosen below.
    const FT_Int32 flags = FT_LOAD_DEFAULT | (antialias_ ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(face_, index, flags) != 0)
        return glyph;
    FT_GlyphSlot slot = face_->glyph;
    int extraAdvance = 0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Only outline glyphs can be emboldened or sheared; bitmap glyphs from fixed strikes pass
        // through unchanged. A strength of 64 is one pixel in 26.6 units and widens the glyph
        // horizontally only.
        if (embolden_) {
            // Synthetic bold: one pixel wider, as the classic system does.
            FT_Outline_EmboldenXY(&slot->outline, 64, 0);
            extraAdvance = 1;
        }
        if (oblique_) {
            FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000}; // about 12 degrees
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    if (FT_Render_Glyph(slot, antialias_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return glyph;
    // The advance is in 26.6 fixed point, and adding 32 before the shift rounds it to the nearest
    // pixel. Synthetic bold then adds its extra pixel.
    glyph.Advance = static_cast<int>((slot->advance.x + 32) >> 6) + extraAdvance;
    const FT_Bitmap& bm = slot->bitmap;
    glyph.Left = slot->bitmap_left;
    glyph.Top = slot->bitmap_top;
    glyph.Width = static_cast<int>(bm.width);
    glyph.Rows = static_cast<int>(bm.rows);
    // Reads one pixel's coverage as a value from 0 to 255, whatever the bitmap format. A packed
    // bit, most significant first, expands to 0 or 255; grey is used as it is; colour glyphs give
    // their alpha byte.
    const auto covered = [&](int x, int y) -> unsigned {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        switch (bm.pixel_mode) {
        case FT_PIXEL_MODE_MONO: return (row[x >> 3] & (0x80 >> (x & 7))) ? 255u : 0u;
        case FT_PIXEL_MODE_GRAY: return row[x];
        case FT_PIXEL_MODE_BGRA: return row[x * 4 + 3];
        default: return 0u;
        }
    };
    // A glyph with no bitmap, such as a space, keeps its advance but has no spans or coverage.
    if (!bm.buffer)
        return glyph;
    if (antialias_) {
        glyph.Coverage.resize(static_cast<size_t>(glyph.Width) * glyph.Rows);
        for (int y = 0; y < glyph.Rows; ++y)
            for (int x = 0; x < glyph.Width; ++x)
                glyph.Coverage[static_cast<size_t>(y) * glyph.Width + x] = static_cast<uint8_t>(covered(x, y));
    } else {
        for (int y = 0; y < glyph.Rows; ++y) {
            for (int x = 0; x < glyph.Width;) {
                // Pixels at half coverage or more are set, and each run of set pixels in a row
                // becomes one span. Example: a run starting at column 0 of bitmap row 0, in a
                // glyph with Top 9 and Left 1, gets Y = -9 and X = 1.
                if (covered(x, y) < 128) {
                    ++x;
                    continue;
                }
                int end = x + 1;
                while (end < glyph.Width && covered(end, y) >= 128)
                    ++end;
                glyph.Spans.push_back({static_cast<int16_t>(y - glyph.Top), static_cast<int16_t>(x + glyph.Left),
                                       static_cast<int16_t>(end - x)});
                x = end;
            }
        }
    }
    return glyph;
}

// ---- Faces -----------------------------------------------------------------------------------

std::shared_ptr<const Face> AcquireFace(const FontSpec& request) {
    Engine& engine = TheEngine();
    FontSpec req = request;
    // Height 0 and non-positive weights are replaced before the cache lookup, so a default request
    // and its explicit equivalent share one entry.
    if (req.Height == 0)
        req.Height = kDefaultHeight;
    if (req.Weight <= 0)
        req.Weight = 400;
    // Absurd sizes are limited so that one glyph stays a reasonable bitmap.
    req.Height = std::clamp(req.Height, -kMaxPixels, kMaxPixels);
    // Only the magnitude of the width is kept; its sign carries no meaning here.
    req.Width = std::abs(std::clamp(req.Width, -kMaxPixels, kMaxPixels));
    if (auto cached = engine.Faces.find(req); cached != engine.Faces.end())
        return cached->second;

    const std::optional<Match> found = MatchFont(req);
    Match match;
    FT_Face ftFace = nullptr;
    if (found) {
        match = *found;
        if (FT_New_Face(engine.Library, match.File.c_str(), match.Index, &ftFace) != 0)
            throw std::runtime_error("FreeType cannot load " + match.File);
    } else {
        // No font at all: the built-in stand-in keeps text measurable and visible.
        const std::string& source = StandInFontSource();
        if (FT_New_Memory_Face(engine.Library, reinterpret_cast<const FT_Byte*>(source.data()),
                               static_cast<FT_Long>(source.size()), 0, &ftFace) != 0)
            throw std::runtime_error("no font installed that fontconfig can match, and the stand-in font did not load");
        ReportStandInFont();
        match.File = "(built-in stand-in font)";
        match.Family = kStandInFamily;
        match.Monospace = true;
    }
    // Owned here until a glyph store takes it; dropped when an equal store exists already.
    std::unique_ptr<FT_FaceRec_, FaceCloser> owned(ftFace);

    auto face = std::make_shared<Face>();
    face->Request = req;
    face->FilePath = match.File;
    FontMetrics& m = face->Metrics;
    SizeFace(ftFace, req.Height, req.Width, m, face->Decor);

    const bool scalable = FT_IS_SCALABLE(ftFace);
    // Synthetic styles apply only to scalable faces. Bold is added when 600 or more is asked of a
    // face under 600, and oblique when italic is asked of an upright face. A synthetically bold
    // face then reports weight 700.
    const bool embolden = scalable && req.Weight >= 600 && match.Weight < 600;
    const bool oblique = scalable && req.Italic && !match.Italic;
    const char* format = FT_Get_Font_Format(ftFace);
    // True only for FreeType's TrueType format, so CFF-flavoured OpenType fonts are not flagged.
    m.TrueType = format && std::strcmp(format, "TrueType") == 0;
    m.Weight = embolden ? 700 : match.Weight;
    m.FaceName = match.Family.empty() ? std::string(ftFace->family_name ? ftFace->family_name : "") : match.Family;
    const bool monospace = match.Monospace || FT_IS_FIXED_WIDTH(ftFace);
    // The low bit set means variable pitch. Example: a proportional, scalable TrueType sans face
    // gives 0x01 | 0x02 | 0x04 | 0x20 = 0x27.
    m.PitchAndFamily = (monospace ? 0 : TMPF_FIXED_PITCH) | (scalable ? TMPF_VECTOR : 0) |
                       (m.TrueType ? TMPF_TRUETYPE : 0) | FamilyBits(ftFace, monospace);

    // One glyph store per file, size and rendering; faces differing only in decoration share it.
    const StoreKey key{match.File,
                       match.Index,
                       static_cast<int>(ftFace->size->metrics.x_ppem),
                       static_cast<int>(ftFace->size->metrics.y_ppem),
                       req.Antialias,
                       embolden,
                       oblique};
    // lock() yields null both for a new key, where operator[] inserts an empty weak pointer, and
    // for a store whose faces are all gone.
    std::shared_ptr<GlyphStore> store = engine.Stores[key].lock();
    if (!store) {
        store = std::make_shared<GlyphStore>(ftFace, req.Antialias, embolden, oblique);
        // The new store now owns ftFace. When an existing store is reused instead, owned closes
        // the face just opened at scope exit; the shared store's face has the same sizes, since
        // those are part of the key.
        owned.release();
        engine.Stores[key] = store;
    }
    face->Store = store;
    if (m.AveCharWidth == 0) // no OS/2 average: the width of 'x', or the widest advance without one
        m.AveCharWidth = std::max(1, FT_Get_Char_Index(store->FtFace(), 'x') ? store->ForChar('x').Advance : m.MaxCharWidth);
    // Keeps the widest character at least as wide as the average, which the 'x' fallback could
    // otherwise exceed.
    if (m.MaxCharWidth < m.AveCharWidth)
        m.MaxCharWidth = m.AveCharWidth;

    // The face is cached under the normalised request, the same key the lookup above uses.
    engine.Faces.emplace(req, face);
    return face;
}

const FontMetrics& GetMetrics(const Face& face) { return face.Metrics; }
const FontSpec& GetSpec(const Face& face) { return face.Request; }
const std::string& GetFilePath(const Face& face) { return face.FilePath; }
const Decorations& GetDecorations(const Face& face) { return face.Decor; }

// Sums the advance of each decoded code point as DecodeUtf8 moves pos forward. Control characters
// add nothing.
int TextAdvance(const Face& face, std::string_view utf8) {
    GlyphStore& store = *face.Store;
    int advance = 0;
    for (size_t pos = 0; pos < utf8.size();)
        advance += store.ForChar(DecodeUtf8(utf8, pos)).Advance;
    return advance;
}

// Draws with the pen at x and y as the top of the cell, so the baseline is at y + Ascent. Glyphs
// are written in one pixel value with no raster operation. Returns the total advance whether or
// not anything was visible.
int DrawString(TSurface& surface, const TRect& clipIn, const Face& face, int x, int y, std::string_view utf8,
               uint32_t pixel) {
    // The clip is cut to the surface first, so every later test against it also keeps writes
    // inside the pixel buffer.
    const TRect clip{std::max(clipIn.Left, 0), std::max(clipIn.Top, 0), std::min(clipIn.Right, surface.Width()),
                     std::min(clipIn.Bottom, surface.Height())};
    // A position far outside the clip (callers may compute one with unsigned wrap-around) draws
    // nothing; keeping such positions out also keeps the pixel arithmetic below within int.
    constexpr int64_t kFar = int64_t{1} << 24;
    // kFar is 2^24 pixels. A call this far out still returns the advance.
    if (int64_t{y} > int64_t{clip.Bottom} + kFar || int64_t{y} < int64_t{clip.Top} - kFar ||
        int64_t{x} > int64_t{clip.Right} + kFar || int64_t{x} < int64_t{clip.Left} - kFar)
        return TextAdvance(face, utf8);
    GlyphStore& store = *face.Store;
    const int baseline = y + face.Metrics.Ascent;
    int penX = x;
    const bool visible = !clip.IsEmpty();
    for (size_t pos = 0; pos < utf8.size();) {
        const Glyph& glyph = store.ForChar(DecodeUtf8(utf8, pos));
        if (visible && glyph.Rows > 0) {
            const int gx = penX + glyph.Left, gy = baseline - glyph.Top;
            // Only monochrome glyphs use spans. Checking the whole glyph box here means no single
            // span needs its own test.
            if (!store.Antialias() && gx >= clip.Left && gx + glyph.Width <= clip.Right && gy >= clip.Top &&
                gy + glyph.Rows <= clip.Bottom) {
                // The glyph's box lies inside the clip (the usual case): its spans need no tests.
                // Spans are one to a few pixels long, so a plain store loop beats a fill call.
                uint32_t* const pixels = surface.Row(0);
                // origin addresses the pen position on the baseline row. Each span's Y and X are
                // offsets from it, in rows and in pixels.
                const ptrdiff_t stride = surface.Width(), origin = ptrdiff_t{baseline} * stride + penX;
                for (const Glyph::Span& span : glyph.Spans) {
                    uint32_t* out = pixels + (origin + span.Y * stride + span.X);
                    for (uint32_t* const end = out + span.Length; out != end; ++out) *out = pixel;
                }
            } else if (!store.Antialias()) {
                // A partly clipped glyph: a span whose row lies outside the clip is dropped, and
                // any other span is trimmed to the clip's columns.
                for (const Glyph::Span& span : glyph.Spans) {
                    const int row = baseline + span.Y;
                    if (row < clip.Top || row >= clip.Bottom)
                        continue;
                    const int from = std::max(penX + span.X, clip.Left);
                    const int to = std::min(penX + span.X + span.Length, clip.Right);
                    if (from < to)
                        std::fill(surface.Row(row) + from, surface.Row(row) + to, pixel);
                }
            } else {
                const int gx = penX + glyph.Left;
                const int gy = baseline - glyph.Top;
                // Antialiased glyphs: only the part of the coverage box inside the clip is
                // visited. Full coverage stores the pixel, zero coverage leaves the destination
                // alone, and partial coverage blends.
                const int top = std::max(gy, clip.Top), bottom = std::min(gy + glyph.Rows, clip.Bottom);
                const int left = std::max(gx, clip.Left), right = std::min(gx + glyph.Width, clip.Right);
                for (int row = top; row < bottom; ++row) {
                    uint32_t* dst = surface.Row(row);
                    const uint8_t* src = glyph.Coverage.data() + static_cast<size_t>(row - gy) * glyph.Width;
                    for (int col = left; col < right; ++col) {
                        const unsigned c = src[col - gx];
                        if (c == 255)
                            dst[col] = pixel;
                        else if (c)
                            dst[col] = Blend(dst[col], pixel, c);
                    }
                }
            }
        }
        penX += glyph.Advance;
    }
    // Decorations run from x to the final pen position, at offsets from the cell top, and only
    // when the advance is positive.
    if (visible && penX > x) {
        const Decorations& d = face.Decor;
        if (face.Request.Underline)
            FillClipped(surface, clip, x, y + d.UnderlineTop, penX, y + d.UnderlineTop + d.UnderlineThickness, pixel);
        if (face.Request.StrikeOut)
            FillClipped(surface, clip, x, y + d.StrikeOutTop, penX, y + d.StrikeOutTop + d.StrikeOutThickness, pixel);
    }
    return penX - x;
}

// Draws each line of a prepared layout, then its mnemonic underline. With DT_PREFIXONLY the text
// is skipped, but the underline is still drawn.
void DrawLayout(TSurface& surface, const TRect& clipIn, const Face& face, const TextLayout& layout, unsigned format,
                uint32_t pixel) {
    const TRect clip{std::max(clipIn.Left, 0), std::max(clipIn.Top, 0), std::min(clipIn.Right, surface.Width()),
                     std::min(clipIn.Bottom, surface.Height())};
    if (clip.IsEmpty())
        return;
    const Decorations& d = face.Decor;
    for (const TextLine& line : layout.Lines) {
        if (!(format & DT_PREFIXONLY))
            DrawString(surface, clip, face, line.X, line.Y, line.Text, pixel);
        // UnderlineIndex is a byte offset into the line's text. The stroke starts at the advance
        // of the text before it, and its width is the advance of the text Utf8Length measures from
        // that offset.
        if (line.UnderlineIndex >= 0 && static_cast<size_t>(line.UnderlineIndex) < line.Text.size()) {
            const std::string_view text = line.Text;
            const auto index = static_cast<size_t>(line.UnderlineIndex);
            const int left = line.X + TextAdvance(face, text.substr(0, index));
            const int width = TextAdvance(face, text.substr(index, Utf8Length(text, index)));
            FillClipped(surface, clip, left, line.Y + d.UnderlineTop, left + width,
                        line.Y + d.UnderlineTop + d.UnderlineThickness, pixel);
        }
    }
}

// ---- Font list -------------------------------------------------------------------------------

std::vector<std::string> InstalledFamilies() {
    // Lists fonts once per configuration and caches the sorted, de-duplicated family names until a
    // directory change marks them stale. Callers always receive a copy.
    Engine& engine = TheEngine();
    FcConfig* config = FcConfigGetCurrent();
    if (engine.FamiliesValid)
        return engine.Families;
    PatternOwner pattern(FcPatternCreate());
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern.P, objects);
    FcObjectSetDestroy(objects);
    std::set<std::string> names;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        // One name per font: its English family name, else its first one.
        FcChar8* name = nullptr;
        FcChar8* lang = nullptr;
        std::string chosen;
        // Family names and their languages are parallel lists: entry n of one matches entry n of
        // the other.
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n) {
            if (n == 0)
                chosen = reinterpret_cast<const char*>(name);
            if (FcPatternGetString(fonts->fonts[i], FC_FAMILYLANG, n, &lang) == FcResultMatch &&
                std::strcmp(reinterpret_cast<const char*>(lang), "en") == 0) {
                chosen = reinterpret_cast<const char*>(name);
                break;
            }
        }
        if (!chosen.empty())
            names.insert(chosen);
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    engine.Families.assign(names.begin(), names.end());
    engine.FamiliesValid = true;
    return engine.Families;
}

// Adds a directory to the current configuration. First it parses, from memory and with complaints
// turned off, an accept rule for each regular file found recursively; then it adds the directory
// itself. Returns false when the path is not a directory, otherwise whether fontconfig accepted
// the directory.
bool AddFontDirectory(const std::string& dir) {
    Engine& engine = TheEngine();
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error))
        return false;
    FcConfig* config = FcConfigGetCurrent();
    // The system configuration may reject bitmap fonts by pattern; an accept pattern naming each
    // file of the folder takes precedence over that.
    std::string rules = "<?xml version=\"1.0\"?><fontconfig><selectfont>";
    for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        rules += "<acceptfont><pattern><patelt name=\"file\"><string>" + XmlEscaped(it->path().string()) +
                 "</string></patelt></pattern></acceptfont>";
    }
    rules += "</selectfont></fontconfig>";
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.c_str()), FcFalse);
    const bool added = FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(dir.c_str())) == FcTrue;
    // New files can change what a family name matches.
    engine.FamiliesValid = false;
    // Clearing the face cache makes the next request match afresh. Faces already handed out keep
    // their stores.
    engine.Faces.clear();
    return added;
}

// Replaces the current configuration with a fresh one holding only this directory, so system fonts
// are no longer matched. If anything fails, the old configuration stays current.
bool UseOnlyFontDirectory(const std::string& dir) {
    Engine& engine = TheEngine();
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error))
        return false;
    FcConfig* config = FcConfigCreate();
    if (!config)
        return false;
    if (FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(dir.c_str())) != FcTrue ||
        FcConfigSetCurrent(config) != FcTrue) {
        FcConfigDestroy(config);
        return false;
    }
    FcConfigDestroy(config); // the current configuration holds its own reference
    engine.FamiliesValid = false;
    engine.Faces.clear();
    return true;
}

// Counts glyph render attempts since start-up, so a caller can tell cache hits from new renders.
uint64_t GlyphRenderCount() { return TheEngine().Renders; }

} // namespace vcl::text
