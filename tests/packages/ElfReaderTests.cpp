// The ELF section reader: finds sections in well-formed files (built ones and ones made here) and
// rejects truncated or garbled files with EElfFormatError, never reading outside the data.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "packages/ElfFile.h"
#include "packages/Packages.h"

using namespace vcl;

namespace {

// Directory of the built libraries, ending in a slash so file names can be appended directly.
const std::string kLib = KIV_BUILD_DIR "/lib/";

// A small relocatable ELF image made in memory with a five-byte ".kivpkg" section. The damage
// cases treat section 1 as that section and section 2 as the section-name table, three headers in
// all, as ExtendedSectionCountAndNameIndex relies on.
std::vector<uint8_t> Sample() {
    const std::vector<uint8_t> payload = {1, 2, 3, 4, 5};
    return MakeElfWithSection(".kivpkg", payload);
}

// memcpy into a local avoids an unaligned access; the image must hold at least sizeof(Elf64_Ehdr),
// 64 bytes.
Elf64_Ehdr Header(const std::vector<uint8_t>& image) {
    Elf64_Ehdr h;
    std::memcpy(&h, image.data(), sizeof h);
    return h;
}
void PutHeader(std::vector<uint8_t>& image, const Elf64_Ehdr& h) { std::memcpy(image.data(), &h, sizeof h); }

// Header n lies at e_shoff + n * 64. e_shoff is reread from the image on every call, so a damaged
// offset also moves where later reads land.
Elf64_Shdr Section(const std::vector<uint8_t>& image, int index) {
    Elf64_Shdr s;
    std::memcpy(&s, image.data() + Header(image).e_shoff + index * sizeof(Elf64_Shdr), sizeof s);
    return s;
}
// Writes section header n back at the same computed offset.
void PutSection(std::vector<uint8_t>& image, int index, const Elf64_Shdr& s) {
    std::memcpy(image.data() + Header(image).e_shoff + index * sizeof(Elf64_Shdr), &s, sizeof s);
}

} // namespace

