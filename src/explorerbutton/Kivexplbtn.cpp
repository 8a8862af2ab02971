#include "Kivexplbtn.h"

#include <memory>
#include <vector>

#include "controls/Forms.h"

namespace kiv {

bool bool_Version95 = true;
vcl::TBitmap* pattern = nullptr;
TKIVExplorerPopup* CurrentPopup = nullptr;
TKIVExplorerButton* CurrentButton = nullptr;

void DetectWindowsVersion() {
    bool_Version95 = true;
    try {
        TOSVersionInfo info;
        info.dwOSVersionInfoSize = 148;
        GetVersionEx(info);
        bool_Version95 = IsVersion95(info.dwPlatformId, info.dwMajorVersion);
    } catch (...) {
        bool_Version95 = true;
    }
}

void CreatePattern() {
    vcl::TBitmap* made = MakeCheckerPattern();
    delete pattern;
    pattern = made;
}

// ---- TKIVExplorerPopup ----

const vcl::TClassInfo& TKIVExplorerPopup::StaticClassInfo() {
    using C = TKIVExplorerPopup;
    static const vcl::TClassInfo info = [] {
        vcl::ClassBuilder<C> b("TKIVExplorerPopup");
        b.Prop("Undockable", &C::Undockable, &C::SetUndockable, true)
            .Prop("UndockThreshold", &C::UndockThreshold, &C::UndockThreshold, 10)
            .Prop("Undocked", &C::Undocked, nullptr)
            .Prop("HideInactive", &C::HideInactive, &C::HideInactive, true)
            .Prop("Redockable", &C::Redockable, &C::Redockable, true)
            .Event("OnClose", &C::OnClose)
            .Event("OnOpen", &C::OnOpen)
            .Event("OnUndock", &C::OnUndock);
        vcl::TControl::PublishProps(b, {"Caption", "HelpContext"});
        return b.Build();
    }();
    return info;
}

TKIVExplorerPopup::TKIVExplorerPopup(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) {
    SetControlStyle(ControlStyle() + vcl::csAcceptsControls);
    SetWidth(185);
    SetHeight(41);
}

TKIVExplorerPopup::~TKIVExplorerPopup() {
    if (CurrentPopup == this) CurrentPopup = nullptr;
}

void TKIVExplorerPopup::SetUndockable(bool Value) {
    if (Value == undockable_) return;
    undockable_ = Value;
    Refresh();
}

void TKIVExplorerPopup::Loaded() {
    inherited::Loaded();
    SetVisible(false);
}

// ---- TKIVExplorerButton ----

const vcl::TClassInfo& TKIVExplorerButton::StaticClassInfo() {
    using C = TKIVExplorerButton;
    using vcl::TControl;
    using vcl::TWinControl;
    static const vcl::TClassInfo info = [] {
        vcl::ClassBuilder<C> b("TKIVExplorerButton");
        b.Prop("Cancel", &C::Cancel, &C::Cancel, false)
            .Prop("Default", &C::Default, &C::SetDefault, false)
            .Prop("Alignment", &C::Alignment, &C::SetAlignment, vcl::taCenter)
            .Prop("AllowAllUp", &C::AllowAllUp, &C::SetAllowAllUp, false)
            .Prop("BevelStyle", &C::BevelStyle, &C::SetBevelStyle, explorer::bsRaised)
            .Prop("NoFocusBitmap", &C::NoFocusBitmap, &C::SetNoFocusBitmap)
            .Prop("Bitmap", &C::Bitmap, &C::SetBitmap)
            .Prop("Caption", &C::Caption, &C::SetCaption)
            .Prop("GroupIndex", &C::GroupIndex, &C::SetGroupIndex, 0)
            .Prop("DisabledBitmap", &C::DisabledBitmap, &C::SetDisabledBitmap)
            .Prop("Down", &C::Down, &C::SetDown, false)
            .Prop("DropDownMenu", &C::DropDownMenu, &C::SetDropDown)
            .Prop("DropDownStyle", &C::DropDownStyle, &C::SetDropDownStyle)
            .Prop("Enabled", &C::Enabled, &C::SetEnabled, true)
            .Prop("ExplorerPopup", &C::ExplorerPopup, &C::SeTKIVExplorerPopup)
            .Prop("Layout", &C::Layout, &C::SetLayout, blBitmapTop)
            .Prop("Options", &C::Options, &C::SetOptions)
            .Prop("ShadingType", &C::ShadingType, &C::SetShadingType, stMedium)
            .Prop("UnselectedFontColor", vcl::TypeInfoTColor(), &C::UnselectedFontColor, &C::SetUnselectedFontColor,
                  vcl::clWindowText)
            .Event("OnEnter", &C::OnEnter)
            .Event("OnExit", &C::OnExit)
            .Event("OnDropDownClick", &C::OnDropDownClick)
            .Prop("SmallWidth", &C::SmallWidth, &C::SetSmallWidth, 23)
            .Prop("SmallHeight", &C::SmallHeight, &C::SetSmallHeight, 22)
            .Prop("LargeWidth", &C::LargeWidth, &C::SetLargeWidth, 39)
            .Prop("LargeHeight", &C::LargeHeight, &C::SetLargeHeight, 38)
            .Prop("CustomWidth", &C::CustomWidth, &C::SetCustomWidth)
            .Prop("CustomHeight", &C::CustomHeight, &C::SetCustomHeight)
            .Prop("ButtonSize", &C::ButtonSize, &C::SetButtonSize, bsCustom);
        TWinControl::PublishProps(b, {"Font", "OnClick", "OnDblClick", "ParentFont", "ParentShowHint", "ShowHint",
                                      "Visible", "OnDragDrop", "OnDragOver", "PopupMenu", "HelpContext",
                                      "OnMouseMove", "OnMouseDown", "OnMouseUp", "TabStop", "TabOrder"});
        b.Message(vcl::CM_DIALOGKEY, &C::CMDialogKey)
            .Message(vcl::CM_FOCUSCHANGED, &C::CMFocusChanged)
            .Message(vcl::WM_SIZE, &C::WMSize)
            .Message(vcl::CM_SYSCOLORCHANGE, &C::CMSysColorChange);
        return b.Build();
    }();
    return info;
}

TKIVExplorerButton::TKIVExplorerButton(vcl::TComponent* AOwner)
    : vcl::TCustomControl(AOwner), bitmap_(std::make_unique<vcl::TBitmap>()),
      noFocusBitmap_(std::make_unique<vcl::TBitmap>()), disabledBitmap_(std::make_unique<vcl::TBitmap>()),
      grayBitmap_(std::make_unique<vcl::TBitmap>()), backgroundBitmap_(std::make_unique<vcl::TBitmap>()) {
    bitmap_->OnChange = [this](vcl::TObject* s) { BitmapChange(s); };
    noFocusBitmap_->OnChange = [this](vcl::TObject* s) { NoFocusBitmapChange(s); };
    disabledBitmap_->OnChange = [this](vcl::TObject* s) { DisabledBitmapChange(s); };
    SetControlStyle({vcl::csCaptureMouse, vcl::csClickEvents, vcl::csSetCaption, vcl::csDoubleClicks});
    SetAlignment(vcl::taCenter);
    SetWidth(50);
    SetHeight(40);
    // A new button dropped in the designer (not one read with its form) gets a caption.
    if (Designing() && !(Owner() && Owner()->Loading())) SetCaption("ExplorerButton");
    // The remaining initial values are the member initialisers (plain stores, no setters).
    SetTabStop(true);
}

TKIVExplorerButton::~TKIVExplorerButton() {
    bitmap_.reset();
    noFocusBitmap_.reset();
    disabledBitmap_.reset();
    grayBitmap_.reset();
    backgroundBitmap_.reset();
    // Any button's destruction discards the shared pattern; the next paint that needs it builds it.
    delete pattern;
    pattern = nullptr;
    if (CurrentButton == this) CurrentButton = nullptr;
}

// ---- Setters ----

void TKIVExplorerButton::SetDefault(bool Value) {
    default_ = Value;
    if (!HandleAllocated()) return;
    if (vcl::TCustomForm* form = vcl::GetParentForm(this))
        form->Perform(vcl::CM_FOCUSCHANGED, 0, vcl::ToLParam(form->ActiveControl()));
}

void TKIVExplorerButton::SetAlignment(vcl::TAlignment Value) {
    alignment_ = Value;
    Repaint();
}

void TKIVExplorerButton::SetAllowAllUp(bool Value) {
    allowAllUp_ = Value;
    if (groupIndex_ != 0) ForEachSibling([Value](TKIVExplorerButton* b) { b->allowAllUp_ = Value; });
}

void TKIVExplorerButton::SetBevelStyle(explorer::TBevelStyle Value) {
    bevelStyle_ = Value;
    Repaint();
}

void TKIVExplorerButton::SetNoFocusBitmap(vcl::TBitmap* Value) {
    noFocusBitmap_->Assign(Value);
    if (!noFocusBitmap_->Empty()) noFocusBitmap_->Dormant();
}

void TKIVExplorerButton::SetBitmap(vcl::TBitmap* Value) {
    bitmap_->Assign(Value);
    if (!bitmap_->Empty()) bitmap_->Dormant();
}

void TKIVExplorerButton::SetDisabledBitmap(vcl::TBitmap* Value) {
    disabledBitmap_->Assign(Value);
    if (!disabledBitmap_->Empty()) disabledBitmap_->Dormant();
}

void TKIVExplorerButton::SetCaption(const std::string& Value) {
    caption_ = Value;
    if (options_.Contains(boIconOnly)) SetHint(StripAmpersands(caption_));
    else Repaint();
}

template <class F> void TKIVExplorerButton::ForEachSibling(F f) {
    vcl::TWinControl* parent = Parent();
    if (!parent) return;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* b = dynamic_cast<TKIVExplorerButton*>(parent->Controls(i));
        if (b && b != this && b->groupIndex_ == groupIndex_) f(b);
    }
}

