/*
 * Holds a picture's pixels in memory and moves them to and from the bitmap file format, form-file
 * "Data" blocks and device drawing. TGraphic provides change notification, file load and save
 * through streams, and the length-prefixed "Data" property; TBitmap stores its pixels in a
 * TSurface plus an optional alpha byte per pixel. The device bitmap and memory context are created
 * only when the canvas or opaque drawing needs them. Assign, SetSize and LoadFromStream call
 * Dormant before replacing image_. Loading hands the file bytes to bmp::Decode and saving takes
 * them from bmp::Encode. Each mutator that changes something ends in Changed, which fires
 * OnChange.
 */
#include "graphics/Bitmap.h"

#include <algorithm>
#include <cstring>

#include "core/ClassBuilder.h"
#include "graphics/BmpCodec.h"

namespace vcl {

// ---- TGraphic ------------------------------------------------------------------------------------

const TClassInfo& TGraphic::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TGraphic>("TGraphic").Build();
    return info;
}

void TGraphic::SetTransparent(bool value) {
    // Setting the same value again returns early, so no redundant OnChange fires.
    if (value == transparent_) return;
    transparent_ = value;
    Changed();
}

void TGraphic::Changed() {
    // The handler receives the graphic itself as the sender; with no handler set, nothing happens.
    if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const std::string& fileName) {
    TFileStream stream(fileName, fmOpenRead);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::string& fileName) const {
    // Written whole beside the file and renamed over it: a failed save leaves the old file.
    TMemoryStream stream;
    SaveToStream(stream);
    // The whole image is encoded into memory first, so an encoding failure throws before the file
    // is touched.
    WriteFileReplacing(fileName, stream.Memory(), static_cast<size_t>(stream.Size()));
}

void TGraphic::DefineProperties(TFiler& filer) {
    // The last argument is !Empty(), so an empty picture writes no "Data" property at all.
    filer.DefineBinaryProperty(
        "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, !Empty());
}

// The "Data" block: the byte count of the file image (32 bits, little-endian), then the image.
void TGraphic::ReadData(TStream& stream) {
    // Counted from the current position, not from the stream start, because the block may sit in
    // the middle of a form stream.
    const int64_t available = stream.Size() - stream.Position();
    uint8_t sizeBytes[4];
    if (available < 4) throw EInvalidGraphic("Invalid bitmap: the data block is too short");
    stream.ReadBuffer(sizeBytes, 4);
    // Little-endian: the bytes 36 00 00 00 give a count of 54.
    const uint32_t size = static_cast<uint32_t>(sizeBytes[0]) | (static_cast<uint32_t>(sizeBytes[1]) << 8) |
                          (static_cast<uint32_t>(sizeBytes[2]) << 16) | (static_cast<uint32_t>(sizeBytes[3]) << 24);
    if (sizeBytes[0] == 'B' && sizeBytes[1] == 'M') {
        // A block without the count: the file image itself.
        stream.Seek(-4, soCurrent);
        LoadFromStream(stream);
        return;
    }
    // Compares against what is left after the count, so a count larger than the rest of the stream
    // is rejected before anything is allocated.
    if (size > static_cast<uint64_t>(available - 4)) throw EInvalidGraphic("Invalid bitmap: the data block is truncated");
    std::vector<uint8_t> bytes(size);
    if (size) stream.ReadBuffer(bytes.data(), size);
    // Decoding from a copy of exactly size bytes keeps LoadFromStream, which takes the rest of its
    // stream when the file size is 0, from reading into the properties that follow.
    TMemoryStream image(std::move(bytes));
    LoadFromStream(image);
}

void TGraphic::WriteData(TStream& stream) const {
    TMemoryStream image;
    SaveToStream(image);
    // The count is 32 bits, matching what ReadData expects.
    const auto size = static_cast<uint32_t>(image.Size());
    const uint8_t sizeBytes[4] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                                  static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
    stream.WriteBuffer(sizeBytes, 4);
    stream.WriteBuffer(image.Memory(), size);
}

// ---- TBitmap -------------------------------------------------------------------------------------

// The canvas of a bitmap: its context is the bitmap's memory context, made on demand.
class TBitmap::TBitmapCanvas : public TCanvas {
public:
    // The owner is not owned; the bitmap owns this canvas through canvas_.
    explicit TBitmapCanvas(TBitmap* owner) : owner_(owner) {}

protected:
    // Creates the owner's memory context if there is none and adopts it; Dormant later sets the
    // canvas handle back to null before deleting that context.
    void CreateHandle() override {
        owner_->AllocateHandle();
        SetHandle(owner_->dc_);
    }

private:
    TBitmap* owner_;
};

const TClassInfo& TBitmap::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TBitmap>("TBitmap").Build();
    return info;
}

