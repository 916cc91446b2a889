// Running the checks: options by strictness, one fresh instance (or more) per check, and every
// failure caught as the check's result, so that one bad answer does not hide the others. On
// POSIX systems each check runs in a child process, so that even a crash is only a result.
#include "host/validate/validator.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#endif

#include "host/core/host_error.h"
#include "host/validate/audio_thread_watch.h"
#include "host/validate/check.h"

namespace plughost {

namespace validation {

Context::Context(const ValidateOptions& options) : options_(options), random_(options.seed) {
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

namespace {

// Longest a check may take before it counts as hung.
constexpr unsigned kCheckSeconds = 300;

// One check in this process: its failure, whatever form it takes, is its result.
CheckResult runHere(const Check& check, Context& context, int repeat) {
  CheckResult result{check.name, true, false, {}};
  try {
    for (int r = 0; r < repeat; ++r) check.run(context);
  } catch (const CheckSkipped& e) {
    result.skipped = true;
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

#if !defined(_WIN32)
// The check in a child process, so that a plug-in that crashes, aborts or hangs fails that check
// and the validator goes on with the next one.
CheckResult runIsolated(const Check& check, Context& context, int repeat) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return runHere(check, context, repeat);
  std::fflush(nullptr);  // nothing buffered may be written twice
  const pid_t child = fork();
  if (child < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return runHere(check, context, repeat);
  }
  if (child == 0) {
    close(pipeFds[0]);
    alarm(kCheckSeconds);
    const CheckResult r = runHere(check, context, repeat);
    const std::string message = std::string(r.skipped ? "S" : r.passed ? "P" : "F") + r.reason;
    for (std::size_t done = 0; done < message.size();) {
      const ssize_t n = write(pipeFds[1], message.data() + done, message.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    close(pipeFds[1]);
    _exit(0);  // no destructors, no flushing of what the parent still holds
  }
  close(pipeFds[1]);
  std::string message;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    message.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  CheckResult result{check.name, false, false, {}};
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    result.reason =
        signal == SIGALRM
            ? "did not finish within " + std::to_string(kCheckSeconds) + " s"
            : std::string("the plug-in crashed the process (") + strsignal(signal) + ")";
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || message.empty()) {
    result.reason = "the plug-in ended the process (exit code " +
                    std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
  } else {
    result.skipped = message[0] == 'S';
    result.passed = message[0] == 'P';
    result.reason = message.substr(1);
  }
  return result;
}
#endif

}  // namespace

}  // namespace validation

std::vector<CheckResult> validate(const ValidateOptions& options,
                                  const std::function<void(const CheckResult&)>& report) {
  using namespace validation;
  // The host's own answers to the plug-in's calls are not the plug-in's work.
  Host::setCallbackBrackets(&pauseWatch, &resumeWatch);
  Context context(options);
  // Loading at all comes first: without it no check means anything.
  { Instance probe = context.open(); }

  std::vector<Check> checks;
  addLifecycleChecks(checks);
  addInfoChecks(checks);
  addProgramChecks(checks);
  addParameterChecks(checks);
  addProcessingChecks(checks);
  addThreadChecks(checks);
  addEditorChecks(checks);

  std::vector<CheckResult> results;
  for (std::size_t i = 0; i < checks.size(); ++i) {
    // Each check draws its own random numbers, the same whatever ran before it.
    context.random().seed(options.seed + static_cast<std::uint32_t>(i));
#if defined(_WIN32)
    const CheckResult result = runHere(checks[i], context, options.repeat);
#else
    const CheckResult result = runIsolated(checks[i], context, options.repeat);
#endif
    if (report) report(result);
    results.push_back(result);
  }
  return results;
}

}  // namespace plughost
