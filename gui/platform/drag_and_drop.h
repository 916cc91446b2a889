// Drops onto the frame's window: the window registered as a drop target, the system's drag
// notifications handed to the toolkit, and the dragged data read as text or as file names (with
// shortcut files resolved to their targets). User-interface thread only.
#pragma once

#include <cstdint>
#include <string>

#include "gui/platform/platform_types.h"

namespace QGUI::platform {

struct DragData;    // the data of a drag in progress; owned by the system
struct DropTarget;  // a registration of a window as a drop target

enum class DragEvent { enter, over, leave, drop };

// Called for each drag notification over the window. data is the drag's data for enter and
// drop, null for over and leave. Answers true when the toolkit took the notification; the
// drop effect offered to the user is then "move" (enter: "none" otherwise; over: unchanged).
using DragHandler = bool (*)(void* client, DragEvent event, DragData* data);

// Registers window as a drop target; null when the system refuses. On Windows the handle is
// the registered COM drop target (IDropTarget).
DropTarget* registerDropTarget(Window* window, DragHandler handler, void* client);
// Ends the registration; the target goes with it.
void revokeDropTarget(Window* window, DropTarget* target);

// The data offers text.
bool dragDataOffersText(DragData* data);
// The text block's bytes and its size as the system reports it; false when the data offers no
// text or no block.
bool dragDataText(DragData* data, std::string& bytes, std::int32_t& size);
// The number of files in the data's file list; -1 when it offers none (or no list).
std::int32_t dragDataFileCount(DragData* data);
// Copies the name of file `index`, zero-terminated and cut to capacity; answers its length, 0
// when there is no such file.
std::int32_t dragDataFileName(DragData* data, std::int32_t index, char* buffer,
                              std::int32_t capacity);
// Replaces the path of a shortcut file by the short form of its target's path; false (path
// unchanged) when it cannot be resolved within half a second or at all.
bool resolveShortcut(char* path, std::int32_t capacity);

}  // namespace QGUI::platform
