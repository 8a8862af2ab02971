// A private X display for a test: Xvfb (1024 x 768 x 24, a display number it picks itself), or a
// nested server whose size a test can change, with the openbox window manager, all ended when the
// session goes, on every path. Also the small process helpers the tests drive the display with
// (xdotool, xprop, import, xclip).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace x11test {

// The first tool of the list that is not on PATH, or empty when all are there.
inline std::string MissingTool(std::initializer_list<const char*> tools) {
    const char* path = std::getenv("PATH");
    for (const char* tool : tools) {
        bool found = false;
        std::string dirs = path ? path : "";
        size_t start = 0;
        while (!found && start <= dirs.size()) {
            size_t end = dirs.find(':', start);
            if (end == std::string::npos) end = dirs.size();
            const std::filesystem::path p = std::filesystem::path(dirs.substr(start, end - start)) / tool;
            found = ::access(p.c_str(), X_OK) == 0;
            start = end + 1;
        }
        if (!found) return tool;
    }
    return {};
}

// A program running beside the test; ended (TERM, then KILL) and reaped when the owner goes.
class TChild {
public:
    TChild() = default;
    // Starts argv with extra environment entries ("NAME=value"); `keepFd` stays open in the child.
    TChild(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}, int keepFd = -1,
           int stdoutFd = -1) {
        pid_ = ::fork();
        if (pid_ == 0) {
            // A test killed from outside (a time limit) takes its servers with it.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
            if (stdoutFd >= 0) ::dup2(stdoutFd, 1);
            const int devnull = ::open("/dev/null", O_RDWR);
            if (stdoutFd < 0) ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            ::dup2(devnull, 0);
            for (int fd = 3; fd < 256; ++fd) {
                if (fd != keepFd) ::close(fd);
            }
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
    }
    TChild(TChild&& o) noexcept : pid_(o.pid_) { o.pid_ = -1; }
    TChild& operator=(TChild&& o) noexcept {
        if (this != &o) {
            Stop();
            pid_ = o.pid_;
            o.pid_ = -1;
        }
        return *this;
    }
    ~TChild() { Stop(); }
    pid_t Pid() const { return pid_; }
    bool Running() const { return pid_ > 0; }
    // Waits up to `ms` for the program to end by itself; its exit code, or -1 when it did not end.
    int WaitExit(int ms) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (pid_ > 0) {
            int status = 0;
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > deadline) return -1;
            ::poll(nullptr, 0, 10);
        }
        return -1;
    }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        if (WaitExit(2000) == -1 && pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

struct TRunResult {
    int Code = -1;
    std::string Out;
};

// Runs a program to its end (at most `ms`) and gives its exit code and standard output.
inline TRunResult Run(const std::vector<std::string>& argv, const std::string& input = {}, int ms = 10000) {
    int out[2], in[2];
    if (::pipe(out) != 0) return {};
    if (::pipe(in) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return {};
    }
    TRunResult r;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(in[0], 0);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 2);
        for (int fd = 3; fd < 256; ++fd) ::close(fd);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(in[0]);
    if (!input.empty()) {
        size_t done = 0;
        while (done < input.size()) {
            const ssize_t n = ::write(in[1], input.data() + done, input.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
    }
    ::close(in[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    char buf[65536];
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        r.Out.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    // Its output closes a moment before it can be reaped: wait for the exit up to the deadline.
    int status = 0;
    pid_t reaped = ::waitpid(pid, &status, WNOHANG);
    while (reaped != pid && std::chrono::steady_clock::now() < deadline) {
        ::poll(nullptr, 0, 1);
        reaped = ::waitpid(pid, &status, WNOHANG);
    }
    if (reaped != pid) {
        // Still running past its time: end it.
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        r.Code = -1;
        return r;
    }
    r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Polls `done` every 10 ms, calling `pump` in between, for at most `ms`; whether it came true.
inline bool WaitFor(const std::function<bool()>& done, const std::function<void()>& pump, int ms = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (pump) pump();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        ::poll(nullptr, 0, 10);
    }
}

// Xvfb and openbox on a display of their own. Ready() tells whether both came up; Error() why not.
// A resizable session runs a nested server (Xephyr, which follows its window's size through
// RandR) on an Xvfb of its own, so a test can change the display's size as a user would.
class TXSession {
public:
    enum class TKind { Fixed, Resizable };

    explicit TXSession(TKind kind = TKind::Fixed) {
        if (kind == TKind::Fixed) {
            display_ = StartServer(server_, {"Xvfb", "-screen", "0", "1024x768x24"}, "Xvfb");
        } else {
            outer_ = StartServer(outerServer_, {"Xvfb", "-screen", "0", "1600x1200x24"}, "Xvfb");
            if (outer_.empty()) return;
            display_ = StartServer(server_, {"Xephyr", "-screen", "1024x768x24", "-resizeable"}, "Xephyr",
                                   {"DISPLAY=" + outer_});
        }
        if (display_.empty()) return;
        ::setenv("DISPLAY", display_.c_str(), 1);
        wm_ = TChild({"openbox", "--sm-disable"}, {"DISPLAY=" + display_});
        // The window manager is up once it names its check window on the root.
        const bool up = WaitFor(
            [] {
                return Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).Out.find("window id") != std::string::npos;
            },
            nullptr, 10000);
        if (!up) {
            error_ = "openbox did not start";
            return;
        }
        // Naming the check window comes early in its start: a window mapped before it answers
        // map requests can stay unmapped. A probe window shown on the display proves it answers.
        bool answers = false;
        for (int attempt = 0; attempt < 5 && !answers; ++attempt) {
            TChild probe({"xmessage", "-name", "kivwmprobe", "probe"}, {"DISPLAY=" + display_});
            answers = WaitFor(
                [] { return Run({"xdotool", "search", "--onlyvisible", "--classname", "kivwmprobe"}).Code == 0; },
                nullptr, 2000);
        }
        if (!answers) error_ = "openbox does not map windows";
    }
    ~TXSession() {
        wm_.Stop();
        server_.Stop();
        outerServer_.Stop();
    }
    bool Ready() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    const std::string& Display() const { return display_; }

    // Resizes a resizable session's display as a user resizing the nested server's window would;
    // empty when done, else what went wrong.
    std::string ResizeDisplay(int width, int height) const {
        if (outer_.empty()) return "not a resizable session";
        const std::vector<std::string> outer = {"env", "DISPLAY=" + outer_, "xdotool"};
        std::vector<std::string> search = outer;
        search.insert(search.end(), {"search", "--class", "Xephyr"});
        const TRunResult ids = Run(search);
        if (ids.Out.empty()) return "no Xephyr window (xdotool search: " + std::to_string(ids.Code) + ")";
        std::vector<std::string> size = outer;
        size.insert(size.end(), {"windowsize", "--sync", ids.Out.substr(0, ids.Out.find('\n')), std::to_string(width),
                                 std::to_string(height)});
        const TRunResult r = Run(size);
        return r.Code == 0 ? std::string() : "xdotool windowsize: " + std::to_string(r.Code) + " " + r.Out;
    }

private:
    // Starts an X server with -displayfd (it picks a free display number and writes it once it
    // accepts clients); the display name, or empty with error_ set.
    std::string StartServer(TChild& child, std::vector<std::string> argv, const std::string& name,
                            const std::vector<std::string>& env = {}) {
        int fds[2];
        if (::pipe(fds) != 0) {
            error_ = "no pipe for " + name + "'s display number";
            return {};
        }
        argv.insert(argv.begin() + 1, {"-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-noreset"});
        child = TChild(argv, env, fds[1]);
        ::close(fds[1]);
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            char c[16];
            const ssize_t n = ::read(fds[0], c, sizeof c);
            if (n <= 0) break;
            number.append(c, static_cast<size_t>(n));
        }
        ::close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            error_ = name + " did not start";
            return {};
        }
        return ":" + number.substr(0, number.find('\n'));
    }

    TChild outerServer_;
    TChild server_;
    TChild wm_;
    std::string outer_;
    std::string display_;
    std::string error_;
};

} // namespace x11test
