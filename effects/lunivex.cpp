// The per-channel delay: each line records its own input channel.
#include "effects/lunivex.h"

namespace {

struct PerChannelInput {
  template <class Sample>
  static const Sample* second(Sample** inputs) {
    // Returning inputs[1] gives the second line its own channel, so output 2 follows input 2 while
    // output 1 follows input 1.
    return inputs[1];
  }
};

}  // namespace

Lunivex::Lunivex(audioMasterCallback audioMaster)
    : DelayEffect(audioMaster, kUniqueID, "Lunivex", /*recordsInputs=*/true) {}

void Lunivex::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
  // Both precisions run the same processLines template with this input rule.
  processLines<PerChannelInput>(inputs, outputs, sampleFrames);
}

void Lunivex::processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) {
  processLines<PerChannelInput>(inputs, outputs, sampleFrames);
}
