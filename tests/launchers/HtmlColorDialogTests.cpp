// The HTML colour dialog: the colour notation of its Color (resolved at the time of the call,
// whatever Execute did), on top of the class library's colour dialog.
#include <gtest/gtest.h>

#include <memory>

#include "DesktopTest.h"
#include "Kivhtmlcolordialog.h"

namespace kiv {
namespace {

using namespace vcl;

struct HtmlColorDialogTest : testsupport::DesktopTest {
    void SetUp() override {
        DesktopTest::SetUp();
        Kivhtmlcolordialog::Initialization();
    }
    void TearDown() override {
        Kivhtmlcolordialog::Finalization();
        DesktopTest::TearDown();
    }
};

TEST(HtmlColorText, GivesHashAndUpperCaseRedGreenBlue) {
    const struct {
        TColor color;
        const char* text;
    } rows[] = {
        {clRed, "#FF0000"},
        {clLime, "#00FF00"},
        {clBlue, "#0000FF"},
        {clBlack, "#000000"},
        {clWhite, "#FFFFFF"},
        {RGB(0xFF, 0x80, 0x00), "#FF8000"},
        {RGB(0xAB, 0xCD, 0xEF), "#ABCDEF"}, // digits above 9 are upper case
        {RGB(0x01, 0x02, 0x03), "#010203"}, // leading zeros kept
        // A value above $FFFFFF that resolving leaves alone has eight digits ("1FFFFFFF"); the
        // pairs are still taken at characters 5-6, 3-4 and 1-2.
        {clNone, "#FFFF1F"},
    };
    for (const auto& r : rows) EXPECT_EQ(HTMLColorText(r.color), r.text) << std::hex << r.color;
}

TEST_F(HtmlColorDialogTest, ANewDialogGivesBlackAndFollowsColor) {
    TKIVHTMLcolorDialog dlg(nullptr);
    EXPECT_EQ(dlg.HTMLcolor(), "#000000");
    dlg.SetColor(clRed);
    EXPECT_EQ(dlg.HTMLcolor(), "#FF0000");
}

TEST_F(HtmlColorDialogTest, SystemColoursGiveTheirValueAtTheTimeOfTheCall) {
    TKIVHTMLcolorDialog dlg(nullptr);
    dlg.SetColor(clBtnFace);
    EXPECT_EQ(dlg.HTMLcolor(), "#C0C0C0"); // the default scheme's face colour
    const int index = COLOR_BTNFACE;
    const COLORREF value = RGB(0x12, 0x34, 0x56);
    ASSERT_TRUE(SetSysColors(1, &index, &value));
    EXPECT_EQ(dlg.HTMLcolor(), "#123456");
}

TEST_F(HtmlColorDialogTest, ExecuteIsTheBaseDialogAndCancelKeepsTheOldColour) {
    TKIVHTMLcolorDialog dlg(nullptr);
    dlg.SetColor(clNavy);
    dlg.OnShow = [&](TObject*) {
        Desktop().PressKey(VK_ESCAPE, {});
        Desktop().ReleaseKey(VK_ESCAPE);
    };
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.HTMLcolor(), "#000080");

    // Confirming with the RGB fields set by hand gives the chosen colour.
    dlg.OnShow = [&](TObject*) {
        dlg.Form()->SetCurrentColor(RGB(0xFF, 0x80, 0x00));
        Desktop().PressKey(VK_RETURN, {});
        Desktop().ReleaseKey(VK_RETURN);
    };
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.HTMLcolor(), "#FF8000");
}

TEST_F(HtmlColorDialogTest, ReadFromAFormFileWithTheBaseProperties) {
    const std::string text = "object Form1: TForm\n"
                             "  object Dlg: TKIVHTMLcolorDialog\n"
                             "    Color = clLime\n"
                             "    Options = [cdFullOpen]\n"
                             "  end\n"
                             "end\n";
    std::unique_ptr<TForm> form(new TForm(nullptr));
    ReadComponentFromText(text, form.get(), fillRoot);
    auto* dlg = dynamic_cast<TKIVHTMLcolorDialog*>(form->FindComponent("Dlg"));
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->HTMLcolor(), "#00FF00");
    EXPECT_TRUE(dlg->Options().Contains(cdFullOpen));
    const std::string written = WriteComponentToText(form.get());
    EXPECT_NE(written.find("object Dlg: TKIVHTMLcolorDialog"), std::string::npos) << written;
    EXPECT_NE(written.find("Color = clLime"), std::string::npos) << written;
}

} // namespace
} // namespace kiv
