// Parameters and programs given on the command line, matched against a loaded plug-in.
#pragma once

#include <optional>
#include <vector>

#include "host/core/plugin.h"
#include "host/tool/offline_processor.h"

namespace plughost {

// Gives every setting given by name its index (the plug-in's parameter of that name, compared
// without regard to case) and checks every index against the plug-in's count. Throws HostError
// (badOption) for an index out of range, a name no parameter has, or a name several have.
void resolveParameters(Plugin& plugin, std::vector<ParameterSetting>& settings);

// The plug-in-dependent checks of a command's options: resolveParameters, and the program
// number within the plug-in's bank. Throws HostError (badOption).
void checkAgainstPlugin(Plugin& plugin, const std::optional<VstInt32>& program,
                        std::vector<ParameterSetting>& parameters);

}  // namespace plughost
