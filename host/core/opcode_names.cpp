// The names, in opcode order, checked against the enumerations at compile time.
#include "host/core/opcode_names.h"

#include <array>
#include <string_view>

namespace plughost {

namespace {

// The size is the last request opcode plus one, so an opcode indexes its own name and the names
// must stay in enumeration order. Extra names would not compile; missing ones would leave trailing
// empty entries that nameIn treats as unnamed.
constexpr std::array<std::string_view, effGetNumMidiOutputChannels + 1> kRequests{
    "effOpen",
    "effClose",
    "effSetProgram",
    "effGetProgram",
    "effSetProgramName",
    "effGetProgramName",
    "effGetParamLabel",
    "effGetParamDisplay",
    "effGetParamName",
    "effGetVu",
    "effSetSampleRate",
    "effSetBlockSize",
    "effMainsChanged",
    "effEditGetRect",
    "effEditOpen",
    "effEditClose",
    "effEditDraw",
    "effEditMouse",
    "effEditKey",
    "effEditIdle",
    "effEditTop",
    "effEditSleep",
    "effIdentify",
    "effGetChunk",
    "effSetChunk",
    "effProcessEvents",
    "effCanBeAutomated",
    "effString2Parameter",
    "effGetNumProgramCategories",
    "effGetProgramNameIndexed",
    "effCopyProgram",
    "effConnectInput",
    "effConnectOutput",
    "effGetInputProperties",
    "effGetOutputProperties",
    "effGetPlugCategory",
    "effGetCurrentPosition",
    "effGetDestinationBuffer",
    "effOfflineNotify",
    "effOfflinePrepare",
    "effOfflineRun",
    "effProcessVarIo",
    "effSetSpeakerArrangement",
    "effSetBlockSizeAndSampleRate",
    "effSetBypass",
    "effGetEffectName",
    "effGetErrorText",
    "effGetVendorString",
    "effGetProductString",
    "effGetVendorVersion",
    "effVendorSpecific",
    "effCanDo",
    "effGetTailSize",
    "effIdle",
    "effGetIcon",
    "effSetViewPosition",
    "effGetParameterProperties",
    "effKeysRequired",
    "effGetVstVersion",
    "effEditKeyDown",
    "effEditKeyUp",
    "effSetEditKnobMode",
    "effGetMidiProgramName",
    "effGetCurrentMidiProgram",
    "effGetMidiProgramCategory",
    "effHasMidiProgramsChanged",
    "effGetMidiKeyName",
    "effBeginSetProgram",
    "effEndSetProgram",
    "effGetSpeakerArrangement",
    "effShellGetNextPlugin",
    "effStartProcess",
    "effStopProcess",
    "effSetTotalSampleToProcess",
    "effSetPanLaw",
    "effBeginLoadBank",
    "effBeginLoadProgram",
    "effSetProcessPrecision",
    "effGetNumMidiInputChannels",
    "effGetNumMidiOutputChannels",
};
// These spot checks fail the build if a name is inserted or dropped before any checked opcode,
// because every later name would then sit one place off.
static_assert(kRequests[effSetSampleRate] == "effSetSampleRate");
static_assert(kRequests[effProcessEvents] == "effProcessEvents");
static_assert(kRequests[effGetPlugCategory] == "effGetPlugCategory");
static_assert(kRequests[effVendorSpecific] == "effVendorSpecific");
static_assert(kRequests[effShellGetNextPlugin] == "effShellGetNextPlugin");
static_assert(kRequests[effSetProcessPrecision] == "effSetProcessPrecision");

// 5 has no name in the interface.
constexpr std::array<std::string_view, audioMasterGetInputSpeakerArrangement + 1> kCallbacks{
    "audioMasterAutomate",
    "audioMasterVersion",
    "audioMasterCurrentId",
    "audioMasterIdle",
    "audioMasterPinConnected",
    "",
    "audioMasterWantMidi",
    "audioMasterGetTime",
    "audioMasterProcessEvents",
    "audioMasterSetTime",
    "audioMasterTempoAt",
    "audioMasterGetNumAutomatableParameters",
    "audioMasterGetParameterQuantization",
    "audioMasterIOChanged",
    "audioMasterNeedIdle",
    "audioMasterSizeWindow",
    "audioMasterGetSampleRate",
    "audioMasterGetBlockSize",
    "audioMasterGetInputLatency",
    "audioMasterGetOutputLatency",
    "audioMasterGetPreviousPlug",
    "audioMasterGetNextPlug",
    "audioMasterWillReplaceOrAccumulate",
    "audioMasterGetCurrentProcessLevel",
    "audioMasterGetAutomationState",
    "audioMasterOfflineStart",
    "audioMasterOfflineRead",
    "audioMasterOfflineWrite",
    "audioMasterOfflineGetCurrentPass",
    "audioMasterOfflineGetCurrentMetaPass",
    "audioMasterSetOutputSampleRate",
    "audioMasterGetOutputSpeakerArrangement",
    "audioMasterGetVendorString",
    "audioMasterGetProductString",
    "audioMasterGetVendorVersion",
    "audioMasterVendorSpecific",
    "audioMasterSetIcon",
    "audioMasterCanDo",
    "audioMasterGetLanguage",
    "audioMasterOpenWindow",
    "audioMasterCloseWindow",
    "audioMasterGetDirectory",
    "audioMasterUpdateDisplay",
    "audioMasterBeginEdit",
    "audioMasterEndEdit",
    "audioMasterOpenFileSelector",
    "audioMasterCloseFileSelector",
    "audioMasterEditFile",
    "audioMasterGetChunkFile",
    "audioMasterGetInputSpeakerArrangement",
};
// These are the same spot checks for callbacks. They also confirm that the empty slot for 5 keeps
// the later names in place.
static_assert(kCallbacks[audioMasterWantMidi] == "audioMasterWantMidi");
static_assert(kCallbacks[audioMasterSizeWindow] == "audioMasterSizeWindow");
static_assert(kCallbacks[audioMasterGetVendorString] == "audioMasterGetVendorString");
static_assert(kCallbacks[audioMasterCanDo] == "audioMasterCanDo");
static_assert(kCallbacks[audioMasterEndEdit] == "audioMasterEndEdit");

// One template serves both tables, since they differ only in size and in the fallback word.
template <std::size_t N>
std::string nameIn(const std::array<std::string_view, N>& names, VstInt32 opcode,
                   const char* unnamed) {
  // The sign is tested before the cast to size_t, so a negative opcode cannot wrap into a large
  // index. An empty entry counts as unnamed.
  if (opcode >= 0 && static_cast<std::size_t>(opcode) < N && !names[opcode].empty()) {
    return std::string(names[opcode]);
  }
  // callbackName(5) gives "callback 5", and requestName(-1) gives "request -1".
  return std::string(unnamed) + " " + std::to_string(opcode);
}

}  // namespace

// Request opcodes are looked up in the effect-side table and fall back to "request" plus the
// number.
std::string requestName(VstInt32 opcode) {
  return nameIn(kRequests, opcode, "request");
}

// Callback opcodes are looked up in the host-side table and fall back to "callback" plus the
// number.
std::string callbackName(VstInt32 opcode) {
  return nameIn(kCallbacks, opcode, "callback");
}

}  // namespace plughost