// Canvas and canvas_ point to the same object: canvas_ owns it, and Canvas is the public const
// pointer. Changes drawn through the canvas are forwarded into the bitmap's own Changed.
TBitmap::TBitmap() : Canvas(new TBitmapCanvas(this)), canvas_(Canvas) {
    canvas_->OnChange = [this](TObject*) { Changed(); };
}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() {
    // Releases the device objects while the canvas still exists, because Dormant clears the canvas
    // handle.
    Dormant();
    canvas_.reset();
}

// dc_ is the marker for both objects being allocated. The device bitmap is given the address of
// image_, which is why image_ is replaced only after Dormant.
void TBitmap::AllocateHandle() {
    if (dc_) return;
    handle_ = new TGdiBitmap(&image_);
    dc_ = CreateCompatibleDC(nullptr);
    SelectObject(dc_, handle_);
}

HBITMAP TBitmap::Handle() {
    AllocateHandle();
    return handle_;
}

void TBitmap::Dormant() {
    if (!dc_) return;
    // The canvas lets go of the context first, then the context is deleted, then the bitmap it had
    // selected.
    canvas_->SetHandle(nullptr);
    DeleteDC(dc_);
    dc_ = nullptr;
    DeleteObject(handle_);
    handle_ = nullptr;
}

void TBitmap::Changed() { TGraphic::Changed(); }

void TBitmap::Assign(TPersistent* Source) {
    // A null source empties the bitmap: no pixels and no alpha.
    if (!Source) {
        Dormant();
        image_ = TSurface();
        alpha_.clear();
        Changed();
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        // Without this guard, Dormant and the member copies would run with the bitmap as its own
        // source.
        if (b == this) return;
        Dormant();
        image_ = b->image_;
        alpha_ = b->alpha_;
        pf32_ = b->pf32_;
        transparentMode_ = b->transparentMode_;
        transparentColor_ = b->transparentColor_;
        SetTransparent(b->Transparent());
        Changed();
        return;
    }
    // Any source that is not a TBitmap is left to the base class.
    TGraphic::Assign(Source);
}

void TBitmap::SetSize(int width, int height) {
    // Negative sizes are clamped to 0, which gives an empty bitmap.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width() && height == Height()) return;
    Dormant();
    const uint32_t fill = image_.Monochrome() ? 0x000000 : 0xFFFFFF;
    TSurface resized(width, height, fill);
    resized.SetMonochrome(image_.Monochrome());
    // Only the overlap is kept; for example, resizing 4×3 to 2×5 copies 2 columns of the first 3
    // rows.
    const int w = std::min(width, image_.Width()), h = std::min(height, image_.Height());
    for (int y = 0; y < h; ++y) std::copy_n(image_.Row(y), w, resized.Row(y));
    if (!alpha_.empty()) {
        // When alpha exists, it is rebuilt at the new size with the same overlap, so it keeps one
        // byte per pixel.
        std::vector<uint8_t> alpha(static_cast<size_t>(width) * height, 0xFF); // new pixels are opaque
        for (int y = 0; y < h; ++y)
            std::copy_n(alpha_.begin() + static_cast<ptrdiff_t>(y) * image_.Width(), w,
                        alpha.begin() + static_cast<ptrdiff_t>(y) * width);
        // For a zero-area result, the alpha becomes an empty vector.
        alpha_ = alpha.empty() ? std::vector<uint8_t>() : std::move(alpha);
    }
    image_ = std::move(resized);
    Changed();
}

