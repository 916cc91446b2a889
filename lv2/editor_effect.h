// The effect the delay editor sees inside an LV2 UI. The UI shares no memory with the DSP, so
// this object only holds the two values the host last reported, and turns what the editor asks
// of its effect and host into LV2 calls: values through the UI's write function (as the
// milliseconds of the delay ports), gestures through the host's touch feature, window sizes
// through its resize feature. The editor runs unchanged on top of it, as in the VST build.
//
// Threads: the host's UI thread only, as LV2 UIs are called.
#pragma once

#include <lv2/ui/ui.h>

#include <atomic>

#include "effects/delay_editor_link.h"
#include "shell/audio_effect_x.h"

class Lv2EditorEffect : public AudioEffectX {
 public:
  // What the UI was given by its host; touch and resize may be null (the host offers neither).
  struct Host {
    LV2UI_Write_Function write = nullptr;
    LV2UI_Controller controller = nullptr;
    const LV2UI_Touch* touch = nullptr;
    const LV2UI_Resize* resize = nullptr;
  };

  // Makes the delay editor (createDelayEditor), which this object owns from then on.
  explicit Lv2EditorEffect(const Host& host);
  // Deletes the editor first: closing a frame that is still open reads the values.
  ~Lv2EditorEffect() override;

  // The host reports a control port's value (float protocol): the views follow it.
  void portEvent(std::uint32_t port, float milliseconds);

  // The UI has no audio.
  void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
  // Index 0 or 1: stores the value clamped to 0..1, as the effect does, and tells the editor;
  // other indices tell the editor only (a rate change).
  void setParameter(VstInt32 index, float value) override;
  float getParameter(VstInt32 index) override;
  // A change made in the editor: stored as the value the DSP will use for the milliseconds
  // written to the host, so that the editor shows the delay the audio gets.
  void setParameterAndAutomate(VstInt32 index, float value) override;
  bool hostBeginEdit(VstInt32 index) override;
  bool hostEndEdit(VstInt32 index) override;
  // "sizeWindow" where the host offers ui:resize; nothing else.
  bool hostCanDo(const char* text) override;
  bool hostSizeWindow(VstInt32 width, VstInt32 height) override;

 private:
  void touch(VstInt32 index, bool grabbed);

  Host host;
  DelayEditorLink* delayEditor = nullptr;  // owned through AudioEffect::editor
  std::atomic<float> values[2] = {0.0f, 0.0f};
};
