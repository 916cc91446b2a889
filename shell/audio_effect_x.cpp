// AudioEffectX: the extended request dispatcher, its defaults, the extended host calls and the
// speaker-arrangement utilities.
#include "shell/audio_effect_x.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "editor/aeff_editor.h"
#include "shell/text_copy.h"

namespace {

// Arrangements are sized for their channel count but never below the declared eight speakers,
// so that code written against the declared layout stays inside the block.
constexpr std::size_t kArrangementHeader = offsetof(VstSpeakerArrangement, speakers);

// The i-th speaker of an arrangement made for more than eight channels lies past the declared
// array; its address is computed from the block rather than by indexing that array.
VstSpeakerProperties* speakerAt(VstSpeakerArrangement* arrangement, VstInt32 i) {
  // Computes the address by byte arithmetic from the start of the speakers array, found with
  // offsetof. This keeps speakers past the declared eight inside the block that
  // allocateArrangement sized for them. For example, i = 10 lies kArrangementHeader + 10 *
  // sizeof(VstSpeakerProperties) bytes from the start of the arrangement.
  auto* base = reinterpret_cast<unsigned char*>(arrangement) + kArrangementHeader;
  return reinterpret_cast<VstSpeakerProperties*>(base + static_cast<std::size_t>(i) *
                                                            sizeof(VstSpeakerProperties));
}

}  // namespace

// Packs the three arguments of a key request into one VstKeyCode for the editor: index becomes the
// character, the low byte of value the virtual key, and the low byte of opt the modifier. The
// dispatcher uses it for both effEditKeyDown and effEditKeyUp.
VstKeyCode makeVstKeyCode(VstInt32 index, VstIntPtr value, float opt) {
  VstKeyCode key{};
  key.character = index;
  // Going through uintptr_t keeps the two's-complement low byte of a negative value, so value -1
  // gives a virtual key of 0xFF.
  key.virt = static_cast<unsigned char>(static_cast<std::uintptr_t>(value) & 0xFF);
  // The low byte of opt truncated towards zero, taken modulo 256 as for a two's-complement
  // integer; computed in floating point so that huge and non-finite values cannot overflow.
  double low = 0.0;
  // NaN and infinities skip this block and give modifier 0.
  if (std::isfinite(opt)) {
    // Example: opt 257.9 truncates to 257, and fmod leaves 1. Opt -1.5 truncates to -1, fmod gives
    // -1, and adding 256 makes 255.
    low = std::fmod(std::trunc(static_cast<double>(opt)), 256.0);
    if (low < 0.0) low += 256.0;
  }
  // low is now a whole number from 0 to 255, so both casts are exact.
  key.modifier = static_cast<unsigned char>(static_cast<int>(low));
  return key;
}

// All record setup is done by the AudioEffect constructor; nothing here changes it.
AudioEffectX::AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms,
                           VstInt32 numParams)
    : AudioEffect(audioMaster, numPrograms, numParams) {}

AudioEffectX::~AudioEffectX() = default;

