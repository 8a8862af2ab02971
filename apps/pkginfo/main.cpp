// pkginfo: what package files say about themselves.
//
//   pkginfo FILE...     prints every record of each file (identity, units, requires, description,
//                       options, version record) read from the file without loading it
//   pkginfo --all DIR   loads every package in DIR, one after the other, and prints its identity,
//                       description, version and what its Register puts on the palette
//   pkginfo --language-module PACKAGE LOCALE DESCRIPTION
//                       writes PACKAGE.LOCALE, a language resource module holding the description
//                       (used instead of the package's own when the locale is LOCALE)
//
// Exit status: 0 when every file could be read (and, with --all, loaded), 1 otherwise; anything
// unexpected is reported on one line and also ends with 1.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <vcl/vcl.h>

namespace {

// Gives "0x" followed by upper-case hex digits, zero-padded to at least `digits`; a wider value is
// not cut short, e.g. Hex(4, 8) gives "0x00000004" and Hex(0x1234, 1) gives "0x1234". A 32-bit
// value needs at most 11 chars with the terminator, which fits in buf.
std::string Hex(uint32_t v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
    return buf;
}

// Any value other than the three listed kinds prints as "?".
const char* KindName(vcl::TModuleKind k) {
    switch (k) {
    case vcl::TModuleKind::Package: return "package";
    case vcl::TModuleKind::Program: return "program";
    case vcl::TModuleKind::Library: return "library";
    }
    return "?";
}

// Any value other than the three listed usages prints as "?".
const char* UsageName(vcl::TPackageUsage u) {
    switch (u) {
    case vcl::TPackageUsage::DesignAndRun: return "design time and run time";
    case vcl::TPackageUsage::DesignOnly: return "design time only";
    case vcl::TPackageUsage::RunOnly: return "run time only";
    }
    return "?";
}

// Only the two listed OS values are named; every other value prints as "other" beside its hex
// form.
std::string OsName(uint32_t os) {
    switch (os) {
    case vcl::VOS__WINDOWS32: return "VOS__WINDOWS32";
    case vcl::VOS_NT_WINDOWS32: return "VOS_NT_WINDOWS32";
    default: return "other";
    }
}

// Only the three listed file types are named; every other value prints as "other".
std::string TypeName(uint32_t type) {
    switch (type) {
    case vcl::VFT_UNKNOWN: return "VFT_UNKNOWN";
    case vcl::VFT_APP: return "VFT_APP";
    case vcl::VFT_DLL: return "VFT_DLL";
    default: return "other";
    }
}

// Turns the unit flag bits into a bracketed list, e.g. main plus weak gives "  [main unit, weak]";
// with no known bit set it gives "", so the unit line has nothing after the name.
std::string UnitMarks(uint8_t flags) {
    std::vector<std::string> marks;
    if (flags & vcl::ufMainUnit) marks.push_back("main unit");
    if (flags & vcl::ufWeakUnit) marks.push_back("weak");
    if (flags & vcl::ufImplicitUnit) marks.push_back("implicit");
    if (marks.empty()) return "";
    std::string out = "  [";
    for (size_t i = 0; i < marks.size(); ++i) out += (i ? ", " : "") + marks[i];
    return out + "]";
}

// Runs one record's printer; a damaged record is reported and the rest still printed.
template <class F> bool Section(const char* title, F&& print) {
    std::cout << "  " << title << "\n";
    // Only vcl::Exception is caught here; any other exception leaves the whole run and reaches
    // main.
    try {
        print();
        return true;
    } catch (const vcl::Exception& e) {
        std::cout << "    (cannot be read: " << e.Message() << ")\n";
        return false;
    }
}

void PrintIdentity(const vcl::TPackageIdentity& id) {
    std::cout << "    Module kind:    " << KindName(id.Kind) << "\n"
              << "    Usage:          " << UsageName(id.Usage) << "\n"
              << "    Build:          " << (id.NeverBuild ? "never rebuilt implicitly" : "rebuilt when needed") << "\n"
              << "    Requires:       ";
    // The required packages are printed comma-separated on one line; an empty list prints
    // "(nothing)" instead.
    for (size_t i = 0; i < id.Requires.size(); ++i) std::cout << (i ? ", " : "") << id.Requires[i];
    std::cout << (id.Requires.empty() ? "(nothing)\n" : "\n") << "    Contains units:\n";
    // Units are numbered from 1 in the order the identity lists them.
    for (size_t i = 0; i < id.Units.size(); ++i)
        std::cout << "      " << i + 1 << ". " << id.Units[i].Name << UnitMarks(id.Units[i].Flags) << "\n";
}

void PrintVersion(const vcl::TVersionInfo& v) {
    const auto& f = v.Fixed;
    // Each version is built by VersionString from its MS and LS halves; the flag, OS and type
    // fields are shown raw in hex.
    std::cout << "    File version:     " << vcl::VersionString(f.FileVersionMS, f.FileVersionLS) << "\n"
              << "    Product version:  " << vcl::VersionString(f.ProductVersionMS, f.ProductVersionLS) << "\n"
              << "    File flags mask:  " << Hex(f.FileFlagsMask, 2) << "\n"
              << "    File flags:       " << Hex(f.FileFlags, 2) << "\n"
              << "    File OS:          " << Hex(f.FileOS, 8) << " (" << OsName(f.FileOS) << ")\n"
              << "    File type:        " << Hex(f.FileType, 1) << " (" << TypeName(f.FileType) << ")\n"
              << "    File subtype:     " << Hex(f.FileSubtype, 1) << "\n"
              << "    File date:        " << Hex(f.FileDateMS, 8) << " " << Hex(f.FileDateLS, 8) << "\n";
    for (const auto& table : v.StringTables) {
        std::cout << "    String table " << table.Key << ":\n";
        for (const auto& [key, value] : table.Strings) {
            std::string padded = key;
            // Pads each key to 18 columns but never truncates it, e.g. an 11-char key gets 7
            // blanks, while a 20-char key keeps its length and is followed directly by the quote.
            padded.resize(std::max<size_t>(padded.size(), 18), ' ');
            std::cout << "      " << padded << "\"" << value << "\"\n";
        }
    }
    std::cout << "    Translation:      ";
    for (size_t i = 0; i < v.Translations.size(); ++i)
        std::cout << (i ? ", " : "") << "language " << Hex(v.Translations[i].Language, 4) << " code page "
                  << v.Translations[i].CodePage;
    std::cout << (v.Translations.empty() ? "(none)\n" : "\n");
}

// Reads the whole file first; if that fails, only the error line is printed and the result is
// false. Each record is then printed in its own Section, so one damaged record makes the result
// false while the others are still shown.
bool DescribeFile(const std::string& path) {
    vcl::TPackageFile file;
    try {
        file = vcl::ReadPackageFile(path);
    } catch (const vcl::Exception& e) {
        std::cout << path << ": " << e.Message() << "\n";
        return false;
    }
    std::cout << path << "\n";
    bool ok = true;
    std::cout << "  Resources:";
    for (const auto& r : file.Resources) std::cout << " " << r.Name << " (" << r.Data.size() << " bytes)";
    std::cout << "\n";
    ok &= Section("Identity (PACKAGEINFO)", [&] { PrintIdentity(file.Identity()); });
    ok &= Section("Description (DESCRIPTION)", [&] { std::cout << "    \"" << file.Description() << "\"\n"; });
    ok &= Section("Options (PACKAGEOPTIONS)", [&] {
        const auto o = file.Options();
        if (o.Options.empty()) std::cout << "    Toolchain options: (none)\n";
        for (const auto& [name, value] : o.Options) std::cout << "    " << name << " = \"" << value << "\"\n";
        // The 8-bit description is converted from code page 1252 to UTF-8 for display; the byte
        // count given is that of the unconverted text.
        std::cout << "    Description:      \"" << vcl::Cp1252ToUtf8(o.Description8) << "\" ("
                  << o.Description8.size() << " bytes, 8-bit)\n";
    });
    ok &= Section("Version (VERSION)", [&] { PrintVersion(file.Version()); });
    // An empty result means no language resource module was found, so that line is left out.
    const std::string module = vcl::FindResourceModule(path);
    if (!module.empty()) std::cout << "  Language resource module: " << module << "\n";
    return ok;
}

// Handles the .so files in name order one at a time: each is read, loaded, registered, described
// and unloaded before the next. A load failure sets the result to false but does not stop the
// loop; files that cannot be read are skipped and not counted.
bool LoadAll(const std::string& dir) {
    std::vector<std::string> candidates;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".so") candidates.push_back(entry.path().string());
    if (ec) {
        std::cout << dir << ": " << ec.message() << "\n";
        return false;
    }
    std::sort(candidates.begin(), candidates.end());
    bool ok = true;
    int count = 0;
    for (const auto& path : candidates) {
        vcl::TPackageFile file;
        try {
            file = vcl::ReadPackageFile(path);
        } catch (const vcl::EPackageError&) {
            continue; // not a package (vcl40 itself, for instance)
        }
        ++count;
        try {
            const auto handle = vcl::LoadPackage(path);
            const auto loaded = vcl::GetLoadedPackage(handle);
            const auto version = file.Version();
            // The palette is read before and after Register; every class past the old count is
            // reported as put there by this package.
            const std::vector<vcl::TClass> before = vcl::PaletteClasses("Brantwick");
            vcl::RegisterPackage(handle);
            const std::vector<vcl::TClass> after = vcl::PaletteClasses("Brantwick");
            std::cout << std::filesystem::path(path).filename().string() << ": \""
                      << vcl::GetPackageDescription(handle) << "\" version "
                      << vcl::VersionString(version.Fixed.FileVersionMS, version.Fixed.FileVersionLS) << "\n"
                      << "  units:";
            for (const auto& u : loaded.Identity.Units) std::cout << " " << u.Name << UnitMarks(u.Flags);
            std::cout << "\n  requires:";
            for (const auto& r : loaded.Identity.Requires) std::cout << " " << r;
            std::cout << "\n  unit table: " << vcl::GetPackageInfoTable(handle)->UnitCount << " units\n"
                      << "  Register puts on \"Brantwick\":";
            // Register added no classes to this palette.
            if (after.size() == before.size()) std::cout << " (nothing yet)";
            for (size_t i = before.size(); i < after.size(); ++i) std::cout << " " << after[i]->Name;
            std::cout << "\n";
            vcl::UnloadPackage(handle);
        } catch (const vcl::Exception& e) {
            std::cout << path << ": " << e.Message() << "\n";
            ok = false;
        }
    }
    std::cout << count << " packages loaded from " << dir << "\n";
    // The result is false when any package failed or when the directory held none at all.
    return ok && count > 0;
}

} // namespace

