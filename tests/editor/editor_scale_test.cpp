// The delay editor at 150 % and 200 % on the headless back end: where the scale comes from (the
// menu's choice, the host's request, the display's scale, else 1), the rectangle the host is told
// before and after the open, a change of size from the menu while open, and a knob drag and a
// typed entry at 200 % that give the values of the same movement at 100 %.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "editor/lunivex_editor.h"
#include "effects/delay_effect.h"
#include "effects/lunivex.h"
#include "gui/frame.h"
#include "gui/platform/headless/headless.h"
#include "gui/platform/headless/headless_text_entry.h"
#include "gui/platform/input.h"
#include "gui/platform/resources.h"
#include "gui/platform/window.h"
#include "gui/text_edit.h"
#include "shell/module_instance.h"
#include "tests/support/headless_fixture.h"

namespace hl = QGUI::platform::headless;

namespace {

const char kAnchor = 0;
constexpr std::int32_t kHostX = 100;
constexpr std::int32_t kHostY = 200;

class EditorScaleTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    gModuleInstance = QGUI::platform::moduleContaining(static_cast<const void*>(&kAnchor));
    hostCalls.answer = 1;
    effect = std::make_unique<Lunivex>(&testsupport::RecordingHost::callback);
  }
  void TearDown() override {
    // The menu's choice lasts as long as the library: no test may leave one for the next.
    editor()->chooseScale(0.0);
    effect.reset();
    HeadlessTest::TearDown();
  }

  LunivexEditor* editor() const { return static_cast<LunivexEditor*>(effect->getEditor()); }
  bool requestScale(float factor) {
    return effect->dispatcher(effVendorSpecific, DelayEffect::kScaleIndex, DelayEffect::kScaleValue,
                              nullptr, factor) == 1;
  }
  // The size the editor tells the host.
  std::pair<int, int> rectSize() {
    ERect* rect = nullptr;
    effect->dispatcher(effEditGetRect, 0, 0, &rect, 0.0f);
    if (rect == nullptr) return {0, 0};
    return {rect->right - rect->left, rect->bottom - rect->top};
  }
  // Opens the editor in a host window of the size the editor asks for.
  void open() {
    const auto [width, height] = rectSize();
    host = hostWindow(kHostX, kHostY, width, height);
    ASSERT_EQ(effect->dispatcher(effEditOpen, 0, 0, host, 0.0f), 1);
    hostCalls.calls.clear();
  }
  void close() { effect->dispatcher(effEditClose, 0, 0, nullptr, 0.0f); }
  QGUI::platform::NativeWindow frameWindow() {
    return QGUI::platform::nativeWindow(editor()->getFrame()->getFrameWindow());
  }
  std::pair<int, int> frameWindowSize() {
    QGUI::platform::WindowRect r;
    if (!QGUI::platform::windowScreenRect(frameWindow(), r)) return {0, 0};
    return {r.right - r.left, r.bottom - r.top};
  }

  std::unique_ptr<DelayEffect> effect;
  QGUI::platform::NativeWindow host = nullptr;
};

// First match wins: the menu's choice, the host's request, the display's scale, else 1; each
// snapped to 100, 150 or 200 %.
TEST_F(EditorScaleTest, TheScaleComesFromTheFirstSourceThatHasOne) {
  struct Case {
    const char* name;
    double menu;     // 0: nothing chosen
    float host;      // 0: no request
    double display;  // what the system says
    bool hostTaken;  // whether the request is answered 1
    double scale;
  };
  const Case cases[] = {
      {"none", 0, 0, 1.0, false, 1.0},
      {"display at 200 %", 0, 0, 2.0, false, 2.0},
      {"display at 125 %", 0, 0, 1.25, false, 1.5},
      {"display at 110 %", 0, 0, 1.1, false, 1.0},
      {"host over display", 0, 1.5f, 2.0, true, 1.5},
      {"host at 300 %", 0, 3.0f, 1.0, true, 2.0},
      {"host below 100 % refused", 0, 0.5f, 2.0, false, 2.0},
      {"menu over host and display", 1.0, 2.0f, 2.0, true, 1.0},
      {"menu at 150 %", 1.5, 0, 1.0, false, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    effect = std::make_unique<Lunivex>(&testsupport::RecordingHost::callback);
    hl::setDisplayScale(c.display);
    editor()->chooseScale(c.menu);
    if (c.host != 0) {
      EXPECT_EQ(requestScale(c.host), c.hostTaken);
    }
    EXPECT_EQ(editor()->editorScale(), c.scale);
    const std::pair<int, int> scaled{int(752 * c.scale), int(80 * c.scale)};
    EXPECT_EQ(rectSize(), scaled) << "before the open";
    open();
    EXPECT_EQ(editor()->getFrame()->getScale(), c.scale);
    EXPECT_EQ(frameWindowSize(), scaled);
    EXPECT_EQ(rectSize(), scaled) << "while open";
    // The views keep their rectangles.
    QGUI::CRectangle bounds;
    editor()->getFrame()->getBounds(bounds);
    EXPECT_EQ(bounds, QGUI::CRectangle(0, 0, 752, 80));
    close();
    editor()->chooseScale(0.0);
  }
}

// The size chosen in the menu resizes the open editor through the host, and the next editor of
// the library opens at that size; at 100 % the host is asked for 752 x 80 again.
TEST_F(EditorScaleTest, SizeChosenInTheMenuResizesThroughTheHost) {
  hostCalls.canDoAnswers["sizeWindow"] = 1;
  open();
  auto chooseFromMenu = [&](const char* entry, std::int32_t x, std::int32_t y) {
    hl::queuePopupPath({entry});
    hl::pressButton(frameWindow(), x, y, QGUI::platform::physicalRightButton);
  };
  chooseFromMenu("Size: 200 %", 700, 70);
  std::vector<std::string> titles;
  for (const auto& entry : hl::lastPopupMenu().entries) titles.push_back(entry.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Line up the channels", "Reset both delays to 0", "",
                                              "Size: 100 %", "Size: 150 %", "Size: 200 %"}));
  EXPECT_EQ(hostCalls.arguments(audioMasterSizeWindow),
            (std::vector<std::pair<VstInt32, VstIntPtr>>{{1504, 160}}));
  EXPECT_EQ(editor()->getFrame()->getScale(), 2.0);
  EXPECT_EQ(frameWindowSize(), (std::pair<int, int>{1504, 160}));
  close();

  // A new editor of the library: the choice holds over the display's scale.
  hl::setDisplayScale(1.5);
  effect = std::make_unique<Lunivex>(&testsupport::RecordingHost::callback);
  EXPECT_EQ(rectSize(), (std::pair<int, int>{1504, 160}));
  open();
  hostCalls.canDoAnswers["sizeWindow"] = 1;
  chooseFromMenu("Size: 100 %", 1400, 140);  // the panel's right end, in the window's pixels
  EXPECT_EQ(hostCalls.arguments(audioMasterSizeWindow),
            (std::vector<std::pair<VstInt32, VstIntPtr>>{{752, 80}}));
  EXPECT_EQ(frameWindowSize(), (std::pair<int, int>{752, 80}));
  close();
}

