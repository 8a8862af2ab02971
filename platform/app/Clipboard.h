// The application clipboard: plain text shared by every control of the application. Where the
// backend offers the desktop's clipboard (the X CLIPBOARD selection) the text lives there, so that
// it pastes in other programs and theirs pastes here; on the headless desktop it stays in the
// process.
#pragma once

#include <string>

namespace vcl {

class TClipboard {
public:
    std::string AsText() const;
    void SetAsText(const std::string& value);
    bool HasText() const { return !AsText().empty(); }
    void Clear() { SetAsText(std::string()); }

private:
    std::string text_;
};

TClipboard& Clipboard();

} // namespace vcl