void TKIVExplorerButton::SetGroupIndex(int Value) {
    if (Value == groupIndex_) return;
    groupIndex_ = Value;
    if (Value == 0 && down_) {
        down_ = false;
        Repaint();
    }
}

void TKIVExplorerButton::SetDown(bool Value) {
    if (Value == down_ || groupIndex_ == 0) return;
    down_ = Value;
    Repaint();
    if (down_)
        ForEachSibling([](TKIVExplorerButton* b) {
            if (!b->down_) return;
            b->down_ = false;
            b->Repaint();
        });
}

void TKIVExplorerButton::SetDropDown(vcl::TPopupMenu* Value) {
    dropDownMenu_ = Value;
    if (Value) SeTKIVExplorerPopup(nullptr);
    if (options_.Contains(boPopupMark)) Invalidate();
}

void TKIVExplorerButton::SetDropDownStyle(TKIVExplorerButtonDropDownStyle Value) {
    if (Value == dropDownStyle_) return;
    dropDownStyle_ = Value;
    GetLost();
}

void TKIVExplorerButton::SetEnabled(bool Value) {
    // Kept apart from the platform's enabled state: the window keeps getting input.
    if (Value == ownEnabled_) return;
    ownEnabled_ = Value;
    GetLost();
}

void TKIVExplorerButton::SeTKIVExplorerPopup(TKIVExplorerPopup* Value) {
    if (Value == explorerPopup_) return;
    explorerPopup_ = Value;
    if (Value) SetDropDown(nullptr);
}

