// Back ends whose windows get their messages from the host's own message loop (Windows) or from
// the test that drives them (headless): there is nothing to read on idle.
#include "gui/platform/events.h"

namespace QGUI::platform {

void handlePendingEvents() {}

}  // namespace QGUI::platform
