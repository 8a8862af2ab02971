#include "Kivhtmlcolordialog.h"

#include <cstdio>
#include <vector>

namespace kiv {

const vcl::TClassInfo& TKIVHTMLcolorDialog::StaticClassInfo() {
    static const vcl::TClassInfo info = vcl::ClassBuilder<TKIVHTMLcolorDialog>("TKIVHTMLcolorDialog").Build();
    return info;
}

TKIVHTMLcolorDialog::TKIVHTMLcolorDialog(vcl::TComponent* AOwner) : vcl::TColorDialog(AOwner) { AutoInitialize(); }

TKIVHTMLcolorDialog::~TKIVHTMLcolorDialog() { AutoDestroy(); }

void TKIVHTMLcolorDialog::Loaded() { inherited::Loaded(); }

std::string TKIVHTMLcolorDialog::HTMLcolor() const { return HTMLColorText(Color()); }

std::string HTMLColorText(vcl::TColor color) {
    // The resolved value as an unsigned 32-bit number: at most eight digits.
    const auto value = static_cast<uint32_t>(vcl::ColorToRGB(color));
    char hex[9];
    std::snprintf(hex, sizeof hex, "%06X", value);
    const std::string digits = hex;
    return std::string("#").append(digits, 4, 2).append(digits, 2, 2).append(digits, 0, 2);
}

} // namespace kiv

namespace kiv::Kivhtmlcolordialog {

namespace {

vcl::TUnitInit unitState; // the unit's run-once counter, zero when the library is mapped

// The classes the unit makes known to the class registry while it is initialised.
const std::vector<vcl::TClass>& UnitClasses() {
    static const std::vector<vcl::TClass> classes = {
        &TKIVHTMLcolorDialog::StaticClassInfo(),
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
    vcl::RegisterComponents("Brantwick", {&TKIVHTMLcolorDialog::StaticClassInfo()});
}

const vcl::TUnitInit& UnitState() { return unitState; }

} // namespace kiv::Kivhtmlcolordialog