void TKIVExplorerButton::SetLayout(TKIVExplorerButtonLayout Value) {
    if (Value == layout_) return;
    layout_ = Value;
    Repaint();
}

void TKIVExplorerButton::SetOptions(TKIVExplorerButtonOptions Value) {
    const TKIVExplorerButtonOptions old = options_;
    options_ = Value;
    // The caption stands in for the hint of a button that shows no caption; a hint typed by the
    // user stays.
    const std::string stripped = StripAmpersands(caption_);
    if (Value.Contains(boIconOnly) && Hint().empty()) {
        SetHint(stripped);
        SetShowHint(true);
    } else if (!Value.Contains(boIconOnly) && Hint() == stripped) {
        SetHint("");
        SetShowHint(false);
    }
    if (old.Contains(boTransparent) != Value.Contains(boTransparent) && !Designing()) {
        backgroundCaptured_ = false;
        RecreateWnd();
        if (Parent()) Parent()->Refresh();
    } else {
        Repaint();
    }
}

void TKIVExplorerButton::SetShadingType(TKIVExplorerButtonShadingType Value) {
    if (Value == shadingType_) return;
    shadingType_ = Value;
    if (!bitmap_->Empty() && noFocusBitmap_->Empty() && !Loading()) {
        CreateGrayscaleBitmap(grayBitmap_.get(), bitmap_.get());
        Repaint();
    }
}

