// TControl and TWinControl without the screen: the bounds path, alignment, parent-derived
// properties, WindowProc chaining, notifications, text and accelerators, and form-file loading.
#include "ControlsSupport.h"

namespace ctltest {
namespace {

// Each size setter is expected to go through SetBounds, so an override there sees every change.
// Counts are taken as differences from `base`, so calls made while the child was created and
// parented are not counted.
TEST_F(ControlsTest, EverySizeChangeGoesThroughSetBounds) {
    TCountingPanel parent(nullptr);
    parent.SetBounds(0, 0, 200, 100);
    auto* child = new TCountingGraphic(&parent);
    child->SetParent(&parent);
    int base = child->SetBoundsCalls;

    child->SetLeft(5);
    child->SetTop(6);
    child->SetWidth(30);
    child->SetHeight(40);
    EXPECT_EQ(child->SetBoundsCalls - base, 4);
    EXPECT_EQ(child->BoundsRect(), Rect(5, 6, 35, 46));

    child->SetWidth(30); // unchanged values still pass through the one path
    EXPECT_EQ(child->SetBoundsCalls - base, 5);

    child->SetAlign(alTop); // alignment places the control through SetBounds
    EXPECT_EQ(child->SetBoundsCalls - base, 6);
    // An alTop child in a 200 by 100 parent moves to the top-left corner, takes the parent's full
    // width and keeps its own height of 40, giving Rect(0, 0, 200, 40).
    EXPECT_EQ(child->BoundsRect(), Rect(0, 0, 200, 40));

    parent.SetWidth(150); // the parent's resize realigns it
    EXPECT_EQ(child->BoundsRect(), Rect(0, 0, 150, 40));
    // The parent's new width of 150 gives one more SetBounds call for the child, and the child now
    // spans 0 to 150.
    EXPECT_EQ(child->SetBoundsCalls - base, 7);

    child->SetClientWidth(10); // client size as well (an aligned top bar keeps the width)
    // The count goes from 7 to 9, so SetClientWidth is counted as two calls.
    EXPECT_EQ(child->SetBoundsCalls - base, 9);
}

// Bounds must stay in step in both directions: changes made to the window from outside reach
// SetBounds, and SetBounds moves the window.
TEST_F(ControlsTest, WindowResizedFromOutsideReachesSetBounds) {
    auto form = ShownForm(10, 10, 300, 200);
    auto* panel = new TCountingPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 10, 100, 50);
    HWND h = panel->Handle();
    int before = panel->SetBoundsCalls;

    MoveWindow(h, 20, 30, 120, 60, 1); // the window layer moves the window: WM_MOVE / WM_SIZE
    EXPECT_GT(panel->SetBoundsCalls, before);
    // MoveWindow takes a width and a height, so left 20 and width 120 give Right 140, and top 30
    // and height 60 give Bottom 90.
    EXPECT_EQ(panel->BoundsRect(), Rect(20, 30, 140, 90));

    panel->SetBounds(1, 2, 3, 4); // and the other way: SetBounds moves the window
    // SetBounds also takes a width and a height: (1, 2, 3, 4) becomes Rect(1, 2, 4, 6).
    EXPECT_EQ(GetWindowBounds(h), Rect(1, 2, 4, 6));
}

// One layout case: each child's Align, its starting bounds and whether it is visible, the parent's
// border width, and the bounds expected for each child in the same order.
struct AlignRow {
    const char* name;
    struct Child {
        TAlign align;
        TRect bounds;
        bool visible = true;
    };
    std::vector<Child> children;
    int borderWidth;
    std::vector<TRect> expected;
};

// Makes gtest name a failing row by its `name` and not by a byte dump of the struct.
void PrintTo(const AlignRow& row, std::ostream* os) { *os << row.name; }

class AlignTable : public ControlsTest, public ::testing::WithParamInterface<AlignRow> {};

TEST_P(AlignTable, ChildrenEndWhereTheirAlignPutsThem) {
    const AlignRow& row = GetParam();
    TCountingPanel parent(nullptr);
    parent.SetBounds(0, 0, 100, 80);
    parent.SetBorderWidth(row.borderWidth);
    std::vector<TCountingGraphic*> kids;
    for (const auto& c : row.children) {
        auto* k = new TCountingGraphic(&parent);
        // Bounds and visibility are set before SetParent, so each child joins the parent with the
        // starting position that orders it within its group.
        k->SetBoundsRect(c.bounds);
        k->SetVisible(c.visible);
        k->SetParent(&parent);
        kids.push_back(k);
    }
    // One alignment pass for all: the order within a group then comes from the positions alone.
    parent.DisableAlign();
    for (size_t i = 0; i < kids.size(); ++i) kids[i]->SetAlign(row.children[i].align);
    // EnableAlign runs the alignment that was held back while all the Align values were set.
    parent.EnableAlign();
    for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i]->BoundsRect(), row.expected[i]) << "child " << i;
}

