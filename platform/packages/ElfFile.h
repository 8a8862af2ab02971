// A small reader for 64-bit little-endian ELF files: finds a section by name and returns its bytes,
// checking every header, offset and size against the file. Nothing of the file is executed or
// mapped; this is how the host reads a package's records before it loads the package.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "packages/PackageRecords.h"

namespace vcl {

VCL_DECLARE_EXCEPTION(EElfFormatError, EPackageRecordError); // not an ELF file we can read, or a damaged one

// The name of the section that holds a package's resource directory.
inline constexpr std::string_view kPackageSectionName = ".kivpkg";

struct TElfInfo {
    uint16_t Type = 0;    // ET_REL, ET_EXEC, ET_DYN ...
    uint16_t Machine = 0; // EM_X86_64 ...
};

// Reads the ELF header and section headers of `image`. Throws EElfFormatError when the image is
// not a well-formed 64-bit little-endian ELF file.
TElfInfo ReadElfInfo(std::span<const uint8_t> image);
// The contents of the named section, or nullopt when the file has no such section (or it occupies
// no bytes in the file). Throws EElfFormatError on malformed input.
std::optional<std::span<const uint8_t>> FindElfSection(std::span<const uint8_t> image, std::string_view name);

// A regular file mapped read-only (never executable): readers see its bytes, bounded by its real
// size, without the file being copied into memory, however large it is. EPackageError naming the
// file and the reason when it cannot be opened or mapped.
class TMappedFile {
public:
    explicit TMappedFile(const std::string& path);
    ~TMappedFile();
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;
    std::span<const uint8_t> Bytes() const { return {static_cast<const uint8_t*>(data_), size_}; }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

// Reads a whole (small) file; EPackageError naming the file and the reason when it cannot be read.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// Builds a minimal relocatable ELF file that holds only the given section (plus the section-name
// table): the form of a language resource module.
std::vector<uint8_t> MakeElfWithSection(std::string_view name, std::span<const uint8_t> contents);

} // namespace vcl
