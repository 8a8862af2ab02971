// The canvas: pens, brushes and fonts as persistent objects, and TCanvas, which draws on a device
// context with them. A canvas realises its pen, brush and font into the context lazily: changing
// one marks it stale, and the next drawing call (or Handle) selects the new one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Events.h"
#include "core/Persistent.h"
#include "core/Set.h"
#include "core/TypeInfo.h"
#include "graphics/Colors.h"
#include "graphics/DeviceContext.h"
#include "graphics/GdiObjects.h"
#include "graphics/Rect.h"

namespace vcl {

class TCanvas;
class TGraphic;
class TBitmap;

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
VCL_ENUM_TYPE(TPenStyle, "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame")
enum TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
VCL_ENUM_TYPE(TPenMode, "pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
              "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask",
              "pmXor", "pmNotXor")
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
VCL_ENUM_TYPE(TBrushStyle, "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal",
              "bsCross", "bsDiagCross")
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
VCL_ENUM_TYPE(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
VCL_ENUM_TYPE(TFontPitch, "fpDefault", "fpVariable", "fpFixed")
using TFontCharset = uint8_t;
// The character-set type with its names (DEFAULT_CHARSET ...), as form files write it.
const TTypeInfo& TypeInfoFontCharset();

// The binary raster operation of a pen mode, and the ROP of a copy mode.
int PenModeToRop2(TPenMode mode);
using TCopyMode = DWORD;
constexpr TCopyMode cmBlackness = BLACKNESS, cmDstInvert = DSTINVERT, cmMergeCopy = MERGECOPY,
                    cmMergePaint = MERGEPAINT, cmNotSrcCopy = NOTSRCCOPY, cmNotSrcErase = NOTSRCERASE,
                    cmPatCopy = PATCOPY, cmPatInvert = PATINVERT, cmPatPaint = PATPAINT, cmSrcAnd = SRCAND,
                    cmSrcCopy = SRCCOPY, cmSrcErase = SRCERASE, cmSrcInvert = SRCINVERT, cmSrcPaint = SRCPAINT,
                    cmWhiteness = WHITENESS;

// Common base of pens, brushes and fonts: a change fires OnChange and drops the device object.
class TGraphicsObject : public TPersistent {
    VCL_CLASS(TGraphicsObject, TPersistent)
public:
    TNotifyEvent OnChange;

protected:
    void Changed();
    virtual void FreeHandle() = 0;
};

class TFont : public TGraphicsObject {
    VCL_CLASS(TFont, TGraphicsObject)
public:
    TFont();
    ~TFont() override;
    void Assign(TPersistent* Source) override;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& value);
    int Height() const { return height_; }
    void SetHeight(int value);
    // Points at PixelsPerInch: Size = -Height * 72 / PixelsPerInch (rounded).
    int Size() const;
    void SetSize(int value);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset value);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch value);
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int value) { pixelsPerInch_ = value > 0 ? value : 96; }

    // The logical font the properties describe, and its device font (made on first use).
    LOGFONT LogFont() const;
    HFONT Handle();
    // Told, when assigned, instead of OnChange when only the colour changed (the device font
    // stays): a canvas then changes its text colour and leaves the font selected.
    TNotifyEvent OnColorChange;

protected:
    void FreeHandle() override;

private:
    void ColorChanged();
    std::string name_ = DefaultFontFamily;
    int height_ = -11;
    TFontStyles style_;
    TColor color_ = clWindowText;
    TFontCharset charset_ = DEFAULT_CHARSET;
    TFontPitch pitch_ = fpDefault;
    int pixelsPerInch_ = 96;
    HFONT handle_ = nullptr;
};

class TPen : public TGraphicsObject {
    VCL_CLASS(TPen, TGraphicsObject)
public:
    TPen() = default;
    ~TPen() override;
    void Assign(TPersistent* Source) override;

    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle value);
    int Width() const { return width_; }
    void SetWidth(int value);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode value);
    HPEN Handle();

protected:
    void FreeHandle() override;

