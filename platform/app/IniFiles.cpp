/*
 * Keeps an INI file as a list of lines, each holding its raw bytes and its own line ending, so
 * joining them back gives the exact text read. The TIniDocument methods find sections and entries
 * by scanning those lines again with HeaderName and EntryOf on each call, and edits touch only the
 * lines concerned. TIniFile reads the whole file on every call. A write loads it with
 * LoadForWrite, changes the document, then Save writes a temporary file beside the target and
 * renames it over. Temporary file names share one process-wide counter.
 */
#include "app/IniFiles.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Paths.h"

namespace vcl {

namespace {

constexpr size_t npos = std::string::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Strips spaces and tabs only; a '\r' is kept, so a value ending in one must be quoted by
// StoredValue to survive.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// ASCII-only case folding: any other byte, non-ASCII included, is compared as it is.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal length and equal after folding ASCII letters, so "Main" matches "MAIN" but not "Main2".
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The name of a section header line, or nullopt when the line is no header.
std::optional<std::string_view> HeaderName(std::string_view raw) {
    // For "  [ Opts ] tail" this gives "Opts". "[Opts" without ']' also gives "Opts", and "[]"
    // gives an empty name, which still counts as a header.
    std::string_view s = Trim(raw);
    if (s.empty() || s.front() != '[') return std::nullopt;
    s.remove_prefix(1);
    size_t close = s.find(']');
    return Trim(close == npos ? s : s.substr(0, close));
}

struct TEntry {
    std::string_view Key;
    std::string_view Value; // trimmed, quotes still on
};

// The entry of a line inside a section, or nullopt for comments, headers and lines without one.
std::optional<TEntry> EntryOf(std::string_view raw) {
    // For " Key = v " this gives key "Key" and value "v". Both views point into raw, so they go
    // stale once that line's string changes.
    std::string_view s = Trim(raw);
    if (s.empty() || s.front() == ';' || s.front() == '[') return std::nullopt;
    size_t eq = s.find('=');
    if (eq == npos) return std::nullopt;
    std::string_view key = Trim(s.substr(0, eq));
    if (key.empty()) return std::nullopt;
    return TEntry{key, Trim(s.substr(eq + 1))};
}

// A lone quote character is not quoted, nor is a value that opens with one kind of quote and
// closes with the other.
bool Quoted(std::string_view v) { return v.size() >= 2 && v.front() == v.back() && (v.front() == '"' || v.front() == '\''); }

// Only the outer pair is removed, so ""x"" reads as "x".
std::string Unquote(std::string_view v) {
    if (Quoted(v)) v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// Only '\n' ends a line: a '\r' elsewhere is an ordinary character of a name or value.
bool HasLineBreak(std::string_view s) { return s.find('\n') != npos; }

// The name is checked trimmed, as it will be written. A ']' would end the header early and a '\n'
// would split the line; either way another name would be read back. An empty name passes.
void CheckSection(std::string_view section) {
    std::string_view s = Trim(section);
    if (HasLineBreak(s) || s.find(']') != npos)
        throw EIniFileException("Invalid INI section name '" + std::string(section) + "'");
}

// Each rejected key would read back differently: EntryOf ignores an empty key, a '=' would split
// it, and a leading ';' or '[' makes the line a comment or a header.
void CheckKey(std::string_view key) {
    std::string_view k = Trim(key);
    if (k.empty() || HasLineBreak(k) || k.find('=') != npos || k.front() == ';' || k.front() == '[')
        throw EIniFileException("Invalid INI key name '" + std::string(key) + "'");
}

// The value as written to the file, so that reading it gives back exactly `value`.
std::string StoredValue(std::string_view value) {
    // A value with a blank at either end gets double quotes, so the trim on reading keeps the
    // blanks. A value already in quotes, such as 'x', gets a second pair, so Unquote removes only
    // the added one.
    if (HasLineBreak(value)) throw EIniFileException("An INI value cannot hold a line break");
    // A '\r' at the end would be read as part of the line ending.
    if (Trim(value).size() != value.size() || Quoted(value) || (!value.empty() && value.back() == '\r')) return std::string("\"").append(value).append("\"");
    return std::string(value);
}

std::string ErrorText(int err) { return std::strerror(err); }

// A file descriptor that is closed when its owner goes.
class TFd {
public:
    // Takes ownership of fd; a negative value, as a failed open returns, is never closed. Copying
    // is deleted so the descriptor is closed once.
    explicit TFd(int fd) : fd_(fd) {}
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }

private:
    int fd_;
};

// A temporary file next to the target; removed on destruction unless it was renamed over it.
class TTempFile {
public:
    // Names are target + ".tmp" + pid + "_" + counter, for example "a.ini.tmp42_0", so the file
    // lies in the target's directory. O_EXCL never reuses an existing file: on EEXIST the next
    // counter value is tried, up to 100 times, and any other error stops at once.
    explicit TTempFile(const std::string& target) {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100; ++attempt) {
            name_ = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
            int fd = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                fd_ = fd;
                return;
            }
            if (errno != EEXIST) break;
        }
        // errno is saved first so the message reports the failing open.
        int err = errno;
        name_.clear();
        throw EIniFileException("Cannot create a temporary file for '" + target + "': " + ErrorText(err));
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    // On any exception in Save this closes and deletes the temporary file, so no partial file is
    // left beside the target.
    ~TTempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!name_.empty()) ::unlink(name_.c_str());
    }
    int Fd() const { return fd_; }
    const std::string& Name() const { return name_; }
    // Marks the descriptor closed whatever the result, so the destructor never closes it a second
    // time; Save treats a failing close as a failed write.
    int Close() {
        int r = ::close(fd_);
        fd_ = -1;
        return r;
    }
    // Called once the rename has succeeded, so the destructor no longer unlinks the temporary
    // name.
    void Committed() { name_.clear(); }

