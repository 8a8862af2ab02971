// libFuzzer target: arbitrary bytes as a text form file. Reading either succeeds (the tree is
// written back and deleted) or raises a library exception; anything else is a finding. The text is
// read a second time with an error handler that skips every property error it is offered, so the
// skip path (rewinding to the value and passing over it) sees the same inputs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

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
    try {
        vcl::TReadOptions options;
        options.OnError = [](const vcl::TReadPropertyError& e, bool& handled) {
            if (e.Line < 1 || e.PropertyName.empty()) __builtin_trap();
            handled = true;
        };
        std::unique_ptr<vcl::TComponent> root(vcl::ReadComponentFromText(text, nullptr, options));
        std::string written = vcl::WriteComponentToText(root.get());
        // Whatever was skipped, what remains is a valid form file.
        std::unique_ptr<vcl::TComponent> again(vcl::ReadComponentFromText(written, nullptr));
    } catch (const vcl::Exception&) {
    }
    return 0;
}
