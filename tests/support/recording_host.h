// A host callback that records every call and answers what the test sets. Effects made with
// RecordingHost::callback report to the one RecordingHost alive at the time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "shell/aeffect.h"

namespace testsupport {

// One call of the host callback, as the effect made it.
struct HostCall {
  AEffect* effect;
  VstInt32 opcode;
  VstInt32 index;
  VstIntPtr value;
  void* ptr;
  float opt;
  std::string text;  // the question of audioMasterCanDo (copied: the pointer may not last)
};

class RecordingHost {
 public:
  // Becomes the host that the callback reports to; only one may be alive at a time.
  RecordingHost();
  ~RecordingHost();
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  // The callback to make effects with. Without a live RecordingHost it records nothing and
  // answers 0.
  static VstIntPtr VSTCALLBACK callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                        VstIntPtr value, void* ptr, float opt);

  // Forgets the calls and puts every answer and the hook back to the first state.
  void reset();

  // The answer of a call: for audioMasterCanDo the entry of canDoAnswers for its text if
  // there is one, else the entry of answers for its opcode, else `answer`.
  VstIntPtr answer = 0;
  std::map<VstInt32, VstIntPtr> answers{{audioMasterVersion, 2400}};
  std::map<std::string, VstIntPtr> canDoAnswers;
  // Run inside each call after it is recorded (for a test that acts while the host is called).
  std::function<void(const HostCall&)> onCall;

  std::vector<HostCall> calls;

  // The calls without those of one opcode (idle calls are noise in most tests).
  std::vector<HostCall> without(VstInt32 opcode) const;
  std::int32_t count(VstInt32 opcode) const;
  // The index, the (index, value) pair, or the text of every call of one opcode, in order.
  std::vector<VstInt32> indexes(VstInt32 opcode) const;
  std::vector<std::pair<VstInt32, VstIntPtr>> arguments(VstInt32 opcode) const;
  std::vector<std::string> texts(VstInt32 opcode) const;
  // The edit brackets as "begin 64, end 64", for readable failures.
  std::string brackets() const;
};

}  // namespace testsupport
