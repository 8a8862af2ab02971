// The bitmap file format (file header, info header, palette, pixel rows) read into and written
// from surfaces. Reading is strict: any disagreement between the headers and the data is an
// EInvalidGraphic naming the problem, and nothing is allocated beyond what the data can fill.
//
// Read: the 12-byte core header (1, 4, 8, 24 bits, 3-byte palette entries) and the 40, 52, 56,
// 108 and 124-byte info headers; 1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed, run-length
// encoded (RLE8 on 8 bits, RLE4 on 4 bits) and bit fields (any contiguous, non-overlapping masks
// on 16 and 32 bits, from after a 40-byte header or inside the larger ones, with an alpha mask
// where the header has one). 16 bits without masks is 5-5-5 (top bit unused); 32 bits without
// masks is 8-8-8 with the fourth byte as alpha. Bottom-up, or top-down (negative height) for
// every uncompressed layout; a compressed bitmap cannot be top-down.
//
// Channels narrower or wider than 8 bits are scaled to 0..255 with rounding (v * 255 / max).
// Alpha: kept when the file has an alpha channel (an alpha mask, or the fourth byte of 32-bit
// pixels) and not every pixel's alpha is 0; an all-zero alpha channel is how writers that leave
// the byte unused store it, so such a bitmap reads as opaque.
//
// Run-length data: pixels a delta, an end of line or the end of the bitmap skip take palette
// entry 0 (black without a palette). A run, an absolute run or a delta that would leave the
// bitmap, data that ends before the end-of-bitmap marker, and an index past the palette are
// errors. A compressed bitmap of more than 16 million pixels with less than a byte of data per
// 4096 pixels is refused before its surface is made (a few bytes could otherwise claim a
// gigabyte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/Surface.h"

namespace vcl::bmp {

// The largest width or height read, and the largest pixel count (a 1 GiB surface).
constexpr int MaxDimension = 32768;
constexpr uint64_t MaxPixels = uint64_t{1} << 28;
// Run-length data larger than this many pixels needs a byte of data per RlePixelsPerByte pixels.
constexpr uint64_t MaxRlePixelsUnchecked = uint64_t{1} << 24;
constexpr uint64_t RlePixelsPerByte = 4096;

struct TDecoded {
    TSurface Image;             // Monochrome() set for a 1-bit file with a black and white palette
    int BitsPerPixel = 0;       // as stored in the file
    std::vector<uint8_t> Alpha; // one byte per pixel, rows top first; empty when opaque
};

TDecoded Decode(const uint8_t* data, size_t size);
// bitsPerPixel 1 (monochrome surfaces), 24 or 32. With 32 bits and an alpha channel (one byte per
// pixel, rows top first) the fourth byte of each pixel holds it; otherwise it is 0.
std::vector<uint8_t> Encode(const TSurface& image, int bitsPerPixel, const std::vector<uint8_t>* alpha = nullptr);

} // namespace vcl::bmp
