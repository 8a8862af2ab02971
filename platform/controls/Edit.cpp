/*
 * Holds the editing logic of the text field. TCustomEdit keeps its text as code points in text_,
 * which also holds the caret, the selection and the undo, and mirrors it into the control's Text
 * as UTF-8. Every change goes through UserEdited, which refreshes Text, rebuilds the line layout,
 * scrolls to the caret and fires OnChange. Relayout splits the text into lines_ from per-character
 * widths cached in advances_, and PosToPoint and PointToPos convert between text positions and
 * client pixels. Keyboard, mouse, focus and painting code all read lines_, so Relayout must run
 * before any of them after text, font or size change.
 */
#include "controls/Edit.h"

#include <algorithm>

#include "controls/ComboBox.h" // the application clipboard
#include "core/ClassRegistry.h"
#include "graphics/MemoryCanvas.h"
#include "windowing/Caret.h"

namespace vcl {

namespace {

constexpr int TextMargin = 2; // pixels between the client area's left edge and the text

// Accepts code points from space upward, except DEL, the UTF-16 surrogate range and anything above
// U+10FFFF. Tab, CR and LF fall below 0x20 and return false, so callers handle them separately.
bool IsTypeable(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF; }

// Control characters the field answers as commands (Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z).
constexpr char32_t CtrlA = 1, CtrlC = 3, CtrlV = 22, CtrlX = 24, CtrlZ = 26, Backspace = 8;

} // namespace

// ---- Class descriptions ----

const TClassInfo& TCustomEdit::StaticClassInfo() {
    // The function-local static builds the class description once, on first use, whichever static
    // initialiser asks first. The table routes each window or control message to its handler.
    static const TClassInfo info = [] {
        using E = TCustomEdit;
        ClassBuilder<TCustomEdit> b("TCustomEdit");
        b.Message(WM_CHAR, &E::WMChar)
            .Message(WM_GETDLGCODE, &E::WMGetDlgCode)
            .Message(WM_SETFOCUS, &E::WMSetFocus)
            .Message(WM_KILLFOCUS, &E::WMKillFocus)
            .Message(WM_SIZE, &E::WMSize)
            .Message(WM_CANCELMODE, &E::WMCancelMode)
            .Message(CM_TEXTCHANGED, &E::CMTextChanged)
            .Message(CM_FONTCHANGED, &E::CMFontChanged)
            .Message(CM_ENABLEDCHANGED, &E::CMEnabledChanged)
            .Message(CM_ENTER, &E::CMEnter)
            .Message(CM_CTL3DCHANGED, &E::CMCtl3DChanged);
        return b.Build();
    }();
    return info;
}

const TClassInfo& TEdit::StaticClassInfo() {
    static const TClassInfo info = [] {
        using E = TCustomEdit;
        // Properties are published in alphabetical order, and most take their getters and setters
        // from TCustomEdit, where they live.
        ClassBuilder<TEdit> b("TEdit");
        b.Prop("AutoSelect", &E::AutoSelect, &E::SetAutoSelect, true);
        b.Prop("AutoSize", &E::AutoSize, &E::SetAutoSize, true);
        PublishProp(b, "Color", clWindow);
        PublishProps(b, {"Ctl3D", "Enabled", "Font", "HelpContext"});
        b.Prop("HideSelection", &E::HideSelection, &E::SetHideSelection, true);
        b.Prop("MaxLength", &E::MaxLength, &E::SetMaxLength, 0);
        PublishProp(b, "ParentColor", 0);
        PublishProps(b, {"ParentCtl3D", "ParentFont", "ParentShowHint"});
        b.Prop("PasswordChar", &E::PasswordChar, &E::SetPasswordChar, std::string());
        PublishProps(b, {"PopupMenu"});
        b.Prop("ReadOnly", &E::ReadOnly, &E::SetReadOnly, false);
        PublishProps(b, {"ShowHint", "TabOrder"});
        PublishProp(b, "TabStop", 1);
        PublishProps(b, {"Text", "Visible"});
        b.Event<TNotifyEvent>("OnChange", &E::OnChange);
        PublishProps(b, {"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
                         "OnMouseDown", "OnMouseMove", "OnMouseUp"});
        return b.Build();
    }();
    return info;
}
// Registers TEdit with the class registry during static initialisation, so it can be found by
// name.
static TClassRegistration registerEdit(TEdit::StaticClassInfo());

// ---- Construction and properties ----

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner), measure_(std::make_unique<TMemoryCanvas>()) {
    // Sets the default 121 by 21 size and the window colour. Relayout runs here so lines_ holds at
    // least one line before any key, paint or caret code indexes it.
    SetControlStyle({csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csOpaque});
    SetBounds(Left(), Top(), 121, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    Relayout();
}

TCustomEdit::~TCustomEdit() {
    // The system caret is destroyed only while this window still owns it, because another control
    // may have created its own since.
    if (caretMade_ && HandleAllocated() && GetCaretOwner() == Handle()) DestroyCaret();
}

void TCustomEdit::SetHideSelection(bool value) {
    if (hideSelection_ == value) return;
    hideSelection_ = value;
    Invalidate();
}

void TCustomEdit::SetReadOnly(bool value) {
    if (readOnly_ == value) return;
    readOnly_ = value;
    Invalidate();
}

void TCustomEdit::SetPasswordChar(const std::string& value) {
    // One character: the first code point of the value.
    const std::u32string cps = Utf8ToCodePoints(value);
    // Keeps only the first code point, so "ab" masks with "a"; an empty value turns masking off.
    // Relayout clears the cached advances, which were measured with the old mask character.
    const std::string one = cps.empty() ? std::string() : CodePointsToUtf8(cps.substr(0, 1));
    if (passwordChar_ == one) return;
    passwordChar_ = one;
    Relayout();
    Invalidate();
}

void TCustomEdit::SetSelStart(int value) {
    // The value is converted with EditedIndex into a position in text_; negative values become 0.
    // The selection collapses to the caret because extend is false.
    MoveCaret(EditedIndex(std::max(value, 0)), false);
    Invalidate();
}

void TCustomEdit::SetSelLength(int value) {
    const int start = text_.SelStart();
    // The anchor stays at the current SelStart and the end is start plus the length, with a
    // negative length treated as 0.
    text_.Select(start, EditedIndex(StoredIndex(start) + std::max(value, 0)));
    ScrollToCaret();
    Invalidate();
}

std::string TCustomEdit::SelText() const { return CodePointsToUtf8(text_.SelText()); }

void TCustomEdit::SetSelText(const std::string& value) {
    // UserEdited runs only when Replace reports that the text actually changed.
    if (text_.Replace(EditedText(value))) UserEdited();
}

void TCustomEdit::SelectAll() {
    text_.Select(0, text_.Length());
    ScrollToCaret();
    Invalidate();
}

void TCustomEdit::ClearSelection() {
    if (text_.SelLength() > 0 && text_.Replace(U"")) UserEdited();
}

void TCustomEdit::Clear() { SetText(std::string()); }

void TCustomEdit::CopyToClipboard() {
    // A masked field never puts its text on the clipboard. An empty selection leaves the clipboard
    // as it was.
    if (!passwordChar_.empty() || text_.SelLength() == 0) return;
    Clipboard().SetAsText(StoredText(text_.SelText()));
}

void TCustomEdit::CutToClipboard() {
    // The same checks as CopyToClipboard come first, so a cut never deletes text it failed to
    // copy.
    if (readOnly_ || !passwordChar_.empty() || text_.SelLength() == 0) return;
    CopyToClipboard();
    ClearSelection();
}

void TCustomEdit::PasteFromClipboard() {
    if (readOnly_ || !Clipboard().HasText()) return;
    std::u32string pasted = EditedText(Clipboard().AsText());
    if (!MultiLine()) {
        // A one-line field takes the first line of what is pasted.
        const size_t end = pasted.find_first_of(U"\r\n");
        // For example, "ab\tc\r\nd" pasted into a one-line field is cut to "ab\tc" here. The
        // filter below then drops the tab, leaving "abc".
        if (end != std::u32string::npos) pasted.resize(end);
    }
    // CR is always removed, so "a\r\nb" pasted into a many-line field becomes "a\nb". Tabs survive
    // only in many-line fields.
    std::erase_if(pasted, [&](char32_t c) { return !IsTypeable(c) && c != '\n' && !(c == '\t' && MultiLine()); });
    // Goes through Insert, so ReadOnly and MaxLength apply to pasted text as they do to typed
    // text.
    Insert(pasted);
}

void TCustomEdit::Undo() {
    // Does nothing in a read-only field, or when text_ has nothing to undo.
    if (readOnly_ || !text_.Undo()) return;
    UserEdited();
}

// ---- The text ----

std::string TCustomEdit::StoredText(const std::u32string& text) const { return CodePointsToUtf8(text); }

// Text crosses the property boundary as UTF-8 and is edited as code points; StoredText converts
// the other way.
std::u32string TCustomEdit::EditedText(const std::string& stored) const { return Utf8ToCodePoints(stored); }

void TCustomEdit::Change() { OnChange(this); }

void TCustomEdit::UserEdited() {
    {
        // syncing_ tells CMTextChanged that Text is being set from text_, so it must not reset the
        // caret and the undo. The guard below clears the flag even if SetText throws.
        syncing_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{syncing_};
        SetText(StoredText(text_.Text()));
    }
    modified_ = true;
    // The layout is rebuilt before ScrollToCaret, because LineOf reads lines_ and the edit may
    // have changed the line ranges.
    Relayout();
    ScrollToCaret();
    Invalidate();
    // A copy of alive_ is taken before OnChange so it can still be read after the handler runs.
    auto alive = alive_;
    Change();
    if (!*alive) return;
}

void TCustomEdit::Insert(std::u32string_view what, bool typing) {
    if (readOnly_) return;
    // MaxLength and the typing flag are passed on to Replace. UserEdited runs only when something
    // was replaced.
    if (text_.Replace(what, maxLength_, typing)) UserEdited();
}

void TCustomEdit::CMTextChanged(TMessage&) {
    // When syncing_ is set, text_ already holds this text, so only a repaint is needed.
    if (!syncing_) {
        // Text set by the program: the caret goes to the end and the undo is forgotten.
        text_.SetText(EditedText(Text()));
        text_.ClearUndo();
        Relayout();
        ScrollToCaret();
    }
    Invalidate();
}

// ---- Layout ----

std::u32string TCustomEdit::Shown(int start, int end) const {
    const std::u32string& t = text_.Text();
    start = std::clamp(start, 0, text_.Length());
    end = std::clamp(end, start, text_.Length());
    // A masked field shows one mask character per code point. For example, Shown(1, 4) of "secret"
    // with "*" gives "***".
    if (passwordChar_.empty()) return t.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    return std::u32string(static_cast<size_t>(end - start), Utf8ToCodePoints(passwordChar_)[0]);
}

int TCustomEdit::Advance(char32_t c) const {
    // Widths are measured for the character as drawn: the mask character when one is set, and a
    // space for a tab, since Paint draws tabs as spaces.
    if (!passwordChar_.empty()) c = Utf8ToCodePoints(passwordChar_)[0];
    if (c == '\t') c = ' ';
    auto it = advances_.find(c);
    if (it != advances_.end()) return it->second;
    // Each code point is measured once per layout and cached in advances_, which Relayout clears
    // whenever the font may have changed.
    const int width = measure_->Get()->TextWidth(CodePointsToUtf8(std::u32string_view(&c, 1)));
    advances_.emplace(c, width);
    return width;
}

int TCustomEdit::TextWidth(int start, int end) const {
    // The text engine lays glyphs side by side with whole-pixel advances and no kerning, so a run
    // is as wide as the sum of its characters.
    const std::u32string& t = text_.Text();
    // The range is clamped to the text, so an inverted range gives 0. For example, "ab" with
    // advances 7 and 8 gives 15.
    start = std::clamp(start, 0, text_.Length());
    end = std::clamp(end, start, text_.Length());
    int width = 0;
    for (int i = start; i < end; ++i) width += Advance(t[static_cast<size_t>(i)]);
    return width;
}

void TCustomEdit::Relayout() {
    // The measuring canvas takes the control's font first, so that every width and the line height
    // below use the current font.
    measure_->Get()->Font->Assign(Font());
    advances_.clear();
    // The line height is at least 1, so VisibleLineCount and PointToPos never divide by zero.
    lineHeight_ = std::max(1, measure_->Get()->TextHeight("Wg"));
    lines_.clear();
    const int length = text_.Length();
    if (!MultiLine()) {
        lines_.push_back({0, length});
    } else {
        const std::u32string& t = text_.Text();
        const int width = std::max(1, ClientWidth() - 2 * TextMargin);
        int start = 0;
        // Each pass pushes a line before it may break, so lines_ is never empty. A line's range
        // excludes the break character, which is why the next line starts at end + 1.
        for (;;) {
            const int end = text_.LineEnd(start);
            int from = start;
            // A long line wraps at the last blank that fits (a word wider than the field is cut).
            while (WrapsWords() && from < end && TextWidth(from, end) > width) {
                // At least one character always fits, so each wrap pass makes progress even in a
                // very narrow field.
                int fit = from + 1;
                for (int used = Advance(t[static_cast<size_t>(from)]);
                     fit < end && used + Advance(t[static_cast<size_t>(fit)]) <= width; ++fit)
                    used += Advance(t[static_cast<size_t>(fit)]);
                int brk = fit;
                // The break falls after the last space that fits, which keeps the space on the
                // earlier line. For example, with 10-pixel characters and width 50, "ab cdefg"
                // fits five characters, breaks at 3 into "ab " and "cdefg", and "cdefg" (50
                // pixels) fits.
                for (int k = fit; k > from; --k)
                    if (t[static_cast<size_t>(k - 1)] == ' ') {
                        brk = k;
                        break;
                    }
                lines_.push_back({from, brk});
                from = brk;
            }
            lines_.push_back({from, end});
            if (end >= length) break;
            start = end + 1;
        }
    }
    // Keeps topLine_ on an existing line after the text shrinks.
    topLine_ = std::clamp(topLine_, 0, std::max(0, static_cast<int>(lines_.size()) - 1));
    LinesChanged();
}

// At least 1, even when the client area is shorter than one line.
int TCustomEdit::VisibleLineCount() const { return std::max(1, ClientHeight() / lineHeight_); }

void TCustomEdit::SetTopLine(int value) {
    const int last = std::max(0, static_cast<int>(lines_.size()) - VisibleLineCount());
    value = std::clamp(value, 0, last);
    if (value == topLine_) return;
    topLine_ = value;
    LinesChanged();
    // The caret's pixel position depends on topLine_, so it is moved as well.
    UpdateCaret();
    Invalidate();
}

int TCustomEdit::LineOf(int pos) const {
    // The last line starting at or before pos; a position where a wrapped line ends belongs to
    // the next line, as the caret after a wrap shows at the start of the next line.
    int line = 0;
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i)
        if (lines_[static_cast<size_t>(i)].Start <= pos) line = i;
    return line;
}

