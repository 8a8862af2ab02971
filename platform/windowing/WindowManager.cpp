// The window manager: window records, the tree and z-order, geometry, visibility, painting and
// device contexts, capture, focus and activation.
#include <algorithm>
#include <cstdlib>
#include <cctype>

#include "graphics/Bitmap.h"
#include "graphics/Colors.h"
#include "graphics/DeviceContext.h"
#include "windowing/Queue.h"
#include "windowing/WindowManagerInternal.h"

namespace vcl {
namespace wm {

namespace {

std::string Upper(std::string s) {
    // Keys in Classes are upper-cased, which makes class names case-insensitive. Bytes go through
    // unsigned char for toupper.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Handles two button messages and returns true with m.Result set. Any other message, or an unknown
// handle, returns false.
bool ButtonClassProc(HWND hwnd, TMessage& m) {
    Wnd* w = Find(hwnd);
    if (!w) return false;
    switch (m.Msg) {
    case BM_SETSTYLE: {
        // Only the button type (the low four bits) changes; window styles stay.
        SetWindowLong(hwnd, GWL_STYLE,
                      static_cast<LONG_PTR>((w->Style & ~BS_TYPEMASK) | (static_cast<DWORD>(m.WParam) & BS_TYPEMASK)));
        // A non-zero low word of LParam also asks for the button to be repainted now rather than
        // later.
        if (m.LParamLo() != 0) {
            InvalidateRect(hwnd, nullptr, 1);
            UpdateWindow(hwnd);
        }
        m.Result = 0;
        return true;
    }
    case WM_GETDLGCODE: {
        // For example, a BS_PUSHBUTTON type gives DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON.
        DWORD type = w->Style & BS_TYPEMASK;
        if (type == BS_DEFPUSHBUTTON)
            m.Result = DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        else if (type == BS_PUSHBUTTON)
            m.Result = DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        else
            m.Result = DLGC_BUTTON;
        return true;
    }
    default:
        return false;
    }
}

// Registers the two built-in classes. UnregisterClass and ResetDesktop always keep them.
void RegisterStandardClasses(State& s) {
    TWndClass button;
    button.lpszClassName = "BUTTON";
    button.style = CS_DBLCLKS;
    button.hbrBackground = clBtnFace;
    button.DefaultProc = ButtonClassProc;
    s.Classes[Upper(button.lpszClassName)] = button;
    TWndClass plain;
    plain.lpszClassName = "VclWindow";
    plain.style = CS_DBLCLKS;
    plain.hbrBackground = clBtnFace;
    s.Classes[Upper(plain.lpszClassName)] = plain;
}

} // namespace

State::State() {
    // Classes are registered before the desktop is made.
    RegisterStandardClasses(*this);
    auto desktop = std::make_unique<Wnd>();
    // The desktop record is created here, before any other window can take a handle from
    // NextHandle.
    desktop->Handle = NextHandle++;
    desktop->ClassName = "#32769";
    // The desktop is visible and clips its children, so VisibleWindowRegion on it excludes every
    // shown top-level window.
    desktop->Style = WS_VISIBLE | WS_CLIPCHILDREN;
    desktop->Background = clBackground;
    Desktop = desktop.get();
    Windows[desktop->Handle] = std::move(desktop);
    // The listener's registration is kept in SysColors for the lifetime of the state.
    SysColors = AddSysColorListener([] { SysColorsChanged(); });
}

void SysColorsChanged() {
    // Each top-level window gets WM_SYSCOLORCHANGE; handles are copied first because handlers may
    // change the desktop's list. Then every shown window except the desktop is marked for frame
    // and client repaint.
    State& s = S();
    std::vector<uintptr_t> tops;
    for (Wnd* t : s.Desktop->Children) tops.push_back(t->Handle);
    for (uintptr_t t : tops) {
        if (Find(t)) SendMessage(HwndFromValue(t), WM_SYSCOLORCHANGE, 0, 0);
    }
    for (auto& [h, w] : s.Windows) {
        if (w.get() != s.Desktop && Shown(w.get())) {
            w->FrameDirty = true;
            MarkDirty(w.get());
        }
    }
    InvalidateRect(nullptr, nullptr, 1);
}

State::~State() = default;

State& S() {
    // A function-local static: the single State is built on first use, which also registers the
    // classes and creates the desktop.
    static State state;
    return state;
}

Wnd* Find(uintptr_t handle) {
    // Handle 0 never names a window.
    if (handle == 0) return nullptr;
    auto& windows = S().Windows;
    auto it = windows.find(handle);
    // The pointer stays valid until SendNcDestroyAndFree erases the record, which is why callers
    // look windows up again after sending messages.
    return it == windows.end() ? nullptr : it->second.get();
}
Wnd* Find(HWND hwnd) { return Find(HwndValue(hwnd)); }

uint32_t ColorPixel(int32_t color) { return ColorRefToPixel(ColorToRGB(color)); }
uint32_t SysColorPixel(int index) { return ColorRefToPixel(GetSysColor(index)); }

bool Shown(const Wnd* w) {
    // A window shows only if it and every ancestor are visible and not minimised.
    for (const Wnd* p = w; p; p = p->Parent) {
        if (!(p->Style & WS_VISIBLE) || (p->Style & WS_MINIMIZE)) return false;
    }
    return true;
}

TPoint ClientOrigin(const Wnd* w) {
    if (!w->Parent) return {0, 0};
    // The client origin is built recursively from the desktop down. Each level adds its Bounds
    // top-left plus its left and top insets and ClientInset.
    TPoint base = ClientOrigin(w->Parent);
    TRect in = NonClientInsets(w->Style, w->ExStyle);
    in.Left += w->ClientInset;
    in.Top += w->ClientInset;
    return {base.X + w->Bounds.Left + in.Left, base.Y + w->Bounds.Top + in.Top};
}

TRect ScreenRect(const Wnd* w) {
    // For the desktop, Bounds are taken as screen coordinates. Other windows are offset by their
    // parent's client origin.
    if (!w->Parent) return w->Bounds;
    TPoint base = ClientOrigin(w->Parent);
    TRect r = w->Bounds;
    return {r.Left + base.X, r.Top + base.Y, r.Right + base.X, r.Bottom + base.Y};
}

TRect ScreenClientRect(const Wnd* w) {
    TRect r = ScreenRect(w);
    TRect in = NonClientInsets(w->Style, w->ExStyle);
    in = {in.Left + w->ClientInset, in.Top + w->ClientInset, in.Right + w->ClientInset, in.Bottom + w->ClientInset};
    TRect c{r.Left + in.Left, r.Top + in.Top, r.Right - in.Right, r.Bottom - in.Bottom};
    if (c.Right < c.Left) c.Right = c.Left;
    if (c.Bottom < c.Top) c.Bottom = c.Top;
    return c;
}

namespace {

TRect Intersect(const TRect& a, const TRect& b) {
    // For example, {0,0,10,10} and {20,0,30,10} give Left 20 and Right 10. That is empty, so the
    // default TRect comes back.
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    if (r.IsEmpty()) return {};
    return r;
}

// Removes from `region` the windows that lie above `w` among its siblings and above each of its
// ancestors among theirs. Transparent windows do not cover what lies beneath them.
void SubtractWindowsAbove(const Wnd* w, TRegion& region) {
    for (const Wnd* x = w; x && x->Parent; x = x->Parent) {
        for (const Wnd* sib : x->Parent->Children) {
            // Front of Children is the top, so the walk stops at x: later siblings lie below it.
            if (sib == x) break;
            if (!(sib->Style & WS_VISIBLE) || (sib->Style & WS_MINIMIZE)) continue;
            if (sib->ExStyle & WS_EX_TRANSPARENT) continue;
            region.Subtract(ScreenRect(sib));
            if (region.IsEmpty()) return;
        }
    }
}

void SubtractChildren(const Wnd* w, TRegion& region) {
    // Only direct children are cut out. Transparent, hidden and minimised ones do not hide their
    // parent.
    for (const Wnd* c : w->Children) {
        if (!(c->Style & WS_VISIBLE) || (c->Style & WS_MINIMIZE)) continue;
        if (c->ExStyle & WS_EX_TRANSPARENT) continue;
        region.Subtract(ScreenRect(c));
    }
}

TRect ScreenBounds() { return Backend().Screen().BoundsRect(); }

} // namespace

TRegion VisibleWindowRegion(const Wnd* w) {
    // Null, hidden or minimised windows, or those under a hidden or minimised ancestor, give an
    // empty region.
    if (!w || !Shown(w)) return {};
    if (!w->Parent) {
        // For the desktop, the screen minus its shown top-level windows: the bare background.
        TRegion r(ScreenBounds());
        SubtractChildren(w, r);
        return r;
    }
    TRect r = Intersect(ScreenRect(w), ScreenBounds());
    // The window is clipped by each ancestor's client area below the desktop, then by windows
    // above it at every level.
    for (const Wnd* a = w->Parent; a && a->Parent; a = a->Parent) r = Intersect(r, ScreenClientRect(a));
    if (r.IsEmpty()) return {};
    TRegion region(r);
    SubtractWindowsAbove(w, region);
    // Children are cut out only with WS_CLIPCHILDREN, so a parent without it may draw over them.
    if (w->Style & WS_CLIPCHILDREN) SubtractChildren(w, region);
    return region;
}

TRegion VisibleClientRegion(const Wnd* w) {
    // For child windows the frame part is cut away, leaving only the visible client area.
    TRegion region = VisibleWindowRegion(w);
    if (w && w->Parent) region.Intersect(ScreenClientRect(w));
    return region;
}

// A window needs painting when its frame is flagged or it has client area to update.
bool IsDirty(const Wnd* w) { return w->FrameDirty || !w->Update.IsEmpty(); }

void MarkDirty(Wnd* w) {
    (void)w;
    // Only a counter is bumped. NextDirtyWindow uses it to skip the tree walk while it is zero,
    // and resets it when the walk finds nothing.
    ++S().DirtyCount;
}

namespace {

Wnd* FirstDirty(Wnd* w) {
    // A hidden or minimised subtree is skipped, together with everything in it.
    if (!(w->Style & WS_VISIBLE) || (w->Style & WS_MINIMIZE)) return nullptr;
    // The desktop itself is never returned. A dirty parent is returned before its children, so
    // parents paint first.
    if (w->Parent && IsDirty(w)) return w;
    // Siblings are walked bottom first, so lower windows paint before the ones above them.
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) {
        if (Wnd* d = FirstDirty(*it)) return d;
    }
    return nullptr;
}

void FillRegion(TSurface& surface, const TRegion& region, uint32_t pixel) {
    for (const TRect& r0 : region) {
        // Every rectangle is clipped to the surface before its rows are written directly.
        TRect r = Intersect(r0, surface.BoundsRect());
        for (int y = r.Top; y < r.Bottom; ++y) {
            uint32_t* row = surface.Row(y);
            std::fill(row + r.Left, row + r.Right, pixel);
        }
    }
}

// Adds a screen area to a window's update region (client part) and frame flag (the rest).
void InvalidateWindowScreenArea(Wnd* w, const TRegion& area, bool erase) {
    // area is in screen coordinates; only its part inside the window's outer rect counts.
    TRect wr = ScreenRect(w);
    TRegion part = area;
    part.Intersect(wr);
    if (part.IsEmpty()) return;
    TRect cr = ScreenClientRect(w);
    TRegion client = part;
    client.Intersect(cr);
    TRegion frame = part;
    // Whatever falls outside the client rect is frame, which is tracked only as a flag.
    frame.Subtract(cr);
    bool changed = false;
    // Setting the frame flag counts as a change only the first time.
    if (!frame.IsEmpty() && !w->FrameDirty) {
        w->FrameDirty = true;
        changed = true;
    }
    if (!client.IsEmpty()) {
        // The update region is stored in client coordinates. Screen (110,60)-(120,70), with the
        // client area's top-left at (100,50), becomes (10,10)-(20,20).
        client.Offset(-cr.Left, -cr.Top);
        w->Update.Union(client);
        if (erase) w->Erase = true;
        changed = true;
    }
    if (changed) MarkDirty(w);
}

void InvalidateTree(Wnd* w, const TRegion& area) {
    // Hidden or minimised subtrees get nothing. The desktop passes the area down without an update
    // region of its own.
    if (!(w->Style & WS_VISIBLE) || (w->Style & WS_MINIMIZE)) return;
    if (w->Parent) InvalidateWindowScreenArea(w, area, true);
    for (Wnd* c : w->Children) InvalidateTree(c, area);
}

// The painting order position of each window: lower windows first, parents before children.
void PaintOrder(Wnd* w, std::vector<Wnd*>& out) {
    out.push_back(w);
    // Children are walked bottom first, matching FirstDirty's painting order.
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) PaintOrder(*it, out);
}

// Transparent windows painted after `w` that overlap the area paint again over what w paints.
void InvalidateTransparentAbove(Wnd* w, const TRegion& screenArea) {
    // A quick scan means the full painting order is only built when some window is transparent.
    bool any = false;
    for (auto& [h, win] : S().Windows) {
        if (win->ExStyle & WS_EX_TRANSPARENT) {
            any = true;
            break;
        }
    }
    if (!any) return;
    std::vector<Wnd*> order;
    PaintOrder(S().Desktop, order);
    auto pos = std::find(order.begin(), order.end(), w);
    // A window outside the desktop's tree has no painting position, so nothing is invalidated.
    if (pos == order.end()) return;
    for (auto it = pos + 1; it != order.end(); ++it) {
        Wnd* t = *it;
        // Only shown, transparent windows later in the order get the area added again.
        if (!(t->ExStyle & WS_EX_TRANSPARENT) || !Shown(t)) continue;
        InvalidateWindowScreenArea(t, screenArea, true);
    }
}

} // namespace

Wnd* NextDirtyWindow() {
    State& s = S();
    // A zero count skips the tree walk.
    if (s.DirtyCount <= 0) return nullptr;
    Wnd* w = FirstDirty(s.Desktop);
    // A count left over from windows that have since painted or hidden is reset here.
    if (!w) s.DirtyCount = 0;
    return w;
}

void InvalidateScreenArea(const TRegion& area0) {
    TRegion area = area0;
    // The area is clipped to the screen first, so off-screen parts cost nothing.
    area.Intersect(ScreenBounds());
    if (area.IsEmpty()) return;
    State& s = S();
    // The desktop background shows where no top-level window lies.
    TRegion bare = area;
    for (Wnd* t : s.Desktop->Children) {
        if (Shown(t)) bare.Subtract(ScreenRect(t));
    }
    if (!bare.IsEmpty()) {
        FillRegion(Backend().Screen(), bare, SysColorPixel(COLOR_BACKGROUND));
        Backend().PixelsChanged(bare.BoundsRect());
    }
    // Then every shown window under the desktop adds its part of the area to its update region.
    InvalidateTree(s.Desktop, area);
}

void PurgeWindowMessages(uintptr_t handle) {
    State& s = S();
    // Messages for the handle are dropped from both queues, and its caret and timers are released,
    // before the record is freed.
    auto gone = [handle](const TMsg& m) { return HwndValue(m.hwnd) == handle; };
    s.Posted.erase(std::remove_if(s.Posted.begin(), s.Posted.end(), gone), s.Posted.end());
    s.Input.erase(std::remove_if(s.Input.begin(), s.Input.end(), gone), s.Input.end());
    CaretWindowGone(handle);
    DropWindowTimers(handle);
}

} // namespace wm

