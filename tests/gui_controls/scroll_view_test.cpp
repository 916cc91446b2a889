// The scroll view: children hit-tested and drawn (clipped) at their scrolled places, the offset
// held to the content, the wheel (children first, then scrolling), the scroll bars' thumb drags
// and page clicks, and a host that closes the editor during a thumb drag.
#include "gui/scroll_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui/anim_knob.h"
#include "gui/scroll_container.h"
#include "gui/scrollbar.h"
#include "test_support.h"

namespace qtest {
namespace {

namespace hl = QGUI::platform::headless;
using QGUI::CPosition;
using QGUI::CRectangle;

constexpr std::uint32_t kLeft = QGUI::platform::physicalLeftButton;
constexpr QGUI::CRgbaColor kRed{255, 0, 0, 255};
constexpr QGUI::CRgbaColor kBlue{0, 0, 255, 255};

// A view that fills its bounds with a colour and records the presses it gets.
class Patch : public QGUI::CView {
 public:
  Patch(const CRectangle& r, QGUI::CRgbaColor c) : CView(r), color(c) {}
  void paint(QGUI::CDrawContext* context) override {
    context->setBrushColor(color);
    context->drawRectangle(bounds, QGUI::kDrawFill);
    setDirty(false);
  }
  void mouseDown(QGUI::CDrawContext*, const CPosition& where, std::int32_t) override {
    presses.push_back(where);
  }
  QGUI::CRgbaColor color;
  std::vector<CPosition> presses;
};

// A 200 x 100 view at (100, 0) of the frame, bars 14 wide: 186 x 86 visible of 400 x 300.
class ScrollViewTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    view = new QGUI::CScrollView(
        CRectangle(100, 0, 300, 100), CRectangle(0, 0, 400, 300), nullptr,
        QGUI::CScrollView::kVerticalScrollbar | QGUI::CScrollView::kHorizontalScrollbar);
    near = new Patch(CRectangle(10, 10, 30, 30), kRed);
    far = new Patch(CRectangle(250, 150, 290, 190), kBlue);
    view->addView(near);
    view->addView(far);
    near->release();
    far->release();
    frame()->addChild(view);  // after the content: the frame reaches it on attaching
    view->release();
    hl::paintNow(frameNative(), {0, 0, 400, 100});
  }
  void click(std::int32_t x, std::int32_t y) {
    pointAt(x, y);
    hl::pressButton(frameNative(), x, y, kLeft);
  }
  QGUI::CRgbaColor pixel(std::int32_t x, std::int32_t y) {
    const std::uint32_t argb = hl::windowPixel(frameNative(), x, y);
    return {std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb), 255};
  }
  QGUI::CScrollView* view = nullptr;
  Patch* near = nullptr;
  Patch* far = nullptr;
};

TEST_F(ScrollViewTest, OffsetsAreHeldToTheContent) {
  struct Case {
    CPosition asked, got;
  };
  const Case cases[] = {
      {{50, 60}, {50, 60}}, {{-5, -1}, {0, 0}}, {{1000, 1000}, {214, 214}},  // 400 - 186, 300 - 86
  };
  for (const Case& c : cases) {
    view->setScrollOffset(c.asked);
    EXPECT_EQ(view->getScrollOffset(), c.got);
  }
  EXPECT_FLOAT_EQ(view->getVerticalScrollbar()->getValue(), 1.0f);
  EXPECT_FLOAT_EQ(view->getHorizontalScrollbar()->getValue(), 1.0f);
}

TEST_F(ScrollViewTest, PressesReachChildrenAtTheirScrolledPlaces) {
  click(115, 15);  // content (15, 5): near
  ASSERT_EQ(near->presses.size(), 1u);
  view->setScrollOffset({200, 140});
  click(115, 15);  // content (215, 155): nothing there
  click(160, 25);  // content (260, 165): far
  EXPECT_EQ(near->presses.size(), 1u);
  ASSERT_EQ(far->presses.size(), 1u);
  // The child gets the press in the coordinates it lives in, which scrolling moved.
  CRectangle r;
  far->getBounds(r);
  EXPECT_EQ(r, CRectangle(50, 10, 90, 50));
  EXPECT_EQ(far->presses[0], CPosition(60, 25));
  // A child scrolled out under the scroll bar area does not take presses there.
  view->setScrollOffset({0, 0});
  click(290, 50);  // the vertical bar; far lies at content (250, 150), out of sight
  EXPECT_EQ(far->presses.size(), 1u);
}

TEST_F(ScrollViewTest, ChildrenAreDrawnClippedAtTheirScrolledPlaces) {
  EXPECT_EQ(pixel(120, 20), kRed);
  view->setScrollOffset({200, 120});  // far at visible (50, 30)..(90, 70) of 186 x 86
  editor->idle();
  EXPECT_EQ(pixel(160, 40), kBlue) << "drawn at the scrolled place";
  EXPECT_NE(pixel(145, 40), kBlue);
  EXPECT_NE(pixel(120, 20), kRed) << "near scrolled away";
  view->setScrollOffset({140, 100});  // far at (110, 50)..(150, 90): cut by the bar below
  editor->idle();
  EXPECT_EQ(pixel(215, 60), kBlue);
  EXPECT_EQ(pixel(215, 85), kBlue);
  EXPECT_NE(pixel(215, 88), kBlue) << "the horizontal bar is not painted over";
  EXPECT_FALSE(view->isDirty()) << "a child drawn in part does not repaint at every idle";
}

