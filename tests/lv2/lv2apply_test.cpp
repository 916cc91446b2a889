// lv2apply (lilv's own command-line host) on test files: each output is its input exactly the
// expected whole samples late, and the same bit for bit as the VST build's effect gives for
// the same settings (parameter = control / 10 ms).
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "effects/dravimo.h"
#include "effects/lunivex.h"
#include "lv2/delay_ports.h"

namespace {

struct Case {
  const char* name;
  bool split;
  int rate;
  float ms[2];      // the controls
  // For example, 0.05 ms at 48 kHz is 0.005 x 480 = 2.4, so 2 samples; 3.3333f at 96 kHz is about
  // 319.997, so 319.
  int expected[2];  // the delays they give, in samples, worked out by hand
};

// Whole samples: trunc(ms / 10 x n), n = rate / 100, in double precision: 7 ms is 308.7 samples
// at 44.1 kHz and exactly 336 at 48 kHz.
const Case kCases[] = {
    {"Lunivex44100", false, 44100, {2.5f, 7.0f}, {110, 308}},
    {"Lunivex44100Ends", false, 44100, {0.0f, 10.0f}, {0, 441}},
    {"Lunivex44100BelowOneSample", false, 44100, {0.02f, 0.03f}, {0, 1}},
    {"Lunivex48000", false, 48000, {2.5f, 7.0f}, {120, 336}},
    {"Lunivex48000Short", false, 48000, {0.05f, 1.0f}, {2, 48}},
    {"Lunivex96000", false, 96000, {2.5f, 10.0f}, {240, 960}},
    {"Lunivex96000Odd", false, 96000, {3.3333f, 0.1f}, {319, 9}},
    {"Dravimo44100", true, 44100, {2.5f, 7.0f}, {110, 308}},
    {"Dravimo48000", true, 48000, {10.0f, 0.0f}, {480, 0}},
    {"Dravimo96000", true, 96000, {1.0f, 5.0f}, {96, 480}},
};

// Longer than the largest expected delay (960 samples), so every case has delayed samples after
// its silent start.
constexpr sf_count_t kFrames = 20000;

// interleaved holds frame f, channel ch at 2f + ch. 32-bit float samples keep the values exact, so
// the comparisons below can be bit for bit.
void writeWav(const std::string& path, int rate, const std::vector<float>& interleaved) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  ASSERT_EQ(sf_writef_float(file, interleaved.data(), kFrames), kFrames);
  sf_close(file);
}

// Returns an empty vector when the file cannot be opened or is not stereo, which then fails the
// size check against the input.
std::vector<float> readWav(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return {};
  std::vector<float> data(static_cast<std::size_t>(info.frames * info.channels));
  sf_readf_float(file, data.data(), info.frames);
  sf_close(file);
  if (info.channels != 2) return {};
  return data;
}

// Runs lv2apply with our bundles as the only LV2 path; its exit status.
int lv2apply(const Case& c, const std::string& in, const std::string& out) {
  // std::to_string writes six decimals, so 0.02f is passed as "0.020000".
  const std::string left = std::to_string(c.ms[0]);
  const std::string right = std::to_string(c.ms[1]);
  const char* uri = c.split ? QLN_LV2_DRAVIMO_URI : QLN_LV2_LUNIVEX_URI;
  // LV2_PATH is set only in the child, so the test process's environment is unchanged. If execlp
  // fails, the child leaves through _exit with 127, which skips the exit handlers it shares with
  // the parent.
  const pid_t child = fork();
  if (child == 0) {
    setenv("LV2_PATH", QLN_LV2_DIR, 1);
    execlp("lv2apply", "lv2apply", "-i", in.c_str(), "-o", out.c_str(), "-c", "left", left.c_str(),
           "-c", "right", right.c_str(), uri, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal gives -1, so any abnormal end fails the caller's check for 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Lv2ApplyTest : public testing::TestWithParam<Case> {};

TEST_P(Lv2ApplyTest, DelaysExactlyAsTheVstBuild) {
  const Case& c = GetParam();
  // The folder is named after the process id so that concurrent test processes do not share files.
  // It is removed right after the output is read, before the comparisons.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qln-lv2apply-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string in = (dir / (std::string(c.name) + "-in.wav")).string();
  const std::string out = (dir / (std::string(c.name) + "-out.wav")).string();

  std::vector<float> input(2 * kFrames);
  // Seeded by the rate, so the input is the same on every run and for every case at that rate.
  std::mt19937 random(static_cast<unsigned>(c.rate));
  std::uniform_real_distribution<float> noise(-0.9f, 0.9f);
  for (float& x : input) x = noise(random);
  writeWav(in, c.rate, input);
  ASSERT_EQ(0, lv2apply(c, in, out));
  const std::vector<float> output = readWav(out);
  std::filesystem::remove_all(dir);
  ASSERT_EQ(output.size(), input.size());

  // The VST build's effect over the same file in one block.
  std::unique_ptr<DelayEffect> vst;
  if (c.split) {
    vst = std::make_unique<Dravimo>(nullptr);
  } else {
    vst = std::make_unique<Lunivex>(nullptr);
  }
  vst->setSampleRate(static_cast<float>(c.rate));
  std::vector<float> channels[2], results[2];
  for (int ch = 0; ch < 2; ++ch) {
    // The VST parameter is derived from the same control in ms, using n = maxDelayForRate(rate).
    vst->setParameter(
        ch, lv2_ports::valueOfMilliseconds(c.ms[ch], maxDelayForRate(static_cast<float>(c.rate))));
    channels[ch].resize(kFrames);
    results[ch].resize(kFrames);
    // Splits the interleaved file into the per-channel arrays that processReplacing takes.
    for (sf_count_t f = 0; f < kFrames; ++f) channels[ch][f] = input[2 * f + ch];
  }
  float* ins[2] = {channels[0].data(), channels[1].data()};
  float* outs[2] = {results[0].data(), results[1].data()};
  vst->processReplacing(ins, outs, static_cast<VstInt32>(kFrames));

  for (int ch = 0; ch < 2; ++ch) {
    // For Dravimo, both outputs come from input channel 1.
    const int source = c.split ? 0 : ch;
    const int d = c.expected[ch];
    for (sf_count_t f = 0; f < kFrames; ++f) {
      const float got = output[2 * f + ch];
      ASSERT_EQ(got, results[ch][f]) << "output " << ch + 1 << ", frame " << f;
      // The first d frames must be silence. For example, with d = 308, frames 0 to 307 are 0 and
      // frame 308 equals input frame 0 of the source channel.
      const float expected = f >= d ? input[2 * (f - d) + source] : 0.0f;
      ASSERT_EQ(got, expected) << "output " << ch + 1 << " is not " << d << " samples late";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, Lv2ApplyTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
