#include "Kivfontlistbox.h"

#include <vector>

namespace kiv {

using namespace vcl;

namespace {

// Holds a list's BeginUpdate for one scope: EndUpdate runs on every way out, exceptions included.
class TUpdateScope {
public:
    explicit TUpdateScope(TStrings* strings) : strings_(strings) { strings_->BeginUpdate(); }
    ~TUpdateScope() { strings_->EndUpdate(); }
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
    TStrings* strings_;
};

// A font made from a description, deleted when the owner goes (also when drawing throws).
class TFontOwner {
public:
    explicit TFontOwner(const LOGFONT& lf) : font_(CreateFontIndirect(&lf)) {}
    TFontOwner(const TFontOwner&) = delete;
    TFontOwner& operator=(const TFontOwner&) = delete;
    ~TFontOwner() {
        if (font_) DeleteObject(font_);
    }
    HFONT Get() const { return font_; }

private:
    HFONT font_;
};

// Selects an object into a context and selects the one it replaced back on the way out, so the
// created font is no longer selected when its owner deletes it.
class TSelection {
public:
    TSelection(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    TSelection(const TSelection&) = delete;
    TSelection& operator=(const TSelection&) = delete;
    ~TSelection() {
        if (old_) SelectObject(dc_, old_);
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

} // namespace

std::string LimitFaceName(const std::string& text) {
    if (text.size() <= FaceNameCapacity) return text;
    size_t end = FaceNameCapacity;
    // Back off over continuation bytes so that no character is cut in half.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

const TClassInfo& TKIVFontListBox::StaticClassInfo() {
    static const TClassInfo info = [] {
        using C = TKIVFontListBox;
        ClassBuilder<C> b("TKIVFontListBox");
        PublishProps(b, {"Align"});
        b.Prop("BorderStyle", TypeInfoTBorderStyle(), &C::BorderStyle, &C::SetBorderStyle, bsSingle);
        PublishProp(b, "Color", clWindow);
        PublishProps(b, {"Ctl3D", "DragMode", "DragCursor", "Enabled", "Font"});
        // Both always stored: a form carries the list of the machine it was designed on, which the
        // stored TTonly and UseItemFont replace while it loads.
        b.Prop("Items", &C::Items, &C::SetItems);
        b.Prop("ItemIndex", &C::ItemIndex, &C::SetItemIndex);
        b.Prop("IntegralHeight", &C::IntegralHeight, &C::SetIntegralHeight, false);
        PublishProp(b, "ParentColor", 0);
        PublishProps(b, {"ParentCtl3D", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder"});
        PublishProp(b, "TabStop", 1);
        PublishProps(b, {"Visible", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter",
                         "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
        // No default declared: form files always hold both.
        b.Prop("TTonly", &C::TTonly, &C::SetTTOnly);
        b.Prop("UseItemFont", &C::UseItemFont, &C::SetUseItemFont);
        return b.Build();
    }();
    return info;
}

TKIVFontListBox::TKIVFontListBox(TComponent* AOwner)
    : TCustomListBox(AOwner), FMarkBitmap(std::make_unique<TBitmap>()),
      FMeasureCanvas(std::make_unique<TControlCanvas>()) {
    SetSorted(true);
    SetStyle(lbOwnerDrawFixed);
    SetItemHeight(16);
    FMarkBitmap->SetHeight(12);
    FMarkBitmap->SetWidth(12);
    FMeasureCanvas->SetControl(this);
}

TKIVFontListBox::~TKIVFontListBox() {
    FMarkBitmap.reset();
    // The measuring canvas may hold a context of this window: it goes before the window does.
    FMeasureCanvas.reset();
}

void TKIVFontListBox::CreateWnd() {
    inherited::CreateWnd();
    FontFill(false);
}

void TKIVFontListBox::SetTTOnly(bool Value) {
    FTTonly = Value;
    FontFill(true);
    if (Value) TrueTypeFilter();
}

void TKIVFontListBox::SetUseItemFont(bool Value) {
    FUseItemFont = Value;
    SetTTOnly(FTTonly);
}

void TKIVFontListBox::FontFill(bool clearFirst) {
    TStrings* items = Items();
    const TUpdateScope update(items);
    if (clearFirst) items->Clear();
    items->Assign(Screen->Fonts());
    for (int i = 0; i < items->Count();) {
        if (items->Get(i) == "Default") items->Delete(i); // the same position is looked at again
        else ++i;
    }
    SetItemIndex(0);
}

void TKIVFontListBox::TrueTypeFilter() {
    TStrings* items = Items();
    const TUpdateScope update(items);
    for (int i = 0; i < items->Count();) {
        if (IsTrueType(i)) ++i;
        else items->Delete(i); // the list's rule decides the selection of a deleted first entry
    }
}

bool TKIVFontListBox::IsTrueType(int Index) {
    LOGFONT lf;
    lf.lfHeight = 10;
    lf.lfWidth = 10;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfFaceName = LimitFaceName(Items()->Get(Index));
    const TFontOwner font(lf);
    if (!font.Get()) return false;
    TEXTMETRIC tm;
    if (HandleAllocated()) {
        // The list box's own context, as the component measures with it.
        HDC dc = FMeasureCanvas->Handle();
        const TSelection selected(dc, font.Get());
        if (!GetTextMetrics(dc, &tm)) return false;
    } else {
        // Before the window exists (a form being read): the answer is the same on a screen
        // context, and asking for the window here would create it in the middle of the fill.
        const TWindowDC screen(nullptr, GetDC(nullptr));
        if (!screen.Get()) return false;
        const TSelection selected(screen.Get(), font.Get());
        if (!GetTextMetrics(screen.Get(), &tm)) return false;
    }
    return (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}

void TKIVFontListBox::DrawLetterT(int a, int b, TColor c) {
    TCanvas* canvas = FMarkBitmap->Canvas;
    canvas->Pen->SetColor(c);
    canvas->Pen->SetWidth(1);
    canvas->MoveTo(a, b); // the top bar and its right serif
    canvas->LineTo(a + 7, b);
    canvas->LineTo(a + 7, b + 3);
    canvas->MoveTo(a, b); // the left serif
    canvas->LineTo(a, b + 3);
    canvas->MoveTo(a + 1, b); // one pixel each, inside the top bar
    canvas->LineTo(a + 1, b + 1);
    canvas->MoveTo(a + 6, b);
    canvas->LineTo(a + 6, b + 1);
    canvas->MoveTo(a + 3, b); // the stem, two pixels wide
    canvas->LineTo(a + 3, b + 8);
    canvas->MoveTo(a + 4, b);
    canvas->LineTo(a + 4, b + 8);
    canvas->MoveTo(a + 1, b + 8); // the foot
    canvas->LineTo(a + 6, b + 8);
}

void TKIVFontListBox::DrawTT(TColor Color) {
    TCanvas* canvas = FMarkBitmap->Canvas;
    canvas->Brush->SetStyle(bsSolid);
    canvas->Brush->SetColor(Color);
    canvas->FillRect(TRect{0, 0, 12, 12});
    DrawLetterT(0, 0, clGray);
    DrawLetterT(4, 3, clBlack);
}

void TKIVFontListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState) {
    if (!FMarkBitmap) return; // being destroyed
    TCanvas* canvas = Canvas();
    const std::string text = Items()->Get(Index);
    std::unique_ptr<TFontOwner> itemFont;
    std::unique_ptr<TSelection> selected;
    if (FUseItemFont) {
        const TFontStyles style = Font()->Style();
        LOGFONT lf;
        lf.lfHeight = Font()->Height();
        lf.lfWidth = 0;
        lf.lfWeight = style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = style.Contains(fsItalic) ? 1 : 0;
        lf.lfUnderline = style.Contains(fsUnderline) ? 1 : 0;
        lf.lfStrikeOut = style.Contains(fsStrikeOut) ? 1 : 0;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfFaceName = LimitFaceName(text);
        itemFont = std::make_unique<TFontOwner>(lf);
        // Reading the handle makes the canvas's own font, pen and brush current first, so the
        // text below is written in the selected face and not in the canvas font.
        HDC dc = canvas->Handle();
        if (itemFont->Get()) selected = std::make_unique<TSelection>(dc, itemFont->Get());
    }
    canvas->FillRect(Rect);
    if (IsTrueType(Index)) {
        DrawTT(canvas->Brush->Color());
        canvas->Draw(Rect.Left + 2, Rect.Top + 2, FMarkBitmap.get());
    }
    canvas->TextOut(Rect.Left + 16, Rect.Top, text);
    selected.reset(); // the remembered font goes back before the created one is deleted
    itemFont.reset();
}

} // namespace kiv

namespace kiv::Kivfontlistbox {

namespace {

vcl::TUnitInit unitState; // the unit's run-once counter, zero when the library is mapped

// The classes the unit makes known to the class registry while it is initialised.
const std::vector<vcl::TClass>& UnitClasses() {
    static const std::vector<vcl::TClass> classes = {
        &TKIVFontListBox::StaticClassInfo(),
    };
    return classes;
}

// The unit's start-up work, run by the first initialisation in the process.
void StartUp() {}

// The unit's shut-down work, run by the finalisation that brings the counter back to zero.
void ShutDown() {}

} // namespace

void Initialization() { unitState.Initialize(UnitClasses(), &StartUp); }
void Finalization() { unitState.Finalize(UnitClasses(), &ShutDown); }

// One RegisterComponents call per class, in this order.
void Register() { vcl::RegisterComponents("Brantwick", {&TKIVFontListBox::StaticClassInfo()}); }

const vcl::TUnitInit& UnitState() { return unitState; }

} // namespace kiv::Kivfontlistbox
