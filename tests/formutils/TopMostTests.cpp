// The top-most form keeper: the form's window in the top-most band from construction, the switch
// in form files and at design time, activation, and what freeing and recreating leave.
#include <gtest/gtest.h>

#include <memory>

#include "DesktopTest.h"
#include "Kivtopmost.h"

namespace kiv {
namespace {

using namespace vcl;

struct TopMostTest : testsupport::DesktopTest {
    void SetUp() override {
        DesktopTest::SetUp();
        Kivtopmost::Initialization();
    }
    void TearDown() override {
        Kivtopmost::Finalization();
        DesktopTest::TearDown();
    }
    static bool IsTopMost(TForm& f) { return (GetWindowLong(f.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
    static std::unique_ptr<TForm> ShownForm(int x) {
        auto f = std::make_unique<TForm>(nullptr);
        f->SetBounds(x, 10, 200, 150);
        f->Show();
        return f;
    }
};

TEST_F(TopMostTest, TheFormStaysAboveOrdinaryFormsFromItsFirstAppearance) {
    std::unique_ptr<TForm> kept(new TForm(nullptr));
    auto* keeper = new TKIVTopMost(kept.get());
    EXPECT_TRUE(keeper->TopMost());
    EXPECT_TRUE(kept->HandleAllocated()); // made at construction
    EXPECT_TRUE(IsTopMost(*kept));
    kept->Show();
    auto other = ShownForm(50);
    other->SetFocus();
    Application->ProcessMessages();
    EXPECT_EQ(GetActiveWindow(), other->Handle());
    EXPECT_EQ(GetTopLevelWindows().front(), kept->Handle()); // above the active ordinary form
}

TEST_F(TopMostTest, SettingTheSwitchAppliesItAndActivatesOnlyOnAChange) {
    auto kept = ShownForm(10);
    auto* keeper = new TKIVTopMost(kept.get());
    auto other = ShownForm(50);
    other->SetFocus();
    Application->ProcessMessages();
    ASSERT_EQ(GetActiveWindow(), other->Handle());

    keeper->SetTopMost(true); // the value it has: nothing is called, nothing activated
    EXPECT_EQ(GetActiveWindow(), other->Handle());
    keeper->SetTopMost(false);
    EXPECT_FALSE(IsTopMost(*kept));
    EXPECT_EQ(GetActiveWindow(), kept->Handle()); // the call also activates the form
    other->SetFocus();
    keeper->SetTopMost(true);
    EXPECT_TRUE(IsTopMost(*kept));
    EXPECT_EQ(GetTopLevelWindows().front(), kept->Handle());
    other->SetFocus();
    keeper->Activate(); // re-applies, activating again
    EXPECT_EQ(GetActiveWindow(), kept->Handle());
}

TEST_F(TopMostTest, AFormFileWithTopMostFalseLeavesAnOrdinaryForm) {
    std::unique_ptr<TForm> form(new TForm(nullptr));
    ReadComponentFromText("object Form1: TForm\n"
                          "  object Keeper: TKIVTopMost\n"
                          "    TopMost = False\n"
                          "  end\n"
                          "end\n",
                          form.get(), fillRoot);
    auto* keeper = dynamic_cast<TKIVTopMost*>(form->FindComponent("Keeper"));
    ASSERT_NE(keeper, nullptr);
    EXPECT_FALSE(keeper->TopMost());
    EXPECT_FALSE(IsTopMost(*form));
    // Only the value that differs from the default is written.
    EXPECT_NE(WriteComponentToText(form.get()).find("TopMost = False"), std::string::npos);
    keeper->SetTopMost(true);
    EXPECT_EQ(WriteComponentToText(form.get()).find("TopMost ="), std::string::npos);
}

TEST_F(TopMostTest, TheDesignedFormIsNeverTopMost) {
    std::unique_ptr<TForm> form(new TForm(nullptr));
    SetDesigning(form.get(), true);
    auto* keeper = new TKIVTopMost(form.get());
    EXPECT_TRUE(keeper->Designing());
    EXPECT_FALSE(IsTopMost(*form));
    keeper->SetTopMost(false);
    keeper->SetTopMost(true);
    EXPECT_TRUE(keeper->TopMost());
    EXPECT_FALSE(IsTopMost(*form));
}

TEST_F(TopMostTest, FreeingTheComponentLeavesTheFormTopMost) {
    std::unique_ptr<TForm> form(new TForm(nullptr));
    delete new TKIVTopMost(form.get());
    EXPECT_TRUE(IsTopMost(*form));
}

TEST_F(TopMostTest, ARecreatedWindowTakesTheStateWhenItIsAppliedAgain) {
    std::unique_ptr<TForm> form(new TForm(nullptr));
    auto* keeper = new TKIVTopMost(form.get());
    const HWND first = form->Handle();
    form->RecreateWnd();
    ASSERT_NE(form->Handle(), first);
    keeper->Activate();
    EXPECT_TRUE(IsTopMost(*form));
}

TEST_F(TopMostTest, OwnersOtherThanAFormAreRefused) {
    TComponent plain(nullptr);
    EXPECT_THROW(TKIVTopMost keeper(&plain), EInvalidCast);
    EXPECT_EQ(plain.ComponentCount(), 0); // nothing half-made stays with the owner
    TKIVTopMost orphan(nullptr); // no owner: a switch that reaches no window
    orphan.SetTopMost(false);
    orphan.Activate();
    EXPECT_FALSE(orphan.TopMost());
}

} // namespace
} // namespace kiv
