// Real input and window-system object counts for the window tests.
#include "tests/win32_editor/system_input.h"

#include <algorithm>
#include <vector>

namespace win32test {

namespace {

void sendMouse(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.dx = dx;
  input.mi.dy = dy;
  input.mi.mouseData = data;
  SendInput(1, &input, sizeof input);
}

void sendKey(WORD virtualKey, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

}  // namespace

void moveMouseTo(POINT screen) {
  // Absolute coordinates are 0..65535 over the screen; rounded up, they land on the pixel.
  const LONG width = GetSystemMetrics(SM_CXSCREEN);
  const LONG height = GetSystemMetrics(SM_CYSCREEN);
  sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, (screen.x * 65536 + width - 1) / width,
            (screen.y * 65536 + height - 1) / height);
}

void pressLeftButton() {
  sendMouse(MOUSEEVENTF_LEFTDOWN);
}

void releaseLeftButton() {
  sendMouse(MOUSEEVENTF_LEFTUP);
}

void pressRightButton() {
  sendMouse(MOUSEEVENTF_RIGHTDOWN);
}

void releaseRightButton() {
  sendMouse(MOUSEEVENTF_RIGHTUP);
}

void turnWheel(std::int32_t delta) {
  sendMouse(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(delta));
}

void tapKey(WORD virtualKey) {
  sendKey(virtualKey, false);
  sendKey(virtualKey, true);
}

void typeText(const std::string& text) {
  for (char c : text) {
    if (c >= '0' && c <= '9')
      tapKey(static_cast<WORD>(c));
    else if (c == '.')
      tapKey(VK_OEM_PERIOD);
    else if (c == '-')
      tapKey(VK_OEM_MINUS);
  }
}

namespace {

BOOL CALLBACK countOne(HWND, LPARAM count) {
  ++*reinterpret_cast<std::int32_t*>(count);
  return TRUE;
}

// A top-level window and all its descendants.
BOOL CALLBACK countWindow(HWND window, LPARAM count) {
  ++*reinterpret_cast<std::int32_t*>(count);
  EnumChildWindows(window, countOne, count);
  return TRUE;
}

}  // namespace

std::int32_t gdiObjectsInUse() {
  const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (counted != 0) return static_cast<std::int32_t>(counted);
  // Wine keeps no such count. Its handle table hands out freed places before new ones: taking
  // more handles than are free reaches up to (objects in use + probes), or to the highest place
  // ever used if that is higher. The answer never falls, but it grows by every object kept
  // beyond the most ever in use, which is what a leak over many cycles does.
  constexpr int kProbes = 4000;
  std::vector<HBRUSH> probes;
  probes.reserve(kProbes);
  std::int32_t highest = 0;
  for (int i = 0; i < kProbes; ++i) {
    HBRUSH brush = CreateSolidBrush(RGB(i & 255, 0, 0));
    if (!brush) break;
    probes.push_back(brush);
    highest = std::max<std::int32_t>(highest, LOWORD(reinterpret_cast<UINT_PTR>(brush)));
  }
  for (HBRUSH brush : probes) DeleteObject(brush);
  return highest - static_cast<std::int32_t>(probes.size());
}

std::int32_t userObjectsInUse() {
  const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  if (counted != 0) return static_cast<std::int32_t>(counted);
  std::int32_t windows = 0;
  EnumThreadWindows(GetCurrentThreadId(), countWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

}  // namespace win32test
