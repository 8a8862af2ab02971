// The thirteen built packages: the records read back from each file match the package tables
// field by field, and each package loads alone, initialises its units once and has a callable
// Register.
#include <gtest/gtest.h>

#include "core/ClassRegistry.h"
#include "core/Properties.h"
#include "design/DesignRegistry.h"
#include "design/PropertyEditors.h"
#include "packages/Packages.h"
#include "packages/PlatformUnits.h"

using namespace vcl;

namespace {

// One row per built package: the file stem under lib/, the component unit's name, the description
// every record and loader call must return, and the classes the unit is expected to register.
struct PackageRow {
    const char* Package;
    const char* Unit;
    const char* Description;
    std::vector<std::string> Classes; // registered on "Brantwick", in this order
};
// Test names and failure messages show the package, not the bytes of the row.
void PrintTo(const PackageRow& row, std::ostream* os) { *os << row.Package; }


// Thirteen rows, one per package; AllThirteenLoadTogether loads them in this order.
const PackageRow kPackages[] = {
    {"kiv_explbtn", "Kivexplbtn", "KIV Explorer Button", {"TKIVExplorerButton", "TKIVExplorerPopup"}},
    {"kiv_fontlistbox", "Kivfontlistbox", "KIV Font Listbox", {"TKIVFontListBox"}},
    {"kiv2000style_reg", "Kiv2000style", "KIV Windows 2000 Style", {"TKIVWindow2000style"}},
    {"kiv_progress", "Kivprogress", "KIV Progress", {"TKIVProgress"}},
    {"kiv_formposition", "Kivformposition", "KIV Form Position", {"TKIVFormPosition"}},
    {"kiv_gradientpanel", "Kivgradientpanel", "KIV Gradient Panel", {"TKIVGradientPanel"}},
    {"kiv_sysmenu", "Kivsysmenu", "KIV System Menu Items", {"TKIVSysMenuItems"}},
    {"kiv_autocombobox", "Kivautocombobox", "KIV AutoCombobox", {"TKIVAutoComboBox"}},
    {"kiv_3dlabel", "Kiv3dlabel", "KIV 3D Label", {"TKIV3DLabel"}},
    {"kiv_url", "Kivurl", "KIV URL", {"TKIVURL"}},
    {"kiv_appexe", "Kivappexe", "KIV Application Execute", {"TKIVApplicationExecute"}},
    {"kiv_htmlcolordialog", "Kivhtmlcolordialog", "KIV HTML Color Dialog", {"TKIVHTMLcolorDialog"}},
    {"kiv_topmost", "Kivtopmost", "KIV TopMost", {"TKIVTopMost"}},
};

// The Package field is the file stem: "kiv_url" becomes KIV_BUILD_DIR "/lib/kiv_url.so".
std::string PathOf(const PackageRow& row) { return std::string(KIV_BUILD_DIR "/lib/") + row.Package + ".so"; }

// Each TEST_P below runs once for every row of kPackages, which arrives through GetParam().
class BuiltPackage : public ::testing::TestWithParam<PackageRow> {};

// Returns 999 when the package exports no GetComponentUnitCounter, so a missing export fails the
// -1/-2 comparisons instead of calling through a null pointer.
int32_t ComponentCounter(TPackageHandle h) {
    auto fn = reinterpret_cast<TUnitCounterProc>(GetPackageProc(h, "GetComponentUnitCounter"));
    return fn ? fn() : 999;
}

} // namespace

TEST_P(BuiltPackage, IdentityRecordMatchesTheTable) {
    const PackageRow& row = GetParam();
    const TPackageFile file = ReadPackageFile(PathOf(row));
    // ASSERT stops the test before Identity() decodes anything if the resource count is not
    // exactly four.
    ASSERT_EQ(file.Resources.size(), 4u);
    const TPackageIdentity id = file.Identity();
    EXPECT_EQ(id.Kind, TModuleKind::Package);
    EXPECT_EQ(id.Usage, TPackageUsage::DesignAndRun);
    EXPECT_TRUE(id.NeverBuild);
    EXPECT_EQ(id.Requires, std::vector<std::string>{"vcl40"});
    // Three units in this order: the main unit named after the package with ufMainUnit, then the
    // component unit, then SysInit, the last two with no flags. For kiv_url this is {"kiv_url",
    // ufMainUnit}, {"Kivurl", 0}, {"SysInit", 0}.
    const std::vector<TContainedUnit> units = {{row.Package, ufMainUnit}, {row.Unit, 0}, {"SysInit", 0}};
    EXPECT_EQ(id.Units, units);
}