// Worked case AllFive in a 100 by 80 parent: the top bar takes rows 0 to 10 and the bottom bar
// rows 65 to 80 (height 15). The left bar gets x 0 to 20 and the right bar x 75 to 100 (width 25),
// both between rows 10 and 65. The client child fills the rest, Rect(20, 10, 75, 65). The lambda
// turns each row's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AlignTable,
    ::testing::Values(
        AlignRow{"TopThenClient", {{alTop, Bounds(5, 5, 10, 10)}, {alClient, Bounds(0, 0, 1, 1)}}, 0,
                 {Rect(0, 0, 100, 10), Rect(0, 10, 100, 80)}},
        AlignRow{"AllFive",
                 {{alClient, Bounds(0, 0, 1, 1)},
                  {alRight, Bounds(0, 0, 25, 1)},
                  {alLeft, Bounds(0, 0, 20, 1)},
                  {alBottom, Bounds(0, 0, 1, 15)},
                  {alTop, Bounds(0, 0, 1, 10)}},
                 0,
                 {Rect(20, 10, 75, 65), Rect(75, 10, 100, 65), Rect(0, 10, 20, 65), Rect(0, 65, 100, 80),
                  Rect(0, 0, 100, 10)}},
        AlignRow{"TopsOrderedByTop",
                 {{alTop, Bounds(0, 50, 1, 10)}, {alTop, Bounds(0, 5, 1, 20)}},
                 0,
                 {Rect(0, 20, 100, 30), Rect(0, 0, 100, 20)}},
        AlignRow{"BottomsNearestEdgeFirst",
                 {{alBottom, Bounds(0, 10, 1, 10)}, {alBottom, Bounds(0, 60, 1, 5)}},
                 0,
                 {Rect(0, 65, 100, 75), Rect(0, 75, 100, 80)}},
        AlignRow{"BottomTieLaterChildNearestTheEdge",
                 {{alBottom, Bounds(0, 60, 1, 10)}, {alBottom, Bounds(0, 50, 1, 20)}},
                 0,
                 {Rect(0, 50, 100, 60), Rect(0, 60, 100, 80)}},
        AlignRow{"InvisibleLeftOut",
                 {{alTop, Bounds(3, 3, 7, 10), false}, {alTop, Bounds(0, 40, 1, 5)}},
                 0,
                 {Rect(3, 3, 10, 13), Rect(0, 0, 100, 5)}},
        // The border is non-client area: the client rectangle that alignment fills shrinks.
        AlignRow{"BorderWidthInsets", {{alClient, Bounds(0, 0, 1, 1)}}, 5, {Rect(0, 0, 90, 70)}},
        AlignRow{"NoneStays", {{alNone, Bounds(7, 8, 9, 10)}, {alLeft, Bounds(0, 0, 30, 1)}}, 0,
                 {Rect(7, 8, 16, 18), Rect(0, 0, 30, 80)}}),
    [](const auto& info) { return std::string(info.param.name); });

// a and b both start with Top 0. The control whose Align was set last, b, goes first and takes
// rows 0 to 20. a then follows at rows 20 to 30.
TEST_F(ControlsTest, ControlBeingAlignedWinsATie) {
    TCountingPanel parent(nullptr);
    parent.SetBounds(0, 0, 100, 80);
    auto* a = new TCountingGraphic(&parent);
    a->SetBounds(0, 0, 10, 10);
    a->SetParent(&parent);
    a->SetAlign(alTop);
    auto* b = new TCountingGraphic(&parent);
    b->SetBounds(0, 0, 10, 20); // same Top as a
    b->SetParent(&parent);
    b->SetAlign(alTop);
    EXPECT_EQ(b->BoundsRect(), Rect(0, 0, 100, 20));
    EXPECT_EQ(a->BoundsRect(), Rect(0, 20, 100, 30));
}

