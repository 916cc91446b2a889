// The frame on the headless back end: its window and class, idle redraw through the back buffer,
// paint requests, presses, keys, the wheel, focus and modal view, resizing with and without the
// host, the parent chain, cursors and the editor's questions.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gui/control.h"
#include "gui/library_module.h"
#include "gui/platform/input.h"
#include "views_test_support.h"

namespace views_test {
namespace {

// Fully opaque primary colours; views fill with them, so a pixel read from the window tells which
// view painted it last.
constexpr CRgbaColor kRed{255, 0, 0, 255};
constexpr CRgbaColor kGreen{0, 255, 0, 255};
constexpr CRgbaColor kBlue{0, 0, 255, 255};

// Fixture with a host window at screen (100, 200), sized 200 by 100, and a frame of the same size
// inside it, made on demand by makeFrame. The frame is reset before the base teardown runs, so its
// window and its use of the window class are released first.
class FrameTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Left 100, top 200, width 200, height 100: the frame window later reports these same screen
    // numbers, because the frame sits at (0, 0) inside it.
    hostWin = hostWindow(100, 200, 200, 100);
  }
  void TearDown() override {
    // The frame goes first; its destructor destroys its window and lowers the class use count,
    // which later tests check against the headless back end.
    frame.reset();
    HeadlessTest::TearDown();
  }

  // Replaces any earlier frame. The frame window becomes a child of hostWin, and editor, when
  // given, answers the ownerEditor, ticks, edit and size questions tested below.
  CFrame& makeFrame(AEffGUIEditor* editor = nullptr) {
    frame = std::make_unique<CFrame>(CRectangle(0, 0, 200, 100), hostWin, editor);
    return *frame;
  }
  platform::NativeWindow frameWindow() const {
    return platform::nativeWindow(frame->getFrameWindow());
  }
  // The frame takes the view through addChild, so the returned pointer stays valid while the frame
  // lives. Every event the view sees is appended to log under name.
  RecordingView* addView(const CRectangle& rect, const char* name, CRgbaColor color = kRed) {
    auto* view = new RecordingView(rect, name, &log);
    view->fills = true;
    view->color = color;
    frame->addChild(view);
    return view;
  }
  // The window's first paint, as the window system asks for it after creation.
  void firstPaint() { headless::paintNow(frameWindow(), {0, 0, 200, 100}); }
  uint32_t windowPixel(int32_t x, int32_t y) const {
    return headless::windowPixel(frameWindow(), x, y);
  }
  // On a mismatch the window is also captured and kept under the name what, so a failing run
  // leaves a picture to look at.
  void expectWindowPixel(int32_t x, int32_t y, CRgbaColor color, const char* what) {
    EXPECT_EQ(windowPixel(x, y), argb(color)) << what << " at (" << x << ", " << y << ")";
    if (windowPixel(x, y) != argb(color))
      ADD_FAILURE() << "picture: " << keepPicture(captureWindow(frameWindow()), what);
  }

  platform::NativeWindow hostWin = nullptr;
  std::unique_ptr<CFrame> frame;
  Log log;
};

// ---- window and class ---------------------------------------------------------------------------

TEST_F(FrameTest, TheWindowIsAChildOfTheHostWindowWithTheLibrarysClass) {
  makeFrame();
  // Exactly one child window: the frame made a single window, titled Window. Its class name is
  // Plugin followed by the library module's address, so the name depends on the module.
  ASSERT_EQ(headless::childWindows(hostWin).size(), 1u);
  platform::NativeWindow window = headless::childWindows(hostWin)[0];
  EXPECT_EQ(window, frameWindow());
  EXPECT_EQ(headless::windowTitle(window), "Window");

  char expectedClass[64];
  std::snprintf(expectedClass, sizeof expectedClass, "Plugin%p", gLibraryModule);
  char className[64] = "";
  ASSERT_TRUE(platform::windowClassName(window, className, sizeof className));
  EXPECT_STREQ(className, expectedClass);

  platform::WindowRect rect;
  ASSERT_TRUE(platform::windowScreenRect(window, rect));
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.top, 200);
  EXPECT_EQ(rect.right - rect.left, 200);
  EXPECT_EQ(rect.bottom - rect.top, 100);
  EXPECT_TRUE(frame->isOpen());
  // A frame is its own parentFrame, so a lookup up the parent chain ends at it.
  EXPECT_EQ(frame->parentFrame, frame.get());
}

TEST_F(FrameTest, TheClassIsRegisteredOnceAndRemovedWithTheLastFrame) {
  auto first = std::make_unique<CFrame>(CRectangle(0, 0, 200, 100), hostWin, nullptr);
  auto second = std::make_unique<CFrame>(CRectangle(0, 0, 200, 100), hostWin, nullptr);
  // Two frames share one registration; windowClassUseCount counts the frames that use the class.
  EXPECT_EQ(headless::classRegistrations(windowClassName), 1);
  EXPECT_EQ(windowClassUseCount, 2);

  platform::NativeWindow firstWindow = platform::nativeWindow(first->getFrameWindow());
  // Destroying one frame removes its window but keeps the class while the other frame still uses
  // it; the last frame's destruction unregisters the class and brings the count back to zero.
  first.reset();
  EXPECT_FALSE(headless::windowAlive(firstWindow));
  EXPECT_TRUE(headless::classRegistered(windowClassName));
  second.reset();
  EXPECT_FALSE(headless::classRegistered(windowClassName));
  EXPECT_EQ(windowClassUseCount, 0);
}

