// Anchors kept on parent resize and size constraints applied in SetBounds, as tables; their form
// file storage.
#include "ControlsSupport.h"

namespace ctltest {
namespace {

// The anchors set on the child, and the bounds the child is expected to have after its parent
// grows.
struct AnchorRow {
    const char* name;
    TAnchors anchors;
    TRect grown; // the child's bounds once the parent's client area went from 200x100 to 300x160
};

// Formats bounds as "left,top widthxheight" so a failed comparison prints both boxes readably; the
// TRect overload uses the same format so that expected and actual compare as strings.
std::string Place(const TControl& c) {
    return std::to_string(c.Left()) + "," + std::to_string(c.Top()) + " " + std::to_string(c.Width()) + "x" +
           std::to_string(c.Height());
}
std::string Place(const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) + "x" +
           std::to_string(r.Height());
}

// The parent grows by 100 in width and 60 in height. LeftTopRight keeps its right distance
// 200-70=130, so its width becomes 300-20-130=150. TopRight shifts right by 100 to 120.
// LeftBottom's top moves from 10 to 70. None also keeps its vertical centre in proportion:
// 25*160/100=40, so its top is 40-15=25.
TEST_F(ControlsTest, AnchorsKeepTheirDistancesWhenTheParentIsResized) {
    // The child starts at 20,10 50x30 in a 200x100 client area.
    const AnchorRow rows[] = {
        {"LeftTop", {akLeft, akTop}, Bounds(20, 10, 50, 30)},
        {"LeftTopRight", {akLeft, akTop, akRight}, Bounds(20, 10, 150, 30)},
        {"TopRight", {akTop, akRight}, Bounds(120, 10, 50, 30)},
        {"AllFour", {akLeft, akTop, akRight, akBottom}, Bounds(20, 10, 150, 90)},
        {"LeftBottom", {akLeft, akBottom}, Bounds(20, 70, 50, 30)},
        {"RightBottom", {akRight, akBottom}, Bounds(120, 70, 50, 30)},
        // Neither side: the centre (45) stays at the same proportion: 45 * 300 / 200 = 67.5 -> 68.
        {"TopOnly", {akTop}, Bounds(43, 10, 50, 30)},
        {"None", {}, Bounds(43, 25, 50, 30)},
    };
    // Every row runs twice: once for a child without a window of its own and once for a child with
    // one.
    for (bool windowed : {false, true}) {
        for (const AnchorRow& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (windowed ? " windowed" : " graphic"));
            TForm form(nullptr);
            form.SetBorderStyle(bsNone);
            auto* parent = new TCountingPanel(&form);
            parent->SetParent(&form);
            parent->SetBounds(0, 0, 200, 100);
            // The static_casts give both branches of the conditional the same pointer type.
            TControl* child = windowed ? static_cast<TControl*>(new TCountingPanel(&form))
                                       : static_cast<TControl*>(new TCountingGraphic(&form));
            child->SetParent(parent);
            child->SetBounds(20, 10, 50, 30);
            // The anchors are set after SetBounds, so the distances are taken from 20,10 50x30
            // inside 200x100.
            child->SetAnchors(row.anchors);
            // Handle() makes the windowed parent's window exist before the resize.
            if (windowed) parent->Handle(); // the window layer's sizes take part too

            parent->SetBounds(0, 0, 300, 160);
            EXPECT_EQ(Place(*child), Place(row.grown));
            // Back to the first size: back to the first place (the distances are not taken again).
            parent->SetBounds(0, 0, 200, 100);
            EXPECT_EQ(Place(*child), Place(Bounds(20, 10, 50, 30)));
        }
    }
}

TEST_F(ControlsTest, AnchorsTakeTheirDistancesWhenTheControlIsPlaced) {
    TForm form(nullptr);
    auto* parent = new TCountingPanel(&form);
    parent->SetParent(&form);
    parent->SetBounds(0, 0, 200, 100);
    auto* child = new TCountingGraphic(&form);
    child->SetParent(parent);
    child->SetBounds(20, 10, 50, 30);
    child->SetAnchors({akLeft, akTop, akRight});
    // The right distance taken at 200 wide is 200-70=130, so at 300 wide the width is
    // 300-20-130=150.
    parent->SetBounds(0, 0, 300, 100);
    ASSERT_EQ(child->Width(), 150);
    // Placed again in the wide parent: 130 from the right side now.
    child->SetBounds(20, 10, 150, 30);
    // SetWidth takes the distances again too. The right distance is now 300-(20+60)=220, so at 250
    // wide the width is 250-20-220=10.
    child->SetWidth(60);
    parent->SetBounds(0, 0, 250, 100);
    EXPECT_EQ(Place(*child), "20,10 10x30");
    // A parent narrower than the margins leaves the control empty, not negative.
    parent->SetBounds(0, 0, 100, 100);
    EXPECT_EQ(child->Width(), 0);
    // A child moved to another parent takes its distances against that parent.
    auto* other = new TCountingPanel(&form);
    other->SetParent(&form);
    other->SetBounds(0, 0, 400, 100);
    child->SetParent(other);
    // Against the 400-wide parent, the right distance becomes 400-100=300, so at 450 wide the
    // width is 450-0-300=150.
    child->SetBounds(0, 0, 100, 30);
    other->SetBounds(0, 0, 450, 100);
    EXPECT_EQ(child->Width(), 150);
}

