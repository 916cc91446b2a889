// The process's DPI awareness as Windows keeps it (a plug-in that changes it changes how the
// host's own windows scale), described for a check's reason. Empty on systems without it.
#pragma once

#include <string>

namespace plughost::validation {

std::string dpiAwareness();

}  // namespace plughost::validation
