/*
 * Loads, keeps and saves an icon file image. LoadFromStream reads everything left in the stream
 * and checks the header, the directory and that every image lies inside the data. Only then does
 * it replace the icon's fields and fire OnChange. SaveToStream writes the kept bytes back
 * unchanged, and DefineProperties ties both methods to the form file's binary Data property.
 */
#include "graphics/Icon.h"

#include <algorithm>

#include "core/ClassBuilder.h"
#include "core/ClassRegistry.h"
#include "core/Filer.h"
#include "graphics/Bitmap.h"

namespace vcl {

const TClassInfo& TIcon::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TIcon>("TIcon").Build();
    return info;
}
static TClassRegistration registerIcon(TIcon::StaticClassInfo());

namespace {

// Little-endian readers; each caller first checks that the bytes read lie inside the vector.
uint16_t Word(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t DWord(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// The icon file layout: a 6-byte header (0, type 1, image count), then 16 bytes per image
// (width, height, colours, reserved, planes, bit count, byte size, offset).
constexpr size_t HeaderSize = 6, EntrySize = 16;

} // namespace

void TIcon::Assign(TPersistent* Source) {
    auto* icon = dynamic_cast<TIcon*>(Source);
    if (!icon) {
        TPersistent::Assign(Source);
        return;
    }
    image_ = icon->image_;
    width_ = icon->width_;
    height_ = icon->height_;
    count_ = icon->count_;
    Changed();
}

void TIcon::LoadFromStream(TStream& stream) {
    const int64_t available = stream.Size() - stream.Position();
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(available, 0)));
    if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Every check runs before any field changes, so a throw leaves the icon's image, size and
    // count as they were.
    if (bytes.size() < HeaderSize) throw EInvalidGraphic("Invalid icon: the data is too short for its header");
    if (Word(bytes, 0) != 0 || Word(bytes, 2) != 1) throw EInvalidGraphic("Invalid icon: not an icon file");
    const size_t count = Word(bytes, 4);
    if (count == 0) throw EInvalidGraphic("Invalid icon: the file holds no image");
    // With count 3 the directory ends at 6 + 3*16 = 54 bytes.
    if (bytes.size() < HeaderSize + count * EntrySize)
        throw EInvalidGraphic("Invalid icon: the directory of " + std::to_string(count) + " images is truncated");
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = HeaderSize + i * EntrySize;
        const uint64_t size = DWord(bytes, entry + 8), offset = DWord(bytes, entry + 12);
        // Size and offset are held in 64 bits, so offset + size cannot wrap. Each image must start
        // at or after the directory's end and end within the data.
        if (size == 0 || offset < HeaderSize + count * EntrySize || offset + size > bytes.size())
            throw EInvalidGraphic("Invalid icon: image " + std::to_string(i + 1) + " lies outside the data");
    }
    // Width and height come from the first directory entry; a byte of 0 stands for 256.
    width_ = bytes[HeaderSize] ? bytes[HeaderSize] : 256;
    height_ = bytes[HeaderSize + 1] ? bytes[HeaderSize + 1] : 256;
    count_ = static_cast<int>(count);
    image_ = std::move(bytes);
    Changed();
}

void TIcon::SaveToStream(TStream& stream) const {
    if (!image_.empty()) stream.WriteBuffer(image_.data(), static_cast<int64_t>(image_.size()));
}

void TIcon::Clear() {
    // Clearing an icon that is already empty fires no OnChange.
    if (image_.empty()) return;
    image_.clear();
    width_ = height_ = count_ = 0;
    Changed();
}

void TIcon::DefineProperties(TFiler& filer) {
    // The block is the icon file itself (no byte count before it, unlike a bitmap's).
    filer.DefineBinaryProperty(
        "Data", [this](TStream& s) { LoadFromStream(s); }, [this](TStream& s) { SaveToStream(s); }, !Empty());
}

} // namespace vcl
