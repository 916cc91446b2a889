// The option menu's popup on a real X server, driven with XTest: opened by a right or a left
// click on the control, an entry chosen by pointer and by keys, a submenu, Escape and a click
// outside, the host destroying its window or closing the editor while the menu is open (no X
// error, the grabs released), and many open and close cycles that leave no window, file or grab
// behind. The test's steps run from the toolkit's idle step, which the open menu calls: the menu
// is modal on this thread.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "gui/control_listener.h"
#include "gui/frame.h"
#include "gui/frame_editor.h"
#include "gui/option_menu.h"
#include "gui/platform/events.h"
#include "gui/platform/input.h"
// Xlib's macros (None, Bool) clash with GoogleTest's names: after it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

using namespace QGUI;

// Errors that reach a handler of the process from a connection other than the test's own: the
// toolkit's connection must never produce one.
int strayErrors = 0;
Display* testDisplay = nullptr;
int countErrors(Display* display, XErrorEvent*) {
  if (display != testDisplay) ++strayErrors;
  return 0;
}

int openFileDescriptors() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir)) ++count;
    closedir(dir);
  }
  return count;
}

// The editor side of the frame: edits recorded, and the test's steps run from the idle step.
class StepEditor : public CFrameEditor {
 public:
  void idleStep() override {
    ++idles;
    if (onIdle) onIdle();
  }
  std::uint32_t ticks() override { return platform::tickCount(); }
  void beginEdit(std::int32_t index) override { edits += "begin " + std::to_string(index) + ";"; }
  void endEdit(std::int32_t index) override { edits += "end " + std::to_string(index) + ";"; }
  bool requestHostResize(std::int32_t, std::int32_t) override { return false; }

  std::function<void()> onIdle;
  std::string edits;
  int idles = 0;
};

class Listener : public CControlListener {
 public:
  void valueChanged(CDrawContext*, CControl* control) override {
    values.push_back(control->getValue());
  }
  std::vector<float> values;
};

struct MenuRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Entries of the test menu: 20 pixels high (12-pixel font), separators 8, below a 1-pixel
// border. 0 "Short", 1 "Long", 2 separator, 3 "Off" (disabled), 4 "More" > ("Slow", "Fast"),
// 5 "Last".
int entryMiddle(int index) {
  const int tops[] = {1, 21, 41, 49, 69, 89};
  return tops[index] + 10;
}

class X11OptionMenuTest : public ::testing::Test {
 protected:
  static constexpr int kHostX = 50, kHostY = 60;

