// The editor command: loads the plug-in, shows its editor in a window of the tool's own and
// idles it as hosts do, until the user closes the window, --close-after has passed, a
// screenshot is written or the tool is interrupted.
#pragma once

#include <ostream>

#include "host/tool/command_line.h"
#include "host/tool/plughost_tool.h"

namespace plughost {

// Throws HostError (plug-in errors, badOption, noEditor, noWindowSystem, outputUnwritable).
int runEditor(EditorCommand command, std::ostream& out, const ToolEnvironment& environment);

}  // namespace plughost
