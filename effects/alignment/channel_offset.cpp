// The block-wise cross-spectra and the decision taken from them.
#include "effects/alignment/channel_offset.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qln::alignment {

namespace {

std::int32_t blockLengthFor(std::int32_t maxLag) {
  const std::int64_t wanted = std::max<std::int64_t>(1024, 4 * static_cast<std::int64_t>(maxLag));
  std::int64_t length = 1024;
  while (length < wanted && length < (std::int64_t{1} << 24)) length *= 2;
  return static_cast<std::int32_t>(length);
}

double rms(const float* samples, std::int32_t count) {
  double sum = 0.0;
  for (std::int32_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / count);
}

// A bin this coherent (squared) is a band the channels share: unrelated channels reach it in
// fewer than one bin in a million after twenty blocks.
constexpr double kCoherentBin = 0.8;
constexpr std::int32_t kMinimumCoherentBins = 3;
// A shared source whose bands are all noisy still shows as a peak this far above the spread.
constexpr double kMinimumPeakToSpread = 8.0;
// The signal must fill at least this many bins within 40 dB of its strongest: a narrower band
// cannot tell one period of its own from the next.
constexpr double kBandFloor = 1e-4;
constexpr std::int32_t kMinimumBandBins = 32;
// Parts the usable blocks are dealt into, to see how far noise moves the estimate.
constexpr int kParts = 8;

// Running sums per frequency bin over the usable blocks.
struct Spectra {
  std::vector<double> crossRe, crossIm, powerA, powerB;
  std::int64_t blocks = 0;

  void clear(std::size_t bins) {
    crossRe.assign(bins, 0.0);
    crossIm.assign(bins, 0.0);
    powerA.assign(bins, 0.0);
    powerB.assign(bins, 0.0);
    blocks = 0;
  }
};

// What one correlation shows: its highest peak and what competes with it.
struct Peak {
  std::int32_t lag = 0;
  double value = 0.0;      // signed: negative for opposite polarity
  double height = 0.0;     // |value|
  double runnerUp = 0.0;   // highest point outside the peak's lobe
  double spread = 0.0;     // root mean square outside the lobe
  double sharpness = 0.0;  // 1 - the higher neighbour's height / the peak's
  std::int32_t coherentBins = 0;
  // Bins within kBandFloor of the strongest: a pure tone fills a few, whatever the window's
  // faint (and perfectly coherent) side lobes hold further out.
  std::int32_t bandBins = 0;
  bool valid = false;  // some bin carried signal in both channels
};

}  // namespace

struct ChannelOffsetFinder::Work {
  OffsetLimits limits;
  std::int32_t block = 0;  // frames per block
  std::int32_t size = 0;   // transform size: twice the block
  kiss_fftr_cfg forward = nullptr;
  kiss_fftr_cfg inverse = nullptr;
  std::vector<float> first, second;  // the block being filled
  std::int32_t filled = 0;
  std::vector<float> window;  // Hann: smooth block edges add no broadband edges of their own
  // The windows' overlap at each lag, 1 at lag 0: the correlation at lag l is divided by it, so
  // that the shrinking overlap does not pull a wide peak towards lag 0.
  std::vector<double> overlap;
  std::vector<float> padded;
  std::vector<kiss_fft_cpx> spectrumA, spectrumB;
  // Usable blocks go in turn into kParts parts, and all into the last entry, the whole. How far
  // the parts' estimates scatter tells how far noise could still move the whole's.
  Spectra parts[kParts + 1];
  std::int64_t fed = 0;
  std::int64_t blocksAboveA = 0, blocksAboveB = 0;
  // correlate() works in these, so that asking allocates nothing.
  mutable std::vector<kiss_fft_cpx> weighted;
  mutable std::vector<float> correlation;

  std::int32_t bins() const { return size / 2 + 1; }
  std::int64_t usableBlocks() const { return parts[kParts].blocks; }

