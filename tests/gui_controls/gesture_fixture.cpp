// The fixture of the button, switch and slider tests.
#include "gesture_fixture.h"

#include "gui/platform/headless/headless.h"
#include "gui/platform/window.h"

namespace qtest {

namespace hl = QGUI::platform::headless;

namespace {

// Closes as the delay editor does: the frame is marked closed and its reference given back, so
// that a press in progress finishes on a frame that is still whole.
class ReleasingEditor : public testsupport::TestEditor {
 public:
  using TestEditor::TestEditor;
  void close() override {
    QGUI::CFrame* closing = AEffGUIEditor::frame;
    if (!closing) return;
    AEffGUIEditor::frame = nullptr;
    closing->setOpenFlag(false);
    closing->release();
  }
};

}  // namespace

void GestureTest::SetUp() {
  HeadlessTest::SetUp();
  hostCalls.answer = 1;
  host = hostWindow(kHostX, kHostY, 400, 100);
  effect = new testsupport::TestEffect();
  editor = new ReleasingEditor(effect);
  editor->open(host);
  hostCalls.calls.clear();
  listener.onChange = [this](QGUI::CControl*) {
    bracketsAtChanges.push_back(hostCalls.brackets());
  };
}

void GestureTest::TearDown() {
  hostCalls.onCall = nullptr;
  editor->close();
  delete effect;
  HeadlessTest::TearDown();
}

QGUI::CFrame* GestureTest::frame() const {
  return editor->frame();
}

void GestureTest::clearRecords() {
  listener.changes.clear();
  bracketsAtChanges.clear();
  hostCalls.calls.clear();
}

QGUI::CDrawContext* GestureTest::newWindowContext() {
  return new QGUI::CDrawContext(frame(), nullptr, frame()->getFrameWindow());
}

std::vector<float> GestureTest::drag(QGUI::CControl* control, QGUI::CPosition press,
                                     std::uint32_t pressHeld, const std::vector<Move>& moves,
                                     std::int32_t pressButtons) {
  // What an earlier press left scripted (one that tracked nothing) happens first.
  while (hl::pendingInputSteps() > 0) hl::advanceTicks(1000);
  const std::uint32_t t0 = QGUI::platform::tickCount();
  hl::setInputState(pressHeld);
  hl::setCursorPosition(kHostX + press.x, kHostY + press.y);
  std::uint32_t t = t0;
  for (const Move& m : moves) {
    t += 20;
    hl::scheduleCursor(t, kHostX + m.x, kHostY + m.y);
    hl::scheduleState(t, m.held);
  }
  hl::scheduleState(t + 20, 0);
  QGUI::CDrawContext* context = newWindowContext();
  control->mouseDown(context, press, pressButtons);
  context->release();
  EXPECT_FALSE(hl::inputPollLimitReached()) << "the drag did not end by itself";
  hl::setInputState(0);
  return reportedValues();
}

void GestureTest::pressThroughWindow(QGUI::CPosition press) {
  hl::setCursorPosition(kHostX + press.x, kHostY + press.y);
  hl::pressButton(QGUI::platform::nativeWindow(frame()->getFrameWindow()), press.x, press.y);
}

void GestureTest::closeEditor() {
  editor->close();
}

std::vector<float> GestureTest::reportedValues() const {
  std::vector<float> values;
  values.reserve(listener.changes.size());
  for (const ValueChange& c : listener.changes) values.push_back(c.value);
  return values;
}

}  // namespace qtest
