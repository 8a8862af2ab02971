#include "app/Process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/CommandLine.h"
#include "windowing/Queue.h"

extern char** environ;

namespace vcl {

// ---- The table of started programs ----

class TProcessTable {
public:
    static TProcessTable& Get() {
        static TProcessTable* table = new TProcessTable; // never destroyed: children may outlive statics
        return *table;
    }

    TChildProcessPtr Add(pid_t pid) {
        const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        TChildProcessPtr child(new TChildProcess(pid, pidfd < 0 ? -1 : pidfd));
        if (child->pidfd_ >= 0) {
            std::weak_ptr<TChildProcess> weak = child;
            child->waitSource_ = AddWaitSource(child->pidfd_, [weak] {
                if (auto c = weak.lock()) c->Poll();
            });
        }
        children_.push_back(child);
        return child;
    }

    void Remove(const TChildProcess* child) {
        children_.erase(std::remove_if(children_.begin(), children_.end(),
                                       [child](const TChildProcessPtr& c) { return c.get() == child; }),
                        children_.end());
    }

    void ReapEnded() {
        std::vector<TChildProcessPtr> copy = children_; // Poll removes from the table
        for (auto& c : copy) c->Poll();
    }

    int Count() const { return static_cast<int>(children_.size()); }

private:
    std::vector<TChildProcessPtr> children_;
};

TChildProcess::TChildProcess(pid_t pid, int pidfd) : pid_(pid), pidfd_(pidfd) {}

TChildProcess::~TChildProcess() {
    if (waitSource_) RemoveWaitSource(waitSource_);
    if (pidfd_ >= 0) close(pidfd_);
}

void TChildProcess::Reaped(int status) {
    ended_ = true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 0;
    if (waitSource_) RemoveWaitSource(waitSource_);
    waitSource_ = 0;
    if (pidfd_ >= 0) close(pidfd_);
    pidfd_ = -1;
    TProcessTable::Get().Remove(this); // may drop the table's reference: touch nothing after this
}

bool TChildProcess::Poll() {
    if (ended_) return true;
    auto keep = weak_from_this().lock(); // Reaped may drop the table's reference
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        Reaped(status);
        return true;
    }
    if (r < 0 && errno == ECHILD) { // reaped by someone else: it has ended all the same
        Reaped(0);
        return true;
    }
    return false;
}

bool TChildProcess::WaitFor(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    auto keep = weak_from_this().lock(); // Reaped may drop the table's reference
    while (!Poll()) {
        int wait = -1;
        if (timeoutMs >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            wait = static_cast<int>(left);
        }
        if (pidfd_ >= 0) {
            pollfd p{pidfd_, POLLIN, 0};
            poll(&p, 1, wait);
        } else {
            // No process descriptor on this system: wait for the end itself.
            int status = 0;
            if (timeoutMs < 0) {
                if (waitpid(pid_, &status, 0) == pid_) Reaped(status);
            } else {
                usleep(static_cast<useconds_t>(std::min(wait, 10)) * 1000);
            }
        }
    }
    return true;
}


// ---- Starting ----

namespace {

bool IsDirectory(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string DirectoryPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Why a path cannot be run (0 when it can).
UINT CheckProgram(const std::string& path) {
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOTDIR) return ERROR_PATH_NOT_FOUND;
        if (errno == ENOENT) return IsDirectory(DirectoryPart(path)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        return errno == EACCES ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    }
    if (!S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0) return ERROR_BAD_FORMAT;
    return 0;
}

struct TResolved {
    std::string Path;
    UINT Code = 0;
};

// A program name with a '/' is taken as it is; a bare name is looked up in PATH (an empty entry
// is the current directory). Of the names found that cannot run, the first one's reason is kept.
TResolved ResolveProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return {name, CheckProgram(name)};
    const char* env = std::getenv("PATH");
    const std::string path = env ? env : "/usr/local/bin:/usr/bin:/bin";
    UINT firstFailure = ERROR_FILE_NOT_FOUND;
    size_t start = 0;
    for (;;) {
        const size_t colon = path.find(':', start);
        std::string dir = path.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        const UINT code = CheckProgram(candidate);
        if (code == 0) return {candidate, 0};
        if (code == ERROR_BAD_FORMAT && firstFailure == ERROR_FILE_NOT_FOUND) firstFailure = code;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return {{}, firstFailure};
}

UINT CodeOfSpawnError(int error) {
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND; // also a script whose interpreter is missing
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return ERROR_PATH_NOT_FOUND;
    case ENOEXEC:
    case EACCES:
    case EISDIR:
    case ETXTBSY:
    case ELIBBAD:
        return ERROR_BAD_FORMAT;
    default:
        return 0; // E2BIG, ENOMEM, EAGAIN and the like: out of resources
    }
}

