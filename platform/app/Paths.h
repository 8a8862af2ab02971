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
// The directory that stands in for the system-wide Windows directory (where INI files given
// without a directory live), with a trailing slash: the directory set by SetWindowsDir, else the
// environment variable VCL_WINDOWS_DIR, else $XDG_CONFIG_HOME, else $HOME/.config, else "/tmp/".
std::string WindowsDir();
// Sets the directory WindowsDir returns (a trailing slash is added); "" returns to the default.
void SetWindowsDir(const std::string& dir);

} // namespace vcl
