// The shell's test doubles.
#include "shell_test_support.h"

#include <cstdio>
#include <cstring>

namespace shelltest {

// Only the address of this buffer matters: describe reports it as "A", and nothing in this file
// reads or writes its bytes.
alignas(16) char gBufferA[64];
alignas(16) char gBufferB[64];
// Every note appends here in call order. Nothing in this file clears it, so entries build up until
// a caller clears the vector.
std::vector<std::string> gJournal;

namespace {

// Widens to long long so that both VstInt32 and VstIntPtr go through a single to_string overload
// and print in decimal, e.g. -1 gives "-1".
std::string str(VstIntPtr v) {
  return std::to_string(static_cast<long long>(v));
}

// Uses %g with its default six significant digits, promoting to double as varargs require: 44100
// gives "44100" and 0.75 gives "0.75", but 1234567 gives "1.23457e+06", so a journal entry can
// show fewer digits than the value had.
std::string flt(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

std::string yes(bool b) {
  return b ? "true" : "false";
}

// The single way entries reach gJournal, so the effect, the editor and the host all share one
// ordered record.
void note(const std::string& entry) {
  gJournal.push_back(entry);
}

}  // namespace

// Matching is by exact address: gBufferA gives "A", but gBufferA + 1 gives "other". Any object
// pointer converts implicitly to const void*, which is how float**, char* and struct pointers all
// share this one function.
std::string describe(const void* p) {
  if (p == nullptr) return "null";
  if (p == gBufferA) return "A";
  if (p == gBufferB) return "B";
  return "other";
}

// Replaces the base onCall so that each host call adds "host(opcode)" to the same journal as the
// effect's operations, which lets tests check how the two interleave. A test that assigns its own
// onCall drops this entry.
RecordingHost::RecordingHost() {
  onCall = [](const HostCall& call) { note("host(" + str(call.opcode) + ")"); };
}

// --- RecordingEffect ---

RecordingEffect::RecordingEffect(audioMasterCallback host, VstInt32 programs, VstInt32 params)
    : AudioEffectX(host, programs, params) {}

// The entry is made in the body, before the base destructor runs, so a test can see exactly when
// the owner deletes the effect relative to other journaled calls.
RecordingEffect::~RecordingEffect() {
  note("~effect");
}

// Each override from here on appends one entry with the operation's name and its arguments and
// does nothing else. Where a value is returned it is a fixed answer that a test can tell apart
// from the base class default.
void RecordingEffect::open() {
  note("open");
}
void RecordingEffect::close() {
  note("close");
}
void RecordingEffect::suspend() {
  note("suspend");
}
void RecordingEffect::resume() {
  note("resume");
}
// The rate goes through flt, so the entry shows at most six significant digits of it.
void RecordingEffect::setSampleRate(float rate) {
  note("setSampleRate(" + flt(rate) + ")");
}
void RecordingEffect::setBlockSize(VstInt32 size) {
  note("setBlockSize(" + str(size) + ")");
}

// Buffer pointers are logged by identity only and are never read, so a test can pass gBufferA,
// gBufferB or null without supplying any audio data.
void RecordingEffect::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
  note("processReplacing(" + describe(inputs) + "," + describe(outputs) + "," + str(frames) + ")");
}

void RecordingEffect::processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) {
  note("processDoubleReplacing(" + describe(inputs) + "," + describe(outputs) + "," + str(frames) +
       ")");
}

void RecordingEffect::setParameter(VstInt32 index, float value) {
  note("setParameter(" + str(index) + "," + flt(value) + ")");
}

// Returns 0.75 for every index, so a test can tell a forwarded parameter read from a default
// answer.
float RecordingEffect::getParameter(VstInt32 index) {
  note("getParameter(" + str(index) + ")");
  return 0.75f;
}

// Answers kIntAnswer, which is 7, whatever the current program.
VstInt32 RecordingEffect::getProgram() {
  note("getProgram");
  return kIntAnswer;
}

void RecordingEffect::setProgram(VstInt32 program) {
  note("setProgram(" + str(program) + ")");
}
// Only the address of name is journaled; its characters are not read.
void RecordingEffect::setProgramName(char* name) {
  note("setProgramName(" + describe(name) + ")");
}
void RecordingEffect::getProgramName(char* name) {
  note("getProgramName(" + describe(name) + ")");
}

void RecordingEffect::getParamLabel(VstInt32 index, char* label) {
  note("getParamLabel(" + str(index) + "," + describe(label) + ")");
}

void RecordingEffect::getParamDisplay(VstInt32 index, char* text) {
  note("getParamDisplay(" + str(index) + "," + describe(text) + ")");
}

void RecordingEffect::getParamName(VstInt32 index, char* text) {
  note("getParamName(" + str(index) + "," + describe(text) + ")");
}

