/*
 * Reads package files (ELF shared libraries that carry a records section), finds language resource
 * modules by locale, and loads and unloads packages with dlopen. ReadPackageFile maps the file and
 * ReadPackageImage decodes only the resource directory; the TPackageFile accessors decode single
 * records when called. LoadPackage checks the records, checks for unit clashes against the
 * process-wide Records() list, opens the library, resolves its three exports, runs Initialize and
 * only then stores a record under a new handle. UnloadPackage removes the record, runs Finalize
 * and sweeps registrations once no record shares the library. The other handle functions need a
 * handle returned by LoadPackage and still loaded.
 */
#include "packages/Packages.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "core/ClassRegistry.h"
#include "design/DesignRegistry.h"
#include "packages/UnitInit.h"

namespace vcl {

// ---- Reading ----------------------------------------------------------------------------------------

namespace {
// The package records of the pack take a few kilobytes; a section far larger is not a package's.
constexpr uint64_t kMaxRecordsSize = 16u << 20;

// Throws EPackageRecordError, not EPackageError, so ReadPackageImage-style callers can tell a
// record problem from a file problem.
const TPackageResource& Require(const TPackageFile& file, std::string_view name) {
    if (const TPackageResource* r = file.Find(name)) return *r;
    throw EPackageRecordError("'" + file.Path + "' has no " + std::string(name) + " record");
}

// A record decoded, or EPackageRecordError naming the file and the record.
template <class Decode> auto Decoded(const TPackageFile& file, std::string_view name, Decode decode) {
    // Require is called outside the try, so a missing record keeps its own message instead of
    // being reported as damaged.
    const TPackageResource& r = Require(file, name);
    try {
        // The decoder's return type becomes this function's return type; only EPackageRecordError
        // is rewrapped, and any other exception passes through unchanged.
        return decode(r.Data);
    } catch (const EPackageRecordError& e) {
        throw EPackageRecordError("the " + std::string(name) + " record of '" + file.Path + "' is damaged: " + e.Message());
    }
}
} // namespace

// Nothing is cached: each call finds and decodes the record again.
TPackageIdentity TPackageFile::Identity() const { return Decoded(*this, "PACKAGEINFO", DecodePackageIdentity); }
std::string TPackageFile::Description() const { return Decoded(*this, "DESCRIPTION", DecodeDescription); }
TPackageOptions TPackageFile::Options() const { return Decoded(*this, "PACKAGEOPTIONS", DecodePackageOptions); }
TVersionInfo TPackageFile::Version() const { return Decoded(*this, "VERSION", DecodeVersionInfo); }

// Only the directory is decoded here; individual records stay raw until an accessor asks for them.
TPackageFile ReadPackageImage(std::span<const uint8_t> image, const std::string& name) {
    TPackageFile file;
    file.Path = name;
    try {
        file.Elf = ReadElfInfo(image);
        auto section = FindElfSection(image, kPackageSectionName);
        if (!section) throw EPackageError("'" + name + "' is not a package: it carries no package records");
        // The cap is 16 << 20 = 16777216 bytes, so a section of 16777217 bytes is refused before
        // any decoding.
        if (section->size() > kMaxRecordsSize)
            throw EPackageError("'" + name + "' is not a package: its package records take " +
                                std::to_string(section->size()) + " bytes, more than " +
                                std::to_string(kMaxRecordsSize) + " bytes");
        // Resources own their bytes as vectors, so they stay valid after the mapped image is gone.
        file.Resources = DecodeResourceDirectory(*section);
    } catch (const EPackageRecordError& e) {
        throw EPackageError("'" + name + "' is not a package: " + e.Message());
    }
    return file;
}

// The mapping lives only for this call; the returned file holds copies of the resources.
TPackageFile ReadPackageFile(const std::string& path) {
    // Mapped, not read: only the headers and the records section are touched, so a file of any
    // size (a package with gigabytes appended, a sparse file) costs no memory.
    const TMappedFile mapped(path);
    return ReadPackageImage(mapped.Bytes(), path);
}

// Returns the first unit, in Units order, that is neither the main unit nor SysInit, or an empty
// string when there is none; for units [Pkg (main), SysInit, Buttons, Grids] it gives "Buttons".
std::string ComponentUnitOf(const TPackageIdentity& identity) {
    for (const auto& u : identity.Units)
        if (!(u.Flags & ufMainUnit) && u.Name != "SysInit") return u.Name;
    return {};
}

// ---- Language resource modules ---------------------------------------------------------------------

namespace {
// Process-wide; empty means the environment decides the locale.
std::string& LocaleOverride() {
    static std::string locale;
    return locale;
}

// Directories and paths that stat cannot reach both count as absent.
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The resources of a language resource module, or empty when it cannot be read.
std::vector<TPackageResource> ReadResourceModule(const std::string& path) {
    // Any EPackageError yields an empty list, so an unreadable module is treated like a missing
    // one.
    try {
        return ReadPackageFile(path).Resources;
    } catch (const EPackageError&) {
        return {};
    }
}
} // namespace

void SetPackageLocale(const std::string& locale) { LocaleOverride() = locale; }

// Precedence is the override, then LC_ALL, LC_MESSAGES and LANG, taking the first that is set and
// non-empty.
std::string PackageLocale() {
    if (!LocaleOverride().empty()) return LocaleOverride();
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return {};
}

// Most specific first: for "/p/pkg.so" under "da_DK.UTF-8@euro" the result is "/p/pkg.so.da_DK"
// then "/p/pkg.so.da".
std::vector<std::string> ResourceModuleCandidates(const std::string& packagePath) {
    std::string locale = PackageLocale();
    // Drop the code set and modifier: "da_DK.UTF-8@euro" -> "da_DK".
    locale = locale.substr(0, locale.find_first_of(".@"));
    // The C and POSIX locales mean no translation, so no candidates.
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    const auto valid = [](const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        });
    };
    // Only letters, digits and '_' are accepted, so a candidate never gains a path separator or a
    // dot beyond the one added here.
    if (!valid(locale)) return {};
    std::vector<std::string> out{packagePath + "." + locale};
    const size_t underscore = locale.find('_');
    // A locale such as "_DK" with a leading underscore yields only the full candidate.
    if (underscore != std::string::npos && underscore > 0)
        out.push_back(packagePath + "." + locale.substr(0, underscore));
    return out;
}

