// The class library's standard controls in a settings window read from a form file: check boxes
// (one three-state), radio buttons in a group box, a radio group in two columns, a scroll bar with
// a static text naming it, a bevel, shapes, an image, a group of speed buttons and bitmap buttons
// of two kinds. The steps use them by pointer and keys, then disable the options.
#include <memory>
#include <string>

#include "Sections.h"

namespace gallery {

using namespace vcl;

namespace {

const char* const settingsForm = R"(object StandardSettings: TForm
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Standard controls'
  ClientHeight = 245
  ClientWidth = 470
  object Editing: TGroupBox
    Left = 10
    Top = 8
    Width = 200
    Height = 110
    Caption = '&Editing'
    TabOrder = 0
    object WrapLines: TCheckBox
      Left = 12
      Top = 20
      Width = 170
      Height = 17
      Caption = '&Wrap long lines'
      State = cbChecked
      TabOrder = 0
    end
    object ShowTabs: TCheckBox
      Left = 12
      Top = 40
      Width = 170
      Height = 17
      AllowGrayed = True
      Caption = 'Show &tabs (some files)'
      State = cbGrayed
      TabOrder = 1
    end
    object Insert: TRadioButton
      Left = 12
      Top = 62
      Width = 80
      Height = 17
      Caption = '&Insert'
      Checked = True
      TabOrder = 2
      TabStop = True
    end
    object Overwrite: TRadioButton
      Left = 100
      Top = 62
      Width = 90
      Height = 17
      Caption = '&Overwrite'
      TabOrder = 3
    end
    object Autosave: TCheckBox
      Left = 12
      Top = 84
      Width = 170
      Height = 17
      Caption = 'Autosave (disabled)'
      Enabled = False
      State = cbChecked
      TabOrder = 4
    end
  end
  object Encoding: TRadioGroup
    Left = 220
    Top = 8
    Width = 240
    Height = 110
    Caption = 'E&ncoding'
    Columns = 2
    ItemIndex = 0
    Items.Strings = (
      'UTF-8'
      'Latin-1'
      'UTF-16'
      'ASCII')
    TabOrder = 1
  end
  object ZoomLabel: TStaticText
    Left = 10
    Top = 130
    Width = 40
    Height = 17
    BorderStyle = sbsSunken
    Caption = '&Zoom'
    FocusControl = Zoom
    TabOrder = 2
  end
  object Zoom: TScrollBar
    Left = 60
    Top = 130
    Width = 150
    Height = 17
    LargeChange = 10
    Max = 200
    Min = 50
    Position = 100
    TabOrder = 3
  end
  object Splitter: TBevel
    Left = 10
    Top = 158
    Width = 450
    Height = 2
    Shape = bsTopLine
  end
  object Square: TShape
    Left = 232
    Top = 126
    Width = 28
    Height = 24
    Brush.Color = clYellow
    Shape = stRoundRect
  end
  object Circle: TShape
    Left = 268
    Top = 126
    Width = 24
    Height = 24
    Brush.Color = clAqua
    Pen.Color = clNavy
    Pen.Width = 2
    Shape = stCircle
  end
  object Logo: TImage
    Left = 300
    Top = 126
    Width = 40
    Height = 26
    Center = True
    Transparent = True
  end
  object AlignLeft: TSpeedButton
    Left = 10
    Top = 170
    Width = 40
    Height = 24
    GroupIndex = 1
    Down = True
    Caption = 'Left'
  end
  object AlignCenter: TSpeedButton
    Left = 50
    Top = 170
    Width = 48
    Height = 24
    GroupIndex = 1
    Caption = '&Center'
  end
  object AlignRight: TSpeedButton
    Left = 98
    Top = 170
    Width = 40
    Height = 24
    GroupIndex = 1
    Caption = 'Right'
  end
  object Bold: TSpeedButton
    Left = 150
    Top = 170
    Width = 30
    Height = 24
    AllowAllUp = True
    GroupIndex = 2
    Caption = 'B'
    Flat = True
  end
  object OkButton: TBitBtn
    Left = 290
    Top = 208
    Width = 80
    Height = 27
    TabOrder = 4
    Kind = bkOK
  end
  object CancelButton: TBitBtn
    Left = 380
    Top = 208
    Width = 80
    Height = 27
    Caption = 'Cancel'
    TabOrder = 5
    Kind = bkCancel
  end
end
)";

template <class T> T* Find(TComponent* root, const char* name) { return dynamic_cast<T*>(root->FindComponent(name)); }

} // namespace