// Answers the extended opcodes and hands every other opcode to AudioEffect::dispatcher. A subclass
// override that passes unhandled opcodes here therefore still gets both sets answered.
VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
  char* text = static_cast<char*>(ptr);
  // Operations that take a VstInt32 get value cut to 32 bits; on 64-bit builds any high bits are
  // dropped.
  const auto value32 = static_cast<VstInt32>(value);
  switch (opcode) {
    case effProcessEvents:
      // ptr is passed on as it is and may be null, so processEvents has to check it.
      return processEvents(static_cast<VstEvents*>(ptr));
    case effCanBeAutomated:
      return canBeAutomated(index) ? 1 : 0;
    // Text requests without a buffer or text are answered 0 without calling the operation.
    case effString2Parameter:
      if (text == nullptr) return 0;
      return string2Parameter(index, text) ? 1 : 0;
    case effGetProgramNameIndexed:
      if (text == nullptr) return 0;
      return getProgramNameIndexed(value32, index, text) ? 1 : 0;
    case effGetInputProperties:
      return getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetOutputProperties:
      return getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetPlugCategory:
      return getPlugCategory();
    case effOfflineNotify:
      // Any nonzero index becomes true for the bool argument.
      return offlineNotify(static_cast<VstAudioFile*>(ptr), value32, index != 0) ? 1 : 0;
    case effOfflinePrepare:
      return offlinePrepare(static_cast<VstOfflineTask*>(ptr), value32) ? 1 : 0;
    case effOfflineRun:
      return offlineRun(static_cast<VstOfflineTask*>(ptr), value32) ? 1 : 0;
    case effProcessVarIo:
      return processVarIo(static_cast<VstVariableIo*>(ptr)) ? 1 : 0;
    case effSetSpeakerArrangement:
      // The integer value argument carries one arrangement's address and ptr carries the other.
      // Neither is checked for null before the call.
      return setSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement*>(value),
                                   static_cast<VstSpeakerArrangement*>(ptr))
                 ? 1
                 : 0;
    case effSetBypass:
      // Any nonzero value switches bypass on.
      return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
      if (text == nullptr) return 0;
      return getEffectName(text) ? 1 : 0;
    case effGetVendorString:
      if (text == nullptr) return 0;
      return getVendorString(text) ? 1 : 0;
    case effGetProductString:
      if (text == nullptr) return 0;
      return getProductString(text) ? 1 : 0;
    case effGetVendorVersion:
      return getVendorVersion();
    case effVendorSpecific:
      return vendorSpecific(index, value, ptr, opt);
    case effCanDo:
      if (text == nullptr) return 0;
      // canDo's answer is passed through as it is, not folded to 0 or 1, so a negative answer
      // reaches the host.
      return canDo(text);
    case effGetTailSize:
      return getTailSize();
    case effGetParameterProperties:
      return getParameterProperties(index, static_cast<VstParameterProperties*>(ptr)) ? 1 : 0;
    case effGetVstVersion:
      return getVstVersion();
    case effEditKeyDown:
    case effEditKeyUp: {
      // With no editor the key goes unconverted and the host is told it was not handled.
      if (editor == nullptr) return 0;
      VstKeyCode key = makeVstKeyCode(index, value, opt);
      // One conversion serves both opcodes; the opcode alone picks the down or up handler.
      const bool handled = opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
      return handled ? 1 : 0;
    }
    case effSetEditKnobMode:
      if (editor == nullptr) return 0;
      return editor->setKnobMode(value32) ? 1 : 0;
    case effGetMidiProgramName:
      return getMidiProgramName(index, static_cast<VstMidiProgramName*>(ptr));
    case effGetCurrentMidiProgram:
      // The answer is passed through unchanged; the default returns -1.
      return getCurrentMidiProgram(index, static_cast<VstMidiProgramName*>(ptr));
    case effGetMidiProgramCategory:
      return getMidiProgramCategory(index, static_cast<VstMidiProgramCategory*>(ptr));
    case effHasMidiProgramsChanged:
      return hasMidiProgramsChanged(index) ? 1 : 0;
    case effGetMidiKeyName:
      return getMidiKeyName(index, static_cast<MidiKeyName*>(ptr)) ? 1 : 0;
    case effBeginSetProgram:
      return beginSetProgram() ? 1 : 0;
    case effEndSetProgram:
      return endSetProgram() ? 1 : 0;
    case effGetSpeakerArrangement:
      // Here both value and ptr are addresses of pointer slots to fill, not arrangements.
      return getSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement**>(value),
                                   static_cast<VstSpeakerArrangement**>(ptr))
                 ? 1
                 : 0;
    case effShellGetNextPlugin:
      if (text == nullptr) return 0;
      return shellGetNextPlugin(text);
    case effStartProcess:
      return startProcess();
    case effStopProcess:
      return stopProcess();
    case effSetTotalSampleToProcess:
      // The default echoes the value back, so the host gets its own count as the answer.
      return setTotalSampleToProcess(value32);
    case effSetPanLaw:
      return setPanLaw(value32, opt) ? 1 : 0;
    case effBeginLoadBank:
      return beginLoadBank(static_cast<VstPatchChunkInfo*>(ptr));
    case effBeginLoadProgram:
      return beginLoadProgram(static_cast<VstPatchChunkInfo*>(ptr));
    case effSetProcessPrecision:
      return setProcessPrecision(value32) ? 1 : 0;
    case effGetNumMidiInputChannels:
      return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels:
      return getNumMidiOutputChannels();
    default:  // the basic set, the retired extended opcodes and everything outside 0..79
      return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
  }
}

