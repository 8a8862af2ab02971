/*
 * Reads a form from its text description, checks the properties and the forward FocusControl
 * reference that reading restored, then writes it back and rereads it to see that the text stays
 * the same. A second test builds a form, a panel and a label by hand, paints them into a bitmap
 * with a sentinel border and compares the pixels against a legend of scheme colours. Both tests
 * install the block font first, because the expected label sizes and glyph pixels come from it.
 */
#include "StdTestKit.h"

namespace stdtest {
namespace {

using FormFileTest = StdCtrlsTest;

// Label1 names Panel2 in FocusControl before Panel2 appears in the text, and its Width and Height
// are the label defaults of 65 by 17, which the AutoSize check below expects to change.
const char* const panelForm = R"(object Form1: TForm
  Left = 0
  Top = 0
  BorderStyle = bsNone
  ClientHeight = 80
  ClientWidth = 160
  object Panel1: TPanel
    Left = 10
    Top = 8
    Width = 120
    Height = 50
    BevelInner = bvLowered
    BevelWidth = 2
    Caption = 'Options'
    TabOrder = 0
    object Label1: TLabel
      Left = 6
      Top = 6
      Width = 65
      Height = 17
      Caption = '&Name'
      FocusControl = Panel2
      Transparent = True
      Layout = tlCenter
    end
    object Panel2: TPanel
      Left = 40
      Top = 20
      Width = 30
      Height = 20
      BevelOuter = bvNone
      TabOrder = 0
    end
  end
end
)";

TEST_F(FormFileTest, PanelHoldingALabelRoundTrips) {
    ASSERT_TRUE(InstallBlockFont());
    // The unique_ptr owns the root. The children are looked up through the form's FindComponent.
    std::unique_ptr<TComponent> root(ReadComponentFromText(panelForm, nullptr));
    auto* form = dynamic_cast<TForm*>(root.get());
    ASSERT_NE(form, nullptr);
    auto* panel = dynamic_cast<TPanel*>(form->FindComponent("Panel1"));
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("Label1"));
    auto* inner = dynamic_cast<TPanel*>(form->FindComponent("Panel2"));
    // All three must be found with the expected classes before any of them is used.
    ASSERT_TRUE(panel && label && inner);
    EXPECT_EQ(label->Parent(), panel);
    EXPECT_EQ(label->FocusControl(), inner); // a reference to a component read after it
    EXPECT_TRUE(label->Transparent());
    EXPECT_EQ(label->Layout(), tlCenter);
    EXPECT_EQ(panel->BevelInner(), bvLowered);
    EXPECT_EQ(panel->BevelWidth(), 2);
    EXPECT_EQ(panel->Caption(), "Options");
    // AutoSize waits for the end of reading, then fits the text in the form's font.
    EXPECT_NE(label->Width(), 65);
    // A positive width rules out a fit that measured nothing.
    EXPECT_GT(label->Width(), 0);

    const std::string written = WriteComponentToText(form);
    EXPECT_NE(written.find("BevelInner = bvLowered"), std::string::npos) << written;
    // find and rfind agree only when the text occurs once or not at all, so a second BevelOuter
    // line for Panel1 would fail this.
    EXPECT_EQ(written.find("BevelOuter"), written.rfind("BevelOuter")) << "only Panel2 differs in BevelOuter";
    EXPECT_EQ(written.find("Alignment"), std::string::npos) << "defaults are not written";
    EXPECT_EQ(written.find("ParentColor"), std::string::npos) << "a panel's own colour is its default";
    std::unique_ptr<TComponent> again(ReadComponentFromText(written, nullptr));
    // Writing the reread form must give exactly the same text, so one round trip reaches a fixed
    // point.
    EXPECT_EQ(WriteComponentToText(again.get()), written);
}

// A form with a panel holding a label, painted through PaintTo under the default scheme.
TEST_F(FormFileTest, PaintedFormShowsBackgroundBevelAndText) {
    ASSERT_TRUE(InstallBlockFont());
    // The form is on the stack and owns the panel and the label, so they go with it.
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 100, 60);
    UseBlockFont(form.Font());
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    // In form coordinates the panel covers x 10 to 89 and y 10 to 49.
    panel->SetBounds(10, 10, 80, 40);
    panel->SetCaption("");
    auto* label = new TLabel(&form);
    label->SetParent(panel);
    label->SetLeft(5);
    label->SetTop(5);
    label->SetCaption("AB");
    // AutoSize fits "AB" in the block font to 5 by 5 (advances 3 and 2), so at (5, 5) the bounds
    // are (5, 5, 10, 10).
    ASSERT_EQ(label->BoundsRect(), Rect(5, 5, 10, 10));

    // The bitmap is 102 by 62, so the 100 by 60 form painted at (1, 1) leaves a one-pixel sentinel
    // frame around it.
    auto image = SentinelBitmap(102, 62);
    form.PaintTo(image->Canvas, 1, 1);
    // The canvas is refreshed before any pixel is read from the bitmap.
    image->Canvas->Refresh();
    const std::map<char, TColor> legend = {{'f', clBtnFace}, {'h', clBtnHighlight}, {'s', clBtnShadow},
                                           {'k', clWindowText}, {'.', Sentinel}};
    // Around the panel's top-left corner: form, bevel, panel face, then the label's "A".
    EXPECT_EQ(Picture(*image, Rect(9, 9, 19, 19), legend), (std::vector<std::string>{
                                                               "ffffffffff",
                                                               "ffffffffff",
                                                               "ffhhhhhhhh",
                                                               "ffhfffffff",
                                                               "ffhfffffff",
                                                               "ffhfffffff",
                                                               "ffhfffffff",
                                                               "ffhfffffff",
                                                               "ffhffffkkf",
                                                               "ffhffffkkf",
                                                           }));
    // The bottom-right corner of the bevel and the sentinel beyond the form.
    EXPECT_EQ(PixelAt(*image, 1 + 89, 1 + 49), ColorToRGB(clBtnShadow));
    // Form x 90 and y 50 lie just past the panel's last column and row, so the pixel shows the
    // form's face.
    EXPECT_EQ(PixelAt(*image, 1 + 90, 1 + 50), ColorToRGB(clBtnFace));
    // The last pixel of the bitmap lies outside the form, which covers image pixels 1 to 100 by 1
    // to 60, so the sentinel is still there.
    EXPECT_EQ(PixelAt(*image, 101, 61), ColorToRGB(Sentinel));
    // The label's client origin (5, 5) in the panel is (15, 15) in the form and (16, 16) in the
    // image. The glyphs start one row lower, so the text spans x 16 to 19 and y 17 to 19.
    EXPECT_EQ(BoundsOf(*image, clWindowText), Rect(1 + 15, 1 + 16, 1 + 19, 1 + 19));
}

} // namespace
} // namespace stdtest
