// TKIVWindow2000style: a window of its own with one row per edge type, each row an edit, a list box
// and a panel styled with that edge. The pictures show every control at rest, then, row by row, the
// edit raised by the focus (a real click) and the list box raised by the pointer over it, the panel
// beside them at rest; a last step disables the styled edits.
#include <memory>
#include <string>
#include <vector>

#include "Kiv2000style.h"
#include "Sections.h"

namespace gallery {

using namespace vcl;

namespace {

struct StyledRow {
    kiv::TEdgeType edge;
    TEdit* edit = nullptr;
    TListBox* list = nullptr;
    TPanel* panel = nullptr;
};

struct BorderWindow {
    TForm* form = nullptr;
    std::vector<StyledRow> rows;
};

TLabel* AddLabel(TWinControl* parent, int x, int y, const std::string& caption, bool bold = false) {
    auto* label = new TLabel(parent);
    label->SetParent(parent);
    label->SetBounds(x, y, 10, 10);
    if (bold) label->Font()->SetStyle(TFontStyles{fsBold});
    label->SetCaption(caption);
    return label;
}

void Style(TForm* owner, TWinControl* control, kiv::TEdgeType edge) {
    auto* styler = new kiv::TKIVWindow2000style(owner);
    styler->SetEdgeType(edge);
    styler->SetF2000Control(control);
}

BorderWindow BuildBorderWindow(TForm* mainForm) {
    BorderWindow w;
    w.form = new TForm(nullptr);
    w.form->SetCaption("Border styler: every edge type");
    w.form->SetBorderStyle(bsDialog);
    w.form->SetBounds(mainForm->Left() + 60, mainForm->Top() + 30, 540, 430);
    const int editX = 120, listX = 260, panelX = 400, top = 34, pitch = 38;
    AddLabel(w.form, 12, 10, "EdgeType", true);
    AddLabel(w.form, editX, 10, "Edit (focus)", true);
    AddLabel(w.form, listX, 10, "List box (hover)", true);
    AddLabel(w.form, panelX, 10, "Panel (at rest)", true);
    const TTypeInfo& edgeNames = TypeInfoOf<kiv::TEdgeType>();
    for (int i = 0; i < static_cast<int>(edgeNames.EnumNames.size()); ++i) {
        StyledRow row;
        row.edge = static_cast<kiv::TEdgeType>(i);
        const int y = top + i * pitch;
        AddLabel(w.form, 12, y + 6, edgeNames.EnumName(i));
        row.edit = new TEdit(w.form);
        row.edit->SetParent(w.form);
        row.edit->SetBounds(editX, y + 2, 124, 22);
        row.edit->SetText("Some text");
        row.list = new TListBox(w.form);
        row.list->SetParent(w.form);
        row.list->SetIntegralHeight(false);
        row.list->SetBounds(listX, y, 124, 30);
        row.list->Items()->Add("First item");
        row.list->Items()->Add("Second item");
        row.panel = new TPanel(w.form);
        row.panel->SetParent(w.form);
        row.panel->SetBounds(panelX, y, 124, 30);
        row.panel->SetBevelOuter(bvNone);
        row.panel->SetBorderStyle(bsSingle);
        row.panel->SetColor(clWindow);
        row.panel->SetCaption("Panel");
        for (TWinControl* control : {static_cast<TWinControl*>(row.edit), static_cast<TWinControl*>(row.list),
                                     static_cast<TWinControl*>(row.panel)})
            Style(w.form, control, row.edge);
        w.rows.push_back(row);
    }
    // An unstyled button holds the focus at first, so that every styled control starts at rest.
    auto* close = new TButton(w.form);
    close->SetParent(w.form);
    close->SetBounds(w.form->ClientWidth() - 92, top + 9 * pitch + 4, 80, 25);
    close->SetCaption("Close");
    close->SetCancel(true);
    w.form->SetActiveControl(close);
    return w;
}

} // namespace

void AddBorderStyles(GalleryForm& g) {
    auto window = std::make_shared<BorderWindow>();
    g.steps.push_back({"border-styler-at-rest", [&g, window] {
                           *window = BuildBorderWindow(g.form);
                           window->form->Show();
                           Desktop().MoveMouse(5, 590); // nothing hot
                       }});
    // One step per edge type: a click focuses the row's edit, then the pointer rests on its list box.
    for (size_t i = 0; i < TypeInfoOf<kiv::TEdgeType>().EnumNames.size(); ++i) {
        const std::string edge = TypeInfoOf<kiv::TEdgeType>().EnumName(static_cast<int64_t>(i));
        g.steps.push_back({"border-styler-" + edge, [&g, window, i, edge] {
                               const StyledRow& row = window->rows[i];
                               const TPoint edit = GalleryForm::ScreenPoint(row.edit, 60, 8);
                               Desktop().Click(edit.X, edit.Y);
                               const TPoint list = GalleryForm::ScreenPoint(row.list, 60, 8);
                               Desktop().MoveMouse(list.X, list.Y);
                               g.SetStatus("Border styler: " + edge + " on the focused edit and the list box under the pointer");
                           }});
    }
    g.steps.push_back({"border-styler-disabled", [&g, window] {
                           Desktop().MoveMouse(5, 590);
                           for (const StyledRow& row : window->rows) row.edit->SetEnabled(false);
                           g.SetStatus("Border styler: disabled edits, inner ring in the window colour");
                       }});
    g.steps.push_back({"border-styler-closed", [&g, window] {
                           delete window->form;
                           *window = BorderWindow{};
                           g.SetStatus("Ready");
                       }});
}

} // namespace gallery
