// Terminal detection on POSIX systems.
#include <unistd.h>

#include "host/tool/terminal.h"

namespace plughost {

bool isTerminal(std::FILE* stream) {
  return ::isatty(::fileno(stream)) == 1;
}

void useBinaryStandardStreams() {}  // no translation to switch off

}  // namespace plughost
