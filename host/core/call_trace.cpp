// The trace's lines. Each thread keeps the calls it is inside of, so that a call made within
// another prints the outer one's arguments first ("...") and its answer on a line of its own
// afterwards; a call with nothing inside it is one line. All of it counts as the host's own
// work, so that a watch of what a plug-in does on its audio thread leaves the trace out.
#include "host/core/call_trace.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "host/core/host.h"
#include "host/core/opcode_names.h"

namespace plughost {

// start sets it and stop clears it, each while holding gMutex.
std::atomic<bool> CallTrace::on_{false};

namespace {

std::mutex gMutex;
std::ostream* gOut = nullptr;  // guarded by gMutex
// Source of thread numbers: the first thread to need one gets 1, the next 2, and so on.
std::atomic<int> gThreads{0};
// Counts process calls since start, shown or not; stop reports those past the limit.
std::atomic<long long> gProcessCalls{0};
std::atomic<long long> gHiddenCalls{0};  // calls made within process calls not shown

// One call the thread is inside of. It holds the name for a closing line, the opening text,
// whether that opening was already printed with " ...", and whether the call is left out of the
// trace.
struct Frame {
  std::string name;
  std::string head;
  bool headPrinted = false;
  bool hidden = false;
};
thread_local std::vector<Frame> tFrames;
thread_local int tThread = 0;

int threadNumber() {
  // 0 means no number yet, so each thread takes one the first time and keeps it.
  if (tThread == 0) tThread = ++gThreads;
  return tThread;
}

void writeLine(std::size_t depth, const std::string& text) {
  const int thread = threadNumber();
  std::lock_guard lock(gMutex);
  // Lines from calls still running when stop clears gOut are dropped here.
  if (!gOut) return;
  *gOut << "plughost: trace: thread " << thread << ": " << std::string(2 * depth, ' ') << text
        << "\n"
        << std::flush;
}

std::string pointerText(const void* ptr) {
  if (!ptr) return "0";
  char text[32];
  std::snprintf(text, sizeof text, "0x%" PRIxPTR, reinterpret_cast<std::uintptr_t>(ptr));
  return text;
}

std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// A text read within `limit` bytes, quoted; plug-ins' texts need not end where they should.
std::string quoted(const void* ptr, std::size_t limit) {
  const auto* text = static_cast<const char*>(ptr);
  // The text ends at the first zero byte within the limit, or at the limit when there is none.
  const void* zero = std::memchr(text, '\0', limit);
  const std::size_t n =
      zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : limit;
  std::string out = "\"";
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// What a request hands the plug-in as text, or 0.
std::size_t inputTextLimit(VstInt32 opcode, bool request) {
  // Only requests whose ptr carries text into the plug-in qualify; among callbacks only
  // audioMasterCanDo does.
  if (request) {
    if (opcode == effCanDo) return 256;
    if (opcode == effSetProgramName) return kVstMaxProgNameLen;
    return 0;
  }
  return opcode == audioMasterCanDo ? 256 : 0;
}

// The size of the buffer a text request fills, as the interface sets it; 0 for other requests.
std::size_t outputTextLimit(VstInt32 opcode) {
  switch (opcode) {
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
      return kVstMaxParamStrLen + 1;
    case effGetProgramName:
    case effGetProgramNameIndexed:
      return kVstMaxProgNameLen;
    case effGetEffectName:
      return kVstMaxEffectNameLen;
    case effGetVendorString:
      return kVstMaxVendorStrLen;
    case effGetProductString:
      return kVstMaxProductStrLen;
    default:
      return 0;
  }
}

std::string callHead(const std::string& name, VstInt32 opcode, bool request, VstInt32 index,
                     VstIntPtr value, void* ptr, float opt) {
  const std::size_t textLimit = inputTextLimit(opcode, request);
  // ptr shows as quoted text only when it is non-null and the opcode passes text in; otherwise its
  // address is shown.
  return name + "(index " + std::to_string(index) + ", value " +
         std::to_string(static_cast<long long>(value)) + ", ptr " +
         (ptr && textLimit ? quoted(ptr, textLimit) : pointerText(ptr)) + ", opt " +
         numberText(opt) + ")";
}

}  // namespace

void CallTrace::start(std::ostream& out) {
  std::lock_guard lock(gMutex);
  gOut = &out;
  gProcessCalls = 0;
  gHiddenCalls = 0;
  on_ = true;
}

void CallTrace::stop() {
  std::lock_guard lock(gMutex);
  if (!gOut) return;
  // With five process calls made past kShownProcessCalls, hidden is 5. With fewer made in all it
  // is not positive, and nothing prints.
  const long long hidden = gProcessCalls - kShownProcessCalls;
  if (hidden > 0) {
    *gOut << "plughost: trace: " << hidden << " more process calls not shown";
    if (gHiddenCalls > 0) *gOut << " (and " << gHiddenCalls << " calls made within them)";
    *gOut << "\n" << std::flush;
  }
  gOut = nullptr;
  on_ = false;
}

TracedCall::TracedCall(Kind kind, VstInt32 opcode, void* ptr, bool traced, std::string name,
                       std::string head, bool process)
    : kind_(kind), opcode_(opcode), ptr_(ptr), active_(traced) {
  if (!active_) return;
  Host::OwnWork own;
  Frame frame{std::move(name), std::move(head)};
  // Everything inside a hidden call is hidden too and counted in gHiddenCalls, without counting
  // toward the process limit.
  if (!tFrames.empty() && tFrames.back().hidden) {
    frame.hidden = true;
    ++gHiddenCalls;
  } else if (process && gProcessCalls++ >= CallTrace::kShownProcessCalls) {
    frame.hidden = true;
  }
  // A visible call inside one whose opening is still pending first prints that opening, ended with
  // " ...", at the outer call's depth. The inner lines then follow, indented one step deeper.
  if (!frame.hidden && !tFrames.empty() && !tFrames.back().headPrinted) {
    writeLine(tFrames.size() - 1, tFrames.back().head + " ...");
    tFrames.back().headPrinted = true;
  }
  tFrames.push_back(std::move(frame));
}

TracedCall::~TracedCall() {
  // Left without an answer: the call threw.
  if (active_) end(" did not return");
}

void TracedCall::end(const std::string& result) {
  Host::OwnWork own;
  // Cleared first so that the destructor does not end the call a second time.
  active_ = false;
  if (tFrames.empty()) return;
  const Frame frame = std::move(tFrames.back());
  tFrames.pop_back();
  if (frame.hidden) return;
  // After the pop, the stack size is this call's own depth. A call whose opening is already
  // printed closes with "... name = result"; any other call prints one full line.
  if (frame.headPrinted) {
    writeLine(tFrames.size(), "... " + frame.name + result);
  } else {
    writeLine(tFrames.size(), frame.head + result);
  }
}

TracedCall TracedCall::request(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt) {
  return dispatched(Kind::request, opcode, index, value, ptr, opt);
}

TracedCall TracedCall::callback(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) {
  return dispatched(Kind::callback, opcode, index, value, ptr, opt);
}

TracedCall TracedCall::dispatched(Kind kind, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                  void* ptr, float opt) {
  // With tracing off the object is inactive: it pushes no frame, builds no text, and neither the
  // returned overloads nor the destructor do anything.
  if (!CallTrace::on()) return TracedCall(kind, opcode, ptr, false, {}, {}, false);
  Host::OwnWork own;
  const bool isRequest = kind == Kind::request;
  std::string name = isRequest ? requestName(opcode) : callbackName(opcode);
  std::string head = callHead(name, opcode, isRequest, index, value, ptr, opt);
  // Returned as a prvalue, so under C++17 the object is built once in the caller and its frame is
  // pushed once.
  return TracedCall(kind, opcode, ptr, true, std::move(name), std::move(head), false);
}

TracedCall TracedCall::entry(const char* name) {
  if (!CallTrace::on()) return TracedCall(Kind::other, 0, nullptr, false, {}, {}, false);
  Host::OwnWork own;
  return TracedCall(Kind::other, 0, nullptr, true, name, std::string(name) + "(host callback)",
                    false);
}

TracedCall TracedCall::setParameter(VstInt32 index, float value) {
  if (!CallTrace::on()) return TracedCall(Kind::other, 0, nullptr, false, {}, {}, false);
  Host::OwnWork own;
  return TracedCall(
      Kind::other, 0, nullptr, true, "setParameter",
      "setParameter(index " + std::to_string(index) + ", value " + numberText(value) + ")", false);
}

TracedCall TracedCall::getParameter(VstInt32 index) {
  if (!CallTrace::on()) return TracedCall(Kind::other, 0, nullptr, false, {}, {}, false);
  Host::OwnWork own;
  return TracedCall(Kind::other, 0, nullptr, true, "getParameter",
                    "getParameter(index " + std::to_string(index) + ")", false);
}

TracedCall TracedCall::process(const char* name, VstInt32 frames) {
  if (!CallTrace::on()) return TracedCall(Kind::other, 0, nullptr, false, {}, {}, true);
  Host::OwnWork own;
  return TracedCall(Kind::other, 0, nullptr, true, name,
                    std::string(name) + "(frames " + std::to_string(frames) + ")", true);
}

void TracedCall::returned(VstIntPtr result) {
  if (!active_) return;
  Host::OwnWork own;
  std::string text = " = " + std::to_string(static_cast<long long>(result));
  // Only requests with a buffer show the text the plug-in wrote into it, read within the size the
  // opcode sets.
  if (kind_ == Kind::request && ptr_) {
    if (const std::size_t limit = outputTextLimit(opcode_)) {
      text += " " + quoted(ptr_, limit);
    } else if (opcode_ == effEditGetRect && result != 0) {
      if (const ERect* rect = *static_cast<ERect* const*>(ptr_)) {
        text += " (top " + std::to_string(rect->top) + ", left " + std::to_string(rect->left) +
                ", bottom " + std::to_string(rect->bottom) + ", right " +
                std::to_string(rect->right) + ")";
      }
    }
  }
  end(text);
}

void TracedCall::returned(float value) {
  if (active_) end(" = " + numberText(value));
}

void TracedCall::returned(const AEffect* record) {
  if (active_) end(" = " + pointerText(record));
}

// Calls with no answer value close with the head alone, or with "... name" when the head was
// already printed.
void TracedCall::returned() {
  if (active_) end("");
}

}  // namespace plughost
