// Forms: frame styles, closing with each TCloseAction (caFree after the handlers return), the
// modal loop, the focus-changed broadcast, keyboard routing to dialog keys, RecreateWnd.
#include <algorithm>

#include "ControlsSupport.h"

namespace ctltest {
namespace {

// Hears when a component is destroyed.
struct TWatcher : TComponent {
    // The component being watched, set once by the constructor.
    TComponent* Target = nullptr;
    bool Gone = false;
    // Has no owner of its own. FreeNotification asks the target to notify this watcher when it is
    // destroyed, which is how the tests see a caFree form disappear.
    explicit TWatcher(TComponent* target) : TComponent(nullptr), Target(target) { target->FreeNotification(this); }
    // Calls the base first, then marks Gone only for the removal of the watched target, ignoring
    // any other component.
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        if (op == opRemove && c == Target) Gone = true;
    }
};

TEST_F(ControlsTest, FrameStylesMapToWindowStyles) {
    struct Row {
        TFormBorderStyle border;
        // Every bit of styleOn must be set, every bit of styleOff clear, and every bit of exOn set
        // in the extended style; bits outside these masks are not checked.
        DWORD styleOn, styleOff, exOn;
    } rows[] = {
        {bsNone, WS_POPUP, WS_CAPTION | WS_SYSMENU, 0},
        {bsSingle, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_THICKFRAME, 0},
        {bsSizeable, WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, 0, 0},
        {bsDialog, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_EX_DLGMODALFRAME},
        {bsToolWindow, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW},
        {bsSizeToolWin, WS_CAPTION | WS_THICKFRAME, WS_MINIMIZEBOX, WS_EX_TOOLWINDOW},
    };
    // A fresh form per row, so styles from one frame do not carry into the next.
    for (const auto& r : rows) {
        TForm form(nullptr);
        form.SetBorderStyle(r.border);
        // Client size is set before the window exists. Handle() below creates it, and the client
        // rectangle must still be 200x100 whatever frame the row chose.
        form.SetClientWidth(200);
        form.SetClientHeight(100);
        DWORD style = static_cast<DWORD>(GetWindowLong(form.Handle(), GWL_STYLE));
        DWORD ex = static_cast<DWORD>(GetWindowLong(form.Handle(), GWL_EXSTYLE));
        SCOPED_TRACE(VclTypeInfo(static_cast<TFormBorderStyle*>(nullptr)).EnumName(r.border));
        EXPECT_EQ(style & r.styleOn, r.styleOn);
        EXPECT_EQ(style & r.styleOff, 0u);
        EXPECT_EQ(ex & r.exOn, r.exOn);
        // A form with no parent is a top-level window in every row, whatever its frame.
        EXPECT_EQ(style & WS_CHILD, 0u);
        TRect client;
        GetClientRect(form.Handle(), client);
        EXPECT_EQ(client, Rect(0, 0, 200, 100)) << "client size kept across the frame";
    }
}

TEST_F(ControlsTest, FormInsideAParentIsAChildWindow) {
    auto host = ShownForm(0, 0, 300, 200);
    auto* inner = new TForm(host.get());
    inner->SetBorderStyle(bsSingle);
    inner->SetBounds(10, 10, 120, 80);
    // Giving a form a parent makes it a child window of the host.
    inner->SetParent(host.get());
    inner->Show();
    HWND h = inner->Handle();
    EXPECT_NE(GetWindowLong(h, GWL_STYLE) & WS_CHILD, 0);
    EXPECT_EQ(GetParent(h), host->Handle());
    // Child bounds are in the host's client coordinates: left 10 and top 10 plus 120x80 give
    // 130,90.
    EXPECT_EQ(GetWindowBounds(h), Rect(10, 10, 130, 90));
    EXPECT_EQ(GetParentForm(inner), host.get());
    inner->SetParent(nullptr); // back to a top-level window
    EXPECT_EQ(GetWindowLong(inner->Handle(), GWL_STYLE) & WS_CHILD, 0);
    delete inner;
}

// Position takes effect on Show, not when set, so Left is still 5 until then.
TEST_F(ControlsTest, ScreenCenterPositionAppliesWhenShown) {
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(5, 5, 200, 100);
    form.SetPosition(poScreenCenter);
    EXPECT_EQ(form.Left(), 5);
    form.Show();
    // Centred with integer division of the leftover screen space; a 1024-wide screen, for example,
    // gives (1024 - 200) / 2 = 412.
    EXPECT_EQ(form.BoundsRect(),
              Bounds((GetSystemMetrics(SM_CXSCREEN) - 200) / 2, (GetSystemMetrics(SM_CYSCREEN) - 100) / 2, 200, 100));
    EXPECT_EQ(GetWindowBounds(form.Handle()), form.BoundsRect());
}

TEST_F(ControlsTest, ShowActivateAndDestroyEvents) {
    std::vector<std::string> log;
    auto* a = new TForm(nullptr);
    TForm b(nullptr);
    for (const auto& entry : {std::pair<TForm*, std::string>{a, "a"}, {&b, "b"}}) {
        TForm* f = entry.first;
        std::string name = entry.second;
        f->SetBorderStyle(bsNone);
        // Side by side, with a at x 0 and b at x 100, so neither covers the other.
        f->SetBounds(name == "a" ? 0 : 100, 0, 50, 50);
        f->OnShow = [&log, name](TObject*) { log.push_back(name + " show"); };
        f->OnHide = [&log, name](TObject*) { log.push_back(name + " hide"); };
        f->OnActivate = [&log, name](TObject*) { log.push_back(name + " activate"); };
        f->OnDeactivate = [&log, name](TObject*) { log.push_back(name + " deactivate"); };
        f->OnDestroy = [&log, name](TObject*) { log.push_back(name + " destroy"); };
    }
    a->Show();
    b.Show();
    // Showing b deactivates a before b is activated, and each form's show comes before its
    // activation.
    EXPECT_EQ(log, (std::vector<std::string>{"a show", "a activate", "b show", "a deactivate", "b activate"}));
    EXPECT_TRUE(b.Active());
    EXPECT_FALSE(a->Active());
    log.clear();
    // a is no longer active, so hiding and deleting it logs only hide and destroy, with no
    // deactivate.
    a->Hide();
    delete a;
    EXPECT_EQ(log, (std::vector<std::string>{"a hide", "a destroy"}));
    // TFormBorderStyle has six names; the plain TBorderStyle has only bsNone and bsSingle.
    EXPECT_EQ(VclTypeInfo(static_cast<TFormBorderStyle*>(nullptr)).EnumNames.size(), 6u);
    EXPECT_EQ(TypeInfoTBorderStyle().EnumNames, (std::vector<std::string>{"bsNone", "bsSingle"}));
}

TEST_F(ControlsTest, StayOnTopFollowsFormStyle) {
    auto form = ShownForm(0, 0, 50, 50);
    // fsStayOnTop and fsNormal toggle WS_EX_TOPMOST on the existing window.
    form->SetFormStyle(fsStayOnTop);
    EXPECT_NE(GetWindowLong(form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    form->SetFormStyle(fsNormal);
    EXPECT_EQ(GetWindowLong(form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    // Made top-most from outside, the form stays so when a frame change recreates its window.
    SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND before = form->Handle();
    // A frame change recreates the window, so the handle differs. The top-most state set from
    // outside and the visibility must carry over to the new window.
    form->SetBorderStyle(bsToolWindow);
    EXPECT_NE(form->Handle(), before);
    EXPECT_NE(GetWindowLong(form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
}

TEST_F(ControlsTest, RecreateWndKeepsEveryProperty) {
    auto form = ShownForm(10, 10, 300, 200);
    auto* panel = new TCountingPanel(form.get());
    panel->SetBounds(5, 6, 120, 80);
    panel->SetCaption("Kept");
    panel->SetTabStop(true);
    panel->SetEnabled(false);
    panel->SetParent(form.get());
    auto* inner = new TCountingPanel(form.get());
    inner->SetBounds(2, 3, 20, 10);
    inner->SetParent(panel);
    // The old handles are kept only to check that they die.
    HWND oldPanel = panel->Handle();
    HWND oldInner = inner->Handle();

    // Destroys the panel's window together with its child's, and builds new ones from the
    // controls' properties.
    panel->RecreateWnd();

    HWND h = panel->Handle();
    EXPECT_NE(h, oldPanel);
    EXPECT_FALSE(IsWindow(oldPanel));
    EXPECT_FALSE(IsWindow(oldInner));
    // The handle-to-control lookup follows the new window and forgets the old one.
    EXPECT_EQ(FindControl(h), panel);
    EXPECT_EQ(FindControl(oldPanel), nullptr);
    EXPECT_EQ(GetWindowText(h), "Kept");
    EXPECT_EQ(GetWindowBounds(h), Rect(5, 6, 125, 86));
    EXPECT_FALSE(IsWindowEnabled(h));
    EXPECT_NE(GetWindowLong(h, GWL_STYLE) & WS_TABSTOP, 0);
    EXPECT_TRUE(IsWindowVisible(h));
    // The child gets a window again, under the new parent window, at its old bounds.
    ASSERT_TRUE(inner->HandleAllocated());
    EXPECT_EQ(GetParent(inner->Handle()), h);
    EXPECT_EQ(GetWindowBounds(inner->Handle()), Rect(2, 3, 22, 13));
}

// The expected outcome of one close: whether the window shows, whether the form still exists and
// whether it is minimised.
struct CloseRow {
    const char* name;
    TCloseAction action;
    bool allowClose;
    bool visible, alive, minimized;
};

TEST_F(ControlsTest, CloseActions) {
    // The refused row asks for caFree, but OnCloseQuery denies the close, so OnClose never runs
    // and the form stays as it was.
    const CloseRow rows[] = {
        {"caNone", caNone, true, true, true, false},      {"caHide", caHide, true, false, true, false},
        {"caMinimize", caMinimize, true, true, true, true}, {"caFree", caFree, true, false, false, false},
        {"refused", caFree, false, true, true, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Released because a caFree form deletes itself; the test deletes it only when it is still
        // alive.
        auto* form = ShownForm(0, 0, 80, 60).release();
        TWatcher watch(form);
        int closes = 0;
        form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = r.allowClose; };
        form->OnClose = [&](TObject*, TCloseAction& action) {
            // In every row OnClose starts with caHide, whatever the row then sets.
            EXPECT_EQ(action, caHide);
            action = r.action;
            ++closes;
        };
        HWND h = form->Handle();
        form->Close();
        // caFree is deferred: the form is deleted only when messages are processed after Close
        // returns.
        EXPECT_FALSE(watch.Gone) << "never freed inside Close";
        Application->ProcessMessages();
        EXPECT_EQ(closes, r.allowClose ? 1 : 0);
        EXPECT_EQ(!watch.Gone, r.alive);
        if (r.alive) {
            // Visible here means shown and not iconic, so caMinimize counts as not visible and
            // caNone as visible.
            EXPECT_EQ(IsWindowVisible(h) != 0 && !IsIconic(h), r.visible && !r.minimized);
            EXPECT_EQ(IsIconic(h) != 0, r.minimized);
            delete form;
        } else {
            EXPECT_FALSE(IsWindow(h));
        }
    }
}

TEST_F(ControlsTest, FreedFromItsOwnCloseMessage) {
    // The window layer's WM_CLOSE reaches Close; caFree deletes the form from its own message.
    auto* form = ShownForm(0, 0, 80, 60).release();
    TWatcher watch(form);
    form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    // Posted, not sent, so the close runs from the message queue during ProcessMessages.
    PostMessage(form->Handle(), WM_CLOSE, 0, 0);
    Application->ProcessMessages();
    EXPECT_TRUE(watch.Gone);
}

TEST_F(ControlsTest, ClosingTheMainFormEndsTheApplication) {
    auto* form = new TForm(Application);
    // After the fixture's reset, a form owned by Application becomes its MainForm.
    EXPECT_EQ(Application->MainForm(), form);
    form->Show();
    form->Close();
    Application->ProcessMessages();
    // Closing the main form sets Terminated; the form still exists, and deleting it clears
    // MainForm.
    EXPECT_TRUE(Application->Terminated());
    delete form;
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(ControlsTest, ShowModalRunsUntilModalResult) {
    auto other = ShownForm(0, 0, 100, 100);
    TForm dlg(nullptr);
    dlg.SetBorderStyle(bsDialog);
    dlg.SetBounds(300, 200, 200, 120);
    auto* ok = new TCountingPanel(&dlg);
    ok->SetBounds(10, 10, 60, 25);
    ok->SetParent(&dlg);
    bool otherDisabledMeanwhile = false;
    // Runs inside the modal loop, where the other form is disabled; setting ModalResult ends the
    // loop.
    ok->OnClick = [&](TObject*) {
        otherDisabledMeanwhile = !IsWindowEnabled(other->Handle());
        dlg.SetModalResult(mrOk);
    };
    TPoint p = ok->ClientToScreen({5, 5});
    // The click is queued before ShowModal and handled by the modal loop, which is why OnClick
    // sees the other form disabled.
    Desktop().Click(p.X, p.Y);
    EXPECT_EQ(dlg.ShowModal(), mrOk);
    EXPECT_TRUE(otherDisabledMeanwhile);
    // After the loop the other form is enabled again, and the dialog is hidden and out of fsModal.
    EXPECT_TRUE(IsWindowEnabled(other->Handle()));
    EXPECT_FALSE(dlg.Visible());
    EXPECT_FALSE(dlg.FormState().Contains(fsModal));

    PostMessage(dlg.Handle(), WM_CLOSE, 0, 0); // closing a modal form cancels it
    EXPECT_EQ(dlg.ShowModal(), mrCancel);

    dlg.Show();
    // A form that is already visible cannot be shown modally.
    EXPECT_THROW(dlg.ShowModal(), EInvalidOperation);
}

TEST_F(ControlsTest, FocusChangedReachesEveryControl) {
    auto form = ShownForm(0, 0, 300, 200);
    auto* panel = new TCountingPanel(form.get());
    panel->SetBounds(0, 0, 200, 100);
    panel->SetParent(form.get());
    auto* a = new TCountingPanel(form.get());
    a->SetBounds(0, 0, 50, 20);
    a->SetParent(panel);
    auto* b = new TCountingPanel(form.get());
    b->SetBounds(0, 30, 50, 20);
    b->SetParent(panel);
    auto* g = new TCountingGraphic(form.get());
    g->SetBounds(60, 0, 10, 10);
    g->SetParent(panel);
    auto* c = new TCountingPanel(form.get());
    c->SetBounds(0, 120, 50, 20);
    c->SetParent(form.get());

    std::vector<std::string> log;
    auto spy = [&log](TControl* ctl, const std::string& name) {
        TWndMethod old = ctl->WindowProc();
        ctl->SetWindowProc([&log, old, name](TMessage& m) {
            // LParam carries the control that received focus; logging its name shows that each
            // control is told which one has focus.
            if (m.Msg == CM_FOCUSCHANGED) log.push_back(name + ">" + FromLParam<TControl>(m.LParam)->Name());
            old(m);
        });
    };
    // Only the controls that take focus need names, since the log records the focused control's
    // name.
    a->SetName("A");
    b->SetName("B");
    c->SetName("C");
    for (auto [ctl, name] : {std::pair<TControl*, std::string>{panel, "panel"}, {a, "a"}, {b, "b"}, {g, "g"}, {c, "c"}})
        spy(ctl, name);
    std::vector<std::string> events;
    b->OnEnter = [&](TObject*) { events.push_back("enter B"); };
    b->OnExit = [&](TObject*) { events.push_back("exit B"); };

    ASSERT_TRUE(form->Active()) << "a shown form is the active one";
    EXPECT_EQ(Screen->ActiveForm(), form.get());
    EXPECT_EQ(ActiveCustomForm(), form.get());
    form->SetActiveControl(b);
    EXPECT_EQ(form->ActiveControl(), b);
    // Sorted because the test fixes which controls hear the broadcast, not their order; the
    // graphic control g and the nested a and b are among them.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"a>B", "b>B", "c>B", "g>B", "panel>B"}));
    EXPECT_TRUE(b->Focused());

    log.clear();
    c->SetFocus();
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"a>C", "b>C", "c>C", "g>C", "panel>C"}));
    EXPECT_EQ(form->ActiveControl(), c);
    // Enter B came when B became active, and exit B when focus moved to C.
    EXPECT_EQ(events, (std::vector<std::string>{"enter B", "exit B"}));

    c->SetVisible(false); // a hidden control cannot stay active
    EXPECT_EQ(form->ActiveControl(), nullptr);
    // Setting a hidden control as the active one throws.
    EXPECT_THROW(form->SetActiveControl(c), EInvalidOperation);
}

TEST_F(ControlsTest, DialogKeysAndCharsGoToTheFormsControls) {
    auto form = ShownForm(0, 0, 300, 200);
    auto* focus = new TCountingPanel(form.get());
    focus->SetBounds(0, 0, 50, 20);
    focus->SetTabStop(true);
    focus->SetParent(form.get());
    auto* next = new TCountingPanel(form.get());
    next->SetBounds(0, 40, 50, 20);
    next->SetTabStop(true);
    next->SetParent(form.get());
    auto* receiver = new TCountingPanel(form.get());
    receiver->SetBounds(100, 0, 50, 20);
    receiver->SetParent(form.get());
    focus->SetFocus();
    ASSERT_TRUE(focus->Focused());

    std::vector<std::string> log;
    focus->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        log.push_back("keydown " + std::to_string(key));
        // Setting key to 0 in OnKeyDown stops it from becoming a dialog key.
        if (key == VK_F2) key = 0; // swallowed: no dialog key
    };
    focus->OnKeyPress = [&](TObject*, char& key) { log.push_back(std::string("keypress ") + key); };
    TWndMethod old = receiver->WindowProc();
    // The receiver takes no focus. It sees the dialog keys and chars passed on through the form,
    // and claims Return and every char by setting Result to 1.
    receiver->SetWindowProc([&, old](TMessage& m) {
        if (m.Msg == CM_DIALOGKEY) {
            log.push_back("dialogkey " + std::to_string(m.WParam));
            if (m.WParam == VK_RETURN) m.Result = 1;
        }
        if (m.Msg == CM_DIALOGCHAR) {
            log.push_back(std::string("dialogchar ") + static_cast<char>(m.WParam));
            m.Result = 1;
        }
        old(m);
    });

    Desktop().PressKey(VK_RETURN);
    Desktop().ReleaseKey(VK_RETURN);
    Desktop().TypeText("x");
    Application->ProcessMessages();
    // Return gives a keydown, then CM_DIALOGKEY, which the receiver claims, so no keypress
    // follows. x gives a keydown with virtual key 88, then the keypress, then CM_DIALOGCHAR.
    EXPECT_EQ(log, (std::vector<std::string>{"keydown 13", "dialogkey 13", "keydown 88", "keypress x",
                                             "dialogchar x"}));

    log.clear();
    form->SetKeyPreview(true); // the form sees keys first and may swallow them
    // Setting key to 0 here keeps the focused control's OnKeyDown and the dialog key from running.
    form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        log.push_back("form keydown " + std::to_string(key));
        key = 0;
    };
    Desktop().PressKey(VK_RETURN);
    Desktop().ReleaseKey(VK_RETURN);
    Application->ProcessMessages();
    // A key swallowed in OnKeyDown still types its character, as in the class library.
    EXPECT_EQ(log, (std::vector<std::string>{"form keydown 13", "keypress \r", "dialogchar \r"}));

    form->SetKeyPreview(false);
    form->OnKeyDown.Clear();
    log.clear();
    Desktop().PressKey('O', TShiftState{ssAlt}); // Alt+O: an accelerator, as CM_DIALOGCHAR
    Desktop().ReleaseKey('O');
    Application->ProcessMessages();
    ASSERT_FALSE(log.empty());
    // The accelerator arrives in lower case; IsAccel matches it against the letter after the
    // ampersand in a caption.
    EXPECT_EQ(log.back(), "dialogchar o");
    EXPECT_TRUE(IsAccel(static_cast<WORD>('o'), "&Open"));

    Desktop().PressKey(VK_TAB); // the form's own dialog key: focus moves on in tab order
    Desktop().ReleaseKey(VK_TAB);
    Application->ProcessMessages();
    // The receiver does not claim VK_TAB and has no tab stop, so focus goes from focus to next.
    EXPECT_TRUE(next->Focused());
    EXPECT_EQ(form->ActiveControl(), next);
}

TEST_F(ControlsTest, ColourSchemeChangeReachesEveryControlOfTheForm) {
    // Form > panel > panel > a graphic and a windowed control, and a second form: each control
    // hears CM_SYSCOLORCHANGE once, at every depth, from a scheme change alone.
    std::vector<std::string> log;
    auto form = ShownForm(10, 10, 300, 200);
    auto* outer = new TCountingPanel(form.get());
    outer->SetParent(form.get());
    auto* inner = new TCountingPanel(form.get());
    inner->SetParent(outer);
    auto* graphic = new TCountingGraphic(form.get());
    graphic->SetParent(inner);
    auto* windowed = new TCountingPanel(form.get());
    windowed->SetParent(inner);
    auto other = ShownForm(320, 10, 100, 100);
    auto* otherChild = new TCountingGraphic(other.get());
    otherChild->SetParent(other.get());
    Application->ProcessMessages();
    const std::vector<std::pair<UINT, std::string>> names{{CM_SYSCOLORCHANGE, "syscolor"}};
    Spy(outer, "outer", log, names);
    Spy(inner, "inner", log, names);
    Spy(graphic, "graphic", log, names);
    Spy(windowed, "windowed", log, names);
    Spy(otherChild, "other", log, names);

    // Changing one system colour is enough: the log must hold one entry per spied control,
    // including the second form's child.
    const int index = COLOR_BTNFACE;
    const COLORREF value = 0x336699;
    ASSERT_TRUE(SetSysColors(1, &index, &value));
    // Sorted because only the set of receivers is fixed, not their order.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"graphic syscolor", "inner syscolor", "other syscolor",
                                             "outer syscolor", "windowed syscolor"}));
}

} // namespace
} // namespace ctltest