TPoint TCustomEdit::PosToPoint(int pos) const {
    const int line = LineOf(pos);
    const TLine& l = lines_[static_cast<size_t>(line)];
    const int x = TextMargin + TextWidth(l.Start, std::min(pos, l.End)) - scrollX_;
    // A one-line field centres its line vertically: with client height 21 and line height 15, top
    // is 3. Lines above topLine_ get a negative Y.
    const int top = MultiLine() ? 0 : (ClientHeight() - lineHeight_) / 2;
    return {x, top + (line - topLine_) * lineHeight_};
}

int TCustomEdit::PointToPos(TPoint p) const {
    const int top = MultiLine() ? 0 : (ClientHeight() - lineHeight_) / 2;
    // A point above the text maps to the line before topLine_, and the clamp keeps the result on
    // an existing line.
    int line = topLine_ + (p.Y - top >= 0 ? (p.Y - top) / lineHeight_ : -1);
    line = std::clamp(line, 0, static_cast<int>(lines_.size()) - 1);
    const TLine& l = lines_[static_cast<size_t>(line)];
    const int x = p.X - TextMargin + scrollX_;
    // The boundary nearest the point: past the middle of a character is after it.
    int pos = l.Start;
    int left = 0;
    while (pos < l.End) {
        const int right = left + Advance(text_.Text()[static_cast<size_t>(pos)]);
        // The midpoint rounds up. For a character spanning 0 to 7 the midpoint is 4, so x 3 stays
        // before it and x 4 goes after it.
        if (x < (left + right + 1) / 2) break;
        left = right;
        ++pos;
    }
    return pos;
}

