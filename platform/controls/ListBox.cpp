/*
 * Keeps a list box's strings and draws, scrolls and selects them as a windowed control.
 * TListBoxStrings stores the items and, after each insert, delete, clear, text change or end of an
 * update, calls back into its TCustomListBox. The list box then keeps itemIndex_ and topIndex_ in
 * range, refreshes the scroll bar and repaints. Rows are laid out downward from topIndex_ using
 * HeightOf, and that same walk drives painting, hit testing, MakeVisible and scroll limits.
 * Keyboard, wheel and mouse messages reach DefaultHandler, which moves the selection through
 * UserSelect. The class descriptions publish the properties, and TListBox is registered when the
 * program starts.
 */
#include "controls/ListBox.h"

#include <algorithm>

#include "core/ClassRegistry.h"
#include "graphics/Bitmap.h"
#include "graphics/DeviceContext.h"
#include "graphics/MemoryCanvas.h"
#include "windowing/ScrollBar.h"

namespace vcl {

// ---- Class descriptions ----

const TClassInfo& TListBoxStrings::StaticClassInfo() {
    // Built once, on the first call, as a function-local static.
    static const TClassInfo info = ClassBuilder<TListBoxStrings>("TListBoxStrings").Build();
    return info;
}

const TClassInfo& TCustomListBox::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TCustomListBox>("TCustomListBox")
                                       .Message(CM_FONTCHANGED, &TCustomListBox::CMFontChanged)
                                       .Message(CM_CTL3DCHANGED, &TCustomListBox::CMCtl3DChanged)
                                       .Build();
    return info;
}

