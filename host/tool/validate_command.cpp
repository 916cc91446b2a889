// Printing the validator's results: a line per check as it finishes (so that a plug-in that
// hangs or crashes shows where) with its time, then the summary; or the list of checks.
#include "host/tool/validate_command.h"

#include <cstdio>
#include <cstdlib>

#include "host/core/exit_code.h"
#include "host/tool/json_writer.h"
#include "host/validate/validator.h"

namespace plughost {

namespace {

std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

}  // namespace

int runValidate(const ValidateCommand& command, std::ostream& out,
                const std::string& isolationProgram) {
  if (command.list) {
    // With list nothing is loaded or run; each check is printed with its level and the exit code
    // is ok.
    for (const CheckInfo& check : listChecks()) out << check.level << "  " << check.name << "\n";
    return toInt(ExitCode::ok);
  }
  ValidateOptions options;
  options.plugin = command.plugin;
  options.strictness = command.strictness;
  options.rates = command.rates;
  options.blocks = command.blocks;
  options.seed = command.seed;
  options.repeat = command.repeat;
  options.only = command.only;
  options.skip = command.skip;
  options.timeoutSeconds = command.timeoutSeconds;
  options.golden = command.golden;
  options.writeGolden = command.writeGolden;
  // A process started for one check runs it itself.
  if (!std::getenv("PLUGHOST_VALIDATE_CHILD")) options.isolationProgram = isolationProgram;

  // A skipped result prints SKIP whatever its passed flag; the reason, when there is one, and the
  // time to two decimals follow, e.g. "FAIL name: reason [0.25 s]".
  auto line = [&](const CheckResult& r) {
    out << (r.skipped ? "SKIP " : r.passed ? "PASS " : "FAIL ") << r.name;
    if (!r.reason.empty()) out << ": " << r.reason;
    out << " [" << seconds(r.seconds) << "]\n" << std::flush;
  };
  const std::vector<CheckResult> results =
      validate(options, command.json ? std::function<void(const CheckResult&)>{} : line);

  // Counts and total time are taken from the returned results; skipped checks' seconds are added
  // to the total too.
  int passed = 0, failed = 0, skipped = 0;
  double total = 0;
  for (const CheckResult& r : results) {
    total += r.seconds;
    if (r.skipped) {
      ++skipped;
    } else if (r.passed) {
      ++passed;
    } else {
      ++failed;
    }
  }
  if (command.json) {
    JsonWriter json(out);
    json.beginObject();
    json.field("plugin", command.plugin);
    json.field("strictness", command.strictness);
    json.field("seed", static_cast<std::int64_t>(command.seed));
    json.key("checks");
    json.beginArray();
    for (const CheckResult& r : results) {
      json.beginObject();
      json.field("name", r.name);
      json.field("result", r.skipped ? "skip" : r.passed ? "pass" : "fail");
      json.field("reason", r.reason);
      json.field("seconds", r.seconds);
      json.endObject();
    }
    json.endArray();
    json.field("passed", passed);
    json.field("failed", failed);
    json.field("skipped", skipped);
    json.endObject();
    out << "\n";
  } else {
    out << passed << " passed, " << failed << " failed";
    // Skipped checks are named only when there are some, e.g. "3 passed, 1 failed in 2.40 s".
    if (skipped) out << ", " << skipped << " skipped";
    out << " in " << seconds(total) << "\n";
  }
  // Skipped checks do not fail the run; only a failed check gives checksFailed.
  return toInt(failed > 0 ? ExitCode::checksFailed : ExitCode::ok);
}

}  // namespace plughost
