// The controls that take clicks without a drag: the auto animation (switched by clicks, stepped
// by the frame's idle and clock) and the splash screen (opened by a click, closed by the next
// click anywhere or Escape, and closed safely when the editor goes away).
#include <gtest/gtest.h>

#include <vector>

#include "gui/auto_animation.h"
#include "gui/splash_screen.h"
#include "test_support.h"

namespace qtest {
namespace {

namespace hl = QGUI::platform::headless;
using QGUI::CPosition;
using QGUI::CRectangle;

constexpr std::uint32_t kLeft = QGUI::platform::physicalLeftButton;

class ClickControlTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    listener.onChange = [this](QGUI::CControl* c) {
      valuesAtChanges.push_back(c->getValue());
      bracketsAtChanges.push_back(hostCalls.brackets());
    };
  }
  // A click at a frame position, released before it is handled.
  void click(std::int32_t x, std::int32_t y, std::uint32_t held = kLeft) {
    pointAt(x, y);
    hl::pressButton(frameNative(), x, y, held);
  }
  // The first paint of the window, after which the frame's idle redraws.
  void showFrame() { hl::paintNow(frameNative(), {0, 0, 400, 100}); }

  RecordingListener listener;
  std::vector<float> valuesAtChanges;
  std::vector<std::string> bracketsAtChanges;
};

// ---- auto animation -----------------------------------------------------------------------

class AutoAnimationTest : public ClickControlTest {
 protected:
  void SetUp() override {
    ClickControlTest::SetUp();
    strip = new RecordingBitmap(40, 40 * 4);
    animation = new QGUI::CAutoAnimation(CRectangle(10, 10, 50, 50), &listener, 7, strip);
    strip->release();
    frame()->addChild(animation);
    animation->release();
    showFrame();
  }
  // The frame drawn at the editor's next idle, or -1 when nothing was drawn.
  std::int32_t frameAtIdle() {
    strip->draws.clear();
    editor->idle();
    return strip->draws.empty() ? -1 : strip->draws.back().offset.y / 40;
  }
  RecordingBitmap* strip = nullptr;
  QGUI::CAutoAnimation* animation = nullptr;
};

TEST_F(AutoAnimationTest, EachClickSwitchesItAsOneGesture) {
  click(20, 20);
  click(20, 20);
  click(20, 20, QGUI::platform::physicalRightButton);  // not a switch
  EXPECT_EQ(valuesAtChanges, (std::vector<float>{1.0f, 0.0f}));
  EXPECT_EQ(bracketsAtChanges, (std::vector<std::string>{"begin 7", "begin 7, end 7, begin 7"}));
  EXPECT_EQ(hostCalls.brackets(), "begin 7, end 7, begin 7, end 7");
}

TEST_F(AutoAnimationTest, RunsByTheClockAtTheFramesIdle) {
  hl::setTickCount(1000);
  animation->setFrameInterval(100);
  click(20, 20);
  ASSERT_TRUE(animation->isRunning());
  struct Step {
    std::uint32_t ticks;
    std::int32_t drawn;  // -1: the idle draws nothing
  };
  const Step steps[] = {
      {1050, -1},  // not yet due
      {1100, 1},  {1150, -1}, {1200, 2},
      {1250, -1}, {1500, 1},  // 3 then 0 were skipped by a slow host: the clock rules
  };
  frameAtIdle();  // the click marked it dirty; frame 0 drawn
  for (const Step& s : steps) {
    SCOPED_TRACE(s.ticks);
    hl::setTickCount(s.ticks);
    EXPECT_EQ(frameAtIdle(), s.drawn);
  }
  click(20, 20);  // off: stays where it is
  hl::setTickCount(2000);
  frameAtIdle();
  EXPECT_EQ(animation->currentFrame(), 1);
  EXPECT_EQ(frameAtIdle(), -1) << "a stopped animation does not step";
}

TEST_F(AutoAnimationTest, StepsByHandWrapAtTheEnds) {
  animation->previousFrame();
  EXPECT_EQ(animation->currentFrame(), 3);
  animation->nextFrame();
  animation->nextFrame();
  EXPECT_EQ(animation->currentFrame(), 1);
  EXPECT_EQ(frameAtIdle(), 1);
}

// ---- splash screen ------------------------------------------------------------------------

class SplashScreenTest : public ClickControlTest {
 protected:
  void SetUp() override {
    ClickControlTest::SetUp();
    picture = new RecordingBitmap(200, 80);
    splash = new QGUI::CSplashScreen(CRectangle(350, 70, 390, 90), &listener, 9, picture,
                                     CRectangle(100, 10, 300, 90));
    picture->release();
    frame()->addChild(splash);
    splash->release();
    showFrame();
  }
  RecordingBitmap* picture = nullptr;
  QGUI::CSplashScreen* splash = nullptr;
};

TEST_F(SplashScreenTest, AClickShowsThePictureUntilTheNextClickAnywhere) {
  click(20, 20);  // beside the area: nothing
  EXPECT_FALSE(splash->isOpen());
  click(360, 80);
  ASSERT_TRUE(splash->isOpen());
  EXPECT_NE(frame()->modalView(), nullptr);
  picture->draws.clear();
  editor->idle();
  ASSERT_EQ(picture->draws.size(), 1u) << "the picture is drawn at the next idle";
  EXPECT_EQ(picture->draws[0].rect, CRectangle(100, 10, 300, 90));

  click(5, 5);  // outside the picture as well
  EXPECT_FALSE(splash->isOpen());
  EXPECT_EQ(frame()->modalView(), nullptr);
  EXPECT_TRUE(frame()->isDirty()) << "what the picture covered is drawn again";
  EXPECT_EQ(valuesAtChanges, (std::vector<float>{1.0f, 0.0f}));
  EXPECT_EQ(hostCalls.brackets(), "begin 9, end 9, begin 9, end 9");
  EXPECT_EQ(frame()->childCount(), 1);
}

TEST_F(SplashScreenTest, EscapeClosesItAndOtherKeysPassOn) {
  click(360, 80);
  ASSERT_TRUE(splash->isOpen());
  EXPECT_EQ(frame()->handleKeyDown(VstKeyCode{'a', 0, 0}), -1);
  EXPECT_TRUE(splash->isOpen());
  EXPECT_EQ(frame()->handleKeyDown(VstKeyCode{0, VKEY_ESCAPE, 0}), 1);
  EXPECT_FALSE(splash->isOpen());
  EXPECT_EQ(valuesAtChanges, (std::vector<float>{1.0f, 0.0f}));
}

TEST_F(SplashScreenTest, ClosingTheEditorWithThePictureOpenLeavesNothingBehind) {
  click(360, 80);
  ASSERT_TRUE(splash->isOpen());
  hostCalls.calls.clear();
  editor->close();  // the sanitizer presets catch a view used after the frame freed it
  EXPECT_EQ(hostCalls.brackets(), "") << "the listener is not told on the way out";
  EXPECT_TRUE(hl::childWindows(host).empty());
  editor->open(host);  // the fixture closes it again
}

TEST_F(SplashScreenTest, RemovingTheControlClosesThePicture) {
  click(360, 80);
  splash->retain();
  frame()->removeChild(splash, false);
  EXPECT_FALSE(splash->isOpen());
  EXPECT_EQ(frame()->modalView(), nullptr);
  EXPECT_EQ(frame()->childCount(), 0);
  splash->release();
}

}  // namespace
}  // namespace qtest
