// Cross-correlation search of estimateDelay.
#include "host/demo/delay_estimate.h"

#include <algorithm>
#include <cmath>

namespace plughost {

// Scores every lag of each input channel by normalised correlation and keeps the best overall.
// Because only a strictly greater score replaces it, ties keep the earlier channel and the smaller
// lag.
std::optional<DelayEstimate> estimateDelay(const std::vector<double>& output,
                                           const std::vector<std::vector<double>>& inputs,
                                           int maxLag, std::size_t window) {
  std::optional<DelayEstimate> best;
  for (std::size_t c = 0; c < inputs.size(); ++c) {
    const std::vector<double>& input = inputs[c];
    // Only the frames that exist in both signals and lie within the window are used.
    const std::size_t n = std::min({window, input.size(), output.size()});
    std::vector<std::size_t> active;
    for (std::size_t t = 0; t < n; ++t) {
      if (input[t] != 0.0) active.push_back(t);
    }
    // tail[k]: output energy of frames [k, n), for every lag at once.
    std::vector<double> tail(n + 1, 0.0);
    // Suffix sums of squares; for output {1, 2, 3} this gives tail = {14, 13, 9, 0}.
    for (std::size_t t = n; t-- > 0;) tail[t] = tail[t + 1] + output[t] * output[t];
    for (int lag = 0; lag <= maxLag && static_cast<std::size_t>(lag) < n; ++lag) {
      const auto shift = static_cast<std::size_t>(lag);
      double cross = 0.0, inEnergy = 0.0;
      for (std::size_t t : active) {
        // active is in ascending order, so the first frame shifted past n ends the scan.
        if (t + shift >= n) break;
        cross += input[t] * output[t + shift];
        inEnergy += input[t] * input[t];
      }
      const double outEnergy = tail[shift];
      // A silent input or output at this lag would divide by zero, so the lag is skipped.
      if (inEnergy <= 0.0 || outEnergy <= 0.0) continue;
      const double r = cross / std::sqrt(inEnergy * outEnergy);
      if (!best || r > best->correlation) best = DelayEstimate{c, lag, r};
    }
  }
  // A best score at or below zero means nothing correlates positively.
  if (best && best->correlation <= 0.0) return std::nullopt;
  return best;
}

}  // namespace plughost
