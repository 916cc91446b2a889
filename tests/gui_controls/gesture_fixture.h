// The fixture of the button, switch and slider tests: an open editor whose close lets go of the
// frame the way the delay editor does (a press being handled keeps it alive), a recording
// listener, and scripted presses and drags on the headless back end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/control.h"
#include "gui/platform/input.h"
#include "test_support.h"

namespace qtest {

constexpr std::uint32_t kHeldLeft = QGUI::platform::physicalLeftButton;
constexpr std::uint32_t kHeldShift = QGUI::platform::shiftKey;
constexpr std::uint32_t kHeldControl = QGUI::platform::controlKey;

// One step of a scripted drag: the pointer moves to a frame position, with these buttons and
// modifiers held from then on.
struct Move {
  std::int32_t x, y;
  std::uint32_t held = kHeldLeft;
};

class GestureTest : public testsupport::HeadlessTest {
 protected:
  static constexpr std::int32_t kHostX = 100;
  static constexpr std::int32_t kHostY = 200;

  void SetUp() override;
  void TearDown() override;

  QGUI::CFrame* frame() const;
  // Adds a control to the frame (which owns it) in a clean, painted state.
  template <class Control>
  Control* add(Control* control) {
    frame()->addChild(control);
    control->paint(nullptr);
    return control;
  }
  // Forgets the listener's and the host's records.
  void clearRecords();

  // Presses at press (frame coordinates) with pressHeld, moves through moves 20 ms apart and
  // releases everything 20 ms after the last move; the press goes straight to the control.
  // pressButtons: what the press message carries (-1: read at the press). Answers the values
  // the listener saw.
  std::vector<float> drag(QGUI::CControl* control, QGUI::CPosition press, std::uint32_t pressHeld,
                          const std::vector<Move>& moves, std::int32_t pressButtons = -1);
  // Presses through the frame's window, as the window system delivers a press.
  void pressThroughWindow(QGUI::CPosition press);
  // The host's editor close.
  void closeEditor();
  QGUI::CDrawContext* newWindowContext();
  std::vector<float> reportedValues() const;

  QGUI::platform::NativeWindow host = nullptr;
  testsupport::TestEffect* effect = nullptr;
  testsupport::TestEditor* editor = nullptr;  // owned by the effect
  RecordingListener listener;
  // The edit brackets the host had seen at each change the listener heard of.
  std::vector<std::string> bracketsAtChanges;
};

}  // namespace qtest
