// The audio thread's part of the channel line-up: while a line-up listens, each process call
// copies its two inputs into memory made beforehand. Nothing else happens on the audio thread:
// no allocation, no lock, no system call.
//
// Threads: start, stop and the reading side run on one thread (the editor's); record runs on
// the audio thread. The audio thread learns of a capture through one atomic pointer and
// publishes what it wrote through one atomic count, which it advances with a compare-exchange:
// if the editor started the capture again meanwhile (the count went back to 0), the late write
// is dropped rather than counted into the new capture. Buffers are never freed while the
// capture lives, so a process call that still holds an old pointer writes into valid memory.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace qln::alignment {

class InputCapture {
 public:
  InputCapture() = default;
  ~InputCapture();
  InputCapture(const InputCapture&) = delete;
  InputCapture& operator=(const InputCapture&) = delete;

  // Editor thread. Starts recording from 0 into room for `frames` frames per channel, made here
  // (kept for later captures; a larger one replaces it and the old one is kept until the end).
  void start(std::int64_t frames);
  // Editor thread. The audio thread records nothing more (a call under way may finish).
  void stop();
  bool running() const { return active.load(std::memory_order_acquire) != nullptr; }

  // Editor thread: frames recorded so far, and the recorded samples of channel 0 or 1 (valid
  // up to recorded(); null before the first start).
  std::int64_t recorded() const { return written.load(std::memory_order_acquire); }
  const float* channel(int index) const;
  std::int64_t capacity() const;

  // Audio thread. Copies up to the room left; either pointer may be null (silence).
  void record(const float* first, const float* second, std::int32_t frames);
  void record(const double* first, const double* second, std::int32_t frames);

 private:
  struct Buffer {
    std::unique_ptr<float[]> samples[2];
    std::int64_t capacity = 0;
  };
  template <class Sample>
  void recordFrames(const Sample* first, const Sample* second, std::int32_t frames);

  std::atomic<Buffer*> active{nullptr};
  std::atomic<std::int64_t> written{0};
  Buffer* current = nullptr;                     // the buffer of the last start
  std::vector<std::unique_ptr<Buffer>> buffers;  // every buffer made, freed at the end
};

}  // namespace qln::alignment