// Returns the first candidate that exists and decodes to at least one resource, or an empty
// string.
std::string FindResourceModule(const std::string& packagePath) {
    for (const auto& candidate : ResourceModuleCandidates(packagePath))
        if (FileExists(candidate) && !ReadResourceModule(candidate).empty()) return candidate;
    return {};
}

void WriteResourceModule(const std::string& path, const std::vector<TPackageResource>& resources) {
    // The image is built before the file is opened, so a throw while encoding leaves any existing
    // file as it was.
    const auto image = MakeElfWithSection(kPackageSectionName, EncodeResourceDirectory(resources));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw EPackageError("Cannot create '" + path + "'");
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // The second check catches failures during the write itself, after a successful open.
    if (!out) throw EPackageError("Cannot write '" + path + "'");
}

namespace {
// The module's DESCRIPTION wins; when it is missing or cannot be decoded the package's own text is
// used, and that call may itself throw.
std::string DescriptionFrom(const TPackageFile& package, const std::vector<TPackageResource>& module) {
    if (const TPackageResource* r = FindResource(module, "DESCRIPTION")) {
        try {
            return DecodeDescription(r->Data);
        } catch (const EPackageRecordError&) {
            // A damaged translation falls back to the package's own text.
        }
    }
    return package.Description();
}
} // namespace

std::string GetPackageDescription(const std::string& path) {
    const TPackageFile file = ReadPackageFile(path);
    const std::string module = FindResourceModule(path);
    // The chosen module is read again here, since FindResourceModule keeps only its path.
    return DescriptionFrom(file, module.empty() ? std::vector<TPackageResource>{} : ReadResourceModule(module));
}

// ---- Loading --------------------------------------------------------------------------------------

