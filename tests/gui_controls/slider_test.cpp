// The slider: where the handle is drawn for a value in each orientation, the three drag modes
// (jump, relative, knob-like), Shift for fine steps without a jump, the ends, Control-click,
// the wheel and the arrow keys, each gesture inside one edit bracket.
#include "gui/slider.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "gesture_fixture.h"
#include "gui/offscreen_context.h"
#include "shell/aeffect.h"

namespace qtest {
namespace {

using QGUI::CPosition;
using QGUI::CRectangle;
using QGUI::CSlider;

// The tag appears in the expected bracket strings as "begin 3" and "end 3".
constexpr std::int32_t kTag = 3;

// A vertical slider at (20, 0)-(40, 100) with a 20 x 20 handle over its whole height: the
// handle's top runs 80 pixels, from y 80 (minimum) to y 0 (maximum). A horizontal one at
// (100, 40)-(300, 60): the handle's left edge runs 180 pixels from x 100.
CSlider* makeSlider(std::int32_t style, QGUI::CControlListener* listener, QGUI::CBitmap* handle,
                    QGUI::CBitmap* background = nullptr) {
  // Positions 0 and 100 span the whole height. A 20-high handle therefore leaves the 80 pixels of
  // travel named above.
  if (style & CSlider::kVertical)
    return new CSlider(CRectangle(20, 0, 40, 100), listener, kTag, 0, 100, handle, background,
                       CPosition(), style);
  // Positions 0 and 200 span the width. The 20-wide handle leaves 180 pixels of travel from x 100.
  return new CSlider(CRectangle(100, 40, 300, 60), listener, kTag, 0, 200, handle, background,
                     CPosition(), style);
}

// Each case paints once and expects one unkeyed background draw and one keyed handle draw at
// handleRect. For a vertical slider at 0.5, the top is 80 - 0.5 * 80 = 40, giving (20, 40, 40,
// 60). With kTop at 0.25, the top is 0.25 * 80 = 20. For a horizontal slider with kRight at 0, the
// left edge is 100 + 180 = 280.
TEST(SliderPaint, TheHandleSitsAtTheValuesPlace) {
  // NaN is expected to place the handle as the minimum does.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::int32_t style;
    float value;
    CRectangle handle;
  };
  const std::int32_t vertical = CSlider::kVertical;
  const std::int32_t horizontal = CSlider::kHorizontal;
  const Case cases[] = {
      {"vertical minimum at the bottom", vertical, 0.0f, {20, 80, 40, 100}},
      {"vertical maximum at the top", vertical, 1.0f, {20, 0, 40, 20}},
      {"vertical middle", vertical, 0.5f, {20, 40, 40, 60}},
      {"vertical, minimum at the top", vertical | CSlider::kTop, 0.25f, {20, 20, 40, 40}},
      {"horizontal minimum at the left", horizontal, 0.0f, {100, 40, 120, 60}},
      {"horizontal maximum at the right", horizontal, 1.0f, {280, 40, 300, 60}},
      {"horizontal, minimum at the right", horizontal | CSlider::kRight, 0.0f, {280, 40, 300, 60}},
      {"above the range stays at the end", vertical, 3.0f, {20, 0, 40, 20}},
      {"below the range stays at the end", horizontal, -1.0f, {100, 40, 120, 60}},
      {"not a number shows the minimum", vertical, nan, {20, 80, 40, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* handle = new RecordingBitmap(20, 20);
    auto* background = new RecordingBitmap(200, 100);
    CSlider* slider = makeSlider(c.style, nullptr, handle, background);
    // The slider holds its own reference (the next test counts 2), so these releases leave the
    // bitmaps for the paint below.
    handle->release();
    background->release();
    // The expected background offset is (4, 6) whatever the value, so the offset is passed through
    // unchanged.
    slider->setBackgroundOffset(CPosition(4, 6));
    slider->setValue(c.value);
    EXPECT_EQ(slider->handleRect(), c.handle);
    // 400 pixels wide so that the horizontal slider, which reaches x 300, fits.
    auto* context = new QGUI::COffscreenContext(nullptr, 400, 100, QGUI::kBlackColor);
    slider->paint(context);
    context->release();
    ASSERT_EQ(background->draws.size(), 1u);
    EXPECT_FALSE(background->draws[0].keyed);
    EXPECT_EQ(background->draws[0].offset, CPosition(4, 6));
    ASSERT_EQ(handle->draws.size(), 1u);
    EXPECT_TRUE(handle->draws[0].keyed);
    EXPECT_EQ(handle->draws[0].rect, c.handle);
    slider->release();
  }
}

// The handle is 10 x 20 with travel from 10 to 90. At value 0 its bottom sits at 90, so its top is
// 70, and it is centred across the 20-wide slider at 20 + 5 = 25. With offset 2 and value 1, the
// top is 10 and the left edge is 20 + 2 = 22.
TEST(SliderPaint, AHandleOffsetReplacesCentring) {
  auto* handle = new RecordingBitmap(10, 20);
  CSlider slider(CRectangle(20, 0, 40, 100), nullptr, kTag, 10, 90, handle, nullptr);
  // Building the slider took a reference, raising the count from 1 to 2.
  EXPECT_EQ(handle->getNbReference(), 2);
  slider.setValue(0.0f);
  EXPECT_EQ(slider.handleRect(), CRectangle(25, 70, 35, 90)) << "centred, above maxPos";
  slider.setHandleOffset(2);
  slider.setValue(1.0f);
  EXPECT_EQ(slider.handleRect(), CRectangle(22, 10, 32, 30)) << "from minPos";
  // Dropping the handle gives the reference back. The paint below then runs with no handle, no
  // background and a null context.
  slider.setHandle(nullptr);
  EXPECT_EQ(handle->getNbReference(), 1);
  handle->release();
  slider.paint(nullptr);
}

class SliderTest : public GestureTest {
 protected:
  // Adds the slider to the frame with the fixture's listener, then sets the mode and start value.
  // It paints once and clears the records, so each case sees only its own gesture's calls.
  CSlider* slider(std::int32_t style, CSlider::Mode mode, float start) {
    auto* handle = new RecordingBitmap(20, 20);
    CSlider* s = add(makeSlider(style, &listener, handle));
    handle->release();
    s->setMode(mode);
    s->setValue(start);
    s->paint(nullptr);
    clearRecords();
    return s;
  }
};

// In touch mode the handle centre follows the pointer. Press y 20 puts the top at 10, giving (80 -
// 10) / 80 = 0.875, and y 60 gives 30 / 80 = 0.375. Relative mode counts movement at 80 pixels per
// range: 20 up adds 0.25. Knob mode needs 200 pixels: 50 up adds 0.25.
TEST_F(SliderTest, DragsFollowThePointerInEachMode) {
  const std::int32_t vertical = CSlider::kVertical;
  const std::int32_t horizontal = CSlider::kHorizontal;
  const std::uint32_t shift = kHeldLeft | kHeldShift;
  struct Case {
    const char* name;
    std::int32_t style;
    CSlider::Mode mode;
    float start;
    CPosition press;
    std::uint32_t pressHeld;
    std::vector<Move> moves;
    std::vector<float> reported;
  };
  const Case cases[] = {
      // The handle's centre goes to the pointer: y 20 puts its top at 10 of 80.
      {"touch: a press on the track jumps there",
       vertical,
       CSlider::kTouchMode,
       0.5f,
       {30, 20},
       kHeldLeft,
       {{30, 60}},
       {0.875f, 0.375f}},
      {"touch: a press on the handle grabs it",
       vertical,
       CSlider::kTouchMode,
       0.5f,
       {30, 55},
       kHeldLeft,
       {{30, 15}},
       {1.0f}},
      {"touch: beyond the end and back",
       vertical,
       CSlider::kTouchMode,
       0.5f,
       {30, 50},
       kHeldLeft,
       {{30, -100}, {30, 70}},
       {1.0f, 0.25f}},
      {"touch: with Shift at the press nothing jumps",
       vertical,
       CSlider::kTouchMode,
       0.5f,
       {30, 20},
       shift,
       {{30, 0, shift}},
       {0.525f}},
      {"relative: no jump, the movement counts",
       vertical,
       CSlider::kRelativeTouchMode,
       0.25f,
       {30, 90},
       kHeldLeft,
       {{30, 70}},
       {0.5f}},
      {"knob mode: 200 pixels cover the range",
       vertical,
       CSlider::kKnobMode,
       0.25f,
       {30, 90},
       kHeldLeft,
       {{30, 40}, {30, -10}},
       {0.5f, 0.75f}},
      {"Shift mid-drag: slower from there, no jump",
       vertical,
       CSlider::kRelativeTouchMode,
       0.25f,
       {30, 90},
       kHeldLeft,
       {{30, 70}, {30, 60, shift}, {30, 20, shift}, {30, 10, kHeldLeft}, {30, 2, kHeldLeft}},
       {0.5f, 0.625f, 0.675f, 0.6875f, 0.7875f}},
      {"horizontal: a press on the track jumps there",
       horizontal,
       CSlider::kTouchMode,
       0.0f,
       {200, 50},
       kHeldLeft,
       {{290, 50}, {400, 50}},
       {0.5f, 1.0f}},
      {"horizontal, minimum at the right",
       horizontal | CSlider::kRight,
       CSlider::kTouchMode,
       0.0f,
       {110, 50},
       kHeldLeft,
       {},
       {1.0f}},
      {"vertical, minimum at the top",
       vertical | CSlider::kTop,
       CSlider::kTouchMode,
       0.5f,
       {30, 10},
       kHeldLeft,
       {},
       {0.0f}},
      {"Control-click sets the default",
       vertical,
       CSlider::kTouchMode,
       0.0f,
       {30, 20},
       kHeldLeft | kHeldControl,
       {},
       {0.5f}},
  };
  // Every case expects exactly one bracket around the gesture. Each change is expected to find the
  // bracket record at "begin 3", that is, while the bracket is open.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSlider* s = slider(c.style, c.mode, c.start);
    const std::vector<float> values = drag(s, c.press, c.pressHeld, c.moves);
    ASSERT_EQ(values.size(), c.reported.size());
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.reported[i], 1e-5);
    EXPECT_EQ(hostCalls.brackets(), "begin 3, end 3");
    for (const std::string& b : bracketsAtChanges) EXPECT_EQ(b, "begin 3");
    frame()->removeChild(s, true);
  }
}

// A notch moves the value 0.1, and Shift makes it 0.01. Up and right raise the value; down and
// left lower it. Results are clamped at 0 and 1, and PageUp is declined with -1.
TEST_F(SliderTest, WheelAndArrowKeysStepByTheWheelIncrement) {
  struct Case {
    const char* name;
    float start;
    bool wheel;
    float distance;
    std::uint32_t held;  // for the wheel
    VstKeyCode key;
    std::int32_t answer;
    float end;
  };
  const Case cases[] = {
      {"a notch", 0.5f, true, 1.0f, 0, {}, 1, 0.6f},
      {"a notch towards the user", 0.5f, true, -1.0f, 0, {}, 1, 0.4f},
      {"Shift: a tenth", 0.5f, true, 1.0f, kHeldShift, {}, 1, 0.51f},
      {"at the maximum", 1.0f, true, 1.0f, 0, {}, 1, 1.0f},
      {"clamped at the minimum", 0.05f, true, -1.0f, 0, {}, 1, 0.0f},
      {"up", 0.5f, false, 0, 0, {0, VKEY_UP, 0}, 1, 0.6f},
      {"right", 0.5f, false, 0, 0, {0, VKEY_RIGHT, 0}, 1, 0.6f},
      {"down with Shift", 0.5f, false, 0, 0, {0, VKEY_DOWN, MODIFIER_SHIFT}, 1, 0.49f},
      {"left at the minimum", 0.0f, false, 0, 0, {0, VKEY_LEFT, 0}, 1, 0.0f},
      {"another key", 0.5f, false, 0, 0, {0, VKEY_PAGEUP, 0}, -1, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSlider* s = slider(CSlider::kVertical, CSlider::kTouchMode, c.start);
    if (c.wheel) {
      // Shift reaches the wheel only through the headless input state. It is cleared afterwards so
      // it does not leak into the next case.
      QGUI::platform::headless::setInputState(c.held);
      QGUI::CDrawContext* context = newWindowContext();
      EXPECT_TRUE(s->handleWheel(context, CPosition(30, 50), c.distance));
      context->release();
      QGUI::platform::headless::setInputState(0);
    } else {
      EXPECT_EQ(s->handleKeyDown(c.key), c.answer);
    }
    EXPECT_NEAR(s->getValue(), c.end, 1e-6);
    // Cases whose end equals their start are exactly those that must report no change and open no
    // bracket.
    const bool changed = c.end != c.start;
    EXPECT_EQ(listener.changes.size(), changed ? 1u : 0u);
    EXPECT_EQ(hostCalls.brackets(), changed ? "begin 3, end 3" : "");
    frame()->removeChild(s, true);
  }
}

// The same slider serves all cases. The third case sets modifierAnswer back to 0, so only the
// disabled mouse can be what blocks that press.
TEST_F(SliderTest, PressesThatStartNoGesture) {
  CSlider* s = slider(CSlider::kVertical, CSlider::kTouchMode, 0.0f);
  struct Case {
    const char* name;
    std::int32_t buttons;
    std::int32_t modifierAnswer;
    bool mouseEnabled;
  };
  const Case cases[] = {
      {"right button", QGUI::kButtonRight, 0, true},
      {"a modifier click the listener takes", QGUI::kButtonLeft | QGUI::kModifierShift, 1, true},
      {"mouse disabled", QGUI::kButtonLeft, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    listener.modifierAnswer = c.modifierAnswer;
    s->enableMouse(c.mouseEnabled);
    QGUI::CDrawContext* context = newWindowContext();
    s->mouseDown(context, CPosition(30, 20), c.buttons);
    context->release();
    EXPECT_EQ(s->getValue(), 0.0f);
    EXPECT_TRUE(listener.changes.empty());
    EXPECT_EQ(hostCalls.brackets(), "");
  }
}

}  // namespace
}  // namespace qtest