using namespace wm;

// ---- Classes ----

bool RegisterClass(const TWndClass& cls) {
    // Keys are upper-cased, so registration is case-insensitive.
    std::string key = Upper(cls.lpszClassName);
    // An empty name, or one already registered in any case, is refused without changing the
    // existing class.
    if (key.empty() || S().Classes.count(key)) return false;
    S().Classes[key] = cls;
    return true;
}

bool UnregisterClass(const std::string& name) {
    std::string key = Upper(name);
    // The built-in classes cannot be removed.
    if (key == "BUTTON" || key == "VCLWINDOW") return false;
    // Any live window using the class keeps it registered.
    for (auto& [h, w] : S().Windows) {
        if (Upper(w->ClassName) == key) return false;
    }
    return S().Classes.erase(key) > 0;
}

bool GetClassInfo(const std::string& name, TWndClass& out) {
    auto it = S().Classes.find(Upper(name));
    if (it == S().Classes.end()) return false;
    // out receives the stored registration; it is left untouched when the class is unknown.
    out = it->second;
    return true;
}

std::string GetClassName(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w ? w->ClassName : std::string();
}

// ---- Geometry helpers ----

TRect NonClientInsets(DWORD style, DWORD exStyle) {
    int b = 0;
    // Frame kinds do not add up: WS_THICKFRAME wins over WS_DLGFRAME, which wins over WS_BORDER.
    if (style & WS_THICKFRAME)
        b = 4;
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        b = 3;
    else if (style & WS_BORDER)
        b = 1;
    // Edges do add up: WS_EX_CLIENTEDGE and WS_EX_STATICEDGE together widen each side by 3.
    int edge = 0;
    if (exStyle & WS_EX_CLIENTEDGE) edge += 2;
    if (exStyle & WS_EX_STATICEDGE) edge += 1;
    TRect in{b + edge, b + edge, b + edge, b + edge};
    // The vertical scroll bar lies inside the frame and the client edge, on the right.
    if (style & WS_VSCROLL) in.Right += GetSystemMetrics(SM_CXVSCROLL);
    // Both bits of WS_CAPTION must be set. A caption with WS_BORDER gives a top of 1 + 19 = 20.
    if ((style & WS_CAPTION) == WS_CAPTION)
        in.Top += (exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    return in;
}

// Turns a client rect into the outer rect the window needs. The BOOL argument is ignored, and the
// call always returns 1.
BOOL AdjustWindowRectEx(TRect& rect, DWORD style, BOOL, DWORD exStyle) {
    TRect in = NonClientInsets(style, exStyle);
    rect.Left -= in.Left;
    rect.Top -= in.Top;
    rect.Right += in.Right;
    rect.Bottom += in.Bottom;
    return 1;
}

int GetSystemMetrics(int index) {
    // Values are fixed except the screen size, which follows the backend surface. Any other index
    // returns 0.
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return Backend().Screen().Width();
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
        return Backend().Screen().Height();
    case SM_CYCAPTION:
        return 19;
    case SM_CYSMCAPTION:
        return 16;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 16;
    case SM_CXSIZE:
        return 18;
    case SM_CYSIZE:
        return 18;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
        return 15;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 19;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    default:
        return 0;
    }
}