  void SetUp() override {
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(display, &event, &error, &major, &minor));
    testDisplay = display;
    strayErrors = 0;
    previousHandler = XSetErrorHandler(&countErrors);
    host =
        XCreateSimpleWindow(display, DefaultRootWindow(display), kHostX, kHostY, 300, 200, 0, 0, 0);
    XSetWindowAttributes override{};
    override.override_redirect = True;  // no window manager may move it
    XChangeWindowAttributes(display, host, CWOverrideRedirect, &override);
    XMapWindow(display, host);
    XSync(display, False);
    frame = new CFrame(CRectangle(0, 0, 300, 200),
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(host)), &editor);
    ASSERT_NE(frame->getFrameWindow(), nullptr);
    menu = new COptionMenu(CRectangle(20, 20, 140, 40), &listener, 3);
    menu->addEntry("Short");
    menu->addEntry("Long");
    menu->addSeparator();
    menu->addEntry("Off", -1, kMenuEntryDisabled);
    sub = new COptionMenu(CRectangle(0, 0, 0, 0), nullptr, 0);
    sub->addEntry("Slow");
    sub->addEntry("Fast");
    menu->addSubMenu(sub, "More");
    sub->release();
    menu->addEntry("Last");
    menu->setCurrent(5);
    frame->addChild(menu);
    platform::handlePendingEvents();
  }

  void TearDown() override {
    if (frame) frame->release();
    platform::handlePendingEvents();
    if (hostAlive) XDestroyWindow(display, host);
    XSync(display, False);
    XSetErrorHandler(previousHandler);
    XCloseDisplay(display);
    testDisplay = nullptr;
  }

  // The menu windows on the screen, top menu first.
  std::vector<MenuRect> menus() {
    std::vector<MenuRect> found;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
      return found;
    for (unsigned int i = 0; i < count; ++i) {
      XClassHint hint{};
      if (!XGetClassHint(display, children[i], &hint)) continue;
      const bool ours = hint.res_class && std::string(hint.res_class) == "QGUIPopupMenu";
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
      XWindowAttributes a{};
      if (!ours || !XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable)
        continue;
      found.push_back({a.x, a.y, a.width, a.height});
    }
    if (children) XFree(children);
    return found;
  }

  int rootChildren() {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    if (children) XFree(children);
    return static_cast<int>(count);
  }

  // Nobody holds the pointer or the keyboard: the test can grab both.
  bool grabsFree() {
    const ::Window root = DefaultRootWindow(display);
    const bool pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync,
                                      GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    const bool keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync,
                                        CurrentTime) == GrabSuccess;
    XUngrabPointer(display, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    return pointer && keyboard;
  }

  void moveTo(int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
  }
  void click(unsigned int button) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
  }
  void key(const char* name) {
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
  }

  // A step runs once its condition holds; the steps run in order from the idle step while a
  // menu is open. A script that gets stuck, or a menu that outlives its last step by 500 idle
  // calls, closes the frame, which ends the menu.
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };
  std::function<bool()> menusShown(std::size_t count) {
    return [this, count] { return menus().size() == count; };
  }

  // Clicks the control at a frame position with a button and runs the steps while the menu is
  // open; answers once the click has been handled.
  void openAndRun(int x, int y, unsigned int button, std::deque<Step> steps) {
    int waited = 0;
    stuck = false;
    editor.onIdle = [&] {
      // After the last step the menu must end within a few idle calls.
      if (steps.empty() || !steps.front().ready()) {
        if (++waited > 500 && !stuck) {
          stuck = true;
          steps.clear();
          if (frame) frame->setOpenFlag(false);
        }
        return;
      }
      waited = 0;
      Step step = std::move(steps.front());
      steps.pop_front();
      step.act();
    };
    moveTo(kHostX + x, kHostY + y);
    click(button);
    // The press reaches the frame through the pump; the menu runs inside it.
    for (int i = 0; i < 100 && editor.idles == idlesBefore(); ++i) {
      platform::handlePendingEvents();
      pollDisplay();
    }
    editor.onIdle = nullptr;
    EXPECT_FALSE(stuck) << "a step never became ready, or the menu did not end after the last";
    EXPECT_TRUE(steps.empty()) << "the menu closed before the script ended";
  }
  int idlesBefore() { return lastIdles; }
  void pollDisplay() {
    ::usleep(2000);  // pacing only: the loop's condition is the idle count
  }

  Display* display = nullptr;
  XErrorHandler previousHandler = nullptr;
  ::Window host = 0;
  bool hostAlive = true;
  StepEditor editor;
  Listener listener;
  CFrame* frame = nullptr;
  COptionMenu* menu = nullptr;
  COptionMenu* sub = nullptr;
  bool stuck = false;
  int lastIdles = 0;
};

TEST_F(X11OptionMenuTest, AClickOpensTheMenuThereAndAnotherChoosesAnEntry) {
  for (unsigned int button : {3u, 1u}) {
    SCOPED_TRACE(button == 3 ? "right click" : "left click");
    listener.values.clear();
    editor.edits.clear();
    menu->setCurrent(5);
    lastIdles = editor.idles;
    MenuRect shown;
    openAndRun(30, 30, button,
               {{menusShown(1),
                 [&] {
                   shown = menus()[0];
                   moveTo(shown.x + 30, shown.y + entryMiddle(1));
                 }},
                {[] { return true; }, [&] { click(1); }}});
    EXPECT_EQ(shown.x, kHostX + 30);
    EXPECT_EQ(shown.y, kHostY + 30);
    EXPECT_EQ(menu->getCurrentIndex(), 1);
    EXPECT_EQ(listener.values, std::vector<float>{1.0f});
    EXPECT_EQ(editor.edits, "begin 3;end 3;");
    EXPECT_TRUE(menus().empty());
    EXPECT_TRUE(grabsFree());
  }
  EXPECT_EQ(strayErrors, 0);
}

