// TPicture: the holder of a graphic that a control shows (TImage.Picture). It owns its graphic (a
// bitmap: the one kind of graphic this library has) and keeps it in form files as a binary "Data"
// property: the graphic's class name as a short string (a length byte, then the name), then the
// graphic's own data block (for a bitmap: the byte count of the file image, 32 bits little-endian,
// then the bitmap file).
#pragma once

#include <memory>
#include <string>

#include "core/Events.h"
#include "core/Persistent.h"
#include "core/Stream.h"
#include "graphics/Bitmap.h"

namespace vcl {

class TPicture : public TPersistent {
    VCL_CLASS(TPicture, TPersistent)
public:
    TPicture() = default;
    ~TPicture() override;

    // The graphic, or null when the picture is empty.
    TGraphic* Graphic() const { return graphic_.get(); }
    // Takes a copy of the graphic (null empties the picture). Only bitmaps can be held.
    void SetGraphic(TGraphic* value);
    // The bitmap held, made empty first when the picture holds nothing.
    TBitmap* Bitmap();
    void SetBitmap(TBitmap* value) { SetGraphic(value); }
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }

    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler& Filer) override;

    // The form-file data: read raises EInvalidGraphic for an unknown class name or a malformed
    // graphic (the picture is then unchanged); an empty name empties the picture.
    void ReadData(TStream& stream);
    void WriteData(TStream& stream) const;

    // Fires after every change of the picture or of the graphic it holds.
    TNotifyEvent OnChange;

private:
    void Changed();
    void Adopt(std::unique_ptr<TBitmap> bitmap);
    std::unique_ptr<TBitmap> graphic_;
};

} // namespace vcl
