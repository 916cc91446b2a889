// The interface's names of request and callback opcodes, for traces and messages.
#pragma once

#include <string>

#include "shell/aeffect.h"

namespace plughost {

// "effOpen" for 0 and so on; "request 80" for a number the interface does not name.
std::string requestName(VstInt32 opcode);
// "audioMasterVersion" for 1 and so on; "callback 5" for a number the interface does not name.
std::string callbackName(VstInt32 opcode);

}  // namespace plughost
