// The line-up's readout texts.
#include "editor/line_up_readout.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "effects/alignment/line_up.h"

namespace {

constexpr double kSpeedOfSoundCmPerS = 34320.0;  // 343.2 m/s, as the distance line uses

// Writes both numbers through the pattern into a 64-byte buffer, so longer output is cut short;
// the pattern may use one or two doubles. For example, format("match %.0f %%", 87.3) gives "match
// 87 %".
std::string format(const char* pattern, double a, double b = 0.0) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

}  // namespace

ReadoutText lineUpListeningText(double usableSeconds, double heardSeconds) {
  using qln::alignment::LineUp;
  return {"Line-up: listening...",
          format("signal %.1f s of %.0f s", usableSeconds, LineUp::kEnoughSeconds),
          format("heard %.1f s of %.0f s", heardSeconds, LineUp::kListenSeconds),
          "play both channels"};
}

ReadoutText lineUpResultText(const qln::alignment::OffsetResult& r, double sampleRate, int maxLag) {
  using qln::alignment::OffsetStatus;
  // A rate of zero or below falls back to 44100 Hz, so the millisecond and distance divisions
  // never divide by zero.
  const double rate = sampleRate > 0.0 ? sampleRate : 44100.0;
  if (r.status == OffsetStatus::found) {
    const int lag = std::abs(r.lag);
    // A positive lag means the right channel comes later; zero or negative reads as left. For
    // example, lag 48 at 48000 Hz gives "right 1.000 ms (34.3 cm) later".
    const char* later = r.lag > 0 ? "right" : "left";
    const std::string match = format("match %.0f %%", 100.0 * r.confidence);
    ReadoutText text;
    // A found lag of zero leaves both delays at 0, so no time or distance is shown.
    if (lag == 0) {
      text[0] = "Lined up: already in step";
      text[1] = "both delays are 0";
    } else {
      text[0] = format("Lined up: %.0f samples", static_cast<double>(lag));
      text[1] = std::string(later) + format(" %.3f ms (%.1f cm) later", 1000.0 * lag / rate,
                                            kSpeedOfSoundCmPerS * lag / rate);
    }
    // The inverted note needs two lines to fit the readout's width.
    if (r.inverted) {
      text[2] = match + "; right is inverted:";
      text[3] = "flip its polarity in the host";
    } else {
      text[2] = match + ", polarity the same";
    }
    return text;
  }
  // Each refusal keeps the same first and last lines; the switch fills only the middle two.
  ReadoutText text{"Line-up refused:", "", "", "No delay was changed."};
  switch (r.status) {
    case OffsetStatus::noSignal:
      text[1] = "no signal came in:";
      text[2] = "start playback first";
      break;
    case OffsetStatus::silentChannel:
      // Channel index 0 is the left channel; any other index is reported as the right.
      text[1] = r.silentChannel == 0 ? "the left channel is silent" : "the right channel is silent";
      break;
    case OffsetStatus::tooLittle:
      text[1] = "too little signal in both";
      text[2] = "channels at once";
      break;
    case OffsetStatus::uncorrelated:
      text[1] = "the channels do not match:";
      text[2] = "not one source?";
      break;
    case OffsetStatus::ambiguous:
      text[1] = "ambiguous: the signal";
      text[2] = "repeats (a held tone?)";
      break;
    case OffsetStatus::outOfRange:
      // Shows the lag's size next to the range the delays can reach.
      text[1] = format("the offset is %.0f samples:", static_cast<double>(std::abs(r.lag)));
      text[2] = format("beyond the delays' %.0f", static_cast<double>(maxLag));
      break;
    case OffsetStatus::unsteady:
      text[1] = "too much noise for an";
      text[2] = "exact match";
      break;
    // A found result has already returned above; this case is listed so that the switch names
    // every status.
    case OffsetStatus::found:
      break;
  }
  return text;
}

ReadoutText delaysResetText() {
  return {"Both delays reset to 0", "", "", ""};
}
