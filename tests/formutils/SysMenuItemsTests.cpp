// The system menu items remover: the initial set from the form's border icons, the removal at load
// (its order, conditions, error and partial removal), design time, the owner check, and what the
// user sees of a removed command (close box, Alt+F4, caption drag, frame sizing).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DesktopTest.h"
#include "Kivsysmenu.h"

namespace kiv {
namespace {

using namespace vcl;

// The remover with its Loaded open to the test (the form reader runs it otherwise).
struct TLoadableItems : TKIVSysMenuItems {
    using TKIVSysMenuItems::Loaded;
    using TKIVSysMenuItems::TKIVSysMenuItems;
};

struct SysMenuTest : testsupport::DesktopTest {
    void SetUp() override {
        DesktopTest::SetUp();
        Kivsysmenu::Initialization();
    }
    void TearDown() override {
        Kivsysmenu::Finalization();
        DesktopTest::TearDown();
    }

    // A form file: a form with the given extra form properties holding a remover with `items`
    // (no SysMenuItems line when empty).
    static std::string FormText(const std::string& formProps, const std::string& items) {
        return "object Form1: TForm\n  Left = 100\n  Top = 80\n  Width = 300\n  Height = 200\n" + formProps +
               "  object Items: TKIVSysMenuItems\n" + (items.empty() ? "" : "    SysMenuItems = " + items + "\n") +
               "  end\nend\n";
    }
    static std::unique_ptr<TForm> Load(const std::string& text, bool designing = false) {
        std::unique_ptr<TForm> form(new TForm(nullptr));
        if (designing) SetDesigning(form.get(), true);
        ReadComponentFromText(text, form.get(), fillRoot);
        return form;
    }
    // The commands left in the form's system menu, in order (separators as 0).
    static std::vector<UINT> Commands(TForm& form) {
        HMENU menu = GetSystemMenu(form.Handle(), 0);
        std::vector<UINT> ids;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            UINT id = GetMenuItemID(menu, i);
            ids.push_back(id == 0xFFFFFFFF ? 0 : id);
        }
        return ids;
    }
};

TEST_F(SysMenuTest, TheInitialSetHoldsTheCommandsWhoseButtonsTheFormLacks) {
    struct Row {
        TBorderIcons icons;
        TSysmenuItems expected;
    };
    const Row rows[] = {
        {{biSystemMenu, biMinimize, biMaximize}, {}},
        {{biSystemMenu}, {smMaximize, smMinimize}},
        {{biSystemMenu, biMinimize}, {smMaximize}},
        {{biSystemMenu, biMaximize}, {smMinimize}},
    };
    for (const Row& r : rows) {
        TForm form(nullptr);
        form.SetBorderIcons(r.icons);
        TKIVSysMenuItems items(&form);
        EXPECT_EQ(items.SysMenuItems(), r.expected) << GetSetProp(&items, "SysMenuItems");
    }
    // In the designer too, and the set is always written to the form file.
    TForm designed(nullptr);
    designed.SetBorderIcons({biSystemMenu});
    SetDesigning(&designed, true);
    auto* dropped = new TKIVSysMenuItems(&designed);
    EXPECT_EQ(GetSetProp(dropped, "SysMenuItems"), "[smMaximize,smMinimize]");
    TForm plain(nullptr);
    TKIVSysMenuItems empty(&plain);
    EXPECT_NE(WriteComponentToText(&empty).find("SysMenuItems = []"), std::string::npos);
}

TEST_F(SysMenuTest, LoadingRemovesTheChosenCommandsByTheirConditions) {
    struct Row {
        const char* name;
        const char* formProps;
        const char* items;
        std::vector<UINT> left;
    };
    const std::vector<UINT> full = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
    const Row rows[] = {
        {"closeOnly", "", "[smClose]", {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0}},
        {"moveRestoreSize", "", "[smMove,smRestore,smSize]", {SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE}},
        {"nextOnANormalForm", "", "[smNextWindow]", full},
        {"maximizeWhileTheButtonShows", "", "[smMaximize,smMinimize]", full},
        {"noSystemMenuIcon", "  BorderIcons = [biMinimize,biMaximize]\n", "[smClose,smMove,smSize]",
         // the menu of a window without the icon is still there, untouched
         {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE}},
        {"maximizeWithoutTheButton", "  BorderIcons = [biSystemMenu,biMinimize]\n", "[smMaximize]",
         {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, 0, SC_CLOSE}},
        {"initialSetOfAFormWithoutButtons", "  BorderIcons = [biSystemMenu]\n", "",
         {SC_RESTORE, SC_MOVE, SC_SIZE, 0, SC_CLOSE}},
    };
    for (const Row& r : rows) {
        try {
            auto form = Load(FormText(r.formProps, r.items));
            EXPECT_EQ(Commands(*form), r.left) << r.name;
        } catch (const Exception& e) {
            ADD_FAILURE() << r.name << ": " << e.what();
        }
    }
}

TEST_F(SysMenuTest, ACommandThatCannotBeDeletedRaisesAndStopsTheRemovalThere) {
    // A dialog's menu has no Size: the error, with the message of the unit. Loaded raises it; the
    // form reader passes it on naming the component and the place in the form file.
    try {
        Load(FormText("  BorderStyle = bsDialog\n", "[smSize]"));
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_NE(std::string(e.what()).find("'Items' failed: Can't delete item from systemmenu!"), std::string::npos)
            << e.what();
    }
    TForm dialog(nullptr);
    dialog.SetBorderStyle(bsDialog);
    TLoadableItems direct(&dialog);
    direct.SetSysMenuItems({smSize});
    try {
        direct.Loaded();
        ADD_FAILURE() << "no error";
    } catch (const EDelSysMenuItemError& e) {
        EXPECT_STREQ(e.what(), "Can't delete item from systemmenu!");
    }
    // Close missing: the error comes for Close, and Size (later in the order) stays.
    TForm form(nullptr);
    auto* items = new TLoadableItems(&form);
    DeleteMenu(GetSystemMenu(form.Handle(), 0), SC_CLOSE, MF_BYCOMMAND);
    items->SetSysMenuItems({smClose, smSize});
    EXPECT_THROW(items->Loaded(), EDelSysMenuItemError);
    EXPECT_EQ(Commands(form), (std::vector<UINT>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0}));
    // Commands deleted before the failing one stay deleted.
    TForm second(nullptr);
    auto* partial = new TLoadableItems(&second);
    DeleteMenu(GetSystemMenu(second.Handle(), 0), SC_SIZE, MF_BYCOMMAND);
    partial->SetSysMenuItems({smClose, smMove, smSize});
    EXPECT_THROW(partial->Loaded(), EDelSysMenuItemError);
    EXPECT_EQ(Commands(second), (std::vector<UINT>{SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE, 0}));
}

