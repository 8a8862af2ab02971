/*
 * Registers the class descriptions for the memo types and implements the memo's line list and text
 * conversions. TMemoStrings holds no lines of its own: each call splits the memo's current text
 * into lines and writes changes back as one new text through SetText. TCustomMemo keeps the edited
 * text with a single '\n' for each break but stores it with "\r\n", and maps caret indexes between
 * the two forms. It also keeps the vertical scroll bar in step with the wrapped lines on screen
 * and moves the top line on scroll-bar and wheel messages.
 */
#include "controls/Memo.h"

#include <algorithm>

#include "core/ClassRegistry.h"
#include "core/Utf8.h"
#include "windowing/ScrollBar.h"

namespace vcl {

// ---- Class descriptions ----

const TClassInfo& TMemoStrings::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TMemoStrings>("TMemoStrings").Build();
    return info;
}

const TClassInfo& TCustomMemo::StaticClassInfo() {
    // Routes WM_VSCROLL and WM_MOUSEWHEEL to the handlers below; other messages take the inherited
    // path.
    static const TClassInfo info = ClassBuilder<TCustomMemo>("TCustomMemo")
                                       .Message(WM_VSCROLL, &TCustomMemo::WMVScroll)
                                       .Message(WM_MOUSEWHEEL, &TCustomMemo::WMMouseWheel)
                                       .Build();
    return info;
}