const TClassInfo& TListBox::StaticClassInfo() {
    // The last values given to Prop and PublishProp (bsSingle, clWindow, 13, false, lbStandard,
    // ParentColor 0, TabStop 1) match what the constructor and the fields start with.
    static const TClassInfo info = [] {
        using L = TCustomListBox;
        ClassBuilder<TListBox> b("TListBox");
        PublishProps(b, {"Align"});
        b.Prop("BorderStyle", TypeInfoTBorderStyle(), &L::BorderStyle, &L::SetBorderStyle, bsSingle);
        PublishProp(b, "Color", clWindow);
        PublishProps(b, {"Ctl3D", "DragCursor", "DragMode", "Enabled", "Font"});
        b.Prop("IntegralHeight", &L::IntegralHeight, &L::SetIntegralHeight, false);
        b.Prop("ItemHeight", &L::ItemHeight, &L::SetItemHeight, 13);
        b.Prop("Items", &L::Items, &L::SetItems);
        // A list box starts with its own colour, so ParentColor is off unless the file says otherwise.
        PublishProp(b, "ParentColor", 0);
        PublishProps(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"});
        b.Prop("Sorted", &L::Sorted, &L::SetSorted, false);
        b.Prop("Style", &L::Style, &L::SetStyle, lbStandard);
        PublishProps(b, {"TabOrder"});
        PublishProp(b, "TabStop", 1);
        PublishProps(b, {"Visible"});
        PublishProps(b, {"OnClick", "OnDblClick", "OnDragDrop", "OnDragOver"});
        b.template Event<TDrawItemEvent>("OnDrawItem", &L::OnDrawItem);
        PublishProps(b, {"OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
        b.template Event<TMeasureItemEvent>("OnMeasureItem", &L::OnMeasureItem);
        PublishProps(b, {"OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
        return b.Build();
    }();
    return info;
}
// Registers the TListBox description during static initialization.
static TClassRegistration registerListBox(TListBox::StaticClassInfo());

// ---- TListBoxStrings ----

void TListBoxStrings::CheckIndex(int index, bool allowEnd) const {
    // allowEnd lets Insert accept Count, which appends. With 3 items Insert takes 0..3 and the
    // rest take 0..2. On an empty list the limit is -1, so every index fails except 0 for Insert.
    const int limit = allowEnd ? Count() : Count() - 1;
    if (index < 0 || index > limit) Error("List index out of bounds", index);
}

std::string TListBoxStrings::Get(int index) const {
    CheckIndex(index, false);
    return items_[static_cast<size_t>(index)].Text;
}

void TListBoxStrings::Put(int index, const std::string& s) {
    CheckIndex(index, false);
    items_[static_cast<size_t>(index)].Text = s;
    // Text changes go through ItemsChanged so the list repaints; PutObject only stores the
    // pointer.
    listBox_->ItemsChanged();
}

TObject* TListBoxStrings::GetObject(int index) const {
    CheckIndex(index, false);
    return items_[static_cast<size_t>(index)].Object;
}

void TListBoxStrings::PutObject(int index, TObject* obj) {
    CheckIndex(index, false);
    items_[static_cast<size_t>(index)].Object = obj;
}

void TListBoxStrings::Insert(int index, const std::string& s) {
    CheckIndex(index, true);
    // A new item starts with height 0. ItemInserted measures it when the style is variable owner
    // draw.
    items_.insert(items_.begin() + index, Item{s, nullptr, 0});
    // Insert puts the string at the given index even in a sorted list; only Add looks for the
    // sorted place.
    listBox_->ItemInserted(index);
}

void TListBoxStrings::Delete(int index) {
    CheckIndex(index, false);
    // The item is erased before the list box is told, so MaxTopIndex already sees the smaller
    // count.
    items_.erase(items_.begin() + index);
    listBox_->ItemDeleted(index);
}

void TListBoxStrings::Clear() {
    items_.clear();
    listBox_->ItemsCleared();
}

int TListBoxStrings::Add(const std::string& s) {
    int index = Count();
    if (listBox_->Sorted()) {
        // This needs the list to be in order already, which SortItems ensures when Sorted is
        // switched on. upper_bound with CompareText goes past equal strings: adding "BANANA" to
        // "apple", "Banana", "banana" gives index 3.
        auto it = std::upper_bound(items_.begin(), items_.end(), s,
                                   [](const std::string& v, const Item& item) { return CompareText(v, item.Text) < 0; });
        index = static_cast<int>(it - items_.begin());
    }
    Insert(index, s);
    return index;
}

int TListBoxStrings::IndexOf(const std::string& s) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (CompareText(items_[i].Text, s) == 0) return static_cast<int>(i);
    return -1;
}

void TListBoxStrings::SetUpdateState(bool updating) {
    // ItemsChanged does nothing while UpdateCount is above zero, so this call refreshes the list
    // once when updating ends.
    if (!updating) listBox_->ItemsChanged();
}

// ---- TCustomListBox ----

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TListBoxStrings>(this)),
      canvas_(std::make_unique<TControlCanvas>()) {
    // The list box reports clicks itself (on a selection change), not on every button release.
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
    canvas_->SetControl(this);
    // Goes through this class's SetBounds override, so integral height and the top index clamp
    // apply from the start.
    SetBounds(Left(), Top(), 121, 97);
    SetTabStop(true);
    SetColor(clWindow);
    SetParentColor(false);
}

TCustomListBox::~TCustomListBox() {
    // The canvas may hold a context of this window: let it go before the window does.
    canvas_->FreeHandle();
}

void TCustomListBox::SetSorted(bool value) {
    if (sorted_ == value) return;
    sorted_ = value;
    // Switching sorting off leaves the current order as it is.
    if (sorted_) SortItems();
}

void TCustomListBox::SortItems() {
    auto& v = items_->items_;
    // The selected item stays selected wherever the sort puts it.
    std::vector<size_t> order(v.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The sort works on indices so the old selected index can be found afterwards, and it is
    // stable so case-insensitively equal strings keep their order. Example: "b", "A", "a" gives
    // order 1, 2, 0, and a selection at 0 moves to 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return CompareText(v[a].Text, v[b].Text) < 0; });
    std::vector<TListBoxStrings::Item> sorted;
    sorted.reserve(v.size());
    int newIndex = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        if (static_cast<int>(order[i]) == itemIndex_) newIndex = static_cast<int>(i);
        sorted.push_back(std::move(v[order[i]]));
    }
    v = std::move(sorted);
    // No position equals -1, so no selection stays none. Heights move with their items, and
    // topIndex_ is left as it was.
    itemIndex_ = newIndex;
    Invalidate();
}

void TCustomListBox::SetStyle(TListBoxStyle value) {
    if (style_ == value) return;
    style_ = value;
    if (style_ == lbOwnerDrawVariable)
        for (int i = 0; i < items_->Count(); ++i) MeasureItem(i, items_->items_[static_cast<size_t>(i)].Height);
    UpdateScrollBar();
    Invalidate();
}

int TCustomListBox::ItemHeight() const {
    // Without a window, or in owner draw, the stored value is returned even though a standard list
    // lays out with the font height.
    if (style_ == lbStandard && handle_) return EffectiveItemHeight();
    return itemHeight_;
}

void TCustomListBox::SetItemHeight(int value) {
    if (value < 1 || itemHeight_ == value) return;
    itemHeight_ = value;
    // Repeats SetBounds with the same size so ApplyIntegralHeight rounds again with the new item
    // height.
    if (integralHeight_) SetBounds(Left(), Top(), Width(), Height());
    UpdateScrollBar();
    Invalidate();
}

int TCustomListBox::EffectiveItemHeight() const {
    if (style_ != lbStandard) return itemHeight_;
    // The cache is cleared by CMFontChanged. A 1x1 bitmap measures "Wg" in the control's font, and
    // the height is kept at least 1 so divisions and layout loops stay valid.
    if (fontHeight_ < 0) {
        TBitmap probe(1, 1);
        probe.Canvas->Font->Assign(Font());
        fontHeight_ = std::max(1, probe.Canvas->TextHeight("Wg"));
    }
    return fontHeight_;
}

int TCustomListBox::HeightOf(int index) const {
    // index must be a valid item. The floor of 1 keeps layout loops moving on an unmeasured item.
    if (style_ == lbOwnerDrawVariable) return std::max(1, items_->items_[static_cast<size_t>(index)].Height);
    return EffectiveItemHeight();
}

void TCustomListBox::SetItemIndex(int value) {
    // Fires no OnClick; only UserSelect does.
    if (value < 0 || value >= items_->Count()) value = -1;
    if (itemIndex_ == value) return;
    itemIndex_ = value;
    if (value >= 0) MakeVisible(value);
    Invalidate();
}

int TCustomListBox::MaxTopIndex() const {
    // The top index that puts the last item at the bottom of the client area.
    const int clientHeight = ClientHeight();
    int top = items_->Count();
    int used = 0;
    while (top > 0 && used + HeightOf(top - 1) <= clientHeight) used += HeightOf(--top);
    return std::min(top, std::max(0, items_->Count() - 1));
}

void TCustomListBox::SetTopIndex(int value) {
    value = std::clamp(value, 0, MaxTopIndex());
    if (topIndex_ == value) return;
    topIndex_ = value;
    UpdateScrollBar();
    Invalidate();
}

void TCustomListBox::UpdateScrollBar() {
    // The flag stops re-entry while showing or hiding the bar resizes the client area. Reset
    // clears it on every way out, exceptions included.
    if (!HandleAllocated() || updatingScrollBar_) return;
    updatingScrollBar_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{updatingScrollBar_};
    const int count = items_->Count();
    const int maxTop = MaxTopIndex();
    // The page is what is left of the list from the last top: then the thumb's end is the list's.
    if (maxTop > 0) {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = count - 1;
        // Example: 5 items with maxTop 2 give range 0..4, page 3 and a position of at most 2, so a
        // thumb at 2 covers items 2..4.
        info.nPage = static_cast<UINT>(count - maxTop);
        info.nPos = topIndex_;
        ShowScrollBar(handle_, SB_VERT, 1);
        SetScrollInfo(handle_, SB_VERT, info, 1);
    } else {
        // maxTop 0: everything fits, or there is a single item.
        ShowScrollBar(handle_, SB_VERT, 0);
    }
}

void TCustomListBox::Scroll(int request) {
    // One row less than a full page keeps a row of context. PageCount uses the fixed item height,
    // so for variable heights it is an estimate.
    const int page = std::max(1, PageCount() - 1);
    switch (request) {
    case SB_LINEUP: SetTopIndex(topIndex_ - 1); break;
    case SB_LINEDOWN: SetTopIndex(topIndex_ + 1); break;
    case SB_PAGEUP: SetTopIndex(topIndex_ - page); break;
    case SB_PAGEDOWN: SetTopIndex(topIndex_ + page); break;
    case SB_TOP: SetTopIndex(0); break;
    case SB_BOTTOM: SetTopIndex(MaxTopIndex()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The whole position, not the 16 bits the message carries.
        SCROLLINFO info;
        info.fMask = SIF_TRACKPOS;
        // nTrackPos is read from the bar because the message's position is limited to 16 bits.
        if (GetScrollInfo(handle_, SB_VERT, info)) SetTopIndex(info.nTrackPos);
        break;
    }
    default: break;
    }
}

void TCustomListBox::SetIntegralHeight(bool value) {
    if (integralHeight_ == value) return;
    integralHeight_ = value;
    // Switching it off leaves the current height as it is.
    if (integralHeight_) SetBounds(Left(), Top(), Width(), Height());
}

void TCustomListBox::SetBorderStyle(TBorderStyle value) {
    // Other border styles are ignored.
    if (value != bsNone && value != bsSingle) return;
    if (borderStyle_ == value) return;
    borderStyle_ = value;
    // The border comes from CreateParams, so only a new window shows it; the frame then changes
    // the integral height.
    if (HandleAllocated()) RecreateWnd();
    if (integralHeight_) SetBounds(Left(), Top(), Width(), Height());
}

int TCustomListBox::FrameWidth() const {
    if (borderStyle_ != bsSingle) return 0;
    // Matches CreateParams: WS_EX_CLIENTEDGE with Ctl3D, WS_BORDER without.
    return Ctl3D() ? 2 : 1;
}

void TCustomListBox::ApplyIntegralHeight(int& height) const {
    if (!integralHeight_ || style_ == lbOwnerDrawVariable) return;
    const int frame = 2 * FrameWidth();
    const int ih = EffectiveItemHeight();
    // Example: height 100, frame 4, item height 13: 96 / 13 = 7 rows, so the height becomes 95. A
    // height of 10 still gets one row: 17.
    const int rows = std::max(1, (height - frame) / ih);
    height = frame + rows * ih;
}

void TCustomListBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Rounded before the base class stores the bounds.
    ApplyIntegralHeight(AHeight);
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The new client height can lower MaxTopIndex.
    topIndex_ = std::clamp(topIndex_, 0, MaxTopIndex());
    UpdateScrollBar();
}

void TCustomListBox::CreateWnd() {
    TWinControl::CreateWnd();
    // UpdateScrollBar does nothing until the handle exists, so it runs again here.
    UpdateScrollBar();
}

void TCustomListBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    if (borderStyle_ == bsSingle) {
        if (Ctl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
        else Params.Style |= WS_BORDER;
    }
}

void TCustomListBox::CMFontChanged(TMessage& m) {
    TWinControl::CMFontChanged(m);
    // Must come before SetBounds so integral height rounds with the new font's height.
    fontHeight_ = -1;
    if (integralHeight_) SetBounds(Left(), Top(), Width(), Height());
    UpdateScrollBar();
    Invalidate();
}

void TCustomListBox::CMCtl3DChanged(TMessage& m) {
    TWinControl::CMCtl3DChanged(m);
    // Ctl3D switches CreateParams between a client edge and WS_BORDER, so the window is rebuilt.
    if (borderStyle_ == bsSingle && HandleAllocated()) RecreateWnd();
}

TRect TCustomListBox::ItemRect(int Index) const {
    const int width = ClientWidth();
    int y = 0;
    // y is measured from topIndex_. Example: top 2, rows of 13: Index 4 gives 26 and Index 0 gives
    // -26.
    if (Index >= topIndex_) {
        for (int i = topIndex_; i < Index; ++i) y += HeightOf(i);
    } else {
        for (int i = Index; i < topIndex_; ++i) y -= HeightOf(i);
    }
    // An index outside the items gets a row of the fixed item height.
    const int h = Index >= 0 && Index < items_->Count() ? HeightOf(Index) : EffectiveItemHeight();
    return TRect{0, y, width, y + h};
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const {
    const int count = items_->Count();
    // Points beside or above the client area hit nothing; points below the last item fall out of
    // the loop.
    if (Pos.X >= 0 && Pos.X < ClientWidth() && Pos.Y >= 0) {
        int y = 0;
        for (int i = topIndex_; i < count; ++i) {
            const int h = HeightOf(i);
            if (Pos.Y < y + h) return i;
            y += h;
        }
    }
    return Existing ? -1 : count;
}

void TCustomListBox::MakeVisible(int Index) {
    if (Index < 0 || Index >= items_->Count()) return;
    // An item above the top becomes the top.
    if (Index < topIndex_) {
        SetTopIndex(Index);
        return;
    }
    // Move the top down until the item's bottom fits, but never past the item itself.
    const int clientHeight = ClientHeight();
    int top = topIndex_;
    int bottom = 0;
    for (int i = top; i <= Index; ++i) bottom += HeightOf(i);
    while (bottom > clientHeight && top < Index) bottom -= HeightOf(top++);
    SetTopIndex(top);
}

int TCustomListBox::PageCount() const {
    const int ih = std::max(1, EffectiveItemHeight());
    return std::max(1, ClientHeight() / ih);
}

void TCustomListBox::ItemInserted(int index) {
    // An insert at or before the selection pushes the selection down by one.
    if (style_ == lbOwnerDrawVariable) MeasureItem(index, items_->items_[static_cast<size_t>(index)].Height);
    if (itemIndex_ >= index) ++itemIndex_;
    ItemsChanged();
}

void TCustomListBox::ItemDeleted(int index) {
    // Deleting the selected item clears the selection.
    if (itemIndex_ == index) itemIndex_ = -1;
    else if (itemIndex_ > index) --itemIndex_;
    topIndex_ = std::clamp(topIndex_, 0, MaxTopIndex());
    ItemsChanged();
}

void TCustomListBox::ItemsCleared() {
    // A cleared list has no selection and starts at the top.
    itemIndex_ = -1;
    topIndex_ = 0;
    ItemsChanged();
}

void TCustomListBox::ItemsChanged() {
    if (items_->UpdateCount() > 0) return;
    UpdateScrollBar();
    Invalidate();
}

void TCustomListBox::UserSelect(int index) {
    const int count = items_->Count();
    if (count == 0) return;
    // Callers may pass -1 or Count (VK_UP on the first item, VK_DOWN on the last); the clamp keeps
    // them on an end item. MakeVisible runs even when nothing changes, and Click fires only on a
    // change.
    index = std::clamp(index, 0, count - 1);
    MakeVisible(index);
    if (index == itemIndex_) return;
    SetItemIndex(index);
    Click();
}

static TPoint PointOf(LPARAM l) {
    // Going through short keeps the negative coordinates a captured pointer reports left of or
    // above the window.
    return TPoint{static_cast<short>(l & 0xFFFF), static_cast<short>((l >> 16) & 0xFFFF)};
}

void TCustomListBox::TrackTo(TPoint p) {
    const int count = items_->Count();
    if (count == 0) return;
    // Above the top or below the last shown row the list scrolls by one item a move.
    if (p.Y < 0) {
        // While tracking, a pointer above the list selects the item before the top, which scrolls
        // by one.
        UserSelect(std::max(0, topIndex_ - 1));
        return;
    }
    if (p.Y >= ClientHeight()) {
        int last = topIndex_;
        // last is the last fully shown row. Selecting the one after it makes MakeVisible scroll
        // down one item.
        for (int y = 0, i = topIndex_; i < count && y + HeightOf(i) <= ClientHeight(); y += HeightOf(i), ++i) last = i;
        UserSelect(std::min(count - 1, last + 1));
        return;
    }
    // X is pulled into the client area so a pointer beside the list still picks its row; below the
    // last item -1 is returned and ignored.
    const int index = ItemAtPos(TPoint{std::clamp(p.X, 0, std::max(0, ClientWidth() - 1)), p.Y}, true);
    if (index >= 0) UserSelect(index);
}

void TCustomListBox::DefaultHandler(TMessage& message) {
    // What the system's list box does on its own, after the control's handlers had their turn.
    switch (message.Msg) {
    case WM_GETDLGCODE:
        // Arrows and characters come to the control instead of serving dialog navigation.
        message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    case WM_KEYDOWN: {
        const int page = std::max(1, PageCount() - 1);
        const int current = itemIndex_;
        switch (static_cast<WORD>(message.WParam)) {
        // With no selection, both VK_UP and VK_DOWN select item 0. Page keys move by page, and
        // UserSelect clamps, so VK_NEXT from 3 with page 5 on 6 items selects 5. VK_END on an
        // empty list passes -1, which UserSelect ignores.
        case VK_UP: UserSelect(current < 0 ? 0 : current - 1); break;
        case VK_DOWN: UserSelect(current + 1); break;
        case VK_HOME: UserSelect(0); break;
        case VK_END: UserSelect(items_->Count() - 1); break;
        case VK_PRIOR: UserSelect(current < 0 ? 0 : current - page); break;
        case VK_NEXT: UserSelect(current < 0 ? 0 : current + page); break;
        default: break;
        }
        message.Result = 0;
        return;
    }
    case WM_CHAR: {
        // Type-ahead: the next item after the selection that starts with the character, from
        // the top again after the last one.
        const char typed = static_cast<char>(message.WParam);
        const int count = items_->Count();
        // Control characters do not search.
        if (static_cast<unsigned char>(typed) < ' ' || count == 0) return;
        const std::string key(1, typed);
        for (int step = 1; step <= count; ++step) {
            // Example: 4 items, selection 2: steps visit 3, 0, 1 and then 2, so the current item
            // comes last. With no selection: 0, 1, 2, 3.
            const int i = ((itemIndex_ < 0 ? -1 : itemIndex_) + step + count) % count;
            const std::string text = items_->Get(i);
            if (!text.empty() && CompareText(text.substr(0, 1), key) == 0) {
                UserSelect(i);
                break;
            }
        }
        return;
    }
    case WM_VSCROLL:
        // The low word of WParam is the scroll request.
        Scroll(static_cast<WORD>(message.WParam));
        message.Result = 0;
        return;
    case WM_MOUSEWHEEL: {
        // Three items a notch (120 units), up for a positive turn.
        const int delta = static_cast<short>((message.WParam >> 16) & 0xFFFF);
        // Example: delta 120 moves the top up 3 and -240 moves it down 6. A delta of 30 gives 90 /
        // 120 = 0, so no scroll.
        SetTopIndex(topIndex_ - delta * 3 / 120);
        message.Result = 0;
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The base handler runs first, then focus moves to the list before the click selects.
        TWinControl::DefaultHandler(message);
        if (CanFocus() && !Focused()) SetFocus();
        const int index = ItemAtPos(PointOf(message.LParam), true);
        if (index >= 0) UserSelect(index);
        // The selection follows the pointer until the button goes up.
        tracking_ = true;
        SetMouseCapture(true);
        return;
    }
    case WM_MOUSEMOVE:
        TWinControl::DefaultHandler(message);
        if (tracking_) TrackTo(PointOf(message.LParam));
        return;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        TWinControl::DefaultHandler(message);
        if (tracking_) {
            tracking_ = false;
            // After WM_CAPTURECHANGED the capture is already gone, so it is not released again.
            if (message.Msg != WM_CAPTURECHANGED && MouseCapture()) SetMouseCapture(false);
        }
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TWinControl::DefaultHandler(message);
        Invalidate(); // the focus rectangle comes or goes
        return;
    default:
        break;
    }
    // Messages not handled above go to the base handler.
    TWinControl::DefaultHandler(message);
}

void TCustomListBox::MeasureItem(int Index, int& Height) {
    // Starts from the stored item height, which OnMeasureItem may change.
    Height = itemHeight_;
    OnMeasureItem(this, Index, Height);
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    // A standard list always draws itself; owner draw without OnDrawItem falls back to text.
    if (style_ != lbStandard && OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    canvas_->FillRect(Rect);
    if (Index < items_->Count()) canvas_->TextOut(Rect.Left + 2, Rect.Top, items_->Get(Index));
}

void TCustomListBox::PaintWindow(HDC DC) {
    canvas_->SetPaintHandle(DC);
    TCanvasRelease release(canvas_.get());
    const int count = items_->Count();
    const int clientHeight = ClientHeight();
    const bool focused = Focused();
    int y = 0;
    // Rows run from the top until one starts at or below the bottom; the last row may be cut off.
    for (int i = topIndex_; i < count && y < clientHeight; ++i) {
        const TRect r{0, y, ClientWidth(), y + HeightOf(i)};
        y = r.Bottom;
        TOwnerDrawState state;
        if (i == itemIndex_) state.Include(odSelected);
        if (focused && i == itemIndex_) state.Include(odFocused);
        if (!Enabled()) state.Include(odDisabled);
        // The canvas starts every item afresh from the control's font and brush.
        canvas_->Font->Assign(Font());
        canvas_->Brush->Assign(Brush());
        if (state.Contains(odSelected)) {
            canvas_->Brush->SetColor(clHighlight);
            canvas_->Font->SetColor(clHighlightText);
        }
        // A disabled standard list box writes its items in grey (owner draw decides itself).
        if (style_ == lbStandard && !Enabled()) canvas_->Font->SetColor(clGrayText);
        DrawItem(i, r, state);
        // Drawn after the item so the focus rectangle lies on top of it.
        if (state.Contains(odFocused)) canvas_->DrawFocusRect(r);
    }
}

} // namespace vcl
