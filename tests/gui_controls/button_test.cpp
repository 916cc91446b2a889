// The on/off, kick and movie buttons: what a click, a drag off and back on, a quick click and a
// Control-click report, each inside one edit bracket; Space, Return and Enter; the frame of the
// strip each shows.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gesture_fixture.h"
#include "gui/kick_button.h"
#include "gui/movie_button.h"
#include "gui/offscreen_context.h"
#include "gui/on_off_button.h"
#include "shell/aeffect.h"

namespace qtest {
namespace {

namespace hl = QGUI::platform::headless;
using QGUI::CPosition;
using QGUI::CRectangle;

// Every bracket the host is expected to record in this file, such as "begin 7, end 7", carries
// this tag, so a change here means changing those strings too.
constexpr std::int32_t kTag = 7;
// Every button sits at (20, 20)-(60, 50); (40, 35) is on it, (200, 35) well off it.
const CRectangle kBounds(20, 20, 60, 50);
// kOn lies inside kBounds, so every gesture and wheel in this file starts on the button.
constexpr CPosition kOn{40, 35};
// kOff is far outside kBounds; kBack is back on the button at a point other than kOn, so returning
// to it is a real move.
constexpr Move kOff{200, 35};
constexpr Move kBack{41, 35};

// The tests run each table over all three kinds, so a new kind needs an entry in kindName and in
// makeButton.
enum class Kind { onOff, kick, movie };

// Returns the class name, which serves both as trace text and as the name the button's isKindOf
// must accept.
const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::onOff:
      return "COnOffButton";
    case Kind::kick:
      return "CKickButton";
    case Kind::movie:
      return "CMovieButton";
  }
  // Only a Kind value outside the three named ones gets here.
  return "";
}

// All three share kBounds and kTag; the strip may be null, as in the gesture and key tests. The
// movie button's 30 matches the 30-pixel step in ShowsTheFrameOfItsState, where its on frame is
// read at 7 + 30 = 37.
QGUI::CControl* makeButton(Kind kind, QGUI::CControlListener* listener, QGUI::CBitmap* strip) {
  switch (kind) {
    case Kind::onOff:
      return new QGUI::COnOffButton(kBounds, listener, kTag, strip);
    case Kind::kick:
      return new QGUI::CKickButton(kBounds, listener, kTag, strip);
    case Kind::movie:
      return new QGUI::CMovieButton(kBounds, listener, kTag, 30, strip, CPosition(0, 0));
  }
  return nullptr;
}

// The fixture supplies the listener, the host records, drag, reportedValues and bracketsAtChanges
// used below.
class ButtonTest : public GestureTest {};

TEST_F(ButtonTest, PressesAndDragsReportInsideOneBracket) {
  // start is set before the gesture, pressHeld is what is held at the press, moves is the pointer
  // path after it, reported is every value the listener hears in order, and end is the value left
  // behind.
  struct Case {
    const char* name;
    Kind kind;
    float start;
    std::uint32_t pressHeld;
    std::vector<Move> moves;
    std::vector<float> reported;
    float end;
  };
  const Case cases[] = {
      {"on/off: a click turns it on", Kind::onOff, 0.0f, kHeldLeft, {}, {1.0f}, 1.0f},
      {"on/off: a click turns it off", Kind::onOff, 1.0f, kHeldLeft, {}, {0.0f}, 0.0f},
      {"on/off: 0.7 counts as on", Kind::onOff, 0.7f, kHeldLeft, {}, {0.0f}, 0.0f},
      {"on/off: 0.3 counts as off", Kind::onOff, 0.3f, kHeldLeft, {}, {1.0f}, 1.0f},
      {"on/off: a drag changes nothing more", Kind::onOff, 0.0f, kHeldLeft, {kOff}, {1.0f}, 1.0f},
      {"on/off: Control-click sets the default (off)",
       Kind::onOff,
       1.0f,
       kHeldLeft | kHeldControl,
       {},
       {0.0f},
       0.0f},
      {"kick: a click is 1, then 0", Kind::kick, 0.0f, kHeldLeft, {}, {1.0f, 0.0f}, 0.0f},
      {"kick: a quick click released before it was handled",
       Kind::kick,
       0.0f,
       0,
       {},
       {1.0f, 0.0f},
       0.0f},
      {"kick: off the button it is released",
       Kind::kick,
       0.0f,
       kHeldLeft,
       {kOff},
       {1.0f, 0.0f},
       0.0f},
      {"kick: back on, pressed again",
       Kind::kick,
       0.0f,
       kHeldLeft,
       {kOff, kBack},
       {1.0f, 0.0f, 1.0f, 0.0f},
       0.0f},
      {"kick: Control-click kicks",
       Kind::kick,
       0.0f,
       kHeldLeft | kHeldControl,
       {},
       {1.0f, 0.0f},
       0.0f},
      {"movie: a click toggles", Kind::movie, 0.0f, kHeldLeft, {}, {1.0f}, 1.0f},
      {"movie: off the button the click is taken back",
       Kind::movie,
       0.0f,
       kHeldLeft,
       {kOff},
       {1.0f, 0.0f},
       0.0f},
      {"movie: back on, toggled again",
       Kind::movie,
       1.0f,
       kHeldLeft,
       {kOff, kBack},
       {0.0f, 1.0f, 0.0f},
       0.0f},
      {"movie: Control-click sets the default",
       Kind::movie,
       1.0f,
       kHeldLeft | kHeldControl,
       {},
       {0.0f},
       0.0f},
  };
  // Each case builds and removes its own button, so no value or focus carries over between cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QGUI::CControl* button = add(makeButton(c.kind, &listener, nullptr));
    // Painting after setValue makes the start value the one last painted, and clearRecords then
    // drops the setup's calls, so only the gesture's own calls are compared.
    button->setValue(c.start);
    button->paint(nullptr);
    clearRecords();
    // A press released before it is handled still carries its button.
    const std::int32_t pressButtons = c.pressHeld == 0 ? QGUI::kButtonLeft : -1;
    EXPECT_EQ(drag(button, kOn, c.pressHeld, c.moves, pressButtons), c.reported);
    EXPECT_EQ(button->getValue(), c.end);
    // However many values a gesture reports (four for a kick dragged off and back on), the host
    // sees a single begin/end pair around it.
    EXPECT_EQ(hostCalls.brackets(), "begin 7, end 7");
    // Each change is heard while the bracket is open: begin is already recorded and end is not.
    for (const std::string& b : bracketsAtChanges) EXPECT_EQ(b, "begin 7");
    // The press leaves the focus on the button.
    EXPECT_EQ(frame()->focusView(), button);
    frame()->removeChild(button, true);
  }
}

