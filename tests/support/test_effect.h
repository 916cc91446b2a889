// The plain test effect: an extended effect with nothing but an empty process, so that every
// other operation is the base class's own; made with the recording host unless told otherwise.
#pragma once

#include "recording_host.h"
#include "shell/audio_effect_x.h"

namespace testsupport {

class TestEffect : public AudioEffectX {
 public:
  explicit TestEffect(audioMasterCallback host = &RecordingHost::callback, VstInt32 programs = 16,
                      VstInt32 params = 2);
  void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
  using AudioEffectX::curProgram;
};

}  // namespace testsupport
