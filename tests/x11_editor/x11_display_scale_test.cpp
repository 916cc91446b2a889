// The X11 back end's display scale against a real server: the font DPI in the server's
// resources, GDK_SCALE in the environment, and 1 when neither says anything usable. The test
// sets the root window's resources itself and puts them back afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "gui/platform/display_scale.h"
#include "gui/platform/window.h"
// Xlib's macros (None, Bool) clash with GoogleTest's names: after it, and ::testing::Bool is
// not used.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace QGUI;

// An environment variable set (or removed) for the test's life.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class X11DisplayScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    root = DefaultRootWindow(display);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, root, XA_RESOURCE_MANAGER, 0, 1L << 20, False, XA_STRING, &type,
                           &format, &items, &remaining, &data) == Success &&
        data && type == XA_STRING) {
      saved = std::string(reinterpret_cast<const char*>(data), items);
    }
    if (data) XFree(data);
  }
  void TearDown() override {
    if (!display) return;
    setResources(saved);
    XCloseDisplay(display);
  }
  // Sets the server's resources as a desktop does (xrdb, the settings daemons); nullopt
  // removes them.
  void setResources(const std::optional<std::string>& text) {
    if (text) {
      XChangeProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text->data()),
                      static_cast<int>(text->size()));
    } else {
      XDeleteProperty(display, root, XA_RESOURCE_MANAGER);
    }
    XSync(display, False);
  }
  // A window of the host's, as an editor's parent.
  platform::NativeWindow hostWindow() {
    if (!host) {
      host = XCreateSimpleWindow(display, root, 0, 0, 200, 100, 0, 0, 0);
      XSync(display, False);
    }
    return reinterpret_cast<platform::NativeWindow>(static_cast<std::uintptr_t>(host));
  }

  Display* display = nullptr;
  ::Window root = 0;
  ::Window host = 0;
  std::optional<std::string> saved;
};

struct ScaleCase {
  const char* name;
  std::optional<std::string> resources;  // the server's RESOURCE_MANAGER; nullopt: none
  const char* gdkScale;                  // GDK_SCALE; null: unset
  double expected;
};

class X11DisplayScaleCaseTest : public X11DisplayScaleTest,
                                public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(X11DisplayScaleCaseTest, AnswersTheFirstUsableSetting) {
  const ScaleCase& c = GetParam();
  setResources(c.resources);
  ScopedEnvironment gdk("GDK_SCALE", c.gdkScale);
  EXPECT_DOUBLE_EQ(platform::displayScale(hostWindow()), c.expected);
  EXPECT_DOUBLE_EQ(platform::displayScale(nullptr), c.expected) << "without a parent";
}

// A settings daemon writes the font settings together, one resource a line.
const std::string kDesktop192 =
    "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\nXft.hintstyle:\thintslight\n"
    "Xft.rgba:\trgb\nXcursor.size:\t48\n";

const ScaleCase kScaleCases[] = {
    {"Dpi192", kDesktop192, nullptr, 2.0},
    {"Dpi144", std::string("Xft.dpi:\t144\n"), nullptr, 1.5},
    {"Dpi120IsReportedAsItIs", std::string("Xft.dpi: 120"), nullptr, 1.25},
    {"Dpi96", std::string("Xft.dpi:\t96\n"), nullptr, 1.0},
    {"DpiGarbage", std::string("Xft.dpi:\tlarge\n"), nullptr, 1.0},
    {"NoResourcesGdkScale2", std::nullopt, "2", 2.0},
    {"NoDpiResourceGdkScale2", std::string("Xft.antialias:\t1\n"), "2", 2.0},
    {"Neither", std::nullopt, nullptr, 1.0},
    {"DpiWinsOverGdkScale", std::string("Xft.dpi:\t144\n"), "2", 1.5},
    // A DPI below 96 is a setting of its own (smaller text), not a missing one: never below 1.
    {"DpiBelow96IsOneNotGdkScale", std::string("Xft.dpi:\t72\n"), "2", 1.0},
    // Unusable settings are passed over for the next source.
    {"GarbageDpiFallsToGdkScale", std::string("Xft.dpi:\t19x2\n"), "2", 2.0},
    {"AbsurdDpiFallsToGdkScale", std::string("Xft.dpi:\t9600\n"), "2", 2.0},
    {"ZeroDpiFallsToGdkScale", std::string("Xft.dpi:\t0\n"), "2", 2.0},
    {"GdkScaleIsWholeOnly", std::nullopt, "1.5", 1.0},
    {"GdkScaleZero", std::nullopt, "0", 1.0},
    {"GdkScaleAbsurd", std::nullopt, "12", 1.0},
    {"GdkScaleGarbage", std::nullopt, "two", 1.0},
    // The resource manager's precedence: the program's name before a wildcard, the last of
    // equal entries; comments are no entries.
    {"WildcardDpi", std::string("*dpi:\t144\n"), nullptr, 1.5},
    {"NamedDpiBeforeWildcard", std::string("Xft.dpi:\t144\n*dpi:\t192\n"), nullptr, 1.5},
    {"LastOfEqualEntries", std::string("Xft.dpi:\t144\nXft.dpi:\t192\n"), nullptr, 2.0},
    {"CommentIsNoEntry", std::string("! Xft.dpi:\t192\n"), nullptr, 1.0},
    {"OtherResourceEndingInDpi", std::string("Xft.xdpi:\t192\nMy.dpi:\t192\n"), nullptr, 1.0},
};

INSTANTIATE_TEST_SUITE_P(Settings, X11DisplayScaleCaseTest, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

bool neverHandled(platform::Window*, const platform::WindowMessage&) {
  return false;
}

// With an editor open the thread's own connection is asked, and a change the desktop makes
// after that connection was opened is seen: the resources are read afresh, not as the
// connection found them.
TEST_F(X11DisplayScaleTest, ALaterChangeIsSeenOnTheEditorsConnection) {
  ScopedEnvironment gdk("GDK_SCALE", nullptr);
  setResources(std::string("Xft.dpi:\t96\n"));
  ASSERT_TRUE(platform::registerWindowClass("ScaleTestFrame", &neverHandled, nullptr));
  platform::Window* frame =
      platform::createChildWindow("ScaleTestFrame", "Window", hostWindow(), 100, 50, nullptr);
  ASSERT_NE(frame, nullptr);
  EXPECT_DOUBLE_EQ(platform::displayScale(hostWindow()), 1.0);
  setResources(std::string("Xft.dpi:\t192\n"));
  EXPECT_DOUBLE_EQ(platform::displayScale(hostWindow()), 2.0);
  setResources(std::nullopt);
  EXPECT_DOUBLE_EQ(platform::displayScale(hostWindow()), 1.0);
  platform::destroyWindow(frame);
  platform::unregisterWindowClass("ScaleTestFrame", nullptr);
}

TEST_F(X11DisplayScaleTest, NoDisplayAnswersOne) {
  setResources(std::string("Xft.dpi:\t192\n"));
  ScopedEnvironment gdk("GDK_SCALE", "2");
  ScopedEnvironment noDisplay("DISPLAY", nullptr);
  EXPECT_DOUBLE_EQ(platform::displayScale(nullptr), 1.0);
}

}  // namespace
