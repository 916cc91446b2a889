// The panel's right-click menu and the channel line-up on a real effect through the headless back
// end: the menu's entries per plug-in, a line-up from the first process call to the host's
// begin, automate and end per parameter and an impulse that comes out aligned; refusals that set
// nothing; cancelling from the menu, by closing the editor and by destroying the effect; and
// the reset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/lunivex_editor.h"
#include "effects/delay_effect.h"
#include "effects/delay_state.h"
#include "effects/dravimo.h"
#include "effects/lunivex.h"
#include "gui/frame.h"
#include "gui/param_display.h"
#include "gui/platform/headless/headless.h"
#include "gui/platform/input.h"
#include "gui/platform/resources.h"
#include "shell/module_instance.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/pictures.h"

namespace hl = QGUI::platform::headless;

namespace {

const char kAnchor = 0;
constexpr int kRate = 48000;
constexpr std::int32_t kBlock = 512;

std::string shown(QGUI::CParamDisplay* display) {
  if (display == nullptr) return "(no view)";
  char text[QGUI::kTextBufferSize];
  display->valueText(text);
  return text;
}

// Noise heard by two microphones, the right one `lag` samples after the left (negative:
// before), and what a host plays it in: blocks of both channels.
struct TwoMicrophones {
  std::vector<float> left, right;

  TwoMicrophones(std::size_t frames, int lag, std::uint32_t seed) : left(frames), right(frames) {
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, 0.1f);
    const std::size_t margin = static_cast<std::size_t>(std::abs(lag));
    std::vector<float> source(frames + 2 * margin);
    for (float& s : source) s = noise(random);
    for (std::size_t i = 0; i < frames; ++i) {
      left[i] = source[margin + i];
      right[i] = source[margin + i - static_cast<std::size_t>(lag)];
    }
  }
};

class LineUpEditorTest : public testsupport::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    gModuleInstance = QGUI::platform::moduleContaining(static_cast<const void*>(&kAnchor));
    hostCalls.answer = 1;
  }
  void TearDown() override {
    effect.reset();
    HeadlessTest::TearDown();
  }

  template <class Effect>
  void open() {
    effect = std::make_unique<Effect>(&testsupport::RecordingHost::callback);
    effect->setSampleRate(static_cast<float>(kRate));
    host = hostWindow(100, 200, 752, 80);
    ASSERT_EQ(effect->dispatcher(effEditOpen, 0, 0, host, 0.0f), 1);
    hostCalls.calls.clear();
  }
  LunivexEditor* editor() const { return static_cast<LunivexEditor*>(effect->getEditor()); }
  void idle() { effect->dispatcher(effEditIdle, 0, 0, nullptr, 0.0f); }

  // A right-click on the panel's background, choosing the entry with this title.
  void choose(const std::string& title) {
    hl::queuePopupPath({title});
    hl::pressButton(QGUI::platform::nativeWindow(editor()->getFrame()->getFrameWindow()), 700, 70,
                    QGUI::platform::physicalRightButton);
  }
  std::vector<std::string> menuTitles() const {
    std::vector<std::string> titles;
    for (const auto& entry : hl::lastPopupMenu().entries) titles.push_back(entry.title);
    return titles;
  }
  std::vector<std::string> readout() const {
    std::vector<std::string> lines;
    lines.reserve(4);
    for (int i = 0; i < 4; ++i) lines.push_back(shown(editor()->readoutLine(i)));
    return lines;
  }

  // Plays the two channels through the effect a block at a time, idling the editor after each
  // block, until the line-up ends or the material does; answers the frames played.
  std::size_t play(const std::vector<float>& left, const std::vector<float>& right) {
    std::vector<float> out0(kBlock), out1(kBlock), in0(kBlock), in1(kBlock);
    std::size_t at = 0;
    while (at + kBlock <= left.size() && editor()->lineUpRunning()) {
      std::copy_n(left.begin() + static_cast<std::ptrdiff_t>(at), kBlock, in0.begin());
      std::copy_n(right.begin() + static_cast<std::ptrdiff_t>(at), kBlock, in1.begin());
      float* inputs[] = {in0.data(), in1.data()};
      float* outputs[] = {out0.data(), out1.data()};
      effect->processReplacing(inputs, outputs, kBlock);
      at += kBlock;
      idle();
    }
    for (int i = 0; i < 4 && editor()->lineUpRunning(); ++i) idle();  // the decision's step
    return at;
  }

  // The host's record of edits: "begin 0", "automate 0", "end 0", ...
  std::vector<std::string> edits() const {
    std::vector<std::string> seen;
    for (const auto& call : hostCalls.calls) {
      const char* what = call.opcode == audioMasterBeginEdit  ? "begin "
                         : call.opcode == audioMasterEndEdit  ? "end "
                         : call.opcode == audioMasterAutomate ? "automate "
                                                              : nullptr;
      if (what) seen.push_back(what + std::to_string(call.index));
    }
    return seen;
  }

  std::unique_ptr<DelayEffect> effect;
  QGUI::platform::NativeWindow host = nullptr;
};

