// Parameters, programs, lines and host texts of the delay effects.
#include "effects/delay_effect.h"

#include <atomic>
#include <bit>
#include <cstdio>

#include "editor/aeff_editor.h"
#include "effects/delay_editor_link.h"
#include "effects/delay_state.h"
#include "shell/text_copy.h"

namespace {

constexpr const char* kVendor = "Quellin";

// Hosts send values outside 0..1, infinities and not-a-number; the stored value is the one in
// effect, so getParameter and saved programs show what the audio does.
float clampParameter(float value) {
  if (!(value > 0.0f)) return 0.0f;  // also not-a-number and -0
  return value < 1.0f ? value : 1.0f;
}

}  // namespace

DelayEffect::DelayEffect(audioMasterCallback audioMaster, VstInt32 uniqueID, const char* name,
                         bool recordsInputs)
    : AudioEffectX(audioMaster, kNumPrograms, kNumParams),
      effectName(name),
      inputCapture(recordsInputs ? std::make_unique<qln::alignment::InputCapture>() : nullptr) {
  programs = std::make_unique<DelayProgram[]>(kNumPrograms);
  setProgram(0);
  setNumInputs(2);
  setNumOutputs(2);
  setUniqueId(uniqueID);
  setCanReplacing(true);
  setCanDoubleReplacing(true);
  resume();

  sampleRate = sanitizeSampleRate(sampleRate);
  gSampleRate.store(sampleRate, std::memory_order_relaxed);
  gMaxDelaySamples.store(maxDelayForRate(sampleRate), std::memory_order_relaxed);
  resetLines(maxDelayForRate(sampleRate));

  // Attaches itself (setEditor), which sets the record's editor flag; owned by the effect.
  delayEditor = createDelayEditor(this, inputCapture.get());
}

DelayEffect::~DelayEffect() {
  // The editor goes while the effect it shows is still whole: closing a frame that the host left
  // open may still ask for parameter values.
  AEffEditor* owned = editor;
  delayEditor = nullptr;
  setEditor(nullptr);
  delete owned;
}

void DelayEffect::resetLines(VstInt32 n) {
  // Should an allocation fail, the effect is left without lines and passes audio through.
  lineLeft.reset();
  lineRight.reset();
  lineLen = 0;
  lineLeft = std::make_unique<double[]>(static_cast<std::size_t>(n));  // zero-filled
  lineRight = std::make_unique<double[]>(static_cast<std::size_t>(n));
  lineLen = n;
  writePos.store(0, std::memory_order_relaxed);
  publishDelay(0);
  publishDelay(1);
}

void DelayEffect::publishDelay(VstInt32 index) {
  if (index != 0 && index != 1) return;
  // Hosts may set parameters from several threads at once (automation, the editor, a remote
  // control). The pair is replaced only as a whole with compare-exchange, so that a change of
  // the other half in between is not lost; and the half is published again whenever its value
  // changed meanwhile, so that what plays is always the delay of the value stored last.
  const std::atomic<float>& source = index == 0 ? delayLeft : delayRight;
  for (;;) {
    const float value = source.load(std::memory_order_relaxed);
    const VstInt32 d = delayForValue(value, lineLen);
    std::uint64_t pair = delayFrames.load(std::memory_order_relaxed);
    std::uint64_t next = 0;
    do {
      next = index == 0 ? delay_loop::makePair(d, delay_loop::secondOf(pair))
                        : delay_loop::makePair(delay_loop::firstOf(pair), d);
    } while (!delayFrames.compare_exchange_weak(pair, next, std::memory_order_relaxed));
    if (std::bit_cast<std::uint32_t>(source.load(std::memory_order_relaxed)) ==
        std::bit_cast<std::uint32_t>(value))
      return;
  }
}

void DelayEffect::setSampleRate(float rate) {
  sampleRate = sanitizeSampleRate(rate);
  gSampleRate.store(sampleRate, std::memory_order_relaxed);
  gMaxDelaySamples.store(maxDelayForRate(sampleRate), std::memory_order_relaxed);
  resetLines(maxDelayForRate(sampleRate));
  setParameter(-1, -1.0f);  // changes nothing; makes the editor refresh its sample counts
}

