// Test fonts: BDF sources written into a temporary folder that is added to the application's
// fonts and removed again when the object goes (keep it in a function-local static so it lives
// until the process ends).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "graphics/text/TextEngine.h"

namespace kivtest {

class TTempFontDir {
public:
    // `prefix` names the folder; each file is (file name, BDF source).
    TTempFontDir(const std::string& prefix,
                 std::initializer_list<std::pair<std::string, std::string_view>> files) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (!mkdtemp(pattern.data())) return;
        path_ = pattern;
        for (const auto& [name, source] : files) std::ofstream(path_ / name) << source;
        added_ = vcl::text::AddFontDirectory(path_.string());
    }
    TTempFontDir(const TTempFontDir&) = delete;
    TTempFontDir& operator=(const TTempFontDir&) = delete;
    ~TTempFontDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // Whether the folder was made and its fonts added.
    bool Added() const { return added_; }

private:
    std::filesystem::path path_;
    bool added_ = false;
};

} // namespace kivtest
