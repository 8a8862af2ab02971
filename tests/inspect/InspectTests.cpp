// The inspect program: a form file read in design state and listed through the registered property
// editors (the styler's About as "(About)", read-only, with a dialog), an editor's Edit, and one
// clear line with exit status 1 for each kind of bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"

namespace {

// Status is the exit code, or -1 when the program did not exit normally or popen failed.
struct ToolRun {
    std::string Out, Err;
    int Status = -1;
};

// Runs the built program with the arguments (already quoted as needed) on the headless desktop.
ToolRun Inspect(const testsupport::TTempDir& dir, const std::string& args) {
    // popen reads only standard output, so standard error goes to a file that is read after
    // pclose.
    const std::string err = dir / "stderr.txt";
    // Running inside the temporary folder lets relative names like styled.dfm resolve there and
    // appear in messages as given. KIV_BUILD_DIR is pasted in as an adjacent string literal.
    const std::string command =
        "cd '" + dir.Dir() + "' && env VCL_BACKEND=headless " KIV_BUILD_DIR "/bin/inspect " + args + " 2>'" + err + "'";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // The pipe is drained to end of file before pclose waits for the program.
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.Out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // A program killed by a signal reports -1, which no expected status matches.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Err = dir.Read("stderr.txt");
    return run;
}

// The lines of one component's listing, from its heading to the next empty line.
std::vector<std::string> ListingOf(const std::string& out, const std::string& heading) {
    // Only the heading line itself is excluded. A missing heading gives an empty list, and a
    // heading with no blank line after it collects to the end.
    std::vector<std::string> lines;
    std::istringstream in(out);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line == heading) inside = true;
        else if (inside && line.empty()) break;
        else if (inside) lines.push_back(line);
    }
    return lines;
}

const char* const kStyledForm = "object Form1: TForm\n"
                                "  Caption = 'Styled'\n"
                                "  object Edit1: TEdit\n"
                                "    Left = 8\n"
                                "  end\n"
                                "  object Styler1: TKIVWindow2000style\n"
                                "    Win2000Control = Edit1\n"
                                "    EdgeType = etRaised\n"
                                "  end\n"
                                "end\n";

struct InspectTest : ::testing::Test {
    testsupport::TTempDir dir{"kivinspect"};
    void SetUp() override {
        ASSERT_TRUE(dir.Made());
        dir.Write("styled.dfm", kStyledForm);
    }
};

TEST_F(InspectTest, ListsEachComponentThroughItsPropertyEditors) {
    const ToolRun run = Inspect(dir, "styled.dfm");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    // Exact lines, so the column padding, the "[...]" and "[v]" markers and the name order of the
    // properties are all fixed by this test.
    const std::vector<std::string> styler = {
        "  About           (About) [...] read-only",
        "  EdgeType        etRaised [v]",
        "  Name            Styler1",
        "  Tag             0",
        "  Win2000Control  Edit1 [v]",
    };
    EXPECT_EQ(ListingOf(run.Out, "Styler1: TKIVWindow2000style"), styler) << run.Out;
    // The form first, its components after it; a property of the platform's own classes.
    EXPECT_EQ(run.Out.rfind("Form1: TForm\n", 0), 0u) << run.Out;
    const std::vector<std::string> form = ListingOf(run.Out, "Form1: TForm");
    const auto isCaption = [](const std::string& l) {
        // Any column width passes. Index 9 is the blank after "  Caption", and the first non-blank
        // from there must sit at size - 6, the start of "Styled". isTop12 does the same with index
        // 5 and size - 2.
        return l.starts_with("  Caption ") && l.ends_with(" Styled") && l.find_first_not_of(' ', 9) == l.size() - 6;
    };
    EXPECT_NE(std::find_if(form.begin(), form.end(), isCaption), form.end()) << run.Out;
    // Components are listed in their order in the form file.
    EXPECT_LT(run.Out.find("Edit1: TEdit"), run.Out.find("Styler1: TKIVWindow2000style"));
}

