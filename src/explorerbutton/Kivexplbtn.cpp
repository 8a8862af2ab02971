/*
 * Implements the explorer button declared in Kivexplbtn.h, together with the unit's shared state
 * and its start-up and registration. Property setters store a value and then repaint, reset the
 * press state through GetLost, or, for group members, update sibling buttons through
 * ForEachSibling. Paint gets its geometry from CurrentLayout, which caches both the caption
 * measurement and the computed layout. It then draws either a captured screen background or a
 * solid fill, then the checker pattern, then the disabled, pressed or normal contents. Size and
 * move messages copy the size into the current preset and make a transparent button capture its
 * background again in a new window. The unit's Initialization and Finalization register the two
 * classes through a run-once counter.
 */
#include "Kivexplbtn.h"

#include <memory>
#include <vector>

#include "controls/Forms.h"

namespace kiv {

// Starts true and stays true when the version query throws; DrawTheText adds an end ellipsis only
// while it is true.
bool bool_Version95 = true;
// A single checker bitmap shared by all buttons; Paint builds it lazily through CreatePattern and
// any button's destructor frees it.
vcl::TBitmap* pattern = nullptr;
TKIVExplorerPopup* CurrentPopup = nullptr;
// Cleared by a button's destructor only when it names that button.
TKIVExplorerButton* CurrentButton = nullptr;

void DetectWindowsVersion() {
    bool_Version95 = true;
    // Any exception from the query or the test leaves the flag at its default of true.
    try {
        TOSVersionInfo info;
        info.dwOSVersionInfoSize = 148;
        GetVersionEx(info);
        bool_Version95 = IsVersion95(info.dwPlatformId, info.dwMajorVersion);
    } catch (...) {
        bool_Version95 = true;
    }
}

// The new bitmap is made before the old one is deleted, so pattern changes in a single store; when
// pattern is null, the delete does nothing.
void CreatePattern() {
    vcl::TBitmap* made = MakeCheckerPattern();
    delete pattern;
    pattern = made;
}

// ---- TKIVExplorerButton ----

const vcl::TClassInfo& TKIVExplorerButton::StaticClassInfo() {
    using C = TKIVExplorerButton;
    using vcl::TControl;
    using vcl::TWinControl;
    // A function-local static, so the record is built on the first call and every later call
    // returns the same one.
    static const vcl::TClassInfo info = [] {
        vcl::ClassBuilder<C> b("TKIVExplorerButton");
        // Cancel uses the same plain field as both getter and setter, so setting it needs no
        // repaint or other follow-up.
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
        // Re-publishes inherited properties and events by name, so they appear alongside the
        // button's own.
        TWinControl::PublishProps(b, {"Font", "OnClick", "OnDblClick", "ParentFont", "ParentShowHint", "ShowHint",
                                      "Visible", "OnDragDrop", "OnDragOver", "PopupMenu", "HelpContext",
                                      "OnMouseMove", "OnMouseDown", "OnMouseUp"});
        // Always written: a new button starts with TabStop True, so a False left out of the file
        // would read back as True.
        b.Prop("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop);
        TWinControl::PublishProps(b, {"TabOrder"});
        // Maps each message id to its handler; each handler that wants the default behaviour
        // passes the message on through DispatchInherited.
        b.Message(vcl::CM_DIALOGKEY, &C::CMDialogKey)
            .Message(vcl::CM_FOCUSCHANGED, &C::CMFocusChanged)
            .Message(vcl::WM_SIZE, &C::WMSize)
            .Message(vcl::WM_MOVE, &C::WMMove)
            .Message(vcl::WM_ERASEBKGND, &C::WMEraseBkgnd)
            .Message(WM_EXPLORERREGENERATE, &C::WMExplorerRegenerate)
            .Message(vcl::CM_SYSCOLORCHANGE, &C::CMSysColorChange)
            .Message(vcl::CM_DIALOGCHAR, &C::CMDialogChar)
            .Message(vcl::WM_RBUTTONUP, &C::WMRButtonUp)
            .Message(vcl::WM_LBUTTONDBLCLK, &C::WMLButtonDblClk)
            .Message(vcl::WM_LBUTTONDOWN, &C::WMLButtonDown)
            .Message(vcl::WM_LBUTTONUP, &C::WMLButtonUp)
            .Message(vcl::CM_MOUSEENTER, &C::CMMouseEnter)
            .Message(vcl::CM_MOUSELEAVE, &C::CMMouseLeave)
            .Message(WM_EXPLORERPOPUPOPEN, &C::WMExplorerPopupOpen);
        return b.Build();
    }();
    return info;
}

TKIVExplorerButton::TKIVExplorerButton(vcl::TComponent* AOwner)
    : vcl::TCustomControl(AOwner), bitmap_(std::make_unique<vcl::TBitmap>()),
      noFocusBitmap_(std::make_unique<vcl::TBitmap>()), disabledBitmap_(std::make_unique<vcl::TBitmap>()),
      grayBitmap_(std::make_unique<vcl::TBitmap>()), backgroundBitmap_(std::make_unique<vcl::TBitmap>()) {
    // The change handlers capture this; the bitmaps they watch are owned by the button and are
    // reset in its destructor.
    bitmap_->OnChange = [this](vcl::TObject* s) { BitmapChange(s); };
    noFocusBitmap_->OnChange = [this](vcl::TObject* s) { NoFocusBitmapChange(s); };
    disabledBitmap_->OnChange = [this](vcl::TObject* s) { DisabledBitmapChange(s); };
    // csCaptureMouse keeps mouse messages arriving while a press is dragged outside; csClickEvents
    // and csDoubleClicks let clicks and double clicks reach the button.
    SetControlStyle({vcl::csCaptureMouse, vcl::csClickEvents, vcl::csSetCaption, vcl::csDoubleClicks});
    SetAlignment(vcl::taCenter);
    SetWidth(50);
    SetHeight(40);
    // A new button dropped in the designer (not one read with its form) gets a caption.
    if (Designing() && !(Owner() && Owner()->Loading())) SetCaption("ExplorerButton");
    // The remaining initial values are the member initialisers (plain stores, no setters).
    SetTabStop(true);
}

// The five bitmaps are freed first, in the body, before the shared pattern is discarded.
TKIVExplorerButton::~TKIVExplorerButton() {
    bitmap_.reset();
    noFocusBitmap_.reset();
    disabledBitmap_.reset();
    grayBitmap_.reset();
    backgroundBitmap_.reset();
    // Any button's destruction discards the shared pattern; the next paint that needs it builds it.
    delete pattern;
    pattern = nullptr;
    // Only this button's own record is cleared; another button's record stays as it is.
    if (CurrentButton == this) CurrentButton = nullptr;
}

// ---- Setters ----

void TKIVExplorerButton::SetDefault(bool Value) {
    default_ = Value;
    // Without a window there is no form focus to recompute; CreateWnd copies default_ into
    // activeDefault_ once the window exists.
    if (!HandleAllocated()) return;
    // Re-sends the focus change for the form's current active control, so every button's
    // CMFocusChanged recomputes activeDefault_ and its push-button style.
    if (vcl::TCustomForm* form = vcl::GetParentForm(this))
        form->Perform(vcl::CM_FOCUSCHANGED, 0, vcl::ToLParam(form->ActiveControl()));
}

void TKIVExplorerButton::SetAlignment(vcl::TAlignment Value) {
    alignment_ = Value;
    Repaint();
}

void TKIVExplorerButton::SetAllowAllUp(bool Value) {
    allowAllUp_ = Value;
    // Group 0 means no group, so the value is shared only inside a real group. Siblings get a
    // plain field store without repainting.
    if (groupIndex_ != 0) ForEachSibling([Value](TKIVExplorerButton* b) { b->allowAllUp_ = Value; });
}

void TKIVExplorerButton::SetBevelStyle(explorer::TBevelStyle Value) {
    bevelStyle_ = Value;
    Repaint();
}

void TKIVExplorerButton::SetNoFocusBitmap(vcl::TBitmap* Value) {
    // Assign fires the bitmap's OnChange, so NoFocusBitmapChange runs before Dormant does here.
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
    // An icon-only button shows no caption, so the caption only feeds the hint and no repaint is
    // needed.
    if (options_.Contains(boIconOnly)) SetHint(StripAmpersands(caption_));
    else Repaint();
}

// Visits the explorer buttons with the same parent and the same groupIndex_, excluding this one;
// without a parent it visits none. Callers check for group 0 themselves.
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
    // Only grouped buttons can stay down, so leaving every group releases the button.
    if (Value == 0 && down_) {
        down_ = false;
        Repaint();
    }
}

void TKIVExplorerButton::SetDown(bool Value) {
    // A button in group 0 never goes down. An unchanged value is ignored, so siblings are only
    // touched on a real change.
    if (Value == down_ || groupIndex_ == 0) return;
    down_ = Value;
    Repaint();
    // Going down releases any sibling that is down, so this setter leaves at most one down button
    // per group. Going up touches only this button.
    if (down_)
        ForEachSibling([](TKIVExplorerButton* b) {
            if (!b->down_) return;
            b->down_ = false;
            b->Repaint();
        });
}

void TKIVExplorerButton::SetDropDown(vcl::TPopupMenu* Value) {
    // Told when the menu goes, whoever owns it: a freed menu is never dropped down (the link stays
    // while the same menu is the right-click menu too).
    if (dropDownMenu_ && dropDownMenu_ != Value && dropDownMenu_ != PopupMenu())
        dropDownMenu_->RemoveFreeNotification(this);
    dropDownMenu_ = Value;
    if (Value) Value->FreeNotification(this);
    // A drop-down menu and an explorer panel exclude each other. Clearing the other one with null
    // cannot recurse back, because each setter clears the other only for a non-null value.
    if (Value) SeTKIVExplorerPopup(nullptr);
    // The mark's look depends on the drop-down, but it is only drawn with boPopupMark.
    if (options_.Contains(boPopupMark)) Invalidate();
}

void TKIVExplorerButton::SetDropDownStyle(TKIVExplorerButtonDropDownStyle Value) {
    if (Value == dropDownStyle_) return;
    dropDownStyle_ = Value;
    // The press and hover state belonged to the old geometry or state, so it is dropped and the
    // button repaints.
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
    // Told when the panel goes, whoever owns it: a freed panel is never opened.
    if (explorerPopup_) explorerPopup_->RemoveFreeNotification(this);
    explorerPopup_ = Value;
    if (Value) Value->FreeNotification(this);
    // Setting a panel clears the drop-down menu, the mirror image of SetDropDown.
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
    // An empty hint takes the stripped caption. When iconOnly is switched off, a hint equal to the
    // stripped caption is treated as the one set here and cleared, while any other hint stays.
    if (Value.Contains(boIconOnly) && Hint().empty()) {
        SetHint(stripped);
        SetShowHint(true);
    } else if (!Value.Contains(boIconOnly) && Hint() == stripped) {
        SetHint("");
        SetShowHint(false);
    }
    // Switching transparency needs a new window so that CreateParams adds or drops
    // WS_EX_TRANSPARENT. Refreshing the parent repaints what lies behind before the next capture.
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
    // The grey image is rebuilt only when it is in use: there is a glyph but no no-focus glyph.
    // While loading, it comes from the IBitmap stream instead.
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

// slot is the stored value of preset owner. The button is resized only when that preset is current
// and the call is not WMSize copying the size back, which would resize again.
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
    // Applies the new preset's stored pair; the resulting WMSize copies the same values back into
    // that pair, which leaves them unchanged.
    SetBounds(Left(), Top(), presets_.Width(Value), presets_.Height(Value));
}

// ---- Methods ----

void TKIVExplorerButton::Click() { inherited::Click(); }

void TKIVExplorerButton::SetButtonStyle(bool ADefault) {
    if (!HandleAllocated()) return;
    const vcl::LONG_PTR style = ADefault ? vcl::BS_DEFPUSHBUTTON : vcl::BS_PUSHBUTTON;
    vcl::HWND h = Handle();
    // The low four bits of the window style hold the button type. The message is sent only on a
    // change, and an lParam of 1 asks for a redraw.
    if ((vcl::GetWindowLong(h, vcl::GWL_STYLE) & 0xF) != style) vcl::SendMessage(h, vcl::BM_SETSTYLE, style, 1);
}

void TKIVExplorerButton::GetLost() {
    // Down is the group's state, so only an ungrouped button loses it here.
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

// A grey image is generated only in the designer, where IBitmap stores it in the form. At run time
// it is read back from the form rather than rebuilt.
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
    // The disabled glyph is shown only while the button is disabled, so there is nothing to
    // repaint otherwise.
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
    // Forgets a menu or panel that is being freed, so it is never dropped down or opened.
    if (AComponent == dropDownMenu_) dropDownMenu_ = nullptr;
    if (AComponent == explorerPopup_) explorerPopup_ = nullptr;
}

void TKIVExplorerButton::CreateWnd() {
    inherited::CreateWnd();
    // Each new window starts with the design-time Default. paintedSinceCreate_ false keeps the
    // size and move messages of window creation from recreating the window again.
    activeDefault_ = default_;
    paintedSinceCreate_ = false;
}

void TKIVExplorerButton::CreateParams(vcl::TCreateParams& Params) {
    inherited::CreateParams(Params);
    // The transparent style is used only outside the designer, matching the transparent test in
    // Paint.
    if (options_.Contains(boTransparent) && !Designing()) Params.ExStyle |= vcl::WS_EX_TRANSPARENT;
    paintedSinceCreate_ = false;
}

// Fills a layout input from the current state and returns ComputeLayout's result. Both the caption
// measurement and the layout are cached and reused while their inputs stay equal.
TButtonLayout TKIVExplorerButton::CurrentLayout(vcl::TCanvas* C, std::string& Text) {
    TLayoutInput in;
    in.Width = Width();
    in.Height = Height();
    in.DropDownStyle = dropDownStyle_;
    in.Alignment = alignment_;
    in.Layout = layout_;
    in.ButtonSize = buttonSize_;
    if (!bitmap_->Empty()) {
        in.BitmapWidth = bitmap_->Width();
        in.BitmapHeight = bitmap_->Height();
    }
    in.HasCaption = !options_.Contains(boIconOnly) && !caption_.empty();
    in.PopupMark = options_.Contains(boPopupMark);
    in.WordWrap = options_.Contains(boWordWrap);
    in.HasMenu = dropDownMenu_ != nullptr;
    in.HasPopup = explorerPopup_ != nullptr;
    if (in.HasCaption) {
        // The whole caption is measured and drawn, however long it is.
        Text = caption_;
        // The measuring width is the face width less 4; for ddsOffice the face excludes the arrow
        // part.
        vcl::TRect R{0, 0, FaceWidthOf(in.Width, dropDownStyle_) - 4, 0};
        const unsigned flags = static_cast<unsigned>(alignment_) | (in.WordWrap ? vcl::DT_WORDBREAK : 0u);
        // The canvas font's device font measures the caption (the one DrawText will draw with).
        vcl::HFONT font = C->Font->Handle();
        const vcl::text::Face* face = font ? &font->Face() : nullptr;
        // Reuse needs the same device face, flags, width limit and caption. The stored SharedFace
        // keeps the face alive, so its address cannot be reused by another face while the cache
        // compares against it.
        if (face && measured_.Face.get() == face && measured_.Flags == flags && measured_.Limit == R.Right &&
            measured_.Text == caption_) {
            // Keeps Text the same as a fresh measurement would leave it, since ComputeExtent
            // appends a space when word wrap is on.
            if (in.WordWrap) Text += ' '; // as ComputeExtent leaves it
            R.Right = measured_.Right;
            R.Bottom = measured_.Bottom;
        } else {
            const int limit = R.Right;
            ComputeExtent(Text, R, C);
            measured_ = {caption_, flags, limit, face ? font->SharedFace() : nullptr, R.Right, R.Bottom};
        }
        in.MeasuredW = R.Right;
        in.MeasuredH = R.Bottom;
    }
    // A full layout pass runs only when some part of the input has changed since the last call.
    if (!layoutValid_ || !(in == layoutInput_)) {
        layoutCached_ = ComputeLayout(in);
        layoutInput_ = in;
        layoutValid_ = true;
    }
    return layoutCached_;
}

namespace {
unsigned CaptionAlignFlag(vcl::TAlignment a) {
    // Any alignment other than left or right justify is centred.
    return a == vcl::taLeftJustify ? vcl::DT_LEFT : a == vcl::taRightJustify ? vcl::DT_RIGHT : vcl::DT_CENTER;
}
} // namespace

// DT_CALCRECT measures without drawing and returns the text height in R. The space appended for
// word wrap changes the caller's Text.
int TKIVExplorerButton::ComputeExtent(std::string& Text, vcl::TRect& R, vcl::TCanvas* Canvas) {
    unsigned flags = CaptionAlignFlag(alignment_);
    if (options_.Contains(boWordWrap)) {
        flags |= vcl::DT_WORDBREAK;
        Text += ' ';
    }
    flags |= vcl::DT_CALCRECT;
    return vcl::DrawText(Canvas->Handle(), Text, &R, flags);
}

void TKIVExplorerButton::DrawTheText(vcl::TCanvas* Canvas, const vcl::TRect& Rect, const std::string& Text) {
    unsigned flags = CaptionAlignFlag(alignment_);
    if (options_.Contains(boWordWrap)) flags |= vcl::DT_WORDBREAK;
    // The ellipsis is requested only while bool_Version95 holds.
    if (bool_Version95) flags |= vcl::DT_END_ELLIPSIS;
    captionText_.Draw(Canvas->Handle(), Text, Rect, flags);
}

void TKIVExplorerButton::DrawDisabledText(vcl::TCanvas* Canvas, const vcl::TRect& Rect, const std::string& Text) {
    Canvas->Brush->SetStyle(vcl::bsClear);
    Canvas->Font->SetColor(vcl::clBtnHighlight);
    // A highlight copy is drawn one pixel down and right, then the shadow colour is drawn on top
    // at Rect, giving an etched look.
    DrawTheText(Canvas, {Rect.Left + 1, Rect.Top + 1, Rect.Right + 1, Rect.Bottom + 1}, Text);
    Canvas->Font->SetColor(vcl::clBtnShadow);
    DrawTheText(Canvas, Rect, Text);
}

void TKIVExplorerButton::DrawOutline(vcl::TCanvas* Canvas, bool Pressed) {
    if (!options_.Contains(boShowBevel)) return;
    const int W = Width(), H = Height(), F = FaceWidthOf(W, dropDownStyle_);
    const bool raised = bevelStyle_ == explorer::bsRaised;
    const vcl::TColor light = vcl::clBtnHighlight, dark = vcl::clBtnShadow;
    // Raised and not pressed gives a light top-left and dark bottom-right; pressing swaps them,
    // and the lowered style inverts both cases.
    const vcl::TColor topLeft = raised ? (Pressed ? dark : light) : (Pressed ? light : dark);
    Canvas->Pen->SetColor(topLeft);
    Canvas->MoveTo(0, H - 1);
    Canvas->LineTo(0, 0);
    Canvas->LineTo(F - 1, 0);
    Canvas->Pen->SetColor(topLeft == light ? dark : light);
    Canvas->LineTo(F - 1, H - 1);
    Canvas->LineTo(0, H - 1);
    if (dropDownStyle_ != ddsOffice) return;
    // The arrow part has its own pressed look, which follows only its own press or an open
    // drop-down.
    const bool arrowPressed = dropDownPressed_ || popupShown_;
    const vcl::TColor arrowTopLeft = (arrowPressed && !raised) || (!arrowPressed && raised) ? light : dark;
    Canvas->Pen->SetColor(arrowTopLeft);
    Canvas->MoveTo(F, H - 1);
    Canvas->LineTo(F, 0);
    Canvas->LineTo(W - 1, 0);
    Canvas->Pen->SetColor(arrowTopLeft == light ? dark : light);
    Canvas->LineTo(W - 1, H - 1);
    // The line ends at F - 1, so the bottom edge also closes under the face's right line.
    Canvas->LineTo(F - 1, H - 1);
}

void TKIVExplorerButton::DrawPopupMark(vcl::TCanvas* Canvas, int X, int Y) {
    // The mark takes the current font colour, so it follows the text colour, including
    // unselectedFontColor_ when the button is not hot.
    const vcl::TColor color = Canvas->Font->Color();
    ForEachPopupMarkPixel(X, Y, dropDownStyle_, [&](int x, int y) { Canvas->SetPixels(x, y, color); });
}

bool TKIVExplorerButton::Obscured() {
    const int W = Width(), H = Height();
    vcl::HWND own = Handle();
    // Checks four points one pixel inside the corners; any point that belongs to another window
    // counts as obscured. A window covering only the middle is not detected.
    for (vcl::TPoint p : {vcl::TPoint{1, 1}, vcl::TPoint{W - 2, 1}, vcl::TPoint{W - 2, H - 2}, vcl::TPoint{1, H - 2}})
        if (vcl::WindowFromPoint(ClientToScreen(p)) != own) return true;
    return false;
}

void TKIVExplorerButton::Regenerate() {
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{regenerating_};
    regenerating_ = true;
    // Changes the size and changes it back; the WMSize in between runs InvalidateCapture, which
    // makes a transparent button recreate its window and capture again.
    SetWidth(Width() + 1);
    vcl::Application->ProcessMessages();
    SetWidth(Width() - 1);
}

void TKIVExplorerButton::CaptureBackground() {
    const int W = Width(), H = Height();
    const vcl::TPoint p = ClientToScreen(vcl::TPoint{0, 0});
    backgroundBitmap_->SetSize(W, H);
    // If the screen context is missing or the size is zero, the bitmap is resized but left
    // unfilled.
    const vcl::TWindowDC screen(nullptr, vcl::GetDC(nullptr));
    if (screen.Get() && W > 0 && H > 0)
        vcl::BitBlt(backgroundBitmap_->Canvas->Handle(), 0, 0, W, H, screen.Get(), p.X, p.Y, vcl::SRCCOPY);
}

void TKIVExplorerButton::Paint() {
    using namespace vcl;
    const int W = Width(), H = Height();
    // A hidden button being regenerated draws nothing, but still counts as painted so that a later
    // size or move still recaptures.
    if (regenerating_ && !Visible() && !Designing()) {
        paintedSinceCreate_ = true;
        return;
    }
    const bool transparent = options_.Contains(boTransparent) && !Designing();
    if (transparent && !backgroundCaptured_) {
        // An obscured capture from the last paint that is clear now: the pixels are captured
        // afresh in a new window through the posted regeneration.
        if (captureObscured_ && !Obscured()) {
            captureObscured_ = false;
            // The window cannot be recreated inside its own paint (the paint's device context
            // goes with it): the regeneration runs as soon as this paint has ended.
            vcl::PostMessage(Handle(), WM_EXPLORERREGENERATE, 0, 0);
            return;
        }
        CaptureBackground();
        if (!Obscured()) {
            backgroundCaptured_ = true;
            captureObscured_ = false;
        } else {
            captureObscured_ = true; // used once, captured again at the next paint
        }
    }

    // Drawn straight onto the paint's context: the window layer keeps every window's pixels in a
    // frame buffer that reaches the screen only after the paint, so a buffer of our own would only
    // add a copy.
    TCanvas* C = Canvas();
    // A zero-size button draws nothing but still makes its bitmaps dormant and counts as painted.
    if (W > 0 && H > 0) {
        if (transparent) {
            C->CopyRect({0, 0, W, H}, backgroundBitmap_->Canvas, {0, 0, W, H});
        } else {
            C->Brush->SetStyle(bsSolid);
            C->Brush->SetColor(Parent() ? Parent()->Brush()->Color() : clBtnFace);
            C->FillRect({0, 0, W, H});
        }
        const int F = FaceWidthOf(W, dropDownStyle_);
        // The checker covers only the face, F pixels wide, never the ddsOffice arrow part.
        if (down_ && options_.Contains(boShowDownPattern)) {
            if (!pattern) CreatePattern();
            // The checker starts at the button's corner wherever the button is drawn.
            HDC dc = C->Handle();
            // ToSurface gives the corner's position on the drawing surface; the context's origin
            // is subtracted to get the brush origin for SetBrushOrgEx.
            const TPoint corner = dc->ToSurface(0, 0);
            TPoint oldOrg;
            SetBrushOrgEx(dc, corner.X - dc->Origin().X, corner.Y - dc->Origin().Y, &oldOrg);
            C->Brush->SetBitmap(pattern);
            C->FillRect({0, 0, F, H});
            C->Brush->SetBitmap(nullptr); // the shared pattern may go with another button
            SetBrushOrgEx(dc, oldOrg.X, oldOrg.Y, nullptr);
        }
        C->Brush->SetStyle(bsClear);
        C->Font->Assign(Font());

        std::string text;
        TButtonLayout L = CurrentLayout(C, text);
        const bool hasCaption = !options_.Contains(boIconOnly) && !caption_.empty();
        const bool hasGlyph = !bitmap_->Empty();

        if (Designing()) {
            C->Pen->SetColor(clBlack);
            C->Pen->SetStyle(psSolid);
            C->Brush->SetStyle(bsClear);
            C->Rectangle(0, 0, F, H);
            if (dropDownStyle_ == ddsOffice) C->Rectangle(F, 0, W, H);
        }

        TRect textRect = L.TextRect;
        // Pressed means held with the mouse inside, an open whole-button drop-down, or down.
        const bool pressed = (mainPressed_ && mouseInside_) || (popupShown_ && dropDownStyle_ == ddsIExplorer) || down_;
        if (!ownEnabled_) {
            if (down_) DrawOutline(C, true);
            if (!disabledBitmap_->Empty()) DrawTransparentBitmap(C, disabledBitmap_.get(), L.GlyphX, L.GlyphY);
            else DrawDisabledBitmap(C, L.GlyphX, L.GlyphY, bitmap_.get());
            if (hasCaption) DrawDisabledText(C, textRect, text);
        } else if (pressed) {
            // The glyph and mark move by offset for either bevel, but the text moves only on a
            // raised bevel.
            const int offset = options_.Contains(boNoDepress) ? 0 : 1;
            DrawOutline(C, true);
            if (bevelStyle_ == explorer::bsRaised && !options_.Contains(boNoDepress)) OffsetRect(textRect, 1, 1);
            if (hasCaption) DrawTheText(C, textRect, text);
            if (hasGlyph) {
                DrawTransparentBitmap(C, bitmap_.get(), L.GlyphX + offset, L.GlyphY + offset);
                if (L.MarkBeside)
                    DrawPopupMark(C, bitmap_->Width() + L.GlyphX + 3 + offset, L.GlyphY + L.GlyphH / 2 + offset);
            } else if (L.MarkBeside) {
                DrawPopupMark(C, L.TextX + L.TextW + 3 + offset, L.TextY + L.TextH / 2 + offset);
            }
        } else {
            const bool hot = mouseInside_ || popupShown_;
            if (hot) DrawOutline(C, false);
            else C->Font->SetColor(unselectedFontColor_);
            // An idle lowered button shows its text one pixel down and right, just as a pressed
            // raised one does.
            if (bevelStyle_ == explorer::bsLowered) OffsetRect(textRect, 1, 1);
            if (hasCaption) DrawTheText(C, textRect, text);
            if (hasGlyph) {
                TBitmap* glyph = bitmap_.get();
                // A mono-display button away from the mouse shows the supplied no-focus glyph if
                // there is one, otherwise the grey image.
                if (!hot && options_.Contains(boMonoDisplay))
                    glyph = !noFocusBitmap_->Empty() ? noFocusBitmap_.get() : grayBitmap_.get();
                DrawTransparentBitmap(C, glyph, L.GlyphX, L.GlyphY);
                if (L.MarkBeside) DrawPopupMark(C, bitmap_->Width() + L.GlyphX + 3, L.GlyphY + L.GlyphH / 2);
            } else if (L.MarkBeside) {
                DrawPopupMark(C, L.TextX + L.TextW + 3, L.TextY + L.TextH / 2);
            }
        }
        if (dropDownStyle_ == ddsOffice) {
            // The arrow moves one pixel right and down while pressed; for W 50 and H 40 it is
            // drawn at (42, 21) instead of (41, 20).
            if (dropDownPressed_ || popupShown_) DrawPopupMark(C, W - 8, H / 2 + 1);
            else DrawPopupMark(C, W - 9, H / 2);
        }
    }
    // Each non-empty bitmap is made dormant again after use.
    for (TBitmap* b : {bitmap_.get(), disabledBitmap_.get(), noFocusBitmap_.get(), grayBitmap_.get(),
                       backgroundBitmap_.get()})
        if (!b->Empty()) b->Dormant();
    paintedSinceCreate_ = true;
}

// ---- Message handlers ----

void TKIVExplorerButton::CMDialogKey(vcl::TMessage& Message) {
    vcl::TWMKey key(Message);
    // Enter counts only for the current default, and Escape only for a Cancel button.
    const bool wanted = (key.CharCode == vcl::VK_RETURN && activeDefault_) || (key.CharCode == vcl::VK_ESCAPE && Cancel);
    // CanFocus is the platform's test and does not see the button's own Enabled: a disabled
    // button must not click from the keyboard either.
    if (wanted && vcl::KeyDataToShiftState(key.KeyData).Empty() && ownEnabled_ && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    DispatchInherited(&StaticClassInfo(), Message);
}

void TKIVExplorerButton::CMFocusChanged(vcl::TMessage& Message) {
    auto* sender = vcl::FromLParam<vcl::TWinControl>(Message.LParam);
    // When focus is on an explorer button, only that button looks like the default; with focus
    // anywhere else, each button falls back to its own Default.
    if (auto* button = dynamic_cast<TKIVExplorerButton*>(sender)) activeDefault_ = button == this;
    else activeDefault_ = default_;
    SetButtonStyle(activeDefault_);
    DispatchInherited(&StaticClassInfo(), Message);
}

void TKIVExplorerButton::WMSize(vcl::TMessage& Message) {
    DispatchInherited(&StaticClassInfo(), Message);
    InvalidateCapture();
    // Copy the size into the pair of the current preset, so that switching presets later
    // restores it.
    syncingSize_ = true;
    // presets_.Width returns the current preset's stored value itself. For example, bsSmall
    // resized to 30 by 25 makes SmallWidth 30 and SmallHeight 25, while syncingSize_ stops
    // SetPresetWidth from resizing again.
    SetPresetWidth(buttonSize_, presets_.Width(buttonSize_), Width());
    SetPresetHeight(buttonSize_, presets_.Height(buttonSize_), Height());
    syncingSize_ = false;
}

void TKIVExplorerButton::InvalidateCapture() {
    // A transparent button that moved or changed size after a paint captures its background again
    // in a new window.
    if (options_.Contains(boTransparent) && paintedSinceCreate_ && !Designing()) {
        backgroundCaptured_ = false;
        RecreateWnd();
    }
}

void TKIVExplorerButton::WMMove(vcl::TMessage& Message) {
    DispatchInherited(&StaticClassInfo(), Message);
    InvalidateCapture();
}

void TKIVExplorerButton::WMExplorerRegenerate(vcl::TMessage&) { Regenerate(); }

// Returning 1 reports the background as erased.
void TKIVExplorerButton::WMEraseBkgnd(vcl::TMessage& Message) {
    // Paint covers the whole client area: nothing to erase, no flicker.
    Message.Result = 1;
}

void TKIVExplorerButton::CMSysColorChange(vcl::TMessage& Message) {
    // The grey image holds resolved system colours: rebuild it with the new scheme, then paint
    // anew (a transparent button also captures again).
    if (noFocusBitmap_->Empty()) CreateGrayscaleBitmap(grayBitmap_.get(), bitmap_.get());
    Regenerate();
    DispatchInherited(&StaticClassInfo(), Message);
}

} // namespace kiv

namespace kiv::Kivexplbtn {

namespace {

// Initialization runs StartUp and Finalization runs ShutDown only at the transitions of this
// counter, so nested calls do no repeated work.
vcl::TUnitInit unitState; // the unit's run-once counter, zero when the library is mapped

// The classes the unit makes known to the class registry while it is initialised.
const std::vector<vcl::TClass>& UnitClasses() {
    // Built once, on first use, so Initialization and Finalization pass the same list.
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

// The counter decides whether this call is the first one, which runs StartUp.
void Initialization() { unitState.Initialize(UnitClasses(), &StartUp); }
void Finalization() { unitState.Finalize(UnitClasses(), &ShutDown); }

// One RegisterComponents call per class, in this order.
void Register() {
    // Two calls on the same palette page register the button first, then the panel.
    vcl::RegisterComponents("Brantwick", {&TKIVExplorerButton::StaticClassInfo()});
    vcl::RegisterComponents("Brantwick", {&TKIVExplorerPopup::StaticClassInfo()});
}

const vcl::TUnitInit& UnitState() { return unitState; }

} // namespace kiv::Kivexplbtn
