// The vertical and horizontal switches and the rocker switch: the position a press and a drag
// select, the wheel (whole notches and their fractions) and the keys, each change inside one
// edit bracket, and the frame of the strip each shows.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "gesture_fixture.h"
#include "gui/horizontal_switch.h"
#include "gui/offscreen_context.h"
#include "gui/rocker_switch.h"
#include "gui/vertical_switch.h"
#include "shell/aeffect.h"

namespace qtest {
namespace {

using QGUI::CPosition;
using QGUI::CRectangle;

// The tag appears in the expected brackets as "begin 12" and "end 12".
constexpr std::int32_t kTag = 12;
// With four positions the values are 0, 1/3, 2/3 and 1, the position index divided by 3.
constexpr float kThird = 1.0f / 3.0f;
constexpr float kTwoThirds = 2.0f / 3.0f;

// Four positions of 20 pixels each: the vertical one from y 0, the horizontal one from x 100.
QGUI::CSwitchBase* makeSwitch(bool vertical, QGUI::CControlListener* listener,
                              QGUI::CBitmap* strip = nullptr) {
  // Four positions of 20 pixels span 80 pixels: y 0 to 80, or x 100 to 180.
  if (vertical)
    return new QGUI::CVerticalSwitch(CRectangle(20, 0, 40, 80), listener, kTag, 4, 20, strip);
  return new QGUI::CHorizontalSwitch(CRectangle(100, 40, 180, 60), listener, kTag, 4, 20, strip);
}

// A point `along` pixels from the switch's start, in the middle across it.
CPosition along(bool vertical, std::int32_t pixels) {
  // x 30 and y 50 are the middles of the two switches across their axes.
  return vertical ? CPosition(30, pixels) : CPosition(100 + pixels, 50);
}

class SwitchTest : public GestureTest {};

// The pixel offset divided by 20 gives the position. Press 25 is position 1, so 1/3, and 79 is
// position 3, so 1. The drag to 200 stays at 3 and reports nothing more. The press at 70 matches
// the start of 1.0, so only -40 reports.
TEST_F(SwitchTest, PressAndDragSelectThePositionUnderThePointer) {
  struct Case {
    const char* name;
    float start;
    std::int32_t press;  // pixels along the switch
    std::vector<std::int32_t> moves;
    std::uint32_t held;
    std::vector<float> reported;
  };
  const Case cases[] = {
      {"first part", 1.0f, 5, {}, kHeldLeft, {0.0f}},
      {"second part", 0.0f, 25, {}, kHeldLeft, {kThird}},
      {"last pixel", 0.0f, 79, {}, kHeldLeft, {1.0f}},
      {"the same position reports nothing", kThird, 30, {}, kHeldLeft, {}},
      {"a drag follows, held at the far end",
       0.0f,
       25,
       {45, 65, 200},
       kHeldLeft,
       {kThird, kTwoThirds, 1.0f}},
      {"before the start it stays at the first", 1.0f, 70, {-40}, kHeldLeft, {0.0f}},
      {"between positions counts from the nearest", 0.4f, 25, {}, kHeldLeft, {kThird}},
      {"Control-click sets the default", 1.0f, 25, {}, kHeldLeft | kHeldControl, {0.0f}},
  };
  for (bool vertical : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (vertical ? "vertical: " : "horizontal: ") << c.name);
      QGUI::CSwitchBase* sw = add(makeSwitch(vertical, &listener));
      sw->setValue(c.start);
      sw->paint(nullptr);
      clearRecords();
      std::vector<Move> moves;
      for (std::int32_t m : c.moves) {
        const CPosition p = along(vertical, m);
        // Every move carries the press's held state.
        moves.push_back({p.x, p.y, c.held});
      }
      const std::vector<float> values = drag(sw, along(vertical, c.press), c.held, moves);
      ASSERT_EQ(values.size(), c.reported.size());
      for (std::size_t i = 0; i < values.size(); ++i) EXPECT_FLOAT_EQ(values[i], c.reported[i]);
      // A bracket is expected even in the case that reports no value.
      EXPECT_EQ(hostCalls.brackets(), "begin 12, end 12");
      for (const std::string& b : bracketsAtChanges) EXPECT_EQ(b, "begin 12");
      frame()->removeChild(sw, true);
    }
  }
}

