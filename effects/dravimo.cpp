// The split delay: both lines record input channel 1.
#include "effects/dravimo.h"

namespace {

struct SplitInput {
  template <class Sample>
  static const Sample* second(Sample** inputs) {
    // Returning inputs[0] gives the second line the same channel as the first, so both outputs are
    // delayed copies of input 1.
    return inputs[0];
  }
};

}  // namespace

Dravimo::Dravimo(audioMasterCallback audioMaster)
    : DelayEffect(audioMaster, kUniqueID, "Dravimo", /*recordsInputs=*/false) {}

void Dravimo::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
  // Both precisions run the same processLines template, differing only in sample type.
  processLines<SplitInput>(inputs, outputs, sampleFrames);
}

void Dravimo::processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) {
  processLines<SplitInput>(inputs, outputs, sampleFrames);
}
