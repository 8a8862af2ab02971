// The package host: reads a package file's records without running it, loads and unloads packages
// (running their unit initialisation and finalisation), calls the component unit's Register at
// design time, and picks a language resource module for a package's resources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "packages/ElfFile.h"
#include "packages/PackageFrame.h"
#include "packages/PackageRecords.h"

namespace vcl {

// ---- Reading a package file -------------------------------------------------------------------------

// Everything a file says about itself, read from its resource directory (nothing of it runs).
struct TPackageFile {
    std::string Path;
    TElfInfo Elf;
    std::vector<TPackageResource> Resources;

    const TPackageResource* Find(std::string_view name) const { return FindResource(Resources, name); }
    // The decoded records; EPackageRecordError when the record is missing or malformed.
    TPackageIdentity Identity() const;
    std::string Description() const;
    TPackageOptions Options() const;
    TVersionInfo Version() const;
};

// Reads the resource directory of a file. EPackageError when the file cannot be read, is not an
// ELF file, or carries no package records.
TPackageFile ReadPackageFile(const std::string& path);
// The same from bytes in memory (`name` is used in messages).
TPackageFile ReadPackageImage(std::span<const uint8_t> image, const std::string& name);

// The component unit of a package: its first contained unit that is neither the main unit nor
// SysInit. Empty when there is none.
std::string ComponentUnitOf(const TPackageIdentity& identity);

// ---- Language resource modules ---------------------------------------------------------------------
//
// A language resource module is a file beside the package named after the package file plus a
// locale suffix: for the locale da_DK.UTF-8, "kiv_progress.so.da_DK" is tried first, then
// "kiv_progress.so.da". It is an ELF file whose .kivpkg section holds a resource directory, like a
// package's. When one is found and readable its resources replace the package's own (a resource it
// does not hold is still taken from the package). No module, or an unreadable one, is no failure.

// The locale for resource modules: the one set here, or else the first of LC_ALL, LC_MESSAGES, LANG
// that is set and not empty. "C" and "POSIX" mean no language.
void SetPackageLocale(const std::string& locale); // "" returns to the environment
std::string PackageLocale();
// The file names tried for a package, in order (empty without a language).
std::vector<std::string> ResourceModuleCandidates(const std::string& packagePath);
// The first candidate that exists and holds a readable resource directory, or "".
std::string FindResourceModule(const std::string& packagePath);
// Writes a language resource module holding these resources.
void WriteResourceModule(const std::string& path, const std::vector<TPackageResource>& resources);

// The description of a package file (from its language resource module when there is one), read
// without loading the package. EPackageError when the file is not a package.
std::string GetPackageDescription(const std::string& path);

// ---- Loading --------------------------------------------------------------------------------------

struct TPackageHandle {
    uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    bool operator==(const TPackageHandle&) const = default;
};

// Loads a package: reads and checks its identity record (a package, requiring only vcl40, whose
// units are not already loaded from another package), maps the library, records it and runs its
// Initialize. Each call returns a new handle; loading a package again initialises nothing again.
// EPackageError with a message naming the file when any step fails.
TPackageHandle LoadPackage(const std::string& path);
// Runs the package's Finalize and releases the library. When this was the last load of a library
// the host mapped itself, what the package's code left in the class registry, on the palette and
// among the property editors is removed first. EPackageError for an unknown handle.
void UnloadPackage(TPackageHandle handle);
// Design time: calls the Register procedure (exported as <Unit>_Register) of every contained unit
// that has one, in unit order.
void RegisterPackage(TPackageHandle handle);

struct TLoadedPackage {
    TPackageHandle Handle;
    std::string Path;
    TPackageIdentity Identity;
    std::string ResourceModule; // "" when the package's own resources are used
};
std::vector<TLoadedPackage> LoadedPackages();
TLoadedPackage GetLoadedPackage(TPackageHandle handle);

std::string GetPackageDescription(TPackageHandle handle);
const TPackageInfoTable* GetPackageInfoTable(TPackageHandle handle);
// An exported symbol of the package, or null.
void* GetPackageProc(TPackageHandle handle, const std::string& name);

} // namespace vcl
