// What the window tests share besides a host: real input through the system's input path (the
// pointer, its buttons and the keys, as SendInput delivers them), the counts of window-system
// objects that leak checks compare, and the desktop the tests run on.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace win32test {

// Real input through the system's input path.
void moveMouseTo(POINT screen);
void pressLeftButton();
void releaseLeftButton();
void pressRightButton();
void releaseRightButton();
// A wheel turn at the pointer; delta in 1/120 notches, positive away from the user.
void turnWheel(std::int32_t delta);
// A key pressed and released (virtual-key code).
void tapKey(WORD virtualKey);
// Types the digits, points and minus signs of text.
void typeText(const std::string& text);

// The number of GDI and USER objects of this process as far as they can be counted here: the
// system's own counts where it keeps them; under wine, which keeps none, a measure of the GDI
// handles that grows with every object kept (see the definition) and the windows of this thread.
std::int32_t gdiObjectsInUse();
std::int32_t userObjectsInUse();

// The desktop the tests run on (see own_desktop.cpp); processes they start belong there too.
const char* testDesktopName();

}  // namespace win32test
