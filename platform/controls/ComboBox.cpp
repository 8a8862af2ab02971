/*
 * A combo box drawn by the control itself: an edit field with caret and selection, a drop-down
 * button, and a list shown in a separate popup window or, for csSimple, below the field. The items
 * live in a TStringList whose OnChange calls ItemsChanged, and the chosen item is kept as
 * itemIndex_ plus its string chosen_, which Choose sets together. Keys and characters reach
 * HandleKey and HandleChar through DefaultHandler; the user's edits end in UserReplaceSelection
 * and picks in UserChoose, which fire Change, and Click for picks. Selection positions anchor_ and
 * caret_ count characters and are turned into UTF-8 byte offsets with ByteOffset for each string
 * operation.
 */
#include "controls/ComboBox.h"

#include <algorithm>

#include "core/ClassRegistry.h"
#include "core/Utf8.h"
#include "graphics/DeviceContext.h"
#include "graphics/MemoryCanvas.h"
#include "windowing/Queue.h"
#include "windowing/ScrollBar.h"

namespace vcl {

namespace {

// Byte offset of character `index` of a UTF-8 string (the end for an index past the last).
size_t ByteOffset(const std::string& s, int index) {
    // Each step passes one lead byte and then every continuation byte (10xxxxxx); for "a" followed
    // by a two-byte character, index 1 gives 1, index 2 gives 3, and any larger index stops at the
    // end, 3.
    size_t i = 0;
    for (int n = 0; n < index && i < s.size(); ++n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

// Counts every byte that is not a continuation byte, so a three-byte character counts once; the
// character positions used elsewhere are in this count.
int CharCount(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string Utf8(uint32_t cp) {
    std::string out;
    AppendUtf8(out, static_cast<char32_t>(cp));
    return out;
}

// Only a to z change; bytes of multi-byte characters are compared exactly.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Edit-field characters that are commands, not text (Backspace, Ctrl+C, Ctrl+V, Ctrl+X).
constexpr uint32_t CharBack = 8, CharCopy = 3, CharPaste = 0x16, CharCut = 0x18;

// Edge and margin of the field, in pixels.
constexpr int EdgeWidth = 2, TextMargin = 1;

} // namespace

namespace {

// The window class of drop-down lists.
const char* const ListClassName = "ComboLBox";

// A second call finds the class through GetClassInfo and returns, so it is registered once.
void EnsureListClass() {
    TWndClass existing;
    if (GetClassInfo(ListClassName, existing)) return;
    TWndClass cls;
    cls.lpszClassName = ListClassName;
    cls.hbrBackground = clWindow;
    RegisterClass(cls);
}

} // namespace

void TCustomComboBox::ListWindowOwner::Reset() {
    // hwnd is cleared before DestroyWindow, so a message sent while the window is being destroyed
    // sees no list, and a nested Reset returns early.
    if (!hwnd) return;
    HWND h = hwnd;
    hwnd = nullptr;
    DestroyWindow(h);
}

// ---- Class descriptions ----

const TClassInfo& TCustomComboBox::StaticClassInfo() {
    using C = TCustomComboBox;
    // A double click is handled as another button press through the same WMLButtonDown.
    static const TClassInfo info = ClassBuilder<C>("TCustomComboBox")
                                       .Message(CB_SETEDITSEL, &C::CBSetEditSel)
                                       .Message(CB_GETEDITSEL, &C::CBGetEditSel)
                                       .Message(CB_SETCURSEL, &C::CBSetCurSel)
                                       .Message(CB_GETCURSEL, &C::CBGetCurSel)
                                       .Message(CB_SHOWDROPDOWN, &C::CBShowDropDown)
                                       .Message(CB_GETDROPPEDSTATE, &C::CBGetDroppedState)
                                       .Message(WM_GETDLGCODE, &C::WMGetDlgCode)
                                       .Message(CM_WANTSPECIALKEY, &C::CMWantSpecialKey)
                                       .Message(WM_CUT, &C::WMCut)
                                       .Message(WM_COPY, &C::WMCopy)
                                       .Message(WM_PASTE, &C::WMPaste)
                                       .Message(WM_LBUTTONDOWN, &C::WMLButtonDown)
                                       .Message(WM_LBUTTONDBLCLK, &C::WMLButtonDown)
                                       .Message(CM_FONTCHANGED, &C::CMFontChanged)
                                       .Message(CM_TEXTCHANGED, &C::CMTextChanged)
                                       .Build();
    return info;
}

// Published defaults include style csDropDown, DropDownCount 8, MaxLength 0 (no limit), window
// colour and TabStop on.
const TClassInfo& TComboBox::StaticClassInfo() {
    static const TClassInfo info = [] {
        using C = TCustomComboBox;
        ClassBuilder<TComboBox> b("TComboBox");
        b.Prop("Style", &C::Style, &C::SetStyle, csDropDown);
        PublishProp(b, "Color", clWindow);
        PublishProps(b, {"Ctl3D", "DragMode", "DragCursor"});
        b.Prop("DropDownCount", &C::DropDownCount, &C::SetDropDownCount, 8);
        PublishProps(b, {"Enabled", "Font"});
        // ItemHeight is stored only for the owner-draw styles; for the others AdjustHeight
        // recomputes it from the font, so a stored value would be replaced.
        b.Prop("ItemHeight", &C::ItemHeight, &C::SetItemHeight).Stored([](const TComboBox& c) {
            return c.Style() == csOwnerDrawFixed || c.Style() == csOwnerDrawVariable;
        });
        b.Prop("MaxLength", &C::MaxLength, &C::SetMaxLength, 0);
        PublishProp(b, "ParentColor", 0);
        PublishProps(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"});
        b.Prop("Sorted", &C::Sorted, &C::SetSorted, false);
        PublishProp(b, "TabOrder");
        PublishProp(b, "TabStop", 1);
        PublishProps(b, {"Text", "Visible"});
        b.Event<TNotifyEvent>("OnChange", &C::OnChange);
        PublishProps(b, {"OnClick", "OnDblClick", "OnDragDrop", "OnDragOver"});
        b.Event<TDrawItemEvent>("OnDrawItem", &C::OnDrawItem);
        b.Event<TNotifyEvent>("OnDropDown", &C::OnDropDown);
        PublishProps(b, {"OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
        b.Event<TMeasureItemEvent>("OnMeasureItem", &C::OnMeasureItem);
        PublishProps(b, {"OnStartDrag"});
        b.Prop("Items", &C::Items, &C::SetItems);
        return b.Build();
    }();
    return info;
}
static TClassRegistration registerComboBox(TComboBox::StaticClassInfo());

// ---- TCustomComboBox ----

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TStringList>()), canvas_(std::make_unique<TControlCanvas>()) {
    // The canvas paints for this control, and each change to the items list goes to ItemsChanged.
    canvas_->SetControl(this);
    items_->OnChange = [this](TObject* sender) { ItemsChanged(sender); };
    SetControlStyle(TControlStyle{csCaptureMouse, csSetCaption, csDoubleClicks, csFixedHeight});
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    SetBounds(Left(), Top(), 145, 21);
    // AdjustHeight replaces the 21-pixel height with one computed from the font, except in
    // csSimple.
    AdjustHeight();
}

TCustomComboBox::~TCustomComboBox() {
    // The items callback is cleared first so tearing down the items cannot call back into this
    // control; the popup list is destroyed before the control's own window, and the canvas is
    // detached last.
    items_->OnChange.Clear();
    list_.Reset();
    DestroyHandle();
    canvas_->SetControl(nullptr);
}

void TCustomComboBox::SetStyle(TComboBoxStyle value) {
    if (style_ == value) return;
    // The list is closed under the old style before switching, since csSimple cannot show a popup.
    SetDroppedDown(false);
    style_ = value;
    // A drop-down list shows only items, so with nothing chosen its text is cleared, except while
    // a form file is read.
    if (style_ == csDropDownList && itemIndex_ < 0 && !ComponentState().Contains(csReading)) SetText("");
    // The item height depends on whether the new style is owner-drawn.
    AdjustHeight();
    Invalidate();
}

void TCustomComboBox::SetSorted(bool value) {
    if (Sorted() == value) return;
    // The chosen string is remembered before sorting and looked up again afterwards, so the same
    // text stays chosen at its new index.
    const std::string chosen = itemIndex_ >= 0 ? items_->Get(itemIndex_) : std::string();
    const bool hadChoice = itemIndex_ >= 0;
    items_->SetSorted(value);
    if (hadChoice) Choose(items_->IndexOf(chosen));
    Invalidate();
}

void TCustomComboBox::SetItemIndex(int value) {
    // Out of range becomes -1: with 3 items, 3 or -5 choose nothing.
    if (value < -1 || value >= items_->Count()) value = -1;
    Choose(value);
    // settingText_ is true while SetText runs so CMTextChanged does not choose again by text,
    // which could find a different item with matching text; the Reset object clears the flag when
    // the block ends, also on an exception.
    settingText_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{settingText_};
    SetText(value >= 0 ? items_->Get(value) : std::string());
    SelectAll();
    Invalidate();
}

void TCustomComboBox::SetDroppedDown(bool value) {
    // csSimple never drops down.
    if (style_ == csSimple) value = false;
    if (droppedDown_ == value) return;
    // OnDropDown fires before droppedDown_ changes and before OpenList measures the items, so a
    // handler can still fill Items.
    if (value) DropDown();
    droppedDown_ = value;
    if (value) OpenList();
    else list_.Reset();
    Invalidate();
}

void TCustomComboBox::OpenList() {
    // Without a window handle, or while not showing, no list window is created although
    // droppedDown_ is already true.
    if (!HandleAllocated() || !Showing()) return;
    EnsureListClass();
    // The first visible line is picked so the chosen item is the last one shown: index 10 with
    // DropDownCount 8 gives top 3, showing items 3 to 10; index 5 gives top 0.
    listTop_ = itemIndex_ >= dropDownCount_ ? itemIndex_ - dropDownCount_ + 1 : 0;
    listHot_ = itemIndex_;
    const int lines = ListLines();
    // The list's top-left corner is the control's bottom-left, in screen coordinates.
    const TPoint corner = ClientToScreen(Point(0, Height()));
    const DWORD style = WS_POPUP | WS_BORDER;
    int height = 0;
    // The window height is the sum of the visible lines' heights, one ItemHeight for an empty
    // list, plus the border's non-client insets so the client area fits the lines exactly.
    for (int i = listTop_; i < listTop_ + lines && i < items_->Count(); ++i) height += LineHeight(i);
    TRect bounds = Rect(0, 0, Width(), height > 0 ? height : itemHeight_);
    const TRect insets = NonClientInsets(style, WS_EX_TOPMOST);
    bounds.Bottom += insets.Top + insets.Bottom;
    // A top-most tool window with no owner and WS_EX_NOACTIVATE, so showing it leaves the combo
    // box's form active; messages ListMessage does not handle go to DefWindowProc.
    list_.hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, ListClassName, "", style,
                                corner.X, corner.Y, bounds.Right, bounds.Bottom, nullptr, [this](HWND h, TMessage& m) {
                                    if (!ListMessage(h, m)) m.Result = DefWindowProc(h, m);
                                });
    if (!list_.hwnd) return;
    // More items than lines: the list scrolls, by its bar or by the chosen line moving.
    if (items_->Count() > lines) {
        ShowScrollBar(list_.hwnd, SB_VERT, 1);
        SetListTop(listTop_);
    }
    // SW_SHOWNA shows the list without activating it.
    ShowWindow(list_.hwnd, SW_SHOWNA);
}

// The visible line count is the item count capped by DropDownCount, and at least 1: 20 items with
// DropDownCount 8 give 8, 3 items give 3, no items or a DropDownCount of 0 give 1.
int TCustomComboBox::ListLines() const { return std::max(1, std::min(items_->Count(), std::max(1, dropDownCount_))); }

void TCustomComboBox::SetListTop(int top) {
    // The top line stays within 0 to count - lines: 20 items and 8 lines allow tops 0 to 12.
    listTop_ = std::clamp(top, 0, std::max(0, items_->Count() - ListLines()));
    if (!list_.hwnd) return;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // A range of 0 to count - 1 with a page of ListLines makes the scroll bar's highest position
    // count - lines, the same bound as the clamp above.
    info.nMax = std::max(0, items_->Count() - 1);
    info.nPage = static_cast<UINT>(ListLines());
    info.nPos = listTop_;
    SetScrollInfo(list_.hwnd, SB_VERT, info, 1);
    // The list is repainted without erasing; PaintList covers its whole client area.
    InvalidateRect(list_.hwnd, nullptr, 0);
}

int TCustomComboBox::LineHeight(int index) {
    int height = itemHeight_;
    // Variable owner-draw heights come from OnMeasureItem on every call, so each line height asked
    // for runs the handler again; other styles use ItemHeight.
    if (style_ == csOwnerDrawVariable) MeasureItem(index, height);
    return height;
}

int TCustomComboBox::ListItemAt(int y) {
    if (y < 0) return -1;
    int top = 0;
    // y is in list client coordinates and counts from listTop_; a y below the last item gives -1.
    for (int i = listTop_; i < items_->Count(); ++i) {
        top += LineHeight(i);
        if (y < top) return i;
    }
    return -1;
}

void TCustomComboBox::MeasureItem(int Index, int& Height) { OnMeasureItem(this, Index, Height); }

void TCustomComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    // An OnDrawItem handler replaces the default drawing completely; without one the current brush
    // fills the rectangle, and an Index outside the items, such as -1 for no choice, leaves it
    // empty.
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    canvas_->FillRect(Rect);
    if (Index >= 0 && Index < items_->Count())
        canvas_->TextRect(Rect, Rect.Left + TextMargin, Rect.Top, items_->Get(Index));
}

void TCustomComboBox::DrawLine(HDC dc, int index, const TRect& rect, TOwnerDrawState state) {
    // canvas_ draws on dc only until release goes out of scope; font and brush are set for the
    // selected or normal look before either owner or default drawing, so OnDrawItem receives a
    // canvas already coloured.
    canvas_->SetPaintHandle(dc);
    TCanvasRelease release(canvas_.get());
    const bool selected = state.Contains(odSelected);
    canvas_->Font->Assign(Font());
    if (selected) canvas_->Font->SetColor(clHighlightText);
    canvas_->Brush->SetStyle(bsSolid);
    canvas_->Brush->SetColor(selected ? clHighlight : Color());
    if (OwnerDraw()) {
        DrawItem(index, rect, state);
        return;
    }
    canvas_->FillRect(rect);
    // A clear brush keeps the text from painting its background over the fill just drawn.
    canvas_->Brush->SetStyle(bsClear);
    if (index >= 0) canvas_->TextRect(rect, rect.Left + TextMargin, rect.Top, items_->Get(index));
}

// Returning true means handled; false sends the message on to DefWindowProc.
bool TCustomComboBox::ListMessage(HWND hwnd, TMessage& m) {
    switch (m.Msg) {
    // Clicking the list does not activate it, so the focus stays in the combo box.
    case WM_MOUSEACTIVATE: m.Result = MA_NOACTIVATE; return true;
    // Erasing is skipped since PaintList paints every pixel, lines and the area below them.
    case WM_ERASEBKGND: m.Result = 1; return true;
    case WM_PAINT: {
        const TPaintDC paint(hwnd);
        PaintList(paint.Get());
        m.Result = 0;
        return true;
    }
    case WM_VSCROLL: {
        // A page scrolls one line less than is visible, at least one: 8 lines give 7.
        const int page = std::max(1, ListLines() - 1);
        SCROLLINFO info;
        info.fMask = SIF_TRACKPOS;
        switch (static_cast<int>(LOWORD(static_cast<uint64_t>(m.WParam)))) {
        case SB_LINEUP: SetListTop(listTop_ - 1); break;
        case SB_LINEDOWN: SetListTop(listTop_ + 1); break;
        case SB_PAGEUP: SetListTop(listTop_ - page); break;
        case SB_PAGEDOWN: SetListTop(listTop_ + page); break;
        case SB_TOP: SetListTop(0); break;
        // Count lies beyond the clamp, which turns it into the last possible top.
        case SB_BOTTOM: SetListTop(items_->Count()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // Dragging the thumb reads the track position back from the scroll bar.
            if (GetScrollInfo(hwnd, SB_VERT, info)) SetListTop(info.nTrackPos);
            break;
        default: break;
        }
        m.Result = 0;
        return true;
    }
    case WM_MOUSEWHEEL:
        // Each 120 of wheel delta scrolls 3 lines, up for positive deltas: +120 moves the top up
        // 3, -240 down 6.
        SetListTop(listTop_ - static_cast<int16_t>(HIWORD(static_cast<uint64_t>(m.WParam))) * 3 / 120);
        m.Result = 0;
        return true;
    case WM_MOUSEMOVE: {
        // A press on the scroll bar holds the capture: its drag belongs to the bar.
        if (GetCapture() == hwnd) return false;
        // The highlighted line follows the pointer; the choice waits for the click.
        const int index = ListItemAt(static_cast<int16_t>(HIWORD(static_cast<uint64_t>(m.LParam))));
        if (index >= 0 && index != listHot_) {
            listHot_ = index;
            InvalidateRect(hwnd, nullptr, 0);
        }
        return true;
    }
    case WM_LBUTTONUP: {
        if (GetCapture() == hwnd) return false;
        const int index = ListItemAt(static_cast<int16_t>(HIWORD(static_cast<uint64_t>(m.LParam))));
        if (index < 0) return true;
        // The list closes before UserChoose, so UserChoose finds no list window to scroll; a click
        // on the already chosen item still closes the list, without Click or Change.
        SetDroppedDown(false);
        UserChoose(index);
        return true;
    }
    default: return false;
    }
}

void TCustomComboBox::PaintList(HDC dc) {
    TRect client;
    vcl::GetClientRect(list_.hwnd, client);
    int top = 0;
    // Lines are drawn from listTop_ until the client bottom is reached, the hot line selected and
    // focused.
    for (int i = listTop_; i < items_->Count() && top < client.Bottom; ++i) {
        const int height = LineHeight(i);
        const TRect line = Rect(0, top, client.Right, top + height);
        DrawLine(dc, i, line, i == listHot_ ? TOwnerDrawState{odSelected, odFocused} : TOwnerDrawState{});
        top += height;
    }
    // Below the last line the rest of the client area gets the control's colour, through a canvas
    // of its own.
    if (top < client.Bottom) {
        TCanvas canvas;
        canvas.SetHandle(dc);
        TCanvasRelease release(&canvas);
        canvas.Brush->SetColor(Color());
        canvas.FillRect(Rect(0, top, client.Right, client.Bottom));
    }
}

void TCustomComboBox::SetItemHeight(int value) {
    // Zero, negative and unchanged values are ignored; for styles other than owner-draw, the
    // AdjustHeight call puts the font's line height back when it measures positive.
    if (value <= 0 || value == itemHeight_) return;
    itemHeight_ = value;
    AdjustHeight();
    Invalidate();
}

// Counts characters, not bytes.
int TCustomComboBox::TextLength() const { return CharCount(Text()); }

void TCustomComboBox::SetSelection(int anchor, int caret) {
    const int length = TextLength();
    // Both ends are clamped to 0 to TextLength; the anchor may lie after the caret for a selection
    // made backwards.
    anchor_ = std::clamp(anchor, 0, length);
    caret_ = std::clamp(caret, 0, length);
    Invalidate();
}

void TCustomComboBox::SetSelStart(int value) { SetSelection(value, value); }
// A negative length counts as 0.
void TCustomComboBox::SetSelLength(int value) { SetSelection(SelStart(), SelStart() + std::max(0, value)); }

std::string TCustomComboBox::SelText() const {
    const std::string text = Text();
    const size_t from = ByteOffset(text, SelStart());
    // Character positions become byte offsets before substr, so the selected text never splits a
    // multi-byte character.
    return text.substr(from, ByteOffset(text, SelStart() + SelLength()) - from);
}

void TCustomComboBox::SetSelText(const std::string& value) {
    std::string text = Text();
    const int start = SelStart();
    const size_t from = ByteOffset(text, start);
    // With text "hello" and characters 1 to 3 selected, replacing with "XY" gives "hXYlo" and puts
    // the caret at 3, right after the insertion.
    text.replace(from, ByteOffset(text, start + SelLength()) - from, value);
    SetText(text);
    SetSelStart(start + CharCount(value));
}

void TCustomComboBox::SelectAll() { SetSelection(0, TextLength()); }

void TCustomComboBox::Clear() {
    items_->Clear();
    // Items are cleared first, so ItemsChanged drops the choice before the text is emptied.
    SetText("");
}

void TCustomComboBox::Change() { OnChange(this); }
void TCustomComboBox::DropDown() { OnDropDown(this); }

void TCustomComboBox::Loaded() {
    TWinControl::Loaded();
    // A drop-down list loaded with a text but no index chooses the item matching that text once
    // the form file has been read.
    if (itemIndex_ < 0 && style_ == csDropDownList) Choose(items_->IndexOf(Text()));
}

void TCustomComboBox::DoEnter() {
    // Entering selects all the text in edit styles and in the drop-down list.
    if (HasEditField() || style_ == csDropDownList) SelectAll();
    TWinControl::DoEnter();
}

void TCustomComboBox::DoExit() {
    // Leaving closes the list.
    SetDroppedDown(false);
    TWinControl::DoExit();
}

void TCustomComboBox::Choose(int index) {
    // Any index outside the items becomes -1, and chosen_ keeps a copy of the chosen string so
    // ItemsChanged can find it after the list changes.
    itemIndex_ = index >= 0 && index < items_->Count() ? index : -1;
    chosen_ = itemIndex_ >= 0 ? items_->Get(itemIndex_) : std::string();
}

void TCustomComboBox::ItemsChanged(TObject*) {
    // The chosen string stays chosen where it moved to (an item added before it, sorting); when
    // it is gone, no item is chosen.
    if (itemIndex_ >= 0 && (itemIndex_ >= items_->Count() || items_->Get(itemIndex_) != chosen_)) {
        // With items a, b, c and b chosen at 1, inserting x at 0 puts a at 1; the loop finds b at
        // 2 and chooses it. The comparison is exact and takes the first equal string.
        int found = -1;
        for (int i = 0; i < items_->Count() && found < 0; ++i)
            if (items_->Get(i) == chosen_) found = i;
        Choose(found);
    }
    Invalidate();
}

// The field is one line of the font plus the edge and margins; the list styles add their list.
int TCustomComboBox::EditHeight() const { return itemHeight_ + 2 * (EdgeWidth + TextMargin) + 2; }

void TCustomComboBox::AdjustHeight() {
    // One line of the font (no window needed).
    const int lineHeight = TMemoryCanvas(Font())->TextHeight("Wg");
    // Owner-draw styles keep their set ItemHeight; the others take the font's line height when it
    // measures positive.
    if (style_ != csOwnerDrawFixed && style_ != csOwnerDrawVariable && lineHeight > 0) itemHeight_ = lineHeight;
    // csSimple keeps the height it was given, since its list lies below the field; other styles
    // become EditHeight, ItemHeight + 8, so a 13-pixel line gives 21.
    if (style_ == csSimple) return;
    SetBounds(Left(), Top(), Width(), EditHeight());
}

void TCustomComboBox::CMFontChanged(TMessage& m) {
    // Inherited handling runs first so the new font is in place when the height is measured.
    TWinControl::CMFontChanged(m);
    AdjustHeight();
}

void TCustomComboBox::CMTextChanged(TMessage&) {
    // In a drop-down list a changed text chooses the matching item, except the SetText made by
    // SetItemIndex, which settingText_ marks; applying the selection again clamps it to the new
    // length.
    if (!settingText_ && style_ == csDropDownList) Choose(items_->IndexOf(Text()));
    SetSelection(anchor_, caret_);
}

TRect TCustomComboBox::ButtonRect() const {
    if (style_ == csSimple) return TRect{};
    // The button is as wide as a vertical scroll bar and sits inside the 2-pixel edge, as tall as
    // the field: with width 145 and a 17-pixel scroll bar it spans x 126 to 143.
    const int size = GetSystemMetrics(SM_CXVSCROLL);
    const int bottom = std::min(Height(), EditHeight()) - EdgeWidth;
    return Rect(Width() - EdgeWidth - size, EdgeWidth, Width() - EdgeWidth, bottom);
}

TRect TCustomComboBox::FieldRect() const {
    // The field is the inside of the edge, ending at the button's left or, in csSimple, at the
    // right edge.
    const int bottom = std::min(Height(), EditHeight()) - EdgeWidth;
    const int right = style_ == csSimple ? Width() - EdgeWidth : ButtonRect().Left;
    return Rect(EdgeWidth, EdgeWidth, right, bottom);
}

// ---- Messages ----

void TCustomComboBox::CBSetEditSel(TMessage& m) {
    // Styles without an edit field answer CB_ERR.
    if (!HasEditField()) {
        m.Result = CB_ERR;
        return;
    }
    // Start and end are signed 16-bit words of LParam, so -1 arrives as -1: start -1 removes the
    // selection and leaves the caret, end -1 selects to the end of the text.
    const int start = static_cast<int16_t>(LOWORD(static_cast<uint64_t>(m.LParam)));
    const int end = static_cast<int16_t>(HIWORD(static_cast<uint64_t>(m.LParam)));
    if (start == -1) {
        SetSelection(caret_, caret_); // no selection: the caret stays
    } else {
        const int length = TextLength();
        SetSelection(start, end == -1 ? length : end);
    }
    m.Result = 1;
}

void TCustomComboBox::CBGetEditSel(TMessage& m) {
    const int start = SelStart(), end = SelStart() + SelLength();
    // WParam and LParam, when nonzero, are taken as pointers to DWORDs that receive start and end;
    // the result packs both into 16-bit halves.
    if (m.WParam) *reinterpret_cast<DWORD*>(m.WParam) = static_cast<DWORD>(start);
    if (m.LParam) *reinterpret_cast<DWORD*>(m.LParam) = static_cast<DWORD>(end);
    m.Result = MAKELONG(start, end);
}

void TCustomComboBox::CBSetCurSel(TMessage& m) {
    const int index = static_cast<int>(static_cast<intptr_t>(m.WParam));
    SetItemIndex(index);
    // The result is the index when it took effect and CB_ERR otherwise: asking for 7 with 3 items
    // leaves nothing chosen and returns CB_ERR.
    m.Result = itemIndex_ == index ? index : CB_ERR;
}

void TCustomComboBox::CBGetCurSel(TMessage& m) { m.Result = itemIndex_; }

void TCustomComboBox::CBShowDropDown(TMessage& m) {
    // Any nonzero WParam opens the list.
    SetDroppedDown(m.WParam != 0);
    m.Result = 1;
}

void TCustomComboBox::CBGetDroppedState(TMessage& m) { m.Result = droppedDown_ ? 1 : 0; }

// The control takes arrow keys and characters itself instead of leaving them to dialog navigation.
void TCustomComboBox::WMGetDlgCode(TMessage& m) { m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL; }

// While the list is open, Enter and Escape close it instead of acting as dialog keys.
void TCustomComboBox::CMWantSpecialKey(TMessage& m) {
    // Other keys leave the result unchanged.
    if (droppedDown_ && (m.WParam == VK_RETURN || m.WParam == VK_ESCAPE)) m.Result = 1;
}

void TCustomComboBox::WMCut(TMessage&) {
    // Cutting needs an edit field and a selection, and goes through UserReplaceSelection so item
    // matching and Change follow.
    if (!HasEditField() || SelLength() == 0) return;
    Clipboard().SetAsText(SelText());
    UserReplaceSelection("");
}

void TCustomComboBox::WMCopy(TMessage&) {
    // Copy needs only a selection, not an edit field.
    if (SelLength() > 0) Clipboard().SetAsText(SelText());
}

void TCustomComboBox::WMPaste(TMessage&) {
    if (!HasEditField()) return;
    // Only the first line of the clipboard goes into a one-line field.
    std::string text = Clipboard().AsText();
    // The npos from find_first_of makes substr take the whole text.
    text = text.substr(0, text.find_first_of("\r\n"));
    // An empty paste over a selection still deletes it.
    if (text.empty() && SelLength() == 0) return;
    UserReplaceSelection(text);
}

void TCustomComboBox::WMLButtonDown(TMessage& m) {
    // The focus is taken before the click acts.
    if (CanFocus() && !Focused()) SetFocus();
    const int x = static_cast<int16_t>(LOWORD(static_cast<uint64_t>(m.LParam)));
    const int y = static_cast<int16_t>(HIWORD(static_cast<uint64_t>(m.LParam)));
    const TRect button = ButtonRect();
    // For csSimple, y counts down into the list below the field: with EditHeight 21 and ItemHeight
    // 13, y = 40 gives line (40 - 21 - 2) / 13 = 1; the first 2 pixels below the field are edge
    // and choose nothing.
    if (style_ == csSimple && y >= EditHeight()) {
        // A click on a line of the simple style's list chooses it.
        const int line = (y - EditHeight() - EdgeWidth) / std::max(1, itemHeight_);
        // UserChoose ignores a line past the last item.
        if (y - EditHeight() >= EdgeWidth) UserChoose(line);
    } else if (!HasEditField() || PtInRect(button, Point(x, y))) {
        // Without an edit field any click in the field toggles the list; with one, only a click on
        // the button does.
        SetDroppedDown(!droppedDown_);
    } else if (HasEditField()) {
        // The caret goes to the character boundary nearest the click.
        TMemoryCanvas measure(Font());
        const std::string text = Text();
        const int n = CharCount(text);
        const int left = FieldRect().Left + TextMargin;
        // Each character boundary 0 to n is tried by measuring the prefix width; the nearest wins,
        // the earlier on a tie.
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i <= n; ++i) {
            const int distance = std::abs(left + measure->TextWidth(text.substr(0, ByteOffset(text, i))) - x);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        SetSelection(best, best);
    }
    // The default handling still runs after the click is handled.
    TWinControl::DefaultHandler(m);
}

void TCustomComboBox::DefaultHandler(TMessage& message) {
    // In design mode keys and characters are left to the inherited handler.
    if (!Designing()) {
        if (message.Msg == WM_KEYDOWN || message.Msg == WM_SYSKEYDOWN) {
            HandleKey(static_cast<WORD>(message.WParam), KeyDataToShiftState(static_cast<int32_t>(message.LParam)));
            // WM_SYSKEYDOWN goes on to the inherited handler after HandleKey, so system key
            // combinations keep their default handling; WM_KEYDOWN stops here.
            if (message.Msg == WM_KEYDOWN) return;
        } else if (message.Msg == WM_CHAR) {
            HandleChar(static_cast<uint32_t>(message.WParam));
            // Every character is consumed here.
            return;
        } else if (message.Msg == WM_MOUSEWHEEL && list_.hwnd) {
            // The wheel scrolls the open list (the focus stays on the combo box).
            SendMessage(list_.hwnd, WM_MOUSEWHEEL, message.WParam, message.LParam);
            message.Result = 0;
            return;
        }
    }
    TWinControl::DefaultHandler(message);
}

// ---- Editing ----

void TCustomComboBox::UserReplaceSelection(const std::string& with) {
    std::string insert = with;
    if (maxLength_ > 0) {
        // MaxLength counts characters, and the selection being replaced frees room: MaxLength 5
        // and text "abcd" with nothing selected leave room 1, so pasting "xyz" inserts "x".
        const int room = maxLength_ - (TextLength() - SelLength());
        if (room <= 0) insert.clear();
        else if (CharCount(insert) > room) insert = insert.substr(0, ByteOffset(insert, room));
        // Nothing to insert and nothing to delete means no change.
        if (insert.empty() && SelLength() == 0) return;
    }
    const std::string before = Text();
    SetSelText(insert);
    // An edit that leaves the text as it was fires nothing.
    if (Text() == before) return;
    // The list follows the text: the item that equals it (case aside) becomes the chosen one.
    Choose(items_->IndexOf(Text()));
    Change();
}

void TCustomComboBox::UserChoose(int index) {
    // Out-of-range and already chosen indexes return without Click or Change, so keys at either
    // end of the list do nothing.
    if (index < 0 || index >= items_->Count() || index == itemIndex_) return;
    SetItemIndex(index);
    // In the open list the chosen line becomes hot and is scrolled into view: with top 0 and
    // DropDownCount 8, choosing 9 makes top 2.
    if (list_.hwnd) {
        listHot_ = index;
        // Keep the chosen line in view of the open list.
        if (index < listTop_) SetListTop(index);
        else if (index >= listTop_ + dropDownCount_) SetListTop(index - dropDownCount_ + 1);
        InvalidateRect(list_.hwnd, nullptr, 0);
    }
    // Click fires before Change.
    Click();
    Change();
}

void TCustomComboBox::HandleKey(WORD key, TShiftState shift) {
    const bool extend = shift.Contains(ssShift);
    // With Shift the anchor stays and only the caret moves, extending the selection; without it
    // both move together.
    auto moveTo = [&](int pos) { SetSelection(extend ? anchor_ : pos, pos); };
    // With Alt only Up and Down act, toggling the list; other Alt keys are ignored here.
    if (shift.Contains(ssAlt)) {
        if (key == VK_DOWN || key == VK_UP) SetDroppedDown(!droppedDown_);
        return;
    }
    switch (key) {
    case VK_F4: SetDroppedDown(!droppedDown_); return;
    case VK_RETURN:
    case VK_ESCAPE: SetDroppedDown(false); return;
    // With nothing chosen Up chooses the first item; from the first it asks for -1, which
    // UserChoose rejects, as it rejects Down from the last. Up and Down choose items in every
    // style, edit field or not.
    case VK_UP: UserChoose(itemIndex_ < 0 ? 0 : itemIndex_ - 1); return;
    case VK_DOWN: UserChoose(itemIndex_ + 1); return;
    case VK_HOME:
        // Without an edit field Home and End choose the first and last item; with one they move
        // the caret.
        if (!HasEditField()) UserChoose(0);
        else if (HasEditField()) moveTo(0);
        return;
    case VK_END:
        if (!HasEditField()) UserChoose(items_->Count() - 1);
        else if (HasEditField()) moveTo(TextLength());
        return;
    default: break;
    }
    // The keys below only edit text.
    if (!HasEditField()) return;
    switch (key) {
    case VK_LEFT:
        // Without Shift, Left or Right on a selection collapses it to its start or end instead of
        // moving one character.
        if (!extend && SelLength() > 0) moveTo(SelStart());
        else moveTo(caret_ - 1);
        break;
    case VK_RIGHT:
        if (!extend && SelLength() > 0) moveTo(SelStart() + SelLength());
        else moveTo(caret_ + 1);
        break;
    case VK_DELETE:
        // With no selection Delete selects the next character, if there is one, and deletes it;
        // Shift+Delete cuts instead.
        if (SelLength() == 0) {
            if (caret_ >= TextLength()) return;
            SetSelection(caret_, caret_ + 1);
        }
        if (shift.Contains(ssShift)) Perform(WM_CUT, 0, 0);
        else UserReplaceSelection("");
        break;
    case VK_INSERT:
        // Shift+Insert pastes and Ctrl+Insert copies, both through the message handlers.
        if (shift.Contains(ssShift)) Perform(WM_PASTE, 0, 0);
        else if (shift.Contains(ssCtrl)) Perform(WM_COPY, 0, 0);
        break;
    default: break;
    }
}

void TCustomComboBox::HandleChar(uint32_t ch) {
    // The list and owner-draw styles take no free text.
    if (style_ == csDropDownList || style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable) {
        // Control characters are ignored there, except Ctrl+C, which copies.
        if (ch < 0x20 && ch != CharCopy) return;
        if (ch == CharCopy) {
            Perform(WM_COPY, 0, 0);
            return;
        }
        // No free text: the first item that starts with the typed character is chosen.
        const std::string typed = Utf8(ch);
        // Each typed character searches again from the first item, so typing the same letter twice
        // finds the same item, and UserChoose then does nothing.
        for (int i = 0; i < items_->Count(); ++i) {
            const std::string item = items_->Get(i);
            if (item.size() < typed.size()) continue;
            bool same = true;
            // Bytes are compared with ASCII letters case-insensitive, so typing "b" matches an
            // item "Banana".
            for (size_t k = 0; k < typed.size() && same; ++k) same = AsciiUpper(item[k]) == AsciiUpper(typed[k]);
            if (same) {
                UserChoose(i);
                return;
            }
        }
        return;
    }
    switch (ch) {
    // Backspace with no selection selects the character before the caret and deletes it; at
    // position 0 it does nothing.
    case CharBack:
        if (SelLength() == 0) {
            if (caret_ == 0) return;
            SetSelection(caret_ - 1, caret_);
        }
        UserReplaceSelection("");
        return;
    case CharCopy: Perform(WM_COPY, 0, 0); return;
    case CharCut: Perform(WM_CUT, 0, 0); return;
    case CharPaste: Perform(WM_PASTE, 0, 0); return;
    default: break;
    }
    // Other control characters and DEL are not inserted.
    if (ch < 0x20 || ch == 0x7F) return;
    UserReplaceSelection(Utf8(ch));
}

// ---- Painting ----

void TCustomComboBox::PaintWindow(HDC DC) {
    // canvas_ draws on DC only for this paint; release ends that binding on return.
    canvas_->SetPaintHandle(DC);
    TCanvasRelease release(canvas_.get());
    Paint(canvas_.get());
}

void TCustomComboBox::Paint(TCanvas* canvas) {
    HDC dc = canvas->Handle();
    canvas->Font->Assign(Font());
    // The field: a sunken edge around a window-coloured area.
    TRect outer = Rect(0, 0, Width(), std::min(Height(), EditHeight()));
    // The sunken edge covers only the field's height, so the csSimple list below gets its own
    // edge.
    DrawEdge(dc, outer, EDGE_SUNKEN, BF_RECT);
    TRect field = FieldRect();
    canvas->Brush->SetStyle(bsSolid);
    canvas->Brush->SetColor(Color());
    canvas->FillRect(field);

    // The selection shows while the control has the focus or its list is open.
    const bool showSelection = Focused() || droppedDown_;
    const int textLeft = field.Left + TextMargin;
    const int textTop = field.Top + TextMargin;
    const std::string text = Text();
    canvas->Brush->SetStyle(bsClear);
    if (OwnerDraw()) {
        // The chosen item drawn by its owner inside the field, highlighted while focused.
        const TRect item = Rect(field.Left + 1, field.Top + 1, field.Right - 1, field.Bottom - 1);
        // The owner gets the rectangle inside the field with odComboBoxEdit, plus selected and
        // focused while the selection shows; the font is assigned again afterwards, dropping the
        // highlight text colour.
        TOwnerDrawState state{odComboBoxEdit};
        if (showSelection) state.Include(odSelected).Include(odFocused);
        canvas->Brush->SetStyle(bsSolid);
        canvas->Brush->SetColor(showSelection ? clHighlight : Color());
        if (showSelection) canvas->Font->SetColor(clHighlightText);
        DrawItem(itemIndex_, item, state);
        canvas->Font->Assign(Font());
    } else if (style_ == csDropDownList && showSelection) {
        // The whole field shows the chosen item highlighted.
        TRect hl = Rect(field.Left + 1, field.Top + 1, field.Right - 1, field.Bottom - 1);
        // A drop-down list with the selection showing fills the whole field with the highlight
        // behind its text.
        canvas->Brush->SetStyle(bsSolid);
        canvas->Brush->SetColor(clHighlight);
        canvas->FillRect(hl);
        canvas->Font->SetColor(clHighlightText);
        canvas->Brush->SetStyle(bsClear);
        canvas->TextRect(field, textLeft, textTop, text);
    } else {
        canvas->TextRect(field, textLeft, textTop, text);
        // The caret is a 1-pixel bar drawn only when focused with no selection, at the width of
        // the text before it, and skipped when that falls past the field.
        if (Focused() && SelLength() == 0) {
            // The caret: a one-pixel line in the text colour before the character at its position.
            const int x = textLeft + canvas->TextWidth(text.substr(0, ByteOffset(text, caret_)));
            if (x < field.Right) {
                canvas->Brush->SetStyle(bsSolid);
                canvas->Brush->SetColor(Font()->Color());
                canvas->FillRect(Rect(x, textTop, x + 1, std::min(textTop + itemHeight_, field.Bottom)));
                canvas->Brush->SetStyle(bsClear);
            }
        }
        // The selected part is filled with the highlight and its text drawn again over it in the
        // highlight text colour, clipped to the field.
        if (showSelection && SelLength() > 0) {
            const size_t from = ByteOffset(text, SelStart());
            const size_t to = ByteOffset(text, SelStart() + SelLength());
            const int x0 = textLeft + canvas->TextWidth(text.substr(0, from));
            const int x1 = textLeft + canvas->TextWidth(text.substr(0, to));
            TRect sel = Rect(x0, textTop, std::min(x1, field.Right), textTop + itemHeight_);
            IntersectRect(sel, sel, field);
            canvas->Brush->SetStyle(bsSolid);
            canvas->Brush->SetColor(clHighlight);
            canvas->FillRect(sel);
            canvas->Font->SetColor(clHighlightText);
            canvas->Brush->SetStyle(bsClear);
            canvas->TextRect(sel, x0, textTop, text.substr(from, to - from));
        }
    }

    if (style_ != csSimple) {
        // The button: a raised face with a small downward arrow in its middle.
        TRect button = ButtonRect();
        // While dropped the button is drawn sunken and its arrow shifted one pixel right and down.
        DrawEdge(dc, button, droppedDown_ ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
        const int cx = (button.Left + button.Right) / 2 + (droppedDown_ ? 1 : 0);
        const int cy = (button.Top + button.Bottom) / 2 - 1 + (droppedDown_ ? 1 : 0);
        canvas->Brush->SetStyle(bsSolid);
        canvas->Brush->SetColor(Enabled() ? clBtnText : clGrayText);
        // Four rows of widths 7, 5, 3 and 1 make the downward triangle, its first row two pixels
        // above the button's middle.
        for (int row = 0; row < 4; ++row)
            canvas->FillRect(Rect(cx - 3 + row, cy - 1 + row, cx + 4 - row, cy + row));
    } else if (Height() > EditHeight()) {
        // The simple style shows its list below the field, always.
        TRect list = Rect(0, EditHeight(), Width(), Height());
        // BF_ADJUST shrinks list to the area inside the edge, which the items then fill.
        DrawEdge(dc, list, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        canvas->Brush->SetStyle(bsSolid);
        canvas->Brush->SetColor(Color());
        canvas->FillRect(list);
        // Items are drawn from the first with the fixed ItemHeight, stopping at the bottom; the
        // last visible line is clipped to the list.
        for (int i = 0; i < items_->Count(); ++i) {
            TRect line = Rect(list.Left, list.Top + i * itemHeight_, list.Right, list.Top + (i + 1) * itemHeight_);
            if (line.Top >= list.Bottom) break;
            IntersectRect(line, line, list);
            canvas->Brush->SetStyle(bsSolid);
            canvas->Brush->SetColor(i == itemIndex_ ? clHighlight : Color());
            canvas->FillRect(line);
            canvas->Font->Assign(Font());
            if (i == itemIndex_) canvas->Font->SetColor(clHighlightText);
            canvas->Brush->SetStyle(bsClear);
            canvas->TextRect(line, line.Left + TextMargin, line.Top, items_->Get(i));
        }
    }
}

} // namespace vcl