TEST_F(X11OptionMenuTest, KeysAndThePointerReachIntoTheSubmenu) {
  struct Case {
    const char* name;
    bool byKeys;
  };
  for (const Case& c : {Case{"keys", true}, Case{"pointer", false}}) {
    SCOPED_TRACE(c.name);
    menu->setCurrent(5);
    sub->setCurrent(0);
    listener.values.clear();
    lastIdles = editor.idles;
    std::deque<Step> steps;
    if (c.byKeys) {
      steps = {{menusShown(1),
                [&] {
                  for (const char* k : {"Down", "Down", "Down", "Right"}) key(k);
                }},
               {menusShown(2), [&] { key("Down"), key("Return"); }}};
    } else {
      steps = {{menusShown(1),
                [&] {
                  const MenuRect top = menus()[0];
                  moveTo(top.x + 30, top.y + entryMiddle(4));
                }},
               {menusShown(2), [&] {
                  const MenuRect submenu = menus()[1];
                  EXPECT_EQ(submenu.x, menus()[0].x + menus()[0].width);
                  moveTo(submenu.x + 30, submenu.y + 11 + 20);
                  click(1);
                }}};
    }
    openAndRun(30, 30, 1, steps);
    EXPECT_EQ(sub->getCurrentIndex(), 1);
    EXPECT_EQ(menu->getCurrentIndex(), 4);
    EXPECT_EQ(listener.values.size(), 1u);
    std::int32_t index = -1;
    EXPECT_EQ(menu->getLastItemMenu(index), sub);
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(menus().empty());
    EXPECT_TRUE(grabsFree());
  }
  EXPECT_EQ(strayErrors, 0);
}

TEST_F(X11OptionMenuTest, EscapeAClickOutsideAndADisabledEntryChooseNothing) {
  struct Case {
    const char* name;
    std::function<void()> act;
    bool closes;  // the disabled entry leaves the menu open: Escape follows
  };
  const Case cases[] = {
      {"Escape", [&] { key("Escape"); }, true},
      {"a click outside", [&] { moveTo(5, 5), click(1); }, true},
      {"a disabled entry",
       [&] {
         const MenuRect top = menus()[0];
         moveTo(top.x + 30, top.y + entryMiddle(3));
         click(1);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    listener.values.clear();
    editor.edits.clear();
    lastIdles = editor.idles;
    std::deque<Step> steps{{menusShown(1), c.act}};
    if (!c.closes) steps.push_back({menusShown(1), [&] { key("Escape"); }});
    openAndRun(30, 30, 3, steps);
    EXPECT_EQ(menu->getCurrentIndex(), 5);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(editor.edits, "");
    EXPECT_TRUE(menus().empty());
    EXPECT_TRUE(grabsFree());
  }
  EXPECT_EQ(strayErrors, 0);
}

TEST_F(X11OptionMenuTest, TheHostDestroysItsWindowOrClosesTheEditorWhileTheMenuIsOpen) {
  for (bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "window destroyed" : "editor closed");
    lastIdles = editor.idles;
    openAndRun(30, 30, 3, {{menusShown(1), [&] {
                              if (destroy) {
                                XDestroyWindow(display, host);
                                XSync(display, False);
                                hostAlive = false;
                              } else {
                                // As an editor's close does: marked closed, released; the
                                // menu's own reference keeps it until the menu has ended.
                                frame->setOpenFlag(false);
                                frame->release();
                                frame = nullptr;
                              }
                            }}});
    EXPECT_TRUE(listener.values.empty());
    EXPECT_TRUE(menus().empty());
    EXPECT_TRUE(grabsFree());
    EXPECT_EQ(strayErrors, 0);
    if (frame) frame->release();
    frame = nullptr;
    platform::handlePendingEvents();
    if (!hostAlive) {
      // A fresh host window and frame for the next case.
      TearDown();
      hostAlive = true;
      SetUp();
    }
  }
}

TEST_F(X11OptionMenuTest, OpeningAndClosingLeavesNothingBehind) {
  auto cycle = [&] {
    lastIdles = editor.idles;
    openAndRun(30, 30, 3, {{menusShown(1), [&] { key("Escape"); }}});
  };
  cycle();  // the first menu makes what the process keeps (fonts, atoms)
  const int windows = rootChildren();
  const int files = openFileDescriptors();
  for (int i = 0; i < 100; ++i) cycle();
  EXPECT_EQ(rootChildren(), windows);
  EXPECT_EQ(openFileDescriptors(), files);
  EXPECT_TRUE(grabsFree());
  EXPECT_TRUE(listener.values.empty());
  EXPECT_EQ(strayErrors, 0);
}

}  // namespace