void TKIVExplorerButton::SetUnselectedFontColor(vcl::TColor Value) {
    if (Value == unselectedFontColor_) return;
    unselectedFontColor_ = Value;
    Repaint();
}

void TKIVExplorerButton::SetPresetWidth(TKIVExplorerButtonButtonSize owner, int& slot, int Value) {
    if (Value == slot) return;
    slot = Value;
    if (!syncingSize_ && buttonSize_ == owner) SetWidth(Value);
}

void TKIVExplorerButton::SetPresetHeight(TKIVExplorerButtonButtonSize owner, int& slot, int Value) {
    if (Value == slot) return;
    slot = Value;
    if (!syncingSize_ && buttonSize_ == owner) SetHeight(Value);
}

void TKIVExplorerButton::SetSmallWidth(int Value) { SetPresetWidth(bsSmall, presets_.SmallWidth, Value); }
void TKIVExplorerButton::SetSmallHeight(int Value) { SetPresetHeight(bsSmall, presets_.SmallHeight, Value); }
void TKIVExplorerButton::SetLargeWidth(int Value) { SetPresetWidth(bsLarge, presets_.LargeWidth, Value); }
void TKIVExplorerButton::SetLargeHeight(int Value) { SetPresetHeight(bsLarge, presets_.LargeHeight, Value); }
void TKIVExplorerButton::SetCustomWidth(int Value) { SetPresetWidth(bsCustom, presets_.CustomWidth, Value); }
void TKIVExplorerButton::SetCustomHeight(int Value) { SetPresetHeight(bsCustom, presets_.CustomHeight, Value); }

void TKIVExplorerButton::SetButtonSize(TKIVExplorerButtonButtonSize Value) {
    if (Value == buttonSize_) return;
    buttonSize_ = Value;
    SetBounds(Left(), Top(), presets_.Width(Value), presets_.Height(Value));
}

// ---- Methods ----

void TKIVExplorerButton::Click() { inherited::Click(); }

void TKIVExplorerButton::SetButtonStyle(bool ADefault) {
    if (!HandleAllocated()) return;
    const vcl::LONG_PTR style = ADefault ? vcl::BS_DEFPUSHBUTTON : vcl::BS_PUSHBUTTON;
    vcl::HWND h = Handle();
    if ((vcl::GetWindowLong(h, vcl::GWL_STYLE) & 0xF) != style) vcl::SendMessage(h, vcl::BM_SETSTYLE, style, 1);
}

void TKIVExplorerButton::GetLost() {
    if (groupIndex_ == 0) down_ = false;
    mainPressed_ = false;
    mouseInside_ = false;
    Repaint();
}

void TKIVExplorerButton::CreateGrayscaleBitmap(vcl::TBitmap* Dest, vcl::TBitmap* Source) {
    kiv::CreateGrayscaleBitmap(Dest, Source, shadingType_);
}