TEST_F(FrameTest, WithoutAParentWindowTheFrameWorksWithoutAWindow) {
  // With a null parent window no native window is made and the class is never touched, yet the
  // frame counts as open. Turning drops off succeeds, turning them on fails, and the position and
  // host rectangle questions answer false.
  CFrame windowless(CRectangle(0, 0, 200, 100), nullptr, nullptr);
  EXPECT_EQ(windowless.getFrameWindow(), nullptr);
  EXPECT_EQ(windowClassUseCount, 0);
  EXPECT_TRUE(windowless.isOpen());
  EXPECT_TRUE(windowless.setDropActive(false));
  EXPECT_FALSE(windowless.setDropActive(true));
  EXPECT_FALSE(windowless.isDropActive());
  EXPECT_EQ(windowless.outerWindow(), nullptr);
  int32_t x = 0, y = 0;
  EXPECT_FALSE(windowless.getPosition(x, y));
  CRectangle rect;
  EXPECT_FALSE(windowless.hostWindowRect(rect));
}

TEST_F(FrameTest, UntilDropTargetsExistTheWindowIsNotRegisteredForDrops) {
  makeFrame();
  EXPECT_FALSE(frame->isDropActive());
  // With no drop targets, turning drops on fails and the frame stays inactive, while turning them
  // off succeeds.
  EXPECT_TRUE(frame->setDropActive(false));
  EXPECT_FALSE(frame->setDropActive(true));
  EXPECT_FALSE(frame->isDropActive());
}

TEST_F(FrameTest, AWindowDestroyedWithItsHostLeavesAClosedFrame) {
  makeFrame();
  RecordingView* view = addView(CRectangle(10, 10, 50, 50), "view");
  firstPaint();
  // Destroying the host takes the frame window with it. The frame then reports closed, and idle,
  // setSize and getPosition do nothing, so the view keeps the single paint it got from firstPaint.
  headless::destroyHostWindow(hostWin);
  EXPECT_FALSE(frame->isOpen());
  view->setDirty(true);
  frame->idle();
  EXPECT_EQ(view->paints, 1) << "no idle redraw once the window is gone";
  EXPECT_FALSE(frame->setSize(300, 200));
  int32_t x = 0, y = 0;
  EXPECT_FALSE(frame->getPosition(x, y));
  // The destructor still releases the class use although the window was already destroyed.
  frame.reset();
  EXPECT_EQ(windowClassUseCount, 0);
}

// ---- idle redraw and painting ----

TEST_F(FrameTest, IdleDrawsNothingBeforeTheFirstPaintRequest) {
  makeFrame();
  RecordingView* view = addView(CRectangle(10, 10, 50, 50), "view");
  // The number of pens created shows whether a draw context was built; idle before the window's
  // first paint builds none.
  const auto pensBefore = headless::objectCounts().pensCreated;
  frame->idle();
  EXPECT_EQ(view->paints, 0);
  EXPECT_EQ(headless::objectCounts().pensCreated, pensBefore) << "not even a context was made";

  // postPaint queues the request as a window system would, and deliverPendingPaints runs it,
  // returning how many it delivered. That paint draws the view and clears its dirty flag.
  headless::postPaint(frameWindow(), {0, 0, 200, 100});
  EXPECT_EQ(headless::deliverPendingPaints(), 1);
  EXPECT_EQ(view->paints, 1);
  EXPECT_FALSE(view->isDirty());
  expectWindowPixel(20, 20, kRed, "first_paint");
}

TEST_F(FrameTest, IdleRedrawsOnlyTheDirtyViewsAndOnlyWhenThereAreAny) {
  makeFrame();
  RecordingView* left = addView(CRectangle(10, 10, 50, 50), "left", kRed);
  RecordingView* right = addView(CRectangle(100, 10, 150, 50), "right", kGreen);
  firstPaint();
  ASSERT_EQ(left->paints, 1);
  ASSERT_EQ(right->paints, 1);

  // After the first paint nothing is dirty, so idle returns without creating a context.
  const auto pensBefore = headless::objectCounts().pensCreated;
  frame->idle();
  EXPECT_EQ(headless::objectCounts().pensCreated, pensBefore) << "nothing dirty: no context";

  // Only right is dirty. Idle repaints it alone, so left stays at one paint; the window shows blue
  // at (120, 20), and left's red stays at (20, 20).
  right->color = kBlue;
  right->setDirty(true);
  frame->idle();
  EXPECT_EQ(left->paints, 1);
  EXPECT_EQ(right->paints, 2);
  EXPECT_FALSE(frame->isDirty());
  expectWindowPixel(120, 20, kBlue, "idle_redraw");
  expectWindowPixel(20, 20, kRed, "untouched_neighbour");
}

TEST_F(FrameTest, RefreshRedrawsEveryViewOverlappingADirtyOneInChildOrder) {
  makeFrame();
  RecordingView* below = addView(CRectangle(10, 10, 50, 50), "below", kRed);
  RecordingView* above = addView(CRectangle(30, 30, 70, 70), "above", kGreen);
  firstPaint();
  log.clear();
  // below is dirty and above overlaps it in (30..50, 30..50), so refreshing below also repaints
  // above, in the order they were added. Painting above second keeps green on top at (40, 40).
  below->setDirty(true);
  frame->idle();
  EXPECT_EQ(log, (Log{"below.paint", "above.paint"}));
  EXPECT_EQ(above->paints, 2);
  expectWindowPixel(40, 40, kGreen, "overlap_keeps_the_upper_view_on_top");
}

