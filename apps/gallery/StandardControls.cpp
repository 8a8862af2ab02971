// The class library's standard controls in a settings window read from a form file: check boxes
// (one three-state), radio buttons in a group box, a radio group in two columns, a scroll bar with
// a static text naming it, a bevel, shapes, an image, a group of speed buttons, a title edit with
// its hint, a notes memo and bitmap buttons of two kinds. The file is written the way a real
// application's dialog is (PixelsPerInch, TextHeight, OldCreateOrder, anchors). The steps use the
// controls by pointer and keys, tab into the edit and the memo, show the edit's hint, then disable
// the options.
#include <memory>
#include <string>

#include "Sections.h"

namespace gallery {

using namespace vcl;

namespace {

// The settings window as form text. Each step finds its controls by these object names, so a
// renamed object must be renamed in the steps too. The tab steps rely on TabOrder: Zoom is 3,
// TitleEdit 4 and NotesMemo 5. Left, Center and Right share GroupIndex 1 with Left down, while
// Bold alone has GroupIndex 2 with AllowAllUp.
const char* const settingsForm = R"(object StandardSettings: TForm
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Standard controls'
  ClientHeight = 345
  ClientWidth = 470
  OldCreateOrder = False
  ShowHint = True
  PixelsPerInch = 96
  TextHeight = 13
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
  object TitleLabel: TLabel
    Left = 10
    Top = 206
    Width = 40
    Height = 13
    Caption = 'Tit&le:'
    FocusControl = TitleEdit
  end
  object TitleEdit: TEdit
    Left = 60
    Top = 202
    Width = 400
    Height = 21
    Anchors = [akLeft, akTop, akRight]
    Hint = 'Document title|The title printed on the first page'
    TabOrder = 4
  end
  object NotesLabel: TLabel
    Left = 10
    Top = 234
    Width = 40
    Height = 13
    Caption = 'Note&s:'
    FocusControl = NotesMemo
  end
  object NotesMemo: TMemo
    Left = 60
    Top = 230
    Width = 400
    Height = 66
    Anchors = [akLeft, akTop, akRight, akBottom]
    Lines.Strings = (
      'Notes wrap at the blanks between words when a line is longer than the memo is wide.')
    ScrollBars = ssVertical
    TabOrder = 5
  end
  object OkButton: TBitBtn
    Left = 290
    Top = 308
    Width = 80
    Height = 27
    Anchors = [akRight, akBottom]
    TabOrder = 6
    Kind = bkOK
  end
  object CancelButton: TBitBtn
    Left = 380
    Top = 308
    Width = 80
    Height = 27
    Anchors = [akRight, akBottom]
    Caption = 'Cancel'
    TabOrder = 7
    Kind = bkCancel
  end
end
)";

// Looks name up among root's components and casts the result to T with dynamic_cast, which gives
// null when the component is of another type.
template <class T> T* Find(TComponent* root, const char* name) { return dynamic_cast<T*>(root->FindComponent(name)); }

} // namespace

