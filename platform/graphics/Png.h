// PNG pictures of surfaces and bitmaps (libpng), for the gallery, tests and debugging.
#pragma once

#include <string>

#include "graphics/Surface.h"

namespace vcl {

class TBitmap;

// Writes the picture as an 8-bit RGB PNG; raises EFOpenError when the file cannot be written.
void SavePng(const TSurface& surface, const std::string& path);
void SavePng(const TBitmap& bitmap, const std::string& path);
// Reads a PNG file (any format libpng reads, flattened to RGB on black); raises EInvalidGraphic.
TSurface LoadPng(const std::string& path);

} // namespace vcl
