// The picture's form-file data (TPicture::ReadData): a class name as a short string, then the
// graphic's own block. Every input either reads or raises a vcl::Exception and leaves the picture
// as it was; a picture that reads writes back to data that reads again to the same pixels and
// writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/Stream.h"
#include "graphics/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vcl::TPicture picture;
    picture.Bitmap()->SetSize(1, 1);
    vcl::TMemoryStream input(data, size);
    try {
        picture.ReadData(input);
    } catch (const vcl::Exception&) {
        // Refused: the picture keeps its 1 x 1 bitmap.
        if (!picture.Graphic() || picture.Width() != 1 || picture.Height() != 1) std::abort();
        return 0;
    }
    vcl::TMemoryStream written;
    picture.WriteData(written);
    written.SetPosition(0);
    vcl::TPicture again;
    again.ReadData(written);
    auto* a = dynamic_cast<vcl::TBitmap*>(picture.Graphic());
    auto* b = dynamic_cast<vcl::TBitmap*>(again.Graphic());
    if ((a == nullptr) != (b == nullptr)) std::abort();
    if (a && !(a->Image() == b->Image())) std::abort();
    vcl::TMemoryStream rewritten;
    again.WriteData(rewritten);
    if (rewritten.Bytes() != written.Bytes()) std::abort();
    return 0;
}
