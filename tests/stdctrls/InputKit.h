// Input for the standard-control tests: a shown form on the headless desktop, clicks, presses and
// key taps at a control's client points, each delivered before the call returns.
#pragma once

#include "StdTestKit.h"

namespace stdtest {

// A borderless form at (100, 100), shown and active.
struct ShownForm {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    ShownForm() {
        form->SetBorderStyle(bsNone);
        form->SetBounds(100, 100, 320, 240);
    }
    template <class C> C* Add(int x, int y, int w, int h, TWinControl* parent = nullptr) {
        auto* c = new C(form.get());
        c->SetParent(parent ? parent : form.get());
        c->SetBounds(x, y, w, h);
        return c;
    }
    void Show() {
        form->Show();
        Application->ProcessMessages();
    }
};

inline TPoint ScreenPoint(const TControl* control, int x, int y) { return control->ClientToScreen({x, y}); }

inline void ClickAt(const TControl* control, int x, int y) {
    const TPoint p = ScreenPoint(control, x, y);
    Desktop().Click(p.X, p.Y);
    Application->ProcessMessages();
}

// Press at one point, move to another, release there.
inline void DragFromTo(const TControl* control, TPoint from, TPoint to) {
    const TPoint a = ScreenPoint(control, from.X, from.Y), b = ScreenPoint(control, to.X, to.Y);
    Desktop().MoveMouse(a.X, a.Y);
    Desktop().PressMouse(mbLeft);
    Application->ProcessMessages();
    Desktop().MoveMouse(b.X, b.Y);
    Application->ProcessMessages();
    Desktop().ReleaseMouse(mbLeft);
    Application->ProcessMessages();
}

inline void Tap(WORD vk, TShiftState shift = {}) {
    Desktop().PressKey(vk, shift);
    Desktop().ReleaseKey(vk);
    Application->ProcessMessages();
}

// Whether two pictures differ in at least one pixel.
inline bool Differ(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return true;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixels(x, y) != b.Pixels(x, y)) return true;
    return false;
}

// How many pixels of a picture (or of an area of it) have the colour.
inline int CountOf(const TBitmap& image, TColor colour, TRect area = {0, 0, 1 << 20, 1 << 20}) {
    const COLORREF want = ColorToRGB(colour);
    int n = 0;
    for (int y = std::max(0, area.Top); y < std::min(image.Height(), area.Bottom); ++y)
        for (int x = std::max(0, area.Left); x < std::min(image.Width(), area.Right); ++x)
            n += ColorToRGB(image.Pixels(x, y)) == want;
    return n;
}

} // namespace stdtest
