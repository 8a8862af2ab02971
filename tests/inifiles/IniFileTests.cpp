// INI files on disk: reads with defaults, writes that keep the rest of the file, the directory
// of names without one, and saves that fail without touching the old file or leaving a
// temporary one behind.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vcl/vcl.h>

#include "TempDir.h"

namespace {

using testsupport::TTempDir;
using vcl::EIniFileException;
using vcl::TIniFile;

struct IniFileTest : ::testing::Test {
    TTempDir dir{"kivini"};
    void SetUp() override { ASSERT_TRUE(dir.Made()); }
    // SetWindowsDir holds a value outside any one object, so it is cleared here and a directory
    // set by one test does not reach the next.
    void TearDown() override { vcl::SetWindowsDir(""); }
};

TEST_F(IniFileTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
    // A missing file reads as empty: defaults come back and no section exists.
    TIniFile ini(dir / "new.ini");
    EXPECT_EQ(ini.ReadInteger("Values", "Width", 77), 77);
    EXPECT_EQ(ini.ReadString("Values", "Name", "none"), "none");
    EXPECT_FALSE(ini.SectionExists("Values"));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{}); // reading creates nothing

    ini.WriteInteger("Values", "Width", 640);
    ini.WriteInteger("Values", "Height", 480);
    ini.WriteInteger("Values", "Left", -100);
    ini.WriteInteger("Values", "Top", 80);
    EXPECT_EQ(dir.Read("new.ini"), "[Values]\nWidth=640\nHeight=480\nLeft=-100\nTop=80\n");
    // Section and key are matched without regard to case, as in TIniDocument.
    EXPECT_EQ(ini.ReadInteger("values", "left", 0), -100);
    EXPECT_EQ(ini.ReadSection("Values"), (std::vector<std::string>{"Width", "Height", "Left", "Top"}));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"new.ini"}); // no temporary file left
}

// ReadInteger follows ParseIniInteger, where a leading number counts and anything else gives the
// default. ReadBool agrees with it here: "12abc" is true, while "abc" and a missing key give the
// default.
TEST_F(IniFileTest, ValuesWithoutANumberReadTheDefault) {
    dir.Write("v.ini", "[S]\nempty=\nword=abc\nmixed=12abc\nhex=0x10\nneg=-3\n");
    TIniFile ini(dir / "v.ini");
    struct Row {
        const char* key;
        int expected;
    };
    const Row rows[] = {{"empty", 5}, {"word", 5}, {"mixed", 12}, {"hex", 16}, {"neg", -3}, {"missing", 5}};
    for (const Row& r : rows) EXPECT_EQ(ini.ReadInteger("S", r.key, 5), r.expected) << r.key;
    EXPECT_TRUE(ini.ReadBool("S", "mixed", false));
    EXPECT_FALSE(ini.ReadBool("S", "word", false));
    EXPECT_TRUE(ini.ReadBool("S", "missing", true));
}

TEST_F(IniFileTest, WritesKeepEveryOtherByteAndAreSeenByOtherObjects) {
    // CRLF endings, a blank line, a trailing comment on the entry and a quoted value all have to
    // survive the writes below.
    const std::string before = "; tool settings\r\n\r\n[Values]\r\nWidth = 1 ; old\r\n\r\n[Other]\r\nx=\"1\"\r\n";
    dir.Write("keep.ini", before);
    TIniFile first(dir / "keep.ini");
    TIniFile second(dir / "keep.ini");
    // "VALUES" and "width" match the existing [Values] and Width, and the file keeps their
    // spelling, as the expected text shows.
    first.WriteInteger("VALUES", "width", 320);
    first.WriteString("Values", "Caption", "Main window");
    first.WriteBool("Extra", "On", true);
    EXPECT_EQ(dir.Read("keep.ini"), "; tool settings\r\n\r\n[Values]\r\nWidth=320\r\nCaption=Main window\r\n\r\n"
                                    "[Other]\r\nx=\"1\"\r\n[Extra]\r\nOn=1\r\n");
    // second was made before first wrote, and it still sees the new value, so no object serves an
    // old copy of the file.
    EXPECT_EQ(second.ReadInteger("Values", "Width", 0), 320);
    EXPECT_TRUE(second.ValueExists("extra", "ON"));

    second.DeleteKey("Values", "Caption");
    second.EraseSection("Extra");
    EXPECT_EQ(dir.Read("keep.ini"), "; tool settings\r\n\r\n[Values]\r\nWidth=320\r\n\r\n[Other]\r\nx=\"1\"\r\n");
    EXPECT_EQ(first.ReadString("Values", "Caption", "gone"), "gone");
}

