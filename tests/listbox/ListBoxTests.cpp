#include "ListBoxKit.h"

namespace lbtest {
namespace {

// A list box that records, for every item it is asked to draw, the canvas colours it found and
// the state, then fills the item with Fill (when set) without writing text.
class TRecordingListBox : public TListBox {
public:
    using TListBox::TListBox;
    struct Call {
        int index;
        TColor brush, font;
        TOwnerDrawState state;
        TRect rect;
    };
    std::vector<Call> calls;
    TColor Fill = clNone;

protected:
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override {
        calls.push_back({Index, Canvas()->Brush->Color(), Canvas()->Font->Color(), State, Rect});
        if (Fill != clNone) {
            Canvas()->Brush->SetColor(Fill);
            Canvas()->FillRect(Rect);
        }
    }
};

TListBox* AddListBox(TForm* form, std::initializer_list<const char*> items) {
    auto* lb = new TListBox(form);
    lb->SetParent(form);
    for (const char* s : items) lb->Items()->Add(s);
    return lb;
}

TEST_F(ListBoxTest, NewListBoxHasTheClassLibraryDefaults) {
    TListBox lb(nullptr);
    EXPECT_EQ(lb.Width(), 121);
    EXPECT_EQ(lb.Height(), 97);
    EXPECT_EQ(lb.ItemHeight(), 13);
    EXPECT_EQ(lb.ItemIndex(), -1);
    EXPECT_EQ(lb.TopIndex(), 0);
    EXPECT_EQ(lb.Style(), lbStandard);
    EXPECT_EQ(lb.BorderStyle(), bsSingle);
    EXPECT_EQ(lb.Color(), clWindow);
    EXPECT_FALSE(lb.ParentColor());
    EXPECT_TRUE(lb.TabStop());
    EXPECT_FALSE(lb.Sorted());
    EXPECT_FALSE(lb.IntegralHeight());
    EXPECT_FALSE(lb.ControlStyle().Contains(csClickEvents));

    TComponent* made = FindClass("TListBox")->Create(nullptr);
    std::unique_ptr<TComponent> owned(made);
    SetEnumProp(made, "Style", "lbOwnerDrawVariable");
    SetOrdProp(made, "ItemHeight", 21);
    auto* created = dynamic_cast<TListBox*>(made);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Style(), lbOwnerDrawVariable);
    EXPECT_EQ(created->ItemHeight(), 21);
    SetOrdProp(made, "ItemHeight", 0); // ignored: an item is at least one pixel high
    EXPECT_EQ(created->ItemHeight(), 21);
}

// The selection follows its item through every change of the list.
TEST_F(ListBoxTest, SelectionFollowsItsItemThroughListChanges) {
    struct Row {
        const char* name;
        std::function<void(TStrings*)> change;
        int expected; // ItemIndex after the change, starting from "c" (index 2) of a..e
    };
    const std::vector<Row> rows = {
        {"insertBefore", [](TStrings* s) { s->Insert(0, "x"); }, 3},
        {"insertAtSelection", [](TStrings* s) { s->Insert(2, "x"); }, 3},
        {"insertAfter", [](TStrings* s) { s->Insert(3, "x"); }, 2},
        {"deleteBefore", [](TStrings* s) { s->Delete(1); }, 1},
        {"deleteSelected", [](TStrings* s) { s->Delete(2); }, -1},
        {"deleteAfter", [](TStrings* s) { s->Delete(4); }, 2},
        {"clear", [](TStrings* s) { s->Clear(); }, -1},
        {"putKeepsIt", [](TStrings* s) { s->Put(2, "z"); }, 2},
        {"assign", [](TStrings* s) {
             TStringList other;
             other.Add("p");
             s->Assign(&other);
         }, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TListBox lb(nullptr);
        for (const char* s : {"a", "b", "c", "d", "e"}) lb.Items()->Add(s);
        lb.SetItemIndex(2);
        row.change(lb.Items());
        EXPECT_EQ(lb.ItemIndex(), row.expected);
    }
    TListBox lb(nullptr);
    lb.Items()->Add("a");
    lb.SetItemIndex(0);
    lb.SetItemIndex(5); // out of range: nothing selected
    EXPECT_EQ(lb.ItemIndex(), -1);
    EXPECT_THROW(lb.Items()->Delete(1), EStringListError);
}

TEST_F(ListBoxTest, SortedListKeepsCaseInsensitiveOrder) {
    TListBox lb(nullptr);
    for (const char* s : {"pear", "Apple", "fig", "banana"}) lb.Items()->Add(s);
    lb.SetItemIndex(2); // "fig"
    lb.SetSorted(true);
    EXPECT_EQ(lb.Items()->Text(), "Apple\nbanana\nfig\npear\n");
    EXPECT_EQ(lb.Items()->Get(lb.ItemIndex()), "fig");
    EXPECT_EQ(lb.Items()->Add("Cherry"), 2);
    EXPECT_EQ(lb.Items()->Add("apple"), 1); // after the equal one
    EXPECT_EQ(lb.Items()->Text(), "Apple\napple\nbanana\nCherry\nfig\npear\n");
    EXPECT_EQ(lb.Items()->Get(lb.ItemIndex()), "fig");
    EXPECT_EQ(lb.Items()->IndexOf("CHERRY"), 3);
    lb.SetSorted(false);
    EXPECT_EQ(lb.Items()->Add("aaa"), 6); // unsorted again: appended
}

// Before each DrawItem the canvas holds the control's font and brush; a selected item gets the
// highlight colours. The base leaves the item unfilled for owner draw.
TEST_F(ListBoxTest, OwnerDrawCanvasIsPreparedPerItem) {
    auto form = ShownForm();
    auto* lb = new TRecordingListBox(form.get());
    lb->SetParent(form.get());
    lb->SetStyle(lbOwnerDrawFixed);
    lb->SetItemHeight(10);
    lb->SetColor(clYellow);
    lb->Font()->SetColor(clRed);
    for (const char* s : {"a", "b", "c"}) lb->Items()->Add(s);
    lb->SetItemIndex(1);
    lb->calls.clear();
    auto image = PaintWindowed(lb);

    ASSERT_EQ(lb->calls.size(), 3u);
    const TColor brushes[] = {clYellow, clHighlight, clYellow};
    const TColor fonts[] = {clRed, clHighlightText, clRed};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& c = lb->calls[static_cast<size_t>(i)];
        EXPECT_EQ(c.index, i);
        EXPECT_EQ(c.brush, brushes[i]);
        EXPECT_EQ(c.font, fonts[i]);
        EXPECT_EQ(c.state.Contains(odSelected), i == 1);
        EXPECT_FALSE(c.state.Contains(odFocused)); // the list box has no focus
        EXPECT_EQ(c.rect, Rect(0, i * 10, lb->ClientWidth(), i * 10 + 10));
    }
    // DrawItem filled nothing: the selected row shows the erased background, not the highlight.
    EXPECT_EQ(ColorToRGB(image->Pixels(3 + 5, 3 + 15)), ColorToRGB(clYellow));

    // OnDrawItem takes over the default drawing of an owner-draw list box.
    std::vector<int> drawn;
    auto* plain = new TListBox(form.get());
    plain->SetParent(form.get());
    plain->SetStyle(lbOwnerDrawFixed);
    plain->Items()->Add("x");
    plain->Items()->Add("y");
    plain->OnDrawItem = [&](TWinControl* c, int index, TRect, TOwnerDrawState) {
        EXPECT_EQ(c, plain);
        drawn.push_back(index);
    };
    PaintWindowed(plain);
    EXPECT_EQ(drawn, (std::vector<int>{0, 1}));
}

// The focused item gets a focus rectangle drawn over what DrawItem drew; without the focus, or
// on other items, DrawItem's pixels stay.
TEST_F(ListBoxTest, FocusRectangleAfterDrawItem) {
    auto form = ShownForm();
    auto* lb = new TRecordingListBox(form.get());
    lb->SetParent(form.get());
    lb->SetBorderStyle(bsNone);
    lb->SetBounds(0, 0, 20, 30);
    lb->SetStyle(lbOwnerDrawFixed);
    lb->SetItemHeight(10);
    lb->Fill = clBlue;
    for (const char* s : {"a", "b", "c"}) lb->Items()->Add(s);
    lb->SetItemIndex(1);

    auto unfocused = PaintWindowed(lb, 0);
    for (int y : {10, 15, 19}) EXPECT_EQ(ColorToRGB(unfocused->Pixels(0, y)), ColorToRGB(clBlue)) << y;

    lb->SetFocus();
    Application->ProcessMessages();
    ASSERT_TRUE(lb->Focused());
    lb->calls.clear();
    auto focused = PaintWindowed(lb, 0);
    ASSERT_EQ(lb->calls.size(), 3u);
    EXPECT_TRUE(lb->calls[1].state.Contains(odFocused));
    EXPECT_FALSE(lb->calls[0].state.Contains(odFocused));
    // The dotted frame changes pixels on the edge of item 1 only; its inside stays blue.
    int changedOnEdge = 0;
    for (int x = 0; x < 20; ++x) {
        if (ColorToRGB(focused->Pixels(x, 10)) != ColorToRGB(clBlue)) ++changedOnEdge;
        EXPECT_EQ(ColorToRGB(focused->Pixels(x, 9)), ColorToRGB(clBlue)) << x;  // item 0
        EXPECT_EQ(ColorToRGB(focused->Pixels(x, 20)), ColorToRGB(clBlue)) << x; // item 2
    }
    EXPECT_GE(changedOnEdge, 5);
    EXPECT_EQ(ColorToRGB(focused->Pixels(8, 15)), ColorToRGB(clBlue));
}

// Keys move the selection, keep it in view and fire OnClick when it changes.
TEST_F(ListBoxTest, KeyboardSelection) {
    auto form = ShownForm();
    auto* lb = new TListBox(form.get());
    lb->SetParent(form.get());
    lb->SetBorderStyle(bsNone);
    lb->SetStyle(lbOwnerDrawFixed);
    lb->SetItemHeight(10);
    lb->SetBounds(0, 0, 50, 50); // five rows: a page moves four
    for (int i = 0; i < 20; ++i) lb->Items()->Add("item" + std::to_string(i));
    int clicks = 0;
    lb->OnClick = [&](TObject*) { ++clicks; };
    lb->SetFocus();
    Application->ProcessMessages();

    struct Step {
        WORD key;
        int index, top, clicks;
    };
    const std::vector<Step> steps = {
        {VK_DOWN, 0, 0, 1},    // nothing selected: the first item
        {VK_UP, 0, 0, 1},      // already at the top: no change, no click
        {VK_NEXT, 4, 0, 2},    //
        {VK_DOWN, 5, 1, 3},    // scrolls one row
        {VK_END, 19, 15, 4},   //
        {VK_DOWN, 19, 15, 4},  // at the end
        {VK_PRIOR, 15, 15, 5}, //
        {VK_UP, 14, 14, 6},    //
        {VK_HOME, 0, 0, 7},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        Desktop().PressKey(steps[i].key);
        Application->ProcessMessages();
        EXPECT_EQ(lb->ItemIndex(), steps[i].index);
        EXPECT_EQ(lb->TopIndex(), steps[i].top);
        EXPECT_EQ(clicks, steps[i].clicks);
    }

    // OnKeyDown comes first and may swallow the key.
    lb->OnKeyDown = [](TObject*, WORD& key, TShiftState) {
        if (key == VK_DOWN) key = 0;
    };
    Desktop().PressKey(VK_DOWN);
    Application->ProcessMessages();
    EXPECT_EQ(lb->ItemIndex(), 0);
}

// A typed character selects the next item starting with it (wrapping); the wheel scrolls three
// items a notch; the top never goes past the one that shows the last item at the bottom.
TEST_F(ListBoxTest, TypeAheadWheelAndTopLimit) {
    auto form = ShownForm();
    auto* lb = AddListBox(form.get(), {"apple", "Bean", "avocado", "corn", "bread", "kale", "leek", "okra"});
    lb->SetBorderStyle(bsNone);
    lb->SetStyle(lbOwnerDrawFixed);
    lb->SetItemHeight(10);
    lb->SetBounds(0, 0, 50, 30); // three rows
    int clicks = 0;
    lb->OnClick = [&](TObject*) { ++clicks; };
    lb->SetFocus();
    Application->ProcessMessages();
    struct Step {
        const char* typed;
        int index;
    };
    for (Step st : {Step{"a", 0}, Step{"A", 2}, Step{"a", 0}, Step{"b", 1}, Step{"b", 4}, Step{"z", 4}}) {
        Desktop().TypeText(st.typed);
        Application->ProcessMessages();
        EXPECT_EQ(lb->ItemIndex(), st.index) << st.typed;
    }
    EXPECT_EQ(clicks, 5); // "z" matched nothing

    lb->SetTopIndex(0);
    const auto wheel = [&](int delta) {
        lb->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16, 0);
    };
    wheel(-120);
    EXPECT_EQ(lb->TopIndex(), 3);
    wheel(-240);
    EXPECT_EQ(lb->TopIndex(), 5); // eight items, three rows
    wheel(120);
    EXPECT_EQ(lb->TopIndex(), 2);
    lb->SetTopIndex(100);
    EXPECT_EQ(lb->TopIndex(), 5);
    lb->Items()->Delete(7);
    EXPECT_EQ(lb->TopIndex(), 4);
}

