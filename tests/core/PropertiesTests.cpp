/*
 * Tests published properties. TGadget's class info declares properties, an event and a method
 * through ClassBuilder, and the tests read and write them by name with the Get/Set*Prop functions.
 * Those functions call the registered getters and setters and convert enums, booleans and sets to
 * and from text. They throw EPropertyError on an unknown name, a wrong kind or a bad value. The
 * default passed to Prop decides what IsStoredProp reports. TypeInfoLevel shows an integer type
 * whose values can carry identifiers.
 */
#include <gtest/gtest.h>

#include <vcl/vcl.h>

using namespace vcl;

namespace demo {

enum TShape { shCircle, shSquare, shTriangle };
// The names are listed in enum order, and GetEnumProp and SetEnumProp convert through these
// strings.
VCL_ENUM_TYPE(TShape, "shCircle", "shSquare", "shTriangle")
enum TFlag { flA, flB, flC, flD };
VCL_ENUM_TYPE(TFlag, "flA", "flB", "flC", "flD")
using TFlags = TSet<TFlag>;

// An integer type with names for some values, as colours have.
const TTypeInfo& TypeInfoLevel() {
    // Built once, on first use, from a copy of the integer type info. Level therefore stays an
    // integer property that also has identifiers.
    static const TTypeInfo t = [] {
        TTypeInfo i = TypeInfoInteger();
        i.Name = "TLevel";
        // Only 100 has a name; any other value returns false and leaves n alone, as the last test
        // checks with 5.
        i.IntToIdent = [](int64_t v, std::string& n) {
            if (v != 100) return false;
            n = "lvMax";
            return true;
        };
        i.IdentToInt = [](std::string_view n, int64_t& v) {
            // Matched with SameText, so the identifier is the single name that maps back to 100.
            if (!SameText(n, "lvMax")) return false;
            v = 100;
            return true;
        };
        return i;
    }();
    return t;
}

class TGadget : public TComponent {
    VCL_CLASS(TGadget, TComponent)
public:
    // items_ is held by value, and each change to it is counted through its OnChange.
    explicit TGadget(TComponent* owner) : TComponent(owner) { items_.OnChange = [this](TObject*) { ++itemChanges; }; }

    int Count() const { return count_; }
    void SetCount(int v) {
        ++setterCalls;
        count_ = v;
    }
    TShape Shape() const { return shape_; }
    void SetShape(TShape v) { shape_ = v; }
    // The const_cast lets the const getter return the gadget's own list, so the Items property
    // always points at this member.
    TStringList* Items() const { return const_cast<TStringList*>(&items_); }
    // Assign copies the contents, so setting Items never replaces the pointer the getter returns.
    void SetItems(TStringList* v) { items_.Assign(v); }
    TGadget* Buddy() const { return buddy_; }
    void SetBuddy(TGadget* v) { buddy_ = v; }

    // Public fields are registered with the same member pointer as both getter and setter.
    bool Active = false;
    uint16_t Port = 80;
    TFlags Flags{flA, flC};
    std::string Caption;
    int Level = 0;
    TNotifyEvent OnPing;

    void Ping(TObject*) { ++pings; }
    int pings = 0;
    int setterCalls = 0;
    int itemChanges = 0;

private:
    int count_ = 0;
    TShape shape_ = shSquare;
    TStringList items_;
    TGadget* buddy_ = nullptr;
};

const TClassInfo& TGadget::StaticClassInfo() {
    // The order of the Prop calls fixes the order of Properties() after the inherited Name and
    // Tag. The trailing argument is the default; Flags, Caption, Items and Buddy have none.
    static const TClassInfo info = ClassBuilder<TGadget>("TGadget")
                                       .Prop("Count", &TGadget::Count, &TGadget::SetCount, 0)
                                       .Prop("Shape", &TGadget::Shape, &TGadget::SetShape, shSquare)
                                       .Prop("Active", &TGadget::Active, &TGadget::Active, false)
                                       .Prop("Port", &TGadget::Port, &TGadget::Port, 80)
                                       .Prop("Flags", &TGadget::Flags, &TGadget::Flags)
                                       .Prop("Caption", &TGadget::Caption, &TGadget::Caption)
                                       .Prop("Level", TypeInfoLevel(), &TGadget::Level, &TGadget::Level, 0)
                                       .Prop("Items", &TGadget::Items, &TGadget::SetItems)
                                       .Prop("Buddy", &TGadget::Buddy, &TGadget::SetBuddy)
                                       .Event("OnPing", &TGadget::OnPing)
                                       .Method("Ping", &TGadget::Ping)
                                       .Build();
    return info;
}

} // namespace demo

using namespace demo;

TEST(Properties, DescribedInDeclarationOrderAfterInheritedOnes) {
    std::vector<std::string> names;
    for (const TPropInfo* p : TGadget::StaticClassInfo().Properties()) names.push_back(p->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Count", "Shape", "Active", "Port", "Flags",
                                               "Caption", "Level", "Items", "Buddy", "OnPing"}));
    // An unknown name gives nullptr here, while the Get/Set functions throw for it.
    EXPECT_EQ(GetPropInfo(&TGadget::StaticClassInfo(), "nosuch"), nullptr);
}

