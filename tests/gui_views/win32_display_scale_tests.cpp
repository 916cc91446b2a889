// The Win32 back end's display scale and the DPI awareness of the frame's window, on real
// windows under the system's DPI setting. The program runs in a system set to 96 dpi and in one
// set to 192 dpi; QLN_EXPECTED_DISPLAY_SCALE in the environment says which scale that system's
// windows are at.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/platform/display_scale.h"
#include "gui/platform/window.h"

namespace {

using namespace QGUI;

template <class Fn>
Fn procAddress(const char* module, const char* name) {
  HMODULE handle = LoadLibraryA(module);
  return handle ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(handle, name)))
                : nullptr;
}

// The awareness functions of Windows 10, looked up as the back end looks them up.
struct Awareness {
  using Get = void*(WINAPI*)();
  using Set = void*(WINAPI*)(void*);
  using OfWindow = void*(WINAPI*)(HWND);
  using Equal = BOOL(WINAPI*)(void*, void*);
  using Value = int(WINAPI*)(void*);
  using OfProcess = HRESULT(WINAPI*)(HANDLE, int*);
  Get thread = procAddress<Get>("user32.dll", "GetThreadDpiAwarenessContext");
  Set setThread = procAddress<Set>("user32.dll", "SetThreadDpiAwarenessContext");
  OfWindow window = procAddress<OfWindow>("user32.dll", "GetWindowDpiAwarenessContext");
  Equal equal = procAddress<Equal>("user32.dll", "AreDpiAwarenessContextsEqual");
  Value value = procAddress<Value>("user32.dll", "GetAwarenessFromDpiAwarenessContext");
  OfProcess process = procAddress<OfProcess>("shcore.dll", "GetProcessDpiAwareness");

  bool available() const { return thread && setThread && window && equal && value && process; }
  int processAwareness() const {
    int awareness = -1;
    return process(nullptr, &awareness) == S_OK ? awareness : -1;
  }
};

// The predefined contexts, as pseudo-handles.
void* context(std::intptr_t value) {
  return reinterpret_cast<void*>(value);
}

double expectedScale() {
  const char* text = std::getenv("QLN_EXPECTED_DISPLAY_SCALE");
  return text ? std::atof(text) : 1.0;
}

bool ignoreMessages(platform::Window*, const platform::WindowMessage&) {
  return false;
}

class Win32DisplayScale : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QlnScaleTestHost";
    RegisterClassA(&wc);
    platform::registerWindowClass("QlnScaleTestFrame", &ignoreMessages, GetModuleHandleA(nullptr));
  }
  static void TearDownTestSuite() {
    platform::unregisterWindowClass("QlnScaleTestFrame", GetModuleHandleA(nullptr));
  }
  void SetUp() override {
    top = CreateWindowExA(0, "QlnScaleTestHost", "host", WS_OVERLAPPEDWINDOW, 40, 50, 800, 200,
                          nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(top, nullptr);
    child = CreateWindowExA(0, "QlnScaleTestHost", "plug-in area", WS_CHILD | WS_VISIBLE, 10, 20,
                            760, 100, top, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
  }
  void TearDown() override {
    if (top) DestroyWindow(top);
  }
  HWND top = nullptr;
  HWND child = nullptr;
};

TEST_F(Win32DisplayScale, AnswersTheSystemsScaleForAnyWindow) {
  HWND gone = CreateWindowExA(0, "QlnScaleTestHost", "gone", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(gone, nullptr);
  DestroyWindow(gone);
  const struct {
    const char* name;
    HWND window;
  } cases[] = {
      {"the host's top-level window", top},
      {"the host's child window", child},
      {"no window: the system's", nullptr},
      {"a destroyed window: the screen's", gone},
  };
  const double expected = expectedScale();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(platform::displayScale(c.window), expected);
  }
}

// Whatever awareness the host's thread has, making the frame's window leaves it and the
// process's as they were. The frame's window shares the awareness of a host window that hosts
// no other (as the system makes it), so the scale asked of the host's window is the one the
// frame is drawn at: 1 in an unaware host, which the system stretches as a whole.
TEST_F(Win32DisplayScale, MakingTheFrameWindowLeavesTheAwarenessAsFound) {
  const Awareness awareness;
  if (!awareness.available()) {
    // Not skipped: recording a skip brings down the 32-bit wine under emulation.
    std::fprintf(stderr, "no per-thread DPI awareness on this system: not checked\n");
    return;
  }
  const double systemScale = expectedScale();
  const struct {
    const char* name;
    std::intptr_t context;
    double scale;
  } cases[] = {
      {"unaware", -1, 1.0},
      {"system aware", -2, systemScale},
      {"per-monitor aware", -3, systemScale},
      {"per-monitor aware, version 2", -4, systemScale},
  };
  const int processBefore = awareness.processAwareness();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    void* const hostsOwn = awareness.setThread(context(c.context));
    if (!hostsOwn) {
      std::fprintf(stderr, "%s: not known to this system: not checked\n", c.name);
      continue;
    }
    void* const before = awareness.thread();
    // The host's window, made in the host's awareness.
    HWND host = CreateWindowExA(0, "QlnScaleTestHost", "host", WS_OVERLAPPEDWINDOW, 40, 50, 800,
                                200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(host, nullptr);
    platform::Window* frame = platform::createChildWindow("QlnScaleTestFrame", "Window", host, 752,
                                                          80, GetModuleHandleA(nullptr));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(awareness.equal(awareness.thread(), before))
        << "the thread's awareness is " << awareness.value(awareness.thread()) << ", was "
        << awareness.value(before);
    EXPECT_EQ(awareness.processAwareness(), processBefore);
    HWND frameWindow = static_cast<HWND>(platform::nativeWindow(frame));
    EXPECT_EQ(awareness.value(awareness.window(frameWindow)),
              awareness.value(awareness.window(host)));
    EXPECT_DOUBLE_EQ(platform::displayScale(host), c.scale);
    EXPECT_DOUBLE_EQ(platform::displayScale(frameWindow), c.scale);
    platform::destroyWindow(frame);
    DestroyWindow(host);
    awareness.setThread(hostsOwn);
  }
}

}  // namespace