TEST_F(ListBoxTest, MouseSelection) {
    auto form = ShownForm();
    auto* other = new TListBox(form.get());
    other->SetParent(form.get());
    other->SetBounds(200, 0, 50, 50);
    auto* lb = AddListBox(form.get(), {"a", "b", "c"});
    lb->SetBorderStyle(bsNone);
    lb->SetStyle(lbOwnerDrawFixed);
    lb->SetItemHeight(10);
    lb->SetBounds(0, 0, 50, 80);
    other->SetFocus();
    Application->ProcessMessages();
    std::vector<std::string> log;
    lb->OnClick = [&](TObject*) { log.push_back("click " + std::to_string(lb->ItemIndex())); };
    lb->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        log.push_back("down " + std::to_string(lb->ItemIndex()));
    };

    Desktop().Click(100 + 10, 100 + 25); // item 2
    Application->ProcessMessages();
    EXPECT_EQ(lb->ItemIndex(), 2);
    EXPECT_TRUE(lb->Focused());
    Desktop().Click(100 + 10, 100 + 5); // item 0
    Desktop().Click(100 + 40, 100 + 9); // item 0 again: no change, no click
    Desktop().Click(100 + 10, 100 + 60); // below the items: nothing
    Application->ProcessMessages();
    EXPECT_EQ(lb->ItemIndex(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"click 2", "down 2", "click 0", "down 0", "down 0", "down 0"}));
}