TEST_F(IniFileTest, ANameWithoutADirectoryLivesInTheWindowsDirectory) {
    // dir.Dir() ends with a slash, so the result is .../win plus the added '/' plus Form1.ini.
    vcl::SetWindowsDir(dir.Dir() + "win"); // the slash is added
    std::filesystem::create_directory(dir / "win");
    TIniFile ini("Form1.ini");
    EXPECT_EQ(ini.FileName(), dir.Dir() + "win/Form1.ini");
    ini.WriteInteger("Values", "Top", 3);
    EXPECT_EQ(dir.Read("win/Form1.ini"), "[Values]\nTop=3\n");

    // With the set directory cleared, the VCL_WINDOWS_DIR environment variable supplies the
    // directory.
    vcl::SetWindowsDir("");
    ::setenv("VCL_WINDOWS_DIR", dir.Dir().c_str(), 1);
    EXPECT_EQ(vcl::WindowsDir(), dir.Dir());
    EXPECT_EQ(TIniFile("x.ini").FileName(), dir.Dir() + "x.ini");
    ::unsetenv("VCL_WINDOWS_DIR");
    EXPECT_EQ(TIniFile("sub/x.ini").FileName(), "sub/x.ini"); // a name with a directory stays as it is
}

TEST_F(IniFileTest, AFileThatCannotBeReadOrWrittenRaisesAndChangesNothing) {
    // The write fails because the folder nodir does not exist.
    TIniFile inMissingDir(dir / "nodir/a.ini");
    EXPECT_THROW(inMissingDir.WriteInteger("S", "k", 1), EIniFileException);
    std::filesystem::create_directory(dir / "adir");
    TIniFile onADirectory(dir / "adir");
    // The path is a directory, so reading yields defaults, writing throws, and the directory stays
    // a directory with nothing beside it.
    EXPECT_EQ(onADirectory.ReadInteger("S", "k", 4), 4); // unreadable reads as empty
    EXPECT_THROW(onADirectory.WriteInteger("S", "k", 1), EIniFileException);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "adir"));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"adir"});
}

// A file size limit makes the write of the temporary file fail part-way (also for a privileged
// user, whom permissions would not stop).
struct FileSizeLimit {
    // The limit and the SIGXFSZ handler in force before, restored by the destructor so the limit
    // lasts only for the object's scope.
    rlimit saved{};
    void (*savedHandler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        // By default a write past RLIMIT_FSIZE raises SIGXFSZ and kills the process. Ignoring the
        // signal makes the write fail with an error instead.
        savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        // Only the soft limit is lowered, so setting the saved limits back in the destructor is
        // allowed.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
    }
};

TEST_F(IniFileTest, AFailedSaveKeepsTheOldFileAndRemovesTheTemporaryOne) {
    const std::string before = "; keep me\n[S]\nk=1\n";
    dir.Write("full.ini", before);
    ::chmod((dir / "full.ini").c_str(), 0640);
    TIniFile ini(dir / "full.ini");
    {
        FileSizeLimit limit(64);
        try {
            ini.WriteString("S", "k", std::string(200, 'x'));
            ADD_FAILURE() << "no exception";
        } catch (const EIniFileException& e) {
            EXPECT_NE(std::string(e.what()).find("full.ini"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(dir.Read("full.ini"), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"full.ini"});

    ini.WriteString("S", "k", "2"); // the limit gone, the save works and keeps the permissions
    EXPECT_EQ(dir.Read("full.ini"), "; keep me\n[S]\nk=2\n");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "full.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(IniFileTest, ASymbolicLinkStaysAndItsTargetIsReplaced) {
    // The write goes through link.ini: the link must remain a link while real.ini gets the new
    // text.
    dir.Write("real.ini", "[S]\nk=1\n");
    std::filesystem::create_symlink(dir / "real.ini", dir / "link.ini");
    TIniFile(dir / "link.ini").WriteInteger("S", "k", 2);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
    EXPECT_EQ(dir.Read("real.ini"), "[S]\nk=2\n");
}

} // namespace
