// Form files and bitmap files saved over an existing file under faults, each in a child process:
// a file-size limit (a full disk) and a folder the process may not write to. The save raises an
// error naming the file, the old file stays whole and no stray file is left.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "FormTestClasses.h"
#include "ChildProcess.h"
#include "TempDir.h"
#include "graphics/Bitmap.h"

using namespace vcl;
using namespace formtest;

namespace {

using testsupport::InChild;


// 0 when `save` raised an exception naming `name`; 1 when it did not raise; 2 when the message
// lacks the name.
int MustFailNaming(const std::function<void()>& save, const std::string& name) {
    try {
        save();
        return 1;
    } catch (const Exception& e) {
        return e.Message().find(name) == std::string::npos ? 2 : 0;
    }
}

struct FileFaults : ::testing::Test {
    testsupport::TTempDir dir{"kivfilefault"};
    const std::string oldForm = "object Old: TTestForm\nend\n";
    const std::string oldBitmap = "BM not really a bitmap, but the old contents";
    std::unique_ptr<TTestForm> form;
    std::unique_ptr<TBitmap> bitmap;

    void SetUp() override {
        ASSERT_TRUE(dir.Made());
        RegisterFormTestClasses();
        dir.Write("main.dfm", oldForm);
        dir.Write("glyph.bmp", oldBitmap);
        form = std::make_unique<TTestForm>(nullptr);
        form->SetName("Main");
        form->SetCaption(std::string(500, 'c'));
        bitmap = std::make_unique<TBitmap>(64, 64);
    }
    int SaveBoth() {
        const int f = MustFailNaming([&] { WriteComponentToFile(dir / "main.dfm", form.get()); }, "main.dfm");
        const int b = MustFailNaming([&] { bitmap->SaveToFile(dir / "glyph.bmp"); }, "glyph.bmp");
        return f * 10 + b;
    }
    void ExpectUntouched() {
        EXPECT_EQ(dir.Read("main.dfm"), oldForm);
        EXPECT_EQ(dir.Read("glyph.bmp"), oldBitmap);
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"glyph.bmp", "main.dfm"}));
    }
};

TEST_F(FileFaults, AFileSizeLimitRaisesNamingTheFileAndKeepsTheOldOne) {
    const int result = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 50;
        return SaveBoth();
    });
    EXPECT_EQ(result, 0) << "tens: the form file, units: the bitmap (1 no error, 2 no name)";
    ExpectUntouched();
    // Without the limit both saves work.
    WriteComponentToFile(dir / "main.dfm", form.get());
    bitmap->SaveToFile(dir / "glyph.bmp");
    EXPECT_NE(dir.Read("main.dfm").find("object Main: TTestForm"), std::string::npos);
    TBitmap back;
    back.LoadFromFile(dir / "glyph.bmp");
    EXPECT_EQ(back.Width(), 64);
}

TEST_F(FileFaults, AReadOnlyFolderRaisesNamingTheFileAndKeepsTheOldOne) {
    ASSERT_EQ(::chmod(dir.Dir().c_str(), 0555), 0);
    const int result = InChild([&] {
        // Permissions do not stop an administrator: a child running as root becomes an ordinary user.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 50;
        return SaveBoth();
    });
    ::chmod(dir.Dir().c_str(), 0755);
    EXPECT_EQ(result, 0) << "tens: the form file, units: the bitmap (1 no error, 2 no name)";
    ExpectUntouched();
}

} // namespace
