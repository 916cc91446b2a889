// Back ends without drop targets of their own yet: a window cannot be registered, so no drag
// data ever exists.
#include "gui/platform/drop_target.h"

namespace QGUI::platform {

bool registerDropTarget(Window*) {
  return false;
}
void revokeDropTarget(Window*) {}
const char* dragText(DragData*, std::int32_t& size) {
  size = 0;
  return nullptr;
}
std::int32_t dragFileCount(DragData*) {
  return 0;
}
const char* dragFileName(DragData*, std::int32_t) {
  return nullptr;
}

}  // namespace QGUI::platform