namespace {

// True only for direct children of the desktop.
bool IsTopLevel(const Wnd* w) { return w->Parent == S().Desktop; }

// Puts a top-level window into the right place of the desktop's list so that the top-most band
// stays above the rest. `top` chooses the top of its band, otherwise the bottom.
void PlaceInBand(Wnd* w, bool top) {
    auto& list = S().Desktop->Children;
    // The window is removed first, so the band's end is found among the others.
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
    bool topmost = (w->ExStyle & WS_EX_TOPMOST) != 0;
    // The band is the leading run of top-most windows. With [T1, T2, N1], a non-top-most w placed
    // on top gives [T1, T2, w, N1]; placed at the bottom it gives [T1, T2, N1, w].
    auto bandEnd = std::find_if(list.begin(), list.end(), [](Wnd* x) { return !(x->ExStyle & WS_EX_TOPMOST); });
    if (topmost)
        list.insert(top ? list.begin() : bandEnd, w);
    else
        list.insert(top ? bandEnd : list.end(), w);
}

// Sends to the window's own handle. The caller must still look the window up again if a handler
// could destroy it.
void SendMsg(Wnd* w, UINT msg, WPARAM wp, LPARAM lp) { SendMessage(w->h(), msg, wp, lp); }

TRegion ScreenRegionOf(Wnd* w) {
    // What the window covers on screen (clipped by its ancestors), whether or not parts of it
    // are hidden by windows above.
    if (!Shown(w)) return {};
    TRect r = Intersect(ScreenRect(w), ScreenBounds());
    // Only ancestors below the desktop clip the window; windows above it do not.
    for (const Wnd* a = w->Parent; a && a->Parent; a = a->Parent) r = Intersect(r, ScreenClientRect(a));
    return r.IsEmpty() ? TRegion() : TRegion(r);
}

void InvalidateWhole(Wnd* w) {
    // The window and its subtree get their on-screen area as update region, and so do transparent
    // windows painted after it.
    TRegion area = ScreenRegionOf(w);
    if (area.IsEmpty()) return;
    InvalidateTree(w, area);
    InvalidateTransparentAbove(w, area);
}

void FreeDCsOf(uintptr_t handle) {
    // Removes all DCs tied to the window. Their HDC pointers are freed with the records.
    auto& dcs = S().DCs;
    dcs.erase(std::remove_if(dcs.begin(), dcs.end(), [handle](const OpenDC& d) { return d.Window == handle; }),
              dcs.end());
}

Wnd* NextActivatable(Wnd* except) {
    // The desktop list is top first, so the top-most eligible window wins.
    for (Wnd* t : S().Desktop->Children) {
        if (t == except || t->Destroying) continue;
        // The window must show, be enabled and not carry WS_EX_NOACTIVATE.
        if (Shown(t) && !(t->Style & WS_DISABLED) && !(t->ExStyle & WS_EX_NOACTIVATE)) return t;
    }
    return nullptr;
}

bool Within(const Wnd* w, uintptr_t ancestor) {
    // w counts as within itself. A null w gives false.
    for (const Wnd* p = w; p; p = p->Parent) {
        if (p->Handle == ancestor) return true;
    }
    return false;
}

} // namespace

// ---- Creation and destruction ----

HWND CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, TWndProc proc, void* createParams) {
    State& s = S();
    // An unknown class name, in any case, fails before anything is allocated.
    auto cls = s.Classes.find(Upper(className));
    if (cls == s.Classes.end()) return nullptr;
    Wnd* parentWnd = nullptr;
    if (parent) {
        parentWnd = Find(parent);
        // A parent handle that names no window fails creation, even for a top-level window.
        if (!parentWnd) return nullptr;
    }
    // WS_CHILD requires a parent.
    if ((style & WS_CHILD) && !parentWnd) return nullptr;
    auto w = std::make_unique<Wnd>();
    w->Handle = s.NextHandle++;
    w->ClassName = cls->second.lpszClassName;
    w->ClassStyle = cls->second.style;
    w->Background = cls->second.hbrBackground;
    w->ClassProc = cls->second.DefaultProc;
    w->Text = windowName;
    // WS_VISIBLE is stripped here and applied after WM_CREATE, so creation messages reach a hidden
    // window.
    w->Style = style & ~WS_VISIBLE;
    w->ExStyle = exStyle;
    // Children drop WS_EX_TOPMOST. An owned top-level window joins the top-most band when its
    // owner's top-level window is top-most.
    if (style & WS_CHILD) {
        w->Parent = parentWnd;
        w->ExStyle &= ~WS_EX_TOPMOST;
    } else {
        w->Parent = s.Desktop;
        w->Owner = parentWnd ? parentWnd->Handle : 0;
        if (parentWnd && (Find(GetTopLevel(parent))->ExStyle & WS_EX_TOPMOST)) w->ExStyle |= WS_EX_TOPMOST;
    }
    // Sizes below zero become zero, so the right edge never lies left of x.
    w->Bounds = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w->NormalBounds = w->Bounds;
    HWND h = w->h();
    // The lambda holds the handle, not the record, so it never touches freed memory.
    w->Proc = std::make_unique<TWndProcChain>([h, proc](TMessage& m) {
        if (proc)
            proc(h, m);
        else
            DefWindowProc(h, m);
    });
    // The map takes ownership; raw stays valid until the record is erased.
    Wnd* raw = w.get();
    s.Windows[raw->Handle] = std::move(w);
    // A new top-level window goes to the top of its band; a new child goes to the top of its
    // siblings.
    if (raw->Parent == s.Desktop)
        PlaceInBand(raw, true);
    else
        raw->Parent->Children.insert(raw->Parent->Children.begin(), raw);

    TCreateStruct cs;
    cs.lpCreateParams = createParams;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // A zero reply fails creation, but only if the window still exists; a window destroyed by its
    // own handler just returns null.
    if (SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0 && Find(h)) {
        // A window procedure that refuses WM_NCCREATE (DefWindowProc accepts it) fails creation.
        DestroyWindow(h);
        return nullptr;
    }
    // A reply of -1 to WM_CREATE fails creation. The window is destroyed first if it still exists.
    if (!Find(h) || SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (Find(h)) DestroyWindow(h);
        return nullptr;
    }
    if (!Find(h)) return nullptr;
    // Visibility comes from the original style: children are shown without activation.
    if (style & WS_VISIBLE) {
        if (style & WS_CHILD)
            ShowWindow(h, SW_SHOWNA);
        else
            ShowWindow(h, SW_SHOW);
    }
    // Shown windows can be destroyed by their own show messages, so the handle is checked once
    // more.
    return Find(h) ? h : nullptr;
}

namespace {

void SendDestroy(uintptr_t handle) {
    // WM_DESTROY travels top-down: the window first, then its children, over handles copied before
    // any handler runs.
    Wnd* w = Find(handle);
    if (!w) return;
    SendMsg(w, WM_DESTROY, 0, 0);
    w = Find(handle);
    if (!w) return;
    std::vector<uintptr_t> kids;
    for (Wnd* c : w->Children) kids.push_back(c->Handle);
    for (uintptr_t k : kids) SendDestroy(k);
}

void SendNcDestroyAndFree(uintptr_t handle) {
    // The reverse order of SendDestroy: children receive WM_NCDESTROY and are freed before their
    // parent.
    Wnd* w = Find(handle);
    if (!w) return;
    std::vector<uintptr_t> kids;
    for (Wnd* c : w->Children) kids.push_back(c->Handle);
    for (uintptr_t k : kids) SendNcDestroyAndFree(k);
    w = Find(handle);
    if (!w) return;
    SendMsg(w, WM_NCDESTROY, 0, 0);
    w = Find(handle);
    if (!w) return;
    State& s = S();
    // The window leaves its parent's list, so no tree walk can reach it after the erase.
    if (w->Parent) {
        auto& sibs = w->Parent->Children;
        sibs.erase(std::remove(sibs.begin(), sibs.end(), w), sibs.end());
    }
    // Capture, focus, activation, mouse tracking and click state all drop the handle before the
    // record is erased.
    if (w->SysMenu) s.Menus.erase(w->SysMenu);
    if (s.Capture == handle) s.Capture = 0;
    if (s.Focus == handle) s.Focus = 0;
    if (s.Active == handle) s.Active = 0;
    if (s.LastActive == handle) s.LastActive = 0;
    if (s.MouseWindow == handle) s.MouseWindow = 0;
    if (s.Click.Window == handle) s.Click.Valid = false;
    // Queued messages, caret, timers and open DCs for the handle go as well.
    PurgeWindowMessages(handle);
    FreeDCsOf(handle);
    s.Windows.erase(handle); // w is gone from here on
}

} // namespace

BOOL DestroyWindow(HWND hwnd) {
    Wnd* w = Find(hwnd);
    State& s = S();
    // The desktop can never be destroyed.
    if (!w || w == s.Desktop) return 0;
    // A nested call for a window already being destroyed returns 1 without doing anything.
    if (w->Destroying) return 1;
    uintptr_t handle = w->Handle;
    w->Destroying = true;
    // Every descendant is flagged up front, so activation can never move to a window of the dying
    // subtree.
    for (auto& [h, x] : s.Windows) {
        if (Within(x.get(), handle)) x->Destroying = true;
    }
    // Owned windows go first.
    std::vector<uintptr_t> owned;
    // Owned windows are found among top-level windows and destroyed first, each with its own owned
    // windows.
    for (Wnd* t : s.Desktop->Children) {
        if (t->Owner == handle) owned.push_back(t->Handle);
    }
    for (uintptr_t o : owned) DestroyWindow(HwndFromValue(o));
    // The window may have gone while its owned windows were destroyed.
    w = Find(handle);
    if (!w) return 1;
    bool topLevel = IsTopLevel(w);
    TRegion uncovered = ScreenRegionOf(w);
    // An empty covered area means the window was hidden or entirely clipped: nothing to repaint
    // and nothing to tell the backend.
    bool wasShown = !uncovered.IsEmpty();
    // Hide it from the screen first.
    w->Style &= ~WS_VISIBLE;
    if (wasShown) InvalidateScreenArea(uncovered);
    if (topLevel && wasShown) Backend().WindowHidden(hwnd);
    // Capture and focus anywhere in the subtree are dropped before any WM_DESTROY is sent.
    if (s.Capture && Within(Find(s.Capture), handle)) ReleaseCapture();
    if (s.Focus && Within(Find(s.Focus), handle)) {
        uintptr_t f = s.Focus;
        s.Focus = 0;
        SendMessage(HwndFromValue(f), WM_KILLFOCUS, 0, 0);
    }
    // Activation passes to the top-most activatable top-level window. With none left, the window
    // is deactivated explicitly and Active becomes 0.
    if (s.Active == handle) {
        Wnd* next = NextActivatable(Find(handle));
        if (next)
            SetActiveWindow(next->h());
        else {
            SendMessage(hwnd, WM_NCACTIVATE, 0, 0);
            SendMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
            s.Active = 0;
        }
    }
    // All WM_DESTROY messages go out before any WM_NCDESTROY, so a parent's WM_DESTROY handler can
    // still reach its children.
    SendDestroy(handle);
    SendNcDestroyAndFree(handle);
    // The backend is told after the records are gone; hwnd no longer resolves.
    if (topLevel) Backend().WindowDestroyed(hwnd);
    return 1;
}

