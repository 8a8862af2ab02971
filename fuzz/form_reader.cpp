// libFuzzer target: arbitrary bytes as a text form file. Reading either succeeds (the tree is
// written back and deleted) or raises a library exception; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "../tests/streaming/FormTestClasses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    formtest::RegisterFormTestClasses();
    formtest::LogEnabled() = false;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        std::unique_ptr<vcl::TComponent> root(vcl::ReadComponentFromText(text, nullptr));
        std::string written = vcl::WriteComponentToText(root.get());
        // What was written must read back.
        std::unique_ptr<vcl::TComponent> again(vcl::ReadComponentFromText(written, nullptr));
        if (vcl::WriteComponentToText(again.get()) != written) __builtin_trap();
    } catch (const vcl::Exception&) {
    }
    try {
        formtest::TTestForm root(nullptr);
        vcl::ReadComponentFromText(text, &root, vcl::fillRoot);
    } catch (const vcl::Exception&) {
    }
    return 0;
}
