// Property editors: which registered editor applies to a property, the general editors of each
// kind of property, and the editor's view of the selected components.
#include <gtest/gtest.h>

#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "core/Properties.h"
#include "design/PropertyEditors.h"

using namespace vcl;

namespace {

enum TEdShape { esRound, esSquare, esStar };
VCL_ENUM_TYPE(TEdShape, "esRound", "esSquare", "esStar")
using TEdShapes = TSet<TEdShape>;

class TEdBase : public TComponent {
    VCL_CLASS(TEdBase, TComponent)
public:
    using TComponent::TComponent;
    // About's getter returns a fixed text and its setter ignores the value; only a registered
    // dialog editor shows it.
    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& v) { caption_ = v; }
    std::string About() const { return "about"; }
    void SetAbout(const std::string&) {}
    int Size() const { return size_; }
    void SetSize(int v) { size_ = v; }
    TEdShape Shape() const { return shape_; }
    void SetShape(TEdShape v) { shape_ = v; }
    TEdShapes Shapes() const { return shapes_; }
    void SetShapes(TEdShapes v) { shapes_ = v; }
    TEdBase* Buddy() const { return buddy_; }
    void SetBuddy(TEdBase* v) { buddy_ = v; }

private:
    std::string caption_;
    int size_ = 0;
    TEdShape shape_ = esRound;
    TEdShapes shapes_;
    TEdBase* buddy_ = nullptr;
};
// Caption, About, Shapes and Buddy have no default; Size defaults to 0 and Shape to esRound.
const TClassInfo& TEdBase::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TEdBase>("TEdBase")
                                       .Prop("Caption", &TEdBase::Caption, &TEdBase::SetCaption)
                                       .Prop("About", &TEdBase::About, &TEdBase::SetAbout)
                                       .Prop("Size", &TEdBase::Size, &TEdBase::SetSize, 0)
                                       .Prop("Shape", &TEdBase::Shape, &TEdBase::SetShape, esRound)
                                       .Prop("Shapes", &TEdBase::Shapes, &TEdBase::SetShapes)
                                       .Prop("Buddy", &TEdBase::Buddy, &TEdBase::SetBuddy)
                                       .Build();
    return info;
}

// TEdDerived declares no properties, so its Caption is TEdBase's own property. Registrations for
// either class can then be compared on one property.
class TEdDerived : public TEdBase {
    VCL_CLASS(TEdDerived, TEdBase)
public:
    using TEdBase::TEdBase;
};
const TClassInfo& TEdDerived::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TEdDerived>("TEdDerived").Build();
    return info;
}

// TEdOther has a Caption of the same type, but it is a separately declared property, so no editor
// spans TEdBase and TEdOther.
class TEdOther : public TComponent {
    VCL_CLASS(TEdOther, TComponent)
public:
    using TComponent::TComponent;
    std::string Caption() const { return {}; }
    void SetCaption(const std::string&) {}
};
const TClassInfo& TEdOther::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TEdOther>("TEdOther").Prop("Caption", &TEdOther::Caption, &TEdOther::SetCaption).Build();
    return info;
}

// These editors are empty, and only their class names show which registration the lookup chose.
class TAnyStringEditor : public TStringProperty {};
class TBaseStringEditor : public TStringProperty {};
class TDerivedStringEditor : public TStringProperty {};
class TCaptionEditor : public TStringProperty {};
class TLaterCaptionEditor : public TStringProperty {};

class TAboutEditor : public TPropertyEditor {
public:
    // Read-only with a dialog, so the editor shows a fixed text and Edit is the only way to act on
    // the property.
    TPropertyAttributes GetAttributes() const override { return {paDialog, paReadOnly}; }
    std::string GetValue() const override { return "(About)"; }
    void Edit() override { ++edits; }
    // Static and shared by every instance, so the test compares the count before and after one
    // Edit.
    static inline int edits = 0;
};

// The result is dereferenced, so the name must be one TEdBase declares.
const TPropInfo& Prop(const char* name) { return *GetPropInfo(&TEdBase::StaticClassInfo(), name); }

} // namespace

