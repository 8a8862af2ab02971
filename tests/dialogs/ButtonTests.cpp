// TButton: the dialog protocol of default and cancel buttons (Enter, Escape, the active button
// following the focus), clicks by mouse, Space and accelerator, and its looks.
#include "DialogsTestKit.h"

namespace dlgtest {
namespace {

// A dialog form with an edit field and three buttons: OK (Default), Cancel (Cancel) and Other.
struct ButtonForm {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TEdit* edit = nullptr;
    TButton* ok = nullptr;
    TButton* cancel = nullptr;
    TButton* other = nullptr;
    std::vector<std::string> clicks;

    ButtonForm() {
        form->SetBorderStyle(bsDialog);
        form->SetBounds(200, 150, 300, 150);
        edit = new TEdit(form.get());
        edit->SetParent(form.get());
        edit->SetBounds(10, 10, 100, 21);
        auto add = [&](const std::string& caption, int x, TModalResult result) {
            auto* b = new TButton(form.get());
            b->SetParent(form.get());
            b->SetBounds(x, 80, 75, 25);
            b->SetCaption(caption);
            b->SetModalResult(result);
            b->OnClick = [this, b](TObject*) { clicks.push_back(b->Caption()); };
            return b;
        };
        ok = add("OK", 10, mrOk);
        cancel = add("Cancel", 95, mrCancel);
        other = add("&Other", 180, mrRetry);
        ok->SetDefault(true);
        cancel->SetCancel(true);
        form->SetActiveControl(edit);
    }
};

TEST_F(DialogsTest, EnterPressesTheActiveButtonAndEscapeTheCancelButton) {
    const struct Row {
        const char* name;
        int focus; // 0 edit, 1 OK, 2 Cancel, 3 Other
        WORD key;
        TModalResult result;
        const char* clicked;
    } rows[] = {
        {"EnterInTheEditPressesTheDefault", 0, VK_RETURN, mrOk, "OK"},
        {"EscapeInTheEditPressesCancel", 0, VK_ESCAPE, mrCancel, "Cancel"},
        {"EnterOnAnotherButtonPressesThatButton", 3, VK_RETURN, mrRetry, "&Other"},
        {"EnterOnCancelPressesCancel", 2, VK_RETURN, mrCancel, "Cancel"},
        {"EscapeOnAnotherButtonStillPressesCancel", 3, VK_ESCAPE, mrCancel, "Cancel"},
        {"SpaceOnAButtonPressesIt", 3, VK_SPACE, mrRetry, "&Other"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ButtonForm f;
        TWinControl* focus[] = {f.edit, f.ok, f.cancel, f.other};
        f.form->SetActiveControl(focus[r.focus]);
        Tap(r.key);
        EXPECT_EQ(f.form->ShowModal(), r.result);
        EXPECT_EQ(f.clicks, std::vector<std::string>{r.clicked});
    }
}

TEST_F(DialogsTest, TheActiveButtonFollowsTheFocus) {
    ButtonForm f;
    f.form->Show();
    Application->ProcessMessages();
    ASSERT_TRUE(f.edit->Focused());
    auto state = [&] {
        return std::vector<bool>{f.ok->Active(), f.cancel->Active(), f.other->Active()};
    };
    EXPECT_EQ(state(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(f.ok->Perform(WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(f.other->Perform(WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);

    f.other->SetFocus();
    EXPECT_EQ(state(), (std::vector<bool>{false, false, true}));
    f.edit->SetFocus();
    EXPECT_EQ(state(), (std::vector<bool>{true, false, false}));

    // Moving the default to another button while a non-button has the focus.
    f.ok->SetDefault(false);
    f.cancel->SetDefault(true);
    EXPECT_EQ(state(), (std::vector<bool>{false, true, false}));
}

TEST_F(DialogsTest, AnInactiveOrUnfocusableButtonIgnoresDialogKeys) {
    const struct Row {
        const char* name;
        bool disable, hide;
    } rows[] = {{"Disabled", true, false}, {"Hidden", false, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ButtonForm f;
        f.ok->SetEnabled(!r.disable);
        f.ok->SetVisible(!r.hide);
        f.cancel->SetEnabled(!r.disable);
        f.cancel->SetVisible(!r.hide);
        f.form->Show();
        Application->ProcessMessages();
        EXPECT_EQ(f.edit->Perform(WM_KEYDOWN, VK_RETURN, 0), 0);
        EXPECT_EQ(f.edit->Perform(WM_KEYDOWN, VK_ESCAPE, 0), 0);
        EXPECT_TRUE(f.clicks.empty());
        EXPECT_EQ(f.form->ModalResult(), mrNone);
    }
    // With Ctrl held, Enter is no dialog key either.
    ButtonForm f;
    f.form->Show();
    Application->ProcessMessages();
    f.form->Perform(CM_DIALOGKEY, VK_RETURN, 0x20000000 /* context bit: Alt */);
    EXPECT_TRUE(f.clicks.empty());
}

TEST_F(DialogsTest, AClickSetsTheFormsModalResultBeforeOnClickRuns) {
    ButtonForm f;
    TModalResult seen = -1;
    f.other->OnClick = [&](TObject*) { seen = f.form->ModalResult(); };
    f.form->Show();
    Application->ProcessMessages();
    f.other->Click();
    EXPECT_EQ(seen, mrRetry);
    // A button without a modal result leaves the form's alone.
    f.form->SetModalResult(mrNone);
    f.ok->SetModalResult(mrNone);
    f.ok->Click();
    EXPECT_EQ(f.form->ModalResult(), mrNone);
    EXPECT_EQ(f.clicks, std::vector<std::string>{"OK"});
}

TEST_F(DialogsTest, TheMouseClicksOnlyWhenReleasedOverTheButton) {
    ButtonForm f;
    f.form->Show();
    Application->ProcessMessages();
    const TPoint centre = f.other->ClientToScreen({37, 12});
    Desktop().MoveMouse(centre.X, centre.Y);
    Desktop().PressMouse(mbLeft);
    Application->ProcessMessages();
    EXPECT_TRUE(f.other->Pressed());
    EXPECT_TRUE(f.other->Focused());
    Desktop().MoveMouse(centre.X + 100, centre.Y);
    Application->ProcessMessages();
    EXPECT_FALSE(f.other->Pressed());
    Desktop().ReleaseMouse(mbLeft);
    Application->ProcessMessages();
    EXPECT_TRUE(f.clicks.empty());

    Desktop().Click(centre.X, centre.Y);
    Application->ProcessMessages();
    EXPECT_FALSE(f.other->Pressed());
    EXPECT_EQ(f.clicks, std::vector<std::string>{"&Other"});
    // A second quick click is a second click, not a double click.
    Desktop().Click(centre.X, centre.Y);
    Application->ProcessMessages();
    EXPECT_EQ(f.clicks.size(), 2u);
}

TEST_F(DialogsTest, TheAcceleratorClicksTheButton) {
    ButtonForm f;
    f.form->Show();
    Application->ProcessMessages();
    f.ok->SetFocus(); // a button wants no characters, so they become dialog characters
    Desktop().TypeText("o");
    Application->ProcessMessages();
    EXPECT_EQ(f.clicks, std::vector<std::string>{"&Other"});
    Desktop().TypeText("x");
    Application->ProcessMessages();
    EXPECT_EQ(f.clicks.size(), 1u);
}

// The frame of the active button, the soft raised edge of another, the pushed look.
TEST_F(DialogsTest, ButtonLooks) {
    ButtonForm f;
    f.form->Show();
    Application->ProcessMessages();
    const TColor black = SchemeRGB(clWindowFrame), white = SchemeRGB(clBtnHighlight),
                 dark = SchemeRGB(cl3DDkShadow), shadow = SchemeRGB(clBtnShadow), face = SchemeRGB(clBtnFace);
    auto at = [](const TControl* c, int x, int y) {
        const TPoint p = c->ClientToScreen({x, y});
        return ScreenPixel(p.X, p.Y);
    };
    // OK is active: black frame, then the raised edge inside it.
    EXPECT_EQ(at(f.ok, 0, 0), black);
    EXPECT_EQ(at(f.ok, 74, 24), black);
    EXPECT_EQ(at(f.ok, 1, 1), white);
    EXPECT_EQ(at(f.ok, 73, 23), dark);
    EXPECT_EQ(at(f.ok, 72, 22), shadow);
    // Cancel: the raised soft edge on its outermost pixels, the face inside.
    EXPECT_EQ(at(f.cancel, 0, 0), white);
    EXPECT_EQ(at(f.cancel, 74, 24), dark);
    EXPECT_EQ(at(f.cancel, 73, 23), shadow);
    EXPECT_EQ(at(f.cancel, 3, 3), face);

    // Held down by the mouse, Cancel takes the focus and the active frame, with a shadow line
    // inside it instead of the raised edge.
    const TPoint p = f.cancel->ClientToScreen({37, 12});
    Desktop().MoveMouse(p.X, p.Y);
    Desktop().PressMouse(mbLeft);
    EXPECT_EQ(at(f.cancel, 0, 0), black);
    EXPECT_EQ(at(f.cancel, 1, 1), shadow);
    EXPECT_EQ(at(f.cancel, 73, 23), shadow);
    EXPECT_EQ(at(f.cancel, 2, 2), face);
    EXPECT_EQ(at(f.ok, 0, 0), white); // OK lost the active frame
    Desktop().ReleaseMouse(mbLeft);
    Application->ProcessMessages();

    // The focused button has a dotted focus rectangle four pixels in; the others have none.
    auto dotsOnRow = [&](const TControl* c, int y) {
        int dots = 0;
        for (int x = 4; x < 71; ++x) dots += at(c, x, y) != face;
        return dots;
    };
    ASSERT_TRUE(f.cancel->Focused());
    EXPECT_GT(dotsOnRow(f.cancel, 4), 20);
    EXPECT_GT(dotsOnRow(f.cancel, 20), 20);
    EXPECT_EQ(dotsOnRow(f.ok, 4), 0);
}

TEST_F(DialogsTest, ButtonPropertiesRoundTripThroughAFormFile) {
    TForm form(nullptr);
    auto* b = new TButton(&form);
    b->SetName("Yes");
    b->SetParent(&form);
    b->SetDefault(true);
    b->SetCancel(true);
    b->SetModalResult(mrYes);
    b->SetCaption("&Yes");
    const std::string text = WriteComponentToText(&form);
    EXPECT_NE(text.find("Default = True"), std::string::npos) << text;
    EXPECT_NE(text.find("ModalResult = 6"), std::string::npos) << text;

    std::unique_ptr<TComponent> copy(ReadComponentFromText(text, nullptr));
    auto* read = dynamic_cast<TButton*>(copy->FindComponent("Yes"));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->Default());
    EXPECT_TRUE(read->Cancel());
    EXPECT_EQ(read->ModalResult(), mrYes);
    EXPECT_EQ(read->Caption(), "&Yes");
    EXPECT_TRUE(read->TabStop());
}

} // namespace
} // namespace dlgtest