  void analyseBlock() {
    const bool aboveA = rms(first.data(), block) >= limits.floor;
    const bool aboveB = rms(second.data(), block) >= limits.floor;
    blocksAboveA += aboveA;
    blocksAboveB += aboveB;
    if (!aboveA || !aboveB) return;
    transform(first, spectrumA);
    transform(second, spectrumB);
    for (Spectra* sums : {&parts[usableBlocks() % kParts], &parts[kParts]}) {
      for (std::int32_t k = 0; k < bins(); ++k) {
        const double ar = spectrumA[k].r, ai = spectrumA[k].i;
        const double br = spectrumB[k].r, bi = spectrumB[k].i;
        // conj(A) x B: its inverse transform is sum a[t] b[t + lag].
        sums->crossRe[k] += ar * br + ai * bi;
        sums->crossIm[k] += ar * bi - ai * br;
        sums->powerA[k] += ar * ar + ai * ai;
        sums->powerB[k] += br * br + bi * bi;
      }
      ++sums->blocks;
    }
  }

  void transform(const std::vector<float>& samples, std::vector<kiss_fft_cpx>& spectrum) {
    for (std::int32_t i = 0; i < block; ++i) padded[i] = samples[i] * window[i];
    std::fill(padded.begin() + block, padded.end(), 0.0f);
    kiss_fftr(forward, padded.data(), spectrum.data());
  }

  // The weighted correlation of one part (kParts: the whole) into `correlation`, and its peak.
  Peak correlate(int which) const;
  // After correlate(): the peak's place to a fraction of a sample, from a parabola through the
  // highest (signed, in the given polarity) of the lags near `lag` and its two neighbours.
  double refine(std::int32_t lag, bool inverted) const;
  mutable double scale = 0.0;  // of the last correlate(): makes the correlation's heights 0..1
};

Peak ChannelOffsetFinder::Work::correlate(int which) const {
  const Spectra& sums = parts[which];
  auto sum = [&](const std::vector<double> Spectra::*field, std::int32_t k) {
    return (sums.*field)[k];
  };
  // Each bin's coherence: its cross-spectrum over the geometric mean of the two auto-spectra,
  // 1 in magnitude where the channels agree in every block, about 1 / sqrt(blocks) where they
  // share nothing. Weighting it by its squared magnitude as well keeps the few bands a narrow
  // source fills (speech's formants, a drum's thump) from drowning in the many bands that hold
  // only noise. The bins at 0 and at half the rate carry no phase and are left out.
  Peak peak;
  double largest = 0.0;
  for (std::int32_t k = 1; k < bins() - 1; ++k)
    largest = std::max(largest, std::sqrt(sum(&Spectra::powerA, k) * sum(&Spectra::powerB, k)));
  const double negligible = largest * 1e-12;
  double totalWeight = 0.0;
  for (std::int32_t k = 0; k < bins(); ++k) {
    const double norm = std::sqrt(sum(&Spectra::powerA, k) * sum(&Spectra::powerB, k));
    if (k == 0 || k == bins() - 1 || !(norm > negligible)) {
      weighted[k].r = weighted[k].i = 0.0f;
      continue;
    }
    const double re = sum(&Spectra::crossRe, k) / norm, im = sum(&Spectra::crossIm, k) / norm;
    const double coherence = re * re + im * im;
    peak.coherentBins += coherence > kCoherentBin;
    weighted[k].r = static_cast<float>(re * coherence);
    weighted[k].i = static_cast<float>(im * coherence);
    totalWeight += std::sqrt(coherence) * coherence;
    peak.bandBins += norm >= largest * kBandFloor;
  }
  if (!(totalWeight > 0.0)) return peak;
  peak.valid = true;
  kiss_fftri(inverse, weighted.data(), correlation.data());
  // The inverse sums each bin twice (with its mirror): every weight in phase gives twice the sum.
  scale = 1.0 / (2.0 * totalWeight);

  // Lags up to half a block either way, where the windows still overlap by a fair share.
  const std::int32_t reach = block / 2;
  auto valueAt = [&](std::int32_t lag) {
    return correlation[(lag + size) % size] * scale / overlap[std::abs(lag)];
  };
  auto heightAt = [&](std::int32_t lag) { return std::fabs(valueAt(lag)); };
  peak.height = -1.0;
  for (std::int32_t l = -reach; l <= reach; ++l) {
    const double height = heightAt(l);
    if (height > peak.height) {
      peak.height = height;
      peak.lag = l;
    }
  }
  peak.value = valueAt(peak.lag);
  const double neighbour = std::max(peak.lag > -reach ? heightAt(peak.lag - 1) : 0.0,
                                    peak.lag < reach ? heightAt(peak.lag + 1) : 0.0);
  peak.sharpness = peak.height > 0.0 ? 1.0 - neighbour / peak.height : 0.0;
  // The peak's own lobe: outwards while the correlation falls, or stays above half the peak
  // (small ripples on a wide lobe). Everything beyond it competes with the peak, the opposite
  // polarity's lobes half a period away included.
  auto lobeEnd = [&](std::int32_t step) {
    std::int32_t at = peak.lag;
    while (std::abs(at + step) <= reach) {
      const double next = heightAt(at + step);
      if (next > heightAt(at) && next < 0.5 * peak.height) break;
      at += step;
    }
    return at;
  };
  const std::int32_t lobeLow = lobeEnd(-1), lobeHigh = lobeEnd(1);
  double squares = 0.0;
  std::int32_t others = 0;
  for (std::int32_t other = -reach; other <= reach; ++other) {
    if (other >= lobeLow && other <= lobeHigh) continue;
    const double height = heightAt(other);
    peak.runnerUp = std::max(peak.runnerUp, height);
    squares += height * height;
    ++others;
  }
  peak.spread = others > 0 ? std::sqrt(squares / others) : 0.0;
  return peak;
}