namespace {

// Nonzero only while LoadPackage is inside dlopen, so code run by a library's static initializers
// sees PackageLoadInProgress() as true.
int g_loadDepth = 0;

struct LoadRecord {
    TPackageHandle Handle;
    std::string Path;
    TPackageFile File;
    TPackageIdentity Identity;
    std::string ResourceModule;
    std::vector<TPackageResource> ModuleResources;
    void* Library = nullptr;
    bool MappedBeforeHost = false; // the library was in the process before the host loaded it
    // Device and inode identify the file, so the same file loaded again is told apart from a
    // different file with the same units.
    dev_t Device = 0;
    ino_t Inode = 0;
    TPackageInitProc Initialize = nullptr;
    TPackageInitProc Finalize = nullptr;
    TGetPackageInfoTableProc InfoTable = nullptr;
};

// Loaded packages in load order; unique_ptr keeps each record's address stable while the vector
// grows or shrinks.
std::vector<std::unique_ptr<LoadRecord>>& Records() {
    static std::vector<std::unique_ptr<LoadRecord>> records;
    return records;
}

// Ids start at 1 and only increase, so an unloaded handle is never handed out again.
uint64_t g_nextId = 1;

// Linear search; an unknown or already unloaded handle throws EPackageError.
LoadRecord& Lookup(TPackageHandle handle) {
    for (auto& r : Records())
        if (r->Handle == handle) return *r;
    throw EPackageError("Invalid package handle " + std::to_string(handle.Id));
}

struct LoadScope {
    // Scoped so the depth drops again however the block is left.
    LoadScope() { ++g_loadDepth; }
    ~LoadScope() { --g_loadDepth; }
};

// Closes a dlopen handle unless released.
struct LibraryGuard {
    // Set to null to hand the handle over to a record instead of closing it.
    void* Library;
    ~LibraryGuard() {
        if (Library) dlclose(Library);
    }
};

std::string DlError() {
    // dlerror returns null when no error is pending, which is why LoadPackage clears it before
    // dlopen.
    const char* e = dlerror();
    return e ? e : "unknown error";
}

const char* KindName(TModuleKind kind) {
    switch (kind) {
    case TModuleKind::Package: return "package";
    case TModuleKind::Program: return "program";
    case TModuleKind::Library: return "library";
    }
    // Reached only for values outside the enumerators.
    return "?";
}

// Removes from the class registry, the palette and the property editors everything that lies in
// the library whose code contains `anchor`.
void SweepModule(void* anchor) {
    // dladdr maps the anchor to the load base of its library; every registered class and design
    // item whose address resolves to the same base is removed, and nothing is swept if the anchor
    // cannot be resolved.
    Dl_info self{};
    if (!dladdr(anchor, &self) || !self.dli_fbase) return;
    const void* base = self.dli_fbase;
    const auto inModule = [base](const void* p) {
        Dl_info info{};
        return p && dladdr(p, &info) && info.dli_fbase == base;
    };
    for (TClass cls : RegisteredClasses())
        if (inModule(cls)) UnRegisterClass(*cls);
    UnRegisterDesignItems(inModule);
}

} // namespace

bool PackageLoadInProgress() { return g_loadDepth > 0; }

TPackageHandle LoadPackage(const std::string& path) {
    const std::string prefix = "Cannot load package '" + path + "': ";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw EPackageError(prefix + "the file does not exist");
    if (!S_ISREG(st.st_mode)) throw EPackageError(prefix + "not a regular file");

    auto rec = std::make_unique<LoadRecord>();
    rec->Path = path;
    rec->Device = st.st_dev;
    rec->Inode = st.st_ino;
    // Every record is decoded here; a decoding failure becomes one EPackageError prefixed with the
    // path.
    try {
        rec->File = ReadPackageFile(path);
        rec->Identity = rec->File.Identity();
        // Every record is checked now, so that a damaged one is refused here, naming the file,
        // rather than failing a later call.
        (void)rec->File.Description();
        (void)rec->File.Options();
        (void)rec->File.Version();
    } catch (const EPackageError& e) {
        throw EPackageError(prefix + e.Message());
    } catch (const std::exception& e) { // out of memory, or anything else below the reader
        throw EPackageError(prefix + "the file cannot be read: " + e.what());
    }
    const TPackageIdentity& id = rec->Identity;
    if (id.Kind != TModuleKind::Package)
        throw EPackageError(prefix + "the file is a " + KindName(id.Kind) + ", not a package");
    // Only "vcl40" can be satisfied; any other required package refuses the load.
    for (const auto& required : id.Requires)
        if (required != "vcl40")
            throw EPackageError(prefix + "it requires package '" + required + "', which is not available");
    if (rec->File.Elf.Type != 3 /* ET_DYN */) throw EPackageError(prefix + "the file is not a shared library");

    // A unit may be in one package only (SysInit is in every package). Another file holding a unit
    // of a loaded package is refused; the same file again is fine.
    for (const auto& other : Records()) {
        if (other->Device == rec->Device && other->Inode == rec->Inode) continue;
        for (const auto& unit : id.Units) {
            // SysInit and units the new package marks weak are exempt; the other package's flags
            // are not consulted.
            if (unit.Name == "SysInit" || (unit.Flags & ufWeakUnit)) continue;
            for (const auto& theirs : other->Identity.Units)
                if (SameText(theirs.Name, unit.Name))
                    throw EPackageError(prefix + "it contains unit '" + unit.Name +
                                        "', which is also contained in package '" + other->Path + "'");
        }
    }

    const std::string module = FindResourceModule(path);
    if (!module.empty()) {
        rec->ResourceModule = module;
        rec->ModuleResources = ReadResourceModule(module);
    }

    // RTLD_NOLOAD returns a handle only if the library is already mapped, and that raises its
    // reference count, hence the dlclose below.
    void* already = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    rec->MappedBeforeHost = already != nullptr;
    if (already) {
        // Mapped before: either by an earlier LoadPackage or by something else in the process.
        rec->MappedBeforeHost = std::none_of(Records().begin(), Records().end(), [&](const auto& r) {
            return r->Library == already && !r->MappedBeforeHost;
        });
        dlclose(already);
    }
    LibraryGuard guard{nullptr};
    {
        LoadScope scope;
        // Clears any stale error so DlError reports this dlopen's failure.
        dlerror();
        guard.Library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!guard.Library) throw EPackageError(prefix + DlError());
    rec->Library = guard.Library;
    rec->Initialize = reinterpret_cast<TPackageInitProc>(dlsym(guard.Library, "Initialize"));
    rec->Finalize = reinterpret_cast<TPackageInitProc>(dlsym(guard.Library, "Finalize"));
    rec->InfoTable = reinterpret_cast<TGetPackageInfoTableProc>(dlsym(guard.Library, "GetPackageInfoTable"));
    // All three exports are required; on a throw the guard closes the library.
    for (auto [proc, name] : {std::pair{reinterpret_cast<void*>(rec->Initialize), "Initialize"},
                              std::pair{reinterpret_cast<void*>(rec->Finalize), "Finalize"},
                              std::pair{reinterpret_cast<void*>(rec->InfoTable), "GetPackageInfoTable"}})
        if (!proc) throw EPackageError(prefix + "it does not export " + name);

    try {
        // A throwing Initialize is reported with the path, and the guard closes the library.
        rec->Initialize();
    } catch (const std::exception& e) {
        throw EPackageError(prefix + "its initialization failed: " + e.what());
    } catch (...) {
        throw EPackageError(prefix + "its initialization failed with an exception that is not a std::exception");
    }
    // Reached only on success, so a failed load neither keeps the library open nor uses up a
    // handle id.
    guard.Library = nullptr;
    rec->Handle = TPackageHandle{g_nextId++};
    const TPackageHandle handle = rec->Handle;
    Records().push_back(std::move(rec));
    return handle;
}

