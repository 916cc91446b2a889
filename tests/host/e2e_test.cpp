// End to end: the built plug-ins through the tool (the same code the plughost executable runs),
// on impulse files at the three usual rates, info --json, and the equivalences the processing
// must honour (single and double precision, any block size).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "host/tool/plughost_tool.h"
#include "host_test_support.h"
#include "json_value.h"

namespace hosttest {
namespace {

const std::string kLunivex = QLN_LUNIVEX_PATH;
const std::string kDravimo = QLN_DRAVIMO_PATH;

// Delays follow delay = floor(value × rate / 100). At 44100, 0.25 gives 110.25, which becomes 110,
// and 0.7 gives 308.7, which becomes 308. At 96000, 0.7f × 960 is about 671.99997, which becomes
// 671.
struct DelayCase {
  const char* name;
  const std::string* plugin;
  int rate;
  bool split;       // both outputs follow input 1
  long delayLeft;   // of parameter 0 at 0.25
  long delayRight;  // of parameter 1 at 0.7 (the float just below 0.7: truncated)
};

class Delays : public ScratchDir, public ::testing::WithParamInterface<DelayCase> {};

// The two inputs differ in frame, amplitude and sign, so an output shows which input it came from.
// rate / 10 frames (4410 at 44100) leaves room for the largest shift, 40 + 671 at 96000.
TEST_P(Delays, ImpulsesComeOutWhereExpected) {
  const DelayCase& c = GetParam();
  // Different impulses per input: input 1 at frame 100, input 2 at frame 40.
  Channels input(2, std::vector<double>(static_cast<std::size_t>(c.rate / 10), 0.0));
  input[0][100] = 0.5;
  input[1][40] = -0.25;
  writeWav(path("in.wav"), input, c.rate);

  const ToolResult r = runTool({"process", *c.plugin, path("in.wav").string(),
                                path("out.wav").string(), "--param", "0=0.25", "--param", "1=0.7"});
  ASSERT_EQ(r.code, 0) << r.err;
  const WavContents out = readWav(path("out.wav"));
  EXPECT_EQ(out.format.sampleRate, c.rate);
  ASSERT_EQ(out.channels.size(), 2u);
  ASSERT_EQ(out.channels[0].size(), input[0].size());

  // When split, the second output carries input 1's impulse, at frame 100 with 0.5.
  const long start2 = c.split ? 100 : 40;
  const double amplitude2 = c.split ? 0.5 : -0.25;
  EXPECT_EQ(firstAbove(out.channels[0]), 100 + c.delayLeft);
  EXPECT_EQ(firstAbove(out.channels[1]), start2 + c.delayRight);
  // Exact equality expects the sample passed through unchanged, with no gain or interpolation.
  EXPECT_EQ(out.channels[0][static_cast<std::size_t>(100 + c.delayLeft)], 0.5);
  EXPECT_EQ(out.channels[1][static_cast<std::size_t>(start2 + c.delayRight)], amplitude2);
  // A pure delay: one impulse in, one out.
  for (const auto& channel : out.channels) {
    EXPECT_EQ(std::count_if(channel.begin(), channel.end(), [](double s) { return s != 0.0; }), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, Delays,
    ::testing::Values(DelayCase{"Lunivex_44100", &kLunivex, 44100, false, 110, 308},
                      DelayCase{"Lunivex_48000", &kLunivex, 48000, false, 120, 335},
                      DelayCase{"Lunivex_96000", &kLunivex, 96000, false, 240, 671},
                      DelayCase{"Dravimo_44100", &kDravimo, 44100, true, 110, 308},
                      DelayCase{"Dravimo_48000", &kDravimo, 48000, true, 120, 335},
                      DelayCase{"Dravimo_96000", &kDravimo, 96000, true, 240, 671}),
    [](const auto& info) { return std::string(info.param.name); });

struct InfoCase {
  const char* name;
  const std::string* plugin;
  std::int64_t uniqueId;
};

class Info : public ::testing::TestWithParam<InfoCase> {};

// Both plug-ins share every field except name and unique id. Flags 0x1011 and a 752 by 80 editor
// are expected, as are two parameters at 0, sixteen programs named Default, and a 0 answer to
// every canDo query.
TEST_P(Info, JsonShowsNamesIdsCountsAndDisplays) {
  const InfoCase& c = GetParam();
  const ToolResult r = runTool({"info", *c.plugin, "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const JsonValue v = JsonValue::parse(r.out);
  EXPECT_EQ(v["effectName"].string(), c.name);
  EXPECT_EQ(v["product"].string(), c.name);
  EXPECT_EQ(v["vendor"].string(), "Quellin");
  EXPECT_EQ(v["vendorVersion"].integer(), 2000);
  EXPECT_EQ(v["uniqueId"].integer(), c.uniqueId);
  EXPECT_EQ(v["version"].integer(), 1);
  EXPECT_EQ(v["vstVersion"].integer(), 2400);
  EXPECT_EQ(v["category"].integer(), 5);
  EXPECT_EQ(v["numInputs"].integer(), 2);
  EXPECT_EQ(v["numOutputs"].integer(), 2);
  EXPECT_EQ(v["numParams"].integer(), 2);
  EXPECT_EQ(v["numPrograms"].integer(), 16);
  EXPECT_EQ(v["initialDelay"].integer(), 0);
  const auto flags = v["flags"].integer();
  EXPECT_EQ(flags, 0x1011) << "editor, replacing and double replacing";
  // Only the editor's width and height are checked, not its position.
  EXPECT_EQ(v["editor"]["right"].integer() - v["editor"]["left"].integer(), 752);
  EXPECT_EQ(v["editor"]["bottom"].integer() - v["editor"]["top"].integer(), 80);
  ASSERT_EQ(v["parameters"].array().size(), 2u);
  EXPECT_EQ(v["parameters"][0]["name"].string(), "Left");
  EXPECT_EQ(v["parameters"][1]["name"].string(), "Right");
  for (const auto& p : v["parameters"].array()) {
    EXPECT_EQ(p["label"].string(), "");
    EXPECT_EQ(p["display"].string(), "0");
    EXPECT_EQ(p["value"].number(), 0.0);
    EXPECT_TRUE(p["automatable"].boolean());
  }
  ASSERT_EQ(v["programs"].array().size(), 16u);
  for (const auto& name : v["programs"].array()) EXPECT_EQ(name.string(), "Default");
  for (const auto& [text, answer] : v["canDo"].object()) EXPECT_EQ(answer.integer(), 0) << text;
}

// The display follows the rate, so the same parameters are shown at each of the three rates.
TEST_P(Info, DisplaysFollowParametersAndRate) {
  // The display is the delay the audio has: 0.7f x 480 = 335.99998 shows 335.
  struct Case {
    const char* rate;
    const char* left;
    const char* right;
  };
  for (const Case d :
       {Case{"44100", "110", "308"}, Case{"48000", "120", "335"}, Case{"96000", "240", "671"}}) {
    SCOPED_TRACE(d.rate);
    const ToolResult r = runTool({"info", *GetParam().plugin, "--json", "--rate", d.rate, "--param",
                                  "0=0.25", "--param", "1=0.7"});
    ASSERT_EQ(r.code, 0) << r.err;
    const JsonValue v = JsonValue::parse(r.out);
    EXPECT_EQ(v["parameters"][0]["display"].string(), d.left);
    EXPECT_EQ(v["parameters"][1]["display"].string(), d.right);
    // The reported value is the float 0.7f widened to double, not the double 0.7.
    EXPECT_EQ(v["parameters"][1]["value"].number(), static_cast<double>(0.7f));
  }
}

INSTANTIATE_TEST_SUITE_P(Plugins, Info,
                         ::testing::Values(InfoCase{"Lunivex", &kLunivex, 0xFF222002},
                                           InfoCase{"Dravimo", &kDravimo, 0xFF222001}),
                         [](const auto& info) { return std::string(info.param.name); });

class Equivalence : public ScratchDir, public ::testing::WithParamInterface<const std::string*> {
 protected:
  // A signal with content everywhere, so that any lost, repeated or shifted frame shows.
  void makeInput() {
    Channels input(2, std::vector<double>(20000));
    for (std::size_t i = 0; i < input[0].size(); ++i) {
      // Deterministic values in the range [-0.5, 0.5) that vary frame to frame. 20000 frames is
      // not a multiple of 4096 or 64, so the last block is partial.
      input[0][i] = static_cast<double>((i * 7919) % 1000) / 1000.0 - 0.5;
      input[1][i] = static_cast<double>((i * 104729) % 777) / 777.0 - 0.5;
    }
    writeWav(path("in.wav"), input, 44100);
  }
  // Uses EXPECT rather than ASSERT on the exit code, so a failure is reported and the file is
  // still read.
  Channels run(const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args{"process",           *GetParam(), path("in.wav").string(),
                                  path(name).string(), "--param",   "0=0.3",
                                  "--param",           "1=0.9"};
    args.insert(args.end(), extra.begin(), extra.end());
    const ToolResult r = runTool(args);
    EXPECT_EQ(r.code, 0) << r.err;
    return readWav(path(name)).channels;
  }
};

TEST_P(Equivalence, SingleAndDoublePrecisionGiveTheSameSamples) {
  makeInput();
  const Channels single = run("single.wav", {"--precision", "single"});
  const Channels twice = run("double.wav", {"--precision", "double"});
  ASSERT_EQ(single.size(), 2u);
  // Exact equality, so double precision must not change a single sample.
  EXPECT_EQ(single, twice);
  EXPECT_NE(single, readWav(path("in.wav")).channels);  // it did delay something
}

TEST_P(Equivalence, BlockSizesGiveTheSameOutput) {
  makeInput();
  // Block size 1 is the extreme case. 1000 is combined with double precision to cover both at
  // once.
  const Channels reference = run("b4096.wav", {"--block", "4096"});
  EXPECT_EQ(run("b1.wav", {"--block", "1"}), reference);
  EXPECT_EQ(run("b64.wav", {"--block", "64"}), reference);
  EXPECT_EQ(run("b1000.wav", {"--block", "1000", "--precision", "double"}), reference);
}

// Names instances by comparing the pointer with kLunivex.
INSTANTIATE_TEST_SUITE_P(Plugins, Equivalence, ::testing::Values(&kLunivex, &kDravimo),
                         [](const auto& info) {
                           return std::string(info.param == &kLunivex ? "Lunivex" : "Dravimo");
                         });

// The delayed end of the input: cut without --tail, kept with a fixed tail, and kept exactly up
// to the last sound with --tail auto. Impulses at the very end of the input, delays 110 and 308.
class Tails : public ScratchDir {};

// With no tail the output keeps 1000 frames and both shifted impulses fall past the end. A tail of
// 500 gives 1500 frames, which holds frames 1109 and 1298. --tail auto ends just after the last
// sound, at 990 + 308 + 1 = 1299 frames.
TEST_F(Tails, KeepTheDelayedEndOfTheInput) {
  Channels input(2, std::vector<double>(1000, 0.0));
  input[0][999] = 0.5;
  input[1][990] = -0.25;
  writeWav(path("in.wav"), input, 44100);
  struct Case {
    std::vector<std::string> tail;
    std::size_t frames;
    bool impulses;
  };
  for (const Case& c : {Case{{}, 1000, false}, Case{{"--tail", "500"}, 1500, true},
                        Case{{"--tail", "auto"}, 990 + 308 + 1, true}}) {
    SCOPED_TRACE(c.tail.empty() ? "no tail" : c.tail[1]);
    std::vector<std::string> args{"process",
                                  kLunivex,
                                  path("in.wav").string(),
                                  path("out.wav").string(),
                                  "--param",
                                  "Left=0.25",
                                  "--param",
                                  "right=0.7"};
    args.insert(args.end(), c.tail.begin(), c.tail.end());
    const ToolResult r = runTool(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const WavContents out = readWav(path("out.wav"));
    ASSERT_EQ(out.channels[0].size(), c.frames);
    const auto count = [](const std::vector<double>& ch) {
      return std::count_if(ch.begin(), ch.end(), [](double x) { return x != 0.0; });
    };
    EXPECT_EQ(count(out.channels[0]), c.impulses ? 1 : 0);
    EXPECT_EQ(count(out.channels[1]), c.impulses ? 1 : 0);
    if (c.impulses) {
      EXPECT_EQ(out.channels[0][999 + 110], 0.5);
      EXPECT_EQ(out.channels[1][990 + 308], -0.25);
    }
  }
}

// The result through files is the reference. The same command through "-" and "-" with streams
// must give identical bytes and create no extra file in the scratch directory.
TEST_F(Tails, StandardInputToStandardOutputGivesTheFileResult) {
  Channels input(2, std::vector<double>(3000, 0.0));
  for (std::size_t i = 0; i < 3000; i += 7) input[i % 2][i] = 0.125;
  writeWav(path("in.wav"), input, 48000);
  ASSERT_EQ(runTool({"process", kDravimo, path("in.wav").string(), path("file.wav").string(),
                     "--param", "0=0.5", "--tail", "auto"})
                .code,
            0);
  std::istringstream in(readFile(path("in.wav")));
  std::ostringstream out, err;
  plughost::ToolEnvironment environment;
  environment.input = &in;
  ASSERT_EQ(
      plughost::runPlughost({"process", kDravimo, "-", "-", "--param", "0=0.5", "--tail", "auto"},
                            out, err, environment),
      0)
      << err.str();
  EXPECT_EQ(out.str(), readFile(path("file.wav")));
  EXPECT_EQ(files(), (std::vector<std::string>{"file.wav", "in.wav"})) << "nothing left behind";

  // Input that is not audio fails with exit code 10, and the message names standard input as the
  // source.
  std::istringstream garbage("not audio at all");
  environment.input = &garbage;
  std::ostringstream out2, err2;
  EXPECT_EQ(plughost::runPlughost({"process", kDravimo, "-", path("x.wav").string()}, out2, err2,
                                  environment),
            10);
  EXPECT_NE(err2.str().find("standard input"), std::string::npos) << err2.str();
}

}  // namespace
}  // namespace hosttest
