// Text fields: TCustomEdit, the editing machinery of a one-line or many-line field (caret that
// blinks by the window layer's caret, movement by keys and mouse, selection by Shift and by
// dragging, word selection by double click, MaxLength, ReadOnly, PasswordChar, cut / copy /
// paste through the application clipboard, one level of undo); TEdit, the one-line field; and
// TMemo (Memo.h) builds on the same class.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/Controls.h"
#include "controls/EditText.h"
#include "controls/Forms.h"

namespace vcl {

class TMemoryCanvas;

class TCustomEdit : public TCustomControl {
    VCL_CLASS(TCustomEdit, TCustomControl)
public:
    explicit TCustomEdit(TComponent* AOwner);
    ~TCustomEdit() override;

    // A one-line field's height follows its font: the font's line height and the border (8 pixels
    // with the sunken edge, 6 with the flat frame), set when the font or the edge changes, when
    // AutoSize is turned on and after a form file is read. A height the program sets stays until
    // then. Many-line fields never size themselves.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    // Entering the field by the keyboard selects all of it, so that typing replaces the value.
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool value) { autoSelect_ = value; }
    // Whether the selection is drawn only while the field has the focus.
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool value);
    // The longest text the user may type or paste, in characters (0: no limit). Text set by the
    // program is not cut.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value) { maxLength_ = value < 0 ? 0 : value; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // Shown instead of every character when not empty (one character); copying and cutting are
    // refused then.
    const std::string& PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(const std::string& value);
    // Set by every change the user makes; the program clears it.
    bool Modified() const { return modified_; }
    void SetModified(bool value) { modified_ = value; }

    // The selection, in characters (code points) of Text (a memo's line break counts two). SelStart
    // also places the caret.
    int SelStart() const { return StoredIndex(text_.SelStart()); }
    void SetSelStart(int value);
    int SelLength() const { return StoredIndex(text_.SelEnd()) - StoredIndex(text_.SelStart()); }
    void SetSelLength(int value);
    std::string SelText() const;
    // Replaces the selection (as the user's typing would, but without MaxLength).
    void SetSelText(const std::string& value);
    void SelectAll();
    // Deletes the selected text.
    void ClearSelection();
    void Clear();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    bool CanUndo() const { return text_.CanUndo(); }
    void Undo();
    void ClearUndo() { text_.ClearUndo(); }
    // The caret's position in characters of Text (the moving end of the selection).
    int CaretIndex() const { return StoredIndex(text_.Caret()); }

    TNotifyEvent OnChange;

protected:
    // One line of the field as shown: characters [Start, End) of the text.
    struct TLine {
        int Start = 0;
        int End = 0;
    };

    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    // The sunken edge (a one-pixel frame without Ctl3D) is non-client area, as the system's own
    // edit control has it: painting the client area never paints over the frame.
    void CreateParams(TCreateParams& Params) override;
    void Loaded() override;
    virtual void Change();

    // Many-line fields (TMemo) turn these on.
    virtual bool MultiLine() const { return false; }
    virtual bool WrapsWords() const { return false; }
    virtual bool AcceptsReturns() const { return false; }
    virtual bool AcceptsTabs() const { return false; }
    // The text as the control keeps it (Text) from the edited characters and back: a memo keeps
    // "\r\n" between its lines.
    virtual std::string StoredText(const std::u32string& text) const;
    virtual std::u32string EditedText(const std::string& stored) const;
    // Positions in the edited characters and in Text's characters, both ways.
    virtual int StoredIndex(int pos) const { return pos; }
    virtual int EditedIndex(int stored) const { return stored; }
    const TEditText& Edited() const { return text_; }

    // Layout: the lines as shown (one for a one-line field), the top line shown, the horizontal
    // scroll offset, the height of a line and where the first line starts.
    void Relayout();
    const std::vector<TLine>& ShownLines() const { return lines_; }
    int TopLine() const { return topLine_; }
    void SetTopLine(int value);
    int LineHeight() const { return lineHeight_; }
    int VisibleLineCount() const;
    int LineOf(int pos) const;
    TPoint PosToPoint(int pos) const; // client coordinates of the caret at pos
    int PointToPos(TPoint p) const;
    // Keeps the caret in view and puts the window layer's caret where it belongs.
    void ScrollToCaret();
    virtual void LinesChanged() {}

    void WMChar(TMessage& m);
    void WMGetDlgCode(TMessage& m);
    void WMSetFocus(TMessage& m);
    void WMKillFocus(TMessage& m);
    void WMSize(TMessage& m);
    void WMCancelMode(TMessage& m);
    void CMTextChanged(TMessage& m);
    void CMFontChanged(TMessage& m);
    void CMEnabledChanged(TMessage& m);
    void CMEnter(TMessage& m);
    void CMCtl3DChanged(TMessage& m);

private:
    // The user's edits: after a change of the edited text, Text follows, Modified is set and
    // OnChange fires.
    void UserEdited();
    void MoveCaret(int pos, bool extend);
    void Insert(std::u32string_view what, bool typing = false);
    std::u32string Shown(int start, int end) const;
    int TextWidth(int start, int end) const;
    int Advance(char32_t c) const; // a character's width (text is the sum of its characters')
    void UpdateCaret();
    void MoveVertically(int lines, bool extend);
    void AdjustHeight();

    TEditText text_;
    std::unique_ptr<TMemoryCanvas> measure_; // measures text in the field's font, handle or not
    mutable std::unordered_map<char32_t, int> advances_; // per character, for the font measured
    bool autoSize_ = true;
    bool autoSelect_ = true;
    bool hideSelection_ = true;
    int maxLength_ = 0;
    bool readOnly_ = false;
    std::string passwordChar_;
    bool modified_ = false;
    bool syncing_ = false;      // Text is being set from the edited text
    bool dragging_ = false;     // the left button selects while it moves
    std::vector<TLine> lines_{TLine{}};
    int topLine_ = 0;
    int scrollX_ = 0;
    int lineHeight_ = 13;
    int goalX_ = -1;            // the x Up and Down keep to, -1 none
    bool caretMade_ = false;
};

// The one-line field.
class TEdit : public TCustomEdit {
    VCL_CLASS(TEdit, TCustomEdit)
public:
    explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

} // namespace vcl
