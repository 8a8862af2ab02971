// Exceptions raised by event handlers: in the main loop and inside the nested loops (a modal form,
// the message box, the colour dialog, the caption move loop), and the application's own OnIdle and
// OnMessage handlers in the main loop and a modal one, they reach Application->OnException (or,
// unassigned, its message box), the loop goes on and the controls stay usable.
#include "DialogsTestKit.h"

namespace dlgtest {
namespace {

struct ExceptionForm {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TButton* bad = nullptr;
    TButton* ok = nullptr;
    int badClicks = 0;

    ExceptionForm() {
        form->SetBounds(200, 150, 300, 150);
        bad = new TButton(form.get());
        bad->SetParent(form.get());
        bad->SetBounds(10, 80, 75, 25);
        bad->OnClick = [this](TObject*) {
            ++badClicks;
            throw EInvalidOperation("the handler failed");
        };
        ok = new TButton(form.get());
        ok->SetParent(form.get());
        ok->SetBounds(100, 80, 75, 25);
        ok->SetModalResult(mrOk);
    }
};

struct ExceptionsTest : DialogsTest {
    std::vector<std::string> caught;
    std::vector<TObject*> senders;
    void Catch() {
        Application->OnException = [this](TObject* sender, const std::exception& e) {
            senders.push_back(sender);
            caught.push_back(e.what());
        };
    }
};

TEST_F(ExceptionsTest, AHandlerRaisingInTheMainLoopReachesOnExceptionAndTheButtonStaysUsable) {
    Catch();
    ExceptionForm f;
    f.form->Show();
    Application->ProcessMessages();
    ClickCentre(f.bad);
    ClickCentre(f.bad);
    Application->ProcessMessages();
    EXPECT_EQ(f.badClicks, 2);
    EXPECT_EQ(caught, (std::vector<std::string>{"the handler failed", "the handler failed"}));
    EXPECT_EQ(senders, (std::vector<TObject*>{f.bad, f.bad}));
    // Pressed and released as usual: the button is not left down or captured.
    EXPECT_EQ(GetCapture(), nullptr);
    int fine = 0;
    f.bad->OnClick = [&](TObject*) { ++fine; };
    ClickCentre(f.bad);
    Application->ProcessMessages();
    EXPECT_EQ(fine, 1);
}

TEST_F(ExceptionsTest, WithoutAHandlerTheExceptionIsShownInAMessageBox) {
    ExceptionForm f;
    f.form->Show();
    Application->ProcessMessages();
    Application->QueueMessageBoxAnswer(IDOK);
    ClickCentre(f.bad);
    Application->ProcessMessages();
    ASSERT_EQ(Application->MessageBoxes().size(), 1u);
    EXPECT_EQ(Application->MessageBoxes()[0].Text, "the handler failed.");
    EXPECT_EQ(Application->MessageBoxes()[0].Flags & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));
}

TEST_F(ExceptionsTest, AHandlerRaisingInsideAModalFormLeavesTheModalLoopRunning) {
    Catch();
    ExceptionForm f;
    ClickCentre(f.bad);
    ClickCentre(f.ok);
    EXPECT_EQ(f.form->ShowModal(), mrOk);
    EXPECT_EQ(caught, std::vector<std::string>{"the handler failed"});
    EXPECT_EQ(senders, std::vector<TObject*>{f.bad});
    EXPECT_FALSE(f.form->Visible());
    // Modal again, the same controls work.
    ClickCentre(f.bad);
    ClickCentre(f.ok);
    EXPECT_EQ(f.form->ShowModal(), mrOk);
    EXPECT_EQ(f.badClicks, 2);
    EXPECT_EQ(caught.size(), 2u);
}

// Runs `step` once, the first time a nested loop waits for input.
struct OnceWhenIdle {
    explicit OnceWhenIdle(std::function<void()> step) {
        Application->OnIdle = [this, step = std::move(step)](TObject*, bool& done) {
            if (ran) return;
            ran = true;
            step();
            done = false;
        };
    }
    ~OnceWhenIdle() { Application->OnIdle.Clear(); }
    bool ran = false;
};

TEST_F(ExceptionsTest, AHandlerRaisingInsideADialogsLoopIsReportedAndTheDialogEndsAsUsual) {
    struct Row {
        const char* name;
        WORD key; // what ends the dialog once the click was handled
        std::function<void()> run;
    };
    int answer = 0;
    bool chosen = true;
    const Row rows[] = {
        {"message box", VK_RETURN, [&] { answer = ShowMessageBoxForm("Go on?", "Question", MB_OKCANCEL); }},
        {"colour dialog", VK_ESCAPE,
         [&] {
             TColorDialog dialog(nullptr);
             chosen = dialog.Execute();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        caught.clear();
        Catch();
        ExceptionForm f;
        f.form->Show();
        Application->ProcessMessages();
        // While the dialog waits: a click on the raising button (as a message would bring it),
        // then the key that ends the dialog.
        OnceWhenIdle idle([&] {
            PostMessage(f.bad->Handle(), BM_CLICK, 0, 0);
            Tap(row.key);
        });
        row.run();
        EXPECT_TRUE(idle.ran);
        EXPECT_EQ(f.badClicks, 1);
        EXPECT_EQ(caught, std::vector<std::string>{"the handler failed"});
        EXPECT_EQ(VisibleTopLevelWindows(), 1); // the dialog is gone, the form stays
        EXPECT_TRUE(IsWindowEnabled(f.form->Handle()));
        // The form and its controls go on working.
        ClickCentre(f.bad);
        Application->ProcessMessages();
        EXPECT_EQ(f.badClicks, 2);
        EXPECT_EQ(caught.size(), 2u);
    }
    EXPECT_EQ(answer, IDOK);
    EXPECT_FALSE(chosen);
}

TEST_F(ExceptionsTest, HandlersRaisingInsideTheCaptionMoveLoopAreReportedAndTheMoveGoesOn) {
    Catch();
    ExceptionForm f;
    f.form->Show();
    Application->ProcessMessages();
    // The form raises on its first WM_MOVING; when the move starts it posts a click to the
    // raising button, which the move loop dispatches.
    int movings = 0, exits = 0;
    const TWndMethod inherited = f.form->WindowProc();
    f.form->SetWindowProc([&, inherited](TMessage& m) {
        if (m.Msg == WM_ENTERSIZEMOVE) PostMessage(f.bad->Handle(), BM_CLICK, 0, 0);
        if (m.Msg == WM_EXITSIZEMOVE) ++exits;
        if (m.Msg == WM_MOVING && ++movings == 1) throw EInvalidOperation("moving failed");
        inherited(m);
    });
    TRect start;
    GetWindowRect(f.form->Handle(), start);
    const TPoint caption{start.Left + 60, start.Top + 10};
    ASSERT_EQ(SendMessage(f.form->Handle(), WM_NCHITTEST, 0, MakeLParam(caption.X, caption.Y)), HTCAPTION);
    Desktop().MoveMouse(caption.X, caption.Y);
    Desktop().PressMouse();
    Desktop().MoveMouse(caption.X + 10, caption.Y + 5);
    Desktop().MoveMouse(caption.X + 30, caption.Y + 20);
    Desktop().ReleaseMouse();
    Application->ProcessMessages();

    EXPECT_EQ(caught, (std::vector<std::string>{"the handler failed", "moving failed"}));
    EXPECT_EQ(f.badClicks, 1);
    EXPECT_EQ(movings, 2);
    EXPECT_EQ(exits, 1);
    TRect end;
    GetWindowRect(f.form->Handle(), end);
    EXPECT_EQ(end.Left - start.Left, 30); // the move went on to the release
    EXPECT_EQ(end.Top - start.Top, 20);
    EXPECT_EQ(GetCapture(), nullptr);
    // The form moves again and its controls work.
    f.form->SetWindowProc(inherited);
    ClickCentre(f.bad);
    Application->ProcessMessages();
    EXPECT_EQ(f.badClicks, 2);
}

TEST_F(ExceptionsTest, IdleAndMessageHandlersThatRaiseAreReportedAndTheLoopGoesOn) {
    constexpr UINT WM_RAISE = WM_USER + 9;
    struct Row {
        const char* name;
        bool modal;  // the modal form's loop, else the main loop (Run)
        bool byIdle; // OnIdle raises, else OnMessage on a posted message
        const char* what;
    } rows[] = {
        {"OnIdle in a modal form", true, true, "idle failed"},
        {"OnMessage in a modal form", true, false, "message failed"},
        {"OnIdle in the main loop", false, true, "idle failed"},
        {"OnMessage in the main loop", false, false, "message failed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Application->Reset();
        caught.clear();
        Catch();
        ExceptionForm f;
        if (!row.modal) f.form->Show();
        int idles = 0;
        Application->OnIdle = [&](TObject*, bool& done) {
            done = false;
            ++idles;
            if (idles == 1) {
                if (row.byIdle) throw EInvalidOperation("idle failed");
                PostMessage(f.form->Handle(), WM_RAISE, 0, 0);
            } else if (idles == 3) {
                // The loop went on: end it as a user (or the program) would.
                if (row.modal)
                    ClickCentre(f.ok);
                else
                    Application->Terminate();
            }
        };
        Application->OnMessage = [&](TMsg& msg, bool&) {
            if (msg.message == WM_RAISE) throw EInvalidOperation("message failed");
        };
        if (row.modal)
            EXPECT_EQ(f.form->ShowModal(), mrOk);
        else
            Application->Run();
        EXPECT_EQ(caught, std::vector<std::string>{row.what});
        EXPECT_GE(idles, 3);
        Application->OnIdle.Clear();
        Application->OnMessage.Clear();
    }
}

} // namespace
} // namespace dlgtest
