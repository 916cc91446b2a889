// The built plug-ins' editors in a real X server (a private Xvfb per test): the picture they
// show, real pointer input through XTest (a knob drag at the slow and the fast idle rates of
// real hosts, the wheel), a host that destroys its window before closing the editor or whose
// server drops the plug-in's connection, repeated open and close without leaks, and several
// instances of both libraries in one process. No X error of the plug-in may reach the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/pictures.h"
// Xlib's macros (None, Bool) clash with GoogleTest's names: after it.
#include <X11/Xutil.h>

#include "tests/x11_editor/x11_test_host.h"

namespace {

using x11test::OpenEditor;
using x11test::TestDisplay;

struct Library {
  const char* name;
  const char* path;
  const char* picture;
  const char* pictureAt200;
};

const Library kLunivex{"Lunivex", QLN_LUNIVEX_PATH, "lunivex-editor.png", "lunivex-editor@200.png"};
const Library kDravimo{"Dravimo", QLN_DRAVIMO_PATH, "dravimo-editor.png", "dravimo-editor@200.png"};

// The first knob and its linear drag: 200 pixels cover the range.
constexpr int kKnobX = 104, kKnobY = 40;

testsupport::Picture toPicture(const plughost::WindowPixels& pixels) {
  testsupport::Picture picture(pixels.width, pixels.height);
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x) {
      const std::uint8_t* p = &pixels.rgba[(static_cast<std::size_t>(y) * pixels.width + x) * 4];
      picture.set(x, y, {p[0], p[1], p[2], 255});
    }
  return picture;
}

::testing::AssertionResult showsReference(OpenEditor& editor, const Library& library,
                                          const std::string& name, bool at200 = false) {
  if (!editor.waitPainted()) return ::testing::AssertionFailure() << "never painted";
  plughost::WindowPixels pixels;
  if (!editor.window().capture(pixels)) return ::testing::AssertionFailure() << "no capture";
  testsupport::Picture expected(1, 1);
  const char* picture = at200 ? library.pictureAt200 : library.picture;
  if (!testsupport::readPicturePng(std::string(QLN_DOCS_DIR) + "/" + picture, expected))
    return ::testing::AssertionFailure() << "cannot read " << picture;
  return testsupport::picturesMatch(toPicture(pixels), expected, 2, name);
}

std::vector<plughost::HostCall> callsOf(plughost::Host& host, VstInt32 opcode) {
  return host.callsWithOpcode(opcode);
}

class X11EditorTest : public ::testing::Test {
 protected:
  TestDisplay input;
};

// ---- pictures -------------------------------------------------------------------------------

class X11EditorPictureTest : public ::testing::TestWithParam<Library> {};

TEST_P(X11EditorPictureTest, ShowsTheHeadlessRendering) {
  plughost::Host host;
  OpenEditor editor(host, GetParam().path, {0.25f, 0.7f});
  ASSERT_TRUE(editor.isOpen());
  EXPECT_TRUE(showsReference(editor, GetParam(), GetParam().name));
}

// Asked for 200 % by the host, the window shows the headless rendering at 200 %.
TEST_P(X11EditorPictureTest, ShowsTheHeadlessRenderingAtTwiceTheSize) {
  plughost::Host host;
  OpenEditor editor(host, GetParam().path, {0.25f, 0.7f}, 2.0f);
  ASSERT_TRUE(editor.isOpen());
  EXPECT_TRUE(showsReference(editor, GetParam(), std::string(GetParam().name) + "-200", true));
}

