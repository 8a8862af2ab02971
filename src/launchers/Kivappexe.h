// Unit Kivappexe: the application executer (TKIVApplicationExecute), package kiv_appexe.
#pragma once

#include <vcl/vcl.h>

#include "app/Process.h"
#include "packages/UnitInit.h"

namespace kiv {

/// How the started program shows its first window.
enum TShowType {
    kiv_HIDE, ///< shows as SW_HIDE
    kiv_MINIMIZE, ///< shows as SW_MINIMIZE
    kiv_RESTORE, ///< shows as SW_RESTORE
    kiv_SHOW, ///< shows as SW_SHOW (default)
    kiv_SHOWMAXIMIZED, ///< shows as SW_SHOWMAXIMIZED
    kiv_SHOWMINIMIZED, ///< shows as SW_SHOWMINIMIZED
    kiv_SHOWMINNOACTIVE, ///< shows as SW_SHOWMINNOACTIVE
    kiv_SHOWNA, ///< shows as SW_SHOWNA
    kiv_SHOWNOACTIVATE, ///< shows as SW_SHOWNOACTIVATE
    kiv_SHOWNORMAL ///< shows as SW_SHOWNORMAL
};
VCL_ENUM_TYPE(TShowType, "kiv_HIDE", "kiv_MINIMIZE", "kiv_RESTORE", "kiv_SHOW", "kiv_SHOWMAXIMIZED",
              "kiv_SHOWMINIMIZED", "kiv_SHOWMINNOACTIVE", "kiv_SHOWNA", "kiv_SHOWNOACTIVATE", "kiv_SHOWNORMAL")

/// The show command (SW_*) a show type stands for: by name, so kiv_SHOWMAXIMIZED is
/// SW_SHOWMAXIMIZED (3), not its ordinal.
int ShowCommandOf(TShowType type);

/// A non-visual component that starts another program (vcl::StartProgram, no shell): the command
/// line is AppName, one space and AppParam, passed whole whatever its length. OnExecute fires just
/// before the start, AppInstance keeps the start's result (above 31: started; 31 or less: the
/// reason it was not, never an exception). With WaitForEnd, Execute runs the application's
/// message loop until the program ends or the application terminates, waiting on the program's
/// process descriptor and the desktop's input together (no polling); handlers run meanwhile may
/// call Execute again. On this platform the show command reaches programs built on this class
/// library (their first window shows that way); other programs have no way to receive it.
class TKIVApplicationExecute : public vcl::TComponent {
    VCL_CLASS(TKIVApplicationExecute, vcl::TComponent)
public:
    /// Creates the component with ShowType kiv_SHOW and WaitForEnd off.
    explicit TKIVApplicationExecute(vcl::TComponent* AOwner);

    /// The program to start (the first part of the command line).
    const std::string& AppName() const { return appName_; }
    /// Sets AppName.
    void SetAppName(const std::string& value) { appName_ = value; }
    /// The parameters put after AppName and one space.
    const std::string& AppParam() const { return appParam_; }
    /// Sets AppParam.
    void SetAppParam(const std::string& value) { appParam_ = value; }
    /// Whether Execute waits until the started program ends (default false).
    bool WaitForEnd() const { return waitForEnd_; }
    /// Sets WaitForEnd.
    void SetWaitForEnd(bool value) { waitForEnd_ = value; }
    /// How the started program shows its first window (default kiv_SHOW).
    TShowType ShowType() const { return showType_; }
    /// Sets ShowType.
    void SetShowType(TShowType value) { showType_ = value; }
    /// The result of the last start: above 31 started, 31 or less the reason it was not (0 before any).
    int AppInstance() const { return appInstance_; }

    /// The command line Execute would start now: AppName + " " + AppParam.
    std::string CommandLine() const;
    /// Starts the program (see the class comment). An exception of OnExecute passes to the caller;
    /// nothing is started then and AppInstance keeps its value.
    void Execute();
    /// Fires OnClose, when assigned, once a program has been started by Execute since the
    /// component was made (AppInstance above 31); before that it does nothing. It does not touch
    /// the started program.
    void Close();

    /// The program the last successful Execute started (null before; it may have ended).
    const vcl::TChildProcessPtr& Process() const { return process_; }

    /// Fires just before Execute starts the program.
    vcl::TNotifyEvent OnExecute;
    /// Fires on Close once a program has been started.
    vcl::TNotifyEvent OnClose;

private:
    std::string appName_;
    std::string appParam_;
    bool waitForEnd_ = false;
    TShowType showType_ = kiv_SHOW;
    int appInstance_ = 0;
    vcl::TChildProcessPtr process_;
};

} // namespace kiv

/// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kivappexe {
void Initialization(); ///< run-once: registers the unit's classes, then its start-up work
void Finalization();   ///< run-once: the unit's shut-down work, then unregisters its classes
void Register();       ///< design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState(); ///< the unit's run-once state: its initialisation counter and how often its start-up work has run
} // namespace kiv::Kivappexe
