// One line-up as the editor runs it: it starts the capture of the inputs, analyses what the
// audio thread has recorded in slices small enough for an editor idle, and ends with the
// offset between the channels (or the reason there is none) once it has heard about a second
// of usable signal, or ten seconds of audio, or waited twenty seconds for a host that is not
// playing. Editor thread only; the audio thread meets it only through the InputCapture.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/alignment/channel_offset.h"
#include "effects/alignment/input_capture.h"

namespace qln::alignment {

class LineUp {
 public:
  enum class State { idle, listening, done };

  // Usable signal that is enough, and the most audio and time a line-up waits for.
  static constexpr double kEnoughSeconds = 1.0;
  static constexpr double kListenSeconds = 10.0;
  static constexpr std::uint32_t kWaitMilliseconds = 20000;
  // Frames analysed per step at most, and the decision taken in a step of its own: each step
  // takes a few milliseconds at most, even at the highest rates.
  static constexpr std::int64_t kFramesPerStep = 32768;

  // capture: the effect's, outliving this object.
  explicit LineUp(InputCapture& capture);
  ~LineUp();

  // Starts listening at `sampleRate` for lags up to `maxLag` samples either way; nowMs: the
  // editor's clock. Allocates (here, not on the audio thread).
  void start(double sampleRate, std::int32_t maxLag, std::uint32_t nowMs);
  // Stops listening; the state returns to idle.
  void cancel();
  // Analyses a slice of what has been recorded; ends the line-up when it has enough. Answers
  // true when the state changed to done in this step.
  bool step(std::uint32_t nowMs);

  State state() const { return state_; }
  // While listening: seconds of usable signal and of audio heard so far.
  double usableSeconds() const;
  double heardSeconds() const;
  // Once done.
  const OffsetResult& result() const { return result_; }
  double sampleRate() const { return rate; }

 private:
  InputCapture& capture;
  std::unique_ptr<ChannelOffsetFinder> finder;
  State state_ = State::idle;
  OffsetResult result_;
  double rate = 0.0;
  std::int64_t analysed = 0;  // frames of the capture fed to the finder
  std::uint32_t startedMs = 0;
  bool deciding = false;  // enough was analysed: the next step decides
};

}  // namespace qln::alignment
