// A plain, pixel-at-a-time model of the bitmap file format, kept apart from the library's reader
// so that the tests and the bitmap fuzz target can check that reader against it:
//  - ChannelValue / MaskedColour: one channel of a bit-field pixel, found bit by bit and scaled
//    to 0..255 with rounding;
//  - DecodeRle: a run-length stream (RLE8 or RLE4) stepped one pixel at a time into a grid of
//    palette indexes, with every pixel position checked as it is written.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace bmpref {

// The value of the channel `mask` in `pixel`, 0..255.
inline uint32_t ChannelValue(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    uint32_t value = 0, max = 0;
    int bit = 0;
    for (int b = 0; b < 32; ++b) {
        if (!((mask >> b) & 1u)) continue;
        value |= ((pixel >> b) & 1u) << bit;
        max |= 1u << bit;
        ++bit;
    }
    return static_cast<uint32_t>(std::lround(value * 255.0 / max));
}

// 0x00RRGGBB of a bit-field pixel.
inline uint32_t MaskedColour(uint32_t pixel, uint32_t red, uint32_t green, uint32_t blue) {
    return (ChannelValue(pixel, red) << 16) | (ChannelValue(pixel, green) << 8) | ChannelValue(pixel, blue);
}

// The palette indexes of a run-length stream for a width x height bitmap, rows top first; a pixel
// the stream never sets holds -1. Nothing when the stream is malformed: a run or a delta leaving
// the bitmap, an end of line below the last row, or data ending before the end-of-bitmap escape.
inline std::optional<std::vector<int>> DecodeRle(const uint8_t* data, size_t size, int width, int height, bool rle4) {
    std::vector<int> grid(static_cast<size_t>(width) * height, -1);
    size_t pos = 0;
    int x = 0, row = 0; // row 0 is the bottom one
    auto next = [&](uint8_t& byte) {
        if (pos >= size) return false;
        byte = data[pos++];
        return true;
    };
    auto plot = [&](int index) {
        if (x >= width || row >= height) return false;
        grid[static_cast<size_t>(height - 1 - row) * width + x] = index;
        ++x;
        return true;
    };
    for (;;) {
        uint8_t count = 0, value = 0;
        if (!next(count) || !next(value)) return std::nullopt;
        if (count != 0) {
            for (int k = 0; k < count; ++k) {
                const int index = rle4 ? (k % 2 == 0 ? value >> 4 : value & 15) : value;
                if (!plot(index)) return std::nullopt;
            }
            continue;
        }
        if (value == 0) { // end of line
            if (row >= height) return std::nullopt;
            x = 0;
            ++row;
        } else if (value == 1) { // end of bitmap
            return grid;
        } else if (value == 2) { // delta
            uint8_t dx = 0, dy = 0;
            if (!next(dx) || !next(dy)) return std::nullopt;
            for (int k = 0; k < dx; ++k)
                if (++x > width) return std::nullopt;
            for (int k = 0; k < dy; ++k) ++row;
            if (row >= height) return std::nullopt;
        } else { // absolute run of `value` indexes, padded to an even byte count
            int bytesRead = 0;
            uint8_t byte = 0;
            for (int k = 0; k < value; ++k) {
                int index = 0;
                if (!rle4) {
                    if (!next(byte)) return std::nullopt;
                    ++bytesRead;
                    index = byte;
                } else if (k % 2 == 0) {
                    if (!next(byte)) return std::nullopt;
                    ++bytesRead;
                    index = byte >> 4;
                } else {
                    index = byte & 15;
                }
                if (!plot(index)) return std::nullopt;
            }
            if (bytesRead % 2 == 1) ++pos; // padding (a missing one ends the data)
        }
    }
}

} // namespace bmpref
