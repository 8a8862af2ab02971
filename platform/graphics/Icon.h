// TIcon: an icon file image (.ico) as a form keeps it. The image is checked when it is loaded
// (header, directory, every image inside the data) and then kept byte for byte, so a form file's
// Icon.Data is written back exactly as it was read. It is not drawn: no window frame here shows
// an icon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Events.h"
#include "core/Persistent.h"
#include "core/Stream.h"

namespace vcl {

class TIcon : public TPersistent {
    VCL_CLASS(TIcon, TPersistent)
public:
    TIcon() = default;
    void Assign(TPersistent* Source) override;

    bool Empty() const { return image_.empty(); }
    // The size of the first image of the directory (0 when empty).
    int Width() const { return width_; }
    int Height() const { return height_; }
    // How many images the file holds.
    int ImageCount() const { return count_; }
    const std::vector<uint8_t>& Image() const { return image_; }

    // The stream holds the icon file from its position to its end. Malformed data raises
    // EInvalidGraphic and leaves the icon as it was.
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream) const;
    void Clear();

    // Form files keep the icon file in a binary "Data" property, written only when not empty.
    void DefineProperties(TFiler& filer) override;

    TNotifyEvent OnChange;

private:
    void Changed() { OnChange(this); }
    std::vector<uint8_t> image_;
    int width_ = 0, height_ = 0, count_ = 0;
};

} // namespace vcl
