// Parameters: values that settle, bad values that leave a value in 0..1, and displays that fit.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "host/validate/check.h"
#include "host/validate/guarded_text.h"
#include "shell/text_copy.h"

namespace plughost::validation {

namespace {

// Parameters past the first 256 are not looked at.
constexpr VstInt32 kMaxLooked = 256;

// Skips the check when the plug-in reports zero or a negative count; otherwise returns the count
// capped at kMaxLooked.
VstInt32 parametersOf(Instance& instance) {
  const VstInt32 count = instance.effect().numParams;
  if (count <= 0) throw CheckSkipped("the plug-in has no parameters");
  return std::min(count, kMaxLooked);
}

// NaN fails both comparisons, so a NaN that is read back counts as out of range.
bool inRange(float v) {
  return v >= 0.0f && v <= 1.0f;
}

// For each parameter at 0, 0.3 and 1, the value read must lie in 0..1, and writing that value back
// must read it back again.
void valuesRoundTrip(Context& context) {
  Instance instance = context.open();
  const VstInt32 count = parametersOf(instance);
  Plugin& plugin = *instance.plugin;
  for (VstInt32 i = 0; i < count; ++i) {
    for (float v : {0.0f, 0.3f, 1.0f}) {
      plugin.setParameter(i, v);
      // A plug-in may round a value to its steps; the rounded value must then stay put.
      const float got = plugin.parameter(i);
      require(inRange(got), "parameter " + std::to_string(i) + " set to " + std::to_string(v) +
                                " reads " + std::to_string(got));
      // The second read is compared with ==, so even a change in the last bit of the already
      // rounded value fails.
      plugin.setParameter(i, got);
      const float again = plugin.parameter(i);
      require(again == got, "parameter " + std::to_string(i) + " does not settle: " +
                                std::to_string(got) + " set, " + std::to_string(again) + " read");
    }
  }
}

// Values below 0 and above 1, both infinities and a quiet NaN are set in turn; after each one, the
// value read must lie in 0..1, whether the plug-in clamps it or keeps its old value.
void badValuesStayInRange(Context& context) {
  Instance instance = context.open();
  const VstInt32 count = parametersOf(instance);
  Plugin& plugin = *instance.plugin;
  const float bad[] = {-1.0f, 2.0f, std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN()};
  for (VstInt32 i = 0; i < count; ++i) {
    for (float v : bad) {
      plugin.setParameter(i, v);
      const float got = plugin.parameter(i);
      require(inRange(got), "parameter " + std::to_string(i) + " set to " + std::to_string(v) +
                                " reads " + std::to_string(got));
    }
  }
}

// Reads the display of each parameter at 0, 0.5 and 1 through guardedText, giving it the size
// kParamTextChars + 1 and a label naming the parameter and value for its message.
void displaysFit(Context& context) {
  Instance instance = context.open(44100.0f, 512);
  const VstInt32 count = parametersOf(instance);
  Plugin& plugin = *instance.plugin;
  for (VstInt32 i = 0; i < count; ++i) {
    for (float v : {0.0f, 0.5f, 1.0f}) {
      plugin.setParameter(i, v);
      guardedText(plugin, effGetParamDisplay, i, 0, kParamTextChars + 1,
                  "display of parameter " + std::to_string(i) + " at " + std::to_string(v));
    }
  }
}

}  // namespace

void addParameterChecks(std::vector<Check>& checks) {
  checks.push_back({"parameters: every value round-trips", 3, valuesRoundTrip});
  checks.push_back({"parameters: bad values leave a value in 0..1", 3, badValuesStayInRange});
  checks.push_back({"parameters: displays fit 8 characters at every value", 3, displaysFit});
}

}  // namespace plughost::validation
