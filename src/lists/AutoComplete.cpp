/*
 * Decides and builds the completion of a combo box's typed text: CompletionAllowed checks the
 * switches and length, FindCompletion scans the items in list order for the first whose leading
 * characters match with ASCII letters compared case-blind, and ApplyCompletion builds the new text
 * and selection. All lengths count UTF-8 characters through CharLength and CharOffset, which skip
 * continuation bytes.
 */
#include "AutoComplete.h"

#include <algorithm>

namespace kiv::autocomplete {

namespace {

constexpr uint16_t KeyBack = 0x08;   // VK_BACK
constexpr uint16_t KeyDelete = 0x2E; // VK_DELETE

// A byte of the form 10xxxxxx continues a multi-byte character and is never counted as one.
bool ContinuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

std::string AsciiUpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

int CharLength(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return !ContinuesCharacter(c); }));
}

size_t CharOffset(const std::string& text, int count) {
    size_t i = 0;
    // Each step passes one lead byte and all of its continuation bytes; "éa" with count 1 gives
    // offset 2.
    for (int n = 0; n < count && i < text.size(); ++n) {
        ++i;
        while (i < text.size() && ContinuesCharacter(text[i])) ++i;
    }
    return i;
}

bool CompletionAllowed(const TCompletionSwitches& switches, const std::string& text) {
    if (!switches.Complete) return false;
    if (switches.Style != vcl::csDropDown && switches.Style != vcl::csSimple) return false;
    if (switches.LastKey == KeyBack || switches.LastKey == KeyDelete) return false;
    return CharLength(text) >= switches.MinLengthComplete;
}

std::optional<TCompletionProposal> FindCompletion(const std::string& text, int count, const ItemSource& item) {
    const std::string upper = AsciiUpperCase(text);
    const int typed = CharLength(text);
    for (int i = 0; i < count; ++i) {
        const std::string candidate = item(i);
        // The item's first `typed` characters (all of it when it is shorter) must equal the text.
        const size_t head = CharOffset(candidate, typed);
        // An item shorter than the text stops early, so its offset differs from the text's size
        // and it is skipped.
        if (head != upper.size()) continue;
        if (AsciiUpperCase(candidate.substr(0, head)) != upper) continue;
        // CompleteWith keeps the item's own case: text "ap" and item "Apple" give TypedLength 2
        // and tail "ple".
        return TCompletionProposal{i, typed, candidate.substr(head)};
    }
    return std::nullopt;
}

std::optional<TCompletionProposal> ProposeCompletion(const TCompletionSwitches& switches, const std::string& text,
                                                     int count, const ItemSource& item) {
    if (!CompletionAllowed(switches, text) || count <= 0) return std::nullopt;
    return FindCompletion(text, count, item);
}

TCompletionEdit ApplyCompletion(const std::string& current, const std::string& completeWith, int typedLength) {
    TCompletionEdit edit;
    edit.Text = current + completeWith;
    edit.SelEnd = CharLength(edit.Text);
    // The clamp keeps the selection start inside the new text, even when typedLength is negative
    // or too large.
    edit.SelStart = std::clamp(typedLength, 0, edit.SelEnd);
    return edit;
}

} // namespace kiv::autocomplete
