/*
 * Reads a 64-bit little-endian ELF image held in memory far enough to report its type and machine,
 * or to return the bytes of a named section. It also builds tiny relocatable images that hold one
 * section. Each reader starts with ReadSections, which checks the identification bytes and header
 * and resolves extended section counts. All header reads go through ReadAt, which throws
 * EElfFormatError instead of reading past the image. TMappedFile and ReadWholeFile supply images
 * from files and fail with EPackageError, and FindElfSection can read back what MakeElfWithSection
 * produces.
 */
#include "packages/ElfFile.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace vcl {

namespace {

// Every format failure leaves through here as EElfFormatError with the "ELF file: " prefix, so no
// reader returns a partial result.
[[noreturn]] void Fail(const std::string& why) { throw EElfFormatError("ELF file: " + why); }

// The value is copied with memcpy rather than cast in place, so offsets taken from the file need
// no alignment. The bounds test compares against the remaining size, so offset + sizeof(T) is
// never computed and cannot wrap.
template <class T> T ReadAt(std::span<const uint8_t> image, uint64_t offset) {
    T value;
    if (offset > image.size() || sizeof(T) > image.size() - offset) Fail("structure outside the file");
    std::memcpy(&value, image.data() + offset, sizeof(T));
    return value;
}

// Whether [offset, offset + size) lies inside the image, without overflow.
bool InImage(std::span<const uint8_t> image, uint64_t offset, uint64_t size) {
    // Example: for a 100-byte image, offset 90 with size 20 fails because 20 > 10. An offset near
    // 2^64 fails the first test instead of wrapping around.
    return offset <= image.size() && size <= image.size() - offset;
}

// Holds the header together with the section count and name-table index after resolution, which
// can differ from e_shnum and e_shstrndx.
struct Sections {
    Elf64_Ehdr Header;
    uint64_t Count = 0;
    uint64_t NameTableIndex = 0;
};

Sections ReadSections(std::span<const uint8_t> image) {
    // e_ident is checked before the full header is read, so a short or foreign input gets a
    // specific message.
    if (image.size() < EI_NIDENT || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0) Fail("not an ELF file");
    if (image[EI_CLASS] != ELFCLASS64) Fail("not a 64-bit ELF file");
    if (image[EI_DATA] != ELFDATA2LSB) Fail("not a little-endian ELF file");
    if (image[EI_VERSION] != EV_CURRENT) Fail("unknown ELF version");
    Sections s;
    s.Header = ReadAt<Elf64_Ehdr>(image, 0);
    const Elf64_Ehdr& h = s.Header;
    if (h.e_ehsize < sizeof(Elf64_Ehdr)) Fail("header too small");
    if (h.e_shoff == 0) Fail("no section header table");
    // Requiring the exact entry size lets SectionHeader index the table as a plain array of
    // Elf64_Shdr.
    if (h.e_shentsize != sizeof(Elf64_Shdr)) Fail("unexpected section header size");
    // Large counts live in the first section header.
    s.Count = h.e_shnum;
    s.NameTableIndex = h.e_shstrndx;
    // An e_shnum of 0 means the real count sits in sh_size of section 0. An e_shstrndx of
    // SHN_XINDEX means the real index sits in its sh_link. Section 0 is read only when one of
    // these applies.
    if (s.Count == 0 || s.NameTableIndex == SHN_XINDEX) {
        const auto first = ReadAt<Elf64_Shdr>(image, h.e_shoff);
        if (s.Count == 0) s.Count = first.sh_size;
        if (s.NameTableIndex == SHN_XINDEX) s.NameTableIndex = first.sh_link;
    }
    if (s.Count == 0) Fail("no sections");
    // The division test bounds Count before the multiplication, so Count * sizeof(Elf64_Shdr)
    // cannot overflow.
    if (s.Count > image.size() / sizeof(Elf64_Shdr) || !InImage(image, h.e_shoff, s.Count * sizeof(Elf64_Shdr)))
        Fail("section header table outside the file");
    // Index 0 is the null section, so a name table there counts as absent. The index must also
    // fall inside the checked header table.
    if (s.NameTableIndex == SHN_UNDEF || s.NameTableIndex >= s.Count) Fail("no section name table");
    return s;
}

Elf64_Shdr SectionHeader(std::span<const uint8_t> image, const Sections& s, uint64_t index) {
    // Callers pass an index below Count. ReadAt still bounds the read.
    return ReadAt<Elf64_Shdr>(image, s.Header.e_shoff + index * sizeof(Elf64_Shdr));
}

} // namespace

TElfInfo ReadElfInfo(std::span<const uint8_t> image) {
    const Sections s = ReadSections(image);
    return {s.Header.e_type, s.Header.e_machine};
}

std::optional<std::span<const uint8_t>> FindElfSection(std::span<const uint8_t> image, std::string_view name) {
    const Sections s = ReadSections(image);
    // The name table is validated on every lookup because the image may come from any file.
    const Elf64_Shdr names = SectionHeader(image, s, s.NameTableIndex);
    if (names.sh_type != SHT_STRTAB) Fail("section name table is not a string table");
    if (!InImage(image, names.sh_offset, names.sh_size)) Fail("section name table outside the file");
    const std::span<const uint8_t> table = image.subspan(names.sh_offset, names.sh_size);
    // sh_name is later checked to be below the table size, so the final NUL guarantees that every
    // name read through sectionName ends inside the table.
    if (table.empty() || table.back() != 0) Fail("section name table is not NUL-terminated");
    // The loop starts at 1 to skip the null section. When several sections share a name, the first
    // one wins.
    for (uint64_t i = 1; i < s.Count; ++i) {
        const Elf64_Shdr sh = SectionHeader(image, s, i);
        if (sh.sh_name >= table.size()) Fail("section name outside the name table");
        const char* sectionName = reinterpret_cast<const char*>(table.data()) + sh.sh_name;
        if (name != sectionName) continue;
        // SHT_NOBITS sections have a size but no bytes in the file, so they are reported as absent
        // instead of being bounds-checked.
        if (sh.sh_type == SHT_NOBITS) return std::nullopt;
        if (!InImage(image, sh.sh_offset, sh.sh_size)) Fail("section '" + std::string(name) + "' outside the file");
        // The returned span points into image and is valid only as long as the image is.
        return image.subspan(sh.sh_offset, sh.sh_size);
    }
    return std::nullopt;
}

