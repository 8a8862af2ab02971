// A form file as the class library writes a dialog (PixelsPerInch, TextHeight, OldCreateOrder,
// anchors, the platform's controls): read, kept and written back stably; the same file with what
// later versions add fails by default and reads with the skip handler; a form designed at another
// pixel density is scaled to the screen's.
#include <algorithm>

#include "ControlsSupport.h"

namespace ctltest {
namespace {

// A form class the reader can build from the text's "object PrefsDlg: TPrefsDlg" line. Created
// counts runs of FormCreate, which the text binds by name through OnCreate. A count of 1 after a
// read shows the handler was looked up and called exactly once.
class TPrefsDlg : public TForm {
    VCL_CLASS(TPrefsDlg, TForm)
public:
    explicit TPrefsDlg(TComponent* owner) : TForm(owner) {}
    int Created = 0;
    void FormCreate(TObject*) { ++Created; }
};

// Built once in a function-local static. Publishing FormCreate under its name is what lets
// "OnCreate = FormCreate" in the text resolve to this method.
const TClassInfo& TPrefsDlg::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TPrefsDlg>("TPrefsDlg").Method("FormCreate", &TPrefsDlg::FormCreate).Build();
    return info;
}
// Registered during static initialisation, so every test below can read TPrefsDlg from text
// without registering it first.
TClassRegistration registerPrefsDlg(TPrefsDlg::StaticClassInfo());

// The exact lines matter: LaterVersionText anchors its insertions on them, and the expected line
// numbers in laterLines count from them, so any edit here shifts those numbers.
const std::string dialogText = R"(object PrefsDlg: TPrefsDlg
  Left = 245
  Top = 108
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Preferences'
  ClientHeight = 213
  ClientWidth = 337
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  AutoScroll = False
  HelpFile = 'prefs.hlp'
  OldCreateOrder = False
  Position = poScreenCenter
  ShowHint = True
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object NameLabel: TLabel
    Left = 8
    Top = 12
    Width = 31
    Height = 13
    Caption = '&Name:'
    FocusControl = NameEdit
  end
  object NameEdit: TEdit
    Left = 64
    Top = 8
    Width = 265
    Height = 21
    Hint = 'The name shown in the title'
    Anchors = [akLeft, akTop, akRight]
    HelpContext = 12
    ParentShowHint = False
    ShowHint = True
    TabOrder = 0
    Text = 'Untitled'
  end
  object OptionsPanel: TPanel
    Left = 8
    Top = 36
    Width = 321
    Height = 133
    Anchors = [akLeft, akTop, akRight, akBottom]
    BevelOuter = bvLowered
    Ctl3D = False
    ParentCtl3D = False
    TabOrder = 1
    object KindList: TListBox
      Left = 8
      Top = 8
      Width = 145
      Height = 117
      Anchors = [akLeft, akTop, akBottom]
      ItemHeight = 13
      Items.Strings = (
        'Plain'
        'Fancy')
      TabOrder = 0
    end
    object SizeCombo: TComboBox
      Left = 168
      Top = 8
      Width = 145
      Height = 21
      Anchors = [akTop, akRight]
      Style = csDropDownList
      ItemHeight = 13
      TabOrder = 1
    end
  end
  object OKBtn: TButton
    Left = 173
    Top = 180
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 2
  end
  object CancelBtn: TButton
    Left = 254
    Top = 180
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 3
  end
end
)";

// The dialog with lines a later version of the class library writes, each inserted after the
// first line that starts with the given text.
struct Insertion {
    // Matched together with its newline at its first occurrence in the text, so it must be
    // distinctive enough to pick the intended line.
    const char* after;
    const char* lines;
    int line;         // where the inserted property stands in the resulting text
    const char* name; // the property the skip handler reports
};
const Insertion laterLines[] = {
    {"  Position = poScreenCenter", "  HelpType = htKeyword\n", 19, "HelpType"},
    {"  TextHeight = 13", "  DesignSize = (\n    337\n    213)\n", 24, "DesignSize"},
    {"    Text = 'Untitled'", "    ExplicitWidth = 265\n", 47, "ExplicitWidth"},
    {"    Anchors = [akTop, akRight]", "    HelpKeyword = 'size'\n", 77, "HelpKeyword"},
    {"    ModalResult = 1", "    ExplicitLeft = 173\n", 92, "ExplicitLeft"},
};

