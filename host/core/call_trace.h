// The trace of --trace: every request the host sends a plug-in, every call back from it, the
// entry call, the parameter entries and the process entries, one line each with the calling
// thread (numbered in order of first appearance) and the answer. A call made while another runs
// on the same thread is indented below it. Only the first few process calls are shown; the rest
// are counted, so that a long file does not drown the trace. Off, a traced call costs one atomic
// load.
#pragma once

#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>

#include "shell/aeffect.h"

namespace plughost {

class CallTrace {
 public:
  static constexpr long long kShownProcessCalls = 8;

  // Traces to `out` from now on; `out` must live until stop().
  static void start(std::ostream& out);
  // Ends the trace with the count of process calls not shown.
  static void stop();
  static bool on() { return on_.load(std::memory_order_relaxed); }

 private:
  static std::atomic<bool> on_;
};

// One traced call on the calling thread, from its start to its end.
class TracedCall {
 public:
  static TracedCall request(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
  static TracedCall callback(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                             float opt);
  static TracedCall entry(const char* name);
  static TracedCall setParameter(VstInt32 index, float value);
  static TracedCall getParameter(VstInt32 index);
  static TracedCall process(const char* name, VstInt32 frames);

  ~TracedCall();
  TracedCall(const TracedCall&) = delete;
  TracedCall& operator=(const TracedCall&) = delete;

  // The answer of a request or callback (with the text or rectangle it left behind `ptr`).
  void returned(VstIntPtr result);
  void returned(float value);
  void returned(const AEffect* record);
  void returned();  // a call without an answer

 private:
  enum class Kind { request, callback, other };
  // A request or a callback: both are traced alike, under their own names.
  static TracedCall dispatched(Kind kind, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                               void* ptr, float opt);
  // Starts the trace of the call when `traced`; name: what its end line repeats.
  TracedCall(Kind kind, VstInt32 opcode, void* ptr, bool traced, std::string name, std::string head,
             bool process);
  void end(const std::string& result);

  Kind kind_;
  VstInt32 opcode_;
  void* ptr_;
  bool active_ = false;
};

}  // namespace plughost