private:
    int fd_ = -1;
    std::string name_;
};

// The whole file: Exists false when there is none, Error set when it cannot be read.
struct TReadResult {
    bool Exists = false;
    int Error = 0;
    std::string Text;
};

// A missing file (ENOENT) gives Exists false and Error 0, which callers read as an empty document.
// Any other open or read failure sets Error and leaves Text empty. Reads interrupted by a signal
// (EINTR) are retried.
TReadResult ReadWhole(const std::string& name) {
    TReadResult r;
    TFd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        r.Exists = errno != ENOENT;
        r.Error = r.Exists ? errno : 0;
        return r;
    }
    r.Exists = true;
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.Error = errno;
            r.Text.clear();
            return r;
        }
        if (n == 0) break;
        r.Text.append(buf, static_cast<size_t>(n));
    }
    return r;
}

} // namespace

// Examples: " 42xyz" gives 42 and "-0x10" gives -16. "0x" and "0xg" fail the hex test and read as
// decimal 0. "- 5" and "--5" give nullopt, because a digit must follow the one sign.
std::optional<int> ParseIniInteger(std::string_view value) {
    std::string_view s = Trim(value);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    auto hexDigit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && hexDigit(s[2]) >= 0) {
        uint64_t v = 0;
        for (size_t i = 2; i < s.size() && hexDigit(s[i]) >= 0; ++i) {
            v = v * 16 + static_cast<uint64_t>(hexDigit(s[i]));
            // Checked after each digit, so v never grows past 0xFFFFFFFF * 16 + 15 and cannot
            // overflow; "0x100000000" gives nullopt.
            if (v > 0xFFFFFFFFu) return std::nullopt;
        }
        uint32_t bits = static_cast<uint32_t>(v);
        // Negation wraps modulo 2^32: "-0x1" gives 0xFFFFFFFF, which reads as -1 below.
        if (negative) bits = 0u - bits;
        return static_cast<int>(static_cast<int32_t>(bits));
    }
    if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
    int64_t v = 0;
    for (size_t i = 0; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // The bound is INT_MAX + 1 so that "-2147483648" still parses. The same magnitude without
        // '-' is refused by the check after the sign is applied.
        if (v > int64_t{INT_MAX} + 1) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

// ---- TIniDocument ----

TIniDocument::TIniDocument(std::string_view text) {
    // Each piece up to a '\n' becomes a line, and a '\r' right before the '\n' goes into the
    // ending. "a\r\nb" gives {"a","\r\n"} and {"b",""}, while "a\n" gives just one line. So Text()
    // returns the input byte for byte, and an empty text gives no lines.
    while (!text.empty()) {
        size_t nl = text.find('\n');
        TLine line;
        if (nl == npos) {
            line.Raw = std::string(text);
            text = {};
        } else {
            size_t end = nl > 0 && text[nl - 1] == '\r' ? nl - 1 : nl;
            line.Raw = std::string(text.substr(0, end));
            line.Ending = std::string(text.substr(end, nl + 1 - end));
            text.remove_prefix(nl + 1);
        }
        lines_.push_back(std::move(line));
    }
}

std::string TIniDocument::Text() const {
    std::string out;
    for (const TLine& l : lines_) out += l.Raw + l.Ending;
    return out;
}

std::string TIniDocument::NewLineEnding() const {
    return !lines_.empty() && lines_.front().Ending == "\r\n" ? "\r\n" : "\n";
}

// Names are compared trimmed and without ASCII case; a later section of the same name is never
// found here.
size_t TIniDocument::FindSection(std::string_view section) const {
    std::string_view want = Trim(section);
    for (size_t i = 0; i < lines_.size(); ++i) {
        auto name = HeaderName(lines_[i].Raw);
        if (name && SameName(*name, want)) return i;
    }
    return npos;
}

// Stops at the next header or at the end of the lines, so blank lines and comments before the next
// header belong to this section.
size_t TIniDocument::SectionEnd(size_t h) const {
    size_t i = h + 1;
    while (i < lines_.size() && !HeaderName(lines_[i].Raw)) ++i;
    return i;
}

// Looks only in the first section of the name and returns the first matching entry, unquoted; a
// key present only in a later duplicate section gives nullopt.
std::optional<std::string> TIniDocument::Value(std::string_view section, std::string_view key) const {
    size_t h = FindSection(section);
    if (h == npos) return std::nullopt;
    std::string_view want = Trim(key);
    for (size_t i = h + 1, end = SectionEnd(h); i < end; ++i) {
        auto e = EntryOf(lines_[i].Raw);
        if (e && SameName(e->Key, want)) return Unquote(e->Value);
    }
    return std::nullopt;
}

bool TIniDocument::SectionExists(std::string_view section) const { return FindSection(section) != npos; }

namespace {
// Keeps the first spelling: adding "KEY" after "Key" changes nothing.
void AddName(std::vector<std::string>& names, std::string_view name) {
    for (const std::string& n : names)
        if (SameName(n, name)) return;
    names.emplace_back(name);
}
} // namespace

std::vector<std::string> TIniDocument::Sections() const {
    std::vector<std::string> names;
    for (const TLine& l : lines_)
        if (auto name = HeaderName(l.Raw)) AddName(names, *name);
    return names;
}

std::vector<std::string> TIniDocument::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    size_t h = FindSection(section);
    if (h == npos) return keys;
    for (size_t i = h + 1, end = SectionEnd(h); i < end; ++i) {
        auto e = EntryOf(lines_[i].Raw);
        if (e) AddName(keys, e->Key);
    }
    return keys;
}