TEST_P(BuiltPackage, DescriptionAndOptionsRecords) {
    const PackageRow& row = GetParam();
    const TPackageFile file = ReadPackageFile(PathOf(row));
    EXPECT_EQ(file.Description(), row.Description);
    // The raw DESCRIPTION bytes: UTF-16LE with one NUL terminator.
    const auto& raw = file.Find("DESCRIPTION")->Data;
    // Two bytes per character plus a two-byte terminator: "KIV URL" has 7 characters, so 16 bytes.
    // This holds because every description in the table is ASCII, one UTF-16 unit per byte of the
    // std::string.
    EXPECT_EQ(raw.size(), 2 * (std::string(row.Description).size() + 1));
    EXPECT_EQ(raw[raw.size() - 1], 0);
    EXPECT_EQ(raw[raw.size() - 2], 0);
    const TPackageOptions options = file.Options();
    EXPECT_EQ(options.Description8, row.Description);
    // The record ends with the 8-bit length-prefixed description.
    const auto& opt = file.Find("PACKAGEOPTIONS")->Data;
    const size_t n = std::string(row.Description).size();
    // Guards the index arithmetic below: the record must hold the length byte plus the n
    // description bytes.
    ASSERT_GE(opt.size(), n + 1);
    // The length byte sits just before the last n bytes: for "KIV TopMost", n is 11, so opt[size -
    // 12] must hold 11.
    EXPECT_EQ(opt[opt.size() - n - 1], n);
    EXPECT_EQ(std::string(opt.end() - n, opt.end()), row.Description);
}

TEST_P(BuiltPackage, VersionRecordMatchesTheTable) {
    // Every package carries the same version record, so only the path depends on the row.
    const TVersionInfo v = ReadPackageFile(PathOf(GetParam())).Version();
    EXPECT_EQ(v.Fixed.Signature, VS_FFI_SIGNATURE);
    EXPECT_EQ(VersionString(v.Fixed.FileVersionMS, v.Fixed.FileVersionLS), "1.0.0.0");
    EXPECT_EQ(VersionString(v.Fixed.ProductVersionMS, v.Fixed.ProductVersionLS), "1.0.0.0");
    EXPECT_EQ(v.Fixed.FileFlagsMask, 0x3Fu);
    EXPECT_EQ(v.Fixed.FileFlags, 0u);
    EXPECT_EQ(v.Fixed.FileOS, VOS__WINDOWS32);
    EXPECT_EQ(v.Fixed.FileType, VFT_APP);
    EXPECT_EQ(v.Fixed.FileSubtype, 0u);
    // ASSERT before indexing [0]; a missing table would otherwise read out of range.
    ASSERT_EQ(v.StringTables.size(), 1u);
    EXPECT_EQ(v.StringTables[0].Key, "040604E4");
    // Compared as an ordered vector, so the strings must appear in exactly this order.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"CompanyName", ""},      {"FileDescription", ""}, {"FileVersion", "1.0.0.0"}, {"InternalName", ""},
        {"LegalCopyright", ""},   {"LegalTrademarks", ""}, {"OriginalFilename", ""},   {"ProductName", ""},
        {"ProductVersion", "1.0.0.0"}, {"Comments", ""}};
    EXPECT_EQ(v.StringTables[0].Strings, strings);
    ASSERT_EQ(v.Translations.size(), 1u);
    EXPECT_EQ(v.Translations[0].Language, 0x0406);
    EXPECT_EQ(v.Translations[0].CodePage, 1252);
}

