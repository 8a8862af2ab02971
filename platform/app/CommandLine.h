// Splitting a command line into a program and its arguments, and joining arguments back into a
// command line that splits the same way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// Splits a command line by the classic quoting rules: blanks (space, tab) outside double quotes
// separate arguments; a double quote starts or ends a quoted part (which may hold blanks, and
// "" makes an empty argument); inside a quoted part two double quotes in a row stand for one.
// Backslashes are literal unless they come before a double quote: then each pair stands for one
// backslash, and an odd one left over makes the quote a literal character. Any other byte
// (non-ASCII text included) is kept as it is.
std::vector<std::string> SplitCommandLine(std::string_view line);

// Quotes one argument so that SplitCommandLine gives it back unchanged: it is left as it is when
// it is not empty and holds no blank and no double quote, else it is put in double quotes with
// its quotes and the backslashes before them (or before the closing quote) escaped.
std::string QuoteArgument(std::string_view arg);
// The arguments quoted and separated by one space.
std::string JoinCommandLine(const std::vector<std::string>& args);

} // namespace vcl
