// Attaching the border styler to a control and leaving it again: what attaching changes at run time
// and at design time, the enabled colour, the window procedure chain with one or several stylers
// freed or detached in any order, the control freed first, and exceptions of the styler's reactions.
#include <gtest/gtest.h>

#include "StylerKit.h"

namespace stylertest {
namespace {

using kiv::TKIVWindow2000style;

using AttachTest = StylerTest;

TEST_F(AttachTest, ANewStylerHoldsNoControlAndTheSunkenOuterEdge) {
    TKIVWindow2000style styler(form.get());
    EXPECT_EQ(styler.Win2000Control(), nullptr);
    EXPECT_EQ(styler.EdgeType(), kiv::etSunkenOuter);
    EXPECT_FALSE(styler.Hot());
    EXPECT_NO_THROW(styler.RedrawBorder()); // no control: nothing drawn, nothing reported
}

TEST_F(AttachTest, AnAlignedControlGetsABorderBandOfTwoAtRunTimeOnly) {
    const struct {
        TAlign Align;
        int Before;
        bool Designing;
        int After;
    } cases[] = {
        {alClient, 0, false, 2}, {alClient, 1, false, 2}, {alClient, 3, false, 3}, {alTop, 0, false, 2},
        {alNone, 0, false, 0},   {alNone, 1, false, 1},   {alClient, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Align " << c.Align << " BorderWidth " << c.Before
                                        << (c.Designing ? " designing" : ""));
        TComponent owner(nullptr);
        if (c.Designing) SetDesigning(&owner, true);
        auto* panel = new TPanel(&owner);
        panel->SetParent(form.get());
        panel->SetAlign(c.Align);
        panel->SetBorderWidth(c.Before);
        auto* styler = new TKIVWindow2000style(&owner);
        styler->SetF2000Control(panel);
        EXPECT_EQ(panel->BorderWidth(), c.After);
    }
}

TEST_F(AttachTest, AttachingRemovesCsFramedAndDetachingDoesNotPutItBack) {
    edit->SetControlStyle(edit->ControlStyle() + csFramed);
    TKIVWindow2000style styler(form.get());
    styler.SetF2000Control(edit);
    EXPECT_FALSE(edit->ControlStyle().Contains(csFramed));
    styler.SetF2000Control(nullptr);
    EXPECT_FALSE(edit->ControlStyle().Contains(csFramed));
}

TEST_F(AttachTest, EnablingGivesBackTheColourRecordedAtAttaching) {
    edit->SetColor(clYellow);
    TKIVWindow2000style styler(form.get());
    styler.SetF2000Control(edit);
    EXPECT_EQ(styler.SavedColor(), clYellow);
    EXPECT_EQ(edit->Color(), clYellow);
    edit->SetColor(clRed); // the application changes it in between
    edit->SetEnabled(false);
    EXPECT_EQ(edit->Color(), clBtnFace);
    edit->SetEnabled(true);
    EXPECT_EQ(edit->Color(), clYellow);
}

TEST_F(AttachTest, AControlDisabledAtAttachingTurnsFaceColouredAndLaterGetsItsColourBack) {
    edit->SetColor(clAqua);
    edit->SetEnabled(false);
    TKIVWindow2000style styler(form.get());
    styler.SetF2000Control(edit);
    EXPECT_EQ(styler.SavedColor(), clAqua);
    EXPECT_EQ(edit->Color(), clBtnFace);
    edit->SetEnabled(true);
    EXPECT_EQ(edit->Color(), clAqua);
}

TEST_F(AttachTest, AtDesignTimeOnlyTheWindowProcedureIsHooked) {
    auto log = InstallRecorder(edit);
    SetDesigning(form.get(), true);
    edit->SetColor(clYellow);
    edit->SetControlStyle(edit->ControlStyle() + csFramed);
    TKIVWindow2000style styler(form.get()); // owned by a designed form: in design state too
    ASSERT_TRUE(styler.Designing());
    styler.SetF2000Control(edit);
    EXPECT_FALSE(HasRecorderInFront(edit)); // hooked
    EXPECT_TRUE(edit->ControlStyle().Contains(csFramed));
    edit->SetEnabled(false); // the styler reacts to nothing
    EXPECT_EQ(edit->Color(), clYellow);
    log->clear();
    edit->Perform(CM_MOUSEENTER, 0, ToLParam(edit));
    EXPECT_EQ(*log, std::vector<UINT>{CM_MOUSEENTER}); // still reaches the control
    EXPECT_FALSE(styler.Hot());
    styler.SetF2000Control(nullptr);
    EXPECT_TRUE(HasRecorderInFront(edit));
}

TEST_F(AttachTest, TheControlHandlesEveryMessageFirstAndTheResultIsItsOwn) {
    // Procedures installed in a test keep their state in shared objects: they outlive the test body
    // and still see the messages of the form's destruction.
    auto order = std::make_shared<std::vector<std::string>>();
    edit->SetWindowProc([order, inner = edit->WindowProc()](TMessage& m) {
        inner(m);
        if (m.Msg == CM_MOUSEENTER) {
            order->push_back("control");
            m.Result = 42;
        }
    });
    TKIVWindow2000style styler(form.get());
    styler.SetF2000Control(edit);
    EXPECT_EQ(edit->Perform(CM_MOUSEENTER, 0, ToLParam(edit)), 42);
    EXPECT_EQ(*order, std::vector<std::string>{"control"});
    EXPECT_TRUE(styler.Hot()); // the styler reacted after the control
    edit->Perform(CM_MOUSELEAVE, 0, ToLParam(edit));
    EXPECT_FALSE(styler.Hot());
}

TEST_F(AttachTest, FreeingTheStylerGivesTheControlItsWindowProcedureBack) {
    auto log = InstallRecorder(edit);
    {
        TKIVWindow2000style styler(form.get());
        styler.SetF2000Control(edit);
        EXPECT_FALSE(HasRecorderInFront(edit));
    }
    EXPECT_TRUE(HasRecorderInFront(edit));
    log->clear();
    edit->SetEnabled(false);
    EXPECT_EQ(edit->Color(), clWindow); // nobody switches the colour any more
    EXPECT_FALSE(log->empty());
}

TEST_F(AttachTest, FreeingTheControlFirstEmptiesTheReference) {
    TKIVWindow2000style styler(form.get());
    styler.SetF2000Control(edit);
    delete edit;
    edit = nullptr;
    EXPECT_EQ(styler.Win2000Control(), nullptr);
    EXPECT_NO_THROW(styler.RedrawBorder());
    styler.SetF2000Control(other); // and it can style another control
    EXPECT_EQ(styler.Win2000Control(), other);
}

TEST_F(AttachTest, AssigningAnotherControlDetachesTheFirst) {
    auto log = InstallRecorder(edit);
    TKIVWindow2000style styler(form.get());
    styler.SetF2000Control(edit);
    edit->Perform(CM_MOUSEENTER, 0, ToLParam(edit));
    ASSERT_TRUE(styler.Hot());
    styler.SetF2000Control(other);
    EXPECT_TRUE(HasRecorderInFront(edit));
    EXPECT_FALSE(styler.Hot()); // the pointer was over the first control, not this one
    delete edit; // no notification reaches the styler about a control it left
    edit = nullptr;
    EXPECT_EQ(styler.Win2000Control(), other);
}

TEST_F(AttachTest, AssigningTheSameControlAgainRecordsItsColourAnew) {
    InstallRecorder(edit);
    TKIVWindow2000style styler(form.get());
    styler.SetF2000Control(edit);
    edit->SetColor(clLime);
    styler.SetF2000Control(edit);
    EXPECT_EQ(styler.SavedColor(), clLime);
    edit->SetEnabled(false);
    edit->SetEnabled(true);
    EXPECT_EQ(edit->Color(), clLime);
    // Still one hook: detaching gives the control's own procedure back.
    styler.SetF2000Control(nullptr);
    EXPECT_TRUE(HasRecorderInFront(edit));
}

// Two or three stylers on one control, detached or freed in every order: each leaves only its own
// link, the others go on reacting, every message reaches the control exactly once, and the
// control's own procedure is back in front at the end.
TEST_F(AttachTest, SeveralStylersOnOneControlLeaveInAnyOrder) {
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {1, 2, 0}, {0, 2, 1}, {2, 0, 1}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::Message() << "leaving order " << order[0] << order[1] << order[2]);
        auto log = InstallRecorder(edit);
        std::vector<std::unique_ptr<TKIVWindow2000style>> stylers;
        for (int i = 0; i < 3; ++i) {
            stylers.push_back(std::make_unique<TKIVWindow2000style>(form.get()));
            stylers.back()->SetF2000Control(edit);
        }
        for (size_t step = 0; step < order.size(); ++step) {
            const int leaving = order[step];
            if (step % 2 == 0) stylers[leaving].reset();           // freed
            else stylers[leaving]->SetF2000Control(nullptr);        // or detached
            log->clear();
            edit->Perform(CM_MOUSEENTER, 0, ToLParam(edit));
            EXPECT_EQ(*log, std::vector<UINT>{CM_MOUSEENTER});
            for (int i = 0; i < 3; ++i) {
                if (!stylers[i]) continue;
                const bool attached = stylers[i]->Win2000Control() == edit;
                EXPECT_EQ(stylers[i]->Hot(), attached) << "styler " << i;
            }
            edit->Perform(CM_MOUSELEAVE, 0, ToLParam(edit));
        }
        EXPECT_TRUE(HasRecorderInFront(edit));
        edit->SetWindowProc(nullptr);
    }
}

