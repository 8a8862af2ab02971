/*
 * Drives the explorer button and its drop-down panel through direct calls and messages rather than
 * real input. It covers the initial values, the designer caption, size presets, grouping, the menu
 * and panel links, icon-only hints, the own Enabled, the dialog keys, the focus-driven active
 * default, the grey image, registration and the panel's properties. Each test gets a fresh form
 * that owns the buttons it makes, so the form's reset in TearDown frees them. The two spies sit in
 * front of a control's window procedure and must be destroyed while that control still exists.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Kivexplbtn.h"
#include "Pictures.h"

using namespace vcl;
using namespace kiv;

namespace {

struct ButtonTest : ::testing::Test {
    // Application and system colours are reset before the form is made, so each test starts from
    // the same global state whatever the previous test left behind.
    void SetUp() override {
        Application->Reset();
        ResetSysColors();
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(10, 10, 300, 200);
    }
    // The form goes first, freeing every button, panel and control it owns; only then is
    // Application reset.
    void TearDown() override {
        form.reset();
        Application->Reset();
    }
    // The owner is always the form, even when the parent is another control, so the form frees the
    // button. The parent alone decides which buttons count as siblings for grouping.
    TKIVExplorerButton* NewButton(TWinControl* parent, int groupIndex = 0) {
        auto* b = new TKIVExplorerButton(form.get());
        b->SetParent(parent);
        b->SetGroupIndex(groupIndex);
        return b;
    }
    std::unique_ptr<TForm> form;
};

// Counts the repaint requests (Invalidate, Repaint) that reach a control.
struct TRepaintSpy {
    // Wraps the current window procedure: every message still goes on to the old one, and only
    // CM_INVALIDATE is counted. The destructor puts the old procedure back, so a spy must not
    // outlive its control; the braced blocks in the hint test bound its life.
    explicit TRepaintSpy(TControl* c) : control(c), old(c->WindowProc()) {
        c->SetWindowProc([this](TMessage& m) {
            if (m.Msg == CM_INVALIDATE) ++requests;
            old(m);
        });
    }
    ~TRepaintSpy() { control->SetWindowProc(old); }
    TControl* control;
    TWndMethod old;
    int requests = 0;
};

} // namespace

// Defaults are read both through accessors and through the property lookups by name, so the two
// views of each property are checked against each other.
TEST_F(ButtonTest, ConstructedInCodeHasTheInitialValues) {
    auto* b = NewButton(form.get());
    EXPECT_EQ(b->Caption(), "");
    EXPECT_EQ(b->Width(), 50);
    EXPECT_EQ(b->Height(), 40);
    EXPECT_TRUE(b->TabStop());
    EXPECT_EQ(b->Options(), (TKIVExplorerButtonOptions{boPopupMark, boShowBevel, boShowDownPattern}));
    EXPECT_EQ(b->ControlStyle(), (TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks}));
    EXPECT_EQ(GetEnumProp(b, "Alignment"), "taCenter");
    EXPECT_EQ(GetEnumProp(b, "BevelStyle"), "bsRaised");
    EXPECT_EQ(GetEnumProp(b, "DropDownStyle"), "ddsIExplorer");
    EXPECT_EQ(GetEnumProp(b, "Layout"), "blBitmapTop");
    EXPECT_EQ(GetEnumProp(b, "ShadingType"), "stMedium");
    EXPECT_EQ(GetEnumProp(b, "ButtonSize"), "bsCustom");
    EXPECT_EQ(GetOrdProp(b, "UnselectedFontColor"), clWindowText);
    EXPECT_EQ(GetSetProp(b, "Options"), "[boPopupMark,boShowBevel,boShowDownPattern]");
    EXPECT_TRUE(b->Enabled());
    EXPECT_FALSE(b->Down() || b->Default() || b->Cancel || b->AllowAllUp());
    EXPECT_EQ(b->GroupIndex(), 0);
    EXPECT_EQ(b->DropDownMenu(), nullptr);
    EXPECT_EQ(b->ExplorerPopup(), nullptr);
    EXPECT_EQ(b->CustomWidth(), 0);
    EXPECT_EQ(b->CustomHeight(), 0);
    for (TBitmap* bm : {b->Bitmap(), b->NoFocusBitmap(), b->DisabledBitmap(), b->GrayBitmap(), b->BackgroundBitmap()})
        EXPECT_TRUE(bm->Empty());
    EXPECT_FALSE(b->ActiveDefault() || b->MainPressed() || b->DropDownPressed() || b->MouseInside() ||
                 b->PopupShown() || b->BackgroundCaptured());
}

// The owner lives on the stack, so each pass of the loop frees its button when the owner goes out
// of scope. Only a designing owner that is not loading gives the button a caption.
TEST_F(ButtonTest, CaptionGivenOnlyWhenDroppedInTheDesigner) {
    struct Row {
        const char* name;
        bool designing, ownerLoading;
        const char* caption;
    } rows[] = {
        {"run time", false, false, ""},
        {"dropped in the designer", true, false, "ExplorerButton"},
        {"read with a form in the designer", true, true, ""},
    };
    for (const Row& r : rows) {
        TComponent owner(nullptr);
        if (r.designing) SetDesigning(&owner, true);
        if (r.ownerLoading) owner.BeginLoading();
        auto* b = new TKIVExplorerButton(&owner);
        EXPECT_EQ(b->Caption(), r.caption) << r.name;
    }
}

// Worked sizes: after bsLarge the button is 39 x 38. SetBounds(5, 6, 40, 40) rewrites only the
// large pair. The stored small width of 30 then gives (5, 6, 35, 28) under bsSmall, that is 30
// wide and 22 high, keeping the left and top.
TEST_F(ButtonTest, SizePresets) {
    form->HandleNeeded();
    auto* b = NewButton(form.get());
    b->HandleNeeded();
    b->SetButtonSize(bsSmall);
    EXPECT_EQ(b->BoundsRect(), (TRect{0, 0, 23, 22}));
    b->SetButtonSize(bsLarge);
    EXPECT_EQ(b->BoundsRect(), (TRect{0, 0, 39, 38}));
    b->SetBounds(5, 6, 40, 40); // a resize updates the large pair only
    EXPECT_EQ(b->LargeWidth(), 40);
    EXPECT_EQ(b->LargeHeight(), 40);
    EXPECT_EQ(b->SmallWidth(), 23);
    EXPECT_EQ(b->SmallHeight(), 22);
    EXPECT_EQ(b->CustomWidth(), 0);
    EXPECT_EQ(b->CustomHeight(), 0);
    b->SetSmallWidth(30); // not the current preset: only stored
    EXPECT_EQ(b->Width(), 40);
    b->SetButtonSize(bsSmall);
    EXPECT_EQ(b->BoundsRect(), (TRect{5, 6, 35, 28}));
    b->SetSmallWidth(33); // the current preset: the button follows
    EXPECT_EQ(b->Width(), 33);
    // The custom pair is still 0 x 0, so the button shrinks to an empty rectangle at its current
    // position.
    b->SetButtonSize(bsCustom); // its pair was never set: a 0 x 0 button
    EXPECT_EQ(b->BoundsRect(), (TRect{5, 6, 5, 6}));
    // The large pair kept 40 x 40, giving 5 + 40 = 45 and 6 + 40 = 46.
    b->SetButtonSize(bsLarge); // switching back restores the remembered size
    EXPECT_EQ(b->BoundsRect(), (TRect{5, 6, 45, 46}));
}

// bsCustom is the default preset, so a plain SetWidth writes straight into the custom pair.
TEST_F(ButtonTest, CustomPairFollowsResizesWhileCustom) {
    form->HandleNeeded();
    auto* b = NewButton(form.get());
    b->HandleNeeded();
    b->SetWidth(70);
    EXPECT_EQ(b->CustomWidth(), 70);
    EXPECT_EQ(b->CustomHeight(), 40) << "the height setter runs too, with the current height";
    b->SetCustomHeight(25);
    EXPECT_EQ(b->Height(), 25);
}

// Siblings are buttons with the same parent and the same nonzero group index. Setting one down
// releases the others, and AllowAllUp is copied to each of them.
TEST_F(ButtonTest, GroupingIsPerParentAndAllowAllUpSpreadsInTheGroup) {
    auto* other = new TWinControl(form.get());
    other->SetParent(form.get());
    auto* a = NewButton(form.get(), 1);
    auto* b = NewButton(form.get(), 1);
    auto* c = NewButton(form.get(), 2);
    auto* far = NewButton(other, 1);
    a->SetDown(true);
    c->SetDown(true);
    far->SetDown(true);
    b->SetDown(true);
    EXPECT_FALSE(a->Down()) << "same parent, same group";
    EXPECT_TRUE(b->Down());
    EXPECT_TRUE(c->Down()) << "another group";
    EXPECT_TRUE(far->Down()) << "another parent";
    b->SetDown(false); // always allowed, whatever AllowAllUp says
    EXPECT_FALSE(b->Down());

    a->SetAllowAllUp(true);
    EXPECT_TRUE(b->AllowAllUp());
    EXPECT_FALSE(c->AllowAllUp());
    EXPECT_FALSE(far->AllowAllUp());

    auto* loose = NewButton(form.get(), 0);
    loose->SetDown(true);
    EXPECT_FALSE(loose->Down()) << "an ungrouped button is never down";
    loose->SetAllowAllUp(true);
    EXPECT_FALSE(NewButton(form.get(), 0)->AllowAllUp()) << "ungrouped: no siblings";
    c->SetGroupIndex(0);
    EXPECT_FALSE(c->Down()) << "leaving the group releases the button";

    // Without a parent a button has no siblings.
    a->SetAllowAllUp(false);
    // Turning AllowAllUp off on a first resets group 1. Any true value seen on b afterwards could
    // then only have come from the parentless button.
    auto* orphan = new TKIVExplorerButton(form.get());
    orphan->SetGroupIndex(1);
    orphan->SetDown(true);
    orphan->SetAllowAllUp(true);
    EXPECT_TRUE(orphan->Down());
    EXPECT_FALSE(b->AllowAllUp());
}

// Setting either link to a non-null value clears the other, while null clears only its own.
// Freeing the linked component clears the reference through free notification.
TEST_F(ButtonTest, DropDownMenuAndExplorerPopupClearEachOther) {
    auto* b = NewButton(form.get());
    auto* menu = new TPopupMenu(form.get());
    auto* popup = new TKIVExplorerPopup(form.get());
    b->SetDropDown(menu);
    b->SeTKIVExplorerPopup(popup);
    EXPECT_EQ(b->DropDownMenu(), nullptr);
    EXPECT_EQ(b->ExplorerPopup(), popup);
    b->SetDropDown(nullptr);
    EXPECT_EQ(b->ExplorerPopup(), popup) << "nil leaves the other alone";
    b->SetDropDown(menu);
    EXPECT_EQ(b->ExplorerPopup(), nullptr);
    b->SeTKIVExplorerPopup(nullptr);
    EXPECT_EQ(b->DropDownMenu(), menu);
    // Freeing a menu or panel of the same owner clears the reference.
    delete menu;
    EXPECT_EQ(b->DropDownMenu(), nullptr);
    b->SeTKIVExplorerPopup(popup);
    delete popup;
    EXPECT_EQ(b->ExplorerPopup(), nullptr);
}

// The hint is made from the caption: a single ampersand is dropped and a doubled one becomes one,
// so "&Print && Save" gives "Print & Save". In icon-only mode a caption change requests no
// repaint.
TEST_F(ButtonTest, IconOnlyHintRules) {
    auto* b = NewButton(form.get());
    b->SetOptions(b->Options() + boIconOnly);
    EXPECT_EQ(b->Hint(), "");
    EXPECT_TRUE(b->ShowHint()) << "an empty caption still turns the hint on";
    {
        TRepaintSpy spy(b);
        b->SetCaption("&Print && Save");
        EXPECT_EQ(b->Hint(), "Print & Save");
        EXPECT_EQ(spy.requests, 0) << "the caption is not drawn: no repaint";
    }
    b->SetOptions(b->Options() - boIconOnly);
    EXPECT_EQ(b->Hint(), "");
    EXPECT_FALSE(b->ShowHint());
    {
        TRepaintSpy spy(b);
        b->SetCaption("&Open");
        EXPECT_GT(spy.requests, 0);
        EXPECT_EQ(b->Hint(), "");
    }
    // A hint the user typed stays, in both directions.
    b->SetHint("Opens a file");
    b->SetOptions(b->Options() + boIconOnly);
    EXPECT_EQ(b->Hint(), "Opens a file");
    b->SetOptions(b->Options() - boIconOnly);
    EXPECT_EQ(b->Hint(), "Opens a file");
}

// The button keeps its own Enabled beside the platform's. Turning it off clears the hot and
// pressed state, leaves a grouped button down and still lets the button take focus.
TEST_F(ButtonTest, OwnEnabledDropsHotAndPressedButKeepsAGroupedButtonDown) {
    auto* grouped = NewButton(form.get(), 2);
    grouped->SetDown(true);
    grouped->SetEnabled(false);
    EXPECT_TRUE(grouped->Down());
    EXPECT_FALSE(grouped->Enabled());
    EXPECT_TRUE(grouped->TControl::Enabled()) << "the platform's enabled state is not changed";
    EXPECT_FALSE(grouped->MainPressed() || grouped->MouseInside());
    EXPECT_TRUE(grouped->CanFocus());
    EXPECT_FALSE(GetOrdProp(grouped, "Enabled"));
}

// A return value of 1 from CM_DIALOGKEY means the key was taken. Enter reaches only an active
// default and Escape only a Cancel button, and neither reaches a disabled or hidden button. The
// plain button must never click.
TEST_F(ButtonTest, DefaultClicksOnEnterAndCancelOnEscapeOnlyWhileEnabledAndVisible) {
    auto* b = NewButton(form.get());
    auto* plain = NewButton(form.get());
    int clicks = 0, plainClicks = 0;
    b->OnClick = [&](TObject* s) {
        EXPECT_EQ(s, b);
        ++clicks;
    };
    plain->OnClick = [&](TObject*) { ++plainClicks; };
    b->SetDefault(true);
    form->HandleNeeded();
    b->HandleNeeded();
    plain->HandleNeeded();
    ASSERT_TRUE(b->ActiveDefault());
    EXPECT_EQ(form->Perform(CM_DIALOGKEY, VK_RETURN, 0), 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form->Perform(CM_DIALOGKEY, VK_ESCAPE, 0), 0) << "not a cancel button";
    b->Cancel = true;
    EXPECT_EQ(form->Perform(CM_DIALOGKEY, VK_ESCAPE, 0), 1);
    EXPECT_EQ(clicks, 2);
    // The own Enabled, which CanFocus does not see, keeps the keys away as well.
    b->SetEnabled(false);
    EXPECT_EQ(form->Perform(CM_DIALOGKEY, VK_RETURN, 0), 0);
    EXPECT_EQ(form->Perform(CM_DIALOGKEY, VK_ESCAPE, 0), 0);
    b->SetEnabled(true);
    b->SetVisible(false);
    EXPECT_EQ(form->Perform(CM_DIALOGKEY, VK_RETURN, 0), 0);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(plainClicks, 0);
}

// Records the BM_SETSTYLE requests that reach a control.
struct TStyleSpy {
    explicit TStyleSpy(TControl* c) : control(c), old(c->WindowProc()) {
        c->SetWindowProc([this](TMessage& m) {
            if (m.Msg == BM_SETSTYLE) styles.push_back(static_cast<int>(m.WParam) * 10 + m.LParamLo());
            old(m);
        });
    }
    ~TStyleSpy() { control->SetWindowProc(old); }
    TControl* control;
    TWndMethod old;
    std::vector<int> styles; // style * 10 + redraw flag
};

// The rows run in order against the same buttons, so each focus change starts from the state the
// previous row left. The spies are made anew per row, so they record only that row's requests.
TEST_F(ButtonTest, FocusChangesMoveTheActiveDefault) {
    auto* def = NewButton(form.get());
    auto* other = NewButton(form.get());
    auto* field = new TWinControl(form.get());
    field->SetParent(form.get());
    form->HandleNeeded();
    def->SetDefault(true);
    def->HandleNeeded();
    other->HandleNeeded();
    struct Row {
        const char* name;
        TWinControl* focused;
        bool defActive, otherActive;
    } rows[] = {
        {"another explorer button has the focus", other, false, true},
        {"the default button itself", def, true, false},
        {"a control that is no explorer button", field, true, false},
    };
    for (const Row& r : rows) {
        TStyleSpy defSpy(def), otherSpy(other);
        // The focused control travels as the LParam of CM_FOCUSCHANGED.
        form->Perform(CM_FOCUSCHANGED, 0, ToLParam(r.focused));
        EXPECT_EQ(def->ActiveDefault(), r.defActive) << r.name;
        EXPECT_EQ(other->ActiveDefault(), r.otherActive) << r.name;
        // The window's button bits stay 0 (no push-button class behind it), so only a wanted
        // default style differs from them and is sent, with the redraw flag.
        EXPECT_EQ(defSpy.styles, r.defActive ? std::vector<int>{11} : std::vector<int>{}) << r.name;
        EXPECT_EQ(otherSpy.styles, r.otherActive ? std::vector<int>{11} : std::vector<int>{}) << r.name;
    }
    TStyleSpy spy(def);
    def->SetDefault(false); // asks the form to recompute: the form's active control is none
    EXPECT_FALSE(def->ActiveDefault());
    EXPECT_TRUE(spy.styles.empty());
}

// At run time SetBitmap leaves the grey image empty and only a shading change builds it. Under a
// designing owner SetBitmap builds it at once without allocating the glyph's handle. A no-focus
// glyph empties it again, and a later shading change does not bring it back.
TEST_F(ButtonTest, GreyImageFromTheGlyph) {
    explbtntest::TDistinctScheme scheme;
    TBitmap glyph(2, 1);
    glyph.Image().Set(0, 0, 0xFF00FF);
    glyph.Image().Set(1, 0, 0xFF0000);
    auto* run = NewButton(form.get());
    run->SetBitmap(&glyph);
    EXPECT_TRUE(run->GrayBitmap()->Empty()) << "at run time the grey image comes from the form file";
    run->SetShadingType(stLight);
    ASSERT_FALSE(run->GrayBitmap()->Empty()) << "a shading change rebuilds it";
    EXPECT_EQ(run->GrayBitmap()->Image().At(1, 0), 0xFFFFFFu);

    TComponent designer(nullptr);
    SetDesigning(&designer, true);
    auto* design = new TKIVExplorerButton(&designer);
    design->SetBitmap(&glyph);
    EXPECT_EQ(design->GrayBitmap()->Image().At(1, 0), explbtntest::HighlightPixel);
    EXPECT_FALSE(design->Bitmap()->HandleAllocated());
    design->SetNoFocusBitmap(&glyph);
    EXPECT_TRUE(design->GrayBitmap()->Empty()) << "a no-focus glyph makes the grey image unnecessary";
    design->SetShadingType(stDark);
    EXPECT_TRUE(design->GrayBitmap()->Empty());
}

// CreatePattern fills the global pattern; freeing any single button sets it back to null.
TEST_F(ButtonTest, DestructionDiscardsTheSharedPattern) {
    CreatePattern();
    ASSERT_NE(pattern, nullptr);
    delete NewButton(form.get());
    EXPECT_EQ(pattern, nullptr);
}

// pos gives a class's index in the palette list, or the list's size when the class is absent. The
// assertion therefore proves the button is listed before the order of the two classes is compared.
TEST_F(ButtonTest, RegisterPutsBothClassesOnThePalette) {
    Kivexplbtn::Register();
    auto classes = PaletteClasses("Brantwick");
    auto pos = [&](TClass c) { return std::find(classes.begin(), classes.end(), c) - classes.begin(); };
    ASSERT_LT(pos(&TKIVExplorerButton::StaticClassInfo()), static_cast<long>(classes.size()));
    EXPECT_LT(pos(&TKIVExplorerButton::StaticClassInfo()), pos(&TKIVExplorerPopup::StaticClassInfo()));
    EXPECT_EQ(FindClass("TKIVExplorerButton"), &TKIVExplorerButton::StaticClassInfo());
}

// The colour scheme is set up after the glyph is assigned, so only the CM_SYSCOLORCHANGE handler
// can build the grey image under it. The handler widens the button by one pixel and restores it,
// which fires OnResize twice and leaves the width at 50.
TEST_F(ButtonTest, SystemColourChangeRebuildsTheGreyImageAndRegenerates) {
    TBitmap glyph(2, 1);
    glyph.Image().Set(0, 0, 0xFF00FF);
    glyph.Image().Set(1, 0, 0xFF0000);
    auto* b = NewButton(form.get());
    b->SetBitmap(&glyph);
    explbtntest::TDistinctScheme scheme;
    int resizes = 0;
    b->OnResize = [&](TObject*) { ++resizes; };
    b->Perform(CM_SYSCOLORCHANGE, 0, 0);
    ASSERT_FALSE(b->GrayBitmap()->Empty());
    EXPECT_EQ(b->GrayBitmap()->Image().At(1, 0), explbtntest::HighlightPixel);
    EXPECT_EQ(b->Width(), 50) << "one pixel wider and back";
    EXPECT_EQ(resizes, 2);
    b->SetNoFocusBitmap(&glyph);
    b->Perform(CM_SYSCOLORCHANGE, 0, 0);
    EXPECT_TRUE(b->GrayBitmap()->Empty()) << "a no-focus glyph needs no grey image";
}

// Undocked is published without a setter, which is what read-only means here. Loaded hides the
// panel even though it was visible while parented.
TEST_F(ButtonTest, ExplorerPopupPropertiesAndHidingAfterLoad) {
    auto* p = new TKIVExplorerPopup(form.get());
    p->SetParent(form.get());
    EXPECT_TRUE(p->Undockable());
    EXPECT_EQ(p->UndockThreshold, 10);
    EXPECT_FALSE(p->Undocked());
    EXPECT_TRUE(p->HideInactive);
    EXPECT_TRUE(p->Redockable);
    EXPECT_TRUE(p->ControlStyle().Contains(csAcceptsControls));
    const TPropInfo* undocked = GetPropInfo(p, "Undocked");
    ASSERT_NE(undocked, nullptr);
    EXPECT_FALSE(undocked->SetOrd) << "read-only";
    for (const char* name : {"Undockable", "UndockThreshold", "HideInactive", "Redockable", "OnClose", "OnOpen",
                             "OnUndock", "Caption", "HelpContext"})
        EXPECT_NE(GetPropInfo(p, name), nullptr) << name;
    SetOrdProp(p, "Undockable", 0);
    EXPECT_FALSE(p->Undockable());
    p->BeginLoading();
    p->Loaded();
    EXPECT_FALSE(p->Visible());
}
