// The plug-in library's module as the toolkit knows it: where bitmaps find their resources and
// what the frame's window class and the text fields' edit windows are registered with.
#pragma once

#include "gui/platform/platform_types.h"

namespace QGUI {

// The library's module handle. The editor base copies it from the shell's record of the module
// when an editor is made, so every frame and bitmap of an editor sees the library's own module;
// tests set the module they need. Null until set. User-interface thread.
extern platform::ModuleHandle gLibraryModule;

}  // namespace QGUI
