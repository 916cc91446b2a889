// Guarded text requests.
#include "host/validate/guarded_text.h"

#include <algorithm>
#include <vector>

#include "host/validate/check.h"

namespace plughost::validation {

namespace {
// Only overruns landing within these 256 bytes are caught.
constexpr std::size_t kGuard = 256;
constexpr char kPattern = static_cast<char>(0xA5);
}  // namespace

std::string guardedText(Plugin& plugin, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                        std::size_t size, const std::string& what) {
  // Every byte starts as the pattern; the leading zero makes a plug-in that writes nothing yield
  // an empty string instead of a missing-terminator failure.
  std::vector<char> buffer(size + kGuard, kPattern);
  buffer[0] = '\0';
  plugin.dispatch(opcode, index, value, buffer.data());
  const auto guard = buffer.begin() + static_cast<std::ptrdiff_t>(size);
  const auto overrun = std::find_if(guard, buffer.end(), [](char c) { return c != kPattern; });
  if (overrun != buffer.end()) {
    // How far it wrote: the last changed guard byte.
    std::size_t last = 0;
    for (std::size_t i = size; i < buffer.size(); ++i) {
      if (buffer[i] != kPattern) last = i;
    }
    throw CheckFailed(what + ": wrote " + std::to_string(last + 1 - size) +
                      " bytes past its buffer of " + std::to_string(size));
  }
  // The terminator must lie inside the `size` bytes; one found only in the guard is no help.
  const auto end = std::find(buffer.begin(), guard, '\0');
  if (end == guard) {
    throw CheckFailed(what + ": no terminating zero within " + std::to_string(size) + " bytes");
  }
  return std::string(buffer.begin(), end);
}

}  // namespace plughost::validation
