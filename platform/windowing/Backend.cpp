#include "windowing/Backend.h"

#include <cerrno>
#include <cstdlib>
#include <map>

#include "graphics/Colors.h"
#include "windowing/Queue.h"
#include "windowing/WindowManagerInternal.h"

namespace vcl {

namespace {

std::map<std::string, TBackendMaker>& Makers() {
    static std::map<std::string, TBackendMaker> makers;
    return makers;
}

} // namespace

bool RegisterBackendMaker(const std::string& name, TBackendMaker maker) {
    Makers()[name] = maker;
    return true;
}

TBackend::TBackend(int width, int height) {
    screen_.Resize(width, height, ColorRefToPixel(GetSysColor(COLOR_BACKGROUND)));
}

TBackend::~TBackend() = default;

void TBackend::SetScreenSize(int width, int height) {
    screen_.Resize(width, height, ColorRefToPixel(GetSysColor(COLOR_BACKGROUND)));
}

void TBackend::WaitForInput(std::vector<pollfd>& extra, int timeoutMs) {
    if (extra.empty())
        throw EWouldBlock("The headless desktop has no input left to wait for: queue input with vcl::Desktop() first "
                          "(a pending timer needs Desktop().AdvanceClock to become due)");
    while (poll(extra.data(), extra.size(), timeoutMs) < 0 && errno == EINTR) {
    }
}

std::unique_ptr<TBackend> CreateBackend(const std::string& name) {
    if (name.empty() || name == "headless") return std::make_unique<TBackend>();
    auto it = Makers().find(name);
    if (it != Makers().end()) return it->second();
    if (name == "x11") throw Exception("The x11 backend was not built into this library");
    throw Exception("Unknown backend '" + name + "' (VCL_BACKEND may be headless or x11)");
}

std::unique_ptr<TBackend> CreateBackend() {
    const char* env = std::getenv("VCL_BACKEND");
    return CreateBackend(env ? std::string(env) : std::string());
}

TBackend& Backend() {
    auto& ptr = wm::S().BackendPtr;
    if (!ptr) {
        try {
            ptr = CreateBackend();
        } catch (...) {
            // The backend asked for cannot start (no display, an unknown name). The caller hears of
            // it once; the desktop then goes on in memory, so that windows can still be made and
            // destroyed (destructors reach here too) and the program can report and end cleanly.
            ptr = std::make_unique<TBackend>();
            throw;
        }
    }
    return *ptr;
}

void SetBackend(std::unique_ptr<TBackend> backend) {
    if (!backend) return;
    wm::S().BackendPtr = std::move(backend);
    InvalidateRect(nullptr, nullptr, 1);
}

} // namespace vcl