TEST_F(FrameTest, APaintRequestCopiesExactlyItsRectangleFromTheBackBuffer) {
  makeFrame();
  addView(CRectangle(10, 10, 90, 90), "view", kRed);
  // A request for (0, 0)-(50, 50) copies only that rectangle. (20, 20) is red, while (60, 60),
  // inside the view but outside the request, still shows the window's black.
  headless::paintNow(frameWindow(), {0, 0, 50, 50});
  expectWindowPixel(20, 20, kRed, "inside_the_update");
  EXPECT_EQ(windowPixel(60, 60), argb(kBlackColor)) << "outside the update rectangle";

  // The back buffer has the frame's size, 200 by 100. The second request reuses the same buffer
  // and fills (60, 60).
  COffscreenContext* buffer = frame->backBuffer();
  EXPECT_EQ(buffer->getWidth(), 200);
  EXPECT_EQ(buffer->getHeight(), 100);
  headless::paintNow(frameWindow(), {50, 50, 100, 100});
  EXPECT_EQ(frame->backBuffer(), buffer) << "one back buffer for every paint";
  expectWindowPixel(60, 60, kRed, "second_update");
}

TEST_F(FrameTest, PaintRequestsStillPaintWhileUpdatesAreDisabled) {
  makeFrame();
  RecordingView* view = addView(CRectangle(10, 10, 50, 50), "view");
  firstPaint();
  // setUpdatesDisabled returns the previous state: false when turning updates off here, true when
  // turning them back on. While updates are off, idle skips dirty views, yet a paint request from
  // the window still draws.
  EXPECT_FALSE(frame->setUpdatesDisabled(true));
  EXPECT_TRUE(frame->updatesDisabled());
  view->setDirty(true);
  frame->idle();
  EXPECT_EQ(view->paints, 1);
  firstPaint();
  EXPECT_EQ(view->paints, 2);
  EXPECT_TRUE(frame->setUpdatesDisabled(false));
}

TEST_F(FrameTest, NewDrawContextHandsOutTheBackBufferWhileRefreshRuns) {
  makeFrame();
  RecordingView* view = addView(CRectangle(10, 10, 50, 50), "view");
  CDrawContext* during = nullptr;
  // While refresh runs, newDrawContext returns the back buffer being drawn into. Outside refresh
  // it makes a new context on the frame window. The caller releases each result.
  view->onPaint = [&](CDrawContext*) {
    during = frame->newDrawContext();
    during->release();
  };
  firstPaint();
  view->setDirty(true);
  frame->idle();
  EXPECT_EQ(during, frame->backBuffer());

  CDrawContext* outside = frame->newDrawContext();
  EXPECT_NE(outside, frame->backBuffer());
  EXPECT_EQ(outside->getWindow(), frame->getFrameWindow());
  outside->release();
}

TEST_F(FrameTest, PaintViewDrawsADirectChildAloneAndAnythingElseAsTheWholeFrame) {
  makeFrame();
  RecordingView* first = addView(CRectangle(10, 10, 50, 50), "first", kRed);
  RecordingView* second = addView(CRectangle(100, 10, 150, 50), "second", kGreen);
  // paintView on a direct child draws only that child and shows it at once. A view that is not a
  // child makes the frame paint everything: both children repaint, and the stranger does not.
  frame->paintView(first);
  EXPECT_EQ(first->paints, 1);
  EXPECT_EQ(second->paints, 0);
  expectWindowPixel(20, 20, kRed, "painted_at_once");

  // The stranger is never added, so it lives on the stack and no frame holds it.
  RecordingView stranger(CRectangle(0, 0, 5, 5), "stranger");
  frame->paintView(&stranger);
  EXPECT_EQ(stranger.paints, 0);
  EXPECT_EQ(first->paints, 2);
  EXPECT_EQ(second->paints, 1);

  second->color = kBlue;
  second->setDirty(true);
  // redrawNow shows the new colour in the window without an idle call.
  second->redrawNow();
  expectWindowPixel(120, 20, kBlue, "redraw_now");
}

TEST_F(FrameTest, InvalidateMarksTheChildrenTouchingTheRectangleAndDrawsNothing) {
  makeFrame();
  RecordingView* touching = addView(CRectangle(10, 10, 50, 50), "touching");
  RecordingView* away = addView(CRectangle(100, 10, 150, 50), "away");
  firstPaint();
  // (50, 50)-(60, 60) shares only the corner point (50, 50) with touching, and that still counts.
  // invalidate only marks views, so the paint count stays at one.
  frame->invalidate(CRectangle(50, 50, 60, 60));
  EXPECT_TRUE(touching->isDirty()) << "edges touch";
  EXPECT_FALSE(away->isDirty());
  EXPECT_EQ(touching->paints, 1);
}

