// The bench command through the tool: what its table and JSON say about the plug-ins timed,
// and the plug-ins and options it refuses. Timings themselves are never checked here; only
// their shape (positive, median within min and max, the first plug-in's own ratio 1).
#include <gtest/gtest.h>

#include <sstream>

#include "fixture_paths.h"
#include "host/core/exit_code.h"
#include "host_test_support.h"
#include "json_value.h"

namespace hosttest {
namespace {

const std::string kLunivex = QLN_LUNIVEX_PATH;
const std::string kDravimo = QLN_DRAVIMO_PATH;

// Lunivex gets its own settings after '@' and Dravimo runs with its defaults. Each block size gets
// a row for the plain copy and one per plug-in, so two blocks with three labels should give six
// rows.
TEST(Bench, TableHasARowPerBlockForTheCopyAndEachPlugin) {
  const ToolResult r = runTool({"bench", kLunivex + "@0=0.25,1=0.7", kDravimo, "--blocks", "16,300",
                                "--rounds", "3", "--rate", "44100"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("44100 Hz, single precision, 3 rounds"), std::string::npos) << r.out;
  std::istringstream lines(r.out);
  std::string line;
  std::vector<std::vector<std::string>> rows;
  // Only lines of exactly seven words that start with a block size count as rows. The title and
  // header lines are skipped that way. The columns are block, label, median, min, max, ratio to
  // the copy and ratio to the first plug-in.
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.size() == 7 && (w[0] == "16" || w[0] == "300")) rows.push_back(w);
  }
  // Rows are grouped by block and then ordered copy, Lunivex, Dravimo, so i < 3 picks block 16 and
  // i % 3 picks the label.
  ASSERT_EQ(rows.size(), 6u) << r.out;
  const char* labels[] = {"copy", "Lunivex", "Dravimo"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(r.out);
    EXPECT_EQ(rows[i][0], i < 3 ? "16" : "300");
    EXPECT_EQ(rows[i][1], labels[i % 3]);
    EXPECT_LE(std::stod(rows[i][3]), std::stod(rows[i][2]));  // min <= median
    EXPECT_LE(std::stod(rows[i][2]), std::stod(rows[i][4]));  // median <= max
  }
  // Each ratio is a timing divided by itself, so it prints exactly 1.00 whatever the timings were.
  EXPECT_EQ(rows[0][5], "1.00");  // the copy against itself
  EXPECT_EQ(rows[1][6], "1.00");  // the first plug-in against itself
}

// No --rate is given, so 48000 is the bench default. --param 0=0.5 applies to every plug-in.
TEST(Bench, JsonInDoublePrecision) {
  const ToolResult r = runTool({"bench", kDravimo, kLunivex, kDravimo, "--json", "--precision",
                                "double", "--blocks", "64", "--rounds", "2", "--param", "0=0.5"});
  ASSERT_EQ(r.code, 0) << r.err;
  const JsonValue v = JsonValue::parse(r.out);
  EXPECT_EQ(v["precision"].string(), "double");
  EXPECT_EQ(v["sampleRate"].number(), 48000.0);
  EXPECT_EQ(v["rounds"].integer(), 2);
  EXPECT_EQ(v["unit"].string(), "ns/frame");
  ASSERT_EQ(v["plugins"].array().size(), 3u);
  // The same plug-in twice is told apart.
  EXPECT_EQ(v["plugins"][0]["label"].string(), "Dravimo");
  EXPECT_EQ(v["plugins"][1]["label"].string(), "Lunivex");
  EXPECT_EQ(v["plugins"][2]["label"].string(), "Dravimo #2");
  EXPECT_EQ(v["plugins"][1]["path"].string(), kLunivex);
  const auto& results = v["results"].array();
  // One block size times the copy and three plug-ins gives four results.
  ASSERT_EQ(results.size(), 4u);
  for (const JsonValue& row : results) {
    EXPECT_EQ(row["block"].integer(), 64);
    EXPECT_GT(row["median"].number(), 0.0);
    EXPECT_LE(row["min"].number(), row["median"].number());
    EXPECT_LE(row["median"].number(), row["max"].number());
  }
  EXPECT_EQ(results[0]["label"].string(), "copy");
  // A value divided by itself is exactly 1.0, so exact comparison holds here.
  EXPECT_EQ(results[0]["ratioToCopy"].number(), 1.0);
  EXPECT_EQ(results[1]["ratioToFirst"].number(), 1.0);
}

// The name becomes the test's suffix through the lambda at the end of the instantiation.
struct Refusal {
  const char* name;
  std::vector<std::string> args;
  plughost::ExitCode code;
  const char* message;  // a part of the one-line error
};

class BenchRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(BenchRefuses, WithItsExitCodeAndReason) {
  const ToolResult r = runTool(GetParam().args);
  EXPECT_EQ(r.code, plughost::toInt(GetParam().code)) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  // A refusal writes only the error and nothing on standard output.
  EXPECT_EQ(r.out, "");
}

// kLegacy comes from fixture_paths.h. Dravimo has two parameters, so index 2 is out of range only
// for that plug-in. The common --param 7 is out of range for Lunivex.
INSTANTIATE_TEST_SUITE_P(
    Cases, BenchRefuses,
    ::testing::Values(
        // The legacy fixture only accumulates: no replacing entry of either precision.
        Refusal{"accumulating_only",
                {"bench", kLunivex, kLegacy},
                plughost::ExitCode::cannotProcess,
                "cannot process in single precision"},
        Refusal{"no_double_precision",
                {"bench", kLegacy, "--precision", "double"},
                plughost::ExitCode::cannotProcess,
                "cannot process in double precision"},
        Refusal{"parameter_beyond_one_plugin",
                {"bench", kLunivex, kDravimo + "@2=0.5"},
                plughost::ExitCode::badOption,
                "outside the 2 parameters of"},
        Refusal{"common_parameter_beyond_the_count",
                {"bench", kLunivex, "--param", "7=0.5"},
                plughost::ExitCode::badOption,
                "parameter index 7"},
        Refusal{"missing_plugin",
                {"bench", kLunivex, "no-such-plugin.so"},
                plughost::ExitCode::pluginNotFound,
                "no-such-plugin.so"},
        Refusal{"no_plugin", {"bench", "--rounds", "3"}, plughost::ExitCode::usage, "bench wants"},
        Refusal{"zero_block",
                {"bench", kLunivex, "--blocks", "32,0"},
                plughost::ExitCode::badOption,
                "--blocks"},
        Refusal{"zero_rounds",
                {"bench", kLunivex, "--rounds", "0"},
                plughost::ExitCode::badOption,
                "--rounds"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hosttest