void TCustomEdit::UpdateCaret() {
    // Nothing happens unless this control made the caret and still owns it.
    if (!caretMade_ || !HandleAllocated() || GetCaretOwner() != Handle()) return;
    const TPoint p = PosToPoint(text_.Caret());
    SetCaretPos(p.X, p.Y);
}

void TCustomEdit::ScrollToCaret() {
    const int caret = text_.Caret();
    const int line = LineOf(caret);
    if (MultiLine()) {
        if (line < topLine_) SetTopLine(line);
        else if (line >= topLine_ + VisibleLineCount()) SetTopLine(line - VisibleLineCount() + 1);
    }
    // Wrapped lines always fit the width, so only unwrapped text scrolls horizontally.
    if (!MultiLine() || !WrapsWords()) {
        // Horizontally: a quarter of the field more than needed, so that typing does not scroll
        // at every character.
        const TLine& l = lines_[static_cast<size_t>(line)];
        const int x = TextWidth(l.Start, std::min(caret, l.End));
        const int room = std::max(1, ClientWidth() - 2 * TextMargin - 1);
        // For example, with room 100, caret x 130 and scrollX_ 0, scrollX_ becomes 130 - 100 + 25
        // = 55, which shows the caret 75 pixels into the field.
        if (x < scrollX_) scrollX_ = std::max(0, x - room / 4);
        else if (x > scrollX_ + room) scrollX_ = x - room + room / 4;
    } else {
        scrollX_ = 0;
    }
    UpdateCaret();
}

