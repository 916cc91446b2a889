// Back ends whose text entries are native windows that get every key from the window system
// (Windows) or from the test that drives them (headless): keys through the host are not theirs.
#include "gui/platform/text_entry_keys.h"

namespace QGUI::platform {

bool textEntryKey(TextEntry*, std::int32_t, std::int32_t, std::int32_t) {
  return false;
}

}  // namespace QGUI::platform