void AddStandardControls(GalleryForm& g) {
    // One slot shared by every step. The first step fills it and the last empties it. The steps in
    // between reach the window through form(), so they need the first step to have run before
    // them.
    auto window = std::make_shared<std::unique_ptr<TComponent>>();
    // The form text declares its root as a TForm, which the static_cast relies on.
    auto form = [window] { return static_cast<TForm*>(window->get()); };
    // area returns a callback rather than a rectangle, because the window does not exist yet when
    // the steps are pushed; the Step calls it after its action. name is a string literal that
    // lives for the whole program, so the callback can keep the pointer.
    auto area = [form](const char* name) {
        return [form, name] { return GalleryForm::ScreenRect(Find<TControl>(form(), name)); };
    };
    // Takes the point in the named control's client coordinates and clicks there on the desktop.
    // It does not deliver the resulting messages itself.
    auto click = [form](const char* name, int x, int y) {
        const TPoint p = GalleryForm::ScreenPoint(Find<TControl>(form(), name), x, y);
        Desktop().Click(p.X, p.Y);
    };
    g.steps.push_back({"standard-controls", [&g, window, form] {
                           // The unique_ptr takes the root returned by the call; reset frees any
                           // window it held before.
                           window->reset(ReadComponentFromText(settingsForm, nullptr));
                           TForm* f = form();
                           // At the top right, clear of the floating tool window an earlier section leaves.
                           f->SetBounds(320, 12, f->Width(), f->Height());
                           // Rows 12 to 15 are all '.', so the bottom-left pixel, the glyph's
                           // transparent colour, is the clOlive fill. The picture is a ring of
                           // navy x around red o, with '.' cells left in its middle.
                           Find<TImage>(f, "Logo")->Picture()->SetBitmap(
                               MakeGlyph({"................", "......xxxx......", "....xxxxxxxx....",
                                          "...xxxooooxxx...", "..xxxooooooxxx..", "..xxooo..oooxx..",
                                          "..xxoo....ooxx..", "..xxooo..oooxx..", "..xxxooooooxxx..",
                                          "...xxxooooxxx...", "....xxxxxxxx....", "......xxxx......",
                                          "................", "................", "................",
                                          "................"},
                                         {{'x', clNavy}, {'o', clRed}})
                                   .get());
                           // WrapLines is made the active control before Show, so the window opens
                           // with the focus on it.
                           f->SetActiveControl(Find<TWinControl>(f, "WrapLines"));
                           f->Show();
                           // The pointer goes to 5,590, outside this window, which is placed at
                           // 320,12 and is 345 client pixels high. So no control of the window
                           // lies under the pointer in the picture.
                           Desktop().MoveMouse(5, 590);
                           g.SetStatus("Standard controls read from a form file");
                       }});
    g.steps.push_back({"standard-check-toggled", [&g, click] {
                           // The point 6,8 is near the check box's left end and halfway down its
                           // 17-pixel height; the box starts checked.
                           click("WrapLines", 6, 8);
                           g.SetStatus("Check box unchecked by a click");
                       },
                       area("WrapLines")});
    g.steps.push_back({"standard-grayed-by-space", [&g, form] {
                           // Focus comes first so the Space key goes to ShowTabs, which the form
                           // text starts grayed with AllowGrayed set.
                           Find<TWinControl>(form(), "ShowTabs")->SetFocus();
                           Desktop().PressKey(VK_SPACE);
                           Desktop().ReleaseKey(VK_SPACE);
                           g.SetStatus("Three-state check box: Space goes from grayed to unchecked");
                       },
                       area("ShowTabs")});
    g.steps.push_back({"standard-radio-arrow", [&g, form] {
                           // Insert starts checked. The changes area is the whole Editing group
                           // because the check moves from Insert to Overwrite, and both lie inside
                           // it.
                           Find<TWinControl>(form(), "Insert")->SetFocus();
                           Desktop().PressKey(VK_RIGHT);
                           Desktop().ReleaseKey(VK_RIGHT);
                           g.SetStatus("Radio buttons: the arrow key moves to Overwrite and checks it");
                       },
                       area("Editing")});
    g.steps.push_back({"standard-radio-group", [&g, click] {
                           // The point 150,40 is past the middle of the 240-pixel-wide radio
                           // group, in the second of its two columns of four items.
                           click("Encoding", 150, 40);
                           g.SetStatus("Radio group: UTF-16 chosen by a click in the second column");
                       },
                       area("Encoding")});
    g.steps.push_back({"standard-scrolled", [&g, form, click] {
                           // The click lands near the right end of the 150-pixel bar. Position
                           // starts at 100 in the range 50 to 200, and the status reads it back
                           // after the click.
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
                           // The area runs from AlignLeft's left edge to AlignRight's right edge,
                           // 10 to 138 in the window, so it covers all three buttons of group 1,
                           // where one goes down and another comes up. The top and bottom come
                           // from AlignLeft, since all three share Top 170 and Height 24.
                           TRect r = GalleryForm::ScreenRect(Find<TControl>(form(), "AlignLeft"));
                           r.Right = GalleryForm::ScreenRect(Find<TControl>(form(), "AlignRight")).Right;
                           return r;
                       }});
    g.steps.push_back({"standard-flat-hot", [&g, form] {
                           // 15,12 is the centre of the 30 x 24 Bold button; the pointer stays
                           // there until the next step moves it.
                           const TPoint p = GalleryForm::ScreenPoint(Find<TControl>(form(), "Bold"), 15, 12);
                           Desktop().MoveMouse(p.X, p.Y);
                           g.SetStatus("Flat speed button under the pointer");
                       },
                       area("Bold")});
    // Tab from the scroll bar reaches the title edit (the next in tab order): its caret shows and
    // the typing lands there; Tab again reaches the memo.
    g.steps.push_back({"standard-tab-to-title", [&g, form] {
                           // Moves the pointer off Bold, which the previous step left hovered,
                           // before the picture is taken.
                           Desktop().MoveMouse(5, 590);
                           Find<TWinControl>(form(), "Zoom")->SetFocus();
                           Desktop().PressKey(VK_TAB);
                           Desktop().ReleaseKey(VK_TAB);
                           // Delivers the Tab before the text is queued, so the focus is already
                           // on TitleEdit when the typing arrives.
                           Application->ProcessMessages();
                           Desktop().TypeText("Quarterly report");
                           g.SetStatus("Tab from the scroll bar to the title, typed into");
                       },
                       area("TitleEdit")});
    // This step looks up no control. It relies on the focus still being in TitleEdit from the step
    // before, so it has to follow that step directly.
    g.steps.push_back({"standard-tab-to-notes", [&g] {
                           Desktop().PressKey(VK_TAB);
                           Desktop().ReleaseKey(VK_TAB);
                           Application->ProcessMessages();
                           // Ctrl+End puts the caret after the memo's existing line, so the typed
                           // sentence is appended to it rather than placed wherever the caret
                           // landed.
                           Desktop().PressKey(VK_END, {ssCtrl});
                           Desktop().ReleaseKey(VK_END);
                           Desktop().TypeText(" Tab moved here from the title.");
                           g.SetStatus("Tab again: the notes memo, typed into");
                       },
                       area("NotesMemo")});
    // The pointer rests on the title edit for the hint pause (the desktop clock moved on): the
    // hint window shows the short part below the pointer, the status line the long part.
    g.steps.push_back({"standard-title-hint", [&g, form] {
                           const TPoint over = GalleryForm::ScreenPoint(Find<TControl>(form(), "TitleEdit"), 60, 10);
                           Desktop().MoveMouse(over.X, over.Y);
                           // The move is delivered first, so the hint pause is counted from the
                           // pointer resting on the edit. Advancing the desktop clock by exactly
                           // HintPause then lets the next delivery show the hint.
                           Application->ProcessMessages();
                           Desktop().AdvanceClock(static_cast<unsigned>(Application->HintPause()));
                           Application->ProcessMessages();
                           g.SetStatus("Hint: " + Application->Hint());
                       },
                       [form] {
                           TRect r = GalleryForm::ScreenRect(Find<TControl>(form(), "TitleEdit"));
                           r.Bottom += 40; // the hint window opens below the pointer
                           return r;
                       }});
    g.steps.push_back({"standard-disabled", [&g, form] {
                           // Moves the pointer off TitleEdit, where the previous step left it
                           // resting.
                           Desktop().MoveMouse(5, 590);
                           // Six controls are disabled: the two groups, the scroll bar and its
                           // static text, the Center speed button and the OK button. Only
                           // Encoding's area is given as the one that must change.
                           for (const char* name : {"Editing", "Encoding", "Zoom", "ZoomLabel", "AlignCenter",
                                                    "OkButton"})
                               Find<TControl>(form(), name)->SetEnabled(false);
                           g.SetStatus("Standard controls disabled");
                       },
                       area("Encoding")});
    g.steps.push_back({"standard-closed", [&g, window] {
                           // Frees the window. After this, form() returns null, so no step pushed
                           // after this one may use the window's controls.
                           window->reset();
                           g.SetStatus("Ready");
                       }});
}

} // namespace gallery
