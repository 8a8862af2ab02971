// TEdit inside a dialog: typing, selection on entry, Backspace and Delete, MaxLength and ReadOnly,
// OnChange only for the user's edits, and its looks (tests/textedit has the editing tables).
#include "DialogsTestKit.h"

namespace dlgtest {
namespace {

struct EditForm {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TEdit* first = nullptr;
    TEdit* edit = nullptr;
    std::vector<std::string> changes;

    EditForm() {
        form->SetBorderStyle(bsNone);
        form->SetBounds(100, 100, 300, 100);
        first = new TEdit(form.get());
        first->SetParent(form.get());
        first->SetBounds(10, 10, 100, 21);
        edit = new TEdit(form.get());
        edit->SetParent(form.get());
        edit->SetBounds(10, 40, 100, 21);
        edit->SetText("old");
        edit->OnChange = [this](TObject*) { changes.push_back(edit->Text()); };
        form->SetActiveControl(first);
        form->Show();
        Application->ProcessMessages();
    }
};

TEST_F(DialogsTest, EditTyping) {
    const struct Row {
        const char* name;
        bool autoSelect;
        bool byTab; // enter by Tab (else by a click)
        std::function<void(TEdit*)> setup;
        std::function<void()> keys;
        std::string text;
        size_t changes;
    } rows[] = {
        {"TabbingInSelectsAllAndTypingReplaces", true, true, nullptr, [] { Desktop().TypeText("ab"); }, "ab", 2},
        {"AClickLeavesTheCaretAtTheEnd", true, false, nullptr, [] { Desktop().TypeText("ab"); }, "oldab", 2},
        {"WithoutAutoSelectTypingAppends", false, true, nullptr, [] { Desktop().TypeText("x"); }, "oldx", 1},
        {"BackspaceRemovesTheLastCharacter", true, false, nullptr, [] { Tap(VK_BACK); }, "ol", 1},
        {"BackspaceClearsTheSelection", true, true, nullptr, [] { Tap(VK_BACK); }, "", 1},
        {"DeleteClearsTheSelection", true, true, nullptr, [] { Tap(VK_DELETE); }, "", 1},
        {"DeleteWithoutSelectionDoesNothing", true, false, nullptr, [] { Tap(VK_DELETE); }, "old", 0},
        {"HomeEndsTheSelectionAtTheStart", true, true, nullptr, [] { Tap(VK_HOME); Desktop().TypeText("!"); }, "!old", 1},
        {"MaxLengthRefusesMore", false, true, [](TEdit* e) { e->SetMaxLength(4); },
         [] { Desktop().TypeText("xyz"); }, "oldx", 1},
        {"MaxLengthCountsCharactersNotBytes", true, true, [](TEdit* e) { e->SetMaxLength(2); },
         [] { Desktop().TypeText("\xC3\xA9\xC3\xA9\xC3\xA9"); }, "\xC3\xA9\xC3\xA9", 2},
        {"BackspaceRemovesAWholeCodePoint", false, true, [](TEdit* e) { e->SetText("a\xE2\x82\xAC"); },
         [] { Tap(VK_BACK); }, "a", 1},
        {"ReadOnlyTakesNothing", true, true, [](TEdit* e) { e->SetReadOnly(true); },
         [] { Desktop().TypeText("x"); Tap(VK_BACK); }, "old", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EditForm f;
        f.edit->SetAutoSelect(r.autoSelect);
        if (r.setup) r.setup(f.edit);
        if (r.byTab) Tap(VK_TAB);
        else ClickCentre(f.edit);
        r.keys();
        Application->ProcessMessages();
        EXPECT_TRUE(f.edit->Focused());
        EXPECT_EQ(f.edit->Text(), r.text);
        EXPECT_EQ(f.changes.size(), r.changes);
    }
}

TEST_F(DialogsTest, EditSelectionFollowsTheFocusAndProgramChangesFireNoChange) {
    EditForm f;
    EXPECT_EQ(f.edit->SelLength(), 0);
    f.edit->SetFocus();
    EXPECT_EQ(f.edit->SelLength(), 3);
    f.first->SetFocus();
    EXPECT_EQ(f.edit->SelLength(), 3); // kept, only not drawn while the focus is elsewhere
    f.edit->SetText("program");
    EXPECT_TRUE(f.changes.empty());
    EXPECT_EQ(f.edit->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS, DLGC_WANTCHARS);
    EXPECT_EQ(f.edit->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0); // Enter stays a dialog key
}

// The sunken field on the window colour, the selection on the highlight colour while focused.
TEST_F(DialogsTest, EditLooks) {
    EditForm f;
    // The sunken edge is non-client area, as the system's edit has it: the client area lies inside.
    EXPECT_EQ(f.edit->ClientRect(), Rect(0, 0, f.edit->Width() - 4, f.edit->Height() - 4));
    auto at = [&](int x, int y) { // window coordinates
        TRect window;
        GetWindowRect(f.edit->Handle(), window);
        return ScreenPixel(window.Left + x, window.Top + y);
    };
    EXPECT_EQ(at(0, 0), SchemeRGB(clBtnShadow));
    EXPECT_EQ(at(1, 1), SchemeRGB(cl3DDkShadow));
    EXPECT_EQ(at(99, 20), SchemeRGB(clBtnHighlight));
    EXPECT_EQ(at(90, 10), SchemeRGB(clWindow));
    EXPECT_EQ(at(4, 4), SchemeRGB(clWindow));
    f.edit->SetFocus();
    const TSize text = f.edit->Canvas()->TextExtent("old");
    const int top = 2 + (17 - text.cy) / 2;
    EXPECT_EQ(at(4, top), SchemeRGB(clHighlight));
    EXPECT_EQ(at(4 + text.cx + 1, top), SchemeRGB(clWindow));
}

// Without Ctl3D the frame is one pixel in the window-frame colour, also non-client; switching it on
// a shown field makes the window again with the other frame.
TEST_F(DialogsTest, EditFrameWithoutCtl3D) {
    EditForm f;
    f.edit->SetCtl3D(false);
    Application->ProcessMessages();
    EXPECT_EQ(f.edit->ClientRect(), Rect(0, 0, f.edit->Width() - 2, f.edit->Height() - 2));
    TRect window;
    GetWindowRect(f.edit->Handle(), window);
    EXPECT_EQ(ScreenPixel(window.Left, window.Top), SchemeRGB(clWindowFrame));
    EXPECT_EQ(ScreenPixel(window.Left + 1, window.Top + 1), SchemeRGB(clWindow));
    f.edit->SetCtl3D(true);
    Application->ProcessMessages();
    EXPECT_EQ(f.edit->ClientRect(), Rect(0, 0, f.edit->Width() - 4, f.edit->Height() - 4));
}

} // namespace
} // namespace dlgtest
