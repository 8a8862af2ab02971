// Palette registration: RegisterComponents keeps the order of the calls, puts a class on one page
// only, and makes the classes known to the class registry.
#include <gtest/gtest.h>

#include "core/ClassBuilder.h"
#include "core/ClassRegistry.h"
#include "core/Component.h"
#include "design/DesignRegistry.h"

using namespace vcl;

namespace {

// Defines a bare TComponent descendant whose class info has only a name. The inherited owner
// constructor lets the registry's Create build one.
#define PALETTE_TEST_CLASS(Name)                                                                             \
    class Name : public TComponent {                                                                         \
        VCL_CLASS(Name, TComponent)                                                                          \
    public:                                                                                                  \
        using TComponent::TComponent;                                                                        \
    };                                                                                                       \
    const TClassInfo& Name::StaticClassInfo() {                                                              \
        static const TClassInfo info = ClassBuilder<Name>(#Name).Build();                                    \
        return info;                                                                                         \
    }
PALETTE_TEST_CLASS(TPalOne)
PALETTE_TEST_CLASS(TPalTwo)
PALETTE_TEST_CLASS(TPalThree)
PALETTE_TEST_CLASS(TPalFour)

std::vector<std::string> Names(const std::vector<TClass>& classes) {
    std::vector<std::string> out;
    // TClass is used as a pointer to TClassInfo, and Names turns a class list into names for
    // comparison.
    for (TClass c : classes) out.push_back(c->Name);
    return out;
}

// Each test leaves the palette and class registry as it found them.
class Palette : public ::testing::Test {
protected:
    // The palette and the class registry outlive a single test. Without this cleanup a class
    // registered earlier would still be found, and the first GetClass check of
    // RegistrationAlsoRegistersWithTheClassRegistry would fail.
    void TearDown() override {
        for (TClass c : {&TPalOne::StaticClassInfo(), &TPalTwo::StaticClassInfo(), &TPalThree::StaticClassInfo(),
                         &TPalFour::StaticClassInfo()}) {
            UnRegisterPaletteClass(c);
            UnRegisterClass(*c);
        }
    }
};

} // namespace

TEST_F(Palette, ClassesAppearInTheOrderOfTheCalls) {
    // The listing follows the order of the calls, not the order of the names: TPalTwo comes before
    // TPalOne.
    RegisterComponents("Brantwick", {&TPalTwo::StaticClassInfo()});
    RegisterComponents("Brantwick", {&TPalOne::StaticClassInfo()});
    RegisterComponents("Brantwick", {&TPalThree::StaticClassInfo(), &TPalFour::StaticClassInfo()});
    EXPECT_EQ(Names(PaletteClasses("Brantwick")), (std::vector<std::string>{"TPalTwo", "TPalOne", "TPalThree", "TPalFour"}));
    // Page names are matched ignoring case, and an unknown page gives an empty list.
    EXPECT_EQ(Names(PaletteClasses("brantwick")), Names(PaletteClasses("Brantwick"))); // page names ignore case
    EXPECT_TRUE(PaletteClasses("Nowhere").empty());
}

TEST_F(Palette, RegistrationAlsoRegistersWithTheClassRegistry) {
    // TPalOne is not known by name until RegisterComponents adds it. After that, FindClass returns
    // the very same class info.
    EXPECT_EQ(GetClass("TPalOne"), nullptr);
    RegisterComponents("Brantwick", {&TPalOne::StaticClassInfo()});
    EXPECT_EQ(FindClass("TPalOne"), &TPalOne::StaticClassInfo());
    TComponent owner(nullptr);
    EXPECT_NE(dynamic_cast<TPalOne*>(FindClass("TPalOne")->Create(&owner)), nullptr);
}

TEST_F(Palette, PagesKeepTheirCreationOrderAndEmptyPagesGo) {
    RegisterComponents("Zeta", {&TPalOne::StaticClassInfo()});
    RegisterComponents("Alpha", {&TPalTwo::StaticClassInfo()});
    RegisterComponents("Zeta", {&TPalThree::StaticClassInfo()});
    auto pages = PalettePages();
    // Zeta was created first, so it precedes Alpha although it comes later in the alphabet.
    const auto zeta = std::find(pages.begin(), pages.end(), "Zeta");
    const auto alpha = std::find(pages.begin(), pages.end(), "Alpha");
    ASSERT_NE(zeta, pages.end());
    ASSERT_NE(alpha, pages.end());
    EXPECT_LT(zeta, alpha);
    EXPECT_EQ(PalettePageOf(&TPalThree::StaticClassInfo()), "Zeta");
    // Removing Alpha's only class drops the page, and a class on no page reports "".
    UnRegisterPaletteClass(&TPalTwo::StaticClassInfo());
    pages = PalettePages();
    EXPECT_EQ(std::find(pages.begin(), pages.end(), "Alpha"), pages.end());
    EXPECT_EQ(PalettePageOf(&TPalTwo::StaticClassInfo()), "");
}

TEST_F(Palette, AClassStaysOnItsFirstPageAndPlace) {
    RegisterComponents("Brantwick", {&TPalOne::StaticClassInfo()});
    RegisterComponents("Brantwick", {&TPalTwo::StaticClassInfo()});
    // Registering TPalOne again, on its own page or on another, keeps it in its first place. The
    // page "Other" is never created.
    RegisterComponents("Brantwick", {&TPalOne::StaticClassInfo()});
    RegisterComponents("Other", {&TPalOne::StaticClassInfo()});
    EXPECT_EQ(Names(PaletteClasses("Brantwick")), (std::vector<std::string>{"TPalOne", "TPalTwo"}));
    EXPECT_TRUE(PaletteClasses("Other").empty());
}

TEST_F(Palette, RefusesNullClassesAndNamelessPages) {
    // An empty page name or any null class makes the whole call throw. TPalOne, listed before the
    // null, still ends up on no page.
    EXPECT_THROW(RegisterComponents("", {&TPalOne::StaticClassInfo()}), EComponentError);
    EXPECT_THROW(RegisterComponents("Brantwick", {&TPalOne::StaticClassInfo(), nullptr}), EComponentError);
    EXPECT_EQ(PalettePageOf(&TPalOne::StaticClassInfo()), ""); // nothing half-registered
}

TEST_F(Palette, ModuleSweepRemovesOnlyMatchingClasses) {
    RegisterComponents("Brantwick", {&TPalOne::StaticClassInfo(), &TPalTwo::StaticClassInfo()});
    const void* gone = &TPalOne::StaticClassInfo();
    // The predicate is given each registered class as an untyped pointer and returns true for
    // those to remove.
    UnRegisterDesignItems([gone](const void* p) { return p == gone; });
    EXPECT_EQ(Names(PaletteClasses("Brantwick")), (std::vector<std::string>{"TPalTwo"}));
}
