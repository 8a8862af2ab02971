/*
 * Keeps a TPicture's single graphic, a TBitmap it owns, and streams it as the "Data" property.
 * Adopt is the one place the held graphic changes: it unhooks the old bitmap's OnChange, hooks the
 * new one to forward into the picture's OnChange, and fires Changed. SetGraphic, Bitmap,
 * LoadFromFile and ReadData all build a bitmap first and adopt it last. ReadData and WriteData run
 * the bitmap's own "Data" stream procedures, caught through TDataFiler, right after the class
 * name.
 */
#include "graphics/Picture.h"

#include "core/ClassBuilder.h"
#include "core/Filer.h"

namespace vcl {

namespace {

// Catches the stream procedures a graphic declares for its "Data" property, so that the picture
// can embed the graphic's own block in its data.
class TDataFiler : public TFiler {
public:
    explicit TDataFiler(bool reading) : reading_(reading) {}
    void DefineProperty(const std::string&, TReaderProc, TWriterProc, bool) override {}
    void DefineBinaryProperty(const std::string& name, TStreamProc readData, TStreamProc writeData, bool) override {
        // Other binary properties are ignored; a second "Data" definition replaces the first.
        if (name != "Data") return;
        Read = std::move(readData);
        Write = std::move(writeData);
    }
    bool IsReading() const override { return reading_; }
    TStreamProc Read;
    TStreamProc Write;

private:
    bool reading_;
};

constexpr const char* BitmapClassName = "TBitmap";

} // namespace

const TClassInfo& TPicture::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TPicture>("TPicture").Build();
    return info;
}

TPicture::~TPicture() {
    // Unhooked before graphic_ frees the bitmap, so nothing the bitmap does while it goes calls
    // back into this half-destroyed picture.
    if (graphic_) graphic_->OnChange = TNotifyEvent();
}

void TPicture::Changed() { OnChange(this); }

void TPicture::Adopt(std::unique_ptr<TBitmap> bitmap) {
    // The old bitmap is freed by the next assignment; its handler is cleared first. Changed fires
    // even when null replaces null.
    if (graphic_) graphic_->OnChange = TNotifyEvent();
    graphic_ = std::move(bitmap);
    if (graphic_) graphic_->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::SetGraphic(TGraphic* value) {
    // Also keeps a bitmap from being copied onto itself.
    if (value == graphic_.get()) return;
    if (!value) {
        Adopt(nullptr);
        return;
    }
    auto* source = dynamic_cast<TBitmap*>(value);
    // Raised before anything changes, so the picture keeps its graphic.
    if (!source) throw EInvalidGraphic(std::string("Unsupported graphic class '") + value->ClassName() + "'");
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(source);
    copy->SetTransparent(source->Transparent());
    Adopt(std::move(copy));
}

TBitmap* TPicture::Bitmap() {
    // The first access to an empty picture adopts an empty bitmap and fires OnChange.
    if (!graphic_) Adopt(std::make_unique<TBitmap>());
    return graphic_.get();
}

void TPicture::LoadFromFile(const std::string& fileName) {
    // A failed load throws before Adopt, leaving the current graphic in place.
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromFile(fileName);
    Adopt(std::move(bitmap));
}

void TPicture::SaveToFile(const std::string& fileName) const {
    if (graphic_) graphic_->SaveToFile(fileName);
}

void TPicture::Assign(TPersistent* Source) {
    if (!Source) {
        SetGraphic(nullptr);
        return;
    }
    if (auto* picture = dynamic_cast<TPicture*>(Source)) {
        if (picture != this) SetGraphic(picture->Graphic());
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
        SetGraphic(graphic);
        return;
    }
    TPersistent::Assign(Source);
}

void TPicture::DefineProperties(TFiler& Filer) {
    // The third argument writes the property only for a non-empty graphic.
    Filer.DefineBinaryProperty(
        "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); },
        graphic_ && !graphic_->Empty());
}

void TPicture::ReadData(TStream& stream) {
    uint8_t length = 0;
    // For a bitmap the stream starts with the byte 7, then the seven characters "TBitmap".
    if (stream.Read(&length, 1) != 1) throw EInvalidGraphic("Invalid picture data: no class name");
    std::string name(length, '\0');
    if (length && stream.Read(name.data(), length) != length)
        throw EInvalidGraphic("Invalid picture data: the class name is cut short");
    // A zero length byte, as WriteData writes for no graphic, empties the picture.
    if (name.empty()) {
        Adopt(nullptr);
        return;
    }
    if (name != BitmapClassName) throw EInvalidGraphic("Unknown picture format '" + name + "'");
    auto bitmap = std::make_unique<TBitmap>();
    TDataFiler filer(true);
    bitmap->DefineProperties(filer);
    if (!filer.Read) throw EInvalidGraphic("Invalid picture data: the graphic keeps no data");
    filer.Read(stream);
    // Adopted only after the block is read, so a throwing read leaves the picture unchanged.
    Adopt(std::move(bitmap));
}

void TPicture::WriteData(TStream& stream) const {
    const std::string name = graphic_ ? BitmapClassName : "";
    const auto length = static_cast<uint8_t>(name.size());
    stream.WriteBuffer(&length, 1);
    if (!graphic_) return;
    stream.WriteBuffer(name.data(), length);
    TDataFiler filer(false);
    graphic_->DefineProperties(filer);
    // A graphic with no "Data" writer leaves only the name in the stream.
    if (filer.Write) filer.Write(stream);
}

} // namespace vcl
