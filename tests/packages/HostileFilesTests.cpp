// Packages a host meets in the wild: damaged records, a package with gigabytes appended, a sparse
// 4 GiB file, a package whose initialisation throws. Each is refused with the file's name and the
// reason (or read, where nothing is wrong), without a large allocation, and the host stays usable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/ClassRegistry.h"
#include "packages/Packages.h"
#include "TempDir.h"

using namespace vcl;
namespace fs = std::filesystem;

namespace {

const std::string kFixture = KIV_TEST_LIB_DIR "/kivtest_fixture.so";
constexpr uint64_t kFourGiB = uint64_t{4} << 30;

// The address sanitizer maps its own memory as it goes, so the data limit below is left off there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The process's data segment (what RLIMIT_DATA limits), from /proc.
uint64_t DataSegmentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmData:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    return 0;
}

using TempDir = testsupport::TTempDir;

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Grows a file to `size` bytes without writing them: the new tail is a hole that takes no disk.
void Extend(const std::string& path, uint64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0) << std::strerror(errno);
    ::close(fd);
}

// The fixture's bytes with one byte of the named record's data replaced (offset from the record's
// start; negative from its end).
std::vector<uint8_t> WithDamagedRecord(const std::string& record, int64_t at, uint8_t value) {
    std::vector<uint8_t> bytes = ReadWholeFile(kFixture);
    const auto section = FindElfSection(bytes, kPackageSectionName);
    EXPECT_TRUE(section);
    if (!section) return bytes;
    const size_t dir = static_cast<size_t>(section->data() - bytes.data());
    const uint16_t count = static_cast<uint16_t>(bytes[dir + 6] | (bytes[dir + 7] << 8));
    for (uint16_t i = 0; i < count; ++i) {
        const size_t entry = dir + 16 + 24u * i;
        if (std::string(reinterpret_cast<const char*>(&bytes[entry])) != record) continue;
        uint32_t offset = 0, size = 0;
        std::memcpy(&offset, &bytes[entry + 16], 4);
        std::memcpy(&size, &bytes[entry + 20], 4);
        const int64_t where = at >= 0 ? at : static_cast<int64_t>(size) + at;
        bytes[dir + offset + static_cast<size_t>(where)] = value;
        return bytes;
    }
    ADD_FAILURE() << "no " << record << " record";
    return bytes;
}

std::string LoadError(const std::string& path) {
    try {
        const TPackageHandle h = LoadPackage(path);
        UnloadPackage(h);
        return "loaded";
    } catch (const EPackageError& e) {
        return e.Message();
    }
}

class HostileFiles : public ::testing::Test {
protected:
    void TearDown() override {
        for (const auto& p : LoadedPackages()) UnloadPackage(p.Handle);
        ::unsetenv("KIVTEST_FAIL_STARTUP");
    }
};

} // namespace

TEST_F(HostileFiles, DamagedRecordsAreRefusedAtLoadNamingTheFileAndTheRecord) {
    TempDir dir;
    struct Case {
        const char* Record;
        int64_t At;
        uint8_t Value;
    } cases[] = {
        {"DESCRIPTION", -2, 'A'},       // the closing NUL unit
        {"PACKAGEOPTIONS", 1, 0xFF},    // the option count: past the data
        {"PACKAGEOPTIONS", 0, 0xFF},    // the option count, low byte
        {"VERSION", 1, 0xFF},           // the root node's length
        {"VERSION", 40, 0xEE},          // inside the fixed file information's signature
        {"PACKAGEINFO", 3, 0x80},       // a flag bit that must be 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Record) + " byte " + std::to_string(c.At));
        const std::string path = dir / (std::string("damaged_") + c.Record + std::to_string(c.At) + ".so");
        WriteFile(path, WithDamagedRecord(c.Record, c.At, c.Value));
        const std::string error = LoadError(path);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.Record), std::string::npos) << error;
        EXPECT_TRUE(LoadedPackages().empty());
    }
    // The undamaged package still loads, and its classes work.
    const TPackageHandle h = LoadPackage(kFixture);
    EXPECT_NE(GetClass("TKIVTestAlpha"), nullptr);
    UnloadPackage(h);
}

