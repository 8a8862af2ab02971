/*
 * Implements the drawing objects and the functions that create and free them. Every non-stock
 * object adds itself to liveObjects when built and removes itself when destroyed; bitmaps also
 * count in liveBitmaps. All brush constructors go through one tagged constructor that sets the
 * style, then fill in colour, hatch, pattern or system index. A font resolves its face from its
 * LOGFONT on first use. Stock objects live in a function-local static array and carry the stock
 * flag, which makes DeleteObject refuse them.
 */
#include "graphics/GdiObjects.h"

#include <array>
#include <atomic>

#include "graphics/text/TextEngine.h"

namespace vcl {

namespace {
// Atomic counts, read by LiveGdiObjectCount and LiveBitmapHandleCount.
std::atomic<int> liveObjects{0};
std::atomic<int> liveBitmaps{0};
} // namespace

const char* const DefaultFontFamily = "Sans Serif";

TGdiObject::TGdiObject(TGdiObjectKind kind, bool stock) : kind_(kind), stock_(stock) {
    if (!stock_) ++liveObjects;
}

TGdiObject::~TGdiObject() {
    if (!stock_) --liveObjects;
}

TGdiBrush::TGdiBrush(StyleTag, UINT style, bool stock) : TGdiObject(TGdiObjectKind::Brush, stock), style_(style) {}

// Only the low 24 bits of the COLORREF are kept: 0x01FF0000 becomes 0xFF0000.
TGdiBrush::TGdiBrush(COLORREF color, bool stock) : TGdiBrush(StyleTag{}, BS_SOLID, stock) { color_ = color & 0xFFFFFF; }

std::unique_ptr<TGdiBrush> TGdiBrush::ForSysColor(int index) {
    // System-colour brushes are built as stock, so they are neither counted as live nor deletable;
    // Color() reads their colour through sysIndex_ each time.
    std::unique_ptr<TGdiBrush> b(new TGdiBrush(StyleTag{}, BS_SOLID, true));
    b->sysIndex_ = index;
    return b;
}

std::unique_ptr<TGdiBrush> TGdiBrush::Hollow(bool stock) {
    return std::unique_ptr<TGdiBrush>(new TGdiBrush(StyleTag{}, BS_NULL, stock));
}

TGdiBrush::TGdiBrush(const TSurface& pattern) : TGdiBrush(StyleTag{}, BS_PATTERN, false) { pattern_ = pattern; }

TGdiBrush::TGdiBrush(int hatch, COLORREF color) : TGdiBrush(StyleTag{}, BS_HATCHED, false) {
    color_ = color & 0xFFFFFF;
    hatch_ = hatch;
}

TGdiFont::TGdiFont(const LOGFONT& lf, bool stock) : TGdiObject(TGdiObjectKind::Font, stock), logFont_(lf) {}

TGdiFont::~TGdiFont() = default;

const text::Face& TGdiFont::Face() const {
    // The face is acquired on the first call and cached in the mutable face_, so later calls and
    // SharedFace return the same face.
    if (!face_) {
        text::FontSpec request;
        // An empty face name falls back to DefaultFontFamily, and FW_DONTCARE (0) is requested as
        // FW_NORMAL (400). Only ANTIALIASED_QUALITY turns antialiasing on; every other quality
        // value leaves it off.
        request.Family = logFont_.lfFaceName.empty() ? DefaultFontFamily : logFont_.lfFaceName;
        request.Height = logFont_.lfHeight;
        request.Weight = logFont_.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont_.lfWeight;
        request.Italic = logFont_.lfItalic != 0;
        request.Underline = logFont_.lfUnderline != 0;
        request.StrikeOut = logFont_.lfStrikeOut != 0;
        request.Antialias = logFont_.lfQuality == ANTIALIASED_QUALITY;
        face_ = text::AcquireFace(request);
    }
    return *face_;
}

TGdiBitmap::TGdiBitmap(int width, int height, bool monochrome, bool stock)
    : TGdiObject(TGdiObjectKind::Bitmap, stock), owned_(std::make_unique<TSurface>(width, height, 0)),
      surface_(owned_.get()) {
    surface_->SetMonochrome(monochrome);
    if (!Stock()) ++liveBitmaps;
}

// A borrowed surface is never stock, so it is always counted as a live bitmap. owned_ stays empty,
// so destruction leaves the pixels to their owner.
TGdiBitmap::TGdiBitmap(TSurface* borrowed) : TGdiObject(TGdiObjectKind::Bitmap, false), surface_(borrowed) {
    ++liveBitmaps;
}

TGdiBitmap::~TGdiBitmap() {
    if (!Stock()) --liveBitmaps;
}

HPEN CreatePen(UINT style, int width, COLORREF color) { return new TGdiPen(style, width, color & 0xFFFFFF); }
HBRUSH CreateSolidBrush(COLORREF color) { return new TGdiBrush(color); }
HBRUSH CreateHatchBrush(int hatch, COLORREF color) { return new TGdiBrush(hatch, color); }

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    if (!bitmap) return nullptr;
    return new TGdiBrush(bitmap->Surface());
}

