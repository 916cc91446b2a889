// The validator: named checks that load a plug-in the way careful hosts do and throw at it what
// hosts and files throw (odd orders, bad values, small buffers, odd block sizes, threads, state,
// locales), each passing or failing with a reason. It works with any VST 2.4 plug-in; what it
// finds wrong in another vendor's plug-in is that plug-in's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/aeffect.h"

namespace plughost {

struct ValidateOptions {
  std::string plugin;
  int strictness = 5;            // 1..10: which checks run, and how many rates, sizes, rounds
  std::vector<float> rates;      // empty: chosen by strictness
  std::vector<VstInt32> blocks;  // empty: chosen by strictness
  std::uint32_t seed = 1;        // of the random signals and schedules
  int repeat = 1;                // runs of every check
  // Checks or groups ("state") to run, or to leave out; a name that is neither is refused.
  std::vector<std::string> only;
  std::vector<std::string> skip;
  unsigned timeoutSeconds = 300;  // longest one check may take before it counts as hung
  std::string golden;             // a stored render to compare with (empty: that check skips)
  bool writeGolden = false;       // writes `golden` from this plug-in instead of comparing
  // Windows: the plughost executable that runs each check in a process of its own (empty: the
  // checks run in this process). Other systems fork instead.
  std::string isolationProgram;
};

struct CheckResult {
  std::string name;
  bool passed = false;
  bool skipped = false;  // not applicable to this plug-in (no editor, no double precision...)
  std::string reason;    // why it failed or was skipped, or what it measured
  double seconds = 0;    // how long the check took, its process included
};

struct CheckInfo {
  std::string name;  // "group: what it checks"
  int level = 1;     // the lowest strictness that runs it
};

// Every check the validator has, in the order they run.
std::vector<CheckInfo> listChecks();

// Runs the checks the options select, calling `report` after each. Throws HostError (badOption)
// for an unknown name in `only` or `skip`, and when the plug-in cannot be loaded at all (then no
// check can run).
std::vector<CheckResult> validate(const ValidateOptions& options,
                                  const std::function<void(const CheckResult&)>& report = {});

}  // namespace plughost