VstInt32 DelayEffect::readPosition(VstInt32 index) const {
  const VstInt32 n = lineLen;
  if (n == 0 || (index != 0 && index != 1)) return 0;
  const std::uint64_t pair = delayFrames.load(std::memory_order_relaxed);
  const VstInt32 d = index == 0 ? delay_loop::firstOf(pair) : delay_loop::secondOf(pair);
  const VstInt32 r = writePosition() - d;
  return r < 0 ? r + n : r;
}

void DelayEffect::setParameter(VstInt32 index, float value) {
  if (index == 0 || index == 1) {
    value = clampParameter(value);
    if (curProgram >= 0 && curProgram < kNumPrograms) {
      DelayProgram& program = programs[curProgram];
      // Several threads may set parameters at once; the bank's values are read by setProgram.
      std::atomic_ref<float>(index == 0 ? program.delayLeft : program.delayRight)
          .store(value, std::memory_order_relaxed);
    }
    (index == 0 ? delayLeft : delayRight).store(value, std::memory_order_relaxed);
    publishDelay(index);
  }
  notifyEditor(index, value);
}

float DelayEffect::getParameter(VstInt32 index) {
  if (index == 0) return delayLeft.load(std::memory_order_relaxed);
  if (index == 1) return delayRight.load(std::memory_order_relaxed);
  return 0.0f;
}

void DelayEffect::setProgram(VstInt32 program) {
  if (program < 0 || program >= kNumPrograms) return;
  curProgram = program;
  // Through the virtual table, so the editor hears of both values.
  setParameter(0,
               std::atomic_ref<float>(programs[program].delayLeft).load(std::memory_order_relaxed));
  setParameter(
      1, std::atomic_ref<float>(programs[program].delayRight).load(std::memory_order_relaxed));
}

void DelayEffect::setProgramName(char* name) {
  if (name == nullptr || curProgram < 0 || curProgram >= kNumPrograms) return;
  copyProgramName(programs[curProgram].name, name);
}

void DelayEffect::getProgramName(char* name) {
  if (curProgram < 0 || curProgram >= kNumPrograms) {
    copyProgramName(name, "");
    return;
  }
  copyProgramName(name, programs[curProgram].name);
}

void DelayEffect::getParamLabel(VstInt32 index, char* label) {
  if (index == 0 || index == 1) copyParamText(label, "");
}

void DelayEffect::getParamDisplay(VstInt32 index, char* text) {
  if (index != 0 && index != 1) return;
  // The count the loop delays by (truncated, as the loop takes it), not the rounded product:
  // a display one sample off the sound is wrong for an alignment tool. At most four digits
  // (kMaxSampleRate / 100); the bounded copy keeps the host's 8 characters whatever happens.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%d",
                static_cast<int>(delayForValue(getParameter(index), lineLen)));
  copyParamText(text, digits);
}

void DelayEffect::getParamName(VstInt32 index, char* text) {
  if (index == 0) copyParamText(text, "Left");
  if (index == 1) copyParamText(text, "Right");
}

bool DelayEffect::getProgramNameIndexed(VstInt32 /*category*/, VstInt32 index, char* text) {
  if (index < 0 || index >= kNumPrograms) return false;
  copyProgramName(text, programs[index].name);
  return true;
}

bool DelayEffect::getEffectName(char* name) {
  copyEffectName(name, effectName);
  return true;
}

bool DelayEffect::getVendorString(char* text) {
  copyVendorString(text, kVendor);
  return true;
}

bool DelayEffect::getProductString(char* text) {
  copyProductString(text, effectName);
  return true;
}

VstInt32 DelayEffect::getVendorVersion() {
  return kVendorVersion;
}

VstIntPtr DelayEffect::vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* /*ptrArg*/,
                                      float floatArg) {
  if (editor == nullptr) return 0;
  if (lArg == kScaleIndex && lArg2 == kScaleValue)
    return delayEditor && delayEditor->setHostScale(floatArg) ? 1 : 0;
  if (lArg != kWheelIndex || lArg2 != kWheelValue) return 0;
  return editor->onWheel(floatArg) ? 1 : 0;
}

VstPlugCategory DelayEffect::getPlugCategory() {
  return kPlugCategSpacializer;
}

void DelayEffect::notifyEditor(VstInt32 index, float value) {
  if (delayEditor) delayEditor->parameterChanged(index, value);
}
