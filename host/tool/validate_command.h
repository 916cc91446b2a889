// The validate command: the validator's checks with their results as lines or JSON, a summary,
// and an exit code that says whether any failed.
#pragma once

#include <ostream>
#include <string>

#include "host/tool/command_line.h"

namespace plughost {

// `isolationProgram`: the plughost executable, started again for each check on Windows (empty:
// the checks run in this process there). Throws HostError when the plug-in cannot be loaded.
int runValidate(const ValidateCommand& command, std::ostream& out,
                const std::string& isolationProgram = {});

}  // namespace plughost
