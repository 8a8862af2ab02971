/*
 * Runs each section in a fixed order. That order sets how AddGroup stacks their groups down the
 * body and the order in which their steps run.
 */
#include "Sections.h"

namespace gallery {

void AddAllSections(GalleryForm& g) {
    AddLibraryControls(g);
    AddGradientPanels(g);
    AddExplorerButtons(g);
    Add3DLabels(g);
    AddProgressBars(g);
    AddDialogs(g);
    AddPopupMenus(g);
    AddExplorerPopups(g);
    AddLaunchers(g);
    AddFontLists(g);
    AddBorderStyles(g);
    AddStandardControls(g);
    AddTextFields(g);
}

} // namespace gallery