// With the button held down the selection follows the pointer, scrolling past the edges.
TEST_F(ListBoxTest, SelectionFollowsADraggedPointer) {
    auto form = ShownForm();
    auto* lb = AddListBox(form.get(), {"a", "b", "c", "d", "e", "f"});
    lb->SetBorderStyle(bsNone);
    lb->SetStyle(lbOwnerDrawFixed);
    lb->SetItemHeight(10);
    lb->SetBounds(0, 0, 50, 30); // three rows
    std::vector<int> clicks;
    lb->OnClick = [&](TObject*) { clicks.push_back(lb->ItemIndex()); };
    Desktop().MoveMouse(110, 105);
    Desktop().PressMouse(mbLeft);
    Desktop().MoveMouse(110, 125);
    Desktop().MoveMouse(200, 125); // sideways out of the list: same row
    Desktop().MoveMouse(110, 140); // below: one further, scrolled into view
    Desktop().MoveMouse(110, 141);
    Application->ProcessMessages();
    EXPECT_EQ(lb->TopIndex(), 2);
    Desktop().ReleaseMouse(mbLeft);
    Desktop().MoveMouse(110, 105); // released: no more tracking
    Application->ProcessMessages();
    EXPECT_EQ(lb->ItemIndex(), 4);
    EXPECT_FALSE(lb->MouseCapture());
    EXPECT_EQ(clicks, (std::vector<int>{0, 2, 3, 4}));
}

