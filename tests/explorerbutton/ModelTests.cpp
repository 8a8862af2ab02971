/*
 * Tests the parts of the explorer-button unit that draw nothing: accelerator stripping, the
 * Windows-version flag, unit start-up and the size presets. DetectWindowsVersion is driven through
 * a query installed with SetVersionQuery, and TQueryGuard puts the default query back and detects
 * again when a test ends, so bool_Version95 holds the detected result for the tests that follow.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Kivexplbtn.h"

using namespace kiv;

TEST(StripAmpersands, AcceleratorMarksAndLiteralPairs) {
    // The rows fix the rule: "&&" becomes one "&", an "&" before another character is dropped, and
    // a final lone "&" is kept.
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"&Open", "Open"},
        {"Fish && Chips", "Fish & Chips"},
        {"Save &As", "Save As"},
        {"Tom&", "Tom&"},               // the last character is never examined
        {"End&&", "End&"},              // a trailing pair is seen from its first "&"
        {"&&&x", "&x"},                 // a pair, then a mark
        {"a&&&&b", "a&&b"},
        {"&Print && Save", "Print & Save"},
        {"&", "&"},
        {"", ""},
        {"&&", "&"},
        {"x&&y&", "x&y&"},
    };
    for (const Row& r : rows) EXPECT_EQ(StripAmpersands(r.in), r.out) << "'" << r.in << "'";
}

namespace {
// Restores the default version query at the end of a test.
struct TQueryGuard {
    // The override is cleared before detecting again, so the flag is recomputed with the default
    // query.
    ~TQueryGuard() {
        SetVersionQuery(nullptr);
        DetectWindowsVersion();
    }
};
} // namespace

TEST(VersionCheck, PlatformIdAndMajorVersionTable) {
    TQueryGuard guard;
    struct Row {
        const char* name;
        // The table: platform 1 counts for any major version, platform 2 only from major 4 upward,
        // platforms 0 and 3 never.
        uint32_t platformId, major;
        bool expected;
    } rows[] = {
        {"9x family, 4.0", 1, 4, true},    {"9x family, any major", 1, 0, true},
        {"NT 3", 2, 3, false},             {"NT 4", 2, 4, true},
        {"NT 5", 2, 5, true},              {"NT 6", 2, 6, true},
        {"Win32s", 0, 3, false},           {"Win32s with major 4", 0, 4, false},
        {"unknown platform 3", 3, 10, false},
    };
    for (const Row& r : rows) {
        uint32_t askedSize = 0;
        SetVersionQuery([&](TOSVersionInfo& info) {
            askedSize = info.dwOSVersionInfoSize;
            info.dwPlatformId = r.platformId;
            info.dwMajorVersion = r.major;
        });
        // The flag is preset to the opposite of the expected value, so a pass shows that detection
        // wrote it in this row.
        bool_Version95 = !r.expected;
        DetectWindowsVersion();
        EXPECT_EQ(bool_Version95, r.expected) << r.name;
        // Every query must receive the size field already filled in, 148 in every row.
        EXPECT_EQ(askedSize, 148u) << r.name;
    }
}

TEST(VersionCheck, AFailingQueryLeavesTheFlagTrue) {
    TQueryGuard guard;
    SetVersionQuery([](TOSVersionInfo& info) {
        // Platform 0 would give false by the table above, so the true result shows that values
        // written before the throw are ignored and that the exception does not leave
        // DetectWindowsVersion.
        info.dwPlatformId = 0; // written before the failure: must not count
        throw std::runtime_error("no version");
    });
    bool_Version95 = false;
    DetectWindowsVersion();
    EXPECT_TRUE(bool_Version95);
}

TEST(UnitStartUp, RunsOnceAndSetsTheSharedState) {
    // The unit was initialised when the package was loaded with the test binary.
    const auto& state = Kivexplbtn::UnitState();
    // Start-up ran once when the binary loaded; neither a second Initialization nor the
    // Finalization that pairs with it changes the start-up count or makes the counter
    // non-negative, and no popup is current afterwards.
    EXPECT_EQ(state.StartUps(), 1);
    EXPECT_LT(state.Counter(), 0);
    Kivexplbtn::Initialization(); // a second initialisation does no start-up work
    EXPECT_EQ(state.StartUps(), 1);
    Kivexplbtn::Finalization();
    EXPECT_EQ(state.StartUps(), 1);
    EXPECT_LT(state.Counter(), 0);
    EXPECT_EQ(CurrentPopup, nullptr);
}

TEST(SizePresets, EachPresetOwnsItsPair) {
    // Width and Height return assignable references to the named field of each preset; bsCustom is
    // 0 x 0, and a write through one preset leaves the others untouched.
    TSizePresets p;
    struct Row {
        TKIVExplorerButtonButtonSize size;
        int w, h;
    } rows[] = {{bsSmall, 23, 22}, {bsLarge, 39, 38}, {bsCustom, 0, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(p.Width(r.size), r.w);
        EXPECT_EQ(p.Height(r.size), r.h);
    }
    p.Width(bsLarge) = 40;
    p.Height(bsSmall) = 30;
    EXPECT_EQ(p.LargeWidth, 40);
    EXPECT_EQ(p.SmallHeight, 30);
    EXPECT_EQ(p.CustomWidth, 0);
}
