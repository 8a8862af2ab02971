// The form position store: defaults from the owner form, the file-name rule, the published
// properties in form files, restoring at load (defaults centre the form), saving (only the chosen
// keys, the rest of the file kept), design time, and errors of the INI file.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "DesktopTest.h"
#include "Kivformposition.h"
#include "TempDir.h"

namespace kiv {
namespace {

using namespace vcl;

using TBox = std::array<int, 4>; // a form's Left, Top, Width, Height

// Each test gets its own temporary directory and points WindowsDir at it, so every store declared
// with IniFileDirectory = WindowsDir reads and writes only there. TearDown undoes SetUp in the
// opposite order and resets WindowsDir before the unit is finalized.
struct FormPositionTest : testsupport::DesktopTest {
    testsupport::TTempDir dir{"kivpos"};
    void SetUp() override {
        DesktopTest::SetUp();
        Kivformposition::Initialization();
        // An ASSERT in SetUp ends the test when the directory could not be made, before any store
        // touches the disk.
        ASSERT_TRUE(dir.Made());
        SetWindowsDir(dir.Dir());
    }
    void TearDown() override {
        SetWindowsDir("");
        Kivformposition::Finalization();
        DesktopTest::TearDown();
    }

    // A form file: a form at the given bounds holding a position store with extra properties.
    static std::string FormText(const std::string& name, int l, int t, int w, int h, const std::string& props) {
        // The extra properties go between IniFileDirectory and the store's end, so each one must
        // bring its own four-space indent and trailing newline.
        return "object " + name + ": TForm\n  Left = " + std::to_string(l) + "\n  Top = " + std::to_string(t) +
               "\n  Width = " + std::to_string(w) + "\n  Height = " + std::to_string(h) +
               "\n  object Store: TKIVFormPosition\n    IniFileDirectory = WindowsDir\n" + props + "  end\nend\n";
    }
    // Reads a form from its text (Loaded runs as at run time) and returns it.
    static std::unique_ptr<TForm> Load(const std::string& text) {
        std::unique_ptr<TForm> form(new TForm(nullptr));
        // With fillRoot the text is read into the form that already exists, and the reader calls
        // the store's Loaded. That is where the INI file is read and the bounds are applied.
        ReadComponentFromText(text, form.get(), fillRoot);
        return form;
    }
    // Gives null when the form holds no component named Store or it is of another class. Callers
    // that go on to use it assert it first.
    static TKIVFormPosition* StoreOf(TForm& form) { return dynamic_cast<TKIVFormPosition*>(form.FindComponent("Store")); }
    static TBox Bounds(const TForm& f) { return {f.Left(), f.Top(), f.Width(), f.Height()}; }
};

TEST_F(FormPositionTest, ANewStoreTakesItsNameFromTheFormAndKeepsIt) {
    TForm form(nullptr);
    form.SetName("MainSettingsForm");
    auto* store = new TKIVFormPosition(&form);
    EXPECT_EQ(store->IniFileName(), "MainSettingsForm.ini"); // case kept, no length rule
    EXPECT_EQ(store->IniFileDirectory(), ProgramDir);
    EXPECT_TRUE(store->SaveDimension());
    EXPECT_TRUE(store->SavePosition());
    // With ProgramDir the path is that directory followed by the file name.
    EXPECT_EQ(store->IniFilePath(), vcl::ProgramDir() + "MainSettingsForm.ini");
    form.SetName("Renamed");
    EXPECT_EQ(store->IniFileName(), "MainSettingsForm.ini");
    store->SetIniFileDirectory(WindowsDir);
    EXPECT_EQ(store->IniFilePath(), "MainSettingsForm.ini");
    EXPECT_EQ(TIniFile(store->IniFilePath()).FileName(), dir.Dir() + "MainSettingsForm.ini");
}

TEST_F(FormPositionTest, OnlyShortLowerCaseIniNamesAreAcceptedAndStoredLowerCased) {
    struct Row {
        const char* name;
        const char* value;
        const char* expected;
    };
    // The rule the rows pin down is a lower-case ".ini" as the last extension and at most twelve
    // characters in all; an accepted name has its stem lower-cased. A refused value leaves the
    // name as it was ("Form1.ini"). Setting that same name again keeps its capital, so it is not
    // lower-cased like a new value.
    const Row rows[] = {
        {"mixedCaseStem", "Main.ini", "main.ini"},
        {"upperCaseExtension", "MAIN.INI", "Form1.ini"},
        {"otherExtension", "settings.cfg", "Form1.ini"},
        {"thirteenCharacters", "abcdefghi.ini", "Form1.ini"},
        {"twelveCharacters", "abcdefgh.ini", "abcdefgh.ini"},
        // Characters are counted, not bytes (the A with diaeresis takes two bytes).
        {"twelveCharactersOneNonAscii", "\xC3\x84" "BCDEFGH.ini", "\xC3\x84" "bcdefgh.ini"},
        {"thirteenCharactersOneNonAscii", "\xC3\x84" "BCDEFGHI.ini", "Form1.ini"},
        {"bytesThatAreNotUtf8CountOneEach", "\x80\x80\x80\x80\x80\x80\x80\x80\x80.ini", "Form1.ini"},
        {"noExtension", "settings", "Form1.ini"},
        {"extensionIsTheLastDot", "a.ini.bak", "Form1.ini"},
        {"dotInDirectoryOnly", "d.ini/x", "Form1.ini"},
        {"empty", "", "Form1.ini"},
        {"sameNameAgain", "Form1.ini", "Form1.ini"},
    };
    // A fresh form and store for each row, so a name accepted in one row cannot become the
    // expected value of the next.
    for (const Row& r : rows) {
        TForm form(nullptr);
        form.SetName("Form1");
        TKIVFormPosition store(&form);
        store.SetIniFileName(r.value);
        EXPECT_EQ(store.IniFileName(), r.expected) << r.name;
    }
}

TEST_F(FormPositionTest, OwnersOtherThanAFormAreRefused) {
    TComponent plain(nullptr);
    EXPECT_THROW(TKIVFormPosition store(&plain), EInvalidCast);
    EXPECT_EQ(plain.ComponentCount(), 0);
    TKIVFormPosition orphan(nullptr); // no owner: nothing to place, nothing written
    EXPECT_EQ(orphan.IniFileName(), "");
    orphan.SetIniFileDirectory(WindowsDir);
    EXPECT_NO_THROW(orphan.SaveSettings()); // the empty name would be the directory itself
    // Nothing at all is created in the directory.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

TEST_F(FormPositionTest, FormFilesStoreOnlyWhatDiffersFromTheDefaults) {
    auto form = Load(FormText("Form1", 0, 0, 300, 200, "    IniFileName = 'Form1.ini'\n    SaveDimension = False\n"));
    TKIVFormPosition* store = StoreOf(*form);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->IniFileName(), "Form1.ini"); // equal to the constructor's value: kept as it is
    EXPECT_EQ(GetEnumProp(store, "IniFileDirectory"), "WindowsDir");
    EXPECT_FALSE(store->SaveDimension());
    const std::string text = WriteComponentToText(form.get());
    EXPECT_NE(text.find("IniFileDirectory = WindowsDir"), std::string::npos) << text;
    EXPECT_NE(text.find("IniFileName = 'Form1.ini'"), std::string::npos) << text;
    EXPECT_NE(text.find("SaveDimension = False"), std::string::npos) << text;
    // SavePosition keeps its default of True, so the form file has no line for it.
    EXPECT_EQ(text.find("SavePosition"), std::string::npos) << text;
    TKIVFormPosition orphan(nullptr); // an empty name is not written
    EXPECT_EQ(WriteComponentToText(&orphan).find("IniFileName"), std::string::npos);
}

TEST_F(FormPositionTest, LoadingRestoresTheStoredValuesAndCentresWhatIsMissing) {
    struct Row {
        const char* name;
        const char* file; // "" for no file
        const char* props;
        TBox designed;
        TBox expected;
    };
    const Row rows[] = {
        {"noFileCentresTheDesignedSize", "", "", {10, 20, 300, 200}, {250, 200, 300, 200}},
        {"wideFormCentreTruncatesTowardZero", "", "", {10, 20, 801, 603}, {0, -1, 801, 603}},
        {"allFourApplied", "[Values]\nWidth=640\nHeight=480\nLeft=100\nTop=80\n", "", {0, 0, 300, 200}, {100, 80, 640, 480}},
        {"offScreenAppliedUnchanged", "[values]\nLEFT=-3000\ntop = 5000\n", "", {0, 0, 300, 200}, {-3000, 5000, 300, 200}},
        {"restoredSizeIsCentred", "[Values]\nWidth=400\nHeight=100\n", "", {0, 0, 300, 200}, {200, 250, 400, 100}},
        {"valueWithoutANumberIsTheDefault", "[Values]\nWidth=abc\nLeft=\n", "", {0, 0, 300, 200}, {250, 200, 300, 200}},
        {"onlyDimension", "[Values]\nWidth=640\nHeight=480\nLeft=1\nTop=2\n", "    SavePosition = False\n",
         {5, 6, 300, 200}, {5, 6, 640, 480}},
        {"onlyPosition", "[Values]\nWidth=640\nHeight=480\nLeft=1\nTop=2\n", "    SaveDimension = False\n",
         {5, 6, 300, 200}, {1, 2, 300, 200}},
        {"bothOff", "[Values]\nWidth=640\nHeight=480\nLeft=1\nTop=2\n",
         "    SaveDimension = False\n    SavePosition = False\n", {5, 6, 300, 200}, {5, 6, 300, 200}},
        {"largeButSafeValuesApplied", "[Values]\nWidth=-16777216\nHeight=16777216\nLeft=16777216\nTop=-16777216\n", "",
         {0, 0, 300, 200}, {16777216, -16777216, -16777216, 16777216}},
        {"extremeSizesLimitedAndCentred", "[Values]\nWidth=-2147483648\nHeight=2147483647\n", "", {0, 0, 300, 200},
         {8389008, -8388308, -16777216, 16777216}},
        {"extremePositionsLimited", "[Values]\nLeft=-2147483648\nTop=2147483647\n", "", {0, 0, 300, 200},
         {-16777216, 16777216, 300, 200}},
        {"otherSectionIgnored", "[Form1]\nWidth=640\n[Values]\nTop=7\n", "", {0, 0, 300, 200}, {250, 7, 300, 200}},
    };
    for (const Row& r : rows) {
        // Clears the file a previous row may have left. For a file that is missing, remove returns
        // false and does not throw.
        std::filesystem::remove(dir / "Form1.ini");
        if (*r.file) dir.Write("Form1.ini", r.file);
        auto form = Load(FormText("Form1", r.designed[0], r.designed[1], r.designed[2], r.designed[3], r.props));
        EXPECT_EQ(Bounds(*form), r.expected) << r.name;
        // A missing file reads as "", so the rows without a file also check that none was made.
        EXPECT_EQ(dir.Read("Form1.ini"), r.file) << r.name; // loading never writes
    }
}

TEST_F(FormPositionTest, SavingWritesTheChosenKeysAndKeepsTheRestOfTheFile) {
    auto form = Load(FormText("Form1", 100, 80, 640, 480, ""));
    TKIVFormPosition* store = StoreOf(*form);
    ASSERT_NE(store, nullptr);
    form->SetBounds(100, 80, 640, 480);
    store->SaveSettings();
    // A new file gets the [Values] section with its keys in the order Width, Height, Left, Top.
    EXPECT_EQ(dir.Read("Form1.ini"), "[Values]\nWidth=640\nHeight=480\nLeft=100\nTop=80\n");

    // An existing file: keys already present are changed in place. The missing Height is added at
    // the end of [Values], and the comment and the [Other] section are kept.
    dir.Write("Form1.ini", "; mine\n[Other]\nx=1\n[Values]\nLeft=1\nTop=2\nWidth=3\n");
    store->SetSavePosition(false);
    form->SetBounds(-20, -30, 500, 400);
    store->SaveSettings();
    // With SavePosition off, Left=1 and Top=2 stay as they are even though the form now sits at
    // -20, -30.
    EXPECT_EQ(dir.Read("Form1.ini"), "; mine\n[Other]\nx=1\n[Values]\nLeft=1\nTop=2\nWidth=500\nHeight=400\n");

    store->SetSaveDimension(false);
    store->SetSavePosition(true);
    store->SaveSettings();
    EXPECT_EQ(dir.Read("Form1.ini"), "; mine\n[Other]\nx=1\n[Values]\nLeft=-20\nTop=-30\nWidth=500\nHeight=400\n");

    store->SetSavePosition(false);
    std::filesystem::remove(dir / "Form1.ini");
    store->SaveSettings(); // both off: nothing is written, no file made
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

TEST_F(FormPositionTest, TwoFormsOnOneFileShareTheirValues) {
    auto first = Load(FormText("First", 0, 0, 300, 200, "    IniFileName = 'shared.ini'\n"));
    auto second = Load(FormText("Second", 0, 0, 300, 200, "    IniFileName = 'shared.ini'\n"));
    first->SetBounds(1, 2, 310, 210);
    StoreOf(*first)->SaveSettings();
    second->SetBounds(3, 4, 320, 220);
    StoreOf(*second)->SaveSettings();
    // Both stores write the same keys, so the second save replaces the first completely.
    EXPECT_EQ(dir.Read("shared.ini"), "[Values]\nWidth=320\nHeight=220\nLeft=3\nTop=4\n");
    auto again = Load(FormText("First", 0, 0, 300, 200, "    IniFileName = 'shared.ini'\n"));
    // The form read again takes the values of the last form saved, not of its own earlier save.
    EXPECT_EQ(Bounds(*again), (TBox{3, 4, 320, 220}));
}

TEST_F(FormPositionTest, AtDesignTimeTheFileIsNeitherReadNorWritten) {
    dir.Write("Form1.ini", "[Values]\nWidth=640\nHeight=480\nLeft=1\nTop=2\n");
    std::unique_ptr<TForm> form(new TForm(nullptr));
    // Designing is set before the text is read, so Loaded already sees design time and keeps the
    // designed bounds.
    SetDesigning(form.get(), true);
    ReadComponentFromText(FormText("Form1", 5, 6, 300, 200, ""), form.get(), fillRoot);
    TKIVFormPosition* store = StoreOf(*form);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Designing());
    EXPECT_EQ(Bounds(*form), (TBox{5, 6, 300, 200}));
    form->SetBounds(7, 8, 310, 210);
    store->SaveSettings();
    // SaveSettings at design time leaves the file byte for byte as it was.
    EXPECT_EQ(dir.Read("Form1.ini"), "[Values]\nWidth=640\nHeight=480\nLeft=1\nTop=2\n");
}

TEST_F(FormPositionTest, ErrorsOfTheIniFilePassToTheCaller) {
    auto form = Load(FormText("Form1", 0, 0, 300, 200, ""));
    // The windows directory now names a subdirectory that does not exist.
    SetWindowsDir(dir / "missing");
    EXPECT_THROW(StoreOf(*form)->SaveSettings(), EIniFileException);
    // Saving neither creates that directory nor leaves a file behind.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

} // namespace
} // namespace kiv
