// An exception raised by a message handled while a popup menu's loop runs reaches
// Application->OnException; the menu stays open until closed as usual and works again afterwards.
#include "MenuTestKit.h"

namespace menutest {
namespace {

const TPoint At{200, 150};
constexpr UINT WM_THROW = WM_USER + 7;

struct MenuExceptionTest : MenuFixture {
    std::vector<std::string> caught;
    void SetUp() override {
        MenuFixture::SetUp();
        Application->OnException = [this](TObject*, const std::exception& e) { caught.push_back(e.what()); };
        const TWndMethod inherited = form->WindowProc();
        form->SetWindowProc([inherited](TMessage& m) {
            if (m.Msg == WM_THROW) throw EInvalidOperation("raised inside the menu");
            inherited(m);
        });
    }
};

TEST_F(MenuExceptionTest, AHandlerRaisingInsideTheMenuLoopIsReportedAndTheMenuGoesOn) {
    Add("&Open");
    Add("&Save");
    int openAfterTheException = -1;
    RunInsideMenu({[&] { PostMessage(form->Handle(), WM_THROW, 0, 0); },
                   [&] { openAfterTheException = OpenMenuCount(); }});
    Key(VK_ESCAPE); // input comes after the steps: it closes the menu
    menu->Popup(At.X, At.Y);
    EXPECT_EQ(caught, std::vector<std::string>{"raised inside the menu"});
    EXPECT_EQ(openAfterTheException, 1);
    EXPECT_EQ(OpenMenuCount(), 0);
    EXPECT_FALSE(MenuTrackingActive());

    // The menu and the form still work: a click chooses an item.
    steps_.clear();
    const TPoint save = LineCentre(menu->Items(), 1, At);
    Desktop().MoveMouse(save.X, save.Y);
    Desktop().Click(save.X, save.Y);
    menu->Popup(At.X, At.Y);
    EXPECT_EQ(log, std::vector<std::string>{"Save"});
    PostMessage(form->Handle(), WM_THROW, 0, 0);
    Application->ProcessMessages();
    EXPECT_EQ(caught.size(), 2u);
}

} // namespace
} // namespace menutest
