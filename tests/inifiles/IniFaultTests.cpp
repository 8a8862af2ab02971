// INI saves under faults, each in a child process: killed between writing the new text and
// renaming it over the file, in a folder the process may not write to, and under a file-size
// limit. The old file stays whole and every error names the file.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <vcl/vcl.h>

#include "ChildProcess.h"
#include "TempDir.h"

namespace {
// Set in a child that is to die at the rename of a save.
volatile bool g_dieAtRename = false;
} // namespace

// The test binary's own rename() comes before the C library's for every caller in the process, the
// INI saver included: it forwards to the real one unless the test wants the process killed there.
extern "C" int rename(const char* from, const char* to) noexcept {
    if (g_dieAtRename) ::kill(::getpid(), SIGKILL);
    using RenameFn = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<RenameFn>(::dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

namespace {

using testsupport::TTempDir;
using vcl::EIniFileException;
using testsupport::InChild;
using vcl::TIniFile;


// 0 when the write raised EIniFileException naming the file, 1 when it did not raise, 2 when the
// message lacks the name.
int WriteMustFailNaming(const std::string& path, const std::string& name) {
    try {
        TIniFile(path).WriteString("S", "k", std::string(300, 'x'));
        return 1;
    } catch (const EIniFileException& e) {
        return std::string(e.what()).find(name) == std::string::npos ? 2 : 0;
    }
}

struct IniFaults : ::testing::Test {
    TTempDir dir{"kivinifault"};
    const std::string before = "; comment\n[S]\nk=1\n[T]\nother=2\n";
    void SetUp() override {
        ASSERT_TRUE(dir.Made());
        dir.Write("app.ini", before);
    }
};

TEST_F(IniFaults, ASaveKilledBeforeTheRenameLeavesTheOldFileWhole) {
    const int result = InChild([&] {
        g_dieAtRename = true;
        TIniFile(dir / "app.ini").WriteString("S", "k", "new value");
        return 0; // not reached: killed at the rename
    });
    EXPECT_EQ(result, -SIGKILL);
    EXPECT_EQ(dir.Read("app.ini"), before);
    // The child got as far as the complete new text beside the file, and no further.
    bool sawNewText = false;
    for (const std::string& name : dir.Names())
        if (name != "app.ini") sawNewText |= dir.Read(name) == "; comment\n[S]\nk=new value\n[T]\nother=2\n";
    EXPECT_TRUE(sawNewText);

    // The next save, not killed, works.
    TIniFile(dir / "app.ini").WriteString("S", "k", "2");
    EXPECT_EQ(TIniFile(dir / "app.ini").ReadString("S", "k", ""), "2");
    EXPECT_EQ(TIniFile(dir / "app.ini").ReadString("T", "other", ""), "2");
}

TEST_F(IniFaults, AReadOnlyFolderRaisesNamingTheFileAndLosesNothing) {
    // The folder is read-only for the child; an administrator is not stopped by permissions, so
    // a child running as root first becomes an ordinary user.
    ASSERT_EQ(::chmod(dir.Dir().c_str(), 0555), 0);
    const int result = InChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 50;
        return WriteMustFailNaming(dir / "app.ini", "app.ini");
    });
    ::chmod(dir.Dir().c_str(), 0755);
    EXPECT_EQ(result, 0) << "1: no error, 2: the error does not name the file, 50: cannot drop privileges";
    EXPECT_EQ(dir.Read("app.ini"), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"app.ini"});
}

TEST_F(IniFaults, AFileSizeLimitRaisesNamingTheFileAndLosesNothing) {
    const int result = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 50;
        return WriteMustFailNaming(dir / "app.ini", "app.ini");
    });
    EXPECT_EQ(result, 0) << "1: no error, 2: the error does not name the file";
    EXPECT_EQ(dir.Read("app.ini"), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"app.ini"});
}

} // namespace
