// How the explorer button reaches its drop-down panel: the two panel operations it uses, opening
// the panel under a control (modal until the panel closes or is torn off) and closing it.
//
// The button calls only these two functions, never the panel class directly, so the link can be
// replaced: the default link calls the panel's own Open and Close; a test may put a stand-in in
// its place that models the panel's modal loop.
#pragma once

#include <functional>

#include <vcl/vcl.h>

namespace kiv {

class TKIVExplorerPopup;

/// The two panel operations the explorer button uses; the default calls the panel's own Open and Close.
struct TPanelLink {
    /// Opens Panel docked under Control and returns once it has closed or been torn off.
    std::function<void(TKIVExplorerPopup* Panel, vcl::TControl* Control)> Open;
    /// Closes Panel, docked or floating (nothing when it is not open).
    std::function<void(TKIVExplorerPopup* Panel)> Close;
};

/// The link in use (replaceable); ResetPanelLink puts the default back.
TPanelLink& PanelLink();
/// Puts the default link back.
void ResetPanelLink();

/// The calls the button makes; each does nothing for a null panel or an empty operation.
void OpenExplorerPanel(TKIVExplorerPopup* Panel, vcl::TControl* Control);
/// Closes Panel through the link.
void CloseExplorerPanel(TKIVExplorerPopup* Panel);

} // namespace kiv
