// The frame loop of the delay effects, in runs: a run is a stretch of frames whose published
// pair of delays is the same, handled with block copies instead of one frame at a time. It
// computes exactly what a frame-by-frame loop computes: every frame's pair of delays is loaded
// once, in frame order, and frame f's output channel is its input d frames earlier (from the
// run itself, or from the line, which holds everything before the run), the input itself for
// d = 0, and the sample n frames old for d = n.
//
// Cost per frame with a steady pair: one load and two compare operations, then copies between
// the buffers and the lines. The lines are written once per run and only with the inputs that
// survive it (the last n). No allocation, no lock, no system call and no division.
#pragma once

#include <cstdint>

#include "shell/aeffect.h"

// On x86-64 Linux the loop also comes in an AVX2 version, chosen once when the library loads
// (an indirect function): the conversions between the hosts' floats and the lines' doubles take
// half the instructions. The results are the same bit for bit: only copies and exact or
// correctly rounded conversions happen here, no arithmetic. Not in sanitizer builds: the
// version is chosen while the program is relocated, before a sanitizer's runtime is ready for
// the instrumented chooser.
#if defined(__x86_64__) && defined(__linux__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define QLN_LOOP_VERSIONS __attribute__((target_clones("avx2", "default")))
#else
#define QLN_LOOP_VERSIONS
#endif

namespace delay_loop {

// Frames per run when output buffers share memory with input buffers (in place, crossed): the
// run's inputs are first read into scratch buffers of this size on the stack, so that every
// input of a frame is read before an output of it is written. Otherwise a run may be as long
// as the block.
inline constexpr VstInt32 kSharedRunFrames = 256;

// Both delays of a frame as one value: delay 1 in the low half, delay 2 in the high half.
inline std::uint64_t makePair(VstInt32 d1, VstInt32 d2) {
  return static_cast<std::uint32_t>(d1) |
         (static_cast<std::uint64_t>(static_cast<std::uint32_t>(d2)) << 32);
}
inline VstInt32 firstOf(std::uint64_t pair) {
  return static_cast<VstInt32>(static_cast<std::uint32_t>(pair));
}
inline VstInt32 secondOf(std::uint64_t pair) {
  return static_cast<VstInt32>(static_cast<std::uint32_t>(pair >> 32));
}

// Hands out the published pair frame by frame, each frame's pair loaded exactly once, in frame
// order. Source: anything with `std::uint64_t load()`, one call per frame.
template <class Source>
class PairReader {
 public:
  explicit PairReader(Source& source) : source_(source) {}

  // The pair of the next frame.
  std::uint64_t next() {
    if (held_) {
      held_ = false;
      return heldPair_;
    }
    return source_.load();
  }

  // How many of the next frames, at most `limit`, have `pair`; they are taken. The first frame
  // with another pair stays for next().
  VstInt32 steady(std::uint64_t pair, VstInt32 limit) {
    VstInt32 f = 0;
    if (held_) {
      if (limit == 0 || heldPair_ != pair) return 0;
      held_ = false;
      f = 1;
    }
    // A load, a compare and a rarely taken branch per frame; eight frames per round of the loop.
    for (; f + 8 <= limit; f += 8) {
#pragma GCC unroll 8
      for (VstInt32 k = 0; k < 8; ++k) {
        const std::uint64_t p = source_.load();
        if (p != pair) return hold(p, f + k);
      }
    }
    for (; f < limit; ++f) {
      const std::uint64_t p = source_.load();
      if (p != pair) return hold(p, f);
    }
    return f;
  }

 private:
  VstInt32 hold(std::uint64_t pair, VstInt32 taken) {
    held_ = true;
    heldPair_ = pair;
    return taken;
  }