TEST_F(AttachTest, AStylerBehindAForeignProcedurePassesMessagesOnAfterItIsFreed) {
    auto log = InstallRecorder(edit);
    auto styler = std::make_unique<TKIVWindow2000style>(form.get());
    styler->SetF2000Control(edit);
    auto foreign = std::make_shared<int>(0);
    edit->SetWindowProc([foreign, inner = edit->WindowProc()](TMessage& m) {
        ++*foreign;
        inner(m);
    });
    styler.reset(); // cannot reach its link: it stays and only passes messages on
    log->clear();
    edit->SetEnabled(false);
    EXPECT_EQ(edit->Color(), clWindow);
    EXPECT_GT(*foreign, 0);
    EXPECT_FALSE(log->empty());
}

// A message that frees the styler on its way: the styler's hook neither reacts afterwards nor
// touches what was freed, whether the freeing procedure sits behind the hook (the control's own
// handling) or in front of it.
TEST_F(AttachTest, AStylerFreedWhileAMessageTravelsThroughItsHookDoesNotReact) {
    for (bool freeingProcBehind : {true, false}) {
        SCOPED_TRACE(freeingProcBehind ? "freed by the control's handling" : "freed in front of the hook");
        edit->SetWindowProc(nullptr);
        auto styler = std::make_shared<TKIVWindow2000style*>(nullptr);
        auto installFreeingProc = [this, styler] {
            edit->SetWindowProc([styler, inner = edit->WindowProc()](TMessage& m) {
                if (m.Msg == CM_MOUSEENTER && *styler) {
                    delete *styler;
                    *styler = nullptr;
                }
                inner(m);
            });
        };
        if (freeingProcBehind) installFreeingProc();
        *styler = new TKIVWindow2000style(form.get());
        (*styler)->SetF2000Control(edit);
        if (!freeingProcBehind) installFreeingProc();
        EXPECT_NO_THROW(edit->Perform(CM_MOUSEENTER, 0, ToLParam(edit)));
        EXPECT_EQ(*styler, nullptr);
        EXPECT_NO_THROW(edit->Perform(CM_MOUSELEAVE, 0, ToLParam(edit)));
    }
}

