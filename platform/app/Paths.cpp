/*
 * Answers where the running program lives and what it was given, by reading the Linux /proc/self
 * entries on every call rather than caching them. ParamStr and ParamCount re-read the
 * NUL-separated argument block, and ProgramDir and ParamStr(0) follow the executable link.
 * WindowsDir walks a chain that always yields a path ending in a slash: the SetWindowsDir
 * override, two environment variables, $HOME/.config, then /tmp/.
 */
#include "app/Paths.h"

#include <fstream>
#include <iterator>
#include <vector>

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace vcl {

namespace {

std::vector<std::string> CommandLine() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::string cur;
    for (char c : all) {
        if (c == '\0') {
            // Each argument ends with a NUL, so an empty argument still gives an empty entry: `a`,
            // ``, `b` yields three strings.
            args.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Keeps a last argument that lacks its closing NUL.
    if (!cur.empty()) args.push_back(cur);
    return args;
}

std::string& WindowsDirOverride() {
    static std::string dir;
    return dir;
}

std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string ExePath() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink does not terminate the buffer, so the returned length bounds the string; a failure
    // gives "".
    if (n <= 0) return {};
    return std::string(buf, static_cast<size_t>(n));
}

} // namespace

std::string ParamStr(int index) {
    if (index == 0) return ExePath();
    if (index < 0) return {};
    std::vector<std::string> args = CommandLine();
    return static_cast<size_t>(index) < args.size() ? args[static_cast<size_t>(index)] : std::string();
}

int ParamCount() {
    std::vector<std::string> args = CommandLine();
    return args.empty() ? 0 : static_cast<int>(args.size()) - 1;
}

std::string ProgramDir() {
    std::string exe = ExePath();
    size_t slash = exe.rfind('/');
    // Keeps the slash: /usr/bin/app gives /usr/bin/, and an empty or slashless path gives ./.
    return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}

std::string WindowsDir() {
    if (!WindowsDirOverride().empty()) return WindowsDirOverride();
    for (const char* name : {"VCL_WINDOWS_DIR", "XDG_CONFIG_HOME"}) {
        std::string dir = Env(name);
        if (!dir.empty()) return WithSlash(dir);
    }
    std::string home = Env("HOME");
    if (!home.empty()) return WithSlash(home) + ".config/";
    return "/tmp/";
}

// An empty dir clears the override, so WindowsDir falls back to its environment chain.
void SetWindowsDir(const std::string& dir) { WindowsDirOverride() = dir.empty() ? dir : WithSlash(dir); }

} // namespace vcl
