// A plug-in's state as a host saves it with a project: the current program, every program's
// name and parameter values, and the bank chunk where the plug-in keeps its state in chunks.
#pragma once

#include <string>
#include <vector>

#include "host/validate/check.h"

namespace plughost::validation {

using Chunk = std::vector<unsigned char>;

struct PluginState {
  VstInt32 program = 0;
  std::vector<std::string> programNames;
  std::vector<std::vector<float>> values;  // per program, per parameter
  bool usesChunks = false;
  Chunk bank;
};

bool usesChunks(const AEffect& e);
// effGetChunk: the bank (program false) or the current program; empty when none is given.
Chunk getChunk(Plugin& plugin, bool program);
// effSetChunk with a copy the plug-in may keep reading until the call returns.
VstIntPtr setChunk(Plugin& plugin, bool program, const Chunk& chunk);

PluginState saveState(Plugin& plugin);
void restoreState(Plugin& plugin, const PluginState& state);

// Values of the current program's parameters.
std::vector<float> parameterValues(Plugin& plugin);

}  // namespace plughost::validation