// Asks the host for events with hostWantEvents(1) when the synth flag is set or the effect's own
// canDo answers exactly 1. The flag test comes first, so a synth's canDo is never asked here.
// AudioEffect::resume is not called; it is empty. A subclass that overrides resume must call this
// to keep the request.
void AudioEffectX::resume() {
  if ((cEffect.flags & effFlagsIsSynth) != 0 || canDo("receiveVstMidiEvent") == 1)
    hostWantEvents(1);
}

// By default every parameter index reports as automatable, including indexes of numParams and
// above.
bool AudioEffectX::canBeAutomated(VstInt32) {
  return true;
}
bool AudioEffectX::string2Parameter(VstInt32, char*) {
  return false;
}
bool AudioEffectX::getParameterProperties(VstInt32, VstParameterProperties*) {
  return false;
}

// False when there is no callback; otherwise true only for a nonzero host answer.
bool AudioEffectX::hostBeginEdit(VstInt32 index) {
  if (audioMaster == nullptr) return false;
  return audioMaster(&cEffect, audioMasterBeginEdit, index, 0, nullptr, 0.0f) != 0;
}

bool AudioEffectX::hostEndEdit(VstInt32 index) {
  if (audioMaster == nullptr) return false;
  return audioMaster(&cEffect, audioMasterEndEdit, index, 0, nullptr, 0.0f) != 0;
}

// The default returns false, so the dispatcher answers 0 and the buffer is left as it was.
bool AudioEffectX::getProgramNameIndexed(VstInt32, VstInt32, char*) {
  return false;
}
bool AudioEffectX::beginSetProgram() {
  return false;
}
bool AudioEffectX::endSetProgram() {
  return false;
}
VstInt32 AudioEffectX::beginLoadBank(VstPatchChunkInfo*) {
  return 0;
}
VstInt32 AudioEffectX::beginLoadProgram(VstPatchChunkInfo*) {
  return 0;
}

// The record setters do not tell the host of a change; this sends audioMasterIOChanged and reports
// a nonzero answer as true.
bool AudioEffectX::hostIOChanged() {
  if (audioMaster == nullptr) return false;
  return audioMaster(&cEffect, audioMasterIOChanged, 0, 0, nullptr, 0.0f) != 0;
}

// Updates the cached sampleRate that getSampleRate, hzToText and msToText read. Only a positive
// answer is stored. The host answers with an integer, so a rate such as 44100 becomes 44100.0f. A
// zero or negative answer leaves the cached rate as it was.
float AudioEffectX::hostGetSampleRate() {
  if (audioMaster != nullptr) {
    const VstIntPtr answer = audioMaster(&cEffect, audioMasterGetSampleRate, 0, 0, nullptr, 0.0f);
    if (answer > 0) sampleRate = static_cast<float>(answer);
  }
  return sampleRate;
}

// Without a callback, or when the answer is refused, the cached block size is returned unchanged.
VstInt32 AudioEffectX::hostGetBlockSize() {
  if (audioMaster != nullptr) {
    const VstIntPtr answer = audioMaster(&cEffect, audioMasterGetBlockSize, 0, 0, nullptr, 0.0f);
    // An answer that does not fit the 32-bit field is no block size either.
    if (answer > 0 && answer <= INT32_MAX) blockSize = static_cast<VstInt32>(answer);
  }
  return blockSize;
}

