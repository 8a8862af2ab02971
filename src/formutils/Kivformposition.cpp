#include "Kivformposition.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kiv {

namespace {

constexpr const char* kSection = "Values";

// The largest distance and size taken from the file, either sign: far beyond any screen, and small
// enough that the controls' own sums of positions, sizes and borders cannot overflow (a file with
// Width=-2147483648 would otherwise make them do so). Values within it are applied as they are.
constexpr int kCoordinateLimit = 1 << 24;

int ReadCoordinate(const vcl::TIniFile& ini, const char* key, int def) {
    return std::clamp(ini.ReadInteger(kSection, key, def), -kCoordinateLimit, kCoordinateLimit);
}

// (screen - form) div 2, worked out in 64 bits: a size read from the file may be any 32-bit value,
// and the difference of two of them does not always fit in 32 bits (the half always does).
int CentredOffset(int screen, int form) {
    return static_cast<int>((static_cast<int64_t>(screen) - form) / 2);
}

// The characters of a UTF-8 text: a well-formed sequence is one character, and so is each byte that
// does not belong to one (a name that is not UTF-8 is never counted short).
size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        size_t n = 1;
        while (n < length && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        i += n == length ? length : 1;
    }
    return count;
}

} // namespace

const vcl::TClassInfo& TKIVFormPosition::StaticClassInfo() {
    static const vcl::TClassInfo info =
        vcl::ClassBuilder<TKIVFormPosition>("TKIVFormPosition")
            .Prop("IniFileDirectory", &TKIVFormPosition::IniFileDirectory, &TKIVFormPosition::SetIniFileDirectory,
                  ProgramDir)
            .Prop("IniFileName", &TKIVFormPosition::IniFileName, &TKIVFormPosition::SetIniFileName)
            .Stored([](const TKIVFormPosition& c) { return !c.IniFileName().empty(); })
            .Prop("SaveDimension", &TKIVFormPosition::SaveDimension, &TKIVFormPosition::SetSaveDimension, true)
            .Prop("SavePosition", &TKIVFormPosition::SavePosition, &TKIVFormPosition::SetSavePosition, true)
            .Build();
    return info;
}

TKIVFormPosition::TKIVFormPosition(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {
    // The owner is checked first: a refused owner leaves nothing half-made with it (the base
    // destructor takes the component out of the owner's list again).
    if (const vcl::TForm* form = Form()) iniFileName_ = form->Name() + ".ini";
}

vcl::TForm* TKIVFormPosition::Form() const { return vcl::As<vcl::TForm>(Owner()); }

void TKIVFormPosition::SetIniFileDirectory(TIniFileDirectory value) {
    if (value != iniFileDirectory_) iniFileDirectory_ = value;
}

void TKIVFormPosition::SetIniFileName(const std::string& value) {
    if (value == iniFileName_) return;
    const size_t slash = value.rfind('/');
    const std::string_view fileName = std::string_view(value).substr(slash == std::string::npos ? 0 : slash + 1);
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || fileName.substr(dot) != ".ini" || CharacterCount(value) > 12) return;
    std::string lower = value;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    iniFileName_ = std::move(lower);
}

void TKIVFormPosition::SetSaveDimension(bool value) {
    if (value != saveDimension_) saveDimension_ = value;
}

void TKIVFormPosition::SetSavePosition(bool value) {
    if (value != savePosition_) savePosition_ = value;
}

std::string TKIVFormPosition::IniFilePath() const {
    return iniFileDirectory_ == ProgramDir ? vcl::ProgramDir() + iniFileName_ : iniFileName_;
}

void TKIVFormPosition::Loaded() {
    inherited::Loaded();
    vcl::TForm* form = Form();
    if (!form || Designing()) return;
    const vcl::TIniFile ini(IniFilePath());
    if (saveDimension_) {
        form->SetWidth(ReadCoordinate(ini, "Width", form->Width()));
        form->SetHeight(ReadCoordinate(ini, "Height", form->Height()));
    }
    if (savePosition_) {
        // Centred on the screen by default, with the size just restored; '/' truncates toward zero.
        form->SetLeft(ReadCoordinate(ini, "Left", CentredOffset(vcl::Screen->Width(), form->Width())));
        form->SetTop(ReadCoordinate(ini, "Top", CentredOffset(vcl::Screen->Height(), form->Height())));
    }
}

void TKIVFormPosition::SaveSettings() {
    vcl::TForm* form = Form();
    if (!form || Designing()) return;
    vcl::TIniFile ini(IniFilePath());
    if (saveDimension_) {
        ini.WriteInteger(kSection, "Width", form->Width());
        ini.WriteInteger(kSection, "Height", form->Height());
    }
    if (savePosition_) {
        ini.WriteInteger(kSection, "Left", form->Left());
        ini.WriteInteger(kSection, "Top", form->Top());
    }
}

} // namespace kiv

namespace kiv::Kivformposition {

namespace {

vcl::TUnitInit unitState; // the unit's run-once counter, zero when the library is mapped

// The classes the unit makes known to the class registry while it is initialised.
const std::vector<vcl::TClass>& UnitClasses() {
    static const std::vector<vcl::TClass> classes = {
        &TKIVFormPosition::StaticClassInfo(),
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
    vcl::RegisterComponents("Brantwick", {&TKIVFormPosition::StaticClassInfo()});
}

const vcl::TUnitInit& UnitState() { return unitState; }

} // namespace kiv::Kivformposition