// A drag over twice the pixels at 200 % turns the knob as far as the drag at 100 % does (the
// linear mode: 200 px at 100 % cover the range), and the host sees one gesture.
TEST_F(EditorScaleTest, KnobDragAtTwiceTheSizeMatchesTheSameMovementAtOnce) {
  gKnobMode = 2;
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    effect = std::make_unique<Lunivex>(&testsupport::RecordingHost::callback);
    ASSERT_TRUE(scale == 1.0 || requestScale(float(scale)));
    open();
    const auto px = [scale](std::int32_t v) { return std::int32_t(v * scale); };
    const std::int32_t x = px(312), y = px(40);  // the centre of the second knob
    const std::uint32_t t0 = QGUI::platform::tickCount();
    hl::setCursorPosition(kHostX + x, kHostY + y);
    hl::setInputState(QGUI::kButtonLeft);
    hl::scheduleCursor(t0 + 20, kHostX + x + px(100), kHostY + y);
    hl::scheduleCursor(t0 + 40, kHostX + x + px(140), kHostY + y);
    hl::scheduleState(t0 + 60, 0);
    hl::pressButton(frameWindow(), x, y);
    EXPECT_FLOAT_EQ(effect->getParameter(1), 0.7f);
    EXPECT_EQ(effect->getParameter(0), 0.0f);
    EXPECT_EQ(hostCalls.brackets(), "begin 1, end 1");
    close();
  }
}

// The entry opens over the field in the window's pixels with its text at the scale, and the
// typed text sets the parameter as at 100 %.
TEST_F(EditorScaleTest, TypedEntryAtTwiceTheSizeSetsTheParameter) {
  for (double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    effect = std::make_unique<Lunivex>(&testsupport::RecordingHost::callback);
    effect->setSampleRate(44100.0f);
    ASSERT_TRUE(scale == 1.0 || requestScale(float(scale)));
    open();
    QGUI::CRectangle r;
    editor()->millisecondField(1)->getBounds(r);  // 354, 24, 402, 48
    hl::setInputState(QGUI::kButtonLeft);
    hl::pressButton(frameWindow(), std::int32_t((r.left + 2) * scale),
                    std::int32_t((r.top + 2) * scale));
    hl::setInputState(0);
    QGUI::platform::TextEntry* entry = hl::focusedTextEntry();
    ASSERT_NE(entry, nullptr);
    hl::TextEntryState state;
    ASSERT_TRUE(hl::textEntryState(entry, state));
    EXPECT_EQ(state.left, std::lround(r.left * scale));
    EXPECT_EQ(state.top, std::lround(r.top * scale));
    EXPECT_EQ(state.right, std::lround(r.right * scale));
    EXPECT_EQ(state.bottom, std::lround(r.bottom * scale));
    EXPECT_EQ(state.fontHeight, std::lround(11 * scale));  // the small font
    hl::typeIntoTextEntry("5");
    ASSERT_TRUE(hl::pressReturnInTextEntry());
    effect->dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);
    EXPECT_FLOAT_EQ(effect->getParameter(1), 0.5f);
    EXPECT_EQ(hostCalls.brackets(), "begin 1, end 1");
    close();
  }
}

}  // namespace
