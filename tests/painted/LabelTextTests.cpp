// The shadowed label's text flags and the cut of the caption to 255 characters.
#include <gtest/gtest.h>

#include <string>

#include "LabelText.h"

namespace kiv {
namespace {

TEST(LabelText, FlagsFromAlignmentAndAccelerators) {
    const struct {
        const char* name;
        vcl::TAlignment alignment;
        bool showAccel;
        unsigned flags;
    } rows[] = {
        {"left", vcl::taLeftJustify, true, 0x50},
        {"right", vcl::taRightJustify, true, 0x52},
        {"center", vcl::taCenter, true, 0x51},
        {"leftNoPrefix", vcl::taLeftJustify, false, 0x850},
        {"rightNoPrefix", vcl::taRightJustify, false, 0x852},
        {"centerNoPrefix", vcl::taCenter, false, 0x851},
    };
    for (const auto& r : rows) EXPECT_EQ(LabelTextFlags(r.alignment, r.showAccel), r.flags) << r.name;
}

TEST(LabelText, CaptionIsCutAfter255Characters) {
    const std::string ascii300 = [] {
        std::string s;
        for (int i = 0; i < 300; ++i) s += static_cast<char>('a' + i % 26);
        return s;
    }();
    EXPECT_EQ(LabelPaintText(ascii300), ascii300.substr(0, 255));
    EXPECT_EQ(LabelPaintText(ascii300.substr(0, 255)), ascii300.substr(0, 255));
    EXPECT_EQ(LabelPaintText("short"), "short");
    EXPECT_EQ(LabelPaintText(""), "");

    // Characters, not bytes: 300 two-byte characters keep 255 of them (510 bytes).
    std::string accented;
    for (int i = 0; i < 300; ++i) accented += "\xC3\xA9";
    EXPECT_EQ(LabelPaintText(accented), accented.substr(0, 510));

    // A four-byte character at the cut is kept whole or dropped whole.
    const std::string emojiAt255 = ascii300.substr(0, 254) + "\xF0\x9F\x98\x80" + "tail";
    EXPECT_EQ(LabelPaintText(emojiAt255), emojiAt255.substr(0, 258));
    const std::string emojiAt256 = ascii300.substr(0, 255) + "\xF0\x9F\x98\x80";
    EXPECT_EQ(LabelPaintText(emojiAt256), ascii300.substr(0, 255));
}

TEST(LabelText, IllFormedBytesCountAsOneCharacterEach) {
    // A lone continuation byte, a truncated sequence and a lead byte without followers.
    EXPECT_EQ(LabelPaintText("\x80\x80xyz", 3), "\x80\x80x");
    EXPECT_EQ(LabelPaintText("\xE2\x82" "abc", 2), "\xE2\x82");
    EXPECT_EQ(LabelPaintText("ab\xF0", 5), "ab\xF0");
}

} // namespace
} // namespace kiv
