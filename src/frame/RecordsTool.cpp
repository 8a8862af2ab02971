// kiv_package_records: writes the C++ source that puts a package's records into its library.
//
//   kiv_package_records --package kiv_progress --unit Kivprogress --description "KIV Progress"
//                       --output kiv_progress_records.cpp
//
// The source defines one constant byte array in the section .kivpkg: the resource directory with
// PACKAGEINFO, DESCRIPTION, PACKAGEOPTIONS and VERSION (see platform/packages/README.md). The host
// reads that section from the file without running any of the package's code.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "packages/PackageRecords.h"

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    for (const char* required : {"--package", "--unit", "--description", "--output"}) {
        if (!args.count(required)) {
            std::cerr << "kiv_package_records: missing " << required << "\n";
            return 2;
        }
    }
    try {
        const auto resources =
            vcl::StandardPackageResources(args["--package"], args["--unit"], args["--description"]);
        const auto blob = vcl::EncodeResourceDirectory(resources);
        std::ofstream out(args["--output"], std::ios::trunc);
        out << "// The package records of " << args["--package"]
            << ", made by kiv_package_records at build time. Do not edit.\n"
               "namespace {\n"
               "[[gnu::used, gnu::section(\".kivpkg\")]] alignas(8) const unsigned char packageRecords["
            << blob.size() << "] = {";
        for (size_t i = 0; i < blob.size(); ++i) {
            if (i % 16 == 0) out << "\n   ";
            char hex[8];
            std::snprintf(hex, sizeof hex, " 0x%02X,", blob[i]);
            out << hex;
        }
        out << "\n};\n} // namespace\n";
        if (!out) {
            std::cerr << "kiv_package_records: cannot write " << args["--output"] << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "kiv_package_records: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
