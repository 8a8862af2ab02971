/*
 * Pens, brushes and fonts build their device objects on first use and drop them when a property
 * changes, and the canvas selects them into its context only when an operation needs them. A
 * setter that changes a value calls Changed, which first tells the canvas (OnChange) so it selects
 * a stock object in place of the old one, and then lets FreeHandle release or keep the old device
 * object. Pens and brushes keep a few recent device objects as spares and reuse one that matches
 * their current properties. Drawing calls run RequiredState, then the device call between Changing
 * and Changed. A device object that DeleteObject refuses is queued and retried on every later
 * release.
 */
#include "graphics/Canvas.h"

#include <algorithm>
#include <mutex>

#include "core/ClassBuilder.h"
#include "graphics/Bitmap.h"

namespace vcl {

namespace {

// Device objects that could not be deleted yet because a context still had them selected; they
// are retried whenever another object is released.
std::vector<HGDIOBJ>& Orphans() {
    // One list for all pens, brushes and fonts, made on first use.
    static std::vector<HGDIOBJ> list;
    return list;
}

void Release(HGDIOBJ object) {
    auto& orphans = Orphans();
    // Earlier refusals are retried first; erase_if drops each one that DeleteObject now accepts.
    std::erase_if(orphans, [](HGDIOBJ o) { return DeleteObject(o); });
    // A null object only triggers the retry; a refused object stays queued until a later release.
    if (object && !DeleteObject(object)) orphans.push_back(object);
}

// Keeps a device object that is no longer current among the spares of a pen or brush (the oldest
// spare goes).
template <class H, size_t N> void KeepSpare(H (&spares)[N], H object) {
    // The oldest slot is released (null is fine), the rest shift down and the newest goes first:
    // spares {A, B} with C become {C, A}, and B is released.
    Release(spares[N - 1]);
    for (size_t i = N - 1; i > 0; --i) spares[i] = spares[i - 1];
    spares[0] = object;
}

// Takes the spare that `matches` accepts, or null.
template <class H, size_t N, class F> H TakeSpare(H (&spares)[N], F matches) {
    // The first match wins, and its slot is cleared so that the handle has only one owner.
    for (H& spare : spares)
        if (spare && matches(spare)) {
            H found = spare;
            spare = nullptr;
            return found;
        }
    return nullptr;
}

struct CharsetName {
    int Value;
    const char* Name;
};
// Looked up in both directions by the TFontCharset type info; a value that is not listed has no
// name and IntToIdent reports false.
constexpr CharsetName CharsetNames[] = {
    {0, "ANSI_CHARSET"},       {1, "DEFAULT_CHARSET"},  {2, "SYMBOL_CHARSET"},    {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"}, {130, "JOHAB_CHARSET"},  {134, "GB2312_CHARSET"},
    {136, "CHINESEBIG5_CHARSET"}, {161, "GREEK_CHARSET"}, {162, "TURKISH_CHARSET"}, {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},   {178, "ARABIC_CHARSET"}, {186, "BALTIC_CHARSET"},  {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},     {238, "EASTEUROPE_CHARSET"}, {255, "OEM_CHARSET"},
};

} // namespace

const TTypeInfo& TypeInfoFontCharset() {
    // Built once, on the first call.
    static const TTypeInfo info = [] {
        TTypeInfo t;
        t.Kind = TTypeKind::Integer;
        t.Name = "TFontCharset";
        t.MinValue = 0;
        t.MaxValue = 255;
        t.IntToIdent = [](int64_t value, std::string& name) {
            for (const auto& c : CharsetNames)
                if (c.Value == value) {
                    name = c.Name;
                    return true;
                }
            return false;
        };
        t.IdentToInt = [](std::string_view name, int64_t& value) {
            for (const auto& c : CharsetNames)
                if (SameText(c.Name, name)) {
                    value = c.Value;
                    return true;
                }
            return false;
        };
        return t;
    }();
    return info;
}

int PenModeToRop2(TPenMode mode) {
    // Indexed in TPenMode order: pmBlack (0) gives R2_BLACK and pmNotXor (15) gives R2_NOTXORPEN.
    static const int rop2[] = {R2_BLACK,       R2_WHITE,     R2_NOP,         R2_NOT,         R2_COPYPEN,
                               R2_NOTCOPYPEN,  R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN,
                               R2_MERGEPEN,    R2_NOTMERGEPEN, R2_MASKPEN,    R2_NOTMASKPEN,  R2_XORPEN,
                               R2_NOTXORPEN};
    // The mask keeps any value inside the 16 entries; pmXor (14) gives R2_XORPEN.
    return rop2[static_cast<int>(mode) & 15];
}

// ---- TGraphicsObject -----------------------------------------------------------------------------

const TClassInfo& TGraphicsObject::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TGraphicsObject>("TGraphicsObject").Build();
    return info;
}

void TGraphicsObject::Changed() {
    // Listeners (the canvas) deselect the old device object before it is released.
    if (OnChange) OnChange(this);
    // FreeHandle must come after the listeners. Otherwise the old object would still be selected,
    // DeleteObject would refuse it and it would wait among the orphans.
    FreeHandle();
}

// ---- TFont ---------------------------------------------------------------------------------------

const TClassInfo& TFont::StaticClassInfo() {
    // The Stored rule that follows Size keeps it out of what is stored, because Size is derived
    // from Height and PixelsPerInch.
    static const TClassInfo info = ClassBuilder<TFont>("TFont")
                                       .Prop("Charset", TypeInfoFontCharset(), &TFont::Charset, &TFont::SetCharset)
                                       .Prop("Color", TypeInfoTColor(), &TFont::Color, &TFont::SetColor)
                                       .Prop("Height", &TFont::Height, &TFont::SetHeight)
                                       .Prop("Name", &TFont::Name, &TFont::SetName)
                                       .Prop("Pitch", &TFont::Pitch, &TFont::SetPitch, fpDefault)
                                       .Prop("Size", &TFont::Size, &TFont::SetSize)
                                       .Stored([](const TFont&) { return false; })
                                       .Prop("Style", &TFont::Style, &TFont::SetStyle)
                                       .Build();
    return info;
}

TFont::TFont() = default;
TFont::~TFont() { Release(handle_); }

void TFont::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TFont*>(Source)) {
        // With different resolutions the source's point size is converted to this font's pixels. A
        // height of -16 at 96 gives Size 12, and at 120 it gives -MulDiv(12, 120, 72) = -20.
        const int height = f->pixelsPerInch_ == pixelsPerInch_ ? f->height_ : -MulDiv(f->Size(), pixelsPerInch_, 72);
        // This is compared before the fields are overwritten; the colour is left out because it is
        // not part of the device font.
        const bool sameDeviceFont = name_ == f->name_ && height_ == height && style_ == f->style_ &&
                                    charset_ == f->charset_ && pitch_ == f->pitch_;
        name_ = f->name_;
        height_ = height;
        style_ = f->style_;
        color_ = f->color_;
        charset_ = f->charset_;
        pitch_ = f->pitch_;
        // The listeners always hear of it; the device font is kept when it would come out the same.
        if (sameDeviceFont) ColorChanged();
        else Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

// An equal value returns early, so it neither notifies nor drops the device object.
#define VCL_SETTER(Class, Name, Type, field)                                                                 \
    void Class::Set##Name(Type value) {                                                                      \
        if (field == value) return;                                                                          \
        field = value;                                                                                       \
        Changed();                                                                                           \
    }

