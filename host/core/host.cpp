// The host callback's routing and answers.
#include "host/core/host.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "host/core/call_trace.h"

namespace plughost {

namespace {

// Answers to a plug-in's questions about the host: its language (1: English) and how it uses
// the process output (1: it replaces what is there).
constexpr VstIntPtr kLanguageEnglish = 1;
// Both answers are returned as they are by compute() and do not depend on the call's arguments.
constexpr VstIntPtr kOutputReplaced = 1;

// Every Host with attached records, for routing; and the Host whose entry call is running.
std::mutex gRoutingMutex;
// Each pair maps a record to the Host that attached it. Lookup is a linear search that takes the
// first match, so a record attached twice still reaches one Host, and detach() removes every pair
// for that record.
std::vector<std::pair<const AEffect*, Host*>> gRoutes;
// This is atomic so that route() can read it without gRoutingMutex. EntryScope swaps it in and
// out, and ~Host clears it only if it still points to the dying Host.
std::atomic<Host*> gEntryHost{nullptr};

// Texts from a plug-in are read within a bound, terminated or not.
std::string boundedText(const void* ptr, std::size_t limit) {
  if (!ptr) return {};
  const auto* text = static_cast<const char*>(ptr);
  // The scan stops at `limit`, so an unterminated text of any length yields exactly `limit`
  // characters and nothing beyond them is read. A null `ptr` gives an empty string.
  std::size_t n = 0;
  while (n < limit && text[n] != '\0') ++n;
  return std::string(text, n);
}

void copyBounded(void* dest, const char* text, std::size_t capacity) {
  // The early return for zero capacity also keeps `capacity - 1` below from wrapping to the
  // largest size_t.
  if (!dest || capacity == 0) return;
  auto* out = static_cast<char*>(dest);
  // With capacity 64 and a 70-character text, 63 characters are copied and the terminator goes
  // into the 64th byte.
  const std::size_t n = std::min(std::strlen(text), capacity - 1);
  std::memcpy(out, text, n);
  out[n] = '\0';
}

struct CanDoEntry {
  std::string_view text;
  VstIntPtr answer;
};

// The lookup is exact and case-sensitive. The array size must equal the number of initializers; a
// shorter list would leave empty entries that only an empty text could match.
constexpr std::array<CanDoEntry, 16> kCanDo{{
    {"sendVstEvents", -1},
    {"sendVstMidiEvent", -1},
    {"sendVstTimeInfo", 1},
    {"receiveVstEvents", -1},
    {"receiveVstMidiEvent", -1},
    {"reportConnectionChanges", -1},
    {"acceptIOChanges", -1},
    {"sizeWindow", 1},
    {"offline", -1},
    {"openFileSelector", -1},
    {"closeFileSelector", -1},
    {"startStopProcess", 1},
    {"shellCategory", -1},
    {"sendVstMidiEventFlagIsRealtime", -1},
    {"supplyIdle", -1},
    {"editFile", -1},
}};

}  // namespace

Host::Host() = default;

Host::~Host() {
  std::lock_guard lock(gRoutingMutex);
  // Every route of this Host is removed, so route() can no longer hand a call to it after
  // destruction, even for records never detached.
  std::erase_if(gRoutes, [this](const auto& route) { return route.second == this; });
  Host* self = this;
  // The entry slot is cleared only if it still points here; another Host's running entry scope is
  // left alone.
  gEntryHost.compare_exchange_strong(self, nullptr);
}

namespace {
std::atomic<void (*)()> gEnterCallback{nullptr};
std::atomic<void (*)()> gLeaveCallback{nullptr};
}  // namespace

void Host::setCallbackBrackets(void (*enter)(), void (*leave)()) {
  gEnterCallback = enter;
  gLeaveCallback = leave;
}

Host::OwnWork::OwnWork() {
  // Each bracket is loaded when the object is made and again when it is destroyed, and each one is
  // called only when it is non-null.
  if (auto enter = gEnterCallback.load()) enter();
}

Host::OwnWork::~OwnWork() {
  if (auto leave = gLeaveCallback.load()) leave();
}

VstIntPtr VSTCALLBACK Host::callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                     VstIntPtr value, void* ptr, float opt) {
  // OwnWork is built before the trace and destroyed after it, so the trace's end line, written by
  // ~TracedCall, also falls inside the enter/leave brackets.
  OwnWork own;
  TracedCall trace = TracedCall::callback(opcode, index, value, ptr, opt);
  const VstIntPtr result = route(effect, opcode, index, value, ptr, opt);
  trace.returned(result);
  return result;
}

