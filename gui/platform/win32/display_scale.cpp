// Win32 display scale: the DPI a window is drawn at, divided by 96. The newest way the system
// offers is taken, each looked up at run time so that older systems still load the plug-in:
// the window's own DPI (Windows 10 1607), else its monitor's (Windows 8.1), else the screen's
// device DPI. Each of these answers as the window's (or process's) awareness sees it, so a host
// that leaves its windows to the system's stretching gets 1, and the editor is not enlarged
// twice.
#include "gui/platform/display_scale.h"

#include <windows.h>

namespace QGUI::platform {

namespace {

// Function pointers from GetProcAddress have a generic type; the cast through void* is the
// documented way to give them their real one.
template <class Fn>
Fn procAddress(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

using DpiForWindow = UINT(WINAPI*)(HWND);
using DpiForSystem = UINT(WINAPI*)();
using DpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

struct DpiFunctions {
  DpiForWindow forWindow = nullptr;
  DpiForSystem forSystem = nullptr;
  DpiForMonitor forMonitor = nullptr;
};

const DpiFunctions& dpiFunctions() {
  static const DpiFunctions functions = [] {
    DpiFunctions f;
    HMODULE user32 = GetModuleHandleA("user32.dll");
    f.forWindow = procAddress<DpiForWindow>(user32, "GetDpiForWindow");
    f.forSystem = procAddress<DpiForSystem>(user32, "GetDpiForSystem");
    // Kept loaded for the module's life: shcore is a system library, and unloading it after
    // each question would cost more than the question.
    f.forMonitor = procAddress<DpiForMonitor>(LoadLibraryA("shcore.dll"), "GetDpiForMonitor");
    return f;
  }();
  return functions;
}

UINT monitorDpi(HWND window) {
  const DpiFunctions& f = dpiFunctions();
  if (!f.forMonitor) return 0;
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI: the user's scale setting
  UINT x = 0, y = 0;
  HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  if (!monitor || f.forMonitor(monitor, kEffectiveDpi, &x, &y) != S_OK) return 0;
  return x;
}

UINT screenDpi() {
  HDC screen = GetDC(nullptr);
  if (!screen) return 0;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 0;
}

}  // namespace

double displayScale(NativeWindow parent) {
  const DpiFunctions& f = dpiFunctions();
  HWND window = static_cast<HWND>(parent);
  UINT dpi = 0;
  if (window) {
    // 0 for a handle that is no (longer a) window: the monitor and the screen answer then.
    if (f.forWindow) dpi = f.forWindow(window);
    if (!dpi) dpi = monitorDpi(window);
  } else if (f.forSystem) {
    dpi = f.forSystem();
  }
  if (!dpi) dpi = screenDpi();
  const double scale = dpi / 96.0;
  return scale > 1.0 ? scale : 1.0;
}

}  // namespace QGUI::platform
