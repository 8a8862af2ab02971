// libFuzzer target: arbitrary bytes as an icon file (a form's Icon.Data). Loading either succeeds
// or raises EInvalidGraphic and leaves the icon as it was; a loaded icon saves exactly the bytes
// it read, and those load again to the same size.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/Stream.h"
#include "graphics/Bitmap.h"
#include "graphics/Icon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vcl::TIcon icon;
    vcl::TMemoryStream in(data, size);
    try {
        icon.LoadFromStream(in);
    } catch (const vcl::EInvalidGraphic&) {
        if (!icon.Empty()) __builtin_trap();
        return 0;
    }
    vcl::TMemoryStream out;
    icon.SaveToStream(out);
    if (static_cast<size_t>(out.Size()) != size || std::memcmp(out.Memory(), data, size) != 0) __builtin_trap();
    out.SetPosition(0);
    vcl::TIcon again;
    again.LoadFromStream(out);
    if (again.Width() != icon.Width() || again.Height() != icon.Height() || again.ImageCount() != icon.ImageCount())
        __builtin_trap();
    return 0;
}
