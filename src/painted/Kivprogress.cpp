#include "Kivprogress.h"

#include <cstdint>
#include <vector>

#include "graphics/Bitmap.h"

namespace kiv {

const vcl::TClassInfo& TKIVProgress::StaticClassInfo() {
    static const vcl::TClassInfo info = [] {
        using T = TKIVProgress;
        vcl::ClassBuilder<T> b("TKIVProgress");
        vcl::TControl::PublishProp(b, "Align");
        b.Prop("BevelStyle", &T::BevelStyle, &T::SetBevelStyle, bsLowered);
        b.Prop("BoxColor", vcl::TypeInfoTColor(), &T::BoxColor, &T::SetBoxColor, vcl::clHighlight);
        b.Prop("BoxCount", &T::BoxCount, &T::SetBoxCount, 20);
        b.Prop("BoxWidth", &T::BoxWidth, &T::SetBoxWidth, 12);
        vcl::TControl::PublishProps(b, {"Color", "Enabled"});
        b.Prop("MinValue", &T::MinValue, &T::SetMinValue, 0);
        b.Prop("MaxValue", &T::MaxValue, &T::SetMaxValue, 100);
        vcl::TControl::PublishProps(b, {"ParentColor", "ParentShowHint"});
        b.Prop("Progress", &T::Progress, &T::SetProgress); // always stored
        vcl::TControl::PublishProps(b, {"ShowHint", "Visible"});
        return b.Build();
    }();
    return info;
}

TKIVProgress::TKIVProgress(vcl::TComponent* AOwner) : vcl::TGraphicControl(AOwner) {
    SetControlStyle(ControlStyle() + vcl::csFramed + vcl::csOpaque);
    // Both through the auto-size rule: 243 by 24 with 20 boxes.
    SetWidth(boxWidth_ * boxCount_ + 3);
    SetHeight(24);
}

void TKIVProgress::SetBevelStyle(TBevelStyle value) {
    if (value == bevelStyle_) return;
    const int change = ProgressBevelSizeChange(bevelStyle_, value);
    bevelStyle_ = value;
    // A form file holds Width and Height before BevelStyle, already matching the stored style:
    // while loading the bounds stay as read, so a bar without a bevel keeps its size at every load.
    if (change != 0 && !ComponentState().Contains(vcl::csLoading))
        vcl::TGraphicControl::SetBounds(Left(), Top(), Width() + change, Height() + change);
    Invalidate();
}

void TKIVProgress::SetBoxColor(vcl::TColor value) {
    if (value == boxColor_) return;
    boxColor_ = value;
    Invalidate();
}

void TKIVProgress::SetBoxCount(int value) {
    if (value == boxCount_) return;
    boxCount_ = value < MinBoxCount ? MinBoxCount : value;
    ApplyBoxWidth();
    Invalidate();
}

void TKIVProgress::SetBoxWidth(int value) {
    if (value == boxWidth_) return;
    boxWidth_ = value < MinBoxWidth ? MinBoxWidth : value;
    ApplyBoxWidth();
    Invalidate();
}

void TKIVProgress::ApplyBoxWidth() {
    SetBounds(Left(), Top(), ProgressWidthForBoxes(boxWidth_, boxCount_, bevelStyle_), Height());
}

void TKIVProgress::SetMinValue(int value) {
    if (value == minValue_) return;
    minValue_ = value;
    Refresh();
}

void TKIVProgress::SetMaxValue(int value) {
    if (value == maxValue_) return;
    maxValue_ = value;
    Refresh();
}

void TKIVProgress::SetProgress(int value) {
    if (value == progress_ || value < minValue_ || value > maxValue_) return;
    progress_ = value;
    Refresh();
}

double TKIVProgress::GetPercentDone() const { return ProgressPercentDone(progress_, minValue_, maxValue_); }

void TKIVProgress::AddProgress(int step) {
    const int64_t next = int64_t{progress_} + step;
    if (next < minValue_ || next > maxValue_) return;
    SetProgress(static_cast<int>(next));
}

void TKIVProgress::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    AdjustSize(AWidth, AHeight);
    vcl::TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TKIVProgress::AdjustSize(int& AWidth, int& AHeight) {
    if (ComponentState().Contains(vcl::csLoading)) return;
    const TProgressSize size = ProgressAutoSize(AWidth, AHeight, boxWidth_, bevelStyle_, Align() != vcl::alNone);
    boxCount_ = size.BoxCount;
    AWidth = size.Width;
    AHeight = size.Height;
}

int TKIVProgress::FilledBoxes() const { return ProgressFilledBoxes(GetPercentDone(), boxCount_); }

void TKIVProgress::Paint() {
    const int w = Width(), h = Height();
    if (w <= 0 || h <= 0) return;
    TProgressLook look;
    look.Bevel = bevelStyle_;
    look.BoxWidth = boxWidth_;
    look.Filled = FilledBoxes();
    const bool lowered = bevelStyle_ == bsLowered;
    look.TopLeft = vcl::ColorRefToPixel(vcl::ColorToRGB(lowered ? vcl::clBtnShadow : vcl::clBtnHighlight));
    look.BottomRight = vcl::ColorRefToPixel(vcl::ColorToRGB(lowered ? vcl::clBtnHighlight : vcl::clBtnShadow));
    const vcl::TColor background = ParentColor() && Parent() ? Parent()->Brush()->Color() : Color();
    look.Background = vcl::ColorRefToPixel(vcl::ColorToRGB(background));
    look.Box = vcl::ColorRefToPixel(vcl::ColorToRGB(Enabled() ? boxColor_ : vcl::clInactiveCaption));

    // The whole picture is built off-screen and copied in one operation, so a bar repainted at
    // every step of a busy loop does not flicker.
    vcl::TBitmap image(w, h);
    PaintProgressImage(image.Image(), look);
    image.Modified();
    const vcl::TRect whole = vcl::Rect(0, 0, w, h);
    Canvas()->CopyRect(whole, image.Canvas, whole);
}

} // namespace kiv

namespace kiv::Kivprogress {

namespace {

vcl::TUnitInit unitState; // the unit's run-once counter, zero when the library is mapped

// The classes the unit makes known to the class registry while it is initialised.
const std::vector<vcl::TClass>& UnitClasses() {
    static const std::vector<vcl::TClass> classes = {
        &TKIVProgress::StaticClassInfo(),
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
void Register() {
    vcl::RegisterComponents("Brantwick", {&TKIVProgress::StaticClassInfo()});
}

const vcl::TUnitInit& UnitState() { return unitState; }

} // namespace kiv::Kivprogress
