// Descriptions of the exit codes, in the order --help lists them.
#include "host/core/exit_code.h"

#include <array>

namespace plughost {

// The span views a function-local static array, so it stays valid for the whole program, and every
// caller sees the same entries in the same order.
std::span<const ExitCodeInfo> exitCodeTable() {
  // The count is fixed at 19, one per enumerator. A 20th initializer would not compile, while a
  // missing one would leave a trailing entry with code ok and an empty meaning.
  static constexpr std::array<ExitCodeInfo, 19> table{{
      {ExitCode::ok, "success"},
      {ExitCode::internalError, "internal error"},
      {ExitCode::usage, "malformed command line"},
      {ExitCode::badOption, "bad option value"},
      {ExitCode::pluginNotFound, "plug-in not found"},
      {ExitCode::pluginNotLoadable, "plug-in is not a loadable library"},
      {ExitCode::noEntry, "library has no plug-in entry"},
      {ExitCode::entryReturnedNull, "plug-in entry returned no effect"},
      {ExitCode::badMagic, "effect record has the wrong magic"},
      {ExitCode::badRecord, "effect record is unusable"},
      {ExitCode::inputUnreadable, "input file unreadable or not audio"},
      {ExitCode::inputUnsupported, "input file layout not supported"},
      {ExitCode::outputUnwritable, "output file cannot be written"},
      {ExitCode::cannotProcess, "plug-in cannot process as asked"},
      {ExitCode::noEditor, "plug-in has no editor, or it did not open or paint"},
      {ExitCode::noWindowSystem, "no window can be shown here"},
      {ExitCode::checksFailed, "the plug-in failed at least one check"},
      {ExitCode::notAligned, "align found no exact offset, or the applied result is not aligned"},
      {ExitCode::interrupted, "interrupted"},
  }};
  // The std::array converts to the span implicitly, with its size taken from the array.
  return table;
}

}  // namespace plughost
