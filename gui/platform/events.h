// Events of the toolkit's windows that no host delivers: on window systems where the plug-in's
// windows have a connection of their own (X11), the editor reads their events when the host
// idles it. Where the host's message loop already dispatches them (Windows) this does nothing.
// User-interface thread only.
#pragma once

namespace QGUI::platform {

// Handles every pending event of the calling thread's toolkit windows without waiting.
void handlePendingEvents();

}  // namespace QGUI::platform
