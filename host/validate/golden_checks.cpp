// A golden render for release checks: a fixed signal through the plug-in at its default settings,
// compared sample for sample with a render stored before (--golden), or stored (--write-golden).
#include <exception>
#include <string>

#include "host/audio/audio_files.h"
#include "host/validate/audio_run.h"
#include "host/validate/check.h"

namespace plughost::validation {

namespace {

// Rate and block are fixed so that a stored render stays comparable whatever --rates and --blocks
// say.
constexpr int kRate = 44100;
constexpr VstInt32 kBlock = 512;
constexpr std::uint32_t kSignalSeed = 20240601;  // the signal never depends on --seed

// Frame-major layout for the audio writer: with 2 channels of 3 frames the result is L0 R0 L1 R1
// L2 R2, index f * channels + c; empty audio gives an empty vector.
std::vector<double> interleaved(const Audio& audio) {
  const std::size_t frames = audio.empty() ? 0 : audio[0].size();
  std::vector<double> out(frames * audio.size());
  for (std::size_t c = 0; c < audio.size(); ++c) {
    for (std::size_t f = 0; f < frames; ++f) out[f * audio.size() + c] = audio[c][f];
  }
  return out;
}

void goldenRender(Context& context) {
  const std::string& path = context.options().golden;
  if (path.empty()) throw CheckSkipped("no --golden file given");
  Instance instance = context.open(static_cast<float>(kRate), kBlock);
  const AEffect& e = instance.effect();
  // A generator of its own, because context.random() follows --seed and would change the input.
  std::mt19937 random(kSignalSeed);
  // Noise, then silence, so that the tail is compared too.
  Audio in = noise(inputChannels(e), kRate / 2, random);
  // Half a second of noise (22050 frames) padded with zeros to one second (44100 frames).
  for (auto& channel : in) channel.resize(static_cast<std::size_t>(kRate), 0.0);
  const Audio out = process(instance, in, kBlock, replacingPrecision(e));
  const std::vector<double> samples = interleaved(out);
  // Writing mode stores the render and ends the check as passed, with the path as its message,
  // before any comparison.
  if (context.options().writeGolden) {
    const AudioFormat format{kRate, static_cast<int>(out.size()), SampleEncoding::float32, 0};
    auto writer = createAudioWriter(path, format);
    writer->write(samples.data(), out[0].size());
    writer->finish();
    throw CheckPassed("wrote " + path);
  }
  std::unique_ptr<AudioReader> reader;
  try {
    reader = openAudioReader(path);
  } catch (const std::exception& error) {
    throw CheckFailed(std::string("cannot read the golden render: ") + error.what());
  }
  require(reader->format().channels == static_cast<int>(out.size()),
          "the golden render has " + std::to_string(reader->format().channels) +
              " channels, the plug-in " + std::to_string(out.size()));
  // One frame more than the render, so that a longer file reads past the render's length and fails
  // the frame count instead of matching a truncated copy: a 2-channel render of 44100 frames
  // allows 44101, and a file of 44200 frames stops there and fails.
  std::vector<double> stored(samples.size() + out.size());
  std::size_t frames = 0;
  // Each read asks only for the frames still free in `stored`; a return of 0 ends the loop.
  for (std::size_t n; (n = reader->read(stored.data() + frames * out.size(),
                                        stored.size() / out.size() - frames)) > 0;) {
    frames += n;
  }
  require(frames == out[0].size(), "the golden render has " + std::to_string(frames) +
                                       " frames, the render " + std::to_string(out[0].size()));
  // The double-precision render is rounded to float first, the same rounding the stored 32-bit
  // file went through.
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Stored as 32-bit floats: a single-precision render compares exactly.
    require(static_cast<float>(samples[i]) == static_cast<float>(stored[i]),
            "the render differs from the golden one at frame " + std::to_string(i / out.size()) +
                ", output " + std::to_string(i % out.size()));
  }
}

}  // namespace

// Level 1, but skipped unless --golden names a file.
void addGoldenChecks(std::vector<Check>& checks) {
  checks.push_back(
      {"golden: the render of a fixed signal matches the stored one", 1, goldenRender});
}

}  // namespace plughost::validation
