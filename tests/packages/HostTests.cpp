// The package host with a test package built like the pack's packages (fixture/): loading,
// run-once unit initialisation, the class registry without Register, Register and the palette,
// unloading, linked use without the host, refused files, language resource modules.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "core/ClassRegistry.h"
#include "core/Component.h"
#include "core/Properties.h"
#include "design/DesignRegistry.h"
#include "design/PropertyEditors.h"
#include "packages/Packages.h"
#include "packages/PlatformUnits.h"
#include "packages/UnitInit.h"

using namespace vcl;
namespace fs = std::filesystem;

namespace {

// A test package built like the pack's packages; it carries TKIVTestAlpha and TKIVTestBeta.
const std::string kFixture = KIV_TEST_LIB_DIR "/kivtest_fixture.so";
const std::string kLib = KIV_BUILD_DIR "/lib/";

// Returns 999 when the export is missing, a value no counter reaches in these tests.
int32_t Query(TPackageHandle h, const char* name) {
    auto fn = reinterpret_cast<TUnitCounterProc>(GetPackageProc(h, name));
    return fn ? fn() : 999;
}

// RTLD_NOLOAD returns a handle only if the library is already mapped, without mapping it; dlclose
// then drops the reference that dlopen added, so the probe leaves the mapping as it found it.
bool Mapped(const std::string& path) {
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

bool OnPalette(const char* className) {
    for (TClass c : PaletteClasses("Brantwick"))
        if (c->Name == className) return true;
    return false;
}

// A temporary directory, removed with its contents.
struct TempDir {
    fs::path Path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "kivpkg-XXXXXX").string();
        Path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(Path); }
    // dir / "name" gives the path of a file inside the directory as a string.
    std::string operator/(const std::string& name) const { return (Path / name).string(); }
};

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class Host : public ::testing::Test {
protected:
    // Unloads whatever a test left loaded and clears the locale override, so every Host test
    // starts with no packages and the environment's locale.
    void TearDown() override {
        for (const auto& p : LoadedPackages()) UnloadPackage(p.Handle);
        SetPackageLocale("");
    }
};

} // namespace

TEST_F(Host, ClassesWorkAtRunTimeWithoutRegister) {
    EXPECT_EQ(GetClass("TKIVTestAlpha"), nullptr);
    const TPackageHandle h = LoadPackage(kFixture);
    // GetClass reports an unknown name as null; FindClass is used here once the class is known.
    TClass alpha = FindClass("TKIVTestAlpha");
    // The owner holds the created component; it is destroyed before UnloadPackage so no instance
    // outlives the library that defines its class.
    TComponent owner(nullptr);
    TComponent* c = alpha->Create(&owner);
    EXPECT_EQ(GetStrProp(c, "About"), "alpha");
    SetStrProp(c, "About", "changed");
    EXPECT_EQ(GetStrProp(c, "About"), "changed");
    // Loading makes the class usable but does not put it on the palette; only Register does.
    EXPECT_FALSE(OnPalette("TKIVTestAlpha"));
    owner.DestroyComponents();
    UnloadPackage(h);
    EXPECT_EQ(GetClass("TKIVTestAlpha"), nullptr);
    EXPECT_FALSE(Mapped(kFixture));
}

TEST_F(Host, RegisterPutsTheClassesOnThePaletteInOrderAndUnloadTakesThemOff) {
    const TPackageHandle h = LoadPackage(kFixture);
    const size_t before = PaletteClasses("Brantwick").size();
    RegisterPackage(h);
    const auto page = PaletteClasses("Brantwick");
    // Register appends exactly two classes, Alpha then Beta, after whatever was already there.
    ASSERT_EQ(page.size(), before + 2);
    EXPECT_EQ(page[before]->Name, "TKIVTestAlpha");
    EXPECT_EQ(page[before + 1]->Name, "TKIVTestBeta");
    const TPropInfo* about = GetPropInfo(FindClass("TKIVTestAlpha"), "About");
    // Register also installs the About property editor for TKIVTestAlpha.
    const TPropertyEditorClass* editor = GetEditorClass(FindClass("TKIVTestAlpha"), *about);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Name, "TTestAboutProperty");
    UnloadPackage(h);
    EXPECT_FALSE(OnPalette("TKIVTestAlpha"));
    EXPECT_FALSE(OnPalette("TKIVTestBeta"));
    EXPECT_EQ(PaletteClasses("Brantwick").size(), before);
}

