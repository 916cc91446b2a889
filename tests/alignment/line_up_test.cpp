// The line-up's two halves without an editor: what the audio thread records (only while a
// capture runs, at most its room, nothing from a call that began before a restart), and the
// editor-thread steps: bounded slices, the end after enough signal, after all the room is
// heard or after waiting in vain, and cancelling. One case runs the two threads for real.
#include "effects/alignment/line_up.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "test_signals.h"

namespace qln::alignment {
namespace {

using testing::Material;
using testing::SecondMicrophone;

TEST(InputCapture, RecordsOnlyWhileRunningAndWithinItsRoom) {
  InputCapture capture;
  const std::vector<float> a = {1, 2, 3, 4, 5}, b = {-1, -2, -3, -4, -5};
  capture.record(a.data(), b.data(), 5);  // before any start: nowhere to go
  EXPECT_EQ(capture.recorded(), 0);

  capture.start(8);
  capture.record(a.data(), b.data(), 5);
  capture.record(a.data(), nullptr, 5);  // only 3 fit; a missing input records silence
  EXPECT_EQ(capture.recorded(), 8);
  EXPECT_EQ(std::vector<float>(capture.channel(0), capture.channel(0) + 8),
            (std::vector<float>{1, 2, 3, 4, 5, 1, 2, 3}));
  EXPECT_EQ(std::vector<float>(capture.channel(1), capture.channel(1) + 8),
            (std::vector<float>{-1, -2, -3, -4, -5, 0, 0, 0}));

  capture.stop();
  const std::vector<double> d = {0.5, 0.25};
  capture.record(d.data(), d.data(), 2);
  EXPECT_EQ(capture.recorded(), 8);

  // A restart begins at 0 in the same memory; a larger one gets more.
  capture.start(4);
  EXPECT_EQ(capture.capacity(), 8);
  capture.record(d.data(), d.data(), 2);
  EXPECT_EQ(capture.recorded(), 2);
  EXPECT_EQ(capture.channel(1)[1], 0.25f);
  capture.start(100);
  EXPECT_EQ(capture.capacity(), 100);
  EXPECT_EQ(capture.recorded(), 0);
}

// Feeds `frames` of the pair to the capture in blocks, a step after each block; answers the
// steps taken until the line-up ended (or -1).
int playAndStep(LineUp& lineUp, InputCapture& capture, const testing::ChannelPair& pair,
                std::uint32_t& now) {
  const std::size_t block = 256;
  int steps = 0;
  for (std::size_t at = 0; at + block <= pair.first.size(); at += block) {
    capture.record(pair.first.data() + at, pair.second.data() + at, block);
    const std::int64_t before = std::llround(lineUp.heardSeconds() * 48000.0);
    ++steps;
    lineUp.step(now += 5);
    const std::int64_t after = std::llround(lineUp.heardSeconds() * 48000.0);
    EXPECT_LE(after - before, LineUp::kFramesPerStep);
    if (lineUp.state() == LineUp::State::done) return steps;
  }
  while (lineUp.state() == LineUp::State::listening && steps < 10000) {
    ++steps;
    lineUp.step(now += 5);
  }
  return lineUp.state() == LineUp::State::done ? steps : -1;
}

TEST(LineUp, EndsAfterEnoughSignalAllTheRoomOrWaitingInVain) {
  InputCapture capture;
  LineUp lineUp(capture);
  std::uint32_t now = 1000;
  SecondMicrophone mic;
  mic.lag = -31;

  lineUp.start(48000.0, 480, now);
  EXPECT_EQ(lineUp.state(), LineUp::State::listening);
  EXPECT_TRUE(capture.running());
  ASSERT_GT(
      playAndStep(lineUp, capture,
                  testing::makePair(Material::pinkNoise, 48000.0, std::int64_t{48000} * 3, mic, 1),
                  now),
      0);
  EXPECT_FALSE(capture.running());
  EXPECT_EQ(lineUp.result().status, OffsetStatus::found);
  EXPECT_EQ(lineUp.result().lag, -31);
  // About a second of signal was enough: no more was taken from the capture.
  EXPECT_LT(lineUp.heardSeconds(), 1.5);

  // Silence on one side: it listens through the whole room (ten seconds of audio).
  testing::ChannelPair quiet =
      testing::makePair(Material::whiteNoise, 48000.0, std::int64_t{48000} * 11, mic, 2);
  std::fill(quiet.second.begin(), quiet.second.end(), 0.0f);
  lineUp.start(48000.0, 480, now);
  ASSERT_GT(playAndStep(lineUp, capture, quiet, now), 0);
  EXPECT_EQ(lineUp.result().status, OffsetStatus::silentChannel);
  EXPECT_NEAR(lineUp.heardSeconds(), LineUp::kListenSeconds, 0.01);

  // No audio at all: twenty seconds on the editor's clock.
  lineUp.start(48000.0, 480, now);
  lineUp.step(now + LineUp::kWaitMilliseconds - 1);
  EXPECT_EQ(lineUp.state(), LineUp::State::listening);
  lineUp.step(now + LineUp::kWaitMilliseconds);
  lineUp.step(now + LineUp::kWaitMilliseconds + 1);
  EXPECT_EQ(lineUp.state(), LineUp::State::done);
  EXPECT_EQ(lineUp.result().status, OffsetStatus::noSignal);

  // Cancelled: back to idle, the capture stopped.
  lineUp.start(48000.0, 480, now);
  lineUp.cancel();
  EXPECT_EQ(lineUp.state(), LineUp::State::idle);
  EXPECT_FALSE(capture.running());
}

// The audio thread records while the editor thread steps, starts again and cancels.
TEST(LineUp, AudioAndEditorThreadsTogether) {
  InputCapture capture;
  SecondMicrophone mic;
  mic.lag = 9;
  const testing::ChannelPair pair =
      testing::makePair(Material::whiteNoise, 48000.0, std::int64_t{48000} * 2, mic, 3);
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    std::size_t at = 0;
    while (!stop.load()) {
      capture.record(pair.first.data() + at, pair.second.data() + at, 128);
      at = (at + 128) % (pair.first.size() - 128);
      std::this_thread::yield();
    }
  });
  LineUp lineUp(capture);
  std::uint32_t now = 0;
  for (int round = 0; round < 3; ++round) {
    lineUp.start(48000.0, 480, now);
    while (lineUp.state() == LineUp::State::listening) {
      lineUp.step(now += 1);
      std::this_thread::yield();
    }
    // The audio wraps around its material, so the analysis sees a jump now and then; what
    // it reports must still be a decision, never a crash or a hang.
    EXPECT_EQ(lineUp.state(), LineUp::State::done);
  }
  lineUp.start(48000.0, 480, now);
  lineUp.step(now += 1);
  lineUp.cancel();
  stop.store(true);
  audio.join();
}

}  // namespace
}  // namespace qln::alignment