TEST_F(ControlsTest, AlignmentImpliesAnchorsAndAnchorsSetOnPurposeStay) {
    TForm form(nullptr);
    auto* c = new TCountingGraphic(&form);
    c->SetParent(&form);
    const struct {
        TAlign align;
        TAnchors implied;
    } rows[] = {{alTop, {akLeft, akTop, akRight}},
                {alBottom, {akLeft, akRight, akBottom}},
                {alLeft, {akLeft, akTop, akBottom}},
                {alRight, {akRight, akTop, akBottom}},
                {alClient, {akLeft, akTop, akRight, akBottom}},
                {alNone, {akLeft, akTop}}};
    for (const auto& row : rows) {
        // While no anchors have been set by hand, each SetAlign replaces the anchors with its
        // alignment's set, including alNone's left and top.
        c->SetAlign(row.align);
        // The enum's name from the type info labels the failing row.
        EXPECT_EQ(c->Anchors(), row.implied) << VclTypeInfo(static_cast<TAlign*>(nullptr)).EnumName(row.align);
    }
    // Anchors set explicitly are then kept through a later SetAlign.
    c->SetAnchors({akLeft, akBottom});
    c->SetAlign(alTop);
    EXPECT_EQ(c->Anchors(), (TAnchors{akLeft, akBottom}));
}

// A limit of zero means no limit, as the NoLimits row shows.
struct ConstraintRow {
    const char* name;
    int minW, minH, maxW, maxH;
    TRect asked, got;
};

TEST_F(ControlsTest, ConstraintsBoundEverySize) {
    // NoLimits keeps even a height of 2 and a width of -4. A minimum of 1 lifts -4 to 1 on each
    // axis. WidthOnly caps the width at 100 and leaves 300 for the height.
    const ConstraintRow rows[] = {
        {"NoLimits", 0, 0, 0, 0, Bounds(5, 6, 300, 2), Bounds(5, 6, 300, 2)},
        {"Minimum", 40, 20, 0, 0, Bounds(5, 6, 10, 10), Bounds(5, 6, 40, 20)},
        {"Maximum", 0, 0, 100, 50, Bounds(5, 6, 300, 300), Bounds(5, 6, 100, 50)},
        {"Within", 40, 20, 100, 50, Bounds(5, 6, 70, 30), Bounds(5, 6, 70, 30)},
        {"WidthOnly", 0, 0, 100, 0, Bounds(5, 6, 300, 300), Bounds(5, 6, 100, 300)},
        {"NegativeAsked", 0, 0, 0, 0, Bounds(5, 6, -4, -4), Bounds(5, 6, -4, -4)},
        {"NegativeAskedWithMinimum", 1, 1, 0, 0, Bounds(5, 6, -4, -4), Bounds(5, 6, 1, 1)},
    };
    for (bool windowed : {false, true}) {
        for (const ConstraintRow& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (windowed ? " windowed" : " graphic"));
            TForm form(nullptr);
            TControl* c = windowed ? static_cast<TControl*>(new TCountingPanel(&form))
                                   : static_cast<TControl*>(new TCountingGraphic(&form));
            c->SetParent(&form);
            // All four limits are set before the bounds, so SetBoundsRect alone has to apply them.
            c->Constraints()->SetMinWidth(row.minW);
            c->Constraints()->SetMinHeight(row.minH);
            c->Constraints()->SetMaxWidth(row.maxW);
            c->Constraints()->SetMaxHeight(row.maxH);
            c->SetBoundsRect(row.asked);
            EXPECT_EQ(Place(*c), Place(row.got));
        }
    }
}