TEST_F(SysMenuTest, NothingIsRemovedAtDesignTimeOrWithoutLoading) {
    auto designed = Load(FormText("", "[smClose,smMove,smSize]"), true);
    const std::vector<UINT> full = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
    EXPECT_EQ(Commands(*designed), full);
    TForm form(nullptr);
    TKIVSysMenuItems items(&form); // made in code after the form was read: no Loaded
    items.SetSysMenuItems({smClose});
    EXPECT_EQ(Commands(form), full);
}

TEST_F(SysMenuTest, AnOwnerThatIsNotAFormIsRefused) {
    TComponent plain(nullptr);
    EXPECT_THROW(TKIVSysMenuItems items(&plain), EInvalidCast);
    EXPECT_EQ(plain.ComponentCount(), 0);
    TKIVSysMenuItems orphan(nullptr); // no owner: a component that removes nothing
    EXPECT_EQ(orphan.MenuHandle(), nullptr);
}

TEST_F(SysMenuTest, RemovedCommandsAreRefusedToTheUser) {
    auto form = Load(FormText("", "[smClose,smMove,smSize]"));
    bool closed = false;
    form->OnCloseQuery = [&](TObject*, bool& canClose) {
        closed = true;
        canClose = false;
    };
    form->Show();
    Application->ProcessMessages();
    TRect wr;
    GetWindowRect(form->Handle(), wr);
    // Alt+F4 and a click on the close box close nothing.
    Desktop().PressKey(VK_F4, {ssAlt});
    Desktop().ReleaseKey(VK_F4);
    const int closeX = wr.Right - 4 - 2 - 8, captionY = wr.Top + 4 + 8;
    Desktop().Click(closeX, captionY);
    Application->ProcessMessages();
    EXPECT_FALSE(closed);
    // Dragging the caption moves nothing; dragging the right edge sizes nothing.
    Desktop().MoveMouse(wr.Left + 60, captionY);
    Desktop().PressMouse(mbLeft);
    Desktop().MoveMouse(wr.Left + 160, captionY + 50);
    Desktop().ReleaseMouse(mbLeft);
    Desktop().MoveMouse(wr.Right - 2, wr.Top + 100);
    Desktop().PressMouse(mbLeft);
    Desktop().MoveMouse(wr.Right + 80, wr.Top + 100);
    Desktop().ReleaseMouse(mbLeft);
    Application->ProcessMessages();
    TRect after;
    GetWindowRect(form->Handle(), after);
    EXPECT_EQ(after, wr);
}

} // namespace
} // namespace kiv