// While alignment is disabled, SetAlign leaves the bounds alone and only marks the parent with
// csAlignmentNeeded. EnableAlign carries out the work and clears the mark.
TEST_F(ControlsTest, DisableAlignDefersUntilEnable) {
    TCountingPanel parent(nullptr);
    parent.SetBounds(0, 0, 100, 80);
    auto* a = new TCountingGraphic(&parent);
    a->SetBounds(1, 2, 3, 4);
    a->SetParent(&parent);
    parent.DisableAlign();
    a->SetAlign(alClient);
    EXPECT_EQ(a->BoundsRect(), Rect(1, 2, 4, 6));
    EXPECT_TRUE(parent.ControlState().Contains(csAlignmentNeeded));
    parent.EnableAlign();
    EXPECT_EQ(a->BoundsRect(), Rect(0, 0, 100, 80));
    EXPECT_FALSE(parent.ControlState().Contains(csAlignmentNeeded));
}

// Under alTop the height of 12 is kept. Turned to alLeft, that 12 becomes the width and the height
// stretches to the parent's 80.
TEST_F(ControlsTest, SwitchingBarOrientationSwapsWidthAndHeight) {
    TCountingPanel parent(nullptr);
    parent.SetBounds(0, 0, 100, 80);
    auto* a = new TCountingGraphic(&parent);
    a->SetBounds(0, 0, 30, 12);
    a->SetParent(&parent);
    a->SetAlign(alTop);
    EXPECT_EQ(a->Height(), 12);
    a->SetAlign(alLeft);
    EXPECT_EQ(a->BoundsRect(), Rect(0, 0, 12, 80));
}

// A child follows its parent's Color, Font and ShowHint only once it has a parent. Before that it
// has its own default, clWindow.
TEST_F(ControlsTest, ParentColorFontAndShowHintFollowTheParent) {
    TCountingPanel parent(nullptr);
    parent.SetColor(clRed);
    parent.Font()->SetName("Mono");
    parent.SetShowHint(true);
    auto* child = new TCountingGraphic(&parent);
    EXPECT_EQ(child->Color(), clWindow);
    child->SetParent(&parent);
    EXPECT_EQ(child->Color(), clRed);
    EXPECT_EQ(child->Font()->Name(), "Mono");
    EXPECT_TRUE(child->ShowHint());
    EXPECT_TRUE(child->ParentColor() && child->ParentFont() && child->ParentShowHint());

    parent.SetColor(clBlue); // changes travel down while the child follows
    EXPECT_EQ(child->Color(), clBlue);
    child->SetColor(clLime); // an own colour ends the following
    EXPECT_FALSE(child->ParentColor());
    parent.SetColor(clYellow);
    EXPECT_EQ(child->Color(), clLime);
    child->SetParentColor(true);
    EXPECT_EQ(child->Color(), clYellow);

    child->Font()->SetHeight(-20); // a font change ends ParentFont
    EXPECT_FALSE(child->ParentFont());
    parent.Font()->SetName("Serif");
    EXPECT_EQ(child->Font()->Name(), "Mono");
}

// The class info is built once and publishes only the properties that are looked up below.
TEST_F(ControlsTest, StoredFlagsFollowTheParentFlags) {
    // Color, Font and ShowHint are written to a form file only when not taken from the parent.
    static const TClassInfo info = [] {
        ClassBuilder<TCountingGraphic> b("TStoredProbe");
        TControl::PublishProps(b, {"Color", "Font", "ParentColor", "ShowHint"});
        return b.Build();
    }();
    TCountingPanel parent(nullptr);
    TCountingGraphic child(nullptr);
    child.SetParent(&parent);
    // Looks up the named property in the probe's class info and asks whether it would be written
    // for `child`.
    auto stored = [&](const char* name) { return IsStoredProp(&child, *info.FindProperty(name)); };
    EXPECT_FALSE(stored("Color"));
    EXPECT_FALSE(stored("Font"));
    EXPECT_FALSE(stored("ShowHint"));
    child.SetColor(clRed);
    child.Font()->SetName("Mono");
    child.SetShowHint(true);
    EXPECT_TRUE(stored("Color"));
    EXPECT_TRUE(stored("Font"));
    EXPECT_TRUE(stored("ShowHint"));
    child.SetParent(nullptr);
}