TEST_F(ControlsTest, ChangedConstraintsApplyAtOnceAndNeverContradict) {
    TForm form(nullptr);
    auto* c = new TCountingGraphic(&form);
    c->SetParent(&form);
    c->SetBounds(0, 0, 200, 20);
    // Lowering the maximum below the current width of 200 shrinks the control at once, with no new
    // SetBounds.
    c->Constraints()->SetMaxWidth(120);
    EXPECT_EQ(c->Width(), 120);
    c->Constraints()->SetMinHeight(30);
    EXPECT_EQ(c->Height(), 30);
    // A maximum below the minimum lowers the minimum, a minimum above the maximum raises it.
    c->Constraints()->SetMinWidth(100);
    // The new maximum of 50 is below the minimum of 100, so the minimum drops to 50 and the width
    // follows it down to 50.
    c->Constraints()->SetMaxWidth(50);
    EXPECT_EQ(c->Constraints()->MinWidth(), 50);
    c->Constraints()->SetMaxHeight(40);
    // The minimum of 60 is above the maximum of 40, so the maximum rises to 60 and the height
    // grows from 30 to 60.
    c->Constraints()->SetMinHeight(60);
    EXPECT_EQ(c->Constraints()->MaxHeight(), 60);
    EXPECT_EQ(Place(*c), "0,0 50x60");
    // A negative limit throws EConvertError and leaves the old value in place.
    EXPECT_THROW(c->Constraints()->SetMinWidth(-1), EConvertError);
    EXPECT_EQ(c->Constraints()->MinWidth(), 50);

    // An anchored control that grows stops at its maximum.
    auto* anchored = new TCountingGraphic(&form);
    anchored->SetParent(&form);
    anchored->SetBounds(0, 0, 100, 20);
    anchored->SetAnchors({akLeft, akTop, akRight});
    anchored->Constraints()->SetMaxWidth(130);
    // Growing the form by 100 would take the anchored width from 100 to 200; the maximum stops it
    // at 130.
    form.SetClientWidth(form.ClientWidth() + 100);
    EXPECT_EQ(anchored->Width(), 130);
}

TEST_F(ControlsTest, FormConstraintsHoldForItsOuterSizeAndForTheWindowManager) {
    TForm form(nullptr);
    form.SetBounds(10, 10, 400, 300);
    form.Constraints()->SetMinWidth(300);
    form.Constraints()->SetMaxHeight(350);
    // The asked width of 100 is raised to the minimum of 300 and the height of 500 is cut to the
    // maximum of 350, while the position stays.
    form.SetBounds(10, 10, 100, 500);
    EXPECT_EQ(Place(form), "10,10 300x350");
    form.Show();
    // Sized from outside (a frame dragged): the form takes the size back within its limits.
    SetWindowPos(form.Handle(), nullptr, 10, 10, 120, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    Application->ProcessMessages();
    EXPECT_EQ(Place(form), "10,10 300x350");
    EXPECT_EQ(Place(GetWindowBounds(form.Handle())), "10,10 300x350");
}

TEST_F(ControlsTest, AnchorsAndConstraintsRoundTripThroughFormFiles) {
    // Bar lists Anchors before Align, while Client has Align only. Wide is 184 wide with an 8
    // margin on each side of the 200-wide client area.
    const char* text = "object Form1: TForm\n"
                       "  ClientHeight = 100\n"
                       "  ClientWidth = 200\n"
                       "  object Wide: TPanel\n"
                       "    Left = 8\n"
                       "    Top = 8\n"
                       "    Width = 184\n"
                       "    Height = 41\n"
                       "    Anchors = [akLeft, akTop, akRight]\n"
                       "    Constraints.MaxHeight = 60\n"
                       "    Constraints.MinWidth = 100\n"
                       "    TabOrder = 0\n"
                       "  end\n"
                       "  object Bar: TPanel\n"
                       "    Left = 0\n"
                       "    Top = 59\n"
                       "    Width = 200\n"
                       "    Height = 41\n"
                       "    Anchors = [akLeft, akTop]\n"
                       "    Align = alBottom\n"
                       "    TabOrder = 1\n"
                       "  end\n"
                       "  object Client: TPanel\n"
                       "    Left = 0\n"
                       "    Top = 0\n"
                       "    Width = 200\n"
                       "    Height = 59\n"
                       "    Align = alClient\n"
                       "    TabOrder = 2\n"
                       "  end\n"
                       "end\n";
    std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
    auto* form = dynamic_cast<TForm*>(root.get());
    ASSERT_NE(form, nullptr);
    auto* wide = dynamic_cast<TPanel*>(form->FindComponent("Wide"));
    auto* bar = dynamic_cast<TPanel*>(form->FindComponent("Bar"));
    auto* client = dynamic_cast<TPanel*>(form->FindComponent("Client"));
    ASSERT_TRUE(wide && bar && client);
    EXPECT_EQ(wide->Anchors(), (TAnchors{akLeft, akTop, akRight}));
    EXPECT_EQ(wide->Constraints()->MaxHeight(), 60);
    // Anchors given before Align stay; an aligned control without them takes its alignment's.
    EXPECT_EQ(bar->Anchors(), (TAnchors{akLeft, akTop}));
    // AnchorAlign gives the anchor set that an alignment implies.
    EXPECT_EQ(client->Anchors(), AnchorAlign(alClient));

    const std::string written = WriteComponentToText(form);
    EXPECT_NE(written.find("    Anchors = [akLeft, akTop, akRight]\n"), std::string::npos) << written;
    EXPECT_NE(written.find("    Constraints.MinWidth = 100\n"), std::string::npos) << written;
    // Client's implied anchors include akBottom but are not written, and no explicit anchor set
    // contains it, so the text has no akBottom at all.
    EXPECT_EQ(written.find("akBottom"), std::string::npos) << "implied anchors are not written\n" << written;
    // Reading the written text and writing it again must give the same text, so writing is stable
    // across a round trip.
    std::unique_ptr<TComponent> again(ReadComponentFromText(written, nullptr));
    EXPECT_EQ(WriteComponentToText(again.get()), written);

    // Read, the anchored panel follows its form.
    form->SetClientWidth(300);
    EXPECT_EQ(wide->Width(), 284);
}

} // namespace
} // namespace ctltest