TEST_F(ScrollViewTest, TheWheelTurnsAChildThatTakesItAndScrollsOtherwise) {
  auto* strip = new RecordingBitmap(20, 20 * 11);
  auto* knob = new QGUI::CAnimKnob(CRectangle(40, 10, 60, 30), nullptr, 3, 11, 20, strip, {});
  strip->release();
  view->addView(knob);
  knob->release();
  struct Case {
    const char* name;
    CPosition at;  // frame position
    float notches;
    QGUI::WheelAxis axis;
    CPosition offset;
    float knobValue;
  };
  const Case cases[] = {
      {"over the knob, it turns", {145, 15}, 1.0f, QGUI::kWheelAxisVertical, {0, 0}, 0.1f},
      {"towards the user scrolls down", {120, 60}, -2.0f, QGUI::kWheelAxisVertical, {0, 32}, 0.1f},
      {"away scrolls up", {120, 60}, 1.0f, QGUI::kWheelAxisVertical, {0, 16}, 0.1f},
      {"sideways", {120, 60}, -1.0f, QGUI::kWheelAxisHorizontal, {16, 16}, 0.1f},
      {"held at the top", {120, 60}, 5.0f, QGUI::kWheelAxisVertical, {16, 0}, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QGUI::CDrawContext* context = newWindowContext();
    EXPECT_TRUE(frame()->handleWheelOnAxis(context, c.at, c.axis, c.notches));
    context->release();
    EXPECT_EQ(view->getScrollOffset(), c.offset);
    EXPECT_NEAR(knob->getValue(), c.knobValue, 1e-6);
  }
}

TEST_F(ScrollViewTest, ThumbDragsFollowThePointerAndTrackClicksPage) {
  // Vertical bar at frame x 286..300, y 0..86; thumb 86 * 86 / 300 = 24 long, travel 62.
  QGUI::CScrollbar* bar = view->getVerticalScrollbar();
  ASSERT_EQ(bar->thumbRect(), CRectangle(186, 0, 200, 24));
  const std::uint32_t t0 = QGUI::platform::tickCount();
  pointAt(293, 10);
  hl::setInputState(kLeft);
  pointAtTick(t0 + 20, 293, 41);  // half the travel
  hl::scheduleState(t0 + 40, 0);
  hl::pressButton(frameNative(), 293, 10);
  EXPECT_FALSE(hl::inputPollLimitReached());
  EXPECT_EQ(view->getScrollOffset(), CPosition(0, 107)) << "half of 214";
  click(293, 80);  // below the thumb: a page (86) down
  EXPECT_EQ(view->getScrollOffset(), CPosition(0, 193));
  click(293, 2);  // above it: a page up
  EXPECT_EQ(view->getScrollOffset(), CPosition(0, 107));
  EXPECT_EQ(hostCalls.brackets(), "") << "scrolling is no parameter edit";
}

// Several hosts run their event loop inside audioMasterIdle: the editor may close there while a
// thumb is dragged. The loop ends without touching the freed views.
TEST_F(ScrollViewTest, EditorClosedByTheHostDuringAThumbDrag) {
  const std::uint32_t t0 = QGUI::platform::tickCount();
  pointAt(293, 10);
  hl::setInputState(kLeft);
  pointAtTick(t0 + 20, 293, 30);
  hl::scheduleState(t0 + 5000, 0);
  int idles = 0;
  hostCalls.onCall = [&](const HostCall& call) {
    if (call.opcode == audioMasterIdle && ++idles == 2)
      effect->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
  };
  hl::pressButton(frameNative(), 293, 10);
  hostCalls.onCall = nullptr;
  EXPECT_EQ(idles, 2) << "the drag went on after the editor closed";
  EXPECT_EQ(editor->frame(), nullptr);
  hl::setInputState(0);
  effect->dispatcher(effEditOpen, 0, 0, host, 0.0f);  // the fixture closes it again
}

TEST(ScrollViewKind, AnswersForItsClasses) {
  hl::reset();
  QGUI::CScrollView view(CRectangle(0, 0, 100, 100), CRectangle(0, 0, 50, 50), nullptr,
                         QGUI::CScrollView::kVerticalScrollbar);
  EXPECT_TRUE(view.isKindOf("CScrollView"));
  EXPECT_TRUE(view.isKindOf("CViewContainer"));
  EXPECT_TRUE(view.getContainer()->isKindOf("CScrollContainer"));
  EXPECT_EQ(view.getHorizontalScrollbar(), nullptr);
  EXPECT_FALSE(view.getVerticalScrollbar()->isMouseEnabled()) << "nothing to scroll";
}

}  // namespace
}  // namespace qtest
