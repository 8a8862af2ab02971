// INI files with the classic profile semantics: sections "[name]" holding "key=value" lines,
// section and key names matched without regard to ASCII case, blanks around names and values
// ignored, lines starting with ";" are comments. Writes change only the line they concern and
// keep every other line byte for byte; a save goes to a temporary file in the same directory that
// is then renamed over the old one, so the file is never left half-written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Exceptions.h"

namespace vcl {

// An INI file that cannot be written (or, for a write, read first), or a name or value that
// cannot be stored in one. The file on disk is left as it was.
VCL_DECLARE_EXCEPTION(EIniFileException, Exception);

// Reads the number at the start of an INI value: optional blanks, an optional '-' or '+', then
// either "0x"/"0X" and hexadecimal digits (up to 32 bits; 0xFFFFFFFF reads as -1) or decimal
// digits; whatever follows the number is ignored ("12abc" is 12). A value with no number at its
// start (empty, "abc", "-") or one outside the 32-bit range yields std::nullopt.
std::optional<int> ParseIniInteger(std::string_view value);

// The text of one INI file and the operations on it. Lines end at '\n'; a '\r' before it is part of
// the line ending. Reading rules:
//   - a line whose first non-blank character is '[' starts a section; its name is the text up to
//     the first ']' (or the end of the line), without surrounding blanks; text after ']' is ignored;
//   - a line whose first non-blank character is ';' is a comment;
//   - any other line with an '=' is an entry: the key is the text before the first '=', the value
//     the text after it, both without surrounding blanks (spaces and tabs); a value enclosed in a
//     matching pair of double or single quotes loses them; an entry with an empty key is ignored;
//   - lines before the first section and lines without '=' belong to no entry.
// The first section of a name counts, and the first entry of a key within it.
class TIniDocument {
public:
    TIniDocument() = default;
    explicit TIniDocument(std::string_view text);

    std::string Text() const;

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    bool SectionExists(std::string_view section) const;
    // The section names in file order (the first spelling of each).
    std::vector<std::string> Sections() const;
    // The keys of the section's entries in file order (the first spelling of each), or none.
    std::vector<std::string> Keys(std::string_view section) const;

    // Replaces the value of an existing entry in place (the line becomes "key=value" with the key
    // spelt as in the file, keeping its line ending), else adds "key=value" after the section's last entry (right after its header
    // when it has none), else appends the section and the entry at the end of the text. A value
    // that would read back differently (blanks at either end, enclosed in quotes, or ending in
    // '\r') is written in double quotes. Throws EIniFileException for names that cannot be stored
    // (a '\n', ']' in a section name; an empty key, '=' in a key, a key starting with ';' or '[')
    // and for values with a '\n'. An empty section name is allowed ("[]").
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every entry of the key from the section; false when there was none.
    bool DeleteKey(std::string_view section, std::string_view key);
    // Removes every section of this name with all its lines (up to the next section header);
    // false when there was none.
    bool EraseSection(std::string_view section);

private:
    struct TLine {
        std::string Raw;    // the line's bytes without its ending
        std::string Ending; // "\n", "\r\n" or "" (last line without one)
    };
    // The line ending used for lines this document adds: that of the first line, else "\n".
    std::string NewLineEnding() const;
    // Index of the first header line of the section, or npos.
    size_t FindSection(std::string_view section) const;
    // One past the last line of the section starting at header index h.
    size_t SectionEnd(size_t h) const;

    std::vector<TLine> lines_;
};

// An INI file on disk. Every read looks at the file as it is at the call; every write reads it,
// changes the one entry and saves it at once (so two objects on one file see each other's writes).
// A name without a directory means a file in WindowsDir() (app/Paths.h); any other name is used as
// it is. A missing or unreadable file reads as empty; the first write creates it (its directory
// must exist).
class TIniFile {
public:
    explicit TIniFile(const std::string& fileName);

    // The full name of the file used.
    const std::string& FileName() const { return fileName_; }

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // The number at the start of the value (ParseIniInteger); def when the key is missing or its
    // value has no number at its start.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    // A number read as ReadInteger does: nonzero is true.
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    // The keys of a section, the sections of the file (TIniDocument::Keys, Sections).
    std::vector<std::string> ReadSection(const std::string& section) const;
    std::vector<std::string> ReadSections() const;

    // Writes go through TIniDocument::SetValue and are saved at once; a failure raises
    // EIniFileException and leaves the file as it was.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    void DeleteKey(const std::string& section, const std::string& key);
    void EraseSection(const std::string& section);

private:
    TIniDocument Load() const;          // empty when the file is missing or unreadable
    TIniDocument LoadForWrite() const;  // raises when the file exists but cannot be read
    void Save(const TIniDocument& doc); // write aside, then rename over

    std::string fileName_;
};

} // namespace vcl
