// The arithmetic shared by the controls that show a value as one image of a strip or as a lit
// share of their area: the value's place in its range and the strip frame of that place.
#pragma once

#include <cstdint>

namespace QGUI {

// Where value lies in [minimum, maximum], from 0 to 1. Values outside the range are held at its
// ends; NaN and an empty or inverted range give 0, so a bad value never picks a frame outside
// the strip.
inline float fractionOfRange(float value, float minimum, float maximum) {
  const float span = maximum - minimum;
  if (!(span > 0.0f)) return 0.0f;
  const float f = (value - minimum) / span;
  if (!(f > 0.0f)) return 0.0f;  // NaN included
  return f < 1.0f ? f : 1.0f;
}

// The frame of a strip of frameCount frames for a fraction of 0 to 1: every frame covers an
// equal share, no rounding to the nearest frame, and 1 shows the last frame (as the strip knob
// picks its frames).
inline std::int32_t frameOfFraction(float fraction, std::int32_t frameCount) {
  if (frameCount <= 1 || !(fraction > 0.0f)) return 0;
  if (fraction >= 1.0f) return frameCount - 1;
  const auto frame = static_cast<std::int32_t>(static_cast<double>(fraction) * (frameCount - 1));
  return frame < frameCount - 1 ? frame : frameCount - 1;
}

}  // namespace QGUI
