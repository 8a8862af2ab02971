// Starting programs and handing addresses to the desktop's opener, with the classic result codes
// of WinExec and ShellExecute. No shell is involved: a command line is split into a program and
// its arguments (CommandLine.h) and the program is started directly. A started program inherits
// none of the application's open files but standard input, output and error, and is reaped as
// soon as it ends (the message loops watch its process descriptor), so no zombie is left.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

#include "windowing/Types.h"

namespace vcl {

// Result codes of WinExec (success is greater than 31) and ShellExecute (greater than 32).
constexpr UINT ERROR_FILE_NOT_FOUND = 2, ERROR_PATH_NOT_FOUND = 3, ERROR_BAD_FORMAT = 11;
constexpr intptr_t SE_ERR_FNF = 2, SE_ERR_PNF = 3, SE_ERR_ACCESSDENIED = 5, SE_ERR_OOM = 8,
                   SE_ERR_ASSOCINCOMPLETE = 27, SE_ERR_NOASSOC = 31;
// What WinExec and ShellExecute return for a program started (an address handed over).
constexpr UINT WinExecStarted = 33;
constexpr intptr_t ShellExecuteStarted = 42;

// The environment variable that names the opener ShellExecute hands addresses to (a program
// path, or a name looked up in PATH); "xdg-open" when it is not set or empty.
constexpr const char* UrlOpenerVariable = "VCL_URL_OPENER";
// The environment variable through which a started program learns the show command of its
// first window (the decimal SW_* value). Programs built on this library honour it (their first
// captioned top-level window is shown that way, see StartupShowCommand in windowing/Window.h);
// other programs have no such channel on this platform and ignore it.
constexpr const char* ShowCommandVariable = "VCL_SHOWCMD";

// A started program. It is reaped by the message loops (or by WaitFor) when it ends; the object
// stays valid as long as someone holds it.
class TChildProcess : public std::enable_shared_from_this<TChildProcess> {
public:
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // Whether it has ended (and been reaped).
    bool Ended() const { return ended_; }
    // Its exit code once ended (128 + the signal's number when a signal ended it).
    int ExitCode() const { return exitCode_; }
    // Reaps it when it has ended; true when it has. Never blocks.
    bool Poll();
    // Waits up to `timeoutMs` milliseconds (negative: for ever) for its end without running any
    // message loop; true when it ended.
    bool WaitFor(int timeoutMs);
    // Its process descriptor (readable once it ends), -1 once reaped or where the system has none.
    int Descriptor() const { return pidfd_; }

private:
    friend class TProcessTable;
    TChildProcess(pid_t pid, int pidfd);
    void Reaped(int status);
    pid_t pid_;
    int pidfd_;
    int waitSource_ = 0;
    bool ended_ = false;
    int exitCode_ = 0;
};
using TChildProcessPtr = std::shared_ptr<TChildProcess>;

struct TStartResult {
    UINT Code = 0;             // as WinExec: greater than 31 when started
    TChildProcessPtr Process;  // null when not started
};

// Starts the program of a command line (split by SplitCommandLine; a first word without '/' is
// looked up in PATH) with the show command for its first window. The codes: ERROR_FILE_NOT_FOUND
// for an empty line or a program that is not there, ERROR_PATH_NOT_FOUND when a directory on the
// way is missing, ERROR_BAD_FORMAT for a directory, a file that is not executable or not a
// program the system can run, 0 when the system is out of resources. Never throws for these.
TStartResult StartProgram(const std::string& commandLine, int showCmd);
// StartProgram, keeping only the code.
UINT WinExec(const std::string& commandLine, int showCmd);

// Hands `file` (an address or a document) to the desktop's opener (UrlOpener), started without a
// shell as `opener file`, with the dynamic linker's variables (LD_LIBRARY_PATH, LD_PRELOAD, every
// LD_*) removed from its environment, in `directory` when one is given. Only the default action
// exists: an `operation` other than null, "" or "open" gives SE_ERR_NOASSOC. `parameters` are for
// programs and a document's opener takes none; they are ignored. Waits up to five seconds for
// the opener's answer (an opener still running then counts as having taken the address; it is
// reaped later). Returns ShellExecuteStarted, or: SE_ERR_FNF for an empty file or when the opener
// reports a missing file (exit 2), SE_ERR_NOASSOC when the opener is missing or reports no program
// for the address (exit 3 or 4), ERROR_BAD_FORMAT when it refuses the address (exit 1),
// SE_ERR_ASSOCINCOMPLETE for any other failure, SE_ERR_OOM when it cannot be started for want of
// resources.
intptr_t ShellExecute(HWND owner, const char* operation, const std::string& file, const std::string& parameters,
                      const std::string& directory, int showCmd);
// The opener ShellExecute uses now.
std::string UrlOpener();

// Started programs not yet reaped.
int RunningChildCount();
// Reaps every started program that has ended (the message loops do this on their own).
void ReapEndedChildren();

} // namespace vcl
