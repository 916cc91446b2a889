// Both plug-ins' editors in a real window of a small test host: the picture against the
// headless rendering, a knob dragged and a wheel turned through the system's own pointer and
// buttons, a number typed into a field (also with a quick click in hosts that keep the keyboard
// focus, in this thread or another), Escape, closing and opening again without losing
// window-system objects, hosts that close the editor or destroy their window from inside
// audioMasterIdle, and several editors in one process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "tests/win32_editor/editor_host.h"

namespace {

using win32test::EditorHost;
using win32test::Library;

// Where the editor's views are, in frame coordinates.
constexpr QGUI::CRectangle kKnob0(64, 0, 144, 80);
constexpr QGUI::CRectangle kMsField0(146, 24, 194, 48);
constexpr QGUI::CRectangle kSampleField0(202, 24, 250, 48);
constexpr QGUI::CRectangle kSampleField1(410, 24, 458, 48);

std::vector<VstInt32> indexesOf(const plughost::Host& host, VstInt32 opcode) {
  std::vector<VstInt32> indexes;
  for (const plughost::HostCall& call : host.callsWithOpcode(opcode)) indexes.push_back(call.index);
  return indexes;
}

class EditorWindowTest : public ::testing::TestWithParam<const Library*> {
 protected:
  void SetUp() override {
    host_ = std::make_unique<EditorHost>(GetParam()->path);
    ASSERT_TRUE(host_->openEditor());
    ASSERT_TRUE(host_->idleUntilPainted()) << "the editor did not paint";
  }
  void TearDown() override { host_.reset(); }

