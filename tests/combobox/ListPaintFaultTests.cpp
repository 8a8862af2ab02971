// A drawing handler that raises while the open list of a combo box paints: the error is reported,
// the paint gives its device context back, and the list goes on working.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FocusedCombo.h"
#include <vcl/vcl.h>

namespace {

using namespace vcl;

using ListPaintFault = testsupport::FocusedComboTest<TComboBox>;

TEST_F(ListPaintFault, ARaisingDrawHandlerIsReportedAndTheListKeepsNoDeviceContext) {
    combo->SetStyle(csOwnerDrawFixed);
    for (const char* s : {"one", "two", "three"})
        combo->Items()->Add(s);
    bool raise = false;
    std::vector<int> drawn;
    combo->OnDrawItem = [&](TWinControl*, int index, TRect, TOwnerDrawState) {
        if (raise) throw EInvalidOperation("drawing failed");
        drawn.push_back(index);
    };
    std::vector<std::string> caught;
    Application->OnException = [&](TObject*, const std::exception& e) { caught.push_back(e.what()); };
    Application->ProcessMessages();
    const int windowDCs = OpenWindowDCCount();
    const int liveDCs = LiveDeviceContextCount();

    raise = true;
    Press(VK_F4);
    ASSERT_TRUE(combo->DroppedDown());
    EXPECT_FALSE(caught.empty());
    for (const std::string& what : caught)
        EXPECT_EQ(what, "drawing failed");
    EXPECT_EQ(OpenWindowDCCount(), windowDCs);
    EXPECT_EQ(LiveDeviceContextCount(), liveDCs);

    // With a handler that works the open list paints its lines and takes a choice.
    raise = false;
    drawn.clear();
    InvalidateRect(combo->ListWindow(), nullptr, 1);
    Application->ProcessMessages();
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2}));
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(OpenWindowDCCount(), windowDCs);
    EXPECT_EQ(LiveDeviceContextCount(), liveDCs);
}

} // namespace
