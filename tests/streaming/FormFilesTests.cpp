/*
 * Checks that form text is written and read back faithfully through the registered test classes.
 * BuildForm builds in code the form whose exact text is kFormText. The tests cover
 * declaration-order writing, skipped defaults and setters called in file order, with Loaded
 * running once per component afterwards. They also cover reference fixing after the whole file,
 * case-insensitive names in large forms, filling existing roots, and the stream and file variants.
 * Deep nesting, defined lists, integer notations and a defined property writing the wrong number
 * of values are tested last. The shared Log records setter and Loaded calls and is cleared before
 * each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "FormTestClasses.h"

using namespace vcl;
using namespace formtest;

namespace {

// Registers the test classes and empties Log, so each test's log expectations see only its own
// calls.
class FormFiles : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFormTestClasses();
        Log().clear();
    }
};

// Returns null when no component has that name or when it is not a T.
template <class T> T* Find(TComponent* root, const char* name) {
    return dynamic_cast<T*>(root->FindComponent(name));
}

// A form that uses every kind of property, built in code.
std::unique_ptr<TMainForm> BuildForm() {
    // Every component is owned by f, but Parent decides nesting in the text: Button1 is parented
    // to Panel1 and so is written inside it.
    auto form = std::make_unique<TMainForm>(nullptr);
    TMainForm* f = form.get();
    f->SetName("MainForm");
    f->SetCaption("Main");
    f->SetVersion(3);
    auto* timer = new TTestTimer(f);
    timer->SetName("Timer1");
    timer->Interval = 250;
    // Binds the root's published method TimerTick; the writer stores it by name as "OnTimer =
    // TimerTick".
    SetMethodProp(timer, "OnTimer", f->ClassType()->FindMethod("TimerTick")->Bind(f));
    auto* panel = new TTestControl(f);
    panel->SetName("Panel1");
    panel->SetParent(f);
    panel->SetLeft(8);
    panel->SetTop(16);
    // The quote is doubled and CR LF becomes #13#10 in the text: 'It''s a panel'#13#10'second
    // line'.
    panel->SetCaption("It's a panel\r\nsecond line");
    panel->SetColor(tcRed);
    auto* b1 = new TTestButton(f);
    b1->SetName("Button1");
    b1->SetParent(panel);
    auto* b2 = new TTestButton(f);
    b2->SetName("Button2");
    b2->SetParent(f);
    b1->SetVisible(false);
    b1->SetShape(tsTriangle);
    b1->SetPort(8080);
    b1->SetOptions({tfBold, tfItalic});
    b1->SetGroupIndex(1);
    b1->SetDown(true);
    b1->Font()->SetHeight(-13);
    b1->Font()->SetStyle({tfUnderline});
    b1->Font()->SetColor(tcRed);
    b1->Font()->SetName("Mono");
    // The bytes i * 7 are cut to 8 bits: i = 37 gives 259, stored as 3 ("03"), and i = 39 gives
    // 273, stored as 17 ("11"). The 40 bytes are written as 32 per line, then 8.
    for (int i = 0; i < 40; ++i)
        b1->Font()->Data.push_back(static_cast<uint8_t>(i * 7));
    b1->Items()->Add("one");
    b1->Items()->Add("two's");
    // UTF-8 bytes; kFormText shows them as literal characters inside the quotes, not as # codes.
    b1->Items()->Add("gr\xC3\xBC\xC3\x9F \xE2\x82\xAC");
    b1->SetBuddy(b2); // refers to a component written after it
    SetMethodProp(b1, "OnClick", f->ClassType()->FindMethod("ButtonClick")->Bind(f));
    // 70 characters plus a tab and "end". The writer splits the caption into a 64-character piece
    // and 'xxxxxx'#9'end' joined by +, and the "end" inside the string does not close the object.
    b2->SetCaption(std::string(70, 'x') + "\tend");
    // A colour with no name is written as its decimal value: 0x123456 = 1193046.
    b2->SetColor(0x123456);
    b2->SetOptions({});
    b2->SetBuddy(panel);
    // Set last in code, yet written second in kFormText: the writer follows declaration order
    // (Caption, ActiveControl, Version, OnShow), not the order of the setter calls.
    f->SetActiveControl(b2);
    SetMethodProp(f, "OnShow", f->ClassType()->FindMethod("FormShow")->Bind(f));
    return form;
}

// Timer1's "Icon = {}" is an empty binary block; reading it calls the timer's icon reader once and
// leaves Icon empty.
const char* const kFormText = R"(object MainForm: TMainForm
  Caption = 'Main'
  ActiveControl = Button2
  Version = 3
  OnShow = FormShow
  object Timer1: TTestTimer
    Interval = 250
    OnTimer = TimerTick
    Icon = {}
  end
  object Panel1: TTestControl
    Left = 8
    Top = 16
    Caption = 'It''s a panel'#13#10'second line'
    Color = tcRed
    object Button1: TTestButton
      Visible = False
      Shape = tsTriangle
      Port = 8080
      Options = [tfBold, tfItalic]
      GroupIndex = 1
      Down = True
      Font.Height = -13
      Font.Style = [tfUnderline]
      Font.Color = tcRed
      Font.Name = 'Mono'
      Font.Data = {
        00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9
        E0E7EEF5FC030A11}
      Items.Strings = (
        'one'
        'two''s'
        'grüß €')
      Buddy = Button2
      OnClick = ButtonClick
    end
  end
  object Button2: TTestButton
    Caption =
      'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' +
      'xxxxxx'#9'end'
    Color = 1193046
    Options = []
    Buddy = Panel1
  end
end
)";

} // namespace

// csWriting must be cleared once writing ends.
TEST_F(FormFiles, WritesEveryPropertyKindInDeclarationOrder) {
    auto form = BuildForm();
    EXPECT_EQ(WriteComponentToText(form.get()), kFormText);
    EXPECT_FALSE(form->ComponentState().Contains(csWriting));
}

// Reads kFormText with no owner and rewrites it identically, then checks each value. Timer
// Enabled, absent from the text, keeps its initial true.
TEST_F(FormFiles, RoundTripKeepsEveryValueAndTheText) {
    std::unique_ptr<TComponent> root(ReadComponentFromText(kFormText, nullptr));
    auto* f = dynamic_cast<TMainForm*>(root.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(WriteComponentToText(f), kFormText);

    EXPECT_EQ(f->Name(), "MainForm");
    EXPECT_EQ(f->Caption(), "Main");
    EXPECT_EQ(f->Version(), 3);
    auto* timer = Find<TTestTimer>(f, "Timer1");
    auto* panel = Find<TTestControl>(f, "Panel1");
    auto* b1 = Find<TTestButton>(f, "Button1");
    auto* b2 = Find<TTestButton>(f, "Button2");
    ASSERT_TRUE(timer && panel && b1 && b2);
    EXPECT_EQ(f->ComponentCount(), 4);
    EXPECT_EQ(timer->Interval, 250);
    EXPECT_EQ(timer->iconReads, 1);
    EXPECT_TRUE(timer->Icon.empty());
    EXPECT_TRUE(timer->Enabled);
    EXPECT_EQ(panel->Parent(), f);
    EXPECT_EQ(b1->Parent(), panel);
    EXPECT_EQ(b2->Parent(), f);
    EXPECT_EQ(panel->Left(), 8);
    EXPECT_EQ(panel->Top(), 16);
    EXPECT_EQ(panel->Caption(), "It's a panel\r\nsecond line");
    EXPECT_EQ(panel->Color(), tcRed);
    EXPECT_FALSE(b1->Visible());
    EXPECT_EQ(b1->Shape(), tsTriangle);
    EXPECT_EQ(b1->Port(), 8080);
    EXPECT_EQ(b1->Options(), (TTestFontStyles{tfBold, tfItalic}));
    EXPECT_EQ(b1->GroupIndex(), 1);
    EXPECT_TRUE(b1->Down());
    EXPECT_EQ(b1->Font()->Height(), -13);
    EXPECT_EQ(b1->Font()->Style(), TTestFontStyles{tfUnderline});
    EXPECT_EQ(b1->Font()->Color(), tcRed);
    EXPECT_EQ(b1->Font()->Name(), "Mono");
    ASSERT_EQ(b1->Font()->Data.size(), 40u);
    EXPECT_EQ(b1->Font()->Data[39], static_cast<uint8_t>(39 * 7));
    ASSERT_EQ(b1->Items()->Count(), 3);
    EXPECT_EQ(b1->Items()->Get(1), "two's");
    EXPECT_EQ(b1->Items()->Get(2), "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC");
    EXPECT_EQ(b1->Buddy(), b2);
    EXPECT_EQ(b2->Buddy(), panel);
    EXPECT_EQ(b2->Caption(), std::string(70, 'x') + "\tend");
    EXPECT_EQ(b2->Color(), 0x123456);
    EXPECT_TRUE(b2->Options().Empty());
    EXPECT_EQ(f->ActiveControl(), b2);

    // Events are bound to the root's published methods.
    b1->OnClick(b1);
    ASSERT_EQ(f->clicks.size(), 1u);
    EXPECT_EQ(f->clicks[0], b1);
    f->OnShow(f);
    timer->OnTimer(timer);
    EXPECT_EQ(f->shows, 1);
    EXPECT_EQ(f->ticks, 1);
}

TEST_F(FormFiles, DefaultsAreSkippedAndPropertiesWithoutOneAlwaysWritten) {
    TTestForm form(nullptr);
    form.SetName("Form1");
    auto* b = new TTestButton(&form);
    b->SetName("B");
    b->SetParent(&form);
    // Version and Options have no declared default: written even at their initial values (0 and
    // [tfBold]); everything else equals its default and is left out, also Font and Items.
    EXPECT_EQ(WriteComponentToText(&form), "object Form1: TTestForm\n"
                                           "  Version = 0\n"
                                           "  object B: TTestButton\n"
                                           "    Options = [tfBold]\n"
                                           "  end\n"
                                           "end\n");
    // Left goes from 1 back to 0 and is skipped again: the writer compares against the default,
    // not against whether the value was ever changed.
    b->SetLeft(1);
    b->SetLeft(0); // back to the default: skipped again
    // Font.Height -12 differs from the font's default, so Font now appears, as one dotted line.
    b->Font()->SetHeight(-12);
    // Port was left out at its initial value but is written at 0, so 0 is not its default.
    b->SetPort(0);
    EXPECT_EQ(WriteComponentToText(&form), "object Form1: TTestForm\n"
                                           "  Version = 0\n"
                                           "  object B: TTestButton\n"
                                           "    Port = 0\n"
                                           "    Options = [tfBold]\n"
                                           "    Font.Height = -12\n"
                                           "  end\n"
                                           "end\n");
}

TEST_F(FormFiles, PropertiesArriveThroughSettersInFileOrder) {
    // Down before GroupIndex is ignored (the group is still 0); after it, it sticks.
    const char* text = "object F: TTestForm\n"
                       "  object A: TTestButton\n"
                       "    Down = True\n"
                       "    GroupIndex = 1\n"
                       "    Top = 2\n"
                       "    Left = 1\n"
                       "    Font.Style = [tfBold]\n"
                       "    Font.Height = 9\n"
                       "  end\n"
                       "  object B: TTestButton\n"
                       "    GroupIndex = 1\n"
                       "    Down = True\n"
                       "  end\n"
                       "end\n";
    std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
    EXPECT_FALSE(Find<TTestButton>(root.get(), "A")->Down());
    EXPECT_TRUE(Find<TTestButton>(root.get(), "B")->Down());
    // Setters run in file order, even when Down comes before GroupIndex. Font's sub-properties log
    // without an owner prefix. Loaded runs only after the whole text, root first.
    EXPECT_EQ(Log(), (std::vector<std::string>{"A.Down", "A.GroupIndex", "A.Top", "A.Left", "Font.Style",
                                               "Font.Height", "B.GroupIndex", "B.Down", "Loaded:F",
                                               "Loaded:A", "Loaded:B"}));
}

// Root F's Caption comes after its children in the file. Its setter still runs while loading, and
// the Loaded order (F, P, Inner, T) is creation order.
TEST_F(FormFiles, LoadingStateDuringReadingAndLoadedOnceAfterwardsInCreationOrder) {
    const char* text = "object F: TTestForm\n"
                       "  object P: TTestControl\n"
                       "    Caption = 'p'\n"
                       "    object Inner: TTestButton\n"
                       "      Caption = 'i'\n"
                       "    end\n"
                       "  end\n"
                       "  object T: TTestTimer\n"
                       "  end\n"
                       "  Caption = 'f'\n"
                       "end\n";
    std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
    auto* f = dynamic_cast<TTestForm*>(root.get());
    auto* p = Find<TTestControl>(f, "P");
    auto* inner = Find<TTestButton>(f, "Inner");
    auto* t = Find<TTestTimer>(f, "T");
    ASSERT_TRUE(f && p && inner && t);
    for (TTestControl* c : {static_cast<TTestControl*>(f), p, static_cast<TTestControl*>(inner)}) {
        EXPECT_TRUE(c->captionSetWhileLoading) << c->Name();
        EXPECT_EQ(c->loadedCount, 1) << c->Name();
        EXPECT_FALSE(c->Loading()) << c->Name();
        EXPECT_FALSE(c->ComponentState().Contains(csReading)) << c->Name();
    }
    // P and Inner were created while their owner was already loading.
    EXPECT_TRUE(p->ownerLoadingAtCreate);
    EXPECT_TRUE(inner->ownerLoadingAtCreate);
    EXPECT_EQ(t->loadedCount, 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"P.Caption", "Inner.Caption", "F.Caption", "Loaded:F",
                                               "Loaded:P", "Loaded:Inner", "Loaded:T"}));
}

TEST_F(FormFiles, ReferencesResolveAfterTheWholeFileAndClearOnRemoval) {
    const char* text = "object F: TTestForm\n"
                       "  ActiveControl = b\n" // forward, case-insensitive
                       "  object A: TTestButton\n"
                       "    Buddy = F\n" // the root itself
                       "  end\n"
                       "  object B: TTestButton\n"
                       "    Buddy = F.A\n" // Owner.Name with the root's own name
                       "  end\n"
                       "  object C: TTestButton\n"
                       "    Buddy = nil\n"
                       "  end\n"
                       "end\n";
    std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
    auto* f = dynamic_cast<TTestForm*>(root.get());
    auto* a = Find<TTestButton>(f, "A");
    auto* b = Find<TTestButton>(f, "B");
    EXPECT_EQ(f->ActiveControl(), b);
    EXPECT_EQ(a->Buddy(), f);
    EXPECT_EQ(b->Buddy(), a);
    EXPECT_EQ(Find<TTestButton>(f, "C")->Buddy(), nullptr);
    // References are set after every object has been read and before Loaded.
    std::vector<std::string>& log = Log();
    // Index of the first entry equal to s, or log.size() when it is absent.
    auto pos = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
    // ActiveControl comes first in the file but is logged after C.Buddy, the last property read,
    // so references are set only after the whole file.
    EXPECT_GT(pos("F.ActiveControl"), pos("C.Buddy"));
    EXPECT_LT(pos("F.ActiveControl"), pos("Loaded:F"));

    delete a; // opRemove clears what referred to A
    EXPECT_EQ(b->Buddy(), nullptr);
    // Deleting Button B clears the root's ActiveControl, as deleting A cleared B's Buddy.
    delete b;
    EXPECT_EQ(f->ActiveControl(), nullptr);
}

// A form with more components than an owner scans by name (its names go through the index): property
// names, dotted names and references in any letter case, references forward and backward; a
// duplicate name, a missing reference and an Owner.Name of another form are errors at their line.
TEST_F(FormFiles, LargeFormsResolveNamesInAnyCase) {
    const int count = 300;
    // Builds count buttons, 5 lines each. For example, i = 0 gives "left = 0", "font.HEIGHT = -0"
    // and "Buddy = f.button1". i = 299 gives "LEFT = 299" and "Buddy = BUTTON298", with no prefix
    // because 299 % 3 = 2.
    auto text = [&](const std::string& extra) {
        std::string s = "object F: TTestForm\n";
        for (int i = 0; i < count; ++i) {
            s += "  object Button" + std::to_string(i) + ": TTestButton\n";
            s += i % 2 ? "    LEFT = " : "    left = ";
            s += std::to_string(i) + "\n    font.HEIGHT = -" + std::to_string(i) + "\n";
            // Odd buttons point back, even ones forward; every third through the root's name.
            s += "    Buddy = " + std::string(i % 3 ? "" : "f.") + (i % 2 ? "BUTTON" : "button") +
                 std::to_string(i % 2 ? i - 1 : (i + 1) % count) + "\n  end\n";
        }
        // `extra` is inserted after the last button, before the root's closing "end".
        return s + extra + "end\n";
    };
    std::unique_ptr<TComponent> root(ReadComponentFromText(text(""), nullptr));
    // All 300 buttons are owned by the root, and Components keeps the order they were read.
    ASSERT_EQ(root->ComponentCount(), count);
    for (int i = 0; i < count; ++i) {
        auto* b = dynamic_cast<TTestButton*>(root->Components(i)); // in creation order
        ASSERT_NE(b, nullptr) << i;
        // A lookup in a third letter case finds each button.
        EXPECT_EQ(root->FindComponent("bUTTON" + std::to_string(i)), b);
        EXPECT_EQ(b->Left(), i);
        EXPECT_EQ(b->Font()->Height(), -i);
        const int buddy = i % 2 ? i - 1 : (i + 1) % count;
        EXPECT_EQ(b->Buddy(), root->Components(buddy)) << i;
    }

    struct Row {
        const char* name;
        const char* extra;
        int line; // of the error, counted from the first line of extra
        const char* message;
    };
    const Row rows[] = {
        {"DuplicateName", "  object BUTTON7: TTestButton\n  end\n", 0, "already exists"},
        {"MissingReference", "  object Last: TTestButton\n    Buddy = Button300\n  end\n", 1,
         "unresolved reference to 'Button300'"},
        {"OtherForm", "  object Last: TTestButton\n    Buddy = G.Button1\n  end\n", 1,
         "unresolved reference to 'G.Button1'"},
    };
    const int firstExtraLine = 5 * count + 2;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        try {
            delete ReadComponentFromText(text(r.extra), nullptr);
            ADD_FAILURE() << "read without error";
        } catch (const EReadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(r.message), std::string::npos) << what;
            EXPECT_EQ(what.rfind("line " + std::to_string(firstExtraLine + r.line) + ",", 0), 0u) << what;
        }
    }
}

// Buddy points to a component owned by another root, so the writer qualifies it as Other.Shared.
// Reading that text fails, because the reader resolves names only within its own root.
TEST_F(FormFiles, ReferenceToAComponentOfAnotherRootIsWrittenWithItsOwner) {
    TTestForm other(nullptr);
    other.SetName("Other");
    auto* target = new TTestControl(&other);
    target->SetName("Shared");
    TTestForm form(nullptr);
    form.SetName("F");
    auto* b = new TTestButton(&form);
    b->SetName("B");
    b->SetParent(&form);
    b->SetBuddy(target);
    std::string text = WriteComponentToText(&form);
    EXPECT_NE(text.find("    Buddy = Other.Shared\n"), std::string::npos) << text;
    // The reader knows only its own root: such a reference is an error, not a silent nil.
    try {
        delete ReadComponentFromText(text, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_NE(std::string(e.what()).find("unresolved reference to 'Other.Shared'"), std::string::npos)
            << e.what();
    }
}

// Fills a TMainForm from text naming its base class TTestForm. The existing root keeps its
// identity, takes the file's name, caption and event, and gains B.
TEST_F(FormFiles, FillingAnExistingRootKeepsItAndAcceptsItsBaseClassName) {
    TMainForm form(nullptr);
    auto* existing = new TTestTimer(&form);
    existing->SetName("Existing");
    const char* text = "object Main: TTestForm\n"
                       "  Caption = 'filled'\n"
                       "  OnShow = FormShow\n"
                       "  object B: TTestButton\n"
                       "  end\n"
                       "  inherited Existing: TTestTimer\n"
                       "    Interval = 4\n"
                       "  end\n"
                       "  inline Existing: TTestTimer\n"
                       "    Interval = 5\n"
                       "  end\n"
                       "end\n";
    EXPECT_EQ(ReadComponentFromText(text, &form, fillRoot), &form);
    EXPECT_EQ(form.Name(), "Main");
    EXPECT_EQ(form.Caption(), "filled");
    EXPECT_EQ(form.ComponentCount(), 2);
    // inherited and inline fill the existing component, not a duplicate, and load it once
    EXPECT_EQ(existing->Interval, 5);
    EXPECT_EQ(existing->loadedCount, 1);
    EXPECT_EQ(form.loadedCount, 1);
    EXPECT_FALSE(form.Loading());
    form.OnShow(&form);
    EXPECT_EQ(form.shows, 1);
}

// The stream round trip and the file round trip, filling a fresh TMainForm, must both reproduce
// kFormText exactly.
TEST_F(FormFiles, StreamAndFileVariantsCarryTheSameText) {
    auto form = BuildForm();
    TMemoryStream stream;
    WriteComponent(stream, form.get());
    stream.SetPosition(0);
    std::unique_ptr<TComponent> fromStream(ReadComponent(stream, nullptr));
    EXPECT_EQ(WriteComponentToText(fromStream.get()), kFormText);

    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("formfiles-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".txt");
    WriteComponentToFile(path.string(), form.get());
    TMainForm filled(nullptr);
    ReadComponentFromFile(path.string(), &filled, fillRoot);
    std::filesystem::remove(path);
    EXPECT_EQ(WriteComponentToText(&filled), kFormText);
    // The file was removed above, so opening it raises EFOpenError instead of a read error.
    EXPECT_THROW(ReadComponentFromFile(path.string(), nullptr), EFOpenError);
}

// The input has no indentation and the reader does not need it. Each C(i) is parented to C(i-1),
// so C199 is written at depth 200 with 2 spaces per level, which is 400 spaces.
TEST_F(FormFiles, DeepButValidNestingIsReadAndWritten) {
    std::string text = "object F: TTestForm\n";
    const int depth = 200;
    for (int i = 0; i < depth; ++i)
        text += "object C" + std::to_string(i) + ": TTestControl\n";
    for (int i = 0; i < depth; ++i)
        text += "end\n";
    text += "end\n";
    std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
    EXPECT_EQ(root->ComponentCount(), depth);
    EXPECT_EQ(Find<TTestControl>(root.get(), "C199")->Parent(), Find<TTestControl>(root.get(), "C198"));
    std::string written = WriteComponentToText(root.get());
    EXPECT_NE(written.find(std::string(400, ' ') + "object C199: TTestControl\n"), std::string::npos);
}

// Settings logs each read value with a type tag and prints floats with six decimals. The rewritten
// text must equal the input, so forms such as 1e+20 and the nested () come back as they were
// written.
TEST_F(FormFiles, DefinedListsCarryEveryValueKindAndNest) {
    const char* text = "object F: TTestForm\n"
                       "  Version = 0\n"
                       "  Settings = (\n"
                       "    5\n"
                       "    -1.5\n"
                       "    'abc'\n"
                       "    True\n"
                       "    False\n"
                       "    someIdent\n"
                       "    (\n"
                       "      2.0\n"
                       "      ())\n"
                       "    1e+20)\n"
                       "end\n";
    std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
    auto* f = dynamic_cast<TTestForm*>(root.get());
    EXPECT_EQ(f->Settings,
              (std::vector<std::string>{"(", "i:5", "f:-1.500000", "s:abc", "b:1", "b:0", "id:someIdent", "(",
                                        "f:2.000000", "(", ")", ")", "f:100000000000000000000.000000", ")"}));
    EXPECT_EQ(WriteComponentToText(f), text);
}

// Each row sets one property of button B with a given notation. "$8000000F" is read above the
// signed 32-bit range and still maps to tcFace; an identifier matches in any letter case
// ("TCRED").
TEST_F(FormFiles, IntegerFormsAndRanges) {
    struct Row {
        const char* name;
        const char* prop;
        const char* value;
        int64_t expected;
    } rows[] = {
        {"hex", "Left", "$10", 16},
        {"negative hex", "Left", "-$10", -16},
        {"hex above the signed range wraps", "Color", "$8000000F", tcFace},
        {"lowest integer", "Left", "-2147483648", INT32_MIN},
        {"word maximum", "Port", "$FFFF", 65535},
        {"identifier", "Color", "TCRED", tcRed},
    };
    for (const Row& r : rows) {
        std::string text = std::string("object F: TTestForm\n  object B: TTestButton\n    ") + r.prop +
                           " = " + r.value + "\n  end\nend\n";
        std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
        EXPECT_EQ(GetOrdProp(root->FindComponent("B"), r.prop), r.expected) << r.name;
    }
}

namespace {
// A persistent whose DefineProperties writer breaks the one-value rule.
class TBadWriterForm : public TTestForm {
    VCL_CLASS(TBadWriterForm, TTestForm)
public:
    using TTestForm::TTestForm;
    int values = 0;
    void DefineProperties(TFiler& filer) override {
        filer.DefineProperty(
            "Bad", nullptr,
            [this](TWriter& w) {
                for (int i = 0; i < values; ++i)
                    w.WriteInteger(i);
            },
            true);
    }
};
// Registers the class under the name "TBadWriterForm".
const TClassInfo& TBadWriterForm::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TBadWriterForm>("TBadWriterForm").Build();
    return info;
}
} // namespace

// Zero values and two values each raise EWriteError and leave csWriting cleared. One value writes
// "Bad = 0" under a header with only the class name, since the form has no name.
TEST_F(FormFiles, DefinedPropertyWritingNoneOrTwoValuesIsAWriteError) {
    TBadWriterForm form(nullptr);
    form.values = 0;
    EXPECT_THROW(WriteComponentToText(&form), EWriteError);
    EXPECT_FALSE(form.ComponentState().Contains(csWriting));
    form.values = 2;
    EXPECT_THROW(WriteComponentToText(&form), EWriteError);
    form.values = 1;
    EXPECT_EQ(WriteComponentToText(&form), "object TBadWriterForm\n  Version = 0\n  Bad = 0\nend\n");
}