TColor TBitmap::Pixels(int x, int y) const {
    if (!image_.Contains(x, y)) return clNone;
    // Outside the bitmap, clNone is returned from the check above instead.
    return static_cast<TColor>(PixelToColorRef(image_.At(x, y)));
}

void TBitmap::SetPixels(int x, int y, TColor color) {
    if (!image_.Contains(x, y)) return;
    uint32_t p = ColorRefToPixel(ColorToRGB(color));
    // A monochrome bitmap stores only black or white, so the colour is snapped to the nearer one.
    image_.Set(x, y, image_.Monochrome() ? pixel::NearestMono(p) : p);
    Changed();
}

uint8_t TBitmap::Alpha(int x, int y) const {
    if (alpha_.empty() || !image_.Contains(x, y)) return 0xFF;
    // Row-major index: pixel (x, y) is at y × Width + x.
    return alpha_[static_cast<size_t>(y) * image_.Width() + x];
}

void TBitmap::ClearAlpha() {
    if (alpha_.empty()) return;
    alpha_.clear();
    Changed();
}

void TBitmap::SetMonochrome(bool value) {
    if (value == image_.Monochrome()) return;
    if (value) {
        // A one-bit image carries no alpha, so it is dropped.
        alpha_.clear();
        // The canvas brush colour chooses which pixels become white; for example, with a white
        // brush, white stays white and every other colour turns black.
        const uint32_t bk = ColorRefToPixel(ColorToRGB(Canvas->Brush->Color()));
        // The size in locals: stores to the pixels cannot change it, so the loop vectorises.
        const int w = image_.Width(), h = image_.Height();
        for (int y = 0; y < h; ++y) {
            uint32_t* row = image_.Row(y);
            for (int x = 0; x < w; ++x) row[x] = row[x] == bk ? 0xFFFFFF : 0x000000;
        }
    }
    image_.SetMonochrome(value);
    Changed();
}

TPixelFormat TBitmap::PixelFormat() const {
    if (image_.Monochrome()) return pf1bit;
    return pf32_ ? pf32bit : pf24bit;
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
    if (value == pf1bit) {
        SetMonochrome(true);
        return;
    }
    // pfDevice is accepted and stored as 24 bits, because pf32_ is only set for pf32bit.
    if (value != pfDevice && value != pf24bit && value != pf32bit)
        throw EInvalidGraphicOperation("Unsupported pixel format");
    pf32_ = value == pf32bit;
    // Alpha is only kept for pf32bit, since only a 32-bit save can write it.
    if (!pf32_) alpha_.clear();
    SetMonochrome(false);
    Changed();
}

TColor TBitmap::TransparentColor() const {
    // tmFixed with clDefault falls through to the automatic colour.
    if (transparentMode_ == tmFixed && transparentColor_ != clDefault) return transparentColor_;
    // Automatic: the bottom-left pixel.
    if (Empty()) return clDefault;
    // The bottom-left pixel is at row Height() - 1.
    return Pixels(0, Height() - 1);
}

