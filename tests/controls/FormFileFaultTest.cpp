// A form file with real controls that fails half-way (after the form became visible and windows,
// device contexts and fonts were made) leaves nothing behind: no component, no window, no device
// context, no device object.
#include <gtest/gtest.h>

#include <string>

#include <vcl/vcl.h>

#include "DesktopTest.h"
#include "ResourceCounts.h"

using namespace vcl;
using testsupport::ResourceCounts;
using testsupport::WindowCount;

namespace {

// A component that, when its Probe property is read, makes its owner's window and every window
// inside it (as a component that needs a window at load would) and notes how many windows there
// are then: the failures below come after it, with windows alive.
class TWindowProbe : public TComponent {
    VCL_CLASS(TWindowProbe, TComponent)
public:
    using TComponent::TComponent;
    int Probe() const { return 0; }
    void SetProbe(int) {
        if (auto* form = dynamic_cast<TWinControl*>(Owner())) {
            form->HandleNeeded();
            for (int i = 0; i < form->ComponentCount(); ++i)
                if (auto* control = dynamic_cast<TWinControl*>(form->Components(i))) control->HandleNeeded();
        }
        WindowsSeen = WindowCount();
    }
    static inline int WindowsSeen = 0;
};

const TClassInfo& TWindowProbe::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TWindowProbe>("TWindowProbe").Prop("Probe", &TWindowProbe::Probe, &TWindowProbe::SetProbe).Build();
    return info;
}

struct FormFileFaults : testsupport::DesktopTest {
    void SetUp() override {
        DesktopTest::SetUp();
        RegisterClass(TWindowProbe::StaticClassInfo());
    }
    void TearDown() override {
        UnRegisterClass(TWindowProbe::StaticClassInfo());
        DesktopTest::TearDown();
    }
};

const std::string kHead = "object Broken: TForm\n"
                          "  Left = 100\n  Top = 80\n  Width = 320\n  Height = 200\n"
                          "  Caption = 'Half-way'\n"
                          "  Visible = True\n"
                          "  object Panel1: TPanel\n"
                          "    Left = 8\n    Top = 8\n    Width = 200\n    Height = 120\n"
                          "    Caption = 'Panel'\n"
                          "    object Button1: TButton\n"
                          "      Left = 8\n      Top = 8\n      Width = 75\n      Height = 25\n"
                          "      Caption = 'OK'\n"
                          "    end\n"
                          "    object ListBox1: TListBox\n"
                          "      Left = 8\n      Top = 40\n      Width = 120\n      Height = 60\n"
                          "      Items.Strings = ('one' 'two')\n"
                          "    end\n"
                          "  end\n"
                          "  object Probe1: TWindowProbe\n"
                          "    Probe = 1\n";

TEST_F(FormFileFaults, AFormFileFailingHalfWayLeavesNothingBehind) {
    const struct Case {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"unknown property after the windows were made", kHead + "    Colour = 5\n  end\nend\n"},
        {"unknown class after the windows were made",
         kHead + "  end\n  object Edit1: TEdit\n  end\n  object X: TNoSuchControl\n  end\nend\n"},
        {"unresolved reference, found after the whole file", kHead + "  end\n  ActiveControl = Nobody\nend\n"},
        {"truncated file", kHead},
    };
    // A first read that works makes the lazily created shared objects (stock objects, fonts),
    // so that the counts below compare like with like.
    {
        TComponent owner(nullptr);
        auto* form = static_cast<TForm*>(ReadComponentFromText(kHead + "  end\nend\n", &owner));
        ASSERT_NE(form, nullptr);
        Application->ProcessMessages();
        ASSERT_TRUE(form->HandleAllocated());
    }
    Application->ProcessMessages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const ResourceCounts before;
        TComponent owner(nullptr);
        TWindowProbe::WindowsSeen = 0;
        EXPECT_THROW(ReadComponentFromText(c.Text, &owner), EReadError);
        EXPECT_GE(TWindowProbe::WindowsSeen, before.Windows + 4); // form, panel, button, list box
        Application->ProcessMessages();
        EXPECT_EQ(owner.ComponentCount(), 0);
        EXPECT_EQ(ResourceCounts(), before);
    }
}

} // namespace
