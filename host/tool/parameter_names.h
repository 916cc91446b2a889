// Parameters given on the command line by name or by index, matched against a loaded plug-in.
#pragma once

#include <vector>

#include "host/core/plugin.h"
#include "host/tool/offline_processor.h"

namespace plughost {

// Gives every setting given by name its index (the plug-in's parameter of that name, compared
// without regard to case) and checks every index against the plug-in's count. Throws HostError
// (badOption) for an index out of range, a name no parameter has, or a name several have.
void resolveParameters(Plugin& plugin, std::vector<ParameterSetting>& settings);

}  // namespace plughost