// Returns the host's answer cut to 32 bits, or 0 without a callback.
VstInt32 AudioEffectX::hostGetInputLatency() {
  if (audioMaster == nullptr) return 0;
  return static_cast<VstInt32>(
      audioMaster(&cEffect, audioMasterGetInputLatency, 0, 0, nullptr, 0.0f));
}

VstInt32 AudioEffectX::hostGetOutputLatency() {
  if (audioMaster == nullptr) return 0;
  return static_cast<VstInt32>(
      audioMaster(&cEffect, audioMasterGetOutputLatency, 0, 0, nullptr, 0.0f));
}

bool AudioEffectX::getInputProperties(VstInt32, VstPinProperties*) {
  return false;
}
bool AudioEffectX::getOutputProperties(VstInt32, VstPinProperties*) {
  return false;
}
bool AudioEffectX::setSpeakerArrangement(VstSpeakerArrangement*, VstSpeakerArrangement*) {
  return false;
}

// Clears every slot that was given before reporting no arrangement, so a host that reads the slots
// anyway finds null.
bool AudioEffectX::getSpeakerArrangement(VstSpeakerArrangement** pluginInput,
                                         VstSpeakerArrangement** pluginOutput) {
  if (pluginInput != nullptr) *pluginInput = nullptr;
  if (pluginOutput != nullptr) *pluginOutput = nullptr;
  return false;
}

bool AudioEffectX::setBypass(bool) {
  return false;
}
bool AudioEffectX::setPanLaw(VstInt32, float) {
  return false;
}
bool AudioEffectX::setProcessPrecision(VstInt32) {
  return false;
}
VstInt32 AudioEffectX::getNumMidiInputChannels() {
  return 0;
}
VstInt32 AudioEffectX::getNumMidiOutputChannels() {
  return 0;
}

// filter travels in the value argument. The host's integer answer is taken as the address of a
// time record the host owns. The result is null without a callback or when the host answers 0.
VstTimeInfo* AudioEffectX::hostGetTime(VstInt32 filter) {
  if (audioMaster == nullptr) return nullptr;
  return reinterpret_cast<VstTimeInfo*>(
      audioMaster(&cEffect, audioMasterGetTime, 0, filter, nullptr, 0.0f));
}

VstInt32 AudioEffectX::hostGetCurrentProcessLevel() {
  if (audioMaster == nullptr) return 0;
  return static_cast<VstInt32>(
      audioMaster(&cEffect, audioMasterGetCurrentProcessLevel, 0, 0, nullptr, 0.0f));
}

VstInt32 AudioEffectX::hostGetAutomationState() {
  if (audioMaster == nullptr) return 0;
  return static_cast<VstInt32>(
      audioMaster(&cEffect, audioMasterGetAutomationState, 0, 0, nullptr, 0.0f));
}

VstInt32 AudioEffectX::processEvents(VstEvents*) {
  return 0;
}
VstInt32 AudioEffectX::startProcess() {
  return 0;
}
VstInt32 AudioEffectX::stopProcess() {
  return 0;
}
bool AudioEffectX::processVarIo(VstVariableIo*) {
  return false;
}
// The default accepts the host's total by returning it unchanged.
VstInt32 AudioEffectX::setTotalSampleToProcess(VstInt32 value) {
  return value;
}

// text is passed to the host unchecked; the host fills it.
bool AudioEffectX::hostGetVendorString(char* text) {
  if (audioMaster == nullptr) return false;
  return audioMaster(&cEffect, audioMasterGetVendorString, 0, 0, text, 0.0f) != 0;
}

bool AudioEffectX::hostGetProductString(char* text) {
  if (audioMaster == nullptr) return false;
  return audioMaster(&cEffect, audioMasterGetProductString, 0, 0, text, 0.0f) != 0;
}

VstInt32 AudioEffectX::hostGetVendorVersion() {
  if (audioMaster == nullptr) return 0;
  return static_cast<VstInt32>(
      audioMaster(&cEffect, audioMasterGetVendorVersion, 0, 0, nullptr, 0.0f));
}