// Logs the address of the caller's pointer slot, not a chunk, and leaves *data unwritten while
// still reporting 33 bytes, so callers must not read through *data.
VstInt32 RecordingEffect::getChunk(void** data, bool isPreset) {
  note("getChunk(" + describe(data) + "," + yes(isPreset) + ")");
  return 33;
}

// Answers 44 without reading any byte of data, whatever byteSize says.
VstInt32 RecordingEffect::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
  note("setChunk(" + describe(data) + "," + str(byteSize) + "," + yes(isPreset) + ")");
  return 44;
}

void RecordingEffect::process(float** inputs, float** outputs, VstInt32 frames) {
  note("process(" + describe(inputs) + "," + describe(outputs) + "," + str(frames) + ")");
}

bool RecordingEffect::canBeAutomated(VstInt32 index) {
  note("canBeAutomated(" + str(index) + ")");
  return true;
}

bool RecordingEffect::string2Parameter(VstInt32 index, char* text) {
  note("string2Parameter(" + str(index) + "," + describe(text) + ")");
  return true;
}

bool RecordingEffect::getParameterProperties(VstInt32 index, VstParameterProperties* p) {
  note("getParameterProperties(" + str(index) + "," + describe(p) + ")");
  return true;
}

bool RecordingEffect::getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) {
  note("getProgramNameIndexed(" + str(category) + "," + str(index) + "," + describe(text) + ")");
  return true;
}

bool RecordingEffect::beginSetProgram() {
  note("beginSetProgram");
  return true;
}

bool RecordingEffect::endSetProgram() {
  note("endSetProgram");
  return true;
}

VstInt32 RecordingEffect::beginLoadBank(VstPatchChunkInfo* ptr) {
  note("beginLoadBank(" + describe(ptr) + ")");
  return kIntAnswer;
}

VstInt32 RecordingEffect::beginLoadProgram(VstPatchChunkInfo* ptr) {
  note("beginLoadProgram(" + describe(ptr) + ")");
  return kIntAnswer;
}

bool RecordingEffect::getInputProperties(VstInt32 index, VstPinProperties* properties) {
  note("getInputProperties(" + str(index) + "," + describe(properties) + ")");
  return true;
}

bool RecordingEffect::getOutputProperties(VstInt32 index, VstPinProperties* properties) {
  note("getOutputProperties(" + str(index) + "," + describe(properties) + ")");
  return true;
}

// Both arrangement pointers are logged by identity and never dereferenced.
bool RecordingEffect::setSpeakerArrangement(VstSpeakerArrangement* pluginInput,
                                            VstSpeakerArrangement* pluginOutput) {
  note("setSpeakerArrangement(" + describe(pluginInput) + "," + describe(pluginOutput) + ")");
  return true;
}

// Logs the addresses of the two out-parameter slots and writes neither, yet answers true.
bool RecordingEffect::getSpeakerArrangement(VstSpeakerArrangement** pluginInput,
                                            VstSpeakerArrangement** pluginOutput) {
  note("getSpeakerArrangement(" + describe(pluginInput) + "," + describe(pluginOutput) + ")");
  return true;
}

// The boolean is journaled as "true" or "false" through yes.
bool RecordingEffect::setBypass(bool onOff) {
  note("setBypass(" + yes(onOff) + ")");
  return true;
}

bool RecordingEffect::setPanLaw(VstInt32 type, float val) {
  note("setPanLaw(" + str(type) + "," + flt(val) + ")");
  return true;
}

bool RecordingEffect::setProcessPrecision(VstInt32 precision) {
  note("setProcessPrecision(" + str(precision) + ")");
  return true;
}

VstInt32 RecordingEffect::getNumMidiInputChannels() {
  note("getNumMidiInputChannels");
  return kIntAnswer;
}

VstInt32 RecordingEffect::getNumMidiOutputChannels() {
  note("getNumMidiOutputChannels");
  return kIntAnswer;
}

// The event list is only identified by address, never walked.
VstInt32 RecordingEffect::processEvents(VstEvents* events) {
  note("processEvents(" + describe(events) + ")");
  return kIntAnswer;
}

VstInt32 RecordingEffect::startProcess() {
  note("startProcess");
  return kIntAnswer;
}

VstInt32 RecordingEffect::stopProcess() {
  note("stopProcess");
  return kIntAnswer;
}

bool RecordingEffect::processVarIo(VstVariableIo* varIo) {
  note("processVarIo(" + describe(varIo) + ")");
  return true;
}

VstInt32 RecordingEffect::setTotalSampleToProcess(VstInt32 value) {
  note("setTotalSampleToProcess(" + str(value) + ")");
  return kIntAnswer;
}

VstInt32 RecordingEffect::getTailSize() {
  note("getTailSize");
  return kIntAnswer;
}

bool RecordingEffect::getEffectName(char* name) {
  note("getEffectName(" + describe(name) + ")");
  return true;
}

bool RecordingEffect::getVendorString(char* text) {
  note("getVendorString(" + describe(text) + ")");
  return true;
}

bool RecordingEffect::getProductString(char* text) {
  note("getProductString(" + describe(text) + ")");
  return true;
}

