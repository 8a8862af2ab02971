// TMenuItem: the item tree, radio groups, clicks, shortcuts and menus in form files.
#include "MenuTestKit.h"

namespace {

using namespace vcl;

// Reads the children of parent in index order through Count and Items(i); a childless item gives
// an empty vector.
std::vector<std::string> Captions(const TMenuItem* parent) {
    std::vector<std::string> out;
    for (int i = 0; i < parent->Count(); ++i) out.push_back(parent->Items(i)->Caption());
    return out;
}

// With no owner nothing frees the new item unless a tree it joins does, so the tests delete by
// hand each item they take out of the tree or never add.
TMenuItem* Item(const std::string& caption, TComponent* owner = nullptr) {
    auto* item = new TMenuItem(owner);
    item->SetCaption(caption);
    return item;
}

TEST(MenuItem, ListOperationsKeepParentLinks) {
    TPopupMenu menu(nullptr);
    TMenuItem* root = menu.Items();
    TMenuItem* a = Item("A");
    TMenuItem* b = Item("B");
    TMenuItem* c = Item("C");
    root->Add(a);
    root->Add(c);
    // Inserting at index 1 pushes C from index 1 to index 2, giving A, B, C and making c the item
    // at [2].
    root->Insert(1, b);
    EXPECT_EQ(Captions(root), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ((*root)[2], c);
    EXPECT_EQ(b->Parent(), root);
    EXPECT_EQ(b->GetParentMenu(), &menu);
    EXPECT_EQ(b->GetParentComponent(), &menu) << "the root item stands for its menu";
    EXPECT_EQ(root->IndexOf(c), 2);
    EXPECT_EQ(root->IndexOf(nullptr), -1);

    // Delete and Remove take an item out without destroying it.
    root->Delete(0);
    // Delete(0) detaches A completely: it has neither a parent item nor a menu, and it is left to
    // the test to free.
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(a->GetParentMenu(), nullptr);
    root->Remove(c);
    EXPECT_EQ(Captions(root), (std::vector<std::string>{"B"}));
    // A and C were taken out and have no owner, so they are freed here; only B stays under the
    // root.
    delete a;
    delete c;

    // Where an item cannot go.
    TMenuItem* sub = Item("Sub");
    b->Add(sub);
    EXPECT_EQ(sub->GetParentComponent(), b);
    // sub already has the parent b, so adding it to the root raises EMenuError instead of moving
    // it.
    EXPECT_THROW(root->Add(sub), EMenuError) << "inserted twice";
    TMenuItem* loose = Item("Loose");
    // b is sub's parent, so putting b under sub would make a cycle in the tree.
    EXPECT_THROW(sub->Add(b), EMenuError) << "an item inside its own submenu";
    // The root holds only B (count 1), so index 5 for Insert and index 1 for Items are out of
    // range; both are list errors rather than menu errors.
    EXPECT_THROW(root->Insert(5, loose), EListError);
    EXPECT_THROW(root->Items(1), EListError);
    EXPECT_THROW(root->Remove(loose), EMenuError);
    delete loose;
}

TEST(MenuItem, FreeingAnItemTakesItOutOfItsParentAndFreesItsItems) {
    TForm owner(nullptr);
    TPopupMenu* menu = new TPopupMenu(&owner);
    TMenuItem* file = Item("File", &owner);
    file->SetName("FileItem");
    TMenuItem* open = Item("Open", &owner);
    open->SetName("OpenItem");
    menu->Items()->Add(file);
    file->Add(open);
    menu->Items()->Add(Item("Exit", &owner));
    // Deleting File takes it off the menu's root and frees its sub-item Open as well, so the owner
    // no longer finds OpenItem.
    delete file;
    EXPECT_EQ(Captions(menu->Items()), (std::vector<std::string>{"Exit"}));
    EXPECT_EQ(owner.FindComponent("OpenItem"), nullptr) << "the sub-item went with its parent";

    menu->Items()->Clear();
    EXPECT_EQ(menu->Items()->Count(), 0);
    // Clear frees the remaining Exit item, so of the owner's components only the menu remains.
    EXPECT_EQ(owner.ComponentCount(), 1) << "only the menu is left";
}

TEST(MenuItem, CheckingARadioItemUnchecksItsGroup) {
    TPopupMenu menu(nullptr);
    TMenuItem* root = menu.Items();
    struct Row {
        const char* caption;
        bool radio;
        int group;
    } rows[] = {{"Small", true, 1}, {"Large", true, 1}, {"Other group", true, 2}, {"Plain check", false, 1}};
    std::vector<TMenuItem*> items;
    for (const Row& s : rows) {
        TMenuItem* item = Item(s.caption);
        item->SetRadioItem(s.radio);
        item->SetGroupIndex(s.group);
        item->SetChecked(true);
        root->Add(item);
        items.push_back(item);
    }
    // Added in order: Large unchecked Small when it joined.
    EXPECT_FALSE(items[0]->Checked());
    // Each row is checked before it joins the root; when Large joins group 1 it unchecks Small,
    // while Other group (group 2) and Plain check (not a radio item) keep their checks.
    EXPECT_TRUE(items[1]->Checked());
    items[0]->SetChecked(true);
    EXPECT_TRUE(items[0]->Checked());
    EXPECT_FALSE(items[1]->Checked());
    EXPECT_TRUE(items[2]->Checked()) << "another group";
    EXPECT_TRUE(items[3]->Checked()) << "not a radio item";
    // Moving a checked radio item into the group unchecks the others.
    items[2]->SetGroupIndex(1);
    // Other group was checked when it moved into group 1, so Small, the group's checked radio
    // item, loses its check.
    EXPECT_FALSE(items[0]->Checked());
    EXPECT_TRUE(items[2]->Checked());
}

TEST(MenuItem, ClickFiresOnClickAndTogglesNothing) {
    TMenuItem item(nullptr);
    item.SetCaption("&Bold");
    int clicks = 0;
    item.Click(); // no handler: nothing happens
    item.OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, &item);
        ++clicks;
    };
    // Click runs OnClick once with the item as sender and leaves Checked alone.
    item.Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(item.Checked());
    EXPECT_FALSE(item.IsLine());
    // A caption of a single dash turns the item into a separator line.
    item.SetCaption("-");
    EXPECT_TRUE(item.IsLine());
}