// A standard list box: the sunken edge, items one font-height high, text at x = 2, the selected
// row in highlight colours. s/k/h/l = the edge's shadow, dark shadow, highlight and light,
// w = clWindow, t = clWindowText, H = clHighlight, T = clHighlightText, . = sentinel. The scheme
// gives each of these its own colour.
TEST_F(ListBoxTest, StandardListBoxPixels) {
    ASSERT_TRUE(InstallBlockFont());
    const int indices[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT};
    const COLORREF values[] = {0x00E0F0F0, 0x00102030, 0x0000C0C0, 0x00607080};
    ASSERT_TRUE(SetSysColors(4, indices, values));
    auto form = ShownForm();
    auto* lb = AddListBox(form.get(), {"A", "AA", " "});
    UseBlockFont(lb->Font());
    lb->SetBounds(0, 0, 12, 19); // the three rows fit exactly: no scroll bar
    lb->SetItemIndex(1);
    EXPECT_EQ(lb->ItemHeight(), 5);
    auto image = PaintWindowed(lb);
    const std::vector<std::string> expected = {
        "..............",
        ".sssssssssssh.",
        ".skkkkkkkkklh.",
        ".skwwwwwwwwlh.",
        ".skwwttwwwwlh.",
        ".skwwttwwwwlh.",
        ".skwwttwwwwlh.",
        ".skwwwwwwwwlh.",
        ".skHHHHHHHHlh.",
        ".skHHTTHTTHlh.",
        ".skHHTTHTTHlh.",
        ".skHHTTHTTHlh.",
        ".skHHHHHHHHlh.",
        ".skwwwwwwwwlh.",
        ".skwwwwwwwwlh.",
        ".skwwwwwwwwlh.",
        ".skwwwwwwwwlh.",
        ".skwwwwwwwwlh.",
        ".sllllllllllh.",
        ".hhhhhhhhhhhh.",
        "..............",
    };
    const std::map<char, TColor> legend = {{'.', Sentinel},   {'s', clBtnShadow}, {'k', cl3DDkShadow},
                                           {'h', clBtnHighlight}, {'l', cl3DLight},   {'w', clWindow},
                                           {'t', clWindowText},   {'H', clHighlight}, {'T', clHighlightText},
                                           {'g', clGrayText}};
    EXPECT_EQ(Picture(*image, legend), expected);

    // Disabled: every item's text in clGrayText, the selected row keeps its band.
    lb->SetEnabled(false);
    auto disabled = PaintWindowed(lb);
    auto greyed = expected;
    for (std::string& row : greyed)
        for (char& c : row)
            if (c == 't' || c == 'T') c = 'g';
    EXPECT_EQ(Picture(*disabled, legend), greyed);
}