TEST_F(Host, LoadingTwiceAndUnloadingOnceLeavesTheUnitsInitialised) {
    const TPackageHandle a = LoadPackage(kFixture);
    const TPackageHandle b = LoadPackage(kFixture);
    // Each load counts once on both the component unit and the DsgnIntf platform unit, so two
    // loads give -2.
    EXPECT_EQ(Query(b, "GetComponentUnitCounter"), -2);
    EXPECT_EQ(units::PlatformUnitCounter("DsgnIntf"), -2);
    UnloadPackage(a);
    EXPECT_EQ(Query(b, "GetComponentUnitCounter"), -1);
    EXPECT_EQ(Query(b, "GetComponentUnitStartUps"), 1); // start-up work ran once in all
    EXPECT_NE(GetClass("TKIVTestAlpha"), nullptr);
    // The library stays mapped while handle b still holds it.
    EXPECT_TRUE(Mapped(kFixture));
    UnloadPackage(b);
    EXPECT_EQ(GetClass("TKIVTestAlpha"), nullptr);
    EXPECT_EQ(units::PlatformUnitCounter("DsgnIntf"), 0);
    EXPECT_FALSE(Mapped(kFixture));
}

// A plain dlopen runs the library's own initialisers: the counter is -1 and the classes are known
// without LoadPackage. LoadPackage then adds one count (-2) and its unload takes one away (-1);
// only dlclose drops the last reference, unmapping the library and removing its classes.
TEST_F(Host, ALinkedLibraryInitialisesItselfAndTheHostCountsOnTop) {
    // Mapping the library as the dynamic loader does for a program linked against it.
    void* linked = dlopen(kFixture.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(linked, nullptr) << dlerror();
    auto counter = reinterpret_cast<TUnitCounterProc>(dlsym(linked, "GetComponentUnitCounter"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter(), -1);
    EXPECT_NE(GetClass("TKIVTestAlpha"), nullptr);

    const TPackageHandle h = LoadPackage(kFixture);
    EXPECT_EQ(counter(), -2);
    UnloadPackage(h);
    EXPECT_EQ(counter(), -1);
    EXPECT_NE(GetClass("TKIVTestAlpha"), nullptr); // the program still uses it

    dlclose(linked);
    EXPECT_FALSE(Mapped(kFixture));
    EXPECT_EQ(GetClass("TKIVTestAlpha"), nullptr);
}

TEST_F(Host, RefusesFilesThatAreNoLoadablePackages) {
    TempDir dir;
    // Writes the standard resources with the first one, the identity record, replaced by the
    // encoded id, and returns the file's path.
    auto identityFile = [&](const std::string& name, const TPackageIdentity& id) {
        auto res = StandardPackageResources("kivx", "Kivx", "X");
        res[0].Data = EncodePackageIdentity(id);
        WriteResourceModule(dir / name, res);
        return dir / name;
    };
    // Three identities: a program instead of a package, a package requiring rtl40 besides vcl40,
    // and a well-formed package that is written as a resource module only.
    TPackageIdentity program{TModuleKind::Program, TPackageUsage::DesignAndRun, true, {"vcl40"}, {}};
    TPackageIdentity foreign{TModuleKind::Package, TPackageUsage::DesignAndRun, true, {"vcl40", "rtl40"}, {}};
    TPackageIdentity fine{TModuleKind::Package, TPackageUsage::DesignAndRun, true, {"vcl40"}, {{"kivx", ufMainUnit}}};
    WriteFile(dir / "notes.txt", {'h', 'e', 'l', 'l', 'o'});
    auto damaged = StandardPackageResources("kivy", "Kivy", "Y");
    // The identity record is replaced by three bytes that do not decode.
    damaged[0].Data = {1, 2, 3};
    WriteResourceModule(dir / "damaged.so", damaged);

    // Each path is paired with a phrase its error must contain; every message must also contain
    // the path itself.
    const std::pair<std::string, std::string> cases[] = {
        {dir / "missing.so", "does not exist"},
        {dir.Path.string(), "not a regular file"},
        {dir / "notes.txt", "not an ELF file"},
        {kLib + "vcl40.so", "carries no package records"},
        {dir / "damaged.so", "PACKAGEINFO"},
        {identityFile("program.so", program), "is a program, not a package"},
        {identityFile("foreign.so", foreign), "requires package 'rtl40'"},
        {identityFile("fine.so", fine), "not a shared library"},
    };
    for (const auto& [path, expected] : cases) {
        try {
            LoadPackage(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const EPackageError& e) {
            EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(expected), std::string::npos) << e.Message();
        }
    }
    // A refused load leaves nothing in the loaded list.
    EXPECT_TRUE(LoadedPackages().empty());
}

// A copy under another path holds the same unit names and is refused; loading the original path
// again counts as another load of the package already loaded.
TEST_F(Host, RefusesASecondCopyOfALoadedUnit) {
    TempDir dir;
    fs::copy_file(kLib + "kiv_progress.so", dir / "kiv_progress.so");
    const TPackageHandle original = LoadPackage(kLib + "kiv_progress.so");
    try {
        LoadPackage(dir / "kiv_progress.so");
        ADD_FAILURE() << "second copy loaded";
    } catch (const EPackageError& e) {
        EXPECT_NE(e.Message().find("also contained in package"), std::string::npos) << e.Message();
    }
    // The same file again is another load of the same package.
    const TPackageHandle again = LoadPackage(kLib + "kiv_progress.so");
    UnloadPackage(again);
    UnloadPackage(original);
}

TEST_F(Host, InvalidHandles) {
    // A handle never issued and a handle already unloaded are both rejected by unload, register
    // and description lookups.
    EXPECT_THROW(UnloadPackage(TPackageHandle{987654}), EPackageError);
    const TPackageHandle h = LoadPackage(kFixture);
    UnloadPackage(h);
    EXPECT_THROW(UnloadPackage(h), EPackageError);
    EXPECT_THROW(RegisterPackage(h), EPackageError);
    EXPECT_THROW(GetPackageDescription(h), EPackageError);
}

// Codeset (.UTF-8) and modifier (@euro) are dropped; language_territory is tried before language
// alone. "C", "POSIX" and a value like "../x" yield no candidates.
TEST(LanguageModules, CandidatesFollowTheLocale) {
    const std::pair<const char*, std::vector<std::string>> rows[] = {
        {"da_DK.UTF-8", {"p.so.da_DK", "p.so.da"}},
        {"de_AT@euro", {"p.so.de_AT", "p.so.de"}},
        {"fr", {"p.so.fr"}},
        {"C", {}},
        {"POSIX", {}},
        {"../x", {}},
    };
    for (const auto& [locale, expected] : rows) {
        SetPackageLocale(locale);
        EXPECT_EQ(ResourceModuleCandidates("p.so"), expected) << locale;
    }
    SetPackageLocale("");
}

// Precedence shown here: LC_ALL if non-empty, then LC_MESSAGES, then LANG; an explicit
// SetPackageLocale beats all three and "" clears it. The environment is restored at the end.
TEST(LanguageModules, LocaleComesFromTheEnvironmentWhenNotSet) {
    SetPackageLocale("");
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "sv_SE.UTF-8", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(PackageLocale(), "sv_SE.UTF-8");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(PackageLocale(), "en_US.UTF-8");
    setenv("LC_ALL", "nb_NO", 1);
    EXPECT_EQ(PackageLocale(), "nb_NO");
    SetPackageLocale("da_DK");
    EXPECT_EQ(PackageLocale(), "da_DK");
    SetPackageLocale("");
    unsetenv("LC_ALL");
    unsetenv("LANG");
}

// Language modules sit beside a copy of kiv_url.so; a locale picks the most specific readable
// module that exists, else the package's own resources with an empty ResourceModule.
TEST_F(Host, ALanguageModuleSuppliesTheDescription) {
    TempDir dir;
    const std::string package = dir / "kiv_url.so";
    fs::copy_file(kLib + "kiv_url.so", package);
    WriteResourceModule(package + ".da", {{"DESCRIPTION", EncodeDescription("KIV Internetadresse")}});
    WriteResourceModule(package + ".da_DK", {{"DESCRIPTION", EncodeDescription("KIV Webadresse")}});
    WriteFile(package + ".sv", {'j', 'u', 'n', 'k'});

    struct Row {
        const char* locale;
        const char* description;
        std::string module;
    };
    const Row rows[] = {
        {"da_DK.UTF-8", "KIV Webadresse", package + ".da_DK"},
        {"da_GL", "KIV Internetadresse", package + ".da"},
        {"de_DE", "KIV URL", ""},
        {"sv_SE", "KIV URL", ""}, // unreadable module: the package's own resources
        {"C", "KIV URL", ""},
    };
    for (const auto& row : rows) {
        SetPackageLocale(row.locale);
        // The description is looked up both by path without loading and through a loaded handle;
        // the two must agree.
        EXPECT_EQ(GetPackageDescription(package), row.description) << row.locale;
        const TPackageHandle h = LoadPackage(package);
        EXPECT_EQ(GetPackageDescription(h), row.description) << row.locale;
        EXPECT_EQ(GetLoadedPackage(h).ResourceModule, row.module) << row.locale;
        UnloadPackage(h);
    }
}

// The ".fi" module exists and is found, but holds no DESCRIPTION, so the package's own description
// is kept.
TEST_F(Host, AModuleWithoutADescriptionLeavesThePackagesOwn) {
    TempDir dir;
    const std::string package = dir / "kiv_topmost.so";
    fs::copy_file(kLib + "kiv_topmost.so", package);
    WriteResourceModule(package + ".fi", {{"OTHER", {1, 2}}});
    SetPackageLocale("fi_FI");
    EXPECT_EQ(FindResourceModule(package), package + ".fi");
    EXPECT_EQ(GetPackageDescription(package), "KIV TopMost");
}

// ---- Unit tables and counters, without a library ------------------------------------------------

namespace {
// Records the order in which the unit procedures below run.
std::vector<std::string> g_calls;
void InitA() { g_calls.push_back("init A"); }
void FinA() { g_calls.push_back("fin A"); }
void InitB() { g_calls.push_back("init B"); }
void FinB() { g_calls.push_back("fin B"); }
// A unit whose initialisation fails, used to check the rollback.
void InitFails() { throw EInvalidOperation("unit start-up failed"); }

// A minimal component class, not part of any package, for the TUnitInit test.
class TUnitTestThing : public TComponent {
    VCL_CLASS(TUnitTestThing, TComponent)
public:
    using TComponent::TComponent;
};
// The class information is built once, on first use, and the same object is returned afterwards.
const TClassInfo& TUnitTestThing::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TUnitTestThing>("TUnitTestThing").Build();
    return info;
}
// Counts the start-up and shut-down callbacks passed to TUnitInit.
int g_startUps = 0, g_shutDowns = 0;
} // namespace

// Units initialise in table order and finalise in the reverse order.
TEST(UnitTable, InitialisesInOrderFinalisesInReverse) {
    g_calls.clear();
    const TPackageUnitEntry entries[] = {{&InitA, &FinA}, {&InitB, &FinB}};
    const TPackageInfoTable table{2, entries};
    InitializePackageUnits(table);
    FinalizePackageUnits(table);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"init A", "init B", "fin B", "fin A"}));
}

