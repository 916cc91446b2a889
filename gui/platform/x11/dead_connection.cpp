// Xlib's mark of a lost connection lives in the display structure that only Xlib's internal
// header shows (which also defines min and max macros): kept apart in this file, which includes
// nothing else.
#include <X11/Xlibint.h>

namespace QGUI::platform::x11 {

void markDeadForXlib(Display* display);

void markDeadForXlib(Display* display) {
  if (display) display->flags = display->flags | XlibDisplayIOError;
}

}  // namespace QGUI::platform::x11