// The font colour and the pen width have their own setters below.
VCL_SETTER(TFont, Name, const std::string&, name_)
VCL_SETTER(TFont, Height, int, height_)
VCL_SETTER(TFont, Style, TFontStyles, style_)
VCL_SETTER(TFont, Charset, TFontCharset, charset_)
VCL_SETTER(TFont, Pitch, TFontPitch, pitch_)
VCL_SETTER(TPen, Color, TColor, color_)
VCL_SETTER(TPen, Style, TPenStyle, style_)
VCL_SETTER(TPen, Mode, TPenMode, mode_)
VCL_SETTER(TBrush, Color, TColor, color_)
VCL_SETTER(TBrush, Style, TBrushStyle, style_)
#undef VCL_SETTER

// The colour is not part of the device font: listeners hear of the change, the handle stays.
void TFont::SetColor(TColor value) {
    if (color_ == value) return;
    color_ = value;
    ColorChanged();
}

// Without a colour listener, OnChange is called instead; the device font is still kept, because
// FreeHandle is not called here.
void TFont::ColorChanged() {
    if (OnColorChange) OnColorChange(this);
    else if (OnChange) OnChange(this);
}

// MulDiv rounds: a height of -11 at 96 gives -MulDiv(-11, 72, 96) = 8, and SetSize(8) gives
// -MulDiv(8, 96, 72) = -11 again.
int TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }
void TFont::SetSize(int value) { SetHeight(-MulDiv(value, pixelsPerInch_, 72)); }

