// The text an edit field edits, apart from any window: code points, the caret and the anchor of
// the selection, word and line boundaries, replacing the selection under a length limit, and one
// level of undo (undoing twice redoes), as the system's edit control keeps it. Positions count
// code points; lines end at '\n'.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace vcl {

std::u32string Utf8ToCodePoints(std::string_view utf8);
std::string CodePointsToUtf8(std::u32string_view text);

class TEditText {
public:
    const std::u32string& Text() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    // Replaces the whole text (not undoable); the caret goes to the end, nothing selected.
    void SetText(std::u32string text);

    int Caret() const { return caret_; }
    int Anchor() const { return anchor_; }
    int SelStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    int SelEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    int SelLength() const { return SelEnd() - SelStart(); }
    std::u32string SelText() const { return text_.substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength())); }
    // Both clamped to the text.
    void Select(int anchor, int caret);
    // Moves the caret; with `extend` the anchor stays (the selection grows or shrinks).
    void MoveTo(int pos, bool extend);

    // Replaces the selection with `with`, cut so that the text stays within maxLength code points
    // (0: no limit); the caret ends after what was inserted. False when nothing changed. Typed
    // characters (`typing`) that continue the previous typing join its undo step, so that one
    // undo takes back a typed word, as the system's edit does.
    bool Replace(std::u32string_view with, int maxLength = 0, bool typing = false);
    // Backspace and Delete: the selection, else the code point before / after the caret.
    bool DeleteBack();
    bool DeleteForward();

    // Words: runs of letters and digits (and '_' and everything beyond ASCII), runs of other
    // visible characters, separated by blanks. WordLeft/WordRight move as Ctrl+Left/Right do.
    int WordLeft(int pos) const;
    int WordRight(int pos) const;
    // The word (or run of blanks) at pos, as a double click selects it.
    std::pair<int, int> WordAt(int pos) const;
    int LineStart(int pos) const;
    int LineEnd(int pos) const;

    bool CanUndo() const { return hasUndo_; }
    // Back to the text and selection before the last change; undoing again redoes it.
    bool Undo();
    void ClearUndo() { hasUndo_ = false; }

private:
    int Clamp(int pos) const;
    void Remember();
    std::u32string text_;
    int caret_ = 0;
    int anchor_ = 0;
    bool hasUndo_ = false;
    std::u32string undoText_;
    int undoCaret_ = 0;
    int undoAnchor_ = 0;
    bool typing_ = false; // the last change was typing that ended at the caret
};

} // namespace vcl