// A control whose paint records itself; its dirty state comes from its value.
class ValueControl : public CControl {
 public:
  // Tag 1 and no listener. paint counts its calls and clears the dirty flag itself, so only a
  // later value change can mark the control dirty again.
  explicit ValueControl(const CRectangle& rect) : CControl(rect, nullptr, 1) {}
  void paint(CDrawContext*) override {
    ++paints;
    setDirty(false);
  }
  int32_t paints = 0;
};

TEST_F(FrameTest, AControlWhoseValueChangedIsRedrawnAtTheNextIdle) {
  makeFrame();
  auto* control = new ValueControl(CRectangle(10, 10, 50, 50));
  frame->addChild(control);
  firstPaint();
  ASSERT_EQ(control->paints, 1);
  // Setting the value the control already has does not mark it dirty, so idle draws nothing. The
  // new value 0.25 does mark it, and the frame reports dirty until the next idle redraws it.
  control->setValue(control->getValue());
  frame->idle();
  EXPECT_EQ(control->paints, 1) << "the same value again";
  control->setValue(0.25f);
  EXPECT_TRUE(frame->isDirty());
  frame->idle();
  EXPECT_EQ(control->paints, 2);
  EXPECT_FALSE(frame->isDirty());
}

// ---- presses ----

TEST_F(FrameTest, APressTakesTheFocusAwayBeforeAnyViewGetsIt) {
  makeFrame();
  RecordingView* field = addView(CRectangle(10, 10, 50, 50), "field");
  field->setAcceptsFocus(true);
  addView(CRectangle(100, 10, 150, 50), "knob");
  frame->setFocusView(field);
  log.clear();

  // The press takes the focus away even over no view, and field hears focusLost.
  headless::pressButton(frameWindow(), 190, 90);  // over no view
  EXPECT_EQ(frame->focusView(), nullptr);
  EXPECT_EQ(log, (Log{"field.focusLost"}));

  frame->setFocusView(field);
  log.clear();
  // A press on knob also clears the focus first, so focusLost is logged before knob.mouseDown.
  headless::pressButton(frameWindow(), 120, 20);
  EXPECT_EQ(log, (Log{"field.focusLost", "knob.mouseDown"}));
}

TEST_F(FrameTest, PressesCarryTheButtonsHeldAndTwoPressesStayTwo) {
  // The swap setting is read once, when the class is registered, so it has to be set before
  // makeFrame.
  headless::setButtonsSwapped(true);
  makeFrame();
  EXPECT_TRUE(mouseButtonsSwapped) << "read when the class was registered";
  RecordingView* view = addView(CRectangle(10, 10, 50, 50), "view");
  // With the buttons swapped, the physical right button counts as the left one, and the control
  // key adds kModifierControl. Two presses at the same spot are delivered as two separate presses.
  headless::setInputState(platform::physicalRightButton | platform::controlKey);
  headless::pressButton(frameWindow(), 20, 30);
  headless::pressButton(frameWindow(), 20, 30);
  EXPECT_EQ(view->presses, 2);
  EXPECT_EQ(view->lastWhere, CPosition(20, 30));
  EXPECT_EQ(view->lastButtons, kButtonLeft | kModifierControl);
}

// ---- keys and focus ----

TEST_F(FrameTest, TabMovesTheFocusThroughTheViewsThatTakeIt) {
  makeFrame();
  RecordingView* a = addView(CRectangle(0, 0, 10, 10), "a");
  a->setAcceptsFocus(true);
  addView(CRectangle(20, 0, 30, 10), "b");
  RecordingView* c = addView(CRectangle(40, 0, 50, 10), "c");
  c->setAcceptsFocus(true);

  // One Tab press: the modifier sent with it, the expected handleKeyDown result (1 handled, -1
  // not) and the focus view afterwards.
  struct Step {
    const char* name;
    unsigned char modifier;
    int32_t result;
    CView* focus;
  };
  // The steps run in order, and each starts from the focus the one before left. b never takes the
  // focus, so forward Tab cycles a, c, none, a. Shift+Tab from a clears the focus, then goes to c,
  // then a.
  const Step steps[] = {
      {"first Tab starts at the first", 0, 1, a},
      {"next skips the one that does not take the focus", 0, 1, c},
      {"past the last clears the focus", 0, -1, nullptr},
      {"and the next starts again", 0, 1, a},
      {"Shift+Tab before the first clears it", MODIFIER_SHIFT, -1, nullptr},
      {"Shift+Tab starts at the last", MODIFIER_SHIFT, 1, c},
      {"Shift+Tab walks backwards", MODIFIER_SHIFT, 1, a},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(frame->handleKeyDown(key(VKEY_TAB, step.modifier)), step.result);
    EXPECT_EQ(frame->focusView(), step.focus);
  }
  EXPECT_EQ(frame->handleKeyUp(key(VKEY_TAB)), -1) << "Tab means nothing on release";
  EXPECT_EQ(frame->handleKeyDown(key(VKEY_LEFT)), -1) << "nobody handles it";
}

