#include "PanelLink.h"

#include "Kivexplbtn.h"

namespace kiv {

namespace {

// The panel's own operations: Open runs its modal loop; Close does nothing on a panel that is
// not open.
void DefaultOpen(TKIVExplorerPopup* Panel, vcl::TControl* Control) {
    Panel->Open(Control);
}
void DefaultClose(TKIVExplorerPopup* Panel) {
    Panel->Close();
}

TPanelLink MakeDefaultLink() {
    return {&DefaultOpen, &DefaultClose};
}

} // namespace

TPanelLink& PanelLink() {
    static TPanelLink link = MakeDefaultLink();
    return link;
}

void ResetPanelLink() {
    PanelLink() = MakeDefaultLink();
}

void OpenExplorerPanel(TKIVExplorerPopup* Panel, vcl::TControl* Control) {
    // A copy: the panel's loop may replace the link while it runs.
    const auto open = PanelLink().Open;
    if (Panel && open) open(Panel, Control);
}

void CloseExplorerPanel(TKIVExplorerPopup* Panel) {
    const auto close = PanelLink().Close;
    if (Panel && close) close(Panel);
}

} // namespace kiv
