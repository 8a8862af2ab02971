// The sections of the gallery, one per component of the pack, each in its own source file.
#pragma once

#include "Gallery.h"

namespace gallery {

void AddGradientPanels(GalleryForm& g); // TKIVGradientPanel: the banner and a caption band
void AddExplorerButtons(GalleryForm& g); // TKIVExplorerButton: the toolbar
void AddProgressBars(GalleryForm& g);    // TKIVProgress: a download box
void Add3DLabels(GalleryForm& g);        // TKIV3DLabel: headings
void AddLibraryControls(GalleryForm& g); // panels and labels of the class library hosting them
void AddDialogs(GalleryForm& g);         // the colour dialog and a message box of the class library
void AddPopupMenus(GalleryForm& g);      // TPopupMenu: the status line's right-click menu
void AddExplorerPopups(GalleryForm& g);  // TKIVExplorerPopup: a drop-down panel torn off and docked
void AddLaunchers(GalleryForm& g);       // TKIVURL, TKIVApplicationExecute, TKIVSysMenuItems, TKIVFormPosition
void AddFontLists(GalleryForm& g);       // TKIVFontListBox: the TrueType fonts, scrolled by the wheel
void AddBorderStyles(GalleryForm& g);    // TKIVWindow2000style: every edge type on edits, list boxes, panels
void AddStandardControls(GalleryForm& g); // the class library's standard controls in a settings window
void AddTextFields(GalleryForm& g);      // TEdit with its hint showing, TMemo: the class library's text fields

// Every section, in the order they build the form.
void AddAllSections(GalleryForm& g);

} // namespace gallery
