// The application executer: the command line and show command, programs that cannot start, the
// events around the start, and the wait for the program's end inside the message loop (messages
// handled meanwhile, the application's end, re-entry, no zombie).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DesktopTest.h"
#include "Kivappexe.h"
#include "TempDir.h"

namespace kiv {
namespace {

using namespace vcl;

// Fixture giving each test a temporary folder and a hidden popup window whose WM_USER messages run
// queued callbacks; the executer unit is initialised around each test.
struct AppExeTest : testsupport::DesktopTest {
    testsupport::TTempDir dir{"kivexe"};
    HWND window = nullptr;
    std::vector<std::function<void()>> onPosted; // run, in turn, for each WM_USER posted to `window`

    void SetUp() override {
        DesktopTest::SetUp();
        // Initialization runs after DesktopTest::SetUp and Finalization before
        // DesktopTest::TearDown, so the unit's lifetime nests inside the desktop's.
        Kivappexe::Initialization();
        ASSERT_TRUE(dir.Made());
        // The callback is removed from the queue before it runs, so a callback that posts another
        // WM_USER or re-enters the message loop already sees the shorter queue; with an empty
        // queue, WM_USER falls through to DefWindowProc.
        window = CreateWindowEx(0, "VclWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, [this](HWND h, TMessage& m) {
            if (m.Msg == WM_USER && !onPosted.empty()) {
                auto next = onPosted.front();
                onPosted.erase(onPosted.begin());
                next();
                return;
            }
            DefWindowProc(h, m);
        });
    }
    void TearDown() override {
        Kivappexe::Finalization();
        DesktopTest::TearDown();
    }
    // A program that appends its arguments (one line) to `<name>.log`, sleeping `sleep` first.
    std::string Recorder(const std::string& name, const char* sleep = "0") {
        const std::string path = dir / name;
        // The script logs to "$0.log", next to itself, so each recorder has its own log; echo "$*"
        // joins the arguments with spaces and writes an empty line when there are none, which is
        // why later checks expect "\n".
        dir.Write(name, std::string("#!/bin/sh\nsleep ") + sleep + "\necho \"$*\" >> \"$0.log\"\n");
        // Without the execute bit the script could not be started by its path.
        chmod(path.c_str(), 0755);
        return path;
    }
    // Kills a program that is still running and waits without limit, so no test leaves a child
    // behind; a null pointer or an ended process is left alone.
    static void Reap(const TChildProcessPtr& p) {
        if (p && !p->Ended()) {
            kill(p->Pid(), SIGKILL);
            p->WaitFor(-1);
        }
    }
};

TEST_F(AppExeTest, ConstructionStreamingAndTheCommandLine) {
    TKIVApplicationExecute exe(nullptr);
    EXPECT_EQ(exe.ShowType(), kiv_SHOW);
    EXPECT_EQ(exe.AppInstance(), 0);
    EXPECT_FALSE(exe.WaitForEnd());
    exe.SetAppName("notepad.exe");
    EXPECT_EQ(exe.CommandLine(), "notepad.exe "); // the space is there without parameters
    exe.SetAppParam("a b");
    EXPECT_EQ(exe.CommandLine(), "notepad.exe a b");
    const std::string text = WriteComponentToText(&exe);
    EXPECT_NE(text.find("ShowType = kiv_SHOW"), std::string::npos) << text; // always stored
    // Neither AppInstance nor WaitForEnd may appear in the streamed text at all.
    EXPECT_EQ(text.find("AppInstance"), std::string::npos) << text;
    EXPECT_EQ(text.find("WaitForEnd"), std::string::npos) << text;
}

TEST_F(AppExeTest, ShowTypesMapToShowCommandsByName) {
    // The table is indexed by the enum's ordinal, so its entries must follow the order kiv_HIDE to
    // kiv_SHOWNORMAL.
    const int expected[] = {SW_HIDE,           SW_MINIMIZE,         SW_RESTORE,  SW_SHOW,           SW_SHOWMAXIMIZED,
                            SW_SHOWMINIMIZED, SW_SHOWMINNOACTIVE, SW_SHOWNA, SW_SHOWNOACTIVATE, SW_SHOWNORMAL};
    for (int t = kiv_HIDE; t <= kiv_SHOWNORMAL; ++t)
        EXPECT_EQ(ShowCommandOf(static_cast<TShowType>(t)), expected[t]) << t;
    EXPECT_EQ(ShowCommandOf(kiv_SHOWMAXIMIZED), 3);
    // The started program sees it.
    const std::string path = dir / "show";
    // The script exits with the value of VCL_SHOWCMD, so the child's exit code reports the show
    // command it found in its environment.
    dir.Write("show", "#!/bin/sh\nexit \"$VCL_SHOWCMD\"\n");
    chmod(path.c_str(), 0755);
    TKIVApplicationExecute exe(nullptr);
    exe.SetAppName(path);
    exe.SetShowType(kiv_SHOWMAXIMIZED);
    exe.Execute();
    ASSERT_NE(exe.Process(), nullptr);
    // The bounded wait makes a hung child fail the test instead of blocking it.
    ASSERT_TRUE(exe.Process()->WaitFor(10000));
    EXPECT_EQ(exe.Process()->ExitCode(), SW_SHOWMAXIMIZED);
}

TEST_F(AppExeTest, AProgramThatCannotStartLeavesItsCodeAndRaisesNothing) {
    dir.Write("plain", "text");
    // Four ways to fail: a missing file, a folder, a plain text file without the execute bit, and
    // a path through a folder that does not exist.
    const std::string names[] = {dir / "missing.exe", dir.Dir(), dir / "plain", dir / "nodir/x"};
    for (const std::string& name : names) {
        TKIVApplicationExecute exe(nullptr);
        exe.SetAppName(name);
        exe.SetWaitForEnd(true); // nothing to wait for: returns at once
        EXPECT_NO_THROW(exe.Execute()) << name;
        // A failed start leaves a code from 0 to 31; the tests below expect a started program to
        // leave more than 31.
        EXPECT_GE(exe.AppInstance(), 0) << name;
        EXPECT_LE(exe.AppInstance(), 31) << name;
    }
}

TEST_F(AppExeTest, ChangesMadeInOnExecuteTakeEffectAtTheNextExecute) {
    TKIVApplicationExecute exe(nullptr);
    exe.SetAppName(Recorder("rec"));
    exe.SetAppParam("first");
    exe.SetWaitForEnd(true);
    // OnExecute runs before the start, yet the first run still records "first": its parameters
    // were taken before the handler changed them.
    exe.OnExecute = [&](TObject* sender) {
        EXPECT_EQ(sender, &exe);
        exe.SetAppParam("second");
    };
    exe.Execute();
    EXPECT_GT(exe.AppInstance(), 31);
    exe.Execute();
    // Both runs waited for their program, so both lines are already in the log, in start order.
    EXPECT_EQ(dir.Read("rec.log"), "first\nsecond\n");
}

TEST_F(AppExeTest, AnExceptionInOnExecuteStartsNothing) {
    TKIVApplicationExecute exe(nullptr);
    exe.SetAppName(Recorder("rec"));
    exe.SetWaitForEnd(true);
    exe.Execute();
    const int before = exe.AppInstance();
    ASSERT_GT(before, 31);
    exe.SetAppName(dir / "missing"); // would change AppInstance if it were started
    exe.OnExecute = [](TObject*) { throw std::runtime_error("refused"); };
    EXPECT_THROW(exe.Execute(), std::runtime_error);
    // AppInstance keeps the earlier run's value and no child runs, so the throw came before any
    // start.
    EXPECT_EQ(exe.AppInstance(), before);
    EXPECT_EQ(RunningChildCount(), 0);
}

TEST_F(AppExeTest, WaitForEndHandlesMessagesUntilTheProgramEnds) {
    TKIVApplicationExecute exe(nullptr);
    // The 0.3 second sleep keeps the program running while the posted message is handled.
    exe.SetAppName(Recorder("slow", "0.3"));
    exe.SetWaitForEnd(true);
    bool handledWhileRunning = false;
    onPosted.push_back([&] { handledWhileRunning = exe.Process() && !exe.Process()->Ended(); });
    // Posting from OnExecute queues the message just before the wait begins, so only the wait's
    // own message loop can handle it.
    exe.OnExecute = [&](TObject*) { PostMessage(window, WM_USER, 0, 0); };
    exe.Execute();
    EXPECT_TRUE(handledWhileRunning);
    ASSERT_NE(exe.Process(), nullptr);
    EXPECT_TRUE(exe.Process()->Ended());
    EXPECT_EQ(dir.Read("slow.log"), "\n");
    // Reaped: no zombie is left.
    EXPECT_EQ(RunningChildCount(), 0);
    // Signal 0 only tests whether the pid exists; -1 shows the child was reaped, not left as a
    // zombie.
    EXPECT_EQ(kill(exe.Process()->Pid(), 0), -1);

    // Without WaitForEnd, Execute returns while the program runs.
    exe.SetWaitForEnd(false);
    exe.OnExecute.Clear();
    exe.Execute();
    // The second run is still in its sleep, so the log holds only the first run's line.
    EXPECT_FALSE(exe.Process()->Ended());
    EXPECT_EQ(dir.Read("slow.log"), "\n");
    // Waiting here reaps the second child before TearDown.
    ASSERT_TRUE(exe.Process()->WaitFor(10000));
}

TEST_F(AppExeTest, WaitForEndReturnsWhenTheApplicationTerminates) {
    TKIVApplicationExecute exe(nullptr);
    exe.SetAppName("sleep");
    exe.SetAppParam("30");
    exe.SetWaitForEnd(true);
    // The message is posted before Execute, so it is handled inside the wait, and Terminate ends
    // that wait even though sleep 30 still runs.
    onPosted.push_back([] { Application->Terminate(); });
    PostMessage(window, WM_USER, 0, 0);
    exe.Execute();
    EXPECT_TRUE(Application->Terminated());
    ASSERT_NE(exe.Process(), nullptr);
    // The program outlives the wait, so Reap must kill it.
    EXPECT_FALSE(exe.Process()->Ended());
    Reap(exe.Process());
}

TEST_F(AppExeTest, ExecuteCanBeCalledAgainFromAHandlerRunWhileWaiting) {
    TKIVApplicationExecute exe(nullptr);
    // The outer program sleeps 0.4 seconds and the inner one 0.1, so the inner run ends within the
    // outer wait.
    exe.SetAppName(Recorder("outer", "0.4"));
    exe.SetWaitForEnd(true);
    TChildProcessPtr outer, inner;
    onPosted.push_back([&] {
        // Process() is read before the nested Execute replaces it, to keep the outer handle.
        outer = exe.Process();
        exe.SetAppName(Recorder("inner", "0.1"));
        exe.Execute(); // waits for its own program inside the outer wait
        inner = exe.Process();
        EXPECT_TRUE(inner->Ended());
        EXPECT_EQ(dir.Read("outer.log"), ""); // the outer one still runs
    });
    exe.OnExecute = [&](TObject*) {
        // The callback is popped before it runs, so the nested Execute finds the queue empty and
        // posts nothing; only the outer call posts.
        if (onPosted.size() == 1) PostMessage(window, WM_USER, 0, 0);
    };
    exe.Execute();
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    // Each Execute gets its own process object, and the outer wait still ends when the outer
    // program ends, after the nested run has replaced Process().
    EXPECT_NE(outer, inner);
    EXPECT_TRUE(outer->Ended());
    EXPECT_EQ(dir.Read("outer.log"), "\n");
    EXPECT_EQ(dir.Read("inner.log"), "\n");
    EXPECT_EQ(RunningChildCount(), 0);
}

TEST_F(AppExeTest, CloseFiresOnCloseOnlyAfterAProgramWasStarted) {
    TKIVApplicationExecute exe(nullptr);
    int closes = 0;
    TObject* sender = nullptr;
    exe.OnClose = [&](TObject* s) {
        ++closes;
        sender = s;
    };
    // Before any Execute, Close fires nothing.
    exe.Close();
    EXPECT_EQ(closes, 0);
    exe.SetAppName(dir / "missing");
    exe.Execute();
    exe.Close();
    EXPECT_EQ(closes, 0); // nothing was started
    exe.SetAppName(Recorder("rec"));
    exe.SetWaitForEnd(true);
    exe.Execute();
    // After a program was started, Close calls OnClose once, with the component as sender.
    exe.Close();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(sender, &exe);
    TKIVApplicationExecute bare(nullptr);
    EXPECT_NO_THROW(bare.Close()); // no handler: nothing
}

} // namespace
} // namespace kiv