// Forwards all four arguments unchanged in the host call's index, value, ptr and opt positions.
VstIntPtr AudioEffectX::hostVendorSpecific(VstInt32 lArg1, VstIntPtr lArg2, void* ptrArg,
                                           float floatArg) {
  if (audioMaster == nullptr) return 0;
  return audioMaster(&cEffect, audioMasterVendorSpecific, lArg1, lArg2, ptrArg, floatArg);
}

// False without a callback; otherwise true for any nonzero answer.
bool AudioEffectX::hostCanDo(const char* text) {
  if (audioMaster == nullptr) return false;
  // The host reads the text only; the callback's pointer argument is untyped.
  return audioMaster(&cEffect, audioMasterCanDo, 0, 0, const_cast<char*>(text), 0.0f) != 0;
}

VstInt32 AudioEffectX::hostGetLanguage() {
  if (audioMaster == nullptr) return 0;
  return static_cast<VstInt32>(audioMaster(&cEffect, audioMasterGetLanguage, 0, 0, nullptr, 0.0f));
}

// Besides the record flag, this changes what resume requests and what getPlugCategory answers.
void AudioEffectX::setIsSynth(bool state) {
  setFlag(effFlagsIsSynth, state);
}
void AudioEffectX::setNoSoundInStop(bool state) {
  setFlag(effFlagsNoSoundInStop, state);
}
VstInt32 AudioEffectX::getTailSize() {
  return 0;
}

// The host's answer is taken as a character pointer; the result is null without a callback.
char* AudioEffectX::hostGetDirectory() {
  if (audioMaster == nullptr) return nullptr;
  return reinterpret_cast<char*>(
      audioMaster(&cEffect, audioMasterGetDirectory, 0, 0, nullptr, 0.0f));
}

bool AudioEffectX::getEffectName(char*) {
  return false;
}
bool AudioEffectX::getVendorString(char*) {
  return false;
}
bool AudioEffectX::getProductString(char*) {
  return false;
}
VstInt32 AudioEffectX::getVendorVersion() {
  return 0;
}
VstIntPtr AudioEffectX::vendorSpecific(VstInt32, VstIntPtr, void*, float) {
  return 0;
}
VstInt32 AudioEffectX::canDo(const char*) {
  return 0;
}
VstInt32 AudioEffectX::getVstVersion() {
  return kVstVersion;
}

// The category depends only on the synth flag.
VstPlugCategory AudioEffectX::getPlugCategory() {
  return (cEffect.flags & effFlagsIsSynth) != 0 ? kPlugCategSynth : kPlugCategUnknown;
}

VstInt32 AudioEffectX::getMidiProgramName(VstInt32, VstMidiProgramName*) {
  return 0;
}
VstInt32 AudioEffectX::getCurrentMidiProgram(VstInt32, VstMidiProgramName*) {
  return -1;
}
VstInt32 AudioEffectX::getMidiProgramCategory(VstInt32, VstMidiProgramCategory*) {
  return 0;
}
bool AudioEffectX::hasMidiProgramsChanged(VstInt32) {
  return false;
}
bool AudioEffectX::getMidiKeyName(VstInt32, MidiKeyName*) {
  return false;
}

bool AudioEffectX::hostUpdateDisplay() {
  if (audioMaster == nullptr) return false;
  return audioMaster(&cEffect, audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f) != 0;
}

// width goes in the index argument and height in the value argument.
bool AudioEffectX::hostSizeWindow(VstInt32 width, VstInt32 height) {
  if (audioMaster == nullptr) return false;
  return audioMaster(&cEffect, audioMasterSizeWindow, width, height, nullptr, 0.0f) != 0;
}

// A null selector is refused without asking the host.
bool AudioEffectX::hostOpenFileSelector(VstFileSelect* ptr) {
  if (audioMaster == nullptr || ptr == nullptr) return false;
  return audioMaster(&cEffect, audioMasterOpenFileSelector, 0, 0, ptr, 0.0f) != 0;
}

