// LunivexEditor: the panel of both delay plug-ins. One knob, one millisecond field and one sample
// field per channel, and a four-line readout (rate, pre-delay, channel shift, distance); the
// controls drive the effect's two parameters and follow them.
//
// Threads: open, close, idle and the controls run on the host's editor thread. Hosts also set
// parameters from their audio thread (automation playback), and parameterChanged follows every
// setParameter: called on any other thread than the one that opened the editor, it only notes
// which parameter changed, and the next idle on the editor thread brings the views up to date.
// So views are only ever touched on the editor thread.
//
// A right-click anywhere on the panel opens a menu: "Line up the channels" (while none runs;
// "Cancel line-up" while one does) where the effect records its two inputs, "Reset both
// delays to 0", and the editor's size (100 %, 150 % or 200 %; see AEffGUIEditor::editorScale). A
// line-up listens to the inputs while the host plays, analysed a slice per idle, then sets the
// earlier channel's delay to the lag and the later one's to 0, each in a gesture of its own, and
// the readout tells what it found (or why it set nothing) until a control is touched or half a
// minute has passed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "editor/aeff_gui_editor.h"
#include "editor/line_up_readout.h"
#include "effects/alignment/line_up.h"
#include "effects/delay_editor_link.h"
#include "gui/context_click_handler.h"
#include "gui/control_listener.h"

namespace QGUI {
class CAnimKnob;
class CBitmap;
class CParamDisplay;
class CTextEdit;
}  // namespace QGUI

class LunivexEditor : public AEffGUIEditor,
                      public DelayEditorLink,
                      public QGUI::CControlListener,
                      public QGUI::CContextClickHandler {
 public:
  // Control tags: knobs, millisecond fields and sample fields of parameters 0 and 1.
  enum : std::int32_t {
    kTagKnob0 = 64,
    kTagKnob1 = 65,
    kTagMilliseconds0 = 66,
    kTagMilliseconds1 = 67,
    kTagSamples0 = 68,
    kTagSamples1 = 69,
  };
  static constexpr std::int32_t kPanelResource = 128;
  static constexpr std::int32_t kKnobResource = 129;
  static constexpr std::int32_t kKnobFrames = 61;
  static constexpr std::int32_t kKnobFrameHeight = 80;

  // The context menu's entries.
  static constexpr const char* kLineUpEntry = "Line up the channels";
  static constexpr const char* kCancelEntry = "Cancel line-up";
  static constexpr const char* kResetEntry = "Reset both delays to 0";
  // Below a separator, the editor's sizes; the current one is checked.
  static constexpr const char* kSizeEntries[3] = {"Size: 100 %", "Size: 150 %", "Size: 200 %"};
  // How long a line-up's result stays in the readout without a touch, ms.
  static constexpr std::uint32_t kMessageMilliseconds = 30000;

  // Registers with the effect, loads the panel and sets the rectangle from its size. inputs:
  // the effect's recording of its inputs, or null (no line-up offered); outlives the editor.
  explicit LunivexEditor(AudioEffect* effect, qln::alignment::InputCapture* inputs = nullptr);
  // Closes a frame that is still open (a host that skipped effEditClose), then frees the panel.
  ~LunivexEditor() override;

  // Builds the frame and the ten views in the host's window; always answers true.
  bool open(void* ptr) override;
  void close() override;
  // Brings views up to date with changes noted from other threads, then redraws dirty views.
  void idle() override;

  // index 0 or 1: that channel's knob and fields and the readout follow the effect's value;
  // any other index (the sample rate changed): the sample fields and the readout. value is not
  // used: the views read back what the effect holds. Any thread.
  void parameterChanged(VstInt32 index, float value) override;
  // The host's scale request (see AEffGUIEditor::requestHostScale).
  bool setHostScale(float factor) override;
  // tag: a control tag, passed to the host as the index of the parameter it drives.
  void beginEdit(VstInt32 tag) override;
  void endEdit(VstInt32 tag) override;

  // A control changed by the user: its value or typed text goes to its parameter.
  void valueChanged(QGUI::CDrawContext* context, QGUI::CControl* control) override;
  // A right-click on the panel: the menu above. Always used.
  bool contextClick(QGUI::CFrame* frame, const QGUI::CPosition& where) override;

  // The menu's actions, also for tests and tools. startLineUp does nothing without inputs.
  void startLineUp();
  void cancelLineUp();
  void resetDelays();
  bool lineUpRunning() const;
  // The last finished line-up (status noSignal before the first).
  const qln::alignment::OffsetResult& lastLineUp() const { return lastResult; }

  // Sets the four readout lines from the effect's parameters and marks them dirty.
  void updateReadout();

  // For tests and tools: the views of the open editor (null while closed).
  QGUI::CAnimKnob* knob(int channel) const;
  QGUI::CTextEdit* millisecondField(int channel) const;
  QGUI::CTextEdit* sampleField(int channel) const;
  // line 0..3: sample rate, pre-delay, channel shift, distance.
  QGUI::CParamDisplay* readoutLine(int line) const;

 private:
  // What readout line `line` shows for value: a message while one is up, else its reading.
  void readoutText(int line, float value, char* text);
  void showMessage(const ReadoutText& text);
  void clearMessage();
  // One slice of a running line-up; applies its result once it is done.
  void stepLineUp();
  void applyLineUp(const qln::alignment::OffsetResult& result);
  // Sets parameter index to value as one gesture the host records.
  void setAsGesture(VstInt32 index, float value);
  // The views follow parameter `index` (or the rate, for any other index). Editor thread.
  void showParameter(VstInt32 index);
  void showPendingChanges();
  bool onEditorThread() const;
  float parameter(VstInt32 index) const;

  QGUI::CBitmap* panelBitmap = nullptr;
  QGUI::CAnimKnob* delayKnob0 = nullptr;
  QGUI::CAnimKnob* delayKnob1 = nullptr;
  QGUI::CTextEdit* msField0 = nullptr;
  QGUI::CTextEdit* msField1 = nullptr;
  QGUI::CTextEdit* sampleField0 = nullptr;
  QGUI::CTextEdit* sampleField1 = nullptr;
  QGUI::CParamDisplay* sampleRateLine = nullptr;
  QGUI::CParamDisplay* preDelayLine = nullptr;
  QGUI::CParamDisplay* channelShiftLine = nullptr;
  QGUI::CParamDisplay* distanceLine = nullptr;

  // The channel shift in whole samples, |d1 - d0|, as the readout shows it: it cannot be
  // derived from the difference of the two values alone. Editor thread.
  std::int32_t shiftSamples = 0;
  // Changes noted off the editor thread: bit 0 and 1 for the parameters, bit 2 for the rate.
  std::atomic<std::uint32_t> pendingChanges{0};
  std::atomic<std::thread::id> editorThread;

  std::unique_ptr<qln::alignment::LineUp> lineUp;  // null without inputs to record
  qln::alignment::OffsetResult lastResult;
  ReadoutText message;
  bool messageShown = false;
  std::uint32_t messageSince = 0;  // ticks when the message went up
  struct ReadoutSlot {
    LunivexEditor* editor;
    int line;
  };
  ReadoutSlot readoutSlots[4] = {{this, 0}, {this, 1}, {this, 2}, {this, 3}};
};
