// An option menu in a frame in a real window, opened by a real right-click on it: a choice by
// keys sets its value and tells the listener inside one edit, in the system's look and with a
// scheme; a host that closes the editor or destroys its window while the menu is open ends the
// menu with nothing chosen.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "gui/control_listener.h"
#include "gui/frame.h"
#include "gui/frame_editor.h"
#include "gui/library_module.h"
#include "gui/option_menu.h"
#include "gui/option_menu_scheme.h"
#include "tests/win32_editor/system_input.h"

namespace {

using namespace QGUI;

struct ScriptedEditor : CFrameEditor {
  void idleStep() override {
    ++idles;
    if (onIdle) onIdle();
  }
  std::uint32_t ticks() override { return GetTickCount(); }
  void beginEdit(std::int32_t index) override { log += "begin " + std::to_string(index) + ";"; }
  void endEdit(std::int32_t index) override { log += "end " + std::to_string(index) + ";"; }
  bool requestHostResize(std::int32_t, std::int32_t) override { return false; }
  std::function<void()> onIdle;
  int idles = 0;
  std::string log;
};

struct CountingListener : CControlListener {
  void valueChanged(CDrawContext*, CControl* control) override {
    ++calls;
    lastValue = control->getValue();
  }
  int calls = 0;
  float lastValue = -1.0f;
};

bool menuVisible() {
  HWND menu = FindWindowA("#32768", nullptr);
  return menu && IsWindowVisible(menu);
}

bool menuShown() {
  return menuVisible() && !GetUpdateRect(FindWindowA("#32768", nullptr), nullptr, FALSE);
}

// The tests drive the system's pointer and keys (see CMakeLists.txt).
class OptionMenuWindowInputTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kTag = 7;

  void SetUp() override {
    gLibraryModule = GetModuleHandleA(nullptr);
    host = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 100, 100, 400, 100, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(host, nullptr);
    SetForegroundWindow(host);
    frame = new CFrame(CRectangle(0, 0, 400, 100), host, &editor);
    menu = new COptionMenu(CRectangle(10, 10, 110, 30), &listener, kTag);
    for (const char* title : {"One", "Two", "Three"}) menu->addEntry(title);
    frame->addChild(menu);
    pump();
  }
  void TearDown() override {
    closeEditor();
    if (IsWindow(host)) DestroyWindow(host);
    pump();
  }

  // As the editors close: the frame is marked closed and released, so that a popup that holds
  // it finishes first.
  void closeEditor() {
    if (!frame) return;
    CFrame* closing = frame;
    frame = nullptr;
    closing->setOpenFlag(false);
    closing->release();
  }

  static void pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }

  // A right-click on the option menu; handles the window's messages until the idle step has
  // run and no menu is shown any more.
  void rightClickOnTheMenu() {
    POINT where{40, 20};
    ClientToScreen(host, &where);
    win32test::moveMouseTo(where);
    win32test::pressRightButton();
    win32test::releaseRightButton();
    for (int i = 0; i < 500 && (editor.idles == 0 || menuVisible()); ++i) {
      pump();
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
  }

  ScriptedEditor editor;
  CountingListener listener;
  HWND host = nullptr;
  CFrame* frame = nullptr;
  COptionMenu* menu = nullptr;  // owned by the frame
};

TEST_F(OptionMenuWindowInputTest, ChoiceByKeysSetsTheValueInOneEdit) {
  COptionMenuScheme* scheme = new COptionMenuScheme;
  scheme->setBackColor({20, 20, 20, 255});
  scheme->setTextColor({230, 230, 230, 255});
  for (bool withScheme : {false, true}) {
    SCOPED_TRACE(withScheme ? "scheme" : "system look");
    menu->setScheme(withScheme ? scheme : nullptr);
    menu->setCurrent(0);
    editor.log.clear();
    editor.idles = 0;
    listener.calls = 0;
    bool sent = false;
    editor.onIdle = [&] {
      if (sent || !menuShown()) return;
      sent = true;
      for (WORD key : {VK_DOWN, VK_DOWN, VK_RETURN}) win32test::tapKey(key);
    };
    rightClickOnTheMenu();
    EXPECT_TRUE(sent) << "the menu did not show";
    EXPECT_EQ(menu->getCurrentIndex(), 1);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_FLOAT_EQ(listener.lastValue, 1.0f);
    EXPECT_EQ(editor.log, "begin 7;end 7;");
  }
  scheme->release();
}

TEST_F(OptionMenuWindowInputTest, HostClosesTheEditorWhileTheMenuIsOpen) {
  for (bool destroyWindow : {false, true}) {
    SCOPED_TRACE(destroyWindow ? "window destroyed" : "editor closed");
    if (!frame) SetUp();
    editor.log.clear();
    editor.idles = 0;
    int idlesAfterClose = 0;
    bool closed = false;
    editor.onIdle = [&] {
      if (closed) {
        ++idlesAfterClose;
        return;
      }
      if (!menuShown()) return;
      closed = true;
      if (destroyWindow) DestroyWindow(host);
      closeEditor();
    };
    rightClickOnTheMenu();
    EXPECT_TRUE(closed) << "the menu did not show";
    EXPECT_EQ(idlesAfterClose, 0) << "the menu went on idling after the host closed it";
    EXPECT_FALSE(menuVisible());
    EXPECT_EQ(listener.calls, 0);
    EXPECT_EQ(editor.log, "");
    if (IsWindow(host)) DestroyWindow(host);
  }
}

}  // namespace
