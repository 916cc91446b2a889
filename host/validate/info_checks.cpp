// What a plug-in says about itself: names within their buffers, counts, identity, can-do
// answers, and flags that match the entries it has.
#include <algorithm>
#include <string>

#include "host/validate/check.h"
#include "host/validate/guarded_text.h"
#include "shell/text_copy.h"

namespace plughost::validation {

namespace {

// Parameters and programs looked at, at most: enough to find a fault, bounded for huge plug-ins.
constexpr VstInt32 kMaxLooked = 256;

// Each buffer has exactly the SDK's maximum length for that text, so any byte past it lands in the
// guard.
void namesWithinLimits(Context& context) {
  Instance instance = context.open();
  Plugin& p = *instance.plugin;
  guardedText(p, effGetEffectName, 0, 0, kVstMaxEffectNameLen, "effect name");
  guardedText(p, effGetVendorString, 0, 0, kVstMaxVendorStrLen, "vendor");
  guardedText(p, effGetProductString, 0, 0, kVstMaxProductStrLen, "product");
}

void parameterTextsWithinLimits(Context& context) {
  Instance instance = context.open();
  Plugin& p = *instance.plugin;
  // Plug-ins with more parameters than kMaxLooked (256) have only their first 256 looked at.
  const VstInt32 count = std::min(instance.effect().numParams, kMaxLooked);
  for (VstInt32 i = 0; i < count; ++i) {
    const std::string at = " of parameter " + std::to_string(i);
    // One byte beyond kParamTextChars leaves room for the terminator; the first failing text ends
    // the check.
    guardedText(p, effGetParamName, i, 0, kParamTextChars + 1, "name" + at);
    guardedText(p, effGetParamLabel, i, 0, kParamTextChars + 1, "label" + at);
    guardedText(p, effGetParamDisplay, i, 0, kParamTextChars + 1, "display" + at);
  }
}

void countsAndIdentity(Context& context) {
  Instance instance = context.open();
  const AEffect& e = instance.effect();
  // 256 is this check's bound for inputs and outputs; 0 is allowed.
  require(e.numInputs >= 0 && e.numInputs <= 256,
          "implausible input count " + std::to_string(e.numInputs));
  require(e.numOutputs >= 0 && e.numOutputs <= 256,
          "implausible output count " + std::to_string(e.numOutputs));
  require(e.numParams >= 0, "negative parameter count");
  require(e.numPrograms >= 0, "negative program count");
  // A unique id of 0 fails.
  require(e.uniqueID != 0, "no unique id");
  const VstInt32 category = instance.plugin->plugCategory();
  // Any category outside 0 to 11 fails.
  require(category >= 0 && category <= 11, "unknown category " + std::to_string(category));
  const VstInt32 version = instance.plugin->vstVersion();
  // 0 is accepted as an unanswered version query; 1 fails and, for example, 2400 passes.
  require(version == 0 || version >= 2, "implausible interface version " + std::to_string(version));
}

void canDoAnswers(Context& context) {
  Instance instance = context.open();
  // "no such thing" is a string no plug-in supports, so it tests the answer to an unknown request.
  for (const char* text :
       {"sendVstEvents", "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent",
        "receiveVstTimeInfo", "offline", "bypass", "midiProgramNames", "no such thing"}) {
    const VstIntPtr answer = instance.plugin->canDo(text);
    // A can-do answer is 1 (yes), -1 (no) or 0 (unknown); anything else fails.
    require(answer >= -1 && answer <= 1,
            std::string("can-do '") + text + "' answers " + std::to_string(answer));
  }
}

void flagsMatchEntries(Context& context) {
  Instance instance = context.open();
  const AEffect& e = instance.effect();
  // Either entry satisfies this; the flag checks below then require the entry each claimed flag
  // needs.
  require(e.processReplacing != nullptr || e.process != nullptr, "no process entry at all");
  if (e.flags & effFlagsCanReplacing) {
    require(e.processReplacing != nullptr, "claims replacing processing but has no entry for it");
  }
  if (e.flags & effFlagsCanDoubleReplacing) {
    require(e.processDoubleReplacing != nullptr, "claims double precision but has no entry for it");
  }
  // Both parameter entries are required even when numParams is 0.
  require(e.setParameter != nullptr && e.getParameter != nullptr, "no parameter entries");
}

}  // namespace

// All of these are level 1, so every strictness runs them.
void addInfoChecks(std::vector<Check>& checks) {
  checks.push_back({"info: names within their buffers", 1, namesWithinLimits});
  checks.push_back({"info: parameter texts within 8 characters", 1, parameterTextsWithinLimits});
  checks.push_back({"info: counts and identity", 1, countsAndIdentity});
  checks.push_back({"info: can-do answers", 1, canDoAnswers});
  checks.push_back({"info: flags match the entries", 1, flagsMatchEntries});
}

}  // namespace plughost::validation
