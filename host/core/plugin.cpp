// Loading, record checks and the typed requests of Plugin.
#include "host/core/plugin.h"

#include <array>
#include <cstdio>
#include <filesystem>

#include "host/core/call_trace.h"
#include "host/core/host_error.h"

namespace plughost {

namespace {

using EntryFunction = AEffect*(VSTCALLBACK*)(audioMasterCallback);

// Upper limit that checkRecord puts on numInputs and on numOutputs; a count outside 0..256 rejects
// the record as badRecord.
constexpr VstInt32 kMaxChannels = 256;
// 1 << 20 = 1048576 is the limit checkRecord puts on numParams and on numPrograms.
constexpr VstInt32 kMaxCount = 1 << 20;
// Size of the buffers for text answers; each reader forces the last byte to zero, so a read never
// goes past 1023 characters.
constexpr std::size_t kTextBuffer = 1024;

// Eight uppercase hex digits after 0x; the cast to unsigned prints negatives in two's complement,
// e.g. 255 gives "0x000000FF" and -1 gives "0xFFFFFFFF".
std::string hex32(VstInt32 value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

Plugin::Plugin(const std::string& path, Host& host)
    : library_(std::make_unique<PluginLibrary>(path)), host_(host) {
  const char* entryName = "VSTPluginMain";
  void* symbol = library_->findSymbol(entryName);
  // The assignment inside the call leaves entryName naming the symbol that was actually found, so
  // the trace and later messages show "main" when the fallback is used.
  if (!symbol) symbol = library_->findSymbol(entryName = "main");
  if (!symbol) {
    throw HostError(ExitCode::noEntry, path + " exports neither VSTPluginMain nor main");
  }
  const auto entry = reinterpret_cast<EntryFunction>(symbol);
  {
    Host::EntryScope scope(host_);
    // Any exception thrown while the entry runs is reported with the same exit code as a null
    // return.
    try {
      TracedCall trace = TracedCall::entry(entryName);
      effect_ = entry(&Host::callback);
      trace.returned(effect_);
    } catch (...) {
      throw HostError(ExitCode::entryReturnedNull, "the entry of " + path + " failed");
    }
  }
  if (!effect_)
    throw HostError(ExitCode::entryReturnedNull, "the entry of " + path + " returned no effect");
  // The record is checked before host_.attach, so a rejected record is never attached. When the
  // constructor throws, the destructor does not run, but library_ is already constructed and its
  // unique_ptr still unloads the library.
  checkRecord();
  const std::filesystem::path directory = std::filesystem::absolute(path).parent_path();
  host_.attach(effect_, directory.string());
}

// Checks the magic first, then the conditions in a fixed order; only the first failing one is
// reported.
void Plugin::checkRecord() {
  if (effect_->magic != kEffectMagic) {
    // Nothing in a record without the magic can be trusted, not even its dispatcher.
    const std::string magic = hex32(effect_->magic);
    // Cleared before throwing, so no later call uses a record that failed the check.
    effect_ = nullptr;
    throw HostError(ExitCode::badMagic, "the effect record of " + path() + " has the magic " +
                                            magic + " instead of " + hex32(kEffectMagic));
  }
  std::string problem;
  if (!effect_->dispatcher) {
    problem = "has no dispatcher";
  } else if (!effect_->setParameter || !effect_->getParameter) {
    problem = "has no parameter entries";
  } else if (!effect_->processReplacing && !effect_->process) {
    problem = "has no process entry";
  } else if ((effect_->flags & effFlagsCanReplacing) && !effect_->processReplacing) {
    problem = "claims replacing processing without its entry";
  } else if ((effect_->flags & effFlagsCanDoubleReplacing) && !effect_->processDoubleReplacing) {
    problem = "claims double precision without its entry";
  } else if (effect_->numInputs < 0 || effect_->numInputs > kMaxChannels ||
             effect_->numOutputs < 0 || effect_->numOutputs > kMaxChannels) {
    problem = "reports impossible channel counts";
  } else if (effect_->numParams < 0 || effect_->numParams > kMaxCount || effect_->numPrograms < 0 ||
             effect_->numPrograms > kMaxCount) {
    problem = "reports impossible parameter or program counts";
  }
  if (problem.empty()) return;
  // effClose goes straight to the dispatcher rather than through dispatch(). The record was never
  // attached, so host_.detach and closed_ are left alone.
  if (effect_->dispatcher) {
    // The magic is right, so the record is the plug-in's: let it free itself.
    Host::EntryScope scope(host_);
    TracedCall trace = TracedCall::request(effClose, 0, 0, nullptr, 0.0f);
    trace.returned(effect_->dispatcher(effect_, effClose, 0, 0, nullptr, 0.0f));
  }
  effect_ = nullptr;
  throw HostError(ExitCode::badRecord, "the effect record of " + path() + " " + problem);
}

// Winds down in the reverse of the lifecycle order. It uses the flags set by startProcess and
// setMainsOn, and skips everything when there is no record or effClose was already sent.
Plugin::~Plugin() {
  if (!effect_ || closed_) return;
  if (processing_) stopProcess();
  if (mainsOn_) setMainsOn(false);
  close();
}

// After effClose, every request returns 0 without calling the plug-in. effClose itself detaches
// the record and marks it closed only after the plug-in has answered.
VstIntPtr Plugin::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  if (closed_) return 0;
  TracedCall trace = TracedCall::request(opcode, index, value, ptr, opt);
  const VstIntPtr result = effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
  trace.returned(result);
  if (opcode == effClose) {
    host_.detach(effect_);
    closed_ = true;
  }
  return result;
}

void Plugin::open() {
  dispatch(effOpen);
}

void Plugin::setSampleRate(float hz) {
  // The host takes the new rate before the request, so callbacks made during effSetSampleRate
  // already answer with it.
  host_.setSampleRate(hz);
  dispatch(effSetSampleRate, 0, 0, nullptr, hz);
}

void Plugin::setBlockSize(VstInt32 frames) {
  host_.setBlockSize(frames);
  dispatch(effSetBlockSize, 0, frames);
}

void Plugin::setMainsOn(bool on) {
  dispatch(effMainsChanged, 0, on ? 1 : 0);
  // The flag follows the last request sent; the destructor reads it to decide whether to send
  // mains off.
  mainsOn_ = on;
}

void Plugin::startProcess() {
  dispatch(effStartProcess);
  processing_ = true;
}

void Plugin::stopProcess() {
  dispatch(effStopProcess);
  processing_ = false;
}

VstIntPtr Plugin::setProcessPrecision(Precision precision) {
  // Sends kVstProcessPrecision64 for Precision::double_ and kVstProcessPrecision32 otherwise.
  return dispatch(
      effSetProcessPrecision, 0,
      precision == Precision::double_ ? kVstProcessPrecision64 : kVstProcessPrecision32);
}

void Plugin::close() {
  dispatch(effClose);
}

// Goes through the record's own setParameter entry rather than the dispatcher; after close it does
// nothing.
void Plugin::setParameter(VstInt32 index, float value) {
  if (closed_) return;
  TracedCall trace = TracedCall::setParameter(index, value);
  effect_->setParameter(effect_, index, value);
  trace.returned();
}

float Plugin::parameter(VstInt32 index) {
  // 0.0f after close, without calling the plug-in.
  if (closed_) return 0.0f;
  TracedCall trace = TracedCall::getParameter(index);
  const float value = effect_->getParameter(effect_, index);
  trace.returned(value);
  return value;
}

// The zeroed buffer yields "" when the plug-in writes nothing. Zeroing the last byte keeps the
// read inside the buffer even if the plug-in fills all of it. The plug-in's return value is
// ignored.
std::string Plugin::textRequest(VstInt32 opcode, VstInt32 index, VstIntPtr value) {
  std::array<char, kTextBuffer> buffer{};
  dispatch(opcode, index, value, buffer.data());
  buffer.back() = '\0';
  return buffer.data();
}

std::string Plugin::parameterName(VstInt32 index) {
  return textRequest(effGetParamName, index);
}
std::string Plugin::parameterLabel(VstInt32 index) {
  return textRequest(effGetParamLabel, index);
}
std::string Plugin::parameterDisplay(VstInt32 index) {
  return textRequest(effGetParamDisplay, index);
}
bool Plugin::canBeAutomated(VstInt32 index) {
  return dispatch(effCanBeAutomated, index) != 0;
}

void Plugin::setProgram(VstInt32 program) {
  dispatch(effSetProgram, 0, program);
}
VstInt32 Plugin::program() {
  return static_cast<VstInt32>(dispatch(effGetProgram));
}
std::string Plugin::programName() {
  return textRequest(effGetProgramName);
}

void Plugin::setProgramName(std::string_view name) {
  std::array<char, kVstMaxProgNameLen> buffer{};
  // At most size - 1 characters are copied, so at least the final zero of the buffer stays as the
  // terminator.
  name = name.substr(0, buffer.size() - 1);
  std::copy(name.begin(), name.end(), buffer.begin());
  dispatch(effSetProgramName, 0, 0, buffer.data());
}

std::optional<std::string> Plugin::programNameIndexed(VstInt32 index) {
  std::array<char, kTextBuffer> buffer{};
  // Sent with value -1; an answer of 0 is taken to mean the plug-in did not handle the request.
  if (dispatch(effGetProgramNameIndexed, index, -1, buffer.data()) == 0) return std::nullopt;
  buffer.back() = '\0';
  return std::string(buffer.data());
}

std::string Plugin::effectName() {
  return textRequest(effGetEffectName);
}
std::string Plugin::vendorString() {
  return textRequest(effGetVendorString);
}
std::string Plugin::productString() {
  return textRequest(effGetProductString);
}
VstInt32 Plugin::vendorVersion() {
  return static_cast<VstInt32>(dispatch(effGetVendorVersion));
}
VstInt32 Plugin::vstVersion() {
  return static_cast<VstInt32>(dispatch(effGetVstVersion));
}
VstInt32 Plugin::plugCategory() {
  return static_cast<VstInt32>(dispatch(effGetPlugCategory));
}
VstInt32 Plugin::tailSize() {
  return static_cast<VstInt32>(dispatch(effGetTailSize));
}

VstIntPtr Plugin::canDo(const std::string& text) {
  // const_cast only because the dispatcher takes a void*; the string's own characters are passed.
  return dispatch(effCanDo, 0, 0, const_cast<char*>(text.c_str()));
}

std::optional<ERect> Plugin::editorRect() {
  if (closed_ || !(effect_->flags & effFlagsHasEditor)) return std::nullopt;
  ERect* rect = nullptr;
  // The plug-in answers by storing a pointer to its rectangle in rect; the rectangle is copied out
  // here.
  if (dispatch(effEditGetRect, 0, 0, &rect) == 0 || !rect) return std::nullopt;
  return *rect;
}

void Plugin::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
  // Does nothing once closed or when the record has no replacing entry; the two other process
  // calls follow the same pattern.
  if (closed_ || !effect_->processReplacing) return;
  TracedCall trace = TracedCall::process("processReplacing", frames);
  effect_->processReplacing(effect_, inputs, outputs, frames);
  trace.returned();
}

void Plugin::processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) {
  if (closed_ || !effect_->processDoubleReplacing) return;
  TracedCall trace = TracedCall::process("processDoubleReplacing", frames);
  effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
  trace.returned();
}

void Plugin::processAccumulating(float** inputs, float** outputs, VstInt32 frames) {
  if (closed_ || !effect_->process) return;
  TracedCall trace = TracedCall::process("process", frames);
  effect_->process(effect_, inputs, outputs, frames);
  trace.returned();
}

}  // namespace plughost
