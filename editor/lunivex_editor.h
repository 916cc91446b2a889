// LunivexEditor: the panel of both delay plug-ins. One knob, one millisecond field and one sample
// field per channel, and a four-line readout (rate, pre-delay, channel shift, distance); the
// controls drive the effect's two parameters and follow them.
//
// Threads: open, close, idle and the controls run on the host's editor thread. Hosts also set
// parameters from their audio thread (automation playback), and parameterChanged follows every
// setParameter: called on any other thread than the one that opened the editor, it only notes
// which parameter changed, and the next idle on the editor thread brings the views up to date.
// So views are only ever touched on the editor thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "editor/aeff_gui_editor.h"
#include "effects/delay_editor_link.h"
#include "gui/control_listener.h"

namespace QGUI {
class CAnimKnob;
class CBitmap;
class CParamDisplay;
class CTextEdit;
}  // namespace QGUI

class LunivexEditor : public AEffGUIEditor, public DelayEditorLink, public QGUI::CControlListener {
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

  // Registers with the effect, loads the panel and sets the rectangle from its size.
  explicit LunivexEditor(AudioEffect* effect);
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
  // tag: a control tag, passed to the host as the index of the parameter it drives.
  void beginEdit(VstInt32 tag) override;
  void endEdit(VstInt32 tag) override;

  // A control changed by the user: its value or typed text goes to its parameter.
  void valueChanged(QGUI::CDrawContext* context, QGUI::CControl* control) override;

  // Sets the four readout lines from the effect's parameters and marks them dirty.
  void updateReadout();

  // For tests and tools: the views of the open editor (null while closed).
  QGUI::CAnimKnob* knob(int channel) const;
  QGUI::CTextEdit* millisecondField(int channel) const;
  QGUI::CTextEdit* sampleField(int channel) const;
  // line 0..3: sample rate, pre-delay, channel shift, distance.
  QGUI::CParamDisplay* readoutLine(int line) const;

 private:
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
};
