// libFuzzer target: arbitrary bytes as the colour dialog's CustomColors lines. Reading never
// fails (bad lines are ignored); writing the slots back and reading again gives the same slots,
// and writing twice changes nothing more.
#include <cstddef>
#include <cstdint>
#include <string>

#include <vcl/vcl.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vcl::TStringList lines;
    lines.SetText(std::string(reinterpret_cast<const char*>(data), size));
    const vcl::TCustomColorArray colors = vcl::ReadCustomColors(lines);
    for (vcl::TColor c : colors)
        if (c < 0 || c > 0xFFFFFF) __builtin_trap();
    vcl::WriteCustomColors(colors, lines);
    if (vcl::ReadCustomColors(lines) != colors) __builtin_trap();
    const std::string once = lines.Text();
    vcl::WriteCustomColors(colors, lines);
    if (lines.Text() != once) __builtin_trap();
    return 0;
}
