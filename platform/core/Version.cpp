/*
 * Exposes the version string macro through a callable function.
 */
#include "vcl/Version.h"

namespace vcl {

const char* LibraryVersion() { return VCL40_VERSION_STRING; }

} // namespace vcl