// `hook` wraps `next` in a method that logs its name for CM_HITTEST and then passes the message
// on. The hook installed last therefore runs first, and every message still reaches the original
// handler.
TEST_F(ControlsTest, WindowProcReplacedAndRestoredInAnyOrder) {
    TCountingPanel c(nullptr);
    std::vector<std::string> log;
    TWndMethod original = c.WindowProc();
    auto hook = [&log](const std::string& name, TWndMethod next) {
        return [&log, name, next](TMessage& m) {
            if (m.Msg == CM_HITTEST) log.push_back(name);
            next(m);
        };
    };
    // Each hook captures the WindowProc that was current when it was installed, so it chains to
    // whatever it replaced.
    c.SetWindowProc(hook("first", original));
    TWndMethod afterFirst = c.WindowProc();
    c.SetWindowProc(hook("second", afterFirst));

    EXPECT_EQ(c.Perform(CM_HITTEST, 0, 0), HTCLIENT); // the control's own handler still answers
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));

    log.clear();
    c.SetWindowProc(afterFirst); // the later hook puts back what it found
    c.Perform(CM_HITTEST, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    c.SetWindowProc(original);
    c.Perform(CM_HITTEST, 0, 0);
    // The log still holds only the entry from the step before, which shows that neither hook ran
    // once the original was back.
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));

    c.SetWindowProc(nullptr); // an empty value goes back to the control's own WndProc
    EXPECT_EQ(c.Perform(CM_HITTEST, 0, 0), HTCLIENT);
}

// A control that points to a component it does not own must drop the pointer when that component
// is freed.
TEST_F(ControlsTest, PopupMenuReferenceClearedWhenTheMenuGoes) {
    TComponent owner(nullptr);
    auto* menu = new TPopupMenu(&owner);
    TCountingGraphic control(nullptr); // a different owner: only the free notification tells it
    control.SetPopupMenu(menu);
    EXPECT_EQ(control.PopupMenu(), menu);
    delete menu;
    EXPECT_EQ(control.PopupMenu(), nullptr);

    // This menu has no owner at all, so the control's link to it is the only tie between them.
    auto* second = new TPopupMenu(nullptr);
    control.SetPopupMenu(second);
    control.SetPopupMenu(nullptr); // unlinked: the menu's end must not touch the control
    delete second;
    EXPECT_EQ(control.PopupMenu(), nullptr);
}

// Both panels belong to `owner`, but `child` is parented to `parent`. Deleting the parent destroys
// the child as well, and both leave the owner's list, so the count drops from 2 to 0 and the name
// "Child" is no longer found.
TEST_F(ControlsTest, ParentDestroysItsChildrenAndOwnerListsStayValid) {
    TComponent owner(nullptr);
    auto* parent = new TCountingPanel(&owner);
    auto* child = new TCountingGraphic(&owner);
    child->SetName("Child");
    child->SetParent(parent);
    EXPECT_EQ(owner.ComponentCount(), 2);
    delete parent;
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(owner.FindComponent("Child"), nullptr);
}

// One GetTextBuf case: the text, the buffer size passed in, and the string and length expected
// back.
struct TextRow {
    const char* name;
    std::string text;
    int bufSize;
    std::string expected;
};

// The buffer size counts the terminating zero. With 4, "Hello" gives the three bytes "Hel". A
// two-byte sequence at bytes 2 and 3 does not fit in the three bytes left, so only "ab" comes
// back; with 5 it does fit. A size of 1 leaves room for the terminator alone.
TEST_F(ControlsTest, GetTextBufNeverSplitsACodePoint) {
    const TextRow rows[] = {
        {"ascii fits", "Hello", 16, "Hello"},
        {"ascii cut", "Hello", 4, "Hel"},
        {"two-byte letter not split", "ab\xC3\xA9", 4, "ab"},
        {"two-byte letter fits", "ab\xC3\xA9", 5, "ab\xC3\xA9"},
        {"empty buffer", "abc", 1, ""},
    };
    for (const auto& r : rows) {
        TCountingGraphic c(nullptr);
        c.SetText(r.text);
        // Eight extra bytes of 'X' past the size given would show up in the string compare if the
        // terminator were missing or the copy ran past the size.
        std::vector<char> buf(static_cast<size_t>(r.bufSize) + 8, 'X');
        int n = c.GetTextBuf(buf.data(), r.bufSize);
        EXPECT_EQ(std::string(buf.data()), r.expected) << r.name;
        EXPECT_EQ(n, static_cast<int>(r.expected.size())) << r.name;
    }
    TCountingGraphic c(nullptr);
    c.SetText("\xC3\xA9t\xC3\xA9!"); // 4 characters, 6 bytes
    // GetTextLen counts characters, 4 here, not the 6 bytes.
    EXPECT_EQ(c.GetTextLen(), 4);
    // A size of 4 yields the first three characters, which are five bytes.
    EXPECT_EQ(c.GetTextBuf(4), "\xC3\xA9t\xC3\xA9");
    char small[8];
    // WM_GETTEXT returns the number of bytes copied: all 6 fit in the 8-byte buffer.
    EXPECT_EQ(c.Perform(WM_GETTEXT, sizeof small, ToLParam(small)), 6);
}

