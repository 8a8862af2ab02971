// TColorDialog: choosing a basic colour with the mouse or the keyboard, cancelling, the RGB
// editor, custom colours and their lines, the options, properties in form files, and the form's
// lifetime.
#include "DialogsTestKit.h"

namespace dlgtest {
namespace {

// The index of a basic colour.
int BasicIndex(TColor rgb) {
    const auto& basic = BasicColors();
    // std::find returns the end when the colour is not a basic one, so the result is then the
    // list's size; callers assert it is below 48 before they click.
    return static_cast<int>(std::find(basic.begin(), basic.end(), rgb) - basic.begin());
}

// Runs Execute with `input` queuing the user's input once the form exists.
bool ExecuteWith(TColorDialog& dlg, const std::function<void(TColorDialogForm&)>& input) {
    // The handler runs only once Execute has made the form, so `input` can reach its controls. The
    // clicks and keys it queues are played by the dialog's own loop before Execute returns.
    dlg.OnShow = [&](TObject*) { input(*dlg.Form()); };
    return dlg.Execute();
}

void ClickCell(TColorGrid* grid, int index) {
    // Clicking the middle of the cell keeps the click off the frame drawn around each swatch.
    const TRect cell = grid->CellRect(index);
    ClickAt(grid, cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2);
}

TEST_F(DialogsTest, ClickingABasicColourAndOKSetsColor) {
    TColorDialog dlg(nullptr);
    EXPECT_EQ(dlg.Color(), clBlack);
    int closed = 0;
    dlg.OnClose = [&](TObject*) { ++closed; };
    const int index = BasicIndex(RGB(255, 128, 0));
    // An index of 48 or more means the colour is not among the basic swatches, and clicking it
    // would miss.
    ASSERT_LT(index, 48);
    const bool ok = ExecuteWith(dlg, [&](TColorDialogForm& f) {
        EXPECT_EQ(f.Caption(), "Color");
        EXPECT_EQ(f.BasicGrid->ItemIndex(), BasicIndex(RGB(0, 0, 0))); // starts on Color
        ClickCell(f.BasicGrid, index);
        ClickCentre(f.OkButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(dlg.Color(), RGB(255, 128, 0));
    // OnClose fires exactly once, even though the form closes from inside the loop that Execute
    // runs.
    EXPECT_EQ(closed, 1);
    // Once Execute returns, the form is gone and no window is left showing.
    EXPECT_EQ(dlg.Form(), nullptr);
    EXPECT_EQ(VisibleTopLevelWindows(), 0);
}

TEST_F(DialogsTest, CancellingKeepsColorAndCustomColors) {
    const struct Row {
        const char* name;
        // Each row is one way of dismissing the form, and each must leave the dialog exactly as it
        // was before.
        std::function<void(TColorDialogForm&)> cancel;
    } rows[] = {
        {"CancelButton", [](TColorDialogForm& f) { ClickCentre(f.CancelButton); }},
        {"Escape", [](TColorDialogForm&) { Tap(VK_ESCAPE); }},
        {"CloseBox", [](TColorDialogForm& f) { PostMessage(f.Handle(), WM_CLOSE, 0, 0); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TColorDialog dlg(nullptr);
        dlg.SetColor(clNavy);
        // The unrelated line checks that the property's text, including lines that are not
        // colours, comes back byte for byte.
        dlg.CustomColors()->SetText("ColorA=123456\nunrelated line");
        const std::string before = dlg.CustomColors()->Text();
        const bool ok = ExecuteWith(dlg, [&](TColorDialogForm& f) {
            ClickCell(f.BasicGrid, 0);
            f.AddToCustomColors(); // changes the dialog's slots, not the property
            r.cancel(f);
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(dlg.Color(), clNavy);
        EXPECT_EQ(dlg.CustomColors()->Text(), before);
    }
}

TEST_F(DialogsTest, EnterConfirmsTheColourChosenWithTheArrowKeys) {
    TColorDialog dlg(nullptr);
    dlg.SetColor(clBtnFace); // a system colour starts on its RGB value
    // A system colour has no swatch of its own, so the expected start is the basic cell holding
    // its RGB value.
    const int start = BasicIndex(static_cast<TColor>(ColorToRGB(clBtnFace)));
    ASSERT_LT(start, 48);
    const bool ok = ExecuteWith(dlg, [&](TColorDialogForm& f) {
        EXPECT_EQ(f.BasicGrid->ItemIndex(), start);
        EXPECT_EQ(f.ActiveControl(), f.BasicGrid);
        Tap(VK_LEFT);
        Tap(VK_UP);
        Tap(VK_RETURN);
    });
    EXPECT_TRUE(ok);
    // Left moves one cell back and Up moves one row of 8 back. For example, a start of 20 goes to
    // 19, then to 11. This relies on the start lying off the first row and column, since the keys
    // stop at the edges.
    EXPECT_EQ(dlg.Color(), BasicColors()[static_cast<size_t>(start - 1 - 8)]);
}

TEST_F(DialogsTest, GridKeysStopAtTheEdges) {
    // Sixteen cells in 8 columns make two rows, 0–7 and 8–15, so 8 is the first column and 12 is
    // in the last row.
    TColorGrid grid(nullptr, 8, std::vector<TColor>(16, clWhite));
    const struct Row {
        const char* name;
        int from;
        WORD key;
        int to;
    } rows[] = {
        {"LeftInTheFirstColumn", 8, VK_LEFT, 8},   {"RightInTheLastColumn", 7, VK_RIGHT, 7},
        {"UpInTheFirstRow", 3, VK_UP, 3},          {"DownInTheLastRow", 12, VK_DOWN, 12},
        {"Right", 3, VK_RIGHT, 4},                 {"Down", 3, VK_DOWN, 11},
        {"NothingSelectedStartsAtTheFirst", -1, VK_RIGHT, 1},
        {"SpaceSelectsTheFirst", -1, VK_SPACE, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The same grid serves every row, so each row sets its own starting index first.
        grid.SetItemIndex(r.from);
        grid.Perform(WM_KEYDOWN, r.key, 0);
        EXPECT_EQ(grid.ItemIndex(), r.to);
    }
    EXPECT_EQ(grid.IndexAt(-1, 0), -1);
    // Each of these points lies just outside the two rows of cells: left of column 0, right of the
    // last column, and below the second row.
    EXPECT_EQ(grid.IndexAt(8 * TColorGrid::CellWidth, 0), -1);
    EXPECT_EQ(grid.IndexAt(0, 2 * TColorGrid::CellHeight), -1);
    // Just inside column 1 of row 1 gives 1 * 8 + 1 = 9.
    EXPECT_EQ(grid.IndexAt(TColorGrid::CellWidth + 1, TColorGrid::CellHeight), 9);
}

TEST_F(DialogsTest, TheRGBEditorTakesTypedValues) {
    TColorDialog dlg(nullptr);
    // cdFullOpen shows the RGB editor from the start, so its edits can be clicked.
    dlg.SetOptions({cdFullOpen});
    const bool ok = ExecuteWith(dlg, [&](TColorDialogForm& f) {
        ClickCentre(f.RedEdit);
        Desktop().TypeText("200");
        Tap(VK_TAB);                 // Green: entering selects all, typing replaces it
        Desktop().TypeText("1x0");   // the letter is refused
        Tap(VK_TAB);
        Desktop().TypeText("300");   // above 255 stands as 255
        Tap(VK_RETURN);
    });
    EXPECT_TRUE(ok);
    // Green reads 10 because the x was dropped, and blue's 300 was clamped to 255.
    EXPECT_EQ(dlg.Color(), RGB(200, 10, 255));
}

TEST_F(DialogsTest, TheRGBEditorFollowsTheSelectionAndBackspaceEdits) {
    TColorDialog dlg(nullptr);
    dlg.SetOptions({cdFullOpen});
    const bool ok = ExecuteWith(dlg, [&](TColorDialogForm& f) {
        ClickCell(f.BasicGrid, BasicIndex(RGB(128, 64, 64)));
        ClickCentre(f.BlueEdit); // a click puts the caret at the end: "64" becomes "65"
        Tap(VK_BACK);
        Desktop().TypeText("5");
        Tap(VK_RETURN);
    });
    EXPECT_TRUE(ok);
    // Only blue changed, from 64 to 65; red and green keep the swatch's values.
    EXPECT_EQ(dlg.Color(), RGB(128, 64, 65));
}

TEST_F(DialogsTest, AddToCustomColorsFillsTheSlotsInTurn) {
    TColorDialog dlg(nullptr);
    dlg.SetOptions({cdFullOpen});
    // A line that is not a colour is kept, and stays first.
    dlg.CustomColors()->SetText("Keep=me");
    const bool ok = ExecuteWith(dlg, [&](TColorDialogForm& f) {
        ClickCell(f.BasicGrid, BasicIndex(RGB(255, 0, 0)));
        ClickCentre(f.AddButton);
        ClickCell(f.BasicGrid, BasicIndex(RGB(0, 0, 255)));
        ClickCentre(f.AddButton);
        // A chosen slot is the next one filled.
        ClickCell(f.CustomGrid, 9);
        // Green goes into slot 9 (ColorJ), not into slot 2, because the custom cell clicked just
        // before it chose the target.
        ClickCell(f.BasicGrid, BasicIndex(RGB(0, 255, 0)));
        ClickCentre(f.AddButton);
        ClickCell(f.BasicGrid, BasicIndex(RGB(255, 255, 0)));
        // Yellow is chosen but never added, so it becomes Color without filling a slot.
        ClickCentre(f.OkButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(dlg.Color(), RGB(255, 255, 0));
    TStrings* lines = dlg.CustomColors();
    // 17 lines are the kept line plus one line each for the sixteen slots ColorA to ColorP, so
    // slot i sits on line i + 1. Unfilled slots read white.
    ASSERT_EQ(lines->Count(), 17);
    EXPECT_EQ(lines->Get(0), "Keep=me");
    EXPECT_EQ(lines->Get(1), "ColorA=0000FF"); // red: the TColor 0x0000FF
    EXPECT_EQ(lines->Get(2), "ColorB=FF0000"); // blue
    EXPECT_EQ(lines->Get(3), "ColorC=FFFFFF");
    EXPECT_EQ(lines->Get(10), "ColorJ=00FF00");
    EXPECT_EQ(lines->Get(16), "ColorP=FFFFFF");
}

TEST_F(DialogsTest, OptionsDecideWhetherTheEditorShows) {
    const struct Row {
        const char* name;
        TColorDialogOptions options;
        bool open, defineEnabled, help;
        int width;
    } rows[] = {
        {"Default", {}, false, true, false, TColorDialogForm::CollapsedWidth},
        {"FullOpen", {cdFullOpen}, true, false, false, TColorDialogForm::FullWidth},
        {"PreventFullOpen", {cdPreventFullOpen}, false, false, false, TColorDialogForm::CollapsedWidth},
        {"ShowHelp", {cdShowHelp, cdSolidColor, cdAnyColor}, false, true, true, TColorDialogForm::CollapsedWidth},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The form is built directly, without Execute, with empty custom colours, so only the
        // options decide its layout.
        TColorDialogForm f(clBlack, ReadCustomColors(TStringList()), r.options);
        EXPECT_EQ(f.FullOpen(), r.open);
        EXPECT_EQ(f.RedEdit->Visible(), r.open);
        EXPECT_EQ(f.AddButton->Visible(), r.open);
        EXPECT_EQ(f.DefineButton->Enabled(), r.defineEnabled);
        EXPECT_EQ(f.HelpButton != nullptr, r.help);
        EXPECT_EQ(f.ClientWidth(), r.width);
    }
    // The button opens the editor and gives it the focus.
    TColorDialog dlg(nullptr);
    bool opened = false;
    dlg.OnClose = [&](TObject*) {
        // The form still exists in OnClose; after Execute it has been freed, so its state must be
        // read here.
        opened = dlg.Form()->FullOpen() && dlg.Form()->ClientWidth() == TColorDialogForm::FullWidth &&
                 !dlg.Form()->DefineButton->Enabled();
    };
    ExecuteWith(dlg, [&](TColorDialogForm& f) {
        ClickCentre(f.DefineButton);
        // The editor has the focus after the click, so the 9 goes into Red. From the starting
        // black, that gives RGB(9, 0, 0).
        Desktop().TypeText("9");
        Tap(VK_RETURN);
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(dlg.Color(), RGB(9, 0, 0));
}

TEST_F(DialogsTest, CustomColorLinesAreReadPerLineAndBadOnesIgnored) {
    const struct Row {
        const char* name;
        const char* line;
        int slot; // -1: no slot changes
        // Every slot outside `slot` is expected to stay white.
        TColor color;
    } rows[] = {
        {"Valid", "ColorA=0000FF", 0, clRed},
        {"LowerCaseNameAndDigits", "colorp=00ff80", 15, 0x00FF80},
        {"FewerDigits", "ColorC=FF", 2, 0x0000FF},
        {"MissingEquals", "ColorA0000FF", -1, 0},
        {"BadHex", "ColorB=00GG00", -1, 0},
        {"TooLong", "ColorB=1000000", -1, 0},
        {"Empty", "ColorB=", -1, 0},
        {"SpaceInValue", "ColorB= 00FF00", -1, 0},
        {"UnknownSlot", "ColorQ=000000", -1, 0},
        {"OtherName", "Colour=000000", -1, 0},
        {"Blank", "", -1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TStringList lines;
        lines.Add(r.line);
        const TCustomColorArray colors = ReadCustomColors(lines);
        // All sixteen slots are checked, so a bad line that wrote any slot would fail here.
        for (int i = 0; i < MaxCustomColors; ++i) EXPECT_EQ(colors[i], i == r.slot ? r.color : clWhite) << i;
    }
    // A later line for the same slot wins; writing back replaces values in place.
    TStringList lines;
    // The bad ColorC line is ignored, and of the two ColorB lines the later one wins.
    lines.SetText("ColorB=000001\nColorB=000002\nColorC=zz");
    TCustomColorArray colors = ReadCustomColors(lines);
    EXPECT_EQ(colors[1], 2);
    colors[2] = 0x123456;
    WriteCustomColors(colors, lines);
    EXPECT_EQ(lines.Count(), 3 + 14);
    EXPECT_EQ(lines.Get(0), "ColorB=000002");
    EXPECT_EQ(lines.Get(2), "ColorC=123456");
    EXPECT_EQ(lines.Get(3), "ColorA=FFFFFF");
}

TEST_F(DialogsTest, AStartingColourFoundAmongTheCustomColoursIsSelectedThere) {
    TColorDialog dlg(nullptr);
    // In a TColor the low byte is red, so 0x010203 means red 3, green 2 and blue 1. The edits
    // check exactly that.
    dlg.SetColor(0x010203);
    dlg.CustomColors()->SetText("ColorD=010203");
    ExecuteWith(dlg, [&](TColorDialogForm& f) {
        EXPECT_EQ(f.BasicGrid->ItemIndex(), -1);
        EXPECT_EQ(f.CustomGrid->ItemIndex(), 3);
        // Selecting the custom slot also makes it the next one that Add fills.
        EXPECT_EQ(f.AddTarget(), 3);
        EXPECT_EQ(f.RedEdit->Text(), "3");
        EXPECT_EQ(f.BlueEdit->Text(), "1");
        Tap(VK_RETURN);
    });
    EXPECT_EQ(dlg.Color(), 0x010203);
    // A colour that no swatch shows stays current without a selection.
    dlg.SetColor(0x0A0B0C);
    ExecuteWith(dlg, [&](TColorDialogForm& f) {
        EXPECT_EQ(f.BasicGrid->ItemIndex(), -1);
        EXPECT_EQ(f.CustomGrid->ItemIndex(), -1);
        Tap(VK_RETURN);
    });
    EXPECT_EQ(dlg.Color(), 0x0A0B0C);
}

TEST_F(DialogsTest, TheSelectedSwatchIsFramedInBlack) {
    TColorDialogForm f(RGB(255, 0, 0), ReadCustomColors(TStringList()), {});
    f.Show();
    // The form must be painted before the screen is read.
    Application->ProcessMessages();
    const TRect cell = f.BasicGrid->CellRect(f.BasicGrid->ItemIndex());
    auto at = [&](TControl* c, int x, int y) {
        const TPoint p = c->ClientToScreen({x, y});
        return ScreenPixel(p.X, p.Y);
    };
    const TRect other = f.BasicGrid->CellRect(0);
    const struct Probe {
        const char* name;
        int dx, dy;
        TColor selected, plain;
    } probes[] = {
        {"OuterRing", 1, 1, clBlack, SchemeRGB(clBtnFace)},
        {"InnerRing", 2, 2, clBlack, SchemeRGB(clBtnFace)},
        {"SunkenEdge", 3, 3, SchemeRGB(clBtnShadow), SchemeRGB(clBtnShadow)},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(at(f.BasicGrid, cell.Left + p.dx, cell.Top + p.dy), p.selected);
        EXPECT_EQ(at(f.BasicGrid, other.Left + p.dx, other.Top + p.dy), p.plain);
    }
    // Further in, each cell shows its own colour.
    EXPECT_EQ(at(f.BasicGrid, cell.Left + 10, cell.Top + 10), RGB(255, 0, 0));
    EXPECT_EQ(at(f.BasicGrid, other.Left + 10, other.Top + 10), BasicColors()[0]);
}

TEST_F(DialogsTest, ColorDialogPropertiesRoundTripThroughAFormFile) {
    TForm form(nullptr);
    form.SetName("Host");
    // The form owns the dialog, so it is freed with the form.
    auto* dlg = new TColorDialog(&form);
    dlg->SetName("Picker");
    dlg->SetColor(clRed);
    dlg->SetOptions({cdFullOpen, cdAnyColor});
    dlg->CustomColors()->SetText("ColorA=00FF00\nColorB=0000FF");
    dlg->SetCtl3D(false);
    dlg->SetHelpContext(12);
    const std::string text = WriteComponentToText(&form);
    EXPECT_NE(text.find("Color = clRed"), std::string::npos) << text;
    EXPECT_NE(text.find("Options = [cdFullOpen, cdAnyColor]"), std::string::npos) << text;

    // The root read back is a new component held by `copy`. FindComponent then finds the dialog by
    // the name it was written under.
    std::unique_ptr<TComponent> copy(ReadComponentFromText(text, nullptr));
    auto* read = dynamic_cast<TColorDialog*>(copy->FindComponent("Picker"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Color(), clRed);
    EXPECT_EQ(read->Options(), (TColorDialogOptions{cdFullOpen, cdAnyColor}));
    EXPECT_EQ(read->CustomColors()->Text(), dlg->CustomColors()->Text());
    EXPECT_FALSE(read->Ctl3D());
    EXPECT_EQ(read->HelpContext(), 12);

    // Defaults are not written.
    TForm plain(nullptr);
    plain.SetName("Plain");
    (new TColorDialog(&plain))->SetName("Picker");
    const std::string defaults = WriteComponentToText(&plain);
    // A fresh dialog writes neither Options nor Color.
    EXPECT_EQ(defaults.find("Options"), std::string::npos) << defaults;
    EXPECT_EQ(defaults.find("Color ="), std::string::npos) << defaults;
    // Reading creates the dialog by class name, so the class must be registered.
    EXPECT_NE(FindClass("TColorDialog"), nullptr);
}

TEST_F(DialogsTest, TheFormIsFreedWhenAHandlerThrows) {
    TColorDialog dlg(nullptr);
    dlg.SetColor(clLime);
    dlg.OnShow = [](TObject*) { throw EInvalidOperation("handler failed"); };
    // The exception passes out of Execute, but the form is still freed and Color is left
    // unchanged.
    EXPECT_THROW(dlg.Execute(), EInvalidOperation);
    EXPECT_EQ(dlg.Form(), nullptr);
    EXPECT_TRUE(GetTopLevelWindows().empty());
    EXPECT_EQ(dlg.Color(), clLime);

    // Nobody answers: the headless desktop runs out of input.
    dlg.OnShow.Clear();
    // With no input queued, Execute's wait fails, and that path also frees the form.
    EXPECT_THROW(dlg.Execute(), EWouldBlock);
    EXPECT_EQ(dlg.Form(), nullptr);
    EXPECT_TRUE(GetTopLevelWindows().empty());
}

} // namespace
} // namespace dlgtest