TEST_F(InspectTest, EditRunsTheEditorsDialog) {
    const ToolRun run = Inspect(dir, "--edit Styler1.About styled.dfm");
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The leading newline makes the match start at the beginning of a line.
    const size_t edit = run.Out.find("\nEdit Styler1.About\n");
    ASSERT_NE(edit, std::string::npos) << run.Out;
    const std::string box = run.Out.substr(edit);
    // The message box is written as output: its title, each body line after "  | ", the answer,
    // and then the property's value after Edit.
    for (const char* line : {"  message box \"BRANTWICK [KIV] - Windows 2000 Style\"\n",
                             "  | The latest version of this component can be found on my homepage at:\n",
                             "  | Good luck with your programming!\n", "  answered OK\n", "  About = (About)\n"})
        EXPECT_NE(box.find(line), std::string::npos) << line << "\n" << box;
}

TEST_F(InspectTest, SkipUnknownListsWhatALaterVersionWroteAndReadsTheRest) {
    dir.Write("later.dfm", "object Form1: TForm\n"
                           "  Caption = 'Later'\n"
                           "  Position = poOwnerFormCenter\n"
                           "  object Edit1: TEdit\n"
                           "    Left = 8\n"
                           "    ExplicitLeft = 8\n"
                           "    Top = 12\n"
                           "  end\n"
                           "end\n");
    const ToolRun strict = Inspect(dir, "later.dfm");
    EXPECT_EQ(strict.Status, 1);
    EXPECT_NE(strict.Err.find("inspect: later.dfm: line 3, column "), std::string::npos) << strict.Err;
    EXPECT_NE(strict.Err.find("poOwnerFormCenter"), std::string::npos) << strict.Err;

    const ToolRun run = Inspect(dir, "--skip-unknown later.dfm");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const std::vector<std::string> skipped = {"  line 3: Form1.Position (unknown value)",
                                              "  line 6: Edit1.ExplicitLeft (unknown property)"};
    EXPECT_EQ(ListingOf(run.Out, "Skipped:"), skipped) << run.Out;
    // Top = 12 comes after the skipped ExplicitLeft, so reading carried on past the skip.
    const std::vector<std::string> edit = ListingOf(run.Out, "Edit1: TEdit");
    const auto isTop12 = [](const std::string& l) {
        return l.starts_with("  Top ") && l.ends_with(" 12") && l.find_first_not_of(' ', 5) == l.size() - 2;
    };
    EXPECT_NE(std::find_if(edit.begin(), edit.end(), isTop12), edit.end()) << run.Out;
}

TEST_F(InspectTest, BadInputGivesOneLineNamingTheFileAndExitStatusOne) {
    dir.Write("unknown.dfm", "object Form1: TForm\n  object X: TNoSuchThing\n  end\nend\n");
    dir.Write("broken.dfm", "object Form1: TForm\n  Caption = \n  Left = 3\nend\n");
    dir.Write("notapackage.so", "plain text");
    const struct {
        const char* Args;
        std::vector<std::string> Parts; // what the one line holds
    } cases[] = {
        {"missing.dfm", {"inspect: missing.dfm: ", "no such file"}},
        {"unknown.dfm", {"inspect: unknown.dfm: line 2, column ", "TNoSuchThing"}},
        {"broken.dfm", {"inspect: broken.dfm: line 3, column 3: ", "Caption"}},
        {"--package notapackage.so styled.dfm", {"inspect: ", "notapackage.so", "is not a package"}},
        // Without the pack's packages the styler's class is unknown to the form file.
        {"--package " KIV_BUILD_DIR "/lib/kiv_url.so styled.dfm",
         {"inspect: styled.dfm: line 6, column ", "TKIVWindow2000style"}},
        {"--packages /no/such/dir styled.dfm", {"inspect: /no/such/dir: "}},
        {"--edit Nobody.About styled.dfm", {"inspect: Nobody.About: ", "no component named Nobody"}},
        {"--edit Styler1.Colour styled.dfm", {"inspect: Styler1.Colour: ", "no published property named Colour"}},
        {"--edit Styler1.EdgeType styled.dfm", {"inspect: Styler1.EdgeType: ", "no dialog"}},
        {"", {"inspect: ", "no form file", "usage: "}},
    };
    for (const auto& c : cases) {
        // Every failure inside the loop is tagged with the case's arguments.
        SCOPED_TRACE(c.Args);
        const ToolRun run = Inspect(dir, c.Args);
        EXPECT_EQ(run.Status, 1);
        // Exactly one newline in total, and it ends the text, so the error is one line.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        EXPECT_EQ(run.Err.back(), '\n');
        for (const auto& part : c.Parts) EXPECT_NE(run.Err.find(part), std::string::npos) << part << " in " << run.Err;
    }
}

} // namespace
