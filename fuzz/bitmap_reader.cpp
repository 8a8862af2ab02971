// Bitmap file reader, two ways:
//  1. the input as a file: it either loads or raises a vcl::Exception, and a loaded bitmap writes
//     back and reads again to the same pixels and alpha;
//  2. the input as run-length data: the first four bytes choose RLE8 or RLE4, the size and the
//     palette length, the rest is the compressed stream, wrapped in well-formed headers. The
//     library's decoder must agree with the plain per-pixel decoder of tests/graphics/BmpReference.h:
//     both refuse, or both read and every pixel matches.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../tests/graphics/BmpReference.h"
#include "core/Stream.h"
#include "graphics/Bitmap.h"
#include "graphics/BmpCodec.h"

namespace {

void Put(std::vector<uint8_t>& v, uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

uint32_t PaletteColour(int i) { return (static_cast<uint32_t>(i) * 0x3B1F29u + 0x102030u) & 0xFFFFFFu; }

void WholeFile(const uint8_t* data, size_t size) {
    vcl::TMemoryStream stream(data, size);
    vcl::TBitmap bitmap;
    try {
        bitmap.LoadFromStream(stream);
    } catch (const vcl::Exception&) {
        return;
    }
    if (bitmap.Width() * static_cast<int64_t>(bitmap.Height()) <= 1 << 16) {
        vcl::TMemoryStream saved;
        bitmap.SaveToStream(saved);
        saved.SetPosition(0);
        vcl::TBitmap again;
        again.LoadFromStream(saved);
        if (!(again.Image() == bitmap.Image()) || again.HasAlpha() != bitmap.HasAlpha()) std::abort();
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                if (again.Alpha(x, y) != bitmap.Alpha(x, y)) std::abort();
    }
}

void RunLengthAgainstReference(const uint8_t* data, size_t size) {
    if (size < 4) return;
    const bool four = data[0] & 1;
    const int width = 1 + data[1] % 64, height = 1 + data[2] % 64;
    const int maxColours = four ? 16 : 256;
    const int colours = 1 + data[3] % maxColours;
    const uint8_t* rle = data + 4;
    const size_t rleSize = size - 4;

    const uint32_t offBits = 14 + 40 + static_cast<uint32_t>(colours) * 4;
    std::vector<uint8_t> f{'B', 'M'};
    Put(f, offBits + static_cast<uint32_t>(rleSize), 4);
    Put(f, 0, 4);
    Put(f, offBits, 4);
    Put(f, 40, 4);
    Put(f, static_cast<uint32_t>(width), 4);
    Put(f, static_cast<uint32_t>(height), 4);
    Put(f, 1, 2);
    Put(f, four ? 4 : 8, 2);
    Put(f, four ? 2 : 1, 4);
    Put(f, static_cast<uint32_t>(rleSize), 4);
    Put(f, 0, 4);
    Put(f, 0, 4);
    Put(f, static_cast<uint32_t>(colours), 4);
    Put(f, 0, 4);
    for (int i = 0; i < colours; ++i) Put(f, PaletteColour(i), 4);
    f.insert(f.end(), rle, rle + rleSize);

    auto expected = bmpref::DecodeRle(rle, rleSize, width, height, four);
    bool pastPalette = false;
    if (expected)
        for (int index : *expected) pastPalette |= index >= colours;
    if (pastPalette) expected.reset(); // an index past the palette: refused as well
    vcl::bmp::TDecoded decoded;
    try {
        decoded = vcl::bmp::Decode(f.data(), f.size());
    } catch (const vcl::EInvalidGraphic&) {
        if (expected) std::abort(); // the reference reads what the library refused
        return;
    }
    if (!expected) std::abort(); // the library reads what the reference refused
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int index = (*expected)[static_cast<size_t>(y) * width + x];
            if (decoded.Image.At(x, y) != PaletteColour(index < 0 ? 0 : index)) std::abort();
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WholeFile(data, size);
    RunLengthAgainstReference(data, size);
    return 0;
}
