// The gallery's main form and the pieces every section adds to it.
//
// A section is one function in its own source file (AddExplorerButtons, AddProgressBars ...) that
// puts a component of the pack on the form in a realistic setting and may add steps to the
// scripted interaction. New sections go into Sections.h, the table in Sections.cpp and the
// CMakeLists.txt table of packages.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <vcl/vcl.h>

namespace gallery {

// One step of the scripted interaction: what it does, then a picture of the screen.
struct Step {
    Step(std::string n, std::function<void()> a, std::function<vcl::TRect()> c = {})
        : name(std::move(n)), action(std::move(a)), changes(std::move(c)) {}
    std::string name;            // also the picture's file name: NN-name.png
    std::function<void()> action; // queues input or changes state; the messages are then delivered
    // For a step that changes a look: the screen area (taken after the action) whose picture must
    // differ from the previous picture's. Written to the run's steps.txt for the gallery's test.
    std::function<vcl::TRect()> changes;
};

struct GalleryForm {
    vcl::TForm* form = nullptr;
    vcl::TPanel* header = nullptr;  // top band for a banner
    vcl::TPanel* toolbar = nullptr; // band of buttons under the header
    vcl::TPanel* body = nullptr;    // the main area, sections stack their group panels here
    vcl::TLabel* status = nullptr;  // status line at the bottom
    std::vector<Step> steps;
    // Takes a picture of the screen now, named like a step's (for a step that shows a modal
    // dialog: its picture must be taken while the dialog is up). Set by the program before the
    // steps run.
    std::function<void(const std::string& name)> snapshot;

    // A captioned group panel in the body, stacked below the groups before it.
    vcl::TPanel* AddGroup(const std::string& caption, int height);
    // The screen point of a control's client point.
    static vcl::TPoint ScreenPoint(const vcl::TControl* control, int x, int y);
    // A control's rectangle on the screen.
    static vcl::TRect ScreenRect(const vcl::TControl* control);
    void SetStatus(const std::string& text);

private:
    int nextGroupTop_ = 8;
};

// Builds the main form with its bands (not shown yet).
GalleryForm BuildMainForm();

// A 16 x 16 glyph drawn from rows of characters: '.' is the transparent colour (the bottom-left
// pixel, clOlive), other characters map through the legend.
std::unique_ptr<vcl::TBitmap> MakeGlyph(const std::vector<std::string>& rows,
                                        const std::vector<std::pair<char, vcl::TColor>>& legend);

} // namespace gallery
