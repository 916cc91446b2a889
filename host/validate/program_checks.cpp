// Programs: selecting each, names that round-trip and are cut safely, and a program that brings
// back its parameter values.
#include <algorithm>
#include <string>

#include "host/validate/check.h"
#include "host/validate/guarded_text.h"

namespace plughost::validation {

namespace {

// Caps how many programs any check visits: a plug-in that reports 500 programs is checked on its
// first 128, which keeps each check's run time bounded.
constexpr VstInt32 kMaxLooked = 128;

// Returns numPrograms clipped to kMaxLooked, so 3 gives 3 and 500 gives 128. A count of zero or
// less throws CheckSkipped, which the runner records as skipped rather than failed.
VstInt32 programsOf(Instance& instance) {
  const VstInt32 count = instance.effect().numPrograms;
  if (count <= 0) throw CheckSkipped("the plug-in has no programs");
  return std::min(count, kMaxLooked);
}

void everyProgramSelectable(Context& context) {
  Instance instance = context.open();
  const VstInt32 count = programsOf(instance);
  // Counts down from the last looked-at index, so with count 3 it selects 2, 1, 0, and each one
  // must be reported back by program() as itself.
  for (VstInt32 p = count - 1; p >= 0; --p) {
    instance.plugin->setProgram(p);
    const VstInt32 now = instance.plugin->program();
    require(now == p,
            "program " + std::to_string(p) + " selected, " + std::to_string(now) + " reported");
  }
}

void namesRoundTripAndAreCut(Context& context) {
  Instance instance = context.open();
  const VstInt32 count = programsOf(instance);
  Plugin& plugin = *instance.plugin;
  // Renames the last looked-at program, not program 0. The name is then read back with
  // kVstMaxProgNameLen as the length the reply must keep to.
  plugin.setProgram(count - 1);
  plugin.setProgramName("Checked 7");
  const std::string name =
      guardedText(plugin, effGetProgramName, 0, 0, kVstMaxProgNameLen, "program name");
  require(name == "Checked 7", "program name set to 'Checked 7' reads back '" + name + "'");
  // A name longer than the interface allows, as some hosts send: the plug-in must cut it.
  std::string longName(200, 'L');
  // Goes through dispatch with the raw pointer rather than setProgramName, so the whole
  // 200-character, null-terminated string reaches the plug-in as it is.
  plugin.dispatch(effSetProgramName, 0, 0, longName.data());
  // The text is discarded; only guardedText's own checks on the reply count here.
  guardedText(plugin, effGetProgramName, 0, 0, kVstMaxProgNameLen, "program name after a long one");
  for (VstInt32 p = 0; p < count; ++p) {
    // Reads each program's name by index, without selecting it, passing -1 as the value argument.
    guardedText(plugin, effGetProgramNameIndexed, p, -1, kVstMaxProgNameLen,
                "indexed name of program " + std::to_string(p));
  }
}

void programBringsItsValues(Context& context) {
  Instance instance = context.open();
  programsOf(instance);
  if (instance.effect().numPrograms < 2) throw CheckSkipped("fewer than two programs");
  if (instance.effect().numParams < 1) throw CheckSkipped("no parameters");
  Plugin& plugin = *instance.plugin;
  plugin.setProgram(0);
  plugin.setParameter(0, 0.2f);
  const float first = plugin.parameter(0);
  plugin.setProgram(1);
  plugin.setParameter(0, 0.8f);
  const float second = plugin.parameter(0);
  if (first == second) throw CheckSkipped("parameter 0 takes the same value for 0.2 and 0.8");
  plugin.setProgram(0);
  const float back = plugin.parameter(0);
  require(back == first, "program 0 brings parameter 0 back as " + std::to_string(back) + ", not " +
                             std::to_string(first));
}

}  // namespace

void addProgramChecks(std::vector<Check>& checks) {
  checks.push_back({"programs: every program can be selected", 3, everyProgramSelectable});
  checks.push_back({"programs: names round-trip and are cut safely", 3, namesRoundTripAndAreCut});
  checks.push_back({"programs: a program brings back its values", 3, programBringsItsValues});
}

}  // namespace plughost::validation
