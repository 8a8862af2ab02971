// A program that starts where something it needs is missing: the x11 backend asked for with no
// display or a display that does not answer, an unknown backend, and a font configuration whose
// only folder is gone. Each gives one clear report and the program goes on: its windows are made,
// destroyed and painted (the probe program in fixture/ tries, then reports "usable").
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include <vcl/vcl.h>

#include "TempDir.h"
#include "windowing/Backend.h"

namespace {

using namespace vcl;

struct ProbeRun {
    int Status = -1;
    std::vector<std::string> Lines;
    std::vector<std::string> Errors; // the lines starting "error: ", without the prefix
};

// Runs the probe with the environment changes of `env` (a prefix for env(1)), stderr with stdout.
ProbeRun RunProbe(const std::string& env) {
    ProbeRun run;
    const std::string command = "env " + env + " '" KIV_STARTUP_PROBE "' 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return run;
    char line[4096];
    while (std::fgets(line, sizeof line, out)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        run.Lines.push_back(text);
        if (text.rfind("error: ", 0) == 0) run.Errors.push_back(text.substr(7));
    }
    const int status = ::pclose(out);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

bool X11BuiltIn() {
    try {
        (void)CreateBackend("x11");
    } catch (const Exception& e) {
        return std::string(e.what()).find("not built") == std::string::npos;
    }
    return true;
}

TEST(StartupFaults, TheX11BackendWithoutAUsableDisplayGivesOneClearErrorAndTheProgramGoesOn) {
    if (!X11BuiltIn()) GTEST_SKIP() << "the x11 backend is not built into this library";
    struct Row {
        const char* name;
        std::string env;
        std::string mentions; // what the one error must name
    } rows[] = {
        {"no DISPLAY", "-u DISPLAY VCL_BACKEND=x11", "DISPLAY is not set"},
        {"empty DISPLAY", "DISPLAY= VCL_BACKEND=x11", "DISPLAY is not set"},
        // A display number no server listens on: the connection is refused at once.
        {"a display nobody serves", "DISPLAY=:87 VCL_BACKEND=x11", "':87'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ProbeRun run = RunProbe(row.env);
        ASSERT_EQ(run.Errors.size(), 1u) << Joined(run.Lines);
        EXPECT_NE(run.Errors[0].find("x11 backend"), std::string::npos) << run.Errors[0];
        EXPECT_NE(run.Errors[0].find(row.mentions), std::string::npos) << run.Errors[0];
        EXPECT_EQ(run.Lines.back(), "usable") << Joined(run.Lines);
        EXPECT_EQ(run.Status, 0) << Joined(run.Lines);
    }
}

TEST(StartupFaults, AnUnknownBackendNameGivesOneClearError) {
    const ProbeRun run = RunProbe("VCL_BACKEND=wayland");
    ASSERT_EQ(run.Errors.size(), 1u) << Joined(run.Lines);
    EXPECT_NE(run.Errors[0].find("'wayland'"), std::string::npos) << run.Errors[0];
    EXPECT_EQ(run.Lines.back(), "usable") << Joined(run.Lines);
    EXPECT_EQ(run.Status, 0);
}

TEST(StartupFaults, AMissingFontFolderIsReportedOnceAndTextFallsBackOnTheStandInFont) {
    // A font configuration whose only folder does not exist: fontconfig finds no font at all.
    const testsupport::TTempDir dir("kivfonts");
    ASSERT_TRUE(dir.Made());
    dir.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" + (dir / "gone") +
                                "</dir>\n  <cachedir>" + (dir / "cache") + "</cachedir>\n</fontconfig>\n");
    const ProbeRun run = RunProbe("VCL_BACKEND=headless FONTCONFIG_FILE='" + (dir / "fonts.conf") + "'");
    // Forms with captions and buttons painted: one report, no exception, the program goes on.
    EXPECT_TRUE(run.Errors.empty()) << Joined(run.Lines);
    int reports = 0;
    for (const std::string& line : run.Lines)
        reports += line.find("no font found") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1) << Joined(run.Lines);
    EXPECT_EQ(run.Lines.back(), "usable") << Joined(run.Lines);
    EXPECT_EQ(run.Status, 0);
}

} // namespace
