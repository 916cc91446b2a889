// Both plug-ins' editors at 150 % and 200 % in real windows of the test host: the window's size
// and its picture against the headless rendering at that size, a knob drag and a typed entry
// through the system's pointer and keys that give the values of the same movement at 100 %, and
// the scale taken from the DPI of the host's window when the host asks for none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/scale_factor.h"
#include "tests/win32_editor/editor_host.h"

namespace {

using win32test::EditorHost;
using win32test::Library;

constexpr std::int32_t kPanelWidth = 752;
constexpr std::int32_t kPanelHeight = 80;
// Where the editor's views are, in the views' own coordinates.
constexpr QGUI::CRectangle kKnob0(64, 0, 144, 80);
constexpr QGUI::CRectangle kMsField1(354, 24, 402, 48);

using Size = std::pair<std::int32_t, std::int32_t>;

Size clientSize(HWND window) {
  RECT r{};
  if (!window || !GetClientRect(window, &r)) return {0, 0};
  return {r.right - r.left, r.bottom - r.top};
}

// What effEditGetRect answers now.
Size editorRectSize(plughost::Plugin& plugin) {
  const std::optional<ERect> rect = plugin.editorRect();
  if (!rect) return {0, 0};
  return {rect->right - rect->left, rect->bottom - rect->top};
}

Size panelSizeAt(double scale) {
  return {QGUI::toPixels(kPanelWidth, scale), QGUI::toPixels(kPanelHeight, scale)};
}

std::vector<VstInt32> indexesOf(const plughost::Host& host, VstInt32 opcode) {
  std::vector<VstInt32> indexes;
  for (const plughost::HostCall& call : host.callsWithOpcode(opcode)) indexes.push_back(call.index);
  return indexes;
}

POINT centreOf(const EditorHost& host, const QGUI::CRectangle& r) {
  return host.toScreen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Hosts that ask for a scale get the editor at that scale, over the display's: the window at the
// size it says before the open and while open, and the artwork drawn for that size. On a screen
// wider than the tests' usual 1024 pixels (see CMakeLists.txt).
class WideScreenEditorTest : public ::testing::TestWithParam<const Library*> {};

TEST_P(WideScreenEditorTest, FillsTheScaledRectangleWithThePanelDrawnForIt) {
  for (float scale : {2.0f, 1.5f}) {
    SCOPED_TRACE(scale);
    EditorHost host(GetParam()->path, 0.25f, 0.7f, scale);
    EXPECT_EQ(clientSize(host.window()), panelSizeAt(scale)) << "the rectangle before the open";
    ASSERT_TRUE(host.openEditor());
    ASSERT_TRUE(host.idleUntilPainted()) << "the editor did not paint";
    EXPECT_EQ(clientSize(host.editorWindow()), panelSizeAt(scale));
    EXPECT_EQ(editorRectSize(host.plugin()), panelSizeAt(scale)) << "while open";
    EXPECT_TRUE(
        win32test::matchesHeadlessPicture(host.capture(), GetParam()->reference(scale), scale));
  }
}

// The tests that drive the system's pointer and keys (see EditorInputTest). They run on the
// null driver's screen, narrower than the editor at 200 %: the host's window is as wide as the
// screen allows, and the views they use lie within it.
class EditorAtTwiceTheSizeInputTest : public ::testing::TestWithParam<const Library*> {};

// The same drag, in the views' own coordinates, at 100 % and at 200 %: in linear mode (200 px at
// 100 % cover the range) five steps of 10 px to the right turn the knob by a quarter, and at
// 200 % the pointer covers twice the pixels for it.
TEST_P(EditorAtTwiceTheSizeInputTest, KnobDragOverTwiceThePixelsGivesTheValueOfTheSameDragAtOnce) {
  std::vector<float> values;
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    EditorHost host(GetParam()->path, 0.25f, 0.7f, scale);
    ASSERT_TRUE(host.openEditor());
    ASSERT_TRUE(host.idleUntilPainted());
    host.plugin().dispatch(effSetEditKnobMode, 0, 2);
    host.host().clearCalls();
    const POINT centre = centreOf(host, kKnob0);
    // Each step happens at an idle call of the knob's drag loop; a drag that does not end
    // releases the button after a bound and fails.
    constexpr int kIdleLimit = 200;
    int idles = 0;
    host.onHostIdle = [&] {
      ++idles;
      if (idles <= 5)
        win32test::moveMouseTo(host.toScreen((kKnob0.left + kKnob0.right) / 2 + 10 * idles,
                                             (kKnob0.top + kKnob0.bottom) / 2));
      if (idles == 6 || idles == kIdleLimit) win32test::releaseLeftButton();
    };
    win32test::moveMouseTo(centre);
    win32test::pressLeftButton();
    host.idleOnce();
    host.onHostIdle = nullptr;
    if (idles < 6) win32test::releaseLeftButton();  // the drag never started
    // The mode is the library's: the next test starts from the host's default again.
    host.plugin().dispatch(effSetEditKnobMode, 0, 0);

    ASSERT_LT(idles, kIdleLimit) << "the drag did not end on release";
    EXPECT_EQ(indexesOf(host.host(), audioMasterBeginEdit), std::vector<VstInt32>{0});
    EXPECT_EQ(indexesOf(host.host(), audioMasterEndEdit), std::vector<VstInt32>{0});
    EXPECT_NEAR(host.plugin().parameter(0), 0.25f + 50.0f / 200.0f, 0.006f);
    EXPECT_FLOAT_EQ(host.plugin().parameter(1), 0.7f);
    values.push_back(host.plugin().parameter(0));
  }
  ASSERT_EQ(values.size(), 2u);
  EXPECT_FLOAT_EQ(values[1], values[0]) << "at 200 % against 100 %";
}

// A click at the field's place at the scale opens the entry over the field in the window's
// pixels, and the typed number sets the parameter as at 100 %.
TEST_P(EditorAtTwiceTheSizeInputTest, NumberTypedIntoAFieldClickedAtItsScaledPlaceSetsIt) {
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    EditorHost host(GetParam()->path, 0.25f, 0.7f, scale);
    ASSERT_TRUE(host.openEditor());
    ASSERT_TRUE(host.idleUntilPainted());
    host.host().clearCalls();
    win32test::moveMouseTo(centreOf(host, kMsField1));
    win32test::pressLeftButton();
    host.idleOnce();
    win32test::releaseLeftButton();
    host.idleOnce();
    HWND entry = GetWindow(host.editorWindow(), GW_CHILD);
    ASSERT_NE(entry, nullptr) << "no edit window opened";
    EXPECT_EQ(GetFocus(), entry);
    RECT placed{};
    GetWindowRect(entry, &placed);
    MapWindowPoints(nullptr, host.editorWindow(), reinterpret_cast<POINT*>(&placed), 2);
    const QGUI::CRectangle expected = QGUI::toPixels(kMsField1, scale);
    EXPECT_EQ(QGUI::CRectangle(placed.left, placed.top, placed.right, placed.bottom), expected);

    win32test::typeText("5");
    win32test::tapKey(VK_RETURN);
    ASSERT_TRUE(host.idleUntil([&] { return !IsWindow(entry); })) << "Return did not end the entry";
    EXPECT_EQ(indexesOf(host.host(), audioMasterBeginEdit), std::vector<VstInt32>{1});
    EXPECT_EQ(indexesOf(host.host(), audioMasterEndEdit), std::vector<VstInt32>{1});
    // 5 ms at 44.1 kHz is 220.5 samples: 220 whole samples, stored as the middle of their values.
    EXPECT_NEAR(host.plugin().parameter(1), 220.5f / 441.0f, 1e-6f);
    EXPECT_FLOAT_EQ(host.plugin().parameter(0), 0.25f);
  }
}

