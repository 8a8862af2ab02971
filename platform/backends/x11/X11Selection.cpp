// The application clipboard as the X CLIPBOARD selection: we own it with our text and answer
// requests for TARGETS, TIMESTAMP, UTF8_STRING, STRING and TEXT (large answers incrementally, by
// INCR); reading asks the owner for UTF8_STRING (STRING when it has none) and takes INCR answers.
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <string>

#include "backends/x11/X11Internal.h"

namespace vcl {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto StepTimeout = std::chrono::milliseconds(2000);

struct TMatch {
    ::Window Window;
    int Type;
    Atom Property;
};

Bool Matches(Display*, XEvent* e, XPointer arg) {
    const auto* m = reinterpret_cast<const TMatch*>(arg);
    if (e->type != m->Type || e->xany.window != m->Window) return False;
    if (m->Type == PropertyNotify) return e->xproperty.atom == m->Property && e->xproperty.state == PropertyNewValue;
    return True;
}

// Waits for one event of the kind, leaving every other event queued; false on timeout.
bool WaitForEvent(Display* d, const TMatch& match, XEvent& out) {
    const auto deadline = Clock::now() + StepTimeout;
    for (;;) {
        if (XCheckIfEvent(d, &out, &Matches, reinterpret_cast<XPointer>(const_cast<TMatch*>(&match)))) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<long long>(left, 50)));
    }
}

struct TProperty {
    Atom Type = 0;
    int Format = 0;
    std::string Bytes;
};

// Reads and deletes a property of ours (deleting tells an INCR sender to go on).
TProperty TakeProperty(Display* d, ::Window w, Atom property) {
    TProperty p;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, LONG_MAX / 4, True, AnyPropertyType, &p.Type, &p.Format, &count, &after,
                           &data) != Success)
        return {};
    if (data) {
        const size_t unit = p.Format == 8 ? 1 : p.Format == 16 ? sizeof(short) : sizeof(long);
        p.Bytes.assign(reinterpret_cast<const char*>(data), count * unit);
        XFree(data);
    }
    return p;
}

} // namespace

