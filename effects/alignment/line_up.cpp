// The line-up's steps on the editor thread.
#include "effects/alignment/line_up.h"

#include <algorithm>
#include <cmath>

namespace qln::alignment {

LineUp::LineUp(InputCapture& capture) : capture(capture) {}

LineUp::~LineUp() {
  cancel();
}

void LineUp::start(double sampleRate, std::int32_t maxLag, std::uint32_t nowMs) {
  // Cancelling first stops any capture still running before the finder is replaced.
  cancel();
  rate = sampleRate > 0.0 ? sampleRate : 44100.0;
  OffsetLimits limits;
  limits.maxLag = std::max(0, maxLag);
  // A quarter second of frames at least, e.g. 12000 at 48000 Hz.
  limits.minUsableFrames = static_cast<std::int64_t>(rate / 4.0);
  finder = std::make_unique<ChannelOffsetFinder>(limits);
  analysed = 0;
  startedMs = nowMs;
  result_ = OffsetResult{};
  deciding = false;
  // Room for kListenSeconds of audio, e.g. 441000 frames per channel at 44100 Hz.
  capture.start(static_cast<std::int64_t>(std::ceil(rate * kListenSeconds)));
  state_ = State::listening;
}

void LineUp::cancel() {
  if (state_ == State::listening) capture.stop();
  state_ = State::idle;
}

bool LineUp::step(std::uint32_t nowMs) {
  if (state_ != State::listening) return false;
  // The decision comes in the step after the capture stopped, so no single step both analyses a
  // slice and decides.
  if (deciding) {
    result_ = finder->result();
    state_ = State::done;
    return true;
  }
  const std::int64_t recorded = capture.recorded();
  const std::int64_t slice = std::min(recorded - analysed, kFramesPerStep);
  if (slice > 0) {
    finder->feed(capture.channel(0) + analysed, capture.channel(1) + analysed, slice);
    analysed += slice;
  }
  const bool enough = finder->usableFrames() >= static_cast<std::int64_t>(rate * kEnoughSeconds);
  const bool heardAll = analysed >= capture.capacity();
  // Unsigned subtraction still gives the elapsed time when the millisecond clock wraps around.
  const bool waitedLongEnough = nowMs - startedMs >= kWaitMilliseconds;
  if (enough || heardAll || waitedLongEnough) {
    capture.stop();
    deciding = true;
  }
  return false;
}

double LineUp::usableSeconds() const {
  return finder ? static_cast<double>(finder->usableFrames()) / rate : 0.0;
}

double LineUp::heardSeconds() const {
  return static_cast<double>(analysed) / (rate > 0.0 ? rate : 1.0);
}

}  // namespace qln::alignment