  Source& source_;
  bool held_ = false;  // heldPair_ was loaded for the next frame, not yet taken
  std::uint64_t heldPair_ = 0;
};

// Output frames [0, len) of one run for one channel with delay d (0..n). Frame f is input
// frame f - d: from the run's inputs for f >= d, else from the line at w + f - d (wrapped once
// at most, since d <= n). A sample widened to the line's double and narrowed back is the same
// sample, so the run's own inputs are copied as they are.
template <class Sample>
inline void outputRun(const double* line, VstInt32 n, VstInt32 w, const Sample* x, Sample* y,
                      VstInt32 len, VstInt32 d) {
  VstInt32 f = 0;
  if (d != 0) {
    const VstInt32 fromLine = len < d ? len : d;
    VstInt32 pos = w - d;
    if (pos < 0) pos += n;
    const VstInt32 chunk = n - pos < fromLine ? n - pos : fromLine;
    for (VstInt32 k = 0; k < chunk; ++k) y[k] = static_cast<Sample>(line[pos + k]);
    for (VstInt32 k = chunk; k < fromLine; ++k) y[k] = static_cast<Sample>(line[k - chunk]);
    f = fromLine;
  }
  for (; f < len; ++f) y[f] = x[f - d];
}

// Writes the run's inputs into the line at w, w + 1, ... (wrapping at n), where wEnd is the
// position after the run. Only the last n inputs survive a run, so only those are written.
template <class Sample>
inline void recordRun(double* line, VstInt32 n, VstInt32 w, VstInt32 wEnd, const Sample* x,
                      VstInt32 len) {
  if (len >= n) {
    // The last n inputs, the oldest of them at wEnd.
    const Sample* last = x + (len - n);
    const VstInt32 chunk = n - wEnd;
    for (VstInt32 k = 0; k < chunk; ++k) line[wEnd + k] = static_cast<double>(last[k]);
    for (VstInt32 k = chunk; k < n; ++k) line[k - chunk] = static_cast<double>(last[k]);
    return;
  }
  const VstInt32 chunk = n - w < len ? n - w : len;
  for (VstInt32 k = 0; k < chunk; ++k) line[w + k] = static_cast<double>(x[k]);
  for (VstInt32 k = chunk; k < len; ++k) line[k - chunk] = static_cast<double>(x[k]);
}

// Whether `frames` samples at a and at b share memory.
template <class Sample>
inline bool overlap(const Sample* a, const Sample* b, VstInt32 frames) {
  const auto x = reinterpret_cast<std::uintptr_t>(a);
  const auto y = reinterpret_cast<std::uintptr_t>(b);
  const auto bytes = static_cast<std::uintptr_t>(frames) * sizeof(Sample);
  return x < y + bytes && y < x + bytes;
}

// Processes `frames` (> 0) frames: in1 feeds line 1 and output 1, in2 line 2 and output 2 (in2
// may be in1). Lines of n (> 0) samples, written at w (0..n-1); answers the write position
// after the block. Any buffer may be the same as, or overlap, any other.
template <class Source, class Sample>
QLN_LOOP_VERSIONS VstInt32 processFrames(Source& source, double* line1, double* line2, VstInt32 n,
                                         VstInt32 w, const Sample* in1, const Sample* in2,
                                         Sample* out1, Sample* out2, VstInt32 frames) {
  const bool shared = overlap<Sample>(out1, in1, frames) || overlap<Sample>(out1, in2, frames) ||
                      overlap<Sample>(out2, in1, frames) || overlap<Sample>(out2, in2, frames);
  const VstInt32 runLimit = shared ? kSharedRunFrames : frames;
  Sample scratch1[kSharedRunFrames];
  Sample scratch2[kSharedRunFrames];
  PairReader<Source> reader(source);

  for (VstInt32 start = 0; start < frames;) {
    const std::uint64_t pair = reader.next();
    const VstInt32 room = frames - start < runLimit ? frames - start : runLimit;
    const VstInt32 len = 1 + reader.steady(pair, room - 1);

    const Sample* x1 = in1 + start;
    const Sample* x2 = in2 + start;
    if (shared) {
      for (VstInt32 f = 0; f < len; ++f) scratch1[f] = x1[f];
      if (x2 != x1) {  // one input feeding both lines (the split delay) is read once
        for (VstInt32 f = 0; f < len; ++f) scratch2[f] = x2[f];
        x2 = scratch2;
      } else {
        x2 = scratch1;
      }
      x1 = scratch1;
    }
    // Output 1 before output 2, as each frame writes them: if the host gave the same buffer
    // for both, output 2 is what stays.
    outputRun(line1, n, w, x1, out1 + start, len, firstOf(pair));
    outputRun(line2, n, w, x2, out2 + start, len, secondOf(pair));

    VstInt32 wEnd = w + len;
    while (wEnd >= n) wEnd -= n;  // runs longer than n are as rare as lines that short
    recordRun(line1, n, w, wEnd, x1, len);
    recordRun(line2, n, w, wEnd, x2, len);
    w = wEnd;
    start += len;
  }
  return w;
}

}  // namespace delay_loop