bool AudioEffectX::hostCloseFileSelector(VstFileSelect* ptr) {
  if (audioMaster == nullptr || ptr == nullptr) return false;
  return audioMaster(&cEffect, audioMasterCloseFileSelector, 0, 0, ptr, 0.0f) != 0;
}

VstInt32 AudioEffectX::shellGetNextPlugin(char*) {
  return 0;
}

// Any arrangement already in *arrangement is freed first, so it must be null or a block from this
// allocator (calloc/free). The new block is zero-filled, so its type and every speaker start at
// zero.
bool AudioEffectX::allocateArrangement(VstSpeakerArrangement** arrangement, VstInt32 numChannels) {
  // A null slot or a negative count is refused before anything is freed.
  if (arrangement == nullptr || numChannels < 0) return false;
  // 32-bit builds: a count near INT32_MAX does not fit in memory; refuse instead of wrapping.
  if (static_cast<std::uint64_t>(numChannels) >
      (SIZE_MAX - kArrangementHeader) / sizeof(VstSpeakerProperties))
    return false;
  // From here on the old block is gone; if calloc then fails, *arrangement is left null and false
  // is returned.
  deallocateArrangement(arrangement);
  // Example: 2 channels need header + 2 speakers, which is smaller than the declared struct, so
  // the size is raised to sizeof(VstSpeakerArrangement). 10 channels get header + 10 speakers.
  std::size_t size =
      kArrangementHeader + static_cast<std::size_t>(numChannels) * sizeof(VstSpeakerProperties);
  if (size < sizeof(VstSpeakerArrangement)) size = sizeof(VstSpeakerArrangement);
  void* block = std::calloc(1, size);
  if (block == nullptr) return false;
  auto* made = static_cast<VstSpeakerArrangement*>(block);
  made->numChannels = numChannels;
  *arrangement = made;
  return true;
}

// free accepts null. Resetting the slot keeps a second call from freeing the same block twice.
bool AudioEffectX::deallocateArrangement(VstSpeakerArrangement** arrangement) {
  if (arrangement == nullptr) return false;
  std::free(*arrangement);
  *arrangement = nullptr;
  return true;
}

// Copies the fields one by one. A speaker copied onto itself returns true at once, without copying
// the name into itself.
bool AudioEffectX::copySpeaker(VstSpeakerProperties* to, VstSpeakerProperties* from) {
  if (to == nullptr || from == nullptr) return false;
  if (to == from) return true;
  // The name is cut to fit the destination array, with room kept for the terminator.
  textCopy(to->name, from->name, sizeof(to->name) - 1);
  to->type = from->type;
  to->azimuth = from->azimuth;
  to->elevation = from->elevation;
  to->radius = from->radius;
  to->reserved = from->reserved;
  std::memcpy(to->future, from->future, sizeof(to->future));
  return true;
}

// Replaces *to with a new block that has from's channel count and type, then copies every speaker.
// speakerAt is used so that channels past the eighth are reached.
bool AudioEffectX::matchArrangement(VstSpeakerArrangement** to, VstSpeakerArrangement* from) {
  if (to == nullptr || from == nullptr) return false;
  // Matching an arrangement to itself would free the source before copying it.
  if (*to == from) return true;
  // If allocation fails, *to is left null and false is returned.
  if (!deallocateArrangement(to) || !allocateArrangement(to, from->numChannels)) return false;
  (*to)->type = from->type;
  for (VstInt32 i = 0; i < from->numChannels; ++i) {
    if (!copySpeaker(speakerAt(*to, i), speakerAt(from, i))) return false;
  }
  return true;
}

// readSource goes in the index argument as 1 or 0, option in value, and the task in ptr.
bool AudioEffectX::hostOfflineRead(VstOfflineTask* offline, VstInt32 option, bool readSource) {
  if (audioMaster == nullptr) return false;
  return audioMaster(&cEffect, audioMasterOfflineRead, readSource ? 1 : 0, option, offline, 0.0f) !=
         0;
}