// Copies the dialog and inserts each entry's lines right after its anchor line. It returns an
// empty string as soon as an anchor is not found, which the test turns into a failed assertion
// instead of a misplaced insert.
std::string LaterVersionText() {
    std::string text = dialogText;
    for (const Insertion& i : laterLines) {
        const size_t at = text.find(std::string(i.after) + "\n");
        if (at == std::string::npos) return {};
        // Skips past the anchor and its newline, so the inserted lines begin on a line of their
        // own.
        text.insert(at + std::string(i.after).size() + 1, i.lines);
    }
    return text;
}

// Restores the screen's pixel density when the test ends.
struct ScreenDensity {
    // Saves the current density before setting the new one. The destructor puts it back even when
    // an assertion ends the test early, so later tests see the density they started with.
    explicit ScreenDensity(int ppi) : saved(Screen->PixelsPerInch()) { Screen->SetPixelsPerInch(ppi); }
    ~ScreenDensity() { Screen->SetPixelsPerInch(saved); }
    int saved;
};

// Looks a component up by name among root's owned components; the cast gives null both for a
// missing name and for a component of another class.
template <class T> T* Find(TComponent* root, const char* name) {
    return dynamic_cast<T*>(root->FindComponent(name));
}

TEST_F(ControlsTest, DialogFormFileReadsKeepsAndWritesBackStably) {
    // Read with no owner: the unique_ptr alone owns the dialog, and with it every control the text
    // creates.
    std::unique_ptr<TComponent> root(ReadComponentFromText(dialogText, nullptr));
    auto* dlg = dynamic_cast<TPrefsDlg*>(root.get());
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->Created, 1);
    EXPECT_EQ(dlg->PixelsPerInch(), 96);
    EXPECT_EQ(dlg->TextHeight(), 13);
    EXPECT_FALSE(dlg->OldCreateOrder());
    EXPECT_FALSE(dlg->AutoScroll());
    // Scaled is not in the text; true is the default the reader keeps.
    EXPECT_TRUE(dlg->Scaled());
    EXPECT_EQ(dlg->HelpFile(), "prefs.hlp");
    EXPECT_EQ(dlg->BorderIcons(), TBorderIcons{biSystemMenu});
    EXPECT_EQ(dlg->Position(), poScreenCenter);
    EXPECT_EQ(dlg->ClientWidth(), 337);
    auto* edit = Find<TEdit>(dlg, "NameEdit");
    auto* panel = Find<TPanel>(dlg, "OptionsPanel");
    auto* list = Find<TListBox>(dlg, "KindList");
    auto* combo = Find<TComboBox>(dlg, "SizeCombo");
    auto* ok = Find<TButton>(dlg, "OKBtn");
    ASSERT_TRUE(edit && panel && list && combo && ok);
    EXPECT_EQ(Find<TLabel>(dlg, "NameLabel")->FocusControl(), edit);
    EXPECT_EQ(edit->HelpContext(), 12);
    EXPECT_FALSE(edit->ParentShowHint());
    EXPECT_FALSE(panel->Ctl3D());
    EXPECT_EQ(list->Parent(), panel);
    EXPECT_EQ(list->Items()->Count(), 2);
    EXPECT_EQ(ok->ModalResult(), mrOk);
    EXPECT_EQ(ok->Anchors(), (TAnchors{akRight, akBottom}));

    const std::string written = WriteComponentToText(dlg);
    // The second string checks order too: OnCreate, PixelsPerInch and TextHeight must be written
    // last, right before the first child object.
    for (const char* line : {"  OldCreateOrder = False\n",
                             "  OnCreate = FormCreate\n  PixelsPerInch = 96\n  TextHeight = 13\n  object",
                             "  AutoScroll = False\n", "  HelpFile = 'prefs.hlp'\n",
                             "    Anchors = [akLeft, akTop, akRight, akBottom]\n", "    HelpContext = 12\n",
                             "    Anchors = [akTop, akRight]\n", "    Anchors = [akRight, akBottom]\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
    EXPECT_EQ(written.find("  Icon."), std::string::npos) << "no icon, no Icon line";
    // Stability: the written text, read back and written again, must give the same text character
    // for character.
    std::unique_ptr<TComponent> again(ReadComponentFromText(written, nullptr));
    EXPECT_EQ(WriteComponentToText(again.get()), written);

    // The anchors work once read: a wider, taller dialog moves the buttons and stretches the panel.
    dlg->SetClientSize(437, 263);
    // The client grows by 100 across and 50 down. The OK button, anchored right and bottom, moves
    // from 173,180 to 273,230, and the panel with all four anchors grows from 321x133 to 421x183.
    // The edit stretches from 265 to 365. Inside the panel, the list's height follows its bottom
    // anchor from 117 to 167, and the combo keeps its right gap, moving from 168 to 268.
    EXPECT_EQ(ok->Left(), 273);
    EXPECT_EQ(ok->Top(), 230);
    EXPECT_EQ(panel->Width(), 421);
    EXPECT_EQ(panel->Height(), 183);
    EXPECT_EQ(edit->Width(), 365);
    EXPECT_EQ(list->Height(), 167);
    EXPECT_EQ(combo->Left(), 268);
}

TEST_F(ControlsTest, LaterVersionPropertiesFailWithLineAndNameUnlessSkipped) {
    const std::string later = LaterVersionText();
    ASSERT_FALSE(later.empty());
    // A stack owner: after the failed read, its component count shows whether anything the read
    // made was left behind.
    TComponent owner(nullptr);
    try {
        ReadComponentFromText(later, &owner);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        const std::string msg = e.what();
        EXPECT_TRUE(msg.starts_with("line 19, column 3: ")) << msg;
        EXPECT_NE(msg.find("unknown property 'HelpType' of TPrefsDlg"), std::string::npos) << msg;
    }
    EXPECT_EQ(owner.ComponentCount(), 0);

    std::vector<TReadPropertyError> skipped;
    TReadOptions options;
    // The handler records each unknown property and lets the read go on.
    options.OnError = SkipUnknownProperties(skipped);
    std::unique_ptr<TComponent> root(ReadComponentFromText(later, &owner, options));
    // One entry per inserted property, in the order they appear in the text.
    ASSERT_EQ(skipped.size(), std::size(laterLines));
    for (size_t i = 0; i < skipped.size(); ++i) {
        EXPECT_EQ(skipped[i].Line, laterLines[i].line) << laterLines[i].name;
        EXPECT_EQ(skipped[i].PropertyName, laterLines[i].name);
    }
    // What is left is the dialog itself.
    std::unique_ptr<TComponent> plain(ReadComponentFromText(dialogText, nullptr));
    // Comparing written texts shows the skipped properties leave no trace in what was read.
    EXPECT_EQ(WriteComponentToText(root.get()), WriteComponentToText(plain.get()));
}

TEST_F(ControlsTest, ScaledFormDesignedAtAnotherDensityGrowsToTheScreens) {
    // The screen reports 120 while the test runs; the form in the text was designed at 96.
    ScreenDensity screen(120);
    struct Row {
        const char* name;
        const char* scaledLine; // inserted after "Position = ..."
        // Expected density after the read: the screen's when the form scales, the file's own when
        // Scaled is False.
        int ppi;
        bool scales;
    } rows[] = {
        {"ScaledByDefault", "", 120, true},
        {"NotScaled", "  Scaled = False\n", 96, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string text = dialogText;
        const std::string after = "  Position = poScreenCenter\n";
        // The empty scaledLine of the first row leaves the text as it is.
        text.insert(text.find(after) + after.size(), row.scaledLine);
        std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
        auto* dlg = dynamic_cast<TPrefsDlg*>(root.get());
        ASSERT_NE(dlg, nullptr);
        auto* ok = Find<TButton>(dlg, "OKBtn");
        auto* label = Find<TLabel>(dlg, "NameLabel");
        auto* list = Find<TListBox>(dlg, "KindList");
        EXPECT_EQ(dlg->PixelsPerInch(), row.ppi);
        if (row.scales) {
            // 120 / 96: edges scale (173 + 75 = 248 -> 310), the form's client area and font too.
            EXPECT_EQ(dlg->ClientWidth(), 421);
            EXPECT_EQ(dlg->ClientHeight(), 266);
            EXPECT_EQ(dlg->Left(), 245) << "the form keeps its place";
            // Top 180 -> 225 and bottom 205 -> 256 give height 31. The list box's top 8 -> 10 and
            // bottom 125 -> 156 give 146. Font height -11 -> -14 and TextHeight 13 -> 16 round the
            // same way.
            EXPECT_EQ(ok->Left(), 216);
            EXPECT_EQ(ok->Width(), 94);
            EXPECT_EQ(ok->Top(), 225);
            EXPECT_EQ(ok->Height(), 31);
            EXPECT_EQ(list->Height(), 146);
            EXPECT_EQ(dlg->Font()->Height(), -14);
            EXPECT_EQ(label->Font()->Height(), -14) << "a control with ParentFont follows";
            EXPECT_EQ(dlg->TextHeight(), 16);
        } else {
            EXPECT_EQ(dlg->ClientWidth(), 337);
            EXPECT_EQ(ok->Left(), 173);
            EXPECT_EQ(dlg->Font()->Height(), -11);
            EXPECT_EQ(dlg->TextHeight(), 13);
        }
        // Anchors are taken after scaling: the button keeps its scaled distance to the corner.
        const int rightGap = dlg->ClientWidth() - ok->Left();
        // In the scaled row the gap is 421 - 216 = 205, so with the client 50 wider the button's
        // Left must reach 266 to keep it.
        dlg->SetClientWidth(dlg->ClientWidth() + 50);
        EXPECT_EQ(dlg->ClientWidth() - ok->Left(), rightGap);
        // Written again, the form is at the screen's density (or keeps its own when not scaled).
        const std::string written = WriteComponentToText(dlg);
        // Reading the written text back at the same screen density must then give identical text,
        // which the round trip below checks.
        EXPECT_NE(written.find("  PixelsPerInch = " + std::to_string(row.ppi) + "\n"), std::string::npos) << written;
        std::unique_ptr<TComponent> again(ReadComponentFromText(written, nullptr));
        EXPECT_EQ(WriteComponentToText(again.get()), written);
    }
}

// Zero and negative values are rejected with EConvertError on the form and on the screen, and from
// a form file.
TEST_F(ControlsTest, FormDensityAndTextHeightRejectNonsense) {
    TForm form(nullptr);
    EXPECT_EQ(form.PixelsPerInch(), Screen->PixelsPerInch());
    EXPECT_GT(form.TextHeight(), 0) << "measured from the form's font when never read";
    EXPECT_THROW(form.SetPixelsPerInch(0), EConvertError);
    EXPECT_THROW(form.SetTextHeight(-1), EConvertError);
    EXPECT_THROW(Screen->SetPixelsPerInch(0), EConvertError);
    // The rejected set leaves the screen's density where it was, 96 here.
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
    TComponent owner(nullptr);
    // In a form file the same bad value surfaces as EReadError, and the partly read form is not
    // left under the owner.
    EXPECT_THROW(ReadComponentFromText("object F: TForm\n  PixelsPerInch = 0\nend\n", &owner), EReadError);
    EXPECT_EQ(owner.ComponentCount(), 0);
}

} // namespace
} // namespace ctltest
