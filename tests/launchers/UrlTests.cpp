// The URL launcher: the prefix of each scheme, the properties, and what reaches the opener (a
// recording opener stands in for the desktop's): the address byte for byte as one argument, no
// shell, the linker's variables removed, and the outcome as a Boolean.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "DesktopTest.h"
#include "Kivurl.h"
#include "TempDir.h"

namespace kiv {
namespace {

using namespace vcl;

// Fixture with a temporary folder and the URL unit initialised; every test starts with a recording
// opener that exits with 0.
struct UrlTest : testsupport::DesktopTest {
    testsupport::TTempDir dir{"kivurl"};
    void SetUp() override {
        DesktopTest::SetUp();
        Kivurl::Initialization();
        ASSERT_TRUE(dir.Made());
        UseOpener(0);
    }
    void TearDown() override {
        // Removing the variable keeps the opener path out of later tests.
        unsetenv(UrlOpenerVariable);
        Kivurl::Finalization();
        DesktopTest::TearDown();
    }
    // A recording opener: writes its argument count and its first argument (byte for byte) and
    // its environment next to itself, then exits with `exitCode`.
    void UseOpener(int exitCode) {
        const std::string path = dir / "opener";
        // printf '%s' writes without a trailing newline, so the files compare exactly; "$#"
        // records the argument count, which shows whether the address was split.
        dir.Write("opener", "#!/bin/sh\nprintf '%s' \"$#\" > \"$0.count\"\nprintf '%s' \"$1\" > \"$0.arg\"\n"
                            "env > \"$0.env\"\nexit " + std::to_string(exitCode) + "\n");
        chmod(path.c_str(), 0755);
        // UrlOpenerVariable names the environment variable that gives the opener's path; the last
        // argument, 1, replaces any earlier value.
        setenv(UrlOpenerVariable, path.c_str(), 1);
    }
    std::string Received() { return dir.Read("opener.arg"); }
    // True once the count file holds anything, that is, once the opener has run.
    bool Called() { return !dir.Read("opener.count").empty(); }
};

TEST_F(UrlTest, EachSchemeHasItsPrefix) {
    // Indexed by the enum's ordinal, so the order must follow kivFile to kivWais.
    const char* expected[] = {"file://", "ftp://", "gopher://", "http://", "https://",
                              "mailto:", "news:",  "telnet:",   "wais:"};
    TKIVURL url(nullptr);
    url.SeTKIVURL("x");
    for (int t = kivFile; t <= kivWais; ++t) {
        url.SeTKIVURLType(static_cast<TKIVURLType>(t));
        EXPECT_EQ(url.Address(), std::string(expected[t]) + "x") << t;
        // Each run overwrites opener.arg, so Received shows the latest call only.
        ASSERT_TRUE(url.Execute());
        EXPECT_EQ(Received(), std::string(expected[t]) + "x") << t;
    }
}

TEST_F(UrlTest, PropertiesAreIndependentAndStoredOnlyWhenSet) {
    TKIVURL url(nullptr);
    EXPECT_EQ(url.URL(), "");
    EXPECT_EQ(url.URLType(), kivHttp);
    const std::string fresh = WriteComponentToText(&url);
    // A fresh component writes neither property: an empty URL and kivHttp are not stored.
    EXPECT_EQ(fresh.find("URL ="), std::string::npos) << fresh;
    EXPECT_EQ(fresh.find("URLType"), std::string::npos) << fresh;
    url.SeTKIVURL("example.org");
    url.SeTKIVURLType(kivMailto);
    EXPECT_EQ(url.URL(), "example.org");
    // Setting the URL after the type leaves the type unchanged.
    url.SeTKIVURL("other.org");
    EXPECT_EQ(url.URLType(), kivMailto);
    const std::string text = WriteComponentToText(&url);
    EXPECT_NE(text.find("URL = 'other.org'"), std::string::npos) << text;
    EXPECT_NE(text.find("URLType = kivMailto"), std::string::npos) << text;
    // GetEnumProp reads the published property by name and returns the enumerator's name.
    EXPECT_EQ(GetEnumProp(&url, "URLType"), "kivMailto");
}

TEST_F(UrlTest, AnEmptyUrlNeverCallsTheOpener) {
    TKIVURL url(nullptr);
    for (int t = kivFile; t <= kivWais; ++t) {
        url.SeTKIVURLType(static_cast<TKIVURLType>(t));
        // Every type gives false for an empty URL, even though its prefix alone is not empty.
        EXPECT_FALSE(url.Execute());
    }
    EXPECT_FALSE(Called());
}

TEST_F(UrlTest, TheAddressReachesTheOpenerWholeAndUninterpreted) {
    struct Row {
        TKIVURLType type;
        std::string url;
        std::string address;
    };
    // Quotes, separators and substitutions that a shell would act on (and leave a file behind).
    const std::string hostile = "x.org/a b\"c'd;e|f&g`touch " + (dir / "pwned") + "`$(touch " + (dir / "pwned") +
                                ")$HOME\\ > " + (dir / "pwned");
    const std::string longPath = "example.org/" + std::string(200, 'p') + "?q=" + std::string(100, 'q');
    // The URL is passed on as given, even when it already holds a scheme.
    const Row rows[] = {
        {kivHttp, "http://example.org", "http://http://example.org"}, // the scheme twice
        {kivMailto, "someone@example.org", "mailto:someone@example.org"},
        {kivFile, "/tmp/a file.html", "file:///tmp/a file.html"},
        {kivHttp, hostile, "http://" + hostile},
        {kivHttps, "b\xC3\xBC" "cher.example/\xE2\x82\xAC", "https://b\xC3\xBC" "cher.example/\xE2\x82\xAC"},
        {kivHttp, longPath, "http://" + longPath}, // far beyond 79 characters
    };
    for (const Row& r : rows) {
        TKIVURL url(nullptr);
        url.SeTKIVURLType(r.type);
        url.SeTKIVURL(r.url);
        ASSERT_TRUE(url.Execute()) << r.url;
        EXPECT_EQ(Received(), r.address);
        // A count of 1 shows that spaces and quotes did not split the address.
        EXPECT_EQ(dir.Read("opener.count"), "1"); // one argument: nothing split it
    }
    EXPECT_GT(rows[5].address.size(), 79u);
    // No file means none of the backquote, $() or redirection parts ran.
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned")); // no shell ran the text
}

TEST_F(UrlTest, TheOpenerRunsWithoutTheLinkersVariables) {
    setenv("LD_LIBRARY_PATH", "/kiv/nowhere", 1);
    // Set but empty: the opener must lack the variable entirely, not see it empty.
    setenv("LD_PRELOAD", "", 1);
    setenv("KIV_KEPT", "yes", 1);
    TKIVURL url(nullptr);
    url.SeTKIVURL("example.org");
    // Execute runs before the unsetenv calls, so the three variables are set when the opener is
    // started.
    const bool opened = url.Execute();
    unsetenv("LD_LIBRARY_PATH");
    unsetenv("LD_PRELOAD");
    unsetenv("KIV_KEPT");
    ASSERT_TRUE(opened);
    const std::string env = dir.Read("opener.env");
    EXPECT_EQ(env.find("LD_LIBRARY_PATH="), std::string::npos);
    EXPECT_EQ(env.find("LD_PRELOAD="), std::string::npos);
    // Variables other than the linker's reach the opener.
    EXPECT_NE(env.find("KIV_KEPT=yes"), std::string::npos);
}

TEST_F(UrlTest, AFailingOrMissingOpenerGivesFalse) {
    TKIVURL url(nullptr);
    url.SeTKIVURL("example.org");
    // Every nonzero exit gives false, and Called shows the opener really ran each time.
    for (int code : {1, 2, 3, 4, 9}) {
        UseOpener(code);
        EXPECT_FALSE(url.Execute()) << code;
        EXPECT_TRUE(Called());
    }
    struct Row {
        int exit;
        intptr_t result;
    };
    // ShellExecute maps the opener's exit code: 0 to ShellExecuteStarted, 2 to SE_ERR_FNF, 3 and 4
    // to SE_ERR_NOASSOC.
    for (Row r : {Row{0, ShellExecuteStarted}, Row{2, SE_ERR_FNF}, Row{3, SE_ERR_NOASSOC}, Row{4, SE_ERR_NOASSOC}}) {
        UseOpener(r.exit);
        EXPECT_EQ(ShellExecute(nullptr, nullptr, "http://x", "", "", SW_SHOW), r.result) << r.exit;
    }
    // With no opener file, Execute gives false and ShellExecute gives SE_ERR_NOASSOC, as for exits
    // 3 and 4.
    setenv(UrlOpenerVariable, (dir / "no-such-opener").c_str(), 1);
    EXPECT_FALSE(url.Execute());
    EXPECT_EQ(ShellExecute(nullptr, nullptr, "http://x", "", "", SW_SHOW), SE_ERR_NOASSOC);
    // Every opener run has been waited for, so no child remains.
    EXPECT_EQ(RunningChildCount(), 0);
}

} // namespace
} // namespace kiv
