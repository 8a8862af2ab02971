// Keys: the key symbol becomes the classic virtual key, the text comes through the input method
// (XOpenIM, Xutf8LookupString), so that dead keys and compose sequences type the right characters.
#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <string>

#include "windowing/Messages.h"
// Xlib last (X11Internal.h brings it): its macros must not meet our headers.
#include "backends/x11/X11Internal.h"

#include <X11/keysym.h>

namespace vcl {

namespace {

// The code points of valid UTF-8 (what Xutf8LookupString returns).
std::vector<uint32_t> Decode(const std::string& s) {
    std::vector<uint32_t> out;
    const std::string valid = x11::TextFromUtf8Selection(s);
    for (size_t i = 0; i < valid.size();) {
        const auto b = static_cast<unsigned char>(valid[i]);
        const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(valid[i + k]) & 0x3Fu);
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

// Keys that type no character in the classic system although X gives them one.
bool TypesNothing(WORD vk) { return vk == VK_DELETE; }

} // namespace

void TX11Backend::Impl::OpenInputMethod() {
    // The input method follows the locale's character type; a program that never set one gets the
    // environment's (so "é" arrives as it was composed, whatever the program's own locale).
    // The method's locale must speak UTF-8 to hand over any character: when neither the program
    // nor its environment chose one that does, C.UTF-8 stands in while the method opens.
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    std::string saved = ctype ? ctype : "C";
    if (saved == "C" || saved == "POSIX") std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    if (XSupportsLocale()) {
        XSetLocaleModifiers("");
        im = XOpenIM(display, nullptr, nullptr, nullptr);
        if (!im) {
            XSetLocaleModifiers("@im=none");
            im = XOpenIM(display, nullptr, nullptr, nullptr);
        }
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}

void TX11Backend::Impl::CreateInputContext(::Window xw) {
    if (!im) return;
    XIC ic = XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, xw, XNFocusWindow, xw,
                       nullptr);
    if (!ic) return;
    // The method may want events we do not select yet (key releases for some).
    long wanted = 0;
    if (!XGetICValues(ic, XNFilterEvents, &wanted, nullptr) && wanted) {
        XWindowAttributes attrs;
        if (XGetWindowAttributes(display, xw, &attrs)) XSelectInput(display, xw, attrs.your_event_mask | wanted);
    }
    XSetICFocus(ic);
    ics[xw] = ic;
}

void TX11Backend::Impl::DestroyInputContext(::Window xw) {
    auto it = ics.find(xw);
    if (it == ics.end()) return;
    XDestroyIC(it->second);
    ics.erase(it);
}

void TX11Backend::Impl::Key(XEvent& e, bool filtered) {
    const bool press = e.type == KeyPress;
    TRawInput in;
    in.Kind = press ? TRawInputKind::KeyDown : TRawInputKind::KeyUp;
    // The unshifted symbol names the key (Shift+1 is still the "1" key); the keypad's depends on
    // Num Lock, so there the effective symbol counts.
    const KeySym base = XLookupKeysym(&e.xkey, 0);
    KeySym effective = 0;
    std::string text;
    if (press && !filtered) {
        char buf[64];
        Status status = 0;
        auto it = ics.find(e.xkey.window);
        int n = 0;
        if (it != ics.end()) {
            n = Xutf8LookupString(it->second, &e.xkey, buf, sizeof buf - 1, &effective, &status);
            if (status == XBufferOverflow) {
                std::string big(static_cast<size_t>(n) + 1, '\0');
                n = Xutf8LookupString(it->second, &e.xkey, big.data(), n, &effective, &status);
                text.assign(big.data(), static_cast<size_t>(std::max(n, 0)));
            } else if (status == XLookupChars || status == XLookupBoth) {
                text.assign(buf, static_cast<size_t>(std::max(n, 0)));
            }
            if (status != XLookupKeySym && status != XLookupBoth) effective = 0;
        } else {
            n = XLookupString(&e.xkey, buf, sizeof buf - 1, &effective, nullptr);
            // Without an input method the bytes are Latin-1.
            text = x11::TextFromLatin1Selection(std::string_view(buf, static_cast<size_t>(std::max(n, 0))));
        }
    } else if (!press) {
        char buf[8];
        XLookupString(&e.xkey, buf, sizeof buf, &effective, nullptr);
    }
    const bool keypad = effective >= XK_KP_Space && effective <= XK_KP_9;
    WORD vk = x11::KeySymToVirtualKey(keypad ? effective : base);
    if (vk == VK_PACKET && effective) vk = x11::KeySymToVirtualKey(effective);
    std::vector<uint32_t> chars = Decode(text);
    if (e.xkey.keycode == 0) {
        // The input method's own event (a composed character): the characters arrive as
        // packets, each pressed and released.
        if (!press) return;
        for (uint32_t ch : chars) {
            TRawInput down;
            down.Kind = TRawInputKind::KeyDown;
            down.Key = VK_PACKET;
            down.Char = ch;
            QueueRawInput(down);
            TRawInput up;
            up.Kind = TRawInputKind::KeyUp;
            up.Key = VK_PACKET;
            QueueRawInput(up);
        }
        return;
    }
    in.Key = vk;
    if (press && !chars.empty() && !TypesNothing(vk)) in.Char = chars.front() == '\n' ? '\r' : chars.front();
    QueueRawInput(in);
    // More than one character from one key (a method that commits a string): the rest as packets.
    for (size_t i = 1; press && i < chars.size(); ++i) {
        TRawInput down;
        down.Kind = TRawInputKind::KeyDown;
        down.Key = VK_PACKET;
        down.Char = chars[i];
        QueueRawInput(down);
        TRawInput up;
        up.Kind = TRawInputKind::KeyUp;
        up.Key = VK_PACKET;
        QueueRawInput(up);
    }
}

} // namespace vcl