TEST(Properties, AccessByNameGoesThroughTheSetters) {
    TGadget g(nullptr);
    // The lower-case "count" finds Count. The count of setter calls shows the value went through
    // SetCount and not to the field.
    SetOrdProp(&g, "count", 7);
    EXPECT_EQ(g.Count(), 7);
    EXPECT_EQ(g.setterCalls, 1);
    EXPECT_EQ(GetOrdProp(&g, "Count"), 7);

    EXPECT_EQ(GetEnumProp(&g, "Shape"), "shSquare");
    SetEnumProp(&g, "Shape", "shTriangle");
    EXPECT_EQ(g.Shape(), shTriangle);
    EXPECT_THROW(SetEnumProp(&g, "Shape", "shHexagon"), EPropertyError);

    // A bool property reads as the enum text "False" and accepts "true" in lower case.
    EXPECT_EQ(GetEnumProp(&g, "Active"), "False");
    SetEnumProp(&g, "Active", "true");
    EXPECT_TRUE(g.Active);

    EXPECT_EQ(GetSetProp(&g, "Flags"), "[flA,flC]");
    // Spaces and order inside the brackets are ignored. An unknown name or an empty element after
    // a comma throws.
    SetSetProp(&g, "Flags", "[ flD , flB ]");
    EXPECT_EQ(g.Flags, (TFlags{flB, flD}));
    SetSetProp(&g, "Flags", "[]");
    EXPECT_TRUE(g.Flags.Empty());
    EXPECT_THROW(SetSetProp(&g, "Flags", "[flZ]"), EPropertyError);
    EXPECT_THROW(SetSetProp(&g, "Flags", "[flA,]"), EPropertyError);

    SetStrProp(&g, "Caption", "Hello");
    EXPECT_EQ(GetStrProp(&g, "Caption"), "Hello");

    TStringList source;
    source.Add("one");
    SetObjectProp(&g, "Items", &source);
    // The list's contents were copied into the gadget's own list, so the object returned is not
    // the source.
    EXPECT_EQ(g.Items()->Text(), "one\n"); // owned persistent: assigned, not replaced
    EXPECT_NE(GetObjectProp(&g, "Items"), &source);

    TGadget buddy(nullptr);
    SetObjectProp(&g, "Buddy", &buddy);
    EXPECT_EQ(g.Buddy(), &buddy);
    // A TStringList is not a TGadget, so it cannot be set as Buddy.
    EXPECT_THROW(SetObjectProp(&g, "Buddy", &source), EPropertyError);
}

TEST(Properties, WrongKindOrMissingPropertyIsAnError) {
    TGadget g(nullptr);
    // Caption is a string property, so the ordinal getter refuses it; Count is ordinal, so the
    // string getter refuses it.
    EXPECT_THROW(GetOrdProp(&g, "Caption"), EPropertyError);
    EXPECT_THROW(GetStrProp(&g, "Count"), EPropertyError);
    EXPECT_THROW(SetOrdProp(&g, "Missing", 1), EPropertyError);
    EXPECT_THROW(GetSetProp(&g, "Shape"), EPropertyError);
}

TEST(Properties, EventsFireOnlyWhenAssignedAndKeepTheHandlerName) {
    TGadget g(nullptr);
    g.OnPing(&g); // unassigned: nothing happens
    // Found with a lower-case name; Bind pairs the published method with the object it runs on.
    const TPublishedMethod* m = g.ClassType()->FindMethod("ping");
    ASSERT_NE(m, nullptr);
    SetMethodProp(&g, "OnPing", m->Bind(&g));
    g.OnPing(&g);
    EXPECT_EQ(g.pings, 1);
    // The event keeps the handler's published name and the bound object as Data.
    EXPECT_EQ(GetMethodProp(&g, "OnPing").Name, "Ping");
    EXPECT_EQ(g.OnPing.Data(), &g);

    // The std::any holds a function<void(int)>, which is not the event's signature, so the set
    // throws EInvalidCast. An empty TMethod then unassigns the event.
    TMethod wrong{"Bad", std::any(std::function<void(int)>([](int) {})), nullptr};
    EXPECT_THROW(SetMethodProp(&g, "OnPing", wrong), EInvalidCast);
    SetMethodProp(&g, "OnPing", TMethod{});
    EXPECT_FALSE(g.OnPing.Assigned());
}

TEST(Properties, DefaultsDecideWhatIsStored) {
    TGadget g(nullptr);
    struct Row {
        const char* prop;
        bool storedInitially;
    };
    const Row rows[] = {
        {"Count", false}, {"Shape", false},  {"Active", false}, {"Port", false}, {"Flags", true}, // no default
        {"Caption", true}, {"Level", false}, {"Buddy", false},  {"OnPing", false},
    };
    // By this table, a value equal to its default is not stored. Flags and Caption, which have no
    // default, are stored, while an unset Buddy and an unassigned OnPing are not.
    for (const Row& r : rows)
        EXPECT_EQ(IsStoredProp(&g, *GetPropInfo(&g, r.prop)), r.storedInitially) << r.prop;
    // 81 differs from Port's default of 80, so Port is now stored.
    SetOrdProp(&g, "Port", 81);
    EXPECT_TRUE(IsStoredProp(&g, *GetPropInfo(&g, "Port")));
}

TEST(Properties, IntegerRangesAndIdentifiersComeFromTheType) {
    const TPropInfo* port = GetPropInfo(&TGadget::StaticClassInfo(), "Port");
    // Port is a uint16_t field, so its deduced type's MaxValue is 65535.
    EXPECT_EQ(port->PropType->MaxValue, 65535);
    const TPropInfo* level = GetPropInfo(&TGadget::StaticClassInfo(), "Level");
    std::string name;
    ASSERT_TRUE(level->PropType->IntToIdent(100, name));
    EXPECT_EQ(name, "lvMax");
    EXPECT_FALSE(level->PropType->IntToIdent(5, name));
}