// Space, Return and Enter each press once and report what a click reports; arrow keys, letters and
// the wheel are passed on without reporting or bracketing.
TEST_F(ButtonTest, KeysPressTheFocusedButton) {
  struct Case {
    Kind kind;
    std::vector<float> reported;
  };
  const Case cases[] = {
      {Kind::onOff, {1.0f}},
      {Kind::kick, {1.0f, 0.0f}},
      {Kind::movie, {1.0f}},
  };
  for (const Case& c : cases) {
    for (unsigned char virt : {VKEY_SPACE, VKEY_RETURN, VKEY_ENTER}) {
      SCOPED_TRACE(testing::Message() << kindName(c.kind) << " key " << int(virt));
      QGUI::CControl* button = add(makeButton(c.kind, &listener, nullptr));
      clearRecords();
      // handleKeyDown answers 1 for a key it used and -1 for one it passes on.
      EXPECT_EQ(button->handleKeyDown(VstKeyCode{0, virt, 0}), 1);
      EXPECT_EQ(reportedValues(), c.reported);
      EXPECT_EQ(hostCalls.brackets(), "begin 7, end 7");
      clearRecords();
      EXPECT_EQ(button->handleKeyDown(VstKeyCode{0, VKEY_UP, 0}), -1);
      EXPECT_EQ(button->handleKeyDown(VstKeyCode{'a', 0, 0}), -1);
      // handleWheel needs a draw context, made here and released once the call returns.
      QGUI::CDrawContext* context = newWindowContext();
      EXPECT_FALSE(button->handleWheel(context, kOn, 1.0f)) << "the wheel is the host's";
      context->release();
      EXPECT_TRUE(listener.changes.empty());
      EXPECT_EQ(hostCalls.brackets(), "");
      EXPECT_TRUE(button->acceptsFocus());
      frame()->removeChild(button, true);
    }
  }
}

// On/off and kick draw row 0 or row 30, the height of kBounds; 0.5 already counts as on and NaN as
// off. The movie button adds its background offset to its rows.
TEST_F(ButtonTest, ShowsTheFrameOfItsState) {
  struct Case {
    const char* name;
    Kind kind;
    float value;
    std::int32_t row;  // source y of the frame drawn
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"on/off off", Kind::onOff, 0.0f, 0},
      {"on/off on", Kind::onOff, 1.0f, 30},
      {"on/off middle is on", Kind::onOff, 0.5f, 30},
      {"on/off NaN is off", Kind::onOff, nan, 0},
      {"kick at rest", Kind::kick, 0.0f, 0},
      {"kick pressed", Kind::kick, 1.0f, 30},
      {"movie off", Kind::movie, 0.0f, 7},
      {"movie on", Kind::movie, 1.0f, 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A 40-by-60 strip holds two 30-pixel frames.
    auto* strip = new RecordingBitmap(40, 60);
    QGUI::CControl* button = makeButton(c.kind, nullptr, strip);
    strip->release();
    // Only the movie button gets the offset, so its rows are 7 and 37.
    if (c.kind == Kind::movie) button->setBackgroundOffset(CPosition(0, 7));
    button->setValue(c.value);
    auto* context = new QGUI::COffscreenContext(nullptr, 100, 100, QGUI::kBlackColor);
    button->paint(context);
    // The first paint must draw unkeyed and the second, after setTransparent, keyed; both draws
    // are recorded on the strip.
    button->setTransparent(true);
    button->paint(context);
    context->release();
    ASSERT_EQ(strip->draws.size(), 2u);
    EXPECT_FALSE(strip->draws[0].keyed);
    EXPECT_TRUE(strip->draws[1].keyed);
    EXPECT_EQ(strip->draws[0].rect, kBounds);
    EXPECT_EQ(strip->draws[0].offset, CPosition(0, c.row));
    // A NaN value never equals the value painted; the base's rule keeps it dirty.
    if (c.value == c.value) {
      EXPECT_FALSE(button->isDirty());
    }
    EXPECT_TRUE(button->isKindOf(kindName(c.kind)));
    EXPECT_TRUE(button->isKindOf("CControl"));
    // The button was never added to a frame, so this release is what frees it.
    button->release();
  }
}

}  // namespace
}  // namespace qtest
