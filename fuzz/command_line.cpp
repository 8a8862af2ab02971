// The command-line splitter of program start: any bytes split into arguments; those arguments
// joined with quoting must split back into the same arguments, and joining them again must give
// the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> args = vcl::SplitCommandLine(line);
    const std::string joined = vcl::JoinCommandLine(args);
    if (vcl::SplitCommandLine(joined) != args) std::abort();
    if (vcl::JoinCommandLine(vcl::SplitCommandLine(joined)) != joined) std::abort();
    return 0;
}
