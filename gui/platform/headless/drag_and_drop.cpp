// Headless drops: no system drags over headless windows, so no window is ever registered and
// no data is ever offered.
#include "gui/platform/drag_and_drop.h"

namespace QGUI::platform {

DropTarget* registerDropTarget(Window*, DragHandler, void*) {
  return nullptr;
}
void revokeDropTarget(Window*, DropTarget*) {}
bool dragDataOffersText(DragData*) {
  return false;
}
bool dragDataText(DragData*, std::string&, std::int32_t&) {
  return false;
}
std::int32_t dragDataFileCount(DragData*) {
  return -1;
}
std::int32_t dragDataFileName(DragData*, std::int32_t, char* buffer, std::int32_t capacity) {
  if (buffer && capacity > 0) buffer[0] = '\0';
  return 0;
}
bool resolveShortcut(char*, std::int32_t) {
  return false;
}

}  // namespace QGUI::platform
