#include "Kivgradientpanel.h"

#include <vector>

namespace kiv {

const vcl::TClassInfo& TKIVGradientPanel::StaticClassInfo() {
    static const vcl::TClassInfo info = [] {
        using T = TKIVGradientPanel;
        vcl::ClassBuilder<T> b("TKIVGradientPanel");
        b.Prop("BeginColor", vcl::TypeInfoTColor(), &T::BeginColor, &T::setBcolor); // always stored
        b.Prop("EndColor", vcl::TypeInfoTColor(), &T::EndColor, &T::setEcolor);     // always stored
        vcl::TControl::PublishProps(b, {"Caption", "Font", "Align"});
        return b.Build();
    }();
    return info;
}

TKIVGradientPanel::TKIVGradientPanel(vcl::TComponent* AOwner) : vcl::TCustomPanel(AOwner) { AutoInitialize(); }

void TKIVGradientPanel::AutoInitialize() {
    SetHeight(121);
    SetWidth(377);
    beginColor_ = vcl::clBtnShadow;
    endColor_ = vcl::clSilver;
    FColorCount = GradientColorCount;
}

void TKIVGradientPanel::setBcolor(vcl::TColor value) {
    if (value == beginColor_) return;
    beginColor_ = value;
    Invalidate();
}

void TKIVGradientPanel::setEcolor(vcl::TColor value) {
    if (value == endColor_) return;
    endColor_ = value;
    Invalidate();
}

void TKIVGradientPanel::calcolor() {
    // The table depends only on the two resolved colours; building it costs 768 divisions, so a
    // repaint with the same colours keeps it.
    const vcl::COLORREF begin = vcl::ColorToRGB(beginColor_), end = vcl::ColorToRGB(endColor_);
    if (begin == builtBegin_ && end == builtEnd_) return;
    FColors = GradientColorTable(begin, end, FColorCount);
    builtBegin_ = begin;
    builtEnd_ = end;
}

void TKIVGradientPanel::GradientFill(vcl::TCanvas* canvas, int width, int height) {
    calcolor();
    row_.Paint(canvas, FColors, width, height, FColorCount);
}

void TKIVGradientPanel::Paint() {
    vcl::TCanvas* canvas = Canvas();
    GradientFill(canvas, Width(), Height());
    canvas->Font->Assign(Font());
    const int th = canvas->TextHeight("W");
    canvas->Brush->SetStyle(vcl::bsClear);
    // A panel lower than the text puts the caption far below itself, where it does not show.
    canvas->TextOut(GradientCaptionX, GradientCaptionY(Height(), th), Caption());
}

} // namespace kiv

namespace kiv::Kivgradientpanel {

namespace {

vcl::TUnitInit unitState; // the unit's run-once counter, zero when the library is mapped

// The classes the unit makes known to the class registry while it is initialised.
const std::vector<vcl::TClass>& UnitClasses() {
    static const std::vector<vcl::TClass> classes = {
        &TKIVGradientPanel::StaticClassInfo(),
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
    vcl::RegisterComponents("Brantwick", {&TKIVGradientPanel::StaticClassInfo()});
}

const vcl::TUnitInit& UnitState() { return unitState; }

} // namespace kiv::Kivgradientpanel