void TBitmap::SetTransparentColor(TColor value) {
    if (value == transparentColor_) return;
    transparentColor_ = value;
    // Setting clDefault returns to automatic mode; any other colour fixes it.
    transparentMode_ = value == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode value) {
    if (value == transparentMode_) return;
    transparentMode_ = value;
    if (value == tmAuto) transparentColor_ = clDefault;
    else if (transparentColor_ == clDefault) transparentColor_ = TransparentColor();
    Changed();
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect) {
    if (Empty()) return;
    HDC dc = canvas->Handle();
    if (Transparent()) {
        // The pixels of the transparent colour leave the canvas alone.
        TSurface* target = dc->Surface();
        // A canvas whose context has no surface gets nothing drawn in transparent mode.
        if (!target) return;
        pixel::TConversion conv;
        const uint32_t key = ColorRefToPixel(ColorToRGB(TransparentColor()));
        TRect d = dc->ToSurface(rect);
        // The whole bitmap is stretched into the rectangle, converted to surface coordinates and
        // clipped by the context. Pixels equal to key are skipped.
        pixel::KeyedBlit(*target, dc->Clip(), d.Left, d.Top, d.Width(), d.Height(), image_, 0, 0, Width(), Height(),
                         key, nullptr, conv);
        return;
    }
    // Only the opaque path needs the bitmap's own memory context as the blit source.
    AllocateHandle();
    // A monochrome bitmap is drawn in black and white whatever the canvas colours are.
    COLORREF oldText = 0, oldBk = 0;
    if (Monochrome()) {
        oldText = SetTextColor(dc, 0x000000);
        oldBk = SetBkColor(dc, 0xFFFFFF);
    }
    // The canvas copy mode decides how source and destination combine.
    StretchBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), dc_, 0, 0, Width(), Height(),
               canvas->CopyMode());
    if (Monochrome()) {
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
    }
}

void TBitmap::LoadFromStream(TStream& stream) {
    const int64_t available = stream.Size() - stream.Position();
    // The checks up to the ReadBuffer read at most 14 bytes, so a too-short stream throws before
    // anything is consumed beyond the header.
    if (available <= 0) throw EInvalidGraphic("Invalid bitmap: no data");
    // Read the headers first, so that a bogus size never makes us read or allocate more than the
    // stream holds.
    uint8_t head[14];
    if (available < 14) throw EInvalidGraphic("Invalid bitmap: the data is too short for the headers");
    stream.ReadBuffer(head, 14);
    if (head[0] != 'B' || head[1] != 'M') throw EInvalidGraphic("Invalid bitmap: wrong signature");
    uint32_t fileSize = static_cast<uint32_t>(head[2]) | (static_cast<uint32_t>(head[3]) << 8) |
                        (static_cast<uint32_t>(head[4]) << 16) | (static_cast<uint32_t>(head[5]) << 24);
    // Without a file size (0), the rest of the stream is the file.
    uint64_t size = fileSize ? fileSize : static_cast<uint64_t>(available);
    if (size > static_cast<uint64_t>(available))
        throw EInvalidGraphic("Invalid bitmap: file size disagrees with the data");
    // A declared size below the 14-byte file header, such as 10, cannot hold what was already
    // read.
    if (size < 14) throw EInvalidGraphic("Invalid bitmap: file size disagrees with the data");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::memcpy(bytes.data(), head, 14);
    // Reads only the bytes after the 14 already copied, leaving the stream positioned just after
    // the file.
    stream.ReadBuffer(bytes.data() + 14, static_cast<int64_t>(size - 14));
    bmp::TDecoded decoded = bmp::Decode(bytes.data(), bytes.size());
    // The state is replaced only after Decode succeeds, so a failed load leaves the bitmap as it
    // was.
    Dormant();
    image_ = std::move(decoded.Image);
    alpha_ = std::move(decoded.Alpha);
    // A bitmap with alpha saves at 32 bits so that the alpha survives.
    pf32_ = decoded.BitsPerPixel == 32 || !alpha_.empty();
    Changed();
}

void TBitmap::SaveToStream(TStream& stream) const {
    std::vector<uint8_t> bytes =
        bmp::Encode(image_, image_.Monochrome() ? 1 : pf32_ ? 32 : 24, alpha_.empty() ? nullptr : &alpha_);
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

} // namespace vcl