LOGFONT TFont::LogFont() const {
    LOGFONT lf;
    lf.lfHeight = height_;
    lf.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = style_.Contains(fsItalic);
    lf.lfUnderline = style_.Contains(fsUnderline);
    lf.lfStrikeOut = style_.Contains(fsStrikeOut);
    lf.lfCharSet = charset_;
    lf.lfQuality = DEFAULT_QUALITY;
    // fpDefault, and any other pitch, maps to DEFAULT_PITCH.
    lf.lfPitchAndFamily = pitch_ == fpFixed ? FIXED_PITCH : pitch_ == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    lf.lfFaceName = name_;
    return lf;
}

HFONT TFont::Handle() {
    // Made once and kept until FreeHandle; property changes reach the device font only through
    // Changed.
    if (!handle_) {
        LOGFONT lf = LogFont();
        handle_ = CreateFontIndirect(&lf);
    }
    return handle_;
}

void TFont::FreeHandle() {
    Release(handle_);
    handle_ = nullptr;
}

// ---- TPen ----------------------------------------------------------------------------------------

const TClassInfo& TPen::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TPen>("TPen")
                                       .Prop("Color", TypeInfoTColor(), &TPen::Color, &TPen::SetColor, clBlack)
                                       .Prop("Mode", &TPen::Mode, &TPen::SetMode, pmCopy)
                                       .Prop("Style", &TPen::Style, &TPen::SetStyle, psSolid)
                                       .Prop("Width", &TPen::Width, &TPen::SetWidth, 1)
                                       .Build();
    return info;
}

// Releases the current pen and both spares; Release skips null slots.
TPen::~TPen() {
    Release(handle_);
    for (HPEN spare : spares_) Release(spare);
}

