// The package records: each encoder and decoder round-trips, and every decoder rejects damaged
// input with EPackageRecordError.
#include <gtest/gtest.h>

#include <functional>

#include "packages/PackageRecords.h"

using namespace vcl;

namespace {

// Narrows each int to one byte, so test data can mix numbers and characters; a value above 255
// would wrap.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

// A version record with fixed info, two string tables (one holding a non-ASCII value and an empty
// value) and two translations, so the round trip passes through string tables, their strings and
// the translation list.
TVersionInfo SampleVersion() {
    TVersionInfo v;
    v.Fixed.FileVersionMS = 0x00020003;
    v.Fixed.FileVersionLS = 0x00040005;
    v.Fixed.ProductVersionMS = 0x00010000;
    v.Fixed.FileFlagsMask = 0x3F;
    v.Fixed.FileOS = VOS__WINDOWS32;
    v.Fixed.FileType = VFT_DLL;
    v.StringTables = {{"040904E4", {{"CompanyName", "Ærø & Co"}, {"Comments", ""}, {"FileVersion", "2.3"}}},
                      {"040604E4", {{"ProductName", "x"}}}};
    v.Translations = {{0x0409, 1252}, {0x0406, 1252}};
    return v;
}

} // namespace

// The entries cover one with data, one with none, and a name of exactly 16 characters, the longest
// the encoder accepts (a 17-character name is refused below); the decoder must return them in the
// order they were given.
TEST(ResourceDirectory, RoundTripsNamesDataAndOrder) {
    const std::vector<TPackageResource> in = {{"B", {1, 2, 3}}, {"A_1", {}}, {"LONGNAMEOF16CHRS", {9}}};
    const auto blob = EncodeResourceDirectory(in);
    // The encoder pads the directory to a whole number of 4-byte units.
    EXPECT_EQ(blob.size() % 4, 0u);
    const auto out = DecodeResourceDirectory(blob);
    ASSERT_EQ(out.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(out[i].Name, in[i].Name);
        EXPECT_EQ(out[i].Data, in[i].Data);
    }
    // Padding after the directory (a linker may add some) is ignored.
    auto padded = blob;
    // 13 bytes of 0xCC after the directory: the decoder goes by the size in the header, not by the
    // length of the buffer.
    padded.resize(blob.size() + 13, 0xCC);
    EXPECT_EQ(DecodeResourceDirectory(padded).size(), 3u);
    // FindResource returns a pointer into the vector it was given, and it compares names exactly,
    // case included.
    EXPECT_EQ(FindResource(out, "A_1"), &out[1]);
    EXPECT_EQ(FindResource(out, "a_1"), nullptr);
}

// Refused names: lowercase letters, the empty name, 17 characters, and the same name twice.
TEST(ResourceDirectory, EncoderRefusesBadNames) {
    EXPECT_THROW(EncodeResourceDirectory({{"lower", {}}}), EPackageRecordError);
    EXPECT_THROW(EncodeResourceDirectory({{"", {}}}), EPackageRecordError);
    EXPECT_THROW(EncodeResourceDirectory({{"NAMELONGERTHAN16C", {}}}), EPackageRecordError);
    EXPECT_THROW(EncodeResourceDirectory({{"X", {}}, {"X", {1}}}), EPackageRecordError);
}