// Half notches add up: two of 0.5 step once, like one whole notch. Three notches from 1/3 stop at
// 1. End and Home each report, so two changes are expected.
TEST_F(SwitchTest, WheelAndKeysStepOnePosition) {
  struct Step {
    bool wheel;
    float distance;       // notches, for the wheel
    unsigned char virt;   // for a key
    std::int32_t answer;  // keys: 1 handled, -1 not
  };
  struct Case {
    const char* name;
    float start;
    std::vector<Step> steps;
    float end;
    std::size_t reports;
  };
  const auto wheel = [](float d) { return Step{true, d, 0, 1}; };
  const auto key = [](unsigned char v, std::int32_t answer = 1) {
    return Step{false, 0, v, answer};
  };
  // The key that moves to the next position, and the one that moves back, per orientation.
  for (bool vertical : {true, false}) {
    const unsigned char next = vertical ? VKEY_DOWN : VKEY_RIGHT;
    const unsigned char back = vertical ? VKEY_UP : VKEY_LEFT;
    // A key along the other axis is expected to be declined with -1.
    const unsigned char across = vertical ? VKEY_RIGHT : VKEY_DOWN;
    const Case cases[] = {
        {"a notch away from the user", kThird, {wheel(1)}, kTwoThirds, 1},
        {"a notch towards the user", kThird, {wheel(-1)}, 0.0f, 1},
        {"two half notches make one", kThird, {wheel(0.5f), wheel(0.5f)}, kTwoThirds, 1},
        {"three notches from the second go to the end", kThird, {wheel(3)}, 1.0f, 1},
        {"at the end nothing moves", 1.0f, {wheel(1)}, 1.0f, 0},
        {"next key", kThird, {key(next)}, kTwoThirds, 1},
        {"back key", kThird, {key(back)}, 0.0f, 1},
        {"back key at the first", 0.0f, {key(back)}, 0.0f, 0},
        {"Home and End", kThird, {key(VKEY_END), key(VKEY_HOME)}, 0.0f, 2},
        {"keys across the axis are not the switch's", kThird, {key(across, -1)}, kThird, 0},
        {"a character is not the switch's", kThird, {key(0, -1)}, kThird, 0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (vertical ? "vertical: " : "horizontal: ") << c.name);
      QGUI::CSwitchBase* sw = add(makeSwitch(vertical, &listener));
      sw->setValue(c.start);
      sw->paint(nullptr);
      clearRecords();
      for (const Step& s : c.steps) {
        if (s.wheel) {
          QGUI::CDrawContext* context = newWindowContext();
          EXPECT_TRUE(sw->handleWheel(context, along(vertical, 10), s.distance));
          context->release();
        } else {
          // A zero virtual key is sent as the character 'x' with no virtual code.
          const VstKeyCode code{s.virt == 0 ? 'x' : 0, s.virt, 0};
          EXPECT_EQ(sw->handleKeyDown(code), s.answer);
        }
      }
      EXPECT_FLOAT_EQ(sw->getValue(), c.end);
      EXPECT_EQ(listener.changes.size(), c.reports);
      // Builds one "begin 12, end 12" per expected report, joined by commas, or an empty string
      // for none. For example, two reports give "begin 12, end 12, begin 12, end 12".
      std::string brackets;
      for (std::size_t i = 0; i < c.reports; ++i)
        brackets += std::string(i ? ", " : "") + "begin 12, end 12";
      EXPECT_EQ(hostCalls.brackets(), brackets);
      frame()->removeChild(sw, true);
    }
  }
}

// The frame is the value times 3, rounded to the nearest position with halves going up: 0.5 gives
// 2 and 0.6 gives 2. Out-of-range values stay at the ends, and NaN gives 0. For both orientations
// the frames are expected 20 pixels apart downwards in the strip.
TEST_F(SwitchTest, ShowsTheFrameOfItsPosition) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float value;
    std::int32_t frame;
  };
  const Case cases[] = {{0.0f, 0}, {kThird, 1}, {0.5f, 2},  {0.6f, 2},
                        {1.0f, 3}, {2.0f, 3},   {-1.0f, 0}, {nan, 0}};
  for (bool vertical : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (vertical ? "vertical " : "horizontal ") << c.value);
      // 80 high holds four 20-pixel frames.
      auto* strip = new RecordingBitmap(80, 80);
      QGUI::CSwitchBase* sw = makeSwitch(vertical, nullptr, strip);
      strip->release();
      sw->setBackgroundOffset(CPosition(3, 5));
      sw->setValue(c.value);
      EXPECT_EQ(sw->position(), c.frame);
      auto* context = new QGUI::COffscreenContext(nullptr, 200, 100, QGUI::kBlackColor);
      sw->paint(context);
      context->release();
      ASSERT_EQ(strip->draws.size(), 1u);
      CRectangle bounds;
      sw->getBounds(bounds);
      EXPECT_EQ(strip->draws[0].rect, bounds);
      EXPECT_EQ(strip->draws[0].offset, CPosition(3, 5 + 20 * c.frame));
      EXPECT_TRUE(sw->isKindOf(vertical ? "CVerticalSwitch" : "CHorizontalSwitch"));
      EXPECT_FALSE(sw->isKindOf(vertical ? "CHorizontalSwitch" : "CVerticalSwitch"));
      sw->release();
    }
  }
}

