#include "app/CommandLine.h"

namespace vcl {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    std::string current;
    bool inArg = false;   // an argument has started (even an empty quoted one)
    bool inQuote = false;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (IsBlank(c) && !inQuote) {
            if (inArg) args.push_back(std::move(current));
            current.clear();
            inArg = false;
            ++i;
            continue;
        }
        inArg = true;
        if (c == '\\') {
            size_t n = 0;
            while (i < line.size() && line[i] == '\\') ++n, ++i;
            if (i < line.size() && line[i] == '"') {
                current.append(n / 2, '\\');
                if (n % 2) {
                    current += '"'; // an escaped quote
                    ++i;
                }
                // else the quote is handled as one on its own by the next round
            } else {
                current.append(n, '\\');
            }
            continue;
        }
        if (c == '"') {
            if (inQuote && i + 1 < line.size() && line[i + 1] == '"') {
                current += '"'; // "" inside quotes: one literal quote, still quoted
                i += 2;
                continue;
            }
            inQuote = !inQuote;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    if (inArg) args.push_back(std::move(current));
    return args;
}

std::string QuoteArgument(std::string_view arg) {
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string_view::npos) return std::string(arg);
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // The backslashes before a quote are doubled, and the quote itself escaped.
            out.append(backslashes * 2 + 1, '\\');
            out += '"';
        } else {
            out.append(backslashes, '\\');
            out += c;
        }
        backslashes = 0;
    }
    out.append(backslashes * 2, '\\'); // they now stand before the closing quote
    out += '"';
    return out;
}

std::string JoinCommandLine(const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ' ';
        out += QuoteArgument(args[i]);
    }
    return out;
}

} // namespace vcl