// Registrations accumulate from row to row, so the rows must run in this order. The empty lambdas
// only look up what the earlier rows left.
TEST(PropertyEditorLookup, TheMostSpecificRegistrationWins) {
    // Registrations accumulate; each row adds one and says which editor a property gets then.
    struct Row {
        std::function<void()> registration;
        TClass component;
        const char* property;
        const char* expected; // "" = none
    };
    // Captured by value in the row lambdas.
    const TTypeInfo* str = &TypeInfoString();
    const Row rows[] = {
        {[] {}, &TEdBase::StaticClassInfo(), "Caption", ""},
        {[=] { RegisterPropertyEditor(str, nullptr, "", PropertyEditorClass<TAnyStringEditor>()); },
         &TEdBase::StaticClassInfo(), "Caption", "TAnyStringEditor"},
        {[=] { RegisterPropertyEditor(str, &TEdBase::StaticClassInfo(), "", PropertyEditorClass<TBaseStringEditor>()); },
         &TEdDerived::StaticClassInfo(), "Caption", "TBaseStringEditor"},
        {[=] { RegisterPropertyEditor(str, &TEdDerived::StaticClassInfo(), "", PropertyEditorClass<TDerivedStringEditor>()); },
         &TEdDerived::StaticClassInfo(), "Caption", "TDerivedStringEditor"},
        {[] {}, &TEdBase::StaticClassInfo(), "Caption", "TBaseStringEditor"},
        {[] {}, &TEdOther::StaticClassInfo(), "Caption", "TAnyStringEditor"},
        // A registration naming the property beats a more derived class without a name.
        {[=] { RegisterPropertyEditor(str, &TEdBase::StaticClassInfo(), "caption", PropertyEditorClass<TCaptionEditor>()); },
         &TEdDerived::StaticClassInfo(), "Caption", "TCaptionEditor"},
        {[] {}, &TEdDerived::StaticClassInfo(), "About", "TDerivedStringEditor"},
        // On a tie the later registration wins.
        {[=] { RegisterPropertyEditor(str, &TEdBase::StaticClassInfo(), "Caption", PropertyEditorClass<TLaterCaptionEditor>()); },
         &TEdBase::StaticClassInfo(), "Caption", "TLaterCaptionEditor"},
        // The type must match: the integer property Size has none.
        {[] {}, &TEdBase::StaticClassInfo(), "Size", ""},
    };
    int line = 0;
    for (const auto& row : rows) {
        row.registration();
        const TPropInfo* prop = GetPropInfo(row.component, row.property);
        ASSERT_NE(prop, nullptr);
        // By these rows, a match needs the property's type. Among the matches, a registration
        // naming the property (matched ignoring case) beats any nameless one. Without a name, a
        // more derived class beats its ancestor, and the null class matches any class. When two
        // registrations tie, the later one wins.
        const TPropertyEditorClass* cls = GetEditorClass(row.component, *prop);
        EXPECT_EQ(cls ? cls->Name : std::string(), row.expected) << "row " << line;
        ++line;
    }
    // The predicate accepts every registration, so all are removed and later tests start with
    // none.
    UnRegisterPropertyEditors([](const void*) { return true; });
    EXPECT_EQ(GetEditorClass(&TEdBase::StaticClassInfo(), Prop("Caption")), nullptr);
}

TEST(PropertyEditorLookup, ClassTypedPropertiesMatchDescendants) {
    // Registered for the TComponent class type, it also serves Buddy, whose type TEdBase descends
    // from TComponent.
    RegisterPropertyEditor(&ClassTypeInfo<TComponent>(), nullptr, "", PropertyEditorClass<TAboutEditor>());
    const TPropertyEditorClass* cls = GetEditorClass(&TEdBase::StaticClassInfo(), Prop("Buddy"));
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->Name, "TAboutEditor");
    UnRegisterPropertyEditors([](const void*) { return true; });
}