// True only while the record exists; destroyed handles fail.
BOOL IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

TWndProcChain* GetWindowProcChain(HWND hwnd) {
    Wnd* w = Find(hwnd);
    // The chain is owned by the window record and freed with it.
    return w ? w->Proc.get() : nullptr;
}

// ---- Tree ----

HWND GetDesktopWindow() { return S().Desktop->h(); }

// Top-level windows report no parent rather than the desktop.
HWND GetParent(HWND hwnd) {
    Wnd* w = Find(hwnd);
    if (!w || !w->Parent || w->Parent == S().Desktop) return nullptr;
    return w->Parent->h();
}

HWND SetParent(HWND child, HWND newParent) {
    Wnd* w = Find(child);
    State& s = S();
    if (!w || w == s.Desktop) return nullptr;
    // A null new parent means the desktop, which makes the window top-level.
    Wnd* np = newParent ? Find(newParent) : s.Desktop;
    if (!np) return nullptr;
    // Refused when the new parent is the window itself or one of its descendants.
    for (Wnd* p = np; p; p = p->Parent) {
        if (p == w) return nullptr; // cannot become its own descendant
    }
    Wnd* old = w->Parent;
    HWND oldHandle = old == s.Desktop ? nullptr : old->h();
    // Asking for the current parent changes nothing.
    if (old == np) return oldHandle;
    // The old screen area is taken before the window moves, so what it leaves behind is repainted.
    TRegion uncovered = ScreenRegionOf(w);
    auto& sibs = old->Children;
    sibs.erase(std::remove(sibs.begin(), sibs.end(), w), sibs.end());
    w->Parent = np;
    // A new top-level window loses WS_CHILD and joins the top of its band. A new child gains
    // WS_CHILD, loses WS_EX_TOPMOST and goes to the top of its siblings.
    if (np == s.Desktop) {
        w->Style &= ~WS_CHILD;
        PlaceInBand(w, true);
    } else {
        w->Style |= WS_CHILD;
        w->ExStyle &= ~WS_EX_TOPMOST;
        np->Children.insert(np->Children.begin(), w);
    }
    // Bounds are kept as they are, so the same numbers now count from the new parent's client
    // origin.
    InvalidateScreenArea(uncovered);
    InvalidateWhole(w);
    return oldHandle;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Wnd* p = Find(parent);
    Wnd* w = Find(hwnd);
    // A window is never its own child. Any descendant counts, not just direct children.
    if (!p || !w || p == w) return 0;
    for (Wnd* x = w->Parent; x; x = x->Parent) {
        if (x == p) return 1;
    }
    return 0;
}

HWND GetTopLevel(HWND hwnd) {
    Wnd* w = Find(hwnd);
    // The desktop and unknown handles have no top-level window.
    if (!w || w == S().Desktop) return nullptr;
    while (w->Parent && w->Parent != S().Desktop) w = w->Parent;
    return w->h();
}

std::vector<HWND> GetChildWindows(HWND parent) {
    std::vector<HWND> out;
    // A null parent lists the top-level windows.
    Wnd* p = parent ? Find(parent) : S().Desktop;
    if (!p) return out;
    // Only direct children are listed, top of the z-order first.
    for (Wnd* c : p->Children) out.push_back(c->h());
    return out;
}

std::vector<HWND> GetTopLevelWindows() { return GetChildWindows(nullptr); }

HWND GetWindow(HWND hwnd, UINT relation) {
    Wnd* w = Find(hwnd);
    if (!w) return nullptr;
    // GW_CHILD gives the topmost child.
    if (relation == GW_CHILD) return w->Children.empty() ? nullptr : w->Children.front()->h();
    if (relation == GW_OWNER) return HwndFromValue(w->Owner);
    // Only the desktop has no parent, so it has no siblings.
    if (!w->Parent) return nullptr;
    auto& sibs = w->Parent->Children;
    auto it = std::find(sibs.begin(), sibs.end(), w);
    switch (relation) {
    case GW_HWNDFIRST:
        // Front is the top of the z-order, so GW_HWNDFIRST is the top sibling and GW_HWNDLAST the
        // bottom one.
        return sibs.front()->h();
    case GW_HWNDLAST:
        return sibs.back()->h();
    case GW_HWNDNEXT:
        // GW_HWNDNEXT is the sibling just below; GW_HWNDPREV is the one just above.
        return (it + 1) == sibs.end() ? nullptr : (*(it + 1))->h();
    case GW_HWNDPREV:
        return it == sibs.begin() ? nullptr : (*(it - 1))->h();
    default:
        return nullptr;
    }
}

HWND GetOwner(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w ? HwndFromValue(w->Owner) : nullptr;
}

void SetOwner(HWND hwnd, HWND owner) {
    // An owner handle that names no window clears the owner.
    if (Wnd* w = Find(hwnd)) w->Owner = Find(owner) ? HwndValue(owner) : 0;
}

// ---- Text and long values ----

BOOL SetWindowText(HWND hwnd, const std::string& text) {
    // Unknown windows fail without a message. Otherwise WM_SETTEXT does the storing, and its zero
    // reply means failure.
    if (!Find(hwnd)) return 0;
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) != 0;
}

std::string GetWindowText(HWND hwnd) {
    // The text stored on the record, or an empty string for unknown handles.
    Wnd* w = Find(hwnd);
    return w ? w->Text : std::string();
}

LONG_PTR GetWindowLong(HWND hwnd, int index) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_STYLE:
        // Sign-extended through int32_t, matching the old value SetWindowLong returns.
        return static_cast<LONG_PTR>(static_cast<int32_t>(w->Style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<int32_t>(w->ExStyle));
    case GWL_ID:
        return w->Id;
    case GWL_USERDATA:
        return w->UserData;
    case GWL_HWNDPARENT:
        // Reads the owner, not the tree parent.
        return static_cast<LONG_PTR>(w->Owner);
    default:
        return 0;
    }
}

namespace {

// Passed by pointer with WM_STYLECHANGING and WM_STYLECHANGED. styleNew may be changed by the
// first message's handler.
struct TStyleStruct {
    DWORD styleOld;
    DWORD styleNew;
};

} // namespace

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    uintptr_t handle = w->Handle;
    if (index == GWL_STYLE || index == GWL_EXSTYLE) {
        DWORD& field = index == GWL_STYLE ? w->Style : w->ExStyle;
        DWORD old = field;
        TStyleStruct ss{old, static_cast<DWORD>(value)};
        // Handlers of WM_STYLECHANGING can veto or alter the change through ss.styleNew.
        SendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        // The handler may have destroyed the window, so the saved handle is looked up again.
        w = Find(handle);
        if (!w) return 0;
        // The covered area is measured with the old style, before the new one is stored.
        TRegion before = ScreenRegionOf(w);
        DWORD& f = index == GWL_STYLE ? w->Style : w->ExStyle;
        f = ss.styleNew;
        // Changing WS_EX_TOPMOST on a top-level window moves it to the top of its new band and
        // tells the backend.
        if (index == GWL_EXSTYLE && IsTopLevel(w) && ((old ^ f) & WS_EX_TOPMOST)) {
            PlaceInBand(w, true);
            Backend().ZOrderChanged();
        }
        if (index == GWL_STYLE && ((old ^ f) & WS_VISIBLE)) {
            // The visibility bit changed behind ShowWindow's back: follow it on screen.
            InvalidateScreenArea(before);
        }
        // Both the old area above and the new area here are invalidated, so a visibility or frame
        // change repaints everything involved.
        InvalidateWhole(w);
        if (IsTopLevel(w)) Backend().WindowAttributesChanged(hwnd);
        SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        // Returns the old style sign-extended, as GetWindowLong reports it.
        return static_cast<LONG_PTR>(static_cast<int32_t>(old));
    }
    LONG_PTR old = 0;
    switch (index) {
    case GWL_ID:
        old = w->Id;
        w->Id = value;
        break;
    case GWL_USERDATA:
        old = w->UserData;
        w->UserData = value;
        break;
    case GWL_HWNDPARENT:
        old = static_cast<LONG_PTR>(w->Owner);
        // An owner value that names no live window is stored as 0; the previous owner is returned.
        w->Owner = Find(static_cast<uintptr_t>(value)) ? static_cast<uintptr_t>(value) : 0;
        break;
    default:
        break;
    }
    // Unknown indexes change nothing and return 0.
    return old;
}

// ---- Geometry ----

BOOL GetWindowRect(HWND hwnd, TRect& rect) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    // The outer rect in screen coordinates.
    rect = ScreenRect(w);
    return 1;
}

BOOL GetClientRect(HWND hwnd, TRect& rect) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    TRect c = ScreenClientRect(w);
    // The client size only, with origin 0,0.
    rect = {0, 0, c.Width(), c.Height()};
    return 1;
}

TRect GetWindowBounds(HWND hwnd) {
    Wnd* w = Find(hwnd);
    // The stored bounds; for children these count from the parent's client origin.
    return w ? w->Bounds : TRect{};
}

BOOL ClientToScreen(HWND hwnd, TPoint& pt) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    // Adds the client area's screen origin; ScreenToClient subtracts the same value.
    TPoint o = ClientOrigin(w);
    pt.X += o.X;
    pt.Y += o.Y;
    return 1;
}