// Both checks and StoredValue run before any line changes, so a throw leaves the document as it
// was.
void TIniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    CheckSection(section);
    CheckKey(key);
    const std::string line = std::string(Trim(key)) + "=" + StoredValue(value);
    size_t h = FindSection(section);
    if (h == npos) {
        const std::string ending = NewLineEnding();
        // A last line without an ending gets one first, else the header would join it. "a=1" plus
        // section S with key k and value v gives "a=1\n[S]\nk=v\n".
        if (!lines_.empty() && lines_.back().Ending.empty()) lines_.back().Ending = ending;
        lines_.push_back({std::string("[").append(Trim(section)).append("]"), ending});
        lines_.push_back({line, ending});
        return;
    }
    const std::string_view want = Trim(key);
    // Starts at the header, so a section with no entries gets the new line right after its header.
    // Comments and blank lines after the last entry stay after the new one.
    size_t insertAfter = h;
    for (size_t i = h + 1, end = SectionEnd(h); i < end; ++i) {
        auto e = EntryOf(lines_[i].Raw);
        if (!e) continue;
        if (SameName(e->Key, want)) {
            // Rebuilt from the file's key, which is copied before the assignment because e->Key
            // points into this line.
            lines_[i].Raw = std::string(e->Key) + "=" + StoredValue(value); // the file's spelling of the key stays
            return;
        }
        insertAfter = i;
    }
    TLine added{line, NewLineEnding()};
    // Example: "[S]\na=1" with no final ending, plus b=2, gives "[S]\na=1\nb=2".
    if (lines_[insertAfter].Ending.empty()) {
        // The line before is the last of the file and has no ending: it gets one, the new line
        // becomes the last and stays without one, as the file was.
        lines_[insertAfter].Ending = added.Ending;
        added.Ending.clear();
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAfter + 1), std::move(added));
}