void TCustomEdit::MoveCaret(int pos, bool extend) {
    // With extend set, the anchor stays put and the selection grows or shrinks to pos.
    text_.MoveTo(pos, extend);
    ScrollToCaret();
    Invalidate();
}

void TCustomEdit::MoveVertically(int lines, bool extend) {
    const int caret = text_.Caret();
    const int line = LineOf(caret);
    const int target = std::clamp(line + lines, 0, static_cast<int>(lines_.size()) - 1);
    // goalX_ remembers the pixel column of the first vertical move. Repeated Up or Down through
    // short lines then returns to that column, so it is computed only when reset to -1.
    if (goalX_ < 0) goalX_ = PosToPoint(caret).X;
    const int goal = goalX_;
    const int top = MultiLine() ? 0 : (ClientHeight() - lineHeight_) / 2;
    // The target line is scrolled into view first, so PointToPos is asked about a row that is on
    // screen.
    if (target < topLine_) SetTopLine(target);
    else if (target >= topLine_ + VisibleLineCount()) SetTopLine(target - VisibleLineCount() + 1);
    MoveCaret(PointToPos({goal, top + (target - topLine_) * lineHeight_}), extend);
    goalX_ = goal;
}

// ---- Keyboard ----

void TCustomEdit::KeyDown(WORD& Key, TShiftState Shift) {
    // The base handler runs first, and whatever value Key has after it drives the switch below.
    TCustomControl::KeyDown(Key, Shift);
    const bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl);
    const int caret = text_.Caret();
    const TLine& line = lines_[static_cast<size_t>(LineOf(caret))];
    const bool keepGoal = Key == VK_UP || Key == VK_DOWN || Key == VK_PRIOR || Key == VK_NEXT;
    // Pressing Shift or Ctrl alone keeps the remembered column, so Shift+Up after Up keeps it too.
    // Any other key forgets it.
    if (!keepGoal && Key != VK_SHIFT && Key != VK_CONTROL) goalX_ = -1;
    switch (Key) {
    case VK_LEFT:
        // Without Shift, an existing selection collapses to its start instead of the caret moving
        // one step.
        if (ctrl) MoveCaret(text_.WordLeft(caret), shift);
        else if (!shift && text_.SelLength() > 0) MoveCaret(text_.SelStart(), false);
        else MoveCaret(caret - 1, shift);
        break;
    case VK_RIGHT:
        if (ctrl) MoveCaret(text_.WordRight(caret), shift);
        else if (!shift && text_.SelLength() > 0) MoveCaret(text_.SelEnd(), false);
        else MoveCaret(caret + 1, shift);
        break;
    case VK_HOME:
        // Home and End act on the caret's displayed line, which is the wrapped piece in a wrapping
        // field; with Ctrl they act on the whole text.
        MoveCaret(ctrl ? 0 : line.Start, shift);
        break;
    case VK_END:
        MoveCaret(ctrl ? text_.Length() : line.End, shift);
        break;
    case VK_UP:
        if (MultiLine()) MoveVertically(-1, shift);
        break;
    case VK_DOWN:
        if (MultiLine()) MoveVertically(1, shift);
        break;
    case VK_PRIOR:
        if (MultiLine()) MoveVertically(-VisibleLineCount(), shift);
        break;
    case VK_NEXT:
        if (MultiLine()) MoveVertically(VisibleLineCount(), shift);
        break;
    case VK_DELETE:
        // Shift+Delete cuts. Plain Delete removes forward unless the field is read-only.
        if (shift) CutToClipboard();
        else if (!readOnly_ && text_.DeleteForward()) UserEdited();
        break;
    case VK_RETURN:
        // Ctrl+Enter types no character, yet starts a new line in a many-line field.
        if (ctrl && MultiLine()) Insert(U"\n", true);
        break;
    case VK_INSERT:
        // Ctrl+Insert copies and Shift+Insert pastes.
        if (ctrl) CopyToClipboard();
        else if (shift) PasteFromClipboard();
        break;
    default:
        break;
    }
}