INSTANTIATE_TEST_SUITE_P(BothLibraries, X11EditorPictureTest, ::testing::Values(kLunivex, kDravimo),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- knob drag at the idle rates of real hosts ----------------------------------------------

class X11KnobDragTest : public ::testing::TestWithParam<int> {};

TEST_P(X11KnobDragTest, DragBracketsAutomationAndEndsAtTheDraggedValue) {
  const int intervalMs = 1000 / GetParam();
  TestDisplay input;
  plughost::Host host;
  OpenEditor editor(host, kLunivex.path, {0.25f, 0.7f});
  ASSERT_TRUE(editor.waitPainted(intervalMs));
  editor.plugin().dispatch(effSetEditKnobMode, 0, 2);  // linear
  x11test::StrayErrorWatch watch(input.get(), editor.hostDisplay());

  int x = 0, y = 0;
  input.origin(editor.hostWindow(), x, y);
  // The script: press on the knob, then 10 pixels right on each idle the drag gives the host,
  // five times, then release. A wheel turn in the middle must not reach the knob while it
  // tracks the mouse (its idle step handles paint requests only).
  int moves = 0;
  host.setIdleHandler([&] {
    if (moves < 5) {
      ++moves;
      input.moveTo(x + kKnobX + 10 * moves, y + kKnobY);
      if (moves == 2) {
        input.button(4, true);
        input.button(4, false);
      }
    } else if (moves == 5) {
      ++moves;
      input.button(1, false);
    }
  });
  host.clearCalls();
  input.moveTo(x + kKnobX, y + kKnobY);
  input.button(1, true);
  ASSERT_TRUE(
      editor.idleUntil([&] { return !callsOf(host, audioMasterEndEdit).empty(); }, intervalMs))
      << "the drag never ended";
  host.setIdleHandler({});

  const auto calls = host.calls();
  std::vector<VstInt32> order;
  for (const auto& call : calls)
    if (call.opcode == audioMasterBeginEdit || call.opcode == audioMasterEndEdit ||
        call.opcode == audioMasterAutomate)
      order.push_back(call.opcode);
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order.front(), audioMasterBeginEdit);
  EXPECT_EQ(order.back(), audioMasterEndEdit);
  EXPECT_EQ(std::count(order.begin(), order.end(), audioMasterBeginEdit), 1);
  EXPECT_EQ(std::count(order.begin(), order.end(), audioMasterEndEdit), 1);
  for (const auto& call : calls) {
    if (call.opcode == audioMasterAutomate || call.opcode == audioMasterBeginEdit) {
      EXPECT_EQ(call.index, 0);
    }
  }
  EXPECT_NEAR(editor.plugin().parameter(0), 0.25f + 50.0f / 200.0f, 0.006f);
  EXPECT_FLOAT_EQ(editor.plugin().parameter(1), 0.7f);
  EXPECT_EQ(watch.strayErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(IdleRates, X11KnobDragTest, ::testing::Values(15, 200),
                         [](const auto& info) { return std::to_string(info.param) + "Hz"; });

// ---- at 200 %
// ------------------------------------------------------------------------------------

// The editor asked for 200 % by the host: the window is twice the size, a drag over twice the
// pixels turns the knob as far as the drag at 100 % does, and a field clicked at twice its
// position opens its entry there and stores what is typed.
TEST_F(X11EditorTest, AtTwiceTheSizeDragsAndTypedValuesMatchTheSameMovementAtOnce) {
  constexpr int kScale = 2;
  plughost::Host host;
  OpenEditor editor(host, kLunivex.path, {0.25f, 0.7f}, float(kScale));
  ASSERT_TRUE(editor.isOpen());
  ASSERT_TRUE(editor.waitPainted());
  const std::vector<::Window> frames = input.children(editor.hostWindow());
  ASSERT_EQ(frames.size(), 1u);
  XWindowAttributes attributes;
  ASSERT_NE(XGetWindowAttributes(input.get(), frames[0], &attributes), 0);
  EXPECT_EQ(attributes.width, 752 * kScale);
  EXPECT_EQ(attributes.height, 80 * kScale);
  editor.plugin().dispatch(effSetEditKnobMode, 0, 2);  // linear: 200 px at 100 % cover the range
  x11test::StrayErrorWatch watch(input.get(), editor.hostDisplay());

  int x = 0, y = 0;
  input.origin(editor.hostWindow(), x, y);
  int moves = 0;
  host.setIdleHandler([&] {
    if (moves < 5) {
      ++moves;
      input.moveTo(x + kScale * (kKnobX + 10 * moves), y + kScale * kKnobY);
    } else if (moves == 5) {
      ++moves;
      input.button(1, false);
    }
  });
  host.clearCalls();
  input.moveTo(x + kScale * kKnobX, y + kScale * kKnobY);
  input.button(1, true);
  ASSERT_TRUE(editor.idleUntil([&] { return !callsOf(host, audioMasterEndEdit).empty(); }))
      << "the drag never ended";
  host.setIdleHandler({});
  EXPECT_NEAR(editor.plugin().parameter(0), 0.25f + 50.0f / 200.0f, 0.006f);
  EXPECT_FLOAT_EQ(editor.plugin().parameter(1), 0.7f);

  // The second channel's millisecond field (354, 24, 402, 48 at 100 %).
  host.clearCalls();
  input.click(x + kScale * 378, y + kScale * 36);
  ASSERT_TRUE(editor.idleUntil([&] { return input.children(frames[0]).size() == 1; }))
      << "no entry opened";
  const ::Window entry = input.children(frames[0])[0];
  ASSERT_NE(XGetWindowAttributes(input.get(), entry, &attributes), 0);
  EXPECT_EQ(attributes.x, 354 * kScale);
  EXPECT_EQ(attributes.width, 48 * kScale);
  input.typeText("5");
  input.key("Return");
  ASSERT_TRUE(editor.idleUntil([&] { return input.children(frames[0]).empty(); }));
  EXPECT_NEAR(editor.plugin().parameter(1), 0.5f, 0.001f);
  EXPECT_EQ(callsOf(host, audioMasterBeginEdit).size(), 1u);
  EXPECT_EQ(callsOf(host, audioMasterEndEdit).size(), 1u);
  EXPECT_EQ(watch.strayErrors(), 0);
}

// ---- wheel -------------------------------------------------------------------------------------

TEST_F(X11EditorTest, WheelsTurnTheKnobUnderThePointerBothWays) {
  plughost::Host host;
  OpenEditor editor(host, kLunivex.path, {0.25f, 0.7f});
  ASSERT_TRUE(editor.waitPainted());
  int x = 0, y = 0;
  input.origin(editor.hostWindow(), x, y);
  input.moveTo(x + kKnobX, y + kKnobY);
  struct Turn {
    unsigned int button;
    float sign;
  };
  // Away from and towards the user, then right and left (buttons 4 to 7).
  for (const Turn turn : {Turn{4, 1.0f}, Turn{5, -1.0f}, Turn{7, 1.0f}, Turn{6, -1.0f}}) {
    SCOPED_TRACE(turn.button);
    const float before = editor.plugin().parameter(0);
    host.clearCalls();
    input.button(turn.button, true);
    input.button(turn.button, false);
    ASSERT_TRUE(editor.idleUntil([&] { return !callsOf(host, audioMasterEndEdit).empty(); }));
    const float after = editor.plugin().parameter(0);
    EXPECT_GT((after - before) * turn.sign, 0.0f);
    EXPECT_EQ(callsOf(host, audioMasterAutomate).size(), 1u);
  }
  EXPECT_FLOAT_EQ(editor.plugin().parameter(1), 0.7f);
}

// ---- the host takes things away -----------------------------------------------------------------

TEST_F(X11EditorTest, HostWindowDestroyedBeforeCloseLeavesTheHostRunning) {
  plughost::Host host;
  auto editor = std::make_unique<OpenEditor>(host, kLunivex.path, std::vector<float>{0.25f, 0.7f});
  ASSERT_TRUE(editor->waitPainted());
  x11test::StrayErrorWatch watch(input.get(), editor->hostDisplay());
  XDestroyWindow(input.get(), editor->hostWindow());
  XSync(input.get(), False);
  // The editor is idled, sees its window go, and is closed afterwards, as hosts do it.
  for (int i = 0; i < 5; ++i) editor->plugin().dispatch(effEditIdle);
  editor->plugin().setParameter(0, 0.5f);  // marks views dirty in a window that is gone
  for (int i = 0; i < 5; ++i) editor->plugin().dispatch(effEditIdle);
  editor->dropWindow();
  editor->close();
  EXPECT_EQ(watch.strayErrors(), 0);

  // The same instance opens again into a new window.
  editor.reset();
  OpenEditor again(host, kLunivex.path, {0.25f, 0.7f});
  EXPECT_TRUE(showsReference(again, kLunivex, "reopened"));
}

TEST_F(X11EditorTest, ServerDroppingThePluginsConnectionLeavesTheHostRunning) {
  plughost::Host host;
  OpenEditor editor(host, kLunivex.path, {0.25f, 0.7f});
  ASSERT_TRUE(editor.waitPainted());
  const std::vector<::Window> children = input.children(editor.hostWindow());
  ASSERT_EQ(children.size(), 1u);
  XKillClient(input.get(), children[0]);
  XSync(input.get(), False);
  for (int i = 0; i < 5; ++i) editor.idle();
  editor.plugin().setParameter(0, 0.5f);
  for (int i = 0; i < 5; ++i) editor.idle();
  editor.close();
  SUCCEED() << "still running";
}

// ---- lifetimes ----

TEST_F(X11EditorTest, TwoHundredOpenCloseCyclesLeakNoWindowsOrDescriptors) {
  plughost::Host host;
  OpenEditor editor(host, kLunivex.path, {0.25f, 0.7f});
  ASSERT_TRUE(editor.waitPainted());
  editor.close();
  const int descriptors = x11test::openFileDescriptors();
  x11test::StrayErrorWatch watch(input.get(), editor.hostDisplay());
  // Two hundred, also for the leak checker of the address-sanitizer build.
  for (int cycle = 0; cycle < 200; ++cycle) {
    ASSERT_NE(editor.plugin().dispatch(effEditOpen, 0, editor.window().openValue(),
                                       editor.window().parentHandle()),
              0)
        << "cycle " << cycle;
    for (int i = 0; i < 2; ++i) editor.plugin().dispatch(effEditIdle);
    ASSERT_EQ(input.children(editor.hostWindow()).size(), 1u) << "cycle " << cycle;
    editor.plugin().dispatch(effEditClose);
    ASSERT_TRUE(input.children(editor.hostWindow()).empty()) << "cycle " << cycle;
  }
  EXPECT_EQ(x11test::openFileDescriptors(), descriptors);
  EXPECT_EQ(watch.strayErrors(), 0);
}

TEST_F(X11EditorTest, TwoInstancesAndBothLibrariesInOneProcess) {
  plughost::Host host;
  OpenEditor first(host, kLunivex.path, {0.25f, 0.7f});
  OpenEditor second(host, kLunivex.path, {0.25f, 0.7f});
  OpenEditor other(host, kDravimo.path, {0.25f, 0.7f});
  // Apart, so that none hides another (there is no window manager).
  input.place(second.hostWindow(), 0, 200);
  input.place(other.hostWindow(), 0, 400);
  EXPECT_TRUE(showsReference(first, kLunivex, "first"));
  EXPECT_TRUE(showsReference(second, kLunivex, "second"));
  EXPECT_TRUE(showsReference(other, kDravimo, "other"));

  // A wheel turn over the second editor changes that instance only.
  int x = 0, y = 0;
  input.origin(second.hostWindow(), x, y);
  input.moveTo(x + kKnobX, y + kKnobY);
  input.button(4, true);
  input.button(4, false);
  ASSERT_TRUE(second.idleUntil([&] {
    first.idle();
    other.idle();
    return second.plugin().parameter(0) > 0.25f;
  }));
  EXPECT_FLOAT_EQ(first.plugin().parameter(0), 0.25f);
  EXPECT_FLOAT_EQ(other.plugin().parameter(0), 0.25f);

  // Closing the first leaves the others working.
  first.close();
  second.plugin().setParameter(0, 0.25f);
  EXPECT_TRUE(showsReference(second, kLunivex, "second-after-close"));
  EXPECT_TRUE(showsReference(other, kDravimo, "other-after-close"));
}

// ---- threads ---------------------------------------------------------------------------------

TEST_F(X11EditorTest, EditorOpenedIdledAndClosedOnAThreadOfTheHostsOwn) {
  // Some hosts run the editor on a thread that is not their main one; a second editor lives on
  // the main thread meanwhile.
  plughost::Host host;
  OpenEditor mainEditor(host, kDravimo.path, {0.25f, 0.7f});
  input.place(mainEditor.hostWindow(), 0, 200);
  ::testing::AssertionResult onThread = ::testing::AssertionFailure();
  std::thread editorThread([&] {
    OpenEditor editor(host, kLunivex.path, {0.25f, 0.7f});
    onThread = showsReference(editor, kLunivex, "thread");
  });
  for (int i = 0; i < 20; ++i) mainEditor.idle();
  editorThread.join();
  EXPECT_TRUE(onThread);
  EXPECT_TRUE(showsReference(mainEditor, kDravimo, "main"));
}

TEST_F(X11EditorTest, EditorIdlesWhileAudioAndParameterThreadsRun) {
  plughost::Host host;
  OpenEditor editor(host, kLunivex.path, {0.25f, 0.7f});
  ASSERT_TRUE(editor.waitPainted());
  editor.plugin().startProcess();
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    std::vector<float> in0(512), in1(512), out0(512), out1(512);
    float* inputs[] = {in0.data(), in1.data()};
    float* outputs[] = {out0.data(), out1.data()};
    while (!stop) editor.plugin().processReplacing(inputs, outputs, 512);
  });
  std::thread parameters([&] {
    for (int i = 0; !stop; ++i)
      editor.plugin().effect().setParameter(&editor.plugin().effect(), i % 2,
                                            static_cast<float>(i % 100) / 100.0f);
  });
  for (int i = 0; i < 50; ++i) {
    editor.idle();
    editor.window().waitForEvents(5);
  }
  stop = true;
  audio.join();
  parameters.join();
  editor.plugin().stopProcess();
  editor.plugin().setParameter(0, 0.25f);
  editor.plugin().setParameter(1, 0.7f);
  EXPECT_TRUE(showsReference(editor, kLunivex, "after-threads"));
}

}  // namespace

