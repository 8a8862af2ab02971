// The fonts the font list box tests run on: a temporary folder made the process's only fonts, with
// copies of three DejaVu faces (TrueType) and two bitmap fonts written here (not TrueType). Made
// once per process and removed when it ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <vcl/vcl.h>

#include "BlockFont.h"
#include "graphics/text/TextEngine.h"

namespace fonttest {

// Where Debian's fonts-dejavu-core puts the faces.
inline const std::filesystem::path DejaVuFolder = "/usr/share/fonts/truetype/dejavu";

// The families the folder gives, in the list box's order, and the TrueType ones among them.
inline const std::vector<std::string> AllFamilies = {"Aardvark Bitmap", "DejaVu Sans", "DejaVu Sans Mono",
                                                     "DejaVu Serif"};
inline const std::vector<std::string> TrueTypeFamilies = {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"};

class TFixtureFonts {
public:
    TFixtureFonts() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kivfonts-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        path_ = pattern;
        std::error_code error;
        for (const char* file : {"DejaVuSans.ttf", "DejaVuSansMono.ttf", "DejaVuSerif.ttf"}) {
            std::filesystem::copy_file(DejaVuFolder / file, path_ / file, error);
            if (error) {
                problem_ = "cannot copy " + (DejaVuFolder / file).string() + ": " + error.message();
                return;
            }
        }
        const auto glyphs = {kivtest::TBlockGlyph{U' ', 3}, kivtest::TBlockGlyph{U'A', 4, 2, 6}};
        std::ofstream(path_ / "aardvark.bdf") << kivtest::BlockFontSource("Aardvark Bitmap", 10, 8, 2, glyphs);
        std::ofstream(path_ / "default.bdf") << kivtest::BlockFontSource("Default", 10, 8, 2, glyphs);
        if (!vcl::text::UseOnlyFontDirectory(path_.string())) {
            problem_ = "fontconfig refused " + path_.string();
            return;
        }
        vcl::Screen->ResetFonts();
        ready_ = true;
    }
    TFixtureFonts(const TFixtureFonts&) = delete;
    TFixtureFonts& operator=(const TFixtureFonts&) = delete;
    ~TFixtureFonts() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    bool Ready() const { return ready_; }
    const std::string& Problem() const { return problem_; }

private:
    std::filesystem::path path_;
    bool ready_ = false;
    std::string problem_ = "no temporary folder";
};

inline const TFixtureFonts& FixtureFonts() {
    static const TFixtureFonts fonts;
    return fonts;
}

} // namespace fonttest
