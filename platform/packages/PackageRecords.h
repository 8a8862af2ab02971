// The records a package file carries about itself, and their binary encodings.
//
// A package file holds a resource directory (see ResourceDirectory below) with four resources:
//   PACKAGEINFO     the identity record: module kind, usage, build option, required packages,
//                   contained units with their marks
//   DESCRIPTION     the description text as NUL-terminated UTF-16LE
//   PACKAGEOPTIONS  toolchain options, ending with the description as an 8-bit length-prefixed string
//   VERSION         a version record of nested nodes (fixed file information, string tables,
//                   translations)
// The byte layouts are documented in platform/packages/README.md. Every decoder checks every length
// and offset against the data it was given and raises EPackageRecordError on malformed input.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Exceptions.h"

namespace vcl {

VCL_DECLARE_EXCEPTION(EPackageRecordError, EPackageError); // a malformed package record or container

// ---- Resource directory --------------------------------------------------------------------------

struct TPackageResource {
    std::string Name; // 1..16 characters of [A-Z0-9_]
    std::vector<uint8_t> Data;
};

// Encodes named resources into one directory blob; names must be unique.
std::vector<uint8_t> EncodeResourceDirectory(const std::vector<TPackageResource>& resources);
// Decodes a directory blob. Bytes after the directory's declared size are ignored (a section may be
// padded).
std::vector<TPackageResource> DecodeResourceDirectory(std::span<const uint8_t> blob);
// The resource of that name (exact), or null.
const TPackageResource* FindResource(const std::vector<TPackageResource>& resources, std::string_view name);

// ---- PACKAGEINFO ---------------------------------------------------------------------------------

enum class TModuleKind : uint8_t { Package = 0, Program = 1, Library = 2 };
enum class TPackageUsage : uint8_t { DesignAndRun, DesignOnly, RunOnly };

// Marks of a contained unit.
enum TUnitFlag : uint8_t {
    ufMainUnit = 0x01,     // the package's own unit, named like the package
    ufWeakUnit = 0x02,     // linked into the package but not exported to users of it
    ufImplicitUnit = 0x04, // pulled in by another unit rather than named in the package source
};

struct TContainedUnit {
    std::string Name;
    uint8_t Flags = 0;
    bool operator==(const TContainedUnit&) const = default;
};

struct TPackageIdentity {
    TModuleKind Kind = TModuleKind::Package;
    TPackageUsage Usage = TPackageUsage::DesignAndRun;
    bool NeverBuild = false;
    std::vector<std::string> Requires;
    std::vector<TContainedUnit> Units;
    bool operator==(const TPackageIdentity&) const = default;
};

std::vector<uint8_t> EncodePackageIdentity(const TPackageIdentity& identity);
TPackageIdentity DecodePackageIdentity(std::span<const uint8_t> data);

// ---- DESCRIPTION ---------------------------------------------------------------------------------

// UTF-8 in, NUL-terminated UTF-16LE out, and back. Invalid UTF-8 bytes and unpaired surrogates
// become U+FFFD.
std::vector<uint8_t> EncodeDescription(std::string_view utf8);
std::string DecodeDescription(std::span<const uint8_t> data);

// ---- PACKAGEOPTIONS ------------------------------------------------------------------------------

struct TPackageOptions {
    // Toolchain options as name/value pairs, in file order.
    std::vector<std::pair<std::string, std::string>> Options;
    // The description as stored: 8-bit text (code page 1252), at most 255 bytes.
    std::string Description8;
    bool operator==(const TPackageOptions&) const = default;
};

std::vector<uint8_t> EncodePackageOptions(const TPackageOptions& options);
TPackageOptions DecodePackageOptions(std::span<const uint8_t> data);

// UTF-8 to code page 1252 and back (characters outside it become '?').
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view text);

// ---- VERSION -------------------------------------------------------------------------------------

inline constexpr uint32_t VS_FFI_SIGNATURE = 0xFEEF04BD;
inline constexpr uint32_t VS_FFI_STRUCVERSION = 0x00010000;
inline constexpr uint32_t VOS__WINDOWS32 = 0x00000004;
inline constexpr uint32_t VOS_NT_WINDOWS32 = 0x00040004;
inline constexpr uint32_t VFT_UNKNOWN = 0, VFT_APP = 1, VFT_DLL = 2;

struct TFixedFileInfo {
    uint32_t Signature = VS_FFI_SIGNATURE;
    uint32_t StrucVersion = VS_FFI_STRUCVERSION;
    uint32_t FileVersionMS = 0, FileVersionLS = 0;
    uint32_t ProductVersionMS = 0, ProductVersionLS = 0;
    uint32_t FileFlagsMask = 0, FileFlags = 0;
    uint32_t FileOS = 0, FileType = 0, FileSubtype = 0;
    uint32_t FileDateMS = 0, FileDateLS = 0;
    bool operator==(const TFixedFileInfo&) const = default;
};

struct TVersionStringTable {
    std::string Key; // eight hex digits: language then code page ("040604E4")
    std::vector<std::pair<std::string, std::string>> Strings;
    bool operator==(const TVersionStringTable&) const = default;
};

struct TVersionTranslation {
    uint16_t Language = 0;
    uint16_t CodePage = 0;
    bool operator==(const TVersionTranslation&) const = default;
};

struct TVersionInfo {
    TFixedFileInfo Fixed;
    std::vector<TVersionStringTable> StringTables;
    std::vector<TVersionTranslation> Translations;
    bool operator==(const TVersionInfo&) const = default;
};

std::vector<uint8_t> EncodeVersionInfo(const TVersionInfo& info);
TVersionInfo DecodeVersionInfo(std::span<const uint8_t> data);

// "1.0.0.0" from the two 32-bit halves of a version.
std::string VersionString(uint32_t ms, uint32_t ls);

// ---- The records of one package ----------------------------------------------------------------

// What the package frame stores in every package, from its name, component unit and description:
// the four resources, in the order PACKAGEINFO, DESCRIPTION, PACKAGEOPTIONS, VERSION.
std::vector<TPackageResource> StandardPackageResources(const std::string& packageName,
                                                       const std::string& componentUnit,
                                                       const std::string& description,
                                                       const std::vector<std::string>& requiredPackages = {"vcl40"});

// The ten standard keys of a version string block, in their usual order.
const std::vector<std::string>& StandardVersionKeys();

} // namespace vcl
