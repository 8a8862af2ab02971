// A hash of names that ignores the case of ASCII letters, as SameText compares them: names SameText
// calls equal hash alike. Internal to the library (the component name index, the form reader's
// property lookup).
#pragma once

#include <cstdint>
#include <string_view>

namespace vcl {

uint64_t HashIgnoringCase(std::string_view text);

} // namespace vcl
