/*
 * Tests that a TKIVExplorerButton written to a form file and read back keeps its properties, and
 * that the file has the lines the reader needs in the order it needs them. FormWith builds a form
 * F holding the button B1, hands both to the test to set up, and returns the form as text.
 * ReadButton reads that text into a new root owned by the caller and finds B1 in it. ButtonLines
 * and LineIndex let a test check which lines the button's block holds and in what order.
 * Application is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Kivexplbtn.h"
#include "Pictures.h"

using namespace vcl;
using namespace kiv;

namespace {

struct StreamingTest : ::testing::Test {
    void SetUp() override { Application->Reset(); }
    void TearDown() override { Application->Reset(); }
};

// A form with one button named B1, as a form file.
std::string FormWith(const std::function<void(TForm*, TKIVExplorerButton*)>& setUp) {
    // The button gets the form as owner and parent, so it is written inside the form's block and
    // can be found by name after reading.
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName("F");
    auto* b = new TKIVExplorerButton(form.get());
    b->SetName("B1");
    b->SetParent(form.get());
    setUp(form.get(), b);
    // The text is produced while the form is alive; the form and its button are destroyed on
    // return.
    return WriteComponentToText(form.get());
}

// The caller's root keeps the read form alive; the returned pointer is only valid while root holds
// it, and is null if no component B1 of this class is found.
TKIVExplorerButton* ReadButton(const std::string& text, std::unique_ptr<TComponent>& root) {
    root.reset(ReadComponentFromText(text, nullptr));
    return dynamic_cast<TKIVExplorerButton*>(root->FindComponent("B1"));
}

// The lines of the button's block, trimmed.
std::vector<std::string> ButtonLines(const std::string& text) {
    std::vector<std::string> lines;
    // The block runs from "object B1" to the first line after it that is "  end"; the two-space
    // indent is the end of a child of the form.
    size_t start = text.find("object B1");
    size_t end = text.find("\n  end", start);
    std::string block = text.substr(start, end - start);
    for (size_t p = 0; p < block.size();) {
        size_t nl = block.find('\n', p);
        if (nl == std::string::npos) nl = block.size();
        std::string line = block.substr(p, nl - p);
        // Leading spaces are stripped, so "    Caption = ''" becomes "Caption = ''" and tests can
        // match whatever the nesting depth.
        line.erase(0, line.find_first_not_of(' '));
        lines.push_back(line);
        p = nl + 1;
    }
    return lines;
}

// Returns the index of the first line that begins with prefix (rfind at 0 is a prefix test), or
// lines.size() when no line does, which is why tests compare against size.
size_t LineIndex(const std::vector<std::string>& lines, const std::string& prefix) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0) return i;
    return lines.size();
}

} // namespace

TEST_F(StreamingTest, ANewButtonWritesTheAlwaysStoredPropertiesAndAnEmptyGreyBlock) {
    std::string text = FormWith([](TForm*, TKIVExplorerButton*) {});
    auto lines = ButtonLines(text);
    for (const char* always : {"Caption = ''", "DropDownStyle = ddsIExplorer",
                               "Options = [boPopupMark, boShowBevel, boShowDownPattern]", "CustomWidth = 0",
                               "CustomHeight = 0", "TabStop = True", "IBitmap = {}"})
        EXPECT_LT(LineIndex(lines, always), lines.size()) << always << "\n" << text;
    for (const char* defaulted : {"Cancel", "Default", "Alignment", "AllowAllUp", "BevelStyle", "GroupIndex",
                                  "Down", "Enabled", "Layout", "ShadingType", "UnselectedFontColor", "SmallWidth",
                                  "SmallHeight", "LargeWidth", "LargeHeight", "ButtonSize"})
        EXPECT_EQ(LineIndex(lines, std::string(defaulted) + " ="), lines.size()) << defaulted << "\n" << text;
    std::unique_ptr<TComponent> root;
    TKIVExplorerButton* b = ReadButton(text, root);
    ASSERT_NE(b, nullptr);
    // The written "IBitmap = {}" reads back as an empty grey bitmap.
    EXPECT_TRUE(b->GrayBitmap()->Empty());
}

TEST_F(StreamingTest, EveryPropertySurvivesTheRoundTrip) {
    TBitmap glyph(3, 2), other(2, 2);
    glyph.Image().Fill(0x00FF00);
    other.Image().Fill(0x0000FF);
    std::string text = FormWith([&](TForm* f, TKIVExplorerButton* b) {
        auto* menu = new TPopupMenu(f);
        menu->SetName("M1");
        b->Cancel = true;
        b->SetDefault(true);
        b->SetAlignment(taLeftJustify);
        b->SetGroupIndex(3);
        b->SetAllowAllUp(true);
        b->SetBevelStyle(explorer::bsLowered);
        b->SetBitmap(&glyph);
        b->SetNoFocusBitmap(&other);
        b->SetDisabledBitmap(&glyph);
        b->SetCaption("Fish && Chips");
        b->SetDown(true);
        b->SetDropDown(menu);
        b->SetDropDownStyle(ddsOffice);
        b->SetEnabled(false);
        b->SetLayout(blBitmapRight);
        b->SetOptions({boMonoDisplay, boWordWrap, boNoDepress});
        b->SetShadingType(stDark);
        b->SetUnselectedFontColor(clHighlight);
        b->SetSmallWidth(24);
        b->SetSmallHeight(25);
        b->SetLargeWidth(41);
        b->SetLargeHeight(42);
        b->SetButtonSize(bsLarge);
        b->SetHint("tip");
        b->SetHelpContext(7);
    });
    std::unique_ptr<TComponent> root;
    TKIVExplorerButton* b = ReadButton(text, root);
    ASSERT_NE(b, nullptr) << text;
    EXPECT_TRUE(b->Cancel);
    EXPECT_TRUE(b->Default());
    EXPECT_EQ(b->Alignment(), taLeftJustify);
    EXPECT_EQ(b->GroupIndex(), 3);
    EXPECT_TRUE(b->AllowAllUp());
    EXPECT_EQ(b->BevelStyle(), explorer::bsLowered);
    EXPECT_EQ(b->Bitmap()->Image(), glyph.Image());
    EXPECT_EQ(b->NoFocusBitmap()->Image(), other.Image());
    EXPECT_EQ(b->DisabledBitmap()->Image(), glyph.Image());
    EXPECT_EQ(b->Caption(), "Fish && Chips");
    EXPECT_TRUE(b->Down());
    // The menu reference is resolved to M1 of the read form, not to the menu of the form that was
    // written.
    EXPECT_EQ(b->DropDownMenu(), root->FindComponent("M1"));
    EXPECT_EQ(b->DropDownStyle(), ddsOffice);
    EXPECT_FALSE(b->Enabled());
    EXPECT_EQ(b->Layout(), blBitmapRight);
    EXPECT_EQ(b->Options(), (TKIVExplorerButtonOptions{boMonoDisplay, boWordWrap, boNoDepress}));
    EXPECT_EQ(b->ShadingType(), stDark);
    EXPECT_EQ(b->UnselectedFontColor(), clHighlight);
    EXPECT_EQ(b->SmallWidth(), 24);
    EXPECT_EQ(b->SmallHeight(), 25);
    EXPECT_EQ(b->LargeWidth(), 41);
    EXPECT_EQ(b->LargeHeight(), 42);
    EXPECT_EQ(b->ButtonSize(), bsLarge);
    // With ButtonSize bsLarge the size comes from the large preset: 41 by 42.
    EXPECT_EQ(b->Width(), 41);
    EXPECT_EQ(b->Height(), 42);
    EXPECT_EQ(b->Hint(), "tip");
    EXPECT_EQ(b->HelpContext(), 7);
    // Identical text on rewriting shows that reading neither lost nor added a property.
    EXPECT_EQ(WriteComponentToText(root.get()), text) << "writing the read form gives the same text";
}

TEST_F(StreamingTest, GreyImageSurvivesPixelForPixel) {
    TBitmap grey;
    explbtntest::Paint(grey, explbtntest::Lines("KWhs", "sKWh", "hsKW"),
                       {{'K', 0x000000}, {'W', 0xFFFFFF}, {'h', 0xF0F0D0}, {'s', 0x605850}});
    std::string text = FormWith([&](TForm*, TKIVExplorerButton* b) { b->GrayBitmap()->Assign(&grey); });
    auto lines = ButtonLines(text);
    const size_t at = LineIndex(lines, "IBitmap = {");
    ASSERT_LT(at, lines.size());
    // A non-empty IBitmap block shows that image data was written, not just the marker of an empty
    // bitmap.
    EXPECT_NE(lines[at], "IBitmap = {}");
    std::unique_ptr<TComponent> root;
    TKIVExplorerButton* b = ReadButton(text, root);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GrayBitmap()->Image(), grey.Image());
}

TEST_F(StreamingTest, GroupIndexIsReadBeforeDown) {
    std::string text = FormWith([](TForm*, TKIVExplorerButton* b) {
        b->SetGroupIndex(4);
        b->SetDown(true);
    });
    auto lines = ButtonLines(text);
    ASSERT_LT(LineIndex(lines, "Down = True"), lines.size());
    // GroupIndex must come before Down in the file, so that when Down is read the button already
    // knows its group.
    EXPECT_LT(LineIndex(lines, "GroupIndex = 4"), LineIndex(lines, "Down = True"));
    std::unique_ptr<TComponent> root;
    TKIVExplorerButton* b = ReadButton(text, root);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->Down()) << "SetDown already saw the group";
}

// SmallWidth and SmallHeight are read before ButtonSize, so choosing bsSmall during reading
// applies 31 by 17.
TEST_F(StreamingTest, PresetsAreReadBeforeButtonSize) {
    std::string text = FormWith([](TForm*, TKIVExplorerButton* b) {
        b->SetSmallWidth(31);
        b->SetSmallHeight(17);
        b->SetButtonSize(bsSmall);
    });
    std::unique_ptr<TComponent> root;
    TKIVExplorerButton* b = ReadButton(text, root);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), 31);
    EXPECT_EQ(b->Height(), 17);
}

TEST_F(StreamingTest, TabStopIsAlwaysWrittenSoFalseSurvivesAndAFileWithoutItReadsTrue) {
    // A new button starts with TabStop True, so a False must be written to come back.
    for (bool value : {false, true}) {
        SCOPED_TRACE(value);
        std::string text = FormWith([value](TForm*, TKIVExplorerButton* b) { b->SetTabStop(value); });
        auto lines = ButtonLines(text);
        EXPECT_LT(LineIndex(lines, value ? "TabStop = True" : "TabStop = False"), lines.size()) << text;
        std::unique_ptr<TComponent> root;
        TKIVExplorerButton* b = ReadButton(text, root);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->TabStop(), value);
    }
    // A form file written before the line was always there reads as before: True.
    std::string text = FormWith([](TForm*, TKIVExplorerButton* b) { b->SetTabStop(false); });
    const size_t line = text.find("TabStop = False");
    ASSERT_NE(line, std::string::npos);
    // Erases the whole TabStop line including its newline, imitating a file that never had the
    // line.
    text.erase(line, text.find('\n', line) + 1 - line);
    std::unique_ptr<TComponent> root;
    TKIVExplorerButton* b = ReadButton(text, root);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->TabStop());
}