ChannelOffsetFinder::ChannelOffsetFinder(const OffsetLimits& limits) : work(new Work) {
  Work& w = *work;
  w.limits = limits;
  w.limits.maxLag = std::max(0, limits.maxLag);
  w.block = blockLengthFor(w.limits.maxLag);
  w.size = 2 * w.block;
  w.forward = kiss_fftr_alloc(w.size, 0, nullptr, nullptr);
  w.inverse = kiss_fftr_alloc(w.size, 1, nullptr, nullptr);
  w.first.assign(w.block, 0.0f);
  w.second.assign(w.block, 0.0f);
  w.padded.assign(w.size, 0.0f);
  w.window.resize(w.block);
  for (std::int32_t i = 0; i < w.block; ++i)
    w.window[i] =
        static_cast<float>(0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * i / w.block));
  const std::size_t bins = static_cast<std::size_t>(w.size) / 2 + 1;
  w.spectrumA.resize(bins);
  {
    std::vector<kiss_fft_cpx> spectrum(bins);
    w.transform(std::vector<float>(w.block, 1.0f), spectrum);  // the window itself, padded
    for (auto& c : spectrum) {
      c.r = c.r * c.r + c.i * c.i;
      c.i = 0.0f;
    }
    std::vector<float> autocorrelation(w.size);
    kiss_fftri(w.inverse, spectrum.data(), autocorrelation.data());
    w.overlap.resize(w.block / 2 + 1);
    for (std::int32_t l = 0; l <= w.block / 2; ++l)
      w.overlap[l] = static_cast<double>(autocorrelation[l]) / autocorrelation[0];
  }
  w.spectrumB.resize(bins);
  w.weighted.resize(bins);
  w.correlation.assign(w.size, 0.0f);
  for (Spectra& part : w.parts) part.clear(bins);
}

ChannelOffsetFinder::~ChannelOffsetFinder() {
  kiss_fftr_free(work->forward);
  kiss_fftr_free(work->inverse);
}

void ChannelOffsetFinder::feed(const float* first, const float* second, std::int64_t frames) {
  Work& w = *work;
  while (frames > 0) {
    const std::int64_t take = std::min<std::int64_t>(frames, w.block - w.filled);
    std::copy(first, first + take, w.first.begin() + w.filled);
    std::copy(second, second + take, w.second.begin() + w.filled);
    first += take;
    second += take;
    frames -= take;
    w.filled += static_cast<std::int32_t>(take);
    w.fed += take;
    if (w.filled == w.block) {
      w.analyseBlock();
      // The next block starts half-way into this one.
      const std::int32_t half = w.block / 2;
      std::copy(w.first.begin() + half, w.first.end(), w.first.begin());
      std::copy(w.second.begin() + half, w.second.end(), w.second.begin());
      w.filled = half;
    }
  }
}

void ChannelOffsetFinder::reset() {
  Work& w = *work;
  w.filled = 0;
  w.fed = 0;
  w.blocksAboveA = w.blocksAboveB = 0;
  for (Spectra& part : w.parts) part.clear(static_cast<std::size_t>(w.bins()));
}

std::int64_t ChannelOffsetFinder::usableFrames() const {
  // Blocks overlap by half: each usable one adds half a block of new frames.
  return work->usableBlocks() * (work->block / 2);
}

std::int64_t ChannelOffsetFinder::framesFed() const {
  return work->fed;
}