BOOL ScreenToClient(HWND hwnd, TPoint& pt) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    TPoint o = ClientOrigin(w);
    pt.X -= o.X;
    pt.Y -= o.Y;
    return 1;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // Never reorders or activates. repaint false adds SWP_NOREDRAW.
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

namespace {

// Applies the z-order part of SetWindowPos. Returns whether anything moved.
bool ApplyZOrder(Wnd* w, HWND insertAfter) {
    State& s = S();
    auto& sibs = w->Parent->Children;
    // The old order and band flags are kept so the return value can report any change.
    std::vector<Wnd*> before = sibs;
    // Leaving or joining the top-most band is a change even when the order stays.
    auto bands = [&] { std::vector<bool> b; for (Wnd* x : sibs) b.push_back(x->ExStyle & WS_EX_TOPMOST); return b; };
    const std::vector<bool> bandsBefore = bands();
    // Children have no band: HWND_TOP, HWND_TOPMOST and HWND_NOTOPMOST all put the window at the
    // front.
    if (!IsTopLevel(w)) {
        sibs.erase(std::remove(sibs.begin(), sibs.end(), w), sibs.end());
        if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
            sibs.insert(sibs.begin(), w);
        } else if (insertAfter == HWND_BOTTOM) {
            sibs.push_back(w);
        } else {
            Wnd* after = Find(insertAfter);
            auto it = after ? std::find(sibs.begin(), sibs.end(), after) : sibs.end();
            // An insertAfter that is not a sibling also puts the window at the front.
            if (it == sibs.end())
                sibs.insert(sibs.begin(), w);
            else
                sibs.insert(it + 1, w);
        }
        return before != sibs;
    }
    // Top-level windows and the top-most band; owned windows follow their owner's band.
    auto setTopmost = [&](Wnd* x, bool on) {
        if (on)
            x->ExStyle |= WS_EX_TOPMOST;
        else
            x->ExStyle &= ~WS_EX_TOPMOST;
    };
    auto ownedOf = [&](Wnd* owner) {
        std::vector<Wnd*> out;
        for (Wnd* t : s.Desktop->Children) {
            if (t->Owner == owner->Handle) out.push_back(t);
        }
        return out;
    };
    // Owned windows are placed after their owner, each at the band's top, so they end up above it.
    if (insertAfter == HWND_TOPMOST) {
        setTopmost(w, true);
        PlaceInBand(w, true);
        for (Wnd* o : ownedOf(w)) {
            setTopmost(o, true);
            PlaceInBand(o, true);
        }
    } else if (insertAfter == HWND_NOTOPMOST) {
        // Does nothing unless the window is top-most. Otherwise it, its owned windows and every
        // top-most owner up the owner chain leave the band for the top of the normal windows.
        if (w->ExStyle & WS_EX_TOPMOST) {
            setTopmost(w, false);
            PlaceInBand(w, true);
            for (Wnd* o : ownedOf(w)) {
                setTopmost(o, false);
                PlaceInBand(o, true);
            }
            for (Wnd* owner = Find(w->Owner); owner; owner = Find(owner->Owner)) {
                if (owner->ExStyle & WS_EX_TOPMOST) {
                    setTopmost(owner, false);
                    PlaceInBand(owner, true);
                }
            }
        }
    } else if (insertAfter == HWND_TOP) {
        // HWND_TOP keeps the band and goes to its top.
        PlaceInBand(w, true);
    } else if (insertAfter == HWND_BOTTOM) {
        // HWND_BOTTOM drops top-most and goes to the very end of the list.
        setTopmost(w, false);
        PlaceInBand(w, false);
    } else {
        Wnd* after = Find(insertAfter);
        // Only a live sibling other than the window itself is accepted; otherwise nothing moves.
        // Following a non-top-most window takes the window out of the band.
        if (after && after != w && after->Parent == w->Parent) {
            if (!(after->ExStyle & WS_EX_TOPMOST)) setTopmost(w, false);
            sibs.erase(std::remove(sibs.begin(), sibs.end(), w), sibs.end());
            auto it = std::find(sibs.begin(), sibs.end(), after);
            sibs.insert(it + 1, w);
            // A top-most window placed after the band's end rejoins the band's bottom.
            if (w->ExStyle & WS_EX_TOPMOST) PlaceInBand(w, false);
        }
    }
    // A band change alone, with the order unchanged, still counts as restacked.
    return before != sibs || bandsBefore != bands();
}

} // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Wnd* w = Find(hwnd);
    if (!w || w == S().Desktop) return 0;
    uintptr_t handle = w->Handle;
    TWindowPos pos;
    pos.hwnd = hwnd;
    pos.hwndInsertAfter = insertAfter;
    // NOMOVE and NOSIZE fill in the current values, so WM_WINDOWPOSCHANGING always sees full
    // geometry. Its handler may edit any field, flags included.
    pos.x = (flags & SWP_NOMOVE) ? w->Bounds.Left : x;
    pos.y = (flags & SWP_NOMOVE) ? w->Bounds.Top : y;
    pos.cx = (flags & SWP_NOSIZE) ? w->Bounds.Width() : std::max(cx, 0);
    pos.cy = (flags & SWP_NOSIZE) ? w->Bounds.Height() : std::max(cy, 0);
    pos.flags = flags;
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    w = Find(handle);
    if (!w) return 0;
    // The flags in force are those the handler left.
    flags = pos.flags;
    TRect oldBounds = w->Bounds;
    TRegion before = ScreenRegionOf(w);
    bool moved = false, sized = false, restacked = false;
    // Moved or sized only when the value actually differs, so setting the same bounds triggers
    // nothing.
    if (!(flags & SWP_NOMOVE) && (pos.x != oldBounds.Left || pos.y != oldBounds.Top)) moved = true;
    if (!(flags & SWP_NOSIZE) && (pos.cx != oldBounds.Width() || pos.cy != oldBounds.Height())) sized = true;
    if (moved || sized) {
        int nx = (flags & SWP_NOMOVE) ? oldBounds.Left : pos.x;
        int ny = (flags & SWP_NOMOVE) ? oldBounds.Top : pos.y;
        int ncx = (flags & SWP_NOSIZE) ? oldBounds.Width() : pos.cx;
        int ncy = (flags & SWP_NOSIZE) ? oldBounds.Height() : pos.cy;
        // For example, pos (10,20) with size 100x50 gives Bounds {10,20,110,70}.
        w->Bounds = {nx, ny, nx + ncx, ny + ncy};
    }
    if (!(flags & SWP_NOZORDER)) restacked = ApplyZOrder(w, pos.hwndInsertAfter);
    // Showing or hiding counts only when it changes the current state.
    bool showing = (flags & SWP_SHOWWINDOW) && !(w->Style & WS_VISIBLE);
    bool hiding = (flags & SWP_HIDEWINDOW) && (w->Style & WS_VISIBLE);
    if (showing) w->Style |= WS_VISIBLE;
    if (hiding) w->Style &= ~WS_VISIBLE;
    // Unless SWP_NOREDRAW, both the area covered before and the one covered now are invalidated.
    // The backend hears only about top-level windows.
    if (moved || sized || restacked || showing || hiding || (flags & SWP_FRAMECHANGED)) {
        if (!(flags & SWP_NOREDRAW)) {
            InvalidateScreenArea(before);
            InvalidateWhole(w);
        }
        if (IsTopLevel(w)) {
            if (moved || sized) Backend().WindowMoved(hwnd);
            if (restacked) Backend().ZOrderChanged();
            if (showing) Backend().WindowShown(hwnd);
            if (hiding) Backend().WindowHidden(hwnd);
        }
    }
    // WM_WINDOWPOSCHANGED is skipped only when all three NO flags are set and nothing showed or
    // hid. done reports NOMOVE or NOSIZE for whatever did not really change.
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE) || !(flags & SWP_NOZORDER) || showing || hiding) {
        TWindowPos done = pos;
        done.flags = flags | (moved ? 0u : SWP_NOMOVE) | (sized ? 0u : SWP_NOSIZE);
        done.x = w->Bounds.Left;
        done.y = w->Bounds.Top;
        done.cx = w->Bounds.Width();
        done.cy = w->Bounds.Height();
        SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    }
    w = Find(handle);
    if (!w) return 1;
    // Activation applies only to shown top-level windows without SWP_NOACTIVATE.
    if (!(flags & SWP_NOACTIVATE) && IsTopLevel(w) && Shown(w)) {
        SetActiveWindow(hwnd);
        w = Find(handle);
        // When z-order was asked for, the window is placed at the top of its band again after
        // activating.
        if (w && !(flags & SWP_NOZORDER) && IsTopLevel(w)) PlaceInBand(w, true);
    }
    return 1;
}

// Raises the window without moving or resizing. Activation is not suppressed.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

