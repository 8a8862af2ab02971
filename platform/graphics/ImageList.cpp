/*
 * Stores images of one fixed size, each as its own pixel surface plus a transparency flag per
 * pixel. Add and AddMasked turn a mask bitmap or a key colour into a transparency vector covering
 * the whole source bitmap, and AddImages cuts the source into Width-wide tiles. Changing Width or
 * Height discards every stored image. Draw plots pixel by pixel through the context's clip, either
 * embossed for disabled images or with the background colour and a blend towards a highlight
 * colour.
 */
#include "graphics/ImageList.h"

#include <algorithm>

#include "core/ClassBuilder.h"

namespace vcl {

const TClassInfo& TImageList::StaticClassInfo() {
    // Registers the streamed properties with their defaults: 16 by 16, masked, dsNormal, and both
    // colours clNone.
    static const TClassInfo info = ClassBuilder<TImageList>("TImageList")
                                       .Prop("BkColor", TypeInfoTColor(), &TImageList::BkColor,
                                             &TImageList::SetBkColor, clNone)
                                       .Prop("BlendColor", TypeInfoTColor(), &TImageList::BlendColor,
                                             &TImageList::SetBlendColor, clNone)
                                       .Prop("DrawingStyle", &TImageList::DrawingStyle,
                                             &TImageList::SetDrawingStyle, dsNormal)
                                       .Prop("Height", &TImageList::Height, &TImageList::SetHeight, 16)
                                       .Prop("Masked", &TImageList::Masked, &TImageList::SetMasked, true)
                                       .Prop("Width", &TImageList::Width, &TImageList::SetWidth, 16)
                                       .Build();
    return info;
}

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

TImageList* TImageList::CreateSize(int width, int height) {
    auto* list = new TImageList(nullptr);
    // Sizes below 1 become 1, so the division by width_ in AddImages never divides by zero.
    list->width_ = std::max(width, 1);
    list->height_ = std::max(height, 1);
    return list;
}

void TImageList::SetWidth(int value) {
    value = std::max(value, 1);
    // Setting the same size keeps the images; a new size clears them all.
    if (value == width_) return;
    width_ = value;
    Clear();
}

void TImageList::SetHeight(int value) {
    value = std::max(value, 1);
    if (value == height_) return;
    height_ = value;
    Clear();
}

void TImageList::Clear() { images_.clear(); }

void TImageList::Delete(int index) {
    // Later images move down one index.
    if (index < 0 || index >= Count()) throw EInvalidOperation("Invalid image list index");
    images_.erase(images_.begin() + index);
}

int TImageList::AddImages(TBitmap* image, const std::vector<bool>& transparent) {
    const int first = Count();
    const TSurface& src = image->Image();
    // The tile count is the source width divided by Width, at least 1. A 40-pixel strip with Width
    // 16 gives 2 images, and its last 8 columns are dropped. A 10-pixel source gives 1 image whose
    // columns 10..15 stay black and transparent, as do rows below the source's height.
    const int count = std::max(1, src.Width() / width_);
    for (int n = 0; n < count; ++n) {
        Image img;
        img.Pixels.Resize(width_, height_, 0);
        img.Transparent.assign(static_cast<size_t>(width_) * height_, true);
        for (int y = 0; y < height_ && y < src.Height(); ++y)
            for (int x = 0; x < width_; ++x) {
                const int sx = n * width_ + x;
                if (sx >= src.Width()) continue;
                uint32_t p = src.At(sx, y);
                img.Pixels.Set(x, y, p);
                // The transparency vector is indexed in source coordinates, with rows src.Width()
                // long.
                img.Transparent[static_cast<size_t>(y) * width_ + x] =
                    transparent[static_cast<size_t>(y) * src.Width() + sx];
            }
        images_.push_back(std::move(img));
    }
    return first;
}

int TImageList::Add(TBitmap* image, TBitmap* mask) {
    if (!image || image->Empty()) return -1;
    const TSurface& src = image->Image();
    std::vector<bool> transparent(static_cast<size_t>(src.Width()) * src.Height(), false);
    if (mask)
        for (int y = 0; y < src.Height(); ++y)
            for (int x = 0; x < src.Width(); ++x)
                transparent[static_cast<size_t>(y) * src.Width() + x] =
                    mask->Image().Contains(x, y) && mask->Image().At(x, y) != 0;
    return AddImages(image, transparent);
}

int TImageList::AddMasked(TBitmap* image, TColor maskColor) {
    if (!image || image->Empty()) return -1;
    const TSurface& src = image->Image();
    // The mask colour is resolved to RGB and then to the pixel format, and compared exactly: only
    // pixels equal to it become transparent.
    const uint32_t key = ColorRefToPixel(ColorToRGB(maskColor));
    std::vector<bool> transparent(static_cast<size_t>(src.Width()) * src.Height(), false);
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            transparent[static_cast<size_t>(y) * src.Width() + x] = src.At(x, y) == key;
    return AddImages(image, transparent);
}

void TImageList::GetBitmap(int index, TBitmap* image) {
    // A null bitmap or an index out of range leaves the bitmap untouched.
    if (!image || index < 0 || index >= Count()) return;
    image->SetSize(width_, height_);
    image->Image() = images_[static_cast<size_t>(index)].Pixels;
    image->Modified();
}

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
    if (!canvas || index < 0 || index >= Count()) return;
    const Image& img = images_[static_cast<size_t>(index)];
    HDC dc = canvas->Handle();
    TSurface* target = dc->Surface();
    if (!target) return;
    const auto& clip = dc->Clip();
    // The image's origin is mapped to surface coordinates once; each pixel's offset is added to
    // that point.
    const TPoint at = dc->ToSurface(x, y);
    auto transparentAt = [&](int ix, int iy) {
        // With Masked off, the transparency flags are ignored and every pixel is drawn.
        return masked_ && img.Transparent[static_cast<size_t>(iy) * width_ + ix];
    };