bool IsDynamicLinkerVariable(const char* entry) { return std::strncmp(entry, "LD_", 3) == 0; }

// The environment a started program gets: the application's, without the dynamic linker's
// variables when asked, and with the show command of its first window.
std::vector<std::string> ChildEnvironment(bool dropLinkerVariables, int showCmd) {
    std::vector<std::string> env;
    const std::string showPrefix = std::string(ShowCommandVariable) + "=";
    for (char** e = environ; e && *e; ++e) {
        if (dropLinkerVariables && IsDynamicLinkerVariable(*e)) continue;
        if (std::strncmp(*e, showPrefix.c_str(), showPrefix.size()) == 0) continue;
        env.emplace_back(*e);
    }
    env.push_back(showPrefix + std::to_string(showCmd));
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// RAII owners of the spawn attribute objects.
struct TSpawnActions {
    posix_spawn_file_actions_t Actions;
    TSpawnActions() { posix_spawn_file_actions_init(&Actions); }
    ~TSpawnActions() { posix_spawn_file_actions_destroy(&Actions); }
};
struct TSpawnAttributes {
    posix_spawnattr_t Attr;
    TSpawnAttributes() { posix_spawnattr_init(&Attr); }
    ~TSpawnAttributes() { posix_spawnattr_destroy(&Attr); }
};

// Starts `program` (a resolved path) with `args`; the errno of a failed start, else 0.
int Spawn(const std::string& program, std::vector<std::string> args, std::vector<std::string> env,
          const std::string& directory, pid_t& pid) {
    TSpawnActions actions;
    // Every descriptor above standard error is closed in the child, whether or not it was
    // opened close-on-exec.
    posix_spawn_file_actions_addclosefrom_np(&actions.Actions, 3);
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions.Actions, directory.c_str());
    TSpawnAttributes attributes;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attributes.Attr, &none);
    posix_spawnattr_setsigdefault(&attributes.Attr, &defaults);
    posix_spawnattr_setflags(&attributes.Attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    return posix_spawn(&pid, program.c_str(), &actions.Actions, &attributes.Attr, argv.data(), envp.data());
}

} // namespace

TStartResult StartProgram(const std::string& commandLine, int showCmd) {
    ReapEndedChildren();
    std::vector<std::string> args = SplitCommandLine(commandLine);
    if (args.empty() || args.front().empty()) return {ERROR_FILE_NOT_FOUND, nullptr};
    TResolved program = ResolveProgram(args.front());
    if (program.Code) return {program.Code, nullptr};
    pid_t pid = 0;
    const int error = Spawn(program.Path, std::move(args), ChildEnvironment(false, showCmd), {}, pid);
    if (error) return {CodeOfSpawnError(error), nullptr};
    return {WinExecStarted, TProcessTable::Get().Add(pid)};
}

UINT WinExec(const std::string& commandLine, int showCmd) { return StartProgram(commandLine, showCmd).Code; }

std::string UrlOpener() {
    const char* env = std::getenv(UrlOpenerVariable);
    return env && *env ? env : "xdg-open";
}

intptr_t ShellExecute(HWND /*owner*/, const char* operation, const std::string& file,
                      const std::string& /*parameters*/, const std::string& directory, int showCmd) {
    ReapEndedChildren();
    if (operation && *operation && std::strcmp(operation, "open") != 0) return SE_ERR_NOASSOC;
    if (file.empty()) return SE_ERR_FNF;
    if (!directory.empty() && !IsDirectory(directory)) return SE_ERR_PNF;
    const std::string opener = UrlOpener();
    TResolved program = ResolveProgram(opener);
    if (program.Code) return SE_ERR_NOASSOC;
    pid_t pid = 0;
    const int error = Spawn(program.Path, {opener, file}, ChildEnvironment(true, showCmd), directory, pid);
    if (error) return CodeOfSpawnError(error) == 0 ? SE_ERR_OOM : SE_ERR_NOASSOC;
    TChildProcessPtr child = TProcessTable::Get().Add(pid);
    if (!child->WaitFor(5000)) return ShellExecuteStarted; // still busy with it: taken
    switch (child->ExitCode()) {
    case 0:
        return ShellExecuteStarted;
    case 1:
        return ERROR_BAD_FORMAT;
    case 2:
        return SE_ERR_FNF;
    case 3:
    case 4:
        return SE_ERR_NOASSOC;
    default:
        return SE_ERR_ASSOCINCOMPLETE;
    }
}

int RunningChildCount() { return TProcessTable::Get().Count(); }

void ReapEndedChildren() { TProcessTable::Get().ReapEnded(); }

} // namespace vcl