TEST(PropertyEditors, ARegisteredDialogEditor) {
    // Registered only for the About property of TEdBase and its descendants.
    RegisterPropertyEditor(&TypeInfoString(), &TEdBase::StaticClassInfo(), "About", PropertyEditorClass<TAboutEditor>());
    TEdBase a(nullptr);
    auto editor = GetPropertyEditor(&a, "About");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
    EXPECT_EQ(editor->GetValue(), "(About)");
    EXPECT_EQ(editor->GetName(), "About");
    EXPECT_EQ(editor->PropCount(), 1);
    // An editor over one component gives index 0 only; index 1 throws EListError.
    EXPECT_EQ(editor->GetComponent(0), &a);
    EXPECT_THROW(editor->GetComponent(1), EListError);
    const int before = TAboutEditor::edits;
    editor->Edit();
    EXPECT_EQ(TAboutEditor::edits, before + 1);
    UnRegisterPropertyEditors([](const void*) { return true; });
}

TEST(PropertyEditors, GeneralEditorsReadAndWriteThroughTheSetters) {
    TComponent owner(nullptr);
    auto* a = new TEdBase(&owner);
    auto* b = new TEdDerived(&owner);
    b->SetName("Friend");
    // An editor over both components writes each value to both of them.
    const std::vector<TPersistent*> both{a, b};
    int modified = 0;

    auto size = GetPropertyEditor(both, "Size");
    ASSERT_NE(size, nullptr);
    // OnModified runs once per successful SetValue, so the two sets below give 2.
    size->OnModified = [&] { ++modified; };
    size->SetValue("-42");
    EXPECT_EQ(a->Size(), -42);
    EXPECT_EQ(b->Size(), -42);
    EXPECT_EQ(size->GetValue(), "-42");
    // The "$" prefix reads as hexadecimal: $1F is 31.
    size->SetValue("$1F");
    EXPECT_EQ(a->Size(), 31);
    EXPECT_EQ(modified, 2);
    // Empty text, trailing characters, a lone minus sign and a value beyond the int range each
    // throw.
    for (const char* bad : {"", "12x", "-", "99999999999"}) EXPECT_THROW(size->SetValue(bad), EPropertyError) << bad;
    EXPECT_EQ(size->PropCount(), 2);
    // AllEqual compares the value across the selected components; changing only b makes them
    // differ.
    EXPECT_TRUE(size->AllEqual());
    b->SetSize(5);
    EXPECT_FALSE(size->AllEqual());

    auto shape = GetPropertyEditor(a, "Shape");
    EXPECT_TRUE(shape->GetAttributes().Contains(paValueList));
    // The value list is given in the enum's declaration order.
    EXPECT_EQ(shape->GetValues(), (std::vector<std::string>{"esRound", "esSquare", "esStar"}));
    shape->SetValue("esStar");
    EXPECT_EQ(a->Shape(), esStar);
    EXPECT_EQ(shape->GetValue(), "esStar");
    EXPECT_THROW(shape->SetValue("esOval"), EPropertyError);

    auto shapes = GetPropertyEditor(a, "Shapes");
    shapes->SetValue("[esRound,esStar]");
    EXPECT_EQ(a->Shapes(), (TEdShapes{esRound, esStar}));
    EXPECT_EQ(shapes->GetValue(), "[esRound,esStar]");

    auto caption = GetPropertyEditor(both, "Caption");
    caption->SetValue("Hi");
    EXPECT_EQ(a->Caption(), "Hi");
    EXPECT_EQ(b->Caption(), "Hi");

    a->SetBuddy(b);
    auto buddy = GetPropertyEditor(a, "Buddy");
    // A class-typed property shows the Name of the component it refers to and offers a value list.
    EXPECT_EQ(buddy->GetValue(), "Friend");
    EXPECT_TRUE(buddy->GetAttributes().Contains(paValueList));
}

TEST(PropertyEditors, NoEditorForAMissingOrUnrelatedProperty) {
    TEdBase a(nullptr);
    TEdOther o(nullptr);
    EXPECT_EQ(GetPropertyEditor(&a, "Nope"), nullptr);
    // Both have a Caption, but not the same declared property.
    EXPECT_EQ(GetPropertyEditor(std::vector<TPersistent*>{&a, &o}, "Caption"), nullptr);
    // An empty selection has no editor.
    EXPECT_EQ(GetPropertyEditor(std::vector<TPersistent*>{}, "Caption"), nullptr);
}
