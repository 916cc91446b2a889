// The library itself: every symbol it uses resolves when it loads (hosts that bind at once, or
// LD_BIND_NOW, fail otherwise), it exports nothing but the entry points (anything more can bind
// to another plug-in's functions of the same name), and how long loading and opening take.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "host/validate/check.h"
#include "host/validate/library_inspection.h"

namespace plughost::validation {

namespace {

void resolvesAtLoad(Context& context) {
  const std::string reason = loadResolvingEverything(context.options().plugin);
  require(reason.empty(), "with every symbol resolved at load: " + reason);
}

void exportsOnlyEntries(Context& context) {
  std::vector<std::string> extra;
  for (const std::string& name : exportedNames(context.options().plugin)) {
    if (name != "VSTPluginMain" && name != "main" && !isLinkerName(name)) extra.push_back(name);
  }
  if (extra.empty()) return;
  std::sort(extra.begin(), extra.end());
  std::string names;
  for (std::size_t i = 0; i < std::min<std::size_t>(extra.size(), 5); ++i) {
    names += (i ? ", " : "") + extra[i];
  }
  throw CheckFailed("exports " + std::to_string(extra.size()) + " more symbol" +
                    (extra.size() == 1 ? "" : "s") + " than the entry points: " + names +
                    (extra.size() > 5 ? ", ..." : ""));
}

void loadAndOpenTime(Context& context) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  Host host;
  Plugin plugin(context.options().plugin, host);
  const auto loaded = Clock::now();
  plugin.open();
  const auto opened = Clock::now();
  const auto ms = [](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  };
  char text[96];
  std::snprintf(text, sizeof text, "loaded in %.1f ms, opened in %.1f ms", ms(loaded - start),
                ms(opened - loaded));
  throw CheckPassed(text);
}

}  // namespace

void addLoadingChecks(std::vector<Check>& checks) {
  checks.push_back({"loading: every symbol resolves when the library loads", 1, resolvesAtLoad});
  checks.push_back({"loading: exports only the entry points", 1, exportsOnlyEntries});
  checks.push_back({"loading: time to load and open", 1, loadAndOpenTime});
}

}  // namespace plughost::validation