// ---- the panel's menu and the line-up ----------------------------------------------------------

// The screen's pixels in a rectangle, as a PNG (for the README's pictures).
void writeScreenArea(Display* display, int left, int top, int width, int height,
                     const std::string& path) {
  XImage* image =
      XGetImage(display, DefaultRootWindow(display), left, top, static_cast<unsigned>(width),
                static_cast<unsigned>(height), AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  testsupport::Picture picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      picture.set(x, y,
                  {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                   static_cast<std::uint8_t>(pixel), 255});
    }
  XDestroyImage(image);
  ASSERT_TRUE(testsupport::writePicturePng(picture, path)) << path;
}

// A real right-click opens the panel's menu; keys choose "Line up the channels" while the menu
// runs (the host's idle calls come from inside it); then the host plays two microphones, the
// right one 40 samples late, and the line-up sets the left delay to 40 samples.
TEST_F(X11EditorTest, RightClickMenuStartsALineUpThatSetsTheDelays) {
  TestDisplay input;
  plughost::Host host;
  OpenEditor editor(host, kLunivex.path, {0.5f, 0.5f});
  ASSERT_TRUE(editor.waitPainted());
  x11test::StrayErrorWatch watch(input.get(), editor.hostDisplay());
  int x = 0, y = 0;
  input.origin(editor.hostWindow(), x, y);

  int menuIdles = 0;
  host.setIdleHandler([&] {
    ++menuIdles;
    // QLN_UPDATE_PICTURES=1 keeps the panel with its open menu for the README.
    if (menuIdles == 2 && std::getenv("QLN_UPDATE_PICTURES") != nullptr)
      writeScreenArea(input.get(), x, y, 752 + 200, 80 + 150,
                      std::string(QLN_DOCS_DIR) + "/lunivex-menu.png");
    if (menuIdles == 3) {
      input.key("Down");
      input.key("Return");
    }
  });
  input.click(x + 700, y + 70, 3);
  ASSERT_TRUE(editor.idleUntil([&] { return menuIdles >= 3; })) << "the menu never idled";
  host.setIdleHandler({});
  host.clearCalls();

  constexpr int kLag = 40, kBlock = 512;
  std::mt19937 random(3);
  std::normal_distribution<float> noise(0.0f, 0.1f);
  std::vector<float> history(kBlock + kLag, 0.0f), in0(kBlock), in1(kBlock), out0(kBlock),
      out1(kBlock);
  float* inputs[] = {in0.data(), in1.data()};
  float* outputs[] = {out0.data(), out1.data()};
  editor.plugin().startProcess();
  int blocks = 0;
  const bool lined = editor.idleUntil([&] {
    // One block per idle: the right input is the left one kLag samples later.
    std::copy(history.end() - kLag, history.end(), history.begin());
    for (int i = 0; i < kBlock; ++i) history[kLag + i] = noise(random);
    std::copy(history.begin() + kLag, history.end(), in0.begin());
    std::copy(history.begin(), history.begin() + kBlock, in1.begin());
    editor.plugin().processReplacing(inputs, outputs, kBlock);
    ++blocks;
    return editor.plugin().parameter(1) == 0.0f;
  });
  ASSERT_TRUE(lined) << "no line-up after " << blocks << " blocks";
  EXPECT_EQ(static_cast<int>(editor.plugin().parameter(0) * 441.0f), kLag);
  // Each delay was set as one gesture the host recorded.
  std::vector<std::string> edits;
  for (const auto& call : host.calls()) {
    if (call.opcode == audioMasterBeginEdit) edits.push_back("begin " + std::to_string(call.index));
    if (call.opcode == audioMasterAutomate)
      edits.push_back("automate " + std::to_string(call.index));
    if (call.opcode == audioMasterEndEdit) edits.push_back("end " + std::to_string(call.index));
  }
  EXPECT_EQ(edits, (std::vector<std::string>{"begin 0", "automate 0", "end 0", "begin 1",
                                             "automate 1", "end 1"}));
  // A click both microphones heard kLag apart leaves the plug-in as one.
  std::fill(in0.begin(), in0.end(), 0.0f);
  std::fill(in1.begin(), in1.end(), 0.0f);
  editor.plugin().processReplacing(inputs, outputs, kBlock);
  in0[100] = 1.0f;
  in1[100 + kLag] = 1.0f;
  editor.plugin().processReplacing(inputs, outputs, kBlock);
  const auto firstSound = [](const std::vector<float>& x) {
    return std::find_if(x.begin(), x.end(), [](float v) { return v != 0.0f; }) - x.begin();
  };
  EXPECT_EQ(firstSound(out0), 100 + kLag);
  EXPECT_EQ(firstSound(out1), 100 + kLag);
  EXPECT_EQ(watch.strayErrors(), 0);
}

