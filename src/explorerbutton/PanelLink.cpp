#include "PanelLink.h"

#include "Kivexplbtn.h"

namespace kiv {

namespace {

// PANEL INTEGRATION: the panel's Open(Control) and Close() are not part of TKIVExplorerPopup in
// this branch yet. Once they are, these two bodies become Panel->Open(Control) and
// Panel->Close(). Until then opening shows nothing and closing only hides the panel.
void DefaultOpen(TKIVExplorerPopup*, vcl::TControl*) {}
void DefaultClose(TKIVExplorerPopup* Panel) { Panel->SetVisible(false); }

TPanelLink MakeDefaultLink() { return {&DefaultOpen, &DefaultClose}; }

} // namespace

TPanelLink& PanelLink() {
    static TPanelLink link = MakeDefaultLink();
    return link;
}

void ResetPanelLink() { PanelLink() = MakeDefaultLink(); }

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