// One position keeps everything at 0, even valueOfPosition(3). A count of 0 is expected to read
// back as 1. A zero-width switch must map a point to 0, and so must an empty range.
TEST(SwitchPositions, OnePositionAndAnEmptyRangeStayAtTheMinimum) {
  QGUI::CVerticalSwitch single(CRectangle(0, 0, 20, 20), nullptr, 0, 1, 20, nullptr);
  single.setValue(1.0f);
  EXPECT_EQ(single.position(), 0);
  EXPECT_EQ(single.positionAt(CPosition(5, 19)), 0);
  EXPECT_EQ(single.valueOfPosition(3), 0.0f);
  QGUI::CHorizontalSwitch none(CRectangle(0, 0, 20, 20), nullptr, 0, 0, 20, nullptr);
  EXPECT_EQ(none.getPositions(), 1);
  QGUI::CHorizontalSwitch flat(CRectangle(0, 0, 0, 20), nullptr, 0, 4, 20, nullptr);
  EXPECT_EQ(flat.positionAt(CPosition(0, 5)), 0) << "no width: no division by it";
  QGUI::CVerticalSwitch empty(CRectangle(0, 0, 20, 80), nullptr, 0, 4, 20, nullptr);
  empty.setMax(0.0f);
  empty.setValue(0.0f);
  EXPECT_EQ(empty.position(), 0);
}

// ---- rocker ---------------------------------------------------------------------------------

// Horizontal at (200, 20)-(260, 50), split at x 230; vertical at (300, 0)-(330, 60), split at
// y 30.
QGUI::CRockerSwitch* makeRocker(bool vertical, QGUI::CControlListener* listener,
                                QGUI::CBitmap* strip = nullptr) {
  // The number after the tag equals each rocker's height, and the paint test below expects
  // 30-pixel steps between frames.
  if (vertical)
    return new QGUI::CRockerSwitch(CRectangle(300, 0, 330, 60), listener, kTag, 60, strip,
                                   CPosition(), QGUI::CRockerSwitch::kVertical);
  return new QGUI::CRockerSwitch(CRectangle(200, 20, 260, 50), listener, kTag, 30, strip);
}