TEST_F(LineUpEditorTest, MenuOffersALineUpOnlyWhereThereAreTwoInputs) {
  open<Lunivex>();
  hl::queuePopupClickOutside();
  hl::pressButton(QGUI::platform::nativeWindow(editor()->getFrame()->getFrameWindow()), 100, 40,
                  QGUI::platform::physicalRightButton);  // over a knob: the menu all the same
  EXPECT_EQ(menuTitles(),
            (std::vector<std::string>{"Line up the channels", "Reset both delays to 0", "",
                                      "Size: 100 %", "Size: 150 %", "Size: 200 %"}));
  EXPECT_FALSE(editor()->lineUpRunning());
  EXPECT_TRUE(edits().empty());
  effect.reset();

  open<Dravimo>();
  effect->setParameter(0, 0.5f);
  effect->setParameter(1, 0.25f);
  hostCalls.calls.clear();
  choose("Reset both delays to 0");
  EXPECT_EQ(menuTitles(), (std::vector<std::string>{"Reset both delays to 0", "", "Size: 100 %",
                                                    "Size: 150 %", "Size: 200 %"}));
  EXPECT_EQ(effect->getParameter(0), 0.0f);
  EXPECT_EQ(effect->getParameter(1), 0.0f);
  EXPECT_EQ(edits(), (std::vector<std::string>{"begin 0", "automate 0", "end 0", "begin 1",
                                               "automate 1", "end 1"}));
  EXPECT_EQ(readout()[0], "Both delays reset to 0");
}

