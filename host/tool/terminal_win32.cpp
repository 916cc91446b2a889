// The standard streams on Windows: a console handle, not a pipe or a file, is a terminal; binary
// mode keeps CR LF translation away from audio data.
#include <fcntl.h>
#include <io.h>

#include "host/tool/terminal.h"

namespace plughost {

bool isTerminal(std::FILE* stream) {
  return ::_isatty(::_fileno(stream)) != 0;
}

void useBinaryStandardStreams() {
  ::_setmode(::_fileno(stdin), _O_BINARY);
  ::_setmode(::_fileno(stdout), _O_BINARY);
}

}  // namespace plughost
