/*
 * Lays out, places and paints popup menu windows. LayoutMenu measures the visible items on a
 * memory canvas and fixes each line's rectangle and the window size; PlacePopup and PlaceSubmenu
 * move that size so it stays on the screen. TMenuWindow makes a topmost window that never takes
 * activation and paints the layout through PaintMenu, with hot_ the highlighted line. The tracker
 * sets the highlight through SetHot, finds lines with LineAt and LineScreenRect, and hears of
 * WM_CANCELMODE and deactivation through the onCancel callback.
 */
#include "controls/MenuWindow.h"

#include <algorithm>

#include "controls/Menus.h"
#include "graphics/DeviceContext.h"
#include "graphics/MemoryCanvas.h"
#include "windowing/Window.h"

namespace vcl {

namespace {

constexpr const char* MenuClassName = "TMenuWindow";
// Captions go without DT_NOPREFIX, so '&' marks the accelerator letter; shortcut text adds
// DT_NOPREFIX.
constexpr UINT CaptionFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT;

void SelectItemFont(TCanvas* canvas, const TMenuItem* item) {
    canvas->Font->Assign(MenuFont());
    // The default item is bold; LayoutMenu and PaintLine both call this, so measuring and drawing
    // use the same font.
    if (item && item->Default()) canvas->Font->SetStyle(TFontStyles{fsBold});
}

TSize CaptionExtent(TCanvas* canvas, const std::string& text) {
    TRect r = Rect(0, 0, 0, 0);
    // DT_CALCRECT only measures: the empty rectangle grows to the text's size and nothing is
    // drawn.
    DrawText(canvas->Handle(), text, &r, CaptionFormat | DT_CALCRECT);
    return {r.Width(), r.Height()};
}

// Glyphs drawn in the line's text colour: rows of a small picture, 'X' for a pixel.
constexpr const char* CheckGlyph[] = {"......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X...."};
constexpr const char* BulletGlyph[] = {".XXX.", "XXXXX", "XXXXX", "XXXXX", ".XXX."};
constexpr const char* ArrowGlyph[] = {"X...", "XX..", "XXX.", "XXXX", "XXX.", "XX..", "X..."};

// Each 'X' sets one pixel at (x + col, y + row); a row ends at its terminating NUL.
template <size_t N> void DrawGlyph(TCanvas* canvas, const char* const (&rows)[N], int x, int y, TColor color) {
    for (size_t row = 0; row < N; ++row)
        for (int col = 0; rows[row][col]; ++col)
            if (rows[row][col] == 'X') canvas->SetPixels(x + col, y + static_cast<int>(row), color);
}

template <size_t N> int GlyphWidth(const char* const (&rows)[N]) {
    // The width is taken from the first row.
    return static_cast<int>(std::char_traits<char>::length(rows[0]));
}

void PaintLine(TCanvas* canvas, const TMenuLine& line, const TMenuLayout& layout, bool hot) {
    const TRect& r = line.Rect;
    if (line.Separator) {
        // A separator draws only an etched top edge 3 to 5 pixels below its top, with no fill.
        TRect etched = Rect(r.Left, r.Top + 3, r.Right, r.Top + 5);
        DrawEdge(canvas->Handle(), etched, EDGE_ETCHED, BF_TOP);
        return;
    }
    const TMenuItem* item = line.Item;
    canvas->Brush->SetStyle(bsSolid);
    canvas->Brush->SetColor(hot ? clHighlight : clMenu);
    canvas->FillRect(r);
    const bool enabled = item->Enabled();
    const TColor text = !enabled ? clGrayText : hot ? clHighlightText : clMenuText;
    SelectItemFont(canvas, item);
    canvas->Brush->SetStyle(bsClear);
    auto write = [&](TColor color, int dx) {
        canvas->Font->SetColor(color);
        // dx shifts the whole text so the same text can be drawn a second time one pixel down and
        // to the right.
        TRect caption = Rect(r.Left + MenuTextLeft + dx, r.Top + dx, r.Right - MenuArrowColumn + dx, r.Bottom + dx);
        DrawText(canvas->Handle(), item->Caption(), &caption, CaptionFormat);
        const std::string shortCut = ShortCutToText(item->ShortCut());
        if (!shortCut.empty()) {
            // The shortcut column starts at the same layout.ShortCutLeft on every line, so
            // shortcuts line up.
            TRect keys = Rect(layout.ShortCutLeft + dx, r.Top + dx, r.Right - MenuArrowColumn + dx, r.Bottom + dx);
            DrawText(canvas->Handle(), shortCut, &keys, CaptionFormat | DT_NOPREFIX);
        }
    };
    // A disabled line not under the highlight is embossed: a white copy one pixel down-right.
    if (!enabled && !hot) write(clBtnHighlight, 1);
    write(text, 0);
    const int middle = r.Top + r.Height() / 2;
    if (item->Checked()) {
        if (item->RadioItem())
            DrawGlyph(canvas, BulletGlyph, r.Left + (MenuTextLeft - GlyphWidth(BulletGlyph)) / 2, middle - 2, text);
        else
            DrawGlyph(canvas, CheckGlyph, r.Left + (MenuTextLeft - GlyphWidth(CheckGlyph)) / 2, middle - 3, text);
    }
    if (OpensSubmenu(item)) DrawGlyph(canvas, ArrowGlyph, r.Right - MenuArrowColumn + 6, middle - 3, text);
}

void EnsureMenuClass() {
    TWndClass existing;
    // Registers the class once per process; later calls find it and return.
    if (GetClassInfo(MenuClassName, existing)) return;
    TWndClass cls;
    // CS_SAVEBITS keeps the pixels under the popup so closing it need not repaint the windows
    // below.
    cls.style = CS_SAVEBITS;
    cls.lpszClassName = MenuClassName;
    cls.hbrBackground = clMenu;
    RegisterClass(cls);
}

} // namespace

TFont* MenuFont() {
    // Made once and kept for the life of the program, like the application object.
    static TFont* font = new TFont();
    return font;
}

bool MenuLineVisible(const TMenuItem* item) { return item && item->Visible(); }

bool MenuLineSelectable(const TMenuItem* item) {
    return MenuLineVisible(item) && item->Enabled() && !item->IsLine();
}

bool OpensSubmenu(const TMenuItem* item) {
    // A line opens a submenu only when at least one child is visible; a separator never does.
    if (!item || item->IsLine()) return false;
    for (int i = 0; i < item->Count(); ++i)
        if (item->Items(i)->Visible()) return true;
    return false;
}

// Lines are made only for visible items, so a line index can differ from the item index. Every
// line is as wide as the widest caption plus gutters; text lines are at least MenuMinLineHeight
// tall and separators take MenuSeparatorHeight.
TMenuLayout LayoutMenu(const TMenuItem* parent) {
    TMenuLayout layout;
    TMemoryCanvas canvas;
    int captionWidth = 0, shortCutWidth = 0;
    std::vector<int> heights;
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (!MenuLineVisible(item)) continue;
        TMenuLine line;
        line.Item = item;
        line.Separator = item->IsLine();
        int height = MenuSeparatorHeight;
        if (!line.Separator) {
            SelectItemFont(canvas.Get(), item);
            const TSize caption = CaptionExtent(canvas.Get(), item->Caption());
            captionWidth = std::max(captionWidth, caption.cx);
            const std::string shortCut = ShortCutToText(item->ShortCut());
            // canvas-> and canvas.Get() name the same canvas.
            if (!shortCut.empty()) shortCutWidth = std::max(shortCutWidth, canvas->TextWidth(shortCut));
            height = std::max(canvas->TextHeight("Wg") + 4, MenuMinLineHeight);
        }
        heights.push_back(height);
        layout.Lines.push_back(line);
    }
    int width = MenuTextLeft + captionWidth + MenuArrowColumn;
    if (shortCutWidth > 0) width += MenuShortCutGap + shortCutWidth;
    int y = MenuBorder;
    for (size_t i = 0; i < layout.Lines.size(); ++i) {
        layout.Lines[i].Rect = Rect(MenuBorder, y, MenuBorder + width, y + heights[i]);
        y += heights[i];
    }
    layout.ShortCutLeft = MenuBorder + MenuTextLeft + captionWidth + MenuShortCutGap;
    // The border is added on both sides of the width, and below the last line.
    layout.Size = {width + 2 * MenuBorder, y + MenuBorder};
    return layout;
}

