// The validator: named checks that load a plug-in the way careful hosts do and throw at it what
// hosts and files throw (odd orders, bad values, small buffers, odd block sizes, threads), each
// passing or failing with a reason. It works with any VST 2.4 plug-in; what it finds wrong in
// another vendor's plug-in is that plug-in's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/aeffect.h"

namespace plughost {

struct ValidateOptions {
  std::string plugin;
  int strictness = 5;            // 1..10: how many rates, sizes, repetitions and seeds
  std::vector<float> rates;      // empty: chosen by strictness
  std::vector<VstInt32> blocks;  // empty: chosen by strictness
  std::uint32_t seed = 1;        // of the random signals and schedules
  int repeat = 1;                // runs of every check
};

struct CheckResult {
  std::string name;
  bool passed = false;
  bool skipped = false;  // not applicable to this plug-in (no editor, no double precision...)
  std::string reason;    // why it failed or was skipped
};

// Runs every check, calling `report` after each. Throws HostError only when the plug-in cannot
// be loaded at all (then no check can run).
std::vector<CheckResult> validate(const ValidateOptions& options,
                                  const std::function<void(const CheckResult&)>& report = {});

}  // namespace plughost
