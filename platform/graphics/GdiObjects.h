// Drawing objects of device contexts: pens, brushes, fonts and bitmaps, as small owned objects
// behind handle types (HPEN, HBRUSH, HFONT, HBITMAP). Created by the Create* functions, released
// by DeleteObject; stock and system objects are shared and never freed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/Colors.h"
#include "graphics/Surface.h"

namespace vcl {

namespace text {
class Face;
struct FontSpec;
} // namespace text

class TDeviceContext;

enum class TGdiObjectKind { Pen, Brush, Font, Bitmap };

class TGdiObject {
public:
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;
    virtual ~TGdiObject();

    TGdiObjectKind Kind() const { return kind_; }
    bool Stock() const { return stock_; }
    // How many device contexts have it selected (DeleteObject refuses while it is selected).
    int SelectCount() const { return selectCount_; }

protected:
    TGdiObject(TGdiObjectKind kind, bool stock);

private:
    friend class TDeviceContext;
    TGdiObjectKind kind_;
    bool stock_;
    int selectCount_ = 0;
};

// Pen styles.
constexpr UINT PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
               PS_INSIDEFRAME = 6;

class TGdiPen : public TGdiObject {
public:
    TGdiPen(UINT style, int width, COLORREF color, bool stock = false)
        : TGdiObject(TGdiObjectKind::Pen, stock), Style(style), Width(width < 1 ? 1 : width), Color(color) {}
    const UINT Style;
    const int Width;
    const COLORREF Color;
};

// Brush styles and hatch kinds.
constexpr UINT BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2, BS_PATTERN = 3;
constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
              HS_DIAGCROSS = 5;

class TGdiBrush : public TGdiObject {
public:
    // A solid brush of an RGB colour.
    TGdiBrush(COLORREF color, bool stock = false);
    // A brush of a system colour that follows the scheme (GetSysColorBrush).
    static std::unique_ptr<TGdiBrush> ForSysColor(int index);
    // A hollow brush.
    static std::unique_ptr<TGdiBrush> Hollow(bool stock);
    // A pattern brush with its own copy of the pattern.
    TGdiBrush(const TSurface& pattern);
    // A hatched brush: hatch lines in the colour, the gaps in the background colour (OPAQUE) or
    // left alone (TRANSPARENT).
    TGdiBrush(int hatch, COLORREF color);

    UINT Style() const { return style_; }
    int Hatch() const { return hatch_; }
    // The colour painted now (a system brush reads the current scheme).
    COLORREF Color() const { return sysIndex_ >= 0 ? GetSysColor(sysIndex_) : color_; }
    const TSurface& Pattern() const { return pattern_; }

private:
    struct StyleTag {};
    TGdiBrush(StyleTag, UINT style, bool stock);
    UINT style_ = BS_SOLID;
    COLORREF color_ = 0;
    int sysIndex_ = -1;
    int hatch_ = 0;
    TSurface pattern_;
};

// Font weights, character sets and quality values of a logical font.
constexpr int FW_DONTCARE = 0, FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_MEDIUM = 500,
              FW_SEMIBOLD = 600, FW_BOLD = 700, FW_HEAVY = 900;
constexpr uint8_t ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, OEM_CHARSET = 255;
constexpr uint8_t DEFAULT_QUALITY = 0, DRAFT_QUALITY = 1, PROOF_QUALITY = 2, NONANTIALIASED_QUALITY = 3,
                  ANTIALIASED_QUALITY = 4;
constexpr uint8_t DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;
constexpr uint8_t FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30, FF_SCRIPT = 0x40,
                  FF_DECORATIVE = 0x50;

struct LOGFONT {
    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = FW_NORMAL;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = DEFAULT_CHARSET;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = DEFAULT_QUALITY;
    uint8_t lfPitchAndFamily = DEFAULT_PITCH;
    std::string lfFaceName;
};

// The family of the default GUI font; fontconfig resolves it to an installed sans-serif face.
extern const char* const DefaultFontFamily;

class TGdiFont : public TGdiObject {
public:
    explicit TGdiFont(const LOGFONT& lf, bool stock = false);
    ~TGdiFont() override;
    const LOGFONT& LogFont() const { return logFont_; }
    // The matched face (acquired on first use and kept).
    const text::Face& Face() const;
    // The same face, shared: whoever holds it keeps it alive, so its address identifies it for
    // as long as it is held (caches of measurements key on it).
    std::shared_ptr<const text::Face> SharedFace() const {
        Face();
        return face_;
    }

private:
    LOGFONT logFont_;
    mutable std::shared_ptr<const text::Face> face_;
};

// A device bitmap: a pixel surface that a memory device context can select. It owns its surface
// or borrows one from a TBitmap (which keeps the pixels while the handle comes and goes).
class TGdiBitmap : public TGdiObject {
public:
    // A stock bitmap (the default one of a memory context) is neither counted nor deletable.
    TGdiBitmap(int width, int height, bool monochrome, bool stock = false);
    explicit TGdiBitmap(TSurface* borrowed);
    ~TGdiBitmap() override;
    TSurface& Surface() { return *surface_; }
    const TSurface& Surface() const { return *surface_; }
    // The memory context that has it selected, if any.
    TDeviceContext* SelectedInto() const { return selectedInto_; }

private:
    friend class TDeviceContext;
    std::unique_ptr<TSurface> owned_;
    TSurface* surface_;
    TDeviceContext* selectedInto_ = nullptr;
};

using HGDIOBJ = TGdiObject*;
using HPEN = TGdiPen*;
using HBRUSH = TGdiBrush*;
using HFONT = TGdiFont*;
using HBITMAP = TGdiBitmap*;

HPEN CreatePen(UINT style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// The brush keeps its own copy of the bitmap's pixels (the bitmap may be deleted afterwards).
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HFONT CreateFontIndirect(const LOGFONT* lf);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, bool italic, bool underline,
                 bool strikeOut, uint8_t charSet, uint8_t outPrecision, uint8_t clipPrecision, uint8_t quality,
                 uint8_t pitchAndFamily, const std::string& faceName);
// A bitmap of 1 (monochrome) or 24/32 bits per pixel; bits (rows of 32-bit 0x00RRGGBB words, or
// for 1 bit per pixel 0 / non-zero words) may be null for a black bitmap.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Frees a pen, brush, font or bitmap. False for null, stock objects and objects still selected
// into a device context.
bool DeleteObject(HGDIOBJ object);

// Stock objects.
enum : int {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    HOLLOW_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    OEM_FIXED_FONT = 10,
    ANSI_FIXED_FONT = 11,
    ANSI_VAR_FONT = 12,
    SYSTEM_FONT = 13,
    DEVICE_DEFAULT_FONT = 14,
    SYSTEM_FIXED_FONT = 16,
    DEFAULT_GUI_FONT = 17,
};
HGDIOBJ GetStockObject(int index);

// Live objects, for tests that check nothing leaks: every pen, brush, font and bitmap that is not
// a stock or system object; and every device bitmap (including those that TBitmap holds).
int LiveGdiObjectCount();
int LiveBitmapHandleCount();

} // namespace vcl