TMappedFile::TMappedFile(const std::string& path) {
    // O_CLOEXEC keeps the descriptor from leaking into child processes started while it is open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EPackageError("Cannot open '" + path + "': " + std::strerror(errno));
    struct stat st {};
    // Only regular files are accepted, because st_size gives the byte length only for them.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno;
        ::close(fd);
        throw EPackageError("Cannot read '" + path + "': " + (S_ISREG(st.st_mode) ? std::strerror(error) : "not a regular file"));
    }
    size_ = static_cast<size_t>(st.st_size);
    // An empty file is not mapped, so Bytes() returns an empty span with a null data pointer.
    if (size_ > 0) {
        // Only the pages a reader touches are read; a huge or sparse file costs address space, not memory.
        data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (data_ == MAP_FAILED) {
            const int error = errno;
            // data_ is reset to null so the object never holds MAP_FAILED.
            data_ = nullptr;
            ::close(fd);
            throw EPackageError("Cannot map '" + path + "' (" + std::to_string(st.st_size) + " bytes): " + std::strerror(error));
        }
    }
    ::close(fd);
}

TMappedFile::~TMappedFile() {
    // data_ is null for an empty file, and then there is nothing to unmap.
    if (data_) ::munmap(data_, size_);
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw EPackageError("Cannot open '" + path + "': " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw EPackageError("Cannot read '" + path + "': not a regular file");
    // std::ios::ate opens the stream at the end, so tellg reports the file size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw EPackageError("Cannot open '" + path + "': " + std::strerror(errno));
    const std::streamoff size = in.tellg();
    if (size < 0) throw EPackageError("Cannot read '" + path + "'");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // The stream must go back to the start before reading, because ate left it at the end.
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) throw EPackageError("Cannot read '" + path + "'");
    return bytes;
}

std::vector<uint8_t> MakeElfWithSection(std::string_view name, std::span<const uint8_t> contents) {
    // Layout: ELF header, the section's bytes, the name table, then three section headers
    // (null, the section, the name table).
    std::string names;
    // The leading NUL makes offset 0 the empty name, which the zeroed null section header uses.
    names += '\0';
    const auto sectionNameAt = static_cast<Elf64_Word>(names.size());
    names += name;
    names += '\0';
    const auto tableNameAt = static_cast<Elf64_Word>(names.size());
    names += ".shstrtab";
    names += '\0';

    const uint64_t dataAt = sizeof(Elf64_Ehdr);
    const uint64_t namesAt = dataAt + contents.size();
    // The header table offset is rounded up to a multiple of 8. Example: with a 3-byte section
    // named ".kivpkg", namesAt is 64 + 3 = 67 and the names take 19 bytes. 67 + 19 = 86 rounds up
    // to 88.
    const uint64_t headersAt = (namesAt + names.size() + 7) / 8 * 8;

    Elf64_Ehdr h{};
    std::memcpy(h.e_ident, ELFMAG, SELFMAG);
    h.e_ident[EI_CLASS] = ELFCLASS64;
    h.e_ident[EI_DATA] = ELFDATA2LSB;
    h.e_ident[EI_VERSION] = EV_CURRENT;
    h.e_ident[EI_OSABI] = ELFOSABI_SYSV;
    h.e_type = ET_REL;
    h.e_machine = EM_X86_64;
    h.e_version = EV_CURRENT;
    h.e_ehsize = sizeof(Elf64_Ehdr);
    h.e_shoff = headersAt;
    h.e_shentsize = sizeof(Elf64_Shdr);
    // Three sections fit in e_shnum directly, so readers never take the extended-count path for
    // these images.
    h.e_shnum = 3;
    h.e_shstrndx = 2;

    // sections[0] stays all zero and serves as the null section.
    Elf64_Shdr sections[3]{};
    sections[1].sh_name = sectionNameAt;
    sections[1].sh_type = SHT_PROGBITS;
    sections[1].sh_offset = dataAt;
    sections[1].sh_size = contents.size();
    sections[1].sh_addralign = 1;
    sections[2].sh_name = tableNameAt;
    sections[2].sh_type = SHT_STRTAB;
    sections[2].sh_offset = namesAt;
    sections[2].sh_size = names.size();
    sections[2].sh_addralign = 1;

    // The buffer starts zero-filled, so the gap between the name table and the headers is zero
    // bytes.
    std::vector<uint8_t> out(headersAt + sizeof(sections), 0);
    std::memcpy(out.data(), &h, sizeof h);
    // The copy is skipped for empty contents, whose data pointer may be null.
    if (!contents.empty()) std::memcpy(out.data() + dataAt, contents.data(), contents.size());
    std::memcpy(out.data() + namesAt, names.data(), names.size());
    std::memcpy(out.data() + headersAt, sections, sizeof sections);
    return out;
}

} // namespace vcl
