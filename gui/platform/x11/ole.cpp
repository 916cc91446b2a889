// OLE has no counterpart on X11: the frame window speaks the drag-and-drop protocol itself.
#include "gui/platform/ole.h"

namespace QGUI::platform {

void oleInitialize() {}
void oleUninitialize() {}

}  // namespace QGUI::platform
