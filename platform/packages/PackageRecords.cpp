/*
 * Encodes and decodes the binary records a package carries: a resource directory of named blobs,
 * and the PACKAGEINFO, DESCRIPTION, PACKAGEOPTIONS and VERSION records stored in it. Encoders
 * write little-endian through ByteWriter and throw EPackageRecordError on values the format cannot
 * hold. Decoders read through ByteReader, which bounds every read and reports the record name and
 * byte position on failure. Text moves between UTF-8 and either UTF-16 or code page 1252,
 * depending on the record. StandardPackageResources builds all four records for a new package in
 * one call.
 */
#include "packages/PackageRecords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>

#include "core/Component.h"
#include "core/Utf8.h"
#include "vcl/Version.h"

namespace vcl {

namespace {

// ---- Little-endian byte writer and a bounds-checked reader ----------------------------------------

class ByteWriter {
public:
    // Wider writers are built from U8, so every multi-byte value comes out little-endian.
    void U8(uint8_t v) { out_.push_back(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void Bytes(std::span<const uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
    void Text(std::string_view s) { out_.insert(out_.end(), s.begin(), s.end()); }
    // Alignment is counted from the start of this writer's buffer, so callers rely on the record
    // itself starting 4-byte aligned.
    void PadTo4() {
        while (out_.size() % 4) U8(0);
    }
    // Overwrites bytes already written, typically a placeholder from U16(0) or U32(0). `at` must
    // lie inside the buffer.
    void PatchU16(size_t at, uint16_t v) {
        out_[at] = static_cast<uint8_t>(v);
        out_[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    void PatchU32(size_t at, uint32_t v) {
        PatchU16(at, static_cast<uint16_t>(v));
        PatchU16(at + 2, static_cast<uint16_t>(v >> 16));
    }
    size_t Size() const { return out_.size(); }
    // Moves the buffer out and leaves the writer empty.
    std::vector<uint8_t> Take() { return std::move(out_); }

private:
    std::vector<uint8_t> out_;
};

class ByteReader {
public:
    // `what` names the record in error messages. It is kept as a raw pointer, so it must outlive
    // the reader; every use here passes a string literal.
    ByteReader(std::span<const uint8_t> data, const char* what) : data_(data), what_(what) {}
    uint8_t U8() { return Take(1)[0]; }
    uint16_t U16() {
        auto b = Take(2);
        return static_cast<uint16_t>(b[0] | (b[1] << 8));
    }
    uint32_t U32() {
        auto b = Take(4);
        return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
               (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }
    // pos_ never exceeds the data size, so the subtraction cannot wrap, and n > remaining catches
    // any length, including huge ones.
    std::span<const uint8_t> Take(size_t n) {
        if (n > data_.size() - pos_) Fail("truncated");
        auto s = data_.subspan(pos_, n);
        pos_ += n;
        return s;
    }
    std::string Text(size_t n) {
        auto b = Take(n);
        return std::string(b.begin(), b.end());
    }
    size_t Pos() const { return pos_; }
    size_t Remaining() const { return data_.size() - pos_; }
    void ExpectEnd() {
        if (pos_ != data_.size()) Fail("unexpected bytes after the record");
    }
    // The message carries the position at the time of failure, for example "PACKAGEINFO: truncated
    // (at byte 4)".
    [[noreturn]] void Fail(const std::string& why) const {
        throw EPackageRecordError(std::string(what_) + ": " + why + " (at byte " + std::to_string(pos_) + ")");
    }

private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    const char* what_;
};

// ---- UTF-8 and UTF-16 --------------------------------------------------------------------------

constexpr char32_t kReplacement = 0xFFFD;

// Follows the same rules as the text engine's DecodeUtf8: each invalid byte becomes U+FFFD and
// consumes exactly one byte. Example: the overlong "\xE0\x80\x80" decodes to 0, which is below
// 0x800. Its first byte becomes U+FFFD, and each 0x80 then fails as a stray byte, so the result is
// three replacement characters.
std::u32string Utf8ToCodePoints(std::string_view s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0, minimum = 0;
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        if (b0 >= 0xC2 && b0 <= 0xDF) extra = 1, cp = b0 & 0x1F, minimum = 0x80;
        else if (b0 >= 0xE0 && b0 <= 0xEF) extra = 2, cp = b0 & 0x0F, minimum = 0x800;
        else if (b0 >= 0xF0 && b0 <= 0xF4) extra = 3, cp = b0 & 0x07, minimum = 0x10000;
        // extra stays 0 for a stray continuation byte or an impossible lead byte. i + extra <
        // s.size() makes sure every continuation byte exists.
        bool ok = extra > 0 && i + extra < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (b & 0x3F);
        }
        if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    for (char32_t cp : Utf8ToCodePoints(s)) {
        // Code points above the BMP become surrogate pairs. Example: U+1F600 minus 0x10000 is
        // 0xF600. The high unit is 0xD800 + 0x3D = 0xD83D and the low unit is 0xDC00 + 0x200 =
        // 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t u = s[i];
        // Only a high surrogate directly followed by a low one is combined. Any lone surrogate
        // becomes U+FFFD.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = kReplacement;
        }
        AppendUtf8(out, u);
    }
    return out;
}

// Code page 1252: bytes 0x80..0x9F map to these code points (0 = undefined).
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// ---- Checks shared by the decoders ------------------------------------------------------------

void CheckIdent(ByteReader& r, const std::string& name, const char* what) {
    // Going through the reader's Fail puts the position just after the bad name into the message.
    if (!IsValidIdent(name)) r.Fail(std::string("invalid ") + what + " name");
}

// A one-byte length prefix limits these strings to 255 bytes. A truncated body fails in Take.
std::string ShortString(ByteReader& r) {
    const uint8_t n = r.U8();
    return r.Text(n);
}

void PutShortString(ByteWriter& w, std::string_view s) {
    // Too-long input is rejected, not cut. The limit counts bytes, so 255 bytes of UTF-8 may hold
    // fewer characters.
    if (s.size() > 255) throw EPackageRecordError("a short string holds at most 255 bytes");
    w.U8(static_cast<uint8_t>(s.size()));
    w.Text(s);
}

// ---- Resource directory layout ---------------------------------------------------------------------

constexpr uint8_t kDirMagic[4] = {'K', 'P', 'K', 'G'};
constexpr uint16_t kDirFormat = 1;
// The header is 4 signature bytes, a u16 format, a u16 count, a u32 total size and a u32 reserved
// field, 16 bytes in all. Each entry is a 16-byte name, a u32 offset and a u32 size, 24 bytes in
// all.
constexpr size_t kDirHeaderSize = 16;
constexpr size_t kDirEntrySize = 24;
constexpr size_t kNameSize = 16;

bool ValidResourceName(std::string_view name) {
    // Names run up to 16 bytes and hold only A-Z, 0-9 and '_'. They can therefore never contain
    // the NUL used to pad them in the entry.
    if (name.empty() || name.size() > kNameSize) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

} // namespace

// ---- Resource directory ------------------------------------------------------------------------------

std::vector<uint8_t> EncodeResourceDirectory(const std::vector<TPackageResource>& resources) {
    // All names are validated before anything is written, so a bad list produces no output.
    std::set<std::string> seen;
    for (const auto& r : resources) {
        if (!ValidResourceName(r.Name)) throw EPackageRecordError("invalid resource name '" + r.Name + "'");
        if (!seen.insert(r.Name).second) throw EPackageRecordError("duplicate resource '" + r.Name + "'");
    }
    // The count is stored as a u16.
    if (resources.size() > 0xFFFF) throw EPackageRecordError("too many resources");
    ByteWriter w;
    w.Bytes(kDirMagic);
    w.U16(kDirFormat);
    w.U16(static_cast<uint16_t>(resources.size()));
    const size_t totalAt = w.Size();
    w.U32(0); // total size, patched below
    w.U32(0); // reserved
    // Data starts right after the entry table, and each blob's slot is rounded up to 4 bytes.
    // Example: two resources of 5 and 8 bytes. The table ends at 16 + 48 = 64, the first blob is
    // at 64, the second at 72, and the total is 80.
    size_t offset = kDirHeaderSize + kDirEntrySize * resources.size();
    for (const auto& r : resources) {
        std::string name = r.Name;
        // Shorter names are NUL-padded to 16 bytes. A 16-byte name is stored with no NUL.
        name.resize(kNameSize, '\0');
        w.Text(name);
        w.U32(static_cast<uint32_t>(offset));
        w.U32(static_cast<uint32_t>(r.Data.size()));
        offset += (r.Data.size() + 3) / 4 * 4;
    }
    for (const auto& r : resources) {
        w.Bytes(r.Data);
        w.PadTo4();
    }
    // The total counts the padding after the last blob.
    w.PatchU32(totalAt, static_cast<uint32_t>(w.Size()));
    return w.Take();
}

std::vector<TPackageResource> DecodeResourceDirectory(std::span<const uint8_t> blob) {
    ByteReader r(blob, "resource directory");
    auto magic = r.Take(4);
    if (!std::equal(magic.begin(), magic.end(), kDirMagic)) r.Fail("bad signature");
    if (r.U16() != kDirFormat) r.Fail("unknown format version");
    const uint16_t count = r.U16();
    const uint32_t total = r.U32();
    if (r.U32() != 0) r.Fail("reserved field is not zero");
    // total may be smaller than the blob, and bytes past it are ignored. Later offset checks use
    // total, not the blob size.
    if (total > blob.size()) r.Fail("declared size exceeds the data");
    // The product is computed in size_t. Even 0xFFFF entries give 1572856 bytes, which is well
    // within range.
    const size_t tableEnd = kDirHeaderSize + kDirEntrySize * size_t{count};
    if (tableEnd > total) r.Fail("entry table exceeds the declared size");
    std::vector<TPackageResource> out;
    std::set<std::string> seen;
    uint64_t copied = 0; // resources may not share bytes: what is copied stays within the directory
    for (uint16_t i = 0; i < count; ++i) {
        auto rawName = r.Take(kNameSize);
        std::string name(rawName.begin(), rawName.end());
        const size_t nul = name.find('\0');
        if (nul != std::string::npos) {
            // After the first NUL only NULs may follow, so each name has exactly one stored form.
            if (name.find_first_not_of('\0', nul) != std::string::npos) r.Fail("name has bytes after its end");
            name.resize(nul);
        }
        if (!ValidResourceName(name)) r.Fail("invalid resource name");
        if (!seen.insert(name).second) r.Fail("duplicate resource '" + name + "'");
        const uint32_t offset = r.U32();
        const uint32_t size = r.U32();
        // The checks are written as subtractions, so offset + size is never formed and cannot
        // overflow 32 bits. offset >= tableEnd keeps data out of the entry table.
        if (offset < tableEnd || offset > total || size > total - offset) r.Fail("resource '" + name + "' lies outside the directory");
        copied += size;
        // The sum of all sizes is capped at the data area (total - tableEnd). The copies together
        // therefore never exceed the directory's size. Entries that point at the same bytes fail
        // once their sizes add up past that area.
        if (copied > total - tableEnd) r.Fail("resource '" + name + "' overlaps another");
        out.push_back({name, std::vector<uint8_t>(blob.begin() + offset, blob.begin() + offset + size)});
    }
    return out;
}

// A linear search that returns the first match. Decoded and encoded lists have unique names.
const TPackageResource* FindResource(const std::vector<TPackageResource>& resources, std::string_view name) {
    for (const auto& r : resources)
        if (r.Name == name) return &r;
    return nullptr;
}

// ---- PACKAGEINFO -------------------------------------------------------------------------------------

namespace {
// PACKAGEINFO flags word: bits 0-1 hold the module kind, and the next three bits hold the
// never-build, design-only and run-only markers.
constexpr uint32_t kKindMask = 0x03;
constexpr uint32_t kNeverBuild = 0x04;
constexpr uint32_t kDesignOnly = 0x08;
constexpr uint32_t kRunOnly = 0x10;
constexpr uint8_t kUnitFlagsKnown = ufMainUnit | ufWeakUnit | ufImplicitUnit;
} // namespace

std::vector<uint8_t> EncodePackageIdentity(const TPackageIdentity& identity) {
    ByteWriter w;
    // The kind is masked to its two bits before the other flags are added.
    uint32_t flags = static_cast<uint32_t>(identity.Kind) & kKindMask;
    if (identity.NeverBuild) flags |= kNeverBuild;
    if (identity.Usage == TPackageUsage::DesignOnly) flags |= kDesignOnly;
    if (identity.Usage == TPackageUsage::RunOnly) flags |= kRunOnly;
    w.U32(flags);
    // Both counts are written as u16, so larger lists are refused before anything is written.
    if (identity.Requires.size() > 0xFFFF || identity.Units.size() > 0xFFFF)
        throw EPackageRecordError("too many names in the identity record");
    w.U16(static_cast<uint16_t>(identity.Requires.size()));
    for (const auto& name : identity.Requires) {
        if (!IsValidIdent(name)) throw EPackageRecordError("invalid package name '" + name + "'");
        PutShortString(w, name);
    }
    w.U16(static_cast<uint16_t>(identity.Units.size()));
    for (const auto& unit : identity.Units) {
        if (!IsValidIdent(unit.Name)) throw EPackageRecordError("invalid unit name '" + unit.Name + "'");
        // Unit flags are written as given. DecodePackageIdentity accepts only the bits in
        // kUnitFlagsKnown.
        w.U8(unit.Flags);
        PutShortString(w, unit.Name);
    }
    return w.Take();
}

TPackageIdentity DecodePackageIdentity(std::span<const uint8_t> data) {
    ByteReader r(data, "PACKAGEINFO");
    TPackageIdentity id;
    const uint32_t flags = r.U32();
    // Any bit outside the kind field and the three markers fails.
    if (flags & ~(kKindMask | kNeverBuild | kDesignOnly | kRunOnly)) r.Fail("unknown flags");
    const uint32_t kind = flags & kKindMask;
    // Two bits allow values 0-3. Only 0-2 become a TModuleKind.
    if (kind > 2) r.Fail("unknown module kind");
    id.Kind = static_cast<TModuleKind>(kind);
    if ((flags & kDesignOnly) && (flags & kRunOnly)) r.Fail("design-only and run-only at once");
    // With neither usage bit set, the package is DesignAndRun.
    id.Usage = (flags & kDesignOnly) ? TPackageUsage::DesignOnly
               : (flags & kRunOnly)  ? TPackageUsage::RunOnly
                                     : TPackageUsage::DesignAndRun;
    id.NeverBuild = (flags & kNeverBuild) != 0;
    const uint16_t requiredCount = r.U16();
    for (uint16_t i = 0; i < requiredCount; ++i) {
        id.Requires.push_back(ShortString(r));
        CheckIdent(r, id.Requires.back(), "package");
    }
    const uint16_t units = r.U16();
    for (uint16_t i = 0; i < units; ++i) {
        TContainedUnit u;
        u.Flags = r.U8();
        if (u.Flags & ~kUnitFlagsKnown) r.Fail("unknown unit flags");
        u.Name = ShortString(r);
        CheckIdent(r, u.Name, "unit");
        id.Units.push_back(std::move(u));
    }
    // Bytes after the last unit are an error, not ignored.
    r.ExpectEnd();
    return id;
}

// ---- DESCRIPTION -------------------------------------------------------------------------------------

std::vector<uint8_t> EncodeDescription(std::string_view utf8) {
    // Writes UTF-16LE units followed by one zero unit as the terminator.
    ByteWriter w;
    for (char16_t u : Utf8ToUtf16(utf8)) w.U16(u);
    w.U16(0);
    return w.Take();
}

std::string DecodeDescription(std::span<const uint8_t> data) {
    ByteReader r(data, "DESCRIPTION");
    // An odd length cannot hold whole UTF-16 units and is rejected before reading.
    if (data.size() % 2) r.Fail("odd length for UTF-16 text");
    std::u16string text;
    while (r.Remaining() >= 2) {
        const char16_t u = r.U16();
        // The first zero unit ends the text. Any units after it are ignored.
        if (u == 0) return Utf16ToUtf8(text);
        text.push_back(u);
    }
    // Reached only when no zero unit was found. Fail does not return, so no return statement
    // follows.
    r.Fail("text is not NUL-terminated");
}

// ---- PACKAGEOPTIONS ----------------------------------------------------------------------------------

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    for (char32_t cp : Utf8ToCodePoints(utf8)) {
        // Code points below 0x80 and from 0xA0 to 0xFF keep their value as the byte. Others are
        // looked up in the 0x80-0x9F table, and anything not found becomes '?'.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        const auto* hit = std::find(std::begin(kCp1252High), std::end(kCp1252High), static_cast<char16_t>(cp));
        // cp <= 0xFFFF stops a higher code point from matching a table entry after truncation to
        // char16_t. cp != 0 keeps the table's zero slots from ever matching.
        if (cp <= 0xFFFF && cp != 0 && hit != std::end(kCp1252High))
            out += static_cast<char>(0x80 + (hit - std::begin(kCp1252High)));
        else
            out += '?';
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        char32_t cp = b;
        // The table's zero slots become U+FFFD, so those bytes do not come back unchanged through
        // Utf8ToCp1252.
        if (b >= 0x80 && b <= 0x9F) cp = kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : kReplacement;
        AppendUtf8(out, cp);
    }
    return out;
}

std::vector<uint8_t> EncodePackageOptions(const TPackageOptions& options) {
    ByteWriter w;
    if (options.Options.size() > 0xFFFF) throw EPackageRecordError("too many options");
    w.U16(static_cast<uint16_t>(options.Options.size()));
    // Values are written as raw bytes and are not checked. Only names must be identifiers.
    for (const auto& [name, value] : options.Options) {
        if (!IsValidIdent(name)) throw EPackageRecordError("invalid option name '" + name + "'");
        PutShortString(w, name);
        PutShortString(w, value);
    }
    // More than 255 bytes of description throws here. StandardPackageResources truncates before
    // calling.
    PutShortString(w, options.Description8);
    return w.Take();
}

TPackageOptions DecodePackageOptions(std::span<const uint8_t> data) {
    ByteReader r(data, "PACKAGEOPTIONS");
    TPackageOptions o;
    const uint16_t count = r.U16();
    for (uint16_t i = 0; i < count; ++i) {
        std::string name = ShortString(r);
        // Names are checked as they are read. Values are taken as they stand.
        CheckIdent(r, name, "option");
        std::string value = ShortString(r);
        o.Options.emplace_back(std::move(name), std::move(value));
    }
    o.Description8 = ShortString(r);
    r.ExpectEnd();
    return o;
}

// ---- VERSION -----------------------------------------------------------------------------------------
//
// A tree of nodes. Each node: u16 length of the whole node (with its children), u16 value length
// (in bytes for binary values, in UTF-16 units including the NUL for text values), u16 type
// (0 binary, 1 text), the key as NUL-terminated UTF-16, padding to a 4-byte boundary, the value,
// padding to a 4-byte boundary, then the child nodes, each starting on a 4-byte boundary. Offsets
// are relative to the start of the record, which is 4-byte aligned in the resource directory.

namespace {

// ReadNode recurses once per level. The root is depth 0, so at most four nested levels below it
// are read.
constexpr int kMaxVersionDepth = 4;

struct VersionNode {
    std::string Key;
    uint16_t Type = 0;
    std::vector<uint8_t> Value; // raw value bytes (text values as UTF-16LE without the NUL)
    std::vector<VersionNode> Children;
};

// The value length is passed in because its unit depends on the node type: bytes for binary
// values, UTF-16 units including the NUL for text.
void WriteNode(ByteWriter& w, const VersionNode& node, uint16_t valueLength) {
    const size_t start = w.Size();
    // The node's total length is known only after its children are written, so a placeholder is
    // patched at the end.
    w.U16(0); // length, patched
    w.U16(valueLength);
    w.U16(node.Type);
    for (char16_t u : Utf8ToUtf16(node.Key)) w.U16(u);
    w.U16(0);
    w.PadTo4();
    w.Bytes(node.Value);
    w.PadTo4();
    for (const auto& child : node.Children) {
        // Each node's value already ends padded to 4 bytes. This padding matters after a child
        // whose own length ended unaligned.
        w.PadTo4(); // every child starts on a 4-byte boundary
        const uint16_t childValueLength =
            child.Type == 1 ? static_cast<uint16_t>(child.Value.size() / 2) : static_cast<uint16_t>(child.Value.size());
        WriteNode(w, child, childValueLength);
    }
    // A node's length does not count padding after its last child.
    const size_t end = w.Size();
    // Lengths are u16, so a node and its children must fit in 65535 bytes.
    if (end - start > 0xFFFF) throw EPackageRecordError("version record node too large");
    w.PatchU16(start, static_cast<uint16_t>(end - start));
}

// Value holds UTF-16LE including the terminating zero unit. ReadNode strips that unit again when
// decoding.
VersionNode TextNode(const std::string& key, const std::string& value) {
    VersionNode n;
    n.Key = key;
    n.Type = 1;
    ByteWriter v;
    for (char16_t u : Utf8ToUtf16(value)) v.U16(u);
    v.U16(0);
    n.Value = v.Take();
    return n;
}

// Reads the node starting at `at` in data; `limit` is the end of the enclosing node.
VersionNode ReadNode(std::span<const uint8_t> data, size_t at, size_t limit, int depth) {
    // The depth limit bounds recursion on hostile input.
    if (depth > kMaxVersionDepth) throw EPackageRecordError("VERSION: nodes nested too deeply");
    // This first reader is bounded by the parent's end, so the 6-byte header cannot be read past
    // it.
    ByteReader header(data.subspan(at, limit - at), "VERSION");
    const uint16_t length = header.U16();
    const uint16_t valueLength = header.U16();
    VersionNode node;
    node.Type = header.U16();
    if (node.Type > 1) header.Fail("unknown node type");
    // The length must cover at least the header and must end within the parent.
    if (length < 6 || length > limit - at) header.Fail("node length outside its parent");
    // A second reader bounded by this node's own length keeps the key, value and children inside
    // it.
    ByteReader r(data.subspan(at, length), "VERSION");
    r.Take(6);
    std::u16string key;
    for (;;) {
        const char16_t u = r.U16();
        if (u == 0) break;
        key.push_back(u);
    }
    node.Key = Utf16ToUtf8(key);
    auto pad = [&](ByteReader& rr) {
        // Alignment is taken relative to the record start (at + position), which is 4-byte
        // aligned. Example: at = 8, position 10 gives (18 + 3) / 4 * 4 - 8 = 12, so 2 bytes are
        // skipped. pad returns false when that point lies past the node's end.
        const size_t aligned = (at + rr.Pos() + 3) / 4 * 4 - at;
        if (aligned > length) return false;
        rr.Take(aligned - rr.Pos());
        return true;
    };
    // A node that ends right after its key can only be valid with a zero value length.
    if (!pad(r)) {
        if (valueLength != 0) r.Fail("value outside its node");
        return node;
    }
    // For text, the value length counts UTF-16 units, so the byte count is twice as large.
    const size_t valueBytes = node.Type == 1 ? size_t{valueLength} * 2 : valueLength;
    auto value = r.Take(valueBytes);
    if (node.Type == 1 && valueLength > 0) {
        // valueLength > 0 guarantees at least 2 bytes, so both indexes are valid. The last unit
        // must be zero.
        if (value[valueBytes - 1] != 0 || value[valueBytes - 2] != 0) r.Fail("text value is not NUL-terminated");
        node.Value.assign(value.begin(), value.end() - 2);
    } else {
        node.Value.assign(value.begin(), value.end());
    }
    // A node ending right after its value simply has no children.
    if (!pad(r)) return node;
    while (r.Pos() < length) {
        VersionNode child = ReadNode(data, at + r.Pos(), at + length, depth + 1);
        // The child's length is read again from its first two bytes. ReadNode already checked that
        // it fits within this node, so Take succeeds.
        const size_t childLength = static_cast<size_t>(data[at + r.Pos()]) | (size_t{data[at + r.Pos() + 1]} << 8);
        r.Take(childLength);
        node.Children.push_back(std::move(child));
        // Children that end within the last 3 bytes of the node leave no room for another aligned
        // child, and the loop stops.
        if (!pad(r)) break;
    }
    return node;
}

// Pairs of bytes are read as little-endian units. An odd trailing byte is ignored.
std::string NodeText(const VersionNode& n) {
    std::u16string s;
    for (size_t i = 0; i + 1 < n.Value.size(); i += 2) s.push_back(static_cast<char16_t>(n.Value[i] | (n.Value[i + 1] << 8)));
    return Utf16ToUtf8(s);
}

} // namespace

std::vector<uint8_t> EncodeVersionInfo(const TVersionInfo& info) {
    VersionNode root;
    root.Key = "VS_VERSION_INFO";
    root.Type = 0;
    ByteWriter fixed;
    const TFixedFileInfo& f = info.Fixed;
    // Thirteen u32 fields make 52 bytes. DecodeVersionInfo requires exactly that size.
    for (uint32_t v : {f.Signature, f.StrucVersion, f.FileVersionMS, f.FileVersionLS, f.ProductVersionMS,
                       f.ProductVersionLS, f.FileFlagsMask, f.FileFlags, f.FileOS, f.FileType, f.FileSubtype,
                       f.FileDateMS, f.FileDateLS})
        fixed.U32(v);
    root.Value = fixed.Take();
    // StringFileInfo and VarFileInfo are written only when they have content. DecodeVersionInfo
    // accepts a root with either or neither.
    if (!info.StringTables.empty()) {
        VersionNode sfi;
        sfi.Key = "StringFileInfo";
        // Container nodes are typed as text but carry no value, so their value length is 0.
        sfi.Type = 1;
        for (const auto& table : info.StringTables) {
            VersionNode t;
            t.Key = table.Key;
            t.Type = 1;
            for (const auto& [key, value] : table.Strings) t.Children.push_back(TextNode(key, value));
            sfi.Children.push_back(std::move(t));
        }
        root.Children.push_back(std::move(sfi));
    }
    if (!info.Translations.empty()) {
        VersionNode vfi;
        vfi.Key = "VarFileInfo";
        vfi.Type = 1;
        VersionNode tr;
        tr.Key = "Translation";
        tr.Type = 0;
        ByteWriter v;
        for (const auto& t : info.Translations) {
            v.U16(t.Language);
            v.U16(t.CodePage);
        }
        tr.Value = v.Take();
        vfi.Children.push_back(std::move(tr));
        root.Children.push_back(std::move(vfi));
    }
    ByteWriter w;
    // For the binary root value, the length is in bytes, 52 here.
    WriteNode(w, root, static_cast<uint16_t>(root.Value.size()));
    return w.Take();
}

TVersionInfo DecodeVersionInfo(std::span<const uint8_t> data) {
    const VersionNode root = ReadNode(data, 0, data.size(), 0);
    const auto fail = [](const std::string& why) { throw EPackageRecordError("VERSION: " + why); };
    // The root must be the binary VS_VERSION_INFO node. A text root or another key fails.
    if (root.Key != "VS_VERSION_INFO" || root.Type != 0) fail("the root node is not VS_VERSION_INFO");
    if (root.Value.size() != 52) fail("fixed file information has the wrong size");
    TVersionInfo info;
    ByteReader fr(root.Value, "VERSION fixed file information");
    TFixedFileInfo& f = info.Fixed;
    for (uint32_t* field : {&f.Signature, &f.StrucVersion, &f.FileVersionMS, &f.FileVersionLS, &f.ProductVersionMS,
                            &f.ProductVersionLS, &f.FileFlagsMask, &f.FileFlags, &f.FileOS, &f.FileType,
                            &f.FileSubtype, &f.FileDateMS, &f.FileDateLS})
        *field = fr.U32();
    // The decoder checks the signature, but EncodeVersionInfo writes whatever Signature holds.
    if (f.Signature != VS_FFI_SIGNATURE) fail("bad fixed file information signature");
    for (const auto& child : root.Children) {
        if (child.Key == "StringFileInfo") {
            for (const auto& table : child.Children) {
                // String table keys must be exactly eight hex digits, in either case.
                if (table.Key.size() != 8 || table.Key.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                    fail("string table key is not eight hex digits");
                TVersionStringTable t;
                t.Key = table.Key;
                for (const auto& s : table.Children) {
                    if (s.Type != 1) fail("string value is not text");
                    t.Strings.emplace_back(s.Key, NodeText(s));
                }
                info.StringTables.push_back(std::move(t));
            }
        } else if (child.Key == "VarFileInfo") {
            for (const auto& var : child.Children) {
                // Children of VarFileInfo other than Translation are skipped. Unknown children of
                // the root fail instead.
                if (var.Key != "Translation") continue;
                // Each translation is a u16 language followed by a u16 code page, so the size must
                // be a multiple of 4.
                if (var.Value.size() % 4) fail("translation value is not a list of pairs");
                ByteReader tr(var.Value, "VERSION translation");
                while (tr.Remaining()) {
                    TVersionTranslation t;
                    t.Language = tr.U16();
                    t.CodePage = tr.U16();
                    info.Translations.push_back(t);
                }
            }
        } else {
            fail("unknown node '" + child.Key + "'");
        }
    }
    return info;
}

std::string VersionString(uint32_t ms, uint32_t ls) {
    return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." + std::to_string(ls >> 16) + "." +
           std::to_string(ls & 0xFFFF);
}

// ---- The standard records ------------------------------------------------------------------------

const std::vector<std::string>& StandardVersionKeys() {
    // This order is the order of the strings in the standard string table.
    static const std::vector<std::string> keys = {"CompanyName",    "FileDescription",  "FileVersion",
                                                  "InternalName",   "LegalCopyright",   "LegalTrademarks",
                                                  "OriginalFilename", "ProductName",    "ProductVersion",
                                                  "Comments"};
    return keys;
}

std::vector<TPackageResource> StandardPackageResources(const std::string& packageName,
                                                       const std::string& componentUnit,
                                                       const std::string& description,
                                                       const std::vector<std::string>& requiredPackages) {
    TPackageIdentity id;
    id.Kind = TModuleKind::Package;
    id.Usage = TPackageUsage::DesignAndRun;
    id.NeverBuild = true;
    id.Requires = requiredPackages;
    // The package itself is the main unit, followed by the component unit and SysInit, all with
    // zero flags except ufMainUnit.
    id.Units = {{packageName, ufMainUnit}, {componentUnit, 0}, {"SysInit", 0}};

    TPackageOptions options;
    options.Description8 = Utf8ToCp1252(description);
    // Truncation works in bytes, which in code page 1252 always falls between characters.
    if (options.Description8.size() > 255) options.Description8.resize(255);

    // A package carries the version of the project it was built with (vcl/Version.h).
    TVersionInfo version;
    // The major version goes in the high 16 bits and the minor in the low. The patch takes the
    // high half of the LS word, so the fourth part stays 0.
    version.Fixed.FileVersionMS = (VCL40_VERSION_MAJOR << 16) | VCL40_VERSION_MINOR;
    version.Fixed.FileVersionLS = VCL40_VERSION_PATCH << 16;
    version.Fixed.ProductVersionMS = version.Fixed.FileVersionMS;
    version.Fixed.ProductVersionLS = version.Fixed.FileVersionLS;
    version.Fixed.FileFlagsMask = 0x3F;
    version.Fixed.FileFlags = 0;
    version.Fixed.FileOS = VOS__WINDOWS32;
    version.Fixed.FileType = VFT_APP;
    version.Fixed.FileSubtype = 0;
    TVersionStringTable table;
    table.Key = "040604E4";
    // Only FileVersion and ProductVersion get text. The other standard keys are present but empty.
    for (const auto& key : StandardVersionKeys())
        table.Strings.emplace_back(key, key == "FileVersion" || key == "ProductVersion"
                                                ? VersionString(version.Fixed.FileVersionMS, version.Fixed.FileVersionLS)
                                                : "");
    version.StringTables.push_back(std::move(table));
    version.Translations.push_back({0x0406, 1252});

    // The records appear in the directory in this order, with names that satisfy
    // ValidResourceName.
    return {{"PACKAGEINFO", EncodePackageIdentity(id)},
            {"DESCRIPTION", EncodeDescription(description)},
            {"PACKAGEOPTIONS", EncodePackageOptions(options)},
            {"VERSION", EncodeVersionInfo(version)}};
}

} // namespace vcl
