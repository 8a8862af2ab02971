// The program's own location and its command line.
#pragma once

#include <string>

namespace vcl {

// The program's full path for 0, else the index-th command-line argument ("" when absent).
std::string ParamStr(int index);
// The number of command-line arguments after the program name.
int ParamCount();
// The directory the program lives in, with a trailing slash.
std::string ProgramDir();

} // namespace vcl