bool TIniDocument::DeleteKey(std::string_view section, std::string_view key) {
    size_t h = FindSection(section);
    if (h == npos) return false;
    const std::string_view want = Trim(key);
    bool removed = false;
    // The index advances only when nothing was erased, and end shrinks with each erasure, because
    // the following lines move down by one.
    for (size_t i = h + 1, end = SectionEnd(h); i < end;) {
        auto e = EntryOf(lines_[i].Raw);
        if (e && SameName(e->Key, want)) {
            // A removed last line without an ending leaves the line before as the last one.
            if (i + 1 == lines_.size() && lines_[i].Ending.empty() && i > 0) lines_[i - 1].Ending.clear();
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            --end;
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

bool TIniDocument::EraseSection(std::string_view section) {
    bool removed = false;
    // FindSection runs again from the start after each erase because the indexes shift; the loop
    // ends when no section of the name is left.
    for (size_t h = FindSection(section); h != npos; h = FindSection(section)) {
        size_t end = SectionEnd(h);
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(h), lines_.begin() + static_cast<std::ptrdiff_t>(end));
        removed = true;
    }
    return removed;
}

// ---- TIniFile ----

namespace {

// "app.ini" becomes WindowsDir() + "app.ini". "./app.ini" or "/etc/app.ini" is used as given, a
// relative one against the working directory.
std::string ResolveName(const std::string& fileName) {
    if (fileName.find('/') == npos) return WindowsDir() + fileName;
    return fileName;
}

} // namespace

TIniFile::TIniFile(const std::string& fileName) : fileName_(ResolveName(fileName)) {}

// A missing file and an unreadable one both give an empty document, so reads return their
// defaults.
TIniDocument TIniFile::Load() const {
    TReadResult r = ReadWhole(fileName_);
    return r.Error ? TIniDocument() : TIniDocument(r.Text);
}

// Throwing here keeps a write from replacing an unreadable file with one that holds only the new
// entry. A missing file still gives an empty document, which Save creates.
TIniDocument TIniFile::LoadForWrite() const {
    TReadResult r = ReadWhole(fileName_);
    if (r.Error) throw EIniFileException("Cannot read INI file '" + fileName_ + "': " + ErrorText(r.Error));
    return TIniDocument(r.Text);
}

void TIniFile::Save(const TIniDocument& doc) {
    // The file a symbolic link points to is the one replaced, the link stays.
    std::string target = fileName_;
    // realpath fails for a file that does not exist yet; the name is then used as given.
    if (char* real = ::realpath(fileName_.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    struct stat old {};
    // The old mode is copied to the new file below; a new file keeps the 0666 it was opened with,
    // less the umask.
    const bool existed = ::stat(target.c_str(), &old) == 0;

    TTempFile temp(target);
    // Each failure throws; the TTempFile destructor then removes the temporary file and the target
    // stays as it was.
    auto fail = [&](const char* what, int err) {
        throw EIniFileException(std::string("Cannot write INI file '") + fileName_ + "' (" + what + "): " + ErrorText(err));
    };
    // 07777 keeps the permission bits and the set-user-ID, set-group-ID and sticky bits.
    if (existed && ::fchmod(temp.Fd(), old.st_mode & 07777) != 0) fail("permissions", errno);
    const std::string text = doc.Text();
    size_t done = 0;
    // write may take fewer bytes than asked, so this loops until all are written, retrying on
    // EINTR.
    while (done < text.size()) {
        ssize_t n = ::write(temp.Fd(), text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write", errno);
        }
        done += static_cast<size_t>(n);
    }
    // The data reaches the disk before the rename makes the new file visible under the target
    // name.
    if (::fsync(temp.Fd()) != 0) fail("flush", errno);
    if (temp.Close() != 0) fail("close", errno);
    // The temporary file is in the target's directory, so rename replaces the target in one step:
    // readers see either the old file or the new one.
    if (::rename(temp.Name().c_str(), target.c_str()) != 0) fail("rename", errno);
    temp.Committed();
}

// def is returned only when the key is missing; an entry with an empty value gives "".
std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
    return Load().Value(section, key).value_or(def);
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
    std::optional<std::string> v = Load().Value(section, key);
    if (!v) return def;
    return ParseIniInteger(*v).value_or(def);
}

// The default goes in as 1 or 0, so a missing key, or a value such as "yes" with no number, gives
// def; "2" gives true.
bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const std::string& section) const { return Load().SectionExists(section); }

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    return Load().Value(section, key).has_value();
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const { return Load().Keys(section); }
std::vector<std::string> TIniFile::ReadSections() const { return Load().Sections(); }

// Each write reads, edits and saves the whole file, so two writes cost two full rewrites.
void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    TIniDocument doc = LoadForWrite();
    doc.SetValue(section, key, value);
    Save(doc);
}

// std::to_string gives plain decimal, which ParseIniInteger reads back for every int, INT_MIN
// included.
void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

// Saves only when something was removed, so a missing key neither rewrites nor creates the file.
void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
    TIniDocument doc = LoadForWrite();
    if (doc.DeleteKey(section, key)) Save(doc);
}

// As with DeleteKey, a section that is not there leaves the file untouched.
void TIniFile::EraseSection(const std::string& section) {
    TIniDocument doc = LoadForWrite();
    if (doc.EraseSection(section)) Save(doc);
}

} // namespace vcl
