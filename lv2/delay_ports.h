// The ports of both LV2 plug-ins, in the order of their Turtle descriptions, and the one
// conversion between a delay control (milliseconds, what LV2 hosts show) and the effects'
// normalised parameter (0..1 for 0..10 ms). The DSP, the UI and the tests share both, so that
// the audio, the editor's numbers and the checks agree to the sample.
#pragma once

#include <cstdint>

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

// A control value in ms to the effect's parameter value. The delay is then the effects' own
// rule, trunc(value x n) whole samples, so a control of 10 x v ms sounds exactly like the VST
// parameter v. Out-of-range and not-a-number values are the effect's to clamp.
inline float valueOfMilliseconds(float ms) {
  return ms / kMaxMilliseconds;
}

// The parameter value the editor sets to the control value written to the host.
inline float millisecondsOfValue(float value) {
  return value * kMaxMilliseconds;
}

}  // namespace lv2_ports