TEST_F(FrameTest, TheFocusViewHearsKeysFirstThenTheModalView) {
  makeFrame();
  RecordingView* focus = addView(CRectangle(0, 0, 10, 10), "focus");
  focus->setAcceptsFocus(true);
  // modal is not added here; setModalView adds it as a child, and the test releases it once the
  // modal view is cleared.
  auto* modal = new RecordingView(CRectangle(50, 0, 100, 50), "modal", &log);
  frame->setFocusView(focus);
  frame->setModalView(modal);
  log.clear();

  // A key the focus view handles stops there. When the focus view returns -1, the modal view is
  // asked next, and its 5 is what handleKeyUp returns.
  focus->keyResult = 1;
  EXPECT_EQ(frame->handleKeyDown(key(VKEY_LEFT)), 1);
  EXPECT_EQ(log, (Log{"focus.keyDown"}));

  log.clear();
  focus->keyResult = -1;
  modal->keyResult = 5;
  EXPECT_EQ(frame->handleKeyUp(key(VKEY_LEFT)), 5);
  EXPECT_EQ(log, (Log{"focus.keyUp", "modal.keyUp"}));

  modal->keyResult = -1;
  EXPECT_EQ(frame->handleKeyDown(key(VKEY_TAB)), -1) << "no Tab focus moving while modal";
  EXPECT_EQ(frame->focusView(), focus);
  frame->setModalView(nullptr);
  modal->release();
}

TEST_F(FrameTest, SetFocusViewMarksViewsThatTakeTheFocus) {
  makeFrame();
  RecordingView* taker = addView(CRectangle(0, 0, 10, 10), "taker");
  taker->setAcceptsFocus(true);
  RecordingView* plain = addView(CRectangle(20, 0, 30, 10), "plain");
  firstPaint();
  // Giving the focus to a view that accepts it marks that view dirty. After the next paint, moving
  // the focus to plain tells taker once and marks it dirty again, while plain, which does not
  // accept the focus, stays clean.
  frame->setFocusView(taker);
  EXPECT_TRUE(taker->isDirty());
  firstPaint();
  frame->setFocusView(plain);
  EXPECT_EQ(taker->focusLosses, 1);
  EXPECT_TRUE(taker->isDirty()) << "the old view is drawn without the focus";
  EXPECT_FALSE(plain->isDirty());
}

// ---- wheel ----

TEST_F(FrameTest, AWheelTurnReachesTheViewUnderThePointerInNotches) {
  makeFrame();
  RecordingView* view = addView(CRectangle(10, 10, 50, 50), "view");
  // The mouse is disabled on purpose: wheel routing ignores that flag.
  view->enableMouse(false);
  struct Case {
    int32_t delta;
    float distance;
  };
  // The delta counts 120 per notch: -120 gives -1, -60 gives -0.5 and 240 gives 2.
  const Case cases[] = {{-120, -1.0f}, {-60, -0.5f}, {240, 2.0f}};
  // Counts wheel messages handed to default processing; each turn raises it by one.
  int32_t passedOn = headless::defaultProcessed(platform::WindowMessageKind::wheel);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    // turnWheel takes screen coordinates. The host window is at (100, 200), so the view receives
    // (20, 30) in frame coordinates.
    headless::turnWheel(frameWindow(), 100 + 20, 200 + 30, c.delta);
    EXPECT_FLOAT_EQ(view->lastDistance, c.distance);
    EXPECT_EQ(view->lastWhere, CPosition(20, 30));
    EXPECT_EQ(headless::defaultProcessed(platform::WindowMessageKind::wheel), ++passedOn)
        << "the turn goes on to the parent as well";
  }
  // Called directly with a null context, handleWheel returns true over the view and false at (150,
  // 80), where no view lies.
  EXPECT_TRUE(frame->handleWheel(nullptr, CPosition(20, 20), 1.0f)) << "a context is made";
  EXPECT_FALSE(frame->handleWheel(nullptr, CPosition(150, 80), 1.0f)) << "nothing there";
}

// ---- modal view ----

TEST_F(FrameTest, AModalViewTakesEveryPressWheelTurnAndTheFirstRedraw) {
  makeFrame();
  RecordingView* below = addView(CRectangle(0, 0, 40, 100), "below");
  RecordingView* later = addView(CRectangle(120, 0, 200, 100), "later");
  auto* modal = new RecordingView(CRectangle(50, 20, 100, 60), "modal", &log);
  auto* other = new RecordingView(CRectangle(0, 0, 10, 10), "other");
  // The first setModalView succeeds, and a second one is refused while a modal view is set. The
  // frame adds the modal view as a child and takes a reference, so the count rises to 2.
  ASSERT_TRUE(frame->setModalView(modal));
  EXPECT_FALSE(frame->setModalView(other));
  EXPECT_EQ(frame->modalView(), modal);
  EXPECT_TRUE(frame->hasChild(modal));
  EXPECT_EQ(modal->references(), 2);
  firstPaint();
  log.clear();

  // While a view is modal, a press outside it is dropped, and a press at (60, 30), inside it,
  // reaches it.
  headless::pressButton(frameWindow(), 10, 10);
  EXPECT_EQ(below->presses, 0) << "outside the modal view a press reaches no view";
  headless::pressButton(frameWindow(), 60, 30);
  EXPECT_EQ(modal->presses, 1);
  EXPECT_EQ(below->presses, 0);

  // The wheel goes to the modal view even with the pointer at frame point (5, 5), outside it, and
  // childUnderMouse also answers the modal view.
  headless::turnWheel(frameWindow(), 100 + 5, 200 + 5, -120);
  EXPECT_EQ(modal->lastDistance, -1.0f) << "wherever the pointer is";
  headless::setCursorPosition(100 + 5, 200 + 5);
  EXPECT_EQ(frame->childUnderMouse(), modal);

  log.clear();
  // With all three views dirty, idle redraws the modal view first, then the others in child order.
  below->setDirty(true);
  later->setDirty(true);
  modal->setDirty(true);
  frame->idle();
  EXPECT_EQ(log, (Log{"modal.paint", "below.paint", "later.paint"}));

  // Clearing the modal view removes the child and drops the frame's reference, and presses reach
  // below again.
  EXPECT_TRUE(frame->setModalView(nullptr));
  EXPECT_FALSE(frame->hasChild(modal));
  EXPECT_EQ(modal->references(), 1) << "the caller's reference stays";
  headless::pressButton(frameWindow(), 10, 10);
  EXPECT_EQ(below->presses, 1);
  modal->release();
  other->release();
}