TEST_F(AttachTest, FreeingTheFormFreesControlAndStylerInWhateverOrder) {
    for (bool stylerFirst : {true, false}) {
        auto owner = std::make_unique<TForm>(nullptr);
        owner->SetBounds(400, 100, 200, 100);
        TKIVWindow2000style* styler = nullptr;
        if (stylerFirst) styler = new TKIVWindow2000style(owner.get());
        auto* control = new TListBox(owner.get());
        control->SetParent(owner.get());
        if (!stylerFirst) styler = new TKIVWindow2000style(owner.get());
        owner->Show();
        styler->SetF2000Control(control);
        control->SetFocus();
        Application->ProcessMessages();
        EXPECT_NO_THROW(owner.reset());
    }
}

// The styler's own reactions never disturb the control: an exception in them is discarded, while
// one from the control's own handling reaches whoever sent the message.
TEST_F(AttachTest, ExceptionsOfTheReactionsAreDiscardedThoseOfTheControlPassOn) {
    auto failColourChange = std::make_shared<bool>(false);
    edit->SetWindowProc([failColourChange, inner = edit->WindowProc()](TMessage& m) {
        if (m.Msg == CM_COLORCHANGED && *failColourChange) throw EInvalidOperation("colour change refused");
        inner(m);
    });
    TKIVWindow2000style styler(form.get());
    styler.SetF2000Control(edit);
    *failColourChange = true;
    EXPECT_NO_THROW(edit->SetEnabled(false)); // the styler's SetColor raised inside its reaction
    EXPECT_FALSE(edit->Enabled());
    EXPECT_THROW(edit->Perform(CM_COLORCHANGED, 0, 0), EInvalidOperation);
    *failColourChange = false;
    edit->SetEnabled(true);
    EXPECT_EQ(edit->Color(), clWindow);
}

// A control whose window cannot be made: RedrawBorder fails at its first step, the exception is
// discarded, and the styler and the control work once the window can be made.
class TWindowlessEdit : public TEdit {
public:
    using TEdit::TEdit;
    bool Refuse = true;

protected:
    void CreateWnd() override {
        if (Refuse) throw EOutOfResources("no window for this control");
        TEdit::CreateWnd();
    }
};

TEST_F(AttachTest, AnExceptionInsideRedrawBorderIsSwallowedAndTheControlKeepsWorking) {
    auto* control = new TWindowlessEdit(form.get());
    control->SetBounds(100, 10, 40, 20);
    kiv::TKIVWindow2000style styler(form.get());
    EXPECT_NO_THROW(styler.SetF2000Control(control)); // attaching paints once: Handle() raises inside
    EXPECT_NO_THROW(styler.RedrawBorder());
    EXPECT_EQ(styler.Win2000Control(), control);
    control->Refuse = false;
    control->SetParent(form.get());
    styler.SetEdgeType(kiv::etRaisedOuter);
    MoveMouseTo(At(control, 5, 5));
    EXPECT_TRUE(styler.Hot());
    RepaintFrame(control);
    const std::vector<std::string> raisedOuter = {"LLLLLS", "LFFFFS", "LFWWLS", "LFWWLS", "LFLLLS", "SSSSSS"};
    EXPECT_EQ(Rings(control), raisedOuter);
}

} // namespace
} // namespace stylertest
