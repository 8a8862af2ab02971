/*
 * Runs the built gallery program as a child process with the headless backend and inspects what it
 * leaves in an output folder. The output is a set of 800 by 600 PNG pictures, one per step, and a
 * steps.txt that lists each picture, optionally followed by the screen area that the step changes.
 * TempDir gives each run its own folder and deletes it afterwards. The tests check that the
 * pictures are real and differ from one another, that each listed area actually changes, and that
 * an unknown option makes the program exit with status 2.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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
    // The path stays empty when mkdtemp fails, and every test asserts it is non-empty before using
    // it.
    fs::path path;
    TempDir() {
        // mkdtemp overwrites the trailing XXXXXX in place, which is why it is given the string's
        // writable buffer.
        std::string pattern = (fs::temp_directory_path() / "kivgalleryXXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

// Runs a program without a shell; its exit status, or -1 when it did not exit normally.
int RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // execv wants non-const char pointers. They stay valid because args outlives the whole call.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv needs the argument list to end with a null pointer.
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The variable is set only in the child, so the test process's own environment is left as
        // it was.
        setenv("VCL_BACKEND", "headless", 1);
        execv(argv[0], argv.data());
        // This is reached only if execv failed. _exit leaves the child without running the
        // parent's exit handlers.
        _exit(127);
    }
    int status = 0;
    // A failed fork or a failed wait both count as not exiting normally.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    // A child killed by a signal also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GalleryRun, WritesAPictureOfTheScreenAfterEachStep) {
    const fs::path program = fs::path(KIV_BUILD_DIR) / "bin" / "gallery";
    ASSERT_TRUE(fs::exists(program)) << program;
    TempDir out;
    ASSERT_FALSE(out.path.empty());
    // The pictures subfolder is not created here, so the run also shows that the program makes the
    // folder named by --out.
    const fs::path folder = out.path / "pictures";
    ASSERT_EQ(RunProgram({program.string(), "--out", folder.string()}), 0);

    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    // Sorting the paths puts the numbered file names in step order, so "00-shown.png" comes first.
    std::sort(pictures.begin(), pictures.end());
    // The form as shown, then at least the hover, press and release of the script.
    ASSERT_GE(pictures.size(), 4u);
    EXPECT_EQ(pictures.front().filename(), "00-shown.png");

    // Each whole pixel vector goes into the set, so its size counts the pictures that differ
    // anywhere.
    std::set<std::vector<uint32_t>> distinct;
    for (const fs::path& picture : pictures) {
        SCOPED_TRACE(picture.filename().string());
        vcl::TSurface surface = vcl::LoadPng(picture.string()); // throws on a malformed file
        EXPECT_EQ(surface.Width(), 800);
        EXPECT_EQ(surface.Height(), 600);
        const std::set<uint32_t> colours(surface.Pixels().begin(), surface.Pixels().end());
        // More than 8 distinct colours are required in every picture.
        EXPECT_GT(colours.size(), 8u) << "a blank or nearly blank picture";
        distinct.insert(surface.Pixels());
    }
    // The script changes what the screen shows.
    EXPECT_GT(distinct.size(), 1u);
}

// Each step that changes a look (listed with its screen area in steps.txt) shows a different
// picture in that area than the picture before it; the explorer button's scripted steps are among
// them.
TEST(GalleryRun, EachLookChangingStepDiffersFromThePictureBeforeInItsArea) {
    const fs::path program = fs::path(KIV_BUILD_DIR) / "bin" / "gallery";
    ASSERT_TRUE(fs::exists(program)) << program;
    TempDir out;
    ASSERT_FALSE(out.path.empty());
    ASSERT_EQ(RunProgram({program.string(), "--out", out.path.string()}), 0);

    std::FILE* list = std::fopen((out.path / "steps.txt").string().c_str(), "r");
    ASSERT_NE(list, nullptr);
    struct Entry {
        std::string file;
        bool changes = false;
        vcl::TRect area;
    };
    std::vector<Entry> entries;
    char line[512];
    while (std::fgets(line, sizeof line, list)) {
        char name[256];
        Entry e;
        // %255s keeps the name within its 256-byte buffer. One field means a file with no area,
        // and five mean a file followed by Left, Top, Right and Bottom.
        const int fields = std::sscanf(line, "%255s %d %d %d %d", name, &e.area.Left, &e.area.Top, &e.area.Right,
                                       &e.area.Bottom);
        ASSERT_TRUE(fields == 1 || fields == 5) << line;
        e.file = name;
        // Only the entries that list an area are treated as steps that change the look.
        e.changes = fields == 5;
        entries.push_back(e);
    }
    std::fclose(list);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().file, "00-shown.png");

    std::set<std::string> changing;
    // The loop starts at 1 because each step is compared with the picture before it, and the first
    // entry has none.
    for (size_t i = 1; i < entries.size(); ++i) {
        if (!entries[i].changes) continue;
        const Entry& e = entries[i];
        SCOPED_TRACE(e.file);
        // This drops the three-character prefix and ".png". For example, "03-hover-back.png" has
        // 17 characters, and substr(3, 10) gives "hover-back".
        changing.insert(e.file.substr(3, e.file.size() - 7)); // the step's name
        const vcl::TSurface before = vcl::LoadPng((out.path / entries[i - 1].file).string());
        const vcl::TSurface after = vcl::LoadPng((out.path / e.file).string());
        // The area must be non-empty and lie inside the picture, with Right and Bottom exclusive.
        ASSERT_TRUE(e.area.Left >= 0 && e.area.Top >= 0 && e.area.Right <= after.Width() &&
                    e.area.Bottom <= after.Height() && e.area.Left < e.area.Right && e.area.Top < e.area.Bottom);
        int differing = 0;
        for (int y = e.area.Top; y < e.area.Bottom; ++y)
            for (int x = e.area.Left; x < e.area.Right; ++x) differing += before.At(x, y) != after.At(x, y);
        EXPECT_GT(differing, 0) << "the step's area looks as it did in " << entries[i - 1].file;
    }
    // Each of these named steps must be listed with an area. Steps without one never reach the
    // changing set.
    for (const char* step : {"hover-back", "press-back", "leave-back-pressed", "toggle-bold", "toggle-italic",
                             "favourites-item-chosen", "accelerator-home"})
        EXPECT_EQ(changing.count(step), 1u) << step;
}

TEST(GalleryRun, RefusesUnknownArguments) {
    const fs::path program = fs::path(KIV_BUILD_DIR) / "bin" / "gallery";
    ASSERT_TRUE(fs::exists(program)) << program;
    // An unknown option must end the program with status 2 rather than a run.
    EXPECT_EQ(RunProgram({program.string(), "--no-such-option"}), 2);
}

} // namespace
