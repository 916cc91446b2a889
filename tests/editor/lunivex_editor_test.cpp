// The delay editor on a real effect and the headless back end: what the fields and the readout
// show, a knob drag, wheel turns and typed entries from the press down to the host's automation
// calls, the rate refresh, closing and reopening, the effect destroyed with its editor open, and
// parameter changes from another thread.
#include "editor/lunivex_editor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "effects/delay_effect.h"
#include "effects/delay_state.h"
#include "effects/dravimo.h"
#include "effects/lunivex.h"
#include "gui/anim_knob.h"
#include "gui/bitmap.h"
#include "gui/frame.h"
#include "gui/param_display.h"
#include "gui/platform/headless/headless_text_entry.h"
#include "gui/platform/input.h"
#include "gui/platform/resources.h"
#include "gui/text_edit.h"
#include "shell/module_instance.h"
#include "tests/support/headless_fixture.h"

namespace hl = QGUI::platform::headless;
using testsupport::RecordingHost;

namespace {

const char kAnchor = 0;
constexpr std::int32_t kHostX = 100;
constexpr std::int32_t kHostY = 200;

std::string shown(QGUI::CParamDisplay* display) {
  if (display == nullptr) return "(no view)";
  char text[QGUI::kTextBufferSize];
  display->valueText(text);
  return text;
}

class DelayEditorTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The images linked into this program are found as a plug-in finds its own.
    gModuleInstance = QGUI::platform::moduleContaining(static_cast<const void*>(&kAnchor));
    hostCalls.answer = 1;
    effect = std::make_unique<Lunivex>(&RecordingHost::callback);
  }
  void TearDown() override {
    effect.reset();
    HeadlessTest::TearDown();
  }

  LunivexEditor* editor() const { return static_cast<LunivexEditor*>(effect->getEditor()); }

  void open() {
    host = hostWindow(kHostX, kHostY, 752, 80);
    ASSERT_EQ(effect->dispatcher(effEditOpen, 0, 0, host, 0.0f), 1);
    hostCalls.calls.clear();
  }
  void idle() { effect->dispatcher(effEditIdle, 0, 0, nullptr, 0.0f); }
  QGUI::platform::NativeWindow frameWindow() {
    return QGUI::platform::nativeWindow(editor()->getFrame()->getFrameWindow());
  }

  std::vector<std::string> fields() {
    return {shown(editor()->millisecondField(0)), shown(editor()->millisecondField(1)),
            shown(editor()->sampleField(0)), shown(editor()->sampleField(1))};
  }
  std::vector<std::string> readout() {
    std::vector<std::string> lines;
    lines.reserve(4);
    for (int i = 0; i < 4; ++i) lines.push_back(shown(editor()->readoutLine(i)));
    return lines;
  }

  std::unique_ptr<DelayEffect> effect;
  QGUI::platform::NativeWindow host = nullptr;
};

