// The pkginfo tool: prints the decoded records of a package file and fails on files that are none.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <string>

#include "packages/Packages.h"

namespace {

struct ToolRun {
    std::string Output;
    int Status = -1;
};

// Runs the built pkginfo through env, so each call can set its own locale (C by default), and
// merges standard error into the captured output; args are pasted into a shell command as they
// are, so an argument with spaces must carry its own quotes.
ToolRun Pkginfo(const std::string& args, const std::string& env = "LC_ALL=C") {
    const std::string command = "env " + env + " " KIV_BUILD_DIR "/bin/pkginfo " + args + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    // A pipe that could not be opened gives back a run with Status -1, which every status check in
    // these tests counts as a failure.
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.Output.append(buffer.data(), n);
    const int status = pclose(pipe);
    // pclose returns the shell's wait status; a tool ended by a signal turns into -1 instead of an
    // exit code.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

// Each expected line is looked up as a substring, so order and extra lines don't matter; the
// entries ending in a newline also require that nothing follows the unit name on its line.
TEST(Pkginfo, PrintsEveryRecordOfAPackage) {
    const ToolRun run = Pkginfo(KIV_BUILD_DIR "/lib/kiv2000style_reg.so");
    EXPECT_EQ(run.Status, 0) << run.Output;
    for (const char* line : {"Module kind:    package", "Usage:          design time and run time",
                             "Build:          never rebuilt implicitly", "Requires:       vcl40",
                             "1. kiv2000style_reg  [main unit]\n", "2. Kiv2000style\n", "3. SysInit\n",
                             "\"KIV Windows 2000 Style\"", "Description:      \"KIV Windows 2000 Style\" (22 bytes",
                             "File version:     1.0.0.0", "Product version:  1.0.0.0", "File flags mask:  0x3F",
                             "File OS:          0x00000004 (VOS__WINDOWS32)", "File type:        0x1 (VFT_APP)",
                             "String table 040604E4:", "FileVersion       \"1.0.0.0\"", "Comments          \"\"",
                             "Translation:      language 0x0406 code page 1252"})
        EXPECT_NE(run.Output.find(line), std::string::npos) << "missing: " << line << "\n" << run.Output;
}

TEST(Pkginfo, FailsOnFilesThatAreNoPackages) {
    // Two files in one run: the first carries no package records and the second does, so the
    // status is 1, yet the second file's records are still printed after the first one fails.
    const ToolRun run = Pkginfo(KIV_BUILD_DIR "/lib/vcl40.so " KIV_BUILD_DIR "/lib/kiv_url.so");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Output.find("carries no package records"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("\"KIV URL\""), std::string::npos) << run.Output; // the other file still printed
    // A run with no file arguments also exits with 1.
    EXPECT_EQ(Pkginfo("").Status, 1);
}

TEST(Pkginfo, WritesALanguageModuleThatTheHostUses) {
    const std::string dir = testing::TempDir() + "pkginfo-lang";
    std::filesystem::create_directories(dir);
    const std::string package = dir + "/kiv_url.so";
    std::filesystem::copy_file(KIV_BUILD_DIR "/lib/kiv_url.so", package,
                               std::filesystem::copy_options::overwrite_existing);
    // The quotes keep the two-word description a single argument once the shell splits the
    // command.
    const ToolRun made = Pkginfo("--language-module " + package + " da 'KIV Internetadresse'");
    EXPECT_EQ(made.Status, 0) << made.Output;
    // Under the da_DK locale the tool reports the module it finds beside the package, named as the
    // package with ".da" appended.
    const ToolRun shown = Pkginfo(package, "LC_ALL=da_DK.UTF-8");
    EXPECT_NE(shown.Output.find("Language resource module: " + package + ".da"), std::string::npos) << shown.Output;
    // The host library reads the same module: with the package locale set, the description comes
    // from it; the empty locale set afterwards undoes this for the tests that follow.
    vcl::SetPackageLocale("da_DK");
    EXPECT_EQ(vcl::GetPackageDescription(package), "KIV Internetadresse");
    vcl::SetPackageLocale("");
    // Asking for a module for a package file that does not exist fails with status 1.
    EXPECT_EQ(Pkginfo("--language-module " + dir + "/missing.so da x").Status, 1);
    std::filesystem::remove_all(dir);
}
