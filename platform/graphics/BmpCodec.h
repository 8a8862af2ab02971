// The bitmap file format (file header, info header, palette, pixel rows) read into and written
// from surfaces. Reading is strict: any disagreement between the headers and the data is an
// EInvalidGraphic, and nothing is allocated beyond what the data can fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/Surface.h"

namespace vcl::bmp {

struct TDecoded {
    TSurface Image;       // Monochrome() set for a 1-bit file with a black and white palette
    int BitsPerPixel = 0; // as stored in the file
};

TDecoded Decode(const uint8_t* data, size_t size);
// bitsPerPixel 1 (monochrome surfaces), 24 or 32.
std::vector<uint8_t> Encode(const TSurface& image, int bitsPerPixel);

} // namespace vcl::bmp