// A push reports -1 or 1, and the release reports 0, so the value ends at 0. Leaving the switch
// rests it at 0, and coming back pushes again.
TEST_F(SwitchTest, RockerIsPushedWhileHeldAndSpringsBack) {
  struct Case {
    const char* name;
    bool vertical;
    CPosition press;
    std::uint32_t pressHeld;
    std::vector<Move> moves;
    std::vector<float> reported;
  };
  const Case cases[] = {
      {"left half", false, {210, 35}, kHeldLeft, {}, {-1.0f, 0.0f}},
      {"right half", false, {250, 35}, kHeldLeft, {}, {1.0f, 0.0f}},
      {"the middle column is the right half", false, {230, 35}, kHeldLeft, {}, {1.0f, 0.0f}},
      {"from left to right while held",
       false,
       {210, 35},
       kHeldLeft,
       {{250, 35}},
       {-1.0f, 1.0f, 0.0f}},
      {"off the switch it rests", false, {210, 35}, kHeldLeft, {{210, 90}}, {-1.0f, 0.0f}},
      {"off and back on",
       false,
       {210, 35},
       kHeldLeft,
       {{210, 90}, {215, 30}},
       {-1.0f, 0.0f, -1.0f, 0.0f}},
      {"a quick click still pushes once", false, {250, 35}, 0, {}, {1.0f, 0.0f}},
      {"Control-click pushes like a click",
       false,
       {210, 35},
       kHeldLeft | kHeldControl,
       {},
       {-1.0f, 0.0f}},
      {"vertical: the upper half is more", true, {315, 10}, kHeldLeft, {}, {1.0f, 0.0f}},
      {"vertical: the lower half is less", true, {315, 50}, kHeldLeft, {}, {-1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QGUI::CRockerSwitch* rocker = add(makeRocker(c.vertical, &listener));
    clearRecords();
    // With nothing held, the left button is handed to the press directly. Otherwise -1 goes to
    // drag().
    const std::int32_t pressButtons = c.pressHeld == 0 ? QGUI::kButtonLeft : -1;
    EXPECT_EQ(drag(rocker, c.press, c.pressHeld, c.moves, pressButtons), c.reported);
    EXPECT_EQ(rocker->getValue(), 0.0f);
    EXPECT_EQ(hostCalls.brackets(), "begin 12, end 12");
    for (const std::string& b : bracketsAtChanges) EXPECT_EQ(b, "begin 12");
    frame()->removeChild(rocker, true);
  }
}

// Every wheel turn, even zero, is expected to return true. Zero reports nothing and opens no
// bracket. Each rocker takes only the two keys of its own axis.
TEST_F(SwitchTest, RockerWheelAndKeysPushOnceAndBack) {
  struct Case {
    const char* name;
    bool vertical;
    bool wheel;
    float distance;
    unsigned char virt;
    std::vector<float> reported;
  };
  const Case cases[] = {
      {"a notch away from the user", false, true, 1.0f, 0, {1.0f, 0.0f}},
      {"a notch towards the user", true, true, -0.5f, 0, {-1.0f, 0.0f}},
      {"no turn at all", false, true, 0.0f, 0, {}},
      {"right", false, false, 0, VKEY_RIGHT, {1.0f, 0.0f}},
      {"left", false, false, 0, VKEY_LEFT, {-1.0f, 0.0f}},
      {"up is not a horizontal rocker's", false, false, 0, VKEY_UP, {}},
      {"up on a vertical rocker", true, false, 0, VKEY_UP, {1.0f, 0.0f}},
      {"down on a vertical rocker", true, false, 0, VKEY_DOWN, {-1.0f, 0.0f}},
      {"left is not a vertical rocker's", true, false, 0, VKEY_LEFT, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QGUI::CRockerSwitch* rocker = add(makeRocker(c.vertical, &listener));
    clearRecords();
    if (c.wheel) {
      QGUI::CDrawContext* context = newWindowContext();
      EXPECT_TRUE(rocker->handleWheel(context, CPosition(210, 35), c.distance));
      context->release();
    } else {
      // The expected answer follows from whether the case reports anything.
      EXPECT_EQ(rocker->handleKeyDown(VstKeyCode{0, c.virt, 0}), c.reported.empty() ? -1 : 1);
    }
    EXPECT_EQ(reportedValues(), c.reported);
    EXPECT_EQ(hostCalls.brackets(), c.reported.empty() ? "" : "begin 12, end 12");
    frame()->removeChild(rocker, true);
  }
}

// Values down to -0.6 show frame 0, -0.4 to 0.4 show frame 1, 0.6 and up show frame 2, and NaN
// shows 1. Each frame sits 30 pixels below the last, starting from the offset (0, 4).
TEST(RockerPaint, ShowsTheFrameOfItsValue) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float value;
    std::int32_t frame;
  };
  const Case cases[] = {{-1.0f, 0}, {-0.6f, 0}, {-0.4f, 1}, {0.0f, 1},
                        {0.4f, 1},  {0.6f, 2},  {1.0f, 2},  {nan, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    auto* strip = new RecordingBitmap(60, 90);
    QGUI::CRockerSwitch rocker(CRectangle(200, 20, 260, 50), nullptr, kTag, 30, strip,
                               CPosition(0, 4));
    strip->release();
    EXPECT_EQ(rocker.getMin(), -1.0f);
    EXPECT_EQ(rocker.getMax(), 1.0f);
    rocker.setValue(c.value);
    auto* context = new QGUI::COffscreenContext(nullptr, 300, 100, QGUI::kBlackColor);
    rocker.paint(context);
    context->release();
    ASSERT_EQ(strip->draws.size(), 1u);
    EXPECT_EQ(strip->draws[0].rect, CRectangle(200, 20, 260, 50));
    EXPECT_EQ(strip->draws[0].offset, CPosition(0, 4 + 30 * c.frame));
  }
}

}  // namespace
}  // namespace qtest