TEST(ElfReader, FindsTheSectionOfAFileMadeHere) {
    const auto image = Sample();
    const auto section = FindElfSection(image, ".kivpkg");
    ASSERT_TRUE(section.has_value());
    EXPECT_EQ(std::vector<uint8_t>(section->begin(), section->end()), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    // Names are matched whole: the prefix ".kivpk" does not find ".kivpkg".
    EXPECT_FALSE(FindElfSection(image, ".kivpk").has_value());
    EXPECT_FALSE(FindElfSection(image, ".text").has_value());
    EXPECT_EQ(ReadElfInfo(image).Type, ET_REL);
}

TEST(ElfReader, ReadsBuiltLibraries) {
    const auto package = ReadWholeFile(kLib + "kiv_progress.so");
    EXPECT_EQ(ReadElfInfo(package).Type, ET_DYN);
    EXPECT_TRUE(FindElfSection(package, ".kivpkg").has_value());
    EXPECT_TRUE(FindElfSection(package, ".dynsym").has_value());
    // vcl40 is an ELF library but no package.
    const auto platform = ReadWholeFile(kLib + "vcl40.so");
    EXPECT_FALSE(FindElfSection(platform, ".kivpkg").has_value());
    EXPECT_FALSE(FindElfSection(platform, ".bss").has_value()); // occupies no bytes in the file
}

TEST(ElfReader, RejectsMalformedFiles) {
    // A label for the failure message and a function that damages a fresh copy of Sample() in
    // place.
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Each case carries exactly one defect, so the thrown EElfFormatError is attributable to it.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"shorter than the identification", [](auto& b) { b.resize(10); }},
        {"shorter than the header", [](auto& b) { b.resize(40); }},
        {"not ELF", [](auto& b) { std::memcpy(b.data(), "#!/bin/sh\n", 10); }},
        {"32-bit class", [](auto& b) { b[EI_CLASS] = ELFCLASS32; }},
        {"big-endian", [](auto& b) { b[EI_DATA] = ELFDATA2MSB; }},
        {"unknown version", [](auto& b) { b[EI_VERSION] = 9; }},
        {"no section header table", [](auto& b) { auto h = Header(b); h.e_shoff = 0; PutHeader(b, h); }},
        {"wrong section header size", [](auto& b) { auto h = Header(b); h.e_shentsize = 40; PutHeader(b, h); }},
        {"section headers beyond the end", [](auto& b) { auto h = Header(b); h.e_shnum = 50; PutHeader(b, h); }},
        {"section header offset huge", [](auto& b) { auto h = Header(b); h.e_shoff = ~0ull - 8; PutHeader(b, h); }},
        {"name table index out of range", [](auto& b) { auto h = Header(b); h.e_shstrndx = 3; PutHeader(b, h); }},
        {"name table index zero", [](auto& b) { auto h = Header(b); h.e_shstrndx = 0; PutHeader(b, h); }},
        {"name table not a string table", [](auto& b) { auto s = Section(b, 2); s.sh_type = SHT_PROGBITS; PutSection(b, 2, s); }},
        {"name table beyond the end", [](auto& b) { auto s = Section(b, 2); s.sh_size = 1 << 20; PutSection(b, 2, s); }},
        {"name table offset overflows", [](auto& b) { auto s = Section(b, 2); s.sh_offset = ~0ull; PutSection(b, 2, s); }},
        {"name table not NUL-terminated", [](auto& b) { auto s = Section(b, 2); b[s.sh_offset + s.sh_size - 1] = 'x'; }},
        {"section name outside the table", [](auto& b) { auto s = Section(b, 1); s.sh_name = 5000; PutSection(b, 1, s); }},
        {"section data beyond the end", [](auto& b) { auto s = Section(b, 1); s.sh_size = 1 << 20; PutSection(b, 1, s); }},
        {"section offset plus size overflows", [](auto& b) {
             // With offset 64 and size 2^64 - 11, an unchecked offset + size wraps to 53, which
             // lies inside the file; the reader has to detect the wrap rather than compare the sum
             // with the file size.
             auto s = Section(b, 1);
             s.sh_offset = 64;
             s.sh_size = ~0ull - 10;
             PutSection(b, 1, s);
         }},
        {"extended count too big", [](auto& b) {
             // With e_shnum 0 the count comes from section 0's sh_size; 2^40 headers of 64 bytes
             // each lie far beyond the file.
             auto h = Header(b);
             h.e_shnum = 0;
             PutHeader(b, h);
             auto s = Section(b, 0);
             s.sh_size = 1ull << 40;
             PutSection(b, 0, s);
         }},
        {"truncated in the section headers", [](auto& b) { b.resize(b.size() - 10); }},
    };
    // A new Sample() per case, so damage never accumulates; the name labels a failing case.
    for (const auto& c : cases) {
        auto bytes = Sample();
        c.damage(bytes);
        EXPECT_THROW(FindElfSection(bytes, ".kivpkg"), EElfFormatError) << c.name;
    }
}

// e_shnum 0 and SHN_XINDEX make the reader take count 3 and name-table index 2 from section 0, the
// same values the normal header fields carried, so the lookup must still succeed.
TEST(ElfReader, ExtendedSectionCountAndNameIndex) {
    // Counts that do not fit the header live in section 0 (sh_size and sh_link).
    auto bytes = Sample();
    auto h = Header(bytes);
    h.e_shnum = 0;
    h.e_shstrndx = SHN_XINDEX;
    PutHeader(bytes, h);
    auto zero = Section(bytes, 0);
    zero.sh_size = 3;
    zero.sh_link = 2;
    PutSection(bytes, 0, zero);
    EXPECT_TRUE(FindElfSection(bytes, ".kivpkg").has_value());
}

TEST(ElfReader, PackageReaderNamesTheProblem) {
    try {
        // Two bytes are shorter than the ELF identification, and the message must name both the
        // file and the cause.
        ReadPackageImage(std::vector<uint8_t>{'h', 'i'}, "notes.txt");
        FAIL() << "no exception";
    } catch (const EPackageError& e) {
        EXPECT_NE(e.Message().find("notes.txt"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("not an ELF file"), std::string::npos) << e.Message();
    }
    // A well-formed ELF file whose section holds no resource directory.
    const std::vector<uint8_t> junk = {9, 9, 9, 9};
    // The first file has a ".kivpkg" section holding four bytes that are no resource directory;
    // the second has no such section.
    EXPECT_THROW(ReadPackageImage(MakeElfWithSection(".kivpkg", junk), "x"), EPackageError);
    EXPECT_THROW(ReadPackageImage(MakeElfWithSection(".other", junk), "x"), EPackageError);
    // Files that cannot be read at all.
    EXPECT_THROW(ReadPackageFile(KIV_BUILD_DIR "/lib"), EPackageError);
    EXPECT_THROW(ReadPackageFile(KIV_BUILD_DIR "/lib/no-such-package.so"), EPackageError);
}