namespace wm {

namespace {

// Depth first: the deepest window under the point that does not answer HTTRANSPARENT.
uintptr_t HitIn(Wnd* w, TPoint pt, int* hitCode) {
    // Disabled windows are not hit, and neither are their children.
    if (!(w->Style & WS_VISIBLE) || (w->Style & WS_MINIMIZE) || (w->Style & WS_DISABLED)) return 0;
    TRect wr = ScreenRect(w);
    if (pt.X < wr.Left || pt.X >= wr.Right || pt.Y < wr.Top || pt.Y >= wr.Bottom) return 0;
    TRect cr = ScreenClientRect(w);
    // Children are tried only when the point lies in the client area, top sibling first. Handles
    // are copied because WM_NCHITTEST handlers may change the tree.
    if (pt.X >= cr.Left && pt.X < cr.Right && pt.Y >= cr.Top && pt.Y < cr.Bottom) {
        std::vector<uintptr_t> kids;
        kids.reserve(w->Children.size());
        for (Wnd* c : w->Children) kids.push_back(c->Handle);
        for (uintptr_t k : kids) {
            Wnd* c = Find(k);
            if (!c) continue;
            if (uintptr_t hit = HitIn(c, pt, hitCode)) return hit;
        }
    }
    uintptr_t handle = w->Handle;
    // The window itself is asked only when no child took the point. HTTRANSPARENT, or destruction
    // by the handler, lets the search go on below.
    LRESULT code = SendMessage(w->h(), WM_NCHITTEST, 0, PointToLParam(pt));
    if (code == HTTRANSPARENT || !Find(handle)) return 0;
    // hitCode may be null; it is only written when a window is hit.
    if (hitCode) *hitCode = static_cast<int>(code);
    return handle;
}

} // namespace

uintptr_t HitWindow(TPoint pt, int* hitCode, bool forInput) {
    // Windows not holding the point are passed over without a message, so the list can only
    // change from the first one holding it on: the handles are copied (and looked up) from there.
    const std::vector<Wnd*>& all = S().Desktop->Children;
    // Top-level windows before the first one containing the point are skipped; HitIn repeats the
    // visibility checks.
    auto first = std::find_if(all.begin(), all.end(), [&](const Wnd* t) { return PtInRect(ScreenRect(t), pt); });
    std::vector<uintptr_t> tops;
    for (auto it = first; it != all.end(); ++it) tops.push_back((*it)->Handle);
    for (uintptr_t t : tops) {
        Wnd* w = Find(t);
        if (!w) continue;
        if (uintptr_t hit = HitIn(w, pt, hitCode)) return hit;
        // A disabled top-level window swallows the pointer: input never falls through it to the
        // windows beneath (a form behind a modal dialog).
        if (forInput && (w->Style & WS_DISABLED) && Shown(w)) {
            TRect r = ScreenRect(w);
            // Within the rect of a shown, disabled top-level window, the search stops with 0
            // instead of trying lower windows.
            if (pt.X >= r.Left && pt.X < r.Right && pt.Y >= r.Top && pt.Y < r.Bottom) return 0;
        }
    }
    return 0;
}

} // namespace wm

HWND WindowFromPoint(TPoint screenPt) {
    // The search runs without forInput, so a disabled top-level window does not stop it.
    HWND h = HwndFromValue(HitWindow(screenPt, nullptr));
    // Another program's window above ours hides it there.
    return h && Backend().ShowsWindowAt(GetTopLevel(h), screenPt) ? h : nullptr;
}

HWND ChildWindowFromPoint(HWND parent, TPoint clientPt) {
    Wnd* p = Find(parent);
    if (!p) return nullptr;
    TRect c = ScreenClientRect(p);
    // The client point is converted to screen coordinates through the parent's client origin.
    TPoint pt{clientPt.X + c.Left, clientPt.Y + c.Top};
    TRect wr = ScreenRect(p);
    // A point outside the parent's outer rect gives null.
    if (pt.X < wr.Left || pt.X >= wr.Right || pt.Y < wr.Top || pt.Y >= wr.Bottom) return nullptr;
    // The first direct child containing the point, top first, is returned whether or not it is
    // visible or enabled. Otherwise the parent itself is.
    for (Wnd* ch : p->Children) {
        TRect r = ScreenRect(ch);
        if (pt.X >= r.Left && pt.X < r.Right && pt.Y >= r.Top && pt.Y < r.Bottom) return ch->h();
    }
    return parent;
}

// ---- Visibility and state ----

namespace {

int& StartupShowSlot() {
    // Read once from VCL_SHOWCMD. Only a whole decimal number from SW_HIDE to SW_SHOWDEFAULT is
    // accepted, and anything else gives -1, meaning none. For example, "3x" is rejected because
    // parsing stops before the end.
    static int cmd = [] {
        const char* env = std::getenv("VCL_SHOWCMD");
        if (!env || !*env) return -1;
        char* end = nullptr;
        const long v = std::strtol(env, &end, 10);
        return *end == 0 && v >= SW_HIDE && v <= SW_SHOWDEFAULT ? static_cast<int>(v) : -1;
    }();
    return cmd;
}

} // namespace

int StartupShowCommand() { return StartupShowSlot(); }
// Setting -1 turns the startup command off.
void SetStartupShowCommand(int cmd) { StartupShowSlot() = cmd; }

