// libFuzzer target: arbitrary bytes as an INI file. Parsing keeps every byte; every section and
// key found reads a value; one write (to an existing entry, or a new one when the file has none)
// either is refused with EIniFileException, leaving the text as it was, or gives a text that reads
// back the written value with every other entry unchanged. Anything else is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <vcl/vcl.h>

namespace {

bool SameName(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The last byte chooses the entry to write and how long the written value is; the value is the
    // bytes before it.
    if (size == 0) return 0;
    const uint8_t choice = data[size - 1];
    const std::string_view bytes(reinterpret_cast<const char*>(data), size - 1);
    const size_t valueLength = std::min<size_t>(bytes.size(), choice & 0x1F);
    const std::string value(bytes.substr(bytes.size() - valueLength));
    const std::string_view text = bytes.substr(0, bytes.size() - valueLength);

    vcl::TIniDocument doc(text);
    Check(doc.Text() == text);

    using TEntry = std::tuple<std::string, std::string, std::string>;
    std::vector<TEntry> entries;
    for (const std::string& section : doc.Sections()) {
        Check(doc.SectionExists(section));
        for (const std::string& key : doc.Keys(section)) {
            std::optional<std::string> v = doc.Value(section, key);
            Check(v.has_value());
            (void)vcl::ParseIniInteger(*v);
            entries.emplace_back(section, key, *v);
        }
    }

    std::string section = "Fuzz", key = "Key";
    if (!entries.empty()) std::tie(section, key, std::ignore) = entries[(choice >> 5) % entries.size()];
    try {
        doc.SetValue(section, key, value);
    } catch (const vcl::EIniFileException&) {
        // Names found in the file are always writable: only a value with a '\n' is refused.
        Check(value.find('\n') != std::string::npos);
        Check(doc.Text() == text);
        return 0;
    }
    const vcl::TIniDocument again(doc.Text());
    Check(again.Value(section, key) == value);
    for (const auto& [s, k, v] : entries)
        if (!(SameName(s, section) && SameName(k, key))) Check(again.Value(s, k) == v);
    return 0;
}