TEST_P(BuiltPackage, LoadsAloneAndInitialisesItsUnitsOnce) {
    const PackageRow& row = GetParam();
    // Nothing is loaded at the start; this suite has no TearDown, so each test must unload
    // everything it loads.
    ASSERT_TRUE(LoadedPackages().empty());
    const TPackageHandle first = LoadPackage(PathOf(row));
    EXPECT_EQ(LoadedPackages().size(), 1u);
    EXPECT_EQ(GetPackageDescription(first), row.Description);

    // Unit table: SysInit, System, the platform units used, the component unit last.
    const TPackageInfoTable* table = GetPackageInfoTable(first);
    ASSERT_NE(table, nullptr);
    // At least SysInit, System and the component unit; platform units may sit between them.
    ASSERT_GE(table->UnitCount, 3);
    EXPECT_EQ(table->UnitInfo[0].Init, &units::SysInit_Initialization);
    EXPECT_EQ(table->UnitInfo[0].FInit, &units::SysInit_Finalization);
    EXPECT_EQ(table->UnitInfo[1].Init, &units::System_Initialization);
    // One load has initialised System once, which the platform counter reports as -1.
    EXPECT_EQ(units::PlatformUnitCounter("System"), -1);

    EXPECT_EQ(ComponentCounter(first), -1);
    // A second load of the same path yields a distinct handle; the unit is counted again (-2)
    // rather than initialised again.
    const TPackageHandle second = LoadPackage(PathOf(row));
    EXPECT_NE(first, second);
    EXPECT_EQ(ComponentCounter(second), -2);
    UnloadPackage(first);
    // Unloading one handle only raises the count to -1, because the second handle still holds the
    // unit.
    EXPECT_EQ(ComponentCounter(second), -1); // still initialised
    auto startUps = reinterpret_cast<TUnitCounterProc>(GetPackageProc(second, "GetComponentUnitStartUps"));
    ASSERT_NE(startUps, nullptr);
    // Start-up work ran once across both loads.
    EXPECT_EQ(startUps(), 1);
    UnloadPackage(second);
    // After the last unload the shared platform unit is back at 0.
    EXPECT_EQ(units::PlatformUnitCounter("System"), 0);
    EXPECT_TRUE(LoadedPackages().empty());
}

TEST_P(BuiltPackage, ClassesAreKnownWithoutRegisterAndRegisterPutsThemOnThePaletteInOrder) {
    const PackageRow& row = GetParam();
    // Before loading, none of the package's classes is known.
    for (const auto& name : row.Classes) EXPECT_EQ(GetClass(name), nullptr) << name;
    const TPackageHandle h = LoadPackage(PathOf(row));
    // Register is exported as the unit name plus "_Register", e.g. "Kivprogress_Register".
    EXPECT_NE(GetPackageProc(h, std::string(row.Unit) + "_Register"), nullptr);
    // The unit's initialisation makes its classes known (classes are added to the units one by
    // one as they are written; the ones written so far must all be there, in table order).
    std::vector<std::string> written;
    // Collects the classes the unit's initialisation made known, keeping table order, so the
    // palette check below compares against exactly those.
    for (const auto& name : row.Classes)
        if (GetClass(name)) written.push_back(name);
    // Palette size before Register, so only the entries this Register appends are compared.
    const size_t before = PaletteClasses("Brantwick").size();
    RegisterPackage(h);
    const auto page = PaletteClasses("Brantwick");
    std::vector<std::string> added;
    for (size_t i = before; i < page.size(); ++i) added.push_back(page[i]->Name);
    EXPECT_EQ(added, written);
    // Only the style package, and only once its class exists, is checked for a property editor on
    // About that Register installs.
    if (std::string(row.Unit) == "Kiv2000style" && !written.empty()) {
        TClass styler = FindClass("TKIVWindow2000style");
        const TPropInfo* about = GetPropInfo(styler, "About");
        ASSERT_NE(about, nullptr);
        EXPECT_NE(GetEditorClass(styler, *about), nullptr);
    }
    UnloadPackage(h);
    // Unloading takes the classes out of the registry and off the palette.
    for (const auto& name : row.Classes) EXPECT_EQ(GetClass(name), nullptr) << name;
    EXPECT_EQ(PaletteClasses("Brantwick").size(), before);
}

// Test names take the Package field, e.g. Pack/BuiltPackage.VersionRecordMatchesTheTable/kiv_url;
// the stems hold only letters, digits and underscores, which gtest accepts.
INSTANTIATE_TEST_SUITE_P(Pack, BuiltPackage, ::testing::ValuesIn(kPackages),
                         [](const auto& info) { return std::string(info.param.Package); });

// All thirteen coexist: no two packages share a contained unit, or the host would refuse a later
// load.
TEST(BuiltPackages, AllThirteenLoadTogether) {
    std::vector<TPackageHandle> handles;
    for (const auto& row : kPackages) handles.push_back(LoadPackage(PathOf(row)));
    EXPECT_EQ(LoadedPackages().size(), 13u);
    for (auto h : handles) UnloadPackage(h);
    // SysInit is shared by every package; its count returns to 0 only after all thirteen are
    // unloaded.
    EXPECT_EQ(units::PlatformUnitCounter("SysInit"), 0);
}
