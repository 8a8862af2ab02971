/*
 * Reads and writes clipboard text through the backend when it reports a shared clipboard, else in
 * the object's own string; Clipboard() returns one function-local static instance.
 */
#include "app/Clipboard.h"

#include "windowing/Backend.h"

namespace vcl {

std::string TClipboard::AsText() const {
    TBackend& backend = Backend();
    return backend.HasSharedClipboard() ? backend.ClipboardText() : text_;
}

void TClipboard::SetAsText(const std::string& value) {
    TBackend& backend = Backend();
    if (backend.HasSharedClipboard())
        backend.SetClipboardText(value);
    else
        text_ = value;
}

TClipboard& Clipboard() {
    static TClipboard clipboard;
    return clipboard;
}

} // namespace vcl