const TClassInfo& TMemo::StaticClassInfo() {
    // Built once by the lambda on first use. M and E only choose which class supplies the
    // accessor; the last argument of Prop is the property's default value.
    static const TClassInfo info = [] {
        using M = TCustomMemo;
        using E = TCustomEdit;
        ClassBuilder<TMemo> b("TMemo");
        PublishProps(b, {"Align"});
        PublishProp(b, "Color", clWindow);
        PublishProps(b, {"Ctl3D", "Enabled", "Font", "HelpContext"});
        b.Prop("HideSelection", &E::HideSelection, &E::SetHideSelection, true);
        b.Prop("Lines", &M::Lines, &M::SetLines);
        b.Prop("MaxLength", &E::MaxLength, &E::SetMaxLength, 0);
        PublishProp(b, "ParentColor", 0);
        PublishProps(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu"});
        b.Prop("ReadOnly", &E::ReadOnly, &E::SetReadOnly, false);
        b.Prop("ScrollBars", &M::ScrollBars, &M::SetScrollBars, ssNone);
        PublishProps(b, {"ShowHint", "TabOrder"});
        PublishProp(b, "TabStop", 1);
        PublishProps(b, {"Visible"});
        b.Prop("WantReturns", &M::WantReturns, &M::SetWantReturns, true);
        b.Prop("WantTabs", &M::WantTabs, &M::SetWantTabs, false);
        b.Prop("WordWrap", &M::WordWrap, &M::SetWordWrap, true);
        b.Event<TNotifyEvent>("OnChange", &E::OnChange);
        PublishProps(b, {"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
                         "OnMouseDown", "OnMouseMove", "OnMouseUp"});
        return b.Build();
    }();
    return info;
}
// Runs at static initialisation, so TMemo is registered before any code looks it up by name.
static TClassRegistration registerMemo(TMemo::StaticClassInfo());

// ---- TMemoStrings ----

std::vector<std::string> TMemoStrings::Split() const {
    // Breaks only at '\n' and drops a '\r' just before it. Traced on "a\r\nb\r\n": the first break
    // at 2 gives "a", the second at 5 gives "b", the end gives "", and that empty last line is
    // removed, leaving {"a","b"}. Empty text gives no lines.
    std::vector<std::string> lines;
    const std::string text = memo_->Text();
    if (text.empty()) return lines;
    size_t start = 0;
    for (;;) {
        const size_t brk = text.find('\n', start);
        if (brk == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        // The brk > start test keeps a '\r' at the previous break from being taken off a line that
        // is already empty.
        const size_t end = brk > start && text[brk - 1] == '\r' ? brk - 1 : brk;
        lines.push_back(text.substr(start, end - start));
        start = brk + 1;
    }
    // A final line break ends the last line; it does not start an empty one.
    if (!lines.empty() && lines.back().empty() && text.back() == '\n') lines.pop_back();
    return lines;
}

// {"a","b"} becomes "a\r\nb" with no final break, and {"a",""} becomes "a\r\n\r\n", which Split
// turns back into {"a",""}.
void TMemoStrings::Join(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += "\r\n";
        text += lines[i];
    }
    // A final break ends the last line and does not count as one: an empty last line needs one more.
    if (!lines.empty() && lines.back().empty()) text += "\r\n";
    memo_->SetText(text);
}

// Every call splits the whole text again, so a loop over Count and Get costs one split per step.
int TMemoStrings::Count() const { return static_cast<int>(Split().size()); }

std::string TMemoStrings::Get(int index) const {
    const std::vector<std::string> lines = Split();
    if (index < 0 || index >= static_cast<int>(lines.size()))
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    return lines[static_cast<size_t>(index)];
}

// Put, Insert and Delete rewrite the whole text through Join, so the memo sees one text change per
// call.
void TMemoStrings::Put(int index, const std::string& s) {
    std::vector<std::string> lines = Split();
    if (index < 0 || index >= static_cast<int>(lines.size()))
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    lines[static_cast<size_t>(index)] = s;
    Join(lines);
}

void TMemoStrings::Insert(int index, const std::string& s) {
    std::vector<std::string> lines = Split();
    // Unlike Get and Put, index may equal the count, which appends a line.
    if (index < 0 || index > static_cast<int>(lines.size()))
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    lines.insert(lines.begin() + index, s);
    Join(lines);
}

void TMemoStrings::Delete(int index) {
    std::vector<std::string> lines = Split();
    if (index < 0 || index >= static_cast<int>(lines.size()))
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    lines.erase(lines.begin() + index);
    Join(lines);
}

void TMemoStrings::Clear() { memo_->SetText(std::string()); }

// ---- TCustomMemo ----

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), lines_(std::make_unique<TMemoStrings>(this)) {
    // Keeps the current position but sets the default size of 185 by 89.
    SetBounds(Left(), Top(), 185, 89);
    SetAutoSelect(false);
    Relayout();
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::SetWordWrap(bool value) {
    if (wordWrap_ == value) return;
    wordWrap_ = value;
    // Wrapping changes which lines are shown, so the layout is redone before the caret is brought
    // back into view.
    Relayout();
    ScrollToCaret();
    Invalidate();
}

void TCustomMemo::SetScrollBars(TScrollStyle value) {
    if (scrollBars_ == value) return;
    scrollBars_ = value;
    // Without a window handle only the field changes; CreateParams adds WS_VSCROLL when the handle
    // is made.
    if (HandleAllocated()) {
        ShowScrollBar(Handle(), SB_VERT, HasVerticalBar() ? 1 : 0);
        Relayout();
        ScrollToCaret();
        Invalidate();
    }
}

void TCustomMemo::CreateParams(TCreateParams& Params) {
    TCustomEdit::CreateParams(Params);
    if (HasVerticalBar()) Params.Style |= WS_VSCROLL;
}

// Each '\n' of the edited text becomes "\r\n" and every other code point is written as UTF-8, so
// U"a\nb" is stored as "a\r\nb".
std::string TCustomMemo::StoredText(const std::u32string& text) const {
    std::string out;
    for (char32_t c : text) {
        if (c == '\n') out += "\r\n";
        else AppendUtf8(out, c);
    }
    return out;
}

// Reading stored "a\r\nb\rc" gives U"a\nb\nc"; the ++i skips the '\n' of a pair so it does not
// count twice.
std::u32string TCustomMemo::EditedText(const std::string& stored) const {
    std::u32string text = Utf8ToCodePoints(stored);
    // "\r\n" and a lone "\r" are both one line break in the edited text.
    std::u32string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

int TCustomMemo::StoredIndex(int pos) const {
    const std::u32string& t = Edited().Text();
    pos = std::clamp(pos, 0, static_cast<int>(t.size()));
    // Each break before pos adds one stored character. In edited U"ab\ncd", pos 4 ('d') gives 4 +
    // 1 = 5, which is 'd' in stored "ab\r\ncd".
    return pos + static_cast<int>(std::count(t.begin(), t.begin() + pos, U'\n'));
}

int TCustomMemo::EditedIndex(int stored) const {
    const std::u32string& t = Edited().Text();
    int pos = 0;
    // Each line break is two characters of Text; a place between them is the break itself.
    for (int at = 0; pos < static_cast<int>(t.size()); ++pos) {
        // With stored "ab\r\ncd": stored 3 (between '\r' and '\n') stops at pos 2, the break;
        // stored 4 gives 3, the 'c'.
        const int width = t[static_cast<size_t>(pos)] == '\n' ? 2 : 1;
        if (at + width > stored) break;
        at += width;
    }
    return pos;
}

std::string TCustomMemo::ShownLine(int index) const {
    const auto& lines = ShownLines();
    // Out-of-range indexes give an empty string rather than throwing, unlike TMemoStrings.
    if (index < 0 || index >= static_cast<int>(lines.size())) return {};
    const auto& l = lines[static_cast<size_t>(index)];
    return CodePointsToUtf8(Edited().Text().substr(static_cast<size_t>(l.Start), static_cast<size_t>(l.End - l.Start)));
}

void TCustomMemo::LinesChanged() {
    if (!HasVerticalBar() || !HandleAllocated()) return;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // One scroll step per shown line; with no lines the range stays 0..0 through std::max.
    info.nMax = std::max(0, ShownLineCount() - 1);
    info.nPage = static_cast<UINT>(VisibleLineCount());
    info.nPos = TopLine();
    SetScrollInfo(Handle(), SB_VERT, info, 1);
}

void TCustomMemo::WMVScroll(TMessage& m) {
    const int top = TopLine();
    // The low word of WParam holds the scroll code; for the thumb codes the high word holds the
    // position.
    switch (static_cast<int>(m.WParam & 0xFFFF)) {
    case SB_LINEUP:
        SetTopLine(top - 1);
        break;
    case SB_LINEDOWN:
        SetTopLine(top + 1);
        break;
    case SB_PAGEUP:
        SetTopLine(top - VisibleLineCount());
        break;
    case SB_PAGEDOWN:
        SetTopLine(top + VisibleLineCount());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        SetTopLine(static_cast<int>((m.WParam >> 16) & 0xFFFF));
        break;
    case SB_TOP:
        SetTopLine(0);
        break;
    case SB_BOTTOM:
        SetTopLine(ShownLineCount());
        break;
    default:
        break;
    }
    m.Result = 0;
}

void TCustomMemo::WMMouseWheel(TMessage& m) {
    // Three lines a notch (120 units), up for a positive turn.
    const int delta = static_cast<short>((m.WParam >> 16) & 0xFFFF);
    SetTopLine(TopLine() - delta * 3 / 120);
    m.Result = 0;
}

} // namespace vcl