TEST_F(FrameTest, DestroyingTheFrameLeavesTheModalViewToItsCreator) {
  makeFrame();
  bool deleted = false;
  // Destroying the frame while a view is modal drops only the frame's reference, so the creator's
  // reference keeps the view alive until it is released.
  auto* modal = new RecordingView(CRectangle(0, 0, 10, 10), "modal");
  modal->deletedFlag = &deleted;
  frame->setModalView(modal);
  frame.reset();
  EXPECT_FALSE(deleted);
  EXPECT_EQ(modal->references(), 1);
  modal->release();
  EXPECT_TRUE(deleted);
}

// ---- editor ----

TEST_F(FrameTest, TheEditorsQuestionsGoThroughTheFrame) {
  auto* effect = new TestEffect;
  auto* editor = new TestEditor(effect);
  makeFrame(editor);
  // Views reach the editor through the frame. ownerEditor answers the same editor for the frame
  // and its child, ticks reads the tick count, beginEdit and endEdit reach the host with the
  // parameter index, and knobMode reads gKnobMode.
  EXPECT_EQ(frame->ownerEditor(), editor);
  RecordingView* view = addView(CRectangle(0, 0, 10, 10), "view");
  EXPECT_EQ(view->ownerEditor(), editor);

  headless::setTickCount(123456);
  EXPECT_EQ(frame->ticks(), 123456);
  frame->beginEdit(3);
  frame->endEdit(3);
  EXPECT_EQ(hostCalls.indexes(audioMasterBeginEdit), (std::vector<int32_t>{3}));
  EXPECT_EQ(hostCalls.indexes(audioMasterEndEdit), (std::vector<int32_t>{3}));
  gKnobMode = 2;
  EXPECT_EQ(frame->knobMode(), 2);
  frame.reset();
  delete effect;  // and with it the editor
}

TEST_F(FrameTest, WithoutAnEditorTheEditorsQuestionsAnswerNothing) {
  makeFrame();
  // Without an editor, ticks answers 0 although the tick count is set, edits send nothing to the
  // host, and idleStep does not sleep.
  headless::setTickCount(5000);
  EXPECT_EQ(frame->ticks(), 0);
  EXPECT_EQ(frame->ownerEditor(), nullptr);
  frame->beginEdit(1);
  frame->endEdit(1);
  frame->idleStep();
  EXPECT_TRUE(hostCalls.indexes(audioMasterBeginEdit).empty());
  EXPECT_EQ(headless::sleepCount(), 0);
}

// ---- resizing ----