void TKIVExplorerButton::DrawTransparentBitmap(vcl::TCanvas* Canvas, vcl::TBitmap* Bitmap, int X, int Y) {
    const vcl::TColor parentColor = Parent() ? Parent()->Brush()->Color() : vcl::clBtnFace;
    kiv::DrawTransparentBitmap(Canvas, Bitmap, X, Y, options_.Contains(boTransparent), buttonSize_, parentColor);
}

void TKIVExplorerButton::DrawDisabledBitmap(vcl::TCanvas* Canvas, int X, int Y, vcl::TBitmap* Bitmap) {
    kiv::DrawDisabledBitmap(Canvas, X, Y, Bitmap, buttonSize_);
}

void TKIVExplorerButton::BitmapChange(vcl::TObject*) {
    if (!bitmap_->Empty() && noFocusBitmap_->Empty() && Designing())
        CreateGrayscaleBitmap(grayBitmap_.get(), bitmap_.get());
    if (!bitmap_->Empty()) bitmap_->Dormant();
    Repaint();
}

void TKIVExplorerButton::NoFocusBitmapChange(vcl::TObject*) {
    if (!bitmap_->Empty() && noFocusBitmap_->Empty() && Designing())
        CreateGrayscaleBitmap(grayBitmap_.get(), bitmap_.get());
    if (!noFocusBitmap_->Empty()) {
        // A supplied no-focus glyph makes the grey image unnecessary.
        grayBitmap_ = std::make_unique<vcl::TBitmap>();
        noFocusBitmap_->Dormant();
    }
    Repaint();
}

void TKIVExplorerButton::DisabledBitmapChange(vcl::TObject*) {
    if (!disabledBitmap_->Empty()) disabledBitmap_->Dormant();
    if (!ownEnabled_) Repaint();
}

void TKIVExplorerButton::DefineProperties(vcl::TFiler& Filer) {
    inherited::DefineProperties(Filer);
    Filer.DefineBinaryProperty(
        "IBitmap", [this](vcl::TStream& s) { ReadIBitmap(s); }, [this](vcl::TStream& s) { WriteIBitmap(s); }, true);
}

void TKIVExplorerButton::ReadIBitmap(vcl::TStream& Stream) {
    // An empty block stands for an empty grey image.
    if (Stream.Size() - Stream.Position() <= 0) {
        grayBitmap_->Assign(nullptr);
        return;
    }
    grayBitmap_->LoadFromStream(Stream);
}

void TKIVExplorerButton::WriteIBitmap(vcl::TStream& Stream) {
    if (!grayBitmap_->Empty()) grayBitmap_->SaveToStream(Stream);
}

void TKIVExplorerButton::Loaded() { inherited::Loaded(); }

void TKIVExplorerButton::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != vcl::opRemove) return;
    if (AComponent == dropDownMenu_) dropDownMenu_ = nullptr;
    if (AComponent == explorerPopup_) explorerPopup_ = nullptr;
}

void TKIVExplorerButton::CreateWnd() {
    inherited::CreateWnd();
    activeDefault_ = default_;
    paintedSinceCreate_ = false;
}

void TKIVExplorerButton::Paint() {
    vcl::TCanvas* canvas = Canvas();
    const vcl::TRect r = ClientRect();
    canvas->Brush->SetStyle(vcl::bsSolid);
    canvas->Brush->SetColor(Parent() ? Parent()->Brush()->Color() : vcl::clBtnFace);
    canvas->FillRect(r);
    int textTop = 0;
    vcl::TBitmap* glyph = ownEnabled_ ? bitmap_.get() : disabledBitmap_.get();
    if (!bitmap_->Empty()) {
        const TGlyphArea area = GlyphDrawArea(buttonSize_, bitmap_->Width(), bitmap_->Height());
        const int x = (r.Width() - area.Width) / 2, y = 3;
        if (ownEnabled_ || !glyph->Empty()) DrawTransparentBitmap(canvas, glyph, x, y);
        else DrawDisabledBitmap(canvas, x, y, bitmap_.get());
        textTop = y + area.Height;
    }
    if (!options_.Contains(boIconOnly) && !caption_.empty()) {
        canvas->Brush->SetStyle(vcl::bsClear);
        canvas->Font->Assign(Font());
        canvas->Font->SetColor(ownEnabled_ ? unselectedFontColor_ : vcl::clGrayText);
        vcl::TRect t{r.Left, textTop, r.Right, r.Bottom};
        vcl::DrawText(canvas->Handle(), caption_, &t, vcl::DT_CENTER | vcl::DT_VCENTER | vcl::DT_SINGLELINE);
    }
    bitmap_->Dormant();
    noFocusBitmap_->Dormant();
    disabledBitmap_->Dormant();
    grayBitmap_->Dormant();
    paintedSinceCreate_ = true;
}