void AddStandardControls(GalleryForm& g) {
    auto window = std::make_shared<std::unique_ptr<TComponent>>();
    auto form = [window] { return static_cast<TForm*>(window->get()); };
    auto area = [form](const char* name) {
        return [form, name] { return GalleryForm::ScreenRect(Find<TControl>(form(), name)); };
    };
    auto click = [form](const char* name, int x, int y) {
        const TPoint p = GalleryForm::ScreenPoint(Find<TControl>(form(), name), x, y);
        Desktop().Click(p.X, p.Y);
    };
    g.steps.push_back({"standard-controls", [&g, window, form] {
                           window->reset(ReadComponentFromText(settingsForm, nullptr));
                           TForm* f = form();
                           // At the top right, clear of the floating tool window an earlier section leaves.
                           f->SetBounds(320, 12, f->Width(), f->Height());
                           Find<TImage>(f, "Logo")->Picture()->SetBitmap(
                               MakeGlyph({"................", "......xxxx......", "....xxxxxxxx....",
                                          "...xxxooooxxx...", "..xxxooooooxxx..", "..xxooo..oooxx..",
                                          "..xxoo....ooxx..", "..xxooo..oooxx..", "..xxxooooooxxx..",
                                          "...xxxooooxxx...", "....xxxxxxxx....", "......xxxx......",
                                          "................", "................", "................",
                                          "................"},
                                         {{'x', clNavy}, {'o', clRed}})
                                   .get());
                           f->SetActiveControl(Find<TWinControl>(f, "WrapLines"));
                           f->Show();
                           Desktop().MoveMouse(5, 590);
                           g.SetStatus("Standard controls read from a form file");
                       }});
    g.steps.push_back({"standard-check-toggled", [&g, click] {
                           click("WrapLines", 6, 8);
                           g.SetStatus("Check box unchecked by a click");
                       },
                       area("WrapLines")});
    g.steps.push_back({"standard-grayed-by-space", [&g, form] {
                           Find<TWinControl>(form(), "ShowTabs")->SetFocus();
                           Desktop().PressKey(VK_SPACE);
                           Desktop().ReleaseKey(VK_SPACE);
                           g.SetStatus("Three-state check box: Space goes from grayed to unchecked");
                       },
                       area("ShowTabs")});
    g.steps.push_back({"standard-radio-arrow", [&g, form] {
                           Find<TWinControl>(form(), "Insert")->SetFocus();
                           Desktop().PressKey(VK_RIGHT);
                           Desktop().ReleaseKey(VK_RIGHT);
                           g.SetStatus("Radio buttons: the arrow key moves to Overwrite and checks it");
                       },
                       area("Editing")});
    g.steps.push_back({"standard-radio-group", [&g, click] {
                           click("Encoding", 150, 40);
                           g.SetStatus("Radio group: UTF-16 chosen by a click in the second column");
                       },
                       area("Encoding")});
    g.steps.push_back({"standard-scrolled", [&g, form, click] {
                           click("Zoom", 140, 8);
                           TScrollBar* zoom = Find<TScrollBar>(form(), "Zoom");
                           g.SetStatus("Scroll bar: a page on, at " + std::to_string(zoom->Position()));
                       },
                       area("Zoom")});
    g.steps.push_back({"standard-speed-group", [&g, click] {
                           click("AlignRight", 10, 10);
                           g.SetStatus("Speed buttons: Right goes down, Left comes up");
                       },
                       [form] {
                           TRect r = GalleryForm::ScreenRect(Find<TControl>(form(), "AlignLeft"));
                           r.Right = GalleryForm::ScreenRect(Find<TControl>(form(), "AlignRight")).Right;
                           return r;
                       }});
    g.steps.push_back({"standard-flat-hot", [&g, form] {
                           const TPoint p = GalleryForm::ScreenPoint(Find<TControl>(form(), "Bold"), 15, 12);
                           Desktop().MoveMouse(p.X, p.Y);
                           g.SetStatus("Flat speed button under the pointer");
                       },
                       area("Bold")});
    g.steps.push_back({"standard-disabled", [&g, form] {
                           Desktop().MoveMouse(5, 590);
                           for (const char* name : {"Editing", "Encoding", "Zoom", "ZoomLabel", "AlignCenter",
                                                    "OkButton"})
                               Find<TControl>(form(), name)->SetEnabled(false);
                           g.SetStatus("Standard controls disabled");
                       },
                       area("Encoding")});
    g.steps.push_back({"standard-closed", [&g, window] {
                           window->reset();
                           g.SetStatus("Ready");
                       }});
}

} // namespace gallery
