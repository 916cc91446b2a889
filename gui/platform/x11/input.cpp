// X11 input state: the pointer and the buttons and modifiers held, read from the server at the
// moment of the call (the drag loops of controls poll them); a monotonic millisecond clock;
// sleeping; and the event pump for the editor's idle and for the drag loops' idle steps.
#include "gui/platform/input.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

#include "gui/platform/events.h"
#include "gui/platform/x11/x11_backend.h"

namespace QGUI::platform {

namespace {

struct PointerState {
  int rootX = 0, rootY = 0;
  unsigned int mask = 0;
  bool valid = false;
};

PointerState queryPointer() {
  PointerState state;
  Window* window = x11::anyThreadWindow();
  if (!window) return state;
  Display* display = window->display;
  x11::ErrorTrap trap(display);
  ::Window root = 0, child = 0;
  int x = 0, y = 0;
  state.valid = XQueryPointer(display, DefaultRootWindow(display), &root, &child, &state.rootX,
                              &state.rootY, &x, &y, &state.mask) != 0;
  return state;
}

}  // namespace

std::uint32_t asyncInputState() {
  const PointerState pointer = queryPointer();
  return pointer.valid ? x11::inputStateOfMask(pointer.mask) : 0;
}

bool mouseButtonsSwapped() {
  Window* window = x11::anyThreadWindow();
  if (!window) return false;
  x11::ErrorTrap trap(window->display);
  unsigned char map[8] = {};
  const int count = XGetPointerMapping(window->display, map, 8);
  return count >= 3 && map[0] == 3 && map[2] == 1;
}

void cursorPosition(std::int32_t& x, std::int32_t& y) {
  const PointerState pointer = queryPointer();
  x = pointer.rootX;
  y = pointer.rootY;
}

std::uint32_t doubleClickTime() {
  return 400;
}

std::uint32_t tickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void sleepMilliseconds(std::uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool dispatchOnePendingPaint() {
  // Inside a control's tracking loop: paint what is exposed, drop the input that queued up
  // meanwhile (the loop reads the pointer itself), so nothing waits for the next idle.
  return x11::pumpEvents(true);
}

void handlePendingEvents() {
  x11::pumpEvents(false);
}

namespace x11 {

std::uint32_t inputStateOfMask(unsigned int mask) {
  const bool swapped = mouseButtonsSwapped();
  std::uint32_t bits = 0;
  // The masks name logical buttons; the layer reports physical ones.
  if (mask & (swapped ? Button3Mask : Button1Mask)) bits |= physicalLeftButton;
  if (mask & Button2Mask) bits |= middleButton;
  if (mask & (swapped ? Button1Mask : Button3Mask)) bits |= physicalRightButton;
  if (mask & ShiftMask) bits |= shiftKey;
  if (mask & ControlMask) bits |= controlKey;
  if (mask & Mod1Mask) bits |= altKey;
  return bits;
}

}  // namespace x11

}  // namespace QGUI::platform
