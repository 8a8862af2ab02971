#include "../stdctrls/StdTestKit.h"

namespace {

using namespace stdtest;

struct ComboPaintTest : StdCtrlsTest {
    std::unique_ptr<TForm> form;
    TComboBox* combo = nullptr;
    void Make(TComboBoxStyle style, int width) {
        ASSERT_TRUE(InstallBlockFont());
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(10, 10, 200, 100);
        combo = new TComboBox(form.get());
        UseBlockFont(combo->Font());
        combo->SetParent(form.get());
        combo->SetStyle(style);
        combo->SetBounds(5, 5, width, combo->Height());
        combo->Items()->Add("AB");
        combo->Items()->Add("BA");
    }
    static void Press(WORD vk) {
        Desktop().PressKey(vk);
        Desktop().ReleaseKey(vk);
        Application->ProcessMessages();
    }
    void TearDown() override {
        form.reset();
        StdCtrlsTest::TearDown();
    }
};

// One character per distinct colour of the default scheme (window = highlight text = button
// highlight, window text = button text = dark shadow).
const std::map<char, TColor> Legend = {{'.', Sentinel}, {'s', clBtnShadow}, {'l', cl3DLight},  {'f', clBtnFace},
                                       {'w', clWindow}, {'k', clWindowText}, {'H', clHighlight}};

// The whole drop-down combo box: sunken edge, white field with the text at one pixel's margin,
// and the raised button with its arrow at the right.
TEST_F(ComboPaintTest, DropDownFieldTextAndButton) {
    Make(csDropDown, 30);
    combo->SetText("AB");
    ASSERT_EQ(combo->Height(), 13);
    auto image = PaintWindowed(combo);
    const std::vector<std::string> want = {
        "................................",
        ".sssssssssssssssssssssssssssssw.",
        ".skkkkkkkkkkkkkkkkkkkkkkkkkkklw.",
        ".skwwwwwwwwwwlllllllllllllllklw.",
        ".skwwwwwwwwwwlwwwwwwwwwwwwwsklw.",
        ".skwkkwkwwwwwlwfffkkkkkkkffsklw.",
        ".skwkkwkwwwwwlwffffkkkkkfffsklw.",
        ".skwkkwkwwwwwlwfffffkkkffffsklw.",
        ".skwwwwwwwwwwlwffffffkfffffsklw.",
        ".skwwwwwwwwwwlwffffffffffffsklw.",
        ".skwwwwwwwwwwlssssssssssssssklw.",
        ".skwwwwwwwwwwkkkkkkkkkkkkkkkklw.",
        ".sllllllllllllllllllllllllllllw.",
        ".wwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
        "................................",
    };
    EXPECT_EQ(Picture(*image, Legend), want);
}

// The field (inside the edge, left of the button) of a focused control: the caret or the selection
// of an edit field, or the whole chosen item of a drop-down list, in highlight colours.
TEST_F(ComboPaintTest, FocusedSelectionInHighlightColours) {
    struct Row {
        const char* name;
        TComboBoxStyle style;
        int selStart, selEnd;
        std::vector<std::string> field;
    } rows[] = {
        {"caret between A and B", csDropDown, 1, 1,
         {"wwwwwwwwww", "wwwwkwwwww", "wkkwkwwwww", "wkkwkwwwww", "wkkwkwwwww", "wwwwkwwwww", "wwwwwwwwww",
          "wwwwwwwwww", "wwwwwwwwww"}},
        {"B of AB selected", csDropDown, 1, 2,
         {"wwwwwwwwww", "wwwwHHwwww", "wkkwwHwwww", "wkkwwHwwww", "wkkwwHwwww", "wwwwHHwwww", "wwwwwwwwww",
          "wwwwwwwwww", "wwwwwwwwww"}},
        {"drop-down list", csDropDownList, 1, 2,
         {"wwwwwwwwww", "wHHHHHHHHw", "wwwHwHHHHw", "wwwHwHHHHw", "wwwHwHHHHw", "wHHHHHHHHw", "wHHHHHHHHw",
          "wHHHHHHHHw", "wwwwwwwwww"}},
    };
    for (const Row& row : rows) {
        Make(row.style, 30);
        form->Show();
        combo->SetItemIndex(0);
        combo->SetFocus();
        Application->ProcessMessages();
        ASSERT_TRUE(combo->Focused()) << row.name;
        combo->Perform(CB_SETEDITSEL, 0, MAKELONG(row.selStart, row.selEnd));
        auto image = PaintWindowed(combo);
        EXPECT_EQ(Picture(*image, Rect(3, 3, 13, 12), Legend), row.field) << row.name;
        form.reset();
    }
}

// A click in the field puts the caret at the nearest character boundary ("A" is 3 pixels wide,
// "B" 2, the text starts at x = 3); a click on the button opens and closes the list.
TEST_F(ComboPaintTest, ClickPlacesCaretOrTogglesTheList) {
    Make(csDropDown, 30);
    form->Show();
    combo->SetText("AB");
    Application->ProcessMessages();
    struct Row {
        int x;
        int caret;
    } rows[] = {{1, 0}, {4, 0}, {5, 1}, {7, 1}, {8, 2}, {11, 2}};
    for (const Row& row : rows) {
        const TPoint at = combo->ClientToScreen(Point(row.x, 5));
        Desktop().Click(at.X, at.Y);
        Application->ProcessMessages();
        EXPECT_TRUE(combo->Focused());
        EXPECT_EQ(combo->CaretPos(), row.caret) << "x = " << row.x;
        EXPECT_EQ(combo->SelLength(), 0) << "x = " << row.x;
    }
    EXPECT_FALSE(combo->DroppedDown());
    const TPoint button = combo->ClientToScreen(Point(combo->Width() - 6, 5));
    Desktop().Click(button.X, button.Y);
    Application->ProcessMessages();
    EXPECT_TRUE(combo->DroppedDown());
    Desktop().Click(button.X, button.Y);
    Application->ProcessMessages();
    EXPECT_FALSE(combo->DroppedDown());
}

// The simple style: no button, its list always shown below the field, a click on a line chooses it.
TEST_F(ComboPaintTest, SimpleStyleShowsItsListBelowTheField) {
    Make(csSimple, 30);
    form->Show();
    combo->SetBounds(5, 5, 30, 30);
    Application->ProcessMessages();
    Press(VK_F4);
    EXPECT_FALSE(combo->DroppedDown()) << "the simple style has no drop-down";
    const TPoint at = combo->ClientToScreen(Point(10, 13 + 2 + 5 + 2)); // second line
    Desktop().Click(at.X, at.Y);
    Application->ProcessMessages();
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "BA");

    // The chosen line in highlight colours with its text, the other line on the window colour;
    // the field shows the text with a sunken edge and no button.
    auto image = PaintWindowed(combo);
    // Line 1 spans the list between the inner edges (dark left, light right).
    EXPECT_EQ(Picture(*image, Rect(2, 21, 30, 22), Legend)[0], "k" + std::string(26, 'H') + "l");
    EXPECT_EQ(BoundsOf(*image, clBtnFace), TRect{}) << "no button face";
    const auto list = Picture(*image, Rect(3, 16, 10, 26), Legend);
    EXPECT_EQ(list, (std::vector<std::string>{"wwwwwww", "wkkwkww", "wkkwkww", "wkkwkww", "wwwwwww",
                                              "HHHHHHH", "HwHwwHH", "HwHwwHH", "HwHwwHH", "HHHHHHH"}));
}

} // namespace
