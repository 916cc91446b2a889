// The display controls: which strip frame a movie bitmap shows, the digits of a digit display,
// the lit part of a level meter and its fall per idle, and a text label's text and repaints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "gui/movie_bitmap.h"
#include "gui/offscreen_context.h"
#include "gui/special_digit.h"
#include "gui/text_label.h"
#include "gui/vu_meter.h"
#include "pixels.h"
#include "test_support.h"

namespace qtest {
namespace {

namespace hl = QGUI::platform::headless;
using QGUI::CPosition;
using QGUI::CRectangle;

// A quiet NaN is fed to each control below; the tests expect a defined frame, digit or lit area
// for it, never a propagated NaN.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Paints a control into a scratch context, as the frame does, so that its bitmaps record.
void paintOnce(QGUI::CView& view) {
  // The 400 by 200 context is large enough for every control in this file; painting into a real
  // context is what makes the recording bitmaps log their draws.
  auto* context = new QGUI::COffscreenContext(nullptr, 400, 200, QGUI::kBlackColor);
  view.paint(context);
  context->release();
}

TEST(MovieBitmap, ShowsTheFrameOfTheValuesPlaceInItsRange) {
  hl::reset();
  auto* strip = new RecordingBitmap(30, 30 * 11);
  QGUI::CMovieBitmap movie(CRectangle(5, 6, 35, 36), nullptr, 3, strip, CPosition(0, 0));
  // The movie keeps its own reference to the strip, so after the test gives its reference back the
  // pointer stays valid for reading the recorded draws.
  strip->release();
  // No frame count is passed to this constructor, yet the movie reports 11, which matches the
  // strip height 330 divided by the 30 px frame.
  ASSERT_EQ(movie.getFrameCount(), 11);
  struct Case {
    const char* name;
    float minimum, maximum, value;
    std::int32_t frame;
  };
  // The frame is the value's place in its range times the last frame index, rounded down and
  // clamped: 0.19 gives 1.9, so frame 1; 15 in 10..20 gives 0.5 x 10 = 5; above, below, NaN and an
  // empty range give 0 or 10.
  const Case cases[] = {
      {"minimum", 0.0f, 1.0f, 0.0f, 0},
      {"maximum", 0.0f, 1.0f, 1.0f, 10},
      {"middle", 0.0f, 1.0f, 0.5f, 5},
      {"rounded down, not to the nearest", 0.0f, 1.0f, 0.19f, 1},
      {"below the range", 0.0f, 1.0f, -3.0f, 0},
      {"above the range", 0.0f, 1.0f, 7.0f, 10},
      {"not a number", 0.0f, 1.0f, kNaN, 0},
      {"a range of its own", 10.0f, 20.0f, 15.0f, 5},
      {"an empty range", 1.0f, 1.0f, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    movie.setMin(c.minimum);
    movie.setMax(c.maximum);
    movie.setValue(c.value);
    // The draws are cleared per case, so the single draw checked below is this case's and not one
    // left over from an earlier paint.
    strip->draws.clear();
    paintOnce(movie);
    ASSERT_EQ(strip->draws.size(), 1u);
    EXPECT_EQ(strip->draws[0].rect, CRectangle(5, 6, 35, 36));
    // Frames are stacked vertically in the strip, so frame n is read from y = n x 30 and x stays
    // 0.
    EXPECT_EQ(strip->draws[0].offset, CPosition(0, c.frame * 30));
    EXPECT_FALSE(strip->draws[0].keyed);
    // A paint always leaves the movie clean, whichever frame it drew.
    EXPECT_FALSE(movie.isDirty());
  }
}

TEST(MovieBitmap, RepaintsOnlyWhenTheFrameChanges) {
  hl::reset();
  auto* strip = new RecordingBitmap(30, 30 * 11);
  QGUI::CMovieBitmap movie(CRectangle(0, 0, 30, 30), nullptr, 0, 11, 30, strip);
  strip->release();
  EXPECT_TRUE(movie.isDirty()) << "a new control is drawn once";
  movie.setValue(0.5f);
  paintOnce(movie);
  // 0.52 x 10 = 5.2 still rounds down to frame 5, the frame already painted, so the control stays
  // clean; 0.61 gives frame 6 and makes it dirty.
  movie.setValue(0.52f);
  EXPECT_FALSE(movie.isDirty()) << "same frame";
  movie.setValue(0.61f);
  EXPECT_TRUE(movie.isDirty());
  paintOnce(movie);
  movie.setDirty(true);
  EXPECT_TRUE(movie.isDirty()) << "the flag still forces a repaint";
}

TEST(SpecialDigit, DrawsEveryPlaceFromTheDigitStrip) {
  hl::reset();
  // The digit strip is 10 px wide with the ten digits stacked 16 px apart, so digit d is read from
  // y = d x 16.
  auto* digits = new RecordingBitmap(10, 16 * 10);
  struct Case {
    const char* name;
    std::int32_t count;
    float value;
    const char* shown;
  };
  const Case cases[] = {
      {"a number", 4, 1234.0f, "1234"},
      {"leading zeros", 4, 56.0f, "0056"},
      {"fractions are cut", 3, 9.99f, "009"},
      {"negative shows zero", 3, -5.0f, "000"},
      {"not a number shows zero", 2, kNaN, "00"},
      {"too large shows the largest", 3, 12345.0f, "999"},
      {"nine places, the largest", 9, 4e9f, "999999999"},
      {"more than nine places are nine", 12, 42.0f, "000000042"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The display is sized to count places of 10 px each; the expected rectangles below use the
    // length of the shown string, which is 9 for the twelve-place case.
    QGUI::CSpecialDigit display(CRectangle(20, 10, 20 + 10 * c.count, 26), nullptr, 0, 0, c.count,
                                nullptr, nullptr, 10, 16, digits);
    display.setValue(c.value);
    digits->draws.clear();
    paintOnce(display);
    std::string shown;
    for (std::size_t i = 0; i < digits->draws.size(); ++i) {
      const auto& d = digits->draws[i];
      // The digit is recovered from the strip offset it was drawn from.
      shown += static_cast<char>('0' + d.offset.y / 16);
      // Draw i lands i places from the right edge, so the ones digit comes first and sits at the
      // rightmost place.
      EXPECT_EQ(
          d.rect,
          CRectangle(
              CPosition(20 + 10 * static_cast<std::int32_t>(std::strlen(c.shown) - 1 - i), 10), 10,
              16))
          << "digit " << i << " (drawn from the right)";
    }
    // Reversing is needed because the places are drawn from the ones upward.
    std::reverse(shown.begin(), shown.end());
    EXPECT_EQ(shown, c.shown);
  }
  // The test's own reference keeps the strip alive across the displays made and destroyed in the
  // loop; it is released only after the last one.
  digits->release();
}

TEST(SpecialDigit, PlacesDigitsWhereTheyAreGiven) {
  hl::reset();
  auto* digits = new RecordingBitmap(10, 160);
  const std::int32_t xs[] = {100, 50};
  const std::int32_t ys[] = {5, 40};
  // The display starts at 71. The position arrays list the tens place first: the tens digit is
  // drawn at (100, 5), the ones digit at (50, 40).
  QGUI::CSpecialDigit display(CRectangle(0, 0, 200, 60), nullptr, 0, 71, 2, xs, ys, 10, 16, digits);
  digits->release();
  paintOnce(display);
  ASSERT_EQ(digits->draws.size(), 2u);
  EXPECT_EQ(digits->draws[0].rect, CRectangle(50, 40, 60, 56));  // ones
  EXPECT_EQ(digits->draws[0].offset, CPosition(0, 16));
  EXPECT_EQ(digits->draws[1].rect, CRectangle(100, 5, 110, 21));  // tens
  EXPECT_EQ(digits->draws[1].offset, CPosition(0, 7 * 16));
  // Two places give a maximum of 10² − 1 = 99.
  EXPECT_EQ(display.getMax(), 99.0f);
}

// ---- level meter --------------------------------------------------------------------------

class VuMeterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hl::reset();
    // Each test gets fresh on and off pictures, so their draw records start empty.
    on = new RecordingBitmap(100, 100);
    off = new RecordingBitmap(100, 100);
  }
  void TearDown() override {
    on->release();
    off->release();
  }
  // The lit rectangle drawn from the on picture at the next paint; empty when none was.
  CRectangle litAfterPaint(QGUI::CVuMeter& meter) {
    on->draws.clear();
    off->draws.clear();
    paintOnce(meter);
    // The off picture is drawn once over the whole meter, even when nothing is lit.
    EXPECT_EQ(off->draws.size(), 1u) << "the off picture is the whole meter";
    if (on->draws.empty()) return CRectangle();
    const auto& d = on->draws[0];
    CRectangle bounds;
    meter.getBounds(bounds);
    // The lit part is taken from the on picture at the same offset it has inside the meter, so the
    // lit pixels line up with the unlit ones behind them.
    EXPECT_EQ(d.offset, CPosition(d.rect.left - bounds.left, d.rect.top - bounds.top))
        << "the on picture is drawn from the same place as the meter's";
    return d.rect;
  }
  RecordingBitmap* on = nullptr;
  RecordingBitmap* off = nullptr;
};

TEST_F(VuMeterTest, LightsItsValueFromTheBottomOrTheLeft) {
  struct Case {
    const char* name;
    std::int32_t style, leds;
    float value;
    CRectangle lit;  // meter at (10, 20, 30, 120) or, horizontal, (10, 20, 110, 40)
  };
  using QGUI::CVuMeter;
  // Vertical meters light from the bottom, horizontal ones from the left. With 10 LEDs, 0.57 gives
  // 5.7 LEDs, rounded down to 5, which is half of the 100 px (top 70). With 4 LEDs, 0.74 gives
  // 2.96, rounded down to 2, which is half of the 100 px width (right 60).
  const Case cases[] = {
      {"vertical, half", CVuMeter::kVertical, 1, 0.5f, {10, 70, 30, 120}},
      {"vertical, full", CVuMeter::kVertical, 1, 1.0f, {10, 20, 30, 120}},
      {"vertical, above the range", CVuMeter::kVertical, 1, 3.0f, {10, 20, 30, 120}},
      {"vertical, ten LEDs round down", CVuMeter::kVertical, 10, 0.57f, {10, 70, 30, 120}},
      {"horizontal, a quarter", CVuMeter::kHorizontal, 1, 0.25f, {10, 20, 35, 40}},
      {"horizontal, four LEDs", CVuMeter::kHorizontal, 4, 0.74f, {10, 20, 60, 40}},
      {"nothing lit at zero", CVuMeter::kVertical, 1, 0.0f, {}},
      {"nothing lit for NaN", CVuMeter::kHorizontal, 1, kNaN, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool horizontal = c.style == CVuMeter::kHorizontal;
    QGUI::CVuMeter meter(horizontal ? CRectangle(10, 20, 110, 40) : CRectangle(10, 20, 30, 120), on,
                         off, c.leds, c.style);
    meter.setValue(c.value);
    EXPECT_EQ(litAfterPaint(meter), c.lit);
  }
}

TEST_F(VuMeterTest, RisesAtOnceAndFallsOneStepPerPaint) {
  QGUI::CVuMeter meter(CRectangle(0, 0, 20, 100), on, off, 1, QGUI::CVuMeter::kVertical);
  meter.setDecreaseStepValue(0.25f);
  meter.setValue(0.9f);
  // The meter is 100 px tall, so 0.9 lights from y = 10 to the bottom; a rise needs no steps.
  EXPECT_EQ(litAfterPaint(meter), CRectangle(0, 10, 20, 100));
  meter.setValue(0.1f);
  const std::int32_t tops[] = {35, 60, 85, 90};  // 0.65, 0.4, 0.15, then the value: 0.1
  for (std::int32_t top : tops) {
    SCOPED_TRACE(top);
    // Each paint takes one step of 0.25 down from the shown level while it is above the value, and
    // the meter stays dirty until the shown level reaches the value.
    EXPECT_TRUE(meter.isDirty()) << "still falling";
    EXPECT_EQ(litAfterPaint(meter), CRectangle(0, top, 20, 100));
  }
  // The last step stops at the value 0.1 instead of going on to −0.1, and the meter is then clean.
  EXPECT_FALSE(meter.isDirty()) << "at rest";
  meter.setValue(0.8f);
  EXPECT_EQ(litAfterPaint(meter), CRectangle(0, 20, 20, 100)) << "a rise shows at once";
}

// The frame's idle is what steps the fall: one step per idle of the host, none without.
class VuMeterIdleTest : public EditorFixture {};

TEST_F(VuMeterIdleTest, EachIdleOfTheEditorTakesOneStep) {
  auto* on = new RecordingBitmap(20, 100);
  auto* off = new RecordingBitmap(20, 100);
  // No style is passed here, and only the shown level is checked, not the lit rectangle.
  auto* meter = new QGUI::CVuMeter(CRectangle(10, 0, 30, 100), on, off, 1);
  on->release();
  off->release();
  meter->setDecreaseStepValue(0.2f);
  frame()->addChild(meter);
  // The frame now holds the meter, so the test's pointer stays valid after its own reference is
  // released.
  meter->release();
  meter->setValue(1.0f);
  // Painting through the window makes the shown level 1.0 before the value drops to 0.
  hl::paintNow(frameNative(), {0, 0, 400, 100});
  meter->setValue(0.0f);
  std::vector<float> shown;
  for (int i = 0; i < 7; ++i) {
    editor->idle();
    shown.push_back(meter->getShownLevel());
  }
  // Each idle takes one 0.2 step; the level stops at 0 and further idles leave it there.
  const float expected[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.0f, 0.0f};
  // The tolerance covers float error from repeatedly subtracting 0.2, which does not land exactly
  // on these decimals.
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(shown[i], expected[i], 1e-5) << "idle " << i;
}

// ---- text label ---------------------------------------------------------------------------

TEST(TextLabel, KeepsItsOwnCopyAndRepaintsOnlyOnAChange) {
  hl::reset();
  char caller[16] = "Gain";
  QGUI::CTextLabel label(CRectangle(0, 0, 80, 20), caller);
  // Changing the caller's buffer after construction must not change the label, since the label
  // keeps its own copy.
  std::strcpy(caller, "changed");
  EXPECT_STREQ(label.getText(), "Gain");
  // A paint with no context still clears the dirty flag.
  label.paint(nullptr);
  ASSERT_FALSE(label.isDirty());
  label.setText("Gain");
  EXPECT_FALSE(label.isDirty()) << "the same text";
  label.setText("Mix");
  EXPECT_TRUE(label.isDirty());
  label.paint(nullptr);
  // A null text becomes the empty string, and since it differs from "Mix" the label is dirty.
  label.setText(nullptr);
  EXPECT_STREQ(label.getText(), "");
  EXPECT_TRUE(label.isDirty());
  const std::string longText(400, 'x');
  label.setText(longText.c_str());
  // The 400 characters are cut to 255.
  EXPECT_EQ(std::strlen(label.getText()), 255u) << "cut to the buffer";
  // The label answers as a kind of parameter display.
  EXPECT_TRUE(label.isKindOf("CParamDisplay"));
}

TEST(TextLabel, DrawsItsTextNotItsValueInsideItsBounds) {
  hl::reset();
  QGUI::CTextLabel label(CRectangle(10, 10, 110, 30), "Delay time");
  label.setFontColor({0, 255, 0, 255});
  // The value 0.75 is set only to show that the label draws its text and not the value.
  label.setValue(0.75f);
  auto* context = new QGUI::COffscreenContext(nullptr, 200, 60, QGUI::kBlackColor);
  label.paint(context);
  // The drawn text is found as the bounding box of the green pixels in the whole context.
  const CRectangle text = boundingBox(context, CRectangle(0, 0, 200, 60), mostlyGreen);
  context->release();
  EXPECT_FALSE(text.isEmpty()) << "no text drawn";
  EXPECT_GE(text.left, 10);
  EXPECT_LE(text.right, 110);
  EXPECT_GT(text.width(), 40) << "ten characters, not the value's four";
}

}  // namespace
}  // namespace qtest
