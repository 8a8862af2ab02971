/*
 * Builds the generic stream helpers on the three virtual primitives Read, Write and Seek. It also
 * supplies a vector-backed memory stream, a stdio-backed file stream and a whole-file replacement
 * that goes through a temporary file. ReadBuffer, WriteBuffer and CopyFrom turn any short transfer
 * into EStreamError.
 */
#include "core/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vcl {

// Seeks to the end to learn the length and then restores the saved position, costing three seeks
// per call.
int64_t TStream::Size() {
    int64_t pos = Seek(0, soCurrent);
    int64_t end = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return end;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
    // A negative count fails before Read is called, and so does any short read, including one at
    // end of stream.
    if (count < 0 || Read(buffer, count) != count) throw EStreamError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    if (count < 0 || Write(buffer, count) != count) throw EStreamError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
    // A count of 0 means the whole source: the source is rewound first, so bytes before its
    // current position are copied too.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // Copies in 64 KiB stack chunks. If a chunk fails, the chunks already copied stay written in
    // this stream.
    char buf[64 * 1024];
    int64_t left = count;
    while (left > 0) {
        int64_t n = std::min<int64_t>(left, sizeof buf);
        source.ReadBuffer(buf, n);
        WriteBuffer(buf, n);
        left -= n;
    }
    return count;
}

TMemoryStream::TMemoryStream(const void* data, size_t size)
    : data_(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size) {}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    // Seek may leave the position past the end; reading from there returns nothing.
    if (count <= 0 || pos_ >= Size()) return 0;
    int64_t n = std::min(count, Size() - pos_);
    std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    // Writing past the end grows the buffer, and resize zero-fills any gap. With size 4 and
    // position 10, writing 2 bytes gives size 12.
    if (pos_ + count > Size()) data_.resize(static_cast<size_t>(pos_ + count));
    std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
    pos_ += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? pos_ : Size();
    int64_t pos = base + offset;
    // Only negative positions are rejected; a position beyond the end takes effect on the next
    // Write.
    if (pos < 0) throw EStreamError("Invalid stream position");
    pos_ = pos;
    return pos_;
}

void TMemoryStream::Clear() {
    data_.clear();
    pos_ = 0;
}

void TMemoryStream::SetSize(int64_t size) {
    data_.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
    // Shrinking pulls the position back to the new end; a negative size becomes 0.
    pos_ = std::min(pos_, Size());
}

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) {
    // fmCreate creates or truncates the file, and fmOpenRead opens it read-only. Both write modes
    // use "r+b", which requires an existing file.
    const char* m = mode == fmCreate ? "w+b" : mode == fmOpenRead ? "rb" : "r+b";
    file_ = std::fopen(fileName.c_str(), m);
    if (!file_) {
        throw EFOpenError(std::string(mode == fmCreate ? "Cannot create file " : "Cannot open file ") + "\"" +
                          fileName + "\". " + std::strerror(errno));
    }
}

TFileStream::~TFileStream() {
    if (file_) std::fclose(file_);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
    if (count <= 0) return 0;
    return static_cast<int64_t>(std::fread(buffer, 1, static_cast<size_t>(count), file_));
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    return static_cast<int64_t>(std::fwrite(buffer, 1, static_cast<size_t>(count), file_));
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    if (std::fseek(file_, static_cast<long>(offset), whence) != 0) throw EStreamError("Invalid stream position");
    return static_cast<int64_t>(std::ftell(file_));
}

void WriteFileReplacing(const std::string& fileName, const void* data, size_t size) {
    auto fail = [&](const std::string& what, int err) {
        throw EFCreateError("Cannot write file \"" + fileName + "\" (" + what + "): " + std::strerror(err));
    };
    struct stat old {};
    const bool existed = ::stat(fileName.c_str(), &old) == 0;
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    // The temporary name joins the process id with a process-wide counter, and O_EXCL refuses to
    // reuse an existing file. On EEXIST the next number is tried, up to 100 times; any other error
    // stops at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = fileName + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) fail("create", errno);
    // Removes the new file unless it was renamed over the old one.
    struct TTemp {
        int& Fd;
        const std::string& Name;
        bool Keep = false;
        // Holds references, so setting fd to -1 after the explicit close prevents a second close.
        // Setting Keep after the rename prevents unlinking what is now the real file.
        ~TTemp() {
            if (Fd >= 0) ::close(Fd);
            if (!Keep) ::unlink(Name.c_str());
        }
    } guard{fd, temp};
    // Only the permission bits of the old file are copied.
    if (existed && ::fchmod(fd, old.st_mode & 07777) != 0) fail("permissions", errno);
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0) {
            // Interrupted writes are retried, and partial writes loop over the remainder.
            if (errno == EINTR) continue;
            fail("write", errno);
        }
        done += static_cast<size_t>(n);
    }
    // fsync and close are checked before the rename, so a failed write-back is reported while the
    // old file is still intact.
    if (::fsync(fd) != 0) fail("flush", errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) fail("close", errno);
    if (std::rename(temp.c_str(), fileName.c_str()) != 0) fail("rename", errno);
    guard.Keep = true;
}

} // namespace vcl
