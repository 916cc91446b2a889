// The Lunivex panel's menu in a real window of a test host: a real right-click on the panel's
// background opens the system's menu, "Line up the channels" is chosen by keys or by pointer while
// the menu idles the host, and noise played through the plug-in with the right input later than
// the left makes the line-up set both delays, each as one edit the host records.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/win32_editor/editor_host.h"

namespace {

using win32test::EditorHost;

// The visible menu window of this thread (of the system's menu class), or null.
BOOL CALLBACK findMenuWindow(HWND window, LPARAM found) {
  char name[16] = "";
  GetClassNameA(window, name, sizeof name);
  if (std::string(name) != "#32768" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

HWND menuWindow() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findMenuWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The gestures the host saw, in order, as "begin 0", "automate 0", "end 0" and so on.
std::vector<std::string> gesturesOf(const plughost::Host& host) {
  std::vector<std::string> gestures;
  for (const plughost::HostCall& call : host.calls()) {
    const char* kind = call.opcode == audioMasterBeginEdit  ? "begin "
                       : call.opcode == audioMasterAutomate ? "automate "
                       : call.opcode == audioMasterEndEdit  ? "end "
                                                            : nullptr;
    if (kind) gestures.push_back(kind + std::to_string(call.index));
  }
  return gestures;
}

HMENU menuOf(HWND menuWindow) {
  return reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
}

// How the first entry is chosen once the menu shows: one step per idle call of the menu's
// loop, true when the choice has been sent.
using Chooser = std::function<bool(HMENU shown)>;

bool chooseByKeys(HMENU) {
  win32test::tapKey(VK_DOWN);
  win32test::tapKey(VK_RETURN);
  return true;
}

// Points at the entry, then clicks once the menu shows it under the pointer.
Chooser chooseByPointer() {
  return [pointed = false](HMENU shown) mutable {
    if (!pointed) {
      RECT r{};
      GetMenuItemRect(nullptr, shown, 0, &r);
      win32test::moveMouseTo(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
      pointed = true;
      return false;
    }
    if (!(GetMenuState(shown, 0, MF_BYPOSITION) & MF_HILITE)) return false;
    win32test::pressLeftButton();
    win32test::releaseLeftButton();
    return true;
  };
}

// Drives the system's pointer and keys (see CMakeLists.txt).
TEST(PanelMenuInputTest, RightClickMenuStartsALineUpThatSetsTheDelays) {
  struct Case {
    const char* name;
    Chooser choose;
  };
  for (const Case& c : {Case{"by keys", chooseByKeys}, Case{"by pointer", chooseByPointer()}}) {
    SCOPED_TRACE(c.name);
    EditorHost host(win32test::lunivex().path, 0.5f, 0.5f);
    host.messagesInHostIdle = false;
    ASSERT_TRUE(host.openEditor());
    ASSERT_TRUE(host.idleUntilPainted()) << "the editor did not paint";
    host.host().clearCalls();

    // The menu runs the system's modal loop and idles the host from there: once it shows, the
    // first entry is chosen. A menu that does not take the choice is closed, and the test fails.
    constexpr int kIdleLimit = 400;
    int menuIdles = 0;
    bool chosen = false;
    Chooser choose = c.choose;
    host.onHostIdle = [&] {
      ++menuIdles;
      HWND menu = menuWindow();
      if (!chosen && menu && !GetUpdateRect(menu, nullptr, FALSE)) chosen = choose(menuOf(menu));
      if (menuIdles == kIdleLimit) EndMenu();
    };
    win32test::moveMouseTo(host.toScreen(700, 70));
    win32test::pressRightButton();
    win32test::releaseRightButton();
    // The first round handles the click, and with it the whole menu.
    ASSERT_TRUE(host.idleUntil([&] { return menuIdles > 0 && !menuWindow(); }))
        << "no menu ran, or it stayed open";
    host.onHostIdle = nullptr;
    ASSERT_TRUE(chosen) << "the menu did not show";
    ASSERT_LT(menuIdles, kIdleLimit) << "the menu did not take the choice";
    EXPECT_TRUE(gesturesOf(host.host()).empty()) << "the choice itself is no edit";

    // One block per round of the host's loop: the right input is the left one kLag samples later.
    constexpr int kLag = 40, kBlock = 512;
    std::mt19937 random(3);
    std::normal_distribution<float> noise(0.0f, 0.1f);
    std::vector<float> history(kBlock + kLag, 0.0f), in0(kBlock), in1(kBlock), out0(kBlock),
        out1(kBlock);
    float* inputs[] = {in0.data(), in1.data()};
    float* outputs[] = {out0.data(), out1.data()};
    host.plugin().startProcess();
    int blocks = 0;
    const bool lined = host.idleUntil([&] {
      std::copy(history.end() - kLag, history.end(), history.begin());
      for (int i = 0; i < kBlock; ++i) history[kLag + i] = noise(random);
      std::copy(history.begin() + kLag, history.end(), in0.begin());
      std::copy(history.begin(), history.begin() + kBlock, in1.begin());
      host.plugin().processReplacing(inputs, outputs, kBlock);
      ++blocks;
      return host.plugin().parameter(1) == 0.0f;
    });
    ASSERT_TRUE(lined) << "no line-up after " << blocks << " blocks";
    // The left channel, the earlier one, waits kLag whole samples at 44.1 kHz.
    EXPECT_EQ(static_cast<int>(host.plugin().parameter(0) * 441.0f), kLag);
    EXPECT_EQ(gesturesOf(host.host()),
              (std::vector<std::string>{"begin 0", "automate 0", "end 0", "begin 1", "automate 1",
                                        "end 1"}));
  }
}

}  // namespace
