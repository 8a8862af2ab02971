// A form file holding every standard control: written, read and written again to the same text;
// and a file written by hand in the order the class library writes (a bitmap button's Caption
// before its Kind, a radio group's ItemIndex before its Items) read into the right state.
#include "InputKit.h"

namespace stdtest {
namespace {

using StandardFormTest = StdCtrlsTest;

// Builds an unnamed-owner form holding one of each standard control, all owned by the form. Each
// control is parented to the form, except the two radio buttons, which sit in the group box. The
// round-trip test below reads this state back and checks it value by value.
std::unique_ptr<TForm> FormWithEveryControl() {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName("Settings");
    form->SetBounds(0, 0, 400, 300);
    // Names and parents a freshly owned control and hands it back typed, so its properties can be
    // set on the next lines.
    auto add = [&](auto* c, const char* name, TWinControl* parent) {
        c->SetName(name);
        c->SetParent(parent);
        return c;
    };
    auto* check = add(new TCheckBox(form.get()), "WrapBox", form.get());
    check->SetCaption("&Wrap lines");
    check->SetAllowGrayed(true);
    // AllowGrayed is set on the line before State, and the round trip expects State to read back
    // as cbGrayed.
    check->SetState(cbGrayed);
    check->SetAlignment(taLeftJustify);
    auto* group = add(new TGroupBox(form.get()), "Options", form.get());
    group->SetCaption("Options");
    auto* r1 = add(new TRadioButton(form.get()), "Fast", group);
    r1->SetCaption("&Fast");
    auto* r2 = add(new TRadioButton(form.get()), "Safe", group);
    r2->SetCaption("&Safe");
    // Only Safe is checked, and Fast stays unchecked in the same group box; after reading, both
    // states are checked.
    r2->SetChecked(true);
    auto* radios = add(new TRadioGroup(form.get()), "Sizes", form.get());
    radios->SetCaption("Size");
    radios->SetColumns(2);
    // Splitting the text on newlines gives three items, so the group gets three buttons
    // (ButtonCount 3), and ItemIndex 1 checks the middle one.
    radios->Items()->SetText("Small\nMedium\nLarge");
    radios->SetItemIndex(1);
    auto* bar = add(new TScrollBar(form.get()), "Zoom", form.get());
    bar->SetKind(sbVertical);
    bar->SetMin(-10);
    bar->SetMax(10);
    bar->SetPosition(3);
    bar->SetLargeChange(5);
    auto* text = add(new TStaticText(form.get()), "Hint", form.get());
    text->SetCaption("&Zoom:");
    text->SetBorderStyle(sbsSunken);
    // A component reference: after reading, FocusControl must point at the read copy of Zoom,
    // which the reader finds by name.
    text->SetFocusControl(bar);
    auto* bevel = add(new TBevel(form.get()), "Line", form.get());
    bevel->SetShape(bsTopLine);
    bevel->SetStyle(bsRaised);
    auto* shape = add(new TShape(form.get()), "Dot", form.get());
    shape->SetShape(stCircle);
    shape->Pen()->SetWidth(2);
    shape->Brush()->SetColor(clRed);
    auto* image = add(new TImage(form.get()), "Logo", form.get());
    image->SetCenter(true);
    // A 3 x 2 bitmap with the pixel at (1, 1) blue, so the test can check that the pixel data
    // survives the picture's binary block.
    image->Picture()->Bitmap()->SetSize(3, 2);
    image->Picture()->Bitmap()->SetPixels(1, 1, clBlue);
    auto* speed = add(new TSpeedButton(form.get()), "Bold", form.get());
    speed->SetGroupIndex(3);
    speed->SetAllowAllUp(true);
    speed->SetDown(true);
    speed->SetFlat(true);
    speed->SetCaption("B");
    speed->Glyph()->SetSize(4, 2);
    speed->SetNumGlyphs(2);
    speed->SetLayout(blGlyphTop);
    auto* ok = add(new TBitBtn(form.get()), "OkButton", form.get());
    // Only Kind is set here. The test expects caption "OK", ModalResult mrOk and a non-empty glyph
    // after reading, yet only the Kind line in the file.
    ok->SetKind(bkOK);
    auto* custom = add(new TBitBtn(form.get()), "Apply", form.get());
    // Kind comes first and Caption second, so the custom caption replaces the kind's own caption,
    // while the ModalResult stays mrRetry.
    custom->SetKind(bkRetry);
    custom->SetCaption("&Apply");
    custom->SetMargin(2);
    return form;
}

// Writes the form, reads it with no owner, and writes the copy again. The two texts must be equal
// before each read-back value is checked.
TEST_F(StandardFormTest, EveryControlRoundTrips) {
    auto form = FormWithEveryControl();
    const std::string first = WriteComponentToText(form.get());
    std::unique_ptr<TComponent> read(ReadComponentFromText(first, nullptr));
    const std::string second = WriteComponentToText(read.get());
    EXPECT_EQ(second, first);

    // What the file keeps, as read back.
    auto* check = dynamic_cast<TCheckBox*>(read->FindComponent("WrapBox"));
    auto* safe = dynamic_cast<TRadioButton*>(read->FindComponent("Safe"));
    auto* fast = dynamic_cast<TRadioButton*>(read->FindComponent("Fast"));
    auto* radios = dynamic_cast<TRadioGroup*>(read->FindComponent("Sizes"));
    auto* bar = dynamic_cast<TScrollBar*>(read->FindComponent("Zoom"));
    auto* text = dynamic_cast<TStaticText*>(read->FindComponent("Hint"));
    auto* shape = dynamic_cast<TShape*>(read->FindComponent("Dot"));
    auto* image = dynamic_cast<TImage*>(read->FindComponent("Logo"));
    auto* speed = dynamic_cast<TSpeedButton*>(read->FindComponent("Bold"));
    auto* ok = dynamic_cast<TBitBtn*>(read->FindComponent("OkButton"));
    auto* apply = dynamic_cast<TBitBtn*>(read->FindComponent("Apply"));
    // Stops the test here if any lookup or cast failed, so the lines below never dereference a
    // null.
    ASSERT_TRUE(check && safe && fast && radios && bar && text && shape && image && speed && ok && apply);
    EXPECT_EQ(check->State(), cbGrayed);
    EXPECT_TRUE(safe->Checked());
    EXPECT_FALSE(fast->Checked());
    EXPECT_EQ(radios->ButtonCount(), 3);
    EXPECT_EQ(radios->ItemIndex(), 1);
    EXPECT_TRUE(radios->Buttons(1)->Checked());
    EXPECT_EQ(bar->Position(), 3);
    EXPECT_EQ(bar->Min(), -10);
    EXPECT_EQ(text->FocusControl(), bar);
    EXPECT_EQ(shape->Brush()->Color(), clRed);
    EXPECT_EQ(shape->Pen()->Width(), 2);
    ASSERT_NE(image->Picture()->Graphic(), nullptr);
    EXPECT_EQ(dynamic_cast<TBitmap*>(image->Picture()->Graphic())->Pixels(1, 1), clBlue);
    EXPECT_TRUE(speed->Down());
    EXPECT_EQ(speed->Glyph()->Width(), 4);
    EXPECT_EQ(ok->Caption(), "OK");
    EXPECT_EQ(ok->ModalResult(), mrOk);
    EXPECT_FALSE(ok->Glyph()->Empty());
    EXPECT_EQ(apply->Caption(), "&Apply");
    EXPECT_EQ(apply->ModalResult(), mrRetry);
    // The kind's defaults are not written: the OK button's caption, result and glyph.
    const size_t okAt = first.find("object OkButton: TBitBtn");
    // Cuts the text from the OK button's header up to the first "end" after it, so the searches
    // below look only at that button's own lines.
    const std::string okText = first.substr(okAt, first.find("end", okAt) - okAt);
    EXPECT_EQ(okText.find("Caption"), std::string::npos);
    EXPECT_EQ(okText.find("Glyph.Data"), std::string::npos);
    EXPECT_NE(okText.find("Kind = bkOK"), std::string::npos);
    // The picture's block starts with the class name as a short string: 07 "TBitmap".
    EXPECT_NE(first.find("Picture.Data = {\n      07544269746D6170"), std::string::npos);
}

// Puts properties in the order the class library writes them: ItemIndex before Items, Caption
// before Kind, and Max before Min with negative values.
const char* const handWritten = R"(object Dialog: TForm
  Left = 0
  Top = 0
  Width = 300
  Height = 200
  object Mode: TRadioGroup
    Left = 8
    Top = 8
    Width = 120
    Height = 90
    Caption = 'Mode'
    ItemIndex = 2
    Items.Strings = (
      'One'
      'Two'
      'Three')
    TabOrder = 0
  end
  object Go: TBitBtn
    Left = 8
    Top = 120
    Width = 75
    Height = 25
    Caption = '&Go'
    TabOrder = 1
    Kind = bkOK
  end
  object Level: TScrollBar
    Left = 150
    Top = 8
    Width = 121
    Height = 16
    Max = -5
    Min = -50
    Position = -20
    TabOrder = 2
  end
end
)";

// Reads the hand-written text and checks that the state does not depend on property order.
// ItemIndex 2 still checks the third button, the file's Caption survives Kind, and Position -20
// lies within Min -50 and Max -5.
TEST_F(StandardFormTest, FileOrderOfTheClassLibraryReads) {
    std::unique_ptr<TComponent> root(ReadComponentFromText(handWritten, nullptr));
    auto* mode = dynamic_cast<TRadioGroup*>(root->FindComponent("Mode"));
    auto* go = dynamic_cast<TBitBtn*>(root->FindComponent("Go"));
    auto* level = dynamic_cast<TScrollBar*>(root->FindComponent("Level"));
    ASSERT_TRUE(mode && go && level);
    EXPECT_EQ(mode->ItemIndex(), 2);
    EXPECT_TRUE(mode->Buttons(2)->Checked());
    EXPECT_EQ(go->Caption(), "&Go"); // the file's caption wins over the kind's
    EXPECT_EQ(go->ModalResult(), mrOk);
    EXPECT_FALSE(go->Glyph()->Empty());
    EXPECT_EQ(level->Position(), -20); // Max below the default Min while reading is fine
    // The second write is compared with the writer's own first output, not with handWritten, whose
    // layout the writer need not reproduce.
    const std::string again = WriteComponentToText(root.get());
    std::unique_ptr<TComponent> reread(ReadComponentFromText(again, nullptr));
    EXPECT_EQ(WriteComponentToText(reread.get()), again);
}

TEST_F(StandardFormTest, BadValuesInAFileAreErrors) {
    const struct Row {
        const char* name;
        std::string body;
        const char* message;
    } rows[] = {
        {"scrollBarMaxBelowMin", "  object B: TScrollBar\n    Max = 1\n    Min = 5\n  end\n", "Max 1 is below Min 5"},
        {"unknownPictureClass", "  object I: TImage\n    Picture.Data = {\n      055449636F6E}\n  end\n",
         "line 3, column 20: cannot read 'Picture.Data': Unknown picture format 'TIcon'"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string text = "object F: TForm\n" + r.body + "end\n";
        try {
            std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
            // ADD_FAILURE instead of FAIL, so the loop goes on to the other rows. Any exception
            // other than EReadError escapes the catch and fails the test.
            ADD_FAILURE() << "read without an error";
        } catch (const EReadError& e) {
            EXPECT_NE(e.Message().find(r.message), std::string::npos) << e.Message();
        }
    }
}

} // namespace
} // namespace stdtest
