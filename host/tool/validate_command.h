// The validate command: the validator's checks with their results as lines or JSON, a summary,
// and an exit code that says whether any failed.
#pragma once

#include <ostream>

#include "host/tool/command_line.h"

namespace plughost {

// Throws HostError when the plug-in cannot be loaded at all.
int runValidate(const ValidateCommand& command, std::ostream& out);

}  // namespace plughost
