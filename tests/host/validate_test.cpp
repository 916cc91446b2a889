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
    std::string rest = line.substr(verdict.size() + 1);
    rest.erase(rest.rfind(" ["));  // the check's time
    const auto colon = rest.find(": ", rest.find(": ") + 2);
    names.insert(rest.substr(0, colon));
  }
  return names;
}

class ValidateGolden : public ScratchDir {};

class OurPlugins : public ::testing::TestWithParam<const std::string*> {};

TEST_P(OurPlugins, PassEveryCheckThatApplies) {
  const ToolResult r = runTool({"validate", *GetParam(), "--strictness", "5", "--seed", "7"});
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
  const ToolResult r = runTool({"validate", kProbe, "--strictness", "3"});
  EXPECT_EQ(r.code, 16) << r.out;
  // The probe ignores the host's version, keeps one name for every program, stores parameters
  // outside programs and outside 0..1, states a latency of 5 while passing audio through, and
  // exports the hooks of the host's tests.
  EXPECT_EQ(checksWith(r.out, "FAIL"),
            (std::set<std::string>{"loading: exports only the entry points",
                                   "lifecycle: no effect for a host of version 0",
                                   "programs: names round-trip and are cut safely",
                                   "programs: a program brings back its values",
                                   "parameters: bad values leave a value in 0..1",
                                   "processing: the reported latency is what an impulse shows"}))
      << r.out;
  EXPECT_NE(r.out.find("the reported latency is 5"), std::string::npos) << r.out;
}

// Each of these checks fails on the unsafe probe, which has its fault, and passes on the probe.
TEST(Validate, ChecksFindTheirFaultAndOnlyThere) {
  const std::set<std::string> checks = {
      "state: a fresh instance restored from the state renders the same",
      "state: a state saved right after setParameter holds the new value",
      "state: bank and program chunks round-trip",
      "state: garbage or truncated or empty chunks are refused while processing",
      "automation: changes between sub-blocks of 32 frames sound as between whole blocks",
      "automation: changes at random frames sound as between whole blocks",
      "parameters: random values in random order between random blocks",
      "threads: several threads set parameters at once while processing",
      "processing: block size changed while resumed",
      "processing: rate changed while resumed",
      "processing: a block larger than announced",
      "locale: displays stay the same with a comma decimal separator",
      "locale: effString2Parameter reads back the display with a comma decimal separator",
  };
  std::string only;
  for (const std::string& c : checks) only += (only.empty() ? "" : ",") + c;
  const ToolResult sound = runTool({"validate", kProbe, "--only", only});
  EXPECT_EQ(checksWith(sound.out, "PASS"), checks) << sound.out;
  const ToolResult faulty = runTool({"validate", kUnsafe, "--only", only});
  EXPECT_EQ(checksWith(faulty.out, "FAIL"), checks) << faulty.out;
  const char* const largerBlock =
      "blocks of 1024 frames after 256 were announced differ from blocks of 256 from frame 256";
  for (const char* reason :
       {"chunk (bank) a parameter reads", "holds old values: parameter 0",
        "blocks cut every 32 frames differ from whole blocks from frame",
        "with random parameter values (seed 1): output 1 is not a number", largerBlock}) {
    EXPECT_NE(faulty.out.find(reason), std::string::npos) << reason << "\n" << faulty.out;
  }
}

TEST_F(ValidateGolden, ComparesWithAStoredRender) {
  const std::string golden = path("golden.wav").string();
  const std::string check = "golden: the render of a fixed signal matches the stored one";
  const ToolResult write =
      runTool({"validate", kProbe, "--only", "golden", "--golden", golden, "--write-golden"});
  EXPECT_EQ(write.code, 0) << write.out << write.err;
  EXPECT_EQ(runTool({"validate", kProbe, "--only", "golden", "--golden", golden}).code, 0);
  // Dravimo feeds input 1 to both outputs, the probe passes input 2 through.
  const ToolResult other = runTool({"validate", kDravimo, "--only", "golden", "--golden", golden});
  EXPECT_EQ(other.code, 16);
  EXPECT_NE(other.out.find("FAIL " + check +
                           ": the render differs from the golden one at frame 0, "
                           "output 1"),
            std::string::npos)
      << other.out;
  const ToolResult none = runTool({"validate", kProbe, "--only", "golden"});
  EXPECT_NE(none.out.find("SKIP " + check + ": no --golden file given"), std::string::npos);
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
  const ToolResult r =
      runTool({"validate", kUnsafe, "--only", "processing,lifecycle", "--timeout", "2"});
  EXPECT_EQ(r.code, 16) << r.out;
  EXPECT_NE(r.out.find("FAIL processing: negative frames: the plug-in crashed"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("FAIL processing: silence after the tail: did not finish within 2 s"),
            std::string::npos)
      << r.out;
  // Checks after the crash and the hang still ran.
  EXPECT_EQ(checksWith(r.out, "PASS").count("processing: zero frames"), 1u) << r.out;
  EXPECT_EQ(checksWith(r.out, "PASS").count("processing: rate change between suspend and resume"),
            1u)
      << r.out;
}
#endif

TEST(Validate, SelectsChecksByNameGroupAndLevel) {
  const ToolResult list = runTool({"validate", "--list"});
  ASSERT_EQ(list.code, 0) << list.err;
  EXPECT_NE(list.out.find("1  processing: zero frames\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("5  threads: parameters set while processing\n"), std::string::npos)
      << list.out;

  struct Case {
    std::vector<std::string> args;
    std::set<std::string> ran;
  };
  const Case cases[] = {
      {{"--only", "info: can-do answers,lifecycle: open and close"},
       {"info: can-do answers", "lifecycle: open and close"}},
      // A group by its name, whatever the strictness; --skip wins over --only.
      {{"--only", "lifecycle", "--skip", "lifecycle: ten instances in a row", "--strictness", "1"},
       {"lifecycle: open and close", "lifecycle: two instances at once",
        "lifecycle: no effect for a host of version 0", "lifecycle: resume and suspend twice"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"validate", kDravimo};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolResult r = runTool(args);
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(checksWith(r.out, "PASS"), c.ran) << r.out;
  }

  // Level 1 leaves out what needs a higher strictness; every line carries its time.
  const ToolResult low = runTool({"validate", kDravimo, "--strictness", "1"});
  EXPECT_EQ(checksWith(low.out, "PASS").count("threads: parameters set while processing"), 0u);
  EXPECT_EQ(checksWith(low.out, "PASS").count("processing: zero frames"), 1u) << low.out;
  EXPECT_NE(low.out.find("PASS processing: zero frames ["), std::string::npos) << low.out;
  // Skipped: the golden render without a file, and the loading check this system has no use
  // for (the DPI awareness outside Windows, binding at once on Windows).
  EXPECT_NE(low.out.find(" failed, 2 skipped in "), std::string::npos) << low.out;

  const ToolResult unknown = runTool({"validate", kDravimo, "--only", "nothing: like this"});
  EXPECT_EQ(unknown.code, 3);
  EXPECT_NE(unknown.err.find("no check or group named 'nothing: like this'"), std::string::npos)
      << unknown.err;
}

TEST(Validate, RefusesWhatItCannotLoad) {
  const ToolResult r = runTool({"validate", std::string(kProbe) + ".missing"});
  EXPECT_EQ(r.code, 4) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace hosttest
