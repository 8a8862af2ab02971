/*
 * Turns scripted pointer, key, text and focus actions into raw input records queued for the window
 * manager. It keeps its own pointer position, so button, wheel and key events carry the point the
 * pointer was last moved to. PressKey records, per key, the modifiers it pressed on its own, so
 * that ReleaseKey can lift them again. TypeText maps each UTF-8 character to a key and wraps it in
 * Shift when needed. The screen size and the clock are passed through to the backend.
 */
#include "backends/headless/Desktop.h"

#include "windowing/Backend.h"
#include "windowing/Messages.h"
#include "windowing/Window.h"

namespace vcl {

namespace {

// Decodes UTF-8; malformed bytes stand for themselves as U+FFFD.
std::vector<uint32_t> CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length: 0xxxxxxx one, 110xxxxx two, 1110xxxx three,
        // 11110xxx four; a continuation byte or 0xF8 and above gives 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded again on
        // its own. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

void Queue(TRawInputKind kind, TPoint pt, TMouseButton b = mbLeft) {
    TRawInput in;
    in.Kind = kind;
    in.Pt = pt;
    in.Button = b;
    QueueRawInput(in);
}

} // namespace

void THeadlessDesktop::MoveMouse(int x, int y) {
    pos_ = {x, y};
    Queue(TRawInputKind::MouseMove, pos_);
}

void THeadlessDesktop::PressMouse(TMouseButton button) { Queue(TRawInputKind::ButtonDown, pos_, button); }

void THeadlessDesktop::ReleaseMouse(TMouseButton button) { Queue(TRawInputKind::ButtonUp, pos_, button); }

void THeadlessDesktop::TurnWheel(int delta) {
    TRawInput in;
    in.Kind = TRawInputKind::Wheel;
    in.Pt = pos_;
    in.WheelDelta = delta;
    QueueRawInput(in);
}

void THeadlessDesktop::Click(int x, int y) {
    MoveMouse(x, y);
    PressMouse(mbLeft);
    ReleaseMouse(mbLeft);
}

void THeadlessDesktop::Key(bool down, WORD vk, uint32_t ch) {
    TRawInput in;
    in.Kind = down ? TRawInputKind::KeyDown : TRawInputKind::KeyUp;
    in.Key = vk;
    in.Char = ch;
    in.Pt = pos_;
    QueueRawInput(in);
}

void THeadlessDesktop::PressKey(WORD vk, TShiftState shift) {
    std::vector<WORD> pressed;
    auto modifier = [&](TShiftStateFlag flag, WORD mvk) {
        // A negative GetAsyncKeyState means the key is down, so only modifiers that are not
        // already down are pressed and remembered.
        if (shift.Contains(flag) && GetAsyncKeyState(mvk) >= 0) {
            Key(true, mvk, 0);
            pressed.push_back(mvk);
        }
    };
    modifier(ssCtrl, VK_CONTROL);
    modifier(ssShift, VK_SHIFT);
    modifier(ssAlt, VK_MENU);
    TShiftState held;
    if (GetAsyncKeyState(VK_SHIFT) < 0) held.Include(ssShift);
    if (GetAsyncKeyState(VK_CONTROL) < 0) held.Include(ssCtrl);
    if (GetAsyncKeyState(VK_MENU) < 0) held.Include(ssAlt);
    Key(true, vk, CharForKey(vk, held));
    auto& list = implicitModifiers_[vk];
    // The modifiers are appended rather than replaced, so pressing the same key twice keeps both
    // batches for its release.
    list.insert(list.end(), pressed.begin(), pressed.end());
}

void THeadlessDesktop::ReleaseKey(WORD vk) {
    Key(false, vk, 0);
    auto it = implicitModifiers_.find(vk);
    if (it == implicitModifiers_.end()) return;
    // Modifiers go up after the key, in reverse order: with Ctrl then Shift pressed, Shift is
    // released before Ctrl.
    for (auto m = it->second.rbegin(); m != it->second.rend(); ++m) Key(false, *m, 0);
    implicitModifiers_.erase(it);
}

void THeadlessDesktop::TypeText(const std::string& utf8) {
    for (uint32_t cp : CodePoints(utf8)) {
        bool shift = false;
        WORD vk = KeyForChar(cp, shift);
        // Enter produces a carriage return, so a line feed in the text is sent as '\r'.
        uint32_t ch = cp == '\n' ? '\r' : cp;
        bool pressShift = shift && GetAsyncKeyState(VK_SHIFT) >= 0;
        if (pressShift) Key(true, VK_SHIFT, 0);
        Key(true, vk, ch);
        Key(false, vk, 0);
        if (pressShift) Key(false, VK_SHIFT, 0);
    }
}

void THeadlessDesktop::SetScreenSize(int width, int height) {
    Backend().SetScreenSize(width, height);
    // A null window with erase set invalidates every window, so they all repaint at the new size.
    InvalidateRect(nullptr, nullptr, 1);
}

void THeadlessDesktop::ActivateApp(bool active) {
    TRawInput in;
    in.Kind = TRawInputKind::ActivateApp;
    in.Active = active;
    in.Pt = pos_;
    QueueRawInput(in);
}

void THeadlessDesktop::AdvanceClock(unsigned ms) { Backend().AdvanceClock(ms); }

unsigned THeadlessDesktop::Now() const { return Backend().Now(); }

THeadlessDesktop& Desktop() {
    static THeadlessDesktop desktop;
    return desktop;
}

} // namespace vcl
