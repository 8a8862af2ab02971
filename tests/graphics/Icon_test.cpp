// TIcon: an icon file kept byte for byte, malformed ones refused with EInvalidGraphic, and a form's
// Icon.Data written only when the form has an icon.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <vcl/vcl.h>

using namespace vcl;

namespace {

// Appends the low `bytes` bytes of x in little-endian order, the order the icon format stores its
// fields in; Put(v, 0x0102, 2) appends 0x02 and then 0x01.
void Put(std::vector<uint8_t>& v, uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// An icon file of `count` images of 16 x 32 pixels, each `imageSize` bytes of pattern.
std::vector<uint8_t> IconFile(int count, uint32_t imageSize = 40) {
    std::vector<uint8_t> v;
    // The 6-byte header: a reserved word that must be zero, the type word 1 for an icon, then the
    // image count.
    Put(v, 0, 2);
    Put(v, 1, 2);
    Put(v, static_cast<uint32_t>(count), 2);
    for (int i = 0; i < count; ++i) {
        // Each 16-byte directory entry holds the width and height bytes, two zero bytes, planes 1,
        // bit count 4, the image size and the image offset.
        v.push_back(16);
        v.push_back(32);
        Put(v, 0, 2);
        Put(v, 1, 2);
        Put(v, 4, 2);
        Put(v, imageSize, 4);
        // Images follow the header and the whole directory. With count 2 and imageSize 40 they
        // start at 6 + 32 = 38 and 78, so the file is 118 bytes.
        Put(v, static_cast<uint32_t>(6 + 16 * count + i * imageSize), 4);
    }
    for (uint32_t i = 0; i < imageSize * static_cast<uint32_t>(count); ++i) v.push_back(static_cast<uint8_t>(i * 7));
    return v;
}

void Load(TIcon& icon, const std::vector<uint8_t>& bytes) {
    TMemoryStream stream(bytes.data(), bytes.size());
    icon.LoadFromStream(stream);
}

} // namespace

TEST(Icon, KeepsTheFileItReadByteForByte) {
    const std::vector<uint8_t> file = IconFile(2);
    TIcon icon;
    Load(icon, file);
    EXPECT_EQ(icon.Width(), 16);
    EXPECT_EQ(icon.Height(), 32);
    EXPECT_EQ(icon.ImageCount(), 2);
    TMemoryStream out;
    icon.SaveToStream(out);
    EXPECT_EQ(std::vector<uint8_t>(out.Memory(), out.Memory() + out.Size()), file);
}

TEST(Icon, MalformedFilesAreRefusedAndTheIconStays) {
    // Each patched case starts from a valid one-image file. Its only directory entry spans bytes 6
    // to 21, and bytes 18 to 21 hold the image offset.
    auto patched = [](size_t at, uint8_t value) {
        std::vector<uint8_t> v = IconFile(1);
        v[at] = value;
        return v;
    };
    std::vector<uint8_t> truncated = IconFile(1);
    truncated.pop_back();
    std::vector<uint8_t> directoryCut = IconFile(3);
    // Three entries need 6 + 48 bytes of header and directory, so cutting the file at 30 bytes
    // stops inside the second entry.
    directoryCut.resize(30);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* words;
    } rows[] = {
        {"Empty", {}, "too short"},
        {"Cursor", patched(2, 2), "not an icon file"},
        {"ReservedSet", patched(0, 1), "not an icon file"},
        {"NoImage", patched(4, 0), "no image"},
        {"DirectoryCut", directoryCut, "truncated"},
        {"ImageBeyondTheData", truncated, "outside the data"},
        {"ImageInsideTheDirectory", patched(18, 4), "outside the data"},
        {"ZeroSizedImage", IconFile(1, 0), "outside the data"},
    };
    const std::vector<uint8_t> good = IconFile(1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TIcon icon;
        // A good file is loaded first so that the check at the end can show a refused load leaves
        // the earlier image in place.
        Load(icon, good);
        try {
            Load(icon, row.bytes);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(std::string(e.what()).find(row.words), std::string::npos) << e.what();
        }
        EXPECT_EQ(icon.Image(), good);
    }
}

TEST(Icon, FormWritesIconDataOnlyWhenItHasOne) {
    TForm form(nullptr);
    form.SetName("Form1");
    EXPECT_EQ(WriteComponentToText(&form).find("Icon.Data"), std::string::npos);

    Load(*form.Icon(), IconFile(1));
    const std::string written = WriteComponentToText(&form);
    ASSERT_NE(written.find("  Icon.Data = {\n"), std::string::npos) << written;
    std::unique_ptr<TComponent> again(ReadComponentFromText(written, nullptr));
    auto* read = dynamic_cast<TForm*>(again.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Icon()->Image(), IconFile(1));
    // Writing the form that was read back gives the same text, so the icon data survives a full
    // text round trip.
    EXPECT_EQ(WriteComponentToText(read), written);

    TComponent owner(nullptr);
    try {
        ReadComponentFromText("object F: TForm\n  Icon.Data = {\n    000002000100}\nend\n", &owner);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        // The read error reports the line of the text where Icon.Data starts, along with the
        // icon's own message.
        EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("not an icon file"), std::string::npos) << e.what();
    }
}
