#include "Kivurl.h"

#include <cstdint>
#include <vector>

#include "app/Process.h"
#include "controls/Forms.h"

namespace kiv {

namespace {

// Hands FileName to the shell's default action and returns its result unchanged. The strings are
// passed whole: no buffer limits their length.
intptr_t LaunchWithShell(const std::string& FileName, const std::string& Params, const std::string& DefaultDir,
                         int ShowCmd) {
    vcl::HWND owner = nullptr;
    if (auto* form = dynamic_cast<vcl::TForm*>(vcl::Application->MainForm()); form && form->HandleAllocated())
        owner = form->Handle();
    return vcl::ShellExecute(owner, nullptr, FileName, Params, DefaultDir, ShowCmd);
}

} // namespace

const char* URLPrefix(TKIVURLType type) {
    static const char* const prefixes[] = {"file://", "ftp://", "gopher://", "http://", "https://",
                                           "mailto:", "news:",  "telnet:",   "wais:"};
    const auto i = static_cast<unsigned>(type);
    return i < std::size(prefixes) ? prefixes[i] : "";
}

const vcl::TClassInfo& TKIVURL::StaticClassInfo() {
    static const vcl::TClassInfo info = vcl::ClassBuilder<TKIVURL>("TKIVURL")
                                            .Prop("URL", &TKIVURL::URL, &TKIVURL::SeTKIVURL)
                                            .Stored([](const TKIVURL& c) { return !c.URL().empty(); })
                                            .Prop("URLType", &TKIVURL::URLType, &TKIVURL::SeTKIVURLType, kivHttp)
                                            .Build();
    return info;
}

TKIVURL::TKIVURL(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}

void TKIVURL::SeTKIVURL(const std::string& value) {
    if (value != url_) url_ = value;
}

void TKIVURL::SeTKIVURLType(TKIVURLType value) {
    if (value != urlType_) urlType_ = value;
}

std::string TKIVURL::Address() const { return URLPrefix(urlType_) + url_; }

bool TKIVURL::Execute() {
    if (url_.empty()) return false;
    const intptr_t result = LaunchWithShell(Address(), "", "", vcl::SW_SHOWNOACTIVATE);
    return static_cast<uintptr_t>(result) > 32;
}

} // namespace kiv

namespace kiv::Kivurl {

namespace {

vcl::TUnitInit unitState; // the unit's run-once counter, zero when the library is mapped

// The classes the unit makes known to the class registry while it is initialised.
const std::vector<vcl::TClass>& UnitClasses() {
    static const std::vector<vcl::TClass> classes = {
        &TKIVURL::StaticClassInfo(),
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
    vcl::RegisterComponents("Brantwick", {&TKIVURL::StaticClassInfo()});
}

const vcl::TUnitInit& UnitState() { return unitState; }

} // namespace kiv::Kivurl
