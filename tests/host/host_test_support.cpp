// Implementation of the shared test helpers.
#include "host_test_support.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "host/audio/wav_reader.h"
#include "host/audio/wav_writer.h"
#include "host/tool/plughost_tool.h"

namespace hosttest {

// Supplies the per-test scratch folder and the WAV, signal, tool and file helpers declared in the
// header. SetUp names the folder after the running test's suite and name plus a random number
// below one million, so it only works while a gtest test is running; TearDown deletes the folder
// again. writeWav and readWav convert between planar Channels and the interleaved frames that the
// WAV writer and reader use, where channel k of frame i sits at index i*c+k. runTool captures the
// tool's exit code and both of its output streams as strings.
void ScratchDir::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  // Anything other than a letter, digit or '-' becomes '_'. For example,
  // "Lengths/Streaming-EveryFrameOnceInOrder/3" becomes
  // "Lengths_Streaming-EveryFrameOnceInOrder_3", which is a single path component.
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(c) && c != '-'; }, '_');
  std::random_device random;
  dir_ = std::filesystem::temp_directory_path() /
         ("plughost-test-" + name + "-" + std::to_string(random() % 1000000));
  // A folder left over from an earlier run with the same random suffix is cleared first, so every
  // test starts with an empty folder.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

void ScratchDir::TearDown() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of TearDown.
  std::filesystem::remove_all(dir_, ec);
}

std::vector<std::string> ScratchDir::files() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    names.push_back(entry.path().filename().string());
  }
  // The directory iterator gives no order, so the names are sorted to let tests compare them
  // against a fixed vector.
  std::sort(names.begin(), names.end());
  return names;
}

void writeWav(const std::filesystem::path& path, const Channels& channels, int sampleRate,
              plughost::SampleEncoding encoding) {
  // The frame count is taken from channel 0, so every channel must have at least that many
  // samples.
  const std::size_t n = channels.empty() ? 0 : channels[0].size();
  const std::size_t c = channels.size();
  std::vector<double> interleaved(n * c);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t k = 0; k < c; ++k) interleaved[i * c + k] = channels[k][i];
  }
  plughost::WavWriter writer(path.string(), {sampleRate, static_cast<int>(c), encoding, 0});
  writer.write(interleaved.data(), n);
  writer.finish();
}

WavContents readWav(const std::filesystem::path& path) {
  plughost::WavReader reader(path.string());
  WavContents contents;
  contents.format = reader.format();
  const auto c = static_cast<std::size_t>(contents.format.channels);
  contents.channels.resize(c);
  std::vector<double> block(1000 * c);
  // Each read returns up to 1000 frames, each holding c samples. The loop stops when a read
  // returns 0.
  while (const std::size_t n = reader.read(block.data(), 1000)) {
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t k = 0; k < c; ++k) contents.channels[k].push_back(block[i * c + k]);
    }
  }
  return contents;
}

Channels impulse(std::size_t channels, std::size_t frames, std::size_t frame, double amplitude) {
  Channels result(channels, std::vector<double>(frames, 0.0));
  // frame must be below frames; there is no bounds check.
  for (auto& channel : result) channel[frame] = amplitude;
  return result;
}

long firstAbove(const std::vector<double>& samples, double threshold) {
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // fabs makes negative peaks count as well. The result is -1 when no sample is above the
    // threshold, including for an empty vector.
    if (std::fabs(samples[i]) > threshold) return static_cast<long>(i);
  }
  return -1;
}

ToolResult runTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  ToolResult result;
  result.code = plughost::runPlughost(args, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace hosttest
