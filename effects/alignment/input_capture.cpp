// Copying the inputs on the audio thread, into memory the editor thread made.
#include "effects/alignment/input_capture.h"

#include <algorithm>

namespace qln::alignment {

InputCapture::~InputCapture() = default;

// Stops any capture first, so that the audio thread sees none while the count is reset and the
// buffer possibly replaced.
void InputCapture::start(std::int64_t frames) {
  stop();
  frames = std::max<std::int64_t>(frames, 0);
  // A buffer large enough is reused; a larger request makes a new one, and the old one stays in
  // buffers because a process call may still hold its pointer.
  if (!current || current->capacity < frames) {
    auto buffer = std::make_unique<Buffer>();
    buffer->samples[0] = std::make_unique<float[]>(static_cast<std::size_t>(frames));
    buffer->samples[1] = std::make_unique<float[]>(static_cast<std::size_t>(frames));
    buffer->capacity = frames;
    current = buffer.get();
    buffers.push_back(std::move(buffer));
  }
  // The count goes back to 0 before the pointer is published with release, so an audio thread that
  // acquires the new pointer also sees the count at 0.
  written.store(0, std::memory_order_release);
  active.store(current, std::memory_order_release);
}

void InputCapture::stop() {
  active.store(nullptr, std::memory_order_release);
}

const float* InputCapture::channel(int index) const {
  return current ? current->samples[index == 0 ? 0 : 1].get() : nullptr;
}

std::int64_t InputCapture::capacity() const {
  return current ? current->capacity : 0;
}

void InputCapture::record(const float* first, const float* second, std::int32_t frames) {
  recordFrames(first, second, frames);
}

void InputCapture::record(const double* first, const double* second, std::int32_t frames) {
  recordFrames(first, second, frames);
}

template <class Sample>
void InputCapture::recordFrames(const Sample* first, const Sample* second, std::int32_t frames) {
  Buffer* buffer = active.load(std::memory_order_acquire);
  if (!buffer || frames <= 0) return;
  const std::int64_t at = written.load(std::memory_order_relaxed);
  // Copies only into the room left: once the buffer is full, later calls record nothing, though
  // the capture stays active.
  const std::int64_t n = std::min<std::int64_t>(frames, buffer->capacity - at);
  if (n <= 0) return;
  float* a = buffer->samples[0].get() + at;
  float* b = buffer->samples[1].get() + at;
  for (std::int64_t i = 0; i < n; ++i) {
    a[i] = first ? static_cast<float>(first[i]) : 0.0f;
    b[i] = second ? static_cast<float>(second[i]) : 0.0f;
  }
  // Advances the count only if it still holds the value read at the start. If start reset it
  // meanwhile (for example at 1000 back to 0), the exchange fails and the late frames are not
  // counted into the new capture.
  std::int64_t expected = at;
  written.compare_exchange_strong(expected, at + n, std::memory_order_release,
                                  std::memory_order_relaxed);
}

}  // namespace qln::alignment
