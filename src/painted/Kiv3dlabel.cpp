#include "Kiv3dlabel.h"

#include <vector>

namespace kiv {

const vcl::TClassInfo& TKIV3DLabel::StaticClassInfo() {
    static const vcl::TClassInfo info =
        vcl::ClassBuilder<TKIV3DLabel>("TKIV3DLabel")
            .Prop("ShadowColor", vcl::TypeInfoTColor(), &TKIV3DLabel::ShadowColor, &TKIV3DLabel::SetShadowColor,
                  vcl::clBtnHighlight)
            .Build();
    return info;
}

TKIV3DLabel::TKIV3DLabel(vcl::TComponent* AOwner) : vcl::TLabel(AOwner) {
    shadowColor_ = vcl::clBtnHighlight;
    // One more pixel each way leaves room for the offset copy.
    SetBounds(Left(), Top(), Width() + 1, Height() + 1);
}

void TKIV3DLabel::SetShadowColor(vcl::TColor value) {
    if (value == shadowColor_) return;
    shadowColor_ = value;
    Invalidate();
}

void TKIV3DLabel::Paint() {
    vcl::TCanvas* canvas = Canvas();
    if (!Transparent()) {
        canvas->Brush->SetColor(Color());
        canvas->Brush->SetStyle(vcl::bsSolid);
        canvas->FillRect(ClientRect());
    }
    canvas->Brush->SetStyle(vcl::bsClear);
    const vcl::TRect r = vcl::Rect(0, 0, Width(), Height());
    const unsigned flags = LabelTextFlags(Alignment(), ShowAccelChar());
    // The caption as the 256-byte text buffer holds it: at most 255 characters.
    const std::string text = LabelPaintText(Caption());
    const vcl::TColor fontColor = Font()->Color();
    canvas->Font->Assign(Font());
    // The label's Font is never changed; only the canvas font takes the two colours.
    DrawShadowedText(canvas, r, text, flags, shadowColor_, Enabled() ? fontColor : vcl::clGrayText);
}

} // namespace kiv

namespace kiv::Kiv3dlabel {

namespace {

vcl::TUnitInit unitState; // the unit's run-once counter, zero when the library is mapped

// The classes the unit makes known to the class registry while it is initialised.
const std::vector<vcl::TClass>& UnitClasses() {
    static const std::vector<vcl::TClass> classes = {
        &TKIV3DLabel::StaticClassInfo(),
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
    vcl::RegisterComponents("Brantwick", {&TKIV3DLabel::StaticClassInfo()});
}

const vcl::TUnitInit& UnitState() { return unitState; }

} // namespace kiv::Kiv3dlabel
