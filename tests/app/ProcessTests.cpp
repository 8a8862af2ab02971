// Program start and the command-line splitter: the result codes of programs that cannot start,
// what a started program inherits (no open files, the show command), reaping, and waiting for a
// program's end in the message loop without a message to wake it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include <vcl/vcl.h>

#include "TempDir.h"
#include "app/CommandLine.h"
#include "app/Process.h"

namespace {

using namespace vcl;

using Args = std::vector<std::string>;

TEST(CommandLine, SplitsByTheClassicQuotingRules) {
    struct Row {
        const char* line;
        Args args;
    };
    const Row rows[] = {
        {"", {}},
        {"  \t ", {}},
        {"notepad.exe ", {"notepad.exe"}},
        {"a  b\tc", {"a", "b", "c"}},
        {"\"with space\" x", {"with space", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\" x \"\"", {"", "x", ""}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a\\\"b", {"a\"b"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"C:\\dir\\prog a\\\\b", {"C:\\dir\\prog", "a\\\\b"}},
        {"\"open quote runs to the end", {"open quote runs to the end"}},
        {"\xC3\x84rger $(rm -rf /) ;|&", {"\xC3\x84rger", "$(rm", "-rf", "/)", ";|&"}},
    };
    for (const Row& r : rows) EXPECT_EQ(SplitCommandLine(r.line), r.args) << r.line;
}

TEST(CommandLine, JoinedArgumentsSplitBackUnchanged) {
    const std::vector<Args> cases = {
        {},
        {""},
        {"plain", "two words", "tab\there"},
        {"quote\"inside", "\"", "\\", "ends with backslash\\", "back\\\\\"slashes\\\""},
        {"\xC3\xA9t\xC3\xA9", "$(id)", "a;b", "'single'"},
    };
    for (const Args& args : cases) EXPECT_EQ(SplitCommandLine(JoinCommandLine(args)), args) << JoinCommandLine(args);
    EXPECT_EQ(QuoteArgument("plain"), "plain");
    EXPECT_EQ(QuoteArgument("a b\\"), "\"a b\\\\\"");
}

struct ProcessTest : ::testing::Test {
    testsupport::TTempDir dir{"kivproc"};
    void SetUp() override {
        ASSERT_TRUE(dir.Made());
        Application->Reset();
    }
    void TearDown() override { Application->Reset(); }
    // A file with the given text and mode.
    std::string File(const std::string& name, const std::string& text, mode_t mode) {
        dir.Write(name, text);
        chmod((dir / name).c_str(), mode);
        return dir / name;
    }
    // Starts the command line and waits for the program's end; its exit code.
    static int Run(const std::string& commandLine, int showCmd = SW_SHOW) {
        TStartResult r = StartProgram(commandLine, showCmd);
        EXPECT_GT(r.Code, 31u) << commandLine;
        if (!r.Process) return -1;
        EXPECT_TRUE(r.Process->WaitFor(10000));
        return r.Process->ExitCode();
    }
};

TEST_F(ProcessTest, ProgramsThatCannotStartGiveTheClassicCodes) {
    const std::string directory = dir.Dir();
    struct Row {
        std::string line;
        UINT code;
    };
    const Row rows[] = {
        {"", ERROR_FILE_NOT_FOUND},
        {"   ", ERROR_FILE_NOT_FOUND},
        {dir / "missing", ERROR_FILE_NOT_FOUND},
        {"kiv-no-such-program-anywhere", ERROR_FILE_NOT_FOUND},
        {dir / "no-dir/program", ERROR_PATH_NOT_FOUND},
        {File("plain.txt", "text", 0644) + "/below", ERROR_PATH_NOT_FOUND},
        {directory, ERROR_BAD_FORMAT},
        {File("not-executable", "#!/bin/sh\nexit 0\n", 0644), ERROR_BAD_FORMAT},
        {File("no-program", "just text, no program\n", 0755), ERROR_BAD_FORMAT},
        {File("no-interpreter", "#!/kiv/no/such/interpreter\n", 0755), ERROR_FILE_NOT_FOUND},
    };
    for (const Row& r : rows) {
        TStartResult result = StartProgram(r.line, SW_SHOW);
        EXPECT_EQ(result.Code, r.code) << r.line;
        EXPECT_EQ(result.Process, nullptr) << r.line;
        EXPECT_EQ(WinExec(r.line, SW_SHOW), r.code) << r.line;
    }
    EXPECT_GT(WinExec("true", SW_SHOW), 31u); // a bare name is looked up in PATH
}

TEST_F(ProcessTest, AStartedProgramGetsItsArgumentsAndShowCommandButNoOpenFile) {
    const std::string out = dir / "args";
    const std::string script = File("record", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$0.out\"\n"
                                              "exit \"$VCL_SHOWCMD\"\n", 0755);
    EXPECT_EQ(Run(script + " one \"two words\" $(id) ;", SW_SHOWMAXIMIZED), SW_SHOWMAXIMIZED);
    EXPECT_EQ(dir.Read("record.out"), "[one][two words][$(id)][;]");

    // A descriptor the application opened without close-on-exec is not there in the program.
    const int fd = open(script.c_str(), O_RDONLY);
    ASSERT_GE(fd, 3);
    const std::string probe = "/bin/sh -c \"test -e /proc/self/fd/" + std::to_string(fd) + " && exit 7; exit 0\"";
    EXPECT_EQ(Run(probe), 0);
    EXPECT_EQ(Run("/bin/sh -c \"test -e /proc/self/fd/1 && exit 7; exit 0\""), 7); // the probe itself works
    close(fd);
}

TEST_F(ProcessTest, EndedProgramsAreReapedByTheMessageLoop) {
    TStartResult r = StartProgram("true", SW_SHOW);
    ASSERT_NE(r.Process, nullptr);
    const pid_t pid = r.Process->Pid();
    EXPECT_EQ(RunningChildCount(), 1);
    // Waiting for a message wakes when the program ends, though no message comes (the headless
    // desktop would otherwise refuse to wait), and the end is reaped on the way.
    EXPECT_EQ(WaitMessage(), 1);
    EXPECT_TRUE(r.Process->Ended());
    EXPECT_EQ(RunningChildCount(), 0);
    EXPECT_EQ(kill(pid, 0), -1); // no zombie left behind
    EXPECT_EQ(errno, ESRCH);
    EXPECT_EQ(WaitSourceCount(), 0);

    // A program nobody waits for is reaped by the next look at the queue after its end.
    const pid_t other = StartProgram("true", SW_SHOW).Process->Pid();
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(other), &info, WEXITED | WNOWAIT), 0); // ended, not reaped
    Application->ProcessMessages();
    EXPECT_EQ(RunningChildCount(), 0);
    EXPECT_EQ(kill(other, 0), -1);
}

TEST_F(ProcessTest, WithNothingToWaitForTheHeadlessDesktopStillRefusesToBlock) {
    ASSERT_EQ(WaitSourceCount(), 0);
    EXPECT_THROW(WaitMessage(), EWouldBlock);
}

} // namespace
