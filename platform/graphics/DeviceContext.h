// Device contexts: the drawing state (selected pen, brush, font and bitmap, colours, modes,
// origins, clip) over a surface, and the GDI-style drawing functions that take an HDC.
//
// A context is made by the window layer on a window's surface, or by CreateCompatibleDC as a
// memory context onto which a bitmap is selected. Logical coordinates map to the surface through
// the context's origin (where logical (0,0) lies on the surface), the viewport origin and the
// window origin; device coordinates (clip regions, brush origin) are relative to the origin.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/Colors.h"
#include "graphics/GdiObjects.h"
#include "graphics/Pixels.h"
#include "graphics/Rect.h"
#include "graphics/Region.h"
#include "graphics/Surface.h"
#include "graphics/text/TextFormat.h"

namespace vcl::text {
class Face;
struct TextLayout;
} // namespace vcl::text

namespace vcl {

constexpr int TRANSPARENT = 1, OPAQUE = 2;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Raster operation codes (ROP3): bits 16..23 hold the Boolean function index.
constexpr DWORD BLACKNESS = 0x00000042, NOTSRCERASE = 0x001100A6, NOTSRCCOPY = 0x00330008,
                SRCERASE = 0x00440328, DSTINVERT = 0x00550009, PATINVERT = 0x005A0049, SRCINVERT = 0x00660046,
                SRCAND = 0x008800C6, MERGEPAINT = 0x00BB0226, MERGECOPY = 0x00C000CA, SRCCOPY = 0x00CC0020,
                SRCPAINT = 0x00EE0086, PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, WHITENESS = 0x00FF0062,
                DSPDxax = 0x00E20746, DPSDxax = 0x00CA0749, NOMIRRORBITMAP = 0x80000000;

// Binary raster operations of pens (SetROP2).
constexpr int R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4, R2_MASKPENNOT = 5,
              R2_NOT = 6, R2_XORPEN = 7, R2_NOTMASKPEN = 8, R2_MASKPEN = 9, R2_NOTXORPEN = 10, R2_NOP = 11,
              R2_MERGENOTPEN = 12, R2_COPYPEN = 13, R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16;

constexpr int BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4;
constexpr int STRETCH_ANDSCANS = 1, STRETCH_ORSCANS = 2, STRETCH_DELETESCANS = 3;

// DrawEdge edges and border flags.
constexpr UINT BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4, BDR_SUNKENINNER = 0x8,
               BDR_OUTER = 0x3, BDR_INNER = 0xC, BDR_RAISED = 0x5, BDR_SUNKEN = 0xA;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER, EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
               EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER, EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8, BF_TOPLEFT = 0x3,
               BF_TOPRIGHT = 0x6, BF_BOTTOMLEFT = 0x9, BF_BOTTOMRIGHT = 0xC, BF_RECT = 0xF, BF_MIDDLE = 0x800,
               BF_SOFT = 0x1000, BF_ADJUST = 0x2000, BF_FLAT = 0x4000, BF_MONO = 0x8000;

// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4;

// Region results and combine modes.
constexpr int ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3;
constexpr int RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;

// Current-object kinds (GetCurrentObject).
constexpr UINT OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_FONT = 6, OBJ_BITMAP = 7;

// tmPitchAndFamily bits.
constexpr uint8_t TMPF_FIXED_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04, TMPF_DEVICE = 0x08;

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
    int tmOverhang = 0;
    int tmDigitizedAspectX = 96;
    int tmDigitizedAspectY = 96;
    char tmFirstChar = ' ';
    char tmLastChar = '~';
    char tmDefaultChar = '?';
    char tmBreakChar = ' ';
    uint8_t tmItalic = 0;
    uint8_t tmUnderlined = 0;
    uint8_t tmStruckOut = 0;
    uint8_t tmPitchAndFamily = 0;
    uint8_t tmCharSet = 0;
};

struct DRAWTEXTPARAMS {
    UINT cbSize = sizeof(DRAWTEXTPARAMS);
    int iTabLength = 0; // in average character widths
    int iLeftMargin = 0;
    int iRightMargin = 0;
    UINT uiLengthDrawn = 0; // bytes processed (out)
};

class TDeviceContext {
public:
    // A context on `surface`: logical (0,0) lies at `origin`; everything drawn is clipped to `clip`
    // (surface coordinates) and to the surface.
    TDeviceContext(TSurface* surface, TPoint origin, const TRegion& clip);
    // A memory context (CreateCompatibleDC): a 1 x 1 monochrome bitmap is selected until another
    // bitmap is.
    TDeviceContext();
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;
    ~TDeviceContext();

    TSurface* Surface() const { return surface_; }
    TPoint Origin() const { return origin_; }
    bool IsMemory() const { return memory_; }

    // Selects a pen, brush, font or bitmap; returns the object of that kind selected before, or
    // null on failure (a bitmap already selected elsewhere, a bitmap on a window context).
    HGDIOBJ Select(HGDIOBJ object);
    HGDIOBJ Current(UINT kind) const;

    // Logical point to surface point.
    TPoint ToSurface(int x, int y) const;
    TRect ToSurface(const TRect& r) const;
    TRect ToLogical(const TRect& surfaceRect) const;
    // The effective clip in surface coordinates.
    std::span<const TRect> Clip() const;

