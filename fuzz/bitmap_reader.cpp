// Bitmap file reader: any input either loads or raises a vcl::Exception; loaded bitmaps write
// back and read again to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/Stream.h"
#include "graphics/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vcl::TMemoryStream stream(data, size);
    vcl::TBitmap bitmap;
    try {
        bitmap.LoadFromStream(stream);
    } catch (const vcl::Exception&) {
        return 0;
    }
    if (bitmap.Width() * static_cast<int64_t>(bitmap.Height()) <= 1 << 16) {
        vcl::TMemoryStream saved;
        bitmap.SaveToStream(saved);
        saved.SetPosition(0);
        vcl::TBitmap again;
        again.LoadFromStream(saved);
        if (!(again.Image() == bitmap.Image())) std::abort();
    }
    return 0;
}