namespace ctltest {
namespace {

// The client area reaches the furthest right and bottom child edges, plus the smallest left and
// top offsets as margin. In the Two row the edges are 110 and 40 and the offsets 8 and 4, which
// gives 118x44. With no visible, unaligned child the size stays as it was.
TEST_F(ControlsTest, AutoSizePanelFitsItsChildrenWithTheirMargin) {
    struct Child {
        TRect bounds;
        TAlign align = alNone;
        bool visible = true;
    };
    const struct {
        const char* name;
        std::vector<Child> children;
        int clientWidth, clientHeight;
    } rows[] = {
        {"NoChildrenKeepsItsSize", {}, 185, 41},
        {"OneChild", {{Bounds(8, 4, 50, 20)}}, 66, 28},
        {"Two", {{Bounds(8, 4, 50, 20)}, {Bounds(70, 30, 40, 10)}}, 118, 44},
        {"HiddenAndAlignedDoNotCount",
         {{Bounds(8, 4, 50, 20)}, {Bounds(0, 0, 400, 300), alNone, false}, {Bounds(0, 0, 10, 10), alTop}},
         66,
         28},
        {"ChildAtTheEdge", {{Bounds(0, 0, 30, 12)}}, 30, 12},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TForm form(nullptr);
        auto* panel = new TPanel(&form);
        panel->SetParent(&form);
        panel->SetBevelOuter(bvNone);
        for (const Child& c : row.children) {
            auto* child = new TCountingGraphic(&form);
            // Bounds and visibility are set before SetParent, and the alignment only once the
            // child is inside the panel.
            child->SetBoundsRect(c.bounds);
            child->SetVisible(c.visible);
            child->SetParent(panel);
            child->SetAlign(c.align);
        }
        // AutoSize is turned on after every child is placed, so a single fit has to take all of
        // them into account.
        panel->SetAutoSize(true);
        EXPECT_EQ(panel->ClientWidth(), row.clientWidth);
        EXPECT_EQ(panel->ClientHeight(), row.clientHeight);
    }
}

TEST_F(ControlsTest, AutoSizePanelFollowsAChildThatMovesAndRoundTrips) {
    const char* text = "object Form1: TForm\n"
                       "  object Box: TPanel\n"
                       "    Left = 0\n"
                       "    Top = 0\n"
                       "    Width = 185\n"
                       "    Height = 41\n"
                       "    AutoSize = True\n"
                       "    BevelOuter = bvNone\n"
                       "    TabOrder = 0\n"
                       "    object Inner: TPanel\n"
                       "      Left = 6\n"
                       "      Top = 6\n"
                       "      Width = 50\n"
                       "      Height = 20\n"
                       "      TabOrder = 0\n"
                       "    end\n"
                       "  end\n"
                       "end\n";
    std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
    auto* box = dynamic_cast<TPanel*>(root->FindComponent("Box"));
    auto* inner = dynamic_cast<TPanel*>(root->FindComponent("Inner"));
    ASSERT_TRUE(box && inner);
    EXPECT_TRUE(box->AutoSize());
    // Inner at 6,6 50x20 gives 6+50+6 by 6+20+6, which is 62x32.
    EXPECT_EQ(Place(*box), "0,0 62x32");
    // Growing the child to 100x40 refits the box at once, to 6+100+6 by 6+40+6.
    inner->SetBounds(6, 6, 100, 40);
    EXPECT_EQ(Place(*box), "0,0 112x52");
    const std::string written = WriteComponentToText(root.get());
    EXPECT_NE(written.find("    AutoSize = True\n"), std::string::npos) << written;
    std::unique_ptr<TComponent> again(ReadComponentFromText(written, nullptr));
    EXPECT_EQ(WriteComponentToText(again.get()), written);
}

} // namespace
} // namespace ctltest
