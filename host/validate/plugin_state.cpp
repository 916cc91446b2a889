// Saving and restoring a plug-in's state as hosts do: a bank chunk when the plug-in asks for
// chunks, else program by program, names and values.
#include "host/validate/plugin_state.h"

#include <algorithm>

namespace plughost::validation {

namespace {

// Enough for any real plug-in; bounded so that a bogus count cannot take forever.
constexpr VstInt32 kMaxPrograms = 128;
// Caps how many parameter values are read for each program.
constexpr VstInt32 kMaxParameters = 4096;

// A negative program count becomes 0, and one above 128 becomes 128.
VstInt32 programCount(const AEffect& e) {
  return std::clamp<VstInt32>(e.numPrograms, 0, kMaxPrograms);
}

}  // namespace

bool usesChunks(const AEffect& e) {
  return (e.flags & effFlagsProgramChunks) != 0;
}

// The plug-in answers with a size and points data at its own memory; the bytes are copied out, so
// the Chunk does not depend on that memory. A size of zero or less, or no pointer, gives an empty
// Chunk.
Chunk getChunk(Plugin& plugin, bool program) {
  void* data = nullptr;
  const VstIntPtr size = plugin.dispatch(effGetChunk, program ? 1 : 0, 0, &data);
  if (size <= 0 || !data) return {};
  const auto* bytes = static_cast<const unsigned char*>(data);
  return Chunk(bytes, bytes + size);
}

VstIntPtr setChunk(Plugin& plugin, bool program, const Chunk& chunk) {
  Chunk copy = chunk;
  // An empty chunk is passed as a null pointer with size 0.
  return plugin.dispatch(effSetChunk, program ? 1 : 0, static_cast<VstIntPtr>(copy.size()),
                         copy.empty() ? nullptr : copy.data());
}

std::vector<float> parameterValues(Plugin& plugin) {
  const VstInt32 count = std::clamp<VstInt32>(plugin.effect().numParams, 0, kMaxParameters);
  std::vector<float> values;
  values.reserve(static_cast<std::size_t>(count));
  for (VstInt32 i = 0; i < count; ++i) values.push_back(plugin.parameter(i));
  return values;
}

// Three shapes: only the bank when chunks are used, only the current program when there is at most
// one program, and otherwise every program in turn.
PluginState saveState(Plugin& plugin) {
  PluginState state;
  state.program = plugin.program();
  state.usesChunks = usesChunks(plugin.effect());
  if (state.usesChunks) {
    state.bank = getChunk(plugin, false);
    return state;
  }
  const VstInt32 programs = programCount(plugin.effect());
  if (programs <= 1) {
    state.programNames.push_back(plugin.programName());
    state.values.push_back(parameterValues(plugin));
    return state;
  }
  // Selecting programs changes the current one, so the saved program is selected again afterwards.
  for (VstInt32 p = 0; p < programs; ++p) {
    plugin.setProgram(p);
    state.programNames.push_back(plugin.programName());
    state.values.push_back(parameterValues(plugin));
  }
  plugin.setProgram(state.program);
  return state;
}

void restoreState(Plugin& plugin, const PluginState& state) {
  if (state.usesChunks) {
    setChunk(plugin, false, state.bank);
    plugin.setProgram(state.program);
    return;
  }
  // More than one saved entry means they were saved by switching programs, so they are restored
  // the same way; a single entry goes into the current program without a switch.
  const bool several = state.values.size() > 1;
  for (std::size_t p = 0; p < state.values.size(); ++p) {
    if (several) plugin.setProgram(static_cast<VstInt32>(p));
    // The name is set before the values, inside the program that was just selected.
    plugin.setProgramName(state.programNames[p]);
    for (std::size_t i = 0; i < state.values[p].size(); ++i) {
      plugin.setParameter(static_cast<VstInt32>(i), state.values[p][i]);
    }
  }
  if (several) plugin.setProgram(state.program);
}

}  // namespace plughost::validation
