// The completion pass of the auto-completing combo box, as pure functions over its inputs: the
// switches of the control, the key pressed last, the typed text and the item strings. Texts are
// UTF-8; lengths and positions count characters (code points), as the combo box's edit field does.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "controls/ComboBox.h"

namespace kiv::autocomplete {

/// Upper-cases the letters 'a' to 'z' only; every other byte, those of non-ASCII characters
/// included, stays as it is.
std::string AsciiUpperCase(std::string text);

/// The number of characters of a UTF-8 text (bytes that do not continue a character).
int CharLength(const std::string& text);

/// The byte offset where character `count` begins (the text's size when it has fewer characters).
size_t CharOffset(const std::string& text, int count);

/// What decides whether a completion is tried at all.
struct TCompletionSwitches {
    /// Whether completion is switched on.
    bool Complete = true;
    /// The combo box's style; only csDropDown and csSimple complete.
    vcl::TComboBoxStyle Style = vcl::csDropDown;
    uint16_t LastKey = 0;           ///< virtual-key code of the last key-down
    uint16_t MinLengthComplete = 0; ///< shortest text, in characters, that is completed
};

/// True when a text may be completed: completion on, a style with an edit field, the last key
/// neither Backspace nor Delete, and the text at least MinLengthComplete characters long.
bool CompletionAllowed(const TCompletionSwitches& switches, const std::string& text);

/// A proposal: the item that matched and the tail of it that would be appended.
struct TCompletionProposal {
    /// The index of the matching item (-1 for none).
    int ItemIndex = -1;
    int TypedLength = 0;      ///< characters of the typed text; the selection starts here
    std::string CompleteWith; ///< the item after its first TypedLength characters, in its own case
};

/// Item i of the list, for 0 <= i < count.
using ItemSource = std::function<std::string(int)>;

/// The first item, in list order, whose first characters equal the text with 'a' to 'z' compared
/// without regard to case; nothing when none does or the list is empty.
std::optional<TCompletionProposal> FindCompletion(const std::string& text, int count, const ItemSource& item);

/// The whole decision: nothing when not allowed or when no item matches.
std::optional<TCompletionProposal> ProposeCompletion(const TCompletionSwitches& switches, const std::string& text,
                                                     int count, const ItemSource& item);

/// The edit that applies a completion: the current text followed by the appended text, and the
/// selection from the end of the typed part to the end of the new text (in characters).
struct TCompletionEdit {
    /// The new text: the typed text followed by the appended tail.
    std::string Text;
    /// The character where the selection starts: the end of the typed part.
    int SelStart = 0;
    /// The character where the selection ends: the end of the new text.
    int SelEnd = 0;
};
TCompletionEdit ApplyCompletion(const std::string& current, const std::string& completeWith, int typedLength);

} // namespace kiv::autocomplete
