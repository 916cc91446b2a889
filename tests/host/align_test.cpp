// plughost align on files: the lag, polarity and Lunivex's values for a table of offsets at the
// usual rates, through one file or two; --apply through the built plug-in leaves no lag, and an
// impulse through Lunivex with the printed values comes out aligned; and the refusals, with
// their exit code and reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "host_test_support.h"
#include "json_value.h"

namespace hosttest {
namespace {

const std::string kLunivex = QLN_LUNIVEX_PATH;

// Two seconds of noise, the second channel `lag` samples after the first (negative: before),
// inverted if asked.
Channels offsetNoise(int rate, int lag, bool inverted, std::uint32_t seed) {
  const std::size_t frames = static_cast<std::size_t>(rate) * 2;
  const std::size_t margin = static_cast<std::size_t>(std::abs(lag));
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 0.1);
  std::vector<double> source(frames + 2 * margin);
  for (double& s : source) s = noise(random);
  Channels channels(2, std::vector<double>(frames));
  for (std::size_t i = 0; i < frames; ++i) {
    channels[0][i] = source[margin + i];
    channels[1][i] = (inverted ? -1.0 : 1.0) * source[margin + i - static_cast<std::size_t>(lag)];
  }
  return channels;
}

class Align : public ScratchDir {};

TEST_F(Align, FindsTheLagAndLinesItUpThroughLunivex) {
  struct Case {
    int rate;
    int lag;
    bool inverted;
  };
  const Case cases[] = {{44100, 0, false},  {44100, 441, false},  {44100, -17, true},
                        {48000, 37, false}, {48000, -480, false}, {96000, 960, true},
                        {96000, -1, false}};
  std::uint32_t seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, lag " + std::to_string(c.lag));
    const Channels input = offsetNoise(c.rate, c.lag, c.inverted, seed++);
    writeWav(path("in.wav"), input, c.rate);
    const ToolResult r = runTool({"align", path("in.wav").string(), "--json", "--apply",
                                  path("out.wav").string(), "--plugin", kLunivex});
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    const JsonValue json = JsonValue::parse(r.out);
    EXPECT_EQ(json["status"].string(), "found");
    EXPECT_EQ(json["lag"].integer(), c.lag);
    EXPECT_EQ(json["inverted"].boolean(), c.inverted);
    EXPECT_EQ(json["residualLag"].integer(), 0);
    const double left = json["parameters"]["Left"].number();
    const double right = json["parameters"]["Right"].number();
    EXPECT_EQ(left > 0.0, c.lag > 0);
    EXPECT_EQ(right > 0.0, c.lag < 0);

    // The same values by name on the command line: an impulse in both channels comes out of
    // Lunivex exactly as far apart as the two microphones heard it, the earlier one waiting.
    Channels click = impulse(2, static_cast<std::size_t>(c.rate / 10), 100);
    writeWav(path("click.wav"), click, c.rate);
    const ToolResult p = runTool(
        {"process", kLunivex, path("click.wav").string(), path("clicked.wav").string(), "--param",
         "Left=" + std::to_string(left), "--param", "Right=" + std::to_string(right)});
    ASSERT_EQ(p.code, 0) << p.err;
    const WavContents out = readWav(path("clicked.wav"));
    EXPECT_EQ(firstAbove(out.channels[0]), 100 + std::max(c.lag, 0));
    EXPECT_EQ(firstAbove(out.channels[1]), 100 + std::max(-c.lag, 0));
  }
}

TEST_F(Align, TwoFilesAndChosenChannels) {
  const Channels stereo = offsetNoise(48000, 25, false, 7);
  writeWav(path("a.wav"), {stereo[0]}, 48000);
  writeWav(path("b.wav"), {stereo[1]}, 48000);
  Channels three = {stereo[1], std::vector<double>(stereo[0].size(), 0.0), stereo[0]};
  writeWav(path("three.wav"), three, 48000);

  struct Case {
    std::vector<std::string> args;
    int lag;
  };
  const Case cases[] = {
      {{path("a.wav").string(), path("b.wav").string()}, 25},
      {{path("b.wav").string(), path("a.wav").string()}, -25},
      {{path("three.wav").string(), "--channels", "3,1"}, 25},
      {{path("three.wav").string(), "--channels", "1,3"}, -25},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"align", "--json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolResult r = runTool(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(JsonValue::parse(r.out)["lag"].integer(), c.lag) << c.args[0];
  }
  // The text names the channels, the direction, and the values to type.
  const ToolResult text = runTool({"align", path("a.wav").string(), path("b.wav").string()});
  EXPECT_NE(text.out.find("b.wav channel 1 arrives 0.521 ms (17.9 cm) later"), std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("Lunivex: --param Left=0.053125 --param Right=0"), std::string::npos)
      << text.out;
}

TEST_F(Align, RefusesWithAReasonAndItsOwnExitCode) {
  const int rate = 48000;
  const std::size_t frames = static_cast<std::size_t>(rate) * 2;
  Channels tone(2, std::vector<double>(frames));
  for (std::size_t i = 0; i < frames; ++i) {
    tone[0][i] = 0.3 * std::sin(2.0 * 3.141592653589793 * 440.0 * static_cast<double>(i) / rate);
    tone[1][i] = tone[0][i];
  }
  writeWav(path("tone.wav"), tone, rate);
  Channels oneSilent = offsetNoise(rate, 5, false, 3);
  std::fill(oneSilent[1].begin(), oneSilent[1].end(), 0.0);
  writeWav(path("silent.wav"), oneSilent, rate);
  writeWav(path("far.wav"), offsetNoise(rate, 700, false, 4), rate);

  struct Case {
    std::string file;
    std::vector<std::string> extra;
    std::string reason;
  };
  const Case cases[] = {
      {"tone.wav", {}, "ambiguous: the signal repeats"},
      {"silent.wav", {}, "one channel is silent"},
      {"far.wav", {}, "the offset is beyond the range"},
      {"far.wav", {"--max-ms", "8"}, "the offset is beyond the range"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"align", path(c.file).string(), "--json"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ToolResult r = runTool(args);
    EXPECT_EQ(r.code, 17) << c.file;
    EXPECT_EQ(JsonValue::parse(r.out)["reason"].string(), c.reason) << c.file;
  }
  // Looking further than Lunivex reaches finds it, but there is nothing to type.
  const ToolResult wide = runTool({"align", path("far.wav").string(), "--max-ms", "20"});
  EXPECT_EQ(wide.code, 0) << wide.err;
  EXPECT_NE(wide.out.find("Lunivex: beyond its range of 480 samples at 48000 Hz"),
            std::string::npos)
      << wide.out;

  // Mistakes in the request are errors before any analysis.
  writeWav(path("r44.wav"), {oneSilent[0]}, 44100);
  const struct {
    std::vector<std::string> args;
    int code;
  } errors[] = {
      {{"align", path("silent.wav").string(), "--channels", "1,3"}, 3},
      {{"align", path("silent.wav").string(), "--apply", path("x.wav").string()}, 3},
      {{"align", path("silent.wav").string(), path("r44.wav").string()}, 11},
      {{"align", path("missing.wav").string()}, 10},
      {{"align"}, 2},
  };
  for (const auto& e : errors) {
    const ToolResult r = runTool(e.args);
    EXPECT_EQ(r.code, e.code) << r.err;
  }
}

}  // namespace
}  // namespace hosttest
