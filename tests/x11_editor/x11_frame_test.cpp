// A frame of the toolkit straight on the X11 back end, in a window of the test's: its window is
// a child of the given window id, the parent chain and the position answer from the server,
// and a size change goes to the host first (the host then sizes its window) or, when the host
// will not, to the frame's own window only.
#include <gtest/gtest.h>

#include <cstdint>

#include "gui/frame.h"
#include "gui/frame_editor.h"
#include "gui/platform/events.h"
// Xlib's macros (None, Bool) clash with GoogleTest's names: after it, and ::testing::Bool is
// not used.
#include <X11/Xlib.h>

namespace {

using namespace QGUI;

// An editor whose host sizes its window, or refuses.
class SizingEditor : public CFrameEditor {
 public:
  SizingEditor(Display* display, ::Window host, bool hostSizes)
      : display_(display), host_(host), hostSizes_(hostSizes) {}
  void idleStep() override {}
  std::uint32_t ticks() override { return 0; }
  void beginEdit(std::int32_t) override {}
  void endEdit(std::int32_t) override {}
  bool requestHostResize(std::int32_t width, std::int32_t height) override {
    ++requests;
    if (!hostSizes_) return false;
    XResizeWindow(display_, host_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
    return true;
  }
  int requests = 0;

 private:
  Display* display_;
  ::Window host_;
  bool hostSizes_;
};

class X11FrameTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    outer = XCreateSimpleWindow(display, DefaultRootWindow(display), 40, 30, 400, 300, 0, 0, 0);
    host = XCreateSimpleWindow(display, outer, 10, 20, 200, 100, 0, 0, 0);
    XMapWindow(display, host);
    XMapWindow(display, outer);
    XSync(display, False);
  }
  void TearDown() override {
    XDestroyWindow(display, outer);
    XCloseDisplay(display);
  }
  XWindowAttributes attributes(::Window window) {
    XWindowAttributes a{};
    XGetWindowAttributes(display, window, &a);
    return a;
  }
  ::Window frameXid(CFrame* frame) {
    return static_cast<::Window>(
        reinterpret_cast<std::uintptr_t>(platform::nativeWindow(frame->getFrameWindow())));
  }

  Display* display = nullptr;
  ::Window outer = 0, host = 0;
};

TEST_P(X11FrameTest, SizeChangesGoToTheHostFirstElseToTheFrameWindowOnly) {
  const bool hostSizes = GetParam();
  SizingEditor editor(display, host, hostSizes);
  auto* frame = new CFrame(CRectangle(0, 0, 200, 100),
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(host)), &editor);
  ASSERT_NE(frame->getFrameWindow(), nullptr);
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  XQueryTree(display, frameXid(frame), &root, &parent, &children, &count);
  if (children) XFree(children);
  EXPECT_EQ(parent, host);

  // The host's window in its parent's coordinates; the outermost window that moves with the
  // frame is the host's too (the top-level window is more than 80 pixels larger).
  CRectangle hostRect;
  ASSERT_TRUE(frame->hostWindowRect(hostRect));
  EXPECT_EQ(hostRect, CRectangle(10, 20, 210, 120));
  std::int32_t x = 0, y = 0;
  ASSERT_TRUE(frame->getPosition(x, y));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);

  EXPECT_TRUE(frame->setSize(300, 150));
  EXPECT_FALSE(frame->setSize(300, 150)) << "the same size again changes nothing";
  EXPECT_EQ(editor.requests, 1);
  const XWindowAttributes ownWindow = attributes(frameXid(frame));
  EXPECT_EQ(ownWindow.width, 300);
  EXPECT_EQ(ownWindow.height, 150);
  const XWindowAttributes hostWindow = attributes(host);
  EXPECT_EQ(hostWindow.width, hostSizes ? 300 : 200);
  EXPECT_EQ(hostWindow.height, hostSizes ? 150 : 100);
  platform::handlePendingEvents();
  frame->release();
}

INSTANTIATE_TEST_SUITE_P(Hosts, X11FrameTest, ::testing::Values(true, false), [](const auto& info) {
  return info.param ? std::string("HostSizesItsWindow") : std::string("HostRefuses");
});

}  // namespace
