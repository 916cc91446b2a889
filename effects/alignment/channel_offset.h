// Finds the whole-sample offset between two recordings of one source (two microphones on one
// drum, a close and a room microphone, a stereo pair recorded apart), and whether one of them is
// inverted in polarity. The plug-in's line-up and the host tool's `align` command share it.
//
// Method: the generalised cross-correlation with a coherence weighting. The signal is cut into
// blocks of blockLength() frames overlapping by half, each Hann-windowed (hard block edges would
// fall at the same instant in both channels and show as a false match at lag 0) and zero-padded
// to twice its length, so that the circular correlation equals the linear one. Blocks in which
// both channels rise above the floor add their cross- and auto-spectra to running sums. Each
// bin's summed cross-spectrum over the geometric mean of its auto-spectra is its coherence:
// every band counts by how consistently the channels agree in it, not by its loudness, so pink
// noise, speech and a gain difference give as sharp a peak as white noise; weighting it by its
// squared magnitude as well lets bands where only noise lives add little. The inverse
// transform's highest peak (by magnitude) is the lag, its sign the polarity. Before it is given
// as found, the peak must stand out of the rest of the correlation, the material must fill a
// band wider than a tone's, and the peak's place, measured in eight parts of the material,
// must scatter so little that the whole sample is sure: otherwise the answer is a refusal with
// its reason, never a near miss.
// Not thread-safe: one thread feeds and asks for the result.
#pragma once

#include <cstdint>
#include <memory>

namespace qln::alignment {

enum class OffsetStatus {
  found,          // lag, polarity and confidence hold
  noSignal,       // neither channel rose above the floor
  silentChannel,  // one channel rose above the floor, the other never did (silentChannel)
  tooLittle,      // both carried signal, but less of it at once than the minimum
  uncorrelated,   // no peak stands out: the channels do not carry one source
  ambiguous,      // a second peak almost as high as the first: periodic material, a pure tone
  outOfRange,     // the clearest peak lies beyond -maxLag..maxLag
  unsteady,       // noise could still move the peak by a sample
};

struct OffsetLimits {
  std::int32_t maxLag = 0;           // samples; lags in -maxLag..maxLag are accepted
  std::int64_t minUsableFrames = 0;  // frames with both channels above the floor needed
  float floor = 0.001f;              // RMS per block that counts as signal (-60 dBFS)
};

struct OffsetResult {
  OffsetStatus status = OffsetStatus::noSignal;
  // Samples by which the second channel arrives after the first; negative: it arrives earlier.
  // Also set with outOfRange (the peak found beyond the range).
  std::int32_t lag = 0;
  bool inverted = false;    // the second channel is the first with its polarity flipped
  double peak = 0.0;        // height of the highest peak, 0..1 (1: the same signal, filtered)
  double runnerUp = 0.0;    // height of the highest point outside the peak's lobe
  double confidence = 0.0;  // 1 - runnerUp / peak: 0 for a tie, towards 1 for a lone peak
  double sharpness = 0.0;   // 1 - the higher neighbouring lag's height / the peak's
  // Standard error of the peak's place in samples, from the scatter of eight parts of the
  // material; a found lag is sure to the whole sample by three of these.
  double uncertainty = 0.0;
  std::int32_t silentChannel = -1;  // 0 or 1 with silentChannel, else -1
  std::int64_t usableFrames = 0;    // frames analysed (both channels above the floor)
  std::int64_t frames = 0;          // frames fed
};

// A runner-up at or above this share of the peak makes the match ambiguous: a periodic signal's
// next period, or a narrow band's opposite-polarity lobe, nearly as likely as the peak.
inline constexpr double kAmbiguousShare = 0.85;

class ChannelOffsetFinder {
 public:
  // Allocates every buffer the analysis needs; feeding and asking allocate nothing more.
  explicit ChannelOffsetFinder(const OffsetLimits& limits);
  ~ChannelOffsetFinder();
  ChannelOffsetFinder(const ChannelOffsetFinder&) = delete;
  ChannelOffsetFinder& operator=(const ChannelOffsetFinder&) = delete;

  // Adds frames of both channels (either pointer may equal the other). A block is analysed as
  // soon as it is full, so one call analyses about 2 x frames / blockLength() blocks.
  void feed(const float* first, const float* second, std::int64_t frames);
  // Forgets everything fed.
  void reset();

  // The decision from the blocks analysed so far (a partly filled block is left out).
  OffsetResult result() const;

  std::int64_t usableFrames() const;
  std::int64_t framesFed() const;
  // Frames per analysed block: a power of two, at least 1024 and at least 4 x maxLag; lags up
  // to half of it either way are searched, so twice the range is seen (and refused).
  std::int32_t blockLength() const;

 private:
  struct Work;
  std::unique_ptr<Work> work;
};

// A short English phrase for a refusal, e.g. "one channel is silent"; "" for found.
const char* describeRefusal(OffsetStatus status);

}  // namespace qln::alignment
