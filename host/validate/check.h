// What the validator's checks share: the failure they throw, the options resolved by
// strictness, and fresh instances of the plug-in under test, each with a host of its own.
#pragma once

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

  // A fresh instance, opened. rate and block are set when positive.
  Instance open(float rate = 0.0f, VstInt32 block = 0);

 private:
  ValidateOptions options_;
  std::vector<float> rates_;
  std::vector<VstInt32> blocks_;
  int rounds_ = 1;
  std::mt19937 random_;
};

struct Check {
  const char* name;
  void (*run)(Context&);
};

void addLifecycleChecks(std::vector<Check>& checks);
void addInfoChecks(std::vector<Check>& checks);
void addProgramChecks(std::vector<Check>& checks);
void addParameterChecks(std::vector<Check>& checks);
void addProcessingChecks(std::vector<Check>& checks);
void addThreadChecks(std::vector<Check>& checks);
void addEditorChecks(std::vector<Check>& checks);

}  // namespace plughost::validation
