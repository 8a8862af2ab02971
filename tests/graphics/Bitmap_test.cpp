/*
 * Tests the bitmap class and its drawing. Bitmap files are built byte by byte with BmpFile and
 * read, written and round-tripped through memory streams, and malformed files must be rejected
 * without changing the bitmap. Further tests cover the form-file Data property, device handle
 * lifetime, assignment and change events, monochrome conversion, and canvas and image list
 * drawing. Results are checked as Picture text renderings, where RGBLegend maps each colour to one
 * character and the top row is printed first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "Picture.h"
#include "core/Filer.h"
#include "core/Stream.h"
#include "graphics/Bitmap.h"
#include "graphics/BmpCodec.h"
#include "graphics/ImageList.h"

using namespace vcl;
using gfxtest::Lines;
using gfxtest::Picture;
using gfxtest::Sentinel;

namespace {

// A bitmap file assembled field by field, so that each test can break one field.
struct BmpFile {
    int32_t Width = 3, Height = 2;
    uint16_t Planes = 1, Bpp = 8;
    uint32_t InfoSize = 40, Compression = 0, ClrUsed = 0, SizeImage = 0;
    std::vector<uint32_t> Palette;
    std::vector<std::vector<uint8_t>> Rows; // as stored, without padding
    // OffsetDelta moves the pixel offset written in the header, and a positive value also inserts
    // that many zero bytes before the pixels. FileSizeDelta changes only the file size field.
    int64_t OffsetDelta = 0, FileSizeDelta = 0;
    // Number of bytes dropped from the end of the finished file.
    size_t Truncate = 0;

    std::vector<uint8_t> Bytes() const {
        auto put = [](std::vector<uint8_t>& v, uint32_t x, int n) {
            for (int i = 0; i < n; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
        };
        // Each stored row is padded to a multiple of 4 bytes; for example, 3 pixels at 8 bpp gives
        // (24 + 31) / 32 * 4 = 4 bytes, and 2 pixels at 24 bpp gives 8 bytes.
        const uint32_t stride = ((static_cast<uint32_t>(Width < 0 ? -Width : Width) * Bpp + 31) / 32) * 4;
        std::vector<uint8_t> pixels;
        for (const auto& r : Rows) {
            std::vector<uint8_t> row = r;
            // A short row is filled out with zero bytes to the stride, and a longer one is cut to
            // it.
            row.resize(stride, 0);
            pixels.insert(pixels.end(), row.begin(), row.end());
        }
        // Offset to the pixels: the 14-byte file header, the info header and 4 bytes per palette
        // entry; for EightBit this is 14 + 40 + 12 = 66.
        const uint32_t off = static_cast<uint32_t>(14 + InfoSize + Palette.size() * 4 + OffsetDelta);
        std::vector<uint8_t> v;
        v.push_back('B');
        v.push_back('M');
        // The file size field is the offset plus the pixel bytes, 66 + 8 = 74 for EightBit, before
        // FileSizeDelta is added.
        put(v, static_cast<uint32_t>(off + pixels.size() + FileSizeDelta), 4);
        put(v, 0, 4);
        put(v, off, 4);
        put(v, InfoSize, 4);
        put(v, static_cast<uint32_t>(Width), 4);
        put(v, static_cast<uint32_t>(Height), 4);
        put(v, Planes, 2);
        put(v, Bpp, 2);
        put(v, Compression, 4);
        put(v, SizeImage, 4);
        put(v, 0, 4);
        put(v, 0, 4);
        put(v, ClrUsed, 4);
        put(v, 0, 4);
        // The fields above fill exactly 54 bytes, so an InfoSize above 40 pads the info header
        // with zeros.
        v.resize(14 + InfoSize, 0);
        for (uint32_t c : Palette) put(v, c, 4);
        // A negative OffsetDelta removes no bytes, so only the offset field in the header is
        // wrong.
        if (OffsetDelta > 0) v.resize(v.size() + static_cast<size_t>(OffsetDelta), 0);
        v.insert(v.end(), pixels.begin(), pixels.end());
        v.resize(v.size() - Truncate);
        return v;
    }
};

// A 3 x 2, 8-bit, bottom-up file with a three-entry palette; entries are 0x00RRGGBB, so index 0 is
// red, 1 green and 2 blue.
BmpFile EightBit() {
    BmpFile f;
    f.Palette = {0x00FF0000, 0x0000FF00, 0x000000FF};
    f.ClrUsed = 3;
    f.Rows = {{0, 1, 2}, {2, 2, 1}}; // bottom row first
    return f;
}

void Load(TBitmap& b, const std::vector<uint8_t>& bytes) {
    TMemoryStream s(bytes);
    b.LoadFromStream(s);
}

std::vector<uint8_t> Save(const TBitmap& b) {
    TMemoryStream s;
    b.SaveToStream(s);
    return s.Bytes();
}

const std::map<uint32_t, char> RGBLegend = {{0xFF0000, 'R'}, {0x00FF00, 'G'}, {0x0000FF, 'B'}, {0xFFFFFF, 'w'},
                                           {0x000000, 'k'}, {0xC0C0C0, 'F'}, {0x808080, 'S'}};

TEST(BitmapFiles, ReadsEachDepth) {
    TBitmap b;
    Load(b, EightBit().Bytes());
    // The bottom stored row 0,1,2 prints last as RGB, and the top row 2,2,1 prints first as BBG.
    EXPECT_EQ(Picture(b.Image(), RGBLegend), Lines("BBG", "RGB"));

    BmpFile four;
    four.Bpp = 4;
    four.Width = 5;
    four.Height = -2; // top-down
    four.Palette = {0x000000, 0xFFFFFF};
    four.ClrUsed = 2;
    // At 4 bpp the high nibble comes first: 0x01,0x01,0x00 gives 0,1,0,1,0 and 0x10,0x00,0x10
    // gives 1,0,0,0,1, printed in stored order because the file is top-down.
    four.Rows = {{0x01, 0x01, 0x00}, {0x10, 0x00, 0x10}};
    Load(b, four.Bytes());
    EXPECT_EQ(Picture(b.Image(), RGBLegend), Lines("kwkwk", "wkkkw"));
    // A 4-bit file is not reported monochrome, even with a black and white palette.
    EXPECT_FALSE(b.Monochrome());

    BmpFile one;
    one.Bpp = 1;
    one.Width = 10;
    one.Height = 1;
    one.Palette = {0x000000, 0xFFFFFF};
    // 0xA5 0x40 gives the bits 1010010101 for the ten pixels, with ClrUsed left at 0 while two
    // palette entries are stored.
    one.Rows = {{0xA5, 0x40}};
    Load(b, one.Bytes());
    EXPECT_TRUE(b.Monochrome());
    EXPECT_EQ(Picture(b.Image(), RGBLegend), "wkwkkwkwkw\n");

    BmpFile c24;
    c24.Bpp = 24;
    c24.Width = 2;
    c24.Height = 1;
    // 24-bit pixels are stored blue, green, red, so 00 00 FF is red and FF 00 00 is blue.
    c24.Rows = {{0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}};
    Load(b, c24.Bytes());
    EXPECT_EQ(Picture(b.Image(), RGBLegend), "RB\n");

    BmpFile c32 = c24;
    c32.Bpp = 32;
    // The fourth byte of each 32-bit pixel (0x7F, then 0x00) plays no part in the expected
    // colours.
    c32.Rows = {{0x00, 0xFF, 0x00, 0x7F, 0xFF, 0xFF, 0xFF, 0x00}};
    Load(b, c32.Bytes());
    EXPECT_EQ(Picture(b.Image(), RGBLegend), "Gw\n");
    EXPECT_EQ(b.PixelFormat(), pf32bit);
}

TEST(BitmapFiles, RoundTripAtEachWrittenDepth) {
    for (TPixelFormat pf : {pf1bit, pf24bit, pf32bit}) {
        TBitmap b(13, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x) b.SetPixels(x, y, ((x * 7 + y * 3) % 5) ? clWhite : static_cast<TColor>(x * 0x10203 + y));
        b.SetPixelFormat(pf);
        const std::vector<uint8_t> bytes = Save(b);
        TBitmap again;
        Load(again, bytes);
        // b.Image() is read after SetPixelFormat, so only what survives the chosen depth is
        // compared.
        EXPECT_EQ(again.Image(), b.Image()) << pf;
        EXPECT_EQ(again.PixelFormat(), pf);
        // Saving the reloaded bitmap must reproduce the file byte for byte.
        EXPECT_EQ(Save(again), bytes) << pf;
        // Offset 28 is the low byte of the bits-per-pixel field: the 14-byte file header plus
        // size, width, height and planes.
        const int bpp = bytes[28];
        EXPECT_EQ(bpp, pf == pf1bit ? 1 : pf == pf24bit ? 24 : 32);
    }
}

// Each row breaks one field of the valid EightBit file, and each case must throw.
TEST(BitmapFiles, MalformedDataIsRejected) {
    struct Row {
        const char* Name;
        std::function<void(BmpFile&)> Break;
    } rows[] = {
        {"header size", [](BmpFile& f) { f.InfoSize = 41; }},
        {"negative width", [](BmpFile& f) { f.Width = -3; }},
        {"zero width", [](BmpFile& f) { f.Width = 0; }},
        {"zero height", [](BmpFile& f) { f.Height = 0; f.Rows.clear(); }},
        {"too wide", [](BmpFile& f) { f.Width = 40000; }},
        {"too tall", [](BmpFile& f) { f.Height = 32769; }},
        {"palette larger than the depth", [](BmpFile& f) { f.ClrUsed = 257; }},
        {"palette larger than 4 bits", [](BmpFile& f) { f.Bpp = 4; f.ClrUsed = 17; }},
        {"truncated rows", [](BmpFile& f) { f.Truncate = 1; }},
        {"offset beyond the data", [](BmpFile& f) { f.OffsetDelta = 100; f.Truncate = 100; }},
        {"offset inside the headers", [](BmpFile& f) { f.OffsetDelta = -4; }},
        {"file size larger than the data", [](BmpFile& f) { f.FileSizeDelta = 10; }},
        {"image size smaller than the rows", [](BmpFile& f) { f.SizeImage = 4; }},
        {"planes", [](BmpFile& f) { f.Planes = 2; }},
        {"unsupported depth", [](BmpFile& f) { f.Bpp = 2; }},
        {"embedded JPEG", [](BmpFile& f) { f.Compression = 4; }},
        {"unknown compression", [](BmpFile& f) { f.Compression = 9; }},
        {"index past the palette", [](BmpFile& f) { f.Rows[0][0] = 3; }},
    };
    // Dropping one byte already fails, although that byte is padding of the top row, so padding
    // must be present too.
    for (const Row& r : rows) {
        BmpFile f = EightBit();
        r.Break(f);
        TBitmap b(2, 2);
        EXPECT_THROW(Load(b, f.Bytes()), EInvalidGraphic) << r.Name;
        // The bitmap starts at 2 x 2 so that any partial load would show in its width.
        EXPECT_EQ(b.Width(), 2) << r.Name; // a failed load leaves the bitmap as it was
    }
    std::vector<uint8_t> bytes = EightBit().Bytes();
    bytes[0] = 'X';
    TBitmap b;
    EXPECT_THROW(Load(b, bytes), EInvalidGraphic);
    // The first 20 bytes end inside the info header.
    EXPECT_THROW(Load(b, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20)), EInvalidGraphic);
    EXPECT_THROW(Load(b, {}), EInvalidGraphic);
}

// Collects what DefineProperties declares.
struct RecordingFiler : TFiler {
    std::string Name;
    TStreamProc Read, Write;
    bool HasData = false;
    void DefineProperty(const std::string&, TReaderProc, TWriterProc, bool) override {}
    // Keeps only the most recent binary property's name, reader, writer and has-data flag.
    void DefineBinaryProperty(const std::string& name, TStreamProc r, TStreamProc w, bool has) override {
        Name = name;
        Read = std::move(r);
        Write = std::move(w);
        HasData = has;
    }
    bool IsReading() const override { return false; }
};

TEST(BitmapFiles, DataPropertyForFormFiles) {
    TBitmap empty;
    RecordingFiler f0;
    empty.DefineProperties(f0);
    EXPECT_EQ(f0.Name, "Data");
    // A bitmap without pixels declares the property but reports no data to write.
    EXPECT_FALSE(f0.HasData);

    TBitmap b(3, 2);
    b.SetPixels(1, 1, clRed);
    RecordingFiler f;
    b.DefineProperties(f);
    ASSERT_TRUE(f.HasData);
    TMemoryStream data;
    f.Write(data);
    const std::vector<uint8_t> file = Save(b);
    // The written data is a 4-byte byte count followed by exactly what SaveToStream produces.
    ASSERT_EQ(data.Size(), static_cast<int64_t>(file.size() + 4));
    EXPECT_EQ(data.Bytes()[0], file.size() & 0xFF); // the byte count leads
    EXPECT_EQ(std::vector<uint8_t>(data.Bytes().begin() + 4, data.Bytes().end()), file);

    TBitmap copy;
    RecordingFiler g;
    copy.DefineProperties(g);
    // The reader needs the stream rewound to the byte count.
    data.SetPosition(0);
    g.Read(data);
    EXPECT_EQ(copy.Image(), b.Image());
}

TEST(Bitmaps, DeviceHandlesComeAndGo) {
    // Counts are taken at the start, so only the changes made by this block are checked.
    const int handles = LiveBitmapHandleCount(), dcs = LiveDeviceContextCount(), objects = LiveGdiObjectCount();
    {
        TBitmap b(4, 4);
        // A sized bitmap has no device handle until something is drawn on it.
        EXPECT_FALSE(b.HandleAllocated());
        b.Canvas->Brush->SetColor(clRed);
        b.Canvas->FillRect(Rect(0, 0, 2, 2));
        EXPECT_TRUE(b.HandleAllocated());
        EXPECT_EQ(LiveBitmapHandleCount(), handles + 1);
        EXPECT_EQ(LiveDeviceContextCount(), dcs + 1);
        // Dormant gives back the bitmap handle and its device context.
        b.Dormant();
        EXPECT_FALSE(b.HandleAllocated());
        EXPECT_EQ(LiveBitmapHandleCount(), handles);
        EXPECT_EQ(LiveDeviceContextCount(), dcs);
        EXPECT_EQ(b.Pixels(1, 1), clRed); // the pixels stay
        EXPECT_EQ(b.Pixels(2, 2), clWhite);
        b.Canvas->SetPixels(3, 3, clBlue); // drawing again makes a new handle
        EXPECT_TRUE(b.HandleAllocated());
    }
    // Leaving the block destroys the bitmap, and every count is back to where it started.
    EXPECT_EQ(LiveBitmapHandleCount(), handles);
    EXPECT_EQ(LiveDeviceContextCount(), dcs);
    EXPECT_EQ(LiveGdiObjectCount(), objects);
}

TEST(Bitmaps, AssignCopiesAndChangeFires) {
    TBitmap a(2, 1);
    a.SetPixels(0, 0, clLime);
    int changes = 0;
    TBitmap b;
    b.OnChange = [&](TObject*) { ++changes; };
    // Assign fires OnChange once.
    b.Assign(&a);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(b.Pixels(0, 0), clLime);
    a.SetPixels(0, 0, clRed);
    EXPECT_EQ(b.Pixels(0, 0), clLime); // a copy, not shared
    // Drawing through the canvas fires OnChange again.
    b.Canvas->FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(TBitmap().Empty());
    // Reading outside the bitmap, x 5 of width 2, gives clNone.
    EXPECT_EQ(b.Pixels(5, 0), clNone);
}

TEST(Bitmaps, MonochromeTakesTheBrushColourAsSet) {
    TBitmap b(4, 1);
    b.SetPixels(0, 0, clBlack);
    b.SetPixels(1, 0, clRed);
    b.SetPixels(2, 0, clBlack);
    b.Canvas->Brush->SetColor(clBlack);
    // Pixels in the brush colour become white and all others black: black, red, black and the
    // default white give w, k, w, k.
    b.SetMonochrome(true);
    EXPECT_EQ(Picture(b.Image(), RGBLegend), "wkwk\n");
    // Drawn on a colour canvas a monochrome bitmap shows black and white.
    TBitmap target(4, 1);
    target.Canvas->Draw(0, 0, &b);
    EXPECT_EQ(Picture(target.Image(), RGBLegend), "wkwk\n");
}

TEST(Canvas, BrushCopyPaintsTheKeyColourWithTheBrush) {
    TBitmap glyph(3, 2);
    glyph.Canvas->Brush->SetColor(clFuchsia);
    glyph.Canvas->FillRect(Rect(0, 0, 3, 2));
    glyph.SetPixels(1, 0, clRed);
    glyph.SetPixels(2, 1, clBlue);
    TBitmap face(8, 5);
    face.Canvas->Brush->SetColor(static_cast<TColor>(0x563412)); // sentinel
    face.Canvas->FillRect(Rect(0, 0, 8, 5));
    face.Canvas->Brush->SetColor(clBtnFace);
    // The fuchsia key pixels are painted with the clBtnFace brush, which prints as F, and the
    // sentinel pixels left outside both targets print as '.'.
    face.Canvas->BrushCopy(Rect(1, 1, 4, 3), &glyph, Rect(0, 0, 3, 2), clFuchsia);
    // The 2 x 2 source R F / F B is stretched to 4 x 4, so each pixel covers a 2 x 2 block.
    face.Canvas->BrushCopy(Rect(4, 1, 8, 5), &glyph, Rect(1, 0, 3, 2), clFuchsia); // doubled
    EXPECT_EQ(Picture(face.Image(), RGBLegend),
              Lines("........", ".FRFRRFF", ".FFBRRFF", "....FFBB", "....FFBB"));
}

TEST(Canvas, DrawHonoursTransparency) {
    TBitmap glyph(2, 2);
    glyph.SetPixels(0, 0, clRed);
    glyph.SetPixels(1, 1, clRed);
    glyph.SetTransparent(true);
    glyph.SetTransparentColor(clWhite);
    TBitmap target(3, 2);
    target.Canvas->Brush->SetColor(clBlue);
    target.Canvas->FillRect(Rect(0, 0, 3, 2));
    // The white pixels of the glyph let the blue show through, giving B R B and B B R from x 0.
    target.Canvas->Draw(1, 0, &glyph);
    EXPECT_EQ(Picture(target.Image(), RGBLegend), Lines("BRB", "BBR"));
    glyph.SetTransparent(false);
    // With transparency off, the 2 x 2 glyph shrinks into one pixel, which reads red.
    target.Canvas->StretchDraw(Rect(0, 0, 1, 1), &glyph);
    EXPECT_EQ(target.Pixels(0, 0), clRed);
}

TEST(ImageList, MaskedTransparentAndDisabledDrawing) {
    TBitmap strip(4, 2); // two 2 x 2 images; white is the mask colour
    strip.SetPixels(0, 0, clBlack);
    strip.SetPixels(1, 1, clRed);
    strip.SetPixels(2, 0, clBlue);
    std::unique_ptr<TImageList> list(TImageList::CreateSize(2, 2));
    // The 4-pixel-wide strip splits into two 2 x 2 images; AddMasked returns the index of the
    // first.
    EXPECT_EQ(list->AddMasked(&strip, clWhite), 0);
    EXPECT_EQ(list->Count(), 2);
    TBitmap target(4, 3);
    target.Canvas->Brush->SetColor(clLime);
    target.Canvas->FillRect(Rect(0, 0, 4, 3));
    list->SetDrawingStyle(dsTransparent);
    list->Draw(target.Canvas, 0, 0, 0);
    list->Draw(target.Canvas, 2, 0, 1);
    // White pixels are masked, so the lime shows through around the black, red and blue pixels.
    EXPECT_EQ(Picture(target.Image(), RGBLegend), Lines("kGBG", "GRGG", "GGGG"));
    list->SetDrawingStyle(dsNormal);
    list->SetBkColor(clWhite);
    // With dsNormal, the masked pixels take the background colour white.
    list->Draw(target.Canvas, 2, 1, 1);
    EXPECT_EQ(Picture(target.Image(), RGBLegend, Rect(2, 1, 4, 3)), Lines("Bw", "ww"));
    target.Canvas->FillRect(Rect(0, 0, 4, 3));
    // Both dark pixels, the black at (0, 0) and the red at (1, 1), show highlight one pixel
    // down-right and shadow on top. The shadow of the red therefore covers the highlight of the
    // black at (1, 1).
    list->Draw(target.Canvas, 0, 0, 0, false); // embossed: dark pixels as shadow over highlight
    EXPECT_EQ(Picture(target.Image(), RGBLegend), Lines("SGGG", "GSGG", "GGwG"));
}

} // namespace
