// The recording host callback.
#include "recording_host.h"

#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

// The callback is static and receives no host pointer, so it reaches the live RecordingHost
// through this one global.
RecordingHost* gCurrentHost = nullptr;

}  // namespace

RecordingHost::RecordingHost() {
  // A second host throws before registering itself, so the first stays current.
  if (gCurrentHost != nullptr) throw std::logic_error("one RecordingHost at a time");
  gCurrentHost = this;
}

RecordingHost::~RecordingHost() {
  // Once the host is gone, later callbacks from effects that outlive it record nothing and answer
  // 0.
  gCurrentHost = nullptr;
}

VstIntPtr VSTCALLBACK RecordingHost::callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                              VstIntPtr value, void* ptr, float opt) {
  RecordingHost* host = gCurrentHost;
  if (host == nullptr) return 0;
  HostCall call{effect, opcode, index, value, ptr, opt, {}};
  // The canDo text is copied before the hook runs, because the effect's string may not outlive the
  // call; a null ptr leaves the text empty.
  if (opcode == audioMasterCanDo && ptr != nullptr) call.text = static_cast<const char*>(ptr);
  host->calls.push_back(call);
  // The hook runs after the call is stored, so it already finds that call in calls.
  if (host->onCall) host->onCall(call);
  if (opcode == audioMasterCanDo) {
    // A canDoAnswers entry wins over answers[audioMasterCanDo]; an unmatched question falls
    // through to the opcode table.
    const auto found = host->canDoAnswers.find(call.text);
    if (found != host->canDoAnswers.end()) return found->second;
  }
  const auto found = host->answers.find(opcode);
  return found != host->answers.end() ? found->second : host->answer;
}

void RecordingHost::reset() {
  answer = 0;
  // The same version answer the member initialiser gives, so a reset host behaves like a new one.
  answers = {{audioMasterVersion, 2400}};
  canDoAnswers.clear();
  onCall = nullptr;
  calls.clear();
}

std::vector<HostCall> RecordingHost::without(VstInt32 opcode) const {
  std::vector<HostCall> out;
  for (const HostCall& c : calls)
    if (c.opcode != opcode) out.push_back(c);
  return out;
}

std::int32_t RecordingHost::count(VstInt32 opcode) const {
  std::int32_t n = 0;
  for (const HostCall& c : calls) n += c.opcode == opcode ? 1 : 0;
  return n;
}

std::vector<VstInt32> RecordingHost::indexes(VstInt32 opcode) const {
  std::vector<VstInt32> out;
  for (const HostCall& c : calls)
    if (c.opcode == opcode) out.push_back(c.index);
  return out;
}

std::vector<std::pair<VstInt32, VstIntPtr>> RecordingHost::arguments(VstInt32 opcode) const {
  std::vector<std::pair<VstInt32, VstIntPtr>> out;
  for (const HostCall& c : calls)
    if (c.opcode == opcode) out.emplace_back(c.index, c.value);
  return out;
}

std::vector<std::string> RecordingHost::texts(VstInt32 opcode) const {
  std::vector<std::string> out;
  for (const HostCall& c : calls)
    if (c.opcode == opcode) out.push_back(c.text);
  return out;
}

std::string RecordingHost::brackets() const {
  std::ostringstream out;
  const char* separator = "";
  for (const HostCall& c : calls) {
    // Only the begin and end opcodes are printed; every other call reaches continue without
    // touching the separator, which turns to ", " only after the first printed bracket, e.g.
    // "begin 0, end 0".
    if (c.opcode == audioMasterBeginEdit)
      out << separator << "begin " << c.index;
    else if (c.opcode == audioMasterEndEdit)
      out << separator << "end " << c.index;
    else
      continue;
    separator = ", ";
  }
  return out.str();
}

}  // namespace testsupport
