// The LV2 UI libraries in a real X server (the test runs under its own Xvfb): instantiated
// through their descriptors into a parent window of the test's, idled through the idle
// interface; a knob dragged with XTest reaches the host as touch and write-function calls; and
// opening and closing 50 times leaves no connection, window or file behind.
// GoogleTest before Xlib, whose None macro would clash with GoogleTest's type of that name.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// clang-format on
#include <dirent.h>
#include <dlfcn.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lv2/delay_ports.h"

namespace {

// The host's side of one UI: its features and what the UI called.
class TestUiHost {
 public:
  struct Write {
    std::uint32_t port;
    float value;
  };
  struct Touch {
    std::uint32_t port;
    bool grabbed;
  };

  // scale: the ui:scaleFactor option the host gives, none when 0.
  explicit TestUiHost(::Window parent, float scale = 0.0f) : parent_(parent), scale_(scale) {
    map_ = {this, &TestUiHost::mapUri};
    resize_ = {this, &TestUiHost::resize};
    touch_ = {this, &TestUiHost::touch};
    options_[0] = {LV2_OPTIONS_INSTANCE,
                   0,
                   mapUri(this, LV2_PARAMETERS__sampleRate),
                   sizeof(float),
                   mapUri(this, LV2_ATOM__Float),
                   &rate_};
    options_[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
    if (scale_ > 0.0f) {
      options_[1] = {
          LV2_OPTIONS_INSTANCE,          0,      mapUri(this, LV2_UI__scaleFactor), sizeof(float),
          mapUri(this, LV2_ATOM__Float), &scale_};
    }
    options_[2] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
    features_ = {{LV2_UI__parent, reinterpret_cast<void*>(parent_)},
                 {LV2_URID__map, &map_},
                 {LV2_UI__resize, &resize_},
                 {LV2_UI__touch, &touch_},
                 {LV2_OPTIONS__options, options_}};
    for (LV2_Feature& f : features_) featureList_.push_back(&f);
    featureList_.push_back(nullptr);
  }

  const LV2_Feature* const* features() const { return featureList_.data(); }
  static void write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size,
                    std::uint32_t format, const void* buffer) {
    auto* self = static_cast<TestUiHost*>(controller);
    ASSERT_EQ(format, 0u);
    ASSERT_EQ(size, sizeof(float));
    float value;
    std::memcpy(&value, buffer, sizeof value);
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->writes_.push_back({port, value});
    self->changed_.notify_all();
  }

  std::vector<Write> writes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return writes_;
  }
  std::vector<Touch> touches() {
    std::lock_guard<std::mutex> lock(mutex_);
    return touches_;
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // Waits (at most timeout) until done() holds under the lock.
  template <class Done>
  bool waitFor(Done done, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return done(writes_, touches_); });
  }

 private:
  static LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri) {
    auto* self = static_cast<TestUiHost*>(handle);
    for (std::size_t i = 0; i < self->uris_.size(); ++i)
      if (self->uris_[i] == uri) return static_cast<LV2_URID>(i + 1);
    self->uris_.emplace_back(uri);
    return static_cast<LV2_URID>(self->uris_.size());
  }
  static int resize(LV2UI_Feature_Handle handle, int width, int height) {
    auto* self = static_cast<TestUiHost*>(handle);
    self->width_ = width;
    self->height_ = height;
    return 0;
  }
  static void touch(LV2UI_Feature_Handle handle, std::uint32_t port, bool grabbed) {
    auto* self = static_cast<TestUiHost*>(handle);
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->touches_.push_back({port, grabbed});
    self->changed_.notify_all();
  }

  ::Window parent_;
  float rate_ = 48000.0f;
  float scale_ = 0.0f;
  std::vector<std::string> uris_;
  LV2_URID_Map map_;
  LV2UI_Resize resize_;
  LV2UI_Touch touch_;
  LV2_Options_Option options_[3];
  std::vector<LV2_Feature> features_;
  std::vector<const LV2_Feature*> featureList_;
  int width_ = 0, height_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Write> writes_;
  std::vector<Touch> touches_;
};

int openFileDescriptors() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
  }
  return count;
}