bool AudioEffectX::hostOfflineWrite(VstOfflineTask* offline, VstInt32 option) {
  if (audioMaster == nullptr) return false;
  return audioMaster(&cEffect, audioMasterOfflineWrite, 0, option, offline, 0.0f) != 0;
}

// numNewAudioFiles goes in the index argument and numAudioFiles in value, the reverse of their
// parameter order.
bool AudioEffectX::hostOfflineStart(VstAudioFile* ptr, VstInt32 numAudioFiles,
                                    VstInt32 numNewAudioFiles) {
  if (audioMaster == nullptr) return false;
  return audioMaster(&cEffect, audioMasterOfflineStart, numNewAudioFiles, numAudioFiles, ptr,
                     0.0f) != 0;
}

// Returns true for a nonzero host answer.
bool AudioEffectX::hostOfflineGetCurrentPass() {
  if (audioMaster == nullptr) return false;
  return audioMaster(&cEffect, audioMasterOfflineGetCurrentPass, 0, 0, nullptr, 0.0f) != 0;
}

bool AudioEffectX::hostOfflineGetCurrentMetaPass() {
  if (audioMaster == nullptr) return false;
  return audioMaster(&cEffect, audioMasterOfflineGetCurrentMetaPass, 0, 0, nullptr, 0.0f) != 0;
}

bool AudioEffectX::offlineNotify(VstAudioFile*, VstInt32, bool) {
  return false;
}
bool AudioEffectX::offlinePrepare(VstOfflineTask*, VstInt32) {
  return false;
}
bool AudioEffectX::offlineRun(VstOfflineTask*, VstInt32) {
  return false;
}

VstInt32 AudioEffectX::spareQuery1() {
  return 0;
}
VstInt32 AudioEffectX::spareQuery2() {
  return 0;
}

// filter travels in the value argument. resume calls this with 1.
VstInt32 AudioEffectX::hostWantEvents(VstInt32 filter) {
  if (audioMaster == nullptr) return 0;
  return static_cast<VstInt32>(
      audioMaster(&cEffect, audioMasterWantMidi, 0, filter, nullptr, 0.0f));
}

// pos travels in the value argument.
VstInt32 AudioEffectX::hostTempoAt(VstInt32 pos) {
  if (audioMaster == nullptr) return 0;
  return static_cast<VstInt32>(audioMaster(&cEffect, audioMasterTempoAt, 0, pos, nullptr, 0.0f));
}

VstInt32 AudioEffectX::hostGetNumAutomatableParameters() {
  if (audioMaster == nullptr) return 0;
  return static_cast<VstInt32>(
      audioMaster(&cEffect, audioMasterGetNumAutomatableParameters, 0, 0, nullptr, 0.0f));
}

VstInt32 AudioEffectX::hostGetParameterQuantization() {
  if (audioMaster == nullptr) return 0;
  return static_cast<VstInt32>(
      audioMaster(&cEffect, audioMasterGetParameterQuantization, 0, 0, nullptr, 0.0f));
}

// Unlike the other spare queries, this default answers 1.
VstInt32 AudioEffectX::spareQuery3() {
  return 1;
}
VstInt32 AudioEffectX::spareQuery4(VstInt32) {
  return 0;
}

bool AudioEffectX::hostNeedIdle() {
  if (audioMaster == nullptr) return false;
  return audioMaster(&cEffect, audioMasterNeedIdle, 0, 0, nullptr, 0.0f) != 0;
}

// The pin argument is not passed on: the host answers for the whole plug-in.
AEffect* AudioEffectX::hostGetPreviousPlug(VstInt32) {
  if (audioMaster == nullptr) return nullptr;
  return reinterpret_cast<AEffect*>(
      audioMaster(&cEffect, audioMasterGetPreviousPlug, 0, 0, nullptr, 0.0f));
}

// Returns the host's answer as a record address, or null without a callback; the pin argument is
// dropped here as well.
AEffect* AudioEffectX::hostGetNextPlug(VstInt32) {
  if (audioMaster == nullptr) return nullptr;
  return reinterpret_cast<AEffect*>(
      audioMaster(&cEffect, audioMasterGetNextPlug, 0, 0, nullptr, 0.0f));
}