TEST(ResourceDirectory, DecoderRejectsDamage) {
    // With two entries, the first entry's name is bytes 16 to 31, its offset 32 to 35 and its size
    // 36 to 39; the second entry starts at byte 40, so the table ends at 64.
    const auto good = EncodeResourceDirectory({{"ONE", {1, 2, 3, 4, 5}}, {"TWO", {6}}});
    // Layout: header 16 bytes (magic, u16 format, u16 count, u32 size, u32 reserved), entries of
    // 24 bytes (name[16], u32 offset, u32 size).
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Traced against that layout: b[9] = 0x10 makes the declared size at least 0x1000 bytes; b[32]
    // = 8 points the first entry's data into the header; b[35] = 0xFF makes its offset at least
    // 0xFF000000; resize(30) cuts the first entry's name in half; b[21] puts a character after the
    // NUL that ends "ONE".
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"bad magic", [](auto& b) { b[0] = 'X'; }},
        {"unknown format", [](auto& b) { b[4] = 2; }},
        {"count beyond data", [](auto& b) { b[6] = 200; }},
        {"declared size beyond data", [](auto& b) { b[9] = 0x10; }},
        {"reserved not zero", [](auto& b) { b[12] = 1; }},
        {"truncated inside the entries", [](auto& b) { b.resize(30); }},
        {"name with bytes after its end", [](auto& b) { b[16 + 5] = 'Z'; }},
        {"invalid name character", [](auto& b) { b[16] = 'o'; }},
        {"duplicate names", [](auto& b) { b[16 + 24] = 'O', b[17 + 24] = 'N', b[18 + 24] = 'E'; }},
        {"offset inside the entry table", [](auto& b) { b[32] = 8; }},
        {"size beyond the directory", [](auto& b) { b[36] = 0xFF, b[37] = 0xFF; }},
        {"offset huge", [](auto& b) { b[35] = 0xFF; }},
    };
    // Each case damages its own copy of the good bytes, so one case's damage never carries over
    // into the next.
    for (const auto& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        EXPECT_THROW(DecodeResourceDirectory(bytes), EPackageRecordError) << c.name;
    }
}

// The rows cover the three module kinds used here, the three usages, the boolean set and cleared,
// no requires and several, no units and several, and unit flags combined; the check relies on
// operator== comparing every field.
TEST(PackageIdentity, RoundTripsEveryField) {
    const TPackageIdentity rows[] = {
        {TModuleKind::Package, TPackageUsage::DesignAndRun, true, {"vcl40"}, {{"kiv_x", ufMainUnit}, {"Kivx", 0}, {"SysInit", 0}}},
        {TModuleKind::Program, TPackageUsage::DesignOnly, false, {}, {}},
        {TModuleKind::Library, TPackageUsage::RunOnly, false, {"a", "b_2"}, {{"U", ufWeakUnit | ufImplicitUnit}}},
    };
    for (const auto& id : rows) EXPECT_EQ(DecodePackageIdentity(EncodePackageIdentity(id)), id);
}

// Traced against the layout below: {0,0,0,0,1,0,9,'v','c','l',0,0} is flags 0 and one requires
// entry whose length byte 9 is larger than the 5 bytes left; the "trailing bytes" case is a
// complete empty record of 8 bytes followed by one extra byte; 0x18 sets bits 0x08 and 0x10
// together.
TEST(PackageIdentity, DecoderRejectsDamage) {
    // flags u32, u16 requires + short strings, u16 units + (u8 flags, short string)
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}},
        {"kind 3", Bytes({3, 0, 0, 0, 0, 0, 0, 0})},
        {"unknown flag", Bytes({0, 1, 0, 0, 0, 0, 0, 0})},
        {"design-only and run-only", Bytes({0x18, 0, 0, 0, 0, 0, 0, 0})},
        {"missing unit count", Bytes({0, 0, 0, 0, 0, 0})},
        {"name longer than data", Bytes({0, 0, 0, 0, 1, 0, 9, 'v', 'c', 'l', 0, 0})},
        {"empty name", Bytes({0, 0, 0, 0, 1, 0, 0, 0, 0})},
        {"name not an identifier", Bytes({0, 0, 0, 0, 1, 0, 2, '4', 'x', 0, 0})},
        {"unknown unit flag", Bytes({0, 0, 0, 0, 0, 0, 1, 0, 0x80, 1, 'U'})},
        {"trailing bytes", Bytes({0, 0, 0, 0, 0, 0, 0, 0, 7})},
    };
    for (const auto& [name, bytes] : cases) EXPECT_THROW(DecodePackageIdentity(bytes), EPackageRecordError) << name;
}

