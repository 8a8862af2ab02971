// TKIVFontListBox on the fixture fonts: the fill, the TrueType filter, refills, re-created windows,
// the mark, the drawn entries and form files.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <vcl/vcl.h>

#include "DesktopTest.h"
#include "FontFixture.h"
#include "Kivfontlistbox.h"
#include "Picture.h"

namespace kiv {
namespace {

using namespace vcl;
using fonttest::AllFamilies;
using fonttest::TrueTypeFamilies;
using kivtest::Picture;

std::vector<std::string> Entries(TKIVFontListBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->Items()->Count(); ++i) out.push_back(box->Items()->Get(i));
    return out;
}

struct FontListBoxTest : testsupport::DesktopTest {
    void SetUp() override {
        testsupport::DesktopTest::SetUp();
        ASSERT_TRUE(fonttest::FixtureFonts().Ready()) << fonttest::FixtureFonts().Problem();
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(50, 50, 400, 300);
        form->Show();
        Application->ProcessMessages();
    }
    // A borderless font list box on the shown form (its window, and so its list, made at once).
    TKIVFontListBox* AddBox() {
        auto* box = new TKIVFontListBox(form.get());
        box->SetBorderStyle(bsNone);
        box->SetBounds(0, 0, 200, 120);
        box->SetParent(form.get());
        box->HandleNeeded();
        return box;
    }
    std::unique_ptr<TForm> form;
};

TEST_F(FontListBoxTest, ConstructionFixesTheListBoxSettingsAndLeavesTheListEmpty) {
    TKIVFontListBox box(nullptr);
    EXPECT_TRUE(box.Sorted());
    EXPECT_EQ(box.Style(), lbOwnerDrawFixed);
    EXPECT_EQ(box.ItemHeight(), 16);
    EXPECT_FALSE(box.TTonly());
    EXPECT_FALSE(box.UseItemFont());
    EXPECT_EQ(box.Items()->Count(), 0);
    EXPECT_EQ(box.MarkBitmap()->Width(), 12);
    EXPECT_EQ(box.MarkBitmap()->Height(), 12);
    // Drawing events are not offered.
    EXPECT_EQ(GetPropInfo(&box, "OnDrawItem"), nullptr);
    EXPECT_EQ(GetPropInfo(&box, "Style"), nullptr);
}

TEST_F(FontListBoxTest, WindowCreationListsEveryInstalledFontButDefaultSortedWithTheFirstSelected) {
    auto* box = AddBox();
    EXPECT_EQ(Entries(box), AllFamilies);
    EXPECT_EQ(box->ItemIndex(), 0);
    // "Default" is installed (the fixture has a font of that family) and still never listed.
    EXPECT_GE(Screen->Fonts()->IndexOf("Default"), 0);
}

TEST_F(FontListBoxTest, TrueTypeTestAnswersFromTheSelectedFontsFormat) {
    auto* box = AddBox();
    box->Items()->Add("No Such Font Installed");
    const std::map<std::string, bool> expected = {{"Aardvark Bitmap", false},
                                                  {"DejaVu Sans", true},
                                                  {"DejaVu Sans Mono", true},
                                                  {"DejaVu Serif", true},
                                                  // A missing face is answered for its substitute.
                                                  {"No Such Font Installed", true}};
    for (int i = 0; i < box->Items()->Count(); ++i) {
        SCOPED_TRACE(box->Items()->Get(i));
        EXPECT_EQ(box->IsTrueType(i), expected.at(box->Items()->Get(i)));
    }
    // Each test creates its font and deletes it again.
    const int before = LiveGdiObjectCount();
    box->IsTrueType(1);
    EXPECT_EQ(LiveGdiObjectCount(), before);
}

TEST_F(FontListBoxTest, TTonlyKeepsTrueTypeFacesAndEveryAssignmentRefills) {
    auto* box = AddBox();
    box->SetTTOnly(true);
    EXPECT_EQ(Entries(box), TrueTypeFamilies);
    // The selected first entry was deleted by the filter: nothing stays selected.
    EXPECT_EQ(box->ItemIndex(), -1);

    // The same value again still refills: added text goes, the selection starts at the first.
    box->Items()->Add("Stray Entry");
    box->SetItemIndex(2);
    box->SetTTOnly(true);
    EXPECT_EQ(Entries(box), TrueTypeFamilies);

    box->SetTTOnly(false);
    EXPECT_EQ(Entries(box), AllFamilies);
    EXPECT_EQ(box->ItemIndex(), 0);
    box->SetItemIndex(3);
    box->SetTTOnly(false);
    EXPECT_EQ(box->ItemIndex(), 0);

    // UseItemFont refills through TTonly: filtered while TTonly is True.
    box->SetTTOnly(true);
    box->Items()->Add("Stray Entry");
    box->SetUseItemFont(true);
    EXPECT_TRUE(box->UseItemFont());
    EXPECT_EQ(Entries(box), TrueTypeFamilies);
    box->SetUseItemFont(false);
    EXPECT_EQ(Entries(box), TrueTypeFamilies);
}

TEST_F(FontListBoxTest, RecreatedWindowListsAllFontsAgain) {
    auto* box = AddBox();
    box->SetTTOnly(true);
    ASSERT_EQ(Entries(box), TrueTypeFamilies);
    box->RecreateWnd();
    box->HandleNeeded();
    EXPECT_TRUE(box->TTonly());
    EXPECT_EQ(Entries(box), AllFamilies);
    EXPECT_EQ(box->ItemIndex(), 0);
}

TEST_F(FontListBoxTest, MarkIsTheTwoLettersTExactly) {
    TKIVFontListBox box(nullptr);
    const std::vector<std::string> mark = {
        "gggggggg....", //
        "g..gg..g....", //
        "g..gg..g....", //
        "...gKKKKKKKK", //
        "...gK..KK..K", //
        "...gK..KK..K", //
        "...gg..KK...", //
        "...gg..KK...", //
        ".ggggg.KK...", //
        ".......KK...", //
        ".......KK...", //
        ".....KKKKK..", //
    };
    for (TColor background : {clWhite, clHighlight, TColor(0x00336699)}) {
        box.DrawTT(background);
        EXPECT_EQ(Picture(*box.MarkBitmap(), {{'g', clGray}, {'K', clBlack}, {'.', background}}), mark);
    }
}

// The pictures of drawn entries: a 200-pixel row of a borderless list box painted with PaintTo.
struct DrawnEntryTest : FontListBoxTest {
    std::unique_ptr<TBitmap> Paint(TKIVFontListBox* box) {
        auto image = std::make_unique<TBitmap>(box->Width(), box->Height());
        box->PaintTo(image->Canvas, 0, 0);
        image->Canvas->Refresh();
        return image;
    }
    // Rows [top, top + 16) of columns [left, right).
    static std::vector<std::string> Row(const TBitmap& image, int top, int left, int right,
                                        const std::map<char, TColor>& legend) {
        return Picture(image, Rect(left, top, right, top + 16), legend);
    }
};

TEST_F(DrawnEntryTest, GutterMarkAndHighlight) {
    auto* box = AddBox();
    box->SetItemIndex(1); // "DejaVu Sans", TrueType
    auto image = Paint(box);
    const std::vector<std::string> markOn = [&] {
        box->DrawTT(clHighlight);
        return Picture(*box->MarkBitmap(), {{'g', clGray}, {'K', clBlack}, {'.', clHighlight}});
    }();
    // The selected TrueType entry (row 1): its mark at (2, 2) on the highlight colour, the rest of
    // the 16-pixel gutter in the highlight colour too.
    EXPECT_EQ(Picture(*image, Rect(2, 18, 14, 30), {{'g', clGray}, {'K', clBlack}, {'.', clHighlight}}), markOn);
    const std::vector<std::string> band(16, std::string(16, 'H'));
    auto gutter = Row(*image, 16, 0, 16, {{'H', clHighlight}});
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x) gutter[y][x] = 'H';
    EXPECT_EQ(gutter, band);
    // An unselected TrueType entry (row 2) has the mark on the window colour.
    box->DrawTT(clWindow);
    EXPECT_EQ(Picture(*image, Rect(2, 34, 14, 46), {{'g', clGray}, {'K', clBlack}, {'.', clWindow}}),
              Picture(*box->MarkBitmap(), {{'g', clGray}, {'K', clBlack}, {'.', clWindow}}));
    // The bitmap entry (row 0) has no mark: its gutter is all window colour; its text starts at 16.
    EXPECT_EQ(Row(*image, 0, 0, 16, {{'w', clWindow}}), std::vector<std::string>(16, std::string(16, 'w')));
    bool text = false;
    for (const std::string& line : Row(*image, 0, 16, 60, {{'w', clWindow}}))
        text = text || line.find('?') != std::string::npos;
    EXPECT_TRUE(text);
}

