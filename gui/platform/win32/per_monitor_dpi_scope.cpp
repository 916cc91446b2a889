// The thread's DPI awareness switched to per-monitor for the creation of the editor's own
// windows and switched back after, looked up at run time (Windows 10 1607 and later).
#include <windows.h>

#include <cstdint>

#include "gui/platform/win32/win32_windows.h"

namespace QGUI::platform::win32 {

namespace {

using SetThreadContext = void*(WINAPI*)(void*);

SetThreadContext setThreadContext() {
  static const SetThreadContext set = reinterpret_cast<SetThreadContext>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext")));
  return set;
}

// The system's predefined awareness contexts are these pseudo-handles.
void* context(std::intptr_t value) {
  return reinterpret_cast<void*>(value);
}
constexpr std::intptr_t kPerMonitorAware = -3;
constexpr std::intptr_t kPerMonitorAwareV2 = -4;  // Windows 10 1703

}  // namespace

PerMonitorDpiScope::PerMonitorDpiScope() {
  const SetThreadContext set = setThreadContext();
  if (!set) return;
  // Each answers the previous context, or null where the system does not know the new one.
  previous_ = set(context(kPerMonitorAwareV2));
  if (!previous_) previous_ = set(context(kPerMonitorAware));
}

PerMonitorDpiScope::~PerMonitorDpiScope() {
  if (previous_) setThreadContext()(previous_);
}

}  // namespace QGUI::platform::win32
