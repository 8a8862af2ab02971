// The gallery: a main form with every component of the pack, shown on the headless desktop, put
// through a short scripted interaction, with a picture of the screen after each step; or shown on
// a real display for a person to use.
//
//   gallery [--out DIR]            pictures go to DIR (default: gallery-out under the current directory)
//   gallery --window [--out DIR]   the form on the X display (DISPLAY) until it is closed; DIR holds
//                                  the files the sections write (gallery.ini ...)
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "Kivformposition.h"
#include "Sections.h"

namespace {

int Run(const std::filesystem::path& out) {
    using namespace vcl;
    std::filesystem::create_directories(out);
    // The pictures are taken on an 800 x 600 desktop; a real display keeps its own size.
    if (Backend().Name() == "headless") Desktop().SetScreenSize(800, 600);
    SetWindowsDir(out.string()); // the gallery's own INI file lives beside its pictures

    gallery::GalleryForm g = gallery::BuildMainForm();
    std::unique_ptr<TForm> owner(g.form);
    gallery::AddAllSections(g);
    Application->SetMainForm(g.form);
    g.form->Show();
    Application->ProcessMessages();

    // steps.txt lists the pictures in order, each with the screen area its step changes, if any
    // ("NN-name.png left top right bottom").
    std::FILE* list = std::fopen((out / "steps.txt").string().c_str(), "w");
    if (!list) throw std::runtime_error("cannot write steps.txt in " + out.string());
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> listOwner(list, &std::fclose);
    int index = 0;
    auto picture = [&](const std::string& name, const std::function<TRect()>& changes) {
        Application->ProcessMessages();
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "%02d-", index++);
        const std::string fileName = prefix + name + ".png";
        const std::filesystem::path file = out / fileName;
        SavePng(*CaptureScreen(), file.string());
        std::printf("%s\n", file.string().c_str());
        if (changes) {
            const TRect r = changes();
            std::fprintf(list, "%s %d %d %d %d\n", fileName.c_str(), r.Left, r.Top, r.Right, r.Bottom);
        } else {
            std::fprintf(list, "%s\n", fileName.c_str());
        }
    };
    g.snapshot = [&](const std::string& name) { picture(name, nullptr); };
    picture("shown", nullptr);
    for (const gallery::Step& step : g.steps) {
        step.action();
        picture(step.name, step.changes);
    }
    return 0;
}

// The form on the display, running until the user closes it.
int RunWindow(const std::filesystem::path& out) {
    using namespace vcl;
    const char* chosen = std::getenv("VCL_BACKEND");
    if (!chosen || !*chosen)
        SetBackend(CreateBackend("x11"));
    else if (Backend().Name() == "headless")
        throw std::runtime_error("--window needs a display: VCL_BACKEND names the headless desktop (use x11)");
    std::filesystem::create_directories(out);
    SetWindowsDir(out.string());
    gallery::GalleryForm g = gallery::BuildMainForm();
    std::unique_ptr<TForm> owner(g.form);
    gallery::AddAllSections(g);
    Application->SetMainForm(g.form);
    g.form->Show();
    Application->Run();
    // Where the user left the window is where the next run shows it.
    if (auto* position = dynamic_cast<kiv::TKIVFormPosition*>(g.form->FindComponent("Position")))
        position->SaveSettings();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = std::filesystem::current_path() / "gallery-out";
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--window") {
            window = true;
        } else {
            std::fprintf(stderr, "usage: gallery [--window] [--out DIR]\n");
            return 2;
        }
    }
    try {
        if (window) return RunWindow(out);
        std::printf("gallery: pictures in %s\n", std::filesystem::absolute(out).string().c_str());
        return Run(out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gallery: %s\n", e.what());
        return 1;
    }
}
