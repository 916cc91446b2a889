// The validator through the tool: our plug-ins pass every check that applies, the probe fixture
// fails exactly the checks whose fault it has, and a plug-in that crashes fails one check
// without taking the validator down.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "fixture_paths.h"
#include "host_test_support.h"
#include "json_value.h"

namespace hosttest {
namespace {

const std::string kLunivex = QLN_LUNIVEX_PATH;
const std::string kDravimo = QLN_DRAVIMO_PATH;

// The checks a run reported with `verdict` ("PASS", "FAIL", "SKIP").
std::set<std::string> checksWith(const std::string& out, const std::string& verdict) {
  std::set<std::string> names;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(verdict + " ", 0) != 0) continue;
    const std::string rest = line.substr(verdict.size() + 1);
    const auto colon = rest.find(": ", rest.find(": ") + 2);
    names.insert(rest.substr(0, colon));
  }
  return names;
}

class OurPlugins : public ::testing::TestWithParam<const std::string*> {};

TEST_P(OurPlugins, PassEveryCheckThatApplies) {
  const ToolResult r = runTool({"validate", *GetParam(), "--strictness", "2", "--seed", "7"});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(checksWith(r.out, "FAIL"), std::set<std::string>{}) << r.out;
  EXPECT_GE(checksWith(r.out, "PASS").size(), 25u) << r.out;
  EXPECT_NE(r.out.find(" passed, 0 failed"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Plugins, OurPlugins, ::testing::Values(&kLunivex, &kDravimo),
                         [](const auto& info) {
                           return std::string(info.param == &kLunivex ? "Lunivex" : "Dravimo");
                         });

TEST(Validate, FindsTheProbesFaults) {
  const ToolResult r = runTool({"validate", kProbe, "--strictness", "1"});
  EXPECT_EQ(r.code, 16) << r.out;
  // The probe ignores the host's version, keeps one name for every program, stores parameters
  // outside programs and outside 0..1, and states a latency of 5 while passing audio through.
  EXPECT_EQ(checksWith(r.out, "FAIL"),
            (std::set<std::string>{"lifecycle: no effect for a host of version 0",
                                   "programs: names round-trip and are cut safely",
                                   "programs: a program brings back its values",
                                   "parameters: bad values leave a value in 0..1",
                                   "processing: the reported latency is what an impulse shows"}))
      << r.out;
  EXPECT_NE(r.out.find("the reported latency is 5"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("SKIP editor: open, idle, close twice: the plug-in has no editor"),
            std::string::npos)
      << r.out;
}

TEST(Validate, JsonGivesEveryCheckAndTheCounts) {
  const ToolResult r = runTool({"validate", kDravimo, "--json", "--strictness", "1"});
  ASSERT_EQ(r.code, 0) << r.err;
  const JsonValue v = JsonValue::parse(r.out);
  EXPECT_EQ(v["plugin"].string(), kDravimo);
  const auto& checks = v["checks"].array();
  std::int64_t passed = 0, skipped = 0;
  for (const JsonValue& c : checks) {
    const std::string result = c["result"].string();
    passed += result == "pass";
    skipped += result == "skip";
    EXPECT_TRUE(result == "pass" || result == "skip") << c["name"].string() << ": " << result;
  }
  EXPECT_EQ(v["passed"].integer(), passed);
  EXPECT_EQ(v["skipped"].integer(), skipped);
  EXPECT_EQ(v["failed"].integer(), 0);
  EXPECT_EQ(passed + skipped, static_cast<std::int64_t>(checks.size()));
}

#if !defined(_WIN32)
TEST(Validate, ACrashFailsOneCheckAndTheRestRuns) {
  const ToolResult r = runTool({"validate", kUnsafe, "--strictness", "1"});
  EXPECT_EQ(r.code, 16) << r.out;
  EXPECT_NE(r.out.find("FAIL processing: zero and negative frame counts: the plug-in crashed"),
            std::string::npos)
      << r.out;
  // Checks after the crash still ran.
  EXPECT_EQ(checksWith(r.out, "PASS").count("threads: parameters set while processing"), 1u)
      << r.out;
}
#endif

TEST(Validate, RefusesWhatItCannotLoad) {
  const ToolResult r = runTool({"validate", std::string(kProbe) + ".missing"});
  EXPECT_EQ(r.code, 4) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace hosttest