HFONT CreateFontIndirect(const LOGFONT* lf) { return lf ? new TGdiFont(*lf) : nullptr; }

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, bool italic, bool underline,
                 bool strikeOut, uint8_t charSet, uint8_t outPrecision, uint8_t clipPrecision, uint8_t quality,
                 uint8_t pitchAndFamily, const std::string& faceName) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    lf.lfFaceName = faceName;
    return new TGdiFont(lf);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // Only single-plane bitmaps of 1, 24 or 32 bits per pixel are made; any other request gives
    // null.
    if (width < 0 || height < 0 || planes != 1) return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) return nullptr;
    auto* bmp = new TGdiBitmap(width, height, bitsPerPixel == 1);
    if (bits) {
        const auto* words = static_cast<const uint32_t*>(bits);
        TSurface& s = bmp->Surface();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Bits are read as one 32-bit word per pixel, row after row: pixel (x, y) of a
                // 10-wide bitmap is word y*10+x. At 1 bit per pixel a non-zero word becomes
                // 0xFFFFFF and zero becomes 0.
                uint32_t v = words[static_cast<size_t>(y) * width + x];
                s.Set(x, y, bitsPerPixel == 1 ? (v ? 0xFFFFFFu : 0u) : (v & 0xFFFFFF));
            }
    }
    return bmp;
}

bool DeleteObject(HGDIOBJ object) {
    // Refusing while SelectCount is above zero means no device context is left pointing at a freed
    // object.
    if (!object || object->Stock() || object->SelectCount() > 0) return false;
    delete object;
    return true;
}

HGDIOBJ GetStockObject(int index) {
    // Built once, on the first call, by an immediately invoked lambda; the static array owns the
    // objects for the rest of the program. Slots 9 and 15 are never filled, so those indices give
    // null.
    static const std::array<std::unique_ptr<TGdiObject>, 18> stock = [] {
        std::array<std::unique_ptr<TGdiObject>, 18> a;
        a[WHITE_BRUSH] = std::make_unique<TGdiBrush>(RGB(255, 255, 255), true);
        a[LTGRAY_BRUSH] = std::make_unique<TGdiBrush>(RGB(192, 192, 192), true);
        a[GRAY_BRUSH] = std::make_unique<TGdiBrush>(RGB(128, 128, 128), true);
        a[DKGRAY_BRUSH] = std::make_unique<TGdiBrush>(RGB(64, 64, 64), true);
        a[BLACK_BRUSH] = std::make_unique<TGdiBrush>(RGB(0, 0, 0), true);
        a[NULL_BRUSH] = TGdiBrush::Hollow(true);
        a[WHITE_PEN] = std::make_unique<TGdiPen>(PS_SOLID, 1, RGB(255, 255, 255), true);
        a[BLACK_PEN] = std::make_unique<TGdiPen>(PS_SOLID, 1, RGB(0, 0, 0), true);
        a[NULL_PEN] = std::make_unique<TGdiPen>(PS_NULL, 1, RGB(0, 0, 0), true);
        LOGFONT gui;
        gui.lfHeight = -11;
        gui.lfFaceName = DefaultFontFamily;
        LOGFONT fixed = gui;
        fixed.lfFaceName = "Monospace";
        fixed.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        a[OEM_FIXED_FONT] = std::make_unique<TGdiFont>(fixed, true);
        a[ANSI_FIXED_FONT] = std::make_unique<TGdiFont>(fixed, true);
        a[ANSI_VAR_FONT] = std::make_unique<TGdiFont>(gui, true);
        LOGFONT system = gui;
        system.lfWeight = FW_BOLD;
        system.lfHeight = 16;
        a[SYSTEM_FONT] = std::make_unique<TGdiFont>(system, true);
        a[DEVICE_DEFAULT_FONT] = std::make_unique<TGdiFont>(system, true);
        a[SYSTEM_FIXED_FONT] = std::make_unique<TGdiFont>(fixed, true);
        a[DEFAULT_GUI_FONT] = std::make_unique<TGdiFont>(gui, true);
        return a;
    }();
    // Any index outside 0..17 gives null.
    if (index < 0 || index >= static_cast<int>(stock.size())) return nullptr;
    return stock[static_cast<size_t>(index)].get();
}

int LiveGdiObjectCount() { return liveObjects.load(); }
int LiveBitmapHandleCount() { return liveBitmaps.load(); }

} // namespace vcl