void UnloadPackage(TPackageHandle handle) {
    LoadRecord& rec = Lookup(handle);
    // Take the record out first: whatever Finalize does, the handle is gone afterwards.
    auto it = std::find_if(Records().begin(), Records().end(), [&](const auto& r) { return r.get() == &rec; });
    std::unique_ptr<LoadRecord> owned = std::move(*it);
    Records().erase(it);
    LibraryGuard guard{owned->Library};

    owned->Finalize();
    // dlopen returns the same handle for the same library, so a package loaded twice keeps its
    // registrations until its last record is unloaded.
    const bool lastHostLoad = std::none_of(Records().begin(), Records().end(),
                                           [&](const auto& r) { return r->Library == owned->Library; });
    // Finalize lies in the library's code, so it serves as the anchor; the sweep runs before the
    // guard's dlclose at the end of scope.
    if (lastHostLoad && !owned->MappedBeforeHost) SweepModule(reinterpret_cast<void*>(owned->Finalize));
}

void RegisterPackage(TPackageHandle handle) {
    const LoadRecord& rec = Lookup(handle);
    for (const auto& unit : rec.Identity.Units) {
        // For a unit "Buttons" the symbol looked up is "Buttons_Register"; units without one are
        // skipped silently.
        if ((unit.Flags & ufMainUnit) || unit.Name == "SysInit") continue;
        const std::string symbol = unit.Name + "_Register";
        if (auto proc = reinterpret_cast<TRegisterProc>(dlsym(rec.Library, symbol.c_str()))) proc();
    }
}

// A copy in load order; later loads and unloads do not change it.
std::vector<TLoadedPackage> LoadedPackages() {
    std::vector<TLoadedPackage> out;
    for (const auto& r : Records()) out.push_back({r->Handle, r->Path, r->Identity, r->ResourceModule});
    return out;
}

TLoadedPackage GetLoadedPackage(TPackageHandle handle) {
    const LoadRecord& r = Lookup(handle);
    return {r.Handle, r.Path, r.Identity, r.ResourceModule};
}

std::string GetPackageDescription(TPackageHandle handle) {
    const LoadRecord& r = Lookup(handle);
    // Uses the module resources read at load time, so a later locale change has no effect on a
    // loaded package.
    return DescriptionFrom(r.File, r.ModuleResources);
}

const TPackageInfoTable* GetPackageInfoTable(TPackageHandle handle) { return Lookup(handle).InfoTable(); }

void* GetPackageProc(TPackageHandle handle, const std::string& name) {
    // Returns null for a name the library does not export; a bad handle throws first.
    return dlsym(Lookup(handle).Library, name.c_str());
}

} // namespace vcl