// An '&' marks the next character as the accelerator, matched without regard to case. "&&" stands
// for a literal ampersand and marks nothing, and a trailing '&' marks nothing. StripHotkey drops
// each single marker and turns "&&" into one '&'.
TEST_F(ControlsTest, AcceleratorRule) {
    struct Row {
        char key;
        const char* caption;
        bool accel;
    } rows[] = {
        {'O', "&Open", true},       {'o', "&Open", true},          {'p', "&Open", false},
        {'C', "Fish && &Chips", true}, {'&', "Fish && Chips", false}, {'S', "Save &As", false},
        {'A', "Save &As", true},    {'x', "Tom&", false},          {'x', "", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(IsAccel(static_cast<WORD>(r.key), r.caption), r.accel) << r.key << " in " << r.caption;
    EXPECT_EQ(StripHotkey("&Print && Save"), "Print & Save");
}

// A caption change sends CM_TEXTCHANGED and reaches the window text. Text set on the window from
// outside is read back by Caption.
TEST_F(ControlsTest, TextChangeNotifiesAndReachesTheWindow) {
    auto form = ShownForm(0, 0, 100, 100);
    auto* panel = new TCountingPanel(form.get());
    panel->SetParent(form.get());
    std::vector<std::string> log;
    Spy(panel, "panel", log, {{CM_TEXTCHANGED, "text"}});
    panel->SetCaption("Hello");
    panel->SetCaption("Hello"); // unchanged: no notification
    EXPECT_EQ(log, std::vector<std::string>{"panel text"});
    EXPECT_EQ(GetWindowText(panel->Handle()), "Hello");
    SetWindowText(panel->Handle(), "From the window");
    EXPECT_EQ(panel->Caption(), "From the window");
}

// ---- Loading from a form file ----

class TLoadProbe : public TGraphicControl {
    VCL_CLASS(TLoadProbe, TGraphicControl)
public:
    using TGraphicControl::TGraphicControl;
    // One record per SetBounds call: the bounds after the call, and whether the probe and its
    // parent were loading at that moment.
    struct Call {
        TRect bounds;
        bool selfLoading;
        bool parentLoading;
    };
    // Static storage shared by all probes. It outlives the loaded form so the test can read it
    // afterwards, and the test empties it before each load.
    static std::vector<Call>& Calls() {
        static std::vector<Call> calls;
        return calls;
    }
    static int& LoadedCount() {
        static int n = 0;
        return n;
    }
    // The record is taken after the base call, so BoundsRect already holds the new bounds.
    void SetBounds(int l, int t, int w, int h) override {
        TGraphicControl::SetBounds(l, t, w, h);
        Calls().push_back({BoundsRect(), Loading(), Parent() && Parent()->Loading()});
    }
    void Loaded() override {
        TGraphicControl::Loaded();
        ++LoadedCount();
    }
};

// Publishes Align and Caption so the form reader can set them on a TLoadProbe read from text.
const TClassInfo& TLoadProbe::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TLoadProbe> b("TLoadProbe");
        PublishProps(b, {"Align", "Caption"});
        return b.Build();
    }();
    return info;
}