  EditorHost& host() { return *host_; }
  POINT at(std::int32_t x, std::int32_t y) { return host_->toScreen(x, y); }
  // The centre of a view, on the screen.
  POINT centreOf(const QGUI::CRectangle& r) {
    return at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // Presses the left button at a screen point and lets the host run until the press has been
  // handled (a knob holds it until the button is released).
  void pressAt(POINT where) {
    win32test::moveMouseTo(where);
    win32test::pressLeftButton();
    host().idleOnce();
  }

  std::unique_ptr<EditorHost> host_;
};

// The tests that drive the system's pointer, buttons and keys. They run on wine's own desktop,
// where the pointer is wine's alone: on an X11 desktop the X server's pointer events would move
// it as well, at times of their own.
class EditorInputTest : public EditorWindowTest {};

TEST_P(EditorWindowTest, ShowsThePanelAsTheHeadlessBackEndDrawsIt) {
  EXPECT_TRUE(win32test::matchesHeadlessPicture(host().capture(), GetParam()->referencePicture));
}

// The tool's own window, as a user runs it.
TEST_P(EditorWindowTest, PlughostWritesAScreenshotOfTheEditor) {
  const std::string path = testsupport::pictureFolder() + "/plughost-" + GetParam()->name + ".png";
  std::remove(path.c_str());
  ASSERT_EQ(win32test::runProgram(QLN_PLUGHOST_PATH, std::string("editor ") + GetParam()->path +
                                                         " --param 0=0.25 --param 1=0.7 "
                                                         "--screenshot " +
                                                         path),
            0);
  testsupport::Picture screenshot(0, 0);
  ASSERT_TRUE(testsupport::readPicturePng(path, screenshot)) << path;
  EXPECT_TRUE(win32test::matchesHeadlessPicture(screenshot, GetParam()->referencePicture));
}

// A drag script run from inside audioMasterIdle, which the knob's drag loop calls: each step
// happens at the idle call of its number. A drag that does not end releases the button after
// kIdleLimit idles and fails.
struct DragScript {
  static constexpr int kIdleLimit = 200;
  std::vector<std::pair<int, std::function<void()>>> steps;
  int idles = 0;
  void operator()() {
    ++idles;
    for (auto& [when, step] : steps)
      if (when == idles) step();
    if (idles == kIdleLimit) win32test::releaseLeftButton();
  }
};

// Circular mode (the host's default): the press at the top of the knob sets the middle, the
// move to three o'clock five sixths of the range.
TEST_P(EditorInputTest, KnobFollowsTheSystemPointerAndReportsOneGesture) {
  host().host().clearCalls();
  DragScript script;
  script.steps = {{1, [&] { win32test::moveMouseTo(at(140, 40)); }},
                  {3, [] { win32test::releaseLeftButton(); }}};
  host().onHostIdle = std::ref(script);
  pressAt(at(104, 4));
  host().onHostIdle = nullptr;

  ASSERT_LT(script.idles, DragScript::kIdleLimit) << "the drag did not end on release";
  EXPECT_EQ(indexesOf(host().host(), audioMasterBeginEdit), std::vector<VstInt32>{0});
  EXPECT_EQ(indexesOf(host().host(), audioMasterEndEdit), std::vector<VstInt32>{0});
  const auto automated = host().host().callsWithOpcode(audioMasterAutomate);
  ASSERT_EQ(automated.size(), 2u);
  EXPECT_EQ(automated[0].index, 0);
  EXPECT_NEAR(automated[0].opt, 0.5f, 0.01f);
  EXPECT_EQ(automated[1].index, 0);
  EXPECT_NEAR(automated[1].opt, 5.0f / 6.0f, 0.01f);
  EXPECT_NEAR(host().plugin().parameter(0), 5.0f / 6.0f, 0.01f);
  EXPECT_FLOAT_EQ(host().plugin().parameter(1), 0.7f);
}

TEST_P(EditorInputTest, WheelOverAKnobTurnsIt) {
  host().host().clearCalls();
  win32test::moveMouseTo(centreOf(kKnob0));
  // Wheel turns go to the window with the keyboard focus.
  SetFocus(host().editorWindow());
  win32test::turnWheel(120);
  ASSERT_TRUE(
      host().idleUntil([&] { return !host().host().callsWithOpcode(audioMasterEndEdit).empty(); }));
  EXPECT_EQ(indexesOf(host().host(), audioMasterBeginEdit), std::vector<VstInt32>{0});
  EXPECT_EQ(indexesOf(host().host(), audioMasterEndEdit), std::vector<VstInt32>{0});
  EXPECT_NEAR(host().plugin().parameter(0), 0.35f, 1e-4f);
}

TEST_P(EditorInputTest, NumberTypedIntoAFieldSetsItsParameter) {
  host().host().clearCalls();
  pressAt(centreOf(kMsField0));
  win32test::releaseLeftButton();
  host().idleOnce();
  HWND entry = GetWindow(host().editorWindow(), GW_CHILD);
  ASSERT_NE(entry, nullptr) << "no edit window opened";
  EXPECT_EQ(GetFocus(), entry);
  EXPECT_EQ(indexesOf(host().host(), audioMasterBeginEdit), std::vector<VstInt32>{0});

  win32test::typeText("7.5");
  win32test::tapKey(VK_RETURN);
  ASSERT_TRUE(host().idleUntil([&] { return !IsWindow(entry); })) << "Return did not end the entry";
  EXPECT_EQ(indexesOf(host().host(), audioMasterEndEdit), std::vector<VstInt32>{0});
  // 7.5 ms at 44.1 kHz is 330.75 samples: 330 whole samples, stored as the middle of their values.
  EXPECT_NEAR(host().plugin().parameter(0), 330.5f / 441.0f, 1e-6f);
  EXPECT_FLOAT_EQ(host().plugin().parameter(1), 0.7f);
}

// A click elsewhere ends the entry through the loss of the keyboard focus, once.
TEST_P(EditorInputTest, EntryEndsOnceWhenTheFocusGoes) {
  pressAt(centreOf(kSampleField1));
  win32test::releaseLeftButton();
  host().idleOnce();
  HWND entry = GetWindow(host().editorWindow(), GW_CHILD);
  ASSERT_NE(entry, nullptr);
  win32test::typeText("441");
  host().idleUntil([] { return false; }, 3);
  SetFocus(host().window());
  ASSERT_TRUE(host().idleUntil([&] { return !IsWindow(entry); }));
  EXPECT_EQ(indexesOf(host().host(), audioMasterBeginEdit), std::vector<VstInt32>{1});
  EXPECT_EQ(indexesOf(host().host(), audioMasterEndEdit), std::vector<VstInt32>{1});
  EXPECT_NEAR(host().plugin().parameter(1), 1.0f, 1e-4f);  // 441 samples is the 10 ms maximum
}

// Escape ends the entry and leaves the field as it was: nothing is set, and the next entry
// starts from the field's own text.
TEST_P(EditorInputTest, EscapeLeavesTheFieldUnchanged) {
  host().host().clearCalls();
  for (WORD ending : {WORD{VK_ESCAPE}, WORD{VK_RETURN}}) {
    SCOPED_TRACE(ending == VK_ESCAPE ? "Escape" : "Return next");
    pressAt(centreOf(kMsField0));
    win32test::releaseLeftButton();
    host().idleOnce();
    HWND entry = GetWindow(host().editorWindow(), GW_CHILD);
    ASSERT_NE(entry, nullptr);
    if (ending == VK_ESCAPE) win32test::typeText("3");
    win32test::tapKey(ending);
    ASSERT_TRUE(host().idleUntil([&] { return !IsWindow(entry); })) << "the entry did not end";
  }
  EXPECT_EQ(indexesOf(host().host(), audioMasterBeginEdit), (std::vector<VstInt32>{0, 0}));
  EXPECT_EQ(indexesOf(host().host(), audioMasterEndEdit), (std::vector<VstInt32>{0, 0}));
  EXPECT_TRUE(host().host().callsWithOpcode(audioMasterAutomate).empty());
  EXPECT_FLOAT_EQ(host().plugin().parameter(0), 0.25f);
}

// A host window that keeps the keyboard focus: a top-level window that takes the focus itself
// on every activation and hands it back whenever its child (where the editor opens) gets it;
// optionally it lets no click activate it. It lives in this thread or in one of its own.
class FocusKeepingHost {
 public:
  FocusKeepingHost(bool ownThread, bool clicksActivate) : clicksActivate_(clicksActivate) {
    if (!ownThread) {
      create();
      return;
    }
    std::promise<void> ready;
    HDESK desktop = GetThreadDesktop(GetCurrentThreadId());  // the tests' own (own_desktop.cpp)
    thread_ = std::thread([this, &ready, desktop] {
      SetThreadDesktop(desktop);
      create();
      ready.set_value();
      MSG message;
      while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
      DestroyWindow(top_);
      SetEvent(done_);
    });
    ready.get_future().wait();
  }
  ~FocusKeepingHost() {
    if (!thread_.joinable()) {
      DestroyWindow(top_);
      CloseHandle(done_);
      return;
    }
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    // Destroying the windows sends to those of this thread still in them (an editor left open
    // by a failed check): this thread answers until the host's thread is done.
    while (MsgWaitForMultipleObjects(1, &done_, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    thread_.join();
    CloseHandle(done_);
  }
  FocusKeepingHost(const FocusKeepingHost&) = delete;
  FocusKeepingHost& operator=(const FocusKeepingHost&) = delete;

  HWND top() const { return top_; }
  HWND child() const { return child_; }

 private:
  static LRESULT CALLBACK topProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<FocusKeepingHost*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_MOUSEACTIVATE && self && !self->clicksActivate_) return MA_NOACTIVATE;
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
      SetFocus(window);
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
  static LRESULT CALLBACK childProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS) {
      SetFocus(GetParent(window));
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
  void create() {
    threadId_ = GetCurrentThreadId();
    for (auto [name, proc] : {std::pair{"FocusKeepingHost", &topProc},
                              std::pair{"FocusKeepingHostChild", &childProc}}) {
      WNDCLASSA c = {};
      c.lpfnWndProc = proc;
      c.hInstance = GetModuleHandleA(nullptr);
      c.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
      c.lpszClassName = name;
      RegisterClassA(&c);  // fails harmlessly once registered
    }
    top_ = CreateWindowExA(0, "FocusKeepingHost", "host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40,
                           40, 820, 160, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(top_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    child_ =
        CreateWindowExA(0, "FocusKeepingHostChild", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 20,
                        20, 760, 90, top_, nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(top_, SW_SHOWNOACTIVATE);
    UpdateWindow(top_);
  }

  bool clicksActivate_;
  HWND top_ = nullptr;
  HWND child_ = nullptr;
  DWORD threadId_ = 0;
  HANDLE done_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread thread_;
};

// A quick click (released before the editor handles the press, as a host that idles the editor
// only now and then sees most clicks) opens an entry that gets the typed keys, on the first
// click and on every one after it, wherever the focus was and whichever window the host keeps
// it in.
TEST_P(EditorInputTest, QuickClickOpensAnEntryThatTakesTheKeysInHostsThatKeepTheFocus) {
  struct Case {
    const char* name;
    bool ownThread;
    bool clicksActivate;
    bool focusElsewhere;  // in another top-level window first, not in the host's
  };
  for (const Case& c :
       {Case{"focus in the host's window", false, true, false},
        Case{"focus in another window", false, true, true},
        Case{"clicks do not activate the host", false, false, true},
        Case{"host in another thread", true, true, true},
        Case{"host in another thread, clicks do not activate it", true, false, true}}) {
    SCOPED_TRACE(c.name);
    host_ = std::make_unique<EditorHost>(GetParam()->path);
    FocusKeepingHost keeper(c.ownThread, c.clicksActivate);
    ASSERT_TRUE(host().openEditorIn(keeper.child()));
    HWND frame = GetWindow(keeper.child(), GW_CHILD);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(host().idleUntil([&] { return GetUpdateRect(frame, nullptr, FALSE) == 0; }));
    // The test host's own top-level window stands for the window the focus is in elsewhere.
    HWND focusFirst = c.focusElsewhere ? host().window() : keeper.top();
    SetForegroundWindow(focusFirst);
    if (!c.ownThread || c.focusElsewhere) SetFocus(focusFirst);
    host().idleOnce();
    host().host().clearCalls();

    POINT field{(kSampleField0.left + kSampleField0.right) / 2,
                (kSampleField0.top + kSampleField0.bottom) / 2};
    ClientToScreen(frame, &field);
    for (const char* typed : {"220", "100", "441"}) {
      SCOPED_TRACE(typed);
      win32test::moveMouseTo(field);
      win32test::pressLeftButton();
      win32test::releaseLeftButton();
      HWND entry = nullptr;
      ASSERT_TRUE(host().idleUntil([&] {
        entry = FindWindowExA(frame, nullptr, "Edit", nullptr);
        return entry != nullptr;
      })) << "the click opened no entry";
      win32test::typeText(typed);
      win32test::tapKey(VK_RETURN);
      ASSERT_TRUE(host().idleUntil([&] { return !IsWindow(entry); }))
          << "Return did not end the entry";
      EXPECT_EQ(static_cast<int>(host().plugin().parameter(0) * 441.0f + 1e-3f), std::atoi(typed));
    }
    EXPECT_EQ(indexesOf(host().host(), audioMasterBeginEdit), (std::vector<VstInt32>{0, 0, 0}));
    EXPECT_EQ(indexesOf(host().host(), audioMasterEndEdit), (std::vector<VstInt32>{0, 0, 0}));
    host().closeEditor();
  }
}

TEST_P(EditorWindowTest, ClosesAndOpensAgain) {
  host().closeEditor();
  EXPECT_EQ(host().editorWindow(), nullptr);
  ASSERT_TRUE(host().openEditor());
  ASSERT_TRUE(host().idleUntilPainted());
  EXPECT_NE(host().editorWindow(), nullptr);
  const testsupport::Picture picture = host().capture();
  // The left knob's field shows the parameter again.
  EXPECT_NE(picture.at(160, 36).green, picture.at(160, 20).green);
}

TEST_P(EditorWindowTest, HundredOpenCloseCyclesKeepNoWindowSystemObjects) {
  host().closeEditor();
  ASSERT_TRUE(host().openEditor());
  ASSERT_TRUE(host().idleUntilPainted());
  host().closeEditor();
  host().idleOnce();
  const std::int32_t gdi = win32test::gdiObjectsInUse();
  const std::int32_t user = win32test::userObjectsInUse();
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(host().openEditor());
    ASSERT_TRUE(host().idleUntilPainted()) << "cycle " << i;
    host().closeEditor();
    host().idleOnce();
  }
  // A leak of one object per cycle would add a hundred; the margin allows for objects the
  // system makes once, lazily.
  EXPECT_LT(win32test::gdiObjectsInUse(), gdi + 10);
  EXPECT_EQ(win32test::userObjectsInUse(), user);
}

// Hosts that run their event loop inside audioMasterIdle may close the editor there, or destroy
// the window it lives in: the drag ends at once and the host sees one end for its one begin.
TEST_P(EditorInputTest, HostClosesTheEditorDuringADrag) {
  struct Case {
    const char* name;
    bool destroyWindow;
  };
  for (const Case& c : {Case{"editor closed", false}, Case{"window destroyed", true}}) {
    SCOPED_TRACE(c.name);
    host_ = std::make_unique<EditorHost>(GetParam()->path);
    ASSERT_TRUE(host().openEditor());
    ASSERT_TRUE(host().idleUntilPainted());
    DragScript script;
    script.steps = {{1, [&] { win32test::moveMouseTo(at(140, 40)); }}, {2, [&] {
                                                                          if (c.destroyWindow)
                                                                            host().destroyWindow();
                                                                          else
                                                                            host().closeEditor();
                                                                        }}};
    host().onHostIdle = std::ref(script);
    pressAt(at(104, 4));
    host().onHostIdle = nullptr;
    win32test::releaseLeftButton();
    EXPECT_EQ(script.idles, 2) << "the drag went on";
    EXPECT_EQ(indexesOf(host().host(), audioMasterBeginEdit), std::vector<VstInt32>{0});
    EXPECT_EQ(indexesOf(host().host(), audioMasterEndEdit), std::vector<VstInt32>{0});
    host().closeEditor();
  }
}

// The same with an entry open: its gesture ends once, and nothing is set.
TEST_P(EditorInputTest, HostClosesTheEditorWithAnEntryOpen) {
  struct Case {
    const char* name;
    bool destroyWindow;
  };
  for (const Case& c : {Case{"editor closed", false}, Case{"window destroyed", true}}) {
    SCOPED_TRACE(c.name);
    host_ = std::make_unique<EditorHost>(GetParam()->path);
    ASSERT_TRUE(host().openEditor());
    ASSERT_TRUE(host().idleUntilPainted());
    pressAt(centreOf(kMsField0));
    win32test::releaseLeftButton();
    host().idleOnce();
    ASSERT_NE(GetWindow(host().editorWindow(), GW_CHILD), nullptr);
    win32test::typeText("1");
    host().idleUntil([] { return false; }, 3);
    if (c.destroyWindow)
      host().destroyWindow();
    else
      host().closeEditor();
    EXPECT_EQ(indexesOf(host().host(), audioMasterBeginEdit), std::vector<VstInt32>{0});
    EXPECT_EQ(indexesOf(host().host(), audioMasterEndEdit), std::vector<VstInt32>{0});
    if (!c.destroyWindow) {
      EXPECT_TRUE(host().host().callsWithOpcode(audioMasterAutomate).empty());
    }
    host().closeEditor();
  }
}

INSTANTIATE_TEST_SUITE_P(Plugins, EditorWindowTest,
                         ::testing::Values(&win32test::lunivex(), &win32test::dravimo()),
                         [](const auto& info) { return std::string(info.param->name); });
INSTANTIATE_TEST_SUITE_P(Plugins, EditorInputTest,
                         ::testing::Values(&win32test::lunivex(), &win32test::dravimo()),
                         [](const auto& info) { return std::string(info.param->name); });

// A host that hands the editor a window that no longer exists: the frame makes no window and
// nothing breaks; the editor opens normally afterwards.
TEST(EditorWithoutAWindow, OpensClosesAndOpensAgain) {
  for (const Library* library : {&win32test::lunivex(), &win32test::dravimo()}) {
    SCOPED_TRACE(library->name);
    EditorHost host(library->path);
    HWND gone = CreateWindowExA(0, "STATIC", "gone", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    host.plugin().dispatch(effEditOpen, 0, 0, gone);
    host.plugin().dispatch(effEditIdle);
    host.plugin().dispatch(effEditClose);
    EXPECT_TRUE(host.host().callsWithOpcode(audioMasterBeginEdit).empty());
    ASSERT_TRUE(host.openEditor());
    EXPECT_TRUE(host.idleUntilPainted());
  }
}

// Two instances of one library, and one of each library, open at once in one process: each
// library registers its class once, and the last frame of a library unregisters it.
TEST(SeveralEditors, OpenAtOnceShareOneClassPerLibrary) {
  struct Case {
    const char* name;
    const Library* first;
    const Library* second;
  };
  for (const Case& c : {Case{"two instances", &win32test::lunivex(), &win32test::lunivex()},
                        Case{"both libraries", &win32test::lunivex(), &win32test::dravimo()}}) {
    SCOPED_TRACE(c.name);
    auto a = std::make_unique<EditorHost>(c.first->path);
    auto b = std::make_unique<EditorHost>(c.second->path, 0.5f, 0.5f);
    ASSERT_TRUE(a->openEditor());
    ASSERT_TRUE(b->openEditor());
    ASSERT_TRUE(a->idleUntilPainted());
    ASSERT_TRUE(b->idleUntilPainted());
    char classA[64] = "", classB[64] = "";
    GetClassNameA(a->editorWindow(), classA, sizeof classA);
    GetClassNameA(b->editorWindow(), classB, sizeof classB);
    EXPECT_EQ(std::string(classA).rfind("Plugin", 0), 0u);
    EXPECT_EQ(c.first == c.second, std::string(classA) == classB);
    const HINSTANCE moduleA =
        reinterpret_cast<HINSTANCE>(GetClassLongPtrA(a->editorWindow(), GCLP_HMODULE));
    WNDCLASSA info;
    a->closeEditor();
    EXPECT_EQ(GetClassInfoA(moduleA, classA, &info) != 0, c.first == c.second)
        << "the class must stay while another frame of its library is open";
    b->idleOnce();
    EXPECT_TRUE(b->idleUntilPainted());
    b->closeEditor();
    EXPECT_FALSE(GetClassInfoA(moduleA, classA, &info)) << "the last frame left its class";
  }
}

}  // namespace
