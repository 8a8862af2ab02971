/*
 * Checks the application object on the headless desktop. Message boxes are answered from a
 * scripted queue or a handler, and each box shown is recorded. It also covers the message loop
 * (ProcessMessages, Run with OnIdle, OnMessage filtering), activation events, forgetting the main
 * form, the Screen's size and font list, and the program's own paths. Each test starts and ends
 * with Application->Reset(), so queued answers, recorded boxes and event handlers never carry from
 * one test to the next.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/Application.h"
#include "app/Paths.h"
#include "app/Screen.h"
#include "backends/headless/Desktop.h"
#include "graphics/text/TextEngine.h"
#include "windowing/Queue.h"
#include "windowing/Window.h"

using namespace vcl;

namespace {

// The 1024x768 screen set here is the starting size of every test; the screen test overrides it
// with 800x600.
class App : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Reset();
        Desktop().SetScreenSize(1024, 768);
    }
    void TearDown() override { Application->Reset(); }
};

} // namespace

// Queued answers are taken in order: the first box gets IDNO and the second IDCANCEL. Each call
// records its text, caption, flags and answer, and the queue ends up empty.
TEST_F(App, MessageBoxTakesQueuedAnswersAndRecordsWhatItShowed) {
    Application->QueueMessageBoxAnswer(IDNO);
    Application->QueueMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(Application->MessageBox("Save changes?", "Editor", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(Application->MessageBox("Really quit?", "Editor", MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2), IDCANCEL);
    ASSERT_EQ(Application->MessageBoxes().size(), 2u);
    const auto& first = Application->MessageBoxes()[0];
    EXPECT_EQ(first.Text, "Save changes?");
    EXPECT_EQ(first.Caption, "Editor");
    EXPECT_EQ(first.Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(first.Answer, IDNO);
    EXPECT_EQ(Application->MessageBoxes()[1].Answer, IDCANCEL);
    EXPECT_EQ(Application->QueuedMessageBoxAnswers(), 0);
}

// With neither a queued answer nor a handler, the box is still recorded (Answer 0) before
// EWouldBlock is thrown.
TEST_F(App, MessageBoxWithoutAnAnswerThrowsInsteadOfWaitingForever) {
    EXPECT_THROW(Application->MessageBox("Hello", "Caption", MB_OK), EWouldBlock);
    ASSERT_EQ(Application->MessageBoxes().size(), 1u);
    EXPECT_EQ(Application->MessageBoxes()[0].Answer, 0);
    // An answer the box has no button for is a mistake of the script.
    Application->QueueMessageBoxAnswer(IDYES);
    EXPECT_THROW(Application->MessageBox("Hello", "Caption", MB_OKCANCEL), EInvalidOperation);
    // A handler (the modal dialog of the controls layer) answers when the queue is empty.
    Application->SetMessageBoxHandler([](const std::string&, const std::string&, UINT flags) {
        return MessageBoxDefaultButton(flags);
    });
    EXPECT_EQ(Application->MessageBox("Retry?", "", MB_RETRYCANCEL | MB_DEFBUTTON2), IDCANCEL);
}

// MB_DEFBUTTONn picks the nth button of the box type. When n is past the last button, the first
// button is the default.
TEST_F(App, ButtonsAndDefaultsOfEveryBoxType) {
    struct Row {
        UINT flags;
        std::vector<int> buttons;
        int def;
    } rows[] = {
        {MB_OK, {IDOK}, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES},
        {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES}, // no third button: the first
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY},
    };
    for (const Row& r : rows) {
        // Streaming the flags names the failing row in the test output.
        EXPECT_EQ(MessageBoxButtons(r.flags), r.buttons) << r.flags;
        EXPECT_EQ(MessageBoxDefaultButton(r.flags), r.def) << r.flags;
    }
}

TEST_F(App, MessageBoxCancelsTheMouseCapture) {
    std::vector<UINT> seen;
    HWND w = CreateWindowEx(0, "VclWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, [&](HWND h, TMessage& m) {
        if (m.Msg == WM_CANCELMODE || m.Msg == WM_CAPTURECHANGED) seen.push_back(m.Msg);
        DefWindowProc(h, m);
    });
    // The window holds the capture before the box is shown. Only the first two of the cancel
    // messages are checked for order; more may follow.
    SetCapture(w);
    Application->QueueMessageBoxAnswer(IDOK);
    Application->MessageBox("x", "y", MB_OK);
    // The capture ends before the box appears; the modal box then disables the window, which
    // cancels its modes once more.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ((std::vector<UINT>{seen[0], seen[1]}), (std::vector<UINT>{WM_CANCELMODE, WM_CAPTURECHANGED}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(App, ProcessMessagesDeliversScriptedInputAndReturns) {
    int clicks = 0;
    CreateWindowEx(0, "VclWindow", "", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, [&](HWND h, TMessage& m) {
        if (m.Msg == WM_LBUTTONUP) ++clicks;
        DefWindowProc(h, m);
    });
    // Both clicks are queued before ProcessMessages runs; one call dispatches both.
    Desktop().Click(20, 20);
    Desktop().Click(30, 30);
    Application->ProcessMessages();
    EXPECT_EQ(clicks, 2);
    Application->ProcessMessages(); // nothing left: returns at once
    EXPECT_FALSE(Application->Terminated());
}

// Run calls OnIdle whenever the queue is empty. Setting done to false makes Run call it again
// rather than wait, and the second call's Terminate ends Run, so exactly two idles are counted.
TEST_F(App, RunEndsOnTerminateAndIdleRunsWhenTheQueueIsEmpty) {
    int idles = 0;
    Application->OnIdle = [&](TObject*, bool& done) {
        if (++idles == 2) Application->Terminate();
        done = false; // do not wait: come back for more
    };
    Application->Run();
    EXPECT_EQ(idles, 2);
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(App, OnMessageCanSwallowAMessage) {
    int seen = 0;
    HWND w = CreateWindowEx(0, "VclWindow", "", WS_POPUP, 0, 0, 5, 5, nullptr, [&](HWND h, TMessage& m) {
        if (m.Msg == WM_USER) ++seen;
        DefWindowProc(h, m);
    });
    // OnMessage sees each posted message before it is dispatched. Handled=true drops the message,
    // so only the one with wParam 2 reaches the window.
    Application->OnMessage = [](TMsg& msg, bool& handled) { handled = msg.wParam == 1; };
    PostMessage(w, WM_USER, 1, 0);
    PostMessage(w, WM_USER, 2, 0);
    Application->ProcessMessages();
    EXPECT_EQ(seen, 1);
}

TEST_F(App, ActivationEventsFollowTheDesktop) {
    std::vector<std::string> events;
    Application->OnActivate = [&](TObject*) { events.push_back("activate"); };
    Application->OnDeactivate = [&](TObject*) { events.push_back("deactivate"); };
    // The application window exists but is hidden, and the application starts active. The
    // desktop's deactivation and activation arrive only through ProcessMessages.
    ASSERT_TRUE(IsWindow(Application->Handle()));
    EXPECT_FALSE(IsWindowVisible(Application->Handle()));
    EXPECT_TRUE(Application->Active());
    Desktop().ActivateApp(false);
    Application->ProcessMessages();
    EXPECT_FALSE(Application->Active());
    Desktop().ActivateApp(true);
    Application->ProcessMessages();
    EXPECT_EQ(events, (std::vector<std::string>{"deactivate", "activate"}));
}

// After the form is deleted, MainForm must give nullptr rather than the freed pointer.
TEST_F(App, MainFormIsForgottenWhenItIsDestroyed) {
    auto* form = new TComponent(nullptr);
    Application->SetMainForm(form);
    EXPECT_EQ(Application->MainForm(), form);
    delete form;
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(App, ScreenReportsTheDesktopSizeAndTheInstalledFonts) {
    Desktop().SetScreenSize(800, 600);
    EXPECT_EQ(Screen->Width(), 800);
    EXPECT_EQ(Screen->Height(), 600);
    std::vector<std::string> families = text::InstalledFamilies();
    TStrings* fonts = Screen->Fonts();
    // Screen->Fonts lists the installed families in the same order; the first and last entries are
    // compared.
    ASSERT_EQ(fonts->Count(), static_cast<int>(families.size()));
    ASSERT_GT(fonts->Count(), 0);
    EXPECT_EQ(fonts->Get(0), families.front());
    EXPECT_EQ(fonts->Get(fonts->Count() - 1), families.back());
}

// ParamStr(0) is this executable, and ProgramDir is a prefix of it ending in '/'. An index past
// ParamCount gives an empty string.
TEST_F(App, ProgramPathsNameThisTestBinary) {
    std::string exe = ParamStr(0);
    EXPECT_EQ(exe, Application->ExeName());
    EXPECT_EQ(access(exe.c_str(), X_OK), 0);
    std::string dir = ProgramDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(exe.rfind(dir, 0), 0u);
    EXPECT_NE(exe.find("kiv_app_tests"), std::string::npos);
    EXPECT_EQ(ParamStr(ParamCount() + 1), "");
}