namespace {

// The server's time now: a property change reports it. Ownership taken with an older time than
// the current owner's is refused, and CurrentTime is not a time the owner can answer with.
Time ServerTime(Display* d, ::Window helper, Atom property) {
    XChangeProperty(d, helper, property, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    return WaitForEvent(d, {helper, PropertyNotify, property}, e) ? e.xproperty.time : CurrentTime;
}

} // namespace

void TX11Backend::SetClipboardText(const std::string& utf8) {
    impl_->clipboardText = utf8;
    Display* d = impl_->display;
    impl_->lastTime = ServerTime(d, impl_->helper, impl_->atoms.VclTime);
    XSetSelectionOwner(d, impl_->atoms.Clipboard, impl_->helper, impl_->lastTime);
    impl_->ownsClipboard = XGetSelectionOwner(d, impl_->atoms.Clipboard) == impl_->helper;
}

std::string TX11Backend::ClipboardText() {
    if (impl_->ownsClipboard) return impl_->clipboardText;
    return impl_->ReadClipboard();
}

std::string TX11Backend::Impl::ReadClipboard() {
    const ::Window owner = XGetSelectionOwner(display, atoms.Clipboard);
    if (owner == 0) return {};
    for (Atom target : {atoms.Utf8String, static_cast<Atom>(XA_STRING)}) {
        XDeleteProperty(display, helper, atoms.VclClipboard);
        XConvertSelection(display, atoms.Clipboard, target, atoms.VclClipboard, helper, CurrentTime);
        XEvent e;
        if (!WaitForEvent(display, {helper, SelectionNotify, 0}, e)) return {};
        if (e.xselection.property == 0) continue; // the owner cannot give this target
        // The owner's writing of the answer was reported too: that report is not a chunk.
        const TMatch written{helper, PropertyNotify, atoms.VclClipboard};
        while (XCheckIfEvent(display, &e, &Matches, reinterpret_cast<XPointer>(const_cast<TMatch*>(&written)))) {
        }
        TProperty p = TakeProperty(display, helper, atoms.VclClipboard);
        std::string bytes;
        if (p.Type == atoms.Incr) {
            // Incremental: each deleted chunk asks for the next; an empty chunk ends it.
            long announced = 0;
            if (p.Bytes.size() >= sizeof announced) std::memcpy(&announced, p.Bytes.data(), sizeof announced);
            x11::TIncrReceiver receiver(static_cast<size_t>(std::max(0L, announced)));
            for (;;) {
                if (!WaitForEvent(display, {helper, PropertyNotify, atoms.VclClipboard}, e)) return {};
                TProperty chunk = TakeProperty(display, helper, atoms.VclClipboard);
                if (!receiver.Append(chunk.Bytes)) break;
            }
            if (receiver.Failed()) return {};
            bytes = receiver.Bytes();
        } else {
            if (p.Format != 8) continue;
            bytes = std::move(p.Bytes);
        }
        return target == atoms.Utf8String ? x11::TextFromUtf8Selection(bytes) : x11::TextFromLatin1Selection(bytes);
    }
    return {};
}

void TX11Backend::Impl::SelectionRequested(const XSelectionRequestEvent& r) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    reply.xselection.property = 0;
    const Atom property = r.property ? r.property : r.target; // obsolete requestors name none
    if (r.selection == atoms.Clipboard && ownsClipboard) {
        if (r.target == atoms.Targets) {
            Atom targets[] = {atoms.Targets, atoms.Timestamp, atoms.Utf8String, XA_STRING, atoms.Text};
            XChangeProperty(display, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(targets), 5);
            reply.xselection.property = property;
        } else if (r.target == atoms.Timestamp) {
            long when = static_cast<long>(lastTime);
            XChangeProperty(display, r.requestor, property, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&when), 1);
            reply.xselection.property = property;
        } else if (r.target == atoms.Utf8String || r.target == atoms.Text || r.target == XA_STRING) {
            const bool latin1 = r.target == XA_STRING;
            std::string data = latin1 ? x11::Latin1FromText(clipboardText) : clipboardText;
            const Atom type = latin1 ? static_cast<Atom>(XA_STRING) : atoms.Utf8String;
            long maxRequest = XExtendedMaxRequestSize(display);
            if (maxRequest == 0) maxRequest = XMaxRequestSize(display);
            const size_t limit = std::min<size_t>(static_cast<size_t>(maxRequest) * 4 - 1024, 256 * 1024);
            if (data.size() > limit) {
                // Too big for one request: announce INCR and send chunks as the requestor deletes.
                XSelectInput(display, r.requestor, PropertyChangeMask);
                long size = static_cast<long>(data.size());
                XChangeProperty(display, r.requestor, property, atoms.Incr, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(&size), 1);
                // A requestor that went away never asks for the rest: keep only the recent ones.
                if (outgoing.size() >= 16) outgoing.erase(outgoing.begin());
                outgoing.push_back({r.requestor, property, type, x11::TIncrSender(std::move(data), limit)});
            } else {
                XChangeProperty(display, r.requestor, property, type, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
            }
            reply.xselection.property = property;
        }
    }
    XSendEvent(display, r.requestor, False, 0, &reply);
    XFlush(display);
}

void TX11Backend::Impl::SelectionCleared(const XSelectionClearEvent& e) {
    if (e.selection == atoms.Clipboard && e.window == helper) ownsClipboard = false;
}

bool TX11Backend::Impl::OutgoingProperty(const XPropertyEvent& e) {
    if (e.state != PropertyDelete) return false;
    auto it = std::find_if(outgoing.begin(), outgoing.end(), [&](const x11::TOutgoingTransfer& t) {
        return t.Requestor == e.window && t.Property == e.atom;
    });
    if (it == outgoing.end()) return false;
    const std::string_view chunk = it->Sender.Next();
    XChangeProperty(display, it->Requestor, it->Property, it->Type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(chunk.data()), static_cast<int>(chunk.size()));
    if (it->Sender.Finished()) {
        XSelectInput(display, it->Requestor, NoEventMask);
        outgoing.erase(it);
    }
    XFlush(display);
    return true;
}

} // namespace vcl