class Lv2UiTest : public testing::Test {
 protected:
  void SetUp() override {
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X server (run under cmake/with-xvfb)";
    parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 120, 0, 0, 0);
    XMapWindow(display, parent);
    XSync(display, False);
    // Kept mapped after dlclose, so that the leak checker can still name the libraries of what
    // it reports at exit (and its suppressions can match them).
    library =
        dlopen(QLN_LV2_DIR "/lunivex.lv2/lunivex_ui.so", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry = reinterpret_cast<const LV2UI_Descriptor* (*)(std::uint32_t)>(
        dlsym(library, "lv2ui_descriptor"));
    ASSERT_NE(entry, nullptr);
    descriptor = entry(0);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_STREQ(descriptor->URI, QLN_LV2_LUNIVEX_UI_URI);
    EXPECT_EQ(entry(1), nullptr);
    auto* idleInterface =
        static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
    ASSERT_NE(idleInterface, nullptr);
    idle = idleInterface->idle;
  }
  void TearDown() override {
    if (library) dlclose(library);
    if (display) XCloseDisplay(display);
  }

  LV2UI_Handle open(TestUiHost& host, LV2UI_Widget& widget) {
    return descriptor->instantiate(descriptor, QLN_LV2_LUNIVEX_URI, QLN_LV2_DIR "/lunivex.lv2",
                                   &TestUiHost::write, &host, &widget, host.features());
  }
  void idleTimes(LV2UI_Handle ui, int times) {
    for (int i = 0; i < times; ++i) {
      ASSERT_EQ(idle(ui), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // pacing only
    }
  }
  std::vector<::Window> children() {
    ::Window root = 0, up = 0, *list = nullptr;
    unsigned int count = 0;
    std::vector<::Window> found;
    if (XQueryTree(display, parent, &root, &up, &list, &count) != 0) {
      found.assign(list, list + count);
      XFree(list);
    }
    return found;
  }

  Display* display = nullptr;
  ::Window parent = 0;
  void* library = nullptr;
  const LV2UI_Descriptor* descriptor = nullptr;
  int (*idle)(LV2UI_Handle) = nullptr;
};

TEST_F(Lv2UiTest, EmbedsInTheParentAndAsksForThePanelSize) {
  TestUiHost host(parent);
  LV2UI_Widget widget = nullptr;
  LV2UI_Handle ui = open(host, widget);
  ASSERT_NE(ui, nullptr);
  idleTimes(ui, 5);
  EXPECT_EQ(host.width(), 752);
  EXPECT_EQ(host.height(), 80);
  const std::vector<::Window> inside = children();
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(widget), inside[0]);
  // The host reports the controls; the editor follows without writing them back.
  const float ms = 7.0f;
  descriptor->port_event(ui, lv2_ports::kDelay1, sizeof ms, 0, &ms);
  descriptor->port_event(ui, lv2_ports::kInput1, sizeof ms, 0, &ms);  // not a control: ignored
  idleTimes(ui, 3);
  EXPECT_TRUE(host.writes().empty());
  descriptor->cleanup(ui);
  XSync(display, False);
  EXPECT_TRUE(children().empty());
}

