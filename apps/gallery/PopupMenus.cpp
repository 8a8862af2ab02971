// The class library's popup menu: the status bar's right-click menu, with a default item, a
// shortcut, a check item, a disabled item and a submenu of radio items. The step right-clicks the
// status line, walks into the submenu with the keys, pictures the open menus and chooses a view;
// the status line then names it.
#include <memory>

#include "Sections.h"

namespace gallery {

using namespace vcl;

namespace {

TMenuItem* NewItem(TComponent* owner, TMenuItem* parent, const std::string& caption) {
    auto* item = new TMenuItem(owner);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
}

void PressKey(WORD vk) {
    Desktop().PressKey(vk);
    Desktop().ReleaseKey(vk);
}

} // namespace

void AddPopupMenus(GalleryForm& g) {
    auto* menu = new TPopupMenu(g.form);
    TMenuItem* root = menu->Items();
    TMenuItem* refresh = NewItem(g.form, root, "&Refresh");
    refresh->SetDefault(true);
    refresh->OnClick = [&g](TObject*) { g.SetStatus("Refreshed"); };
    TMenuItem* copy = NewItem(g.form, root, "&Copy status text");
    copy->SetShortCut(ShortCut('C', TShiftState{ssCtrl}));
    NewItem(g.form, root, "-");
    TMenuItem* grid = NewItem(g.form, root, "Show &grid");
    grid->SetChecked(true);
    grid->OnClick = [grid](TObject*) { grid->SetChecked(!grid->Checked()); };
    NewItem(g.form, root, "&Print...")->SetEnabled(false);
    NewItem(g.form, root, "-");
    TMenuItem* view = NewItem(g.form, root, "&View");
    for (const char* caption : {"&Large icons", "S&mall icons", "&List", "&Details"}) {
        TMenuItem* item = NewItem(g.form, view, caption);
        item->SetRadioItem(true);
        item->SetGroupIndex(1);
        item->OnClick = [&g, item](TObject*) {
            item->SetChecked(true);
            g.SetStatus("View: " + StripHotkey(item->Caption()));
        };
    }
    view->Items(1)->SetChecked(true);
    TWinControl* statusBar = g.status->Parent(); // the label takes its parent's menu too
    statusBar->SetPopupMenu(menu);

    g.steps.push_back({"popup-menu-view-chosen", [&g, statusBar] {
                           // Open the menu at the pointer, go into View, highlight Details and take
                           // the picture while both menus are up; then choose it.
                           const TPoint p = GalleryForm::ScreenPoint(statusBar, 300, 12);
                           Desktop().MoveMouse(p.X, p.Y);
                           Desktop().PressMouse(mbRight);
                           Desktop().ReleaseMouse(mbRight);
                           auto stage = std::make_shared<int>(0);
                           Application->OnIdle = [&g, stage](TObject*, bool&) {
                               if (OpenMenuCount() == 0) return;
                               switch ((*stage)++) {
                               case 0:
                                   PressKey('V');
                                   PressKey(VK_UP);
                                   break;
                               case 1:
                                   g.snapshot("popup-menu");
                                   PressKey(VK_RETURN);
                                   break;
                               default:
                                   break;
                               }
                           };
                           Application->ProcessMessages();
                           Application->OnIdle.Clear();
                       }});
}

} // namespace gallery