std::int32_t ChannelOffsetFinder::blockLength() const {
  return work->block;
}

OffsetResult ChannelOffsetFinder::result() const {
  const Work& w = *work;
  OffsetResult r;
  r.usableFrames = usableFrames();
  r.frames = w.fed;
  if (r.usableFrames == 0 || r.usableFrames < w.limits.minUsableFrames) {
    if (w.blocksAboveA == 0 && w.blocksAboveB == 0) {
      r.status = OffsetStatus::noSignal;
    } else if (w.blocksAboveA == 0 || w.blocksAboveB == 0) {
      r.status = OffsetStatus::silentChannel;
      r.silentChannel = w.blocksAboveA == 0 ? 0 : 1;
    } else {
      r.status = OffsetStatus::tooLittle;
    }
    return r;
  }

  const Peak whole = w.correlate(kParts);
  if (!whole.valid) {
    r.status = OffsetStatus::uncorrelated;
    return r;
  }
  r.lag = whole.lag;
  r.inverted = whole.value < 0.0;
  r.peak = whole.height;
  r.runnerUp = whole.runnerUp;
  r.sharpness = whole.sharpness;
  r.confidence = whole.height > 0.0 ? 1.0 - whole.runnerUp / whole.height : 0.0;
  // Unrelated channels give neither a band in which they agree nor a peak that stands out of
  // the correlation's spread; a pure tone gives the band, and then many equal peaks.
  if (whole.coherentBins < kMinimumCoherentBins &&
      whole.height < kMinimumPeakToSpread * whole.spread) {
    r.status = OffsetStatus::uncorrelated;
  } else if (whole.runnerUp >= kAmbiguousShare * whole.height ||
             whole.bandBins < kMinimumBandBins) {
    // A band too narrow (a pure tone) shows one lag as well as the next period's.
    r.status = OffsetStatus::ambiguous;
  } else if (std::abs(whole.lag) > w.limits.maxLag) {
    r.status = OffsetStatus::outOfRange;
  } else {
    // The whole sample is sure when the whole's estimate, give or take three standard errors
    // (from the parts' scatter), stays within half a sample of it.
    const double estimate = w.refine(whole.lag, r.inverted);
    double sum = 0.0, squares = 0.0;
    bool partsValid = true;
    for (int p = 0; p < kParts && partsValid; ++p) {
      const Peak part = w.correlate(p);
      partsValid = part.valid;
      const double e = w.refine(whole.lag, r.inverted);
      sum += e;
      squares += e * e;
    }
    const double mean = sum / kParts;
    const double error = std::sqrt(std::max(0.0, squares / kParts - mean * mean) / (kParts - 1));
    r.uncertainty = error;
    const bool steady = partsValid && std::fabs(estimate - whole.lag) + 3.0 * error < 0.5;
    r.status = steady ? OffsetStatus::found : OffsetStatus::unsteady;
  }
  return r;
}

double ChannelOffsetFinder::Work::refine(std::int32_t lag, bool inverted) const {
  const std::int32_t reach = block / 2;
  auto valueAt = [&](std::int32_t l) {
    const double v = correlation[(l + size) % size] * scale / overlap[std::abs(l)];
    return inverted ? -v : v;
  };
  std::int32_t best = lag;
  for (std::int32_t l = std::max(-reach + 1, lag - 2); l <= std::min(reach - 1, lag + 2); ++l)
    if (valueAt(l) > valueAt(best)) best = l;
  if (best <= -reach + 1 || best >= reach - 1) return best;
  const double below = valueAt(best - 1), at = valueAt(best), above = valueAt(best + 1);
  const double curve = below - 2.0 * at + above;
  if (!(curve < 0.0)) return best;
  return best + 0.5 * (below - above) / curve;
}

const char* describeRefusal(OffsetStatus status) {
  switch (status) {
    case OffsetStatus::found:
      return "";
    case OffsetStatus::noSignal:
      return "no signal";
    case OffsetStatus::silentChannel:
      return "one channel is silent";
    case OffsetStatus::tooLittle:
      return "too little signal";
    case OffsetStatus::uncorrelated:
      return "the channels do not match";
    case OffsetStatus::ambiguous:
      return "ambiguous: the signal repeats";
    case OffsetStatus::outOfRange:
      return "the offset is beyond the range";
    case OffsetStatus::unsteady:
      return "too much noise for an exact match";
  }
  return "";
}

}  // namespace qln::alignment