void AudioEffectX::spareNotify1(VstInt32, VstInt32) {}
void AudioEffectX::spareNotify2(VstInt32, VstInt32) {}

VstInt32 AudioEffectX::hostWillReplaceOrAccumulate() {
  if (audioMaster == nullptr) return 0;
  return static_cast<VstInt32>(
      audioMaster(&cEffect, audioMasterWillReplaceOrAccumulate, 0, 0, nullptr, 0.0f));
}

void AudioEffectX::setExtIsAsync(bool state) {
  setFlag(effFlagsExtIsAsync, state);
}
void AudioEffectX::setExtHasBuffer(bool state) {
  setFlag(effFlagsExtHasBuffer, state);
}

VstInt32 AudioEffectX::spareQuery5() {
  return 0;
}
VstInt32 AudioEffectX::spareQuery6() {
  return 0;
}

// The rate travels in the float argument.
VstInt32 AudioEffectX::hostSetOutputSampleRate(float rate) {
  if (audioMaster == nullptr) return 0;
  return static_cast<VstInt32>(
      audioMaster(&cEffect, audioMasterSetOutputSampleRate, 0, 0, nullptr, rate));
}

// The host's answer is taken as an arrangement the host owns; the result is null without a
// callback.
VstSpeakerArrangement* AudioEffectX::hostGetInputSpeakerArrangement() {
  if (audioMaster == nullptr) return nullptr;
  return reinterpret_cast<VstSpeakerArrangement*>(
      audioMaster(&cEffect, audioMasterGetInputSpeakerArrangement, 0, 0, nullptr, 0.0f));
}

VstSpeakerArrangement* AudioEffectX::hostGetOutputSpeakerArrangement() {
  if (audioMaster == nullptr) return nullptr;
  return reinterpret_cast<VstSpeakerArrangement*>(
      audioMaster(&cEffect, audioMasterGetOutputSpeakerArrangement, 0, 0, nullptr, 0.0f));
}

// window goes in ptr, and the host's answer is returned as a pointer.
void* AudioEffectX::hostOpenWindow(VstWindow* window) {
  if (audioMaster == nullptr) return nullptr;
  return reinterpret_cast<void*>(audioMaster(&cEffect, audioMasterOpenWindow, 0, 0, window, 0.0f));
}

bool AudioEffectX::hostCloseWindow(VstWindow* window) {
  if (audioMaster == nullptr) return false;
  return audioMaster(&cEffect, audioMasterCloseWindow, 0, 0, window, 0.0f) != 0;
}

// Sets both cached fields directly, without calling the virtual setBlockSize or setSampleRate, so
// subclass overrides of those do not run.
void AudioEffectX::setBlockSizeAndSampleRate(VstInt32 size, float rate) {
  blockSize = size;
  sampleRate = rate;
}

VstInt32 AudioEffectX::spareQuery7(VstInt32) {
  return 0;
}
VstInt32 AudioEffectX::spareQuery8() {
  return 0;
}
VstInt32 AudioEffectX::spareQuery9(VstInt32, VstInt32) {
  return 0;
}
VstInt32 AudioEffectX::spareQuery10() {
  return 0;
}
VstInt32 AudioEffectX::spareQuery11() {
  return 0;
}

// A null path is refused without asking the host.
bool AudioEffectX::hostGetChunkFile(void* nativePath) {
  if (audioMaster == nullptr || nativePath == nullptr) return false;
  return audioMaster(&cEffect, audioMasterGetChunkFile, 0, 0, nativePath, 0.0f) != 0;
}

bool AudioEffectX::hostProcessEvents(VstEvents* events) {
  if (audioMaster == nullptr) return false;
  // Only an answer of exactly 1 counts as true here, where the other host calls accept any nonzero
  // answer.
  return audioMaster(&cEffect, audioMasterProcessEvents, 0, 0, events, 0.0f) == 1;
}