BOOL ShowWindow(HWND hwnd, int cmd) {
    Wnd* w = Find(hwnd);
    if (!w || w == S().Desktop) return 0;
    uintptr_t handle = w->Handle;
    bool wasVisible = (w->Style & WS_VISIBLE) != 0;
    bool topLevel = IsTopLevel(w);
    // The first shown top-level window with a full caption and a plain show command takes the
    // startup command instead, once.
    if (topLevel && (w->Style & WS_CAPTION) == WS_CAPTION && StartupShowSlot() >= 0 &&
        (cmd == SW_SHOW || cmd == SW_SHOWNORMAL || cmd == SW_SHOWDEFAULT)) {
        cmd = StartupShowSlot(); // the program's first window takes it, once
        StartupShowSlot() = -1;
    }
    State& s = S();
    if (cmd == SW_HIDE) {
        // Hiding an already hidden window returns 0 without messages.
        if (!wasVisible) return 0;
        SendMessage(hwnd, WM_SHOWWINDOW, 0, 0);
        w = Find(handle);
        if (!w) return 1;
        // Hiding goes through SetWindowPos, which repaints what was under the window and tells the
        // backend.
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        w = Find(handle);
        if (!w) return 1;
        // Focus anywhere in the subtree is dropped, with WM_KILLFOCUS sent after Focus is cleared.
        if (s.Focus && Within(Find(s.Focus), handle)) {
            uintptr_t f = s.Focus;
            s.Focus = 0;
            SendMessage(HwndFromValue(f), WM_KILLFOCUS, 0, 0);
        }
        // A hidden active top-level window passes activation to the top-most activatable one, or
        // deactivates with Active set to 0.
        if (topLevel && s.Active == handle) {
            Wnd* next = NextActivatable(Find(handle));
            if (next) {
                SetActiveWindow(next->h());
            } else {
                s.Active = 0;
                SendMessage(hwnd, WM_NCACTIVATE, 0, 0);
                SendMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
            }
        }
        return 1;
    }
    // Size states.
    if (cmd == SW_MAXIMIZE || cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE ||
        cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) {
        bool toMax = cmd == SW_MAXIMIZE;
        bool toMin = cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE;
        bool wasMin = (w->Style & WS_MINIMIZE) != 0, wasMax = (w->Style & WS_MAXIMIZE) != 0;
        if (toMax && !wasMax) {
            // Normal bounds are saved only from the normal state; maximising a minimised window
            // keeps the ones saved before.
            if (!wasMin) w->NormalBounds = w->Bounds;
            TRect in = NonClientInsets(w->Style, w->ExStyle);
            // The area is the screen for top-level windows, or the parent's client size for
            // children.
            TRect area = topLevel ? ScreenBounds() : TRect{0, 0, ScreenClientRect(w->Parent).Width(),
                                                           ScreenClientRect(w->Parent).Height()};
            // A maximised frame hangs its borders outside the area.
            int b = in.Left - ((w->ExStyle & WS_EX_CLIENTEDGE) ? 2 : 0);
            w->Style = (w->Style & ~WS_MINIMIZE) | WS_MAXIMIZE;
            TRegion before = ScreenRegionOf(w);
            // A minimised window covered nothing, so there is no old area to repaint.
            if (wasMin) before.Clear();
            SetWindowPos(hwnd, nullptr, area.Left - b, area.Top - b, area.Width() + 2 * b, area.Height() + 2 * b,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            if ((w = Find(handle)) != nullptr) {
                InvalidateScreenArea(before);
                SendMessage(hwnd, WM_SIZE, SIZE_MAXIMIZED,
                            MakeLParam(ScreenClientRect(w).Width(), ScreenClientRect(w).Height()));
            }
        } else if (toMin && !wasMin) {
            if (!wasMax) w->NormalBounds = w->Bounds;
            TRegion before = ScreenRegionOf(w);
            // Minimising only sets the flag; Bounds stay. Shown() now fails, so the window leaves
            // the screen and its old area is repainted.
            w->Style |= WS_MINIMIZE;
            InvalidateScreenArea(before);
            SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
            w = Find(handle);
            // A minimised active top-level window hands activation to the next one. Nothing else
            // changes if none is found.
            if (w && topLevel && s.Active == handle) {
                Wnd* next = NextActivatable(w);
                if (next) SetActiveWindow(next->h());
            }
        } else if (!toMax && !toMin && (wasMin || wasMax)) {
            TRegion before = ScreenRegionOf(w);
            // The state flags are cleared before SetWindowPos, so the window returns to
            // NormalBounds with its normal frame.
            w->Style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            TRect nb = w->NormalBounds;
            InvalidateScreenArea(before);
            SetWindowPos(hwnd, nullptr, nb.Left, nb.Top, nb.Width(), nb.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            if ((w = Find(handle)) != nullptr) {
                InvalidateWhole(w);
                SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                            MakeLParam(ScreenClientRect(w).Width(), ScreenClientRect(w).Height()));
            }
        }
        w = Find(handle);
        // Returns the visibility from before the call, even when the window was destroyed.
        if (!w) return wasVisible;
    }
    if (!(w->Style & WS_VISIBLE)) {
        // A hidden window gets WM_SHOWWINDOW before WS_VISIBLE is set through SetWindowPos.
        SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
        if (!Find(handle)) return wasVisible;
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    w = Find(handle);
    if (!w) return wasVisible;
    // Only top-level windows activate. No-activate commands, minimising commands and
    // WS_EX_NOACTIVATE windows never do.
    bool activate = topLevel && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE &&
                    cmd != SW_MINIMIZE && cmd != SW_SHOWMINIMIZED && !(w->ExStyle & WS_EX_NOACTIVATE);
    if (activate && Shown(w)) {
        PlaceInBand(w, true);
        SetActiveWindow(hwnd);
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    // Unlike Shown(), minimised windows still count as visible here.
    for (Wnd* p = w; p; p = p->Parent) {
        if (!(p->Style & WS_VISIBLE)) return 0;
    }
    return 1;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    bool wasDisabled = (w->Style & WS_DISABLED) != 0;
    // Returns the previous disabled state, and nothing happens when the state already matches. For
    // example, enabling an enabled window returns 0.
    if (wasDisabled == !enable) return wasDisabled;
    uintptr_t handle = w->Handle;
    State& s = S();
    if (!enable) {
        // WM_CANCELMODE goes out before the window is disabled; its handler may destroy the
        // window.
        SendMessage(hwnd, WM_CANCELMODE, 0, 0);
        w = Find(handle);
        if (!w) return wasDisabled;
        w->Style |= WS_DISABLED;
        // Disabling drops focus held anywhere in the subtree.
        if (s.Focus && Within(Find(s.Focus), handle)) {
            uintptr_t f = s.Focus;
            s.Focus = 0;
            SendMessage(HwndFromValue(f), WM_KILLFOCUS, 0, 0);
        }
    } else {
        w->Style &= ~WS_DISABLED;
    }
    // WM_ENABLE reports the new state once the flag is stored.
    if (Find(handle)) SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w && !(w->Style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w && (w->Style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w && (w->Style & WS_MAXIMIZE);
}

// ---- Painting ----

BOOL InvalidateRect(HWND hwnd, const TRect* rect, BOOL erase) {
    if (!hwnd) {
        // A null window invalidates the whole screen: the bare background and every shown window.
        InvalidateScreenArea(TRegion(ScreenBounds()));
        return 1;
    }
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    // Hidden windows accept the call but store nothing.
    if (!Shown(w)) return 1;
    TRect cr = ScreenClientRect(w);
    // rect is in client coordinates. With the client area at (100,50)-(300,250), {-10,0,20,20}
    // becomes (90,50)-(120,70) on screen and is clipped to (100,50)-(120,70).
    TRect r = rect ? TRect{rect->Left + cr.Left, rect->Top + cr.Top, rect->Right + cr.Left, rect->Bottom + cr.Top} : cr;
    r = Intersect(r, cr);
    if (r.IsEmpty()) return 1;
    TRegion area(r);
    // The frame is not touched, since the area lies inside the client rect.
    InvalidateWindowScreenArea(w, area, erase != 0);
    // Without WS_CLIPCHILDREN the parent paints over its children, so they paint again after it.
    if (!(w->Style & WS_CLIPCHILDREN)) {
        for (Wnd* c : w->Children) InvalidateTree(c, area);
    }
    // Transparent windows painted after this one repaint the same area.
    InvalidateTransparentAbove(w, area);
    return 1;
}

BOOL ValidateRect(HWND hwnd, const TRect* rect) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    // rect is in client coordinates, matching the stored update region. The frame flag is left as
    // it is.
    if (rect)
        w->Update.Subtract(*rect);
    else
        w->Update.Clear();
    // The erase request survives as long as any update area remains.
    if (w->Update.IsEmpty()) w->Erase = false;
    return 1;
}

BOOL GetUpdateRect(HWND hwnd, TRect* rect, BOOL) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    // The bounds are in client coordinates. The erase argument is ignored.
    if (rect) *rect = w->Update.IsEmpty() ? TRect{} : w->Update.BoundsRect();
    return !w->Update.IsEmpty();
}

TRegion GetUpdateRegion(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w ? w->Update : TRegion();
}

// Runs the dirty-window search, which may also reset a stale dirty count.
bool AnyWindowNeedsPaint() { return NextDirtyWindow() != nullptr; }

namespace {

void PaintNow(uintptr_t handle) {
    Wnd* w = Find(handle);
    // Paints only a shown window that needs it; children are not included.
    if (!w || !Shown(w) || !IsDirty(w)) return;
    SendMessage(w->h(), WM_PAINT, 0, 0);
    // A window procedure that ignores WM_PAINT would get it for ever: take it as painted.
    if ((w = Find(handle)) != nullptr) {
        w->FrameDirty = false;
        w->Update.Clear();
        w->Erase = false;
    }
}

// Paints the window, then its children bottom first, over handles copied before painting.
void UpdateTree(uintptr_t handle) {
    PaintNow(handle);
    Wnd* w = Find(handle);
    if (!w) return;
    std::vector<uintptr_t> kids;
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) kids.push_back((*it)->Handle);
    for (uintptr_t k : kids) UpdateTree(k);
}

} // namespace

BOOL UpdateWindow(HWND hwnd) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    // Paints only this window, not its children.
    PaintNow(w->Handle);
    return 1;
}

BOOL RedrawWindow(HWND hwnd, const TRect* rect, UINT flags) {
    // A null window means the desktop.
    Wnd* w = hwnd ? Find(hwnd) : S().Desktop;
    if (!w) return 0;
    uintptr_t handle = w->Handle;
    if (w == S().Desktop) {
        // For the desktop, RDW_INVALIDATE always covers the whole screen and rect is ignored.
        if (flags & RDW_INVALIDATE) InvalidateScreenArea(TRegion(ScreenBounds()));
    } else {
        if (flags & RDW_INVALIDATE) {
            TRect cr = ScreenClientRect(w);
            TRect r = rect ? TRect{rect->Left + cr.Left, rect->Top + cr.Top, rect->Right + cr.Left,
                                   rect->Bottom + cr.Top}
                           : cr;
            TRegion area(Intersect(r, cr));
            if (!area.IsEmpty()) {
                // The background is erased only with RDW_ERASE and without RDW_NOERASE.
                InvalidateWindowScreenArea(w, area, !(flags & RDW_NOERASE) && (flags & RDW_ERASE));
                // Children get the area when RDW_ALLCHILDREN asks for it or the parent does not
                // clip them; RDW_NOCHILDREN overrides both.
                if ((flags & RDW_ALLCHILDREN) || !(w->Style & WS_CLIPCHILDREN)) {
                    if (!(flags & RDW_NOCHILDREN))
                        for (Wnd* c : w->Children) InvalidateTree(c, area);
                }
                InvalidateTransparentAbove(w, area);
            }
            // RDW_FRAME flags the frame of a shown window once, even when the client area is
            // empty.
            if ((flags & RDW_FRAME) && !w->FrameDirty && Shown(w)) {
                w->FrameDirty = true;
                MarkDirty(w);
            }
        }
        if (flags & RDW_VALIDATE) {
            ValidateRect(hwnd, rect);
            // RDW_NOFRAME together with RDW_VALIDATE also drops a pending frame repaint.
            if (flags & RDW_NOFRAME) w->FrameDirty = false;
        }
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        // The whole subtree paints for RDW_ALLCHILDREN or the desktop; otherwise only this window
        // does.
        if ((flags & RDW_ALLCHILDREN) || w == S().Desktop)
            UpdateTree(handle);
        else
            PaintNow(handle);
    }
    return 1;
}

namespace {

HDC NewDC(uintptr_t window, TPoint origin, TRegion clip) {
    State& s = S();
    OpenDC d;
    // The DC draws on the backend screen surface itself, offset by origin and limited to clip.
    d.Dc = std::make_unique<TDeviceContext>(&Backend().Screen(), origin, clip);
    d.Window = window;
    d.Clip = std::move(clip);
    HDC dc = d.Dc.get();
    s.DCs.push_back(std::move(d));
    return dc;
}

OpenDC* FindDC(HDC dc) {
    // A linear search; an HDC already released or freed with its window gives null.
    for (OpenDC& d : S().DCs) {
        if (d.Dc.get() == dc) return &d;
    }
    return nullptr;
}

} // namespace

HDC GetDC(HWND hwnd) {
    // A null window gives a whole-screen DC with window value 0.
    if (!hwnd) return NewDC(0, {0, 0}, TRegion(ScreenBounds()));
    Wnd* w = Find(hwnd);
    if (!w) return nullptr;
    // The origin is the client area's screen top-left; the clip is the client part that shows.
    return NewDC(w->Handle, ClientOrigin(w), VisibleClientRegion(w));
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return GetDC(nullptr);
    Wnd* w = Find(hwnd);
    if (!w) return nullptr;
    // Covers the frame too: origin at the outer top-left, clipped to the visible window area.
    return NewDC(w->Handle, ScreenRect(w).TopLeft(), VisibleWindowRegion(w));
}

int ReleaseDC(HWND, HDC dc) {
    auto& dcs = S().DCs;
    auto it = std::find_if(dcs.begin(), dcs.end(), [dc](const OpenDC& d) { return d.Dc.get() == dc; });
    if (it == dcs.end()) return 0;
    // The clip's bounds are reported as changed pixels, or an empty rect for an empty clip.
    if (it->Window == 0 || true) Backend().PixelsChanged(it->Clip.IsEmpty() ? TRect{} : it->Clip.BoundsRect());
    dcs.erase(it);
    return 1;
}

// The whole-window visible region, in screen coordinates; unknown handles give an empty region.
TRegion GetVisibleRegion(HWND hwnd) { return VisibleWindowRegion(Find(hwnd)); }

int OpenWindowDCCount() { return static_cast<int>(S().DCs.size()); }

BOOL SetWindowClientInset(HWND hwnd, int inset) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    // Negative values become 0. The inset changes every later client rect and origin.
    w->ClientInset = inset > 0 ? inset : 0;
    return 1;
}

int GetWindowClientInset(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w ? w->ClientInset : 0;
}

