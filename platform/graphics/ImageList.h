// TImageList: equal-sized images with masks, drawn normally, transparently or disabled.
#pragma once

#include <vector>

#include "core/Component.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Colors.h"

namespace vcl {

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
VCL_ENUM_TYPE(TDrawingStyle, "dsFocus", "dsSelected", "dsNormal", "dsTransparent")

class TImageList : public TComponent {
    VCL_CLASS(TImageList, TComponent)
public:
    explicit TImageList(TComponent* AOwner = nullptr);
    // An image list for images of the given size.
    static TImageList* CreateSize(int width, int height);

    int Width() const { return width_; }
    void SetWidth(int value);
    int Height() const { return height_; }
    void SetHeight(int value);
    int Count() const { return static_cast<int>(images_.size()); }
    TDrawingStyle DrawingStyle() const { return drawingStyle_; }
    void SetDrawingStyle(TDrawingStyle value) { drawingStyle_ = value; }
    // The colour behind masked pixels; clNone draws them transparently.
    TColor BkColor() const { return bkColor_; }
    void SetBkColor(TColor value) { bkColor_ = value; }
    // The colour blended in by dsFocus (25%) and dsSelected (50%); clNone means clHighlight.
    TColor BlendColor() const { return blendColor_; }
    void SetBlendColor(TColor value) { blendColor_ = value; }
    bool Masked() const { return masked_; }
    void SetMasked(bool value) { masked_ = value; }

    // Adds the images that the bitmap holds side by side (width / Width of them, at least one);
    // with a mask, its white (set) pixels are transparent. Returns the first new index.
    int Add(TBitmap* image, TBitmap* mask);
    // The same, with the pixels of maskColor transparent.
    int AddMasked(TBitmap* image, TColor maskColor);
    void Delete(int index);
    void Clear();
    // Draws an image; disabled images are drawn embossed (highlight one pixel down and right of a
    // shadow copy of every dark pixel). An index out of range draws nothing.
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
    // The image and its mask (white where transparent) as bitmaps.
    void GetBitmap(int index, TBitmap* image);

private:
    struct Image {
        TSurface Pixels;
        std::vector<bool> Transparent;
    };
    int AddImages(TBitmap* image, const std::vector<bool>& transparent);
    int width_ = 16;
    int height_ = 16;
    TDrawingStyle drawingStyle_ = dsNormal;
    TColor bkColor_ = clNone;
    TColor blendColor_ = clNone;
    bool masked_ = true;
    std::vector<Image> images_;
};

} // namespace vcl