private:
    TColor color_ = clBlack;
    TPenStyle style_ = psSolid;
    int width_ = 1;
    TPenMode mode_ = pmCopy;
    HPEN handle_ = nullptr;
    // The last two device pens before changes, kept so that changing back takes one again.
    HPEN spares_[2] = {};
};

class TBrush : public TGraphicsObject {
    VCL_CLASS(TBrush, TGraphicsObject)
public:
    TBrush() = default;
    ~TBrush() override;
    void Assign(TPersistent* Source) override;

    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle value);
    // A pattern bitmap (not owned): the brush paints it tiled from the brush origin. Setting one
    // makes the brush solid-styled; null goes back to the colour.
    TBitmap* Bitmap() const { return bitmap_; }
    void SetBitmap(TBitmap* value);
    HBRUSH Handle();

protected:
    void FreeHandle() override;

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
    TBitmap* bitmap_ = nullptr;
    HBRUSH handle_ = nullptr;
    // The last three device brushes before changes (never pattern brushes), kept so that changing
    // back takes one again (a face colour, a clear brush for text, two emboss colours).
    HBRUSH spares_[3] = {};
};

class TCanvas : public TPersistent {
    VCL_CLASS(TCanvas, TPersistent)
public:
    TCanvas();
    // A canvas on a context that someone else owns (SetHandle(nullptr) before the context goes).
    explicit TCanvas(HDC dc);
    ~TCanvas() override;

    TFont* const Font;
    TPen* const Pen;
    TBrush* const Brush;
    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

    // The device context with the canvas's pen, brush and font selected; a canvas without one
    // makes it (CreateHandle) or raises EInvalidOperation.
    HDC Handle();
    void SetHandle(HDC dc);
    bool HandleAllocated() const { return handle_ != nullptr; }
    // Marks pen, brush and font as stale so the next use selects them again.
    void Refresh();
    // Lets go of a context that is destroyed right after, leaving the canvas's objects selected
    // in it (its destruction lets go of them); SetHandle(nullptr) is the way for any other one.
    void ForgetHandle() {
        handle_ = nullptr;
        fontValid_ = penValid_ = brushValid_ = false;
    }

    TCopyMode CopyMode() const { return copyMode_; }
    void SetCopyMode(TCopyMode value) { copyMode_ = value; }
    TPoint PenPos();
    void SetPenPos(TPoint p);
    TRect ClipRect();

    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(const std::vector<TPoint>& points);
    void DrawFocusRect(const TRect& r);
    TColor Pixels(int x, int y);
    void SetPixels(int x, int y, TColor color);
    // Copies the source rectangle of another canvas to dest (stretching) with CopyMode.
    void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& dest, TGraphic* graphic);
    // Copies the source rectangle of the bitmap to dest (stretching), painting the pixels of
    // `color` with the brush instead.
    void BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color);
    void TextOut(int x, int y, std::string_view text);
    // The text clipped to r, starting at (x, y); r is filled with the brush unless it is clear.
    void TextRect(const TRect& r, int x, int y, std::string_view text);
    TSize TextExtent(std::string_view text);
    int TextWidth(std::string_view text) { return TextExtent(text).cx; }
    int TextHeight(std::string_view text) { return TextExtent(text).cy; }

protected:
    // Makes a context for a canvas that has none. The default raises EInvalidOperation.
    virtual void CreateHandle();
    void Changing();
    void Changed();

private:
    // What an operation uses of the context: the objects it does not use are not selected for it
    // (a copy or a fill leaves the pen alone). Handle() hands out the context with all three.
    enum : unsigned { NeedFont = 1, NeedPen = 2, NeedBrush = 4, NeedAll = 7 };
    void RequiredState(unsigned needs = NeedAll);
    void DeselectHandles();
    std::unique_ptr<TFont> font_;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
    HDC handle_ = nullptr;
    bool fontValid_ = false, penValid_ = false, brushValid_ = false;
    TCopyMode copyMode_ = cmSrcCopy;
};

// A one-pixel frame per step on the outermost pixels of rect (top and left in topColor, right and
// bottom in bottomColor, whose ends take the corners), moving rect inward by one pixel per step.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

} // namespace vcl