INSTANTIATE_TEST_SUITE_P(Plugins, WideScreenEditorTest,
                         ::testing::Values(&win32test::lunivex(), &win32test::dravimo()),
                         [](const auto& info) { return std::string(info.param->name); });
INSTANTIATE_TEST_SUITE_P(Plugins, EditorAtTwiceTheSizeInputTest,
                         ::testing::Values(&win32test::lunivex(), &win32test::dravimo()),
                         [](const auto& info) { return std::string(info.param->name); });

// The scale of the system this program runs in: QLN_EXPECTED_DISPLAY_SCALE in the environment
// (the suite runs this test also in a system set to 192 dpi), else 1.
double expectedDisplayScale() {
  const char* text = std::getenv("QLN_EXPECTED_DISPLAY_SCALE");
  return text ? std::atof(text) : 1.0;
}

// A host that asks for no scale gets the editor at the DPI of its window: the rectangle it reads
// before the open sizes its window, the editor fills it, answers the same rectangle while open,
// and draws the artwork made for that size. Run at 96 dpi with the other tests, and at 192 dpi
// on a wide screen.
TEST(EditorAtTheDisplayScale, HostThatAsksForNoScaleGetsTheScaleOfItsWindow) {
  const double scale = expectedDisplayScale();
  for (const Library* library : {&win32test::lunivex(), &win32test::dravimo()}) {
    SCOPED_TRACE(library->name);
    EditorHost host(library->path);
    EXPECT_EQ(clientSize(host.window()), panelSizeAt(scale)) << "the rectangle before the open";
    ASSERT_TRUE(host.openEditor());
    ASSERT_TRUE(host.idleUntilPainted());
    EXPECT_EQ(clientSize(host.editorWindow()), panelSizeAt(scale));
    EXPECT_EQ(editorRectSize(host.plugin()), panelSizeAt(scale)) << "while open";
    EXPECT_TRUE(
        win32test::matchesHeadlessPicture(host.capture(), library->reference(scale), scale));
  }
}

}  // namespace
