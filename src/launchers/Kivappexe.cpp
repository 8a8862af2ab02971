#include "Kivappexe.h"

#include <vector>

namespace kiv {

int ShowCommandOf(TShowType type) {
    switch (type) {
    case kiv_HIDE: return vcl::SW_HIDE;
    case kiv_MINIMIZE: return vcl::SW_MINIMIZE;
    case kiv_RESTORE: return vcl::SW_RESTORE;
    case kiv_SHOW: return vcl::SW_SHOW;
    case kiv_SHOWMAXIMIZED: return vcl::SW_SHOWMAXIMIZED;
    case kiv_SHOWMINIMIZED: return vcl::SW_SHOWMINIMIZED;
    case kiv_SHOWMINNOACTIVE: return vcl::SW_SHOWMINNOACTIVE;
    case kiv_SHOWNA: return vcl::SW_SHOWNA;
    case kiv_SHOWNOACTIVATE: return vcl::SW_SHOWNOACTIVATE;
    case kiv_SHOWNORMAL: return vcl::SW_SHOWNORMAL;
    }
    return vcl::SW_SHOW;
}

const vcl::TClassInfo& TKIVApplicationExecute::StaticClassInfo() {
    using C = TKIVApplicationExecute;
    static const vcl::TClassInfo info = vcl::ClassBuilder<C>("TKIVApplicationExecute")
                                            .Prop("AppName", &C::AppName, &C::SetAppName)
                                            .Stored([](const C& c) { return !c.AppName().empty(); })
                                            .Prop("AppParam", &C::AppParam, &C::SetAppParam)
                                            .Stored([](const C& c) { return !c.AppParam().empty(); })
                                            .Prop("WaitForEnd", &C::WaitForEnd, &C::SetWaitForEnd, false)
                                            .Prop("ShowType", &C::ShowType, &C::SetShowType)
                                            .Prop("AppInstance", &C::AppInstance, nullptr)
                                            .Event("OnExecute", &C::OnExecute)
                                            .Event("OnClose", &C::OnClose)
                                            .Build();
    return info;
}

TKIVApplicationExecute::TKIVApplicationExecute(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}

std::string TKIVApplicationExecute::CommandLine() const { return appName_ + " " + appParam_; }

void TKIVApplicationExecute::Execute() {
    // The command line and the show command are fixed before OnExecute: what the handler changes
    // takes effect at the next Execute.
    const std::string commandLine = CommandLine();
    const int showCmd = ShowCommandOf(showType_);
    OnExecute(this);
    vcl::TStartResult started = vcl::StartProgram(commandLine, showCmd);
    appInstance_ = static_cast<int>(started.Code);
    if (started.Process) process_ = started.Process;
    if (!waitForEnd_) return;
    // The program's process descriptor is one of the loop's wait sources, so waiting for a
    // message also wakes when it ends; a program that could not start ends the wait at once.
    // The loop also ends when the application terminates (the quit request stays queued for the
    // loops further out).
    const vcl::TChildProcessPtr child = started.Process;
    vcl::Application->ProcessMessages();
    while (child && !child->Poll() && !vcl::Application->Terminated()) vcl::Application->HandleMessage();
}

void TKIVApplicationExecute::Close() {
    if (process_) OnClose(this);
}

} // namespace kiv

namespace kiv::Kivappexe {

namespace {

vcl::TUnitInit unitState; // the unit's run-once counter, zero when the library is mapped

// The classes the unit makes known to the class registry while it is initialised.
const std::vector<vcl::TClass>& UnitClasses() {
    static const std::vector<vcl::TClass> classes = {
        &TKIVApplicationExecute::StaticClassInfo(),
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
    vcl::RegisterComponents("Brantwick", {&TKIVApplicationExecute::StaticClassInfo()});
}

const vcl::TUnitInit& UnitState() { return unitState; }

} // namespace kiv::Kivappexe
