// Running the checks: options by strictness, the checks the options select, one fresh instance
// (or more) per check, every failure caught as the check's result so that one bad answer does not
// hide the others, and each check timed. Each check runs in a process of its own where the
// platform allows it, so that even a crash is only a result.
#include "host/validate/validator.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "host/core/host_error.h"
#include "host/validate/audio_thread_watch.h"
#include "host/validate/check.h"
#include "host/validate/dpi_awareness.h"

namespace plughost {

namespace validation {

Context::Context(const ValidateOptions& options)
    : options_(options), random_(options.seed), dpiAwarenessAtStart_(dpiAwareness()) {
  const int s = options.strictness;
  rates_ = options.rates;
  if (rates_.empty()) {
    rates_ = {44100.0f};
    if (s >= 3) rates_.push_back(48000.0f);
    if (s >= 5) rates_.push_back(96000.0f);
    if (s >= 8) {
      rates_.push_back(22050.0f);
      rates_.push_back(192000.0f);
    }
  }
  blocks_ = options.blocks;
  if (blocks_.empty()) {
    blocks_ = {1, 512};
    if (s >= 3) blocks_.push_back(32);
    if (s >= 5) blocks_.push_back(4096);
    if (s >= 8) {
      blocks_.push_back(7);
      blocks_.push_back(1000);
    }
  }
  rounds_ = s <= 2 ? 1 : s <= 5 ? 2 : s <= 8 ? 4 : 8;
}

Instance Context::open(float rate, VstInt32 block) {
  Instance instance;
  instance.host = std::make_unique<Host>();
  if (rate > 0) instance.host->setSampleRate(rate);
  if (block > 0) instance.host->setBlockSize(block);
  instance.plugin = std::make_unique<Plugin>(options_.plugin, *instance.host);
  instance.plugin->open();
  if (rate > 0) instance.plugin->setSampleRate(rate);
  if (block > 0) instance.plugin->setBlockSize(block);
  return instance;
}

CheckResult runCheckHere(const Check& check, Context& context, int repeat) {
  CheckResult result{check.name, true, false, {}, 0.0};
  try {
    for (int r = 0; r < repeat; ++r) check.run(context);
  } catch (const CheckSkipped& e) {
    result.skipped = true;
    result.reason = e.what();
  } catch (const CheckPassed& e) {
    result.reason = e.what();
  } catch (const CheckFailed& e) {
    result.passed = false;
    result.reason = e.what();
  } catch (const HostError& e) {
    result.passed = false;
    result.reason = std::string("host error: ") + e.what();
  } catch (const std::exception& e) {
    result.passed = false;
    result.reason = std::string("unexpected: ") + e.what();
  }
  return result;
}

std::uint32_t seedOf(const std::string& name, std::uint32_t seed) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash ^ seed;
}

namespace {

std::vector<Check> allChecks() {
  std::vector<Check> checks;
  addLoadingChecks(checks);
  addDpiChecks(checks);
  addLifecycleChecks(checks);
  addInfoChecks(checks);
  addProgramChecks(checks);
  addParameterChecks(checks);
  addStateChecks(checks);
  addAutomationChecks(checks);
  addFuzzChecks(checks);
  addLocaleChecks(checks);
  addProcessingChecks(checks);
  addThreadChecks(checks);
  addEditorChecks(checks);
  addGoldenChecks(checks);
  return checks;
}

std::string groupOf(const std::string& name) {
  return name.substr(0, name.find(':'));
}

bool named(const Check& check, const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) {
    return n == check.name || n == groupOf(check.name);
  });
}

void requireKnown(const std::vector<Check>& checks, const std::vector<std::string>& names,
                  const char* option) {
  for (const std::string& n : names) {
    const bool known = std::any_of(checks.begin(), checks.end(), [&](const Check& c) {
      return n == c.name || n == groupOf(c.name);
    });
    if (!known) {
      throw HostError(ExitCode::badOption, std::string(option) + ": no check or group named '" + n +
                                               "' (plughost validate --list names them)");
    }
  }
}

}  // namespace

}  // namespace validation

std::vector<CheckInfo> listChecks() {
  std::vector<CheckInfo> list;
  for (const validation::Check& c : validation::allChecks()) list.push_back({c.name, c.level});
  return list;
}

std::vector<CheckResult> validate(const ValidateOptions& options,
                                  const std::function<void(const CheckResult&)>& report) {
  using namespace validation;
  const std::vector<Check> checks = allChecks();
  requireKnown(checks, options.only, "--only");
  requireKnown(checks, options.skip, "--skip");
  // The host's own answers to the plug-in's calls are not the plug-in's work.
  Host::setCallbackBrackets(&pauseWatch, &resumeWatch);
  Context context(options);
  const auto selected = [&](const Check& check) {
    // Named checks run whatever the strictness; otherwise the level decides.
    if (!options.only.empty() ? !named(check, options.only) : check.level > options.strictness) {
      return false;
    }
    return !named(check, options.skip);
  };
  // Loading at all comes first: without it no check means anything. A library that is there
  // but does not load still gets the loading checks, which say why.
  bool loads = true;
  try {
    Instance probe = context.open();
  } catch (const HostError& e) {
    if (e.code() == ExitCode::pluginNotFound) throw;
    loads = false;
  }

  std::vector<CheckResult> results;
  for (const Check& check : checks) {
    if (!selected(check)) continue;
    if (!loads && groupOf(check.name) != "loading") continue;
    context.random().seed(seedOf(check.name, options.seed));
    const auto start = std::chrono::steady_clock::now();
    CheckResult result = runCheckIsolated(check, context);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (report) report(result);
    results.push_back(result);
  }
  if (!loads) context.open();  // throws again, now as the run's error
  return results;
}

}  // namespace plughost
