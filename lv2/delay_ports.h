// The ports of both LV2 plug-ins, in the order of their Turtle descriptions, and the one
// conversion between a delay control (milliseconds, what LV2 hosts show) and the effects'
// normalised parameter (0..1 for 0..10 ms). The DSP, the UI and the tests share both, so that
// the audio, the editor's numbers and the checks agree to the sample.
#pragma once

#include <cmath>
#include <cstdint>

#include "effects/delay_state.h"

namespace lv2_ports {

enum : std::uint32_t {
  kInput1 = 0,
  kInput2 = 1,
  kOutput1 = 2,
  kOutput2 = 3,
  kDelay1 = 4,  // "left": output 1's delay, ms
  kDelay2 = 5,  // "right": output 2's delay, ms
  kPortCount = 6,
};

// The control's range: the effects' longest delay.
inline constexpr float kMaxMilliseconds = 10.0f;

// Parameter index (0 or 1) of a delay port, -1 for any other port.
inline int parameterOfPort(std::uint32_t port) {
  if (port == kDelay1) return 0;
  if (port == kDelay2) return 1;
  return -1;
}

// A control value in ms to the effect's parameter value on lines of lineLength samples (10 ms):
// the whole samples the time truncates to, worked out in double precision (7 ms at 48 kHz is
// 336 samples, as the editor's typed 7 is, not the 335 of the float 0.7), stored as a typed
// count is, in the middle of its values. Not-a-number and negative times give 0; times from
// 10 ms up give the longest delay.
inline float valueOfMilliseconds(float ms, std::int32_t lineLength) {
  const double samples = static_cast<double>(ms) * lineLength / kMaxMilliseconds;
  if (!(samples > 0.0)) return 0.0f;
  if (samples >= lineLength) return valueForDelay(lineLength, lineLength);
  return valueForDelay(static_cast<std::int32_t>(std::floor(samples + 1e-9)), lineLength);
}

// The parameter value the editor sets to the control value written to the host.
inline float millisecondsOfValue(float value) {
  return value * kMaxMilliseconds;
}

}  // namespace lv2_ports
