// Keys for the open text entry that arrive through the host (as the editor's key requests)
// instead of through the window system, which many Linux hosts do not forward to a plug-in's
// windows. User-interface thread only.
#pragma once

#include <cstdint>

#include "gui/platform/platform_types.h"

namespace QGUI::platform {

// Applies a key to the entry as if typed there: character is the character typed (0 for none),
// virtualKey the key's VstVirtualKey number (0 for none), modifiers the VST modifier bits.
// True when the entry used the key; the entry may have ended meanwhile (Return, Escape). Back
// ends whose entries get every key from the window system answer false.
bool textEntryKey(TextEntry* entry, std::int32_t character, std::int32_t virtualKey,
                  std::int32_t modifiers);

}  // namespace QGUI::platform