void TPen::Assign(TPersistent* Source) {
    if (auto* p = dynamic_cast<TPen*>(Source)) {
        color_ = p->color_;
        style_ = p->style_;
        width_ = p->width_;
        mode_ = p->mode_;
        // Changed is called even when nothing differs, so the device pen is moved to the spares.
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TPen::SetWidth(int value) {
    // A negative width is ignored without any notice.
    if (value < 0 || value == width_) return;
    width_ = value;
    Changed();
}

HPEN TPen::Handle() {
    if (!handle_) {
        // Indexed in TPenStyle order, so psClear maps to PS_NULL and psInsideFrame to
        // PS_INSIDEFRAME.
        static const UINT styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        // Only the low 24 bits, the RGB part of the resolved colour, are used for the pen.
        const COLORREF color = ColorToRGB(color_) & 0xFFFFFF;
        const UINT style = styles[style_];
        handle_ = TakeSpare(spares_, [&](HPEN p) {
            // The width comparison treats 0 as 1, so a width-0 pen can take a spare that was
            // recorded with width 1.
            return p->Style == style && p->Width == std::max(width_, 1) && p->Color == color;
        });
        if (!handle_) handle_ = CreatePen(style, width_, color);
    }
    return handle_;
}

void TPen::FreeHandle() {
    // A pen that goes back and forth between two colours (the two sides of a bevel) reuses both.
    if (handle_) KeepSpare(spares_, handle_);
    handle_ = nullptr;
}

// ---- TBrush --------------------------------------------------------------------------------------

const TClassInfo& TBrush::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TBrush>("TBrush")
                                       .Prop("Color", TypeInfoTColor(), &TBrush::Color, &TBrush::SetColor, clWhite)
                                       .Prop("Style", &TBrush::Style, &TBrush::SetStyle, bsSolid)
                                       .Build();
    return info;
}

TBrush::~TBrush() {
    Release(handle_);
    for (HBRUSH spare : spares_) Release(spare);
}

void TBrush::Assign(TPersistent* Source) {
    if (auto* b = dynamic_cast<TBrush*>(Source)) {
        color_ = b->color_;
        style_ = b->style_;
        // Only the pointer is copied, so both brushes then share the same bitmap, which neither
        // owns.
        bitmap_ = b->bitmap_;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TBrush::SetBitmap(TBitmap* value) {
    bitmap_ = value;
    // Clearing the bitmap with null leaves the style as it was.
    if (value) style_ = bsSolid;
    Changed();
}

HBRUSH TBrush::Handle() {
    if (!handle_) {
        // A missing or empty bitmap falls back to the colour and style.
        const bool pattern = bitmap_ && !bitmap_->Empty();
        const COLORREF color = ColorToRGB(color_);
        if (!pattern) {
            // A kept brush serves when it paints what a new one would.
            handle_ = TakeSpare(spares_, [&](HBRUSH b) {
                const UINT style = b->Style();
                // The hatch index is the style minus bsHorizontal: bsHorizontal gives 0 and
                // bsDiagCross gives 5.
                return style_ == bsClear   ? style == BS_NULL
                       : style_ == bsSolid ? style == BS_SOLID && b->Color() == color
                                           : style == BS_HATCHED && b->Color() == color &&
                                                 b->Hatch() == static_cast<int>(style_) - bsHorizontal;
            });
            // A matching spare skips creation altogether.
            if (handle_) return handle_;
        }
        // The pattern brush is built from the bitmap's image; release() hands ownership of the
        // hollow brush to handle_.
        if (pattern) handle_ = new TGdiBrush(bitmap_->Image());
        else if (style_ == bsClear) handle_ = TGdiBrush::Hollow(false).release();
        else if (style_ == bsSolid) handle_ = CreateSolidBrush(color);
        else handle_ = CreateHatchBrush(static_cast<int>(style_) - bsHorizontal, color);
    }
    return handle_;
}

void TBrush::FreeHandle() {
    // A brush that goes back and forth (a face colour, a clear brush for text, the face colour
    // again) reuses the one it had; a pattern brush holds a copy of its pattern and is not kept.
    if (handle_ && handle_->Style() != BS_PATTERN) KeepSpare(spares_, handle_);
    else Release(handle_);
    handle_ = nullptr;
}

// ---- TCanvas -------------------------------------------------------------------------------------

const TClassInfo& TCanvas::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TCanvas>("TCanvas").Build();
    return info;
}

// Font, Pen and Brush are declared before the unique_ptr members, so they are set first, and the
// owners then adopt the same objects.
TCanvas::TCanvas()
    : Font(new TFont), Pen(new TPen), Brush(new TBrush), font_(Font), pen_(Pen), brush_(Brush) {
    // A stale object is deselected at once, so that it can release its device object.
    font_->OnChange = [this](TObject*) {
        // A stock object is selected only when this canvas had the font selected; the next
        // RequiredState selects the new font.
        if (handle_ && fontValid_) SelectObject(handle_, GetStockObject(DEFAULT_GUI_FONT));
        fontValid_ = false;
    };
    font_->OnColorChange = [this](TObject*) {
        // Only the text colour changes; if the font is not selected yet, RequiredState sets the
        // colour when it selects it.
        if (handle_ && fontValid_) SetTextColor(handle_, ColorToRGB(Font->Color()));
    };
    pen_->OnChange = [this](TObject*) {
        if (handle_ && penValid_) SelectObject(handle_, GetStockObject(BLACK_PEN));
        penValid_ = false;
    };
    brush_->OnChange = [this](TObject*) {
        if (handle_ && brushValid_) SelectObject(handle_, GetStockObject(WHITE_BRUSH));
        brushValid_ = false;
    };
}

// Delegating first installs the listeners, so SetHandle starts with nothing marked as selected.
TCanvas::TCanvas(HDC dc) : TCanvas() { SetHandle(dc); }

// Stock objects go in before the members are destroyed, so the font, pen and brush can delete
// their device objects.
TCanvas::~TCanvas() { DeselectHandles(); }

void TCanvas::DeselectHandles() {
    if (!handle_) return;
    // Only the objects this canvas selected are replaced; the context keeps any other state.
    if (fontValid_) SelectObject(handle_, GetStockObject(DEFAULT_GUI_FONT));
    if (penValid_) SelectObject(handle_, GetStockObject(BLACK_PEN));
    if (brushValid_) SelectObject(handle_, GetStockObject(WHITE_BRUSH));
    fontValid_ = penValid_ = brushValid_ = false;
}

void TCanvas::SetHandle(HDC dc) {
    // Setting the same context again keeps the current selections valid.
    if (dc == handle_) return;
    DeselectHandles();
    handle_ = dc;
}

void TCanvas::CreateHandle() { throw EInvalidOperation("Canvas does not allow drawing"); }

HDC TCanvas::Handle() {
    // NeedAll: the context is handed out with the font, pen and brush all selected.
    RequiredState();
    return handle_;
}

void TCanvas::Refresh() { DeselectHandles(); }

void TCanvas::RequiredState(unsigned needs) {
    // The base CreateHandle throws. The second check covers a subclass whose CreateHandle leaves
    // the context null.
    if (!handle_) CreateHandle();
    if (!handle_) throw EInvalidOperation("Canvas does not allow drawing");
    if ((needs & NeedFont) && !fontValid_) {
        SelectObject(handle_, Font->Handle());
        SetTextColor(handle_, ColorToRGB(Font->Color()));
        fontValid_ = true;
    }
    if ((needs & NeedPen) && !penValid_) {
        SelectObject(handle_, Pen->Handle());
        SetROP2(handle_, PenModeToRop2(Pen->Mode()));
        penValid_ = true;
    }
    if ((needs & NeedBrush) && !brushValid_) {
        SelectObject(handle_, Brush->Handle());
        // A solid brush paints an opaque background in its own colour. Other styles use a
        // transparent background in the complementary colour: brush 0x00FF00 gives 0xFF00FF.
        if (Brush->Style() == bsSolid) {
            SetBkColor(handle_, ColorToRGB(Brush->Color()));
            SetBkMode(handle_, OPAQUE);
        } else {
            SetBkColor(handle_, ~ColorToRGB(Brush->Color()) & 0xFFFFFF);
            SetBkMode(handle_, TRANSPARENT);
        }
        brushValid_ = true;
    }
}

void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

TPoint TCanvas::PenPos() {
    TPoint p;
    GetCurrentPositionEx(Handle(), &p);
    return p;
}

void TCanvas::SetPenPos(TPoint p) { MoveToEx(Handle(), p.X, p.Y, nullptr); }

TRect TCanvas::ClipRect() {
    TRect r;
    GetClipBox(Handle(), &r);
    return r;
}

void TCanvas::FillRect(const TRect& r) {
    // The font is selected as well, which also sets the text colour in the context.
    RequiredState(NeedFont | NeedBrush);
    Changing();
    vcl::FillRect(handle_, &r, Brush->Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& r) {
    RequiredState(NeedFont | NeedBrush);
    Changing();
    vcl::FrameRect(handle_, &r, Brush->Handle());
    Changed();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    RequiredState();
    Changing();
    vcl::Rectangle(handle_, left, top, right, bottom);
    Changed();
}

void TCanvas::MoveTo(int x, int y) {
    // This only makes sure a context exists; nothing is selected, and nothing is painted, so there
    // is no Changing or Changed.
    RequiredState(0);
    MoveToEx(handle_, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
    RequiredState();
    Changing();
    vcl::LineTo(handle_, x, y);
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    RequiredState();
    Changing();
    vcl::Polyline(handle_, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& r) {
    RequiredState();
    Changing();
    vcl::DrawFocusRect(handle_, &r);
    Changed();
}

TColor TCanvas::Pixels(int x, int y) {
    COLORREF c = GetPixel(Handle(), x, y);
    // A pixel that cannot be read comes back as -1.
    return c == CLR_INVALID ? static_cast<TColor>(-1) : static_cast<TColor>(c);
}

void TCanvas::SetPixels(int x, int y, TColor color) {
    RequiredState(0);
    Changing();
    SetPixel(handle_, x, y, ColorToRGB(color));
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
    if (!canvas) return;
    // Only what the copy uses: the brush for copy modes that paint a pattern, and the text and
    // background colours that go with the font and the brush (a monochrome pattern is painted
    // in them, and pixels are converted in them where one side is monochrome). A plain
    // colour-to-colour copy selects nothing.
    RequiredState(0);
    // Both contexts must exist before their surfaces can be checked for monochrome.
    canvas->RequiredState(0);
    HDC src = canvas->handle_;
    const bool dstMono = handle_->Surface() && handle_->Surface()->Monochrome();
    const bool srcMono = src->Surface() && src->Surface()->Monochrome();
    const uint8_t rop = pixel::RopIndex(copyMode_);
    // A copy mode that uses the pattern needs the brush and the colours that come with it.
    unsigned needs = pixel::RopUsesP(rop) ? NeedFont | NeedBrush : 0;
    if (pixel::RopUsesS(rop) && srcMono != dstMono) needs |= NeedFont | NeedBrush;
    RequiredState(needs);
    // For a colour-to-monochrome copy, the source canvas's brush sets the background colour in the
    // source context.
    if (pixel::RopUsesS(rop) && dstMono && !srcMono) canvas->RequiredState(NeedBrush);
    Changing();
    StretchBlt(handle_, dest.Left, dest.Top, dest.Width(), dest.Height(), src, source.Left, source.Top,
               source.Width(), source.Height(), copyMode_);
    Changed();
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    // A null or empty graphic draws nothing and fires no events.
    if (!graphic || graphic->Empty()) return;
    RequiredState(NeedFont | NeedBrush);
    graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& dest, TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    RequiredState(NeedFont | NeedBrush);
    graphic->Draw(this, dest);
}

void TCanvas::BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color) {
    if (!bitmap || bitmap->Empty()) return;
    RequiredState(NeedFont | NeedBrush);
    Changing();
    HDC dc = handle_;
    // Without a surface nothing is drawn, but Changing and Changed still fire.
    if (TSurface* target = dc->Surface()) {
        // With no pattern for the brush, a null pattern is passed to the blit.
        auto pattern = dc->BrushPattern(Brush->Handle());
        pixel::TConversion conv;
        conv.TextColor = ColorRefToPixel(GetTextColor(dc));
        conv.BkColor = ColorRefToPixel(GetBkColor(dc));
        // In a monochrome bitmap the key is black (0) only for black; any other colour keys white.
        const uint32_t key = bitmap->Monochrome() ? (ColorToRGB(color) == 0 ? 0u : 0xFFFFFFu)
                                                  : ColorRefToPixel(ColorToRGB(color));
        TRect d = dc->ToSurface(dest);
        pixel::KeyedBlit(*target, dc->Clip(), d.Left, d.Top, d.Width(), d.Height(), bitmap->Image(), source.Left,
                         source.Top, source.Width(), source.Height(), key, pattern ? &*pattern : nullptr, conv);
    }
    Changed();
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    RequiredState(NeedFont | NeedBrush);
    Changing();
    ExtTextOut(handle_, x, y, 0, nullptr, text);
    // The pen position moves to the end of the text. TextWidth goes through Handle, so the pen is
    // selected as well.
    MoveToEx(handle_, x + TextWidth(text), y, nullptr);
    Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text) {
    RequiredState(NeedFont | NeedBrush);
    Changing();
    UINT options = ETO_CLIPPED;
    // A clear brush leaves the rectangle's background unpainted.
    if (Brush->Style() != bsClear) options |= ETO_OPAQUE;
    ExtTextOut(handle_, x, y, options, &r, text);
    Changed();
}

TSize TCanvas::TextExtent(std::string_view text) {
    TSize size;
    // Going through Handle means the extent is measured in the canvas's font.
    GetTextExtentPoint32(Handle(), text, &size);
    return size;
}

void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
    if (!canvas) return;
    // The frame is drawn with its own two brushes; the canvas brush is neither used nor changed.
    HDC dc = canvas->Handle();
    TGdiBrush top(ColorToRGB(topColor)), bottom(ColorToRGB(bottomColor));
    for (; width > 0; --width) {
        const TRect& r = rect;
        // rect is changed in place. {0, 0, 10, 10} with width 2 ends as {2, 2, 8, 8}, and the loop
        // stops early once it is empty.
        if (r.IsEmpty()) break;
        // Top and left stop one pixel short of the far corners, which the bottom colour takes.
        vcl::FillRect(dc, TRect{r.Left, r.Top, r.Right - 1, r.Top + 1}, &top);
        vcl::FillRect(dc, TRect{r.Left, r.Top, r.Left + 1, r.Bottom - 1}, &top);
        vcl::FillRect(dc, TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, &bottom);
        vcl::FillRect(dc, TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, &bottom);
        InflateRect(rect, -1, -1);
    }
    // The frame is drawn with the pen, which keeps the last colour.
    canvas->Pen->SetWidth(1);
    canvas->Pen->SetColor(bottomColor);
}

} // namespace vcl
