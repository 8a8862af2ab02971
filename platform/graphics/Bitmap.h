// Graphics that can be drawn on a canvas and stored: TGraphic and TBitmap. A bitmap keeps its
// pixels in memory; its device handle (a device bitmap and a memory context for its canvas) is
// made on demand and released by Dormant, so many bitmaps need not hold many handles.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Events.h"
#include "core/Exceptions.h"
#include "core/Persistent.h"
#include "core/Stream.h"
#include "graphics/Canvas.h"
#include "graphics/Colors.h"
#include "graphics/GdiObjects.h"
#include "graphics/Surface.h"

namespace vcl {

// Bitmap data that cannot be read or used.
VCL_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
VCL_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);

class TGraphic : public TPersistent {
    VCL_CLASS(TGraphic, TPersistent)
public:
    TNotifyEvent OnChange;

    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int value) = 0;
    virtual void SetHeight(int value) = 0;
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);

    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream) const = 0;
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;
    // Form files keep the picture in a binary "Data" property, written only when not empty.
    void DefineProperties(TFiler& filer) override;

protected:
    friend class TCanvas;
    virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;
    virtual void ReadData(TStream& stream);
    virtual void WriteData(TStream& stream) const;
    virtual void Changed();

private:
    bool transparent_ = false;
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
VCL_ENUM_TYPE(TPixelFormat, "pfDevice", "pf1bit", "pf4bit", "pf8bit", "pf15bit", "pf16bit", "pf24bit", "pf32bit",
              "pfCustom")
enum TTransparentMode { tmAuto, tmFixed };
VCL_ENUM_TYPE(TTransparentMode, "tmAuto", "tmFixed")

class TBitmap : public TGraphic {
    VCL_CLASS(TBitmap, TGraphic)
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    // The canvas on the bitmap's pixels. Drawing through it makes the device handle.
    TCanvas* const Canvas;

    void Assign(TPersistent* Source) override;

    bool Empty() const override { return image_.Width() == 0 || image_.Height() == 0; }
    int Width() const override { return image_.Width(); }
    int Height() const override { return image_.Height(); }
    void SetWidth(int value) override { SetSize(value, Height()); }
    void SetHeight(int value) override { SetSize(Width(), value); }
    // New pixels are white (black for a monochrome bitmap); kept pixels stay.
    void SetSize(int width, int height);

    TColor Pixels(int x, int y) const; // clNone outside the bitmap
    void SetPixels(int x, int y, TColor color);
    const TSurface& Image() const { return image_; }
    // Direct access to the pixels; call Modified() after changing them.
    TSurface& Image() { return image_; }
    void Modified() { Changed(); }

    // One bit per pixel. Turning it on maps the pixels equal to the canvas brush colour to white
    // (set) and all others to black (clear); turning it off keeps black and white.
    bool Monochrome() const { return image_.Monochrome(); }
    void SetMonochrome(bool value);
    TPixelFormat PixelFormat() const;
    void SetPixelFormat(TPixelFormat value);

    TColor TransparentColor() const;
    void SetTransparentColor(TColor value);
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode value);

    // The device bitmap; made on demand.
    HBITMAP Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    // Releases the device handle and the canvas's context; the pixels stay.
    void Dormant();

    // Alpha read from a bitmap file that has an alpha channel (see graphics/BmpCodec.h): one byte
    // a pixel, kept with the pixels through SetSize and Assign and written back by a pf32bit save.
    // Drawing does not use it. Dropped by a change to a format other than pf32bit and by
    // ClearAlpha; 255 (opaque) for every pixel of a bitmap without one.
    bool HasAlpha() const { return !alpha_.empty(); }
    uint8_t Alpha(int x, int y) const;
    void ClearAlpha();

    // The bitmap file format: reads every header, depth and compression BmpCodec.h lists; writes
    // 1 bit for a monochrome bitmap, 32 (with the alpha channel) for pf32bit, 24 otherwise.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) const override;

protected:
    void Draw(TCanvas* canvas, const TRect& rect) override;
    void Changed() override;

private:
    class TBitmapCanvas;
    friend class TBitmapCanvas;
    void AllocateHandle();
    TSurface image_{};
    std::vector<uint8_t> alpha_; // empty, or one byte per pixel of image_
    bool pf32_ = false;
    TTransparentMode transparentMode_ = tmAuto;
    TColor transparentColor_ = clDefault;
    std::unique_ptr<TCanvas> canvas_;
    HBITMAP handle_ = nullptr;
    HDC dc_ = nullptr;
};

} // namespace vcl