// `args` excludes the program name. With no arguments, usage is printed and the status is 1; with
// --help or -h it is 0.
static int Run(const std::vector<std::string>& args) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << "usage: pkginfo FILE...      print the records of package files\n"
                     "       pkginfo --all DIR    load every package in DIR and describe it\n"
                     "       pkginfo --version    print the version of pkginfo and of the vcl40 it runs with\n"
                     "       pkginfo --language-module PACKAGE LOCALE DESCRIPTION\n"
                     "                            write PACKAGE.LOCALE holding a translated description\n";
        return args.empty() ? 1 : 0;
    }
    if (args[0] == "--version") {
        std::cout << "pkginfo " << vcl::HeaderVersion << " (vcl40 " << vcl::LibraryVersion() << ")\n";
        return 0;
    }
    bool ok = true;
    if (args[0] == "--all") {
        if (args.size() != 2) {
            std::cerr << "pkginfo: --all takes one directory\n";
            return 1;
        }
        ok = LoadAll(args[1]);
    } else if (args[0] == "--language-module") {
        if (args.size() != 4) {
            std::cerr << "pkginfo: --language-module takes PACKAGE LOCALE DESCRIPTION\n";
            return 1;
        }
        try {
            (void)vcl::ReadPackageFile(args[1]).Identity(); // only beside a real package
            // The module sits beside the package, named by the package path plus the locale, e.g.
            // "kivx.so" with "de" gives "kivx.so.de".
            const std::string path = args[1] + "." + args[2];
            // The module holds a single DESCRIPTION resource, encoded as a package description is.
            vcl::WriteResourceModule(path, {{"DESCRIPTION", vcl::EncodeDescription(args[3])}});
            std::cout << "wrote " << path << "\n";
        } catch (const vcl::Exception& e) {
            std::cout << "pkginfo: " << e.Message() << "\n";
            ok = false;
        }
    } else {
        // Any other first argument means every argument is a package file; a blank line separates
        // one file's report from the next, and a single failure makes the status 1.
        for (size_t i = 0; i < args.size(); ++i) {
            if (i) std::cout << "\n";
            ok &= DescribeFile(args[i]);
        }
    }
    return ok ? 0 : 1;
}

int main(int argc, char** argv) {
    // Whatever escapes (out of memory on a hostile file, a failure below the library) ends the
    // program with one line and status 1, never an abort.
    try {
        // The arguments after the program name are copied into strings.
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "pkginfo: " << e.what() << "\n";
    } catch (...) {
        std::cout.flush();
        std::cerr << "pkginfo: unexpected failure\n";
    }
    return 1;
}