// A menu that would run off the right or bottom edge opens to the left of or above the point. With
// an 800-pixel-wide screen, a 200-wide menu at X = 700 moves to 500. The clamps then keep it on
// screen; a menu wider than the screen starts at 0.
TPoint PlacePopup(TSize size, TPoint at, TSize screen) {
    TPoint p = at;
    if (p.X + size.cx > screen.cx) p.X -= size.cx;
    if (p.Y + size.cy > screen.cy) p.Y -= size.cy;
    p.X = std::max(0, std::min(p.X, screen.cx - size.cx));
    p.Y = std::max(0, std::min(p.Y, screen.cy - size.cy));
    return p;
}

TPoint PlaceSubmenu(TSize size, const TRect& parent, const TRect& line, TSize screen) {
    // Starts at the parent's right edge and level with the line, overlapping by the border width.
    TPoint p{parent.Right - MenuBorder, line.Top - MenuBorder};
    // Without room on the right it opens to the left of the parent; vertically it is only shifted
    // up, never flipped.
    if (p.X + size.cx > screen.cx) p.X = parent.Left + MenuBorder - size.cx;
    if (p.Y + size.cy > screen.cy) p.Y = screen.cy - size.cy;
    p.X = std::max(0, std::min(p.X, screen.cx - size.cx));
    p.Y = std::max(0, p.Y);
    return p;
}