// An entry as drawn with UseItemFont: the entry's face with the control font's height and style,
// the same pixels as writing the name in that font at (16, 0) on the row's background.
TEST_F(DrawnEntryTest, UseItemFontWritesEachEntryInItsOwnFaceWithTheControlsHeightAndStyle) {
    auto* box = AddBox();
    box->Font()->SetHeight(-12);
    box->Font()->SetStyle(TFontStyles{fsBold, fsItalic, fsUnderline});
    auto expectRow = [&](int index, const std::string& face) {
        SCOPED_TRACE(box->Items()->Get(index) + " in " + face);
        auto image = Paint(box);
        TBitmap reference(box->ClientWidth(), 16);
        reference.Canvas->Brush->SetColor(index == box->ItemIndex() ? clHighlight : clWindow);
        reference.Canvas->FillRect(Rect(0, 0, reference.Width(), 16));
        reference.Canvas->Font->Assign(box->Font());
        reference.Canvas->Font->SetName(face);
        reference.Canvas->Font->SetColor(index == box->ItemIndex() ? clHighlightText : clWindowText);
        reference.Canvas->TextOut(16, 0, box->Items()->Get(index));
        for (int y = 0; y < 16; ++y)
            for (int x = 16; x < reference.Width(); ++x)
                ASSERT_EQ(ColorToRGB(image->Pixels(x, index * 16 + y)), ColorToRGB(reference.Pixels(x, y)))
                    << "at (" << x << ", " << y << ")";
    };
    expectRow(3, box->Font()->Name()); // without UseItemFont: the control's font
    box->SetUseItemFont(true);
    expectRow(3, "DejaVu Serif");
    expectRow(2, "DejaVu Sans Mono");
    expectRow(0, "Aardvark Bitmap"); // selected
    // The DejaVu Serif row differs from the same name in the control's face.
    auto serif = Paint(box);
    box->SetUseItemFont(false);
    auto plain = Paint(box);
    bool differs = false;
    for (int y = 48; y < 64 && !differs; ++y)
        for (int x = 16; x < box->ClientWidth() && !differs; ++x) differs = serif->Pixels(x, y) != plain->Pixels(x, y);
    EXPECT_TRUE(differs);
    // Every font made for drawing was deleted again.
    const int before = LiveGdiObjectCount();
    box->SetUseItemFont(true);
    Paint(box);
    EXPECT_EQ(LiveGdiObjectCount(), before);
}