// name becomes the suffix of the generated test's name, value is the shortcut given to
// ShortCutToText and text is the expected result.
struct ShortCutRow {
    const char* name;
    TShortCut value;
    const char* text;
};

class ShortCutText : public ::testing::TestWithParam<ShortCutRow> {};

TEST_P(ShortCutText, Names) { EXPECT_EQ(ShortCutToText(GetParam().value), GetParam().text); }

// The rows cover no shortcut, modifiers always named in the order Shift, Ctrl, Alt, a function
// key, a key with a short name, the key code 0xBC shown as a comma, and a code with no name, which
// gives empty text.
INSTANTIATE_TEST_SUITE_P(Keys, ShortCutText,
                         ::testing::Values(ShortCutRow{"None", scNone, ""},
                                           ShortCutRow{"CtrlLetter", ShortCut('S', TShiftState{ssCtrl}), "Ctrl+S"},
                                           ShortCutRow{"AllModifiers", 'A' | scShift | scCtrl | scAlt,
                                                       "Shift+Ctrl+Alt+A"},
                                           ShortCutRow{"FunctionKey", ShortCut(VK_F3, TShiftState{ssShift}), "Shift+F3"},
                                           ShortCutRow{"Delete", VK_DELETE, "Del"},
                                           ShortCutRow{"Punctuation", 0xBC | scCtrl, "Ctrl+,"},
                                           ShortCutRow{"UnknownKey", 0xFF, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only a key code that fits in the low byte can become a shortcut; 0x1FF does not fit, so the
// result is scNone.
TEST(MenuItem, ShortCutOfAKeyOutsideTheLowByteIsNone) { EXPECT_EQ(ShortCut(0x1FF, {}), scNone); }

// ---- Form files ----

const char* FormText = R"(object Form1: TForm
  Left = 0
  Top = 0
  Caption = 'Menus'
  ClientHeight = 100
  ClientWidth = 200
  OldCreateOrder = False
  PopupMenu = PopupMenu1
  PixelsPerInch = 96
  TextHeight = 13
  object PopupMenu1: TPopupMenu
    AutoPopup = False
    object N1: TMenuItem
      Caption = '&File'
      object N2: TMenuItem
        Caption = '&Open'
        Default = True
        ShortCut = 16463
      end
      object N3: TMenuItem
        Caption = '-'
      end
      object N4: TMenuItem
        Caption = 'Recent'
        Enabled = False
        Hint = 'Files opened lately'
      end
    end
    object N5: TMenuItem
      Caption = '&Small'
      Checked = True
      GroupIndex = 1
      RadioItem = True
    end
    object N6: TMenuItem
      Caption = '&Large'
      GroupIndex = 1
      RadioItem = True
      Visible = False
    end
  end
end
)";

TEST(MenuFormFile, NestedItemsLandInTheirParentsAndWriteBackTheSame) {
    Application->Reset();
    // The form is read with no owner; the unique_ptr frees it, and with it everything the form
    // owns, including every menu item.
    std::unique_ptr<TComponent> root(ReadComponentFromText(FormText, nullptr));
    auto* form = dynamic_cast<TForm*>(root.get());
    ASSERT_NE(form, nullptr);
    auto* menu = dynamic_cast<TPopupMenu*>(form->FindComponent("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(form->PopupMenu(), menu);
    EXPECT_FALSE(menu->AutoPopup());
    EXPECT_EQ(Captions(menu->Items()), (std::vector<std::string>{"&File", "&Small", "&Large"}));
    auto* file = dynamic_cast<TMenuItem*>(form->FindComponent("N1"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Captions(file), (std::vector<std::string>{"&Open", "-", "Recent"}));
    auto* open = dynamic_cast<TMenuItem*>(form->FindComponent("N2"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->Owner(), form) << "owned by the form, child of its item";
    EXPECT_EQ(open->Parent(), file);
    EXPECT_TRUE(open->Default());
    // The stored value 16463 is 16384 for Ctrl plus 79 for 'O'.
    EXPECT_EQ(open->ShortCut(), ShortCut('O', TShiftState{ssCtrl}));
    auto* recent = dynamic_cast<TMenuItem*>(form->FindComponent("N4"));
    ASSERT_NE(recent, nullptr);
    EXPECT_FALSE(recent->Enabled());
    EXPECT_EQ(recent->Hint(), "Files opened lately");
    auto* small = dynamic_cast<TMenuItem*>(form->FindComponent("N5"));
    auto* large = dynamic_cast<TMenuItem*>(form->FindComponent("N6"));
    ASSERT_TRUE(small && large);
    EXPECT_TRUE(small->Checked());
    EXPECT_FALSE(large->Visible());
    EXPECT_TRUE(large->RadioItem());
    EXPECT_EQ(large->GroupIndex(), 1);

    // The written text must equal FormText exactly: nesting, property order and the omitted
    // default values alike. A second read and write must then give the same text again.
    const std::string written = WriteComponentToText(form);
    EXPECT_EQ(written, FormText);
    std::unique_ptr<TComponent> again(ReadComponentFromText(written, nullptr));
    EXPECT_EQ(WriteComponentToText(again.get()), written);
}

TEST(MenuFormFile, AnItemNestedInAControlIsAReadError) {
    Application->Reset();
    const char* text = R"(object Form1: TForm
  object Panel1: TPanel
    object N1: TMenuItem
      Caption = 'Lost'
    end
  end
end
)";
    // In this form file a menu item is nested under a panel rather than under a menu or another
    // item, and the reader rejects it with EReadError.
    EXPECT_THROW(ReadComponentFromText(text, nullptr), EReadError);
}

} // namespace