// The third unit throws: its own finalisation does not run, the two units before it are finalised
// in reverse order, and the exception reaches the caller.
TEST(UnitTable, AFailingUnitRollsBackTheUnitsBeforeIt) {
    g_calls.clear();
    const TPackageUnitEntry entries[] = {{&InitA, &FinA}, {&InitB, &FinB}, {&InitFails, &FinA}};
    const TPackageInfoTable table{3, entries};
    EXPECT_THROW(InitializePackageUnits(table), EInvalidOperation);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"init A", "init B", "fin B", "fin A"}));
}

// Each Initialize subtracts one and each Finalize adds one. Start-up runs only on the move from 0
// to -1 and shut-down only on the move from -1 to 0, which also add and remove the classes.
TEST(UnitInit, CounterDrivesStartUpAndShutDownOnce) {
    TUnitInit unit;
    const TClass classes[] = {&TUnitTestThing::StaticClassInfo()};
    g_startUps = g_shutDowns = 0;
    auto startUp = [] { ++g_startUps; };
    auto shutDown = [] { ++g_shutDowns; };
    EXPECT_EQ(GetClass("TUnitTestThing"), nullptr);
    unit.Initialize(classes, startUp);
    unit.Initialize(classes, startUp);
    EXPECT_EQ(unit.Counter(), -2);
    EXPECT_EQ(g_startUps, 1);
    EXPECT_NE(GetClass("TUnitTestThing"), nullptr); // registered without any Register
    unit.Finalize(classes, shutDown);
    EXPECT_EQ(g_shutDowns, 0);
    EXPECT_NE(GetClass("TUnitTestThing"), nullptr);
    unit.Finalize(classes, shutDown);
    EXPECT_EQ(unit.Counter(), 0);
    EXPECT_EQ(g_shutDowns, 1);
    EXPECT_EQ(GetClass("TUnitTestThing"), nullptr);
    // A finalisation without an initialisation only counts.
    unit.Finalize(classes, shutDown);
    EXPECT_EQ(unit.Counter(), 1);
    EXPECT_EQ(g_shutDowns, 1);
    // ... and the next initialisation brings the counter to 0 without start-up work.
    unit.Initialize(classes, startUp);
    EXPECT_EQ(unit.Counter(), 0);
    EXPECT_EQ(g_startUps, 1);
}

// Runs a separate program linked against the fixture; 2>&1 merges its stderr into the captured
// output.
TEST(LinkedProgram, UsesTheComponentsWithoutLoadPackageOrRegister) {
    FILE* pipe = popen(KIV_TEST_LIB_DIR "/kivtest_linked_probe 2>&1", "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = pclose(pipe);
    // pclose returns the wait status, decoded with WIFEXITED and WEXITSTATUS; the output is
    // attached to a failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    // Exact output: the counter is -1, start-up ran once, nothing is on the palette, About reads
    // "alpha", and a class lookup succeeds.
    EXPECT_EQ(out, "counter -1\nstartups 1\npalette 0\nabout alpha\nclass TKIVTestBeta\n");
}
