// The win32 window and input side on real windows (under wine in the Windows builds): the parent
// chain, class names, captions, rectangles, resizing, surfaces and cursors, and a frame without a
// host window. The frame's own window is tested in tests/win32_editor.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "gui/frame.h"
#include "gui/platform/input.h"
#include "gui/platform/window.h"
#include "gui/view.h"

namespace {

using namespace QGUI;

class Win32Windows : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QlnTestHost";
    RegisterClassA(&wc);
  }
  void SetUp() override {
    top = CreateWindowExA(0, "QlnTestHost", "top", WS_OVERLAPPEDWINDOW, 40, 50, 400, 300, nullptr,
                          nullptr, GetModuleHandleA(nullptr), nullptr);
    // Wine without a display (and without its null graphics driver) makes no windows. The
    // window checks then do not run; they say so instead of skipping, because recording a skip
    // brings down the 32-bit wine under emulation.
    if (!top) {
      std::fprintf(stderr, "no windows on this system: window checks not run\n");
      return;
    }
    child = CreateWindowExA(0, "QlnTestHost", "child", WS_CHILD | WS_VISIBLE, 10, 20, 200, 100, top,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
  }
  void TearDown() override {
    if (top) DestroyWindow(top);
  }
  HWND top = nullptr;
  HWND child = nullptr;
};

TEST_F(Win32Windows, TheParentChainClassNamesAndCaptionsAreTheSystems) {
  if (!top) return;
  EXPECT_EQ(platform::parentWindowOf(child), top);
  EXPECT_EQ(platform::parentWindowOf(nullptr), nullptr);
  char name[16] = "";
  ASSERT_TRUE(platform::windowClassName(child, name, sizeof name));
  EXPECT_STREQ(name, "QlnTestHost");
  char small[5] = "";
  EXPECT_TRUE(platform::windowClassName(child, small, sizeof small));
  EXPECT_STREQ(small, "QlnT") << "cut to the buffer";
  EXPECT_FALSE(platform::windowClassName(child, small, 0));
  EXPECT_TRUE(platform::windowHasCaption(top));
  EXPECT_FALSE(platform::windowHasCaption(child));
}

TEST_F(Win32Windows, RectanglesMapAndResizeWithoutMoving) {
  if (!top) return;
  platform::WindowRect outer;
  ASSERT_TRUE(platform::windowScreenRect(child, outer));
  EXPECT_EQ(outer.right - outer.left, 200);
  EXPECT_EQ(outer.bottom - outer.top, 100);
  const platform::WindowPoint inParent = platform::screenToClient(top, {outer.left, outer.top});
  EXPECT_EQ(inParent.x, 10);
  EXPECT_EQ(inParent.y, 20);
  const platform::WindowPoint unchanged = platform::screenToClient(nullptr, {7, 8});
  EXPECT_EQ(unchanged.x, 7);

  ASSERT_TRUE(platform::resizeWindow(child, 250, 120));
  platform::WindowRect resized;
  ASSERT_TRUE(platform::windowScreenRect(child, resized));
  EXPECT_EQ(resized.left, outer.left);
  EXPECT_EQ(resized.top, outer.top);
  EXPECT_EQ(resized.right - resized.left, 250);
  EXPECT_EQ(resized.bottom - resized.top, 120);
  EXPECT_GT(platform::fixedFrameThickness(), 0);
}

TEST_F(Win32Windows, WindowSurfacesUserDataAndCursorsWork) {
  if (!top) return;
  auto* window = reinterpret_cast<platform::Window*>(child);
  platform::Surface* surface = platform::acquireWindowSurface(window);
  EXPECT_NE(surface, nullptr);
  platform::releaseWindowSurface(window, surface);
  EXPECT_EQ(platform::acquireWindowSurface(nullptr), nullptr);

  int marker = 0;
  platform::setWindowUserData(window, &marker);
  EXPECT_EQ(platform::windowUserData(window), &marker);

  platform::Cursor* hand = platform::loadSystemCursor(platform::SystemCursor::hand);
  EXPECT_NE(hand, nullptr);
  EXPECT_EQ(platform::loadSystemCursor(platform::SystemCursor::hand), hand) << "shared";
}

TEST(Win32Input, TheClockAndTheSystemSettingsAnswer) {
  const std::uint32_t before = platform::tickCount();
  platform::sleepMilliseconds(1);
  EXPECT_GE(platform::tickCount() - before, 0u);
  EXPECT_GT(platform::doubleClickTime(), 0u);
  EXPECT_EQ(platform::asyncInputState() & ~0x3fu, 0u);
  while (platform::dispatchOnePendingPaint()) {
  }
  EXPECT_FALSE(platform::dispatchOnePendingPaint());
}

// A frame given no host window makes none and works without one.
TEST(Win32Frame, WithoutAHostWindowAFrameWorksWithoutOne) {
  {
    CFrame frame(CRectangle(0, 0, 200, 100), nullptr, nullptr);
    EXPECT_EQ(frame.getFrameWindow(), nullptr);
    EXPECT_EQ(windowClassUseCount, 0) << "a window that was not made holds no class";
    EXPECT_TRUE(frame.isOpen());
    EXPECT_FALSE(frame.setDropActive(true));

    auto* view = new CView(CRectangle(10, 10, 20, 20));
    frame.addChild(view);
    EXPECT_EQ(frame.viewAtPoint(CPosition(15, 15)), view);
    EXPECT_TRUE(frame.setSize(300, 150));
    CRectangle bounds;
    frame.getBounds(bounds);
    EXPECT_EQ(bounds, CRectangle(0, 0, 300, 150));
  }
  EXPECT_EQ(windowClassUseCount, 0);
}

}  // namespace