    struct State {
        HPEN Pen = nullptr;
        HBRUSH Brush = nullptr;
        HFONT Font = nullptr;
        COLORREF TextColor = 0x000000;
        COLORREF BkColor = 0xFFFFFF;
        int BkMode = OPAQUE;
        int Rop2 = R2_COPYPEN;
        int StretchMode = BLACKONWHITE;
        TPoint BrushOrg;
        TPoint Pos;
        TPoint ViewportOrg;
        TPoint WindowOrg;
        std::optional<TRegion> UserClip; // device coordinates
        int DashPhase = 0;
    };
    State& St() { return st_; }
    const State& St() const { return st_; }

    int Save();
    bool Restore(int level);
    // Called after UserClip or the surface changes.
    void ClipChanged() { clipDirty_ = true; }

    // The pattern that the selected brush paints with (null for a hollow brush).
    std::optional<pixel::TPattern> BrushPattern(HBRUSH brush) const;
    // Fills a surface rectangle with a brush, honouring hatches and the background mode.
    void FillWithBrush(const TRect& surfaceRect, HBRUSH brush);
    // Draws a pen line from one surface point up to (not including) the other.
    void PenLine(TPoint from, TPoint to);

private:
    template <class T> void SetSelected(T*& slot, T* object) {
        if (slot) --slot->selectCount_;
        slot = object;
        if (slot) ++slot->selectCount_;
    }
    TSurface* surface_ = nullptr;
    TPoint origin_;
    TRegion baseClip_;
    bool memory_ = false;
    std::unique_ptr<TGdiBitmap> defaultBitmap_;
    HBITMAP bitmap_ = nullptr;
    State st_;
    std::vector<State> saved_;
    mutable TRectList clip_;
    mutable bool clipDirty_ = true;
};

using HDC = TDeviceContext*;

// Live device contexts, for tests that check nothing leaks.
int LiveDeviceContextCount();

HDC CreateCompatibleDC(HDC dc);
bool DeleteDC(HDC dc);
// A bitmap of the format of the context's surface (monochrome for a fresh memory context).
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
bool SetBrushOrgEx(HDC dc, int x, int y, TPoint* old);
bool GetBrushOrgEx(HDC dc, TPoint* org);
bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* old);
bool OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* old);
bool GetViewportOrgEx(HDC dc, TPoint* org);
bool SetWindowOrgEx(HDC dc, int x, int y, TPoint* old);
bool GetWindowOrgEx(HDC dc, TPoint* org);

// Clipping. Regions are in device coordinates; null removes the clip set by the application.
int SelectClipRgn(HDC dc, const TRegion* region);
int ExtSelectClipRgn(HDC dc, const TRegion* region, int mode);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
// The smallest logical rectangle around the visible clip.
int GetClipBox(HDC dc, TRect* rect);
bool PtVisible(HDC dc, int x, int y);

// Saves the state; returns the save level (1, 2, ...). RestoreDC(dc, -1) restores the last one;
// a positive level restores that one and drops the later ones.
int SaveDC(HDC dc);
bool RestoreDC(HDC dc, int level);

// Pixels and lines.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
bool MoveToEx(HDC dc, int x, int y, TPoint* old);
bool GetCurrentPositionEx(HDC dc, TPoint* pos);
bool LineTo(HDC dc, int x, int y);
bool Polyline(HDC dc, const TPoint* points, int count);

// Rectangles. A brush argument may be a system colour index plus one ((HBRUSH)(COLOR_WINDOW+1)).
int FillRect(HDC dc, const TRect* rect, HBRUSH brush);
int FillRect(HDC dc, const TRect& rect, HBRUSH brush);
int FrameRect(HDC dc, const TRect* rect, HBRUSH brush);
int FrameRect(HDC dc, const TRect& rect, HBRUSH brush);
bool InvertRect(HDC dc, const TRect* rect);
bool Rectangle(HDC dc, int left, int top, int right, int bottom);
bool DrawFocusRect(HDC dc, const TRect* rect);
bool DrawEdge(HDC dc, TRect* rect, UINT edge, UINT flags);
bool DrawEdge(HDC dc, TRect& rect, UINT edge, UINT flags);
// The rectangle and edge flags with BF_ADJUST applied, without drawing.
TRect AdjustedEdgeRect(const TRect& rect, UINT edge, UINT flags);

// Raster operations.
bool PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop);
bool BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
bool StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);

// Text, with the selected font.
bool TextOut(HDC dc, int x, int y, std::string_view utf8);
bool ExtTextOut(HDC dc, int x, int y, UINT options, const TRect* rect, std::string_view utf8);
bool GetTextExtentPoint32(HDC dc, std::string_view utf8, TSize* size);
bool GetTextMetrics(HDC dc, TEXTMETRIC* tm);
std::string GetTextFace(HDC dc);
// DrawText: lays out and draws (or with DT_CALCRECT measures) text in rect. Returns the height
// of the text (with DT_VCENTER or DT_BOTTOM the offset from rect's top to the bottom of it).
int DrawText(HDC dc, std::string_view utf8, TRect* rect, UINT format);
// count -1: up to the terminating zero.
int DrawText(HDC dc, const char* text, int count, TRect* rect, UINT format);
int DrawTextEx(HDC dc, std::string_view utf8, TRect* rect, UINT format, DRAWTEXTPARAMS* params);
// The drawing half of DrawText: a layout made by text::LayoutText for `area` (surface
// coordinates) with `face`, drawn in the context's text colour, background mode and clip.
void DrawTextLayout(HDC dc, const text::Face& face, const text::TextLayout& layout, const TRect& area, UINT format);

} // namespace vcl