VstInt32 RecordingEffect::getVendorVersion() {
  note("getVendorVersion");
  return kIntAnswer;
}

// Returns kWideAnswer, which is typed VstIntPtr, so a test can check that the full pointer-width
// result passes back unchanged.
VstIntPtr RecordingEffect::vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* ptrArg,
                                          float floatArg) {
  note("vendorSpecific(" + str(lArg) + "," + str(lArg2) + "," + describe(ptrArg) + "," +
       flt(floatArg) + ")");
  return kWideAnswer;
}

// text is turned into a std::string, so it must point to a terminated string. The answer comes
// from the public canDoAnswer field, -1 by default, which a test may set before the call.
VstInt32 RecordingEffect::canDo(const char* text) {
  note("canDo(" + std::string(text) + ")");
  return canDoAnswer;
}

VstInt32 RecordingEffect::getVstVersion() {
  note("getVstVersion");
  return kIntAnswer;
}

// Always reports kPlugCategRoomFx, a fixed category a test can look for.
VstPlugCategory RecordingEffect::getPlugCategory() {
  note("getPlugCategory");
  return kPlugCategRoomFx;
}

VstInt32 RecordingEffect::getMidiProgramName(VstInt32 channel, VstMidiProgramName* name) {
  note("getMidiProgramName(" + str(channel) + "," + describe(name) + ")");
  return kIntAnswer;
}

VstInt32 RecordingEffect::getCurrentMidiProgram(VstInt32 channel, VstMidiProgramName* current) {
  note("getCurrentMidiProgram(" + str(channel) + "," + describe(current) + ")");
  return kIntAnswer;
}

VstInt32 RecordingEffect::getMidiProgramCategory(VstInt32 channel,
                                                 VstMidiProgramCategory* category) {
  note("getMidiProgramCategory(" + str(channel) + "," + describe(category) + ")");
  return kIntAnswer;
}

bool RecordingEffect::hasMidiProgramsChanged(VstInt32 channel) {
  note("hasMidiProgramsChanged(" + str(channel) + ")");
  return true;
}

bool RecordingEffect::getMidiKeyName(VstInt32 channel, MidiKeyName* keyName) {
  note("getMidiKeyName(" + str(channel) + "," + describe(keyName) + ")");
  return true;
}

// name is logged by address and left unwritten.
VstInt32 RecordingEffect::shellGetNextPlugin(char* name) {
  note("shellGetNextPlugin(" + describe(name) + ")");
  return kIntAnswer;
}

bool RecordingEffect::offlineNotify(VstAudioFile* ptr, VstInt32 numAudioFiles, bool start) {
  note("offlineNotify(" + describe(ptr) + "," + str(numAudioFiles) + "," + yes(start) + ")");
  return true;
}

bool RecordingEffect::offlinePrepare(VstOfflineTask* offline, VstInt32 count) {
  note("offlinePrepare(" + describe(offline) + "," + str(count) + ")");
  return true;
}

// The task array is identified only by address and count; no task is read.
bool RecordingEffect::offlineRun(VstOfflineTask* offline, VstInt32 count) {
  note("offlineRun(" + describe(offline) + "," + str(count) + ")");
  return true;
}

// --- RecordingEditor ---

RecordingEditor::RecordingEditor(AudioEffect* owner) : AEffEditor(owner) {
  // Runs after the AEffEditor base has been built with the same owner, and registers this editor
  // with that effect; per the header, the effect then owns and deletes it.
  owner->setEditor(this);
}

// Lets a test see when the owning effect destroys its editor.
RecordingEditor::~RecordingEditor() {
  note("~editor");
}

// Journals first, then points *r at the editor's own rect member, which starts as {1, 2, 3, 4}.
// The pointer is valid only while this editor lives, and r itself must not be null.
bool RecordingEditor::getRect(ERect** r) {
  note("editor.getRect(" + describe(r) + ")");
  *r = &rect;
  return true;
}

bool RecordingEditor::open(void* ptr) {
  note("editor.open(" + describe(ptr) + ")");
  return true;
}

void RecordingEditor::close() {
  note("editor.close");
}
void RecordingEditor::idle() {
  note("editor.idle");
}

// The character, virtual key and modifier fields are each written in decimal through str.
bool RecordingEditor::onKeyDown(VstKeyCode& key) {
  note("editor.onKeyDown(" + str(key.character) + "," + str(key.virt) + "," + str(key.modifier) +
       ")");
  return true;
}

bool RecordingEditor::onKeyUp(VstKeyCode& key) {
  note("editor.onKeyUp(" + str(key.character) + "," + str(key.virt) + "," + str(key.modifier) +
       ")");
  return true;
}

// The mode value is only journaled; the editor keeps no state from it.
bool RecordingEditor::setKnobMode(VstInt32 val) {
  note("editor.setKnobMode(" + str(val) + ")");
  return true;
}

}  // namespace shelltest