class FrameResizeTest : public FrameTest {
 protected:
  // Width and height of a window's screen rectangle.
  static std::pair<int32_t, int32_t> sizeOf(platform::NativeWindow window) {
    platform::WindowRect rect;
    platform::windowScreenRect(window, rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
  }
};

TEST_F(FrameResizeTest, TheCurrentSizeChangesNothing) {
  makeFrame();
  COffscreenContext* buffer = frame->backBuffer();
  // Asking for the current 200 by 100 returns false and keeps the same back buffer.
  EXPECT_FALSE(frame->setSize(200, 100));
  EXPECT_EQ(frame->backBuffer(), buffer);
}

TEST_F(FrameResizeTest, AHostThatSizesTheWindowGetsAskedAndOnlyTheFrameWindowIsResized) {
  auto* effect = new TestEffect;
  auto* editor = new TestEditor(effect);
  // The host says it can size windows and agrees to this size, so setSize asks it for 300 by 120
  // and resizes only the frame window.
  hostCalls.canDoAnswers["sizeWindow"] = 1;
  hostCalls.answers[audioMasterSizeWindow] = 1;
  makeFrame(editor);
  firstPaint();
  // The back buffer is made now, so the check after resizing shows that a new one was made at the
  // new width.
  frame->backBuffer();

  EXPECT_TRUE(frame->setSize(300, 120));
  EXPECT_EQ(hostCalls.arguments(audioMasterSizeWindow),
            (std::vector<std::pair<VstInt32, VstIntPtr>>{{300, 120}}));
  EXPECT_EQ(sizeOf(frameWindow()), std::make_pair(300, 120));
  EXPECT_EQ(sizeOf(hostWin), std::make_pair(200, 100)) << "the hostWin sizes its own windows";
  CRectangle bounds;
  frame->getBounds(bounds);
  EXPECT_EQ(bounds, CRectangle(0, 0, 300, 120));
  EXPECT_EQ(frame->backBuffer()->getWidth(), 300) << "the old back buffer was dropped";

  frame.reset();
  delete effect;
}

TEST_F(FrameResizeTest, AHostThatRefusesLeavesTheResizingToTheFrame) {
  // Two ways the host leaves the size to the frame: it cannot size windows, or it can but refuses.
  // Either way canDo is asked once, and the frame resizes its own window and the host window to
  // 250 by 130.
  struct Case {
    const char* name;
    bool canSize;
    bool agrees;
  };
  const Case cases[] = {{"cannot size windows", false, false}, {"refuses this size", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetAll();
    // A fresh host window each round, inside a 1000 by 800 outer window.
    hostWin = hostWindow(100, 200, 200, 100, hostWindow(0, 0, 1000, 800));
    auto* effect = new TestEffect;
    auto* editor = new TestEditor(effect);
    hostCalls.canDoAnswers["sizeWindow"] = c.canSize ? 1 : 0;
    hostCalls.answers[audioMasterSizeWindow] = c.agrees ? 1 : 0;
    makeFrame(editor);
    EXPECT_TRUE(frame->setSize(250, 130));
    EXPECT_EQ(hostCalls.texts(audioMasterCanDo), (std::vector<std::string>{"sizeWindow"}));
    EXPECT_EQ(sizeOf(frameWindow()), std::make_pair(250, 130));
    EXPECT_EQ(sizeOf(hostWin), std::make_pair(250, 130)) << "the frame resized its hostWin window";
    frame.reset();
    delete effect;
  }
}

TEST_F(FrameResizeTest, TheFrameClimbsTheParentChainAsFarAsTheWindowsFollowItsSize) {
  // Each case builds a chain of host windows and sets the fixed border thickness. It then resizes
  // the frame from 200 by 100 to 250 by 120 and checks which ancestors grew by the same 50 by 20.
  struct Ancestor {
    const char* className;
    int32_t width, height;
  };
  struct Case {
    const char* name;
    int32_t borderThickness;
    std::vector<Ancestor> ancestors;  // parent first, outermost last
    std::pair<int32_t, int32_t> frameSize;
    std::vector<std::pair<int32_t, int32_t>> ancestorSizes;
    bool frameDirty;  // the bounds were set through the container
  };
  // In the first case each parent matching the frame's size plus twice the border (206 = 200 + 2 *
  // 3) grows along, up to 256 by 126, while 1000 by 800 stays. A parent over 80 pixels larger
  // stays, and the frame is then not dirty. An MDIClient is neither resized nor climbed past. With
  // zero thickness only the frame window grows.
  const Case cases[] = {
      {"up to the window with a fixed border",
       3,
       {{"HostWindow", 200, 100}, {"HostWindow", 206, 106}, {"HostWindow", 1000, 800}},
       {250, 120},
       {{250, 120}, {256, 126}, {1000, 800}},
       true},
      {"a parent more than 80 pixels larger is the hostWin's",
       3,
       {{"HostWindow", 400, 300}, {"HostWindow", 1000, 800}},
       {250, 120},
       {{400, 300}, {1000, 800}},
       false},
      {"an MDI client stops the climb",
       3,
       {{"HostWindow", 200, 100}, {"MDIClient", 230, 130}, {"HostWindow", 1000, 800}},
       {250, 120},
       {{250, 120}, {230, 130}, {1000, 800}},
       true},
      {"without border thickness only the frame window",
       0,
       {{"HostWindow", 200, 100}, {"HostWindow", 1000, 800}},
       {250, 120},
       {{200, 100}, {1000, 800}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetAll();
    headless::setFixedFrameThickness(c.borderThickness);
    platform::NativeWindow parent = nullptr;
    std::vector<platform::NativeWindow> ancestors(c.ancestors.size());
    // The chain is built from the outermost window down, so each window's parent exists when it is
    // made; index 0 ends up as the frame's direct parent.
    for (size_t i = c.ancestors.size(); i-- > 0;) {
      ancestors[i] = hostWindow(10, 20, c.ancestors[i].width, c.ancestors[i].height, parent,
                                c.ancestors[i].className);
      parent = ancestors[i];
    }
    hostWin = ancestors.front();
    makeFrame();
    firstPaint();
    EXPECT_TRUE(frame->setSize(250, 120));
    EXPECT_EQ(sizeOf(frameWindow()), c.frameSize);
    for (size_t i = 0; i < ancestors.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(sizeOf(ancestors[i]), c.ancestorSizes[i]);
    }
    CRectangle bounds;
    frame->getBounds(bounds);
    EXPECT_EQ(bounds, CRectangle(0, 0, 250, 120));
    EXPECT_EQ(frame->isDirty(), c.frameDirty);
    frame.reset();
  }
}

TEST_F(FrameResizeTest, SetBoundsResizesThroughSetSize) {
  makeFrame();
  // Only the width and height, 300 by 150, reach setSize.
  frame->setBounds(CRectangle(10, 10, 310, 160));
  CRectangle bounds;
  frame->getBounds(bounds);
  EXPECT_EQ(bounds, CRectangle(0, 0, 300, 150)) << "the frame's corner stays at (0, 0)";
}

// ---- parent chain ----

TEST_F(FrameTest, TheOuterWindowIsTheFirstWithACaptionOrOfAnotherSize) {
  // A screen-sized desktop that holds the outer window, except when a case needs the outer window
  // at the top of the chain.
  headless::HostWindowParams desktop;
  desktop.screenRect = {0, 0, 1920, 1080};
  platform::NativeWindow screen = headless::createHostWindow(desktop);

  struct Case {
    const char* name;
    bool caption;
    int32_t outerWidth, outerHeight;
    // expectedLevel indexes the levels array below: the window that outerWindow should answer.
    int32_t expectedLevel;  // 0 frame window, 1 its parent, 2 the captioned window
  };
  // The host window is 200 by 100. An outer window of 230 by 150 counts as about the same size,
  // and 400 by 300 as much larger; in the larger case the host window itself is the outer one,
  // with or without a caption.
  const Case cases[] = {
      {"a captioned window a little larger", true, 230, 150, 2},
      {"a plain window a little larger", false, 230, 150, 2},
      {"a window much larger", false, 400, 300, 1},
      {"a much larger window, even with a caption", true, 400, 300, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::HostWindowParams outer;
    // A plain window of about the frame's size is only the answer as the top of the chain.
    outer.parent = c.expectedLevel == 2 && !c.caption ? nullptr : screen;
    outer.screenRect = {50, 60, 50 + c.outerWidth, 60 + c.outerHeight};
    outer.caption = c.caption;
    // The client area starts 4 and 24 pixels in, so the inner window at screen (54, 84) is at (0,
    // 0) in that client area: 54 = 50 + 4 and 84 = 60 + 24.
    outer.clientLeft = 4;
    outer.clientTop = 24;
    platform::NativeWindow outerWindow = headless::createHostWindow(outer);
    headless::HostWindowParams inner;
    inner.parent = outerWindow;
    inner.screenRect = {54, 84, 54 + 200, 84 + 100};
    hostWin = headless::createHostWindow(inner);
    makeFrame();

    const platform::NativeWindow levels[] = {frameWindow(), hostWin, outerWindow};
    EXPECT_EQ(frame->outerWindow(), levels[c.expectedLevel]);

    int32_t x = 0, y = 0;
    // getPosition gives the outer window's place in its parent's client area: (50, 60) on the
    // desktop for level 2, and (0, 0) when the host window itself is the outer one.
    EXPECT_TRUE(frame->getPosition(x, y));
    if (c.expectedLevel == 2) {
      EXPECT_EQ(x, 50) << "in the screen's or its parent's client area";
      EXPECT_EQ(y, 60);
    } else if (c.expectedLevel == 1) {
      EXPECT_EQ(x, 0) << "in its parent's client area";
      EXPECT_EQ(y, 0);
    }

    CRectangle rect;
    EXPECT_TRUE(frame->hostWindowRect(rect));
    EXPECT_EQ(rect, CRectangle(0, 0, 200, 100)) << "the hostWin window in its parent's client area";
    frame.reset();
  }
}

TEST_F(FrameTest, TheMouseLocationIsInFrameCoordinates) {
  makeFrame();
  // The frame window is at screen (100, 200), so the cursor at (130, 240) is (30, 40) in the
  // frame.
  headless::setCursorPosition(130, 240);
  CPosition where;
  EXPECT_TRUE(frame->mouseLocation(where));
  EXPECT_EQ(where, CPosition(30, 40));
}

// ---- cursors ----

TEST_F(FrameTest, CursorKindsShowTheirShapesAndTheRestTheDefault) {
  makeFrame();
  // The cursor shown at the first call is the default one from then on.
  platform::setCursor(platform::loadSystemCursor(platform::SystemCursor::sizeAll));
  struct Case {
    int32_t kind;
    platform::SystemCursor shape;
  };
  using platform::SystemCursor;
  // Kinds 1, 2, 3, 5, 6, 8 and 9 each show their own shape. The others listed, 0, 4, 7, 10 and -1,
  // show sizeAll, the cursor that was showing at the first call.
  const Case cases[] = {
      {1, SystemCursor::wait},     {2, SystemCursor::sizeWE},   {3, SystemCursor::sizeNS},
      {0, SystemCursor::sizeAll},  {4, SystemCursor::sizeAll},  {5, SystemCursor::sizeNESW},
      {6, SystemCursor::sizeNWSE}, {7, SystemCursor::sizeAll},  {8, SystemCursor::no},
      {9, SystemCursor::hand},     {10, SystemCursor::sizeAll}, {-1, SystemCursor::sizeAll},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    frame->setCursor(static_cast<CursorKind>(c.kind));
    EXPECT_EQ(headless::currentCursorShape(), c.shape);
  }
  // The hand is showing when the frame goes, and its destructor puts the default back.
  frame->setCursor(kCursorHand);
  frame.reset();
  EXPECT_EQ(headless::currentCursorShape(), SystemCursor::sizeAll) << "back to the default";
}

// ---- standalone operations ----

TEST_F(FrameTest, AHostedFrameNeitherOpensNorClosesNorMovesWindows) {
  makeFrame();
  // A frame hosted in a window neither opens, closes nor moves a window of its own, so these calls
  // return false and the frame stays open. The open flag reads back what was set.
  EXPECT_FALSE(frame->openWindow(CPosition(0, 0)));
  EXPECT_FALSE(frame->closeWindow());
  EXPECT_FALSE(frame->setPosition(10, 10));
  EXPECT_TRUE(frame->isOpen());
  frame->setOpenFlag(false);
  EXPECT_FALSE(frame->openFlag());
  frame->setOpenFlag(true);
}

}  // namespace
}  // namespace views_test