TEST_F(DrawnEntryTest, ItemsStaySixteenPixelsHighWhateverTheFont) {
    auto* box = AddBox();
    box->Font()->SetHeight(-30);
    EXPECT_EQ(box->ItemHeight(), 16);
    EXPECT_EQ(box->ItemRect(2), Rect(0, 32, box->ClientWidth(), 48));
}

TEST(FaceName, LongTextIsCutToTheFieldAtAWholeCharacter) {
    const std::string a31(31, 'a');
    struct Case {
        std::string text, face;
    } cases[] = {
        {"", ""},
        {"DejaVu Sans", "DejaVu Sans"},
        {a31, a31},
        {a31 + "bcdefghij", a31},
        {std::string(30, 'a') + "\xC3\xA9", std::string(30, 'a')},           // é would need bytes 31 and 32
        {std::string(29, 'a') + "\xE2\x82\xAC" + "x", std::string(29, 'a')}, // so would €
        {std::string(28, 'a') + "\xE2\x82\xAC" + "x", std::string(28, 'a') + "\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LimitFaceName(c.text), c.face);
        EXPECT_LE(LimitFaceName(c.text).size(), FaceNameCapacity);
    }
}

TEST_F(FontListBoxTest, LongEntryTextIsTestedAndDrawnWithoutHarm) {
    auto* box = AddBox();
    const std::string longName = "DejaVu Sans " + std::string(200, 'x');
    box->Items()->Add(longName);
    const int index = box->Items()->IndexOf(longName);
    EXPECT_TRUE(box->IsTrueType(index)); // answered for the cut name's match
    box->SetUseItemFont(true);
    box->Items()->Add(longName);
    EXPECT_NO_THROW(box->PaintTo(TBitmap(200, 120).Canvas, 0, 0));
}

TEST_F(FontListBoxTest, FormFileListIsReplacedByTheRunningMachinesFonts) {
    const char* source = R"(object Form1: TForm
  Left = 0
  Top = 0
  Width = 300
  Height = 200
  object Fonts1: TKIVFontListBox
    Left = 8
    Top = 8
    Width = 200
    Height = 100
    Items.Strings = (
      'Font Of Another Machine'
      'Second Old Font')
    ItemIndex = 1
    TTonly = True
    UseItemFont = False
  end
  object Fonts2: TKIVFontListBox
    Left = 8
    Top = 110
    Width = 200
    Height = 60
    Items.Strings = (
      'Font Of Another Machine')
    ItemIndex = 0
    TTonly = False
    UseItemFont = True
  end
end
)";
    std::unique_ptr<TComponent> root(ReadComponentFromText(source, nullptr));
    auto* first = dynamic_cast<TKIVFontListBox*>(root->FindComponent("Fonts1"));
    auto* second = dynamic_cast<TKIVFontListBox*>(root->FindComponent("Fonts2"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Entries(first), TrueTypeFamilies);
    EXPECT_TRUE(first->TTonly());
    EXPECT_EQ(Entries(second), AllFamilies);
    EXPECT_EQ(second->ItemIndex(), 0);
    EXPECT_TRUE(second->UseItemFont());

    // Both Booleans are written even at their construction values; the list and the index too.
    const std::string written = WriteComponentToText(root.get());
    const std::string two = written.substr(written.find("object Fonts2"));
    EXPECT_NE(two.find("TTonly = False"), std::string::npos) << written;
    EXPECT_NE(two.find("ItemIndex = 0"), std::string::npos) << written;
    EXPECT_NE(two.find("'DejaVu Serif'"), std::string::npos) << written;
    EXPECT_LT(two.find("Items.Strings"), two.find("TTonly")) << written;
}

} // namespace
} // namespace kiv
