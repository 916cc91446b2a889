// Windows: the process's awareness (shcore, Windows 8.1; IsProcessDPIAware before) and the
// calling thread's (Windows 10), looked up at run time so that older systems still run the tool.
#include <windows.h>

#include "host/validate/dpi_awareness.h"

namespace plughost::validation {

namespace {

// GetProcessDpiAwareness and GetAwarenessFromDpiAwarenessContext both number unaware 0, system
// aware 1 and per-monitor aware 2; anything else, such as the invalid awareness -1, is "unknown".
const char* awarenessName(int value) {
  switch (value) {
    case 0:
      return "unaware";
    case 1:
      return "system aware";
    case 2:
      return "per-monitor aware";
    default:
      return "unknown";
  }
}

}  // namespace

std::string dpiAwareness() {
  std::string text = "process ";
  using ProcessQuery = HRESULT(WINAPI*)(HANDLE, int*);
  HMODULE shcore = ::LoadLibraryA("shcore.dll");
  const auto processQuery = shcore ? reinterpret_cast<ProcessQuery>(reinterpret_cast<void*>(
                                         ::GetProcAddress(shcore, "GetProcessDpiAwareness")))
                                   : nullptr;
  int value = 0;
  // A null process handle asks about the calling process; when shcore or its export is missing or
  // the query fails, IsProcessDPIAware can only say aware or not, so any awareness reads as
  // "system aware" there.
  if (processQuery && processQuery(nullptr, &value) == S_OK) {
    text += awarenessName(value);
  } else {
    text += ::IsProcessDPIAware() ? "system aware" : "unaware";
  }
  // The answer is already copied into `text`, so shcore can be released before the thread query.
  if (shcore) ::FreeLibrary(shcore);
  // GetModuleHandleA takes no reference, so unlike shcore there is nothing to free afterwards.
  HMODULE user32 = ::GetModuleHandleA("user32.dll");
  using ThreadQuery = void*(WINAPI*)();
  using AwarenessOf = int(WINAPI*)(void*);
  const auto threadQuery = reinterpret_cast<ThreadQuery>(
      reinterpret_cast<void*>(::GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  const auto awarenessOf = reinterpret_cast<AwarenessOf>(
      reinterpret_cast<void*>(::GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  // The thread part is added only when both exports exist, giving for example "process per-monitor
  // aware, thread system aware".
  if (threadQuery && awarenessOf)
    text += std::string(", thread ") + awarenessName(awarenessOf(threadQuery()));
  return text;
}

}  // namespace plughost::validation
