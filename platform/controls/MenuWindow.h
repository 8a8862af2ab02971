// The window of one open menu level: the layout of its lines (pure geometry), where a menu goes on
// the screen, and the painting of the lines in the system's menu colours.
#pragma once

#include <functional>
#include <vector>

#include "graphics/Canvas.h"
#include "graphics/Rect.h"
#include "windowing/Types.h"

namespace vcl {

class TMenuItem;

// Geometry of a menu window, in pixels.
constexpr int MenuBorder = 3;          // the raised edge (two rings) and one pixel of menu colour
constexpr int MenuTextLeft = 18;       // from a line's left to its caption: the check-mark column
constexpr int MenuArrowColumn = 16;    // at a line's right: the submenu arrow (and the right margin)
constexpr int MenuShortCutGap = 12;    // between the widest caption and the shortcut column
constexpr int MenuSeparatorHeight = 8; // a separator line; its etched line lies at Top + 3
constexpr int MenuMinLineHeight = 17;  // the check mark's box (13) and two pixels above and below

// One line of a menu: an item (a separator when its caption is "-"), in window coordinates.
struct TMenuLine {
    TMenuItem* Item = nullptr;
    TRect Rect;
    bool Separator = false;
};

struct TMenuLayout {
    std::vector<TMenuLine> Lines;
    TSize Size;            // the whole window
    int ShortCutLeft = 0;  // where shortcut texts start, window coordinates
};

// The font menus are written in (the default GUI font).
TFont* MenuFont();

// The lines of the visible items of `parent`, measured in the menu font (the default item in
// bold): each line as high as the text plus four (at least MenuMinLineHeight), as wide as the
// widest caption plus the check column, the shortcut column when any item has a shortcut, and
// the arrow column.
TMenuLayout LayoutMenu(const TMenuItem* parent);
// Whether an item appears as a line, and whether it can be chosen (a visible, enabled command).
bool MenuLineVisible(const TMenuItem* item);
bool MenuLineSelectable(const TMenuItem* item);
// Whether the item opens a submenu (it has visible items).
bool OpensSubmenu(const TMenuItem* item);

// Where a menu of `size` opened at `at` goes on a screen of `screen` pixels: its top-left corner at
// `at`, flipped to end at `at` horizontally or vertically where it would leave the screen, and
// kept on the screen.
TPoint PlacePopup(TSize size, TPoint at, TSize screen);
// Where a submenu of `size` goes beside the line `line` (screen coordinates) of its parent menu's
// window `parent`: to the right, overlapping the parent's border, its first line level with the
// line; to the left of the parent when the right has no room; moved up to end at the screen's
// bottom when it would leave it.
TPoint PlaceSubmenu(TSize size, const TRect& parent, const TRect& line, TSize screen);

// Paints a menu window's whole client area: background, raised edge, and each line (the hot line,
// -1 for none, in the highlight colours).
void PaintMenu(TCanvas* canvas, const TMenuLayout& layout, int hot);

// A menu level on the screen: a top-most popup window that never takes activation. The window
// goes when the object goes.
class TMenuWindow {
public:
    // `onCancel` runs when the window hears WM_CANCELMODE or the application is deactivated.
    TMenuWindow(TMenuItem* parent, TPoint screenPos, TMenuLayout layout, std::function<void()> onCancel);
    ~TMenuWindow();
    TMenuWindow(const TMenuWindow&) = delete;
    TMenuWindow& operator=(const TMenuWindow&) = delete;

    HWND Handle() const { return handle_; }
    TMenuItem* Parent() const { return parent_; }
    const TMenuLayout& Layout() const { return layout_; }
    TRect ScreenRect() const;
    // The line's rectangle on the screen.
    TRect LineScreenRect(int line) const;
    // The line under a screen point, -1 for none (the border or outside).
    int LineAt(TPoint screenPt) const;
    int Hot() const { return hot_; }
    void SetHot(int line);
    // Forgets the items (they are going); the window paints empty until it is destroyed.
    void Forget();

private:
    void WndProc(HWND hwnd, TMessage& m);
    void InvalidateLine(int line);
    TMenuItem* parent_;
    TMenuLayout layout_;
    std::function<void()> onCancel_;
    HWND handle_ = nullptr;
    int hot_ = -1;
};

} // namespace vcl
