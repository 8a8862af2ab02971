// A 32-bit pixel buffer. Pixels are 0x00RRGGBB words, row by row, top row first.
// A monochrome surface holds only black (0, bit 0) and white (0xFFFFFF, bit 1) pixels; the drawing
// primitives convert what they write to it (see graphics/Pixels.h).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Rect.h"

namespace vcl {

class TSurface {
public:
    TSurface() = default;
    TSurface(int width, int height, uint32_t fill = 0) { Resize(width, height, fill); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    TRect BoundsRect() const { return {0, 0, width_, height_}; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    uint32_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const uint32_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    uint32_t At(int x, int y) const { return Row(y)[x]; }
    void Set(int x, int y, uint32_t pixel) { Row(y)[x] = pixel; }

    bool Monochrome() const { return monochrome_; }
    // Only sets the flag; converting the pixels is the caller's business.
    void SetMonochrome(bool mono) { monochrome_ = mono; }
    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    void Fill(uint32_t pixel) { pixels_.assign(pixels_.size(), pixel); }
    friend bool operator==(const TSurface&, const TSurface&) = default;

    void Resize(int width, int height, uint32_t fill = 0) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        pixels_.assign(static_cast<size_t>(width_) * height_, fill);
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
    bool monochrome_ = false;
};

} // namespace vcl
