// The caret's state, its blink timer and its pixels. Drawing inverts the screen pixels under the
// caret (clipped to the owner's visible client area) and remembers what it wrote; taking it off
// inverts back only the pixels that still hold what was written, so a window that repainted over
// the caret meanwhile is left as it painted itself.
#include "windowing/Caret.h"

#include <algorithm>
#include <vector>

#include "windowing/Timers.h"
#include "windowing/WindowManagerInternal.h"

namespace vcl {

namespace {

constexpr UINT_PTR CaretTimerId = static_cast<UINT_PTR>(-2); // never an id a program picks
constexpr UINT DefaultBlinkTime = 530;

struct DrawnPixel {
    int X, Y;
    uint32_t Written;
};

struct CaretState {
    uintptr_t Owner = 0;
    int Width = 0, Height = 0;
    TPoint Pos;
    int HideCount = 1;
    bool On = false;            // inverted on the screen now
    bool PausedForPaint = false;
    std::vector<DrawnPixel> Drawn;
    UINT BlinkTime = DefaultBlinkTime;
};

CaretState& C() {
    static CaretState caret;
    return caret;
}

void Erase() {
    CaretState& c = C();
    if (!c.On) return;
    c.On = false;
    TSurface& screen = Backend().Screen();
    TRect changed;
    for (const DrawnPixel& p : c.Drawn) {
        if (p.X >= screen.Width() || p.Y >= screen.Height()) continue;
        if (screen.At(p.X, p.Y) != p.Written) continue; // repainted since: already clean
        screen.Set(p.X, p.Y, p.Written ^ 0x00FFFFFFu);
        const TRect pixel = Rect(p.X, p.Y, p.X + 1, p.Y + 1);
        if (changed.IsEmpty()) changed = pixel;
        else UnionRect(changed, changed, pixel);
    }
    c.Drawn.clear();
    if (!changed.IsEmpty()) Backend().PixelsChanged(changed);
}

void Draw() {
    CaretState& c = C();
    if (c.On) return;
    wm::Wnd* w = wm::Find(c.Owner);
    if (!w || !wm::Shown(w)) return;
    const TPoint origin = wm::ClientOrigin(w);
    TRegion visible = wm::VisibleClientRegion(w);
    const TRect r = Bounds(origin.X + c.Pos.X, origin.Y + c.Pos.Y, c.Width, c.Height);
    TSurface& screen = Backend().Screen();
    c.Drawn.clear();
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, screen.Height()); ++y)
        for (int x = std::max(r.Left, 0); x < std::min(r.Right, screen.Width()); ++x) {
            if (!visible.Contains(x, y)) continue;
            const uint32_t inverted = screen.At(x, y) ^ 0x00FFFFFFu;
            screen.Set(x, y, inverted);
            c.Drawn.push_back({x, y, inverted});
        }
    c.On = true;
    if (!c.Drawn.empty()) Backend().PixelsChanged(r);
}

void Blink(HWND, UINT, UINT_PTR, DWORD) {
    CaretState& c = C();
    if (c.HideCount > 0) return;
    if (c.On) Erase();
    else Draw();
}

// Shows the caret at once and starts its blink over (after a move or a show, the caret is seen).
void Restart() {
    CaretState& c = C();
    Erase();
    Draw();
    SetTimer(HwndFromValue(c.Owner), CaretTimerId, c.BlinkTime, Blink);
}

bool IsOwner(HWND hwnd) {
    CaretState& c = C();
    if (!c.Owner) return false;
    return !hwnd || HwndValue(hwnd) == c.Owner;
}

} // namespace

BOOL CreateCaret(HWND hwnd, const void* /*bitmap*/, int width, int height) {
    wm::Wnd* w = wm::Find(hwnd);
    if (!w) return 0;
    DestroyCaret();
    CaretState& c = C();
    c.Owner = w->Handle;
    c.Width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    c.Height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    c.Pos = {};
    c.HideCount = 1;
    return 1;
}

BOOL DestroyCaret() {
    CaretState& c = C();
    if (!c.Owner) return 0;
    Erase();
    if (wm::Find(c.Owner)) KillTimer(HwndFromValue(c.Owner), CaretTimerId);
    const UINT blink = c.BlinkTime;
    c = CaretState{};
    c.BlinkTime = blink;
    return 1;
}

BOOL SetCaretPos(int x, int y) {
    CaretState& c = C();
    if (!c.Owner) return 0;
    if (c.Pos == TPoint{x, y}) return 1;
    Erase();
    c.Pos = {x, y};
    if (c.HideCount == 0) Restart();
    return 1;
}

BOOL GetCaretPos(TPoint& pt) {
    pt = C().Pos;
    return C().Owner ? 1 : 0;
}

BOOL ShowCaret(HWND hwnd) {
    CaretState& c = C();
    if (!IsOwner(hwnd) || c.HideCount == 0) return 0;
    if (--c.HideCount == 0) Restart();
    return 1;
}

BOOL HideCaret(HWND hwnd) {
    CaretState& c = C();
    if (!IsOwner(hwnd)) return 0;
    if (c.HideCount++ == 0) {
        Erase();
        KillTimer(HwndFromValue(c.Owner), CaretTimerId);
    }
    return 1;
}

UINT GetCaretBlinkTime() { return C().BlinkTime; }

BOOL SetCaretBlinkTime(UINT ms) {
    C().BlinkTime = ms == 0 ? DefaultBlinkTime : ms;
    if (C().Owner && C().HideCount == 0) Restart();
    return 1;
}

HWND GetCaretOwner() { return HwndFromValue(C().Owner); }
bool CaretOnScreen() { return C().On && !C().Drawn.empty(); }

namespace wm {

void CaretBeforePaint(uintptr_t handle) {
    CaretState& c = C();
    if (c.Owner != handle || !c.On) return;
    Erase();
    c.PausedForPaint = true;
}

void CaretAfterPaint(uintptr_t handle) {
    CaretState& c = C();
    if (c.Owner != handle || !c.PausedForPaint) return;
    c.PausedForPaint = false;
    if (c.HideCount == 0) Draw();
}

void CaretWindowGone(uintptr_t handle) {
    if (C().Owner == handle) DestroyCaret();
}

void ResetCaret() {
    C() = CaretState{};
}

} // namespace wm

} // namespace vcl