void TCustomEdit::WMChar(TMessage& m) {
    // When DoKeyPress returns true, the character goes no further.
    if (DoKeyPress(m)) return;
    const auto c = static_cast<char32_t>(m.WParam);
    switch (c) {
    case CtrlA:
        SelectAll();
        return;
    case CtrlC:
        CopyToClipboard();
        return;
    case CtrlV:
        PasteFromClipboard();
        return;
    case CtrlX:
        CutToClipboard();
        return;
    case CtrlZ:
        Undo();
        return;
    case Backspace:
        if (!readOnly_ && text_.DeleteBack()) UserEdited();
        return;
    case '\r':
        // GetKeyState is negative while Ctrl is held, which lets CR add a line break even when
        // AcceptsReturns is off.
        if (MultiLine() && (AcceptsReturns() || GetKeyState(VK_CONTROL) < 0)) Insert(U"\n", true);
        return;
    case '\t':
        if (MultiLine() && AcceptsTabs()) Insert(U"\t", true);
        return;
    default:
        break;
    }
    // Control characters that reach this point are ignored; only typeable ones are inserted, as
    // typing.
    if (IsTypeable(c)) Insert(std::u32string_view(&c, 1), true);
}

void TCustomEdit::WMGetDlgCode(TMessage& m) {
    // Enter and Tab are claimed only by many-line fields that accept them. Elsewhere they stay
    // with the dialog, for its default button and focus moves.
    m.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    if (MultiLine() && AcceptsReturns()) m.Result |= DLGC_WANTALLKEYS;
    if (MultiLine() && AcceptsTabs()) m.Result |= DLGC_WANTTAB;
}