TEST_F(LineUpEditorTest, LineUpSetsTheEarlierChannelsDelayAndTheHostRecordsIt) {
  struct Case {
    int lag;
    std::vector<std::string> readout;
  };
  const Case cases[] = {
      {23, {"Lined up: 23 samples", "right 0.479 ms (16.4 cm) later", "(match)", ""}},
      {-480, {"Lined up: 480 samples", "left 10.000 ms (343.2 cm) later", "(match)", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lag);
    open<Lunivex>();
    effect->setParameter(0, 0.9f);  // whatever was set before is replaced
    hostCalls.calls.clear();
    choose("Line up the channels");
    ASSERT_TRUE(editor()->lineUpRunning());
    EXPECT_EQ(readout()[0], "Line-up: listening...");

    const TwoMicrophones mics(kRate * std::size_t{3}, c.lag, 5);
    const std::size_t played = play(mics.left, mics.right);
    ASSERT_FALSE(editor()->lineUpRunning());
    EXPECT_LT(played, static_cast<std::size_t>(kRate * 2));  // about a second was enough
    EXPECT_EQ(editor()->lastLineUp().lag, c.lag);
    const VstInt32 n = maxDelayForRate(kRate);
    EXPECT_EQ(delayForValue(effect->getParameter(0), n), std::max(c.lag, 0));
    EXPECT_EQ(delayForValue(effect->getParameter(1), n), std::max(-c.lag, 0));
    EXPECT_EQ(edits(), (std::vector<std::string>{"begin 0", "automate 0", "end 0", "begin 1",
                                                 "automate 1", "end 1"}));
    // The match's share depends on the material; the rest is exact.
    auto lines = readout();
    EXPECT_EQ(lines[2].rfind("match ", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find(" %, polarity the same"), std::string::npos) << lines[2];
    lines[2] = c.readout[2];
    EXPECT_EQ(lines, c.readout);

    // An impulse the microphones heard `lag` apart comes out of the effect as one (after
    // silence that clears the noise from the lines).
    std::vector<float> in0(kBlock * std::size_t{4}, 0.0f), in1(kBlock * std::size_t{4}, 0.0f),
        out0(kBlock * std::size_t{4}), out1(kBlock * std::size_t{4});
    float* inputs[] = {in0.data(), in1.data()};
    float* outputs[] = {out0.data(), out1.data()};
    effect->processReplacing(inputs, outputs, kBlock * 4);
    in0[600] = 1.0f;
    in1[600 + c.lag] = 1.0f;
    effect->processReplacing(inputs, outputs, kBlock * 4);
    const auto firstSound = [](const std::vector<float>& x) {
      return std::find_if(x.begin(), x.end(), [](float s) { return s != 0.0f; }) - x.begin();
    };
    EXPECT_EQ(firstSound(out0), firstSound(out1));

    // The message goes when a control is used.
    effect.reset();
  }
}

// The panel after a line-up, as the README shows it (QLN_UPDATE_PICTURES=1 draws it again).
TEST_F(LineUpEditorTest, ReadoutAfterALineUpLooksAsDocumented) {
  open<Lunivex>();
  choose("Line up the channels");
  const TwoMicrophones mics(kRate * std::size_t{3}, 23, 5);
  play(mics.left, mics.right);
  ASSERT_FALSE(editor()->lineUpRunning());
  const auto window = QGUI::platform::nativeWindow(editor()->getFrame()->getFrameWindow());
  hl::paintNow(window, {0, 0, 752, 80});
  const testsupport::Picture actual = testsupport::captureWindow(window);
  const std::string reference = std::string(QLN_DOCS_DIR) + "/lunivex-line-up.png";
  if (std::getenv("QLN_UPDATE_PICTURES") != nullptr) {
    ASSERT_TRUE(testsupport::writePicturePng(actual, reference)) << reference;
    return;
  }
  testsupport::Picture expected(0, 0);
  ASSERT_TRUE(testsupport::readPicturePng(reference, expected)) << reference;
  EXPECT_TRUE(testsupport::picturesMatch(actual, expected, 16, "lunivex-line-up"));
}

TEST_F(LineUpEditorTest, RefusalsChangeNothingAndSayWhy) {
  struct Case {
    const char* what;
    std::vector<float> left, right;
    std::string line1;
  };
  const TwoMicrophones far(kRate * std::size_t{3}, 700, 6);
  std::vector<float> tone(kRate * std::size_t{3});
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = 0.3f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 440.0 * i / kRate));
  const TwoMicrophones mics(kRate * std::size_t{3}, 10, 7);
  const std::vector<float> silence(kRate * std::size_t{11}, 0.0f);
  std::vector<float> longMics(kRate * std::size_t{11}, 0.0f);
  std::copy(mics.left.begin(), mics.left.end(), longMics.begin());
  const Case cases[] = {
      {"a held tone", tone, tone, "ambiguous: the signal"},
      {"the right microphone silent", longMics, silence, "the right channel is silent"},
      {"beyond 10 ms", far.left, far.right, "the offset is 700 samples:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open<Lunivex>();
    effect->setParameter(0, 0.3f);
    effect->setParameter(1, 0.6f);
    hostCalls.calls.clear();
    choose("Line up the channels");
    play(c.left, c.right);
    ASSERT_FALSE(editor()->lineUpRunning());
    EXPECT_EQ(effect->getParameter(0), 0.3f);
    EXPECT_EQ(effect->getParameter(1), 0.6f);
    EXPECT_TRUE(edits().empty());
    const auto lines = readout();
    EXPECT_EQ(lines[0], "Line-up refused:");
    EXPECT_EQ(lines[1], c.line1);
    EXPECT_EQ(lines[3], "No delay was changed.");
    effect.reset();
  }

  // A host that does not play: after twenty seconds the line-up gives up.
  open<Lunivex>();
  choose("Line up the channels");
  for (int i = 0; i < 30 && editor()->lineUpRunning(); ++i) {
    hl::advanceTicks(1000);
    idle();
  }
  EXPECT_FALSE(editor()->lineUpRunning());
  EXPECT_EQ(readout()[1], "no signal came in:");
}

TEST_F(LineUpEditorTest, CancelledFromTheMenuByClosingOrByDestroyingTheEffect) {
  const TwoMicrophones mics(kRate, 12, 8);
  open<Lunivex>();
  choose("Line up the channels");
  ASSERT_TRUE(editor()->lineUpRunning());
  choose("Cancel line-up");
  EXPECT_EQ(menuTitles(), (std::vector<std::string>{"Cancel line-up", "Reset both delays to 0", "",
                                                    "Size: 100 %", "Size: 150 %", "Size: 200 %"}));
  EXPECT_FALSE(editor()->lineUpRunning());
  EXPECT_EQ(readout()[0], "Sample Rate, Hz: 48000");

  choose("Line up the channels");
  effect->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
  EXPECT_FALSE(editor()->lineUpRunning());
  ASSERT_EQ(effect->dispatcher(effEditOpen, 0, 0, host, 0.0f), 1);
  EXPECT_FALSE(editor()->lineUpRunning());
  EXPECT_EQ(readout()[0], "Sample Rate, Hz: 48000");

  // Destroyed mid-line-up with audio still arriving: nothing is left to write into.
  choose("Line up the channels");
  std::vector<float> out0(kBlock), out1(kBlock);
  float* inputs[] = {const_cast<float*>(mics.left.data()), const_cast<float*>(mics.right.data())};
  float* outputs[] = {out0.data(), out1.data()};
  effect->processReplacing(inputs, outputs, kBlock);
  idle();
  effect.reset();
  SUCCEED();
}

TEST_F(LineUpEditorTest, HostClosingTheEditorWhileTheMenuIsOpenChoosesNothing) {
  open<Lunivex>();
  hostCalls.onCall = [this](const testsupport::HostCall& call) {
    if (call.opcode == audioMasterIdle) effect->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
  };
  hl::PopupMenuScript script;
  script.action = hl::PopupMenuScript::Action::choosePath;
  script.path = {"Line up the channels"};
  script.idleCalls = 5;
  hl::queuePopupMenu(script);
  hl::pressButton(QGUI::platform::nativeWindow(editor()->getFrame()->getFrameWindow()), 700, 70,
                  QGUI::platform::physicalRightButton);
  hostCalls.onCall = nullptr;
  EXPECT_EQ(editor()->getFrame(), nullptr);
  EXPECT_FALSE(editor()->lineUpRunning());
}

}  // namespace