    if (!enabled) {
        // Every opaque pixel that is not white becomes a shadow pixel with a highlight below right.
        const uint32_t highlight = ColorRefToPixel(GetSysColor(COLOR_BTNHIGHLIGHT));
        const uint32_t shadow = ColorRefToPixel(GetSysColor(COLOR_BTNSHADOW));
        // Pass 0 plots the highlight one pixel down and right; pass 1 then plots the shadow at the
        // image position over it, so only the highlight's edge beyond the shadow shows.
        // Transparent and white pixels draw nothing.
        for (int pass = 0; pass < 2; ++pass) {
            const int off = pass == 0 ? 1 : 0;
            for (int iy = 0; iy < height_; ++iy)
                for (int ix = 0; ix < width_; ++ix)
                    if (!transparentAt(ix, iy) && img.Pixels.At(ix, iy) != 0xFFFFFF)
                        pixel::Plot(*target, clip, at.X + ix + off, at.Y + iy + off, pass == 0 ? highlight : shadow);
        }
        return;
    }

    // Masked pixels are left alone under dsTransparent or when BkColor is clNone; otherwise they
    // are filled with BkColor.
    const bool transparent = drawingStyle_ == dsTransparent || bkColor_ == clNone;
    const uint32_t bk = ColorRefToPixel(ColorToRGB(bkColor_));
    // The blend weight is counted in quarters: dsSelected gives 2 (50%), dsFocus gives 1 (25%),
    // and other styles give 0, which draws the pixel unchanged.
    int blend = drawingStyle_ == dsSelected ? 2 : drawingStyle_ == dsFocus ? 1 : 0; // quarters
    const uint32_t blendWith = ColorRefToPixel(ColorToRGB(blendColor_ == clNone ? clHighlight : blendColor_));
    auto mix = [&](uint32_t p) {
        if (!blend) return p;
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            int a = static_cast<int>((p >> shift) & 0xFF), b = static_cast<int>((blendWith >> shift) & 0xFF);
            // Each 8-bit channel is mixed on its own, with integer division. With blend 1, a
            // channel of 200 against a blend channel of 0 gives (200*3 + 0*1)/4 = 150.
            out |= static_cast<uint32_t>((a * (4 - blend) + b * blend) / 4) << shift;
        }
        return out;
    };
    for (int iy = 0; iy < height_; ++iy)
        for (int ix = 0; ix < width_; ++ix) {
            if (transparentAt(ix, iy)) {
                if (!transparent) pixel::Plot(*target, clip, at.X + ix, at.Y + iy, bk);
                continue;
            }
            pixel::Plot(*target, clip, at.X + ix, at.Y + iy, mix(img.Pixels.At(ix, iy)));
        }
}

} // namespace vcl
