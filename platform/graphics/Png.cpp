/*
 * Converts between surfaces of 0x00RRGGBB words and 8-bit RGB PNG files through libpng's
 * simplified png_image interface. Saving unpacks each word into three bytes in row order and hands
 * the buffer to libpng. Loading asks libpng for RGB bytes and packs each three of them back into
 * one surface pixel. PngImage wraps both directions so the libpng state is released however the
 * function ends.
 */
#include "graphics/Png.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "graphics/Bitmap.h"

namespace vcl {

namespace {
// Frees the libpng reader or writer state on every path.
struct PngImage {
    png_image image;
    PngImage() {
        // The simplified API expects a zeroed struct with only the version set before any begin or
        // write call.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image); }
};
} // namespace

void SavePng(const TSurface& surface, const std::string& path) {
    PngImage png;
    png.image.width = static_cast<png_uint_32>(surface.Width());
    png.image.height = static_cast<png_uint_32>(surface.Height());
    png.image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(static_cast<size_t>(surface.Width()) * surface.Height() * 3);
    size_t i = 0;
    for (uint32_t p : surface.Pixels()) {
        rgb[i++] = static_cast<uint8_t>((p >> 16) & 0xFF);
        rgb[i++] = static_cast<uint8_t>((p >> 8) & 0xFF);
        rgb[i++] = static_cast<uint8_t>(p & 0xFF);
    }
    // This runs after packing, so an empty surface reaches it with an empty buffer and raises
    // instead of writing.
    if (surface.Width() == 0 || surface.Height() == 0)
        throw EInvalidGraphicOperation("Cannot write an empty picture to '" + path + "'");
    // A row stride of 0 means rows follow each other with no gap, width times three bytes, which
    // matches the buffer built above.
    if (!png_image_write_to_file(&png.image, path.c_str(), 0, rgb.data(), 0, nullptr))
        throw EFOpenError("Cannot write '" + path + "': " + png.image.message);
}

void SavePng(const TBitmap& bitmap, const std::string& path) { SavePng(bitmap.Image(), path); }

TSurface LoadPng(const std::string& path) {
    PngImage png;
    if (!png_image_begin_read_from_file(&png.image, path.c_str()))
        throw EInvalidGraphic("Cannot read '" + path + "': " + png.image.message);
    // Setting the format after begin_read makes libpng convert whatever the file holds to three
    // bytes per pixel. PNG_IMAGE_SIZE then sizes the buffer for that format.
    png.image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, rgb.data(), 0, nullptr))
        throw EInvalidGraphic("Cannot read '" + path + "': " + png.image.message);
    TSurface s(static_cast<int>(png.image.width), static_cast<int>(png.image.height));
    size_t i = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x, i += 3)
            s.Set(x, y, (static_cast<uint32_t>(rgb[i]) << 16) | (static_cast<uint32_t>(rgb[i + 1]) << 8) | rgb[i + 2]);
    return s;
}

} // namespace vcl
