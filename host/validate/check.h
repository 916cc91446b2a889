// What the validator's checks share: the failure they throw, the options resolved by
// strictness, and fresh instances of the plug-in under test, each with a host of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/host.h"
#include "host/core/plugin.h"
#include "host/validate/validator.h"

namespace plughost::validation {

// Thrown by a check for its failure; the message is the reason shown.
class CheckFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// Thrown by a check that does not apply to the plug-in.
class CheckSkipped : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by a check that passed with something to say (a time it measured, say).
class CheckPassed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline void require(bool condition, const std::string& reason) {
  if (!condition) throw CheckFailed(reason);
}

// A plug-in instance with its own host, opened (effOpen) and not yet resumed.
struct Instance {
  std::unique_ptr<Host> host;
  std::unique_ptr<Plugin> plugin;
  AEffect& effect() { return plugin->effect(); }
};

class Context {
 public:
  explicit Context(const ValidateOptions& options);

  const ValidateOptions& options() const { return options_; }
  const std::vector<float>& rates() const { return rates_; }
  const std::vector<VstInt32>& blocks() const { return blocks_; }
  int rounds() const { return rounds_; }  // repetitions inside the costlier checks
  std::mt19937& random() { return random_; }
  // How Windows scaled this process before any plug-in was loaded (empty elsewhere).
  const std::string& dpiAwarenessAtStart() const { return dpiAwarenessAtStart_; }

  // A fresh instance, opened. rate and block are set when positive.
  Instance open(float rate = 0.0f, VstInt32 block = 0);

 private:
  ValidateOptions options_;
  std::vector<float> rates_;
  std::vector<VstInt32> blocks_;
  int rounds_ = 1;
  std::mt19937 random_;
  std::string dpiAwarenessAtStart_;
};

// Strictness levels: 1 runs what every plug-in must survive (loading, texts, plain processing),
// 3 adds programs, parameters, state, automation and locales, 5 (the default) threads, fuzzing,
// hosts that skip the suspend and the editor. Higher levels run the same checks over more rates,
// block sizes and rounds.
struct Check {
  const char* name;
  int level;  // the lowest strictness that runs it
  void (*run)(Context&);
};

// Runs `check` in this process `repeat` times; whatever it throws becomes its result.
CheckResult runCheckHere(const Check& check, Context& context, int repeat);
// Runs it in a process of its own, so that a crash or a hang is only its result.
CheckResult runCheckIsolated(const Check& check, Context& context);
// The seed of a check's random numbers: the same whichever checks run before it.
std::uint32_t seedOf(const std::string& name, std::uint32_t seed);

void addLoadingChecks(std::vector<Check>& checks);
void addDpiChecks(std::vector<Check>& checks);
void addLifecycleChecks(std::vector<Check>& checks);
void addInfoChecks(std::vector<Check>& checks);
void addProgramChecks(std::vector<Check>& checks);
void addParameterChecks(std::vector<Check>& checks);
void addProcessingChecks(std::vector<Check>& checks);
void addThreadChecks(std::vector<Check>& checks);
void addEditorChecks(std::vector<Check>& checks);
void addStateChecks(std::vector<Check>& checks);
void addAutomationChecks(std::vector<Check>& checks);
void addFuzzChecks(std::vector<Check>& checks);
void addGoldenChecks(std::vector<Check>& checks);
void addLocaleChecks(std::vector<Check>& checks);

}  // namespace plughost::validation