TEST_F(ControlsTest, FormFileReadsWhileLoadingAndAlignsInLoaded) {
    // The class must be registered before ReadComponentFromText can create "TLoadProbe" by name.
    RegisterClass(TLoadProbe::StaticClassInfo());
    TLoadProbe::Calls().clear();
    TLoadProbe::LoadedCount() = 0;
    const char* text = R"(object Form1: TForm
  Left = 10
  Top = 20
  BorderStyle = bsNone
  Caption = 'Probe form'
  ClientHeight = 100
  ClientWidth = 200
  PopupMenu = Menu1
  object Menu1: TPopupMenu
  end
  object Probe1: TLoadProbe
    Left = 3
    Top = 4
    Width = 50
    Height = 30
    Align = alBottom
    Caption = 'Inside'
  end
end
)";
    std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
    auto* form = dynamic_cast<TForm*>(root.get());
    ASSERT_NE(form, nullptr);
    auto* probe = dynamic_cast<TLoadProbe*>(form->FindComponent("Probe1"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Parent(), form);
    EXPECT_EQ(form->Caption(), "Probe form");
    EXPECT_EQ(probe->Caption(), "Inside");
    EXPECT_EQ(TLoadProbe::LoadedCount(), 1);
    EXPECT_FALSE(probe->Loading());
    EXPECT_FALSE(form->Loading());
    // alBottom in the 200 by 100 client area keeps the height of 30, so the probe spans rows 70 to
    // 100 at full width.
    EXPECT_EQ(probe->BoundsRect(), Rect(0, 70, 200, 100));

    // Every bounds change while the file was read happened with the form loading, and the
    // alignment came only once the form had been loaded.
    auto& calls = TLoadProbe::Calls();
    ASSERT_GE(calls.size(), 5u);
    // The first call made once the parent was no longer loading. It stays at calls.size() if every
    // call happened while the parent was loading.
    size_t firstAligned = calls.size();
    for (size_t i = 0; i < calls.size(); ++i)
        if (!calls[i].parentLoading) {
            firstAligned = i;
            break;
        }
    ASSERT_LT(firstAligned, calls.size());
    for (size_t i = 0; i < firstAligned; ++i) {
        EXPECT_TRUE(calls[i].selfLoading) << i;
        // A Top of 70 at this point would mean alBottom had been applied before the form finished
        // loading.
        EXPECT_NE(calls[i].bounds.Top, 70) << "aligned while loading at call " << i;
    }
    EXPECT_EQ(calls[firstAligned].bounds, Rect(0, 70, 200, 100));
    EXPECT_EQ(calls.back().bounds, Rect(0, 70, 200, 100));

    // Written back: the probe nests in the form, its Align is kept.
    std::string written = WriteComponentToText(form);
    EXPECT_NE(written.find("object Probe1: TLoadProbe"), std::string::npos) << written;
    EXPECT_NE(written.find("Align = alBottom"), std::string::npos) << written;
    // A component without a parent is written too, and the reference to it by name.
    EXPECT_EQ(form->PopupMenu(), form->FindComponent("Menu1"));
    EXPECT_NE(written.find("object Menu1: TPopupMenu"), std::string::npos) << written;
    EXPECT_NE(written.find("PopupMenu = Menu1"), std::string::npos) << written;
    // The form file states ClientWidth and ClientHeight, and writing back keeps the client size
    // instead of a Width.
    EXPECT_EQ(written.find("\n  Width = "), std::string::npos) << "a form keeps its client size: " << written;
    // Unregistered at the end, so the class does not stay registered once this test is over.
    UnRegisterClass(TLoadProbe::StaticClassInfo());
}

} // namespace
// A parent chain must never loop: putting a control inside its own child (or grandchild) is
// refused and leaves the tree as it was, in code and from a form file that re-parents an existing
// component through "inherited".
TEST_F(ControlsTest, ControlCannotBeParentedIntoItsOwnChild) {
    TForm form(nullptr);
    auto* outer = new TPanel(&form);
    outer->SetParent(&form);
    auto* middle = new TPanel(&form);
    middle->SetParent(outer);
    auto* inner = new TPanel(&form);
    inner->SetParent(middle);
    // Both a grandchild and a child of `outer` are refused as its parent, and `outer` stays inside
    // the form.
    EXPECT_THROW(outer->SetParent(inner), EInvalidOperation);
    EXPECT_THROW(outer->SetParent(middle), EInvalidOperation);
    EXPECT_EQ(outer->Parent(), &form);
    EXPECT_EQ(GetParentForm(inner), &form);

    const char* text = R"(object Form1: TForm
  object Outer: TPanel
    object Inner: TPanel
      inherited Outer: TPanel
      end
    end
  end
end
)";
    // Here "inherited Outer" inside Inner tries to move the existing Outer under its own child.
    // The reader is expected to fail with EReadError, and the unique_ptr would free the result if
    // it did not.
    EXPECT_THROW(std::unique_ptr<TComponent>(ReadComponentFromText(text, nullptr)), EReadError);
}

} // namespace ctltest