// ---- Message handlers ----

void TKIVExplorerButton::CMDialogKey(vcl::TMessage& Message) {
    vcl::TWMKey key(Message);
    const bool wanted = (key.CharCode == vcl::VK_RETURN && activeDefault_) || (key.CharCode == vcl::VK_ESCAPE && Cancel);
    // CanFocus is the platform's test: it does not see the button's own Enabled.
    if (wanted && vcl::KeyDataToShiftState(key.KeyData).Empty() && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    DispatchInherited(&StaticClassInfo(), Message);
}

void TKIVExplorerButton::CMFocusChanged(vcl::TMessage& Message) {
    auto* sender = vcl::FromLParam<vcl::TWinControl>(Message.LParam);
    if (auto* button = dynamic_cast<TKIVExplorerButton*>(sender)) activeDefault_ = button == this;
    else activeDefault_ = default_;
    SetButtonStyle(activeDefault_);
    DispatchInherited(&StaticClassInfo(), Message);
}

void TKIVExplorerButton::WMSize(vcl::TMessage& Message) {
    DispatchInherited(&StaticClassInfo(), Message);
    // A resized button captures its background again.
    backgroundCaptured_ = false;
    // Copy the size into the pair of the current preset, so that switching presets later
    // restores it.
    syncingSize_ = true;
    SetPresetWidth(buttonSize_, presets_.Width(buttonSize_), Width());
    SetPresetHeight(buttonSize_, presets_.Height(buttonSize_), Height());
    syncingSize_ = false;
}

void TKIVExplorerButton::CMSysColorChange(vcl::TMessage& Message) {
    // The grey image holds resolved system colours: rebuild it with the new scheme.
    if (!bitmap_->Empty() && noFocusBitmap_->Empty()) CreateGrayscaleBitmap(grayBitmap_.get(), bitmap_.get());
    Invalidate();
    DispatchInherited(&StaticClassInfo(), Message);
}

} // namespace kiv

namespace kiv::Kivexplbtn {

namespace {

vcl::TUnitInit unitState; // the unit's run-once counter, zero when the library is mapped

// The classes the unit makes known to the class registry while it is initialised.
const std::vector<vcl::TClass>& UnitClasses() {
    static const std::vector<vcl::TClass> classes = {
        &TKIVExplorerButton::StaticClassInfo(),
        &TKIVExplorerPopup::StaticClassInfo(),
    };
    return classes;
}

// The unit's start-up work, run by the first initialisation in the process: clears the
// shared pattern bitmap and the record of the open drop-down panel and runs the
// operating-system version check.
void StartUp() {
    pattern = nullptr;
    CurrentPopup = nullptr;
    DetectWindowsVersion();
}

// The unit's shut-down work, run by the finalisation that brings the counter back to zero.
void ShutDown() {}

} // namespace

void Initialization() { unitState.Initialize(UnitClasses(), &StartUp); }
void Finalization() { unitState.Finalize(UnitClasses(), &ShutDown); }

// One RegisterComponents call per class, in this order.
void Register() {
    vcl::RegisterComponents("Brantwick", {&TKIVExplorerButton::StaticClassInfo()});
    vcl::RegisterComponents("Brantwick", {&TKIVExplorerPopup::StaticClassInfo()});
}

const vcl::TUnitInit& UnitState() { return unitState; }

} // namespace kiv::Kivexplbtn