VstIntPtr Host::route(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                      float opt) {
  Host* host = nullptr;
  if (effect) {
    // The routing lock is held only for the lookup; answer() and any handler it calls run without
    // it.
    std::lock_guard lock(gRoutingMutex);
    const auto it = std::find_if(gRoutes.begin(), gRoutes.end(),
                                 [effect](const auto& route) { return route.first == effect; });
    if (it != gRoutes.end()) host = it->second;
  }
  // The entry Host serves both a null record and a non-null record that is not yet attached, such
  // as one an entry function is still building.
  if (!host) host = gEntryHost.load();
  if (!host) {
    // A record nobody loaded: answer like a host that knows nothing, but never refuse the
    // version question, which would make a plug-in give up.
    return opcode == audioMasterVersion ? kVstVersion : 0;
  }
  // `ptr` is passed through so that compute() can read can-do texts and write vendor and product
  // strings into it.
  return host->answer(effect, opcode, index, value, ptr, opt);
}

VstIntPtr Host::answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) {
  HostCall call;
  call.effect = effect;
  call.opcode = opcode;
  call.index = index;
  call.value = value;
  call.opt = opt;
  call.thread = std::this_thread::get_id();
  // compute() fills call.text only for audioMasterCanDo. The result is copied out before `call` is
  // moved into the log.
  call.answer = compute(effect, opcode, index, value, ptr, opt, call.text);
  const VstIntPtr result = call.answer;
  log(std::move(call));
  return result;
}

VstIntPtr Host::compute(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                        void* ptr, float opt, std::string& text) {
  (void)opt;
  switch (opcode) {
    case audioMasterVersion:
      return versionAnswer_.load();
    case audioMasterGetSampleRate:
      // lround rounds half away from zero: 44100.0 answers 44100, and 48000.5 answers 48001.
      return static_cast<VstIntPtr>(std::lround(sampleRate_.load()));
    case audioMasterGetBlockSize:
      return blockSize_.load();
    case audioMasterGetVendorString:
      copyBounded(ptr, kVendor, kVstMaxVendorStrLen);
      return 1;
    case audioMasterGetProductString:
      copyBounded(ptr, kProduct, kVstMaxProductStrLen);
      return 1;
    case audioMasterGetVendorVersion:
      return kVendorVersion;
    case audioMasterCanDo:
      // A null `ptr` leaves the text empty and the answer 0 without consulting the table.
      text = boundedText(ptr, 256);
      return ptr ? canDoAnswer(text) : 0;
    case audioMasterSizeWindow: {
      std::function<bool(int, int)> handler;
      {
        // The handler is copied under the lock and called after it is released, because std::mutex
        // is not recursive and a handler that calls back into this Host would otherwise deadlock.
        std::lock_guard lock(mutex_);
        // The index carries the width and the value the height. The size is recorded before the
        // handler runs, so requestedWindowSize() reports it even when the handler refuses.
        windowSize_ = WindowSize{index, static_cast<int>(value)};
        handler = sizeWindowHandler_;
      }
      if (!handler) return 1;
      return handler(index, static_cast<int>(value)) ? 1 : 0;
    }
    case audioMasterIdle: {
      std::function<void()> handler;
      {
        std::lock_guard lock(mutex_);
        handler = idleHandler_;
      }
      if (handler) handler();
      return 0;
    }
    case audioMasterGetTime: {
      if (!timeInfoEnabled_) return 0;
      std::lock_guard lock(mutex_);
      const double rate = sampleRate_.load();
      // The record is rebuilt on every call, and the plug-in gets a pointer to this member. That
      // pointer stays the same across calls, and its contents change on the next
      // audioMasterGetTime to this Host.
      timeInfo_ = VstTimeInfo{};
      timeInfo_.samplePos = samplePos_;
      timeInfo_.sampleRate = rate;
      timeInfo_.tempo = 120.0;
      // At 44100 Hz, samplePos 88200 is 2 s, which gives 2 × 120 / 60 = 4 quarter notes. A rate of
      // 0 or less gives 0 rather than dividing by it.
      timeInfo_.ppqPos = rate > 0 ? samplePos_ / rate * timeInfo_.tempo / 60.0 : 0.0;
      // With 4/4 time, a ppqPos of 5.5 gives a bar start of 4.
      timeInfo_.barStartPos = std::floor(timeInfo_.ppqPos / 4.0) * 4.0;
      timeInfo_.timeSigNumerator = 4;
      timeInfo_.timeSigDenominator = 4;
      timeInfo_.flags = kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid |
                        (playing_ ? kVstTransportPlaying : 0);
      return reinterpret_cast<VstIntPtr>(&timeInfo_);
    }
    case audioMasterGetDirectory: {
      std::lock_guard lock(mutex_);
      for (const Attached& a : attached_) {
        // The pointer refers to the string kept in attached_, so it stays valid until the record
        // is detached or the Host is destroyed.
        if (a.effect == effect) return reinterpret_cast<VstIntPtr>(a.directory.c_str());
      }
      return 0;
    }
    case audioMasterGetCurrentProcessLevel:
      return processLevel_.load();
    case audioMasterGetAutomationState:
      return kVstAutomationOff;
    case audioMasterGetLanguage:
      return kLanguageEnglish;
    case audioMasterWillReplaceOrAccumulate:
      return kOutputReplaced;
    case audioMasterTempoAt:
      // The tempo is 120 × 10000, which matches the 120 the time record reports.
      return 1200000;  // 120 beats per minute, times 10000
    case audioMasterPinConnected:
      // Pins 0 and 1 answer connected and any other index answers 1; `value` is ignored, so inputs
      // and outputs are treated alike.
      return index >= 0 && index < 2 ? 0 : 1;  // 0 means connected
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
    case audioMasterUpdateDisplay:
      return 1;
    default:
      return 0;  // automation, idle and everything this host does not offer
  }
}

