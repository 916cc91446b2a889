// Matching parameter names, with errors that list what the plug-in offers.
#include "host/tool/parameter_names.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "host/core/host_error.h"

namespace plughost {

namespace {

// Lower-cases byte by byte under the current C locale, so "Right" and "RIGHT" both become "right".
// Each byte goes through unsigned char because std::tolower of a negative char value is undefined.
std::string folded(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

// A setting with an empty name already carries its index and is only range-checked. A named one
// gets the index of the one parameter whose folded name equals its folded name, written back into
// the caller's vector.
void resolveParameters(Plugin& plugin, std::vector<ParameterSetting>& settings) {
  const VstInt32 count = plugin.effect().numParams;
  std::vector<std::string> names;
  for (ParameterSetting& setting : settings) {
    if (setting.name.empty()) {
      if (setting.index >= count) {
        throw HostError(ExitCode::badOption, "parameter index " + std::to_string(setting.index) +
                                                 " is outside the " + std::to_string(count) +
                                                 " parameters of " + plugin.path());
      }
      continue;
    }
    // Parameter names are asked of the plug-in once, at the first named setting, and reused for
    // the rest; a list of index settings never asks for them.
    if (names.empty()) {
      for (VstInt32 i = 0; i < count; ++i) names.push_back(plugin.parameterName(i));
    }
    const std::string wanted = folded(setting.name);
    std::vector<VstInt32> matches;
    for (VstInt32 i = 0; i < count; ++i) {
      if (folded(names[static_cast<std::size_t>(i)]) == wanted) matches.push_back(i);
    }
    if (matches.empty()) {
      std::string list;
      // At most the first 20 names go into the message, with ", ..." when there are more, so a
      // plug-in of 200 parameters still gives a one-line error.
      for (std::size_t i = 0; i < names.size() && i < 20; ++i) {
        list += (i ? ", " : "") + names[i];
      }
      if (names.size() > 20) list += ", ...";
      throw HostError(ExitCode::badOption,
                      "no parameter of " + plugin.path() + " is named '" + setting.name +
                          "' (its parameters: " + (list.empty() ? "none" : list) + ")");
    }
    // Only the first two matching indices are named, which is enough for the user to pick an index
    // instead.
    if (matches.size() > 1) {
      throw HostError(ExitCode::badOption, "'" + setting.name + "' names parameters " +
                                               std::to_string(matches[0]) + " and " +
                                               std::to_string(matches[1]) + " of " + plugin.path() +
                                               "; give the index instead");
    }
    setting.index = matches[0];
  }
}

void checkAgainstPlugin(Plugin& plugin, const std::optional<VstInt32>& program,
                        std::vector<ParameterSetting>& parameters) {
  resolveParameters(plugin, parameters);
  const AEffect& e = plugin.effect();
  if (program && *program >= e.numPrograms) {
    throw HostError(ExitCode::badOption, "--program " + std::to_string(*program) +
                                             " is outside the plug-in's " +
                                             std::to_string(e.numPrograms) + " programs");
  }
}

}  // namespace plughost