void PaintMenu(TCanvas* canvas, const TMenuLayout& layout, int hot) {
    TRect all = Rect(0, 0, layout.Size.cx, layout.Size.cy);
    canvas->Brush->SetStyle(bsSolid);
    canvas->Brush->SetColor(clMenu);
    canvas->FillRect(all);
    // The raised edge is drawn over the whole window before the lines, which all lie inside the
    // border.
    DrawEdge(canvas->Handle(), all, EDGE_RAISED, BF_RECT);
    for (size_t i = 0; i < layout.Lines.size(); ++i)
        PaintLine(canvas, layout.Lines[i], layout, static_cast<int>(i) == hot);
}

// ---- TMenuWindow ----

TMenuWindow::TMenuWindow(TMenuItem* parent, TPoint screenPos, TMenuLayout layout, std::function<void()> onCancel)
    : parent_(parent), layout_(std::move(layout)), onCancel_(std::move(onCancel)) {
    EnsureMenuClass();
    // WS_EX_NOACTIVATE and SW_SHOWNA keep the activation in the application's window, so keys keep
    // going to the focused window.
    handle_ = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, MenuClassName, "", WS_POPUP,
                             screenPos.X, screenPos.Y, layout_.Size.cx, layout_.Size.cy, nullptr,
                             [this](HWND h, TMessage& m) { WndProc(h, m); });
    // When creation fails handle_ stays null, and the methods that check it do nothing.
    if (!handle_) return;
    ShowWindow(handle_, SW_SHOWNA);
    // Paints at once, without waiting for WM_PAINT to come round in the queue.
    UpdateWindow(handle_);
}

TMenuWindow::~TMenuWindow() {
    // IsWindow avoids destroying a window that is already gone.
    if (handle_ && IsWindow(handle_)) DestroyWindow(handle_);
}

void TMenuWindow::WndProc(HWND hwnd, TMessage& m) {
    switch (m.Msg) {
    case WM_PAINT: {
        const TPaintDC paint(hwnd);
        if (HDC dc = paint.Get()) {
            TCanvas canvas(dc);
            const TCanvasRelease release(&canvas);
            PaintMenu(&canvas, layout_, hot_);
        }
        return;
    }
    case WM_ERASEBKGND:
        // Nonzero tells the system the background is handled; PaintMenu fills the whole window
        // anyway.
        m.Result = 1;
        return;
    case WM_MOUSEACTIVATE:
        m.Result = MA_NOACTIVATE;
        return;
    case WM_CANCELMODE:
        // The callback ends the tracking loop; the message still reaches DefWindowProc below.
        if (onCancel_) onCancel_();
        break;
    case WM_ACTIVATEAPP:
        // WParam zero means the application is losing activation.
        if (!m.WParam && onCancel_) onCancel_();
        break;
    default:
        break;
    }
    m.Result = DefWindowProc(hwnd, m);
}

TRect TMenuWindow::ScreenRect() const {
    TRect r;
    if (!handle_ || !GetWindowRect(handle_, r)) return {};
    return r;
}

TRect TMenuWindow::LineScreenRect(int line) const {
    if (line < 0 || line >= static_cast<int>(layout_.Lines.size())) return {};
    TRect r = layout_.Lines[static_cast<size_t>(line)].Rect;
    const TRect w = ScreenRect();
    // Moves the line from window coordinates to screen coordinates by the window's top-left
    // corner.
    return Rect(r.Left + w.Left, r.Top + w.Top, r.Right + w.Left, r.Bottom + w.Top);
}

// -1 on the border, outside the window, or after Forget has cleared the lines.
int TMenuWindow::LineAt(TPoint screenPt) const {
    const TRect w = ScreenRect();
    const TPoint p{screenPt.X - w.Left, screenPt.Y - w.Top};
    for (size_t i = 0; i < layout_.Lines.size(); ++i)
        if (PtInRect(layout_.Lines[i].Rect, p)) return static_cast<int>(i);
    return -1;
}

// Repaints only the old and new highlighted lines; InvalidateLine ignores -1 and out-of-range
// values.
void TMenuWindow::SetHot(int line) {
    if (line == hot_) return;
    InvalidateLine(hot_);
    hot_ = line;
    InvalidateLine(hot_);
}

void TMenuWindow::InvalidateLine(int line) {
    if (!handle_ || line < 0 || line >= static_cast<int>(layout_.Lines.size())) return;
    TRect r = layout_.Lines[static_cast<size_t>(line)].Rect;
    InvalidateRect(handle_, &r, 0);
}

void TMenuWindow::Forget() {
    layout_.Lines.clear();
    hot_ = -1;
    parent_ = nullptr;
    // Repaints the whole window, which now shows only the fill and edge since no lines are left.
    if (handle_) InvalidateRect(handle_, nullptr, 0);
}

} // namespace vcl
