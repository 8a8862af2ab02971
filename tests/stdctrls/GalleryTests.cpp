#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <vcl/vcl.h>

namespace {

namespace fs = std::filesystem;

// A temporary folder removed with the object.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "kivgalleryXXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

// Runs a program without a shell; its exit status, or -1 when it did not exit normally.
int RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("VCL_BACKEND", "headless", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GalleryRun, WritesAPictureOfTheScreenAfterEachStep) {
    const fs::path program = fs::path(KIV_BUILD_DIR) / "bin" / "gallery";
    ASSERT_TRUE(fs::exists(program)) << program;
    TempDir out;
    ASSERT_FALSE(out.path.empty());
    const fs::path folder = out.path / "pictures";
    ASSERT_EQ(RunProgram({program.string(), "--out", folder.string()}), 0);

    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    std::sort(pictures.begin(), pictures.end());
    // The form as shown, then at least the hover, press and release of the script.
    ASSERT_GE(pictures.size(), 4u);
    EXPECT_EQ(pictures.front().filename(), "00-shown.png");

    std::set<std::vector<uint32_t>> distinct;
    for (const fs::path& picture : pictures) {
        SCOPED_TRACE(picture.filename().string());
        vcl::TSurface surface = vcl::LoadPng(picture.string()); // throws on a malformed file
        EXPECT_EQ(surface.Width(), 800);
        EXPECT_EQ(surface.Height(), 600);
        const std::set<uint32_t> colours(surface.Pixels().begin(), surface.Pixels().end());
        EXPECT_GT(colours.size(), 8u) << "a blank or nearly blank picture";
        distinct.insert(surface.Pixels());
    }
    // The script changes what the screen shows.
    EXPECT_GT(distinct.size(), 1u);
}

TEST(GalleryRun, RefusesUnknownArguments) {
    const fs::path program = fs::path(KIV_BUILD_DIR) / "bin" / "gallery";
    ASSERT_TRUE(fs::exists(program)) << program;
    EXPECT_EQ(RunProgram({program.string(), "--no-such-option"}), 2);
}

} // namespace
