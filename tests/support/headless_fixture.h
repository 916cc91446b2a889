// The fixtures of the GUI tests on the headless back end: HeadlessTest starts and ends every
// test from a reset back end with a fresh recording host; EditorFixture adds a host window with
// an open test editor whose frame fills it. Linux builds only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "gui/draw_context.h"
#include "gui/frame.h"
#include "gui/platform/headless/headless.h"
#include "gui/platform/platform_types.h"
#include "pictures.h"
#include "recording_host.h"
#include "test_editor.h"
#include "test_effect.h"

namespace testsupport {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { resetAll(); }
  void TearDown() override { resetAll(); }

  // The headless windows, input, clock, drawing platform and text entries, the recording host,
  // the knob mode, the swapped-buttons flag and the toolkit's module, all back to the start.
  void resetAll();

  // A top-level host window at (left, top) of the given size, without border or caption.
  static QGUI::platform::NativeWindow hostWindow(std::int32_t left, std::int32_t top,
                                                 std::int32_t width, std::int32_t height,
                                                 QGUI::platform::NativeWindow parent = nullptr,
                                                 const char* className = "HostWindow",
                                                 bool caption = false);

  // What the effects made with RecordingHost::callback reach.
  RecordingHost hostCalls;
};

// The pixels of a headless window, for a picture of a failing check.
Picture captureWindow(QGUI::platform::NativeWindow window);

// Host window at kHostX, kHostY on the screen with an open editor whose frame fills it; the host
// answers 1 to every request but the version, and its record starts empty after the open.
class EditorFixture : public HeadlessTest {
 protected:
  static constexpr std::int32_t kHostX = 100;
  static constexpr std::int32_t kHostY = 200;

  void SetUp() override;
  void TearDown() override;

  // A context on the frame window, as the frame makes one for a press.
  QGUI::CDrawContext* newWindowContext();
  // Puts the pointer at a frame position.
  void pointAt(std::int32_t x, std::int32_t y);
  // Schedules the pointer to a frame position at a tick.
  void pointAtTick(std::uint32_t tick, std::int32_t x, std::int32_t y);

  QGUI::CFrame* frame() { return editor->frame(); }
  // The frame's own window as the window system knows it.
  QGUI::platform::NativeWindow frameNative();

  QGUI::platform::NativeWindow host = nullptr;
  TestEffect* effect = nullptr;
  TestEditor* editor = nullptr;  // owned by the effect
};

}  // namespace testsupport
