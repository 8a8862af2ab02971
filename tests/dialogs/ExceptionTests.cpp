// Exceptions raised by event handlers: in the main loop and inside a modal form's loop they reach
// Application->OnException (or, unassigned, its message box), the loop goes on and the controls
// stay usable.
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

} // namespace
} // namespace dlgtest