// ---- Mouse ----

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Focus is taken before the click places the caret. If alive_ no longer reports true
    // afterwards, nothing more is touched.
    if (Button == mbLeft && CanFocus() && !Focused()) {
        auto alive = alive_;
        SetFocus();
        if (!*alive) return;
    }
    if (Button == mbLeft) {
        goalX_ = -1;
        const int pos = PointToPos({X, Y});
        // A double-click selects the word at the point and does not start a drag. A plain click
        // places the caret, or extends the selection with Shift, and starts dragging.
        if (Shift.Contains(ssDouble)) {
            const auto [start, end] = text_.WordAt(pos);
            text_.Select(start, end);
            ScrollToCaret();
            Invalidate();
            dragging_ = false;
        } else {
            MoveCaret(pos, Shift.Contains(ssShift));
            dragging_ = true;
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomEdit::MouseMove(TShiftState Shift, int X, int Y) {
    // While dragging, the selection's anchor stays where the press was.
    if (dragging_) MoveCaret(PointToPos({X, Y}), true);
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) dragging_ = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomEdit::WMCancelMode(TMessage& m) {
    // Ends any drag when mouse capture is cancelled.
    dragging_ = false;
    TCustomControl::DefaultHandler(m);
}

// ---- Focus, caret and window ----

void TCustomEdit::WMSetFocus(TMessage& m) {
    TCustomControl::WMSetFocus(m);
    if (!HandleAllocated()) return;
    // The caret is one pixel wide and one line tall. It is created on every focus because
    // KillFocus destroys it.
    CreateCaret(Handle(), nullptr, 1, lineHeight_);
    caretMade_ = true;
    UpdateCaret();
    ShowCaret(Handle());
    Invalidate();
}

void TCustomEdit::WMKillFocus(TMessage& m) {
    dragging_ = false;
    // Invalidate repaints so that, with HideSelection, the selection disappears once focus is
    // gone.
    if (caretMade_ && HandleAllocated() && GetCaretOwner() == Handle()) DestroyCaret();
    caretMade_ = false;
    Invalidate();
    TCustomControl::WMKillFocus(m);
}

void TCustomEdit::CMEnter(TMessage& m) {
    // With AutoSelect, entering the field selects all of its text.
    if (autoSelect_) {
        text_.Select(0, text_.Length());
        ScrollToCaret();
    }
    Invalidate();
    TCustomControl::CMEnter(m);
}

void TCustomEdit::WMSize(TMessage& m) {
    TCustomControl::WMSize(m);
    // The width decides where lines wrap, so a resize needs a new layout.
    Relayout();
    ScrollToCaret();
}

void TCustomEdit::CMFontChanged(TMessage& m) {
    TCustomControl::CMFontChanged(m);
    Relayout();
    AdjustHeight();
    // An existing caret is recreated at the new line height.
    if (caretMade_ && HandleAllocated() && GetCaretOwner() == Handle()) {
        CreateCaret(Handle(), nullptr, 1, lineHeight_);
        UpdateCaret();
        ShowCaret(Handle());
    }
    ScrollToCaret();
    Invalidate();
}

void TCustomEdit::CMEnabledChanged(TMessage& m) {
    TCustomControl::CMEnabledChanged(m);
    Invalidate();
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // The border style is set only when the window is created, which is why CMCtl3DChanged
    // recreates the window.
    if (Ctl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
    else Params.Style |= WS_BORDER;
}

void TCustomEdit::CMCtl3DChanged(TMessage& m) {
    TCustomControl::CMCtl3DChanged(m);
    if (HandleAllocated()) RecreateWnd();
    AdjustHeight();
}

void TCustomEdit::SetAutoSize(bool value) {
    if (autoSize_ == value) return;
    autoSize_ = value;
    AdjustHeight();
}

void TCustomEdit::Loaded() {
    TCustomControl::Loaded();
    AdjustHeight();
}

void TCustomEdit::AdjustHeight() {
    // AdjustHeight is skipped while loading; Loaded calls it once loading is done.
    if (!autoSize_ || MultiLine() || ComponentState().Contains(csLoading)) return;
    const int border = Ctl3D() ? 8 : 6;
    // The height is the line height plus the border allowance: a line height of 13 gives 21 with
    // Ctl3D and 19 without.
    if (Height() != lineHeight_ + border) SetHeight(lineHeight_ + border);
}

// ---- Painting ----

// Each shown line from two pixels inside the client area (a one-line field centres its line
// vertically); the selection on the highlight colour while the field has the focus (or always
// without HideSelection); grey text when disabled. The caret is the window layer's.
void TCustomEdit::Paint() {
    TCanvas* canvas = Canvas();
    const TRect client = ClientRect();
    canvas->Brush->SetStyle(bsSolid);
    canvas->Brush->SetColor(Color());
    canvas->FillRect(client);
    canvas->Font->Assign(Font());
    if (!Enabled()) canvas->Font->SetColor(clGrayText);
    const bool showSelection = text_.SelLength() > 0 && (Focused() || !hideSelection_);
    const int selStart = text_.SelStart(), selEnd = text_.SelEnd();
    // One extra line is drawn so that a partly visible bottom line still shows.
    const int last = std::min(static_cast<int>(lines_.size()), topLine_ + VisibleLineCount() + 1);
    for (int i = topLine_; i < last; ++i) {
        const TLine& l = lines_[static_cast<size_t>(i)];
        const TPoint origin = PosToPoint(l.Start);
        auto draw = [&](int from, int to, bool selected) {
            if (to <= from) return;
            std::u32string s = Shown(from, to);
            std::replace(s.begin(), s.end(), U'\t', U' ');
            const std::string utf8 = CodePointsToUtf8(s);
            // Runs are placed by the same advances the layout uses, so the pieces of a line meet
            // exactly.
            const int x = origin.X + TextWidth(l.Start, from);
            if (selected) {
                canvas->Brush->SetStyle(bsSolid);
                canvas->Brush->SetColor(clHighlight);
                canvas->FillRect(Rect(x, origin.Y, x + TextWidth(from, to), origin.Y + lineHeight_));
                canvas->Font->SetColor(clHighlightText);
            } else {
                canvas->Font->SetColor(Enabled() ? Font()->Color() : clGrayText);
            }
            // Text is drawn with a clear brush so the highlight filled behind it stays visible.
            canvas->Brush->SetStyle(bsClear);
            canvas->TextOut(x, origin.Y, utf8);
        };
        if (!showSelection) {
            draw(l.Start, l.End, false);
            continue;
        }
        // The selection is clamped to each line. For line {3,8} and selection 1 to 5, a is 3 and b
        // is 5: the first run is empty, 3 to 5 is highlighted and 5 to 8 is plain.
        const int a = std::clamp(selStart, l.Start, l.End), b = std::clamp(selEnd, l.Start, l.End);
        draw(l.Start, a, false);
        draw(a, b, true);
        draw(b, l.End, false);
    }
}

} // namespace vcl