HDC BeginPaint(HWND hwnd, TPaintStruct& ps) {
    Wnd* w = Find(hwnd);
    // ps is cleared first, so failure leaves it all zero.
    ps = TPaintStruct{};
    if (!w) return nullptr;
    uintptr_t handle = w->Handle;
    CaretBeforePaint(handle);
    // The frame flag is cleared before WM_NCPAINT, so a repaint requested during it is kept for
    // the next pass.
    if (w->FrameDirty) {
        w->FrameDirty = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        w = Find(handle);
        if (!w) return nullptr;
    }
    // The update region is taken and cleared before painting. Invalidations made while painting
    // wait for the next pass.
    TRegion update = w->Update;
    bool erase = w->Erase;
    w->Update.Clear();
    w->Erase = false;
    TRect cr = ScreenClientRect(w);
    TRegion clip = VisibleClientRegion(w);
    TRegion screenUpdate = update;
    screenUpdate.Offset(cr.Left, cr.Top);
    // Drawing is limited to the visible client area within the update region, both in screen
    // coordinates.
    clip.Intersect(screenUpdate);
    HDC dc = NewDC(handle, cr.TopLeft(), clip);
    ps.hdc = dc;
    // rcPaint is in client coordinates.
    ps.rcPaint = update.IsEmpty() ? TRect{} : update.BoundsRect();
    ps.fErase = 0;
    if (erase && !update.IsEmpty()) {
        LRESULT erased = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        // fErase is set when the WM_ERASEBKGND reply was 0, meaning the background was not erased.
        ps.fErase = erased == 0;
    }
    // Null if the DC was released while erasing.
    return FindDC(dc) ? dc : nullptr;
}

BOOL EndPaint(HWND hwnd, const TPaintStruct& ps) {
    // Releases the paint DC and shows the caret again.
    if (ps.hdc) ReleaseDC(hwnd, ps.hdc);
    CaretAfterPaint(HwndValue(hwnd));
    return 1;
}

// ---- Capture, focus, activation ----

HWND SetCapture(HWND hwnd) {
    State& s = S();
    uintptr_t old = s.Capture;
    Wnd* w = Find(hwnd);
    // An unknown window leaves capture unchanged and returns the current holder.
    if (!w) return HwndFromValue(old);
    if (old == w->Handle) return hwnd;
    s.Capture = w->Handle;
    // The backend learns of the new holder before the old one gets WM_CAPTURECHANGED, with the new
    // handle in lParam.
    Backend().CaptureChanged(hwnd);
    if (old && Find(old)) SendMessage(HwndFromValue(old), WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return HwndFromValue(old);
}

HWND GetCapture() { return Find(S().Capture) ? HwndFromValue(S().Capture) : nullptr; }

BOOL ReleaseCapture() {
    State& s = S();
    uintptr_t old = s.Capture;
    // Returns 1 even when nothing held capture.
    if (!old) return 1;
    s.Capture = 0;
    Backend().CaptureChanged(nullptr);
    if (Find(old)) SendMessage(HwndFromValue(old), WM_CAPTURECHANGED, 0, 0);
    return 1;
}

HWND SetFocus(HWND hwnd) {
    State& s = S();
    uintptr_t old = s.Focus;
    // A null window clears focus and returns the previous holder.
    if (!hwnd) {
        if (old) {
            s.Focus = 0;
            if (Find(old)) SendMessage(HwndFromValue(old), WM_KILLFOCUS, 0, 0);
        }
        return HwndFromValue(old);
    }
    Wnd* w = Find(hwnd);
    // The desktop cannot take focus.
    if (!w || w == s.Desktop) return nullptr;
    if (old == w->Handle) return hwnd;
    // A disabled window or any disabled ancestor below the desktop refuses focus.
    for (Wnd* p = w; p && p != s.Desktop; p = p->Parent) {
        if (p->Style & WS_DISABLED) return nullptr;
    }
    uintptr_t handle = w->Handle;
    HWND top = GetTopLevel(hwnd);
    // Focusing a window in another top-level window activates that one first. Its handlers may
    // move focus, so the target is checked again and the old holder is read again.
    if (HwndValue(top) != s.Active) {
        SetActiveWindow(top);
        if (!Find(handle)) return nullptr;
        if (s.Focus == handle) return HwndFromValue(old);
        old = s.Focus;
    }
    s.Focus = handle;
    // WM_KILLFOCUS goes to the old holder first. WM_SETFOCUS follows only if its handler left
    // focus on the target.
    if (old && Find(old)) SendMessage(HwndFromValue(old), WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (s.Focus == handle && Find(handle))
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(HwndFromValue(old)), 0);
    return HwndFromValue(old);
}

HWND GetFocus() { return Find(S().Focus) ? HwndFromValue(S().Focus) : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
    State& s = S();
    uintptr_t old = s.Active;
    Wnd* w = Find(hwnd);
    // Unknown windows and the desktop change nothing and return the current active window.
    if (!w || w == s.Desktop) return HwndFromValue(old);
    HWND top = GetTopLevel(hwnd);
    Wnd* t = Find(top);
    if (!t) return HwndFromValue(old);
    uintptr_t handle = t->Handle;
    // Activation always applies to the top-level ancestor; asking for the active one changes
    // nothing.
    if (old == handle) return top;
    // The first activation after the application went inactive sends WM_ACTIVATEAPP(1) to every
    // top-level window.
    if (!s.AppActive) {
        s.AppActive = true;
        std::vector<uintptr_t> tops;
        for (Wnd* x : s.Desktop->Children) tops.push_back(x->Handle);
        for (uintptr_t x : tops) {
            if (Find(x)) SendMessage(HwndFromValue(x), WM_ACTIVATEAPP, 1, 0);
        }
    }
    s.Active = handle;
    s.LastActive = handle;
    // The old window is deactivated first: WM_NCACTIVATE(0), then WM_ACTIVATE(WA_INACTIVE) naming
    // the new one.
    if (old && Find(old)) {
        SendMessage(HwndFromValue(old), WM_NCACTIVATE, 0, 0);
        if (Find(old)) SendMessage(HwndFromValue(old), WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
    }
    // If a deactivation handler changed activation or destroyed the new window, this call stops
    // there.
    if (s.Active != handle || !Find(handle)) return HwndFromValue(old);
    // The activated window rises to the top of its band and is repainted whole.
    PlaceInBand(Find(handle), true);
    Backend().ZOrderChanged();
    InvalidateWhole(Find(handle));
    SendMessage(top, WM_NCACTIVATE, 1, 0);
    if (Find(handle) && s.Active == handle) {
        // WA_CLICKACTIVE when the message being handled is a button press, otherwise WA_ACTIVE.
        WORD how = S().Current.message == WM_LBUTTONDOWN || S().Current.message == WM_NCLBUTTONDOWN ||
                           S().Current.message == WM_RBUTTONDOWN
                       ? WA_CLICKACTIVE
                       : WA_ACTIVE;
        SendMessage(top, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(HwndFromValue(old)));
    }
    return HwndFromValue(old);
}

HWND GetActiveWindow() { return Find(S().Active) ? HwndFromValue(S().Active) : nullptr; }
BOOL SetForegroundWindow(HWND hwnd) {
    // Only the application's own activation changes; unknown handles return 0.
    if (!Find(hwnd)) return 0;
    SetActiveWindow(hwnd);
    return 1;
}
HWND GetForegroundWindow() { return GetActiveWindow(); }
bool IsAppActive() { return S().AppActive; }

// ---- The whole desktop ----

TSurface& ScreenSurface() { return Backend().Screen(); }

// Returned by value, so the caller receives a copy of the screen surface.
TSurface CaptureScreenSurface() { return Backend().Screen(); }

std::unique_ptr<TBitmap> CaptureScreen() {
    const TSurface& screen = Backend().Screen();
    // A bitmap the size of the screen receives a copy of its pixels.
    auto bmp = std::make_unique<TBitmap>(screen.Width(), screen.Height());
    bmp->Image() = screen;
    return bmp;
}

void ResetDesktop() {
    State& s = S();
    // Destroy top-level windows (their procedures still run).
    for (int guard = 0; guard < 100000; ++guard) {
        if (s.Desktop->Children.empty()) break;
        DestroyWindow(s.Desktop->Children.front()->h());
    }
    s.DCs.clear();
    ResetCaret();
    ResetTimers();
    s.Posted.clear();
    s.Input.clear();
    s.Raw.clear();
    s.QuitRequested = false;
    s.QuitCode = 0;
    // Capture, focus and activation are cleared, but the application counts as active.
    s.Capture = s.Focus = s.Active = s.LastActive = 0;
    s.AppActive = true;
    s.Keys.fill(0);
    s.AsyncKeys.fill(0);
    s.Cursor = s.AsyncCursor = {};
    s.Click = {};
    s.DoubleClickTime = 500;
    s.MouseWindow = 0;
    s.TrackHook = nullptr;
    s.DesktopPressHook = nullptr;
    s.Current = {};
    s.DirtyCount = 0;
    std::vector<std::string> custom;
    // Custom classes are removed and the two built-in ones kept. The keys are collected first
    // because erasing inside the loop would break it.
    for (auto& [k, c] : s.Classes) {
        if (k != "BUTTON" && k != "VCLWINDOW") custom.push_back(k);
    }
    for (auto& k : custom) s.Classes.erase(k);
    // The screen keeps its size and is refilled with the background colour.
    Backend().Screen().Resize(Backend().Screen().Width(), Backend().Screen().Height(),
                              SysColorPixel(COLOR_BACKGROUND));
    Backend().PixelsChanged(ScreenBounds());
}

// Replaces any previous hook; an empty one clears it.
void SetMouseTrackHook(TMouseTrackHook hook) { S().TrackHook = std::move(hook); }

void SetDesktopPressHook(TDesktopPressHook hook) {
    // The backend is told whether presses outside are wanted, from whether the hook is set, before
    // the hook is stored.
    Backend().OutsidePressesWanted(static_cast<bool>(hook));
    S().DesktopPressHook = std::move(hook);
}

} // namespace vcl