// The host's ui:scaleFactor sizes the editor; one below 1 is passed over.
TEST_F(Lv2UiTest, AsksForThePanelSizeAtTheHostsScaleFactor) {
  const struct {
    float factor;
    int width, height;
  } cases[] = {{2.0f, 1504, 160}, {1.5f, 1128, 120}, {0.5f, 752, 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    TestUiHost host(parent, c.factor);
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle ui = open(host, widget);
    ASSERT_NE(ui, nullptr);
    idleTimes(ui, 3);
    EXPECT_EQ(host.width(), c.width);
    EXPECT_EQ(host.height(), c.height);
    XWindowAttributes attributes;
    ASSERT_NE(
        XGetWindowAttributes(
            display, static_cast<::Window>(reinterpret_cast<std::uintptr_t>(widget)), &attributes),
        0);
    EXPECT_EQ(attributes.width, c.width);
    descriptor->cleanup(ui);
  }
}

TEST_F(Lv2UiTest, RefusesToOpenWithoutAParent) {
  TestUiHost host(parent);
  const LV2_Feature* none[] = {nullptr};
  LV2UI_Widget widget = nullptr;
  EXPECT_EQ(descriptor->instantiate(descriptor, QLN_LV2_LUNIVEX_URI, QLN_LV2_DIR "/lunivex.lv2",
                                    &TestUiHost::write, &host, &widget, none),
            nullptr);
}

TEST_F(Lv2UiTest, KnobDragTouchesAndWritesTheControl) {
  TestUiHost host(parent);
  LV2UI_Widget widget = nullptr;
  LV2UI_Handle ui = open(host, widget);
  ASSERT_NE(ui, nullptr);
  idleTimes(ui, 10);
  int x = 0, y = 0;
  ::Window child = 0;
  XTranslateCoordinates(display, reinterpret_cast<std::uintptr_t>(widget),
                        DefaultRootWindow(display), 0, 0, &x, &y, &child);
  const int cx = x + 104, cy = y + 40;  // the left knob's centre

  // The knob follows the pointer inside its own loop, within an idle call: a second thread
  // (with a connection of its own) moves the pointer once the drag has begun, each move after
  // the previous one was written, then releases. Every wait is bounded.
  std::thread driver([&] {
    Display* input = XOpenDisplay(nullptr);
    const auto grabbed = [](const auto&, const auto& touches) { return !touches.empty(); };
    if (host.waitFor(grabbed, std::chrono::seconds(10))) {
      const double angles[] = {200.0, 160.0, 120.0, 90.0, 60.0};
      for (double a : angles) {
        const std::size_t before = host.writes().size();
        const double r = a * 3.14159265358979 / 180.0;
        XTestFakeMotionEvent(input, -1, cx + static_cast<int>(30 * std::cos(r)),
                             cy - static_cast<int>(30 * std::sin(r)), 0);
        XSync(input, False);
        host.waitFor([&](const auto& writes, const auto&) { return writes.size() > before; },
                     std::chrono::seconds(2));
      }
    }
    XTestFakeButtonEvent(input, 1, False, 0);
    XSync(input, False);
    XCloseDisplay(input);
  });
  XTestFakeMotionEvent(display, -1, cx, cy, 0);
  XTestFakeButtonEvent(display, 1, True, 0);
  XSync(display, False);
  const auto released = [](const auto&, const auto& touches) {
    return !touches.empty() && !touches.back().grabbed;
  };
  for (int i = 0; i < 2000 && !host.waitFor(released, std::chrono::milliseconds(0)); ++i) {
    idle(ui);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // pacing only
  }
  driver.join();

  const auto touches = host.touches();
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].port, lv2_ports::kDelay1);
  EXPECT_TRUE(touches[0].grabbed);
  EXPECT_EQ(touches[1].port, lv2_ports::kDelay1);
  EXPECT_FALSE(touches[1].grabbed);
  const auto writes = host.writes();
  ASSERT_GE(writes.size(), 3u);
  // The knob reports a value again while it is not yet painted (its dirty rule), so a value
  // may repeat; the drag must still have moved through several.
  std::vector<float> distinct;
  for (const auto& w : writes) {
    EXPECT_EQ(w.port, lv2_ports::kDelay1);
    EXPECT_GE(w.value, 0.0f);
    EXPECT_LE(w.value, 10.0f);
    if (std::find(distinct.begin(), distinct.end(), w.value) == distinct.end())
      distinct.push_back(w.value);
  }
  EXPECT_GE(distinct.size(), 3u);
  descriptor->cleanup(ui);
}

TEST_F(Lv2UiTest, OpenAndClose50TimesLeavesNothingBehind) {
  TestUiHost host(parent);
  auto cycle = [&] {
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle ui = open(host, widget);
    ASSERT_NE(ui, nullptr);
    idleTimes(ui, 2);
    descriptor->cleanup(ui);
  };
  cycle();  // the first opening loads fonts and caches once
  const int files = openFileDescriptors();
  for (int i = 0; i < 50; ++i) {
    SCOPED_TRACE(i);
    cycle();
    ASSERT_FALSE(HasFatalFailure());
  }
  XSync(display, False);
  EXPECT_EQ(openFileDescriptors(), files);
  EXPECT_TRUE(children().empty());
}

}  // namespace