TEST_F(ListBoxTest, IntegralHeightShowsWholeItems) {
    TListBox lb(nullptr);
    lb.SetStyle(lbOwnerDrawFixed);
    lb.SetItemHeight(10);
    lb.SetIntegralHeight(true);
    struct Row {
        int asked, got;
    };
    for (Row r : {Row{97, 94}, Row{44, 44}, Row{43, 34}, Row{5, 14}}) {
        lb.SetHeight(r.asked);
        EXPECT_EQ(lb.Height(), r.got) << r.asked;
    }
    lb.SetBorderStyle(bsNone);
    lb.SetHeight(97);
    EXPECT_EQ(lb.Height(), 90);
}

TEST_F(ListBoxTest, VariableItemHeightsLayOutItems) {
    TListBox lb(nullptr);
    lb.SetStyle(lbOwnerDrawVariable);
    lb.OnMeasureItem = [](TWinControl*, int index, int& height) { height = 5 + index * 5; };
    for (const char* s : {"a", "b", "c"}) lb.Items()->Add(s);
    EXPECT_EQ(lb.ItemRect(0), Rect(0, 0, lb.ClientWidth(), 5));
    EXPECT_EQ(lb.ItemRect(2), Rect(0, 15, lb.ClientWidth(), 30));
    EXPECT_EQ(lb.ItemAtPos(Point(3, 14), true), 1);
    EXPECT_EQ(lb.ItemAtPos(Point(3, 30), true), -1);
    EXPECT_EQ(lb.ItemAtPos(Point(3, 30), false), 3);
}

TEST_F(ListBoxTest, FormFileRoundTripWithItems) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName("Form1");
    auto* lb = new TListBox(form.get());
    lb->SetName("ListBox1");
    lb->SetParent(form.get());
    for (const char* s : {"one", "two 'quoted'", "three"}) lb->Items()->Add(s);
    lb->SetSorted(true);
    lb->SetStyle(lbOwnerDrawFixed);
    lb->SetItemHeight(20);
    const std::string text = WriteComponentToText(form.get());
    EXPECT_NE(text.find("    Items.Strings = (\n      'one'\n      'three'\n      'two ''quoted''')\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("    Sorted = True\n"), std::string::npos);
    EXPECT_EQ(text.find("TabStop"), std::string::npos); // the default is True

    auto copy = std::make_unique<TForm>(nullptr);
    ReadComponentFromText(text, copy.get(), fillRoot);
    auto* read = dynamic_cast<TListBox*>(copy->FindComponent("ListBox1"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Items()->Text(), "one\nthree\ntwo 'quoted'\n");
    EXPECT_TRUE(read->Sorted());
    EXPECT_EQ(read->Style(), lbOwnerDrawFixed);
    EXPECT_EQ(read->ItemHeight(), 20);
    EXPECT_EQ(WriteComponentToText(copy.get()), text);
}

} // namespace
} // namespace lbtest
