// The plain test effect.
#include "test_effect.h"

namespace testsupport {

TestEffect::TestEffect(audioMasterCallback host, VstInt32 programs, VstInt32 params)
    : AudioEffectX(host, programs, params) {}

void TestEffect::processReplacing(float**, float**, VstInt32) {}

}  // namespace testsupport
