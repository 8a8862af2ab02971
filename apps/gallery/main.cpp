// The gallery: a main form with every component of the pack, shown on the headless desktop, put
// through a short scripted interaction, with a picture of the screen after each step.
//
//   gallery [--out DIR]     pictures go to DIR (default: gallery-out under the current directory)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "Sections.h"

namespace {

int Run(const std::filesystem::path& out) {
    using namespace vcl;
    std::filesystem::create_directories(out);
    Desktop().SetScreenSize(800, 600);
    SetWindowsDir(out.string()); // the gallery's own INI file lives beside its pictures

    gallery::GalleryForm g = gallery::BuildMainForm();
    std::unique_ptr<TForm> owner(g.form);
    gallery::AddAllSections(g);
    Application->SetMainForm(g.form);
    g.form->Show();
    Application->ProcessMessages();

    int index = 0;
    auto snapshot = [&](const std::string& name) {
        Application->ProcessMessages();
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "%02d-", index++);
        const std::filesystem::path file = out / (prefix + name + ".png");
        SavePng(*CaptureScreen(), file.string());
        std::printf("%s\n", file.string().c_str());
    };
    g.snapshot = snapshot;
    snapshot("shown");
    for (const gallery::Step& step : g.steps) {
        step.action();
        snapshot(step.name);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = std::filesystem::current_path() / "gallery-out";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: gallery [--out DIR]\n");
            return 2;
        }
    }
    try {
        std::printf("gallery: pictures in %s\n", std::filesystem::absolute(out).string().c_str());
        return Run(out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gallery: %s\n", e.what());
        return 1;
    }
}
