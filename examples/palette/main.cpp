// Loads every package of a folder at run time, registers each as the form designer would, and
// lists the palette page the pack fills.
//
//   palette DIR      (for example the lib folder of an installed tree)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <vector>

#include <vcl/vcl.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: palette DIR\n");
        return 2;
    }
    try {
        std::set<std::filesystem::path> files; // sorted, so the listing is stable
        for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
            if (entry.path().extension() == ".so" && entry.path().filename().string().starts_with("kiv"))
                files.insert(entry.path());
        std::vector<vcl::TPackageHandle> loaded;
        for (const auto& file : files) {
            loaded.push_back(vcl::LoadPackage(file.string()));
            vcl::RegisterPackage(loaded.back());
        }
        const auto classes = vcl::PaletteClasses("Brantwick");
        std::printf("%zu packages, palette page \"Brantwick\":\n", loaded.size());
        for (vcl::TClass cls : classes) std::printf("  %s\n", cls->Name.c_str());
        for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) vcl::UnloadPackage(*it);
        return classes.empty() ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "palette: %s\n", e.what());
        return 1;
    }
}
