// The styler's design-time side and its form-file life: the About property and its registered
// editor, the about box, the published properties as a form file stores and reads them.
#include <gtest/gtest.h>

#include <sstream>

#include "StylerKit.h"

namespace stylertest {
namespace {

using kiv::TAboutProperty;
using kiv::TKIVWindow2000style;

// getline splits at '\n', so a final newline adds no empty line and a '\r' would stay at the end
// of its line.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct AboutTest : StylerTest {
    void SetUp() override {
        StylerTest::SetUp();
        kiv::Kiv2000style::Register();
    }
    // Removes exactly the two items Register added, matched by address, so no registration
    // outlives the test.
    void TearDown() override {
        // What Register added goes, as when the host unloads the package.
        const void* editor = &PropertyEditorClass<TAboutProperty>();
        const void* styler = &TKIVWindow2000style::StaticClassInfo();
        UnRegisterDesignItems([=](const void* p) { return p == editor || p == styler; });
        StylerTest::TearDown();
    }
};

TEST_F(AboutTest, RegisterPutsTheStylerOnThePaletteAndBindsTheAboutEditor) {
    EXPECT_EQ(PalettePageOf(&TKIVWindow2000style::StaticClassInfo()), "Brantwick");
    const TPropInfo* about = GetPropInfo(&TKIVWindow2000style::StaticClassInfo(), "About");
    ASSERT_NE(about, nullptr);
    // The editor bound to the styler's About is the class object registered for TAboutProperty.
    EXPECT_EQ(GetEditorClass(&TKIVWindow2000style::StaticClassInfo(), *about), &PropertyEditorClass<TAboutProperty>());
    // Only the styler's About: a string property of that name elsewhere keeps the general editor.
    const TPropInfo* caption = GetPropInfo(&TEdit::StaticClassInfo(), "Text");
    // TEdit's Text is also a string property; nullptr means no specific editor is registered for
    // it.
    EXPECT_EQ(GetEditorClass(&TEdit::StaticClassInfo(), *caption), nullptr);
}

TEST_F(AboutTest, TheInspectorShowsAboutReadOnlyWithADialogThatOpensTheAboutBox) {
    SetDesigning(form.get(), true);
    auto* styler = new TKIVWindow2000style(form.get());
    // The stored value does not matter: GetValue shows "(About)" whatever it is.
    styler->SetAbout("anything");
    std::unique_ptr<TPropertyEditor> editor = GetPropertyEditor(styler, "About");
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(dynamic_cast<TAboutProperty*>(editor.get()), nullptr);
    EXPECT_EQ(editor->GetValue(), "(About)");
    EXPECT_EQ(editor->GetAttributes().Bits(), 0x44u); // paDialog and paReadOnly
    // The answer is queued before Edit, so the box returns at once and is recorded in
    // MessageBoxes.
    Application->QueueMessageBoxAnswer(IDOK);
    editor->Edit();
    ASSERT_EQ(Application->MessageBoxes().size(), 1u);
    const auto& box = Application->MessageBoxes()[0];
    EXPECT_EQ(box.Caption, "BRANTWICK [KIV] - Windows 2000 Style");
    EXPECT_EQ(box.Flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(box.Answer, IDOK);
    const std::vector<std::string> lines = LinesOf(box.Text);
    ASSERT_EQ(lines.size(), 10u) << box.Text;
    EXPECT_EQ(lines[0], box.Caption);
    for (size_t blank : {2u, 5u, 8u}) EXPECT_EQ(lines[blank], "") << "line " << blank;
    EXPECT_EQ(lines[3], "The latest version of this component can be found on my homepage at:");
    EXPECT_EQ(lines[6], "You can contact me on this email:");
    EXPECT_EQ(lines[9], "Good luck with your programming!");
    for (size_t address : {4u, 7u}) EXPECT_NE(lines[address].find("kiv-components"), std::string::npos);
    EXPECT_EQ(box.Text.find('\r'), std::string::npos); // single line feeds
}

TEST_F(AboutTest, ShowAboutDoesNotDependOnTheInstance) {
    // One styler is owned by the form and attached, the other has no owner and no control; both
    // must show the same text.
    TKIVWindow2000style attached(form.get()), detached(nullptr);
    attached.SetF2000Control(edit);
    Application->QueueMessageBoxAnswer(IDOK);
    Application->QueueMessageBoxAnswer(IDOK);
    attached.ShowAbout();
    detached.ShowAbout();
    ASSERT_EQ(Application->MessageBoxes().size(), 2u);
    EXPECT_EQ(Application->MessageBoxes()[0].Text, Application->MessageBoxes()[1].Text);
}

using FormFileTest = StylerTest;

TEST_F(FormFileTest, TheFormFileHoldsControlAndEdgeTypeButNeverAbout) {
    edit->SetName("Edit1");
    auto* styler = new TKIVWindow2000style(form.get());
    styler->SetName("Styler1");
    SetStrProp(styler, "About", "written by hand");
    const std::string defaultText = WriteComponentToText(form.get());
    // EdgeType is written even at etSunkenOuter, the value a new styler holds.
    EXPECT_NE(defaultText.find("EdgeType = etSunkenOuter"), std::string::npos) << defaultText; // always stored
    EXPECT_EQ(defaultText.find("Win2000Control"), std::string::npos) << defaultText;          // empty
    styler->SetF2000Control(edit);
    SetEnumProp(styler, "EdgeType", "etBigBump");
    const std::string text = WriteComponentToText(form.get());
    // About was set by hand through SetStrProp, yet it is never written.
    EXPECT_EQ(text.find("About"), std::string::npos) << text;
    EXPECT_NE(text.find("Win2000Control = Edit1"), std::string::npos) << text;
    EXPECT_NE(text.find("EdgeType = etBigBump"), std::string::npos) << text;
}

TEST_F(FormFileTest, ReadingAttachesAfterTheWholeFileWhateverTheOrder) {
    // The styler comes before the control it names; the reference is resolved at the end, when the
    // control's properties (its colour, its alignment) are all set.
    std::unique_ptr<TForm> read(new TForm(nullptr));
    // fillRoot makes the reader fill the existing form instead of creating a new root.
    ReadComponentFromText("object Form2: TForm\n"
                          "  Left = 400\n"
                          "  Top = 100\n"
                          "  object Styler1: TKIVWindow2000style\n"
                          "    Win2000Control = List1\n"
                          "    EdgeType = etRaised\n"
                          "  end\n"
                          "  object List1: TListBox\n"
                          "    Align = alClient\n"
                          "    Color = clYellow\n"
                          "  end\n"
                          "end\n",
                          read.get(), fillRoot);
    auto* styler = dynamic_cast<TKIVWindow2000style*>(read->FindComponent("Styler1"));
    auto* list = dynamic_cast<TListBox*>(read->FindComponent("List1"));
    ASSERT_NE(styler, nullptr);
    ASSERT_NE(list, nullptr);
    // The reference to List1 resolves even though Styler1 comes first in the file.
    EXPECT_EQ(styler->Win2000Control(), list);
    EXPECT_EQ(styler->EdgeType(), kiv::etRaised);
    // SavedColor is clYellow, so the colour was recorded after List1's Color was read; the
    // alClient alignment gives the border band of two.
    EXPECT_EQ(styler->SavedColor(), clYellow);
    EXPECT_EQ(list->BorderWidth(), 2);
    EXPECT_EQ(GetEnumProp(styler, "EdgeType"), "etRaised");
}

TEST_F(FormFileTest, InADesignedFormTheReadStylerOnlyHooks) {
    TComponent designer(nullptr);
    SetDesigning(&designer, true);
    // The reader creates the root with the designing component as owner, so the form and its
    // children are in design state and are freed with that owner.
    TComponent* root = ReadComponentFromText("object Form2: TForm\n"
                                             "  object Styler1: TKIVWindow2000style\n"
                                             "    Win2000Control = List1\n"
                                             "    EdgeType = etBump\n"
                                             "  end\n"
                                             "  object List1: TListBox\n"
                                             "    Align = alClient\n"
                                             "    Color = clYellow\n"
                                             "  end\n"
                                             "end\n",
                                             &designer);
    auto* list = dynamic_cast<TListBox*>(root->FindComponent("List1"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Designing());
    // At design time attaching leaves BorderWidth at 0 despite alClient.
    EXPECT_EQ(list->BorderWidth(), 0);
    list->SetEnabled(false);
    // Disabling does not turn the list face-coloured, because a designed styler reacts to nothing.
    EXPECT_EQ(list->Color(), clYellow);
}

} // namespace
} // namespace stylertest
