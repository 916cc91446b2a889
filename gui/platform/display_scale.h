// How large the user has asked things on the screen to be drawn, as a factor of the 96-dpi size,
// so that an editor can pick the size of its window and artwork. Each back end asks its own
// system: the window's DPI on Windows, the X server's resources or the environment on X11, a
// value set by the test on the headless back end.
#pragma once

#include "gui/platform/platform_types.h"

namespace QGUI::platform {

// The scale the user has set for the screen that `parent` is on (any window of the host, or
// null for the default screen): 1.0 when nothing says otherwise. Never below 1.
// The value is the system's own (1.25 for 120 dpi); callers round it to the scales they support.
double displayScale(NativeWindow parent);

}  // namespace QGUI::platform
