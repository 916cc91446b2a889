// Text requests into buffers of exactly the interface's size followed by guard bytes, so that a
// plug-in writing past the limit, or leaving no terminator within it, is caught.
#pragma once

#include <cstddef>
#include <string>

#include "host/core/plugin.h"

namespace plughost::validation {

// The text of `opcode` (index, value as given) read from a buffer of `size` bytes; fails the
// check, naming `what`, on an overrun or a missing terminator.
std::string guardedText(Plugin& plugin, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                        std::size_t size, const std::string& what);

}  // namespace plughost::validation