void Host::setSizeWindowHandler(std::function<bool(int, int)> handler) {
  std::lock_guard lock(mutex_);
  sizeWindowHandler_ = std::move(handler);
}

void Host::setIdleHandler(std::function<void()> handler) {
  std::lock_guard lock(mutex_);
  idleHandler_ = std::move(handler);
}

VstIntPtr Host::canDoAnswer(std::string_view text) {
  for (const CanDoEntry& entry : kCanDo) {
    if (entry.text == text) return entry.answer;
  }
  return 0;
}

void Host::log(HostCall call) {
  std::lock_guard lock(mutex_);
  // Once kMaxLoggedCalls entries are kept, each further call only increments dropped_, so the log
  // keeps the earliest calls and counts the later ones.
  if (calls_.size() >= kMaxLoggedCalls) {
    ++dropped_;
    return;
  }
  calls_.push_back(std::move(call));
}

void Host::setTransport(bool playing, double samplePos) {
  std::lock_guard lock(mutex_);
  playing_ = playing;
  samplePos_ = samplePos;
}

std::vector<HostCall> Host::calls() const {
  std::lock_guard lock(mutex_);
  // A copy is returned so that callers can inspect it without holding the lock.
  return calls_;
}

std::vector<HostCall> Host::callsWithOpcode(VstInt32 opcode) const {
  std::lock_guard lock(mutex_);
  std::vector<HostCall> result;
  for (const HostCall& call : calls_) {
    if (call.opcode == opcode) result.push_back(call);
  }
  return result;
}

void Host::clearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
  // Clearing the log also resets the drop count, so droppedCalls() counts only the calls after the
  // clear.
  dropped_ = 0;
}

std::size_t Host::droppedCalls() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

std::optional<WindowSize> Host::requestedWindowSize() const {
  std::lock_guard lock(mutex_);
  return windowSize_;
}

void Host::attach(AEffect* effect, const std::string& directory) {
  {
    // The two locks are taken one after the other and never nested, so no lock order between
    // mutex_ and gRoutingMutex has to be kept.
    std::lock_guard lock(mutex_);
    attached_.push_back({effect, directory});
  }
  std::lock_guard lock(gRoutingMutex);
  gRoutes.emplace_back(effect, this);
}

void Host::detach(AEffect* effect) {
  {
    std::lock_guard lock(mutex_);
    std::erase_if(attached_, [effect](const Attached& a) { return a.effect == effect; });
  }
  std::lock_guard lock(gRoutingMutex);
  std::erase_if(gRoutes, [effect](const auto& route) { return route.first == effect; });
}

// The previous entry Host is saved so that nested scopes restore the outer Host when they end:
// with scope A then scope B, calls go to B until B ends and then to A.
Host::EntryScope::EntryScope(Host& host) : previous_(gEntryHost.exchange(&host)) {}

Host::EntryScope::~EntryScope() {
  gEntryHost.store(previous_);
}

}  // namespace plughost