// ---- text entry ------------------------------------------------------------------------------

namespace {

// The millisecond fields of the two channels, at their centres.
constexpr int kField0X = 170, kField1X = 378, kFieldY = 36;

class X11TextEntryTest : public X11EditorTest {
 protected:
  void SetUp() override {
    editor = std::make_unique<OpenEditor>(host, kLunivex.path, std::vector<float>{0.25f, 0.7f});
    ASSERT_TRUE(editor->waitPainted());
    input.origin(editor->hostWindow(), originX, originY);
    const std::vector<::Window> frames = input.children(editor->hostWindow());
    ASSERT_EQ(frames.size(), 1u);
    frame = frames[0];
  }

  // Clicks a field and idles until its entry is open (a child window of the frame).
  ::testing::AssertionResult openField(int x) {
    input.click(originX + x, originY + kFieldY);
    if (editor->idleUntil([&] { return input.children(frame).size() == 1; }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no entry opened";
  }

  bool idleUntilClosed() {
    return editor->idleUntil([&] { return input.children(frame).empty(); });
  }

  plughost::Host host;
  std::unique_ptr<OpenEditor> editor;
  int originX = 0, originY = 0;
  ::Window frame = 0;
};

TEST_F(X11TextEntryTest, TypedTextReplacesTheSelectionAndReturnStoresIt) {
  host.clearCalls();
  ASSERT_TRUE(openField(kField0X));
  input.typeText("5");
  input.key("Return");
  ASSERT_TRUE(idleUntilClosed());
  EXPECT_NEAR(editor->plugin().parameter(0), 0.5f, 0.001f);
  EXPECT_EQ(callsOf(host, audioMasterBeginEdit).size(), 1u);
  EXPECT_EQ(callsOf(host, audioMasterEndEdit).size(), 1u);
  EXPECT_FALSE(callsOf(host, audioMasterAutomate).empty());
  EXPECT_FLOAT_EQ(editor->plugin().parameter(1), 0.7f);
}

TEST_F(X11TextEntryTest, CaretKeysAndBackspaceEditInPlace) {
  // "2.5" all selected: Home, Delete gives ".5", typing at the caret "7.5", End, Backspace
  // "7.", typing "7.2".
  ASSERT_TRUE(openField(kField0X));
  input.key("Home");
  input.key("Delete");
  input.typeText("7");
  input.key("End");
  input.key("BackSpace");
  input.typeText("2");
  input.key("Return");
  ASSERT_TRUE(idleUntilClosed());
  EXPECT_NEAR(editor->plugin().parameter(0), 0.72f, 0.001f);
}

TEST_F(X11TextEntryTest, EscapeEndsWithoutAChange) {
  ASSERT_TRUE(openField(kField0X));
  host.clearCalls();
  input.typeText("9");
  input.key("Escape");
  ASSERT_TRUE(idleUntilClosed());
  EXPECT_FLOAT_EQ(editor->plugin().parameter(0), 0.25f);
  EXPECT_TRUE(callsOf(host, audioMasterAutomate).empty());
}

TEST_F(X11TextEntryTest, ClickingASecondFieldEndsTheFirstWithItsText) {
  ASSERT_TRUE(openField(kField0X));
  input.typeText("3");
  // The second field's click takes the focus from the first entry, which stores its text.
  input.click(originX + kField1X, originY + kFieldY);
  ASSERT_TRUE(editor->idleUntil([&] { return editor->plugin().parameter(0) > 0.29f; }));
  EXPECT_NEAR(editor->plugin().parameter(0), 0.3f, 0.001f);
  ASSERT_TRUE(editor->idleUntil([&] { return input.children(frame).size() == 1; }));
  input.typeText("8");
  input.key("Return");
  ASSERT_TRUE(idleUntilClosed());
  EXPECT_NEAR(editor->plugin().parameter(1), 0.8f, 0.001f);
  EXPECT_NEAR(editor->plugin().parameter(0), 0.3f, 0.001f);
}

TEST_F(X11TextEntryTest, KeysThroughTheHostReachTheOpenEntry) {
  // Hosts that keep the keyboard hand keys over as key requests: the entry uses them and the
  // editor says so; keys it has no use for stay the host's.
  const auto keyDown = [&](VstInt32 character, VstIntPtr virtualKey, float modifiers = 0) {
    return editor->plugin().dispatch(effEditKeyDown, character, virtualKey, nullptr, modifiers);
  };
  ASSERT_TRUE(openField(kField0X));
  EXPECT_EQ(keyDown('6', 0), 1);
  EXPECT_EQ(keyDown(0, VKEY_LEFT), 1);
  EXPECT_EQ(keyDown(0, VKEY_F1), 0);
  EXPECT_EQ(keyDown('1', 0), 1);          // "16"
  EXPECT_EQ(keyDown(0, VKEY_DELETE), 1);  // "1"
  EXPECT_EQ(keyDown(0, VKEY_RETURN), 1);
  ASSERT_TRUE(idleUntilClosed());
  EXPECT_NEAR(editor->plugin().parameter(0), 0.1f, 0.001f);
  // No entry open: the field has no use for keys.
  EXPECT_EQ(keyDown('7', 0), 0);
}

TEST_F(X11TextEntryTest, PasteInsertsTheClipboardsFirstLineAtTheSelection) {
  // The test owns the clipboard and answers the entry's request while the editor idles.
  Display* d = input.get();
  const ::Window owner = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  XSetSelectionOwner(d, clipboard, owner, CurrentTime);
  XSync(d, False);
  const std::string offered = "4.5\nsecond line";
  bool answered = false;
  const auto answerRequests = [&] {
    while (XPending(d)) {
      XEvent event;
      XNextEvent(d, &event);
      if (event.type != SelectionRequest) continue;
      const XSelectionRequestEvent& request = event.xselectionrequest;
      XChangeProperty(d, request.requestor, request.property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered.data()),
                      static_cast<int>(offered.size()));
      XEvent notify{};
      notify.xselection.type = SelectionNotify;
      notify.xselection.requestor = request.requestor;
      notify.xselection.selection = request.selection;
      notify.xselection.target = request.target;
      notify.xselection.property = request.property;
      notify.xselection.time = request.time;
      XSendEvent(d, request.requestor, False, NoEventMask, &notify);
      XSync(d, False);
      answered = true;
    }
  };

  ASSERT_TRUE(openField(kField0X));
  input.key("v", true);  // Control+V replaces the selected "2.5"
  ASSERT_TRUE(editor->idleUntil([&] {
    answerRequests();
    return answered;
  }));
  // The pasted text is in once the entry has read the answer; Return then stores it.
  editor->idle();
  input.key("Return");
  ASSERT_TRUE(idleUntilClosed());
  EXPECT_NEAR(editor->plugin().parameter(0), 0.45f, 0.001f);
  XDestroyWindow(d, owner);
}

}  // namespace
