// Fuzzes the package-file reader: the ELF section lookup, the resource directory and every package
// record decoder. Malformed input must end in EPackageError (or a subclass), never anything else.
#include <cstddef>
#include <cstdint>
#include <span>

#include "packages/Packages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    // The input as a whole file.
    try {
        const vcl::TPackageFile file = vcl::ReadPackageImage(bytes, "input");
        try { (void)file.Identity(); } catch (const vcl::EPackageError&) {}
        try { (void)file.Description(); } catch (const vcl::EPackageError&) {}
        try { (void)file.Options(); } catch (const vcl::EPackageError&) {}
        try { (void)file.Version(); } catch (const vcl::EPackageError&) {}
    } catch (const vcl::EPackageError&) {
    }
    // The input as a bare resource directory and as each record, so that the fuzzer reaches the
    // decoders without having to build an ELF file first.
    try { (void)vcl::DecodeResourceDirectory(bytes); } catch (const vcl::EPackageError&) {}
    try { (void)vcl::DecodePackageIdentity(bytes); } catch (const vcl::EPackageError&) {}
    try { (void)vcl::DecodeDescription(bytes); } catch (const vcl::EPackageError&) {}
    try { (void)vcl::DecodePackageOptions(bytes); } catch (const vcl::EPackageError&) {}
    try { (void)vcl::DecodeVersionInfo(bytes); } catch (const vcl::EPackageError&) {}
    return 0;
}