// Little-endian UTF-16 ending in a NUL unit: "KIV" becomes 3 units plus the terminator, 8 bytes.
TEST(Description, IsNulTerminatedUtf16) {
    EXPECT_EQ(EncodeDescription("KIV"), Bytes({'K', 0, 'I', 0, 'V', 0, 0, 0}));
    // Outside the BMP: a surrogate pair.
    EXPECT_EQ(EncodeDescription("\xF0\x9F\x98\x80"), Bytes({0x3D, 0xD8, 0x00, 0xDE, 0, 0}));
    for (std::string text : {"", "KIV Progress", "Blå \xE2\x82\xAC", "\xF0\x9F\x98\x80!"})
        EXPECT_EQ(DecodeDescription(EncodeDescription(text)), text);
    // Invalid UTF-8 becomes U+FFFD; text after the first NUL is not part of the description.
    EXPECT_EQ(DecodeDescription(EncodeDescription("a\xFFz")), "a\xEF\xBF\xBDz");
    // Decoding stops at the first NUL unit, so the 'b' that follows it is dropped.
    EXPECT_EQ(DecodeDescription(Bytes({'a', 0, 0, 0, 'b', 0})), "a");
    EXPECT_EQ(DecodeDescription(Bytes({0x00, 0xD8, 'x', 0, 0, 0})), "\xEF\xBF\xBDx"); // unpaired surrogate
    // Refused: an odd number of bytes, units with no NUL unit to end them, and empty input.
    EXPECT_THROW(DecodeDescription(Bytes({'a', 0, 'b'})), EPackageRecordError);
    EXPECT_THROW(DecodeDescription(Bytes({'a', 0, 'b', 0})), EPackageRecordError);
    EXPECT_THROW(DecodeDescription({}), EPackageRecordError);
}

// The record is a 16-bit option count (0, 0), then the description as one length byte followed by
// that many bytes: 7 and then "KIV URL".
TEST(PackageOptions, EndsWithTheLengthPrefixedDescription) {
    TPackageOptions o;
    o.Description8 = "KIV URL";
    const auto bytes = EncodePackageOptions(o);
    EXPECT_EQ(bytes, Bytes({0, 0, 7, 'K', 'I', 'V', ' ', 'U', 'R', 'L'}));
    o.Options = {{"ImageBase", "$400000"}, {"Stack", ""}};
    EXPECT_EQ(DecodePackageOptions(EncodePackageOptions(o)), o);
    // Refused: a length of 8 with one byte present, a byte left over after a length-1 description,
    // and the case with one option whose bytes do not decode.
    EXPECT_THROW(DecodePackageOptions(Bytes({0, 0, 8, 'K'})), EPackageRecordError);
    EXPECT_THROW(DecodePackageOptions(Bytes({0, 0, 1, 'K', 'x'})), EPackageRecordError);
    EXPECT_THROW(DecodePackageOptions(Bytes({1, 0, 1, '-', 0, 0})), EPackageRecordError);
    // A description of 256 bytes cannot be encoded, because a single length byte holds at most
    // 255.
    o.Description8 = std::string(256, 'x');
    EXPECT_THROW(EncodePackageOptions(o), EPackageRecordError);
}

TEST(PackageOptions, CodePage1252Conversion) {
    // Characters the code page has are converted byte for byte in both directions; the last
    // character in the input, which the code page lacks, becomes '?'.
    EXPECT_EQ(Utf8ToCp1252("Bl\xC3\xA5 \xE2\x82\xAC \xE2\x84\xA2 \xE4\xB8\xAD"), "Bl\xE5 \x80 \x99 ?");
    EXPECT_EQ(Cp1252ToUtf8("Bl\xE5 \x80 \x99"), "Bl\xC3\xA5 \xE2\x82\xAC \xE2\x84\xA2");
    EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xEF\xBF\xBD"); // undefined in the code page
}