TEST_F(DelayEditorTest, FieldsAndReadoutShowTheDelaysTheAudioHas) {
  struct Case {
    float rate, left, right;
    std::vector<std::string> fields;
    std::vector<std::string> readout;
  };
  const Case cases[] = {
      {44100,
       0.25f,
       0.7f,
       {"2.5", "7.0", "110", "308"},
       {"Sample Rate, Hz: 44100", "Pre-Delay, ms(sam): 2.49(110)", "Ch. Shift, ms(sam): 4.49(198)",
        "Distance, cm(inch): 154.1(60.7)"}},
      {48000,
       0.25f,
       0.7f,
       {"2.5", "7.0", "120", "335"},
       {"Sample Rate, Hz: 48000", "Pre-Delay, ms(sam): 2.50(120)", "Ch. Shift, ms(sam): 4.48(215)",
        "Distance, cm(inch): 153.7(60.5)"}},
      {22050,
       0.25f,
       0.7f,
       {"2.5", "6.9", "55", "153"},
       {"Sample Rate, Hz: 22050", "Pre-Delay, ms(sam): 2.49(55)", "Ch. Shift, ms(sam): 4.44(98)",
        "Distance, cm(inch): 152.5(60.1)"}},
      {44100,
       0.0f,
       1.0f,
       {"0.0", "10.0", "0", "441"},
       {"Sample Rate, Hz: 44100", "Pre-Delay, ms(sam): 0.00(0)", "Ch. Shift, ms(sam): 10.00(441)",
        "Distance, cm(inch): 343.2(135.1)"}},
      {44100,
       0.5f,
       0.5f,
       {"5.0", "5.0", "220", "220"},
       {"Sample Rate, Hz: 44100", "Pre-Delay, ms(sam): 4.99(220)", "Ch. Shift, ms(sam): 0.00(0)",
        "Distance, cm(inch): 0.0(0.0)"}},
      // Two values with the same delay: no shift, however far apart the values are.
      {44100,
       220.1f / 441.0f,
       220.9f / 441.0f,
       {"5.0", "5.0", "220", "220"},
       {"Sample Rate, Hz: 44100", "Pre-Delay, ms(sam): 4.99(220)", "Ch. Shift, ms(sam): 0.00(0)",
        "Distance, cm(inch): 0.0(0.0)"}},
      // 174 samples are 3.95 ms, whatever the value's nominal 3.96 ms.
      {44100,
       174.6f / 441.0f,
       0.0f,
       {"3.9", "0.0", "174", "0"},
       {"Sample Rate, Hz: 44100", "Pre-Delay, ms(sam): 0.00(0)", "Ch. Shift, ms(sam): 3.95(174)",
        "Distance, cm(inch): 135.4(53.3)"}},
      // The shift of the delays (111 - 110), not of the values (0.2 samples' worth).
      {44100,
       110.9f / 441.0f,
       111.1f / 441.0f,
       {"2.5", "2.5", "110", "111"},
       {"Sample Rate, Hz: 44100", "Pre-Delay, ms(sam): 2.49(110)", "Ch. Shift, ms(sam): 0.02(1)",
        "Distance, cm(inch): 0.8(0.3)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " " + std::to_string(c.left) + " " +
                 std::to_string(c.right));
    effect->setSampleRate(c.rate);
    effect->setParameter(0, c.left);
    effect->setParameter(1, c.right);
    open();
    EXPECT_EQ(fields(), c.fields);
    EXPECT_EQ(readout(), c.readout);
    effect->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
  }
}

TEST_F(DelayEditorTest, RateChangeRefreshesTheCountsAndTimes) {
  effect->setParameter(0, 0.5f);
  open();
  effect->dispatcher(effSetSampleRate, 0, 0, nullptr, 48000.0f);
  EXPECT_EQ(fields(), (std::vector<std::string>{"5.0", "0.0", "240", "0"}));
  EXPECT_EQ(readout()[0], "Sample Rate, Hz: 48000");
  EXPECT_TRUE(editor()->sampleField(0)->isDirty());
  EXPECT_TRUE(editor()->millisecondField(0)->isDirty());

  // Below 100 Hz there is no delay: finite numbers everywhere.
  effect->dispatcher(effSetSampleRate, 0, 0, nullptr, 50.0f);
  EXPECT_EQ(fields(), (std::vector<std::string>{"0.0", "0.0", "0", "0"}));
  EXPECT_EQ(readout()[1], "Pre-Delay, ms(sam): 0.00(0)");
}

TEST_F(DelayEditorTest, ClosedEditorTouchesNoViewAndReopensFresh) {
  EXPECT_EQ(editor()->knob(0), nullptr);
  effect->setParameter(1, 0.7f);  // closed: nothing to update
  open();
  QGUI::CFrame* first = editor()->getFrame();
  QGUI::CBitmap* panel = first->backgroundBitmap();
  EXPECT_EQ(fields()[3], "308");
  EXPECT_FLOAT_EQ(editor()->knob(1)->getValue(), 0.7f);

  EXPECT_TRUE(editor()->isOpen());
  effect->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
  EXPECT_EQ(editor()->getFrame(), nullptr);
  EXPECT_FALSE(editor()->isOpen());
  EXPECT_TRUE(hl::childWindows(host).empty());
  effect->setParameter(0, 0.25f);

  ASSERT_EQ(effect->dispatcher(effEditOpen, 0, 0, host, 0.0f), 1);
  EXPECT_TRUE(editor()->isOpen());
  EXPECT_EQ(hl::childWindows(host).size(), 1u);
  EXPECT_EQ(editor()->getFrame()->backgroundBitmap(), panel);
  EXPECT_EQ(fields()[2], "110");
  EXPECT_EQ(editor()->getFrame()->childCount(), 10);
}

// The Overview's knob drag: press, moves, release reach the host as one gesture on the knob's
// parameter with the automated values inside it, and the fields and readout follow.
TEST_F(DelayEditorTest, KnobDragReachesTheHostAsOneGesture) {
  gKnobMode = 2;  // linear: 200 px right covers the range
  open();
  const std::int32_t x = 312, y = 40;  // the centre of the second knob
  const std::uint32_t t0 = QGUI::platform::tickCount();
  hl::setCursorPosition(kHostX + x, kHostY + y);
  hl::setInputState(QGUI::kButtonLeft);
  hl::scheduleCursor(t0 + 20, kHostX + x + 100, kHostY + y);
  hl::scheduleCursor(t0 + 40, kHostX + x + 140, kHostY + y);
  hl::scheduleState(t0 + 60, 0);
  hl::pressButton(frameWindow(), x, y);
  EXPECT_FALSE(hl::inputPollLimitReached());

  EXPECT_EQ(hostCalls.indexes(audioMasterBeginEdit), std::vector<VstInt32>{1});
  EXPECT_EQ(hostCalls.indexes(audioMasterEndEdit), std::vector<VstInt32>{1});
  const auto automated = hostCalls.without(audioMasterIdle);
  ASSERT_GE(automated.size(), 4u);
  EXPECT_EQ(automated.front().opcode, audioMasterBeginEdit);
  EXPECT_EQ(automated.back().opcode, audioMasterEndEdit);
  for (std::size_t i = 1; i + 1 < automated.size(); ++i) {
    EXPECT_EQ(automated[i].opcode, audioMasterAutomate);
    EXPECT_EQ(automated[i].index, 1);
  }
  EXPECT_FLOAT_EQ(automated[automated.size() - 2].opt, 0.7f);
  EXPECT_FLOAT_EQ(effect->getParameter(1), 0.7f);
  EXPECT_EQ(effect->getParameter(0), 0.0f);
  EXPECT_EQ(fields(), (std::vector<std::string>{"0.0", "7.0", "0", "308"}));
  EXPECT_EQ(readout()[2], "Ch. Shift, ms(sam): 6.98(308)");
}

// Several hosts run their whole event loop inside audioMasterIdle, which the drag loop calls: the
// editor may be closed there. The drag ends without touching freed views, and the host still
// sees one end for its one begin.
TEST_F(DelayEditorTest, EditorClosedByTheHostDuringADrag) {
  gKnobMode = 2;
  open();
  const std::int32_t x = 104, y = 40;  // the first knob
  const std::uint32_t t0 = QGUI::platform::tickCount();
  hl::setCursorPosition(kHostX + x, kHostY + y);
  hl::setInputState(QGUI::kButtonLeft);
  hl::scheduleCursor(t0 + 20, kHostX + x + 50, kHostY + y);
  hl::scheduleState(t0 + 5000, 0);  // the user would hold the button for long
  int idles = 0;
  hostCalls.onCall = [&](const testsupport::HostCall& call) {
    if (call.opcode == audioMasterIdle && ++idles == 2)
      effect->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
  };
  hl::pressButton(frameWindow(), x, y);
  hostCalls.onCall = nullptr;

  EXPECT_EQ(idles, 2) << "the drag went on after the editor closed";
  EXPECT_EQ(hostCalls.indexes(audioMasterBeginEdit), std::vector<VstInt32>{0});
  EXPECT_EQ(hostCalls.indexes(audioMasterEndEdit), std::vector<VstInt32>{0});
  EXPECT_EQ(editor()->getFrame(), nullptr);
  EXPECT_TRUE(hl::childWindows(host).empty()) << "the frame's window outlived the press";

  hl::setInputState(0);
  open();
  EXPECT_EQ(editor()->getFrame()->childCount(), 10);
}

// A field whose entry is open when the host closes the editor ends its gesture once and sets
// nothing.
TEST_F(DelayEditorTest, EditorClosedWithAnEntryOpen) {
  open();
  QGUI::CRectangle r;
  editor()->sampleField(1)->getBounds(r);
  hl::setInputState(QGUI::kButtonLeft);
  hl::pressButton(frameWindow(), r.left + 2, r.top + 2);
  hl::setInputState(0);
  ASSERT_NE(hl::focusedTextEntry(), nullptr);
  hl::typeIntoTextEntry("123");
  effect->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
  EXPECT_EQ(hostCalls.brackets(), "begin 1, end 1");
  EXPECT_EQ(hostCalls.count(audioMasterAutomate), 0);
  EXPECT_EQ(effect->getParameter(1), 0.0f);
  EXPECT_EQ(hl::liveTextEntries(), 0);
}

TEST_F(DelayEditorTest, WheelOverAKnobAutomatesItsParameter) {
  open();
  hl::setCursorPosition(kHostX + 104, kHostY + 40);  // over the first knob
  EXPECT_EQ(effect->dispatcher(effVendorSpecific, 0x73744341, 0x57686565, nullptr, 1.0f), 1);
  EXPECT_GT(effect->getParameter(0), 0.0f);
  EXPECT_EQ(hostCalls.brackets(), "begin 0, end 0");
  EXPECT_EQ(hostCalls.indexes(audioMasterAutomate), std::vector<VstInt32>{0});
  EXPECT_EQ(hostCalls.arguments(audioMasterAutomate).size(), 1u);

  hl::setCursorPosition(kHostX + 480, kHostY + 70);  // over no control
  EXPECT_EQ(effect->dispatcher(effVendorSpecific, 0x73744341, 0x57686565, nullptr, 1.0f), 0);
}

// Arrow keys that the host passes on (effEditKeyDown) turn the knob that has the focus; keys the
// editor does not use answer 0, so that the host can use them.
TEST_F(DelayEditorTest, ArrowKeysTurnAKnob) {
  open();
  EXPECT_EQ(effect->dispatcher(effEditKeyDown, 0, VKEY_UP, nullptr, 0.0f), 0);  // no focus yet
  // A click on the second knob gives it the focus (and, in linear mode, keeps its value).
  gKnobMode = 2;
  hl::setCursorPosition(kHostX + 312, kHostY + 40);
  hl::setInputState(QGUI::kButtonLeft);
  hl::scheduleState(QGUI::platform::tickCount() + 10, 0);
  hl::pressButton(frameWindow(), 312, 40);
  hostCalls.calls.clear();

  EXPECT_EQ(effect->dispatcher(effEditKeyDown, 0, VKEY_UP, nullptr, 0.0f), 1);
  EXPECT_GT(effect->getParameter(1), 0.0f);
  EXPECT_EQ(hostCalls.brackets(), "begin 1, end 1");
  EXPECT_EQ(hostCalls.indexes(audioMasterAutomate), std::vector<VstInt32>{1});
  EXPECT_EQ(effect->dispatcher(effEditKeyDown, 0, VKEY_DOWN, nullptr, 0.0f), 1);
  EXPECT_EQ(effect->getParameter(1), 0.0f);
  EXPECT_EQ(fields()[3], "0");
  EXPECT_EQ(effect->dispatcher(effEditKeyDown, 'a', 0, nullptr, 0.0f), 0);
}

// Typing into each field, ended with Return: the typed text becomes the parameter, the host sees
// a gesture on that parameter and the value, and the field shows the effect's value afterwards.
TEST_F(DelayEditorTest, TypedEntriesSetTheirParameter) {
  struct Case {
    int field;  // 0, 1: millisecond fields; 2, 3: sample fields
    const char* typed;
    float rate;
    float value;  // the parameter afterwards
    const char* shows;
  };
  const std::string longText(255, '7');
  const Case cases[] = {
      {0, "5", 44100, 0.5f, "5.0"},
      {1, "12", 44100, 1.0f, "10.0"},
      {0, "garbage", 44100, 0.0f, "0.0"},
      {1, "-3", 44100, 0.0f, "0.0"},
      {1, longText.c_str(), 44100, 1.0f, "10.0"},
      {2, "300", 44100, 300.5f / 441.0f, "300"},
      {3, "3", 44100, 3.5f / 441.0f, "3"},
      {2, "9999", 44100, 1.0f, "441"},
      {3, "-1", 44100, 0.0f, "0"},
      {2, "abc", 44100, 0.0f, "0"},
      {3, longText.c_str(), 44100, 1.0f, "441"},
      // 10 ms at 22050 Hz is 220.5 samples: the longest delay, 1.
      {1, "10", 22050, 1.0f, "10.0"},
      // 7 ms at 48 kHz are 336 samples exactly, stored as the middle of that count's values.
      {0, "7", 48000, 336.5f / 480.0f, "7.0"},
      {2, "220", 44100, 220.5f / 441.0f, "220"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " '" + std::string(c.typed).substr(0, 12) + "'");
    effect->setSampleRate(c.rate);
    effect->setParameter(0, 0.25f);
    effect->setParameter(1, 0.25f);
    open();
    QGUI::CTextEdit* field =
        c.field < 2 ? editor()->millisecondField(c.field) : editor()->sampleField(c.field - 2);
    const VstInt32 index = c.field % 2;
    QGUI::CRectangle r;
    field->getBounds(r);
    hl::setInputState(QGUI::kButtonLeft);
    hl::pressButton(frameWindow(), r.left + 2, r.top + 2);
    hl::setInputState(0);
    ASSERT_NE(hl::focusedTextEntry(), nullptr);
    hl::typeIntoTextEntry(c.typed);
    ASSERT_TRUE(hl::pressReturnInTextEntry());
    idle();

    EXPECT_FLOAT_EQ(effect->getParameter(index), c.value);
    if (c.field >= 2) {
      EXPECT_EQ(delayForValue(effect->getParameter(index), effect->lineLength()),
                std::stoi(c.shows));
    }
    EXPECT_EQ(effect->getParameter(1 - index), 0.25f);
    // The entry's gesture on the field's parameter, then the typed value (the field reports it
    // once its entry has closed).
    const auto calls = hostCalls.without(audioMasterIdle);
    ASSERT_EQ(calls.size(), 3u) << hostCalls.brackets();
    EXPECT_EQ(hostCalls.brackets(),
              "begin " + std::to_string(index) + ", end " + std::to_string(index));
    EXPECT_EQ(calls[2].opcode, audioMasterAutomate);
    EXPECT_EQ(calls[2].index, index);
    const float told = calls[2].opt;
    EXPECT_EQ(told, effect->getParameter(index));
    EXPECT_GE(told, 0.0f);
    EXPECT_LE(told, 1.0f);
    EXPECT_EQ(shown(field), c.shows);
    effect->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
  }
}

TEST_F(DelayEditorTest, EffectDestroyedWithTheEditorOpenClosesIt) {
  open();
  EXPECT_EQ(hl::childWindows(host).size(), 1u);
  effect.reset();  // a host that skips effEditClose
  EXPECT_TRUE(hl::childWindows(host).empty());
}

TEST(DelayEditorDravimo, SameEditorForTheSplitDelay) {
  gModuleInstance = QGUI::platform::moduleContaining(static_cast<const void*>(&kAnchor));
  Dravimo effect(nullptr);
  ERect* rect = nullptr;
  ASSERT_EQ(effect.dispatcher(effEditGetRect, 0, 0, &rect, 0.0f), 1);
  EXPECT_EQ(rect->right, 752);
  EXPECT_EQ(rect->bottom, 80);
  EXPECT_NE(dynamic_cast<LunivexEditor*>(effect.getEditor()), nullptr);
}

// Hosts automate from their audio thread while the editor thread draws: the other thread only
// notes changes, and the next idle on the editor thread shows the last values.
TEST_F(DelayEditorTest, ChangesFromAnotherThreadShowAtTheNextIdle) {
  open();
  std::atomic<bool> done{false};
  std::thread automation([&] {
    for (int i = 1; i <= 2000; ++i) {
      effect->getEffectRecord()->setParameter(effect->getEffectRecord(), i % 2, i / 2000.0f);
    }
    effect->getEffectRecord()->setParameter(effect->getEffectRecord(), 0, 0.25f);
    effect->getEffectRecord()->setParameter(effect->getEffectRecord(), 1, 0.7f);
    done = true;
  });
  while (!done) idle();  // drawing meanwhile
  automation.join();
  idle();
  EXPECT_EQ(fields(), (std::vector<std::string>{"2.5", "7.0", "110", "308"}));
  EXPECT_EQ(readout()[2], "Ch. Shift, ms(sam): 4.49(198)");
  EXPECT_FLOAT_EQ(editor()->knob(1)->getValue(), 0.7f);
}

}  // namespace