TEST_F(HostileFiles, LargeAndSparseFilesCostNoMemory) {
    TempDir dir;
    // A real package followed by 4 GiB of hole: its records read, it loads.
    const std::string padded = dir / "padded.so";
    fs::copy_file(kFixture, padded);
    Extend(padded, fs::file_size(padded) + kFourGiB);
    // A sparse file of 4 GiB and nothing in it.
    const std::string sparse = dir / "sparse.so";
    Extend(sparse, kFourGiB);

    // In a child whose data segment may grow by 256 MiB at most: a reader that took the whole
    // file into memory would fail there with std::bad_alloc.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int status = 0;
        if (!kSanitized) {
            const rlim_t data = static_cast<rlim_t>(DataSegmentBytes()) + (256u << 20);
            const rlimit limit{data, data};
            ::setrlimit(RLIMIT_DATA, &limit);
        }
        try {
            if (ReadPackageFile(padded).Description() != "KIV Test Fixture") status |= 1;
            const TPackageHandle h = LoadPackage(padded);
            UnloadPackage(h);
        } catch (...) {
            status |= 2;
        }
        try {
            LoadPackage(sparse);
            status |= 4;
        } catch (const EPackageError& e) {
            if (e.Message().find(sparse) == std::string::npos || e.Message().find("not an ELF file") == std::string::npos)
                status |= 8;
        } catch (...) {
            status |= 16;
        }
        _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 padded description, 2 padded load, 4 sparse loaded, 8 message, 16 other";

    // pkginfo: one line and status 1 for the sparse file; the padded package prints as usual.
    auto run = [](const std::string& file, int& code) {
        std::string out;
        FILE* pipe = popen(("LC_ALL=C " KIV_BUILD_DIR "/bin/pkginfo " + file + " 2>&1").c_str(), "r");
        std::array<char, 4096> buffer;
        size_t n;
        while (pipe && (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
        const int s = pipe ? pclose(pipe) : -1;
        code = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        return out;
    };
    int code = -1;
    const std::string sparseOut = run(sparse, code);
    EXPECT_EQ(code, 1) << sparseOut;
    EXPECT_EQ(std::count(sparseOut.begin(), sparseOut.end(), '\n'), 1) << sparseOut;
    EXPECT_NE(sparseOut.find("not an ELF file"), std::string::npos) << sparseOut;
    const std::string paddedOut = run(padded, code);
    EXPECT_EQ(code, 0) << paddedOut;
    EXPECT_NE(paddedOut.find("\"KIV Test Fixture\""), std::string::npos) << paddedOut;
}

TEST_F(HostileFiles, ATooLargeRecordsSectionIsRefusedBeforeItIsCopied) {
    std::vector<uint8_t> records(17u << 20, 0);
    std::memcpy(records.data(), "KPKG", 4);
    try {
        ReadPackageImage(MakeElfWithSection(kPackageSectionName, records), "big.so");
        ADD_FAILURE() << "read";
    } catch (const EPackageError& e) {
        EXPECT_NE(e.Message().find("big.so"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("more than"), std::string::npos) << e.Message();
    }
}

TEST_F(HostileFiles, APackageWhoseInitializationThrowsLeavesTheHostUsable) {
    ::setenv("KIVTEST_FAIL_STARTUP", "1", 1);
    const std::string error = LoadError(kFixture);
    EXPECT_NE(error.find(kFixture), std::string::npos) << error;
    EXPECT_NE(error.find("initialization failed"), std::string::npos) << error;
    EXPECT_NE(error.find("failed on purpose"), std::string::npos) << error;
    EXPECT_TRUE(LoadedPackages().empty());
    EXPECT_EQ(GetClass("TKIVTestAlpha"), nullptr); // nothing of the failed unit stays registered

    ::unsetenv("KIVTEST_FAIL_STARTUP");
    const TPackageHandle h = LoadPackage(kFixture);
    EXPECT_NE(GetClass("TKIVTestAlpha"), nullptr); // the unit starts up again on the next load
    RegisterPackage(h);
    UnloadPackage(h);
    EXPECT_EQ(GetClass("TKIVTestAlpha"), nullptr);
}