TEST(VersionInfo, RoundTripsFixedInfoStringTablesAndTranslations) {
    const TVersionInfo v = SampleVersion();
    const auto bytes = EncodeVersionInfo(v);
    // The first 16-bit value is the root node's length, and it equals the size of the whole
    // encoding.
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), static_cast<int>(bytes.size())); // root length covers all
    EXPECT_EQ(DecodeVersionInfo(bytes), v);
    // A default-constructed record, with no string tables and no translations, must also come back
    // equal.
    TVersionInfo bare; // no string tables, no translations
    EXPECT_EQ(DecodeVersionInfo(EncodeVersionInfo(bare)), bare);
    // Each 32-bit value holds two 16-bit parts, high part first: 0x00020003 gives "2.3" and
    // 0x00040005 gives "4.5".
    EXPECT_EQ(VersionString(0x00020003, 0x00040005), "2.3.4.5");
}

TEST(VersionInfo, NodeLayout) {
    TVersionInfo v;
    v.Translations = {{0x0406, 1252}};
    const auto b = EncodeVersionInfo(v);
    // Root: length, value length 52 (fixed info), type 0, key "VS_VERSION_INFO" (16 UTF-16 units
    // with the NUL: 6 + 32 = 38, padded to 40), then the fixed info starting with its signature.
    EXPECT_EQ(b[2] | (b[3] << 8), 52);
    EXPECT_EQ(b[4] | (b[5] << 8), 0);
    EXPECT_EQ(b[6], 'V');
    // The fixed info starts at byte 40, right after the padded key, so its first 32-bit value is
    // the signature.
    EXPECT_EQ(b[40] | (b[41] << 8) | (b[42] << 16) | (b[43] << 24), static_cast<int>(VS_FFI_SIGNATURE));
    // The translation pair is the last four bytes: 0x0406, 1252.
    const size_t n = b.size();
    EXPECT_EQ(b[n - 4] | (b[n - 3] << 8), 0x0406);
    EXPECT_EQ(b[n - 2] | (b[n - 1] << 8), 1252);
}

TEST(VersionInfo, DecoderRejectsDamage) {
    const auto good = EncodeVersionInfo(SampleVersion());
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Traced against the layout: the root header and its key take 40 bytes and the 52 bytes of
    // fixed info follow, so the first child's length is at byte 92; a value length of 48 is
    // shorter than the 52 bytes of fixed info.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"root length beyond data", [](auto& b) { b[0] = 0xFF, b[1] = 0xFF; }},
        {"root length below header", [](auto& b) { b[0] = 4, b[1] = 0; }},
        {"unknown node type", [](auto& b) { b[4] = 7; }},
        {"wrong root key", [](auto& b) { b[6] = 'W'; }},
        {"fixed info too short", [](auto& b) { b[2] = 48; }},
        {"fixed info beyond node", [](auto& b) { b[2] = 0xFF, b[3] = 0x7F; }},
        {"bad signature", [](auto& b) { b[40] ^= 1; }},
        {"truncated", [](auto& b) { b.resize(b.size() / 2); }},
        {"key without NUL", [](auto& b) {
             // The root is cut to 40 bytes with a length of 40, and every key byte is 'A', so the
             // key runs to the end of the node without a NUL unit.
             b.resize(40);
             b[0] = 40, b[1] = 0;
             for (size_t i = 6; i < 40; ++i) b[i] = 'A';
         }},
        {"child longer than parent", [](auto& b) { b[92] = 0xFF, b[93] = 0x0F; }},
    };
    for (const auto& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        EXPECT_THROW(DecodeVersionInfo(bytes), EPackageRecordError) << c.name;
    }
}

// The four records are checked by position, so the order StandardPackageResources returns is part
// of what is tested.
TEST(StandardRecords, HoldTheFrameValues) {
    const auto res = StandardPackageResources("kiv_url", "Kivurl", "KIV URL");
    ASSERT_EQ(res.size(), 4u);
    EXPECT_EQ(res[0].Name, "PACKAGEINFO");
    EXPECT_EQ(res[1].Name, "DESCRIPTION");
    EXPECT_EQ(res[2].Name, "PACKAGEOPTIONS");
    EXPECT_EQ(res[3].Name, "VERSION");
    EXPECT_EQ(StandardVersionKeys().front(), "CompanyName");
    EXPECT_EQ(StandardVersionKeys().back(), "Comments");
    EXPECT_EQ(StandardVersionKeys().size(), 10u);
}
